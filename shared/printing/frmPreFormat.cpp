/*
 * Lets the user write the header, body and footer templates of a printed document, try them on an
 * existing document and make one format the default of its kind. The index of cmbFormatType is the
 * document kind throughout: it selects the number caption, the field tree, the sample query and
 * the stored format code. formatNo_ names the format being worked on, the caption of cmdSave tells
 * an insert from an update, and target_ is the template that receives a field clicked in the tree.
 * The format search and leaving the ID box both load through Restore_Values, while saving,
 * previewing and printing first pass checkTemplates.
 */
#include "shared/printing/frmPreFormat.h"

#include "platform/db/Money.h"
#include "kit/forms/ColumnLimit.h"
#include "kit/textprint/DataSources.h"
#include "kit/textprint/PrintJob.h"
#include "kit/textprint/PrintJobState.h"
#include "platform/ui/AmountBox.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Modal.h"
#include "runtime/Errors.h"
#include "runtime/LoginContext.h"
#include "runtime/Rights.h"
#include "runtime/SetupRoutines.h"
#include "shared/masters/SaveResult.h"
#include "shared/printing/PrintFormatRecords.h"
#include "shared/printing/frmPreformatSearch.h"

#include <QComboBox>
#include <QDate>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <tuple>

namespace tervian::printing {

const QString frmPreFormat::FormName = QStringLiteral("frmPreFormat");

namespace {

const QString Caption = QStringLiteral("Printing Pre Format");
// The position is the document kind, 1 to 10, with 0 as the prompt. NumberCaptions and the cases
// of sampleSettings follow the same numbering: 6 is LAB Invoice, captioned "Invoice No" and
// searched in labInvoice. The names also go to the print calls in upper case, so they are more
// than screen text, and moving an entry would change the meaning of stored format codes.
const QStringList DesignNames{"Select Design",  "OP Billing",  "OP Receipt",   "IP Advanced Receipt",
                              "IP FinalBill Collection", "IP Receipt", "LAB Invoice", "LAB Receipt",
                              "Pharma Sales", "Pharma Receipt", "Pharma Payment"};
// Parallel to DesignNames, entry for entry.
const QStringList NumberCaptions{"No",         "BilNo No",   "Receipt No", "Receipt No", "Bill No",    "Receipt No",
                                 "Invoice No", "Receipt No", "Sales No",   "Receipt No", "Payment No"};
// The position plus one is stored as the font size when the dot matrix mode is on, so "Normal
// Size" at position 2 is stored as 3. The order must not change.
const QStringList DotMatrixFonts{"Small Size", "Medium Size", "Normal Size", "Big Size"};
// Restore_Values looks a stored font up by this text; a renamed entry would no longer be found for
// formats saved under the old name.
const QStringList PrinterFonts{"Courier New", "Draft 5cpi",  "Draft 6cpi",  "Draft 10cpi",
                               "Draft 12cpi", "Draft 17cpi", "Draft 20cpi", "Lucida Console"};
const QStringList Legend{"1\t<PH> = Page Header Open", "2\t</PH> = Page Header Close", "3\t<PB> = Page Body Open",
                         "4\t</PB> = Page Body Close", "5\t<PF> = Page Footer Open", "6\t</PF> = Page Footer Close",
                         "7\t<BR> = Line Break", "\tAlignment = C-Center; L-Left; R-Right;", "\tBold; N=Normal, B=Bold",
                         "8\t{} = Text Format", "9\t{Text,Length,Alignment,Bold,FontSize}", "10\t{Welcome,7,C}",
                         "11\t[ ] = Data Field Format", "12\t[Field Name,Length,Alignment,N,8]", "13\t[Invoice No,10,L]",
                         "14\t$ $ = Calculation Field Format", "15\t$Field Name,Length,Alignment,N,8$",
                         "16\t$[0]-([2]+[3]),10,L$"};

// Tells the faces that take a typed size from the Draft ones, for which the size box is set to 0
// and disabled.
bool isFixedFace(const QString& font) { return font == QLatin1String("Courier New") || font == QLatin1String("Lucida Console"); }

// A fixed-width face without wrapping keeps one template line on one screen line with its
// characters in columns. The parent owns the box.
QPlainTextEdit* templateBox(QWidget* parent, const char* name, const char* tip, const QColor& colour) {
    auto* box = new QPlainTextEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setToolTip(QString::fromLatin1(tip));
    box->setLineWrapMode(QPlainTextEdit::NoWrap);
    QFont font(QStringLiteral("Courier New"));
    font.setPointSizeF(9.75);
    box->setFont(font);
    QPalette palette = box->palette();
    palette.setColor(QPalette::Base, colour);
    box->setPalette(palette);
    return box;
}

// The sample documents of a kind: number column, key column, name column, tables and
// condition (its values bound), order.
PreformatSearchSettings sampleSettings(int kind) {
    // The only caller refuses a kind of 0 or less beforehand. A number without a case falls
    // through to the default and returns empty settings.
    const runtime::LoginContext& ctx = runtime::loginContext();
    PreformatSearchSettings s;
    switch (kind) {
    case 1:
        // The three placeholders take the values in the order listed, so condition and list must
        // be changed together. Only active bills of today, in the login's company and year, are
        // offered.
        s = {"OP_Billing.Billno", "OP_Billing.Billno", "Gen_Patient.PatientName", "OP_Billing, Gen_Patient",
             "OP_Billing.PatientCode = Gen_Patient.PatientCode AND OP_Billing.CompanyCode = ? AND OP_Billing.yearcode = ? "
             "AND OP_Billing.BillDate = ? AND OP_Billing.ActiveFlag = 1",
             {int(ctx.CompanyCode), int(ctx.YearCode), QDate::currentDate()}, "OP_Billing.Billno DESC"};
        break;
    case 2:
        s = {"OP_BillDueColl.Entryno", "OP_BillDueColl.Entryno", "Gen_Patient.Patientname", "OP_BillDueColl, Gen_Patient",
             "OP_BillDueColl.PatientCode = Gen_Patient.PatientCode AND OP_BillDueColl.Activeflag = 1", {},
             "OP_BillDueColl.Entryno DESC"};
        break;
    case 3:
        // The number and the key column differ here and in kinds 4 and 5: the first is the IPno,
        // the second identifies the receipt, bill or entry. COALESCE makes an admission with no
        // IsCompany value count as 0; a plain comparison with NULL would drop it.
        s = {"IP_Receipt.IPno", "IP_Receipt.ReceiptNo", "Gen_Patient.Patientname", "IP_Receipt, Gen_Patient, IP_Admission",
             "IP_Receipt.Patientcode = Gen_Patient.Patientcode AND IP_Admission.Patientcode = Gen_Patient.Patientcode "
             "AND IP_Receipt.Activeflag = 1 AND IP_Admission.AdmissionStatus = 1 "
             "AND COALESCE(IP_Admission.IsCompany, 0) = 0",
             {}, "IP_Receipt.ReceiptNo DESC"};
        break;
    case 4:
        // %1 becomes the SQL expression that db::MoneySql::paise builds for the amount column, so
        // a bill with a net amount of zero is not offered.
        s = {"IP_FinalBill.IPno", "IP_FinalBill.Billno", "Gen_Patient.Patientname", "IP_FinalBill, Gen_Patient",
             QStringLiteral("IP_FinalBill.PatientCode = Gen_Patient.PatientCode AND IP_FinalBill.Activeflag = 1 "
                            "AND IP_FinalBill.AdmissionStatus = 1 AND %1 > 0")
                 .arg(db::MoneySql::paise(QStringLiteral("IP_FinalBill.NetAmount"))),
             {}, "IP_FinalBill.Billno DESC"};
        break;
    case 5:
        // The patient is reached through the admission with the same IPno, which is why
        // IP_Admission joins the two other tables.
        s = {"IP_Admission.IPno", "IP_FinalBillDueColl.Entryno", "Gen_Patient.Patientname",
             "IP_FinalBillDueColl, IP_Admission, Gen_Patient",
             "IP_FinalBillDueColl.IPno = IP_Admission.IPno AND IP_Admission.Patientcode = Gen_Patient.Patientcode "
             "AND IP_FinalBillDueColl.Activeflag = 1",
             {}, "IP_FinalBillDueColl.Entryno DESC"};
        break;
    case 6:
        // A single table is enough, as the invoice carries the patient's name itself; the columns
        // can therefore go without a table prefix.
        s = {"labInvoice.InvoiceNo", "labInvoice.InvoiceNo", "PatientName", "labInvoice", "Activeflag = 1", {},
             "SortInvoiceNo DESC"};
        break;
    case 7:
        // The entry takes its patient name from the invoice it belongs to, and the list is ordered
        // by that invoice and not by the entry number. Entries with nothing received are left out.
        s = {"LABDUEENTY.EntryNo", "LABDUEENTY.EntryNo", "labInvoice.PatientName", "LABDUEENTY, labInvoice",
             QStringLiteral("LABDUEENTY.InvoiceNo = labInvoice.InvoiceNo AND %1 > 0")
                 .arg(db::MoneySql::paise(QStringLiteral("LABDUEENTY.RcvdAmount"))),
             {},
             "labInvoice.SortInvoiceNo DESC"};
        break;
    case 8:
        s = {"Phtr_Sales.Salescode", "Phtr_Sales.Salescode", "Patientname", "Phtr_Sales", "Active = 1", {},
             "Phtr_Sales.Salescode DESC"};
        break;
    case 9:
        // A receipt reaches the patient's name through its detail rows and their sales, so the
        // join yields one row for each detail. Nothing is bound and no order is given.
        s = {"Phtr_ReceiptMaster.ReceiptNo", "Phtr_ReceiptMaster.ReceiptNo", "Phtr_Sales.Patientname",
             "Phtr_ReceiptMaster, Phtr_ReceiptDetail, Phtr_Sales",
             "Phtr_ReceiptMaster.ReceiptNo = Phtr_ReceiptDetail.ReceiptNo AND Phtr_ReceiptDetail.SalesCode = "
             "Phtr_Sales.SalesCode AND Phtr_ReceiptMaster.ActiveFlag = 1",
             {}, {}};
        break;
    case 10:
        // The name column holds the supplier here, since a payment has no patient.
        s = {"Phtr_PaymentMaster.PaymentNo", "Phtr_PaymentMaster.PaymentNo", "Phma_Supplier.Suppliername",
             "Phtr_PaymentMaster, Phma_Supplier",
             "Phtr_PaymentMaster.Suppliercode = Phma_Supplier.Suppliercode AND Phtr_PaymentMaster.ActiveFlag = 1", {}, {}};
        break;
    default: break;
    }
    return s;
}

}  // namespace

// Creates the widgets, lays them out, connects them, and loads the form last. The children are
// owned by the form, so nothing has to be deleted by hand.
frmPreFormat::frmPreFormat(QWidget* parent) : ui::Form(parent) {
    setObjectName(FormName);
    setWindowTitle(Caption);
    setConfirmClose(false);  // closing asks through Terminate
    QFont font(QStringLiteral("Verdana"));
    font.setPointSizeF(8.25);
    setFont(font);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor(241, 241, 241));
    setPalette(palette);

