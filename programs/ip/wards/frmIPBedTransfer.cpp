/*
 * Moves a patient with a current stay to another bed, shows saved transfers and undoes the latest
 * one. A stay is found by patient code or IP number through fnDisplay and showStay, which fill the
 * upper group and set patient_ and txtIPno; validation, saving and deleting work from these. A
 * saved transfer comes in through btnSearch_Click and fnDisplayDetails, which turn saving off. For
 * a new transfer saveChecks tests the entry, then saveDocument packs it into a TransferEntry for
 * StayRecords::transfer, which has the final say on the bed.
 */
#include "programs/ip/wards/frmIPBedTransfer.h"

#include "kit/forms/ColumnLimit.h"
#include "libraries/simplesearch/SimpleSearch.h"
#include "platform/ui/Layout.h"
#include "kit/forms/LookupField.h"
#include "platform/ui/Messages.h"
#include "programs/ip/wards/StayRecords.h"
#include "programs/ip/wards/WardMasters.h"
#include "programs/ip/wards/WardReports.h"
#include "runtime/Conversions.h"
#include "runtime/Errors.h"
#include "runtime/LoginContext.h"
#include "runtime/Numbering.h"
#include "shared/registration/RegistrationPrint.h"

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

namespace {

const QString DateTimeFormat = QStringLiteral("dd/MM/yyyy HH:mm");

// A current stay in its open bed, with the patient, the bed's ward and the doctor.
const QString StayRows = QStringLiteral(
    "SELECT ")
        + registration::patientNameSql(QStringLiteral("p"))
        + QStringLiteral(" AS Patientname, a.IPNo, a.DOA, w.Wardname, b.Bednumber, b.Bedcode, p.Age, p.Gender, "
                        "d.Doctorname, "
    "a.PatientCode FROM IP_Admission a "
    "INNER JOIN Gen_Patient p ON p.Patientcode = a.PatientCode "
    "INNER JOIN IP_BedTransfer t ON t.IPno = a.IPNo AND t.OccupiedStatus = 1 "
    "INNER JOIN IP_BedSetup b ON b.Bedcode = t.Bedcode "
    "LEFT JOIN IP_Wardsetup w ON w.Wardcode = b.Wardcode "
    "LEFT JOIN Gen_Doctor d ON d.Doctorcode = a.Doctorcode "
    "WHERE a.AdmissionStatus = 1 AND ");

// Tells a refusal and returns false, so that a check can end with "return refuseCritical(...)".
// The field is enabled first because a disabled widget does not take the focus.
bool refuseCritical(QWidget& form, const QString& text, QWidget* field) {
    ui::Messages::show(text, form.windowTitle(), ui::Messages::Icon::Critical);
    field->setEnabled(true);
    field->setFocus();
    return false;
}

}  // namespace

// Evaluated as the argument of the base constructor, before the widgets of this form exist, so it
// must not use them.
masters::DocumentConfig frmIPBedTransfer::documentConfig() {
    masters::DocumentConfig c;
    c.windowName = QStringLiteral("frmIPBedTransfer");
    c.caption = QStringLiteral("IP Bed Transfer");
    // No number taken by the pattern: the transfer numbers its row itself, after the
    // admissions' lock, in the order the admission takes them.
    c.printCode = BedTransferPrintCode;
    c.textPrintFormat = false;
    c.actionCarriesNumber = false;
    c.msgPrintQuestion.clear();
    // Delete undoes the stay's latest transfer, whichever of its transfers is shown: the row
    // it closed is opened again and the beds take back their occupancy, so that the stay
    // keeps one open row and no bed stays taken by a patient who left it. The question says
    // which transfer goes ("This IP Bed Transfer Details" would name the one shown, which
    // may be an older one).
    c.msgDeleteQuestion = QStringLiteral("Are You Sure To Delete The Last Transfer");
    return c;
}

