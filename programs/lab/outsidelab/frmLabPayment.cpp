/*
 * Records payments to outside laboratories against their invoices. A payment starts either from a
 * picked laboratory, whose open dues fill the grid, or from the search, which brings back a stored
 * payment with its lines. mode_, paymentNo_ and paymentId_ tell the two apart: btnNew_Click sets
 * Add and zeroes the keys, showPayment sets Change and loads them. The laboratory's code travels
 * in the "tag" property of its name box, and the checks and the save read it from there. A save
 * goes through the right, the validation and the question, and then paymentOnForm gathers the
 * window into one Payment to be stored.
 */
#include "programs/lab/outsidelab/frmLabPayment.h"

#include "kit/forms/ColumnLimit.h"
#include "shared/masters/SaveResult.h"
#include "libraries/simplesearch/SimpleSearch.h"
#include "kit/forms/EntryGrid.h"
#include "kit/forms/LookupField.h"
#include "platform/ui/FormRegistry.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Modal.h"
#include "programs/lab/outsidelab/OutsideLab.h"
#include "programs/lab/outsidelab/OutsideLabRecords.h"
#include "programs/lab/search/LabPickDialogs.h"
#include "runtime/Conversions.h"
#include "runtime/Errors.h"
#include "runtime/LoginContext.h"
#include "runtime/Numbering.h"
#include "runtime/Rights.h"
#include "shared/masters/BankSearch.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>
#include <memory>

namespace tervian::lab {

using db::Money;
using runtime::Handle;
using runtime::OnFailure;
using ui::Messages;

namespace {

QString title() { return runtime::loginContext().MsgTitle; }

void inform(const QString& text) { Messages::show(text, title(), Messages::Icon::Information); }

QLineEdit* box(QWidget* parent, const char* name, int limit = 0, bool readOnly = false) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    // A limit of 0 leaves QLineEdit's own default maximum length in place.
    if (limit > 0)
        edit->setMaxLength(limit);
    edit->setReadOnly(readOnly);
    return edit;
}

QDateEdit* datePicker(QWidget* parent, const char* name) {
    auto* picker = new QDateEdit(QDate::currentDate(), parent);
    picker->setObjectName(QString::fromLatin1(name));
    picker->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    picker->setCalendarPopup(true);
    return picker;
}

}  // namespace

