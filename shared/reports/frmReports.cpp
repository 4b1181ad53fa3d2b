/*
 * Lets the user set the filters of the report chosen in ProgramState::ReportType and hands the run
 * to the viewer. The constructor builds every control, then Form_Load() hides both frames and
 * shows those the report's setup asks for. What differs between reports comes from the ReportBook,
 * so a new report needs no change here. On execute, the filters are gathered into a ReportChoice,
 * the book turns that into an entry with parameters, and preview() takes it from there. The list's
 * code is kept up to date by a signal, while the shift is read only when a run needs it.
 */
#include "shared/reports/frmReports.h"

#include "platform/ui/Layout.h"
#include "runtime/Errors.h"
#include "runtime/FormHelpers.h"
#include "runtime/LoginContext.h"
#include "runtime/ProgramShell.h"
#include "runtime/Rights.h"
#include "shared/reports/ReportCatalogue.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace tervian::reports {

const QString frmReports::FormName = QStringLiteral("frmReports");

// The book is kept by reference, so it must outlive the form.
frmReports::frmReports(const ReportBook& book, QWidget* parent) : ReportForm(FormName, parent), Book(book) {
    QVBoxLayout* body = this->body();
    fraDate = ui::groupBox(this, "fraDate", {});
    QFont bold = font();
    bold.setBold(true);
    // Child widgets take over the font of the group box, so a control added to this frame needs
    // the plain font set as well.
    fraDate->setFont(bold);
    // Only the frame's caption is bold.
    QFont plain = font();
    plain.setBold(false);
    auto* dates = new QGridLayout(fraDate);
    dtpFromdate = new QDateEdit(QDate::currentDate(), fraDate);
    dtpFromdate->setObjectName("dtpFromdate");
    dtpTodate = new QDateEdit(QDate::currentDate(), fraDate);
    dtpTodate->setObjectName("dtpTodate");
    for (QDateEdit* picker : {dtpFromdate, dtpTodate}) {
        picker->setDisplayFormat("dd/MM/yyyy");
        picker->setFont(plain);
    }
    // The shift list offers its entries only; the filter list too, unless the book's run
    // reads its typed text (fnShow).
    cboDateShift = new QComboBox(fraDate);
    cboDateShift->setObjectName("cboDateShift");
    cboDateShift->addItems({"First Shift", "Second Shift", "Third Shift", "General Shift", "All"});
    cboDateShift->setFont(plain);
    QLabel* lblFromdate = ui::fieldLabel(fraDate, "From Date", "lblFromdate");
    QLabel* lblTodate = ui::fieldLabel(fraDate, "To Date", "lblTodate");
    lblShift = ui::fieldLabel(fraDate, "Work Shift", "lblShift");
    for (QLabel* label : {lblFromdate, lblTodate, lblShift})
        label->setFont(plain);
    dates->addWidget(lblFromdate, 0, 0);
    dates->addWidget(dtpFromdate, 0, 1);
    dates->addWidget(lblTodate, 0, 2);
    dates->addWidget(dtpTodate, 0, 3);
    dates->addWidget(lblShift, 1, 0);
    dates->addWidget(cboDateShift, 1, 1);
    body->addWidget(fraDate);

    fraType = ui::groupBox(this, "fraType", {});
    auto* list = new QHBoxLayout(fraType);
    lblType = ui::fieldLabel(fraType, "Type name", "lblType");
    cboType = new QComboBox(fraType);
    cboType->setObjectName("cboType");
    cboType->setInsertPolicy(QComboBox::NoInsert);  // typed text is read, never added as an entry
    list->addWidget(lblType);
    list->addWidget(cboType, 1);
    body->addWidget(fraType);
    finishFrame("Click Here To Preview");
    // Never shown: the reports with a detail parameter read it ticked.
    chkDetail->setChecked(true);
    chkDetail->hide();

    // Connected before Form_Load(), so the filling and clearing of the list there already pass
    // through cboType_Click() and ChosenCode matches what the list shows.
    connect(cboType, &QComboBox::currentIndexChanged, this, &frmReports::cboType_Click);
    Form_Load();
}

