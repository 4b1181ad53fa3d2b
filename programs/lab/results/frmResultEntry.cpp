/*
 * Runs the result entry window: FpsTest lists the tests of an invoice, Enter on one opens the
 * value panel its input type calls for, and a finished value becomes a row of fpsFinal, or of
 * fpsTable for a table test. Saving takes the results from these grids, so a value still in a
 * panel is not part of the entry. mStrButton holds the mode (none, Add or Change), set by New and
 * by displayRecords, and steers saving and picking. The test boxes and gblInvoicedtl_line_no carry
 * the open test from FpsTest_KeyDown to the handlers that write its rows.
 */
#include "programs/lab/results/frmResultEntry.h"

#include "kit/forms/ColumnLimit.h"
#include "programs/lab/vocabulary/LabEntryForm.h"
#include "libraries/quillpost/clsQuillpost.h"
#include "libraries/resultcontrols/MultiProperty.h"
#include "libraries/resultcontrols/TableObject.h"
#include "platform/expression/Expression.h"
#include "platform/files/PrivateFile.h"
#include "platform/report/Report.h"
#include "kit/textprint/TextOutput.h"
#include "platform/ui/FormRegistry.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Modal.h"
#include "platform/ui/TextNumbers.h"
#include "programs/lab/results/ResultPopups.h"
#include "programs/lab/results/ResultReport.h"
#include "programs/lab/results/TextResultReport.h"
#include "programs/lab/search/LabPickDialogs.h"
#include "programs/lab/search/LabPicks.h"
#include "runtime/DocumentPrint.h"
#include "runtime/Conversions.h"
#include "runtime/Errors.h"
#include "shared/lab/LabNumbering.h"
#include "shared/lab/LabRoutines.h"
#include "runtime/LoginContext.h"
#include "runtime/Numbering.h"
#include "runtime/ReportLogon.h"
#include "runtime/Rights.h"
#include "runtime/StartUp.h"
#include "shared/printing/PatientCommunication.h"
#include "shared/printing/ReportEmail.h"
#include "shared/printing/SmsSettings.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QCheckBox>
#include <QDateEdit>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStatusBar>
#include <QSqlQuery>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tervian::lab {

using runtime::Handle;
using runtime::loginContext;
using runtime::OnFailure;
using ui::Messages;

// The one name under which the form is registered, its rights are checked and its errors are
// logged; a change here separates it from rights already granted under the old name.
const QString frmResultEntry::FormName = QStringLiteral("frmResultEntry");

namespace {

const QString Caption = QStringLiteral("  Result Entry");
const QColor EvenRowShade(188, 232, 245);

// The object name is more than a label: ValidateRecord finds the control to focus by it, and the
// remove methods find the value controls by it.
template <typename W>
W* named(QWidget* parent, const char* name) {
    auto* w = new W(parent);
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

QDateEdit* datePicker(QWidget* parent, const char* name) {
    auto* d = named<QDateEdit>(parent, name);
    d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    d->setCalendarPopup(true);
    d->setDate(QDate::currentDate());
    return d;
}

// Cells cannot be edited by default; a grid that allows it sets its own triggers afterwards.
QTableWidget* grid(QWidget* parent, const char* name, const QStringList& headers) {
    auto* g = named<QTableWidget>(parent, name);
    g->setColumnCount(int(headers.size()));
    g->setHorizontalHeaderLabels(headers);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->verticalHeader()->setVisible(false);
    return g;
}

bool isEnter(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }

// A typed result with its figures grouped; a leading minus stays in front.
QString groupedResult(const QString& text) {
    if (text.startsWith(QLatin1Char('-')))
        return QLatin1Char('-') + Format_Amount(text.mid(1));
    return Format_Amount(text);
}

// The whole text of a numeric result as a number, group commas ignored.
std::optional<double> resultNumber(const QString& text) {
    // "1,250.5" reads as 1250.5 and a lone "-" as no number. Empty text reads as 0, so a caller
    // that treats an empty box differently has to test the text itself.
    QString plain = text;
    plain.remove(QLatin1Char(','));
    plain = plain.trimmed();
    if (plain.isEmpty())
        return 0.0;
    bool ok = false;
    const double v = plain.toDouble(&ok);
    return ok ? std::optional<double>(v) : std::nullopt;
}

}  // namespace

// Builds the controls, connects them and then runs Form_Load, which already needs the grids and
// buttons. The column limits follow once everything exists.
frmResultEntry::frmResultEntry(QWidget* parent) : ui::Form(parent) {
    setObjectName(FormName);
    setConfirmClose(false);  // the form closes without a question
    auto* layout = new QVBoxLayout(this);

    mainframe = named<QWidget>(this, "mainframe");
    layout->addWidget(mainframe);
    auto* inside = new QVBoxLayout(mainframe);
    // The entry's fields three pairs to a row, so that the window keeps its grids and its
    // buttons on a 1366x768 screen also while a value panel shows.
    auto* headBox = named<QWidget>(mainframe, "fraHead");
    inside->addWidget(headBox);
    ui::FieldRows head(*headBox, 3);
    TxtEntryNo = named<QLineEdit>(mainframe, "TxtEntryNo");
    TxtEntryNo->setReadOnly(true);
    TxtEntryNo->setToolTip(QStringLiteral("Enter the Result Number"));
    DtpEntryDate = datePicker(mainframe, "DtpEntryDate");
    DtpEntryDate->setToolTip(QStringLiteral("Select the Result Date"));
    TxtInvNo = named<QLineEdit>(mainframe, "TxtInvNo");
    TxtInvNo->setToolTip(QStringLiteral("Enter the Invoice Number"));
    TxtInvNo->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), TxtInvNo));
    CmdSearchDoctor = ui::commandButton(mainframe, QStringLiteral("CmdSearchDoctor"), QStringLiteral("..."));
    DtpInvDate = datePicker(mainframe, "DtpInvDate");
    DtpInvDate->setToolTip(QStringLiteral("Select the Invoice Date"));
    TxtPatientName = named<QLineEdit>(mainframe, "TxtPatientName");
    TxtPatientName->setToolTip(QStringLiteral("Enter Patient Name"));
    TxtAge = named<QLineEdit>(mainframe, "TxtAge");
    TxtAge->setToolTip(QStringLiteral("Enter Patient Age"));
    Txtsex = named<QLineEdit>(mainframe, "Txtsex");
    Txtsex->setToolTip(QStringLiteral("Enter Patient Sex"));
    txtRefDoctor = named<QLineEdit>(mainframe, "txtRefDoctor");
    txtRefDoctor->setToolTip(QStringLiteral("Enter the Doctor Name"));
    TxtLabInchargeID = named<QLineEdit>(mainframe, "TxtLabInchargeID");
    TxtLabIncharge = named<QLineEdit>(mainframe, "TxtLabIncharge");
    cmdLabIncharge = ui::commandButton(mainframe, QStringLiteral("cmdLabIncharge"), QStringLiteral("..."));
    auto* invoiceRow = new QHBoxLayout;
    invoiceRow->addWidget(TxtInvNo);
    invoiceRow->addWidget(CmdSearchDoctor);
    auto* inchargeRow = new QHBoxLayout;
    inchargeRow->addWidget(TxtLabInchargeID);
    inchargeRow->addWidget(TxtLabIncharge);
    inchargeRow->addWidget(cmdLabIncharge);
    head.add(QStringLiteral("Result No"), TxtEntryNo);
    head.add(QStringLiteral("Result Dt"), DtpEntryDate);
    head.add(QStringLiteral("Invoice No"), invoiceRow);
    head.add(QStringLiteral("Invoice Dt"), DtpInvDate);
    head.add(QStringLiteral("Name of Patient"), TxtPatientName, 2);
    head.add(QStringLiteral("A&ge"), TxtAge);
    head.add(QStringLiteral("&Sex"), Txtsex);
    head.add(QStringLiteral(" Doctor Name"), txtRefDoctor);
    // A row of widgets: Alt+P goes to the code, its first box.
    head.add(QStringLiteral("&Pathologist"), inchargeRow, 3);

    chkOtherLab = named<QCheckBox>(mainframe, "chkOtherLab");
    chkOtherLab->setText(QStringLiteral("&Other Lab"));
    fraOtherlab = ui::groupBox(mainframe, QStringLiteral("fraOtherlab"), QString());
    ui::FieldRows other(*fraOtherlab, 3);
    txtLabName = named<QLineEdit>(fraOtherlab, "txtLabName");
    dtSentDate = named<QDateTimeEdit>(fraOtherlab, "dtSentDate");
    dtpResultDate = named<QDateTimeEdit>(fraOtherlab, "dtpResultDate");
    for (QDateTimeEdit* d : {dtSentDate, dtpResultDate}) {
        d->setDisplayFormat(QStringLiteral("dd/MM/yyyy h:mm:ss AP"));
        d->setDateTime(QDateTime::currentDateTime());
    }
    other.add(QStringLiteral("Lab Name"), txtLabName);
    other.add(QStringLiteral("Test Sent Date"), dtSentDate);
    other.add(QStringLiteral("Result Date/Time"), dtpResultDate);
    fraOtherlab->setEnabled(false);
    inside->addWidget(chkOtherLab);
    inside->addWidget(fraOtherlab);

    // Cells are addressed by column constants such as TTest and TLineNo, so the order of these
    // headers and the constants must change together.
    FpsTest = grid(mainframe, "FpsTest",
                   {"Select", "Mod", "Test ", "Test Name", "Sample No", "Sample", "Modval", "remarks",
                    "invoice_dtl_lines"});
    // Hidden columns still carry data: TLineNo holds the invoice line number that each result row
    // of the test takes over.
    for (int c : {TMod, TModval, TLineNo})
        FpsTest->setColumnHidden(c, true);
    inside->addWidget(FpsTest);

    auto* entryRow = new QHBoxLayout;
    inside->addLayout(entryRow);
    LblTestCode = new QLabel(QStringLiteral("Test Code"), mainframe);
    LblTestCode->setObjectName(QStringLiteral("LblTestCode"));
    TxtTestCode = named<QLineEdit>(mainframe, "TxtTestCode");
    LblTestName = new QLabel(QStringLiteral("Test Name"), mainframe);
    LblTestName->setObjectName(QStringLiteral("LblTestName"));
    TxtTestName = named<QLineEdit>(mainframe, "TxtTestName");
    Label1 = new QLabel(QStringLiteral("Sample No"), mainframe);
    Label1->setObjectName(QStringLiteral("Label1"));
    TxtSampleNo = named<QLineEdit>(mainframe, "TxtSampleNo");
    txtsample = named<QLineEdit>(mainframe, "txtsample");
    for (QLineEdit* box : {TxtTestCode, TxtTestName, TxtSampleNo, txtsample})
        box->setReadOnly(true);
    for (QWidget* w : std::initializer_list<QWidget*>{LblTestCode, TxtTestCode, LblTestName, TxtTestName, Label1,
                                                      TxtSampleNo, txtsample})
        entryRow->addWidget(w);

    FraNumeric = ui::groupBox(mainframe, QStringLiteral("FraNumeric"), QStringLiteral("Numeric"));
    auto* numeric = new QFormLayout(FraNumeric);
    TxtResult = named<QLineEdit>(FraNumeric, "TxtResult");
    // Digits, one full stop and a leading minus.
    TxtResult->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("-?[0-9,]*\\.?[0-9]*")), TxtResult));
    numeric->addRow(QStringLiteral("Test Value"), TxtResult);
    FraText = ui::groupBox(mainframe, QStringLiteral("FraText"), QStringLiteral("Press F8 to Save the Text "));
    auto* textLayout = new QVBoxLayout(FraText);
    TxtText = named<QPlainTextEdit>(FraText, "TxtText");
    textLayout->addWidget(TxtText);
    // Holds the control built for a multi-property or table test. It has no layout; addControl
    // places the control and sets the size by hand.
    propertyHost_ = named<QWidget>(mainframe, "PropertyHost");
    inside->addWidget(FraNumeric);
    inside->addWidget(FraText);
    inside->addWidget(propertyHost_);
    // The panels stay hidden until FetchTestDataType opens the one a test needs.
    FraNumeric->hide();
    FraText->hide();

    fpsFinal = grid(mainframe, "fpsFinal",
                    {"Mod", "Test ", "Result", "Property", "Modval", "SampleNo", "Test Name", "Property Name",
                     "Normal Value", "InvoiceLineNo"});
    // These columns are the keys and marks of a row: entered() saves a row only when FModval is 1
    // and takes property, sample and invoice line from the hidden cells.
    for (int c : {FMod, FProperty, FModval, FSampleNo, FLineNo})
        fpsFinal->setColumnHidden(c, true);
    // The triggers apply to the whole grid; setCell narrows editing to the result column through
    // the item flags.
    fpsFinal->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    inside->addWidget(fpsFinal);
    // The five RefField columns must stay side by side, and so must the row header and the five
    // column headers after it: they are reached by adding an offset to GRef1, GRowHeader or
    // GHeader1.
    fpsTable = grid(mainframe, "fpsTable",
                    {"TestCode", "RefField1", "RefField2", "RefField3", "RefField4", "RefField5", "PropertyCode",
                     "InvoiceLineNo", "NormalValue", "SampleNo", "resultalue", "rowdr", "colHdr1", "colhdr2",
                     "colhdr3", "colhdr4", "colhdr5", "gblHeader"});
    fpsTable->hide();  // shown by the table-test entry
    inside->addWidget(fpsTable);

    auto* commands = new QHBoxLayout;
    layout->addLayout(commands);
    btnNew = ui::commandButton(this, QStringLiteral("btnNew"), QStringLiteral("&New"), QStringLiteral("Click here To New"));
    btnSearch = ui::commandButton(this, QStringLiteral("btnSearch"), QStringLiteral("Sea&rch"),
                                  QStringLiteral("Click Here to Search The Result Entry Details"));
    btnSave = ui::commandButton(this, QStringLiteral("btnSave"), QStringLiteral("&Save"),
                                QStringLiteral("Click Here to Save/Update Information"));
    btnDelete = ui::commandButton(this, QStringLiteral("btnDelete"), QStringLiteral("&Delete"),
                                  QStringLiteral("Click here To Delete the Result Entry"));
    btnPreview = ui::commandButton(this, QStringLiteral("btnPreview"), QStringLiteral("&Preview"),
                                   QStringLiteral("Click Here To Preview"));
    btnExit = ui::commandButton(this, QStringLiteral("btnExit"), QStringLiteral("&Close"),
                                QStringLiteral("Click Here To Close The Window"));
    cmdSendSMS = ui::commandButton(this, QStringLiteral("cmdSendSMS"), QStringLiteral("S&MS"),
                                   QStringLiteral("Click here to Send SMS"));
    cmdSendEmail = ui::commandButton(this, QStringLiteral("cmdSendEmail"), QStringLiteral("&Email"),
                                     QStringLiteral("Click here to Send Email"));
    for (QPushButton* b : {btnNew, btnSearch, btnSave, btnDelete, btnPreview, btnExit, cmdSendSMS, cmdSendEmail})
        commands->addWidget(b);
    layout->addWidget(ui::keyStatusBar(this, {Qt::Key_F3, Qt::Key_F4, Qt::Key_F7, Qt::Key_F10, Qt::Key_F11}));
    connect(btnNew, &QPushButton::clicked, this, &frmResultEntry::btnNew_Click);
    connect(btnSave, &QPushButton::clicked, this, &frmResultEntry::btnSave_Click);
    connect(btnDelete, &QPushButton::clicked, this, &frmResultEntry::btnDelete_Click);
    connect(btnSearch, &QPushButton::clicked, this, &frmResultEntry::btnSearch_Click);
    connect(btnPreview, &QPushButton::clicked, this, &frmResultEntry::btnPreview_Click);
    connect(btnExit, &QPushButton::clicked, this, &frmResultEntry::btnExit_Click);
    connect(CmdSearchDoctor, &QPushButton::clicked, this, &frmResultEntry::CmdSearchDoctor_Click);
    connect(chkOtherLab, &QCheckBox::clicked, this, &frmResultEntry::chkOtherLab_Click);
    connect(cmdSendSMS, &QPushButton::clicked, this, &frmResultEntry::cmdSendSMS_Click);
    connect(cmdSendEmail, &QPushButton::clicked, this, &frmResultEntry::cmdSendEmail_Click);
    // itemChanged comes for any change of any cell, text included, so only the tick column is
    // passed on, and only for items that can be ticked.
    connect(FpsTest, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        if (item->column() == TSelect && (item->flags() & Qt::ItemIsUserCheckable))
            FpsTest_ButtonClicked(item->row(), item->column());
    });
    // Code that writes a result without blocking signals relies on this to mark the row for
    // saving. Code that blocks them has to set FModval itself. Writing the mark raises the signal
    // again, but for another column, so it ends there.
    connect(fpsFinal, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        // A value changed in the grid is saved with the entry.
        if (item->column() == FResult && cell(*fpsFinal, item->row(), FModval) != QLatin1String("1"))
            setCell(*fpsFinal, item->row(), FModval, QStringLiteral("1"));
    });
    // Lets eventFilter see the grid gain the focus, which is what closes an open value panel.
    FpsTest->installEventFilter(this);

    Form_Load();
    ui::limitToColumn(*TxtLabIncharge, QStringLiteral("lab_ResultEntry"), QStringLiteral("LabInchargeName"));
    // The code has no master to name it: the name is typed once, and the next entries
    // start with it.
    TxtLabIncharge->setPlaceholderText(QStringLiteral("Pathologist's name"));
    // A value typed goes to its grid line, stored as the line's value.
    ui::limitToColumns(QStringLiteral("lab_ResultEntryDtl"), {{TxtResult, "ValueEntered"}, {TxtText, "ValueEntered"}});
    // The invoice number finds the invoice, whose patient and doctor are shown; the outside
    // laboratory's name is only shown.
    ui::markNotStored({TxtInvNo, TxtPatientName, TxtAge, Txtsex, txtRefDoctor, TxtLabInchargeID, txtLabName});
}