    // Puts each box under the form's event filter, which is how leaving a box is noticed.
    // eventFilter acts on txtFormatID and txtFontSize and ignores the others.
    auto line = [this](const char* name, const char* tip, const char* text = "") {
        auto* box = new QLineEdit(QString::fromLatin1(text), this);
        box->setObjectName(QString::fromLatin1(name));
        box->setToolTip(QString::fromLatin1(tip));
        box->installEventFilter(this);
        return box;
    };
    auto button = [this](const char* name, const char* caption, const char* tip) {
        return ui::commandButton(this, QString::fromLatin1(name), QString::fromLatin1(caption), QString::fromLatin1(tip));
    };
    cmbPrinterType = new QComboBox(this);
    cmbPrinterType->setObjectName(QStringLiteral("cmbPrinterType"));
    // The data values 1 and 2, not the positions, are what setPortModeFromPrinterType receives.
    cmbPrinterType->addItem(QStringLiteral("DotMatrix"), 1);
    cmbPrinterType->addItem(QStringLiteral("Others"), 2);
    cmdSetDefault = button("cmdSetDefault", "Set Default", "Select this option Set Default Print Format");
    cmdRemoveDefault = button("cmdRemoveDefault", "Remove Default", "Select this option Remove Default Print");
    lblDefaultNumber = new QLabel(this);
    lblDefaultNumber->setObjectName(QStringLiteral("lblDefaultNumber"));
    txtTotalLinesBody = line("txtTotalLinesBody", "Enter the No of Body Line", "0");
    lblNo = new QLabel(QStringLiteral("No"), this);
    lblNo->setObjectName(QStringLiteral("lblNo"));
    txtInvoiceNo = line("txtInvoiceNo", "Select Sales number");
    cmdInvoiceSearch = button("cmdInvoiceSearch", "...", "Search for Supplier ID and Name");
    cmdInvoiceClear = button("cmdInvoiceClear", "X", "Clear ID & Name");
    cmbFontName = new QComboBox(this);
    cmbFontName->setObjectName(QStringLiteral("cmbFontName"));
    cmbFontName->setToolTip(QStringLiteral("Select the Font Name"));
    txtFontSize = line("txtFontSize", "", "0");
    cmbFormatType = new QComboBox(this);
    cmbFormatType->setObjectName(QStringLiteral("cmbFormatType"));
    cmbFormatType->setToolTip(QStringLiteral("Select the Design Name"));
    txtFormatID = line("txtFormatID", "Enter or Select the Format Name");
    txtFormatName = line("txtFormatName", "Enter or Select the Format Name");
    btnSearchSupplier = button("btnSearchSupplier", "...", "Search for Print ForamtID and Name");
    btnSupplier = button("btnSupplier", "X", "Clear ID & Name");
    cmdNew = button("cmdNew", "&New", "Click here to New");
    cmdSave = button("cmdSave", "&Save", "Click here to Save");
    cmdDelete = button("cmdDelete", "&Delete", "Click here to Delete");
    cmdPreview = button("cmdPreview", "Pre&view", "Click here to Print PreView");
    btnPrint = button("btnPrint", "&Print", "Click here to Print");
    cmdExit = button("cmdExit", "&Close", "Click here to Close the Form");
    tvwInformations = new QTreeWidget(this);
    tvwInformations->setObjectName(QStringLiteral("tvwInformations"));
    tvwInformations->setHeaderHidden(true);
    txtPageHeader = templateBox(this, "txtPageHeader", "Select the Page Header Fields", QColor(192, 255, 255));
    txtPageBody = templateBox(this, "txtPageBody", "Select the Page Body Fields", QColor(192, 255, 192));
    txtPageFooter = templateBox(this, "txtPageFooter", "Select the Page Footer Fields", QColor(255, 255, 192));
    // The filter sits on the viewport because mouse presses in a scrolling text box go to its
    // viewport and not to the box itself.
    for (QPlainTextEdit* box : {txtPageHeader, txtPageBody, txtPageFooter})
        box->viewport()->installEventFilter(this);