frmLabPayment::frmLabPayment(QWidget* parent) : ui::Form(parent) {
    setObjectName(FormName);
    setWindowTitle(QStringLiteral("Payment"));
    setCloseQuestion(QStringLiteral("Do you want to exit"));
    auto* layout = new QVBoxLayout(this);

    auto* head = new QGroupBox(this);
    head->setObjectName(QStringLiteral("fraHead"));
    auto* form = new QFormLayout(head);
    txtPaymentno = box(this, "txtPaymentno", 10, true);
    dtpPaymentdt = datePicker(this, "dtpPaymentdt");
    cboPaymode = new QComboBox(this);
    cboPaymode->setObjectName(QStringLiteral("cboPaymode"));
    cboPaymode->addItems({QStringLiteral("CASH"), QStringLiteral("CHEQUE")});
    txtSuppliername = box(this, "txtSuppliername", 50);
    // The tag holds the code of the laboratory shown, as text; "0" stands for none picked.
    // fnValidation and paymentOnForm turn it back into a number.
    txtSuppliername->setProperty("tag", QStringLiteral("0"));
    cmdSupplier = ui::commandButton(this, QStringLiteral("cmdSupplier"), QStringLiteral("..."),
                                    QStringLiteral("Click Here to Search the Lab Name"));
    btnCity = ui::commandButton(this, QStringLiteral("btnCity"), QStringLiteral("+"),
                                QStringLiteral("Click Here To Add Lab"));
    // Adding a laboratory goes through its master form, so the button is live only if frmOtherLab
    // is registered when this window is built.
    btnCity->setEnabled(ui::FormRegistry::has(QStringLiteral("frmOtherLab")));
    form->addRow(QStringLiteral("Payment No"), txtPaymentno);
    form->addRow(QStringLiteral("Payment Date"), dtpPaymentdt);
    form->addRow(QStringLiteral("Mode of Pay"), cboPaymode);
    form->addRow(QStringLiteral("Lab Name"), ui::sideBySide({txtSuppliername, cmdSupplier, btnCity}, 0));
    layout->addWidget(head);

    fraBankDet = new QFrame(this);
    fraBankDet->setObjectName(QStringLiteral("fraBankDet"));
    auto* bank = new QFormLayout(fraBankDet);
    // The bank fields are children of fraBankDet, so enabling or disabling the frame switches them
    // all together; the mode of payment relies on this.
    txtBankname = box(fraBankDet, "txtBankname", 50);
    txtBankname->setProperty("tag", QStringLiteral("0"));
    cmdBank = ui::commandButton(fraBankDet, QStringLiteral("cmdBank"), QStringLiteral("..."),
                                QStringLiteral("Click Here to Search the Bank"));
    txtAccountno = box(fraBankDet, "txtAccountno", 30);
    txtChequeno = box(fraBankDet, "txtChequeno", 30);
    dtpChequedt = datePicker(fraBankDet, "dtpChequedt");
    bank->addRow(QStringLiteral("Bank Name"), ui::sideBySide({txtBankname, cmdBank}, 0));
    bank->addRow(QStringLiteral("Account No"), txtAccountno);
    bank->addRow(QStringLiteral("Cheque No"), txtChequeno);
    bank->addRow(QStringLiteral("Cheque Date"), dtpChequedt);
    layout->addWidget(fraBankDet);

    // The minimum below zero lets these locked columns hold a negative figure. Pay amount, the one
    // column that is not locked, is declared separately and has its range checked in
    // fnNotValidamt.
    const auto amount = [](const char* header, double width) {
        return ui::GridColumn{.header = QString::fromLatin1(header), .kind = ui::CellKind::Number, .widthTwips = width,
                              .minimum = -99999999.99, .locked = true};
    };
    // The rest of the class addresses these columns by name, from EntryNo first to Stored last, so
    // the order here must match those names. The columns of width 0 carry the entry number, the
    // invoice year and the stored amount along with each row for the save and the checks. The
    // year's maximum, 32767, is the largest qint16, the type paymentOnForm casts it to.
    spDetails = new ui::EntryGrid(
        this, QStringLiteral("spDetails"),
        {
            {.header = QString(), .kind = ui::CellKind::Number, .widthTwips = 0, .decimals = 0, .maximum = 2147483647,
             .locked = true},
            {.header = QStringLiteral("OL.Entry no."), .widthTwips = 1100, .locked = true},
            {.header = QStringLiteral("Invoice no."), .widthTwips = 1100, .locked = true},
            {.header = QStringLiteral("Inv. date"), .widthTwips = 1200, .locked = true},
            amount("Invoice amt", 1300),
            amount("Return Amt", 1100),
            amount("Paid amount", 1300),
            amount("Bal. amount", 1300),
            {.header = QStringLiteral("Pay amount"), .kind = ui::CellKind::Number, .widthTwips = 1300},
            {.header = QStringLiteral("RefINYear"), .kind = ui::CellKind::Number, .widthTwips = 0, .decimals = 0,
             .maximum = 32767, .locked = true},
            amount("", 0),  // the line's stored amount, counted back by a change
        });
    layout->addWidget(spDetails);

    auto* totals = new QHBoxLayout;
    lbltotalosamt = new QLabel(QStringLiteral("0"), this);
    lbltotalosamt->setObjectName(QStringLiteral("lbltotalosamt"));
    txtNoofbills = box(this, "txtNoofbills", 10, true);
    txtBalanceamt = box(this, "txtBalanceamt", 15, true);
    txtPaidamt = box(this, "txtPaidamt", 15, true);
    totals->addWidget(ui::fieldLabel(this, QStringLiteral("Total Outstanding")));
    totals->addWidget(lbltotalosamt);
    totals->addWidget(ui::fieldLabel(this, QStringLiteral("No. of Bills")));
    totals->addWidget(txtNoofbills);
    totals->addWidget(ui::fieldLabel(this, QStringLiteral("Total Amount")));
    totals->addWidget(txtBalanceamt);
    totals->addWidget(txtPaidamt);
    layout->addLayout(totals);
    txtRemarks = box(this, "txtRemarks", 100);
    ui::limitToColumns(QStringLiteral("Lab_PaymentMaster"), {{txtChequeno, "Chequeno"}, {txtRemarks, "Remarks"}});
    // The laboratory is found by its name and stored by its code; the bank's are shown.
    ui::markNotStored({txtSuppliername, txtBankname, txtAccountno});
    auto* remarks = new QFormLayout;
    remarks->addRow(QStringLiteral("Remarks"), txtRemarks);
    layout->addLayout(remarks);

    btnNew = ui::commandButton(this, QStringLiteral("btnNew"), QStringLiteral("&New"));
    btnSearch = ui::commandButton(this, QStringLiteral("btnSearch"), QStringLiteral("Sea&rch"));
    btnSave = ui::commandButton(this, QStringLiteral("btnSave"), QStringLiteral("&Save"));
    btnDelete = ui::commandButton(this, QStringLiteral("btnDelete"), QStringLiteral("&Delete"));
    btnExit = ui::commandButton(this, QStringLiteral("btnExit"), QStringLiteral("&Close"));
    layout->addWidget(ui::commandRow(this, QStringLiteral("fraButton"), {btnNew, btnSearch, btnSave, btnDelete, btnExit}));
    layout->addWidget(ui::keyStatusBar(this, {Qt::Key_F3, Qt::Key_F4, Qt::Key_F7, Qt::Key_F10}));

    connect(btnNew, &QPushButton::clicked, this, &frmLabPayment::btnNew_Click);
    connect(btnSearch, &QPushButton::clicked, this, &frmLabPayment::btnSearch_Click);
    connect(btnSave, &QPushButton::clicked, this, &frmLabPayment::btnSave_Click);
    connect(btnDelete, &QPushButton::clicked, this, &frmLabPayment::btnDelete_Click);
    connect(btnExit, &QPushButton::clicked, this, [this] { close(); });
    connect(cmdSupplier, &QPushButton::clicked, this, &frmLabPayment::cmdSupplier_Click);
    connect(btnCity, &QPushButton::clicked, this, &frmLabPayment::openLabMaster);
    connect(cmdBank, &QPushButton::clicked, this, &frmLabPayment::cmdBank_Click);
    // QComboBox sends activated for a choice by the user, not for setCurrentIndex. That is why
    // btnNew_Click calls cboPaymode_Click itself, and why showPayment can select the mode without
    // its cheque number being cleared.
    connect(cboPaymode, &QComboBox::activated, this, &frmLabPayment::cboPaymode_Click);
    connect(spDetails, &ui::EntryGrid::cellEdited, this, [this] { fnCalculate(); });
    // Leaving the grid brings the totals up to date and carries the entry on to the remarks.
    connect(spDetails, &ui::EntryGrid::left, this, [this] {
        fnCalculate();
        txtRemarks->setEnabled(true);
        txtRemarks->setFocus(Qt::OtherFocusReason);
    });
    resize(ui::twipsSize(12800, 8600, this));

    // Opening: a new payment, cash, its number shown.
    Handle(FormName, QStringLiteral("Form_Load"), OnFailure::LogOnly, [this] {
        btnNew_Click();
        runtime::Record_Action(FormName, 1, QString());
    });
}