// ---- start, clearing and locking ----

void frmResultEntry::Form_Load() {
    Handle(FormName, QStringLiteral("Form_Load"), OnFailure::LogOnly, [this] {
        fpsFinal->setRowCount(0);
        FpsTest->setRowCount(1);
        fpsTable->setRowCount(1);
        const auto& ctx = loginContext();
        caption_ = Caption + QStringLiteral(" - ") + QString::number(ctx.CompanyCode).toUpper() + QStringLiteral(" [") +
                   QString::number(ctx.YearCode) + QLatin1Char(']');
        setWindowTitle(caption_);
        // No mode yet: the first pick of an invoice then starts a new entry by itself.
        mStrButton = std::nullopt;
        TxtEntryNo->setText(QString::number(Take_SerialKey(ResultSeries)));  // shown only; the save takes its own
        // Deleting and printing need a saved entry; Edit enables both once one is shown.
        btnDelete->setEnabled(false);
        btnPreview->setEnabled(false);
        runtime::Record_Action(FormName, runtime::RightAccess);
    });
}

// Empties each line edit of the form, the entry number and pathologist included, so a caller fills
// those only after this call.
void frmResultEntry::ClearAllControls() {
    for (QLineEdit* box : findChildren<QLineEdit*>()) {
        if (box->parent() && qobject_cast<QAbstractSpinBox*>(box->parent()))
            continue;  // the date pickers' own boxes
        box->clear();
    }
    TxtText->clear();
    chkOtherLab->setChecked(false);
}

// Closes the value panels and removes the run-time controls whichever way it is called; the
// argument decides only whether mainframe accepts input. The command buttons are outside mainframe
// and keep working. Edit uses this to close the panels and then enables mainframe again.
void frmResultEntry::LockAllControls(bool lock) {
    FraNumeric->hide();
    FraText->hide();
    mainframe->setEnabled(!lock);
    removePropertyObject();
    removeTableObject();
}

// Going to no rows first discards the old cells; setting one row alone would keep the first row's
// contents. The blank row left over is the one the fill methods use before they insert another.
void frmResultEntry::ClearGrid() {
    for (QTableWidget* g : {fpsFinal, FpsTest, fpsTable}) {
        g->setRowCount(0);
        g->setRowCount(1);
    }
}

// The same for the table rows alone, for a change of invoice.
void frmResultEntry::ClearGTTestGrid() {
    fpsTable->setRowCount(0);
    fpsTable->setRowCount(1);
}

void frmResultEntry::removePropertyObject() {
    // Removal may come from inside the control's own key press (its Click): the control
    // goes once that press is over.
    for (QWidget* w : propertyHost_->findChildren<QWidget*>(QStringLiteral("PropertyObject"), Qt::FindDirectChildrenOnly)) {
        w->hide();
        // Taken off the host at once, so that a later search by name cannot meet the old control
        // while its deletion is pending.
        w->setParent(nullptr);
        w->deleteLater();
    }
    mPropertyObject = nullptr;
}

void frmResultEntry::removeTableObject() {
    // Table controls have a name of their own, so removing one kind leaves the other alone.
    for (QWidget* w : propertyHost_->findChildren<QWidget*>(QStringLiteral("PropertyObject1"), Qt::FindDirectChildrenOnly)) {
        w->hide();
        w->setParent(nullptr);
        w->deleteLater();
    }
    mTableObject = nullptr;
}

// ---- the grids' cells ----

QString frmResultEntry::cell(const QTableWidget& grid, int row, int column) const {
    // A cell never written has no item and reads as empty text; callers need not tell the two
    // apart.
    const QTableWidgetItem* item = grid.item(row, column);
    return item ? item->text() : QString();
}

// Creates the item at its first use. In fpsFinal only the result cell gets the editable flag, so a
// double click cannot alter the keys beside it. Each write raises itemChanged unless the caller
// has blocked the grid's signals.
void frmResultEntry::setCell(QTableWidget& grid, int row, int column, const QString& text) {
    QTableWidgetItem* item = grid.item(row, column);
    if (!item) {
        item = new QTableWidgetItem;
        grid.setItem(row, column, item);
    }
    if (&grid == fpsFinal)
        item->setFlags(column == FResult ? item->flags() | Qt::ItemIsEditable : item->flags() & ~Qt::ItemIsEditable);
    item->setText(text);
}

// Gives the number of rows up to the last one with a key, not the number of filled rows: with keys
// in rows 0 and 2 and a blank row 1 the answer is 3. Loops that use it as their limit can
// therefore meet blank rows. A grid with nothing but its blank row gives 0.
int frmResultEntry::dataRows(const QTableWidget& grid, int keyColumn) const {
    int last = 0;
    for (int row = 0; row < grid.rowCount(); ++row)
        if (!cell(grid, row, keyColumn).trimmed().isEmpty())
            last = row + 1;
    return last;
}

// ---- the commands ----

void frmResultEntry::btnNew_Click() {
    Handle(FormName, QStringLiteral("btnNew_Click"), OnFailure::LogOnly, [this] {
        // Contact, invoice year and removed tests belong to the entry shown before and must not
        // pass to the new one.
        mobileNo_.clear();
        mlngPatientID = 0;
        invoiceYear_ = 0;
        removedTests_.clear();
        // The mode has to be set before the pick at the end of this method.
        mStrButton = masters::DocumentMode::Add;
        btnSave->setText(QStringLiteral("&Save"));
        fpsFinal->setEnabled(true);
        btnDelete->setEnabled(false);
        btnPreview->setEnabled(false);
        chkOtherLab->setChecked(false);
        TxtInvNo->setEnabled(true);
        CmdSearchDoctor->setEnabled(true);
        // Comes before the number and the pathologist are filled in, since it empties those boxes
        // too.
        ClearAllControls();
        ClearGrid();
        ClearGTTestGrid();
        DtpEntryDate->setDate(QDate::currentDate());
        LockAllControls(false);
        // A proposal for the eye only: entered() sends 0 for a new entry, and the number it gets
        // when saved replaces this one.
        TxtEntryNo->setText(QString::number(proposedEntryNo()));
        DtpEntryDate->setEnabled(false);
        DtpInvDate->setEnabled(false);
        // The pathologist of the last entry, named, rather than the bare default code
        // "199" with an empty name to be typed at every entry.
        const Pathologist pathologist = lastPathologist();
        TxtLabInchargeID->setText(QString::number(pathologist.id));
        TxtLabIncharge->setText(pathologist.name);
    });
    // Counts on the Add mode set above. With no mode, CmdSearchDoctor_Click would call New again.
    CmdSearchDoctor_Click();
}

void frmResultEntry::enterResultsOf(qint32 invoiceNo) {
    // Set just for the length of New, whose pick step reads it in FetchInvoice. Putting it back to
    // 0 makes the next pick open the picker again.
    carriedInvoice_ = invoiceNo;
    btnNew_Click();
    carriedInvoice_ = 0;
}

void frmResultEntry::CmdSearchDoctor_Click() {
    // Nothing being entered yet (the window just opened): the pick starts a new entry, as
    // New would, rather than doing nothing.
    if (!mStrButton) {
        // New ends by calling this method again in Add mode, so the pick is already done when it
        // returns.
        btnNew_Click();
        return;
    }
    Handle(FormName, QStringLiteral("CmdSearchDoctor_Click"), OnFailure::LogOnly, [this] {
        FetchInvoice();
        // Runs after FetchInvoice because the list of tests needs the invoice year that step has
        // set. Without a number there is nothing to list.
        if (!TxtInvNo->text().trimmed().isEmpty())
            FetchInvoiceDetail(TxtInvNo->text());
    });
}

void frmResultEntry::FetchInvoice() {
    // An invoice is picked only while an entry is being made or changed.
    if (mStrButton != masters::DocumentMode::Add && mStrButton != masters::DocumentMode::Change)
        return;
    // The box is disabled for a saved entry, which stays with its invoice.
    if (!TxtInvNo->isEnabled())
        return;
    // Results typed for one invoice must not be saved under another.
    const bool hasResults = dataRows(*fpsFinal, FTest) > 0 || dataRows(*fpsTable, 0) > 0;
    // No is the preselected answer, so a stray Enter keeps the typed results.
    if (hasResults &&
        Messages::show(QStringLiteral("The results entered for this invoice will be cleared. Pick another invoice?"),
                       caption_, Messages::Icon::Question, Messages::Buttons::YesNo, Messages::Answer::No) !=
            Messages::Answer::Yes)
        return;
    // Kept to see afterwards whether the pick really changed the invoice.
    const QString before = TxtInvNo->text();
    const qint16 yearBefore = invoiceYear_;
    const std::optional<InvoiceForResults> carried =
        carriedInvoice_ > 0 ? invoiceForResults(carriedInvoice_) : std::nullopt;
    // A carried invoice fills the same hand-over record as the picker, so the code below treats
    // both alike. When it has no test left without a result, the picker opens instead.
    if (carried && !testsAwaitingResults(carried->InvoiceNo, carried->YearCode).isEmpty()) {
        LabPick& taken = labPick();
        taken.InvoiceNo = QString::number(carried->InvoiceNo);
        taken.InvoiceDate = carried->InvoiceDate;
        taken.PatientName = carried->PatientName;
        taken.PatientAge = carried->PatientAge;
        taken.PatientSex = carried->PatientSex;
        taken.DoctorName = carried->DoctorName;
        taken.MobileNo = carried->MobileNo;
        taken.YearCode = carried->YearCode;
    } else {
        std::unique_ptr<LabPickDialog> picker = frmResultEnt(this);
        ui::Modal::exec(*picker);
    }
    const LabPick& pick = labPick();
    TxtInvNo->setText(pick.InvoiceNo);
    // A pick without a date leaves the date box as it is, because a date box cannot show an empty
    // date.
    if (pick.InvoiceDate.isValid())
        DtpInvDate->setDate(pick.InvoiceDate);
    TxtPatientName->setText(pick.PatientName);
    TxtAge->setText(pick.PatientAge);
    Txtsex->setText(pick.PatientSex);
    txtRefDoctor->setText(pick.DoctorName);
    mobileNo_ = pick.MobileNo;
    invoiceYear_ = pick.YearCode;
    // Number and year together name an invoice: number 15 of another year is another invoice. On a
    // change the grids and the open test are cleared, so that no row keeps the line number of the
    // earlier invoice.
    if (TxtInvNo->text() != before || invoiceYear_ != yearBefore) {
        fpsFinal->setRowCount(0);
        fpsFinal->setRowCount(1);
        ClearGTTestGrid();
        FpsTest->setRowCount(0);
        FpsTest->setRowCount(1);
        TxtTestCode->clear();
        TxtTestName->clear();
        FraNumeric->hide();
        FraText->hide();
    }
}