// Lays out two groups: the stay as it is now, and the place it moves to. A shown transfer uses the
// same boxes, with the bed before the transfer above and the bed it led to below.
frmIPBedTransfer::frmIPBedTransfer(QWidget* parent) : DocumentForm(documentConfig(), parent) {
    auto* layout = new QVBoxLayout(this);
    QGroupBox* patient = ui::groupBox(this, QStringLiteral("fraPatient"), QStringLiteral("Current Status"));
    ui::FieldRows rows(*patient, 2);
    txtcode = new QLineEdit(patient);
    txtcode->setObjectName(QStringLiteral("txtcode"));
    ui::markNotStored({txtcode});  // the patient's code finds the stay
    txtcode->setMaxLength(5);
    auto* cmdPatientcode = ui::commandButton(patient, QStringLiteral("cmdPatientcode"), QStringLiteral("..."),
                                             QStringLiteral("Click Here To Search Patient"));
    txtname = shownBox(patient, "txtname");
    rows.add(QStringLiteral("Patient"), ui::sideBySide({txtcode, cmdPatientcode, txtname}, 2), 2);
    txtIPno = shownBox(patient, "txtIPno");
    txtDOA = shownBox(patient, "txtDOA");
    txtAge = shownBox(patient, "txtAge");
    txtSex = shownBox(patient, "txtSex");
    txtDoctor = shownBox(patient, "txtDoctor");
    txtWard = shownBox(patient, "txtWard");
    txtBed = shownBox(patient, "txtBed");
    rows.add(QStringLiteral("IP No"), txtIPno);
    rows.add(QStringLiteral("Dt. of Adm"), txtDOA);
    rows.add(QStringLiteral("Age / Sex"), ui::sideBySide({txtAge, txtSex}, 1));
    rows.add(QStringLiteral("Doctor"), txtDoctor);
    rows.add(QStringLiteral("Ward"), txtWard);
    rows.add(QStringLiteral("Bed"), txtBed);

    QGroupBox* move = ui::groupBox(this, QStringLiteral("fraTransfer"), QStringLiteral("Transfer To"));
    ui::FieldRows moveRows(*move, 2);
    ward_ = new ui::LookupField(wardLookup(QStringLiteral("txtWardnew")), move);
    // Takes ward_ as an argument, so the ward field has to be created first.
    bed_ = new ui::LookupField(vacantBedLookup(QStringLiteral("txtBednew"), ward_), move);
    // Picking a ward empties the bed, so that a bed chosen under the earlier ward does not stay
    // beside the new one.
    connect(ward_, &ui::LookupField::picked, this, [this] { bed_->clear(); });
    dtpTrDate = new QDateEdit(move);
    dtpTrDate->setObjectName(QStringLiteral("dtpTrDate"));
    dtpTrDate->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    // The date box accepts nothing before 1 January 2008; an earlier date set by code is moved up
    // to it by Qt.
    dtpTrDate->setMinimumDate(QDate(2008, 1, 1));
    dtpTrTime = new QTimeEdit(move);
    dtpTrTime->setObjectName(QStringLiteral("dtpTrTime"));
    // Minutes are the finest step that can be entered, so the code that fills and reads this box
    // works with zero seconds.
    dtpTrTime->setDisplayFormat(QStringLiteral("HH:mm"));
    txtRemarks = new QLineEdit(move);
    txtRemarks->setObjectName(QStringLiteral("txtRemarks"));
    txtRemarks->setMaxLength(50);
    ui::limitToColumn(*txtRemarks, QStringLiteral("IP_BedTransfer"), QStringLiteral("Remarks"));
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
    connect(cmdPatientcode, &QPushButton::clicked, this, &frmIPBedTransfer::cmdPatientcode_Click);
    connect(btnSearch, &QPushButton::clicked, this, &frmIPBedTransfer::btnSearch_Click);
    // Has to come last, as it writes to the boxes, lookups and command buttons made above.
    clearDocument();
}

// Brings the form to an empty new entry dated now. It also reverses what fnDisplayDetails locks,
// so that after viewing a saved transfer the code box and Save can be used again.
void frmIPBedTransfer::clearDocument() {
    for (QLineEdit* box : {txtcode, txtname, txtIPno, txtAge, txtSex, txtDoctor, txtDOA, txtWard, txtBed, txtRemarks})
        box->clear();
    ward_->clear();
    bed_->clear();
    // With 0 here fnValidation refuses the form until a stay has been found.
    patient_ = 0;
    // Read once, so date and time belong to the same moment even around midnight. Seconds are cut
    // off: 14:37:52 becomes 14:37.
    const QDateTime now = QDateTime::currentDateTime();
    dtpTrDate->setDate(now.date());
    dtpTrTime->setTime(QTime(now.time().hour(), now.time().minute()));
    txtEntrydate->setText(now.date().toString(QStringLiteral("dd/MM/yyyy")));
    // A preview: the save takes the number again under the lock.
    txtEntryno->setText(
        QString::number(runtime::Get_MaxNo(QStringLiteral("IP_BedTransfer"), QStringLiteral("Entryno"), 0)));
    btnSave->setEnabled(true);
    // Stays off until a shown stay or transfer proves to have something to undo.
    btnDelete->setEnabled(false);
    txtcode->setEnabled(true);
}

