/*
 * Shows one invoice's patient details, amounts and result lines in a modal window, and lets the
 * user change its delivered flag. The constructor builds the widgets and then loads the invoice
 * through loadResultStatus; a successful load sets loaded_, which the later write depends on.
 * Ticking the box changes the screen only: the flag reaches the database when Escape is pressed
 * with the grid focused, while Escape elsewhere closes the window without storing. Keys pass
 * through previewKey before the base form sees them.
 */
#include "programs/lab/outsidelab/Result_status.h"

#include "platform/ui/FormRegistry.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Modal.h"
#include "programs/lab/outsidelab/OutsideLabRecords.h"
#include "programs/lab/search/LabPickDialogs.h"
#include "runtime/Errors.h"
#include "shared/lab/LabRoutines.h"
#include "runtime/LoginContext.h"
#include "runtime/Rights.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QVBoxLayout>
#include <memory>

namespace tervian::lab {

using ui::Messages;

namespace {
// Raised when no invoice is found, at loading and again at storing. An invoice that is found but
// no longer active does not raise it; that one loads normally with lblBilldeleted visible.
const QString CancelledBill = QStringLiteral("IT IS CANCELLED BILL/INVALIED INVOICENO");
}  // namespace

Result_status::Result_status(const QString& invoiceNo, qint16 invoiceYear, QWidget* parent)
    : ui::Form(parent), invoiceNo_(qint32(leadingNumber(invoiceNo))), invoiceYear_(invoiceYear) {
    setObjectName(FormName);
    setWindowTitle(QStringLiteral("Result Status"));
    setConfirmClose(false);
    auto* layout = new QVBoxLayout(this);
    auto* details = new QGroupBox(this);
    details->setObjectName(QStringLiteral("fraPatient"));
    auto* grid = new QGridLayout(details);
    // Each logical column takes two grid cells, the label and then its read-only box: row 0,
    // column 1 puts the label in cell 2 and the box in cell 3.
    const auto field = [this, grid](const char* name, const char* label, int row, int column) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QString::fromLatin1(name));
        edit->setReadOnly(true);
        grid->addWidget(ui::fieldLabel(this, QString::fromLatin1(label)), row, column * 2);
        grid->addWidget(edit, row, column * 2 + 1);
        return edit;
    };
    txtinvoiceno = field("txtinvoiceno", "Invoice No", 0, 0);
    txtpatientname = field("txtpatientname", "Patient Name", 0, 1);
    txtage = field("txtage", "Patient Age", 1, 0);
    txtsex = field("txtsex", "Sex", 1, 1);
    txtinvdate = field("txtinvdate", "Invoice Date ", 2, 0);
    txtref = field("txtref", "Referred Doctor", 2, 1);
    txtresulttime = field("txtresulttime", "Result Date", 3, 0);
    layout->addWidget(details);
    auto* payment = new QGroupBox(QStringLiteral("Payment Detail"), this);
    payment->setObjectName(QStringLiteral("fraPayment"));
    grid = new QGridLayout(payment);
    txttotal = field("txttotal", "Total Amount", 0, 0);
    txtother = field("txtother", "Other Charges", 0, 1);
    txtdiscount = field("txtdiscount", "Discount Amount", 0, 2);
    txtreceived = field("txtreceived", "Received Amount", 1, 0);
    txtdue = field("txtdue", "Due Amount", 1, 1);
    ISDELIVERED = new QCheckBox(QStringLiteral(" IS DELIVERED"), this);
    ISDELIVERED->setObjectName(QStringLiteral("ISDELIVERED"));
    ISDELIVERED->setToolTip(QStringLiteral("Click Here to Delivered"));
    grid->addWidget(ISDELIVERED, 1, 4, 1, 2);
    layout->addWidget(payment);
    lblBilldeleted = new QLabel(QStringLiteral("Bill Already Cancelled / Deleted"), this);
    lblBilldeleted->setObjectName(QStringLiteral("lblBilldeleted"));
    layout->addWidget(lblBilldeleted);
    auto* results = new QGroupBox(QStringLiteral("Result Detail"), this);
    auto* resultLayout = new QVBoxLayout(results);
    resultgrid = new QTableWidget(1, 6, this);
    resultgrid->setObjectName(QStringLiteral("resultgrid"));
    resultgrid->setHorizontalHeaderLabels({QStringLiteral("S.NO"), QStringLiteral("TEST NAME"), QStringLiteral("STATUS"),
                                           QStringLiteral("PROPERTY"), QStringLiteral("RESULT"),
                                           QStringLiteral("REFERENCE RANGE")});
    resultgrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    resultgrid->verticalHeader()->hide();
    resultLayout->addWidget(resultgrid);
    layout->addWidget(results);
    resize(ui::twipsSize(12000, 8000, this));
    // Has to stay last, because loading writes into the widgets created above. It also means that
    // a "not found" message appears while the window is still being constructed, before it is
    // shown.
    Form_Load();
}

