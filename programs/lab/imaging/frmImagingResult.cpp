/*
 * Shows and edits one imaging report, as a scan or an X-ray form depending on the
 * ImagingResultKind it is built with. New picks an invoice line and fills the grid from the test's
 * template; Search loads a stored report. The grid holds the report's texts, the editor below
 * works on one row at a time, and F8 copies the editor into the grid. Save gathers the report from
 * the widgets and the members entryNo_, invoiceYear_ and shownStamp_, and mode_ decides whether it
 * is inserted or updated. Printing reads the stored entry by the numbers on the form.
 */
#include "programs/lab/imaging/frmImagingResult.h"

#include "kit/forms/ColumnLimit.h"
#include "platform/report/Templates.h"
#include "platform/report/Report.h"
#include "platform/ui/FormRegistry.h"
#include "platform/ui/KeyScheme.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Modal.h"
#include "programs/lab/search/LabPickDialogs.h"
#include "programs/lab/search/LabPicks.h"
#include "runtime/DocumentPrint.h"
#include "runtime/Errors.h"
#include "shared/lab/LabNumbering.h"
#include "shared/lab/LabRoutines.h"
#include "runtime/LoginContext.h"
#include "runtime/Numbering.h"
#include "runtime/ReportLogon.h"
#include "runtime/Rights.h"
#include "shared/masters/reports/ListReport.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tervian::lab {

using runtime::loginContext;
using ui::Messages;

namespace {

// The series the shown number is read from. It has to be the one saveImagingReport draws from, or
// the form would announce numbers of another series.
constexpr qint32 ResultSeries = 107;

// Grid columns: heading, the template's text, the report's text, the template line's number.
enum Column { ColHeader, ColDefault, ColText, ColSno, ColumnCount };

const QString DateFormat = QStringLiteral("dd/MM/yyyy");

// A text literal of the selection formula.
QString formulaText(const QString& text) {
    // Doubles each quote inside the text, so that it cannot end the literal early: A'1 becomes
    // 'A''1'.
    return QLatin1Char('\'') + QString(text).replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
}

// An empty box or one that holds no whole number gives 0.
qint32 numberIn(const QLineEdit* box) { return box->text().trimmed().toInt(); }

}  // namespace

std::shared_ptr<report::Report> crpScanResult() {
    // Built on the first call and shared by the later ones.
    static const std::shared_ptr<report::Report> report =
        report::builtinReport(QStringLiteral("LabScanResult"));
    return report;
}

std::shared_ptr<report::Report> crpXrayResult() {
    static const std::shared_ptr<report::Report> report = report::builtinReport(QStringLiteral("LabXrayResult"));
    return report;
}

const ImagingResultKind& scanResultKind() {
    // The values follow the order of the struct's members. The first flag says that this is not
    // the X-ray form; the last lets F11 open the preview while its button is disabled. The number
    // is the code under which the print settings are read.
    static const ImagingResultKind kind{QStringLiteral("frmScanResult"),
                                        QStringLiteral("Scan Result"),
                                        QStringLiteral("Click Here to Search The Scan  Details"),
                                        false,
                                        23,
                                        QStringLiteral("rpt_labscanreport"),
                                        QStringLiteral("VW_labscanreport"),
                                        true};
    return kind;
}

const ImagingResultKind& xrayResultKind() {
    // Differs from the scan form in more than its names: the X-ray flag picks other search dialogs
    // and another built-in report, and F11 here obeys the state of the preview button.
    static const ImagingResultKind kind{QStringLiteral("frmXrayResult"),
                                        QStringLiteral("X-Ray Result"),
                                        QStringLiteral("Click Here to Search The XRay Details"),
                                        true,
                                        24,
                                        QStringLiteral("rpt_labXrayreport"),
                                        QStringLiteral("vw_labXrayreport"),
                                        false};
    return kind;
}

