#pragma once

#include "programs/op/consultation/PrescriptionRecords.h"
#include "shared/masters/DocumentForm.h"

class QLineEdit;

namespace tervian::ui {
class EntryGrid;
}

namespace tervian::op {

// Columns of the drug grid of the profile and prescription forms.
namespace DrugColumn {
enum : int { GenericCode = 0, Generic, ItemCode, Item, Dosage, Qty, Days, Timings };
}

// The drug grid: generic and item (code hidden beside each name), dosage, quantity,
// days and timings.
// With lists, dosage and timing are picked from their lists.
ui::EntryGrid* drugGrid(QWidget* parent, const QString& tip, int rows, bool withLists = false);
// The grid's lines with a generic and an item, in row order (quantity and days
// rounded to whole numbers, halves to the even one).
std::vector<DrugLine> drugLines(const ui::EntryGrid& grid);
// Empties the grid and shows the lines (at least minimumRows rows).
void showDrugLines(ui::EntryGrid& grid, const std::vector<DrugLine>& lines, int minimumRows);

// The search wizard over the stored profiles; the picked profile's number.
std::optional<qint32> searchProfile();
// The generic look-up of a row: a pick writes code and name and drops the row's item.
void pickGenericInto(ui::EntryGrid& grid, int row);
// The item look-up of a row, among the items of the row's generic: a pick writes code
// and name and empties dosage and quantity. A row still without an item says so under
// the caption and goes back to the generic.
void pickItemInto(ui::EntryGrid& grid, int row, const QString& caption);

// Prescription profiles: stored sets of drug lines under a unique name, shared by the
// whole installation, for the prescription form to take over.
class frmPrescriptionProfile : public masters::DocumentForm {
    Q_OBJECT
public:
    explicit frmPrescriptionProfile(QWidget* parent = nullptr);

    bool previewKey(QKeyEvent* event) override;
    void fnLoadDetail(qint32 entryNo);
    void btnSearch_Click();

protected:
    bool fnValidation() override;
    SaveResult saveDocument() override;
    SaveResult updateDocument(qint32 number) override;
    SaveResult deleteDocument(qint32 number) override;
    void clearDocument() override;

private:
    void btnPreview_Click();
    PrescriptionProfile profileOnForm(qint32 number) const;
    bool log(const QString& procedure, const std::function<void()>& work);

    QLineEdit* txtEntryno = nullptr;
    QLineEdit* txtname = nullptr;
    ui::EntryGrid* sprDetails = nullptr;
};

void registerPrescriptionForms();

}  // namespace tervian::op