void frmReports::Form_Load() {
    runtime::Handle(FormName, "Form_Load", runtime::OnFailure::LogOnly, [this] {
        // Hiding comes first because fnShow() only ever shows frames and leaves the ones it does
        // not need as they are.
        fnHide();
        fnShow();
        // Set even where the shift list is hidden, since a run may still read its text.
        cboDateShift->setCurrentIndex(cboDateShift->findText(QStringLiteral("All")));
        runtime::Record_Action(FormName, 1);
    });
}

void frmReports::fnHide() {
    runtime::Handle(FormName, "fnHide", runtime::OnFailure::LogOnly, [this] {
        fraDate->hide();
        fraType->hide();
    });
}

void frmReports::fnShow() {
    BusyPointer busy;
    runtime::Handle(FormName, "fnShow", runtime::OnFailure::LogOnly, [this] {
        const ReportSetup* setup = Book.setup(runtime::programState().ReportType);
        if (!setup)
            return;  // a bare form: the design heading, no frame
        lblHeading->setText(QString::fromUtf8(setup->heading));
        if (setup->dateCaption) {
            fraDate->setTitle(QString::fromUtf8(setup->dateCaption));
            fraDate->show();
        }
        // Both dates start at today, a range of one day, also when their frame stays hidden,
        // because the run reads them regardless.
        dtpFromdate->setDate(QDate::currentDate());
        dtpTodate->setDate(QDate::currentDate());
        // The shift list sits inside the date frame, so a setup without a date caption shows no
        // shift list, whatever its shift flag says.
        lblShift->setVisible(setup->shift);
        cboDateShift->setVisible(setup->shift);
        cboType->setEditable(Book.typedListText);
        ui::allowFreeText(*cboType);  // the run reads the typed text itself
        if (setup->listQuery) {
            fraType->show();
            lblType->setText(QString::fromUtf8(setup->listLabel));
            runtime::Fill_Combo(QString::fromLatin1(setup->listQuery), *cboType);
        }
        // A combo box selects its first entry when it is filled; clearing that keeps the report
        // from starting with a filter nobody chose.
        cboType->setCurrentIndex(-1);
    });
}

void frmReports::fnGetShift(const QComboBox& shiftList) {
    runtime::Handle(FormName, "fnGetShift", runtime::OnFailure::LogOnly,
                    [&] { ReportShift = fnShiftCode(shiftList.currentText(), ReportShift); });
}

void frmReports::cboType_Click() { ChosenCode = chosenListCode(*cboType); }

void frmReports::cmdExecute_Click() {
    if (!mayPreview())
        return;
    const qint16 type = runtime::programState().ReportType;
    // Asked with an empty choice first, only to learn whether the type is known and whether it
    // reads the shift.
    const std::optional<CatalogueEntry> kind = Book.entry(type, {});
    if (!kind)
        return;  // a type the form does not run: nothing shown, nothing recorded
    if (kind->readsShift)
        fnGetShift(*cboDateShift);
    const runtime::LoginContext& ctx = runtime::loginContext();
    ReportChoice choice;
    choice.companyCode = ctx.CompanyCode;
    // For an entry that does not read the shift this is still the code of an earlier run, or 0.
    choice.shift = ReportShift;
    choice.from = dtpFromdate->date();
    choice.to = dtpTodate->date();
    choice.chosenCode = ChosenCode;
    // Passed beside the code because typing does not by itself change the current index, which
    // ChosenCode follows.
    choice.listText = cboType->currentText();
    choice.detail = chkDetail->isChecked();
    // Asked again with the filters filled in, now for the parameters. The result is used without a
    // test, so a book must not turn down a known type because of the choice.
    const CatalogueEntry entry = *Book.entry(type, choice);

    runtime::ReportRun run;
    // The type is captured by value, so the template stays that of this run even if ReportType
    // changes; the form itself must still exist when this is called.
    run.builtin = [this, type] { return Book.report(type); };
    run.procedure = entry.procedure;
    run.parameters = entry.parameters;
    run.printCode = entry.printCode;
    run.tellFailures = true;  // the user runs it and must know why nothing showed
    preview(std::move(run));
}

}  // namespace tervian::reports
