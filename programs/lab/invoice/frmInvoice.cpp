#include "programs/lab/invoice/frmInvoice.h"

#include "platform/ui/EntryGrid.h"
#include "platform/ui/FormRegistry.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Messages.h"
#include "runtime/Errors.h"
#include "runtime/LabRoutines.h"
#include "runtime/LoginContext.h"
#include "runtime/Rights.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tervian::lab {

using db::Money;
using runtime::Handle;
using runtime::loginContext;
using runtime::OnFailure;
using ui::Messages;

const QString frmInvoice::FormName = QStringLiteral("frmInvoice");

namespace {

const QString Caption = QStringLiteral("Invoice");

template <typename W>
W* named(QWidget* parent, const char* name) {
    auto* w = new W(parent);
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

Money amountOf(const QLineEdit* box) { return Money::fromString(box->text().trimmed()); }

QDateEdit* datePicker(QWidget* parent, const char* name) {
    auto* d = named<QDateEdit>(parent, name);
    d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    d->setCalendarPopup(true);
    d->setDate(QDate::currentDate());
    return d;
}

}  // namespace

frmInvoice::frmInvoice(QWidget* parent) : ui::Form(parent) {
    setObjectName(FormName);
    setWindowTitle(Caption);
    auto* layout = new QVBoxLayout(this);
    auto* head = new QFormLayout;
    layout->addLayout(head);
    txtBillNo = named<QLineEdit>(this, "txtBillNo");
    txtBillNo->setReadOnly(true);
    dtpbilldate = datePicker(this, "dtpbilldate");
    cbosalutation1 = named<QComboBox>(this, "cbosalutation1");
    cbosalutation1->addItems({"Mr.", "Mrs.", "Ms.", "Master", "Baby"});
    txtpatientID = named<QLineEdit>(this, "txtpatientID");
    txtpatientID->setReadOnly(true);
    txtpatientname = named<QLineEdit>(this, "txtpatientname");
    txtage = named<QLineEdit>(this, "txtage");
    cbosex = named<QComboBox>(this, "cbosex");
    cbosex->addItems({"", "Male", "Female"});
    txtaddress = named<QLineEdit>(this, "txtaddress");
    txtaddress1 = named<QLineEdit>(this, "txtaddress1");
    txtCity = named<QLineEdit>(this, "txtCity");
    txtState = named<QLineEdit>(this, "txtState");
    txtTeleNo = named<QLineEdit>(this, "txtTeleNo");
    txtMobileno = named<QLineEdit>(this, "txtMobileno");
    txtreferedby = named<QLineEdit>(this, "txtreferedby");
    chkSavePatient = named<QCheckBox>(this, "chkSavePatient");
    chkSavePatient->setText(QStringLiteral("Save Patient"));
    lblBilldeleted = named<QLabel>(this, "lblBilldeleted");
    lblBilldeleted->setText(QStringLiteral("Bill Already Cancelled / Deleted"));
    lblBilldeleted->hide();
    head->addRow(QStringLiteral("Bill No"), txtBillNo);
    head->addRow(QStringLiteral("Date"), dtpbilldate);
    head->addRow(lblBilldeleted);
    head->addRow(QStringLiteral("Title"), cbosalutation1);
    head->addRow(QStringLiteral("Patient ID"), txtpatientID);
    head->addRow(QStringLiteral("Patient Name"), txtpatientname);
    head->addRow(QStringLiteral("Age"), txtage);
    head->addRow(QStringLiteral("Sex"), cbosex);
    head->addRow(QStringLiteral("Address"), txtaddress);
    head->addRow(QStringLiteral("Area"), txtaddress1);
    head->addRow(QStringLiteral("City"), txtCity);
    head->addRow(QStringLiteral("State"), txtState);
    head->addRow(QStringLiteral("Phone"), txtTeleNo);
    head->addRow(QStringLiteral("Mobile"), txtMobileno);
    head->addRow(QStringLiteral("Referred By"), txtreferedby);
    head->addRow(chkSavePatient);

    using ui::CellKind;
    const auto hidden = [](int decimals = 0) {
        return ui::GridColumn{.header = "", .kind = CellKind::Number, .widthTwips = 0, .decimals = decimals};
    };
    fpsInvoiceGrid = new ui::EntryGrid(this, QStringLiteral("fpsInvoiceGrid"),
                                       {{.header = "Test Name", .widthTwips = 4000, .locked = true},
                                        hidden(), hidden(), hidden(), hidden(), hidden(2), hidden(2),
                                        {.header = "Status", .widthTwips = 1000, .locked = true},
                                        hidden(), hidden(), hidden(),
                                        {.header = "Rate", .kind = CellKind::Number, .widthTwips = 1200, .locked = true},
                                        {.header = "Qty", .kind = CellKind::Number, .widthTwips = 800, .decimals = 0,
                                         .minimum = 1, .maximum = 999},
                                        {.header = "Amount", .kind = CellKind::Number, .widthTwips = 1400,
                                         .locked = true}},
                                       10);
    layout->addWidget(fpsInvoiceGrid);
    connect(fpsInvoiceGrid, &ui::EntryGrid::cellEdited, this, [this](int, int) { calculateTotalValue(); });
    connect(fpsInvoiceGrid, &ui::EntryGrid::rowRemoved, this, [this](int) { calculateTotalValue(); });

    auto* amounts = new QFormLayout;
    layout->addLayout(amounts);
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
    cboBillType = named<QComboBox>(this, "cboBillType");
    cboBillType->addItems({"Cash", "Cheque", "Credit Card", "Credit"});
    txtChequeno = named<QLineEdit>(this, "txtChequeno");
    txtcardNo = named<QLineEdit>(this, "txtcardNo");
    dtpResultDate = datePicker(this, "dtpResultDate");
    for (QLineEdit* box : {txtconcessionPercent, txtconcession, txtOtherCharge, txtRecdAmt})
        connect(box, &QLineEdit::textEdited, this, &frmInvoice::calculateTotalValue);
    amounts->addRow(QStringLiteral("Total"), txtTotalAmt);
    amounts->addRow(QStringLiteral("Concession %"), txtconcessionPercent);
    amounts->addRow(QStringLiteral("Concession"), txtconcession);
    amounts->addRow(QStringLiteral("Other Charges"), txtOtherCharge);
    amounts->addRow(QStringLiteral("Net Amount"), txtNetAmt);
    amounts->addRow(QStringLiteral("Received"), txtRecdAmt);
    amounts->addRow(QStringLiteral("Balance"), txtbalance);
    amounts->addRow(QStringLiteral("Pay Mode"), cboBillType);
    amounts->addRow(QStringLiteral("Cheque No"), txtChequeno);
    amounts->addRow(QStringLiteral("Card No"), txtcardNo);
    amounts->addRow(QStringLiteral("Result Date"), dtpResultDate);

    auto* commands = new QHBoxLayout;
    layout->addLayout(commands);
    btnNew = ui::commandButton(this, QStringLiteral("btnNew"), QStringLiteral("&New"));
    btnSave = ui::commandButton(this, QStringLiteral("btnSave"), QStringLiteral("&Save"));
    btnDelete = ui::commandButton(this, QStringLiteral("btnDelete"), QStringLiteral("&Delete"));
    btnExit = ui::commandButton(this, QStringLiteral("btnExit"), QStringLiteral("E&xit"));
    for (QPushButton* b : {btnNew, btnSave, btnDelete, btnExit})
        commands->addWidget(b);
    connect(btnNew, &QPushButton::clicked, this, &frmInvoice::btnNew_Click);
    connect(btnSave, &QPushButton::clicked, this, &frmInvoice::btnSave_Click);
    connect(btnDelete, &QPushButton::clicked, this, &frmInvoice::btnDelete_Click);
    connect(btnExit, &QPushButton::clicked, this, &frmInvoice::btnExit_Click);

    Handle(FormName, QStringLiteral("Form_Load"), OnFailure::LogOnly, [&] {
        runtime::Record_Action(FormName, 1, labContext().LastRefNumber);
    });
    btnNew_Click();
}

void frmInvoice::setMode(const QString& mode) {
    InvoiceMode = mode;
    const bool editing = mode == QLatin1String("Edit");
    btnSave->setText(editing ? QStringLiteral("&Update") : QStringLiteral("&Save"));
    btnDelete->setEnabled(editing);
}

Invoice frmInvoice::entered() const {
    Invoice inv = InvoiceMode == QLatin1String("Edit") ? loaded_ : Invoice();
    inv.InvoiceDate = dtpbilldate->date();
    inv.PatientID = txtpatientID->text().toInt();
    inv.Salutation1 = cbosalutation1->currentText();
    inv.PatientName = txtpatientname->text().trimmed();
    inv.PatientAGE = txtage->text().trimmed();
    inv.PatientSex = cbosex->currentText();
    inv.Add1 = txtaddress->text();
    inv.Add2 = txtaddress1->text();
    inv.city = txtCity->text();
    inv.state = txtState->text();
    inv.Phone = txtTeleNo->text();
    inv.MobileNo = txtMobileno->text();
    inv.DoctorName = txtreferedby->text();
    inv.SavePatient = chkSavePatient->isChecked();
    inv.Concession = txtconcessionPercent->text().toDouble();
    inv.totalConcession = amountOf(txtconcession);
    inv.OtherCharge = amountOf(txtOtherCharge);
    inv.Rcvdamount = amountOf(txtRecdAmt);
    inv.payMode = cboBillType->currentText();
    inv.ChequeNo = txtChequeno->text();
    inv.CreditCardNo = txtcardNo->text();
    inv.InvoiceResultDate = dtpResultDate->date();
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
        l.TestRate = fpsInvoiceGrid->money(row, Rate);
        l.Quantity = fpsInvoiceGrid->number(row, Qty) > 0 ? fpsInvoiceGrid->number(row, Qty) : 1;
        inv.lines.append(l);
    }
    computeAmounts(inv);
    return inv;
}