bool frmLabPayment::previewKey(QKeyEvent* event) {
    QWidget* focus = focusWidget();
    const int key = event->key();
    // Drops a printable character that is not a digit: "A" is swallowed and "7" goes on. Keys with
    // no text, such as the arrows, and those with a control character, such as Backspace, pass
    // through and keep working.
    if (focus == txtChequeno && !event->text().isEmpty() && event->text().at(0).isPrint()
        && !event->text().at(0).isDigit())
        return true;  // digits only
    if (focus == txtSuppliername) {
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_F2) {
            cmdSupplier_Click();
            return true;
        }
        if (key == Qt::Key_Insert || key == Qt::Key_F6) {
            openLabMaster();
            return true;
        }
    }
    return ui::Form::previewKey(event);
}

// Empties what is shown and the two tags, but leaves mode_, paymentNo_ and paymentId_ alone;
// btnNew_Click resets those. The mode of payment is left with no choice, which fnValidation would
// refuse, so the caller has to select one afterwards.
void frmLabPayment::fnCleartext() {
    txtPaymentno->clear();
    dtpPaymentdt->setDate(QDate::currentDate());
    dtpChequedt->setDate(QDate::currentDate());
    cboPaymode->setCurrentIndex(-1);
    txtSuppliername->clear();
    txtSuppliername->setProperty("tag", QStringLiteral("0"));
    txtBankname->clear();
    txtBankname->setProperty("tag", QStringLiteral("0"));
    txtAccountno->clear();
    txtChequeno->clear();
    spDetails->resetRows(0);
    txtPaidamt->clear();
    txtBalanceamt->clear();
    txtNoofbills->clear();
    txtRemarks->clear();
    lbltotalosamt->setText(QStringLiteral("0"));
}

