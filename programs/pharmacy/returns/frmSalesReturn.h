#pragma once

#include "programs/pharmacy/returns/ReturnRecords.h"
#include "programs/pharmacy/documents/PharmaDocumentForm.h"
#include "shared/masters/DocumentForm.h"

class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;

namespace tervian::ui {
class EntryGrid;
}

namespace tervian::pharma {

// The return against a sales bill: New picks the bill in the bill search and lists its
// lines with what was sold and what its other returns took back; the user types the
// quantities that come back (or ticks "RETURN ALL") and saves. Search opens a return of
// the year to change or delete it. The records check every line again when it is saved.
class frmSalesReturn : public masters::DocumentForm {
    Q_OBJECT
public:
    static inline const QString WindowName = QStringLiteral("frmSalesReturn");
    // Save with no bill picked (the window as it opens, the bill search left without a pick).
    static inline const QString NoBillPicked =
        QStringLiteral("No bill is picked: press New and pick the bill whose drugs come back");
    explicit frmSalesReturn(QWidget* parent = nullptr);

    // The grid's columns, from 0.
    enum Column { Sno, DetailCode, StockCode, DrugName, DrugCode, Qty, Mrp, Amount, Batch, Expiry, RetQty, RetAmt, ARQty };

public slots:
    void btnSearch_Click();

protected:
    bool previewKey(QKeyEvent* event) override;
    void firstShown() override;
    bool saveChecks() override;
    bool confirmDelete() override;
    SaveResult saveDocument() override;
    SaveResult updateDocument(qint32 number) override;
    SaveResult deleteDocument(qint32 number) override;
    void clearDocument() override;
    bool hasPrintableDocument() const override { return false; }

private:
    static masters::DocumentConfig documentConfig();
    void fnClear();
    bool showBill(qint32 salesCode, qint16 salesYear);
    void fillLines(const std::vector<ReturnableLine>& lines, bool withQuantities);
    // Works out each line's amount and the return value; false when a line asks more than
    // its balance (told, and its cell made current).
    bool fnReturnvalue();
    void chkReturnall_Click();
    bool retQtyEntered(int row);
    SalesReturn returnOnForm() const;
    qint64 wholeQty(int row, int column) const;

    QLineEdit* txtReturnno = nullptr;
    QDateEdit* dtpReturndate = nullptr;
    QLineEdit* txtBillNo = nullptr;
    QDateEdit* dtpBilldate = nullptr;
    QLabel* lblBillType = nullptr;
    QLineEdit* txtBillAmount = nullptr;
    QLineEdit* txtDueAmt = nullptr;
    ui::EntryGrid* spDetails = nullptr;
    QLabel* lblDetails = nullptr;
    QCheckBox* chkReturnall = nullptr;
    QLineEdit* txtReturnAmt = nullptr;
    QLabel* lblReturnValueRs = nullptr;
    QLineEdit* txtRemarks = nullptr;

    bool started_ = false;  // New or Search has run: Save saves
    bool returnAllEvent_ = true;
    qint32 billNo_ = 0;
    qint16 billYear_ = 0;
    qint16 returnYear_ = 0;
    db::Money billAmount_;
    db::Money returnValue_;
    // The shown bill's date and patient, which the save finds it again by.
    QDateTime billDate_;
    qint64 billSerial_ = 0;
    QString billPatient_;
};

// A typed quantity as whole units: the number rounded to the nearest whole, halves to
// the even neighbour (2.5 gives 2, 3.5 gives 4).
qint64 wholeUnitsOf(double quantity);

}  // namespace tervian::pharma