void frmResultEntry::FetchInvoiceDetail(const QString& invoiceText) {
    Handle(FormName, QStringLiteral("FetchInvoiceDetail"), OnFailure::LogOnly, [&] {
        const QVector<InvoiceTest> tests = testsAwaitingResults(ui::leadingWholeNumber(invoiceText), invoiceYear_);
        // With nothing left to enter, the invoice boxes are emptied and the focus goes back to the
        // number for another try.
        if (tests.isEmpty()) {
            for (QLineEdit* box : {TxtInvNo, TxtPatientName, TxtAge, txtRefDoctor})
                box->clear();
            if (TxtInvNo->isEnabled())
                TxtInvNo->setFocus();
            return;
        }
        DisplayTest(tests);
        if (mStrButton == masters::DocumentMode::Add) {
            FpsTest->setEnabled(true);
            // The first test becomes current in the name column, one of the two from which Enter
            // opens a test.
            FpsTest->setCurrentCell(0, TTestName);
            FpsTest->setFocus();
        }
    });
}

void frmResultEntry::DisplayTest(const QVector<InvoiceTest>& tests) {
    // Blocked because setting the ticks would otherwise run FpsTest_ButtonClicked for each row.
    const QSignalBlocker block(FpsTest);
    FpsTest->setRowCount(0);
    FpsTest->setRowCount(1);
    for (const InvoiceTest& t : tests) {
        // The last row is used when it is still blank, so the first test takes the blank row made
        // above and each later one gets a row of its own.
        int row = FpsTest->rowCount() - 1;
        if (!cell(*FpsTest, row, TTestName).trimmed().isEmpty()) {
            FpsTest->insertRow(FpsTest->rowCount());
            row = FpsTest->rowCount() - 1;
        }
        auto* select = new QTableWidgetItem;
        select->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        select->setCheckState(Qt::Checked);
        select->setText(QStringLiteral("1"));
        FpsTest->setItem(row, TSelect, select);
        setCell(*FpsTest, row, TTest, QString::number(t.Testcode));
        setCell(*FpsTest, row, TTestName, t.TestName);
        setCell(*FpsTest, row, TSampleNo, QString::number(t.SampleNo));
        setCell(*FpsTest, row, TSample, t.SampleName);
        setCell(*FpsTest, row, TLineNo, QString::number(t.InvoiceLineNo));
        // For a new entry the cell stays empty, and an empty remark leaves the stored one alone
        // when saved. For a saved entry the remarks must be shown, since an update writes all of
        // them back and an empty cell would erase the stored text.
        if (mStrButton != masters::DocumentMode::Add)
            setCell(*FpsTest, row, TRemarks, t.remarks);
        if ((row + 1) % 2 == 0)
            for (int c = 0; c < TestColumns; ++c)
                if (QTableWidgetItem* item = FpsTest->item(row, c))
                    item->setBackground(EvenRowShade);
    }
}

// Builds the document to save from the boxes and grids, without checking or writing anything.
// ValidateRecord runs before it.
ResultEntry frmResultEntry::entered() const {
    ResultEntry e;
    // The number box also shows a proposal for a new entry; sending 0 outside Change mode keeps
    // that from being taken for a saved number.
    e.EntryNo = mStrButton == masters::DocumentMode::Change ? ui::leadingWholeNumber(TxtEntryNo->text()) : 0;
    // The stamp goes along only for a saved entry, where the update compares it with what is
    // stored by then.
    if (e.EntryNo > 0)
        e.shownStamp = shownStamp_;
    e.EntryDate = DtpEntryDate->date();
    e.InvoiceNo = ui::leadingWholeNumber(TxtInvNo->text().trimmed());
    e.InvoiceYearCode = invoiceYear_;
    e.LabInchargeID = ui::leadingWholeNumber(TxtLabInchargeID->text());
    e.LabInchargeName = TxtLabIncharge->text().trimmed();
    for (int row = 0; row < FpsTest->rowCount(); ++row) {
        // A blank row gives no code above 0 and is left out.
        const qint32 code = ui::leadingWholeNumber(cell(*FpsTest, row, TTest));
        if (code > 0)
            e.remarks.append({code, cell(*FpsTest, row, TRemarks)});
    }
    const int rows = dataRows(*fpsFinal, FTest);
    for (int row = 0; row < rows; ++row) {
        // Only marked rows are saved. Edit marks each row it finds for a saved entry, so an update
        // receives the untouched lines as well as the changed ones.
        if (cell(*fpsFinal, row, FModval).trimmed() != QLatin1String("1"))
            continue;
        ResultLine l;
        l.InvoiceLineNo = ui::leadingWholeNumber(cell(*fpsFinal, row, FLineNo));
        l.Testcode = ui::leadingWholeNumber(cell(*fpsFinal, row, FTest));
        l.SampleNo = ui::leadingWholeNumber(cell(*fpsFinal, row, FSampleNo));
        l.PropertyNo = ui::leadingWholeNumber(cell(*fpsFinal, row, FProperty));
        l.ValueEntered = cell(*fpsFinal, row, FResult);
        // The number follows the grid row and not the count of saved lines: with rows 1 and 3
        // marked, the lines get 1 and 3.
        l.SlNo = row + 1;
        l.Remarkss = cell(*fpsFinal, row, FNormal);
        e.lines.append(l);
    }
    e.tableRows = UpdateGTTest();
    e.removedTests = removedTests_;
    return e;
}

bool frmResultEntry::ValidateRecord() {
    // Rows of both result grids count together, so an entry with table rows alone also has
    // something to save.
    const EntryCheck check = checkEntry(TxtInvNo->text(), dataRows(*fpsFinal, FTest) + dataRows(*fpsTable, 0));
    if (check.message.isEmpty())
        return true;
    Messages::show(check.message, caption_, Messages::Icon::Information);
    // The check names the control by its object name; a name that matches nothing just leaves the
    // focus where it is.
    if (QWidget* field = findChild<QWidget*>(check.field))
        field->setFocus();
    return false;
}

// Only a negative number fails.
bool frmResultEntry::ValidateGTTest() const { return ui::leadingWholeNumber(TxtEntryNo->text()) >= 0; }

void frmResultEntry::showSaved(qint32 entryNo) {
    // Reads the entry back from the database, which also brings the stamp of its stored state.
    // displayRecords leaves the form open for changes, so the lock has to come after it. When the
    // entry is not found the form stays as it was.
    if (std::optional<SavedEntry> saved = fetchResultEntry(entryNo)) {
        displayRecords(*saved);
        LockAllControls(true);
    }
}

// The records save through the one save path of a window: true when nothing was saved (a
// refusal told and its field focused, or a failure logged and told).
bool frmResultEntry::refusedSave(const std::function<void()>& save) {
    const std::optional<masters::SaveResult> result = runLabDocumentSave(
        *this, FormName, QStringLiteral("btnSave_Click"),
        [&] {
            // A refusal or failure arrives as an exception, so reaching the next line means saved.
            // The plain false of updateResultEntry is not seen here; the caller catches it in a
            // variable of its own.
            save();
            return masters::SaveResult::saved();
        },
        masters::Notice::Title::Caption, Messages::Icon::Critical);
    return !result || !result->isSaved();
}

// Asks, validates, checks the right and then saves or updates by the mode. The local flag passed
// decides what follows: when it is true and no error stopped the handler, New is started; a
// refused save sets it back to false so that the typed entry stays.
void frmResultEntry::btnSave_Click() {
    bool passed = false;
    const bool done = Handle(FormName, QStringLiteral("btnSave_Click"), OnFailure::Tell, [&] {
        const bool adding = mStrButton == masters::DocumentMode::Add;
        const bool editing = mStrButton == masters::DocumentMode::Change;
        if (adding || editing) {
            const QString question = adding ? QStringLiteral("Save Y/N  ? ") : QStringLiteral("Update Y/N  ? ");
            if (Messages::show(question, caption_, Messages::Icon::Question, Messages::Buttons::YesNo) !=
                Messages::Answer::Yes)
                return;
        }
        if (!ValidateRecord())
            return;
        passed = true;
        if (adding) {
            if (!runtime::Get_UserRights(FormName, runtime::RightSave)) {
                Messages::show(QStringLiteral("Access Deneid"), caption_, Messages::Icon::Critical);
                return;
            }
            // Not const, because saveNewResultEntry writes the number it took into the entry.
            ResultEntry entry = entered();
            if (refusedSave([&] { saveNewResultEntry(entry); })) {
                passed = false;  // the entry stays on the form
                return;
            }
            // Must come before the print question: printEntry reads the entry number from this
            // box, which until now held only the proposal.
            TxtEntryNo->setText(QString::number(entry.EntryNo));
            Messages::show(QStringLiteral("Saved Sucessfully"), caption_, Messages::Icon::Information);
            if (Messages::show(QStringLiteral("Do You Want to Print"), {}, Messages::Icon::Question,
                               Messages::Buttons::YesNo) == Messages::Answer::Yes)
                btnPreview_Click();
            runtime::Record_Action(FormName, runtime::RightSave);
            mstrInputType.clear();
            mStrButton = std::nullopt;
            showSaved(entry.EntryNo);
        } else if (editing) {
            if (runtime::Get_UserRights(FormName, runtime::RightUpdate)) {
                const ResultEntry entry = entered();
                // Becomes false when the entry is no longer active; that is told apart from a
                // refusal, which refusedSave reports itself.
                bool found = true;
                if (refusedSave([&] { found = updateResultEntry(entry); })) {
                    passed = false;  // the entry stays on the form
                    return;
                }
                if (!found) {
                    // Withdrawn at another counter meanwhile: nothing of it is left to update.
                    Messages::show(QStringLiteral("Record not found"), loginContext().MsgTitle,
                                   Messages::Icon::Information);
                    return;
                }
                // The removals are stored now; kept any longer, they would be sent again with the
                // next update.
                removedTests_.clear();
                Messages::show(QStringLiteral("Updated Sucessfully"), caption_, Messages::Icon::Information);
                runtime::Record_Action(FormName, runtime::RightUpdate);
                showSaved(entry.EntryNo);
            } else {
                Messages::show(QStringLiteral("Access Deneid"), caption_, Messages::Icon::Critical);
            }
            LockAllControls(true);
            FraText->hide();
            // Makes the next focus on the tests grid count as the first one, which leaves its
            // current cell alone.
            status = 0;
        }
    });
    // A failed save keeps the entry on the form; anything else starts a new one.
    if (done && passed)
        btnNew_Click();
}

void frmResultEntry::btnDelete_Click() {
    Handle(FormName, QStringLiteral("btnDelete_Click"), OnFailure::Tell, [this] {
        if (!runtime::Get_UserRights(FormName, runtime::RightDelete)) {
            Messages::show(QStringLiteral("Access Deneid"), caption_, Messages::Icon::Critical);
            return;
        }
        mStrButton = std::nullopt;
        if (Messages::show(QStringLiteral("Delete Y/N  ? "), caption_, Messages::Icon::Question,
                           Messages::Buttons::YesNo, Messages::Answer::No) != Messages::Answer::Yes)
            return;
        // The date shown on the form is handed over as the day of the change.
        if (deleteResultEntry(ui::leadingWholeNumber(TxtEntryNo->text().trimmed()), DtpEntryDate->date())) {
            Messages::show(QStringLiteral("Deleted Sucessfully"), caption_, Messages::Icon::Information);
            runtime::Record_Action(FormName, runtime::RightDelete);
        } else {
            // Withdrawn at another counter first, or never saved: nothing was removed.
            Messages::show(QStringLiteral("Record not found"), loginContext().MsgTitle, Messages::Icon::Information);
        }
        ClearAllControls();
        ClearGrid();
        LockAllControls(true);
        // After a withdrawal the highest-numbered active entry is shown in place of the old one,
        // which also puts the form in Change mode. With none left the form stays empty and locked.
        const qint32 latest = latestActiveEntry();
        if (latest > 0)
            showSaved(latest);
    });
}

void frmResultEntry::btnSearch_Click() {
    Handle(FormName, QStringLiteral("btnSearch_Click"), OnFailure::LogOnly, [this] {
        std::unique_ptr<LabPickDialog> search = frmResultSearch(this);
        ui::Modal::exec(*search);
        // The search dialog answers through the shared pick record; this step turns it into the
        // shown entry.
        FetchResultSearch();
        FpsTest->setFocus();
        // A saved entry's header has neither mobile number nor patient code, so both are read from
        // its invoice. That needs the invoice number and year the step before has put on the form.
        RestoreCustMobileNo();
    });
}

