/*
 * Runs the laboratory's invoice window, from picking a patient and tests to saving, deleting,
 * printing and sending the bill. InvoiceMode decides what is open to the user: Add, Change, or
 * empty while a search is on. The boxes, their tags and the grid are the working copy; entered()
 * reads them into an Invoice, on which checking, totals and saving work, and fill() goes the other
 * way. Dialogs hand back their choice through the shared testPick() and labPick(), so these are
 * set before a dialog opens and read after it. btnNew_Click is the common reset that nearly every
 * path returns to.
 */
#include "programs/lab/invoice/frmInvoice.h"
#include "programs/lab/results/frmResultEntry.h"

#include "programs/lab/vocabulary/LabEntryForm.h"
#include "kit/forms/LookupField.h"
#include "platform/ui/AmountBox.h"
#include "kit/forms/ColumnLimit.h"
#include "libraries/quillpost/clsQuillpost.h"
#include "platform/report/ReportViewer.h"
#include "kit/textprint/TextOutput.h"
#include "kit/forms/EntryGrid.h"
#include "platform/ui/FormRegistry.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Modal.h"
#include "programs/lab/search/LabOnecolSearch.h"
#include "programs/lab/search/LabPickDialogs.h"
#include "programs/lab/search/LabPicks.h"
#include "programs/lab/search/frmTestList.h"
#include "runtime/Dates.h"
#include "runtime/DocumentPrint.h"
#include "runtime/Errors.h"
#include "shared/lab/LabNumbering.h"
#include "shared/lab/LabRoutines.h"
#include "runtime/LoginContext.h"
#include "runtime/Numbering.h"
#include "runtime/ReportLogon.h"
#include "runtime/Rights.h"
#include "shared/masters/OnecolSearch.h"
#include "shared/registration/PatientLookup.h"
#include "shared/masters/AmountText.h"
#include "shared/printing/ReportEmail.h"
#include "shared/printing/SmsSettings.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSqlQuery>
#include <QVBoxLayout>

