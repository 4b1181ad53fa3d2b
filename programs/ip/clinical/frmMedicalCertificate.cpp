/*
 * Lets a desk write, find, change, delete and print the medical certificate of a discharged
 * patient. A stay comes in by typed code or through the search wizard; its boxes and the two typed
 * texts are composed into the certificate wording by the Generate button, and entered() gathers
 * the boxes into the record that ClinicalRecords stores. The base form drives saving, deleting and
 * printing through the overridden methods. shownCode_ ties the paths together: it holds the code
 * whose patient the boxes show, and decides whether leaving the code box starts a new lookup.
 */
#include "programs/ip/clinical/frmMedicalCertificate.h"

#include "kit/forms/ColumnLimit.h"
#include "libraries/simplesearch/SimpleSearch.h"
#include "platform/richtext/RichText.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Messages.h"
#include "platform/ui/TextNumbers.h"
#include "programs/ip/clinical/ClinicalKeys.h"
#include "programs/ip/discharge/ClinicalPrint.h"
#include "programs/ip/wards/WardMasters.h"
#include "runtime/Conversions.h"
#include "runtime/Errors.h"
#include "runtime/LoginContext.h"
#include "runtime/Numbering.h"
#include "runtime/Rights.h"
#include "shared/registration/RegistrationPrint.h"

#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QStatusBar>
#include <QTextEdit>
#include <QVBoxLayout>