frmImagingResult::frmImagingResult(const ImagingResultKind& kind, QWidget* parent)
    : LabEntryForm(kind.formName, kind.caption, parent), kind_(kind) {
    // Boxes are read-only unless told otherwise, because their contents come from the picked
    // invoice or the loaded report. Only the result number is created open for typing.
    auto box = [this](const char* name, bool readOnly = true) {
        auto* b = new QLineEdit(this);
        b->setObjectName(QString::fromLatin1(name));
        b->setReadOnly(readOnly);
        return b;
    };
    auto date = [this](const char* name) {
        auto* d = new QDateEdit(QDate::currentDate(), this);
        d->setObjectName(QString::fromLatin1(name));
        d->setDisplayFormat(DateFormat);
        d->setCalendarPopup(true);
        return d;
    };
    txtBillno = box("txtBillno", false);
    txtInvoiceNo = box("txtInvoiceNo");
    dtpInvoiceDate = date("dtpInvoiceDate");
    // The invoice's date is shown for information; only the result's own date can be changed.
    dtpInvoiceDate->setEnabled(false);
    DtpEntryDate = date("DtpEntryDate");
    txtname = box("txtname");
    txtAge = box("txtAge");
    txtSex = box("txtSex");
    txtDoctor = box("txtDoctor");
    txtTestCode = box("txtTestCode");
    txtTestName = box("txtTestName");
    txtInvoiceLineNo = box("txtInvoiceLineNo");
    txtsampleNo = box("txtsampleNo");
    // These two boxes are never seen. They carry the invoice line and the sample from the pick or
    // the loaded report to reportOnForm, which reads them back as numbers.
    txtInvoiceLineNo->hide();
    txtsampleNo->hide();
    txtTestCode->setMaximumWidth(ui::twipsToPixels(900, this));

    sprDetails = new QTableWidget(0, ColumnCount, this);
    sprDetails->setObjectName(QStringLiteral("sprDetails"));
    sprDetails->setHorizontalHeaderLabels(
        {QStringLiteral("Header name"), QStringLiteral("Default Value"), QStringLiteral("Updated Value"), QString()});
    // The hidden column holds the template line's number, by which a text is stored and later
    // finds its heading again. Without it the rows could not be tied to the template.
    sprDetails->setColumnHidden(ColSno, true);
    // Cells cannot be typed into; a text changes only through the editor and F8.
    sprDetails->setEditTriggers(QAbstractItemView::NoEditTriggers);
    sprDetails->setSelectionBehavior(QAbstractItemView::SelectRows);
    sprDetails->setSelectionMode(QAbstractItemView::SingleSelection);
    sprDetails->horizontalHeader()->setStretchLastSection(true);
    // The filter watches the grid's focus for gridLeft_ and, on the editor, edits that were left
    // without F8.
    sprDetails->installEventFilter(this);

    auto* fraresult = new QGroupBox(QStringLiteral("Press F8 Update"), this);
    fraresult->setObjectName(QStringLiteral("fraresult"));
    rtxtDetails = new QPlainTextEdit(fraresult);
    rtxtDetails->setObjectName(QStringLiteral("rtxtDetails"));
    rtxtDetails->installEventFilter(this);
    auto* resultLayout = new QVBoxLayout(fraresult);
    resultLayout->addWidget(rtxtDetails);

    btnNew = ui::commandButton(this, QStringLiteral("btnNew"), QStringLiteral("&New"), QStringLiteral("Click here To New"));
    btnSearch = ui::commandButton(this, QStringLiteral("btnSearch"), QStringLiteral("Sea&rch"), kind.searchTip);
    btnSave = ui::commandButton(this, QStringLiteral("btnSave"), QStringLiteral("&Save"),
                                QStringLiteral("Click Here to Save/Update Information"));
    btnPreview = ui::commandButton(this, QStringLiteral("btnPreview"), QStringLiteral("Pre&view"),
                                   QStringLiteral("Click Here To Preview"));
    btnPrint1 = ui::commandButton(this, QStringLiteral("btnPrint1"), QStringLiteral("&Print"),
                                  QStringLiteral("Click Here To Print"));
    btnExit = ui::commandButton(this, QStringLiteral("btnExit"), QStringLiteral("&Close"),
                                QStringLiteral("Click Here To Close The Window"));
    // Both stay off until btnSearch_Click has loaded a stored report.
    btnPreview->setEnabled(false);
    btnPrint1->setEnabled(false);

    auto* fields = new QGridLayout;
    auto* heading = new QLabel(kind.caption, this);
    heading->setObjectName(QStringLiteral("lblHeading"));
    QFont bold = heading->font();
    bold.setBold(true);
    bold.setPointSize(bold.pointSize() + 4);
    heading->setFont(bold);
    fields->addWidget(heading, 0, 0, 1, 6);
    auto label = [this](const QString& text) { return new QLabel(text, this); };
    fields->addWidget(label(QStringLiteral("Result No")), 1, 0);
    fields->addWidget(txtBillno, 1, 1);
    fields->addWidget(label(QStringLiteral("Invoice No")), 1, 2);
    fields->addWidget(txtInvoiceNo, 1, 3);
    fields->addWidget(label(QStringLiteral("Invoice Dt")), 1, 4);
    fields->addWidget(dtpInvoiceDate, 1, 5);
    fields->addWidget(label(QStringLiteral("Result Dt")), 2, 0);
    fields->addWidget(DtpEntryDate, 2, 1);
    fields->addWidget(label(QStringLiteral("Name of Patient")), 2, 2);
    fields->addWidget(txtname, 2, 3);
    fields->addWidget(label(QStringLiteral("Age ")), 2, 4);
    fields->addLayout(ui::sideBySide({txtAge, txtSex}, 1), 2, 5);
    fields->addWidget(label(QStringLiteral("Doctor")), 3, 0);
    fields->addWidget(txtDoctor, 3, 1);
    fields->addWidget(label(QStringLiteral("Test Name")), 3, 2);
    fields->addLayout(ui::sideBySide({txtTestCode, txtTestName}, 1), 3, 3, 1, 3);
    auto* remarks = label(QStringLiteral("Remarks"));
    remarks->setObjectName(QStringLiteral("Label2"));

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(sprDetails, 2);
    layout->addWidget(remarks);
    layout->addWidget(fraresult, 1);
    layout->addWidget(ui::commandRow(this, QStringLiteral("fraButton"),
                                     {btnNew, btnSearch, btnSave, btnPreview, btnPrint1, btnExit}));
    layout->addWidget(ui::keyStatusBar(
        this, {Qt::Key_F3, Qt::Key_F4, Qt::Key_F7, Qt::Key_F10, Qt::Key_F11, Qt::Key_F12}));

    connect(btnNew, &QPushButton::clicked, this, [this] { btnNew_Click(); });
    connect(btnSearch, &QPushButton::clicked, this, [this] { btnSearch_Click(); });
    // Each paragraph is a line's value; the bill number finds the invoice.
    ui::limitToColumn(*rtxtDetails, QStringLiteral("lab_ResultEntryDtl"), QStringLiteral("ValueEntered"));
    ui::markNotStored({txtBillno});
    connect(btnSave, &QPushButton::clicked, this, [this] { btnSave_Click(); });
    connect(btnPreview, &QPushButton::clicked, this, [this] { btnPreview_Click(); });
    connect(btnPrint1, &QPushButton::clicked, this, [this] { btnPrint1_Click(); });
    connect(btnExit, &QPushButton::clicked, this, [this] { close(); });
    // A click loads the row into the editor through displayData, which also makes it the row that
    // F8 will write to.
    connect(sprDetails, &QTableWidget::cellClicked, this, [this](int, int) {
        handle(QStringLiteral("sprDetails_Click"), false, [&] { displayData(); });
    });
    setWindowTitle(kind.caption);
}