namespace tervian::lab {

using db::Money;
using runtime::Handle;
using runtime::loginContext;
using runtime::OnFailure;
using ui::Messages;

// One text serves as the registry key, the window's object name, the form name the user rights are
// asked with and the name written to the action log, so changing it touches all four.
const QString frmInvoice::FormName = QStringLiteral("frmInvoice");

namespace {

const QString Caption = QStringLiteral("Invoice");
// Data as well as a label: entered() puts the chosen text into Patienttype, and fill() compares a
// loaded invoice's type with this constant. Rewording it would make invoices saved under the old
// text load as the second entry of the list.
const QString NewPatient = QStringLiteral("New Patient");
const QString NoInPatient =
    QStringLiteral("No patient is admitted now whose stay can take an invoice: choose OP or a new patient.");

// The patient types of an invoice as the window compares them: the hospital's in- and
// out-patients, whom the pick finds in its records, and every other text.
enum class InvoicePatient { InPatient, OutPatient, Other };
// The comparison is exact and keeps case, so "ip" or "IP " counts as Other. The two entries a
// stand-alone laboratory offers, New Patient and Already Registered, are both Other as well, which
// keeps that laboratory out of the branches for stays.
InvoicePatient invoicePatientOf(const QString& type) {
    if (type == QLatin1String("IP"))
        return InvoicePatient::InPatient;
    if (type == QLatin1String("OP"))
        return InvoicePatient::OutPatient;
    return InvoicePatient::Other;
}
const QColor RemovedColour(255, 0, 0);

// The object name is used at run time: fnValidation finds the box to focus by the name that
// checkInvoice returns, so a box renamed here no longer gets the focus after a failed check. The
// parent owns the widget.
template <typename W>
W* named(QWidget* parent, const char* name) {
    auto* w = new W(parent);
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

// A box's amount ("1,234.50"), else the number its text begins with; one beyond the
// range raises its error rather than reading as 0.
Money amountOf(const QLineEdit* box) {
    bool ok = false;
    const Money amount = Money::fromString(box->text().trimmed(), &ok);
    return ok ? amount : masters::requireAmount(box->text());
}

QDateEdit* datePicker(QWidget* parent, const char* name) {
    auto* d = named<QDateEdit>(parent, name);
    d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    d->setCalendarPopup(true);
    d->setDate(QDate::currentDate());
    return d;
}

// The code behind a text box (area, doctor, outside laboratory) travels in a dynamic property
// beside its text. A box that was never tagged reads as 0, which stands for "no code". Setting or
// clearing the text leaves the tag alone, so whoever writes such a box must also write its tag.
qint32 tagOf(const QWidget* w) { return w->property("tag").toInt(); }
void setTag(QWidget* w, qint32 code) { w->setProperty("tag", code); }

// The one-column search of the laboratory; the picked code, or nothing.
std::optional<QString> labSearch(const QString& returnField, const QString& searchField, const QString& table,
                                 const QString& start, const QString& condition = {}, const QVariantList& values = {}) {
    LabclsOnecolSearch search;
    search.ConnectionString(runtime::dbConn());
    search.Returnfield(returnField);
    search.SearchField(searchField);
    search.Tablename(table);
    search.SearchValue(start);
    search.wherecondtion(condition, values);
    search.Execute();
    // A cancelled search and a returned "0" come out alike as nothing, so callers have one case to
    // test and can convert any value they do get to a code.
    if (!search.picked() || search.Returnvalue() == QLatin1String("0"))
        return std::nullopt;
    return search.Returnvalue();
}

// The general one-column search; the picked code, or nothing.
std::optional<QString> generalSearch(const QString& returnField, const QString& searchField, const QString& table,
                                     const QString& start) {
    ui::LookupSpec spec;
    spec.table = table;
    spec.searchColumn = searchField;
    spec.codeColumn = returnField;
    const auto code = masters::oneColumnLookup(spec, start);
    // As in labSearch, "0" counts as no choice, so callers need not tell it from a cancelled
    // lookup.
    if (!code || *code == QLatin1String("0"))
        return std::nullopt;
    return code;
}

}  // namespace

// Creates the widgets first, then connects their signals, then fills the patient types, and resets
// the window last. The order matters: the reset and the signal handlers touch nearly every widget,
// so each must exist before the first signal can fire.
frmInvoice::frmInvoice(QWidget* parent) : ui::Form(parent) {
    setObjectName(FormName);
    setWindowTitle(Caption);
    auto* layout = new QVBoxLayout(this);
    // The patient's fields three pairs to a row and the amounts four, so that the test
    // grid between them shows its rows and Save stays in sight on a 1366x768 screen.
    auto* headBox = new QWidget(this);
    headBox->setObjectName(QStringLiteral("fraHead"));
    layout->addWidget(headBox);
    ui::FieldRows head(*headBox, 3);
    txtBillNo = named<QLineEdit>(this, "txtBillNo");
    txtBillNo->setReadOnly(true);
    txtBillNo->setAlignment(Qt::AlignRight);
    txtBillNo->setFocusPolicy(Qt::NoFocus);
    dtpbilldate = datePicker(this, "dtpbilldate");
    cbopatienttype = named<QComboBox>(this, "cbopatienttype");
    txtpatientID = named<QLineEdit>(this, "txtpatientID");
    txtpatientID->setReadOnly(true);
    txtIPno = named<QLineEdit>(this, "txtIPno");
    txtIPno->setReadOnly(true);
    cbosalutation1 = named<QComboBox>(this, "cbosalutation1");
    cbosalutation1->setEditable(true);
    ui::allowFreeText(*cbosalutation1);  // stored as typed
    txtpatientname = named<QLineEdit>(this, "txtpatientname");
    PicPatient = ui::commandButton(this, QStringLiteral("PicPatient"), QStringLiteral("..."));
    txtage = named<QLineEdit>(this, "txtage");
    cbosex = named<QComboBox>(this, "cbosex");
    // The empty first entry is the "not chosen" state, which btnNew_Click returns to through index
    // 0.
    cbosex->addItems({"", "Male", "Female"});
    txtaddress = named<QLineEdit>(this, "txtaddress");
    txtaddress1 = named<QLineEdit>(this, "txtaddress1");
    cmdArea = ui::commandButton(this, QStringLiteral("cmdArea"), QStringLiteral("..."));
    btnArea = ui::commandButton(this, QStringLiteral("btnArea"), QStringLiteral("+"));
    btnArea->setEnabled(ui::FormRegistry::has(QStringLiteral("frmArea")));  // not every program has the master
    txtCity = named<QLineEdit>(this, "txtCity");
    txtCity->setReadOnly(true);
    txtState = named<QLineEdit>(this, "txtState");
    txtState->setReadOnly(true);
    txtTeleNo = named<QLineEdit>(this, "txtTeleNo");
    txtMobileno = named<QLineEdit>(this, "txtMobileno");
    txtreferedby = named<QLineEdit>(this, "txtreferedby");
    picReferedBy = ui::commandButton(this, QStringLiteral("picReferedBy"), QStringLiteral("..."));
    txtLabname = named<QLineEdit>(this, "txtLabname");
    cmdLab = ui::commandButton(this, QStringLiteral("cmdLab"), QStringLiteral("..."));
    chkSavePatient = named<QCheckBox>(this, "chkSavePatient");
    chkSavePatient->setText(QStringLiteral("Save Patient"));
    lblBilldeleted = named<QLabel>(this, "lblBilldeleted");
    lblBilldeleted->setText(QStringLiteral("Bill Already Cancelled / Deleted"));
    lblBilldeleted->hide();
    // The small buttons are left out of the tab order so that Tab and Enter run from box to box.
    // The keyboard reaches what they do through F2, F6 and Enter in the box beside them, which
    // previewKey handles.
    for (QPushButton* b : {PicPatient, picReferedBy, cmdLab, cmdArea, btnArea})
        b->setFocusPolicy(Qt::NoFocus);
    head.add(QStringLiteral("Bill No"), txtBillNo);
    head.add(QStringLiteral("Bill Date"), dtpbilldate);
    head.add(QStringLiteral("Patient Type"), cbopatienttype);
    QLabel* lblOPNo = head.add(QStringLiteral("OP No"), txtpatientID);
    QLabel* lblIPNo = head.add(QStringLiteral("IP No"), txtIPno);
    head.add(QStringLiteral("Title"), cbosalutation1);
    head.add(QStringLiteral("Patient Name"), ui::sideBySide({txtpatientname, PicPatient}, 0), 2);
    head.add(QStringLiteral("Age"), txtage);
    head.add(QStringLiteral("Sex"), cbosex);
    head.addUnlabelled(chkSavePatient, 2);
    head.add(QStringLiteral("Door No/Street"), txtaddress, 2);
    head.add(QStringLiteral("Area Name"), ui::sideBySide({txtaddress1, cmdArea, btnArea}, 0));
    head.add(QStringLiteral("City"), txtCity);
    head.add(QStringLiteral("State"), txtState);
    head.add(QStringLiteral("Tele. No"), txtTeleNo);
    head.add(QStringLiteral("Mobile No"), txtMobileno);
    head.add(QStringLiteral("Reffered By"), ui::sideBySide({txtreferedby, picReferedBy}, 0));
    QLabel* lblLabName = head.add(QStringLiteral("Lab Name"), ui::sideBySide({txtLabname, cmdLab}, 0));
    head.addUnlabelled(lblBilldeleted, 3);

    using ui::CellKind;
    // A column of no width that carries a code or figure of the row which the user does not see
    // but entered() reads back. An unset number reads as 0, and the code relies on it: Profile 0
    // is a test billed on its own, LineNo 0 a line not stored yet, Removed 0 a line in force.
    const auto hidden = [](int decimals = 0) {
        return ui::GridColumn{.header = "", .kind = CellKind::Number, .widthTwips = 0, .decimals = decimals};
    };
    // The column constants (TestName, Dept, Sample and so on) address these definitions by
    // position, so a column added or moved here needs the same change in the constants. The two
    // hidden columns with 2 decimals hold Rate1 and Rate2, which are read as money; the other
    // hidden ones hold whole numbers.
    fpsInvoiceGrid = new ui::EntryGrid(this, QStringLiteral("fpsInvoiceGrid"),
                                       {{.header = "Test Name", .widthTwips = 4000},
                                        hidden(), hidden(), hidden(), hidden(), hidden(2), hidden(2),
                                        {.header = "Status", .widthTwips = 1000, .locked = true},
                                        hidden(), hidden(),
                                        {.header = "Profile/Dept", .widthTwips = 2500, .locked = true},
                                        {.header = "Rate", .kind = CellKind::Number, .widthTwips = 1200, .locked = true},
                                        {.header = "Qty", .kind = CellKind::Number, .widthTwips = 800, .decimals = 0,
                                         .minimum = InvoiceQuantities.leastAsDouble(),
                                         .maximum = InvoiceQuantities.mostAsDouble()},
                                        {.header = "Amount", .kind = CellKind::Number, .widthTwips = 1400,
                                         .locked = true}},
                                       10);
    layout->addWidget(fpsInvoiceGrid, 1);
    fpsInvoiceGrid->setLookup(TestName, [this](int) { FetchTest(); });
    // Both an edited cell, such as a quantity, and a row taken out change the totals, so each
    // leads to a full recalculation rather than an adjustment of the old figures.
    connect(fpsInvoiceGrid, &ui::EntryGrid::cellEdited, this, [this](int, int) { calculateTotalValue(); });
    connect(fpsInvoiceGrid, &ui::EntryGrid::rowRemoved, this, [this](int) { calculateTotalValue(); });

    auto* amountBox = new QWidget(this);
    amountBox->setObjectName(QStringLiteral("fraAmounts"));
    layout->addWidget(amountBox);
    ui::FieldRows amounts(*amountBox, 4);
    cboBillType = named<QComboBox>(this, "cboBillType");
    // The order is relied on: patientTypeLeft picks Cash as index 0 and Credit as index 3, and
    // btnNew_Click returns to index 0.
    cboBillType->addItems({"Cash", "Cheque", "Credit Card", "Credit"});
    txtcardNo = named<QLineEdit>(this, "txtcardNo");
    txtChequeno = named<QLineEdit>(this, "txtChequeno");
    dtpChequedt = datePicker(this, "dtpChequedt");
    txtTotalAmt = named<QLineEdit>(this, "txtTotalAmt");
    txtTotalAmt->setReadOnly(true);
    txtconcessionPercent = named<QLineEdit>(this, "txtconcessionPercent");
    txtconcession = named<QLineEdit>(this, "txtconcession");
    txtOtherCharge = named<QLineEdit>(this, "txtOtherCharge");
    txtNetAmt = named<QLineEdit>(this, "txtNetAmt");
    txtNetAmt->setReadOnly(true);
    txtRecdAmt = named<QLineEdit>(this, "txtRecdAmt");
    txtbalance = named<QLineEdit>(this, "txtbalance");
    txtbalance->setReadOnly(true);
    for (QLineEdit* box : {txtTotalAmt, txtconcessionPercent, txtconcession, txtOtherCharge, txtNetAmt, txtRecdAmt, txtbalance})
        box->setAlignment(Qt::AlignRight);
    ui::setToolTips({{txtTotalAmt, QStringLiteral("Total Amount")},
                     {txtconcessionPercent, QStringLiteral("Enter Concession Percentage")},
                     {txtconcession, QStringLiteral("Enter Concession Amount")},
                     {txtOtherCharge, QStringLiteral("Enter the Other Charges")},
                     {txtNetAmt, QStringLiteral("Net Amount")},
                     {txtRecdAmt, QStringLiteral("Received Amount")},
                     {txtbalance, QStringLiteral("Balance Amount")},
                     {cboBillType, QStringLiteral("Select the Bill Type")},
                     {txtcardNo, QStringLiteral("Enter the Card Number")},
                     {txtChequeno, QStringLiteral("Enter the Cheque Number")},
                     {dtpChequedt, QStringLiteral("Select the Cheque Date")}});
    dtpResultDate = datePicker(this, "dtpResultDate");
    lblresultstatus = named<QLabel>(this, "lblresultstatus");
    lblresultstatus->setText(QStringLiteral("Not Ready"));
    // textEdited fires for the user's typing only. calculateTotalValue itself writes to
    // txtconcession with setText, so with textChanged here it would call itself again.
    for (QLineEdit* box : {txtconcessionPercent, txtconcession, txtOtherCharge, txtRecdAmt})
        connect(box, &QLineEdit::textEdited, this, &frmInvoice::calculateTotalValue);
    amounts.add(QStringLiteral("Bill Type"), cboBillType);
    amounts.add(QStringLiteral("Card No"), txtcardNo);
    amounts.add(QStringLiteral("Cheque No"), txtChequeno);
    amounts.add(QStringLiteral("Cheque Date"), dtpChequedt);
    amounts.add(QStringLiteral("Total Amt"), txtTotalAmt);
    amounts.add(QStringLiteral("Discount"), ui::sideBySide({txtconcessionPercent, txtconcession}, 1));
    amounts.add(QStringLiteral("Other Charges"), txtOtherCharge);
    amounts.add(QStringLiteral("Net Amt"), txtNetAmt);
    amounts.add(QStringLiteral("Recd. Amt"), txtRecdAmt);
    amounts.add(QStringLiteral("Balance"), txtbalance);
    amounts.add(QStringLiteral("Result Date"), dtpResultDate);
    amounts.add(QStringLiteral("Report Status:"), lblresultstatus);

    auto* commands = new QHBoxLayout;
    layout->addLayout(commands);
    btnNew = ui::commandButton(this, QStringLiteral("btnNew"), QStringLiteral("&New"), QStringLiteral("Click here To New"));
    btnDelete = ui::commandButton(this, QStringLiteral("btnDelete"), QStringLiteral("&Delete"),
                                  QStringLiteral("Click Here To Delete the Selected Bill Details"));
    btnSave = ui::commandButton(this, QStringLiteral("btnSave"), QStringLiteral("&Save"),
                                QStringLiteral("Click Here to Save/Update Information"));
    btnSearch = ui::commandButton(this, QStringLiteral("btnSearch"), QStringLiteral("Sea&rch"),
                                  QStringLiteral("Click Here to Search The Bill Details"));
    btnView = ui::commandButton(this, QStringLiteral("btnView"), QStringLiteral("&View"), QStringLiteral("Click Here to View"));
    btnPreview = ui::commandButton(this, QStringLiteral("btnPreview"), QStringLiteral("Pr&eview"),
                                   QStringLiteral("Click Here To Preview"));
    btnPrint1 = ui::commandButton(this, QStringLiteral("btnPrint1"), QStringLiteral("&Print"), QStringLiteral("Click Here To Print"));
    cmdSendEmail = ui::commandButton(this, QStringLiteral("cmdSendEmail"), QStringLiteral("&Email"),
                                     QStringLiteral("Click here to Send Email"));
    cmdSendSMS = ui::commandButton(this, QStringLiteral("cmdSendSMS"), QStringLiteral("S&MS"),
                                   QStringLiteral("Click here to Send SMS"));
    btnExit = ui::commandButton(this, QStringLiteral("btnExit"), QStringLiteral("&Close"),
                                QStringLiteral("Click Here To Close The Window"));
    cmdResultEntry = ui::commandButton(this, QStringLiteral("cmdResultEntry"), QStringLiteral("Enter Result"),
                                       QStringLiteral("Click Here to Enter Result"));
    btnPrint = ui::commandButton(this, QStringLiteral("btnPrint"), QStringLiteral("&Print"));
    // Kept out of the command row. Its handler prints the plain text bill and is reached with F12,
    // while the visible btnPrint1 prints the report.
    btnPrint->hide();
    for (QPushButton* b : {btnNew, btnDelete, btnSave, btnSearch, btnView, btnPreview, btnPrint1, cmdSendEmail, cmdSendSMS,
                           btnExit, cmdResultEntry})
        commands->addWidget(b);
    connect(btnNew, &QPushButton::clicked, this, &frmInvoice::btnNew_Click);
    connect(btnSave, &QPushButton::clicked, this, &frmInvoice::btnSave_Click);
    connect(btnDelete, &QPushButton::clicked, this, &frmInvoice::btnDelete_Click);
    connect(btnSearch, &QPushButton::clicked, this, &frmInvoice::btnSearch_Click);
    connect(btnView, &QPushButton::clicked, this, &frmInvoice::btnView_Click);
    connect(btnPreview, &QPushButton::clicked, this, &frmInvoice::btnPreview_Click);
    connect(btnPrint1, &QPushButton::clicked, this, &frmInvoice::btnPrint1_Click);
    connect(btnPrint, &QPushButton::clicked, this, &frmInvoice::btnPrint_Click);
    connect(cmdSendEmail, &QPushButton::clicked, this, &frmInvoice::cmdSendEmail_Click);
    connect(cmdSendSMS, &QPushButton::clicked, this, &frmInvoice::cmdSendSMS_Click);
    connect(cmdResultEntry, &QPushButton::clicked, this, &frmInvoice::cmdResultEntry_Click);
    connect(btnExit, &QPushButton::clicked, this, &frmInvoice::btnExit_Click);
    connect(PicPatient, &QPushButton::clicked, this, &frmInvoice::PicPatient_Click);
    connect(picReferedBy, &QPushButton::clicked, this, &frmInvoice::picReferedBy_Click);
    // A name typed over a picked doctor is a doctor of no code: the code of the one picked
    // before would store another doctor's code beside it.
    connect(txtreferedby, &QLineEdit::textEdited, this, [this] { setTag(txtreferedby, 0); });
    connect(cmdLab, &QPushButton::clicked, this, &frmInvoice::cmdLab_Click);
    connect(cmdArea, &QPushButton::clicked, this, &frmInvoice::cmdArea_Click);
    connect(btnArea, &QPushButton::clicked, this, &frmInvoice::btnArea_Click);
    // Connected before the items are added further down, so the first entry, which becomes current
    // as soon as the list is filled, already runs the rules.
    connect(cbopatienttype, &QComboBox::currentTextChanged, this, [this] { patientTypeRules(); });
    connect(cboBillType, &QComboBox::currentTextChanged, this, [this] { billTypeRules(); });
    connect(cbosalutation1, &QComboBox::currentTextChanged, this, [this](const QString& title) {
        // The title decides the sex where it can.
        const QString t = title.trimmed().toUpper();
        // "Mr." becomes "MR." and gives Male, "Master" matches by its first three letters, and
        // "Miss" matches "MIS" below. MR is compared whole because a prefix test would take "MRS"
        // for a man. Any other title, such as "Dr", leaves the sex as it stands and opens the list
        // for a choice.
        if (t == QLatin1String("MR") || t == QLatin1String("MR.") || t.startsWith(QLatin1String("MAS"))) {
            cbosex->setCurrentText(QStringLiteral("Male"));
            cbosex->setEnabled(false);
        } else if (t == QLatin1String("MRS") || t == QLatin1String("MRS.") || t == QLatin1String("MS")
                   || t == QLatin1String("MS.") || t.startsWith(QLatin1String("MIS"))) {
            cbosex->setCurrentText(QStringLiteral("Female"));
            cbosex->setEnabled(false);
        } else {
            cbosex->setEnabled(true);
        }
    });
    // These boxes are watched for the moment the focus leaves them: the name is put in capitals,
    // the patient type applies its rules, and the result date, added below, is checked. The work
    // is in eventFilter.
    txtpatientname->installEventFilter(this);
    cbopatienttype->installEventFilter(this);
    // Amounts, age and phone numbers take digits and the point; the patient code digits.
    auto* digitsAndPoint = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.]*")), this);
    for (QLineEdit* box : {txtage, txtTeleNo, txtMobileno})
        box->setValidator(digitsAndPoint);
    for (QLineEdit* box : {txtconcession, txtconcessionPercent, txtOtherCharge, txtRecdAmt})
        ui::makeAmountBox(*box);
    txtpatientID->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), this));
    dtpResultDate->installEventFilter(this);

    // The setting decides which two patient types the list offers. fill() relies on the positions:
    // entry 0 is New Patient or IP, entry 1 is Already Registered or OP. A stand-alone laboratory
    // shows the outside laboratory's boxes, a hospital's laboratory the OP and IP numbers in their
    // place.
    const bool standAlone = labContext().StandAloneLab;
    cbopatienttype->addItems(standAlone ? QStringList{NewPatient, QStringLiteral("Already Registered")}
                                        : QStringList{QStringLiteral("IP"), QStringLiteral("OP")});
    txtLabname->setVisible(standAlone);
    cmdLab->setVisible(standAlone);
    lblLabName->setVisible(standAlone);
    txtpatientID->setVisible(!standAlone);
    txtIPno->setVisible(!standAlone);
    for (QLabel* label : {lblOPNo, lblIPNo})
        label->setVisible(!standAlone);
    ui::limitToColumnsByName(*this, QStringLiteral("LABInvoice"));
    // These boxes have names that differ from the column that takes their text, so the pairs are
    // given by hand: txtreferedby goes to DoctorName, and in the loop below txtaddress goes to
    // Add1.
    ui::limitToColumns(QStringLiteral("LABInvoice"), {{txtreferedby, "DoctorName"}, {txtcardNo, "CreditCardNo"}});
    for (const auto& [box, column] : {std::pair{txtaddress, "Add1"}, std::pair{txtaddress1, "Add2"}, std::pair{txtage, "PatientAGE"},
                                        std::pair{txtTeleNo, "Phone"}})
        ui::limitToColumn(*box, QStringLiteral("LABInvoice"), QString::fromLatin1(column));

    Handle(FormName, QStringLiteral("Form_Load"), OnFailure::LogOnly, [&] {
        runtime::Record_Action(FormName, 1, labContext().LastRefNumber);
    });
    // The window opens ready for a new invoice. This has to come last, since the reset sets the
    // mode, loads the titles and the default doctor, and through them sets off the connections
    // made above.
    btnNew_Click();
}