// Completes StayRows, which ends in "AND ", with a condition holding one placeholder for the
// value. Without a matching row it returns false and leaves the form as it was. Because of the
// inner joins, a stay without an open bed row is not found either.
bool frmIPBedTransfer::showStay(const QString& condition, const QVariant& value) {
    QSqlQuery row = dbConn().read(StayRows + condition, {value});
    if (!row.next())
        return false;
    // The indices follow the select list of StayRows, where PatientCode comes last, at 9. A column
    // added or moved there shifts the reads below.
    patient_ = row.value(9).toInt();
    txtcode->setText(QString::number(patient_));
    txtname->setText(textOf(row.value(0)));
    txtIPno->setText(textOf(row.value(1)));
    txtDOA->setText(row.value(2).toDateTime().toString(DateTimeFormat));
    txtWard->setText(textOf(row.value(3)));
    txtBed->setText(textOf(row.value(4)));
    // The box shows the bed's number; its code travels along as a property.
    txtBed->setProperty("tag", row.value(5).toInt());
    txtAge->setText(textOf(row.value(6)));
    txtSex->setText(textOf(row.value(7)));
    txtDoctor->setText(textOf(row.value(8)));
    // Delete undoes the stay's latest transfer, when it has one.
    btnDelete->setEnabled(dbConn()
                              .readValue(QStringLiteral("SELECT COUNT(*) FROM IP_BedTransfer WHERE IPno = ? "
                                                     "AND Activeflag = 1"),
                                      {txtIPno->text()})
                              .toInt()
                          > 1);
    return true;
}

// Starts a new entry for the patient's current stay. btnNew_Click runs before the lookup, so when
// nothing is found the previous patient's data is gone as well, and the focus returns to the code
// box. NotFinallyBilled narrows the search further, so a current stay that fails it is reported as
// not found.
bool frmIPBedTransfer::fnDisplay(qint32 patientCode) {
    btnNew_Click();
    if (showStay(QStringLiteral("a.PatientCode = ? AND ") + StayRecords::NotFinallyBilled, patientCode))
        return true;
    ui::Messages::show(QStringLiteral("Patient not found"), loginContext().MsgTitle, ui::Messages::Icon::Information);
    txtcode->setFocus();
    return false;
}

// The same by IP number, as the patient search returns it. A miss gives another message and leaves
// the focus to the caller.
bool frmIPBedTransfer::fnDisplay(const QString& ipNo) {
    btnNew_Click();
    if (showStay(QStringLiteral("a.IPNo = ? AND ") + StayRecords::NotFinallyBilled, ipNo.trimmed()))
        return true;
    ui::Messages::show(QStringLiteral("Record not found"), loginContext().MsgTitle, ui::Messages::Icon::Information);
    return false;
}

// Offers current stays with an open bed and loads the one picked.
void frmIPBedTransfer::cmdPatientcode_Click() {
    runtime::Handle(objectName(), QStringLiteral("cmdPatientcode_Click"), runtime::OnFailure::LogOnly, [this] {
        simplesearch::clsSimpleSearch search;
        search.ConnectionString(dbConn());
        // The joins and the stay conditions match those of StayRows and fnDisplay, so that a stay
        // offered here can be loaded afterwards. If one side is changed, the other has to follow.
        search.SearchQuery(QStringLiteral(
                               "SELECT a.IPNo AS IP_No, p.Patientcode, p.Patientname, w.Wardname, b.Bednumber, "
                               "p.Lastname, p.Age, p.DOB, p.Father_Spouse, p.Mobileno FROM Gen_Patient p "
                               "INNER JOIN IP_Admission a ON a.PatientCode = p.Patientcode "
                               "INNER JOIN IP_BedTransfer t ON t.IPno = a.IPNo AND t.OccupiedStatus = 1 "
                               "INNER JOIN IP_BedSetup b ON b.Bedcode = t.Bedcode "
                               "LEFT JOIN IP_Wardsetup w ON w.Wardcode = b.Wardcode "
                               "WHERE p.Activeflag = 1 AND a.AdmissionStatus = 1 AND ")
                           + StayRecords::NotFinallyBilled);
        search.LoadCriteria(QStringLiteral(" a.IPNo, p.Patientcode, p.Patientname, p.Lastname, p.Father_Spouse, "
                                           "p.Mobileno "));
        search.DefaultSearchColNo(3);
        search.DefaultSortColNo(1);
        search.Order(simplesearch::Asc);
        search.InstantSearch(true);
        search.MaxRows(500);
        search.SearchTitle(QStringLiteral("Patient Search Wizard"));
        search.Execute();
        // Column 1 of the query is the IP number. The && keeps fnDisplay from running when nothing
        // was picked, and the focus moves on to the new ward when the stay was loaded.
        if (search.Returnstatus() && fnDisplay(search.Returnvalue(1)))
            ward_->nameBox()->setFocus();
    });
}