    auto* legend = new QGroupBox(QStringLiteral("Available Fields && Syntax"), this);
    legend->setObjectName(QStringLiteral("fraLegend"));
    auto* legendText = new QLabel(Legend.join(QLatin1Char('\n')), legend);
    legendText->setObjectName(QStringLiteral("lblLegend"));
    (new QVBoxLayout(legend))->addWidget(legendText);

    auto* top = new QGridLayout;
    int c = 0;
    // Puts a label in row 0 and its widget below it in row 1, then moves on one column. The number
    // field is added by hand between the calls because its label changes with the kind, and it
    // must advance c as well.
    auto pair = [&](const char* label, QWidget* w) {
        top->addWidget(new QLabel(QString::fromLatin1(label), this), 0, c);
        top->addWidget(w, 1, c++);
    };
    pair("Printer Type", cmbPrinterType);
    pair("", cmdSetDefault);
    pair("", cmdRemoveDefault);
    pair("Current Default", lblDefaultNumber);
    pair("No.of Body Lines", txtTotalLinesBody);
    top->addWidget(lblNo, 0, c);
    top->addLayout(ui::sideBySide({txtInvoiceNo, cmdInvoiceSearch, cmdInvoiceClear}), 1, c++);
    pair("Font", cmbFontName);
    pair("Size", txtFontSize);
    auto* second = new QGridLayout;
    second->addWidget(new QLabel(QStringLiteral("Design For"), this), 0, 0);
    second->addWidget(cmbFormatType, 1, 0);
    second->addWidget(new QLabel(QStringLiteral("Format Name"), this), 0, 1);
    second->addLayout(ui::sideBySide({txtFormatID, txtFormatName, btnSearchSupplier, btnSupplier}, 1), 1, 1);
    auto* boxes = new QVBoxLayout;
    for (auto [label, box, share] : {std::tuple{"Page Header", txtPageHeader, 2175},
                                     std::tuple{"Page Body", txtPageBody, 2500},
                                     std::tuple{"Page Footer", txtPageFooter, 2500}}) {
        boxes->addWidget(new QLabel(QString::fromLatin1(label), this));
        boxes->addWidget(box, share);
    }
    auto* middle = new QHBoxLayout;
    middle->addWidget(tvwInformations, 1);
    middle->addLayout(boxes, 3);
    middle->addWidget(legend, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(second);
    layout->addLayout(middle, 1);
    layout->addWidget(ui::commandRow(this, QStringLiteral("fraButton"),
                                     {cmdNew, cmdSave, cmdDelete, cmdPreview, btnPrint, cmdExit}));
    resize(ui::twipsSize(15000, 9015, this));
    // With a parent the window opens about an inch below the parent's top edge; without one its
    // position is left to the system.
    if (QWidget* main = parentWidget())
        move(main->mapToGlobal(QPoint(0, ui::twipsToPixels(1450, this))));

    // activated fires for a choice made by the user and not for setCurrentIndex. Code that sets
    // the index itself, as Form_Load and Restore_Values do, has to call cmbFormatType_Click
    // afterwards.
    connect(cmbFormatType, qOverload<int>(&QComboBox::activated), this,
            [this] { handle(QStringLiteral("cmbFormatType_Click"), [this] { cmbFormatType_Click(); }); });
    connect(cmdNew, &QPushButton::clicked, this, [this] { handle(QStringLiteral("cmdNew_Click"), [this] { cmdNew_Click(); }); });
    connect(btnSearchSupplier, &QPushButton::clicked, this,
            [this] { handle(QStringLiteral("btnSearchSupplier_Click"), [this] { formatSearch(); }); });
    // Empties just the two boxes. The templates, formatNo_ and the caption of cmdSave stay, unlike
    // in cmdNew_Click.
    connect(btnSupplier, &QPushButton::clicked, this, [this] {
        txtFormatID->clear();
        txtFormatName->clear();
    });
    connect(cmdSave, &QPushButton::clicked, this, [this] {
        masters::runSave(*this, FormName, QStringLiteral("cmdSave_Click"), [this] {
            cmdSave_Click();  // tells what it refuses and what it saved
            return masters::SaveResult::saved();
        });
    });
    // Uses Tell in place of the form's own handle, so that a failed delete is reported to the user
    // and not just logged.
    connect(cmdDelete, &QPushButton::clicked, this, [this] { runtime::Handle(FormName, QStringLiteral("cmdDelete_Click"), runtime::OnFailure::Tell, [this] { cmdDelete_Click(); }); });
    connect(cmdSetDefault, &QPushButton::clicked, this,
            [this] { handle(QStringLiteral("cmdSetDefault_Click"), [this] { cmdSetDefault_Click(); }); });
    connect(cmdRemoveDefault, &QPushButton::clicked, this,
            [this] { handle(QStringLiteral("cmdRemoveDefault_Click"), [this] { cmdRemoveDefault_Click(); }); });
    connect(tvwInformations, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* item) { tvwInformations_NodeClick(item); });
    connect(cmbFontName, qOverload<int>(&QComboBox::activated), this,
            [this] { handle(QStringLiteral("cmbFontName_Click"), [this] { cmbFontName_Click(); }); });
    connect(cmdInvoiceSearch, &QPushButton::clicked, this,
            [this] { handle(QStringLiteral("cmdInvoiceSearch_Click"), [this] { sampleSearch(); }); });
    connect(cmdInvoiceClear, &QPushButton::clicked, this, [this] { txtInvoiceNo->clear(); });
    connect(cmdPreview, &QPushButton::clicked, this,
            [this] { handle(QStringLiteral("cmdPreview_Click"), [this] { cmdPreview_Click(); }); });
    connect(btnPrint, &QPushButton::clicked, this, [this] { handle(QStringLiteral("btnPrint_Click"), [this] { btnPrint_Click(); }); });
    connect(cmdExit, &QPushButton::clicked, this,
            [this] { handle(QStringLiteral("cmdExit_Click"), [this] { runtime::Terminate(true, *this); }); });
    // Changes made by code fire this too, not only typing. cmdNew_Click therefore resets target_ a
    // second time after it has cleared the boxes.
    connect(txtPageFooter, &QPlainTextEdit::textChanged, this, [this] { target_ = txtPageFooter; });
    // The printer type chooses the font list at once, so the list and what a save
    // stores always agree.
    connect(cmbPrinterType, qOverload<int>(&QComboBox::activated), this, [this] {
        // The mode has to be set first, because fillFontList reads it to choose the list.
        textprint::setPortModeFromPrinterType(cmbPrinterType->currentData().toInt());
        fillFontList();
    });