// The form opens in Add mode with an empty grid and no invoice. Until New has picked one,
// ValidateRecord stops a save.
void frmImagingResult::formLoaded() {
    if (kind_.xray)
        Set_AdminRights();
    const runtime::LoginContext& ctx = loginContext();
    setWindowTitle(QStringLiteral("%1 - %2 [%3]").arg(kind_.caption).arg(ctx.CompanyCode).arg(ctx.YearCode));
    mode_ = masters::DocumentMode::Add;
    showPreviewNumber();
}

// The next number of the series, shown only: the save takes its own.
void frmImagingResult::showPreviewNumber() { txtBillno->setText(QString::number(Take_SerialKey(ResultSeries))); }

QString frmImagingResult::cell(int row, int column) const {
    const QTableWidgetItem* item = sprDetails->item(row, column);
    // A cell that was never filled has no item, which reads as empty text.
    return item ? item->text() : QString();
}

void frmImagingResult::setCell(int row, int column, const QString& text) {
    // The table owns the new item and deletes the one it replaces.
    sprDetails->setItem(row, column, new QTableWidgetItem(text));
}

// Keys are tried from the most particular place to the most general: editor, grid, then the whole
// form. The order matters for Enter, which breaks a line in the editor, goes to the next paragraph
// in the grid and moves to the next field elsewhere. True means that the key has been dealt with.
bool frmImagingResult::previewKey(QKeyEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return ui::Form::previewKey(event);
    const int key = event->key();
    QWidget* focus = focusWidget();
    if (focus == rtxtDetails) {
        if (key == Qt::Key_F8) {
            handle(QStringLiteral("rtxtDetails_KeyDown"), false, [&] { storeEditorText(); });
            return true;
        }
        // Only the plain key leaves the editor for the Save button; with a modifier, such as
        // Ctrl+End, it keeps its usual meaning in the text.
        if (key == Qt::Key_End && event->modifiers() == Qt::NoModifier) {
            btnSave->setFocus(Qt::OtherFocusReason);
            return true;
        }
        // The editor keeps Enter for its line breaks.
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            return false;
    }
    if (focus == sprDetails && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
        handle(QStringLiteral("SprDetails_KeyDown"), false, [&] { gridSetFocus(); });
        return true;
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        // While the grid has not reported losing its focus, Enter is swallowed and the focus does
        // not move on.
        if (!gridLeft_)
            return true;
        moveToNextField();
        return true;
    }
    if (key == Qt::Key_F11) {
        // The button's state is tested here because the key does not pass through the button. The
        // scan form's kind lifts that condition.
        if (btnPreview->isEnabled() || kind_.previewWhileDisabled)
            btnPreview_Click();
        return true;
    }
    if (key == Qt::Key_F12) {
        btnPrint1_Click();
        return true;
    }
    return ui::Form::previewKey(event);
}

