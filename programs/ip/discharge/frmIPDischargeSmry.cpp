/*
 * Edits the discharge summary of an in-patient stay and sends it out by print, SMS or e-mail. A
 * stay comes in through the patient code or the patient wizard, a saved summary through the
 * search, and both pass through showStay, which fills the boxes that validation, saving and
 * messages later read. The text lives in one rich-text editor per grid row, tied to the row by a
 * number in a hidden column. showLines builds rows and editors together, from a template or a
 * saved summary, and entered() turns the ticked rows back into a SummaryEntry. DischargeRecords
 * does the reading and writing of summaries, while yearCode_ remembers which year the shown entry
 * number belongs to.
 */
#include "programs/ip/discharge/frmIPDischargeSmry.h"

#include "kit/forms/ColumnLimit.h"
#include "libraries/simplesearch/SimpleSearch.h"
#include "platform/richtext/RichText.h"
#include "kit/forms/EntryGrid.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Messages.h"
#include "platform/ui/TextNumbers.h"
#include "programs/ip/discharge/ClinicalPrint.h"
#include "programs/ip/wards/WardMasters.h"
#include "runtime/Conversions.h"
#include "runtime/DocumentPrint.h"
#include "runtime/Errors.h"
#include "runtime/LoginContext.h"
#include "runtime/Numbering.h"
#include "runtime/Rights.h"
#include "shared/masters/EntryFields.h"
#include "shared/printing/PatientCommunication.h"
#include "shared/printing/ReportEmail.h"
#include "shared/printing/SmsSettings.h"
#include "shared/registration/RegistrationPrint.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTextEdit>
#include <QVBoxLayout>

