/*
 * Shows the multi-column search over a table and returns the picked row, passing both the request
 * and the answer through the one settings object that masters::multiSearchSettings() hands out by
 * reference.
 */
#include "shared/admin/AdminSearch.h"

#include "platform/ui/Modal.h"
#include "shared/masters/MultiColumnSearch.h"

#include <QLineEdit>

namespace tervian::admin {

PickedRow searchRows(QWidget* parent, const QString& table, const QString& codeColumn, const QString& firstColumn,
                     const QString& secondColumn, const QString& firstText, const QString& secondText,
                     const QString& condition, const QVariantList& conditionValues) {
    masters::MultiSearchSettings& settings = masters::multiSearchSettings();
    // Clears the code and texts an earlier search left behind; they would otherwise still be there
    // for the return below.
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