void frmLabPayment::btnNew_Click() {
    Handle(FormName, QStringLiteral("btnNew_Click"), OnFailure::LogOnly, [this] {
        mode_ = masters::DocumentMode::Add;
        paymentNo_ = 0;
        paymentId_ = 0;
        // The clearing must come before the lines below: it would otherwise wipe out the selected
        // mode and the number put into the box.
        fnCleartext();
        cboPaymode->setEnabled(true);
        cboPaymode->setCurrentIndex(0);
        // Selecting the index in code does not trigger the handler, so it is called here to switch
        // the bank frame off for cash.
        cboPaymode_Click();
        cboPaymode->setFocus(Qt::OtherFocusReason);
        btnSave->setText(QStringLiteral("&Save"));
        btnDelete->setEnabled(false);
        // This number is for display. paymentNo_ stays 0, and that 0 is what paymentOnForm hands
        // to the save of a new payment.
        txtPaymentno->setText(QString::number(nextPaymentNo()));
    });
}

// Either choice drops the bank and its account, so the bank has to be picked again after a change
// of mode. The cheque number goes only when the mode is not cheque; choosing CHEQUE again keeps
// it.
void frmLabPayment::cboPaymode_Click() {
    const bool cheque = cboPaymode->currentText().toUpper() == QLatin1String("CHEQUE");
    txtBankname->clear();
    txtBankname->setProperty("tag", QStringLiteral("0"));
    txtAccountno->clear();
    if (!cheque)
        txtChequeno->clear();
    fraBankDet->setEnabled(cheque);
}

void frmLabPayment::openLabMaster() {
    Handle(FormName, QStringLiteral("btnCity_Click"), OnFailure::LogOnly, [this] {
        // A laboratory saved in its master is shown as a pick of it is.
        const QVariant added = ui::addThroughMaster(QStringLiteral("frmOtherLab"));
        if (!added.isNull())
            showLab(added.toInt());
    });
}

void frmLabPayment::cmdSupplier_Click() {
    Handle(FormName, QStringLiteral("cmdSupplier_Click"), OnFailure::LogOnly, [this] {
        // What is typed in the name box goes to the picker. Without a pick, the laboratory and its
        // lines stay as they are.
        if (const std::optional<qint32> code = pickOutsideLab(txtSuppliername->text()))
            showLab(*code);
    });
}