// Lists the saved transfers of the year the user is logged in to; those of other years do not
// appear.
void frmIPBedTransfer::btnSearch_Click() {
    runtime::Handle(objectName(), QStringLiteral("btnSearch_Click"), runtime::OnFailure::LogOnly, [this] {
        simplesearch::clsSimpleSearch search;
        search.ConnectionString(dbConn());
        search.SearchQuery(QStringLiteral("SELECT t.Entryno, t.Yearcode, t.IPno, p.Patientcode, p.Patientname, "
                                          "t.Tr_FromDate, t.Tr_ToDate, w.Wardname, b.Bednumber, p.Mobileno "
                                          "FROM IP_BedTransfer t "
                                          "INNER JOIN Gen_Patient p ON p.Patientcode = t.Patientcode "
                                          "INNER JOIN IP_BedSetup b ON b.Bedcode = t.Bedcode "
                                          "LEFT JOIN IP_Wardsetup w ON w.Wardcode = b.Wardcode "
                                          "WHERE t.Activeflag = 1 AND t.AdmissionStatus = 1 AND t.Yearcode = ?"),
                           {loginContext().YearCode});
        search.LoadCriteria(QStringLiteral(" t.Entryno, t.Yearcode, t.IPno, p.Patientname, w.Wardname, b.Bednumber, "
                                           "p.Mobileno "));
        search.HideColumnNo(QStringLiteral("1,2"));
        search.DefaultSearchColNo(4);
        search.DefaultSortColNo(1);
        search.Order(simplesearch::Desc);
        search.InstantSearch(true);
        search.MaxRows(1000);
        search.SearchTitle(QStringLiteral("IP Bed Transfer Search Wizard"));
        search.Execute();
        // The query returns Entryno before Yearcode, while fnDisplayDetails takes the year first,
        // hence the order 2, 1, 3.
        if (search.Returnstatus())
            fnDisplayDetails(search.Returnvalue(2).toInt(), search.Returnvalue(1).toInt(), search.Returnvalue(3));
    });
}