    ui::limitToColumns(QStringLiteral("PRINTINGPREFORMAT"), {{txtFormatID, "FormatID"}, {txtFormatName, "FormatName"},
                                                         {txtPageHeader, "PHeaderText"}, {txtPageBody, "PBodyText"},
                                                         {txtPageFooter, "PFooterText"}});
    // Numbers, typed in digits; the sales number only picks a bill to try the format on.
    ui::makeAmountBox(*txtTotalLinesBody, {false, false, {}, QStringLiteral("Type the number of body lines in digits, such as 40")});
    ui::makeAmountBox(*txtFontSize, {false, false, {}, QStringLiteral("Type the font size in digits, such as 12")});
    ui::markNotStored({txtInvoiceNo});
    // Runs after the widgets, limits and connections are in place, as it fills and switches many
    // of them.
    handle(QStringLiteral("Form_Load"), [this] { Form_Load(); });
}

// The common wrapper for the form's slots, with failures logged under the procedure's name. Saving
// and deleting do not use it, since their failures must reach the user.
void frmPreFormat::handle(const QString& procedure, const std::function<void()>& work) {
    runtime::Handle(FormName, procedure, runtime::OnFailure::LogOnly, work);
}

void frmPreFormat::Form_Load() {
    // Position 0 is DotMatrix, the entry that stands for port mode, so the box opens on the mode
    // already in force.
    cmbPrinterType->setCurrentIndex(textprint::PortMode() ? 0 : 1);
    target_ = nullptr;
    searching_ = false;
    cmbFormatType->addItems(DesignNames);
    // Opens on OP Billing, not on the prompt, so that the next call fills the tree and shows the
    // kind's default without a message.
    cmbFormatType->setCurrentIndex(1);
    cmbFormatType_Click();
    fillFontList();
    // Zero means that no format is loaded; cmdSetDefault_Click and cmdRemoveDefault_Click do
    // nothing while it stands.
    formatNo_ = 0;
    cmdSave->setText(QStringLiteral("&Save"));
    cmdDelete->setEnabled(false);
    btnPrint->setEnabled(true);
    target_ = nullptr;
}