void frmResultEntry::FetchResultSearch() {
    const LabPick& pick = labPick();
    // An empty number means that no entry was chosen.
    if (pick.EntryNo.trimmed().isEmpty())
        return;
    // The date comes as text. When it cannot be read as day, month and year, the entry is looked
    // up by its number alone.
    const QDate date = QDate::fromString(pick.EntryDate, QStringLiteral("dd/MM/yyyy"));
    std::optional<SavedEntry> saved =
        fetchResultEntry(ui::leadingWholeNumber(pick.EntryNo), date.isValid() ? std::optional<QDate>(date) : std::nullopt);
    if (saved)
        displayRecords(*saved);
}

// Puts a saved entry on the form and leaves it in Change mode. The order matters: the invoice year
// is set and the grids are cleared before they are filled, the mode is set before the tests are
// listed, and Edit comes last because it marks the rows already loaded.
void frmResultEntry::displayRecords(const SavedEntry& e) {
    TxtEntryNo->setText(QString::number(e.EntryNo));
    DtpEntryDate->setDate(e.EntryDate);
    TxtInvNo->setText(QString::number(e.InvoiceNo));
    if (e.InvoiceDate.isValid())
        DtpInvDate->setDate(e.InvoiceDate);
    TxtPatientName->setText(e.PatientName);
    TxtAge->setText(e.PatientAge);
    Txtsex->setText(e.PatientSex);
    txtRefDoctor->setText(e.DoctorName);
    TxtLabInchargeID->setText(QString::number(e.LabInchargeID));
    TxtLabIncharge->setText(e.LabInchargeName);
    invoiceYear_ = e.InvoiceYearCode;
    // entered() sends this back with an update, which is refused if the stored entry differs by
    // then.
    shownStamp_ = e.stamp;
    removedTests_.clear();
    // LoadTableData adds to what fpsTable holds, so the rows of the entry shown before have to go
    // first.
    ClearGrid();
    mStrButton = masters::DocumentMode::Change;  // the tests grid shows the remarks of a saved entry
    DisplayTest(testsOfEntry(e));
    DisplayGridDetails(linesOfEntry(e.EntryNo));
    LoadTableData(e.EntryNo);
    Edit();
}

void frmResultEntry::DisplayGridDetails(const QVector<SavedLine>& lines) {
    // Loading is not a change by the user, so the marking handler is kept out of it; Edit sets the
    // marks afterwards.
    const QSignalBlocker block(fpsFinal);
    fpsFinal->setRowCount(0);
    for (const SavedLine& s : lines) {
        int row = fpsFinal->rowCount() - 1;
        if (row < 0 || !cell(*fpsFinal, row, FTest).trimmed().isEmpty()) {
            fpsFinal->insertRow(fpsFinal->rowCount());
            row = fpsFinal->rowCount() - 1;
        }
        setCell(*fpsFinal, row, FTest, QString::number(s.line.Testcode));
        setCell(*fpsFinal, row, FResult, s.line.ValueEntered);
        setCell(*fpsFinal, row, FProperty, QString::number(s.line.PropertyNo));
        setCell(*fpsFinal, row, FTestName, s.TestName);
        setCell(*fpsFinal, row, FPropertyName, s.PropertyName);
        setCell(*fpsFinal, row, FSampleNo, QString::number(s.line.SampleNo));
        setCell(*fpsFinal, row, FLineNo, QString::number(s.line.InvoiceLineNo));
        setCell(*fpsFinal, row, FNormal, s.line.Remarkss);
    }
    fpsFinal->setEnabled(mStrButton == masters::DocumentMode::Change || mStrButton == masters::DocumentMode::Add);
}

void frmResultEntry::Edit() {
    mStrButton = masters::DocumentMode::Change;
    btnSave->setText(QStringLiteral("&Update"));
    btnDelete->setEnabled(true);
    btnPreview->setEnabled(true);
    // Used here to close open value panels. It also disables mainframe, which is why that is
    // enabled again below.
    LockAllControls(true);
    cmdLabIncharge->setEnabled(true);
    mainframe->setEnabled(true);
    FpsTest->setEnabled(true);
    fpsFinal->setEnabled(true);
    // A saved entry keeps its invoice: neither the search button nor the number box can be used.
    CmdSearchDoctor->setEnabled(false);
    TxtInvNo->setEnabled(false);
    const QSignalBlocker block(fpsFinal);
    // Marks each loaded row, because entered() leaves out unmarked ones and the update would then
    // get an incomplete set of lines.
    for (int row = 0; row < dataRows(*fpsFinal, FTest); ++row)
        setCell(*fpsFinal, row, FModval, QStringLiteral("1"));
    FpsTest->setFocus();
    // With no current row (-1) the first row is taken.
    FpsTest->setCurrentCell(std::max(0, FpsTest->currentRow()), TTestName);
    TxtText->setReadOnly(false);
    TxtResult->setReadOnly(false);
}

void frmResultEntry::RestoreCustMobileNo() {
    Handle(FormName, QStringLiteral("RestoreCustMobileNo"), OnFailure::LogOnly, [this] {
        // Without a matching invoice the values held so far stay.
        if (std::optional<InvoiceContact> c = invoiceContact(ui::leadingWholeNumber(TxtInvNo->text()), invoiceYear_)) {
            mobileNo_ = c->MobileNo;
            mlngPatientID = c->PatientID;
        }
    });
}

void frmResultEntry::btnExit_Click() { closeWithoutAsking(); }

void frmResultEntry::chkOtherLab_Click() {
    fraOtherlab->setEnabled(chkOtherLab->isChecked());
    if (!chkOtherLab->isChecked())
        txtLabName->clear();
}

// ---- value entry ----

void frmResultEntry::FetchTestDataType(const QString& testCode) {
    // Opens the panel that fits the test's input type and closes the others. The type, the limits
    // and the field length are kept in members, since the key handlers and the display methods
    // need them later. An input type not named below changes no panel.
    Handle(FormName, QStringLiteral("FetchTestDataType"), OnFailure::LogOnly, [&] {
        const qint32 code = ui::leadingWholeNumber(testCode);
        const std::optional<TestDataType> t = testDataType(code);
        // An inactive or missing test opens nothing and leaves the limits of the test before it in
        // place.
        if (!t)
            return;
        mstrInputType = t->InputType;
        minValue_ = t->MinValue;
        maxValue_ = t->MaxValue;
        fieldLength_ = t->FieldLength;
        decimalPoints_ = t->DecimalPoints;
        if (mstrInputType == QLatin1String("Only Numbers")) {
            FraNumeric->setTitle(TxtTestName->text());
            FraNumeric->show();
            FraText->hide();
            removePropertyObject();
            removeTableObject();
            // A length of 0 means no limit; 32767 is the line edit's own default. It is set before
            // the text, because the box cuts text to its maximum length.
            TxtResult->setMaxLength(fieldLength_ > 0 ? fieldLength_ : 32767);
            // Plain values stand in rows without a property name, so the empty name finds a value
            // already entered for this test.
            TxtResult->setText(get_value(code, QString()));
            TxtResult->setFocus();
        } else if (mstrInputType == QLatin1String("Paragraph") || mstrInputType == QLatin1String("Only Texts")) {
            FraNumeric->hide();
            removePropertyObject();
            removeTableObject();
            FraText->setTitle(TxtTestName->text() + QStringLiteral("...") + QStringLiteral("Press F8 to save the text"));
            FraText->show();
            TxtText->clear();
            TxtText->setFocus();
            // What the grid holds for the test, else what the shown entry saved.
            const QString inGrid = get_value(code, QString());
            if (!inGrid.isEmpty())
                TxtText->setPlainText(inGrid);
            else if (mStrButton == masters::DocumentMode::Change)
                if (std::optional<QString> saved = savedValue(ui::leadingWholeNumber(TxtEntryNo->text()), code))
                    TxtText->setPlainText(*saved);
        } else if (mstrInputType == QLatin1String("MultiProperty") || mstrInputType == QLatin1String("Table")) {
            FraNumeric->hide();
            FraText->hide();
            removePropertyObject();
            removeTableObject();
            FetchPropertyforTest(testCode);
        }
    });
}

void frmResultEntry::FetchPropertyforTest(const QString& testCode) {
    Handle(FormName, QStringLiteral("FetchPropertyforTest"), OnFailure::LogOnly, [&] {
        // Kept in a member because the two display methods build their controls from it.
        mRsProperties.clear();
        mRsProperties = propertiesOfTest(ui::leadingWholeNumber(testCode));
        if (mRsProperties.isEmpty())
            return;
        // Relies on mstrInputType just set by FetchTestDataType. A test without properties has
        // returned before this, with no control shown.
        if (mstrInputType == QLatin1String("MultiProperty"))
            DisplayPropertyinGrid();
        else
            DisplayTablePropertyInGrid();
    });
}

namespace {

// A stored whole number of a property as the controls take it; a Null or a value
// outside 16 bits stops the display.
qint16 shortOf(const QVariant& value) { return runtime::toWholeNumber<qint16>(value); }

// A limit crosses as a decimal; a Null stops the display as the other numbers do.
double limitOf(const QVariant& value) {
    if (value.isNull())
        throw runtime::AppError(runtime::AppError::InvalidUseOfNull, QStringLiteral("Invalid use of Null"));
    return value.toDouble();
}

}  // namespace

// The per-box lists of the controls, one element a box and a spare one at the end.
struct frmResultEntry::BoxLists {
    // The lists run in step: element i of each one describes the same box, so adding to one means
    // adding to all.
    QVector<qint16> codes, index, lengths, decimals;
    QVector<double> upper, lower;
    QStringList types, formulas, rules;
    QVector<bool> picks, cultures;

    // k is the running number of the box. The flag keeps a difference between the two kinds of
    // control: for a table any Isculture but 0 makes a culture box, for a multi-property test only
    // 1 does.
    void add(const TestProperty& p, int k, bool cultureWhenNotZero) {
        codes.append(shortOf(p.propertyCode));
        index.append(qint16(k));
        lengths.append(shortOf(p.Fldlength));
        decimals.append(shortOf(p.DecimalPnt));
        upper.append(limitOf(p.Maxvalue));
        lower.append(limitOf(p.minvalue));
        types.append(p.InputType);
        picks.append(p.ispicklist == 1);
        cultures.append(cultureWhenNotZero ? p.Isculture != 0 : p.Isculture == 1);
        formulas.append(p.formula);
        rules.append(p.ruleValidation);
    }
    // Adds the spare element to each list. The caption lists end with a spare as well, and the
    // click handlers take one off their size to get the number of boxes.
    void addSpare() {
        codes.append(0);
        index.append(0);
        lengths.append(0);
        decimals.append(0);
        upper.append(0);
        lower.append(0);
        types.append(QString());
        picks.append(false);
        cultures.append(false);
        formulas.append(QString());
        rules.append(QString());
    }
    void handTo(resultcontrols::PropertyControl& c) const {
        c.setPropertyCode(codes);
        c.setIndexList(index);
        c.setFieldLength(lengths);
        c.setDecimalLength(decimals);
        c.setMaxData(upper);
        c.setMinData(lower);
        c.setInputType(types);
        c.setPickList(picks);
        c.setCulturePickList(cultures);
    }
};

namespace {

// The header pieces of a table row: each caption of its cells and of the spare cell
// after them (empty), split at its "-".
QStringList headerPieces(const QStringList& captions) {
    // "A-B", "C" and the empty spare give the four pieces "A", "B", "C" and an empty one. The
    // first piece is the row header and the ones after it are the column captions; an empty
    // caption still yields one empty piece.
    QStringList pieces;
    for (const QString& caption : captions)
        pieces += caption.split(QLatin1Char('-'));
    return pieces;
}

}  // namespace

// Puts a control on the form under its name, its events answered by the four handlers
// before they return, and hands it the lists and the test (the lists as the data model
// orders them; formulas, rules and the rest follow).
template <typename Control, typename Cells>
void frmResultEntry::addControl(Control& control, const QString& name, const QSize& size, const Cells& captions,
                                const Cells& data, const BoxLists& lists, void (frmResultEntry::*click)(),
                                PickHandler pick, PickHandler culture,
                                void (frmResultEntry::*validation)(const QString&, bool)) {
    control.setObjectName(name);
    // Direct connections run the handlers inside the control's signal, so that picked texts and
    // formula results are set before the control goes on.
    connect(&control, &resultcontrols::PropertyControl::Click, this, click, Qt::DirectConnection);
    connect(&control, &resultcontrols::PropertyControl::pickListClick, this, pick, Qt::DirectConnection);
    connect(&control, &resultcontrols::PropertyControl::culturePickList, this, culture, Qt::DirectConnection);
    connect(&control, &resultcontrols::PropertyControl::validationData, this, validation, Qt::DirectConnection);
    // The minimum size makes room for the control in the window, as the host has no layout to ask
    // for it.
    propertyHost_->setMinimumSize(size);
    control.setGeometry(QRect(QPoint(0, 0), size));
    control.setVisible(true);
    control.setCaption(captions);
    control.setData(data);
    lists.handTo(control);
    control.setInvoiceNo(qint16(ui::leadingWholeNumber(gblInvoicedtl_line_no)));
    control.setTestCode(TxtTestCode->text());
    control.setTestName(TxtTestName->text());
    control.setBackGroundColor(loginContext().FocusIn);
}

