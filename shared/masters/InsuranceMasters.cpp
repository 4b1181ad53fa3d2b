/*
 * Supplies the settings the insurance masters share and handles their category combo box.
 * fillCategories loads the list, showCategory selects a stored row's category, and
 * selectedCategory reads the choice back, which categoryLink turns into a reference for the save
 * to hold.
 */
#include "shared/masters/InsuranceMasters.h"

#include "runtime/FormHelpers.h"

#include <QComboBox>

namespace tervian::masters {

MasterConfig insuranceMasterConfig() {
    MasterConfig c;
    c.hasNotRequiredRow = false;
    c.referenceTable.clear();
    c.checksBeforeDelete = false;
    c.codeBoxEnterDisplays = true;
    c.searchEmptiesBox = true;
    c.previewKeyAlwaysPreviews = true;
    c.deleteNeedsRow = true;
    c.recheckNameInSave = true;
    c.tips.cmdFirst = QStringLiteral("Click Here to View the First Page");
    c.tips.cmdPrevious = QStringLiteral("Click Here to View the Previous Page");
    c.tips.cmdNext = QStringLiteral("Click Here to View the Next Page");
    c.tips.cmdLast = QStringLiteral("Click Here to View the Last Page");
    c.tips.pageBox = QStringLiteral("Enter the Page Number");
    c.tips.cmdGo = QStringLiteral("Click Here to View the Corresponding Page");
    c.tips.chkDefault = QStringLiteral("Click Here to Set Default");
    return c;
}

void fillCategories(QComboBox& categories) {
    categories.clear();
    runtime::Fill_Combo(QStringLiteral("SELECT Categorycode, CategoryDesc FROM Ins_CmpCategory ORDER BY Categorycode"),
                        categories);
}

void showCategory(QComboBox& categories, const QVariant& code, const QString& description) {
    // A row without a category leaves the selection as it was.
    if (code.isNull())
        return;
    int index = categories.findData(code.toInt());
    if (index < 0) {
        categories.addItem(description.trimmed(), code.toInt());
        // addItem appends, so the entry just added is the last one.
        index = categories.count() - 1;
    }
    categories.setCurrentIndex(index);
}

QVariant selectedCategory(const QComboBox& categories) {
    return categories.currentIndex() < 0 ? QVariant() : categories.currentData();
}

QList<MasterLink> categoryLink(const QComboBox& categories) {
    // With nothing selected the empty value reads as 0, so no link is made.
    const qint32 code = selectedCategory(categories).toInt();
    if (code <= 0)
        return {};
    return {{QStringLiteral("Ins_CmpCategory"), QStringLiteral("Categorycode"), code, categories.objectName()}};
}

}  // namespace tervian::masters