namespace tervian::ip {

using runtime::dbConn;
using runtime::Handle;
using runtime::loginContext;
using runtime::OnFailure;
using runtime::textOf;
using ui::Messages;

namespace {

// Serves as window name, as the key for user rights and recorded actions, and as the source named
// to each Handle call, so these must keep the same spelling.
const QString FormName = QStringLiteral("frmIPDischargeSmry");
// Selects the print settings, the clinical report and the message shown when there is nothing to
// print; the three lookups must agree on it.
constexpr qint16 SummaryPrintCode = 16;
constexpr qint16 SummaryMessage = 1;  // COMMASTER code of the summary's SMS and e-mail

// The number a text begins with, as the SMS and e-mail write it: plain digits.
QString plainNumber(const QString& text) { return QString::number(ui::leadingWholeNumber(text)); }

}  // namespace

// A patient's current stay, as the form shows it.
struct frmIPDischargeSmry::Stay {
    // Both callers of showStay fill this struct by position, in the order IP number, code, name,
    // age, gender, doctor, mobile, admission time. Several neighbours are plain strings, so
    // swapping two of them would still compile and put values in the wrong boxes.
    QString ipNo;
    qint32 patientCode = 0;
    QString name, age, gender, doctor, mobile;
    QDateTime admitted;
};

// Called while the base class is being constructed, before this form's own members exist, so it
// works from constants alone. The table named here is also the one clearDocument asks for the next
// entry number.
masters::DocumentConfig frmIPDischargeSmry::documentConfig() {
    masters::DocumentConfig c;
    c.windowName = FormName;
    c.caption = QStringLiteral("Discharge summary");
    c.documentTable = QStringLiteral("IP_DShdr");
    c.printCode = SummaryPrintCode;
    c.textPrintFormat = false;
    c.actionCarriesNumber = false;
    c.msgDeleteQuestion = QStringLiteral("Are You Sure To Delete This IP Discharge Summary");
    return c;
}

// Builds the widgets first, then connects the signals, and loads data last, because the loading
// step writes to nearly every box, the grid and the editor stack.
frmIPDischargeSmry::frmIPDischargeSmry(QWidget* parent) : DocumentForm(documentConfig(), parent) {
    auto* layout = new QVBoxLayout(this);
    auto* heading = new QLabel(QStringLiteral("Discharge Summary"), this);
    heading->setObjectName(QStringLiteral("lblHeading"));
    layout->addWidget(heading);

    QGroupBox* patient = ui::groupBox(this, QStringLiteral("fraPatient"), QString());
    ui::FieldRows rows(*patient, 2);
    txtcode = new QLineEdit(patient);
    txtcode->setObjectName(QStringLiteral("txtcode"));
    ui::markNotStored({txtcode});  // the patient's code finds the stay
    // Five characters take patient codes up to 99999.
    txtcode->setMaxLength(5);
    txtcode->setToolTip(QStringLiteral("Enter or Select the Patient Code"));
    cmdPatientcode = ui::commandButton(patient, QStringLiteral("cmdPatientcode"), QStringLiteral("..."),
                                       QStringLiteral("Select the Patient Code and Name"));
    txtname = shownBox(patient, "txtname");
    txtname->setToolTip(QStringLiteral("Patient Name"));
    rows.add(QStringLiteral("Patient"), ui::sideBySide({txtcode, cmdPatientcode, txtname}, 2), 2);
    txtAge = shownBox(patient, "txtAge");
    txtAge->setToolTip(QStringLiteral("Patient Age"));
    txtSex = shownBox(patient, "txtSex");
    txtSex->setToolTip(QStringLiteral("Patient Gender"));
    rows.add(QStringLiteral("Age / Sex"), ui::sideBySide({txtAge, txtSex}, 1));
    txtDoctor = shownBox(patient, "txtDoctor");
    txtDoctor->setToolTip(QStringLiteral("Doctor Name"));
    rows.add(QStringLiteral("Doctor"), txtDoctor);
    txtDOA = shownBox(patient, "txtDOA");
    txtDOA->setToolTip(QStringLiteral("Patient Admission Date"));
    rows.add(QStringLiteral("Dt. of Adm"), txtDOA);
    // Never placed in a visible row: the box only carries the IP number of the loaded stay.
    // Validation, saving, the SMS, the report parameters and the check for something to print read
    // it from here.
    txtIPno = shownBox(patient, "txtIPno");
    txtIPno->setToolTip(QStringLiteral("Patient IP Number"));
    txtIPno->hide();
    // Holds the summary's entry number, not a bill number. Until the summary is saved it shows a
    // proposed number, which afterSave replaces.
    txtBillno = shownBox(patient, "txtBillno");
    txtBillno->setToolTip(QStringLiteral("Entry Number"));
    rows.add(QStringLiteral("Entry No"), txtBillno);
    txtBilldate = shownBox(patient, "txtBilldate");
    txtBilldate->setToolTip(QStringLiteral("Entry Date"));
    rows.add(QStringLiteral("Entry Date"), txtBilldate);
    cboHeader = new QComboBox(patient);
    cboHeader->setObjectName(QStringLiteral("cboHeader"));
    cboHeader->setToolTip(QStringLiteral("Select the Header Type"));
    rows.add(QStringLiteral("Type"), cboHeader);
    chkdate = new QCheckBox(QStringLiteral("Date Required"), patient);
    chkdate->setObjectName(QStringLiteral("chkdate"));
    dtpSurgeryDate = new QDateEdit(patient);
    dtpSurgeryDate->setObjectName(QStringLiteral("dtpSurgeryDate"));
    dtpSurgeryDate->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    rows.add(QString(), ui::sideBySide({chkdate, dtpSurgeryDate}, 1));
    dtpNextReviewDate = new QDateEdit(patient);
    dtpNextReviewDate->setObjectName(QStringLiteral("dtpNextReviewDate"));
    dtpNextReviewDate->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    rows.add(QStringLiteral("Next Review Date"), dtpNextReviewDate);
    layout->addWidget(patient);

    // The column order must match the Select, Heading, SubHeading and Editor indexes used
    // throughout the form. The last column has no width and is locked: it stores which entry of
    // editors_ holds the row's text, so the user neither sees nor changes the link.
    sprDetails = new ui::EntryGrid(
        this, QStringLiteral("sprDetails"),
        {{.header = QStringLiteral("Select"), .kind = ui::CellKind::Check, .widthTwips = 800},
         {.header = QStringLiteral("Header name"), .widthTwips = 3500, .maxLength = 30},
         {.header = QStringLiteral("Sub Header"), .widthTwips = 4500, .maxLength = 50},
         {.header = QString(), .kind = ui::CellKind::Number, .widthTwips = 0, .decimals = 0, .locked = true}});
    layout->addWidget(sprDetails, 1);
    lblHeadingDispaly = new QLabel(this);
    lblHeadingDispaly->setObjectName(QStringLiteral("lblHeadingDispaly"));
    layout->addWidget(lblHeadingDispaly);
    // A stack with one editor per line, of which one is visible at a time; showActiveLine picks
    // it.
    rtxtDetails = new QStackedWidget(this);
    rtxtDetails->setObjectName(QStringLiteral("rtxtDetails"));
    layout->addWidget(rtxtDetails, 2);

    cmdSendSMS = ui::commandButton(this, QStringLiteral("cmdSendSMS"), QStringLiteral("S&MS"),
                                   QStringLiteral("Click here to Send SMS"));
    cmdSendEmail = ui::commandButton(this, QStringLiteral("cmdSendEmail"), QStringLiteral("&Email"),
                                     QStringLiteral("Click here to Send Email"));
    auto* commands = new QHBoxLayout;
    commands->addWidget(buildCommandRow(), 1);
    commands->addWidget(ui::commandRow(this, QStringLiteral("fraMessages"), {cmdSendSMS, cmdSendEmail}));
    layout->addLayout(commands);
    bindKey(Qt::Key_F8, cmdSendSMS);
    bindKey(Qt::Key_F9, cmdSendEmail);
    btnDelete->setToolTip(QStringLiteral("Click Here to Delete the Selected Discharge Details"));
    btnSearch->setToolTip(QStringLiteral("Click Here to Search The Discharge Summary  Details"));
    StatusBar1 = ui::keyStatusBar(this, {Qt::Key_F3, Qt::Key_F4, Qt::Key_F7, Qt::Key_F8,
                                         {Qt::Key_F9, QStringLiteral("Email")}, Qt::Key_F10, Qt::Key_F11,
                                         Qt::Key_F12});
    layout->addWidget(StatusBar1);

    connect(btnSearch, &QPushButton::clicked, this, &frmIPDischargeSmry::btnSearch_Click);
    connect(cmdPatientcode, &QPushButton::clicked, this, &frmIPDischargeSmry::cmdPatientcode_Click);
    connect(cmdSendSMS, &QPushButton::clicked, this, &frmIPDischargeSmry::cmdSendSMS_Click);
    connect(cmdSendEmail, &QPushButton::clicked, this, &frmIPDischargeSmry::cmdSendEmail_Click);
    connect(chkdate, &QCheckBox::toggled, dtpSurgeryDate, &QWidget::setVisible);
    // A template chosen by the user: its lines replace the grid's.
    connect(cboHeader, &QComboBox::activated, this, [this](int index) {
        // The activated signal comes from a user's choice and not from setCurrentIndex, so showing
        // a saved summary can select its type without its lines being replaced by the template's.
        // A template that can't be found leaves the grid without rows.
        Handle(FormName, QStringLiteral("cboHeader_Click"), OnFailure::LogOnly, [&] {
            const std::optional<SummaryTemplate> chosen =
                DischargeRecords::loadTemplate(cboHeader->itemData(index).toInt());
            showLines(chosen ? chosen->lines : QList<SummaryLine>{});
        });
    });
    // Moving to another grid cell brings that row's editor to the front.
    connect(sprDetails, &QTableWidget::currentCellChanged, this, [this] { showActiveLine(); });
    connect(txtcode, &QLineEdit::editingFinished, this, [this] {
        // editingFinished comes on Enter and again when the box loses focus. The "shown" property
        // holds the code whose stay is already displayed, so an unchanged code isn't looked up
        // twice. An empty box is left alone, which also lets the user move on after a failed
        // lookup has cleared it.
        if (txtcode->text().trimmed().isEmpty() || txtcode->text() == txtcode->property("shown").toString())
            return;
        Handle(FormName, QStringLiteral("txtCode_Validate"), OnFailure::LogOnly, [this] {
            if (!fnDisplayPatient(txtcode->text().trimmed().toInt())) {
                txtcode->clear();
                txtcode->setFocus();
            }
        });
    });

    // The types must be in the list before clearDocument runs, because it takes the first of them
    // as the template of the new summary.
    Handle(FormName, QStringLiteral("Form_Load"), OnFailure::LogOnly, [this] {
        fillTemplates(true);
        clearDocument();
        runtime::Record_Action(FormName, runtime::RightAccess);
    });
    txtcode->setFocus();
}

// Shows the type's name and keeps its Headercode as item data, which is what loading and saving
// use. The second sort key gives types of the same name a fixed order. Clearing the list loses the
// selection, so fnDisplay picks the type again afterwards.
void frmIPDischargeSmry::fillTemplates(bool activeOnly) {
    cboHeader->clear();
    QSqlQuery q = dbConn().read(activeOnly ? QStringLiteral("SELECT Headercode, HeaderType FROM IP_DischrgSmryhdr "
                                                            "WHERE Activeflag = 1 ORDER BY HeaderType, Headercode")
                                           : QStringLiteral("SELECT Headercode, HeaderType FROM IP_DischrgSmryhdr "
                                                            "ORDER BY HeaderType, Headercode"));
    while (q.next())
        cboHeader->addItem(textOf(q.value(1)), q.value(0).toInt());
}

// Replaces the grid rows and their editors as one step, so that the number in each row always
// points into the current editors_. An empty list leaves no rows and just the blank editor.
void frmIPDischargeSmry::showLines(const QList<SummaryLine>& lines) {
    // Every earlier editor goes with its lines; editor 0 stays the blank one.
    for (QTextEdit* editor : std::as_const(editors_))
        editor->deleteLater();
    // deleteLater destroys the old editors only once control is back in the event loop, so they
    // still exist here. They are dropped from the list and taken out of the stack at once, and
    // nothing can select them in the meantime.
    editors_.clear();
    while (rtxtDetails->count() > 0)
        rtxtDetails->removeWidget(rtxtDetails->widget(0));
    // The blank editor is in place before the rows are reset, since a change of the current cell
    // may call showActiveLine, which falls back to editor 0.
    auto* blank = new QTextEdit(rtxtDetails);
    blank->setObjectName(QStringLiteral("rtxtDetails_0"));
    ui::limitToColumn(*blank, QStringLiteral("IP_DSdtl"), QStringLiteral("HeaderDesc"));
    editors_.append(blank);
    rtxtDetails->addWidget(blank);
    sprDetails->resetRows(0);
    for (const SummaryLine& line : lines) {
        const int row = sprDetails->rowCount();
        auto* editor = new QTextEdit(rtxtDetails);
        editor->setObjectName(QStringLiteral("rtxtDetails_%1").arg(editors_.size()));
        ui::limitToColumn(*editor, QStringLiteral("IP_DSdtl"), QStringLiteral("HeaderDesc"));
        // Tab moves on to the next field instead of putting a tab character into the text.
        editor->setTabChangesFocus(true);
        // Descriptions are stored as RTF; entered() writes them back with toRtf.
        richtext::readRtf(line.description, *editor->document());
        rtxtDetails->addWidget(editor);
        sprDetails->insertEmptyRow(row);
        sprDetails->setChecked(row, Select, true);
        sprDetails->setText(row, Heading, line.heading);
        sprDetails->setText(row, SubHeading, line.subHeading);
        // The number is taken before the editor is appended, so it equals the index the editor is
        // about to get. With the blank at 0, the first line finds a size of 1, stores 1 and lands
        // at index 1; the second stores 2. Appending first would make each row point one editor
        // too far.
        sprDetails->setNumber(row, Editor, editors_.size());
        editors_.append(editor);
    }
    // Row changes during the loop may have been handled before the cells were filled, so the
    // visible editor and heading are set once more at the end.
    showActiveLine();
}

// Follows the current row to its editor. No current row (-1), or a row without an editor number,
// gives 0 and so the blank editor with an empty heading. With two lines, editors_ has three
// entries and the numbers 1 and 2 are valid; a number beyond the list also falls back to the
// blank.
void frmIPDischargeSmry::showActiveLine() {
    const int row = sprDetails->currentRow();
    const int number = row >= 0 && row < sprDetails->rowCount() ? int(sprDetails->number(row, Editor)) : 0;
    rtxtDetails->setCurrentWidget(number > 0 && number < editors_.size() ? editors_[number] : editors_.value(0));
    lblHeadingDispaly->setText(number > 0 ? sprDetails->text(row, Heading) : QString());
}

// Empties the text boxes only; lines, type, the two date pickers and mobile_ are left to the
// callers. The "shownPatient" property stays too, so that showStay can still tell whether the next
// stay is another patient's.
void frmIPDischargeSmry::fnCleartext() {
    for (QLineEdit* box : {txtcode, txtname, txtAge, txtSex, txtDoctor, txtDOA, txtIPno, txtBillno, txtBilldate})
        box->clear();
    // Without this reset, typing the previous patient's code again would look unchanged and no
    // stay would be loaded.
    txtcode->setProperty("shown", QString());
    txtBilldate->setText(QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
}

// Prepares an empty new summary that starts with the lines of the first type in the list.
// fnCleartext has to come first, because it also empties the entry number box filled further down.
void frmIPDischargeSmry::clearDocument() {
    fnCleartext();
    lblHeadingDispaly->clear();
    mobile_.clear();
    if (cboHeader->count() > 0)
        cboHeader->setCurrentIndex(0);
    // Setting the index from code doesn't fire activated, so the first type's lines are loaded
    // here explicitly. An empty type list gives no template and therefore no rows.
    const std::optional<SummaryTemplate> first =
        cboHeader->count() > 0 ? DischargeRecords::loadTemplate(cboHeader->itemData(0).toInt()) : std::nullopt;
    showLines(first ? first->lines : QList<SummaryLine>{});
    txtBillno->setText(QString::number(runtime::Get_MaxNo(QStringLiteral("IP_DShdr"), QStringLiteral("Entryno"), 0)));
    chkdate->setChecked(false);
    dtpSurgeryDate->setDate(QDate::currentDate());
    // toggled is sent only when the tick changes. If the box was already unticked, as on first
    // load, setChecked(false) sends nothing, so the date has to be hidden directly.
    dtpSurgeryDate->setVisible(false);
    dtpNextReviewDate->setDate(QDate::currentDate());
    txtcode->setFocus();
}

// Fills the patient boxes for a stay found by code as well as for one read with a saved summary.
// For example, if patient 12's saved summary is on the form and 15 is loaded, adding() is false
// and 15 differs from 12, so a new entry begins. This has to happen before the boxes are written,
// or starting afresh could wipe them.
void frmIPDischargeSmry::showStay(const Stay& stay) {
    // Another patient while a summary is shown starts a new summary for him.
    if (!adding() && stay.patientCode != txtcode->property("shownPatient").toInt())
        btnNew_Click();
    txtIPno->setText(stay.ipNo);
    txtcode->setText(QString::number(stay.patientCode));
    // Records the code as the box now holds it, for the comparison made when editing finishes. A
    // code typed as 012 is rewritten as 12 first, and 12 is what gets remembered.
    txtcode->setProperty("shown", txtcode->text());
    txtcode->setProperty("shownPatient", stay.patientCode);
    txtname->setText(stay.name);
    txtAge->setText(stay.age);
    txtSex->setText(stay.gender);
    txtDoctor->setText(stay.doctor);
    txtDOA->setText(stay.admitted.toString(QStringLiteral("dd/MM/yyyy HH:mm")));
    mobile_ = stay.mobile;
}

// Finds the patient's stay with admission status 1 and shows it. A patient who exists but has no
// such stay is reported as not found too, because the admission is an inner join. The doctor is a
// left join, so a stay without a matching doctor still appears, with that box empty. If several
// rows match, the first one read is used.
bool frmIPDischargeSmry::fnDisplayPatient(qint32 patientCode) {
    QSqlQuery q = dbConn().read(
        QStringLiteral("SELECT a.IPNo, p.Patientcode, ")
            + registration::patientNameSql(QStringLiteral("p"))
            + QStringLiteral(" AS Patientname, p.Age, p.Gender, d.Doctorname, a.DOA, p.Mobileno "
                       "FROM Gen_Patient p INNER JOIN IP_Admission a ON a.PatientCode = p.Patientcode "
                       "LEFT JOIN Gen_Doctor d ON d.Doctorcode = a.Doctorcode "
                       "WHERE p.Patientcode = ? AND a.AdmissionStatus = 1"),
        {patientCode});
    if (!q.next()) {
        Messages::show(QStringLiteral("Patient not found"), loginContext().MsgTitle, Messages::Icon::Information);
        return false;
    }
    // The query returns the admission time in column 6 and the mobile number in column 7, while
    // Stay wants them the other way round, hence the crossed indexes at the end.
    showStay({textOf(q.value(0)), q.value(1).toInt(), textOf(q.value(2)), textOf(q.value(3)), textOf(q.value(4)),
              textOf(q.value(5)), textOf(q.value(7)), q.value(6).toDateTime()});
    return true;
}

void frmIPDischargeSmry::cmdPatientcode_Click() {
    Handle(FormName, QStringLiteral("cmdPatientcode_Click"), OnFailure::LogOnly, [this] {
        simplesearch::clsSimpleSearch search;
        search.ConnectionString(dbConn());
        search.SearchQuery(QStringLiteral(
            "SELECT Adm.IPNo, Pat.Patientcode, Pat.Patientname, Pat.Lastname, Pat.Age, Pat.Father_Spouse, "
            "Area.Areaname, Pat.MobileNo FROM Gen_Patient Pat "
            "INNER JOIN IP_Admission Adm ON Adm.PatientCode = Pat.Patientcode "
            "INNER JOIN Gen_Area Area ON Area.Areacode = Pat.Areacode "
            "WHERE Pat.Activeflag = 1 AND Adm.AdmissionStatus = 1"));
        search.Order(simplesearch::Asc);
        search.InstantSearch(true);
        search.DefaultSearchColNo(3);
        search.DefaultSortColNo(3);
        search.LoadCriteria(QStringLiteral("IPNo, Pat.Patientcode, Patientname, Lastname, Father_Spouse, Areaname, MobileNo"));
        search.SearchTitle(QStringLiteral("Patient Search Wizard"));
        search.MaxRows(500);
        search.Execute();
        if (!search.Returnstatus())
            return;
        // Returnvalue counts from 1: the IP number is column 1 and the patient code column 2. The
        // order of the selected columns is therefore part of the contract. Only the code is taken,
        // and fnDisplayPatient reads the stay afresh.
        const qint32 patient = search.Returnvalue(2).toInt();
        if (fnDisplayPatient(patient))
            cboHeader->setFocus();
    });
}

// Lists the active summaries of the login's year and company. The year code is selected beside the
// entry number because fnDisplay needs the pair to identify a summary.
void frmIPDischargeSmry::btnSearch_Click() {
    Handle(FormName, QStringLiteral("btnSearch_Click"), OnFailure::LogOnly, [this] {
        simplesearch::clsSimpleSearch search;
        search.ConnectionString(dbConn());
        search.SearchQuery(QStringLiteral("SELECT h.Entryno, h.Yearcode, Pat.Patientcode, Pat.Patientname, h.IPno, "
                                          "t.HeaderType, Pat.MobileNo FROM IP_DShdr h "
                                          "INNER JOIN Gen_Patient Pat ON Pat.Patientcode = h.Patientcode "
                                          "INNER JOIN IP_DischrgSmryhdr t ON t.Headercode = h.Headercode "
                                          "WHERE h.Activeflag = 1 AND h.Yearcode = ? AND h.CompanyCode = ?"),
                           {loginContext().YearCode, loginContext().CompanyCode});
        search.Order(simplesearch::Asc);
        search.InstantSearch(true);
        search.DefaultSearchColNo(3);
        search.DefaultSortColNo(3);
        search.LoadCriteria(QStringLiteral("h.Entryno, h.Yearcode, Pat.Patientcode, Patientname, h.IPno, HeaderType, "
                                           "Pat.MobileNo"));
        search.SearchTitle(QStringLiteral("Discharge summary setup Search Wizard"));
        search.MaxRows(1000);
        search.Execute();
        if (!search.Returnstatus())
            return;
        fnDisplay(search.Returnvalue(1).toInt(), qint16(search.Returnvalue(2).toInt()));
    });
}

// Loads a saved summary into the form for changing, printing or sending. The result turns true
// only as the last step, so a missing record or a body that ends early leaves it false.
bool frmIPDischargeSmry::fnDisplay(qint32 entryNo, qint16 yearCode) {
    bool shown = false;
    Handle(FormName, QStringLiteral("fnDisplay"), OnFailure::LogOnly, [&] {
        const std::optional<SummaryShown> summary = DischargeRecords::loadSummary(entryNo, yearCode);
        if (!summary) {
            Messages::show(QStringLiteral("Record not found"), loginContext().MsgTitle, Messages::Icon::Information);
            return;
        }
        // A saved summary may name a template made inactive since: the list offers them all.
        fillTemplates(false);
        fnCleartext();
        // Updating and deleting use this year together with the entry number, so it must be the
        // year of the summary on the form and not simply the login's.
        yearCode_ = yearCode;
        // Comes before the number, type, dates and lines are filled, because it may call
        // btnNew_Click when another patient's summary was open, and that could reset what had been
        // set already.
        showStay({summary->entry.ipNo, summary->entry.patientCode, summary->patientName, summary->age,
                  summary->gender, summary->doctorName, summary->mobile, summary->admitted});
        txtBillno->setText(QString::number(entryNo));
        txtBilldate->setText(summary->entryDate.toString(QStringLiteral("dd/MM/yyyy")));
        // A type missing from the list gives -1 from findData, which qMax raises to 0, the first
        // entry.
        cboHeader->setCurrentIndex(qMax(0, cboHeader->findData(summary->entry.headerCode)));
        chkdate->setChecked(summary->surgeryRequired);
        // Set directly, since an unchanged tick sends no toggled signal.
        dtpSurgeryDate->setVisible(summary->surgeryRequired);
        // A date edit ignores an invalid date and would keep the one from the previous summary, so
        // today's date stands in when none is stored. The review date below follows the same rule.
        dtpSurgeryDate->setDate(summary->surgeryDate.isValid() ? summary->surgeryDate : QDate::currentDate());
        dtpNextReviewDate->setDate(summary->entry.nextReview.isValid() ? summary->entry.nextReview
                                                                       : QDate::currentDate());
        showLines(summary->entry.lines);
        showDocument(entryNo);
        sprDetails->setFocus();
        shown = true;
    });
    return shown;
}

// Refuses a save with a message and puts the cursor where the user can act. The refuse helper
// returns false so that a check can show its message and leave in one statement.
bool frmIPDischargeSmry::fnValidation() {
    const auto refuse = [](const QString& text, QLineEdit* box) {
        Messages::show(text, loginContext().MsgTitle, Messages::Icon::Critical);
        box->setFocus();
        box->selectAll();
        return false;
    };
    if (txtcode->text().trimmed().isEmpty())
        return refuse(QStringLiteral("Patient Code Is Empty"), txtcode);
    // Both boxes are filled by showStay, so an empty one means that the code hasn't been resolved
    // to a stay. The focus goes to the code box, because entering a code is what fills them.
    if (txtname->text().trimmed().isEmpty() || txtIPno->text().trimmed().isEmpty())
        return refuse(QStringLiteral("Patient Name Is Empty"), txtcode);
    // The type is demanded only of a new summary.
    if (adding() && cboHeader->currentIndex() < 0) {
        // A fresh database has no type yet: the list is empty, and the words say where one is set up.
        Messages::show(cboHeader->count() == 0 ? NoSummaryTypeMessage : QStringLiteral("Header Type Is Empty"),
                       loginContext().MsgTitle, Messages::Icon::Critical);
        cboHeader->setFocus();
        return false;
    }
    txtname->setText(txtname->text().trimmed());
    return true;
}

// Collects the form into a SummaryEntry, leaving the entry number and year for updateDocument to
// add. Lines follow the grid's order.
SummaryEntry frmIPDischargeSmry::entered() const {
    SummaryEntry entry;
    entry.patientCode = txtcode->text().trimmed().toInt();
    entry.ipNo = txtIPno->text().trimmed();
    entry.headerCode = cboHeader->currentData().toInt();
    entry.nextReview = dtpNextReviewDate->date();
    entry.surgeryRequired = chkdate->isChecked();
    entry.surgeryDate = dtpSurgeryDate->date();
    for (int row = 0; row < sprDetails->rowCount(); ++row) {
        const int number = int(sprDetails->number(row, Editor));
        // Unticked rows are left out of the saved summary, as are rows without an editor of their
        // own; number 0 is the shared blank. With three rows and the second unticked, the texts of
        // editors 1 and 3 are saved.
        if (!sprDetails->isChecked(row, Select) || number < 1 || number >= editors_.size())
            continue;
        entry.lines.append({sprDetails->text(row, Heading), sprDetails->text(row, SubHeading),
                            richtext::toRtf(*editors_[number]->document())});
    }
    return entry;
}

masters::SaveResult frmIPDischargeSmry::saveDocument() {
    SummaryEntry entry = entered();
    // The number comes from the save itself; the one in the entry number box was only a proposal
    // and isn't passed along.
    const qint32 number = DischargeRecords::saveNewSummary(entry);
    return SaveResult::saved(number);
}

masters::SaveResult frmIPDischargeSmry::updateDocument(qint32 number) {
    SummaryEntry entry = entered();
    // Entry number and year together name the summary to change. The result of updateSummary
    // decides whether the form treats it as saved.
    entry.entryNo = number;
    entry.yearCode = yearCode_;
    return SaveResult::savedIf(DischargeRecords::updateSummary(entry));
}

masters::SaveResult frmIPDischargeSmry::deleteDocument(qint32 number) {
    DischargeRecords::deleteSummary(number, yearCode_);
    return SaveResult::saved();
}

// After a new summary the form takes over the final entry number and the login's year. Without the
// year, changing it straight away would use the year of whichever summary was displayed before.
void frmIPDischargeSmry::afterSave(bool added) {
    if (added) {
        yearCode_ = loginContext().YearCode;
        txtBillno->setText(QString::number(documentNo()));
    }
}

// A new summary the user did not print goes to the patient as an SMS, as the SMS
// settings say: at once, or after asking.
void frmIPDischargeSmry::afterPrintQuestion(bool printed) {
    const runtime::LoginContext& ctx = loginContext();
    if (printed || !ctx.SMSRequired)
        return;
    // Mode 1 sends without a question and mode 2 asks first; in any other mode nothing is sent.
    // The question appears only in mode 2, because the conditions are tested from left to right.
    if (ctx.SMSMode == 1
        || (ctx.SMSMode == 2
            && Messages::show(QStringLiteral(" Do You Want to Send SMS"), QString(), Messages::Icon::Question,
                              Messages::Buttons::YesNo)
                   == Messages::Answer::Yes))
        cmdSendSMS_Click();
}

void frmIPDischargeSmry::cmdSendSMS_Click() {
    Handle(FormName, QStringLiteral("cmdSendSMS_Click"), OnFailure::Tell, [this] {
        // The checks are made here because afterPrintQuestion calls this method as well as the
        // button. With SMS switched off, the right refused or no mobile number held, it ends
        // before a text is even read.
        if (!loginContext().SMSRequired)
            return;
        if (!askRight(runtime::RightSMS))
            return;
        if (mobile_.trimmed().isEmpty())
            return;
        QString text = printing::Restore_SMSAndEmailText(SummaryMessage, 1);
        if (text.trimmed().isEmpty()) {
            // Nothing empty goes to a patient.
            Messages::show(QStringLiteral("The SMS text of the discharge summary is not set"), windowTitle(),
                           Messages::Icon::Information);
            return;
        }
        // The entry number and the patient code, sent as "OP No", go out as plain digits, while
        // the IP number is passed as text just as it stands. The values are read from the boxes,
        // so the message describes what is on the form.
        text = printing::replacePlaceholders(
            text, {{QStringLiteral("Entry No"), plainNumber(txtBillno->text())},
                   {QStringLiteral("OP No"), plainNumber(txtcode->text())},
                   {QStringLiteral("IP No"), txtIPno->text().trimmed()},
                   {QStringLiteral("Patient Name"), txtname->text().trimmed()},
                   {QStringLiteral("Type"), cboHeader->currentText().trimmed()},
                   {QStringLiteral("Admission Date"), txtDOA->text().trimmed()},
                   {QStringLiteral("Doctor Name"), txtDoctor->text().trimmed()}});
        printing::SmsSending sending;
        if (sending.send(mobile_, text))
            Messages::show(QStringLiteral("Message send sucessfully"), windowTitle(), Messages::Icon::Information);
        else
            Messages::show(QStringLiteral("The message was not sent"), windowTitle(), Messages::Icon::Information);
    });
}

// Identifies the summary to the report by company, IP number and entry number. The last two come
// from the form, so a stay has to be loaded first, which hasPrintableDocument checks.
QList<runtime::ReportParameter> frmIPDischargeSmry::reportParameters() const {
    const runtime::LoginContext& ctx = loginContext();
    return {
        {QStringLiteral("{?@Companycode}"), QStringLiteral("@Companycode"), runtime::reportValue(ctx.CompanyCode)},
        {QStringLiteral("{?@IPNo}"), QStringLiteral("@IPNo"), runtime::reportValue(txtIPno->text().trimmed())},
        {QStringLiteral("{?@Entryno}"), QStringLiteral("@Entryno"),
         runtime::reportValue(ui::leadingNumber(txtBillno->text()))},
    };
}

// Nothing prints while no stay is on the form; the user is told what is missing.
bool frmIPDischargeSmry::hasPrintableDocument() const {
    if (!txtIPno->text().trimmed().isEmpty())
        return true;
    Messages::show(clinicalDocument(SummaryPrintCode).blankMessage, loginContext().MsgTitle);
    return false;
}

bool frmIPDischargeSmry::previewKey(QKeyEvent* event) {
    // A key handled here is reported as used and doesn't reach the base form.
    if (masters::apostropheAsBackquote(*event, focusWidget()))
        return true;
    return DocumentForm::previewKey(event);
}

runtime::ReportRun frmIPDischargeSmry::reportRun() const { return clinicalReportRun(SummaryPrintCode, reportParameters()); }

// The summary's report, the one the print settings name, mailed to the patient.
void frmIPDischargeSmry::cmdSendEmail_Click() {
    Handle(FormName, QStringLiteral("cmdSendEmail_Click"), OnFailure::Tell, [this] {
        if (!runtime::Get_UserRights(FormName, runtime::RightEmail)) {
            Messages::show(QStringLiteral("Access Denied "), windowTitle(), Messages::Icon::Critical);
            return;
        }
        if (!hasPrintableDocument())
            return;
        runtime::ReportRun run = reportRun();
        run.parent = this;
        const runtime::PrintSettingsRow settings = runtime::Read_PrintSettings(SummaryPrintCode);
        // Print type 3 takes the report layout from the file named in the print settings;
        // otherwise the run keeps what clinicalReportRun set.
        if (settings.found && settings.printType == 3) {
            run.reportFromFile = true;
            run.reportFileName = settings.formatFileName.trimmed();
        }
        // The prepared report goes to the patient by e-mail instead of the viewer.
        run.deliver = [this] {
            // Text 2 is the e-mail wording, where the SMS uses text 1. An empty wording doesn't
            // stop the mail as it does the SMS, since the report itself is the content. This body
            // reads the boxes when it is called, not when it is assigned.
            QString message = printing::Restore_SMSAndEmailText(SummaryMessage, 2);
            if (!message.trimmed().isEmpty())
                message = printing::replacePlaceholders(message,
                                                        {{QStringLiteral("Entry No"), plainNumber(txtBillno->text())}});
            // For entry 125 the report is named "DISCHARGE SUMMARY - 125".
            QString name = QStringLiteral("DISCHARGE SUMMARY - ") + txtBillno->text().trimmed();
            return printing::Send_ReportEmail(txtcode->text().trimmed().toInt(), name, message);
        };
        runtime::runReport(false, run);
    });
}

}  // namespace tervian::ip