void frmInvoice::calculateTotalValue() {
    const Invoice inv = entered();
    for (int row = 0; row < fpsInvoiceGrid->filledRowCount(); ++row)
        if (fpsInvoiceGrid->number(row, Profile) == 0 && fpsInvoiceGrid->number(row, Test) > 0)
            fpsInvoiceGrid->setMoney(row, Amount, fpsInvoiceGrid->money(row, Rate).times(
                                                      fpsInvoiceGrid->number(row, Qty) > 0 ? fpsInvoiceGrid->number(row, Qty) : 1));
    txtTotalAmt->setText(inv.TotalAmount.toString());
    if (inv.Concession > 0)
        txtconcession->setText(inv.totalConcession.toString());
    txtNetAmt->setText(inv.Netamount.toString());
    txtbalance->setText(inv.DueAmount.toString());
}

bool frmInvoice::fnValidation() {
    const InvoiceCheck check = checkInvoice(entered());
    if (check.message.isEmpty())
        return true;
    Messages::show(check.message, Caption, Messages::Icon::Information);
    if (QWidget* field = findChild<QWidget*>(check.field))
        field->setFocus();
    if (check.field == QLatin1String("txtage"))
        txtage->setText(check.message.startsWith(QLatin1String("Please")) ? QStringLiteral("0") : QString());
    if (check.field == QLatin1String("txtRecdAmt"))
        txtRecdAmt->clear();
    return false;
}