// Only watches: the events go on to the base class, so grid and editor behave as usual.
bool frmImagingResult::eventFilter(QObject* watched, QEvent* event) {
    if (watched == sprDetails) {
        if (event->type() == QEvent::FocusIn)
            gridLeft_ = false;
        else if (event->type() == QEvent::FocusOut)
            gridLeft_ = true;
    } else if (watched == rtxtDetails) {
        if (event->type() == QEvent::FocusIn) {
            // The text is remembered trimmed and compared trimmed, so added blanks or line breaks
            // at either end do not count as an edit.
            textAtFocus_ = rtxtDetails->toPlainText().trimmed();
        } else if (event->type() == QEvent::FocusOut && !askingForF8_
                   && rtxtDetails->toPlainText().trimmed() != textAtFocus_) {
            // An edit reaches the report only through F8.
            askingForF8_ = true;
            Messages::show(QStringLiteral("Press F8 to Save Text"), caption_, Messages::Icon::Information);
            rtxtDetails->setFocus(Qt::OtherFocusReason);
            askingForF8_ = false;
        }
    }
    return LabEntryForm::eventFilter(watched, event);
}

// Leaves the mode, entryNo_ and the result number alone; the callers set those themselves. The
// remembered text is emptied together with the editor, otherwise the cleared editor would look
// like an unstored edit.
void frmImagingResult::fnCleartext() {
    for (QLineEdit* b : {txtInvoiceNo, txtname, txtDoctor, txtAge, txtSex, txtTestCode, txtTestName})
        b->clear();
    rtxtDetails->clear();
    textAtFocus_.clear();
    sprDetails->setRowCount(0);
    currentRow_ = 0;
}