// Rebuilds the list for the current mode and selects its first entry, so a font chosen before is
// given up. In port mode the entry's position is the size, which is why the size box shows 0 and
// is disabled; otherwise it starts at 12.
void frmPreFormat::fillFontList() {
    cmbFontName->clear();
    if (textprint::PortMode()) {
        cmbFontName->addItems(DotMatrixFonts);
        txtFontSize->setText(QStringLiteral("0"));
        txtFontSize->setEnabled(false);
    } else {
        cmbFontName->addItems(PrinterFonts);
        txtFontSize->setText(QStringLiteral("12"));
        txtFontSize->setEnabled(true);
    }
    cmbFontName->setCurrentIndex(0);
}

// Runs at each change of kind; repeating it alters nothing. With a line spacing of 16 pixels and a
// frame of 1, a box is at least 16 * 4 + 2 * 1 = 66 pixels high.
void frmPreFormat::Default_Settings() {
    txtPageHeader->setVisible(true);
    txtPageBody->setVisible(true);
    txtPageFooter->setVisible(true);
    // The three boxes share the height left over in the proportions of their heights
    // (2175 : 2500 : 2500 twips), each at least a few lines high, so the command buttons
    // stay on a small screen.
    for (QPlainTextEdit* box : {txtPageHeader, txtPageBody, txtPageFooter})
        box->setMinimumHeight(box->fontMetrics().lineSpacing() * 4 + 2 * box->frameWidth());
}

// Builds the tree afresh: one root, three sections, and under them the fields of the kind. The
// headings carry a key in UserRole and the fields carry none, and tvwInformations_NodeClick relies
// on that to tell them apart.
void frmPreFormat::fillCatalogue(int formatCode) {
    tvwInformations->clear();
    auto* root = new QTreeWidgetItem(tvwInformations, {QStringLiteral("Fields")});
    root->setData(0, Qt::UserRole, QStringLiteral("Fields"));
    QTreeWidgetItem* sections[3];
    const char* keys[3] = {"PageHeaderFields", "PageBodyFields", "PageFooterFields"};
    const char* texts[3] = {"Page Header Fields", "Page Body Fields", "Page Footer Fields"};
    for (int i = 0; i < 3; ++i) {
        sections[i] = new QTreeWidgetItem(root, {QString::fromLatin1(texts[i])});
        sections[i]->setData(0, Qt::UserRole, QString::fromLatin1(keys[i]));
    }
    const textprint::DocumentKind* kind = textprint::documentKindOfCode(formatCode);
    // A code without a document kind leaves the three sections in place but empty.
    if (!kind)
        return;
    // The section's number is used directly as an index, so its values must be 0 for the header, 1
    // for the body and 2 for the footer, as in keys and texts.
    for (const textprint::KindField& field : kind->fields)
        new QTreeWidgetItem(sections[int(field.section)], {field.caption});
    root->setExpanded(false);
}

// Brings the number caption, the field tree and the default's label in line with the chosen kind.
// On the prompt it shows a message and leaves the caption and tree of the kind before.
void frmPreFormat::cmbFormatType_Click() {
    Default_Settings();
    const int kind = cmbFormatType->currentIndex();
    if (kind <= 0) {
        ui::Messages::information(QStringLiteral("Please select the Design for"), Caption);
    } else {
        lblNo->setText(NumberCaptions.value(kind));
        fillCatalogue(kind);
    }
    // A combo box without a selection gives -1, which qMax turns into 0 before the lookup.
    lblDefaultNumber->setText(currentDefaultId(qMax(kind, 0)));
}

// Returns the form to an unsaved format and unlocks the kind that Restore_Values had fixed. The
// caption set back to "&Save" is what makes the next save an insert.
void frmPreFormat::cmdNew_Click() {
    cmbFormatType->setEnabled(true);
    target_ = nullptr;
    txtFormatID->clear();
    txtFormatName->clear();
    txtInvoiceNo->clear();
    // The number is provisional: after an insert cmdSave_Click replaces it with the one
    // insertFormat returns.
    formatNo_ = PreformatNo_Add(false);
    txtPageHeader->clear();
    txtPageBody->clear();
    txtPageFooter->clear();
    // Needed again, since clearing the footer can make it the target through its textChanged
    // connection.
    target_ = nullptr;
    txtTotalLinesBody->setText(QStringLiteral("0"));
    cmdDelete->setEnabled(false);
    // Printing stays off until Restore_Values loads a stored format.
    btnPrint->setEnabled(false);
    cmdSave->setText(QStringLiteral("&Save"));
    cmbFontName->setCurrentIndex(0);
    txtFontSize->setText(QStringLiteral("12"));
    txtFontSize->setEnabled(true);
}

// searching_ must be set before the dialog opens. Opening it takes the focus from the ID box, and
// without the flag txtFormatID_LostFocus would look up the half-typed ID and load a format behind
// the dialog.
PreformatSearchResult frmPreFormat::runSearch(const PreformatSearchSettings& settings, const QString& reference) {
    searching_ = true;
    frmPreformatSearch dialog(settings, this);
    if (!reference.isEmpty())
        dialog.setReference(reference);
    ui::Modal::exec(dialog);
    searching_ = false;
    return dialog.result();
}