// Builds one box for each property of the open test, filled with what the results grid already
// holds for it, so that reopening a test shows its earlier values.
void frmResultEntry::DisplayPropertyinGrid() {
    Handle(FormName, QStringLiteral("DisplayPropertyinGrid"), OnFailure::LogOnly, [this] {
        const qint32 code = ui::leadingWholeNumber(TxtTestCode->text());
        QStringList captions, data;
        BoxLists lists;
        for (int i = 0; i < mRsProperties.size(); ++i) {
            const TestProperty& p = mRsProperties[i];
            captions.append(p.PropertyName);
            // The value is looked up by the property's name, the text that mPropertyObject_Click
            // writes to the row.
            data.append(get_value(code, p.PropertyName));
            lists.add(p, i, false);
        }
        captions.append(QString());
        data.append(QString());
        lists.addSpare();

        auto* control = new resultcontrols::MultiProperty(propertyHost_);
        // Stored before the control is connected and filled, because the handlers return without
        // an answer while this pointer is empty.
        mPropertyObject = control;
        addControl(*control, QStringLiteral("PropertyObject"), ui::twipsSize(8450, 5000, this), captions, data, lists,
                   &frmResultEntry::mPropertyObject_Click, &frmResultEntry::mPropertyObject_pickListClick,
                   &frmResultEntry::mPropertyObject_culturePickList, &frmResultEntry::mPropertyObject_validationData);
        control->setFormula(lists.formulas);
        control->setRuleValidation(lists.rules);
        control->setCheckingString(labContext().CheckingList);
        // Given last, when captions, values, lists, formulas and rules are all in place.
        control->setControlData(QStringLiteral("build"));
    });
}

// Builds a table with one row for each property. The property's name holds the captions of the
// row's cells separated by "|", and the saved result holds the cell values in the same way. Each
// cell takes over the limits and type of its row's property.
void frmResultEntry::DisplayTablePropertyInGrid() {
    Handle(FormName, QStringLiteral("DisplayTablePropertyInGrid"), OnFailure::LogOnly, [this] {
        mstrTableCaption.clear();
        resultcontrols::TervianTable::Grid captions, data;
        BoxLists lists;
        int k = 0;
        int cells = 0;
        for (int r = 0; r < mRsProperties.size(); ++r) {
            const TestProperty& p = mRsProperties[r];
            const QStringList parts = p.PropertyName.split(QLatin1Char('|'));
            const QStringList saved = get_valueTable(TxtTestCode->text(), shortOf(p.propertyCode)).split(QLatin1Char('|'));
            if (r == 0) {
                mstrTableCaption = p.Caption;
                // The first row fixes the number of cells. A later row with fewer captions gets
                // empty ones, and captions beyond that number are not shown.
                cells = int(parts.size());
            }
            QStringList rowCaptions, rowData;
            for (int f = 0; f < cells; ++f) {
                rowCaptions.append(parts.value(f));
                // Saved values end with a bar: "12|15|" splits into three pieces, so cell 1 asks
                // for at least 3 and reads "15". A cell the saved text does not cover gets one
                // blank.
                rowData.append(saved.size() >= f + 2 ? saved[f] : QStringLiteral(" "));
                // k runs on over all rows, so the lists are flat: with three cells, the first cell
                // of the third row is box 6.
                lists.add(p, k++, true);
            }
            rowCaptions.append(QString());
            rowData.append(QString());
            captions.append(rowCaptions);
            data.append(rowData);
        }
        // A spare row closes the grid as the spare cell closes each row; mTableObject_Click leaves
        // both out.
        captions.append(QStringList(cells + 1));
        data.append(QStringList(cells + 1));
        lists.addSpare();

        auto* control = new resultcontrols::TervianTable(propertyHost_);
        mTableObject = control;
        addControl(*control, QStringLiteral("PropertyObject1"), ui::twipsSize(9495, 8000, this), captions, data, lists,
                   &frmResultEntry::mTableObject_Click, &frmResultEntry::mTableObject_pickListClick,
                   &frmResultEntry::mTableObject_culturePickList, &frmResultEntry::mTableObject_validationData);
        control->setReplacHdreData(QStringLiteral("-"), QStringLiteral(" "));
        control->setFormula(lists.formulas);
        control->setRuleValidation(lists.rules);
        control->setControlData(QStringLiteral("build"));
    });
}

template <typename Control>
void frmResultEntry::answerExpression(Control* control, const QString& procedure, const QString& expression,
                                      bool rule) {
    if (!control)
        return;
    try {
        // Formulas and rules are evaluated here, never sent to the database.
        if (rule) {
            // A rule counts as kept only when it evaluates to exactly "Y"; the text itself goes
            // back as well.
            const QString holds = expr::evaluateRule(expression);
            control->setResultFormula(holds, holds == QLatin1String("Y"));
        } else {
            control->setResultFormula(expr::evaluateFormula(expression), true);
        }
    } catch (const expr::EvalError& e) {
        // An expression that cannot be evaluated still gets an answer, empty and marked false,
        // after the user has seen the reason; it is logged as well.
        const QString description = e.message();
        Messages::show(description);
        if (control)
            control->setResultFormula(QString(), false);
        runtime::Log_Error(FormName, procedure, runtime::ErrorInfo{0, description});
    }
}

void frmResultEntry::mPropertyObject_validationData(const QString& formulaList, bool Isvalidation) {
    answerExpression(mPropertyObject.data(), QStringLiteral("mPropertyObject_validationData"), formulaList,
                     Isvalidation);
}

void frmResultEntry::mTableObject_validationData(const QString& formulaList, bool Isvalidation) {
    answerExpression(mTableObject.data(), QStringLiteral("mTableObject_validationData"), formulaList, Isvalidation);
}

// Looks for the row of the open test and this property and overwrites it; true means the value is
// dealt with and no row is to be added. The value is taken even when it is empty.
bool frmResultEntry::checkIsAlready(qint16 propertyCode, const QString& value, qint32 lineNo) {
    const qint32 code = ui::leadingWholeNumber(TxtTestCode->text());
    for (int row = 0; row < fpsFinal->rowCount(); ++row) {
        if (cell(*fpsFinal, row, FTest).trimmed().isEmpty() || ui::leadingWholeNumber(cell(*fpsFinal, row, FTest)) != code ||
            ui::leadingWholeNumber(cell(*fpsFinal, row, FProperty)) != propertyCode)
            continue;
        // Signals are off, so the row is marked for saving by hand below.
        const QSignalBlocker block(fpsFinal);
        setCell(*fpsFinal, row, FResult, value);
        setCell(*fpsFinal, row, FLineNo, QString::number(lineNo));
        setCell(*fpsFinal, row, FModval, QStringLiteral("1"));
        return true;
    }
    return false;
}

// Finds a row of the open test with the same property name and value. The caller has already ruled
// out a row with the same property code, so a hit is one stored under another code.
int frmResultEntry::find_duplicate(const QString& propertyName, const QString& value) const {
    const qint32 code = ui::leadingWholeNumber(TxtTestCode->text());
    for (int row = 0; row < fpsFinal->rowCount(); ++row)
        if (!cell(*fpsFinal, row, FTest).trimmed().isEmpty() &&
            ui::leadingWholeNumber(cell(*fpsFinal, row, FTest)) == code &&
            cell(*fpsFinal, row, FPropertyName) == propertyName && cell(*fpsFinal, row, FResult) == value)
            return 1;
    return 0;
}

// Takes the boxes of the finished control into the results grid: rows that exist are updated,
// others added. Then the control is removed and the next test becomes current.
void frmResultEntry::mPropertyObject_Click() {
    Handle(FormName, QStringLiteral("mPropertyObject_Click"), OnFailure::LogOnly, [this] {
        if (!mPropertyObject)
            return;
        const QStringList values = mPropertyObject->getData();
        const QVector<qint16> codes = mPropertyObject->getPropertyCode();
        const QStringList captions = mPropertyObject->getCaption();
        const qint32 code = ui::leadingWholeNumber(TxtTestCode->text());
        const qint32 lineNo = qRound(ui::leadingNumber(gblInvoicedtl_line_no));
        // One less than the captions, for the spare at the end.
        const int n = int(captions.size()) - 1;
        for (int i = 0; i < n; ++i) {
            const QString value = values.value(i);
            // The order of the two tests matters. A box emptied by the user must still overwrite
            // its existing row, while an empty box without a row adds none.
            if (checkIsAlready(codes.value(i), value, lineNo) || value.trimmed().isEmpty())
                continue;
            // Stops with the control still open; rows written for earlier boxes stay in the grid.
            if (find_duplicate(captions[i], value) == 1) {
                Messages::show(QStringLiteral("THIS PROPERTY ALREADY INSERTED"), caption_);
                return;
            }
            const QSignalBlocker block(fpsFinal);
            const int row = appendResultRow();
            setCell(*fpsFinal, row, FTest, QString::number(code));
            setCell(*fpsFinal, row, FResult, value);
            setCell(*fpsFinal, row, FProperty, QString::number(codes.value(i)));
            setCell(*fpsFinal, row, FModval, QStringLiteral("1"));
            setCell(*fpsFinal, row, FSampleNo, QString::number(ui::leadingWholeNumber(TxtSampleNo->text())));
            setCell(*fpsFinal, row, FTestName, TxtTestName->text());
            setCell(*fpsFinal, row, FPropertyName, captions[i]);
            setCell(*fpsFinal, row, FLineNo, gblInvoicedtl_line_no);
            // Filled only when the row is added, so a normal value edited in the grid survives
            // when the test is completed again.
            setCell(*fpsFinal, row, FNormal, normalValue(code, codes.value(i)));
        }
        // This runs inside the control's own signal, which is why the removal only schedules its
        // deletion.
        removePropertyObject();
        moveToNextTest(TTestName);
    });
}

void frmResultEntry::mPropertyObject_pickListClick(qint16 index, qint16 propertyCode, const QString&,
                                                   const QString& caption) {
    Handle(FormName, QStringLiteral("mPropertyObject_pickListClick"), OnFailure::LogOnly, [&] {
        FetchPickList(propertyCode, caption);
        // Checked again because the control may have gone while the list was open. An empty pick
        // means nothing was chosen and leaves the box as it is.
        if (mPropertyObject && !resultPick().PickedText.isEmpty())
            mPropertyObject->setPickListData(index, resultPick().PickedText);
    });
}

void frmResultEntry::mPropertyObject_culturePickList(qint16 index, qint16 propertyCode, const QString&,
                                                     const QString& caption) {
    Handle(FormName, QStringLiteral("mPropertyObject_culturePickList"), OnFailure::LogOnly, [&] {
        if (!mPropertyObject)
            return;
        ResultPickHandOver& pick = resultPick();
        // Cleared here because FetchCulturePickList does not do it; an earlier pick would
        // otherwise look like a new one.
        pick.CulturePickedText.clear();
        pick.CultureExclusions.clear();
        pick.CultureInputType = caption;
        const QVector<bool> cultures = mPropertyObject->getCulturePickList();
        const QStringList values = mPropertyObject->getData();
        // Collects the cultures already chosen in the other culture boxes, so that the list leaves
        // them out. A box holding "A,B" adds two names. The box being filled is skipped, and its
        // own names remain on offer.
        for (int i = 0; i < values.size(); ++i) {
            if (i == index || !cultures.value(i) || values[i].trimmed().isEmpty())
                continue;
            for (const QString& name : values[i].split(QLatin1Char(',')))
                pick.CultureExclusions.append(name);
        }
        FetchCulturePickList(propertyCode, caption);
        if (!mPropertyObject)
            return;
        const QString picked = resultPick().CulturePickedText;
        // Without a pick the box receives one blank in place of empty text.
        mPropertyObject->setCulturePickListData(index, picked.trimmed().isEmpty() ? QStringLiteral(" ") : picked);
    });
}

// ---- table tests ----

QString frmResultEntry::get_valueTable(const QString& testCode, qint16 propertyCode) const {
    // Compares codes as text, which works because both sides were written by QString::number. A
    // row not found gives empty text, and the cells then show blanks.
    for (int row = 0; row < fpsTable->rowCount(); ++row)
        if (cell(*fpsTable, row, GTest) == testCode && cell(*fpsTable, row, GProperty) == QString::number(propertyCode))
            return cell(*fpsTable, row, GResult);
    return {};
}

// The table counterpart of checkIsAlready: rewrites the values, headers and invoice line of an
// existing row. Its normal value and caption stay as they were when the row was added.
bool frmResultEntry::checkIsTableAlready(qint16 propertyCode, const QStringList& values, qint32 lineNo,
                                         const QStringList& headers) {
    const qint32 code = ui::leadingWholeNumber(TxtTestCode->text());
    const int rows = dataRows(*fpsTable, GTest);
    for (int row = 0; row < rows; ++row) {
        if (ui::leadingWholeNumber(cell(*fpsTable, row, GTest)) != code ||
            ui::leadingWholeNumber(cell(*fpsTable, row, GProperty)) != propertyCode)
            continue;
        QString joined;
        for (int f = 0; f < values.size(); ++f) {
            setCell(*fpsTable, row, GRef1 + f, values[f]);
            // Each value is followed by a bar, the last one included; DisplayTablePropertyInGrid
            // counts on that last bar.
            joined += values[f] + QLatin1Char('|');
        }
        setCell(*fpsTable, row, GResult, joined);
        // One more than the values, because the row header comes before the column captions.
        for (int h = 0; h < values.size() + 1; ++h)
            setCell(*fpsTable, row, GRowHeader + h, headers.value(h));
        setCell(*fpsTable, row, GLineNo, QString::number(lineNo));
        return true;
    }
    return false;
}

// The results-grid line of a table test: one a test, updated when it is completed again.
int frmResultEntry::putTestLine() {
    // The values of a table test are kept in fpsTable, yet the test needs a line here too, since
    // the saved lines are what mark the invoice lines as entered. Its result is therefore a single
    // blank and its property 0.
    const qint32 code = ui::leadingWholeNumber(TxtTestCode->text());
    const QSignalBlocker block(fpsFinal);
    int row = findResultRow(code);
    if (row < 0)
        row = appendResultRow();
    setCell(*fpsFinal, row, FTest, QString::number(code));
    setCell(*fpsFinal, row, FResult, QStringLiteral(" "));
    setCell(*fpsFinal, row, FProperty, QStringLiteral("0"));
    setCell(*fpsFinal, row, FModval, QStringLiteral("1"));
    setCell(*fpsFinal, row, FSampleNo, QString::number(ui::leadingWholeNumber(TxtSampleNo->text())));
    setCell(*fpsFinal, row, FTestName, TxtTestName->text());
    setCell(*fpsFinal, row, FPropertyName, QStringLiteral(" "));
    setCell(*fpsFinal, row, FNormal, QString());
    setCell(*fpsFinal, row, FLineNo, gblInvoicedtl_line_no);
    return row;
}