// ---- modes ----

void frmInvoice::setMode(std::optional<masters::DocumentMode> mode) {
    // An empty mode is the search state. Save then keeps its caption, but btnSave_Click does
    // nothing, because the form holds no invoice to write. Deleting, previewing and printing by
    // button need a stored invoice, so their buttons are open in Change only.
    InvoiceMode = mode;
    const bool editing = mode == masters::DocumentMode::Change;
    btnSave->setText(editing ? QStringLiteral("&Update") : QStringLiteral("&Save"));
    for (QPushButton* b : {btnDelete, btnPreview, btnPrint, btnPrint1})
        b->setEnabled(editing);
    // Lines of a saved invoice are not typed over; new ones still come from the picker.
    fpsInvoiceGrid->setEditTriggers(editing ? QAbstractItemView::NoEditTriggers
                                            : QAbstractItemView::AllEditTriggers);
    // The controls follow every change of mode, so none stays disabled from an earlier one.
    fnEnableCtls();
}

// Decides which payment boxes can be used for the bill type: the card number for Credit Card, the
// cheque's number and date for Cheque, and a received amount for every type but Credit. It changes
// what can be typed and clears nothing. It runs on each change of the list and again from
// fnEnableCtls; a text that matches no type leaves the boxes as they are.
void frmInvoice::billTypeRules() {
    const QString type = cboBillType->currentText();
    if (type == QLatin1String("Cash") || type == QLatin1String("Credit Card") || type == QLatin1String("Cheque")) {
        txtcardNo->setEnabled(type == QLatin1String("Credit Card"));
        txtChequeno->setEnabled(type == QLatin1String("Cheque"));
        dtpChequedt->setEnabled(type == QLatin1String("Cheque"));
        txtRecdAmt->setReadOnly(false);
        txtRecdAmt->setFocusPolicy(Qt::StrongFocus);
    } else if (type == QLatin1String("Credit")) {
        txtcardNo->setEnabled(false);
        txtChequeno->setEnabled(false);
        dtpChequedt->setEnabled(false);
        txtRecdAmt->setReadOnly(true);
        txtRecdAmt->setFocusPolicy(Qt::NoFocus);
    }
}

// Works in layers. The first group is disabled in every mode, the next lines open what belongs to
// a new invoice, and the long list is open for adding and changing but not during a search. Since
// the label of a cancelled bill is hidden here, a caller that wants it shown must set it after the
// mode, as fill() does.
void frmInvoice::fnEnableCtls() {
    lblBilldeleted->hide();
    for (QWidget* w : std::initializer_list<QWidget*>{dtpbilldate, txtcardNo, txtChequeno, dtpChequedt, txtTotalAmt,
                                                      txtNetAmt, txtbalance, txtpatientID})
        w->setEnabled(false);
    const bool isNew = InvoiceMode == masters::DocumentMode::Add;
    const bool isSearch = !InvoiceMode;
    txtBillNo->setEnabled(!isNew);
    cbopatienttype->setEnabled(isNew);
    cbosalutation1->setEnabled(!isSearch);
    for (QWidget* w : std::initializer_list<QWidget*>{txtreferedby, txtpatientname, txtage, cbosex, txtaddress, txtaddress1,
                                                      txtCity, txtState, txtTeleNo, txtMobileno, fpsInvoiceGrid, cboBillType,
                                                      txtconcession, txtconcessionPercent, txtOtherCharge, txtRecdAmt})
        w->setEnabled(!isSearch);
    // Two conditions at once: a stored invoice cannot switch the patient's saving on again, and a
    // patient type other than New Patient has nothing to save.
    chkSavePatient->setEnabled(isNew && cbopatienttype->currentText() == NewPatient);
    // Has to come after the loops: the first one disables the card and cheque boxes, and this
    // opens those that the bill type needs. During a search it is left out, so they stay closed.
    if (!isSearch)
        billTypeRules();
}

void frmInvoice::fillTitles() {
    cbosalutation1->clear();
    // The default title is sorted first, so index 0 is the default without a second query. Filling
    // the list changes its text, which also sets the sex through the title's signal.
    Fill_Combo(QStringLiteral("SELECT Titlecode, Titledesc FROM Gen_Title ORDER BY isdefault DESC, Titlecode"),
               *cbosalutation1);
    if (cbosalutation1->count() > 0)
        cbosalutation1->setCurrentIndex(0);
}

void frmInvoice::RestoreDefaultDoctor() {
    Handle(FormName, QStringLiteral("RestoreDefaultDoctor"), OnFailure::LogOnly, [this] {
        // Should several doctors be marked as default, the lowest code wins. With none marked, the
        // box and its tag stay as they are; btnNew_Click has emptied both just before it calls
        // this.
        QSqlQuery doctor = runtime::dbConn().read(
            QStringLiteral("SELECT Doctorcode, Doctorname FROM Gen_Doctor WHERE Isdefault = 1 ORDER BY Doctorcode"));
        if (!doctor.next())
            return;
        txtreferedby->setText(doctor.value(1).toString());
        setTag(txtreferedby, doctor.value(0).toInt());
    });
}

// The one place where the window is turned into an Invoice. Totals, checks and saving all go
// through it, so a new box needs to be read here to have any effect. It changes nothing in the
// window.
Invoice frmInvoice::entered() const {
    // A change starts from the invoice as it was loaded, so whatever has no box in the window, its
    // number among them, is carried over unchanged. A new invoice starts blank.
    Invoice inv = InvoiceMode == masters::DocumentMode::Change ? loaded_ : Invoice();
    inv.InvoiceDate = dtpbilldate->date();
    inv.PatientID = txtpatientID->text().toInt();
    inv.Salutation1 = cbosalutation1->currentText();
    inv.TitleCode = cbosalutation1->currentData().toInt();
    inv.PatientName = txtpatientname->text().trimmed();
    inv.PatientAGE = txtage->text().trimmed();
    inv.PatientSex = cbosex->currentText();
    inv.Add1 = txtaddress->text();
    inv.Add2 = txtaddress1->text();
    inv.AreaCode = tagOf(txtaddress1);
    inv.city = txtCity->text();
    inv.state = txtState->text();
    inv.Phone = txtTeleNo->text();
    inv.MobileNo = txtMobileno->text();
    inv.DoctorName = txtreferedby->text();
    inv.DoctorID = tagOf(txtreferedby);
    // Outside a stand-alone laboratory these boxes are hidden and are not read, so a changed
    // invoice keeps the laboratory it was loaded with.
    if (labContext().StandAloneLab) {
        inv.LabName = txtLabname->text();
        // Emptying the box by hand leaves its tag behind; without this test the invoice would keep
        // the code of a laboratory whose name is gone.
        inv.LabCode = txtLabname->text().trimmed().isEmpty() ? 0 : tagOf(txtLabname);
    }
    inv.Patienttype = cbopatienttype->currentText();
    // The box keeps the stay of an earlier pick; only an in-patient's invoice names it.
    if (invoicePatientOf(inv.Patienttype) == InvoicePatient::InPatient)
        inv.Ipno = txtIPno->text().trimmed();
    else
        inv.Ipno.clear();
    inv.SavePatient = chkSavePatient->isChecked();
    // The amounts typed, 0 while a box holds no amount it can store (a figure beyond the
    // range typed or pasted): the figures follow each key without ever failing, and the
    // save refuses such a box at its field before it reads the entry.
    inv.Concession = ui::amountIn(*txtconcessionPercent);
    inv.totalConcession = ui::amountIn(*txtconcession);
    inv.OtherCharge = ui::amountIn(*txtOtherCharge);
    inv.Rcvdamount = ui::amountIn(*txtRecdAmt);
    inv.payMode = cboBillType->currentText();
    inv.ChequeNo = txtChequeno->text();
    inv.ChequeDate = dtpChequedt->date();
    inv.CreditCardNo = txtcardNo->text();
    inv.InvoiceResultDate = dtpResultDate->date();
    // The lines are rebuilt from the grid rather than merged into those loaded. A stored line is
    // recognised by the LineNo its hidden cell carries, and a removed one is still listed with
    // Active false, so that the update learns of it.
    inv.lines.clear();
    for (int row = 0; row < fpsInvoiceGrid->filledRowCount(); ++row) {
        if (fpsInvoiceGrid->isRowEmpty(row))
            continue;
        InvoiceLine l;
        l.DeptNo = static_cast<qint32>(fpsInvoiceGrid->number(row, Dept));
        l.SampleNo = static_cast<qint32>(fpsInvoiceGrid->number(row, Sample));
        l.Testcode = static_cast<qint32>(fpsInvoiceGrid->number(row, Test));
        l.ProfileNo = static_cast<qint32>(fpsInvoiceGrid->number(row, Profile));
        l.Rate1 = fpsInvoiceGrid->money(row, Rate1);
        l.rate2 = fpsInvoiceGrid->money(row, Rate2);
        l.LineNo = static_cast<qint32>(fpsInvoiceGrid->number(row, LineNo));
        l.Active = fpsInvoiceGrid->number(row, Removed) == 0;
        // The text shown in the Status column is also the stored state of the line: fill() writes
        // exactly "READY", and the tests in gridDeleteKey read the same word. Another wording has
        // to be changed in all of these places.
        l.ResultEntered = fpsInvoiceGrid->text(row, Status) == QLatin1String("READY");
        l.TestRate = fpsInvoiceGrid->money(row, Rate);
        // An empty, zero or negative quantity counts as 1, so a row whose quantity was cleared is
        // still charged once. calculateTotalValue applies the same rule to the Amount it shows.
        l.Quantity = fpsInvoiceGrid->number(row, Qty) > 0 ? fpsInvoiceGrid->number(row, Qty) : 1;
        l.TestName = fpsInvoiceGrid->text(row, TestName);
        l.GroupName = fpsInvoiceGrid->text(row, ProfileDept);
        inv.lines.append(l);
    }
    // Last, because the total, net and balance are worked out from the lines and the typed amounts
    // gathered above.
    computeAmounts(inv);
    return inv;
}

// Recomputes the whole invoice from the entries and writes the results back. It can run as often
// as needed: the totals come from rates and quantities through entered(), which does not read the
// Amount cells, so nothing written here feeds into the next calculation except the concession
// under a percentage.
void frmInvoice::calculateTotalValue() {
    const Invoice inv = entered();
    // Rows of a profile are passed over, because their Amount stays at the 0 that FetchTest gave
    // them; the profile's price sits in the hidden Rate1. When testAmount gives no value for a
    // rate and quantity, the cell shows zero.
    for (int row = 0; row < fpsInvoiceGrid->filledRowCount(); ++row)
        if (fpsInvoiceGrid->number(row, Profile) == 0 && fpsInvoiceGrid->number(row, Test) > 0)
            fpsInvoiceGrid->setMoney(row, Amount,
                                     testAmount(fpsInvoiceGrid->money(row, Rate),
                                                fpsInvoiceGrid->number(row, Qty) > 0 ? fpsInvoiceGrid->number(row, Qty) : 1)
                                         .value_or(Money()));
    txtTotalAmt->setText(inv.TotalAmount.toString());
    // With a percentage above zero the concession amount is a result and overwrites what was
    // typed. Without one, the typed amount is the entry itself and must not be rewritten under the
    // user's cursor.
    if (inv.Concession > Money())
        txtconcession->setText(inv.totalConcession.toString());
    txtNetAmt->setText(inv.Netamount.toString());
    txtbalance->setText(inv.DueAmount.toString());
}