void frmPreFormat::formatSearch() {
    const int kind = cmbFormatType->currentIndex();
    if (kind <= 0) {
        ui::Messages::information(QStringLiteral("Please select the Design for"), Caption);
        return;
    }
    // The search is confined to formats of the chosen kind and starts from whatever the ID box
    // holds.
    const PreformatSearchResult picked =
        runSearch({QStringLiteral("FormatNo"), QStringLiteral("FormatID"), QStringLiteral("FormatName"),
                   QStringLiteral("PRINTINGPREFORMAT"), QStringLiteral("FormatCode = ?"), {kind}, QStringLiteral("FormatNo")},
                  txtFormatID->text().trimmed());
    // No format was picked, so the form keeps its contents.
    if (picked.SearchCode <= 0)
        return;
    // A format deleted since the list was read gives nothing here, and the form is left as it is.
    if (auto format = readFormat(picked.SearchCode)) {
        txtFormatID->setText(format->formatId);
        txtFormatName->setText(format->formatName);
        formatNo_ = format->formatNo;
        Restore_Values();
    }
}

// Loads a format whose ID was typed by hand, over whatever the templates hold at that moment. The
// lookup is not limited to the chosen kind; Restore_Values then switches the form to the kind of
// the format found.
void frmPreFormat::txtFormatID_LostFocus() {
    const QString id = txtFormatID->text().trimmed();
    if (searching_ || id.isEmpty())
        return;
    // Several formats may share an ID, in which case the lowest number wins. MIN over no rows
    // gives NULL, so an unknown ID ends at the next check and stays in the box as the ID of a new
    // format.
    const QVariant number = runtime::dbConn().readValue(
        QStringLiteral("SELECT MIN(FormatNo) FROM PRINTINGPREFORMAT WHERE FormatID = ?"), {id});
    if (number.isNull())
        return;
    if (auto format = readFormat(number.toInt())) {
        txtFormatID->setText(format->formatId);
        txtFormatName->setText(format->formatName);
        formatNo_ = format->formatNo;
        Restore_Values();
    }
}

// Reads the format formatNo_ names and puts it into the form. The callers set formatNo_, the ID
// and the name beforehand, as these are not filled here.
void frmPreFormat::Restore_Values() {
    target_ = nullptr;
    const std::optional<PrintFormat> format = readFormat(formatNo_);
    if (!format)
        return;
    cmdSave->setText(QStringLiteral("&Update"));
    btnPrint->setEnabled(true);
    cmdDelete->setEnabled(true);
    // A stored format keeps its kind, so the box is locked until cmdNew_Click opens it again.
    cmbFormatType->setEnabled(false);
    // Keeps a stored code within the list: 12 would select entry 10, and a negative code the
    // prompt.
    cmbFormatType->setCurrentIndex(qBound(0, format->formatCode, 10));
    cmbFormatType_Click();
    txtPageHeader->setPlainText(format->header);
    txtPageBody->setPlainText(format->body);
    txtPageFooter->setPlainText(format->footer);
    txtTotalLinesBody->setText(QString::number(format->bodyLines));
    if (textprint::PortMode()) {
        const int size = int(format->fontSize);
        // Reverses the position-plus-one rule of cmdSave_Click. A size of 4 selects position 3,
        // "Big Size"; 12 is out of range and 2.5 is not whole, so both fall back to position 2,
        // "Normal Size".
        cmbFontName->setCurrentIndex(size >= 1 && size <= 4 && size == format->fontSize ? size - 1 : 2);
    } else {
        // A name missing from this list, such as a "Big Size" saved in port mode, leaves the font
        // and size boxes untouched.
        const int index = cmbFontName->findText(format->fontName);
        if (index >= 0) {
            cmbFontName->setCurrentIndex(index);
            // Only the fixed faces bring their stored size back; for the others the box shows 0
            // and is locked, the same rule cmbFontName_Click follows.
            if (isFixedFace(format->fontName)) {
                txtFontSize->setText(QString::number(format->fontSize));
                txtFontSize->setEnabled(true);
            } else {
                txtFontSize->setText(QStringLiteral("0"));
                txtFontSize->setEnabled(false);
            }
        }
    }
}

// Returns the first field caption that the chosen kind cannot resolve, looking through header,
// body and footer in that order, or an empty text when none is found.
QString frmPreFormat::Data_Check() const {
    const int kind = cmbFormatType->currentIndex();
    for (QPlainTextEdit* box : {txtPageHeader, txtPageBody, txtPageFooter}) {
        const QString caption = unresolvedCaption(kind, box->toPlainText());
        if (!caption.isEmpty())
            return caption;
    }
    return {};
}

// Gives false after naming the offending field, so callers just leave. The fields are judged
// against the kind now selected: a template that is right for one kind can be refused for another.
bool frmPreFormat::checkTemplates() {
    const QString caption = Data_Check();
    if (caption.isEmpty())
        return true;
    ui::Messages::information(QStringLiteral("The field \"%1\" is not one of the fields of %2. Correct it before the "
                                             "format is saved or printed.")
                                  .arg(caption, cmbFormatType->currentText()),
                              Caption);
    return false;
}