// Takes the finished table into fpsTable, one grid row for each table row, then removes the
// control and moves on to the next test.
void frmResultEntry::mTableObject_Click() {
    Handle(FormName, QStringLiteral("mTableObject_Click"), OnFailure::LogOnly, [this] {
        if (!mTableObject)
            return;
        const resultcontrols::TervianTable::Grid data = mTableObject->getData();
        const QVector<qint16> codes = mTableObject->getPropertyCode();
        const resultcontrols::TervianTable::Grid captions = mTableObject->getCaption();
        // A saved entry brings its result lines with it when loaded, so the line is added for a
        // new entry only.
        if (mStrButton == masters::DocumentMode::Add)
            putTestLine();
        const qint32 code = ui::leadingWholeNumber(TxtTestCode->text());
        const qint32 lineNo = qRound(ui::leadingNumber(gblInvoicedtl_line_no));
        const int rows = int(captions.size()) - 1;
        // The spare row and the spare cell are left out; the width is read from the first row.
        const int cells = rows > 0 ? int(captions[0].size()) - 1 : 0;
        for (int j = 0; j < rows; ++j) {
            QStringList values;
            for (int f = 0; f < cells; ++f)
                values.append(data.value(j).value(f));
            // The codes are listed cell by cell, so the property of row j stands at its first
            // cell: with three cells, row 2 reads element 6.
            const qint16 property = codes.value(j * cells);
            QStringList rowCaptions;
            for (int f = 0; f <= cells; ++f)
                rowCaptions.append(captions[j].value(f));
            // Five cells give up to seven pieces, counting the split row header and the empty
            // spare, and pass the check below. Six cells would run into the caption column and are
            // stopped, though rows handled before stay in the grid.
            const QStringList headers = headerPieces(rowCaptions);
            // The grid keeps a row header and five cell captions.
            if (headers.size() > cells + 2 || cells + 1 > GCaption - GRowHeader)
                throw runtime::AppError(9, QStringLiteral("Subscript out of range"));
            if (checkIsTableAlready(property, values, lineNo, headers))
                continue;
            // The trailing blank row is filled first; a new one is inserted only when the last row
            // is taken.
            int row = fpsTable->rowCount() - 1;
            if (row < 0 || !cell(*fpsTable, row, GTest).trimmed().isEmpty()) {
                fpsTable->insertRow(fpsTable->rowCount());
                row = fpsTable->rowCount() - 1;
            }
            setCell(*fpsTable, row, GTest, QString::number(code));
            setCell(*fpsTable, row, GProperty, QString::number(property));
            setCell(*fpsTable, row, GNormal, normalValue(code, property));
            QString joined;
            for (int f = 0; f < values.size(); ++f) {
                setCell(*fpsTable, row, GRef1 + f, values[f]);
                joined += values[f] + QLatin1Char('|');
            }
            setCell(*fpsTable, row, GResult, joined);
            setCell(*fpsTable, row, GSampleNo, QString::number(ui::leadingWholeNumber(TxtSampleNo->text())));
            setCell(*fpsTable, row, GLineNo, gblInvoicedtl_line_no);
            setCell(*fpsTable, row, GCaption, mstrTableCaption);
            for (int h = 0; h < cells + 1; ++h)
                setCell(*fpsTable, row, GRowHeader + h, headers.value(h));
        }
        // Cleared once the rows have taken it, and filled again when the next table is built.
        mstrTableCaption.clear();
        removeTableObject();
        moveToNextTest(TTestName);
    });
}

void frmResultEntry::mTableObject_pickListClick(qint16 index, qint16 propertyCode, const QString&,
                                                const QString& caption) {
    Handle(FormName, QStringLiteral("mTableObject_pickListClick"), OnFailure::LogOnly, [&] {
        FetchPickList(propertyCode, caption);
        if (mTableObject && !resultPick().PickedText.isEmpty())
            mTableObject->setPickListData(index, resultPick().PickedText);
    });
}

void frmResultEntry::mTableObject_culturePickList(qint16 index, qint16 propertyCode, const QString&,
                                                  const QString& caption) {
    Handle(FormName, QStringLiteral("mTableObject_culturePickList"), OnFailure::LogOnly, [&] {
        ResultPickHandOver& pick = resultPick();
        pick.CulturePickedText.clear();
        // Left empty on purpose of the call: for a table no names are held back, so the same
        // culture can be picked in several cells.
        pick.CultureExclusions.clear();
        pick.CultureInputType = caption;
        FetchCulturePickList(propertyCode, caption);
        // The list ran as a modal window, so the control is checked for again before it is used.
        if (!mTableObject)
            return;
        const QString picked = resultPick().CulturePickedText;
        mTableObject->setCulturePickListData(index, picked.trimmed().isEmpty() ? QStringLiteral(" ") : picked);
    });
}

// Turns the table grid into records for saving. All rows with a test go along, without a mark as
// in the results grid.
QVector<TableResultRow> frmResultEntry::UpdateGTTest() const {
    QVector<TableResultRow> rows;
    const int last = dataRows(*fpsTable, GTest);
    for (int row = 0; row < last; ++row) {
        // dataRows counts up to the last filled row, so blank ones in between are passed over
        // here.
        if (cell(*fpsTable, row, GTest).trimmed().isEmpty())
            continue;
        TableResultRow r;
        r.TestCode = ui::leadingWholeNumber(cell(*fpsTable, row, GTest));
        // Always five fields; cells the table did not fill come out as empty text.
        for (int c = GRef1; c <= GRef5; ++c)
            r.RefFields.append(cell(*fpsTable, row, c));
        r.PropertyCode = ui::leadingWholeNumber(cell(*fpsTable, row, GProperty));
        r.InvoiceLineNo = ui::leadingWholeNumber(cell(*fpsTable, row, GLineNo));
        r.NormalValue = cell(*fpsTable, row, GNormal);
        r.ResultValue = cell(*fpsTable, row, GResult);
        r.RowHeader = cell(*fpsTable, row, GRowHeader);
        for (int c = GHeader1; c <= GHeader5; ++c)
            r.ColumnHeaders.append(cell(*fpsTable, row, c));
        r.Caption = cell(*fpsTable, row, GCaption);
        r.SampleNo = ui::leadingWholeNumber(cell(*fpsTable, row, GSampleNo));
        rows.append(r);
    }
    return rows;
}

// Appends the stored table rows to the grid, which the caller must have cleared. The result is
// true only when there were rows; it stays false for a blank number or when reading fails.
bool frmResultEntry::LoadTableData(const QVariant& entryNo) {
    bool loaded = false;
    Handle(FormName, QStringLiteral("LoadTableData"), OnFailure::LogOnly, [&] {
        if (!entryNo.isValid() || entryNo.isNull() || entryNo.toString().trimmed().isEmpty()) {
            Messages::show(QStringLiteral("Record Not Found"), caption_, Messages::Icon::Information);
            return;
        }
        const QVector<TableResultRow> rows = tableRowsOfEntry(qRound(entryNo.toDouble()));
        for (const TableResultRow& r : rows) {
            int row = fpsTable->rowCount() - 1;
            if (row < 0 || !cell(*fpsTable, row, GTest).trimmed().isEmpty()) {
                fpsTable->insertRow(fpsTable->rowCount());
                row = fpsTable->rowCount() - 1;
            }
            setCell(*fpsTable, row, GTest, QString::number(r.TestCode));
            setCell(*fpsTable, row, GLineNo, QString::number(r.InvoiceLineNo));
            for (int f = 0; f < 5; ++f)
                setCell(*fpsTable, row, GRef1 + f, r.RefFields.value(f));
            setCell(*fpsTable, row, GProperty, QString::number(r.PropertyCode));
            setCell(*fpsTable, row, GNormal, r.NormalValue);
            setCell(*fpsTable, row, GResult, r.ResultValue);
            setCell(*fpsTable, row, GSampleNo, QString::number(r.SampleNo));
            setCell(*fpsTable, row, GRowHeader, r.RowHeader);
            for (int f = 0; f < 5; ++f)
                setCell(*fpsTable, row, GHeader1 + f, r.ColumnHeaders.value(f));
            setCell(*fpsTable, row, GCaption, r.Caption);
        }
        loaded = !rows.isEmpty();
    });
    return loaded;
}

void frmResultEntry::moveToNextTest(int column) {
    // Stops at the last row, so after the last test that same test stays current; FpsTest_KeyDown
    // reads a further Enter there as the end of the entry.
    const int next = std::min(FpsTest->currentRow() + 1, FpsTest->rowCount() - 1);
    // The row is worked out first and set last, because gaining the focus runs FpsTest_GotFocus,
    // which closes the value panel and may set the current cell itself.
    FpsTest->setFocus();
    FpsTest->setCurrentCell(std::max(0, next), column);
}

// Gives the first row of the test whatever its property, which suits tests with a single line.
// Rows of properties are matched by checkIsAlready instead.
int frmResultEntry::findResultRow(qint32 testCode) const {
    const int rows = dataRows(*fpsFinal, FTest);
    for (int row = 0; row < rows; ++row)
        if (ui::leadingWholeNumber(cell(*fpsFinal, row, FTest)) == testCode)
            return row;
    return -1;
}

// Returns the blank last row or a new one. The row counts as free until its test code is written,
// so a second call before that gives the same row.
int frmResultEntry::appendResultRow() {
    if (fpsFinal->rowCount() == 0)
        fpsFinal->setRowCount(1);
    int row = fpsFinal->rowCount() - 1;
    if (!cell(*fpsFinal, row, FTest).trimmed().isEmpty()) {
        fpsFinal->insertRow(fpsFinal->rowCount());
        row = fpsFinal->rowCount() - 1;
    }
    return row;
}

// The value box takes no more characters than the test's "Digits" (its field length in the
// test master): a character typed or pasted past it would be dropped without a word, and
// "14.5" typed under Digits 3 stored and printed as "14.". The limit stays; the cut is told
// and the value stays as typed so far.
bool frmResultEntry::digitsCut(const QKeyEvent& event) {
    // Without a limit, or in a read-only box, nothing can be cut.
    if (fieldLength_ <= 0 || TxtResult->isReadOnly())
        return false;
    QString added;
    // Only typing and pasting add text. A key with Ctrl or Alt, or one without a printable
    // character, leaves added empty and goes its usual way.
    if (event.matches(QKeySequence::Paste))
        added = QGuiApplication::clipboard()->text();
    else if (!(event.modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier)) && event.text().size() == 1
             && event.text().at(0).isPrint())
        added = event.text();
    if (added.isEmpty())
        return false;
    // Works out the text as it would stand after the key, with a selection replaced as the box
    // would do it. Under a limit of 3, "14." and the key 5 give "14.5", four characters, and the
    // message follows. With the whole text selected the same key gives "5" and passes.
    QString after = TxtResult->text();
    int position = TxtResult->cursorPosition();
    if (TxtResult->hasSelectedText()) {
        position = TxtResult->selectionStart();
        after.remove(position, TxtResult->selectedText().size());
    }
    after.insert(position, added);
    int at = position + int(added.size());
    // Only what the box would take but for its length: other characters it drops anyway.
    if (after.size() <= fieldLength_ || TxtResult->validator()->validate(after, at) == QValidator::Invalid)
        return false;
    Messages::show(QStringLiteral("The value of %1 takes at most %2 characters (Digits in the test master): "
                                  "\"%3\" cannot be entered.")
                       .arg(TxtTestName->text().trimmed())
                       .arg(fieldLength_)
                       .arg(after),
                   caption_, Messages::Icon::Information);
    // The focus goes back to the box after the message, and the true returned stops the key, so
    // the text stays unchanged.
    TxtResult->setFocus(Qt::OtherFocusReason);
    return true;
}

void frmResultEntry::TxtResult_KeyDown() {
    Handle(FormName, QStringLiteral("TxtResult_KeyDown"), OnFailure::LogOnly, [this] {
        const QString text = TxtResult->text();
        const std::optional<double> v = resultNumber(text);
        if (!v) {
            Messages::show(QStringLiteral("Entered Value is not a number"), caption_, Messages::Icon::Information);
            return;
        }
        // A value outside the limits is told but still stored. Empty text reads as 0 here, so it
        // can bring up this message before the next check ends the method.
        if (*v < minValue_ || *v > maxValue_)
            Messages::show(QStringLiteral("Entered Value is not in the range of max and min value"), caption_,
                           Messages::Icon::Information);
        if (text.trimmed().isEmpty())
            return;
        const qint32 code = ui::leadingWholeNumber(TxtTestCode->text());
        // Text typed with commas is kept as typed; otherwise the figures are grouped.
        const QString stored = text.contains(QLatin1Char(',')) ? text : groupedResult(text);
        const int found = findResultRow(code);
        if (found >= 0) {
            // Signals are not blocked here: the itemChanged handler marks the row for saving if it
            // was not marked yet.
            setCell(*fpsFinal, found, FResult, stored);
            moveToNextTest(TTest);
            return;
        }
        // Moving on does not disturb the values used below: the test boxes and the line number
        // change only when Enter opens another test.
        moveToNextTest(TTest);
        const QSignalBlocker block(fpsFinal);
        const int row = appendResultRow();
        setCell(*fpsFinal, row, FTest, QString::number(code));
        setCell(*fpsFinal, row, FTestName, TxtTestName->text());
        setCell(*fpsFinal, row, FResult, stored);
        // Property 0 stands for the test itself.
        setCell(*fpsFinal, row, FNormal, normalValue(code, 0));
        setCell(*fpsFinal, row, FLineNo, gblInvoicedtl_line_no);
        setCell(*fpsFinal, row, FModval, QStringLiteral("1"));
        setCell(*fpsFinal, row, FSampleNo, QString::number(ui::leadingWholeNumber(TxtSampleNo->text())));
    });
}