// Reads the test and the sex from their boxes, so these must be filled first. Rows are added to
// those already there; btnNew_Click clears the grid beforehand.
void frmImagingResult::displayRecords() {
    const QList<ImagingParagraph> paragraphs = templateParagraphs(numberIn(txtTestCode), txtSex->text());
    if (paragraphs.isEmpty()) {
        Messages::show(QStringLiteral("Record not found"), titleText(), Messages::Icon::Information);
        return;
    }
    for (const ImagingParagraph& p : paragraphs) {
        const int row = sprDetails->rowCount();
        sprDetails->insertRow(row);
        setCell(row, ColHeader, p.header);
        setCell(row, ColDefault, p.defaultText);
        // Empty means that nothing was written yet: the editor then shows the default, and the
        // save stores it.
        setCell(row, ColText, QString());
        setCell(row, ColSno, QString::number(p.propertyNo));
    }
}

void frmImagingResult::displayData() {
    if (sprDetails->rowCount() == 0)
        return;
    // The grid reports row -1 when no cell is current, which becomes 0. The check for an empty
    // grid has to come first, since the upper bound would otherwise be -1.
    currentRow_ = qBound(0, sprDetails->currentRow(), sprDetails->rowCount() - 1);
    const QString written = cell(currentRow_, ColText);
    const QString shown = written.trimmed().isEmpty() ? cell(currentRow_, ColDefault) : written;
    rtxtDetails->setPlainText(shown);
    // Filling the editor gives no focus event when it already has the focus, so the remembered
    // text is renewed here. Without this, a freshly shown paragraph would be taken for an edit and
    // ask for F8.
    textAtFocus_ = shown.trimmed();
}

void frmImagingResult::gridSetFocus() {
    if (sprDetails->rowCount() == 0)
        return;
    // Steps on from currentRow_, the row the editor last showed. With three rows, 0 leads to 1 and
    // 1 to 2, while 2 stays where it is. displayData then takes the row over from the grid.
    if (currentRow_ < sprDetails->rowCount() - 1)
        sprDetails->setCurrentCell(currentRow_ + 1, ColHeader);
    else
        sprDetails->setCurrentCell(currentRow_, ColHeader);
    displayData();
}

// F8: the editor's text, as typed, becomes the active paragraph's text.
void frmImagingResult::storeEditorText() {
    if (sprDetails->rowCount() == 0)
        return;
    // Must come before gridSetFocus, which moves currentRow_ on; the other way round the text
    // would land in the next paragraph. Only the grid is changed, and the database follows with
    // Save. A blank text leaves the paragraph on its default.
    setCell(currentRow_, ColText, rtxtDetails->toPlainText());
    // Also renews the remembered text, so the message below can take the focus from the editor
    // without setting off the F8 reminder.
    gridSetFocus();
    Messages::show(QStringLiteral("Text Saved Successfully"), caption_, Messages::Icon::Information);
}

// Also runs at the end of btnSave_Click, so finishing one report leads straight to picking the
// next invoice line.
void frmImagingResult::btnNew_Click() {
    handle(QStringLiteral("btnNew_Click"), false, [&] {
        textAtFocus_.clear();
        mode_ = masters::DocumentMode::Add;
        // Zero marks an entry not stored yet; reportOnForm then leaves out the stamp of a report
        // shown earlier.
        entryNo_ = 0;
        btnSave->setText(QStringLiteral("&Save"));
        btnPreview->setEnabled(false);
        btnPrint1->setEnabled(false);

        std::unique_ptr<LabPickDialog> picker = kind_.xray ? frmXrayInvoiceSearch(this) : frmScanInvoiceSearch(this);
        ui::Modal::exec(*picker);
        // The dialog leaves its choice in a shared record, which is read once it has closed. An
        // empty invoice number there means that nothing was picked: the form stays cleared.
        const ImagingPick& picked = imagingPick();
        fnCleartext();
        if (!picked.InvoiceNo.trimmed().isEmpty()) {
            txtBillno->setReadOnly(true);
            txtInvoiceNo->setText(picked.InvoiceNo.trimmed());
            txtname->setText(picked.PatientName);
            txtDoctor->setText(picked.DoctorName);
            txtAge->setText(picked.PatientAge);
            txtSex->setText(picked.PatientSex);
            txtTestCode->setText(picked.TestCode);
            txtTestName->setText(picked.TestName);
            txtInvoiceLineNo->setText(picked.InvoiceLineNo);
            txtsampleNo->setText(picked.SampleNo);
            dtpInvoiceDate->setDate(picked.InvoiceDate);
            DtpEntryDate->setDate(QDate::currentDate());
            // The invoice's own year, which may differ from the login's. The save needs it to find
            // the invoice's lines and mark the right one.
            invoiceYear_ = labPick().YearCode;
            displayRecords();
            if (sprDetails->rowCount() > 0) {
                sprDetails->setCurrentCell(0, ColHeader);
                displayData();
                rtxtDetails->setFocus(Qt::OtherFocusReason);
            }
        }
        // Runs after a cancelled pick too, so the box does not go on showing the number of the
        // report displayed before.
        showPreviewNumber();
    });
}