// Checks the ID, the name, the line count and the templates in that order, then inserts or
// updates. A refusal returns before the database is touched.
void frmPreFormat::cmdSave_Click() {
    target_ = nullptr;
    if (txtFormatID->text().trimmed().isEmpty()) {
        ui::Messages::information(QStringLiteral("FormatID Should not be Empty "), Caption);
        txtFormatID->setFocus();
        return;
    }
    if (txtFormatName->text().trimmed().isEmpty()) {
        ui::Messages::information(QStringLiteral(" FormatName Should not be Empty "), Caption);
        txtFormatName->setFocus();
        return;
    }
    // An empty box, 0 or 0.5 all become 0 as a whole number and are raised to 1, while 40 stays
    // 40. A format is thus stored with at least one body line.
    if (int(txtTotalLinesBody->text().trimmed().toDouble()) <= 0)
        txtTotalLinesBody->setText(QStringLiteral("1"));
    // A field the engine cannot fill is refused now, not found when a bill prints.
    if (!checkTemplates())
        return;
    PrintFormat format;
    format.formatNo = formatNo_;
    format.formatId = txtFormatID->text().trimmed();
    format.formatName = txtFormatName->text().trimmed();
    // Trimming the templates also removes line ends, so blank lines at the start or end of a
    // template are not stored.
    format.header = txtPageHeader->toPlainText().trimmed();
    format.body = txtPageBody->toPlainText().trimmed();
    format.footer = txtPageFooter->toPlainText().trimmed();
    format.bodyLines = int(txtTotalLinesBody->text().trimmed().toDouble());
    format.fontName = cmbFontName->currentText().trimmed();
    // In port mode this is the position in the list plus one, 1 to 4; otherwise it is the typed
    // size. Restore_Values reads the value by the same rule.
    format.fontSize = textprint::PortMode() ? cmbFontName->currentIndex() + 1 : txtFontSize->text().toDouble();
    format.formatCode = cmbFormatType->currentIndex();
    // The button's caption is the form's record of whether the format is stored. Its text must
    // stay the same here, in Form_Load and in cmdNew_Click, or a new format would go to
    // updateFormat.
    if (cmdSave->text() == QLatin1String("&Save")) {
        const qint32 number = insertFormat(format);
        // The caption is still "&Save" after this return, so the user can try the insert again.
        if (number <= 0) {
            ui::Messages::information(QStringLiteral("No format number can be given: the settings row is missing. "
                                                     "Nothing was saved."),
                                      Caption);
            return;
        }
        formatNo_ = number;
        ui::Messages::information(QStringLiteral(" Information Saved Successfully "), Caption);
    } else {
        updateFormat(format);
        ui::Messages::information(QStringLiteral(" Information Updated Successfully "), Caption);
    }
    // From here on a further save updates the format just stored and does not add another.
    cmdSave->setText(QStringLiteral("&Update"));
}

// Asks before deleting. An empty ID box counts as having no format to delete and ends without a
// message.
void frmPreFormat::cmdDelete_Click() {
    target_ = nullptr;
    if (txtFormatID->text().trimmed().isEmpty())
        return;
    if (ui::Messages::show(QStringLiteral("Are U Wish to Delete this Informations ?.."), Caption,
                           ui::Messages::Icon::Question, ui::Messages::Buttons::YesNo)
        != ui::Messages::Answer::Yes)
        return;
    // A count of 0 means no row was removed: the form keeps its contents. After a real delete
    // cmdNew_Click clears it, so the deleted number is not used again.
    if (deleteFormat(formatNo_) == 0) {
        ui::Messages::information(QStringLiteral(" Deleted Ignored "), Caption);
        return;
    }
    ui::Messages::information(QStringLiteral(" Information Deleted Successfully "), Caption);
    cmdNew_Click();
}

// Makes the loaded format the default of the chosen kind. It needs both a format number and a
// kind; without a number it ends silently.
void frmPreFormat::cmdSetDefault_Click() {
    if (formatNo_ <= 0)
        return;
    const int kind = cmbFormatType->currentIndex();
    if (kind <= 0) {
        ui::Messages::information(QStringLiteral("Please select the design for"), Caption);
        return;
    }
    setDefaultFormat(kind, formatNo_);
    // The label takes the ID from the stored format, because the text in the box may have been
    // edited since.
    if (auto format = readFormat(formatNo_))
        lblDefaultNumber->setText(format->formatId);
    ui::Messages::information(QStringLiteral("Default Printing Format Sucessfully updated"), Caption);
}

void frmPreFormat::cmdRemoveDefault_Click() {
    if (formatNo_ <= 0)
        return;
    const int kind = cmbFormatType->currentIndex();
    if (kind <= 0) {
        ui::Messages::information(QStringLiteral("Please select the design for"), Caption);
        return;
    }
    // Works by kind and not by format: whichever format is the kind's default loses that place,
    // even when another one is loaded.
    removeDefaultFormat(kind);
    lblDefaultNumber->clear();
    ui::Messages::information(QStringLiteral("Default Printing Format Sucessfully Removed "), Caption);
}

// Inserts the clicked field at the cursor of the target template. With no target chosen yet the
// click does nothing.
void frmPreFormat::tvwInformations_NodeClick(QTreeWidgetItem* item) {
    if (!item)
        return;
    // The click moved the focus to the tree; it goes back to the template even when a heading was
    // clicked, so typing can continue.
    if (target_)
        target_->setFocus();
    if (!item->data(0, Qt::UserRole).toString().isEmpty() || !target_)
        return;
    // Clicking "Invoice No" inserts [Invoice No,1,L], one character wide and aligned left, for the
    // user to set the real length. Selected text in the template is replaced.
    target_->insertPlainText(QLatin1Char('[') + item->text(0) + QStringLiteral(",1,L]"));
}

// A fixed face only opens the size box and leaves its number alone; a Draft face sets it to 0 and
// closes it. In port mode the size comes from the list, so the box stays closed.
void frmPreFormat::cmbFontName_Click() {
    if (textprint::PortMode()) {
        txtFontSize->setEnabled(false);
        return;
    }
    if (isFixedFace(cmbFontName->currentText())) {
        txtFontSize->setEnabled(true);
    } else {
        txtFontSize->setText(QStringLiteral("0"));
        txtFontSize->setEnabled(false);
    }
}