// Both ways to a laboratory, the pick and the master form, end here. The name is read from the
// code, so text and tag always name the same laboratory at this point; a code without a name
// changes nothing.
void frmLabPayment::showLab(qint32 labCode) {
    Handle(FormName, QStringLiteral("cmdSupplier_Click"), OnFailure::LogOnly, [&] {
        const std::optional<QString> name = outsideLabName(labCode);
        if (!name)
            return;
        txtSuppliername->setText(*name);
        txtSuppliername->setProperty("tag", QString::number(labCode));
        fnLoadPaymentDetails(labCode);
        // The order matters: the grid is filled, then summed into txtBalanceamt, and only then
        // copied to the outstanding label. Balances of 500 and 250 show 750 in both places and 2
        // bills.
        fnCalculate();
        lbltotalosamt->setText(txtBalanceamt->text());
        txtNoofbills->setText(QString::number(spDetails->rowCount()));
        // Cash goes straight to the amounts in the grid. A cheque payment opens the bank frame and
        // starts at the cheque number.
        if (cboPaymode->currentText().toUpper() != QLatin1String("CHEQUE")) {
            fraBankDet->setEnabled(false);
            spDetails->setEnabled(true);
            spDetails->setFocus(Qt::OtherFocusReason);
        } else {
            fraBankDet->setEnabled(true);
            txtChequeno->setEnabled(true);
            txtChequeno->setFocus(Qt::OtherFocusReason);
        }
    });
}

// Fills the grid with what the laboratory is still owed. The pay amount is left for the user to
// enter, and no entry number or stored amount is set, since a due does not yet belong to a
// payment.
void frmLabPayment::fnLoadPaymentDetails(qint32 labCode) {
    Handle(FormName, QStringLiteral("fnLoadPaymentDetails"), OnFailure::LogOnly, [&] {
        // Emptied before the dues are read, so that a laboratory with none, or a failed read, does
        // not leave the previous laboratory's invoices under the new name.
        spDetails->resetRows(0);
        const std::vector<PaymentLine> lines = loadLabDues(labCode);
        if (lines.empty()) {
            inform(QStringLiteral("No payment due for this lab"));
            return;
        }
        spDetails->resetRows(int(lines.size()));
        for (int row = 0; row < int(lines.size()); ++row) {
            const PaymentLine& line = lines[size_t(row)];
            spDetails->setText(row, InvoiceNo, QString::number(line.invoiceNo));
            spDetails->setText(row, InvDate, line.invoiceDate.toString(QStringLiteral("dd/MM/yyyy")));
            spDetails->setMoney(row, InvoiceAmt, line.netAmount);
            spDetails->setMoney(row, ReturnAmt, Money());
            spDetails->setMoney(row, PaidAmt, line.paidAmount);
            spDetails->setMoney(row, BalAmt, line.balance);
            spDetails->setNumber(row, RefInYear, line.invoiceYear);
        }
    });
}

void frmLabPayment::cmdBank_Click() {
    Handle(FormName, QStringLiteral("cmdBank_Click"), OnFailure::LogOnly, [this] {
        // The typed start of the name is a bound value, never part of the statement.
        const std::optional<masters::BankSearchRow> bank =
            masters::searchBankWizard(beginsWith(QStringLiteral("Bankname"), txtBankname->text()));
        // Without a pick the bank, the account and the tag keep their values.
        if (!bank) {
            inform(QStringLiteral("Record not found"));
            return;
        }
        txtBankname->setText(bank->name);
        txtAccountno->setText(bank->accountNo);
        txtBankname->setProperty("tag", bank->code);
        txtChequeno->setEnabled(true);
        txtChequeno->setFocus(Qt::OtherFocusReason);
    });
}

// Both totals are summed afresh from the grid. The balance total adds up the balances as they were
// loaded; typing a pay amount does not lower it.
void frmLabPayment::fnCalculate() {
    Handle(FormName, QStringLiteral("fnCalculate"), OnFailure::LogOnly, [this] {
        txtPaidamt->setText(spDetails->total(PayAmt).toString());
        txtBalanceamt->setText(spDetails->total(BalAmt).toString());
    });
}

// A pay amount is never negative and never above what its invoice owes; a shown
// payment's own line counts back first, in both modes.
bool frmLabPayment::fnNotValidamt() {
    for (int row = 0; row < spDetails->rowCount(); ++row) {
        const Money pay = spDetails->money(row, PayAmt);
        // The loaded balance of a stored payment already has that payment taken off, so its own
        // amount is added back. With a balance of 200 and 300 stored on the line, up to 500 may be
        // entered: 500 passes and 501 is refused.
        const Money available = spDetails->money(row, BalAmt) + spDetails->money(row, Stored);
        if (pay < Money() || pay > available) {
            inform(pay < Money() ? PayNegative : PayAboveBalance);
            spDetails->moveTo(row, BalAmt);
            // The first offending row ends the check, so the user is told of one row at a time.
            return true;
        }
    }
    return false;
}

