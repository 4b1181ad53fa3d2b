#pragma once

#include <QString>
#include <QVariantList>

#include <functional>

class QKeyEvent;
class QLineEdit;
class QWidget;

namespace tervian::ui {
class Form;
}

namespace tervian::admin {

// Esc closes the window after "Are you sure to Exit", F4 at once (through Terminate); true
// when the key was one of them. Failures are logged under the window's name.
bool closingKey(ui::Form& window, const QString& formName, int key);

// A key typed into a user box of a rights window: Enter, space and Backspace act as
// usual, an apostrophe or a double quote is dropped, any other character becomes the
// box's whole text and starts the search. True when the key was used.
bool userBoxKey(QLineEdit& box, QKeyEvent& event, const std::function<void()>& startSearch);

// What the multi-column search handed back: code 0 when nothing was picked.
struct PickedRow {
    qint32 code = 0;
    QString firstText;
    QString secondText;
};

// Shows the multi-column search over a table (a numeric code column and two text
// columns, an optional fixed condition with its values) with the two texts in its boxes,
// and returns the row picked.
PickedRow searchRows(QWidget* parent, const QString& table, const QString& codeColumn, const QString& firstColumn,
                     const QString& secondColumn, const QString& firstText, const QString& secondText,
                     const QString& condition = {}, const QVariantList& conditionValues = {});

}  // namespace tervian::admin

namespace tervian::admin {

// The administration program's reference number for the user actions of windows that
// have none of their own; the menu master sets it to each new menu code.
qint32& CurrentRefNo();

}  // namespace tervian::admin

class QTableWidget;

namespace tervian::admin {

// The administration program's export of a list grid: a workbook (or, asked for, an HTML
// table file) with an empty first title row, the two titles and the grid's shown columns.
// A file not written returns false, its reason in `reason` when one is given (for the
// user: the folder missing, the disk full ..., or the user's Cancel: exportCancelled);
// nothing is shown or logged here, so the caller tells it once.
bool ExportToExcel(const QString& fileName, const QString& heading, const QString& title, const QTableWidget& grid,
                   bool asHtml = false, QString* reason = nullptr);
// Whether the reason ExportToExcel gave is the user's Cancel.
bool exportCancelled(const QString& reason);

}  // namespace tervian::admin