// Shows one saved transfer with the bed it came from. Rows are compared by year and then by entry
// number, so entry 90 of year 2 comes before entry 4 of year 3. The first row read is taken as the
// transfer shown, the second as the place before it.
bool frmIPBedTransfer::fnDisplayDetails(qint32 yearCode, qint32 entryNo, const QString& ipNo) {
    // The picked row and the one before it, newest first.
    QSqlQuery rows = dbConn().read(
        QStringLiteral("SELECT t.Entryno, t.Entrydate, t.Tr_FromDate, t.Remarks, t.OccupiedStatus, b.Bedcode, "
                       "b.Bednumber, w.Wardcode, w.Wardname, a.DOA, a.PatientCode, ")
                           + registration::patientNameSql(QStringLiteral("p"))
                           + QStringLiteral(" AS Patientname, p.Age, p.Gender, "
                       "d.Doctorname FROM IP_BedTransfer t "
                       "INNER JOIN IP_Admission a ON a.IPNo = t.IPno "
                       "INNER JOIN Gen_Patient p ON p.Patientcode = a.PatientCode "
                       "INNER JOIN IP_BedSetup b ON b.Bedcode = t.Bedcode "
                       "LEFT JOIN IP_Wardsetup w ON w.Wardcode = b.Wardcode "
                       "LEFT JOIN Gen_Doctor d ON d.Doctorcode = a.Doctorcode "
                       "WHERE t.IPno = ? AND t.Activeflag = 1 AND t.AdmissionStatus = 1 "
                       "AND (t.Yearcode < ? OR (t.Yearcode = ? AND t.Entryno <= ?)) "
                       "ORDER BY t.Yearcode DESC, t.Entryno DESC LIMIT 2"),
        {ipNo.trimmed(), yearCode, yearCode, entryNo});
    if (!rows.next()) {
        ui::Messages::show(QStringLiteral("Record not found"), loginContext().MsgTitle, ui::Messages::Icon::Information);
        return false;
    }
    // Comes after the row has been found, so a failed lookup keeps the form's content, and before
    // the boxes are filled, since it would empty them.
    clearDocument();
    patient_ = rows.value(10).toInt();
    txtcode->setText(QString::number(patient_));
    txtname->setText(textOf(rows.value(11)));
    txtIPno->setText(ipNo.trimmed());
    txtAge->setText(textOf(rows.value(12)));
    txtSex->setText(textOf(rows.value(13)));
    txtDoctor->setText(textOf(rows.value(14)));
    // Replaces the preview number that clearDocument has just put here.
    txtEntryno->setText(textOf(rows.value(0)));
    txtEntrydate->setText(rows.value(1).toDate().toString(QStringLiteral("dd/MM/yyyy")));
    txtDOA->setText(rows.value(9).toDateTime().toString(DateTimeFormat));
    // The place this transfer led to goes into the lookups under "Transfer To"; the place before
    // it is filled in further down.
    ward_->setValue(rows.value(7).toInt(), textOf(rows.value(8)));
    bed_->setValue(rows.value(5).toInt(), textOf(rows.value(6)));
    txtRemarks->setText(textOf(rows.value(3)));
    const QDateTime from = rows.value(2).toDateTime();
    dtpTrDate->setDate(from.date());
    dtpTrTime->setTime(QTime(from.time().hour(), from.time().minute()));
    // Has to be read before the next call of rows.next(), which moves on to the earlier row.
    const bool open = rows.value(4).toInt() == 1;
    const bool hasPrevious = rows.next();
    // The first row of a stay has none before it; Ward and Bed of the upper group then stay blank,
    // as clearDocument left them.
    if (hasPrevious) {
        txtWard->setText(textOf(rows.value(8)));
        txtBed->setText(textOf(rows.value(6)));
        txtBed->setProperty("tag", rows.value(5).toInt());
    }
    showDocument(entryNo);
    // A saved transfer is shown, not changed; only the stay's latest one can be undone.
    btnSave->setEnabled(false);
    // Delete needs the row to be the open one and to have a row before it. An older transfer,
    // already closed by a later one, and the first row of a stay both leave it off.
    btnDelete->setEnabled(open && hasPrevious);
    txtcode->setEnabled(false);
    return true;
}

// Gives the code box its own keys: F2 opens the patient search, Enter loads the typed code. Keys
// pressed in other fields go to the base class.
bool frmIPBedTransfer::previewKey(QKeyEvent* event) {
    if (focusWidget() == txtcode) {
        const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
        // toInt() gives 0 for empty or non-numeric text and for a number too large, so Enter on
        // such an entry opens the search instead of looking up a patient.
        const qint32 code = txtcode->text().trimmed().toInt();
        if (event->key() == Qt::Key_F2 || (enter && code <= 0)) {
            cmdPatientcode_Click();
            return true;
        }
        if (enter) {
            // Under a handler: a database out of reach is told and the code typed stays.
            // The form is cleared before the stay is read: a read that failed puts the code
            // back.
            const QString typed = txtcode->text();
            // Stays false when the lookup throws, so the focus is then not moved to the ward.
            bool shown = false;
            // Handle returns false when the lookup failed. A patient who was merely not found is
            // no failure: fnDisplay has told that itself, and the code is not put back.
            if (!runtime::Handle(objectName(), QStringLiteral("txtcode_KeyDown"), runtime::OnFailure::LogOnly,
                                 [&] { shown = fnDisplay(code); })) {
                txtcode->setEnabled(true);
                txtcode->setText(typed);
                txtcode->setFocus();
            }
            if (shown)
                ward_->nameBox()->setFocus();
            return true;
        }
    }
    return DocumentForm::previewKey(event);
}