// Returns true when the save must stop, having told the reason and moved the focus. The checks run
// from the mode of payment through the total and the laboratory to the single amounts.
bool frmLabPayment::fnValidation() {
    if (cboPaymode->currentIndex() < 0) {
        inform(QStringLiteral("Select payment mode"));
        cboPaymode->setEnabled(true);
        cboPaymode->setFocus(Qt::OtherFocusReason);
        return true;
    }
    // This looks at the sum alone, so rows without an amount are fine as long as another row pays
    // something. Amounts of 500 and -100 total 400 and pass here; the negative one is caught by
    // fnNotValidamt at the end.
    if (spDetails->total(PayAmt) <= Money()) {
        inform(QStringLiteral("Paid amount should be greater than zero"));
        spDetails->setEnabled(true);
        spDetails->setFocus(Qt::OtherFocusReason);
        return true;
    }
    // The save asks for the laboratory again, holding its row, and names one removed
    // since it was picked.
    const qint32 lab = txtSuppliername->property("tag").toString().toInt();
    // When name and code do not match, a tag of 0 is refused here, and so is a code that still
    // exists, as when another name was typed over the picked one. A code that no longer exists is
    // let through on purpose, so that the save can report the laboratory as removed.
    if (!labNamed(lab, txtSuppliername->text()) && (lab <= 0 || labExists(lab))) {
        inform(InvalidLab);
        txtSuppliername->setEnabled(true);
        txtSuppliername->setFocus(Qt::OtherFocusReason);
        return true;
    }
    return fnNotValidamt();
}

// Reads the window and the remembered keys without changing either. For a new payment both keys
// are 0.
Payment frmLabPayment::paymentOnForm() const {
    Payment p;
    p.paymentNo = paymentNo_;
    p.paymentId = paymentId_;
    p.paymentDate = dtpPaymentdt->date();
    p.labCode = txtSuppliername->property("tag").toString().toInt();
    p.labName = txtSuppliername->text().trimmed();
    // 2 stands for cash and 3 for cheque. showPayment and the search statement take 2 as cash and
    // any other value as cheque, so the three places must agree.
    p.payMode = cboPaymode->currentText().toUpper() == QLatin1String("CASH") ? 2 : 3;
    p.totalAmount = spDetails->total(PayAmt);
    p.chequeNo = txtChequeno->text().trimmed();
    // An empty box converts to 0.
    p.billCount = txtNoofbills->text().toInt();
    p.chequeDate = dtpChequedt->date();
    p.remarks = txtRemarks->text();
    // Every row is handed over, also one whose pay amount was left empty; nothing is filtered
    // here.
    for (int row = 0; row < spDetails->rowCount(); ++row) {
        PaymentLine line;
        line.entryNo = qint32(spDetails->number(row, EntryNo));
        line.invoiceNo = spDetails->text(row, InvoiceNo).trimmed().toInt();
        line.invoiceYear = qint16(spDetails->number(row, RefInYear));
        line.payAmount = spDetails->money(row, PayAmt);
        p.lines.push_back(line);
    }
    return p;
}

// Returns true when the caller must stop. A right that is plainly denied also resets the window to
// a new payment, so the entry is lost, whereas a right that could not be read leaves it in place.
bool frmLabPayment::refused(int right) {
    // A right the database could not answer was told as that fault: the entry stays.
    const std::optional<bool> granted = runtime::readUserRight(FormName, right);
    if (!granted)
        return true;
    if (*granted)
        return false;
    Messages::show(runtime::AccessDeniedMenu, windowTitle(), Messages::Icon::Critical);
    btnNew_Click();
    return true;
}