void Result_status::Form_Load() {
    Center_Form(*this);
    const std::optional<ResultStatus> status = loadResultStatus(invoiceNo_, invoiceYear_);
    resultgrid->setRowCount(1);
    // Without an invoice the boxes stay empty, the grid keeps its single blank row and loaded_ is
    // not set, so storeDelivered will refuse to write. The window itself still opens afterwards.
    if (!status) {
        Messages::show(CancelledBill, runtime::loginContext().MsgTitle);
        lblBilldeleted->show();
        return;
    }
    loaded_ = true;
    lblBilldeleted->setVisible(!status->active);
    txtinvoiceno->setText(QString::number(status->invoiceNo));
    txtpatientname->setText(status->patientName);
    txtage->setText(status->age);
    txtsex->setText(status->sex);
    txtinvdate->setText(status->invoiceDate.toString(QStringLiteral("dd/MM/yyyy")));
    txtref->setText(status->doctorName);
    // A result date can be missing, and its box is then left empty.
    txtresulttime->setText(status->resultDate.isValid() ? status->resultDate.toString(QStringLiteral("dd/MM/yyyy"))
                                                        : QString());
    txttotal->setText(status->total.toString());
    txtother->setText(status->otherCharges.toString());
    txtdiscount->setText(status->discount.toString());
    txtreceived->setText(status->received.toString());
    txtdue->setText(status->due.toString());
    ISDELIVERED->setChecked(status->delivered);
    // One row per line, and an empty row after the last.
    resultgrid->setRowCount(int(status->lines.size()) + 1);
    for (int row = 0; row < int(status->lines.size()); ++row) {
        const ResultStatusLine& line = status->lines[size_t(row)];
        const QStringList cells{QString::number(line.lineNo), line.testName, line.status,
                                line.property, line.result, line.range};
        for (int column = 0; column < cells.size(); ++column)
            resultgrid->setItem(row, column, new QTableWidgetItem(cells.at(column)));
    }
    // Row 0 exists even for an invoice without lines, thanks to the extra row: three lines give
    // four rows, none gives one.
    resultgrid->setCurrentCell(0, 1);
}

bool Result_status::previewKey(QKeyEvent* event) {
    const int key = event->key();
    // F6 flips the box wherever the focus is; nothing is written yet.
    if (key == Qt::Key_F6) {
        ISDELIVERED->toggle();
        return true;
    }
    // The focus decides what Escape does (store and close, or just close) and whether Enter opens
    // anything.
    const bool inGrid = focusWidget() == resultgrid;
    if (key == Qt::Key_Escape) {
        if (inGrid)
            storeDelivered();
        else
            closeWithoutAsking();
        return true;
    }
    if (inGrid && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
        runtime::Handle(FormName, QStringLiteral("resultgrid_KeyDown"), runtime::OnFailure::LogOnly, [this] {
            if (!ui::FormRegistry::has(QStringLiteral("Frm_status")))
                return;
            // The unique_ptr destroys the form as soon as the handler ends, although this window
            // is its parent; Qt removes a deleted child from its parent, so it is not deleted
            // twice. A registered form that is not a QDialog is created and dropped without being
            // shown.
            std::unique_ptr<QWidget> row(ui::FormRegistry::create(QStringLiteral("Frm_status"), this));
            if (auto* dialog = qobject_cast<QDialog*>(row.get()))
                ui::Modal::exec(*dialog);
        });
        // Enter in the grid counts as handled even when no form was opened, so the base form does
        // not act on it.
        return true;
    }
    return ui::Form::previewKey(event);
}

void Result_status::storeDelivered() {
    const bool done = runtime::Handle(FormName, QStringLiteral("resultgrid_KeyDown"), runtime::OnFailure::Tell, [this] {
        // No invoice was found when the window opened (none picked, or removed at another
        // counter first): nothing to store, told as the opening told it.
        if (!loaded_) {
            Messages::show(CancelledBill, runtime::loginContext().MsgTitle);
            return;
        }
        // The right is checked here and not when the box is toggled. A refusal leaves the window
        // open with the tick as the user set it.
        if (!runtime::Get_UserRights(FormName, 3)) {
            Messages::show(runtime::AccessDeniedMenu, windowTitle(), Messages::Icon::Critical);
            return;
        }
        // The lab:: prefix is required: inside the class the plain name finds this member, which
        // hides the free function taking the invoice. Closing comes after the write, so an
        // exception from it skips the close and the window stays open.
        lab::storeDelivered(invoiceNo_, invoiceYear_, ISDELIVERED->isChecked());
        closeWithoutAsking();
    });
    Q_UNUSED(done);
}

// Blocks until the window is closed, which is why the form can live on the stack.
void showResultStatus(QWidget* invoiceForm, const QString& invoiceNo, qint16 invoiceYear) {
    Result_status status(invoiceNo, invoiceYear, invoiceForm);
    ui::Modal::exec(status);
}

}  // namespace tervian::lab
