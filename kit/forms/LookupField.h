#pragma once

#include "platform/ui/Form.h"
#include "platform/ui/TypedLookup.h"  // typedLookupText, TypedLookupScope

#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QWidget>
#include <functional>
#include <optional>

class QLineEdit;
class QPushButton;

namespace tervian::ui {

struct LookupSpec;

// A search that picks one row of a look-up master: given the row's declaration and the
// text typed in the name box, the picked code as text ("0" when the search ended on
// nothing), or no value when it was cancelled. The searches themselves (one-column
// search, search wizard) live above this layer and are handed in by the declaration.
using LookupSearch = std::function<std::optional<QString>(const LookupSpec& spec, const QString& typed)>;

// One look-up field, declared by one row: what it searches, how it reads the picked
// row back and which master adds to it.
struct LookupSpec {
    QString field;         // the name box ("txtArea")
    QString searchButton;  // the "..." button ("cmdArea")
    QString addButton;     // the "+" quick-add button ("btnArea")
    QString table;         // searched table, column searched and column returned
    QString searchColumn;
    QString codeColumn;
    QString masterForm;  // window of the master (quick-add and F6)
    QString fieldTip, searchTip, addTip;
    int maxLength = 0;  // of the name box; 0 for no limit
    // Reads the picked row: code and name first, then any columns the form shows
    // beside them; one "?" for the code.
    QString readSql;
    LookupSearch search;  // empty: the field has no search
    QString codeBox;      // a visible code box; empty: the code is kept in the name box's "tag"
};

// A code held with a name: the name box (its "tag" property, or a code box, holds the
// code), the search button, the quick-add button and F6 to the master. Opening the
// master, by quick-add or F6, asks the master's right 1 first. Keys in the name box
// (unless the form takes them first): Enter and F2 search, F6 opens the master.
class LookupField : public QWidget, public KeyClaimer {
    Q_OBJECT
public:
    // Builds the field's controls, named by the declaration, inside the parent.
    LookupField(LookupSpec spec, QWidget* parent);

    const LookupSpec& spec() const { return spec_; }
    QLineEdit* nameBox() const { return name_; }
    QLineEdit* codeBox() const { return code_; }
    QPushButton* searchButton() const { return search_; }
    QPushButton* addButton() const { return add_; }

    // The code held, as text and as a number (the number its text begins with).
    QString codeText() const;
    qint32 code() const;
    // Holds the code and shows the name, from its first character.
    void setValue(const QVariant& code, const QString& name);
    // Empties name and code.
    void clear();

    // What a search ended with.
    enum class Outcome {
        Cancelled,  // no pick
        Nothing,    // the search picked "0"
        NotFound,   // the picked code has no row ("Invalid code" shown)
        Picked,     // the row was read and shown
    };
    // The name box's text as typed: empty while the box shows the name of the code held.
    QString typedText() const;
    // Runs the declared search from the typed text and shows the pick.
    Outcome runSearch();
    // Reads the code's row and shows it; false when there is none.
    bool showCode(const QVariant& code);
    // The row last read: code, name and the declaration's further columns.
    const QVariantList& row() const { return row_; }

    // Opens the master modally after asking its right 1 ("Access Deneid" when refused);
    // false when it was not opened.
    bool openMaster();
    // The quick-add (the "+" button and F6): opens the master as openMaster() does; an
    // entry saved there is put in the field as a pick of it would be (shown, picked()
    // emitted, the focus in the name box). True when one was.
    bool quickAdd();
    // Gives the focus to the form's next field after this one.
    void moveToNextField();

    // What the search and quick-add buttons run (runSearch and quickAdd unless set);
    // a failure is logged under the form's name and "<button>_Click".
    void setSearchAction(std::function<void()> action) { searchAction_ = std::move(action); }
    void setAddAction(std::function<void()> action) { addAction_ = std::move(action); }

    bool claimKey(QKeyEvent& event) override;

signals:
    // A search picked a row and showed it.
    void picked();

private:
    LookupSpec spec_;
    QLineEdit* name_ = nullptr;
    QLineEdit* code_ = nullptr;
    QPushButton* search_ = nullptr;
    QPushButton* add_ = nullptr;
    QVariantList row_;
    QString shownName_;  // the name setValue showed for the code held
    std::function<void()> searchAction_;
    std::function<void()> addAction_;
};

// Opens the registered master modally after asking its right 1 ("Access Deneid" when
// refused); false when it was not opened.
bool openMasterForm(const QString& masterForm);

// The quick-add of a box that is no LookupField (a list of titles, an address's area):
// opens the master as openMasterForm does and answers the code of the entry saved there
// meanwhile, as the master's save gave it back (addedThroughMaster), or a null value when
// none was. The box then shows that entry as a pick of it would. Never the master's
// newest code: another counter may have added a row after this one.
QVariant addThroughMaster(const QString& masterForm);

// A master window's save tells the window the code of a new entry it stored, for the
// quick-add that opened it; with several saved while it was open, the last stands.
void tellAddedThroughMaster(QWidget& master, const QVariant& code);
// The code of the last new entry the master window stored; null when it stored none.
QVariant addedThroughMaster(const QWidget& master);

}  // namespace tervian::ui