void frmLabPayment::btnSave_Click() {
    const bool adding = mode_ == masters::DocumentMode::Add;
    // Adding and changing are separate rights, 2 and 3; the same numbers are recorded as the
    // action after the save.
    if (refused(adding ? 2 : 3))
        return;
    bool confirmed = false;
    // Two things have to hold before anything is stored: the body ran without a failure, and
    // confirmed was set. A failed validation returns early and leaves confirmed false, so it ends
    // the save in the same way as the answer No.
    if (!Handle(FormName, QStringLiteral("btnSave_Click"), OnFailure::Tell, [&] {
            fnCalculate();
            if (fnValidation())
                return;
            confirmed = Messages::show(adding ? QStringLiteral("Do you want to add") : QStringLiteral("Do you want to update"),
                                       title(), Messages::Icon::None, Messages::Buttons::YesNo)
                     == Messages::Answer::Yes;
        })
        || !confirmed)
        return;
    // Declared outside the save's body because the payment number and id are read from it after
    // the save has completed.
    Payment payment;
    const std::optional<masters::SaveResult> result =
        masters::runSave(*this, FormName, QStringLiteral("btnSave_Click"), [&] {
            // A pay amount the invoice cannot take, or a laboratory gone, is refused (told
            // under the message title, the laboratory's at its box).
            payment = paymentOnForm();
            // mode_ was read once at the start, so the right asked for, the question, the call
            // made here and the closing message all speak of the same kind of save.
            if (adding)
                savePayment(payment);
            else
                updatePayment(payment);
            return masters::SaveResult::saved();
        });
    // A save that did not complete leaves the entry and its mode untouched, so the user can
    // correct it and save again.
    if (!result || !result->isSaved())
        return;
    Handle(FormName, QStringLiteral("btnSave_Click"), OnFailure::Tell, [&] {
        paymentNo_ = payment.paymentNo;
        paymentId_ = payment.paymentId;
        inform(adding ? QStringLiteral("Data Saved Successfully") : QStringLiteral("Data Updated Successfully"));
        runtime::Record_Action(FormName, adding ? 2 : 3);
        btnNew_Click();
    });
}

// The button is disabled by btnNew_Click and enabled by showPayment, so the keys used below belong
// to a payment that was loaded.
void frmLabPayment::btnDelete_Click() {
    if (refused(4))
        return;
    if (Messages::show(QStringLiteral("Do you want to delete"), title(), Messages::Icon::Question,
                       Messages::Buttons::YesNo, Messages::Answer::No)
        == Messages::Answer::Yes) {
        // A take-back an invoice no longer holds is refused, told in the window's words.
        bool removed = false;
        const std::optional<masters::SaveResult> result =
            masters::runSave(*this, FormName, QStringLiteral("btnDelete_Click"), [&] {
                // The answer is kept apart from the save result: the run can complete although no
                // payment was removed.
                removed = deletePayment(paymentNo_, paymentId_);
                return masters::SaveResult::saved();
            });
        if (result && result->isSaved()) {
            Handle(FormName, QStringLiteral("btnDelete_Click"), OnFailure::Tell, [&] {
                // The run completed but deletePayment removed nothing. The user is told so, and no
                // delete action is recorded.
                if (!removed) {
                    inform(PaymentRemoved);
                    return;
                }
                inform(QStringLiteral("Deleted successfully"));
                runtime::Record_Action(FormName, 4);
            });
        }
    } else {
        Messages::show(QStringLiteral("Deletion Ignored"), title(), Messages::Icon::Critical);
    }
    // Reached after a delete, a failed delete and a declined question alike: the window returns to
    // a new payment each time. A refused right has already left the method above.
    btnNew_Click();
}