// Accepts 8 to 48 inclusive: 7.5 and an empty box, which reads as 0, are refused and the focus
// returns. A disabled box is passed over because its 0 is intended.
void frmPreFormat::txtFontSize_LostFocus() {
    const double size = txtFontSize->text().toDouble();
    if (!txtFontSize->isEnabled() || (size >= 8 && size <= 48))
        return;
    ui::Messages::information(QStringLiteral(" Give proper Font Size "), Caption);
    txtFontSize->setFocus();
    txtFontSize->selectAll();
}

void frmPreFormat::sampleSearch() {
    const int kind = cmbFormatType->currentIndex();
    if (kind <= 0) {
        ui::Messages::information(QStringLiteral("Please select the Design for "), Caption);
        return;
    }
    const PreformatSearchResult picked = runSearch(sampleSettings(kind), {});
    // Two values are kept: the number goes into the box and the key into the "tag" property. For
    // kinds 3 to 5 they can differ, and preview and print hand over both.
    txtInvoiceNo->setText(picked.SearchRefText);
    txtInvoiceNo->setProperty("tag", picked.SearchCodeText);
}

void frmPreFormat::cmdPreview_Click() {
    // Sets the mode from the box before any output, as the mode is shared with the printing code
    // and may have been changed elsewhere.
    textprint::setPortModeFromPrinterType(cmbPrinterType->currentData().toInt());
    if (txtFormatID->text().trimmed().isEmpty() || !checkTemplates())
        return;
    // Without a document number the format is shown by itself, otherwise filled from that
    // document. Both calls are given formatNo_ and not the text in the boxes, so edits made since
    // the last save are not passed on.
    const QString docNo = txtInvoiceNo->text().trimmed();
    if (docNo.isEmpty())
        textprint::Priview_Page(formatNo_);
    else
        textprint::Make_PreviewPreFormat(docNo, formatNo_, cmbFormatType->currentText().toUpper(),
                                         qint16(txtFontSize->text().toDouble()), 0,
                                         txtInvoiceNo->property("tag").toString().trimmed());
}

// Follows the same two paths as the preview: the bare format when no number is entered, otherwise
// the chosen document.
void frmPreFormat::btnPrint_Click() {
    textprint::setPortModeFromPrinterType(cmbPrinterType->currentData().toInt());
    if (!checkTemplates())
        return;
    const QString docNo = txtInvoiceNo->text().trimmed();
    if (docNo.isEmpty()) {
        textprint::Print_Priview_Page(formatNo_);
        return;
    }
    // Read after the mode is set, since PortMode decides its meaning: "Big Size" gives 4, while a
    // typed 9.75 is cut to 9.
    qint16 size = textprint::PortMode() ? qint16(cmbFontName->currentIndex() + 1) : qint16(txtFontSize->text().toDouble());
    textprint::Make_PrintPreFormat(docNo, formatNo_, cmbFormatType->currentText().trimmed().toUpper(), size, 0, 0,
                                   txtInvoiceNo->property("tag").toString().trimmed());
}

// Watches without consuming: each event still goes on to the base class, so clicks and focus
// changes work as usual.
bool frmPreFormat::eventFilter(QObject* watched, QEvent* event) {
    // The template pressed last becomes the target for fields picked in the tree.
    if (event->type() == QEvent::MouseButtonPress) {
        for (QPlainTextEdit* box : {txtPageHeader, txtPageBody, txtPageFooter})
            if (watched == box->viewport())
                target_ = box;
    } else if (event->type() == QEvent::FocusOut) {
        // Leaving the ID box may load a format, and leaving the size box checks its range.
        if (watched == txtFormatID)
            handle(QStringLiteral("txtFormatID_LostFocus"), [this] { txtFormatID_LostFocus(); });
        else if (watched == txtFontSize)
            handle(QStringLiteral("txtFontSize_LostFocus"), [this] { txtFontSize_LostFocus(); });
    }
    return ui::Form::eventFilter(watched, event);
}

// Returning true swallows the key before the focused widget gets it; false lets it through.
bool frmPreFormat::previewKey(QKeyEvent* event) {
    // The apostrophe is dropped in every field.
    if (event->text() == QLatin1String("'"))
        return true;
    QWidget* focus = focusWidget();
    switch (event->key()) {
    case Qt::Key_F2:
        // F2 searches according to the box with the focus and is swallowed everywhere else.
        if (focus == txtFormatID)
            handle(QStringLiteral("txtFormatID_KeyDown"), [this] { formatSearch(); });
        else if (focus == txtInvoiceNo)
            handle(QStringLiteral("txtInvoiceNo_KeyDown"), [this] { sampleSearch(); });
        return true;
    // click() has no effect on a disabled button, so the shortcuts obey the same states as the
    // mouse.
    case Qt::Key_F3: cmdNew->click(); return true;
    case Qt::Key_F10: cmdSave->click(); return true;
    case Qt::Key_F11: cmdPreview->click(); return true;
    case Qt::Key_Escape:
    case Qt::Key_F4:
        // The two keys share the way out but differ in the flag: Esc passes true, as the close
        // button does, and F4 passes false.
        handle(QStringLiteral("Form_KeyDown"), [this, event] { runtime::Terminate(event->key() == Qt::Key_Escape, *this); });
        return true;
    default:
        // Backspace carries a control character as its text and would fail the numeric check, so
        // it is let through by name. Keys without text, such as the arrows, are not checked.
        if (focus == txtFontSize && !event->text().isEmpty()
            && runtime::Check_Numeric(qint16(event->text().at(0).unicode())) == 0 && event->key() != Qt::Key_Backspace)
            return true;
        return false;  // Enter, F8 and the rest do nothing here
    }
}

}  // namespace tervian::printing