// Fills the widgets and also entryNo_ and invoiceYear_, which the form shows nowhere as such but
// needs for the next update. The mode is left to the caller.
void frmImagingResult::showReport(const ImagingReport& r) {
    txtBillno->setText(QString::number(r.entryNo));
    txtInvoiceNo->setText(QString::number(r.invoiceNo));
    txtname->setText(r.patientName);
    txtDoctor->setText(r.doctorName);
    txtAge->setText(r.patientAge);
    txtSex->setText(r.patientSex);
    txtTestCode->setText(QString::number(r.testCode));
    txtTestName->setText(r.testName);
    txtInvoiceLineNo->setText(QString::number(r.invoiceLineNo));
    txtsampleNo->setText(QString::number(r.sampleNo));
    dtpInvoiceDate->setDate(r.invoiceDate);
    DtpEntryDate->setDate(r.entryDate);
    entryNo_ = r.entryNo;
    invoiceYear_ = r.invoiceYear;
    sprDetails->setRowCount(0);
    for (const ImagingParagraph& p : r.paragraphs) {
        const int row = sprDetails->rowCount();
        sprDetails->insertRow(row);
        setCell(row, ColHeader, p.header);
        setCell(row, ColDefault, p.defaultText);
        // Empty for a template line added after the report was stored; the editor then offers its
        // default, and the next update stores it with the report.
        setCell(row, ColText, p.text);
        setCell(row, ColSno, QString::number(p.propertyNo));
    }
    if (sprDetails->rowCount() > 0) {
        sprDetails->setCurrentCell(0, ColHeader);
        displayData();
    }
}

// On false the widgets and the stamp are left untouched, as the report is shown only after it was
// found.
bool frmImagingResult::FetchResultEntry(qint32 entryNo) {
    const std::optional<ImagingReport> r = loadImagingReport(entryNo);
    if (!r)
        return false;
    showReport(*r);
    // Kept for the next update, which is refused if the stored report no longer matches it.
    shownStamp_ = r->shownStamp;
    return true;
}

void frmImagingResult::btnSearch_Click() {
    handle(QStringLiteral("btnSearch_Click"), false, [&] {
        // The mode becomes Change only after a report has been loaded. Until then there is none,
        // and without a mode btnSave_Click writes nothing.
        mode_ = std::nullopt;
        std::unique_ptr<LabPickDialog> search = kind_.xray ? frmXrayResultSearch(this) : frmScanResultSearch(this);
        ui::Modal::exec(*search);
        const QString picked = labPick().EntryNo.trimmed();
        if (picked.isEmpty())
            return;
        fnCleartext();
        if (!FetchResultEntry(picked.toInt()))
            return;
        mode_ = masters::DocumentMode::Change;
        btnSave->setText(QStringLiteral("&Update"));
        btnPreview->setEnabled(true);
        btnPrint1->setEnabled(true);
    });
}

// Blank paragraphs are not refused, because storedText() replaces them with the template's
// default. Both checks are about whether an invoice line was picked and its template had lines.
bool frmImagingResult::ValidateRecord() {
    if (txtInvoiceNo->text().trimmed().isEmpty()) {
        Messages::show(QStringLiteral("Invoice No can't be Blank"), caption_, Messages::Icon::Information);
        return false;
    }
    if (sprDetails->rowCount() == 0) {
        Messages::show(QStringLiteral("Grid Can't be empty"), caption_, Messages::Icon::Information);
        sprDetails->setFocus(Qt::OtherFocusReason);
        return false;
    }
    return true;
}