// Returns true when the entries can be saved. Otherwise it shows the rule's message and puts the
// user into the box at fault; an object name that finds no widget leaves the focus where it was.
bool frmInvoice::fnValidation() {
    const InvoiceCheck check = checkInvoice(entered());
    if (check.message.isEmpty())
        return true;
    Messages::show(check.message, Caption, Messages::Icon::Information);
    if (QWidget* field = findChild<QWidget*>(check.field))
        field->setFocus();
    // A bad age is also wiped from the box, and what replaces it depends on how the message
    // begins: one that starts with "Please" puts "0" there, any other leaves the box empty. The
    // wording of checkInvoice's messages is therefore part of the behaviour here.
    if (check.field == QLatin1String("txtage"))
        txtage->setText(check.message.startsWith(QLatin1String("Please")) ? QStringLiteral("0") : QString());
    if (check.field == QLatin1String("txtRecdAmt"))
        txtRecdAmt->clear();
    return false;
}

// Brings the window to a blank invoice in Add mode. It also runs after a save, after a deletion,
// after a refused right to save, and as the first step of a search, so whatever state the window
// gains must be reset here or it leaks into the next bill.
void frmInvoice::btnNew_Click() {
    Handle(FormName, QStringLiteral("btnNew_Click"), OnFailure::LogOnly, [this] {
        // Every box of the form, the payment's and the amounts' too (a Recd. Amt kept from
        // the last bill was taken for the next), but not a date's or a list's own editor,
        // nor a grid cell's.
        for (QLineEdit* box : findChildren<QLineEdit*>()) {
            // Date pickers and editable lists hold an inner line edit that findChildren finds as
            // well. Clearing those would blank a date or a list's text behind its owner's back, so
            // they are told apart by their parent; the owners are reset one by one below.
            QObject* owner = box->parent();
            if (qobject_cast<QAbstractSpinBox*>(owner) || qobject_cast<QComboBox*>(owner)
                || fpsInvoiceGrid->isAncestorOf(box))
                continue;
            box->clear();
        }
        // Undoes what other paths have closed: cmdLab_Click disables the received amount, and
        // fill() locks the outside laboratory of a saved invoice.
        txtRecdAmt->setEnabled(true);
        txtconcessionPercent->setEnabled(true);
        txtLabname->setEnabled(true);
        cmdLab->setEnabled(true);
        // A new invoice is priced afresh: no insurance company, no outside laboratory.
        TestPick& pick = testPick();
        pick.IsInsured = 0;
        pick.CategoryCode = 0;
        pick.OutsideLabCode = 0;
        // Emptying the boxes above did not touch their tags. Without these lines the next patient
        // would be stored with the area code and the outside laboratory of the last one.
        setTag(txtLabname, 0);
        setTag(txtaddress1, 0);
        cbopatienttype->setCurrentIndex(0);
        cbosex->setCurrentIndex(0);
        cboBillType->setCurrentIndex(0);
        chkSavePatient->setChecked(false);
        dtpbilldate->setDate(QDate::currentDate());
        dtpChequedt->setDate(QDate::currentDate());
        dtpResultDate->setDate(QDate::currentDate());
        fpsInvoiceGrid->resetRows(10);
        lblBilldeleted->hide();
        // Cleared before the mode is set, so nothing of the invoice shown before can serve as the
        // base of a new one.
        loaded_ = Invoice();
        InvoiceMobileNo.clear();
        // Ahead of the titles and the number: setMode enables the boxes for Add and also hides the
        // label of a cancelled bill.
        setMode(masters::DocumentMode::Add);
        // After the sex was set back to empty, because the default title may decide it: with "Mr"
        // as default the window opens on Male.
        fillTitles();
        // A number to look at while the bill is typed. The one that counts is the InvoiceNo the
        // save leaves in the invoice, which btnSave_Click writes into this box afterwards.
        txtBillNo->setText(QString::number(Take_SerialKey(101)));
        // The tag is zeroed before the default doctor is looked up; where no default exists, the
        // invoice then has no doctor's code instead of the last bill's.
        setTag(txtreferedby, 0);
        RestoreDefaultDoctor();
        // Starting on the patient type makes sure the user leaves it, and leaving it is what sets
        // the bill type and locks or opens the patient's boxes (patientTypeLeft).
        cbopatienttype->setFocus();
    });
}

// Writes an invoice into the boxes, their tags and the grid. The mode must already be Change and
// loaded_ already set, because the last step calls calculateTotalValue, which reads the window
// back through entered(). Some steps set off signals that alter other boxes, so the order below
// matters.
void frmInvoice::fill(const Invoice& inv) {
    txtBillNo->setText(QString::number(inv.InvoiceNo));
    dtpbilldate->setDate(inv.InvoiceDate);
    // The stored type is matched to a position, not a text. New Patient and IP select the first
    // entry, anything else the second, so an invoice whose type is not offered by this
    // installation's list still selects an entry.
    if (inv.Patienttype == NewPatient || invoicePatientOf(inv.Patienttype) == InvoicePatient::InPatient)
        cbopatienttype->setCurrentIndex(0);
    else if (cbopatienttype->count() > 1)
        cbopatienttype->setCurrentIndex(1);
    txtIPno->setText(inv.Ipno);
    const QString title = inv.Salutation1.trimmed();
    // A title that has since left the master, or was typed freely, is added to the list for this
    // window so that the invoice can show it. A blank title selects nothing.
    if (!title.isEmpty() && cbosalutation1->findText(title) < 0)
        cbosalutation1->addItem(title);
    cbosalutation1->setCurrentIndex(title.isEmpty() ? -1 : cbosalutation1->findText(title));
    txtpatientID->setText(QString::number(inv.PatientID));
    txtpatientname->setText(inv.PatientName);
    txtage->setText(inv.PatientAGE);
    // After the title, whose signal may have just set the sex by itself; the sex stored with the
    // invoice is the one to keep.
    cbosex->setCurrentText(inv.PatientSex);
    // After the patient type, whose rules take the tick away for every type but New Patient.
    chkSavePatient->setChecked(inv.SavePatient && inv.PatientID > 0);
    txtaddress->setText(inv.Add1);
    txtaddress1->setText(inv.Add2);
    txtCity->setText(inv.city);
    txtState->setText(inv.state);
    txtTeleNo->setText(inv.Phone);
    txtMobileno->setText(inv.MobileNo);
    // The SMS goes to this number, not to the text in the box, so a number typed over but not yet
    // saved is not used.
    InvoiceMobileNo = inv.MobileNo.trimmed();
    txtreferedby->setText(inv.DoctorName);
    setTag(txtreferedby, inv.DoctorID);
    txtLabname->setText(inv.LabName);
    setTag(txtLabname, inv.LabCode);
    // The outside laboratory of a saved invoice is shown but cannot be changed; btnNew_Click opens
    // both controls again.
    txtLabname->setEnabled(false);
    cmdLab->setEnabled(false);
    txtconcessionPercent->setText(masters::plainAmountText(inv.Concession));
    txtconcession->setText(inv.totalConcession.toString());
    txtOtherCharge->setText(inv.OtherCharge.toString());
    txtRecdAmt->setText(inv.Rcvdamount.toString());
    cboBillType->setCurrentText(inv.payMode);
    txtChequeno->setText(inv.ChequeNo);
    txtcardNo->setText(inv.CreditCardNo);
    // An invoice without a cheque date or result date leaves the picker at the date it already
    // shows, since a date picker cannot be blank.
    if (inv.ChequeDate.isValid())
        dtpChequedt->setDate(inv.ChequeDate);
    if (inv.InvoiceResultDate.isValid())
        dtpResultDate->setDate(inv.InvoiceResultDate);
    // At least ten rows, and one empty row after the last line for the next test: 3 lines give 10
    // rows, 12 lines give 13.
    fpsInvoiceGrid->resetRows(std::max<int>(10, inv.lines.size() + 1));
    bool ready = false;
    int row = 0;
    for (const InvoiceLine& l : inv.lines) {
        fpsInvoiceGrid->setText(row, TestName, l.TestName);
        fpsInvoiceGrid->setText(row, ProfileDept, l.GroupName);
        fpsInvoiceGrid->setNumber(row, Dept, l.DeptNo);
        fpsInvoiceGrid->setNumber(row, Sample, l.SampleNo);
        fpsInvoiceGrid->setNumber(row, Test, l.Testcode);
        fpsInvoiceGrid->setNumber(row, Profile, l.ProfileNo);
        // A line out of force carries no rate, the same state deleteRow gives a line when it is
        // marked in this window.
        fpsInvoiceGrid->setMoney(row, Rate1, l.Active ? l.Rate1 : Money());
        fpsInvoiceGrid->setMoney(row, Rate2, l.rate2);
        fpsInvoiceGrid->setText(row, Status, l.ResultEntered ? QStringLiteral("READY") : QString());
        fpsInvoiceGrid->setNumber(row, LineNo, l.LineNo);
        fpsInvoiceGrid->setNumber(row, Removed, l.Active ? 0 : 1);
        fpsInvoiceGrid->setMoney(row, Rate, l.TestRate);
        fpsInvoiceGrid->setNumber(row, Qty, l.Quantity);
        fpsInvoiceGrid->setMoney(row, Amount, l.Amount);
        if (!l.Active)
            for (int column : {TestName, ProfileDept, Rate, Qty, Amount})
                fpsInvoiceGrid->setCellColour(row, column, RemovedColour);
        // One line with a result is enough to show the whole invoice as READY.
        ready = ready || l.ResultEntered;
        ++row;
    }
    lblresultstatus->setText(ready ? QStringLiteral("READY") : QStringLiteral("NOT READY"));
    lblresultstatus->setStyleSheet(ready ? QStringLiteral("color: rgb(0, 128, 0)") : QStringLiteral("color: rgb(128, 0, 0)"));
    lblBilldeleted->setVisible(!inv.Active);
    // Fills the Amount cells and the totals by the same route as typing does, so the figures shown
    // are the recalculated ones and not the stored texts.
    calculateTotalValue();
}

// Loads an invoice into the window and returns false, with the window untouched, when there is
// none of that number. loaded_ comes first because entered() builds on it in Change mode; the mode
// comes before fill(), since setting it hides the label that fill() shows for a cancelled bill.
bool frmInvoice::showInvoice(qint32 invoiceNo) {
    std::optional<Invoice> inv = loadInvoice(invoiceNo);
    if (!inv)
        return false;
    loaded_ = *inv;
    setMode(masters::DocumentMode::Change);
    fill(*inv);
    return true;
}

void frmInvoice::displayRecords() {
    Handle(FormName, QStringLiteral("displayRecords"), OnFailure::LogOnly, [this] {
        // The number comes as text from the search dialog. An empty or non-numeric one converts to
        // 0.
        showInvoice(labPick().InvoiceNo.trimmed().toInt());
    });
}

// ---- saving and deleting ----