// Checks that a stay is loaded, not just that a code is typed. A code typed without Enter leaves
// patient_ at 0 and the IP number empty, and is refused like an empty box.
bool frmIPBedTransfer::fnValidation() {
    if (txtcode->text().trimmed().isEmpty() || patient_ <= 0 || txtIPno->text().isEmpty())
        return refuseCritical(*this, QStringLiteral("Patient Code is Empty"), txtcode);
    if (txtname->text().trimmed().isEmpty())
        return refuseCritical(*this, QStringLiteral("Patient Name is Empty"), txtcode);
    return true;
}

// The new bed and the date matter only to a save; Delete asks fnValidation alone.
bool frmIPBedTransfer::saveChecks() {
    // Turns a saved transfer away without a message.
    if (!adding())
        return false;
    // One day ahead is accepted: on the 10th a transfer dated the 11th passes and one dated the
    // 12th is refused.
    if (dtpTrDate->date() > QDate::currentDate().addDays(1))
        return refuseEntry(QStringLiteral("Enter valid date "), dtpTrDate);
    if (ward_->nameBox()->text().trimmed().isEmpty())
        return refuseCritical(*this, QStringLiteral("Ward New is Empty"), ward_->nameBox());
    if (bed_->nameBox()->text().trimmed().isEmpty())
        return refuseCritical(*this, QStringLiteral("Bed New is Empty"), bed_->nameBox());
    // The transfer checks the place again under its lock; this tells it first.
    if (const auto refused = StayRecords::placeRefusal(ward_->code(), bed_->code(), StayRecords::InvalidTransferWard,
                                                       StayRecords::InvalidTransferBed))
        return refuseEntry(refused->text(), SaveResult::from(refused->outcome(), *this, telling()).field());
    return true;
}

// Ties the field names a refusal may carry to the widgets of this form, so that the refusal is
// told at the right box. saveChecks and saveDocument both use it, so a field added to the
// transfer's refusals needs an entry here.
masters::Telling frmIPBedTransfer::telling() const {
    return {.fields = {{StayFields::Patient, txtcode},
                       {StayFields::Ward, ward_->nameBox()},
                       {StayFields::Bed, bed_->nameBox()},
                       {StayFields::Date, dtpTrDate}}};
}

// Passes on the stay and the new place, but neither the bed left nor the entry number shown.
masters::SaveResult frmIPBedTransfer::saveDocument() {
    TransferEntry entry;
    entry.ipNo = txtIPno->text().trimmed();
    entry.patientCode = patient_;
    entry.newWard = ward_->code();
    entry.newBed = bed_->code();
    entry.movedAt = QDateTime(dtpTrDate->date(), QTime(dtpTrTime->time().hour(), dtpTrTime->time().minute()));
    // Today's date at the time of saving, not the one in txtEntrydate, which may be a day old if
    // the form was left open over midnight.
    entry.entryDate = QDate::currentDate();
    entry.remarks = txtRemarks->text().trimmed();
    // Refused under the admissions' lock (the stay closed or billed, the bed taken, the
    // place left the masters): nothing is kept, the entry stays for another try.
    return SaveResult::from(db::answerRefusal([&] { return db::SaveOutcome::saved(StayRecords::transfer(entry)); }),
                            *this, telling());
}

// The number passed in is not used: the stay's IP number decides what is undone. A failure is not
// caught here and goes to the caller.
masters::SaveResult frmIPBedTransfer::deleteDocument(qint32) {
    StayRecords::undoLatestTransfer(txtIPno->text());
    return SaveResult::saved();
}

// Prints the transfers of the whole stay, not just the entry shown, since company and IP number
// are the sole parameters.
runtime::ReportRun frmIPBedTransfer::reportRun() const {
    runtime::ReportRun run;
    run.builtin = [] { return crpIPBedTransfer(); };
    run.procedure = QStringLiteral("SP_RptIP_BedTransfer_IPno");
    run.parameters = {
        {QStringLiteral("{?@Companycode}"), QStringLiteral("@Companycode"),
         runtime::reportValue(loginContext().CompanyCode)},
        {QStringLiteral("{?@IPNo}"), QStringLiteral("@IPNo"), runtime::reportValue(txtIPno->text().trimmed())},
    };
    return run;
}

}  // namespace tervian::ip