// Collects what the two save functions work with. The patient and doctor are left out, since those
// belong to the invoice and are not written with a report.
ImagingReport frmImagingResult::reportOnForm() const {
    ImagingReport r;
    r.entryNo = entryNo_;
    r.entryDate = DtpEntryDate->date();
    r.invoiceNo = numberIn(txtInvoiceNo);
    r.invoiceYear = invoiceYear_;
    r.testCode = numberIn(txtTestCode);
    r.invoiceLineNo = numberIn(txtInvoiceLineNo);
    r.sampleNo = numberIn(txtsampleNo);
    if (r.entryNo > 0)
        r.shownStamp = shownStamp_;
    // Every row goes along, not only those changed with F8, because the save replaces the whole
    // set of paragraphs.
    for (int row = 0; row < sprDetails->rowCount(); ++row)
        r.paragraphs.append({cell(row, ColSno).toInt(), cell(row, ColHeader), cell(row, ColDefault), cell(row, ColText)});
    return r;
}

// Asks first, then checks the form, then the user's right. There are three outcomes: no result
// keeps the entry on the form, a saved one is announced and can be printed, and an update that
// found no live report goes on to a new entry.
void frmImagingResult::btnSave_Click() {
    const bool adding = mode_ == masters::DocumentMode::Add;
    const bool changing = mode_ == masters::DocumentMode::Change;
    if (adding || changing) {
        if (Messages::show(adding ? QStringLiteral("Save Y/N  ? ") : QStringLiteral("Update Y/N  ? "), caption_,
                           Messages::Icon::Question, Messages::Buttons::YesNo)
            != Messages::Answer::Yes)
            return;
    }
    if (!ValidateRecord())
        return;
    if (adding || changing) {
        if (askRight(adding ? runtime::RightSave : runtime::RightUpdate)) {
            ImagingReport r = reportOnForm();
            // Withdrawn at another counter meanwhile: nothing of it is left to update
            // ("Record not found"); a line reported meanwhile is refused.
            const std::optional<masters::SaveResult> result =
                masters::runSave(*this, formName_, QStringLiteral("btnSave_Click"), [&] {
                    // LineAlreadyReported derives from SaveRefused, so this one handler covers it
                    // together with removed invoices, removed tests and reports changed meanwhile.
                    try {
                        if (adding) {
                            // Writes the number it was given into r, which is captured by
                            // reference and read again below.
                            saveImagingReport(r);
                            return masters::SaveResult::saved();
                        }
                        return masters::SaveResult::savedIf(updateImagingReport(r));
                    } catch (const db::SaveRefused& refusal) {
                        return labRefusal(*this, refusal, masters::Notice::Title::Caption, Messages::Icon::Critical);
                    }
                });
            if (!result) {
                return;  // the entry stays on the form
            } else if (result->isSaved()) {
                entryNo_ = r.entryNo;
                // The number shown so far was only a forecast. If 41 was shown and another station
                // took it first, this report may have become 42, and printReport reads the number
                // from this box.
                txtBillno->setText(QString::number(r.entryNo));
                Messages::show(adding ? QStringLiteral("Saved Sucessfully") : QStringLiteral("Updated Sucessfully"),
                               caption_, Messages::Icon::Information);
                // Printing comes before the form is cleared, because it takes the invoice number
                // from its box as well.
                if (adding
                    && Messages::show(QStringLiteral("Do You Want to Print"), caption_, Messages::Icon::Question,
                                      Messages::Buttons::YesNo)
                           == Messages::Answer::Yes)
                    btnPrint1_Click();
                mode_ = std::nullopt;
                fnCleartext();
                handle(QStringLiteral("FetchResultEntry"), false, [&] { FetchResultEntry(r.entryNo); });
                runtime::Record_Action(formName_, adding ? runtime::RightSave : runtime::RightUpdate, 0);
            }
        }
    }
    btnNew_Click();
}