void frmInvoice::btnSave_Click() {
    // Settled once at the start, as the right asked for, the kind of save and the messages
    // afterwards must all agree on it.
    const bool adding = InvoiceMode == masters::DocumentMode::Add;
    const int right = adding ? runtime::RightSave : runtime::RightUpdate;
    // Two answers leave the guarded block. checked stays false when the entry was refused, which
    // has already been handled, so the method just stops; allowed is looked at only after that,
    // for a valid entry whose user lacks the right.
    bool checked = false, allowed = false;
    if (!Handle(FormName, QStringLiteral("btnSave_Click"), OnFailure::Tell, [&] {
            // Neither adding nor changing (a search open), the form shows an invoice without
            // holding it.
            if (InvoiceMode != masters::DocumentMode::Add && InvoiceMode != masters::DocumentMode::Change)
                return;
            if (refuseControlCharacters())
                return;
            // Brings the totals up to date before the check, so that the figures the user sees
            // beside a message are those that were checked.
            calculateTotalValue();
            if (!fnValidation())
                return;
            checked = true;
            // Asked after the checks, so a user without the right first gets the messages about
            // the entry. Adding and changing are separate rights.
            allowed = runtime::Get_UserRights(FormName, right);
        })
        || !checked)
        return;
    // A refused right starts a new invoice.
    if (!allowed) {
        Messages::show(QStringLiteral("Access Deneid"), Caption, Messages::Icon::Critical);
        btnNew_Click();
        return;
    }
    // Declared outside the save because its results are needed later: the invoice number and
    // patient code that saveNewInvoice leaves in it are written to the boxes below.
    Invoice inv;
    const std::optional<masters::SaveResult> result = runLabDocumentSave(
        *this, FormName, QStringLiteral("btnSave_Click"),
        [&] {
            try {
                // Read again inside the save, so what is written is the window's content at that
                // moment and not the copy that was validated.
                inv = entered();
                if (adding) {
                    saveNewInvoice(inv);
                    return masters::SaveResult::saved();
                }
                // Removed at another counter meanwhile: nothing of it is left to update.
                return masters::SaveResult::savedIf(updateInvoice(inv));
            } catch (const db::SaveRefused& refused) {
                // The stay's final bill was made: nothing is kept, the entry stays.
                return masters::SaveResult::refused(
                    masters::Notice{refused.text(), masters::Notice::Title::Message, Messages::Icon::Critical});
            }
        },
        // A rule the save checks against the invoice as it stands: nothing is kept.
        masters::Notice::Title::Message, Messages::Icon::Critical);
    // A failed or refused save keeps the entry; a save, or an invoice gone meanwhile,
    // starts a new invoice.
    if (!result || result->kind() == masters::SaveResult::Kind::Refused)
        return;
    // An invoice that was gone skips this block, since there is nothing to announce, print or log,
    // and goes straight to the reset below.
    if (result->isSaved()
        && !Handle(FormName, QStringLiteral("btnSave_Click"), OnFailure::Tell, [&] {
               if (adding) {
                   // Kept past the reset so that the results window can open on the bill just made
                   // (cmdResultEntry_Click).
                   lastSaved_ = inv.InvoiceNo;
                   // The number must be in the box before anything is printed: findInvoiceFirst
                   // and reportRun take the invoice from this box, and until now it held the
                   // provisional number.
                   txtBillNo->setText(QString::number(inv.InvoiceNo));
                   txtpatientID->setText(QString::number(inv.PatientID));
                   // Set before the SMS question below, because cmdSendSMS_Click reads the number
                   // from here and sends nothing while it is empty.
                   InvoiceMobileNo = txtMobileno->text().trimmed();
                   Messages::show(QStringLiteral("Data Saved Successfully"), loginContext().MsgTitle,
                                  Messages::Icon::Information);
                   // The invoice is saved: printing and the SMS handle their own failures.
                   if (Messages::show(QStringLiteral("Do You Want to Print"), loginContext().MsgTitle,
                                      Messages::Icon::Question, Messages::Buttons::YesNo)
                       == Messages::Answer::Yes)
                       btnPrint1_Click();
                   const runtime::LoginContext& ctx = loginContext();
                   // SMSMode 1 sends without asking and 2 sends if the user agrees; any other
                   // value sends nothing here. The SMS key and button remain available in each
                   // case.
                   if (ctx.SMSRequired
                       && (ctx.SMSMode == 1
                           || (ctx.SMSMode == 2
                               && Messages::show(QStringLiteral(" Do You Want to Send SMS"), ctx.MsgTitle,
                                                 Messages::Icon::Question, Messages::Buttons::YesNo)
                                      == Messages::Answer::Yes)))
                       cmdSendSMS_Click();
               } else {
                   Messages::show(QStringLiteral("Data Updated Successfully"), loginContext().MsgTitle,
                                  Messages::Icon::Information);
               }
               runtime::Record_Action(FormName, right, labContext().LastRefNumber);
           }))
        return;
    btnNew_Click();
}

void frmInvoice::btnDelete_Click() {
    // Deletes the invoice whose number is in the box, after the right, the bill's state and the
    // user's consent have been checked in that order. A refusal by deleteInvoice leaves the
    // invoice on the form; every way past that point ends in a blank one.
    Handle(FormName, QStringLiteral("btnDelete_Click"), OnFailure::Tell, [&] {
        if (!runtime::Get_UserRights(FormName, runtime::RightDelete)) {
            Messages::show(QStringLiteral("Access Deneid"), Caption, Messages::Icon::Critical);
            return;
        }
        // The visible label is the window's only mark of a cancelled bill. fill() sets it from the
        // invoice's Active flag, and a change of mode hides it.
        if (lblBilldeleted->isVisible()) {
            Messages::show(QStringLiteral(" Bill is Already deleted"), Caption, Messages::Icon::None);
            return;
        }
        // "No" is the preselected answer, so a stray Enter does not delete. Answering it also
        // gives up the invoice on display and starts a new one.
        if (Messages::show(QStringLiteral("Are You Sure To Delete This Invoice"), loginContext().MsgTitle,
                           Messages::Icon::Question, Messages::Buttons::YesNo, Messages::Answer::No)
            != Messages::Answer::Yes) {
            Messages::show(QStringLiteral("Deletion Ignored"), Caption, Messages::Icon::Critical);
            btnNew_Click();
            return;
        }
        const InvoiceDelete result = deleteInvoice(txtBillNo->text().toInt());
        if (!result.refused.isEmpty()) {
            Messages::show(result.refused, loginContext().MsgTitle, Messages::Icon::Critical);
            return;  // the invoice stays on the form
        }
        // With no line removed and no refusal, nothing was deleted: the window is reset without a
        // success message and without an entry in the action log.
        if (result.linesRemoved > 0) {
            Messages::show(QStringLiteral("Data Deleted Successfully"), loginContext().MsgTitle,
                           Messages::Icon::Information);
            runtime::Record_Action(FormName, runtime::RightDelete, labContext().LastRefNumber);
        }
        btnNew_Click();
    });
}

// ---- search and view ----

bool frmInvoice::findInvoiceFirst() {
    // Makes sure there is an invoice to print or mail. A number in the box is enough; otherwise
    // the user searches for one, and false means that none was chosen and the caller should stop.
    if (txtBillNo->text().trimmed().toInt() != 0)
        return true;
    // btnNew_Click leaves the window in Add mode, so the earlier mode is remembered and put back.
    // It is set directly, and only the controls follow: the buttons that setMode governs change
    // once displayRecords has loaded an invoice.
    const std::optional<masters::DocumentMode> mode = InvoiceMode;
    btnNew_Click();
    InvoiceMode = mode;
    fnEnableCtls();
    auto dialog = frmInvoiceSearch();
    ui::Modal::exec(*dialog);
    if (labPick().InvoiceNo.trimmed().toInt() > 0)
        displayRecords();
    // A number alone proves nothing here, because the reset above put a new one into the box. The
    // mode must be Change as well, which is what loading an invoice sets.
    return InvoiceMode == masters::DocumentMode::Change && txtBillNo->text().trimmed().toInt() > 0;
}

void frmInvoice::btnSearch_Click() {
    Handle(FormName, QStringLiteral("btnSearch_Click"), OnFailure::LogOnly, [this] {
        // Clears the window before the search starts, then sets the empty mode. The bill number is
        // emptied afterwards because the reset has just filled it, and a number left there would
        // look like an invoice to findInvoiceFirst. If the user picks nothing, the window stays in
        // the search state, with most boxes closed, until New or another search.
        btnNew_Click();
        setMode(std::nullopt);
        txtBillNo->clear();
        auto dialog = frmInvoiceSearch();
        ui::Modal::exec(*dialog);
        if (labPick().InvoiceNo.trimmed().toInt() > 0)
            displayRecords();
    });
}

void frmInvoice::btnView_Click() {
    Handle(FormName, QStringLiteral("btnView_Click"), OnFailure::LogOnly, [this] {
        // View looks at the invoice shown; it keeps the mode, so a save still writes it.
        if (txtBillNo->text().trimmed().toInt() == 0 || InvoiceMode == masters::DocumentMode::Add) {
            btnSearch_Click();
            if (InvoiceMode != masters::DocumentMode::Change)
                return;
        }
        openByName(QStringLiteral("Result_status"));
    });
}

void frmInvoice::openByName(const QString& name) {
    // A program that does not include the window simply does nothing here, so callers need no test
    // of their own.
    if (!ui::FormRegistry::has(name))
        return;
    // The window is owned here and destroyed once its modal run ends. One that is not a dialog is
    // created and dropped again without being shown.
    std::unique_ptr<QWidget> window(ui::FormRegistry::create(name));
    if (auto* dialog = qobject_cast<QDialog*>(window.get()))
        ui::Modal::exec(*dialog);
}

// The results window opens on the invoice this window shows, or on the one it saved last,
// rather than on an empty picker the user must search again for the invoice just made.
void frmInvoice::cmdResultEntry_Click() {
    Handle(FormName, QStringLiteral("cmdResultEntry_Click"), OnFailure::LogOnly, [this] {
        // An invoice on display comes first. In the other modes the last one saved since this
        // window opened is used, which is 0 or less only as long as lastSaved_ has not been set by
        // a save.
        const qint32 invoice =
            InvoiceMode == masters::DocumentMode::Change && loaded_.InvoiceNo > 0 ? loaded_.InvoiceNo : lastSaved_;
        if (invoice <= 0 || !ui::FormRegistry::has(frmResultEntry::FormName)) {
            openByName(frmResultEntry::FormName);
            return;
        }
        std::unique_ptr<QWidget> window(ui::FormRegistry::create(frmResultEntry::FormName));
        // Given its invoice before exec, which does not return until the window is closed.
        if (auto* results = qobject_cast<frmResultEntry*>(window.get()))
            results->enterResultsOf(invoice);
        if (auto* dialog = qobject_cast<QDialog*>(window.get()))
            ui::Modal::exec(*dialog);
    });
}

// ---- the test grid ----