// F2 replaces the text with one from the pick list, without storing it; F8, the other key
// previewKey sends here, stores the text in the results grid.
void frmResultEntry::TxtText_KeyDown(int key) {
    Handle(FormName, QStringLiteral("TxtText_KeyDown"), OnFailure::LogOnly, [&] {
        if (key == Qt::Key_F2) {
            FetchPickList(0, TxtTestName->text());
            if (!resultPick().PickedText.isEmpty())
                TxtText->setPlainText(resultPick().PickedText);
            return;
        }
        const QString text = TxtText->toPlainText();
        // Only wholly empty text is passed over. To empty a stored text, its cell in the grid is
        // edited.
        if (text.isEmpty())
            return;
        const qint32 code = ui::leadingWholeNumber(TxtTestCode->text());
        const int found = findResultRow(code);
        if (found >= 0) {
            // Written with signals on, so the row gets its save mark from the itemChanged handler.
            setCell(*fpsFinal, found, FResult, text);
            moveToNextTest(TTest);
            return;
        }
        moveToNextTest(TTestName);
        {
            // The inner block ends the blocking before the message opens, so changes made after it
            // are noticed again.
            const QSignalBlocker block(fpsFinal);
            const int row = appendResultRow();
            setCell(*fpsFinal, row, FTest, QString::number(code));
            setCell(*fpsFinal, row, FResult, text);
            setCell(*fpsFinal, row, FTestName, TxtTestName->text());
            setCell(*fpsFinal, row, FModval, QStringLiteral("1"));
            setCell(*fpsFinal, row, FSampleNo, QString::number(ui::leadingWholeNumber(TxtSampleNo->text())));
            setCell(*fpsFinal, row, FNormal, normalValue(code, 0));
            setCell(*fpsFinal, row, FLineNo, gblInvoicedtl_line_no);
        }
        Messages::show(QStringLiteral("Text Saved Successfully"), caption_, Messages::Icon::Information);
    });
}

// The dialog is told what to list, and answers, through the shared resultPick record. Callers read
// PickedText afterwards.
void frmResultEntry::FetchPickList(qint16 propertyNo, const QString& caption) {
    Handle(FormName, QStringLiteral("FetchPickList"), OnFailure::LogOnly, [&] {
        ResultPickHandOver& pick = resultPick();
        pick.PropertyNo = propertyNo;
        pick.Caption = caption;
        pick.TestCode = ui::leadingWholeNumber(TxtTestCode->text());
        // Emptied before the dialog opens, so that closing it without a choice cannot return an
        // earlier pick.
        pick.PickedText.clear();
        frmPickListResult list(this);
        ui::Modal::exec(list);
        mbytIsPickList = 1;
    });
}

// Sets only the property and the caption. The input type, the names to leave out and the emptied
// answer must be prepared by the caller.
void frmResultEntry::FetchCulturePickList(qint16 propertyNo, const QString& caption) {
    Handle(FormName, QStringLiteral("FetchCulturePickList"), OnFailure::LogOnly, [&] {
        ResultPickHandOver& pick = resultPick();
        pick.PropertyNo = propertyNo;
        pick.Caption = caption;
        frmculturePickListResult list(this);
        ui::Modal::exec(list);
        mbytIsPickList = 1;
    });
}

// ---- the grids' keys ----

bool frmResultEntry::eventFilter(QObject* watched, QEvent* event) {
    // Only watches: the event goes on to the base class in any case.
    if (watched == FpsTest && event->type() == QEvent::FocusIn)
        FpsTest_GotFocus();
    return ui::Form::eventFilter(watched, event);
}

// Runs whenever the tests grid gains the focus and closes the value panel, so leaving a panel for
// the grid drops what was typed but not stored. The first time, with status 0, only status is set;
// later the current cell is moved to the test name, from where Enter opens the test.
void frmResultEntry::FpsTest_GotFocus() {
    Handle(FormName, QStringLiteral("FpsTest_GotFocus"), OnFailure::LogOnly, [this] {
        FraText->hide();
        FraNumeric->hide();
        removePropertyObject();
        removeTableObject();
        if (FpsTest->currentRow() >= FpsTest->rowCount())
            return;
        if (status != 0)
            FpsTest->setCurrentCell(std::max(0, FpsTest->currentRow()), TTestName);
        else
            status = 1;
    });
}

void frmResultEntry::FpsTest_ButtonClicked(int row, int column) {
    Handle(FormName, QStringLiteral("FpsTest_ButtonClicked"), OnFailure::LogOnly, [&] {
        QTableWidgetItem* item = FpsTest->item(row, column);
        if (!item)
            return;
        const bool ticked = item->checkState() == Qt::Checked;
        // The new text of the tick cell would raise itemChanged and bring this method up again.
        const QSignalBlocker block(FpsTest);
        item->setText(ticked ? QStringLiteral("1") : QStringLiteral("0"));
        setCell(*FpsTest, row, TModval, ticked ? QStringLiteral("1") : QStringLiteral("0"));
    });
}

// F2 edits the remark of the test, Delete takes the test out of a saved entry, and Enter opens it
// for its value. Opening fills the test boxes that the later handlers read.
void frmResultEntry::FpsTest_KeyDown(int key) {
    Handle(FormName, QStringLiteral("FpsTest_KeyDown"), OnFailure::LogOnly, [&] {
        const int row = FpsTest->currentRow();
        if (key == Qt::Key_F2) {
            if (row < 0)
                return;
            FRMREMARKS remarks(cell(*FpsTest, row, TTestName), cell(*FpsTest, row, TRemarks), this);
            ui::Modal::exec(remarks);
            setCell(*FpsTest, row, TRemarks, remarks.text());
            return;
        }
        if (key == Qt::Key_Delete) {
            // In a new entry nothing is stored yet, so there is nothing to take out.
            if (mStrButton != masters::DocumentMode::Change)
                return;
            // At least one test has to remain; an entry as a whole is withdrawn with the Delete
            // button.
            if (dataRows(*FpsTest, TTest) >= 2 && row >= 0)
                deletetest(cell(*FpsTest, row, TTest));
            else
                Messages::show(QStringLiteral("CANNOT DELETE ALL ROWS"), caption_);
            return;
        }
        if (!isEnter(key) || row < 0)
            return;
        const int column = FpsTest->currentColumn();
        if (column != TTest && column != TTestName)
            return;
        // The last test is already open in the boxes and Enter is pressed on it again:
        // moveToNextTest has stayed on the last row, so all tests have been passed and saving is
        // offered. The comparison with the open test keeps the first Enter on the last row from
        // ending the entry.
        if (mStrButton == masters::DocumentMode::Add && row == FpsTest->rowCount() - 1 &&
            !TxtTestCode->text().isEmpty() &&
            ui::leadingWholeNumber(cell(*FpsTest, row, TTest)) == ui::leadingWholeNumber(TxtTestCode->text())) {
            Messages::show(QStringLiteral("The Result Entry Is Completed"), {});
            btnSave_Click();
            return;
        }
        TxtTestCode->clear();
        TxtTestName->clear();
        TxtResult->clear();
        const qint32 code = ui::leadingWholeNumber(cell(*FpsTest, row, TTest));
        // A blank grid row gives code 0; the test boxes and panels are then hidden.
        const bool withTest = code != 0;
        for (QWidget* w : std::initializer_list<QWidget*>{LblTestCode, TxtTestCode, LblTestName, TxtTestName, Label1,
                                                          TxtSampleNo})
            w->setVisible(withTest);
        if (!withTest) {
            FraNumeric->hide();
            FraText->hide();
            removePropertyObject();
        }
        if (QTableWidgetItem* select = FpsTest->item(row, TSelect)) {
            // The tick is set by the program, so the handler is kept out and the cell's text is
            // written here.
            const QSignalBlocker block(FpsTest);
            select->setCheckState(Qt::Checked);
            select->setText(QStringLiteral("1"));
        }
        TxtTestCode->setText(QString::number(code));
        TxtTestName->setText(cell(*FpsTest, row, TTestName));
        TxtSampleNo->setText(cell(*FpsTest, row, TSampleNo));
        txtsample->setText(cell(*FpsTest, row, TSample));
        // Must be set before FetchTestDataType: the controls built there take over the line
        // number, and the value handlers write it to the result rows.
        gblInvoicedtl_line_no = cell(*FpsTest, row, TLineNo);
        if (!TxtTestCode->text().isEmpty())
            FetchTestDataType(TxtTestCode->text());
    });
}

void frmResultEntry::FpsFinal_KeyDown(int key) {
    Handle(FormName, QStringLiteral("FpsFinal_KeyDown"), OnFailure::LogOnly, [&] {
        const int row = fpsFinal->currentRow();
        // F5 edits the normal value of the row, which entered() saves as the line's remark. It
        // works from any column, while the keys below act on the result column only.
        if (key == Qt::Key_F5) {
            NORMAL_FORM normal(row >= 0 ? cell(*fpsFinal, row, FNormal) : QString(), this);
            ui::Modal::exec(normal);
            if (row >= 0)
                setCell(*fpsFinal, row, FNormal, normal.text());
            return;
        }
        if (row < 0 || fpsFinal->currentColumn() != FResult)
            return;
        if (isEnter(key)) {
            // An item must exist before the grid can open an editor on it.
            if (!fpsFinal->item(row, FResult))
                setCell(*fpsFinal, row, FResult, QString());
            // Marked before editing, so the row is saved even when the value is left unchanged.
            // Space sets no mark here; a changed value then brings it through itemChanged.
            setCell(*fpsFinal, row, FModval, QStringLiteral("1"));
            fpsFinal->editItem(fpsFinal->item(row, FResult));
        } else if (key == Qt::Key_Space && fpsFinal->item(row, FResult)) {
            fpsFinal->editItem(fpsFinal->item(row, FResult));
        }
    });
}

// Gives the first row that matches both test and property name; an empty name stands for a test's
// own value. Empty text is returned both for no row and for an empty result, and the callers treat
// the two alike.
QString frmResultEntry::get_value(qint32 testCode, const QString& propertyName) const {
    for (int row = 0; row < fpsFinal->rowCount(); ++row)
        if (cell(*fpsFinal, row, FPropertyName) == propertyName &&
            ui::leadingWholeNumber(cell(*fpsFinal, row, FTest)) == testCode &&
            !cell(*fpsFinal, row, FTest).isEmpty())
            return cell(*fpsFinal, row, FResult);
    return {};
}

void frmResultEntry::remove_from_final(qint32 testCode) {
    // The row number does not advance after a removal, since the next row has moved up into its
    // place.
    for (int row = 0; row < fpsFinal->rowCount();) {
        if (!cell(*fpsFinal, row, FTest).isEmpty() && ui::leadingWholeNumber(cell(*fpsFinal, row, FTest)) == testCode)
            fpsFinal->removeRow(row);
        else
            ++row;
    }
}

// Takes a test off the three grids and notes its code; the database is not touched before the next
// update.
void frmResultEntry::deletetest(const QString& testCode) {
    Handle(FormName, QStringLiteral("deletetest"), OnFailure::LogOnly, [&] {
        const qint32 code = ui::leadingWholeNumber(testCode);
        // The test leaves the saved entry when the entry is next saved.
        if (code > 0 && !removedTests_.contains(code))
            removedTests_.append(code);
        remove_from_final(code);
        // A table test taken out takes its table rows with it.
        for (int row = fpsTable->rowCount() - 1; row >= 0; --row)
            if (!cell(*fpsTable, row, GTest).isEmpty() && ui::leadingWholeNumber(cell(*fpsTable, row, GTest)) == code)
                fpsTable->removeRow(row);
        // The current row is the one whose code the caller passed in, and it goes last because
        // nothing after this needs it.
        FpsTest->removeRow(FpsTest->currentRow());
    });
}

// ---- keys ----

bool frmResultEntry::previewKey(QKeyEvent* event) {
    // Returning true keeps the key from the focused control. Function keys are handled first and
    // work wherever the focus is, a value control included; then come the keys whose meaning
    // depends on the focused box.
    const int key = event->key();
    QWidget* focus = focusWidget();
    const auto within = [focus](QWidget* w) { return focus && (focus == w || w->isAncestorOf(focus)); };
    // Ctrl+K is left to the base form before any other test.
    if (key == Qt::Key_K && (event->modifiers() & Qt::ControlModifier))
        return ui::Form::previewKey(event);
    switch (key) {
    case Qt::Key_F10: btnSave_Click(); return true;
    case Qt::Key_F11:
        if (btnPreview->isEnabled())
            btnPreview_Click();
        return true;
    case Qt::Key_F12:
        if (cmdSendSMS->isEnabled())
            cmdSendSMS_Click();
        return true;
    case Qt::Key_F9:
        if (cmdSendEmail->isEnabled())
            cmdSendEmail_Click();
        return true;
    case Qt::Key_Escape:
    case Qt::Key_F4: btnExit_Click(); return true;
    case Qt::Key_F7: btnSearch_Click(); return true;
    case Qt::Key_F3: btnNew_Click(); return true;
    default: break;
    }
    // The property and table controls take their own Enter and F2.
    if (within(propertyHost_))
        return ui::Form::previewKey(event);
    if ((focus == fpsFinal || focus == fpsFinal->viewport()) &&  // not while a cell is edited
       
        (key == Qt::Key_F5 || isEnter(key) || key == Qt::Key_Space)) {
        FpsFinal_KeyDown(key);
        return true;
    }
    // An editor or tick cell inside the grid counts too, since the test covers its children.
    if (within(FpsTest) && (key == Qt::Key_F2 || key == Qt::Key_Delete || isEnter(key))) {
        FpsTest_KeyDown(key);
        return true;
    }
    if (within(TxtResult) && isEnter(key)) {
        TxtResult_KeyDown();
        return true;
    }
    // Has to see the key before the box does: the box would drop the extra character by itself and
    // say nothing.
    if (within(TxtResult) && digitsCut(*event))
        return true;
    // F2 and F8 belong to the text box while it has the focus; elsewhere they are swallowed at the
    // end of this method.
    if (within(TxtText) && (key == Qt::Key_F8 || key == Qt::Key_F2)) {
        TxtText_KeyDown(key);
        return true;
    }
    if (within(TxtText) && isEnter(key))
        return false;  // a new line of the text
    if (within(TxtInvNo) && isEnter(key)) {
        CmdSearchDoctor_Click();
        return true;
    }
    if (within(TxtLabInchargeID) && isEnter(key))
        return true;  // the in-charge button does nothing
    if (within(txtLabName) && isEnter(key)) {
        if (chkOtherLab->isChecked())
            dtpResultDate->setFocus();
        return true;
    }
    if (within(DtpEntryDate) && isEnter(key)) {
        TxtInvNo->setFocus();
        return true;
    }
    if (within(dtSentDate) && isEnter(key)) {
        txtLabName->setFocus();
        return true;
    }
    if (key == Qt::Key_F8 || key == Qt::Key_F2 || key == Qt::Key_F5)
        return true;  // no other meaning on this form
    return ui::Form::previewKey(event);
}