void frmLabPayment::btnSearch_Click() {
    Handle(FormName, QStringLiteral("btnSearch_Click"), OnFailure::LogOnly, [this] {
        simplesearch::clsSimpleSearch search;
        search.ConnectionString(runtime::dbConn());
        // Only payments with Activeflag 1 are listed, and the inner join leaves out one whose
        // laboratory code has no row in LAB_OtherLab.
        search.SearchQuery(QStringLiteral(
            "SELECT p.Paymentid, p.Paymentno, p.Paymentdt, o.OLabname, "
            "CASE WHEN p.Paymode = 2 THEN 'Cash' ELSE 'Cheque' END AS Payment, p.TotalAmount, p.Chequeno, "
            "p.Chequedt, p.Noofbillset FROM Lab_PaymentMaster p INNER JOIN LAB_OtherLab o ON o.OLabcode = p.OLabcode "
            "WHERE p.Activeflag = 1"));
        search.Order(simplesearch::Asc);
        search.InstantSearch(true);
        search.DefaultSearchColNo(1);
        search.DefaultSortColNo(1);
        search.LoadCriteria(QStringLiteral(" p.Paymentid,p.Paymentno, o.OLabname ,p.TotalAmount, p.Chequeno "));
        search.SearchTitle(QStringLiteral("Payment Search Wizard"));
        search.Execute();
        if (!search.Returnstatus()) {
            inform(QStringLiteral("Record not found"));
            return;
        }
        // The values are fetched by their place in the SELECT, counted from 1: Paymentid is 1 and
        // Paymentno is 2, while showPayment takes the number first. Reordering the selected
        // columns would load the wrong payment.
        showPayment(search.Returnvalue(2).toInt(), search.Returnvalue(1).toInt());
    });
}

// Nothing is touched until the payment has been read, so one that is not found leaves the current
// entry, its keys and its mode as they were.
void frmLabPayment::showPayment(qint32 paymentNo, qint32 paymentId) {
    Handle(FormName, QStringLiteral("fnShowPaymentmaster"), OnFailure::LogOnly, [&] {
        const std::optional<Payment> p = loadPayment(paymentNo, paymentId);
        if (!p)
            return;
        paymentNo_ = p->paymentNo;
        paymentId_ = p->paymentId;
        txtPaymentno->setText(QString::number(p->paymentNo));
        dtpPaymentdt->setDate(p->paymentDate.isValid() ? p->paymentDate : QDate::currentDate());
        txtSuppliername->setText(p->labName);
        txtSuppliername->setProperty("tag", QString::number(p->labCode));
        // The index follows the order in which the constructor adds the modes: CASH at 0, CHEQUE
        // at 1. Since this does not trigger cboPaymode_Click, the bank frame is set by hand just
        // below.
        cboPaymode->setCurrentIndex(p->payMode == 2 ? 0 : 1);
        const bool cheque = p->payMode != 2;
        fraBankDet->setEnabled(cheque);
        // A cash payment shows no cheque number, even if its record holds one.
        txtChequeno->setText(cheque ? p->chequeNo : QString());
        if (cheque && p->chequeDate.isValid())
            dtpChequedt->setDate(p->chequeDate);
        // The count comes from the stored payment here, not from the number of rows as in showLab.
        txtNoofbills->setText(QString::number(p->billCount));
        txtRemarks->setText(p->remarks);
        spDetails->resetRows(int(p->lines.size()));
        for (int row = 0; row < int(p->lines.size()); ++row) {
            const PaymentLine& line = p->lines[size_t(row)];
            spDetails->setNumber(row, EntryNo, line.entryNo);
            spDetails->setText(row, OLEntryNo, QString::number(line.entryNo));
            spDetails->setText(row, InvoiceNo, QString::number(line.invoiceNo));
            spDetails->setText(row, InvDate, line.invoiceDate.toString(QStringLiteral("dd/MM/yyyy")));
            spDetails->setMoney(row, InvoiceAmt, line.netAmount);
            spDetails->setMoney(row, PaidAmt, line.paidAmount);
            spDetails->setMoney(row, BalAmt, line.balance);
            spDetails->setMoney(row, PayAmt, line.payAmount);
            spDetails->setNumber(row, RefInYear, line.invoiceYear);
            // A second copy of the paid amount, in a locked column. PayAmt changes as the user
            // types, while this one stays at the stored figure, which fnNotValidamt needs to work
            // out how much the invoice can take.
            spDetails->setMoney(row, Stored, line.payAmount);
        }
        // From here a save asks for right 3 and goes to updatePayment with the keys loaded above,
        // and the delete button becomes usable. btnNew_Click undoes all three.
        mode_ = masters::DocumentMode::Change;
        btnSave->setText(QStringLiteral("&Update"));
        btnDelete->setEnabled(true);
        fnCalculate();
    });
}

}  // namespace tervian::lab
