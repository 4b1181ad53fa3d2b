#include "programs/ip/wards/frmIPBedTransfer.h"

#include "platform/ui/Layout.h"
#include "platform/ui/LookupField.h"
#include "platform/ui/Messages.h"
#include "programs/ip/wards/StayRecords.h"
#include "programs/ip/wards/WardMasters.h"
#include "runtime/Conversions.h"
#include "runtime/LoginContext.h"

#include <QDateEdit>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QStatusBar>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace tervian::ip {

using runtime::dbConn;
using runtime::loginContext;
using runtime::textOf;

masters::DocumentConfig frmIPBedTransfer::documentConfig() {
    masters::DocumentConfig c;
    c.windowName = QStringLiteral("frmIPBedTransfer");
    c.caption = QStringLiteral("Bed Transfer");
    c.numberTable = QStringLiteral("IP_BedTransfer");
    c.numberColumn = QStringLiteral("Entryno");
    c.msgPrintQuestion.clear();
    c.msgDeleteQuestion = QStringLiteral("Are You Sure To Delete The Last Transfer");
    return c;
}

frmIPBedTransfer::frmIPBedTransfer(QWidget* parent) : DocumentForm(documentConfig(), parent) {
    auto* layout = new QVBoxLayout(this);
    QGroupBox* patient = ui::groupBox(this, QStringLiteral("fraPatient"), QStringLiteral("Patient Details"));
    ui::FieldRows rows(*patient, 2);
    txtcode = new QLineEdit(patient);
    txtcode->setObjectName(QStringLiteral("txtcode"));
    txtcode->setMaxLength(5);
    txtname = shownBox(patient, "txtname");
    rows.add(QStringLiteral("Patient"), ui::sideBySide({txtcode, txtname}, 1), 2);
    txtIPno = shownBox(patient, "txtIPno");
    txtDOA = shownBox(patient, "txtDOA");
    txtWard = shownBox(patient, "txtWard");
    txtBed = shownBox(patient, "txtBed");
    rows.add(QStringLiteral("IP No"), txtIPno);
    rows.add(QStringLiteral("Dt. of Adm"), txtDOA);
    rows.add(QStringLiteral("Ward"), txtWard);
    rows.add(QStringLiteral("Bed"), txtBed);

    QGroupBox* move = ui::groupBox(this, QStringLiteral("fraTransfer"), QStringLiteral("Transfer Details"));
    ui::FieldRows moveRows(*move, 2);
    ward_ = new ui::LookupField(wardLookup(QStringLiteral("txtWardnew")), move);
    bed_ = new ui::LookupField(vacantBedLookup(QStringLiteral("txtBednew"), ward_), move);
    connect(ward_, &ui::LookupField::picked, this, [this] { bed_->clear(); });
    dtpTrDate = new QDateEdit(move);
    dtpTrDate->setObjectName(QStringLiteral("dtpTrDate"));
    dtpTrDate->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    dtpTrDate->setMinimumDate(QDate(2008, 1, 1));
    dtpTrTime = new QTimeEdit(move);
    dtpTrTime->setObjectName(QStringLiteral("dtpTrTime"));
    dtpTrTime->setDisplayFormat(QStringLiteral("HH:mm"));
    txtRemarks = new QLineEdit(move);
    txtRemarks->setObjectName(QStringLiteral("txtRemarks"));
    txtRemarks->setMaxLength(50);
    txtEntryno = shownBox(move, "txtEntryno");
    txtEntrydate = shownBox(move, "txtEntrydate");
    moveRows.add(QStringLiteral("Ward"), ward_);
    moveRows.add(QStringLiteral("Bed"), bed_);
    moveRows.add(QStringLiteral("Dt.Transfer"), dtpTrDate);
    moveRows.add(QStringLiteral("Transfer Time"), dtpTrTime);
    moveRows.add(QStringLiteral("Remarks"), txtRemarks, 2);
    moveRows.add(QStringLiteral("Entry No"), txtEntryno);
    moveRows.add(QStringLiteral("Entry Date"), txtEntrydate);

    layout->addWidget(patient);
    layout->addWidget(move);
    layout->addWidget(buildCommandRow());
    layout->addWidget(buildStatusBar());
    clearDocument();
}