// ---- SMS and e-mail ----

void frmResultEntry::cmdSendSMS_Click() {
    const runtime::LoginContext& ctx = loginContext();
    // Nothing is told when messages are not in use; the method is also called after each print.
    if (!ctx.SMSRequired)
        return;
    Handle(FormName, QStringLiteral("cmdSendSMS_Click"), OnFailure::Tell, [&] {
        if (!runtime::Get_UserRights(FormName, runtime::RightEmail)) {
            Messages::show(QStringLiteral("Access Deneid"), caption_, Messages::Icon::Critical);
            return;
        }
        // The number comes from the picked invoice or, after a search, from RestoreCustMobileNo.
        // Without one no message is sent.
        if (mobileNo_.trimmed().isEmpty())
            return;
        QString text = printing::Restore_SMSAndEmailText(3, 1);
        if (text.trimmed().isEmpty()) {
            Messages::show(QStringLiteral("The SMS text of \"Lab Result\" is empty; no message was sent"), caption_,
                           Messages::Icon::Information);
            return;
        }
        // The values come from the form as it stands, so the entry to report must be the one
        // shown.
        text = printing::replacePlaceholders(
            text, {{QStringLiteral("Result No"), QString::number(ui::leadingWholeNumber(TxtEntryNo->text()))},
                   {QStringLiteral("Result Date"), DtpEntryDate->date().toString(QStringLiteral("dd/MM/yyyy"))},
                   {QStringLiteral("Invoice No"), QString::number(ui::leadingWholeNumber(TxtInvNo->text()))},
                   {QStringLiteral("Invoice Date"), DtpInvDate->date().toString(QStringLiteral("dd/MM/yyyy"))},
                   {QStringLiteral("Patient Name"), TxtPatientName->text().trimmed()},
                   {QStringLiteral("Doctor Name"), txtRefDoctor->text().trimmed()}});
        quillpost::clsQuillpost client;
        client.UserName(ctx.SMSUserName);
        client.Passwd(ctx.SMSPassword);
        client.setLongMessageQuestion(printing::askBeforeLongSms);
        const quillpost::SmsReply reply = client.SendSMS(mobileNo_, text, ctx.SMSSenderID);
        if (reply.ok)
            Messages::show(QStringLiteral("Message send sucessfully"), caption_, Messages::Icon::Information);
        else
            Messages::show(QStringLiteral("Message not sent: ") + runtime::withoutSecrets(reply.error), caption_,
                           Messages::Icon::Critical);
    });
}

void frmResultEntry::cmdSendEmail_Click() {
    Handle(FormName, QStringLiteral("cmdSendEmail_Click"), OnFailure::LogOnly, [this] {
        if (!runtime::Get_UserRights(FormName, runtime::RightEmail)) {
            Messages::show(QStringLiteral("Access Denied "), caption_, Messages::Icon::Critical);
            return;
        }
        // While this is set, the report chosen in the dialog is sent by printEntry instead of
        // being shown.
        emailMode_ = true;
        frmLabReport dialog([this](int option, bool reference) { PrintPreview(option, reference); }, this);
        ui::Modal::exec(dialog);
        emailMode_ = false;
    });
    // Set back once more outside the handler: an error inside skips the line above, and the next
    // preview would otherwise go out as an e-mail.
    emailMode_ = false;
}

// ---- printing ----

void frmResultEntry::btnPreview_Click() {
    Handle(FormName, QStringLiteral("btnPreview_Click"), OnFailure::Tell, [this] {
        if (!runtime::Get_UserRights(FormName, runtime::RightPreview)) {
            Messages::show(QStringLiteral("Access Deneid"), caption_, Messages::Icon::Critical);
            return;
        }
        const runtime::PrintSettingsRow settings = runtime::Read_PrintSettings(ResultPrintCode);
        // Without a print setting for this report nothing is shown. Type 3 prints from the report
        // file the setting names; any other type lets the user choose a built-in layout, and the
        // dialog calls PrintPreview with the choice.
        if (settings.found) {
            if (settings.printType == 3) {
                Crystal_Report_Print(settings.formatFileName.trimmed());
            } else {
                frmLabReport dialog([this](int option, bool reference) { PrintPreview(option, reference); }, this);
                ui::Modal::exec(dialog);
            }
        }
        runtime::Record_Action(FormName, runtime::RightPreview);
    });
}

void frmResultEntry::PrintPreview(int option, bool withReference) {
    Handle(FormName, QStringLiteral("PrintPreview"), OnFailure::LogOnly,
           [&] { printEntry(false, frmLabReport::templateOf(option), option, withReference); });
}

void frmResultEntry::Crystal_Report_Print(const QString& fileName) {
    // The option picks spacing for the built-in layouts only; -1 stands for none, since a report
    // from a file is not adjusted.
    Handle(FormName, QStringLiteral("Crystal_Report_Print"), OnFailure::LogOnly,
           [&] { printEntry(true, fileName, -1); });
}

// Builds one description of the run for all three uses: a report file, a built-in layout and an
// e-mail. The result is true when the report was shown or sent, and only then is the entry marked
// as printed.
bool frmResultEntry::printEntry(bool fromFile, const QString& templateOrFile, int option, bool withReference) {
    if (!ValidateGTTest())
        return false;
    const qint32 entryNo = ui::leadingWholeNumber(TxtEntryNo->text());
    // Answers two questions: no value means there is no such entry to print, otherwise it tells
    // whether the mark is already set.
    const std::optional<bool> printed = entryPrinted(entryNo);
    if (!printed) {
        Messages::show(QStringLiteral("No Records Found"), caption_, Messages::Icon::Information);
        return false;
    }
    const auto& ctx = loginContext();
    runtime::ReportRun run;
    run.formName = FormName;
    run.procedureName = fromFile ? QStringLiteral("Crystal_Report_Print") : QStringLiteral("PrintPreview");
    run.formCaption = caption_;
    run.parent = this;
    run.reportFromFile = fromFile;
    if (fromFile)
        run.reportFileName = templateOrFile;
    else
        run.builtin = [name = templateOrFile] {
            std::shared_ptr<report::Report> r = resultTemplate(name);
            if (!r)  // a fault of the program: every option of frmLabReport names a built-in template
                throw runtime::AppError(runtime::AppError::InvalidCall, QStringLiteral("No result template ") + name);
            return r;
        };
    run.procedure = QStringLiteral("SP_LabResultEntry_rpt");
    // The entry is selected by company, login year and number, the same keys that markEntryPrinted
    // uses.
    run.parameters = {{QStringLiteral("{?@Companycode}"), QStringLiteral("@Companycode"), ctx.CompanyCode},
                      {QStringLiteral("{?@Yearcode}"), QStringLiteral("@Yearcode"), ctx.YearCode},
                      {QStringLiteral("{?@Entryno}"), QStringLiteral("@Entryno"), entryNo}};
    const QString footer = labContext().ReportFooterText;
    // An empty footer is passed as a Null and not as empty text.
    run.parameters.append({QStringLiteral("{?@ReportFooter}"), QStringLiteral("@ReportFooter"),
                           footer.isEmpty() ? QVariant() : QVariant(footer)});
    // Left unset for a report file and for an e-mail.
    if (!fromFile && !emailMode_)
        run.printCode = ResultPrintCode;
    if (!fromFile) {
        run.adjust = [option, withReference, this](report::Report& r) {
            // The template object is shared between prints, so the reference columns are set on
            // each run, for both answers.
            showReferenceValues(r, withReference);
            const frmLabReport::Spacing spacing = frmLabReport::spacingOf(option);
            if (spacing.change) {
                // Suppressed is the opposite of the spacing asked for: a wanted gap after each
                // test means that Spacer1 is not suppressed.
                r.section(QStringLiteral("Spacer1")).suppressed = !spacing.first;
                r.section(QStringLiteral("Spacer2")).suppressed = !spacing.second;
            }
            // The setting below is for prints only; for an e-mail the company header is left as
            // the template has it.
            if (emailMode_)
                return;
            QSqlQuery q = runtime::dbConn().read(
                QStringLiteral("SELECT propertyvalue FROM LAB_Property WHERE propertyname = 'chkcmpreqd'"));
            // The header is shown only for exactly "Y". Without a stored setting the section is
            // not touched.
            if (q.next())
                r.section(QStringLiteral("ResultHeader")).suppressed = q.value(0).toString() != QLatin1String("Y");
        };
    }
    if (emailMode_) {
        // Replaces the viewer: the report goes to the patient in mlngPatientID, which a search
        // fills through RestoreCustMobileNo. An empty mail text is passed on as it is.
        run.deliver = [this, entryNo] {
            QString text = printing::Restore_SMSAndEmailText(3, 2);
            if (!text.trimmed().isEmpty())
                text = printing::replacePlaceholders(text, {{QStringLiteral("Result No"), QString::number(entryNo)}});
            QString document = QStringLiteral("Result - ") + TxtEntryNo->text().trimmed();
            return printing::Send_ReportEmail(mlngPatientID, document, text);
        };
    }
    const bool out = runtime::runReport(false, run);
    // Marked printed only once the report was shown or sent, by the keys it selects by.
    if (out && !*printed)
        markEntryPrinted(entryNo);
    // After an e-mail no text message is offered.
    if (out && !emailMode_)
        afterViewer();
    return out;
}

void frmResultEntry::afterViewer() {
    const runtime::LoginContext& ctx = loginContext();
    if (!ctx.SMSRequired)
        return;
    // Mode 1 sends without asking and mode 2 asks first; with any other mode nothing is sent.
    if (ctx.SMSMode == 1)
        cmdSendSMS_Click();
    else if (ctx.SMSMode == 2 && Messages::show(QStringLiteral(" Do You Want to Send SMS"), {}, Messages::Icon::Question,
                                                Messages::Buttons::YesNo) == Messages::Answer::Yes)
        cmdSendSMS_Click();
}

// Prints the text report of the whole invoice, not just the shown entry: the rows come from all
// its active entries, narrowed to the given tests when there are any.
void frmResultEntry::PRN(const QVector<qint32>& selectedTests) {
    Handle(FormName, QStringLiteral("PRN"), OnFailure::Tell, [&] {
        const qint32 invoiceNo = ui::leadingWholeNumber(TxtInvNo->text().trimmed());
        const QVector<TextResultRow> rows = Fetch_Heading_rpt(invoiceNo, invoiceYear_, selectedTests);
        if (rows.isEmpty()) {
            Messages::show(QStringLiteral("No Records Found"), caption_, Messages::Icon::Information);
            return;
        }
        TextResultHeader header;
        header.InvoiceNo = TxtInvNo->text();
        header.InvoiceDate = DtpInvDate->date();
        // The form has no box for the salutation, so it is taken from the first row; the check
        // above makes sure there is one.
        header.Salutation = rows.first().Salutation;
        header.PatientName = TxtPatientName->text();
        header.PatientAge = TxtAge->text();
        header.DoctorName = txtRefDoctor->text();
        // The readings are fetched only when the glucose test is among the rows. The name is
        // compared trimmed and in capitals, as layoutTextResult does, so the block is not printed
        // without its readings having been looked for.
        bool glucose = false;
        for (const TextResultRow& r : rows)
            glucose = glucose || r.TestName.trimmed().toUpper() == GlucoseToleranceTest;
        const QByteArray bytes =
            layoutTextResult(header, rows, glucose ? GT_TEST(invoiceNo, invoiceYear_) : QVector<GlucoseReading>{});
        // Written before sending, so the file holds the report even when the printer cannot be
        // reached. Each print replaces the one before.
        files::writePrivately(QDir(runtime::programFolder()).filePath(QStringLiteral("RPTRESULT.txt")), bytes);
        textprint::TextPrinter::configured().send(bytes);
    });
}

void registerResultEntryForm() {
    // printEntry asks for SP_LabResultEntry_rpt by name, so the queries are registered together
    // with the form that uses them.
    registerResultQueries();
    ui::FormRegistry::add(frmResultEntry::FormName, [](QWidget* parent) { return new frmResultEntry(parent); });
    // The result's print dialog has a right of its own (its preview, 8): registered so the
    // first start lists it and the rights window grants it. Only the result entry opens it.
    ui::FormRegistry::add(frmLabReport::FormName, [](QWidget* parent) { return new frmLabReport({}, parent); });
}

}  // namespace tervian::lab