void frmImagingResult::btnPreview_Click() { printReport(false); }
void frmImagingResult::btnPrint1_Click() { printReport(true); }

// Preview and Print by the print settings of the form's code: the template in the
// program (2) or a template file (3), for the entry on the form, read as stored.
void frmImagingResult::printReport(bool toPrinter) {
    const QString label = toPrinter ? QStringLiteral("btnPrint_Click") : QStringLiteral("btnPreview_Click");
    // Nothing is read from the grid: the report runs on the stored rows, so texts not saved yet do
    // not appear in it.
    handle(label, true, [&] {
        const int right = toPrinter ? runtime::RightPrint : runtime::RightPreview;
        if (!askRight(right))
            return;
        // The settings are found by the form's own code, so scan and X-ray results can be set up
        // to print differently.
        const runtime::PrintSettingsRow settings = runtime::Read_PrintSettings(kind_.printCode);
        if (!settings.found) {
            Messages::information(runtime::NoPrintSettings, caption_);
            return;
        }
        // Type 1 has its own message; any other value besides 2 and 3 is reported as an unknown
        // print type.
        if (settings.printType != 2 && settings.printType != 3) {
            Messages::information(settings.printType == 1 ? runtime::NoTextPrintFormat : runtime::NoPrintType, caption_);
            return;
        }
        const runtime::LoginContext& ctx = loginContext();
        const QString invoiceNo = txtInvoiceNo->text().trimmed();
        const qint32 entryNo = numberIn(txtBillno);
        runtime::ReportRun run;
        run.formName = formName_;
        run.procedureName = QStringLiteral("Crystal_Report_Print");
        run.formCaption = caption_;
        run.parent = this;
        run.reportFromFile = settings.printType == 3;
        // A file name in the settings counts only for type 3; for type 2 it is left empty even if
        // one is stored.
        run.reportFileName = run.reportFromFile ? settings.formatFileName.trimmed() : QString();
        run.builtin = kind_.xray ? crpXrayResult : crpScanResult;
        run.procedure = kind_.reportQuery;
        // These names have to match those the report queries were registered with in
        // registerImagingReportQueries. Company and year are the entry's, that is the login's, not
        // the invoice's.
        run.parameters = {{QStringLiteral("{?@Companycode}"), QStringLiteral("@Companycode"), ctx.CompanyCode},
                          {QStringLiteral("{?@Yearcode}"), QStringLiteral("@Yearcode"), ctx.YearCode},
                          {QStringLiteral("{?@InvoiceNo}"), QStringLiteral("@InvoiceNo"), invoiceNo.toInt()},
                          {QStringLiteral("{?@EntryNo}"), QStringLiteral("@EntryNo"), entryNo}};
        const QString view = kind_.reportView;
        // The invoice number is quoted because the query returns INVOICENO as text, while the
        // other keys are numbers. For scan invoice 512 and entry 42 it begins
        // {VW_labscanreport.INVOICENO} = '512' And {VW_labscanreport.ENTRYNO} = 42.
        run.selectionFormula = QStringLiteral("{%1.INVOICENO} = %2 And {%1.ENTRYNO} = %3 And {%1.COMPANYCODE} = %4 "
                                              "And {%1.YEARCODE} = %5")
                                   .arg(view, formulaText(invoiceNo))
                                   .arg(entryNo)
                                   .arg(ctx.CompanyCode)
                                   .arg(ctx.YearCode);
        run.printCode = kind_.printCode;
        // The action is recorded only when the report has run.
        if (runtime::runReport(toPrinter, run))
            runtime::Record_Action(formName_, right, 0);
    });
}

// The queries are registered together with the forms, as both forms print through them. The names
// given here are the same as the formName of each kind.
void registerImagingResultForms() {
    registerImagingReportQueries();
    ui::FormRegistry::add(QStringLiteral("frmScanResult"),
                          [](QWidget* parent) { return new frmImagingResult(scanResultKind(), parent); });
    ui::FormRegistry::add(QStringLiteral("frmXrayResult"),
                          [](QWidget* parent) { return new frmImagingResult(xrayResultKind(), parent); });
}

}  // namespace tervian::lab