void frmInvoice::btnNew_Click() {
    for (QLineEdit* box : findChildren<QLineEdit*>())
        if (box->parent() == this)
            box->clear();
    cbosex->setCurrentIndex(0);
    cboBillType->setCurrentIndex(0);
    chkSavePatient->setChecked(false);
    dtpbilldate->setDate(QDate::currentDate());
    dtpResultDate->setDate(QDate::currentDate());
    fpsInvoiceGrid->resetRows(10);
    lblBilldeleted->hide();
    loaded_ = Invoice();
    setMode(QStringLiteral("New"));
}

void frmInvoice::fill(const Invoice& inv) {
    txtBillNo->setText(QString::number(inv.InvoiceNo));
    dtpbilldate->setDate(inv.InvoiceDate);
    cbosalutation1->setCurrentText(inv.Salutation1);
    txtpatientID->setText(QString::number(inv.PatientID));
    txtpatientname->setText(inv.PatientName);
    txtage->setText(inv.PatientAGE);
    cbosex->setCurrentText(inv.PatientSex);
    txtaddress->setText(inv.Add1);
    txtaddress1->setText(inv.Add2);
    txtCity->setText(inv.city);
    txtState->setText(inv.state);
    txtTeleNo->setText(inv.Phone);
    txtMobileno->setText(inv.MobileNo);
    txtreferedby->setText(inv.DoctorName);
    txtconcessionPercent->setText(QString::number(inv.Concession));
    txtconcession->setText(inv.totalConcession.toString());
    txtOtherCharge->setText(inv.OtherCharge.toString());
    txtRecdAmt->setText(inv.Rcvdamount.toString());
    cboBillType->setCurrentText(inv.payMode);
    txtChequeno->setText(inv.ChequeNo);
    txtcardNo->setText(inv.CreditCardNo);
    if (inv.InvoiceResultDate.isValid())
        dtpResultDate->setDate(inv.InvoiceResultDate);
    fpsInvoiceGrid->resetRows(std::max<int>(10, inv.lines.size() + 1));
    int row = 0;
    for (const InvoiceLine& l : inv.lines) {
        fpsInvoiceGrid->setNumber(row, Dept, l.DeptNo);
        fpsInvoiceGrid->setNumber(row, Sample, l.SampleNo);
        fpsInvoiceGrid->setNumber(row, Test, l.Testcode);
        fpsInvoiceGrid->setNumber(row, Profile, l.ProfileNo);
        fpsInvoiceGrid->setMoney(row, Rate1, l.Rate1);
        fpsInvoiceGrid->setMoney(row, Rate2, l.rate2);
        fpsInvoiceGrid->setText(row, Status, l.ResultEntered ? QStringLiteral("READY") : QString());
        fpsInvoiceGrid->setNumber(row, LineNo, l.LineNo);
        fpsInvoiceGrid->setNumber(row, Removed, l.Active ? 0 : 1);
        fpsInvoiceGrid->setMoney(row, Rate, l.TestRate);
        fpsInvoiceGrid->setNumber(row, Qty, l.Quantity);
        fpsInvoiceGrid->setMoney(row, Amount, l.Amount);
        ++row;
    }
    lblBilldeleted->setVisible(!inv.Active);
    calculateTotalValue();
}

