#pragma once

#include <QDialog>
#include <QString>

class QDateEdit;
class QLineEdit;
class QTreeWidget;

namespace tervian::pharma {

// The sales bill search: the bills that suit its caller, narrowed by bill number, bill
// date or patient name; a pick hands back the bill's number and year. It writes nothing.
//   "Salesreturn"  every active bill, with its due
//   "Receipt"      the active bills whose due less their returns is above 0, leaving out
//                  an in-patient's bill whose stay has its final bill (settled there)
class frmSearchSR : public QDialog {
    Q_OBJECT
public:
    static inline const QString FormName = QStringLiteral("frmSearchSR");
    static inline const QString SalesReturnCaller = QStringLiteral("Salesreturn");
    static inline const QString ReceiptCaller = QStringLiteral("Receipt");

    explicit frmSearchSR(QString caller, QWidget* parent = nullptr);

    // After a pick: the bill and its year (both 0 when the list was empty). Esc picks
    // nothing and leaves picked() false.
    bool picked() const { return picked_; }
    qint32 billNo() const { return billNo_; }
    qint16 yearCode() const { return yearCode_; }

    // How many bills the list shows at most, the latest year first.
    static constexpr int ListLimit = 500;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class Filter { None, BillNo, BillDate, PatientName };
    void fnLoad(Filter filter);
    void pick();

    QString caller_;
    QLineEdit* txtBillNo = nullptr;
    QDateEdit* dtpBilldate = nullptr;
    QLineEdit* txtPatientName = nullptr;
    QTreeWidget* lvwDetails = nullptr;
    QWidget* lastFilter_ = nullptr;
    bool picked_ = false;
    qint32 billNo_ = 0;
    qint16 yearCode_ = 0;
};

}  // namespace tervian::pharma