void frmInvoice::FetchTest() {
    if (InvoiceMode != masters::DocumentMode::Add && InvoiceMode != masters::DocumentMode::Change)
        return;
    Handle(FormName, QStringLiteral("FetchTest"), OnFailure::LogOnly, [this] {
        // The grid reports a negative row when no cell is current; the first row is used then. row
        // is not const because the chosen tests may have to go to another row.
        int row = std::max(0, fpsInvoiceGrid->currentRow());
        if (fpsInvoiceGrid->number(row, Profile) > 0)
            return;  // a line of a profile is taken out with its profile only
        // The pick is shared by the whole laboratory program and works both ways: the search text,
        // laboratory and insurance go in before the dialog, and the chosen test or profile is read
        // out of it afterwards. Whatever is not set here would be left over from another window.
        TestPick& pick = testPick();
        pick.SearchText = fpsInvoiceGrid->text(row, TestName).trimmed();
        // The invoice's own laboratory prices the tests, whatever another window chose.
        pick.OutsideLabCode = labContext().StandAloneLab && !txtLabname->text().trimmed().isEmpty() ? tagOf(txtLabname) : 0;
        // The stay's insurance prices the tests as the save will: the stored invoice's
        // stay while it is changed, else the stay the entries name now.
        const bool changing = InvoiceMode == masters::DocumentMode::Change;
        const QString type = changing ? loaded_.Patienttype : cbopatienttype->currentText();
        const QString stay = changing ? loaded_.Ipno
                                      : (invoicePatientOf(type) == InvoicePatient::InPatient ? txtIPno->text() : QString());
        const RateSource source = invoiceRateSource(type, stay, 0);
        pick.IsInsured = source.insured ? 1 : 0;
        // The category is held in one unsigned byte. A code of 300 is stored as 255; a plain
        // conversion would wrap it to 44, which could be another category's code.
        pick.CategoryCode = quint8(std::clamp(source.category, 0, 255));
        // The picker is handed the codes of the tests and profiles already in the grid, so these
        // have to be read before anything is written to it.
        frmTestList picker(invoiceGridCodes(*fpsInvoiceGrid, Test), invoiceGridCodes(*fpsInvoiceGrid, Profile));
        ui::Modal::exec(picker);
        if (pick.TestCode > 0) {
            // Replacing the text of a stored line would put another test under its LineNo. The
            // pick is therefore written after the last filled row, and a row is added when the
            // grid has none left.
            if (fpsInvoiceGrid->number(row, LineNo) > 0) {
                // A stored line keeps its test; the new test takes a line of its own.
                row = fpsInvoiceGrid->filledRowCount();
                if (row >= fpsInvoiceGrid->rowCount())
                    fpsInvoiceGrid->insertEmptyRow(fpsInvoiceGrid->rowCount());
            }
            fpsInvoiceGrid->setNumber(row, Dept, pick.DeptNo);
            fpsInvoiceGrid->setNumber(row, Sample, pick.SampleNo);
            fpsInvoiceGrid->setNumber(row, Test, pick.TestCode);
            // Clears a profile number the row may have had. Zero is what makes calculateTotalValue
            // price this row on its own and lets deleteRow take it out singly.
            fpsInvoiceGrid->setNumber(row, Profile, 0);
            fpsInvoiceGrid->setMoney(row, Rate1, pick.Rate1);
            fpsInvoiceGrid->setMoney(row, Rate2, pick.Rate2);
            fpsInvoiceGrid->setText(row, TestName, pick.TestName);
            fpsInvoiceGrid->setText(row, ProfileDept, pick.DeptName);
            fpsInvoiceGrid->setNumber(row, Qty, 1);
            // With the quantity at 1 the amount equals the rate. Later changes of the quantity are
            // worked out from this Rate column, not from Rate1.
            fpsInvoiceGrid->setMoney(row, Rate, pick.Rate1);
            fpsInvoiceGrid->setMoney(row, Amount, pick.Rate1);
        } else if (pick.ProfileNo > 0) {
            QSqlQuery members = runtime::dbConn().read(
                QStringLiteral("SELECT t.DeptNo, t.SampleNo, t.TestCode, t.TestName, p.Rate1, p.Rate2, p.ProfileName, "
                               "p.ProfileNo FROM LAB_PROFILE p "
                               "INNER JOIN LAB_ProfileDetail d ON d.ProfileNo = p.ProfileNo "
                               "INNER JOIN LAB_TestMaster t ON t.TestCode = d.TestCode "
                               "WHERE p.ProfileNo = ? ORDER BY d.Sort_seq_no"),
                {pick.ProfileNo});
            QList<qint32> tests;
            // The first test of the profile takes the current row unless that row is already
            // stored; the others each go after the last filled row. Starting with first as false
            // sends the first test to the end as well.
            bool first = fpsInvoiceGrid->number(row, LineNo) == 0;
            while (members.next()) {
                if (!first) {
                    row = fpsInvoiceGrid->filledRowCount();
                    if (row >= fpsInvoiceGrid->rowCount())
                        fpsInvoiceGrid->insertEmptyRow(fpsInvoiceGrid->rowCount());
                }
                first = false;
                fpsInvoiceGrid->setNumber(row, Dept, members.value(0).toInt());
                fpsInvoiceGrid->setNumber(row, Sample, members.value(1).toInt());
                fpsInvoiceGrid->setNumber(row, Test, members.value(2).toInt());
                fpsInvoiceGrid->setText(row, TestName, members.value(3).toString());
                // The profile's own price is repeated in the hidden Rate1 of every one of its
                // rows, while Rate and Amount show zero. A profile at 500 with three tests gives
                // three rows, each with Rate1 500, Rate 0 and Amount 0, so the price belongs to
                // the profile and must not be summed over its rows.
                fpsInvoiceGrid->setMoney(row, Rate1, Money::fromVariant(members.value(4)));
                fpsInvoiceGrid->setMoney(row, Rate2, Money::fromVariant(members.value(5)));
                fpsInvoiceGrid->setText(row, ProfileDept, members.value(6).toString());
                fpsInvoiceGrid->setNumber(row, Profile, members.value(7).toInt());
                fpsInvoiceGrid->setNumber(row, Qty, 1);
                fpsInvoiceGrid->setMoney(row, Rate, Money());
                fpsInvoiceGrid->setMoney(row, Amount, Money());
                // The codes are collected first and compared after the loop, when all rows are in
                // place; removing rows while they are being filled would move the row being
                // written.
                tests << members.value(2).toInt();
            }
            // A test billed on its own gives way to the profile that holds it.
            for (qint32 code : tests)
                for (int r = fpsInvoiceGrid->filledRowCount() - 1; r >= 0; --r)
                    if (fpsInvoiceGrid->number(r, Profile) == 0 && fpsInvoiceGrid->number(r, Test) == code)
                        deleteRow(r);
        }
        // Leaves an empty row at the end, where the cursor goes next, so that tests can be picked
        // one after another.
        if (fpsInvoiceGrid->filledRowCount() >= fpsInvoiceGrid->rowCount())
            fpsInvoiceGrid->insertEmptyRow(fpsInvoiceGrid->rowCount());
        calculateTotalValue();
        fpsInvoiceGrid->moveTo(fpsInvoiceGrid->filledRowCount(), TestName);
    });
}

void frmInvoice::deleteRow(int row) {
    // Takes one row out of the invoice. Rows not stored yet disappear, and the rows below move up
    // by one, so callers that remove several walk the grid from the end.
    if (InvoiceMode == masters::DocumentMode::Change && fpsInvoiceGrid->number(row, LineNo) > 0) {
        // A stored line stays, marked; the update takes it out of force.
        for (int column : {TestName, ProfileDept, Rate, Qty, Amount})
            fpsInvoiceGrid->setCellColour(row, column, RemovedColour);
        fpsInvoiceGrid->setNumber(row, Removed, 1);
        fpsInvoiceGrid->setMoney(row, Rate1, Money());
        return;
    }
    fpsInvoiceGrid->removeRowAt(row);
    // The grid keeps at least one row, or there would be no cell left in which to start the next
    // search.
    if (fpsInvoiceGrid->rowCount() == 0)
        fpsInvoiceGrid->insertEmptyRow(0);
}

void frmInvoice::gridDeleteKey() {
    // Handles the Delete key on the grid, in Add and Change only. A line already marked, or one
    // whose result was entered, is refused before the user is asked anything; these two tests
    // concern stored invoices and are skipped for a new one.
    const int row = fpsInvoiceGrid->currentRow();
    if (row < 0 || (InvoiceMode != masters::DocumentMode::Add && InvoiceMode != masters::DocumentMode::Change))
        return;
    const bool editing = InvoiceMode == masters::DocumentMode::Change;
    if (editing && fpsInvoiceGrid->number(row, Removed) > 0) {
        Messages::show(QStringLiteral(" Test/Profile is already deleted"), Caption, Messages::Icon::None);
        return;
    }
    if (editing && fpsInvoiceGrid->text(row, Status) == QLatin1String("READY")) {
        Messages::show(QStringLiteral(" Test/Profile result already entered"), Caption, Messages::Icon::None);
        return;
    }
    const qint32 profile = static_cast<qint32>(fpsInvoiceGrid->number(row, Profile));
    // A profile goes as a whole, whichever of its rows is current, because it is priced as one.
    if (profile > 0) {
        if (Messages::show(QStringLiteral("Are you sure to delete profile?"), Caption, Messages::Icon::Question,
                           Messages::Buttons::OkCancel)
            == Messages::Answer::Ok) {
            // All rows of the profile are looked at before the first is taken out: if any of its
            // tests has a result, none is removed, and the profile is not left half deleted. The
            // editing condition in the loop's head skips the pass for a new invoice.
            for (int r = fpsInvoiceGrid->filledRowCount() - 1; editing && r >= 0; --r)
                if (fpsInvoiceGrid->number(r, Profile) == profile && fpsInvoiceGrid->text(r, Status) == QLatin1String("READY")) {
                    Messages::show(QStringLiteral(" Some of test in the Profile result Already Entered"), Caption,
                                   Messages::Icon::None);
                    return;
                }
            // From the end upwards, since removing row 4 moves row 5 into its place and a forward
            // loop would step over it.
            for (int r = fpsInvoiceGrid->filledRowCount() - 1; r >= 0; --r)
                if (fpsInvoiceGrid->number(r, Profile) == profile)
                    deleteRow(r);
        }
    } else if (fpsInvoiceGrid->number(row, Test) > 0) {
        if (Messages::show(QStringLiteral("Are you sure to delete Test?"), Caption, Messages::Icon::Question,
                           Messages::Buttons::OkCancel)
            == Messages::Answer::Ok)
            deleteRow(row);
    }
    // Marking a stored line removes no row from the grid, so the totals are recalculated here for
    // that case too.
    calculateTotalValue();
}

// ---- patient, doctor and outside laboratory ----

void frmInvoice::patientTypeRules() {
    // The part of the rules that follows every change of the list, including changes made by code.
    // The rest, which locks boxes and sets the bill type, waits in patientTypeLeft until the user
    // leaves the list, so scrolling through the types does not keep resetting the payment.
    const bool isNew = cbopatienttype->currentText() == NewPatient;
    PicPatient->setEnabled(!isNew);
    chkSavePatient->setEnabled(isNew);
    if (!isNew)
        chkSavePatient->setChecked(false);
}

void frmInvoice::patientTypeLeft() {
    // Runs when the focus leaves the patient type. It repeats the two lines of patientTypeRules
    // and adds what should happen once the choice is made.
    const bool isNew = cbopatienttype->currentText() == NewPatient;
    PicPatient->setEnabled(!isNew);
    chkSavePatient->setEnabled(isNew);
    // A registered patient's particulars come from the registration, not the keyboard.
    for (QLineEdit* box : {txtage, txtaddress, txtaddress1, txtTeleNo, txtMobileno}) {
        // Read-only rather than disabled keeps the texts legible and still lets the pick fill
        // them. Without a focus policy Tab passes over them.
        box->setReadOnly(!isNew);
        box->setFocusPolicy(isNew ? Qt::StrongFocus : Qt::NoFocus);
    }
    cbosex->setFocusPolicy(isNew ? Qt::StrongFocus : Qt::NoFocus);
    const bool inPatient = invoicePatientOf(cbopatienttype->currentText()) == InvoicePatient::InPatient;
    // Index 3 is Credit and 0 is Cash in cboBillType. An in-patient's invoice is proposed on
    // credit, any other as cash; the user can still change it afterwards.
    cboBillType->setCurrentIndex(inPatient ? 3 : 0);
}

