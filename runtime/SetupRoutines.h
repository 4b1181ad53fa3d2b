#pragma once

#include <QString>

class QWidget;

namespace tervian::runtime {

// The row a look-up found, for the window that asked to read right after the call.
struct SearchResult {
    qint32 Code = 0;   // the row's code; 0 = nothing found
    QString IdText;    // what the window shows in its ID box
    QString NameText;  // what the window shows in its name box
    QString CodeText;  // the code as text, for codes that are texts (search dialogs only)

    void clear() { *this = SearchResult{}; }
};

// The program's one search result.
SearchResult& searchResult();

// The columns a look-up reads, by name: the tables do not share one column order.
struct LookupColumns {
    QString code;  // a 32-bit whole number
    QString name;
    QString id;    // the ID box's column, or any third column wanted; GetData1 gives the code instead
};

// Looks up the first row (lowest code) of the table whose key column equals the number
// when it is not 0, else the text (bound). On a row sets Code, NameText and IdText (the
// id column, empty when Null) and returns true; without one returns false and leaves the
// result alone. Names come from code and must be plain identifiers. A failure is logged
// ("Public_Dec", "GetData") and returns false; the fields set before it stay.
bool GetData(const QString& table, const QString& keyColumn, qint32 number, const QString& text,
             const LookupColumns& columns);

// As GetData, with the code itself as IdText, for windows whose ID box shows the code.
// Logged as ("Public_Dec", "GetData1").
bool GetData1(const QString& table, const QString& keyColumn, qint32 number, const QString& text,
              const LookupColumns& columns);

// The key-press filter of number boxes: the key code back for 0-9, "." and Backspace, 0
// (the key dropped) for anything else.
qint16 Check_Numeric(qint16 keyCode);

// Mode 1 (new) or 2 (edit) of an entry window with buttons cmdSave, cmdDelete and cmdNew:
// its "Tag" property, the save button's caption, which buttons are enabled and the
// caption followed by "-New Mode" or "-Edit Mode". Other modes change nothing. A window
// lacking one of the buttons is left unchanged and the failure logged ("modCommon",
// "Form_ModeSettings").
void Form_ModeSettings(qint16 mode, QWidget& form, const QString& caption);

}  // namespace tervian::runtime
