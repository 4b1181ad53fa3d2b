/*
 * Takes one invoice at a time from the records into a grid with a row per test, and writes the
 * edited rows back. A pick in the invoice search leads to displayRecords, which remembers the
 * invoice's number and year and fills the window. Save and delete act on that remembered pair,
 * never on the text in the boxes, and both must first pass checksFail and then a rights check. A
 * completed save, and a delete question answered either way without a failure, end in
 * btnNew_Click, which empties the window and forgets the invoice.
 */
#include "programs/lab/outsidelab/frmDeliveryEntry.h"

#include "kit/forms/ColumnLimit.h"
#include "shared/masters/SaveResult.h"
#include "kit/forms/EntryGrid.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Modal.h"
#include "programs/lab/outsidelab/OutsideLabRecords.h"
#include "programs/lab/search/LabPickDialogs.h"
#include "programs/lab/search/LabPicks.h"
#include "runtime/Errors.h"
#include "runtime/LoginContext.h"
#include "runtime/Rights.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

namespace tervian::lab {

using runtime::Handle;
using runtime::OnFailure;
using ui::Messages;

frmDeliveryEntry::frmDeliveryEntry(QWidget* parent) : ui::Form(parent) {
    setObjectName(FormName);
    setWindowTitle(QStringLiteral("Delivery Entry"));
    setConfirmClose(false);
    auto* layout = new QVBoxLayout(this);
    auto* head = new QFormLayout;
    txtBillNo = new QLineEdit(this);
    txtBillNo->setObjectName(QStringLiteral("txtBillNo"));
    txtBillNo->setToolTip(QStringLiteral("Enter or Select the Bill Number"));
    PicPatient = ui::commandButton(this, QStringLiteral("PicPatient"), QStringLiteral("..."),
                                   QStringLiteral("Click Here To Search the Patient Name"));
    dtpbilldate = new QDateEdit(QDate::currentDate(), this);
    dtpbilldate->setObjectName(QStringLiteral("dtpbilldate"));
    dtpbilldate->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    dtpbilldate->setToolTip(QStringLiteral("Bill Date"));
    txtpatientName = new QLineEdit(this);
    ui::markNotStored({txtBillNo, txtpatientName});  // find the invoice, show its patient
    txtpatientName->setObjectName(QStringLiteral("txtpatientName"));
    head->addRow(QStringLiteral("Invoice No"), ui::sideBySide({txtBillNo, PicPatient}, 0));
    head->addRow(QStringLiteral("Invoice Date"), dtpbilldate);
    head->addRow(QStringLiteral("Patient Name"), txtpatientName);
    layout->addLayout(head);
    // The columns must stand in the order of the Column enum, because every cell is addressed
    // through it. TestCode has width 0: it travels with the row so that the save can send it back.
    // Its maximum is the largest qint32, the type the save casts it to.
    fpsDelivery = new ui::EntryGrid(
        this, QStringLiteral("fpsDelivery"),
        {
            {.header = QStringLiteral("TestCode"), .kind = ui::CellKind::Number, .widthTwips = 0, .decimals = 0,
             .maximum = 2147483647, .locked = true},
            {.header = QStringLiteral("Test Name"), .widthTwips = 3000, .locked = true},
            {.header = QStringLiteral("Date "), .widthTwips = 1600, .maxLength = 10},
            {.header = QStringLiteral("Delivered"), .kind = ui::CellKind::Check, .widthTwips = 1100},
            {.header = QStringLiteral("Received By"), .widthTwips = 2300, .maxLength = 50},
            {.header = QStringLiteral("Given By"), .widthTwips = 2300, .maxLength = 50},
        });
    fpsDelivery->setToolTip(QStringLiteral("Delivery List"));
    // The entry path: Delivered, Received By, Given By, then the next row's Delivered.
    fpsDelivery->setEnterRule(GivenBy, [this](int row) {
        // The last row has no successor, so the cursor is not moved there: with 3 rows, Enter in
        // row 2 tests 3 < 3 and skips the move.
        if (row + 1 < fpsDelivery->rowCount())
            fpsDelivery->moveTo(row + 1, Delivered);
        return true;
    });
    layout->addWidget(fpsDelivery);
    btnNew = ui::commandButton(this, QStringLiteral("btnNew"), QStringLiteral("&New"), QStringLiteral("Click here To New"));
    btnSave = ui::commandButton(this, QStringLiteral("btnSave"), QStringLiteral("&Save"),
                                QStringLiteral("Click Here to Save/Update Information"));
    btnDelete = ui::commandButton(this, QStringLiteral("btnDelete"), QStringLiteral("&Delete"),
                                  QStringLiteral("Click Here To Delete the Selected Details"));
    btnExit = ui::commandButton(this, QStringLiteral("btnExit"), QStringLiteral("&Close"),
                                QStringLiteral("Click Here To Close The Window"));
    layout->addWidget(ui::commandRow(this, QStringLiteral("fraButton"), {btnNew, btnSave, btnDelete, btnExit}));
    QStatusBar* status = ui::keyStatusBar(this, {Qt::Key_F3, Qt::Key_F4, Qt::Key_F10});
    ui::addClockPanel(*status);
    layout->addWidget(status);
    connect(PicPatient, &QPushButton::clicked, this, &frmDeliveryEntry::PicPatient_Click);
    connect(btnNew, &QPushButton::clicked, this, &frmDeliveryEntry::btnNew_Click);
    connect(btnSave, &QPushButton::clicked, this, &frmDeliveryEntry::btnSave_Click);
    connect(btnDelete, &QPushButton::clicked, this, &frmDeliveryEntry::btnDelete_Click);
    connect(btnExit, &QPushButton::clicked, this, [this] { closeWithoutAsking(); });
    resize(ui::twipsSize(11500, 6500, this));
}

bool frmDeliveryEntry::previewKey(QKeyEvent* event) {
    const int key = event->key();
    // F2 and both Enter keys (main block and keypad) open the search from the number box. A typed
    // number is not loaded from here; an invoice reaches the window through a pick.
    if (focusWidget() == txtBillNo && (key == Qt::Key_F2 || key == Qt::Key_Return || key == Qt::Key_Enter)) {
        PicPatient_Click();
        return true;
    }
    // Reporting the key as handled keeps F7 from reaching the base form's own key handling.
    if (key == Qt::Key_F7)
        return true;  // the search key here is F2
    return ui::Form::previewKey(event);
}

// Search mode is a shared flag, switched on just for the time the dialog runs, and the result
// comes back through the shared labPick() rather than from the dialog itself.
void frmDeliveryEntry::PicPatient_Click() {
    Handle(FormName, QStringLiteral("PicPatient_Click"), OnFailure::LogOnly, [this] {
        deliverySearchMode() = true;
        {
            // The inner block destroys the dialog before the mode is switched off and the pick is
            // read.
            std::unique_ptr<LabPickDialog> search = frmInvoiceSearch(this);
            ui::Modal::exec(*search);
        }
        deliverySearchMode() = false;
        const LabPick& pick = labPick();
        // A pick that yields no number above zero loads nothing, and the window keeps what it
        // shows.
        if (leadingNumber(pick.InvoiceNo) > 0)
            displayRecords(qint32(leadingNumber(pick.InvoiceNo)), pick.YearCode);
    });
    // A failure inside the body skips the reset there. This second one runs once Handle has
    // returned, so the flag does not stay on for the next search opened elsewhere.
    deliverySearchMode() = false;
}

// The record is read before anything is changed, so an invoice that is not found leaves both the
// window and the remembered number and year as they were.
void frmDeliveryEntry::displayRecords(qint32 invoiceNo, qint16 invoiceYear) {
    Handle(FormName, QStringLiteral("displayRecords"), OnFailure::LogOnly, [&] {
        const std::optional<DeliveryInvoice> invoice = loadDelivery(invoiceNo, invoiceYear);
        if (!invoice)
            return;
        // These two are the key that saveDelivery and deleteDelivery receive. checksFail compares
        // the number box with invoiceNo_, so editing the box afterwards blocks both actions.
        invoiceNo_ = invoiceNo;
        invoiceYear_ = invoiceYear;
        txtBillNo->setText(QString::number(invoice->invoiceNo));
        // QDateEdit ignores an invalid date, which would leave the previous invoice's date
        // standing; today is set in its place.
        dtpbilldate->setDate(invoice->invoiceDate.isValid() ? invoice->invoiceDate : QDate::currentDate());
        txtpatientName->setText(invoice->patientName);
        fpsDelivery->resetRows(int(invoice->lines.size()));
        for (int row = 0; row < int(invoice->lines.size()); ++row) {
            const DeliveryLine& line = invoice->lines[size_t(row)];
            fpsDelivery->setNumber(row, TestCode, line.testCode);
            fpsDelivery->setText(row, TestName, line.testName);
            fpsDelivery->setText(row, DeliveryDate, line.deliveryDate);
            fpsDelivery->setChecked(row, Delivered, line.delivered);
            fpsDelivery->setText(row, ReceivedBy, line.receivedBy);
            fpsDelivery->setText(row, GivenBy, line.givenBy);
        }
        // An invoice without tests has no row 0 to move to.
        if (fpsDelivery->rowCount() > 0)
            fpsDelivery->moveTo(0, Delivered);
    });
}

// Returns true when the save or delete must stop; the first failing check tells the user and moves
// the focus. The number is compared as trimmed text: with invoice 120 loaded, " 120 " passes,
// while "125" and "0120" are refused.
bool frmDeliveryEntry::checksFail() {
    // A number typed over the loaded one names no loaded invoice.
    if (txtBillNo->text().trimmed().isEmpty() || invoiceNo_ == 0
        || txtBillNo->text().trimmed() != QString::number(invoiceNo_)) {
        Messages::show(QStringLiteral("Invoice Number Is Empty"), windowTitle(), Messages::Icon::Critical);
        txtBillNo->setFocus(Qt::OtherFocusReason);
        return true;
    }
    if (txtpatientName->text().trimmed().isEmpty()) {
        Messages::show(QStringLiteral("Patient Name Is Empty"), windowTitle(), Messages::Icon::Critical);
        txtpatientName->setFocus(Qt::OtherFocusReason);
        return true;
    }
    // The box is cleared but invoiceNo_ is kept, so the first check stops further attempts until
    // the number is typed back or an invoice is loaded.
    if (fpsDelivery->filledRowCount() == 0) {
        Messages::show(QStringLiteral("Test Details Is Empty"), windowTitle(), Messages::Icon::Critical);
        txtBillNo->clear();
        txtBillNo->setFocus(Qt::OtherFocusReason);
        return true;
    }
    return false;
}

void frmDeliveryEntry::btnSave_Click() {
    if (checksFail())
        return;
    if (!runtime::Get_UserRights(FormName, 2)) {
        Messages::show(runtime::AccessDeniedMenu, windowTitle(), Messages::Icon::Critical);
        return;
    }
    const std::optional<masters::SaveResult> result =
        masters::runSave(*this, FormName, QStringLiteral("Save_DeliveryDtls"), [this] {
            std::vector<DeliveryLine> lines;
            for (int row = 0; row < fpsDelivery->rowCount(); ++row) {
                // Blank rows are left out, so the list sent can be shorter than the grid.
                if (fpsDelivery->isRowEmpty(row))
                    continue;
                // The values are given by position and must follow the field order of
                // DeliveryLine: code, name, date, delivered, received by, given by.
                lines.push_back({qint32(fpsDelivery->number(row, TestCode)), fpsDelivery->text(row, TestName),
                                 fpsDelivery->text(row, DeliveryDate), fpsDelivery->isChecked(row, Delivered),
                                 fpsDelivery->text(row, ReceivedBy), fpsDelivery->text(row, GivenBy)});
            }
            saveDelivery(invoiceNo_, invoiceYear_, lines);
            return masters::SaveResult::saved();
        });
    // Both a missing result and one that is not saved end here. The entry stays on screen for
    // another try, and neither the success message nor the action record is made.
    const bool saved = result && result->isSaved();
    if (!saved)
        return;
    Messages::show(QStringLiteral("Data Saved Successfully"), runtime::loginContext().MsgTitle,
                   Messages::Icon::Information);
    runtime::Record_Action(FormName, 2);
    btnNew_Click();
}

void frmDeliveryEntry::btnDelete_Click() {
    if (checksFail())
        return;
    if (!runtime::Get_UserRights(FormName, 4)) {
        Messages::show(runtime::AccessDeniedMenu, windowTitle(), Messages::Icon::Critical);
        return;
    }
    // A failure in deleteDelivery leaves the body at once, so the success message, the action
    // record and the clearing are all skipped and the entry stays on screen.
    Handle(FormName, QStringLiteral("btnDelete_Click"), OnFailure::Tell, [this] {
        if (Messages::show(QStringLiteral("Are You Sure to Delete This Delivery Entry"), windowTitle(),
                           Messages::Icon::Question, Messages::Buttons::YesNo, Messages::Answer::No)
            == Messages::Answer::Yes) {
            deleteDelivery(invoiceNo_, invoiceYear_);
            Messages::show(QStringLiteral("Deleted Successfully"), windowTitle(), Messages::Icon::Information);
            runtime::Record_Action(FormName, 4);
        } else {
            Messages::show(QStringLiteral("Deletion Ignored"), windowTitle(), Messages::Icon::Critical);
        }
        // Reached after Yes and after No: declining the delete also empties the window.
        btnNew_Click();
    });
}

void frmDeliveryEntry::btnNew_Click() {
    txtBillNo->clear();
    dtpbilldate->setDate(QDate::currentDate());
    txtpatientName->clear();
    fpsDelivery->resetRows(0);
    // Zero is the mark for no invoice loaded that checksFail tests. The key must be dropped
    // together with the boxes, or retyping the old number would pass the first check with an
    // emptied window.
    invoiceNo_ = 0;
    invoiceYear_ = 0;
    txtBillNo->setFocus(Qt::OtherFocusReason);
}

}  // namespace tervian::lab