void frmInvoice::PicPatient_Click() {
    Handle(FormName, QStringLiteral("PicPatient_Click"), OnFailure::LogOnly, [this] {
        // Lets the user pick a patient and fills the boxes from the records. The patient type
        // chooses both the list to pick from and the query that reads the choice. The three
        // queries return the same 18 columns in the same order, with constants where a kind of
        // patient has no value, so a single block below can read any of them.
        const InvoicePatient type = invoicePatientOf(cbopatienttype->currentText());
        // Every patient pick starts from the laboratory's own rates.
        TestPick& pick = testPick();
        // Reset here and set again further down for an insured stay only, so a patient picked
        // after an insured one is not priced by that insurance.
        pick.IsInsured = 0;
        pick.CategoryCode = 0;
        // The code-0 "Not Required" rows are no address: the invoice takes nothing for them.
        const QString masters = QStringLiteral(
            " LEFT JOIN Gen_Area a ON a.Areacode = p.Areacode AND a.Areacode <> 0 "
            "LEFT JOIN Gen_City c ON c.Citycode = a.Citycode AND c.Citycode <> 0 "
            "LEFT JOIN Gen_State s ON s.Statecode = c.Statecode AND s.Statecode <> 0 ");
        QString sql;
        QVariantList values;
        if (type == InvoicePatient::OutPatient) {
            // The shift's date decides whose registrations are listed, so a shift running past
            // midnight keeps its own day. Where it cannot be parsed, today's date is used.
            const QDate day = runtime::parseDateText(loginContext().ShiftDate).isValid()
                                  ? runtime::parseDateText(loginContext().ShiftDate)
                                  : QDate::currentDate();
            registration::PatientLookup lookup;
            lookup.from = QStringLiteral("Gtr_Registration Reg INNER JOIN Gen_Patient Pat ON Pat.Patientcode = "
                                         "Reg.Patientcode");
            lookup.patient = QStringLiteral("Pat");
            lookup.returnColumn = QStringLiteral("Reg.Patientcode");
            // Every patient of the day is in one list: the IP list takes the stays that can
            // still take an invoice, this one the rest (an admitted patient whose final bill
            // is made pays as OP).
            lookup.condition = QStringLiteral(" and Reg.Regndate = ? and Reg.Patientcode NOT IN (SELECT A.Patientcode "
                                              "FROM IP_Admission A WHERE A.AdmissionStatus = 1 AND NOT EXISTS (SELECT "
                                              "1 FROM IP_FinalBill F WHERE F.IPno = A.IPNo AND F.Activeflag = 1))");
            lookup.values = {day};
            const auto code = registration::pickPatient(lookup, QString(), labSearchWindow());
            if (!code)
                return;
            sql = QStringLiteral("SELECT p.Patientcode, '' AS IPNo, p.Patientname, p.Age, p.Gender, p.Doorno, p.Street, "
                                 "a.Areaname, a.Areacode, c.Cityname, s.Statename, p.Phoneno, p.Mobileno, p.Titlecode, "
                                 "0, '', 0, 0 FROM Gen_Patient p INNER JOIN Gtr_Registration r ON r.Patientcode = "
                                 "p.Patientcode AND r.Regndate = ?")
                  + masters + QStringLiteral("WHERE p.Patientcode = ?");
            // The values follow the question marks in the text: the date stands in the join, ahead
            // of the patient code in WHERE.
            values = {day, code->toInt()};
        } else if (type == InvoicePatient::InPatient) {
            // With no such stay the list would open empty, saying that nothing matches a text
            // nobody typed: told here instead.
            if (!runtime::Record_Exists(QStringLiteral("SELECT 1 FROM IP_Admission Adm WHERE Adm.AdmissionStatus = 1 "
                                                       "AND NOT EXISTS (SELECT 1 FROM IP_FinalBill F WHERE "
                                                       "F.IPno = Adm.IPNo AND F.Activeflag = 1)"),
                                        {})) {
                Messages::show(NoInPatient, Caption, Messages::Icon::Information);
                return;
            }
            registration::PatientLookup lookup;
            lookup.from = QStringLiteral("IP_Admission Adm INNER JOIN Gen_Patient Pat ON Pat.Patientcode = "
                                         "Adm.Patientcode");
            lookup.patient = QStringLiteral("Pat");
            // The list returns the stay's number, not the patient's code, because a patient can
            // have more than one admission and the invoice must name a single stay.
            lookup.returnColumn = lookup.numberColumn = QStringLiteral("Adm.IPNo");
            // Only the stays that can still take an invoice: none whose final bill is made.
            lookup.condition = QStringLiteral(" and Adm.AdmissionStatus = 1 and NOT EXISTS (SELECT 1 FROM "
                                              "IP_FinalBill F WHERE F.IPno = Adm.IPNo AND F.Activeflag = 1)");
            const auto ipNo = registration::pickPatient(lookup, QString(), labSearchWindow());
            if (!ipNo)
                return;
            sql = QStringLiteral("SELECT p.Patientcode, i.IPNo, p.Patientname, p.Age, p.Gender, p.Doorno, p.Street, "
                                 "a.Areaname, a.Areacode, c.Cityname, s.Statename, p.Phoneno, p.Mobileno, p.Titlecode, "
                                 "i.Doctorcode, d.Doctorname, i.Iscompany, i.InscmpCode FROM Gen_Patient p "
                                 "INNER JOIN IP_Admission i ON i.Patientcode = p.Patientcode "
                                 "INNER JOIN Gen_Doctor d ON d.Doctorcode = i.Doctorcode")
                  + masters + QStringLiteral("WHERE i.IPNo = ?");
            // Bound as the text the list returned, while the patient codes of the other two
            // branches are converted to numbers.
            values = {*ipNo};
        } else {
            // Any other type searches all registered patients, starting from the name already
            // typed. The two lists above start with no search text.
            registration::PatientLookup lookup;
            lookup.from = QStringLiteral("Gen_Patient p");
            lookup.returnColumn = QStringLiteral("p.Patientcode");
            const auto code = registration::pickPatient(lookup, txtpatientname->text(), labSearchWindow());
            if (!code)
                return;
            sql = QStringLiteral("SELECT p.Patientcode, '' AS IPNo, p.Patientname, p.Age, p.Gender, p.Doorno, p.Street, "
                                 "a.Areaname, a.Areacode, c.Cityname, s.Statename, p.Phoneno, p.Mobileno, p.Titlecode, "
                                 "0, '', 0, 0 FROM Gen_Patient p")
                  + masters + QStringLiteral("WHERE p.Patientcode = ?");
            values = {code->toInt()};
        }
        QSqlQuery row = runtime::dbConn().read(sql, values);
        if (!row.next()) {
            // Only the open search over all patients reports a code that is not found; the other
            // two types return without a message and leave the boxes as they were.
            if (type == InvoicePatient::Other)
                Messages::show(QStringLiteral("Invalid code"), loginContext().MsgTitle, Messages::Icon::Information);
            return;
        }
        const auto text = [&](int i) { return row.value(i).isNull() ? QString() : row.value(i).toString(); };
        const bool registered = type != InvoicePatient::Other;
        txtpatientID->setText(text(0));
        // Written for an in-patient only. For other types an older number may remain in the box,
        // and entered() leaves it out of the invoice.
        if (type == InvoicePatient::InPatient)
            txtIPno->setText(text(1));
        txtpatientname->setText(text(2));
        txtage->setText(text(3));
        cbosex->setCurrentText(text(4));
        // The hospital's patients get door number and street, each followed by a space: "12" and
        // "Main Street" give "12 Main Street ". The other types take the street alone.
        txtaddress->setText(registered ? text(5) + QLatin1Char(' ') + text(6) + QLatin1Char(' ') : text(6));
        txtaddress1->setText(text(7));
        setTag(txtaddress1, row.value(8).toInt());
        txtCity->setText(text(9));
        txtState->setText(text(10));
        txtTeleNo->setText(text(11));
        txtMobileno->setText(text(12));
        // The stay brings its doctor and its insurance with it. For the other types the query
        // returns constants in these columns, and the doctor already in the box is kept.
        if (type == InvoicePatient::InPatient) {
            txtreferedby->setText(text(15));
            setTag(txtreferedby, row.value(14).toInt());
            // An insured stay gets its company's category, which selects the rates. FetchTest
            // works the insurance out again before each test is picked, so this holds for the time
            // between the two.
            if (row.value(16).toInt() == 1) {
                const qint32 company = row.value(17).toInt();
                const qint32 category = Get_ScalarValue(
                    QStringLiteral("SELECT Categorycode FROM Ins_Company WHERE InsCmpcode = ?"), {company});
                pick.IsInsured = 1;
                pick.CategoryCode = quint8(std::clamp(category, 0, 255));
            }
        }
        // The title is matched by its code; when the list lacks it, the current title stays. As
        // this comes after the sex, a title that implies one, such as "Mrs", overrides the sex on
        // the patient's record.
        if (const int title = cbosalutation1->findData(row.value(13).toInt()); title >= 0)
            cbosalutation1->setCurrentIndex(title);
        focusNextChild();
    });
}

void frmInvoice::cmdArea_Click() {
    Handle(FormName, QStringLiteral("cmdArea_Click"), OnFailure::LogOnly, [this] {
        const auto code = generalSearch(QStringLiteral("AreaCode"), QStringLiteral("Areaname"), QStringLiteral("Gen_Area"),
                                        txtaddress1->text());
        // Without a choice the user is put back into the area box to type a name. The tag is not
        // touched on this path.
        if (!code) {
            txtaddress1->setEnabled(true);
            txtaddress1->setFocus();
            return;
        }
        showArea(code->toInt());
    });
}

void frmInvoice::btnArea_Click() {
    Handle(FormName, QStringLiteral("btnArea_Click"), OnFailure::LogOnly, [this] {
        // A null result means that no area was added, and the boxes keep what they show.
        const QVariant added = ui::addThroughMaster(QStringLiteral("frmArea"));
        if (!added.isNull())
            showArea(added.toInt());
    });
}

// Fills area, city, state and the start of the telephone number from one area code. The joins are
// inner ones, so an area whose city or state is missing is reported as an invalid code too.
void frmInvoice::showArea(qint32 code) {
    QSqlQuery row = runtime::dbConn().read(
        QStringLiteral("SELECT a.Areacode, a.Areaname, a.Pincode, c.Cityname, c.Telephonecode, s.Statename "
                       "FROM Gen_Area a INNER JOIN Gen_City c ON c.Citycode = a.Citycode "
                       "INNER JOIN Gen_State s ON s.Statecode = c.Statecode WHERE a.Areacode = ?"),
        {code});
    if (!row.next()) {
        Messages::show(QStringLiteral("Invalid code"), loginContext().MsgTitle, Messages::Icon::Information);
        return;
    }
    const auto text = [&](int i) { return row.value(i).isNull() ? QString() : row.value(i).toString(); };
    setTag(txtaddress1, row.value(0).toInt());
    // Area "Hill View" with pincode 600001 reads "Hill View-600001". A telephone code of 044 turns
    // the telephone box into "044-", replacing the number that was there.
    txtaddress1->setText(text(1) + QLatin1Char('-') + text(2));
    txtCity->setText(text(3));
    txtTeleNo->setText(text(4) + QLatin1Char('-'));
    txtState->setText(text(5));
    txtTeleNo->setFocus();
}

void frmInvoice::picReferedBy_Click() {
    Handle(FormName, QStringLiteral("picReferedBy_Click"), OnFailure::LogOnly, [this] {
        // Looks for a doctor from the text in the box and reads the name again by the code
        // returned. A cancelled search changes nothing, so a name typed freely stays and keeps its
        // code of 0.
        const auto code = labSearch(QStringLiteral("doctorcode"), QStringLiteral("doctorname"), QStringLiteral("Gen_Doctor"),
                                    txtreferedby->text());
        if (!code)
            return;
        QSqlQuery row = runtime::dbConn().read(
            QStringLiteral("SELECT Doctorcode, Doctorname FROM Gen_Doctor WHERE Doctorcode = ?"), {code->toInt()});
        if (!row.next())
            return;
        // setText does not fire textEdited, so the handler that zeroes the tag is not set off
        // here. Name and code are still written together, as one without the other would store a
        // mismatch.
        txtreferedby->setText(row.value(1).toString());
        setTag(txtreferedby, row.value(0).toInt());
        fpsInvoiceGrid->setFocus();
    });
}

void frmInvoice::cmdLab_Click() {
    Handle(FormName, QStringLiteral("cmdLab_Click"), OnFailure::LogOnly, [this] {
        // Sets the outside laboratory of a stand-alone laboratory's invoice. Its code goes to the
        // box's tag, from which entered() and FetchTest take it, and to the shared pick, so the
        // tests fetched next are priced for that laboratory.
        const auto code = generalSearch(QStringLiteral("OLabcode"), QStringLiteral("OLabname"),
                                        QStringLiteral("LAB_OtherLab"), txtLabname->text());
        if (!code)
            return;
        QSqlQuery row = runtime::dbConn().read(
            QStringLiteral("SELECT OLabcode, OLabname FROM LAB_OtherLab WHERE OLabcode = ?"), {code->toInt()});
        if (!row.next()) {
            Messages::show(QStringLiteral("Invalid code"), loginContext().MsgTitle, Messages::Icon::Information);
            return;
        }
        txtLabname->setText(row.value(1).toString());
        setTag(txtLabname, row.value(0).toInt());
        testPick().OutsideLabCode = row.value(0).toInt();
        fpsInvoiceGrid->setFocus();
        // No received amount is typed once an outside laboratory was picked. The box opens again
        // when the mode is next set, for instance by btnNew_Click.
        txtRecdAmt->setEnabled(false);
    });
}

// ---- printing ----

runtime::ReportRun frmInvoice::reportRun() {
    // Describes the invoice report once for printer, preview and e-mail. The invoice is named by
    // the number in the box, and the report reads it through its procedure, so it shows the
    // invoice as stored and not changes typed since.
    const runtime::LoginContext& ctx = loginContext();
    runtime::ReportRun run;
    run.formName = FormName;
    run.procedureName = QStringLiteral("Crystal_Report_Print");
    run.formCaption = Caption;
    run.parent = this;
    // These two hold the choice made at the last print or preview and are not saved anywhere in
    // this window; a mail sent before either uses the values they started with.
    run.reportFromFile = reportFromFile_;
    run.reportFileName = reportFileName_;
    run.builtin = [] { return crpInvoiceEntry(); };
    run.procedure = QStringLiteral("vw_Invoice_Rpt");
    run.parameters = {
        {QStringLiteral("{?@Companycode}"), QStringLiteral("@Companycode"), runtime::reportValue(ctx.CompanyCode)},
        {QStringLiteral("{?@Yearcode}"), QStringLiteral("@Yearcode"), runtime::reportValue(ctx.YearCode)},
        {QStringLiteral("{?@InvoiceNo}"), QStringLiteral("@InvoiceNo"),
         runtime::reportValue(txtBillNo->text().trimmed().toInt())},
    };
    // The same number under which printOrPreview reads the print settings; the two must stay
    // equal.
    run.printCode = 20;
    return run;
}

void frmInvoice::printOrPreview(bool toPrinter) {
    // Printing and previewing are separate rights, and the right is checked before a missing
    // invoice is searched for, so a user without it is not sent through the search first.
    const int right = toPrinter ? runtime::RightPrint : runtime::RightPreview;
    if (!runtime::Get_UserRights(FormName, right)) {
        Messages::show(QStringLiteral("Access Deneid"), Caption, Messages::Icon::Critical);
        return;
    }
    // The e-mail sends the report the last print or preview chose.
    const runtime::PrintSettingsRow settings = runtime::Read_PrintSettings(20);
    // Types 2 and 3 choose the report: 3 takes the file named in the settings, 2 the built-in one.
    // With any other type, or no settings, the earlier choice stands. This must happen before
    // reportRun() is called, which copies it.
    if (settings.found && (settings.printType == 2 || settings.printType == 3)) {
        reportFromFile_ = settings.printType == 3;
        reportFileName_ = reportFromFile_ ? settings.formatFileName.trimmed() : QString();
    }
    if (!findInvoiceFirst())
        return;
    runtime::TextPrintRequest text;
    text.documentNo = txtBillNo->text().trimmed();
    text.documentKind = QStringLiteral("LAB INVOICE");
    runtime::Print_Document(toPrinter, reportRun(), text);
}

