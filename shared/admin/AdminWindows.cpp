/*
 * Holds small helpers that the administration windows call: key handling, the multi-column search,
 * a reference number and the grid export. The key helpers return true when they have used a key,
 * so a window can stop there and pass the rest on. The reference number is one value for the whole
 * process, and the search works through a settings object shared in the same way, so the order of
 * writes and reads matters in both.
 */
#include "shared/admin/AdminWindows.h"

#include "platform/sheet/GridTable.h"
#include "platform/sheet/Sheet.h"
#include "platform/ui/Form.h"
#include "platform/ui/Modal.h"
#include "runtime/Errors.h"
#include "runtime/Rights.h"
#include "shared/masters/MultiColumnSearch.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QTableWidget>

namespace tervian::admin {

bool closingKey(ui::Form& window, const QString& formName, int key) {
    if (key != Qt::Key_Escape && key != Qt::Key_F4)
        return false;
    // The result is not looked at: the key counts as used even if the user declines to exit or the
    // closing fails.
    runtime::Handle(formName, QStringLiteral("Form_KeyDown"), runtime::OnFailure::LogOnly,
                    [&] { runtime::Terminate(key == Qt::Key_Escape, window); });
    return true;
}

bool userBoxKey(QLineEdit& box, QKeyEvent& event, const std::function<void()>& startSearch) {
    const int key = event.key();
    // Tested before the text, because these keys carry text too: a space is printable and would
    // otherwise replace the box's content.
    if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space || key == Qt::Key_Backspace)
        return false;
    const QString typed = event.text();
    if (typed == QLatin1String("'") || typed == QLatin1String("\""))
        return true;  // dropped
    // Arrows and function keys carry no text, and Ctrl combinations usually give a control
    // character; both are left to the box.
    if (typed.isEmpty() || !typed.at(0).isPrint())
        return false;
    // The text is in place before the search starts, so the callback can read it from the box: "k"
    // typed over "stores" leaves "k".
    box.setText(typed);
    startSearch();
    return true;
}

PickedRow searchRows(QWidget* parent, const QString& table, const QString& codeColumn, const QString& firstColumn,
                     const QString& secondColumn, const QString& firstText, const QString& secondText,
                     const QString& condition, const QVariantList& conditionValues) {
    masters::MultiSearchSettings& settings = masters::multiSearchSettings();
    settings = masters::MultiSearchSettings{};
    settings.MultiSearchTable = table;
    settings.MultiSearchCodeField = codeColumn;
    settings.MultiSearchIdField = firstColumn;
    settings.MultiSearchNameField = secondColumn;
    settings.MultiSearchCondition = condition;
    settings.MultiSearchConditionValues = conditionValues;
    masters::frmSearch1 dialog(parent);
    dialog.txtId()->setText(firstText);
    dialog.txtName()->setText(secondText);
    ui::Modal::exec(dialog);
    return {settings.MultiSearchCode, settings.MultiSearchIdText, settings.MultiSearchNameText};
}

}  // namespace tervian::admin

namespace tervian::admin {

qint32& CurrentRefNo() {
    // Starts at 0 and lives until the program ends; an assignment through the reference is seen by
    // later callers.
    static qint32 number = 0;
    return number;
}

}  // namespace tervian::admin

namespace tervian::admin {

bool ExportToExcel(const QString& fileName, const QString& heading, const QString& title, const QTableWidget& grid,
                   bool asHtml, QString* reason) {
    // Read and written beside the window, with its progress and Cancel, whatever the kind.
    // A file that could not be written (a missing folder, a full disk) is no fault of the
    // program, and a Cancel is the user's own wish: the caller tells the reason, once.
    QString error;
    const bool saved = sheet::exportGridBeside(grid.window(), grid, fileName, heading, title,
                                               asHtml ? sheet::GridFile::Html : sheet::GridFile::Workbook, &error);
    // Success empties the text, so a reason from an earlier export does not linger in the caller's
    // variable.
    if (reason)
        *reason = saved ? QString() : error;
    return saved;
}

// Compares the text itself, so pass the reason on unchanged.
bool exportCancelled(const QString& reason) { return reason == sheet::Cancelled; }

}  // namespace tervian::admin