void frmIPBedTransfer::clearDocument() {
    for (QLineEdit* box : {txtcode, txtname, txtIPno, txtDOA, txtWard, txtBed, txtRemarks, txtEntryno})
        box->clear();
    ward_->clear();
    bed_->clear();
    patient_ = 0;
    const QDateTime now = QDateTime::currentDateTime();
    dtpTrDate->setDate(now.date());
    dtpTrTime->setTime(QTime(now.time().hour(), now.time().minute()));
    txtEntrydate->setText(now.date().toString(QStringLiteral("dd/MM/yyyy")));
    btnDelete->setEnabled(false);
}

bool frmIPBedTransfer::fnDisplay(qint32 patientCode) {
    QSqlQuery row = dbConn().exec(
        QStringLiteral("SELECT p.Patientname, a.IPNo, a.DOA, w.Wardname, b.Bednumber, b.Bedcode FROM IP_Admission a "
                       "INNER JOIN Gen_Patient p ON p.Patientcode = a.PatientCode "
                       "INNER JOIN IP_BedTransfer t ON t.IPno = a.IPNo AND t.OccupiedStatus = 1 "
                       "INNER JOIN IP_BedSetup b ON b.Bedcode = t.Bedcode "
                       "LEFT JOIN IP_Wardsetup w ON w.Wardcode = b.Wardcode "
                       "WHERE a.PatientCode = ? AND a.AdmissionStatus = 1"),
        {patientCode});
    if (!row.next()) {
        ui::Messages::show(QStringLiteral("Record not found"), loginContext().MsgTitle, ui::Messages::Icon::Information);
        return false;
    }
    patient_ = patientCode;
    txtcode->setText(QString::number(patientCode));
    txtname->setText(textOf(row.value(0)));
    txtIPno->setText(textOf(row.value(1)));
    txtDOA->setText(row.value(2).toDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm")));
    txtWard->setText(textOf(row.value(3)));
    txtBed->setText(textOf(row.value(4)));
    txtBed->setProperty("tag", row.value(5).toInt());
    // Delete undoes the stay's latest transfer, when it has one.
    btnDelete->setEnabled(dbConn()
                              .scalar(QStringLiteral("SELECT COUNT(*) FROM IP_BedTransfer WHERE IPno = ? "
                                                     "AND Activeflag = 1"),
                                      {txtIPno->text()})
                              .toInt()
                          > 1);
    return true;
}

bool frmIPBedTransfer::previewKey(QKeyEvent* event) {
    if (focusWidget() == txtcode && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        const qint32 code = txtcode->text().trimmed().toInt();
        if (code > 0 && fnDisplay(code))
            ward_->nameBox()->setFocus();
        return true;
    }
    return DocumentForm::previewKey(event);
}

bool frmIPBedTransfer::fnValidation() {
    if (patient_ <= 0 || txtIPno->text().isEmpty())
        return refuseEntry(QStringLiteral("Patient id should not be blank"), txtcode);
    return true;
}

// The new bed matters only to a save; Delete asks fnValidation alone.
bool frmIPBedTransfer::saveChecks() {
    if (ward_->code() <= 0)
        return refuseEntry(QStringLiteral("Ward name should not be blank"), ward_->nameBox());
    if (bed_->code() <= 0)
        return refuseEntry(QStringLiteral("Bed name should not be blank"), bed_->nameBox());
    return true;
}

qint32 frmIPBedTransfer::saveDocument(db::Transaction&, qint32) {
    TransferEntry entry;
    entry.ipNo = txtIPno->text();
    entry.patientCode = patient_;
    entry.newBed = bed_->code();
    entry.movedAt = QDateTime(dtpTrDate->date(), QTime(dtpTrTime->time().hour(), dtpTrTime->time().minute()));
    entry.entryDate = QDate::currentDate();
    entry.remarks = txtRemarks->text();
    return StayRecords::transfer(entry);
}

void frmIPBedTransfer::deleteDocument(db::Transaction&, qint32) { StayRecords::undoLatestTransfer(txtIPno->text()); }

}  // namespace tervian::ip