namespace tervian::ip {

using runtime::dbConn;
using runtime::loginContext;
using runtime::textOf;
using ui::Messages;

namespace {

// Serves as the window name and also as the name under which failures and the opening of the form
// are recorded.
const QString FormName = QStringLiteral("frmMedicalCertificate");
// The configuration, the message for a blank form and the report run take this one code, so they
// stay on the same print.
constexpr qint16 CertificatePrintCode = 19;
// entered() parses the entry date with the same format that wrote it into the box, so writing and
// reading must change together.
const QString DateFormat = QStringLiteral("dd/MM/yyyy");

// A stored date as the boxes show it: the day, and the time when it has one.
QString shownDate(const QVariant& value) {
    // A null column gives an empty box, as for a stay without a discharge date.
    if (value.isNull())
        return QString();
    const QDateTime when = value.toDateTime();
    // A value that is no date is shown as its own text instead of being dropped.
    if (!when.isValid())
        return textOf(value);
    // Midnight counts as "no time given": 2024-06-05 10:30 becomes "05/06/2024 10:30", while
    // 2024-06-05 00:00 becomes "05/06/2024".
    return when.time() == QTime(0, 0) ? when.date().toString(DateFormat)
                                      : when.toString(QStringLiteral("dd/MM/yyyy HH:mm"));
}

QPlainTextEdit* detailsBox(QWidget* parent, const char* name, const char* tip) {
    auto* box = new QPlainTextEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setToolTip(QString::fromUtf8(tip));
    // Without this, Tab would type a tab character into the text instead of moving on to the next
    // field.
    box->setTabChangesFocus(true);
    return box;
}

}  // namespace

// Static, since the constructor needs the result for the base class before this object's own
// members exist.
masters::DocumentConfig frmMedicalCertificate::documentConfig() {
    masters::DocumentConfig c;
    c.windowName = FormName;
    c.caption = QStringLiteral("Medical Certificate");
    c.documentTable = QStringLiteral("IP_MedicalCertificate");
    c.printCode = CertificatePrintCode;
    c.textPrintFormat = false;
    c.actionCarriesNumber = false;
    c.msgPrintQuestion = QStringLiteral("Do you want To Print");
    c.msgDeleteQuestion = QStringLiteral("Are You Sure To Delete This IP Medical Certificate");
    c.msgDeleted = QStringLiteral("Data Deleted SuccessFully");
    return c;
}

frmMedicalCertificate::frmMedicalCertificate(QWidget* parent) : DocumentForm(documentConfig(), parent) {
    auto* layout = new QVBoxLayout(this);
    auto* heading = new QLabel(QStringLiteral("Medical Certificate"), this);
    heading->setObjectName(QStringLiteral("lblHeading"));
    layout->addWidget(heading);

    QGroupBox* frame = ui::groupBox(this, QStringLiteral("fraEntry"), QString());
    auto* frameLayout = new QVBoxLayout(frame);
    auto* fields = new QWidget(frame);
    ui::FieldRows rows(*fields, 2);
    txtcode = new QLineEdit(fields);
    txtcode->setObjectName(QStringLiteral("txtcode"));
    ui::markNotStored({txtcode});  // the patient's code finds the stay
    // The limit holds for text set by the program as well as for typing: QLineEdit cuts off
    // whatever is longer than five characters.
    txtcode->setMaxLength(5);
    txtcode->setToolTip(QStringLiteral("Enter Patient Code"));
    cmdPatientcode = ui::commandButton(fields, QStringLiteral("cmdPatientcode"), QStringLiteral("..."),
                                       QStringLiteral("Select the Patient Code and Name"));
    // Tab passes the button by, so the keyboard path runs from the code box onwards; previewKey
    // offers the same search to the keys.
    cmdPatientcode->setFocusPolicy(Qt::ClickFocus);
    txtName = shownBox(fields, "txtName");
    rows.add(QStringLiteral("Patient"), ui::sideBySide({txtcode, cmdPatientcode, txtName}, 2), 2);
    TxtAge = shownBox(fields, "TxtAge");
    rows.add(QStringLiteral("Age"), TxtAge);
    txtSex = shownBox(fields, "txtSex");
    rows.add(QStringLiteral("Sex"), txtSex);
    txtIPno = shownBox(fields, "txtIPno");
    rows.add(QStringLiteral("IP No"), txtIPno);
    txtEntryno = shownBox(fields, "txtEntryno");
    rows.add(QStringLiteral("Entry No"), txtEntryno);
    txtDOA = shownBox(fields, "txtDOA");
    rows.add(QStringLiteral("DOA"), txtDOA);
    txtDOD = shownBox(fields, "txtDOD");
    rows.add(QStringLiteral("DOD"), txtDOD);
    txtEntrydate = shownBox(fields, "txtEntrydate");
    rows.add(QStringLiteral("Entry Date"), txtEntrydate);
    frameLayout->addWidget(fields);

    auto* details = new QWidget(frame);
    ui::FieldRows detailRows(*details, 1);
    txtDetails1 = detailsBox(details, "txtDetails1", "Enter the Reason");
    detailRows.add(QStringLiteral("For "), txtDetails1);
    txtDetails2 = detailsBox(details, "txtDetails2", "Enter the Underwent Details");
    detailRows.add(QStringLiteral("Underwent Details"), txtDetails2);
    frameLayout->addWidget(details);
    cmdGenerate = ui::commandButton(frame, QStringLiteral("cmdGenerate"), QStringLiteral("Generate Medical Certificate"),
                                    QStringLiteral("Click Here to Genereate the Medical Certificate"));
    frameLayout->addWidget(cmdGenerate);
    rtxtFullDetails = new QTextEdit(frame);
    rtxtFullDetails->setObjectName(QStringLiteral("rtxtFullDetails"));
    rtxtFullDetails->setToolTip(QStringLiteral("Enter the Details"));
    // The wording is not typed here. It comes from Generate or from a stored certificate, which is
    // why fnValidation sends the user to the button when this box is empty.
    rtxtFullDetails->setReadOnly(true);
    rtxtFullDetails->setFocusPolicy(Qt::ClickFocus);
    QFont font(QStringLiteral("Verdana"));
    font.setPointSizeF(9.75);
    rtxtFullDetails->document()->setDefaultFont(font);
    frameLayout->addWidget(rtxtFullDetails, 1);
    layout->addWidget(frame, 1);

    layout->addWidget(buildCommandRow(true));
    layout->addWidget(buildStatusBar());
    resize(ui::twipsSize(10000, 8500, this));

    connect(btnSearch, &QPushButton::clicked, this, &frmMedicalCertificate::btnSearch_Click);
    connect(cmdPatientcode, &QPushButton::clicked, this, &frmMedicalCertificate::cmdPatientcode_Click);
    connect(cmdGenerate, &QPushButton::clicked, this, &frmMedicalCertificate::cmdGenerate_Click);
    // Routes the events of the code box through eventFilter, which looks the patient up when the
    // box is left.
    txtcode->installEventFilter(this);
    // Needs the boxes built above. Called from a constructor, the virtual call reaches this
    // class's own version, which is the one wanted.
    clearDocument();
    ui::limitToColumn(*rtxtFullDetails, QStringLiteral("IP_MedicalCertificate"), QStringLiteral("FullDetails"));
}

// Runs the work through runtime::Handle with the LogOnly choice, under this form's name and the
// given procedure name. Results have to leave the work by captured variables, as fnDisplayDetails
// does with its flag.
bool frmMedicalCertificate::log(const QString& procedure, const std::function<void()>& work) {
    return runtime::Handle(FormName, procedure, runtime::OnFailure::LogOnly, work);
}

void frmMedicalCertificate::firstShown() {
    log(QStringLiteral("Form_Load"), [&] {
        runtime::Record_Action(FormName, runtime::RightAccess, QString());
        txtcode->setFocus(Qt::OtherFocusReason);
    });
}

// Empties the boxes for clearDocument, for a new patient code and for loading a certificate. The
// entry date is the exception: it goes to today, and loading a certificate then overwrites it.
void frmMedicalCertificate::fnCleartext() {
    log(QStringLiteral("fnCleartext"), [&] {
        for (QLineEdit* box : {txtcode, txtName, TxtAge, txtEntryno, txtIPno, txtSex, txtDOA, txtDOD})
            box->clear();
        txtDetails1->clear();
        txtDetails2->clear();
        rtxtFullDetails->clear();
        txtEntrydate->setText(QDate::currentDate().toString(DateFormat));
        // With no code remembered, typing the same patient again leads to a fresh lookup instead
        // of being taken as already shown.
        shownCode_.clear();
    });
}

void frmMedicalCertificate::clearDocument() {
    // Has to come before the number is set, because it empties txtEntryno too.
    fnCleartext();
    // Only a preview: the save takes the number again under the lock.
    txtEntryno->setText(QString::number(
        runtime::Get_MaxNo(QStringLiteral("IP_MedicalCertificate"), QStringLiteral("Entryno"), 0)));
    txtcode->setFocus(Qt::OtherFocusReason);
}

// Reached from previewKey as well as from eventFilter when the code box is left, so it can run
// twice for one entry; the comparison with shownCode_ makes the second run do nothing after a
// patient was found.
void frmMedicalCertificate::txtcode_Validate() {
    log(QStringLiteral("txtCode_Validate"), [&] {
        // Copied before fnCleartext empties the box, as the query below still needs what was
        // typed.
        const QString code = txtcode->text().trimmed();
        if (code.isEmpty() || code == shownCode_)
            return;
        // Another patient while a certificate is shown starts a new one.
        if (!adding())
            btnNew_Click();
        // The former patient's data goes before the lookup, so a code that finds nothing leaves no
        // other person's name on the form.
        fnCleartext();
        // A discharged stay of a patient who has no certificate yet.
        QSqlQuery q = dbConn().read(
            QStringLiteral("SELECT a.IPNo, p.Patientcode, ")
                + registration::patientNameSql(QStringLiteral("p"))
                + QStringLiteral(" AS Patientname, p.Age, p.Gender, a.DOA, a.DOD "
                           "FROM Gen_Patient p INNER JOIN IP_Admission a ON a.PatientCode = p.Patientcode "
                           "WHERE p.Patientcode = ? AND a.AdmissionStatus = 0 AND NOT EXISTS (SELECT 1 FROM "
                           "IP_MedicalCertificate c WHERE c.Patientcode = p.Patientcode) "
                           "ORDER BY a.DOD DESC, a.Yearcode DESC, a.Admission_No DESC"),
            {qRound(ui::leadingNumber(code))});
        // No row can mean an unknown code, a patient without a discharged stay, or one who already
        // has a certificate; the same message covers the three. With several discharged stays, the
        // ordering puts the latest discharge first and just that row is read.
        if (!q.next()) {
            Messages::show(QStringLiteral("Patient not found"), loginContext().MsgTitle, Messages::Icon::Information);
            txtcode->setFocus(Qt::OtherFocusReason);
            return;
        }
        txtIPno->setText(textOf(q.value(0)));
        // The stored code replaces the typed one, and shownCode_ is taken from the box afterwards,
        // so the next comparison is between texts in the same form.
        txtcode->setText(textOf(q.value(1)));
        shownCode_ = txtcode->text();
        txtName->setText(textOf(q.value(2)));
        TxtAge->setText(textOf(q.value(3)));
        txtSex->setText(textOf(q.value(4)));
        txtDOA->setText(shownDate(q.value(5)));
        txtDOD->setText(shownDate(q.value(6)));
        txtDetails1->setFocus(Qt::OtherFocusReason);
    });
}

// Picks one particular stay by its IP number, whereas a typed code takes the latest discharged
// stay. The list has the same conditions as the typed lookup, and also requires an active patient.
void frmMedicalCertificate::cmdPatientcode_Click() {
    log(QStringLiteral("cmdPatientcode_Click"), [&] {
        simplesearch::clsSimpleSearch search;
        search.ConnectionString(dbConn());
        search.SearchQuery(QStringLiteral(
            "SELECT Adm.IPNo, Pat.Patientcode, Pat.Patientname, Pat.Lastname, Pat.Age, Pat.DOB, Pat.Father_Spouse, "
            "Area.Areaname, Adm.DOA, Adm.DOD, Pat.Mobileno FROM Gen_Patient Pat "
            "INNER JOIN IP_Admission Adm ON Adm.PatientCode = Pat.Patientcode "
            "LEFT JOIN Gen_Area Area ON Area.Areacode = Pat.Areacode "
            "WHERE Pat.Activeflag = 1 AND Adm.AdmissionStatus = 0 AND NOT EXISTS (SELECT 1 FROM "
            "IP_MedicalCertificate c WHERE c.Patientcode = Pat.Patientcode)"));
        search.Order(simplesearch::Asc);
        search.InstantSearch(true);
        search.DefaultSearchColNo(3);
        search.DefaultSortColNo(1);
        search.LoadCriteria(
            QStringLiteral("Adm.IPNo, Pat.Patientcode, Patientname, Lastname, Father_Spouse, Areaname, Pat.Mobileno"));
        search.SearchTitle(QStringLiteral("Patient Search Wizard"));
        search.MaxRows(500);
        search.Execute();
        // A cancelled search leaves the form as it was.
        if (!search.Returnstatus())
            return;
        // Returnvalue counts the columns of the query from 1: column 2 is the patient code and
        // column 1 the IP number. Another patient picked while a certificate is shown starts a new
        // one, so that the shown one is not updated with his stay.
        if (!adding() && search.Returnvalue(2).trimmed() != shownCode_)
            btnNew_Click();
        // The stay is read again by its number, so one that is no longer marked as discharged
        // since it was listed is reported here.
        if (!fnDisplay(search.Returnvalue(1)))
            Messages::show(QStringLiteral("Record not found"), loginContext().MsgTitle, Messages::Icon::Information);
        txtDetails1->setFocus(Qt::OtherFocusReason);
    });
}

// Fills the stay's boxes and leaves the two typed texts alone. Unlike the lookup by code it puts
// the title in front of the name, giving "MR. JOSÉ" rather than "JOSÉ", and the composed wording
// takes the name as shown.
bool frmMedicalCertificate::fnDisplay(const QString& ipNo) {
    QSqlQuery q = dbConn().read(QStringLiteral("SELECT p.Patientcode, ")
        + registration::patientNameSql(QStringLiteral("p"))
        + QStringLiteral(" AS Patientname, p.Age, p.Gender, a.DOA, a.DOD, "
                                               "t.Titledesc FROM IP_Admission a "
                                               "INNER JOIN Gen_Patient p ON p.Patientcode = a.PatientCode "
                                               "LEFT JOIN Gen_Title t ON t.Titlecode = p.Titlecode "
                                               "WHERE a.IPNo = ? AND a.AdmissionStatus = 0"),
                                {ipNo.trimmed()});
    // Leaves before a box is touched, so a failed lookup changes nothing.
    if (!q.next())
        return false;
    txtIPno->setText(ipNo);
    txtcode->setText(textOf(q.value(0)));
    // Marks the patient as already shown; otherwise leaving the code box would look him up again
    // and clear the form, typed texts included.
    shownCode_ = txtcode->text();
    const QString title = textOf(q.value(6)).trimmed();
    txtName->setText(title.isEmpty() ? textOf(q.value(1)) : title + QLatin1Char(' ') + textOf(q.value(1)));
    TxtAge->setText(textOf(q.value(2)));
    txtSex->setText(textOf(q.value(3)));
    txtDOA->setText(shownDate(q.value(4)));
    txtDOD->setText(shownDate(q.value(5)));
    return true;
}

void frmMedicalCertificate::cmdGenerate_Click() {
    log(QStringLiteral("cmdGenerate_Click"), [&] { fnGenerateCertificate(); });
}

// Composes from the boxes as they stand, dates in their shown form included, and replaces the
// earlier wording. A later change to the reason or the underwent details reaches the certificate
// text when Generate is pressed again.
void frmMedicalCertificate::fnGenerateCertificate() {
    rtxtFullDetails->setPlainText(ClinicalRecords::composeCertificate(
        {txtName->text(), txtSex->text(), txtDOA->text(), txtDOD->text(), txtDetails1->toPlainText(),
         txtDetails2->toPlainText()}));
}

void frmMedicalCertificate::btnSearch_Click() {
    log(QStringLiteral("btnSearch_Click"), [&] {
        simplesearch::clsSimpleSearch search;
        search.ConnectionString(dbConn());
        // The two placeholders take the company and the working year, in that order, so
        // certificates of other years are not listed.
        search.SearchQuery(QStringLiteral("SELECT c.Entryno, c.Entrydate, Pat.Patientcode, Pat.Patientname, Pat.Lastname, "
                                          "Pat.Age, Pat.DOB, Pat.Mobileno FROM IP_MedicalCertificate c "
                                          "INNER JOIN Gen_Patient Pat ON Pat.Patientcode = c.Patientcode "
                                          "WHERE c.Activeflag = 1 AND c.CompanyCode = ? AND c.Yearcode = ?"),
                           {loginContext().CompanyCode, loginContext().YearCode});
        search.Order(simplesearch::Asc);
        search.InstantSearch(true);
        search.DefaultSearchColNo(3);
        search.DefaultSortColNo(3);
        search.LoadCriteria(
            QStringLiteral("c.Entryno, Pat.Patientcode, Patientname, Lastname, Father_Spouse, Pat.Mobileno"));
        search.SearchTitle(QStringLiteral("IP MedicalCertificate Search Wizard"));
        search.MaxRows(1000);
        search.Execute();
        if (!search.Returnstatus())
            return;
        fnDisplayDetails(search.Returnvalue(1).toInt());
    });
}

bool frmMedicalCertificate::fnDisplayDetails(qint32 entryNo) {
    // Set as the last step of the work, so a missing certificate, or work that breaks off before
    // its end, gives false.
    bool shown = false;
    log(QStringLiteral("fnDisplayDetails"), [&] {
        const std::optional<CertificateShown> found = ClinicalRecords::loadCertificate(entryNo);
        if (!found) {
            Messages::show(QStringLiteral("Record not found"), loginContext().MsgTitle, Messages::Icon::Information);
            return;
        }
        const Certificate& c = found->certificate;
        // Clearing waits until the record is found; a number that is not there leaves the form
        // untouched.
        fnCleartext();
        txtcode->setText(QString::number(c.patientCode));
        shownCode_ = txtcode->text();
        txtName->setText(found->patientName);
        TxtAge->setText(found->age);
        txtSex->setText(found->gender);
        txtDetails1->setPlainText(c.details1);
        txtDetails2->setPlainText(c.details2);
        txtEntryno->setText(QString::number(entryNo));
        txtEntrydate->setText(c.entryDate.toString(DateFormat));
        txtIPno->setText(c.ipNo);
        // An unknown date becomes an empty box.
        txtDOA->setText(found->admitted.isValid() ? shownDate(found->admitted) : QString());
        txtDOD->setText(found->discharged.isValid() ? shownDate(found->discharged) : QString());
        richtext::readRtf(c.fullDetails, *rtxtFullDetails->document());
        // Comes after the boxes are filled and ties the form to this entry number; from here a
        // save goes to updateDocument.
        showDocument(entryNo);
        shown = true;
    });
    return shown;
}

// Stops at the first empty field, taking text made of blanks as empty, and puts the focus where it
// can be mended. The final wording is tested last because it is made from the fields before it.
bool frmMedicalCertificate::fnValidation() {
    // Returns false so that a check can show its message and refuse in one statement. Boxes also
    // get their text selected; a button such as cmdGenerate just takes the focus.
    const auto refuse = [](const QString& text, const QString& title, QWidget* field) {
        Messages::show(text, title, Messages::Icon::Critical);
        field->setFocus(Qt::OtherFocusReason);
        if (auto* box = qobject_cast<QLineEdit*>(field))
            box->selectAll();
        else if (auto* notes = qobject_cast<QPlainTextEdit*>(field))
            notes->selectAll();
        return false;
    };
    const QString msgTitle = loginContext().MsgTitle;
    if (txtcode->text().trimmed().isEmpty())
        return refuse(QStringLiteral("Patient Code Is Empty"), msgTitle, txtcode);
    if (txtName->text().trimmed().isEmpty())
        return refuse(QStringLiteral("Patient Name Is Empty"), msgTitle, txtName);
    if (txtDetails1->toPlainText().trimmed().isEmpty())
        return refuse(QStringLiteral("For details Is Empty"), windowTitle(), txtDetails1);
    if (txtDetails2->toPlainText().trimmed().isEmpty())
        return refuse(QStringLiteral("Underwent details Is Empty"), windowTitle(), txtDetails2);
    if (rtxtFullDetails->toPlainText().trimmed().isEmpty())
        return refuse(QStringLiteral("Details Is Empty"), windowTitle(), cmdGenerate);
    txtName->setText(txtName->text().trimmed());
    return true;
}

// Leaves entryNo unset: a new certificate gets its number from the save, and updateDocument fills
// in the one being changed.
Certificate frmMedicalCertificate::entered() const {
    Certificate c;
    c.entryDate = QDate::fromString(txtEntrydate->text().trimmed(), DateFormat);
    // A date text that does not parse falls back to today instead of storing an invalid date.
    if (!c.entryDate.isValid())
        c.entryDate = QDate::currentDate();
    c.patientCode = qRound(ui::leadingNumber(txtcode->text()));
    c.ipNo = txtIPno->text().trimmed();
    c.details1 = txtDetails1->toPlainText();
    c.details2 = txtDetails2->toPlainText();
    // Stored as RTF, the form in which fnDisplayDetails reads it back into the box.
    c.fullDetails = richtext::toRtf(*rtxtFullDetails->document());
    return c;
}

masters::SaveResult frmMedicalCertificate::saveDocument() {
    Certificate c = entered();
    // A patient certified at another desk meanwhile is refused (told, nothing kept).
    const qint32 number = ClinicalRecords::saveNewCertificate(c);
    // The number given by the save can differ from the preview. It must be in the box before a
    // print follows, because reportRun reads the entry number from there.
    txtEntryno->setText(QString::number(number));
    return SaveResult::saved(number);
}

masters::SaveResult frmMedicalCertificate::updateDocument(qint32 number) {
    Certificate c = entered();
    c.entryNo = number;
    return SaveResult::savedIf(ClinicalRecords::updateCertificate(c));
}

// Looks the certificate up again first, so one removed at another desk meanwhile is reported as
// not found.
bool frmMedicalCertificate::confirmDelete() {
    if (ClinicalRecords::loadCertificate(documentNo()))
        return true;
    Messages::show(config().msgNotFound, loginContext().MsgTitle, Messages::Icon::Information);
    return false;
}

masters::SaveResult frmMedicalCertificate::deleteDocument(qint32 number) {
    return SaveResult::savedIf(ClinicalRecords::deleteCertificate(number));
}

bool frmMedicalCertificate::hasPrintableDocument() const {
    // The IP number is filled with the stay and emptied by fnCleartext, so it tells whether there
    // is a stay on the form to print.
    if (!txtIPno->text().trimmed().isEmpty())
        return true;
    Messages::show(clinicalDocument(CertificatePrintCode).blankMessage, loginContext().MsgTitle);
    return false;
}

runtime::ReportRun frmMedicalCertificate::reportRun() const {
    // The certificate shown is one of the working year's.
    return clinicalReportRun(CertificatePrintCode, entryReportParameters(loginContext().YearCode,
                                                                         ui::leadingNumber(txtEntryno->text())));
}

bool frmMedicalCertificate::previewKey(QKeyEvent* event) {
    if (clinicalKey(*event, focusWidget(), *txtcode, [this] { cmdPatientcode_Click(); },
                    [this] { txtcode_Validate(); }))
        return true;
    return DocumentForm::previewKey(event);
}

// The event still goes on to the base class after the lookup, so leaving the box takes its normal
// course.
bool frmMedicalCertificate::eventFilter(QObject* watched, QEvent* event) {
    if (codeBoxLeft(watched, event, *txtcode))
        txtcode_Validate();
    return DocumentForm::eventFilter(watched, event);
}

}  // namespace tervian::ip