bool frmInvoice::showInvoice(qint32 invoiceNo) {
    std::optional<Invoice> inv = loadInvoice(invoiceNo);
    if (!inv)
        return false;
    btnNew_Click();
    loaded_ = *inv;
    setMode(QStringLiteral("Edit"));
    fill(*inv);
    return true;
}

void frmInvoice::btnSave_Click() {
    bool reachedSave = false;
    const bool done = Handle(FormName, QStringLiteral("btnSave_Click"), OnFailure::Tell, [&] {
        if (InvoiceMode != QLatin1String("New") && InvoiceMode != QLatin1String("Edit")) {
            reachedSave = true;
            return;
        }
        calculateTotalValue();
        if (!fnValidation())
            return;
        const bool adding = InvoiceMode == QLatin1String("New");
        const int right = adding ? runtime::RightSave : runtime::RightUpdate;
        reachedSave = true;
        if (!runtime::Get_UserRights(FormName, right)) {
            Messages::show(QStringLiteral("Access Deneid"), Caption, Messages::Icon::Critical);
            return;
        }
        Invoice inv = entered();
        if (adding) {
            saveNewInvoice(inv);
            txtBillNo->setText(QString::number(inv.InvoiceNo));
            txtpatientID->setText(QString::number(inv.PatientID));
            Messages::show(QStringLiteral("Data Saved Successfully"), loginContext().MsgTitle,
                           Messages::Icon::Information);
        } else {
            updateInvoice(inv);
            Messages::show(QStringLiteral("Data Updated Successfully"), loginContext().MsgTitle,
                           Messages::Icon::Information);
        }
        runtime::Record_Action(FormName, right, labContext().LastRefNumber);
    });
    // A failed save keeps the entry; a save or a refusal starts a new invoice.
    if (done && reachedSave)
        btnNew_Click();
}

void frmInvoice::btnDelete_Click() {
    Handle(FormName, QStringLiteral("btnDelete_Click"), OnFailure::Tell, [&] {
        if (lblBilldeleted->isVisible()) {
            Messages::show(QStringLiteral(" Bill is Already deleted"), Caption, Messages::Icon::None);
            return;
        }
        if (!runtime::Get_UserRights(FormName, runtime::RightDelete)) {
            Messages::show(QStringLiteral("Access Deneid"), Caption, Messages::Icon::Critical);
            return;
        }
        if (Messages::show(QStringLiteral("Are You Sure To Delete This Invoice"), loginContext().MsgTitle,
                           Messages::Icon::Question, Messages::Buttons::YesNo, Messages::Answer::No)
            != Messages::Answer::Yes) {
            Messages::show(QStringLiteral("Deletion Ignored"), Caption, Messages::Icon::Information);
            btnNew_Click();
            return;
        }
        const InvoiceDelete result = deleteInvoice(txtBillNo->text().toInt());
        if (!result.refused.isEmpty()) {
            Messages::show(result.refused, loginContext().MsgTitle, Messages::Icon::Critical);
            return;  // the invoice stays on the form
        }
        if (result.linesRemoved > 0) {
            Messages::show(QStringLiteral("Data Deleted Successfully"), loginContext().MsgTitle,
                           Messages::Icon::Information);
            runtime::Record_Action(FormName, runtime::RightDelete, labContext().LastRefNumber);
        }
        btnNew_Click();
    });
}

void frmInvoice::btnExit_Click() { close(); }

void registerInvoiceForm() {
    ui::FormRegistry::add(frmInvoice::FormName, [](QWidget* parent) { return new frmInvoice(parent); });
}

}  // namespace tervian::lab
