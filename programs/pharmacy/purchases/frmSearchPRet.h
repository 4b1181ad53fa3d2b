#pragma once

#include <QDialog>
#include <QString>

class QDateEdit;
class QLabel;
class QLineEdit;
class QTreeWidget;

namespace tervian::ui {
class LookupField;
}

namespace tervian::pharma {

// The purchase a return is made against: the login's company's direct purchases of any
// year, narrowed by one criterion at a time (purchase number, supplier, start of the
// invoice number, invoice date). A pick hands back the purchase's number and year. It
// writes nothing.
class frmSearchPRet : public QDialog {
    Q_OBJECT
public:
    static inline const QString FormName = QStringLiteral("frmSearchPRet");

    explicit frmSearchPRet(QWidget* parent = nullptr);

    // After a pick: the purchase and its year; 0 when nothing was picked (Esc, or Enter in
    // an empty list).
    qint32 glngPurchaseno() const { return purchaseNo_; }
    qint16 yearCode() const { return yearCode_; }

    // How many purchases the list shows at most, the latest first.
    static constexpr int ListLimit = 500;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class Criterion { None, PurchaseNo, InvoiceNo, InvoiceDate, Supplier };
    void fnLoad(Criterion criterion);
    void dateChosen();
    void searchSupplier();
    void pick();
    bool focusListIfFilled();

    QLineEdit* txtPurchaseno = nullptr;
    ui::LookupField* supplier_ = nullptr;
    QLineEdit* txtSupplier = nullptr;
    QLineEdit* txtBillNo = nullptr;
    QDateEdit* dtpBilldate = nullptr;
    QTreeWidget* lvwDetails = nullptr;
    QLabel* lblPtype = nullptr;
    QLabel* lblIndex = nullptr;
    QWidget* lastCriterion_ = nullptr;
    qint32 purchaseNo_ = 0;
    qint16 yearCode_ = 0;
};

}  // namespace tervian::pharma