void frmInvoice::sendByEmail() {
    // Mails the report of the invoice shown, or of one the user searches for. The right is checked
    // by cmdSendEmail_Click beforehand, not here.
    if (!findInvoiceFirst())
        return;
    runtime::ReportRun run = reportRun();
    // The prepared report goes by mail instead of to the printer or the viewer.
    run.deliver = [this] {
        const QString number = txtBillNo->text().trimmed();
        const QString text = fillInvoiceMessage(
            printing::Restore_SMSAndEmailText(2, 2),
            {txtpatientname->text(), number, dtpbilldate->date(), amountOf(txtNetAmt), txtpatientID->text(),
             txtIPno->text(), txtreferedby->text(), dtpResultDate->date()});
        QString document = QStringLiteral("INVOICE - ") + number;
        return printing::Send_ReportEmail(txtpatientID->text().trimmed().toInt(), document, text);
    };
    runtime::runReport(false, run);
}

void frmInvoice::btnPrint1_Click() {
    // This button prints the report; the text bill has its own handler, btnPrint_Click, which
    // previewKey calls for F12.
    Handle(FormName, QStringLiteral("btnPrint_Click"), OnFailure::Tell, [this] { printOrPreview(true); });
}

void frmInvoice::btnPreview_Click() {
    Handle(FormName, QStringLiteral("btnPreview_Click"), OnFailure::Tell, [this] { printOrPreview(false); });
}

void frmInvoice::btnPrint_Click() {
    Handle(FormName, QStringLiteral("btnPrint_Click"), OnFailure::Tell, [this] {
        // Prints the plain text bill rather than the report. Only "Yes" prints, both other answers
        // leave quietly, and the action is logged after the bill has been sent.
        if (!runtime::Get_UserRights(FormName, runtime::RightPrint)) {
            Messages::show(QStringLiteral("Access Deneid"), Caption, Messages::Icon::Critical);
            return;
        }
        if (!findInvoiceFirst())
            return;
        if (Messages::show(QStringLiteral(" Print bill "), loginContext().MsgTitle, Messages::Icon::Question,
                           Messages::Buttons::YesNoCancel)
            != Messages::Answer::Yes)
            return;
        PRINT_REPORT();
        runtime::Record_Action(FormName, runtime::RightPrint, labContext().LastRefNumber);
    });
}

// Collects the text bill from the window and not from the database, so entries changed but not
// saved appear on it. The amounts are read from the boxes as shown, without a new calculation.
InvoiceTextBill frmInvoice::textBill() const {
    InvoiceTextBill bill;
    bill.texts = invoiceBillTexts();
    bill.billNo = txtBillNo->text().trimmed();
    // The invoice holds a date without a time; the time printed is that of the printing.
    bill.billDate = QDateTime(dtpbilldate->date(), QTime::currentTime());
    bill.salutation = cbosalutation1->currentText();
    bill.patientName = txtpatientname->text();
    bill.age = txtage->text();
    bill.sex = cbosex->currentText();
    bill.referredBy = txtreferedby->text();
    for (int row = 0; row < fpsInvoiceGrid->filledRowCount(); ++row) {
        // Lines taken out of the invoice stay in the grid in red but do not belong on the paper.
        if (fpsInvoiceGrid->isRowEmpty(row) || fpsInvoiceGrid->number(row, Removed) > 0)
            continue;
        // Rate1 and Amount are both handed over because they differ by kind of row: a test billed
        // on its own has its figure in Amount, a profile's rows have zero there and the profile's
        // price in Rate1. The profile number lets the layout tell them apart.
        bill.items.append({static_cast<qint32>(fpsInvoiceGrid->number(row, Profile)), fpsInvoiceGrid->text(row, TestName),
                           fpsInvoiceGrid->text(row, ProfileDept), fpsInvoiceGrid->money(row, Rate1),
                           fpsInvoiceGrid->money(row, Amount)});
    }
    bill.total = amountOf(txtTotalAmt);
    bill.concession = amountOf(txtconcession);
    bill.otherCharge = amountOf(txtOtherCharge);
    bill.net = amountOf(txtNetAmt);
    bill.received = amountOf(txtRecdAmt);
    bill.balance = amountOf(txtbalance);
    bill.billType = cboBillType->currentText();
    bill.cardNo = txtcardNo->text();
    bill.cancelled = lblBilldeleted->isVisible();
    return bill;
}

void frmInvoice::PRINT_REPORT() {
    // The layout is finished in memory before the printer is opened, so an error while laying out
    // sends nothing half printed.
    const QByteArray bytes = layoutInvoiceTextBill(textBill());
    textprint::TextPrinter::configured().send(bytes);
}

// ---- messages ----

void frmInvoice::cmdSendSMS_Click() {
    Handle(FormName, QStringLiteral("cmdSendSMS_Click"), OnFailure::Tell, [this] {
        const runtime::LoginContext& ctx = loginContext();
        // Two cases end without a message: an installation with SMS turned off, and an invoice
        // without a mobile number. btnSave_Click can therefore call this for any saved bill.
        if (!ctx.SMSRequired)
            return;
        if (!runtime::Get_UserRights(FormName, runtime::RightSMS)) {
            Messages::show(QStringLiteral("Access Deneid"), Caption, Messages::Icon::Critical);
            return;
        }
        // Filled by fill() or by a save, and emptied by btnNew_Click; a number only typed into the
        // box does not count.
        if (InvoiceMobileNo.trimmed().isEmpty())
            return;
        const QString text = fillInvoiceMessage(
            printing::Restore_SMSAndEmailText(2, 1),
            {txtpatientname->text(), txtBillNo->text(), dtpbilldate->date(), amountOf(txtNetAmt), txtpatientID->text(),
             txtIPno->text(), txtreferedby->text(), dtpResultDate->date()});
        quillpost::clsQuillpost client;
        client.UserName(ctx.SMSUserName);
        client.Passwd(ctx.SMSPassword);
        // The client gets a function to call for a long message, so the user can decide before it
        // is sent; it has to be set before SendSMS.
        client.setLongMessageQuestion(printing::askBeforeLongSms);
        const quillpost::SmsReply reply = client.SendSMS(InvoiceMobileNo, text, ctx.SMSSenderID);
        // Success only when the gateway took it; else what it (or the client) said.
        Messages::show(reply.ok ? QStringLiteral("Message send sucessfully") : reply.shown(), Caption,
                       reply.ok ? Messages::Icon::Information : Messages::Icon::Critical);
    });
}

void frmInvoice::cmdSendEmail_Click() {
    Handle(FormName, QStringLiteral("cmdSendEmail_Click"), OnFailure::Tell, [this] {
        // The right is asked here, and sendByEmail then finds the invoice and prepares the report.
        if (!runtime::Get_UserRights(FormName, runtime::RightEmail)) {
            Messages::show(QStringLiteral("Access Denied "), Caption, Messages::Icon::Critical);
            return;
        }
        sendByEmail();
    });
}

// ---- keys ----

bool frmInvoice::eventFilter(QObject* watched, QEvent* event) {
    // A result date before today is refused when the user leaves it: the message is shown and the
    // focus goes back. Today itself is accepted. The filter watches leaving the box, so a date set
    // by code is not tested until the user has been in it.
    if (watched == dtpResultDate && event->type() == QEvent::FocusOut && dtpResultDate->date() < QDate::currentDate()) {
        Messages::show(QStringLiteral("Select The Correct ResultDate"), Caption, Messages::Icon::Critical);
        dtpResultDate->setFocus();
    }
    if (watched == cbopatienttype && event->type() == QEvent::FocusOut)
        patientTypeLeft();
    if (watched == txtpatientname && event->type() == QEvent::FocusOut)
        txtpatientname->setText(txtpatientname->text().toUpper());
    // The event is passed on in every case; holding back a focus event would leave the box still
    // drawn as if it had the focus.
    return ui::Form::eventFilter(watched, event);
}

bool frmInvoice::previewKey(QKeyEvent* event) {
    // The keypad's own flag is taken out first, so Enter on the numeric keypad counts as a plain
    // key. Any real modifier sends the key to the base form, which keeps combinations such as Alt
    // with a button's letter working.
    const auto mods = event->modifiers() & ~Qt::KeypadModifier;
    if (mods != Qt::NoModifier)
        return ui::Form::previewKey(event);
    QWidget* focus = focusWidget();
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // true means the key was used up here. A case that ends in break goes on to the Enter rules
    // below and from there to the base form.
    switch (event->key()) {
    case Qt::Key_PageDown:
        cmdResultEntry_Click();
        return true;
    case Qt::Key_PageUp:
        Handle(FormName, QStringLiteral("Form_KeyDown"), OnFailure::LogOnly,
               [this] { openByName(QStringLiteral("frmScanResult")); });
        return true;
    case Qt::Key_F10:
        btnSave_Click();
        return true;
    case Qt::Key_Escape:
    case Qt::Key_F4:
        // Asks here and then closes with closeWithoutAsking, so that the user is not questioned a
        // second time.
        if (Messages::show(QStringLiteral("Want to Quit"), loginContext().MsgTitle, Messages::Icon::Question,
                           Messages::Buttons::OkCancel)
            == Messages::Answer::Ok)
            closeWithoutAsking();
        return true;
    case Qt::Key_F3:
        btnNew_Click();
        return true;
    case Qt::Key_F7:
        btnSearch_Click();
        return true;
    case Qt::Key_F8:
        cmdSendSMS_Click();
        return true;
    case Qt::Key_F9:
        cmdSendEmail_Click();
        return true;
    case Qt::Key_F11:
        // A key does not pass through the button, so its disabled state must be tested by hand;
        // otherwise a new, unsaved invoice could be previewed.
        if (btnPreview->isEnabled())
            btnPreview_Click();
        return true;
    case Qt::Key_F12:
        // Follows the state of the visible print button but prints the text bill, not the report.
        if (btnPrint1->isEnabled())
            btnPrint_Click();
        return true;
    case Qt::Key_Delete:
        if (focus == fpsInvoiceGrid) {  // not while a cell is being edited
            gridDeleteKey();
            return true;
        }
        break;
    case Qt::Key_F2:
        // F2 opens the search that belongs to the box with the focus. In any other box the key is
        // left to the base form.
        if (focus == txtpatientname) {
            PicPatient_Click();
            return true;
        }
        if (focus == txtreferedby) {
            picReferedBy_Click();
            return true;
        }
        if (focus == txtLabname) {
            cmdLab_Click();
            return true;
        }
        if (focus == txtaddress1) {
            cmdArea_Click();
            return true;
        }
        break;
    case Qt::Key_F6:
        // F6 opens the master in which a missing entry can be added. For an area the new entry is
        // taken over into the boxes; the doctor's window returns nothing, so a doctor added there
        // still has to be picked.
        if (focus == txtreferedby) {
            openByName(QStringLiteral("frmdoctor"));
            return true;
        }
        if (focus == txtaddress1) {
            btnArea_Click();
            return true;
        }
        break;
    default:
        break;
    }
    // Enter opens the patient list only while the button beside the name is enabled. For a new
    // patient it is disabled, and Enter falls through to the base form's handling. The doctor,
    // area and laboratory boxes below have no such condition: Enter searches from them each time.
    if (enter && focus == txtpatientname && PicPatient->isEnabled()) {
        PicPatient_Click();
        return true;
    }
    if (enter && focus == txtreferedby) {
        picReferedBy_Click();
        return true;
    }
    if (enter && focus == txtaddress1) {
        cmdArea_Click();
        return true;
    }
    if (enter && focus == txtLabname) {
        cmdLab_Click();
        return true;
    }
    return ui::Form::previewKey(event);
}

void frmInvoice::btnExit_Click() { closeWithoutAsking(); }

void registerInvoiceForm() {
    // Has to run before the window can be opened by name. The registry creates a new window for
    // each request, and the parent passed in owns it.
    ui::FormRegistry::add(frmInvoice::FormName, [](QWidget* parent) { return new frmInvoice(parent); });
}

}  // namespace tervian::lab
