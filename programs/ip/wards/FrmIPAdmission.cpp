#include "programs/ip/wards/FrmIPAdmission.h"

#include "platform/ui/Layout.h"
#include "platform/ui/LookupField.h"
#include "platform/ui/Messages.h"
#include "runtime/Conversions.h"
#include "runtime/LoginContext.h"
#include "runtime/Numbering.h"
#include "programs/ip/wards/WardMasters.h"

#include <QDate>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QSqlQuery>
#include <QVBoxLayout>

namespace tervian::ip {

using runtime::dbConn;
using runtime::loginContext;
using runtime::textOf;

namespace {

const QString DateTimeFormat = QStringLiteral("dd/MM/yyyy HH:mm");

QDate workingDate() { return QDate::fromString(loginContext().ShiftDate, QStringLiteral("dd/MM/yyyy")); }

}  // namespace

masters::DocumentConfig FrmIPAdmission::documentConfig() {
    masters::DocumentConfig c;
    c.windowName = QStringLiteral("FrmIPAdmission");
    c.caption = QStringLiteral("IP Admission");
    c.numberTable = QStringLiteral("IP_Admission");
    c.numberColumn = QStringLiteral("Admission_No");
    c.msgPrintQuestion.clear();  // the admission sheet comes with the print issue
    return c;
}

FrmIPAdmission::FrmIPAdmission(QWidget* parent) : DocumentForm(documentConfig(), parent) {
    auto* layout = new QVBoxLayout(this);
    QGroupBox* patient = ui::groupBox(this, QStringLiteral("fraPatient"), QStringLiteral("Patient Information"));
    ui::FieldRows patientRows(*patient, 2);
    TxtPatientID = new QLineEdit(patient);
    TxtPatientID->setObjectName(QStringLiteral("TxtPatientID"));
    TxtPatientID->setMaxLength(10);
    TxtPatientID->installEventFilter(this);
    TxtFirstName = shownBox(patient, "TxtFirstName");
    patientRows.add(QStringLiteral("Patient"), ui::sideBySide({TxtPatientID, TxtFirstName}, 1), 2);

    QGroupBox* admission = ui::groupBox(this, QStringLiteral("fraAdmission"), QStringLiteral("Admission Information"));
    ui::FieldRows rows(*admission, 2);
    txtAdmissionno = shownBox(admission, "txtAdmissionno");
    txtIPNo = shownBox(admission, "txtIPNo");
    txtDOA = shownBox(admission, "txtDOA");
    rows.add(QStringLiteral("Admission No"), txtAdmissionno);
    rows.add(QStringLiteral("IP No"), txtIPNo);
    rows.add(QStringLiteral("Date of Admn"), txtDOA);
    rows.newRow();
    ward_ = new ui::LookupField(wardLookup(QStringLiteral("txtWard")), admission);
    bed_ = new ui::LookupField(vacantBedLookup(QStringLiteral("txtBed"), ward_), admission);
    rows.add(QStringLiteral("Ward Name"), ward_);
    rows.add(QStringLiteral("Bed Details"), bed_);
    txtRemarks = new QLineEdit(admission);
    txtRemarks->setObjectName(QStringLiteral("txtRemarks"));
    txtRemarks->setMaxLength(50);
    rows.add(QStringLiteral("Remarks"), txtRemarks, 2);
    // Another ward drops the bed chosen in the previous one.
    connect(ward_, &ui::LookupField::picked, this, [this] { bed_->clear(); });

    layout->addWidget(patient);
    layout->addWidget(admission);
    layout->addWidget(buildCommandRow());
    layout->addWidget(buildStatusBar());
    btnDelete->setEnabled(false);
    clearDocument();
}

void FrmIPAdmission::showNextNumbers() {
    const qint32 next = runtime::Get_MaxNo(QStringLiteral("IP_Admission"), QStringLiteral("Admission_No"), 0);
    txtAdmissionno->setText(QString::number(next));
    txtIPNo->setText(ipNumber(next, loginContext().YearCode));
}

void FrmIPAdmission::clearDocument() {
    TxtPatientID->clear();
    TxtFirstName->clear();
    txtRemarks->clear();
    ward_->clear();
    bed_->clear();
    doctorCode_ = 0;
    insuranceCompany_ = 0;
    txtDOA->setText(QDateTime::currentDateTime().toString(DateTimeFormat));
    showNextNumbers();
}

bool FrmIPAdmission::fnDisplayPatient(qint32 patientCode) {
    QSqlQuery row = dbConn().exec(
        QStringLiteral("SELECT p.Patientname, r.Doctorcode, r.InsCmpCode FROM Gen_Patient p "
                       "INNER JOIN Gtr_Registration r ON r.Patientcode = p.Patientcode "
                       "WHERE p.Patientcode = ? AND r.Regndate = ? ORDER BY r.Billno DESC"),
        {patientCode, workingDate()});
    if (!row.next()) {
        ui::Messages::show(QStringLiteral("Record not found"), loginContext().MsgTitle,
                           ui::Messages::Icon::Information);
        return false;
    }
    TxtPatientID->setText(QString::number(patientCode));
    TxtFirstName->setText(textOf(row.value(0)));
    doctorCode_ = row.value(1).toInt();
    insuranceCompany_ = row.value(2).toInt();
    txtDOA->setText(QDateTime::currentDateTime().toString(DateTimeFormat));
    return true;
}

bool FrmIPAdmission::previewKey(QKeyEvent* event) {
    if (focusWidget() == TxtPatientID && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        const qint32 code = TxtPatientID->text().trimmed().toInt();
        if (code > 0 && fnDisplayPatient(code))
            ward_->nameBox()->setFocus();
        return true;
    }
    return DocumentForm::previewKey(event);
}

bool FrmIPAdmission::eventFilter(QObject* watched, QEvent* event) {
    if (watched == TxtPatientID && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Digits and the editing keys only.
        if (!key->text().isEmpty() && key->text().at(0).isPrint() && !key->text().at(0).isDigit())
            return true;
    }
    return DocumentForm::eventFilter(watched, event);
}

bool FrmIPAdmission::fnValidation() {
    db::Database& db = dbConn();
    const qint32 patient = TxtPatientID->text().trimmed().toInt();
    if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM IP_Admission WHERE PatientCode = ? AND AdmissionStatus = 1"),
                  {patient})
            .toInt()
        > 0)
        return refuseEntry(StayRecords::PatientAdmitted, TxtPatientID);
    if (TxtPatientID->text().trimmed().isEmpty() || TxtFirstName->text().isEmpty())
        return refuseEntry(QStringLiteral("Patient id should not be blank"), TxtPatientID);
    if (ward_->nameBox()->text().trimmed().isEmpty())
        return refuseEntry(QStringLiteral("Ward name should not be blank"), ward_->nameBox());
    if (bed_->nameBox()->text().trimmed().isEmpty())
        return refuseEntry(QStringLiteral("Bed name should not be blank"), bed_->nameBox());
    if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM IP_Wardsetup WHERE Wardcode = ?"), {ward_->code()}).toInt() == 0)
        return refuseEntry(QStringLiteral("Invalid ward"), ward_->nameBox());
    if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM IP_BedSetup WHERE Bedcode = ? AND Wardcode = ?"),
                  {bed_->code(), ward_->code()})
            .toInt()
        == 0)
        return refuseEntry(QStringLiteral("Invalid ward"), bed_->nameBox());
    return true;
}

qint32 FrmIPAdmission::saveDocument(db::Transaction&, qint32) {
    AdmissionEntry entry;
    entry.patientCode = TxtPatientID->text().trimmed().toInt();
    entry.patientName = TxtFirstName->text();
    entry.doctorCode = doctorCode_;
    entry.bedCode = bed_->code();
    entry.remarks = txtRemarks->text();
    entry.admittedAt = QDateTime::fromString(txtDOA->text(), DateTimeFormat);
    // The hospital's own patients are stored under company 0.
    entry.company = false;
    entry.insuranceCompany = 0;
    const AdmissionSaved saved = StayRecords::admit(entry);
    txtAdmissionno->setText(QString::number(saved.admissionNo));
    txtIPNo->setText(saved.ipNo);
    return saved.admissionNo;
}

}  // namespace tervian::ip
