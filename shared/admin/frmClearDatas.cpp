/*
 * Shows a two-page window of tick boxes, one for each kind of data, and has the ticked kinds
 * emptied from the database. The constructor builds the boxes in named frames and records them in
 * one list per page, and those lists drive New, the two Select All boxes and the run. The object
 * name of a box is its identity: the names of the ticked boxes are handed to clearData, and a
 * failed step comes back as such a name and is turned into its caption. Frames are hidden by
 * program after all of them are built, so hidden boxes stay in the lists.
 */
#include "shared/admin/frmClearDatas.h"

#include "platform/db/SaveOutcome.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Messages.h"
#include "runtime/Errors.h"
#include "runtime/LoginContext.h"
#include "runtime/Rights.h"
#include "shared/admin/DataClearing.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace tervian::admin {

using namespace tervian::runtime;
using ui::Messages;

const QString frmClearDatas::FormName = QStringLiteral("frmClearDatas");

namespace {

const QString Caption = QStringLiteral("Clear Datas");
// New leaves these ticked, so the accounts' own rows are cleared again at the next run.
const QStringList KeptByNew = {QStringLiteral("chkGroupMaster"), QStringLiteral("chkLedgerMaster"),
                               QStringLiteral("chkAccountEntry")};

// Adds an empty column at the right end of the row, so the order of the calls is the order on the
// page, from left to right. The row takes ownership of the layout.
QVBoxLayout* column(QHBoxLayout* row) {
    auto* layout = new QVBoxLayout;
    row->addLayout(layout);
    return layout;
}

}  // namespace

frmClearDatas::frmClearDatas(QWidget* parent) : ui::Form(parent) {
    setObjectName(FormName);
    setWindowTitle(Caption);
    setConfirmClose(false);
    setFont(QFont(QStringLiteral("Verdana"), 8));

    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    auto* master = new QWidget(SSTab1);
    auto* transaction = new QWidget(SSTab1);
    SSTab1->addTab(master, QStringLiteral("Master"));
    SSTab1->addTab(transaction, QStringLiteral("Transaction"));

    // Neither Select All box goes through addFrame, so neither is in the page lists. That keeps
    // their names out of the set handed to clearData.
    chkMasterSelectAll = new QCheckBox(QStringLiteral("Select All"), master);
    chkMasterSelectAll->setObjectName(QStringLiteral("chkMasterSelectAll"));
    chkTranscationSelectAll = new QCheckBox(QStringLiteral("Select All"), transaction);
    chkTranscationSelectAll->setObjectName(QStringLiteral("chkTranscationSelectAll"));

    auto* masterRow = new QHBoxLayout(master);
    QVBoxLayout* first = column(masterRow);
    // In each pair the first text becomes the object name, by which the box is known to clearData
    // and KeptByNew, and the second is only what the user reads. A caption can be reworded freely,
    // but a changed name has to be changed wherever it is looked up.
    first->addWidget(addFrame(master, "Frame1", "OP",
                              {{"chkOPChargesMaster", "OP Charges Master"},
                               {"chkDoctorMaster", "Doctor Master"},
                               {"chkDiagnosisMaster", "Diagnosis Master"},
                               {"chkPrescriptionProfile", "Prescription Profile"},
                               {"chkTittleMaster", "Tittle Master"},
                               {"chkStateMaster", "State Master"},
                               {"chkCityMaster", "City Master"},
                               {"chkAreaMaster", "Area Master"},
                               {"chkOccuapationMaster", "Occupation Master"},
                               {"chkDepartmentMaster", "Department Master"},
                               {"chkDoctorDepartment", "Doctor Department"},
                               {"chkBloodGroupMaster", "Blood Group Master"}},
                              masterBoxes_));
    QVBoxLayout* second = column(masterRow);
    second->addWidget(addFrame(master, "Frame2", "IP",
                               {{"chkWardMaster", "Ward Master"},
                                {"chkBedMaster", "Bed Master"},
                                {"chkDischargeSummary", "Discharge Summary"}},
                               masterBoxes_));
    // Captions need not be unique, but names must be: "Test Master" stands here for
    // chkINTestMaster and again in the LAB frame for chkTestMaster, and only the names tell the
    // two apart.
    second->addWidget(addFrame(master, "Frame3", "INSURANCE",
                               {{"chkCategoryMaster", "Category Master"},
                                {"chkCompanyMaster", "Company Master"},
                                {"chkServiceHeads", "Service Heads"},
                                {"chkINTestMaster", "Test Master"}},
                               masterBoxes_));
    second->addWidget(addFrame(master, "Setup", "SETUP",
                               {{"chkUserMaster", "User Master"},
                                {"chkUserRights", "User Rights"},
                                {"chkUserActions", "User Actions"}},
                               masterBoxes_));
    QVBoxLayout* third = column(masterRow);
    third->addWidget(chkMasterSelectAll);
    third->addWidget(addFrame(master, "Frame4", "LAB",
                              {{"chkTestDeptMaster", "Test Dept Master"},
                               {"chkTestSampleMaster", "Test Sample Master"},
                               {"chkTestMaster", "Test Master"},
                               {"chkProfileMaster", "Profile Master"},
                               {"chkPickListDescriptions", "Pick List Descriptions"},
                               {"chkPickListMaster", "Pick List Master"},
                               {"chkTestMethod", "Test Method"},
                               {"chkXrayMaster", "Xray Master"},
                               {"chkScanMaster", "Scan Master"},
                               {"chkOtherLab", "OtherLab Master"}},
                              masterBoxes_));
    QVBoxLayout* fourth = column(masterRow);
    // Some captions end in a blank, such as "Medicine Type ", which is why btnProcess_Click trims
    // a caption before quoting it in a message.
    fourth->addWidget(addFrame(master, "Frame5", "PHARMACY",
                               {{"chkItemDrugMaster", "Item/Drug Master"},
                                {"chkGenericMaster", "Generic Master"},
                                {"chkManufacturerMaster", "Manufacturer Master"},
                                {"chkMedicine", "Medicine Type "},
                                {"chkSupplierMaster", "Supplier Master"},
                                {"chkTaxMaster", "Tax Master"},
                                {"chkBankMaster", "Bank Master"}},
                               masterBoxes_));
    // The frame numbers follow no order on the page: Frame11 is on the Master page while Frame6 to
    // Frame10 are on the other. What counts is that showFramesOfModule uses the same names.
    fourth->addWidget(addFrame(master, "Frame11", "Account",
                               {{"chkGroupMaster", "Group Master"}, {"chkLedgerMaster", "Ledger Master"}},
                               masterBoxes_));

    // The stretch takes up the spare height below the last frame, so that short columns stay at
    // the top. It has to be added here, before the four variables are reused for the second page.
    for (QVBoxLayout* layout : {first, second, third, fourth})
        layout->addStretch();

    auto* transactionRow = new QHBoxLayout(transaction);
    first = column(transactionRow);
    first->addWidget(chkTranscationSelectAll);
    // From here on the boxes go into transactionBoxes_. The list passed to addFrame decides which
    // Select All box governs them, so it must fit the page.
    first->addWidget(addFrame(transaction, "Frame6", "OP",
                              {{"chkNewRegistration", "New Registration"},
                               {"chkOPDiagnosis", "OP Diagnosis"},
                               {"chkOPCasesheet", "OP Casesheet"},
                               {"chkPrescription", "Prescription "},
                               {"chkOPBilling", "OP Billing"},
                               {"chkOPDueEntry", "OP Due Entry"},
                               {"chkAppiontment", "Appiontment"}},
                              transactionBoxes_));
    second = column(transactionRow);
    second->addWidget(addFrame(transaction, "Frame7", "IP",
                               {{"chkIPAdmission", "IP Admission"},
                                {"chkAdvanceReceipt", "Advance Receipt"},
                                {"chkChargesEntry", "Charges Entry"},
                                {"chkBedTransfer", "Bed Transfer"},
                                {"chkFinalBillCollection", "Final Bill Collection"},
                                {"chkDueCollection", "Due Collection"},
                                {"chkDischargeSummaryEntry", "Dis Summary Entry"},
                                {"chkCaseSheet", "Case Sheet"},
                                {"chkFinalDiagnosis", "Final Diagnosis"},
                                {"chkMedicalCertificate", "Medical Certificate"}},
                               transactionBoxes_));
    third = column(transactionRow);
    third->addWidget(addFrame(transaction, "Frame8", "LAB",
                              {{"chkInvoiceEnrtry", "Invoice  Enrtry"},
                               {"chkDueEntry", "Due Entry"},
                               {"chkResultEntry", "Result Entry"},
                               {"chkLabPayment", "Lab Payment"}},
                              transactionBoxes_));
    third->addWidget(addFrame(transaction, "Frame10", "Account", {{"chkAccountEntry", "Account Entry"}},
                              transactionBoxes_));
    fourth = column(transactionRow);
    fourth->addWidget(addFrame(transaction, "Frame9", "PHARMA", {{"chkPharmacyEntry", "Pharmacy Entry"}},
                               transactionBoxes_));
    for (QVBoxLayout* layout : {first, second, third, fourth})
        layout->addStretch();

    lblDeletetableDisplay = new QLabel(this);
    lblDeletetableDisplay->setObjectName(QStringLiteral("lblDeletetableDisplay"));
    lblDeletetableDisplay->setStyleSheet(QStringLiteral("color: #800000;"));
    // Hidden until a run starts; btnProcess_Click shows it and fills it with the progress texts.
    lblDeletetableDisplay->setVisible(false);
    btnNew = ui::commandButton(this, QStringLiteral("btnNew"), QStringLiteral("&New"), QStringLiteral("Click here To New"));
    btnProcess = ui::commandButton(this, QStringLiteral("btnProcess"), QStringLiteral("P&rocess"),
                                   QStringLiteral("Click here to Process"));
    btnExit = ui::commandButton(this, QStringLiteral("btnExit"), QStringLiteral("&Close"),
                                QStringLiteral("Click Here To Close The Window"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(lblDeletetableDisplay, 1);
    for (QPushButton* button : {btnNew, btnProcess, btnExit})
        buttons->addWidget(button);

    auto* status = new QStatusBar(this);
    status->setObjectName(QStringLiteral("StatusBar1"));
    status->setSizeGripEnabled(false);
    for (const char* panel : {"F1 - Help", "F3 - New", "F4 - Close", "F5- Process"})
        status->addWidget(new QLabel(QString::fromLatin1(panel), status), 1);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(SSTab1);
    layout->addLayout(buttons);
    layout->addWidget(status);

    connect(btnNew, &QPushButton::clicked, this, &frmClearDatas::btnNew_Click);
    connect(btnProcess, &QPushButton::clicked, this, &frmClearDatas::btnProcess_Click);
    connect(btnExit, &QPushButton::clicked, this, &frmClearDatas::btnExit_Click);
    // The clicked signal comes from the user's action and not from setChecked, so ticking boxes in
    // code does not set off a Select All.
    connect(chkMasterSelectAll, &QCheckBox::clicked, this, &frmClearDatas::chkMasterSelectAll_Click);
    connect(chkTranscationSelectAll, &QCheckBox::clicked, this, &frmClearDatas::chkTranscationSelectAll_Click);

    // Must come last, as it works on the frames collected by addFrame and on both Select All
    // boxes.
    Handle(FormName, QStringLiteral("Form_Load"), OnFailure::LogOnly,
           [&] { showFramesOfModule(loginContext().ModuleCode); });
}

// Builds one titled frame with its tick boxes in the order given, and enters the result twice:
// each box in the list of its page, and the frame in frames_ for showing or hiding. The caller
// still has to place the returned frame in a layout.
QGroupBox* frmClearDatas::addFrame(QWidget* page, const char* name, const char* title,
                                   std::initializer_list<std::pair<const char*, const char*>> boxes,
                                   QList<QCheckBox*>& tab) {
    QGroupBox* frame = ui::groupBox(page, QString::fromLatin1(name), QString::fromLatin1(title));
    // The bold title would otherwise carry over to the boxes inside the frame, so their weight is
    // set back to normal.
    frame->setStyleSheet(QStringLiteral("QGroupBox { font-weight: bold; } QCheckBox { font-weight: normal; }"));
    auto* layout = new QVBoxLayout(frame);
    for (const auto& [control, text] : boxes) {
        auto* box = new QCheckBox(QString::fromLatin1(text), frame);
        box->setObjectName(QString::fromLatin1(control));
        box->setToolTip(QStringLiteral("Select Your Option"));
        layout->addWidget(box);
        tab << box;
    }
    // The name is the key, so two frames of the same name would leave only the later one here, and
    // the earlier one could no longer be hidden.
    frames_.insert(frame->objectName(), frame);
    return frame;
}

// Narrows the window to one program's data. For a module other than Pharmacy and Laboratory it
// returns early, and all frames and both Select All boxes stay visible. For Pharmacy the list
// becomes Frame5, Frame9, Frame10 and Frame11, and the other eight of the twelve frames are
// hidden.
void frmClearDatas::showFramesOfModule(int moduleCode) {
    QStringList shown;
    if (moduleCode == Module::Pharmacy)
        shown = {QStringLiteral("Frame5"), QStringLiteral("Frame9")};
    else if (moduleCode == Module::Laboratory)
        shown = {QStringLiteral("Frame4"), QStringLiteral("Frame8")};
    else
        return;
    // The accounts' frames show in every program.
    shown << QStringLiteral("Frame10") << QStringLiteral("Frame11");
    for (auto it = frames_.cbegin(); it != frames_.cend(); ++it)
        it.value()->setVisible(shown.contains(it.key()));
    // Select All works on the whole list of a page, hidden boxes included. Left visible here, it
    // would tick data of other programs that the user cannot see, and the next run would clear it.
    chkMasterSelectAll->setVisible(false);
    chkTranscationSelectAll->setVisible(false);
}

// Falls back to the name itself when no box has it, so a message about an unknown step still names
// something.
QString frmClearDatas::caption(const QString& box) const {
    const auto* found = findChild<QCheckBox*>(box);
    return found ? found->text() : box;
}

void frmClearDatas::btnNew_Click() {
    // Unticks both pages except for the boxes in KeptByNew. Those are left as they are, not
    // ticked: an unticked chkLedgerMaster stays unticked.
    Handle(FormName, QStringLiteral("btnNew_Click"), OnFailure::LogOnly, [&] {
        for (const QList<QCheckBox*>* tab : {&masterBoxes_, &transactionBoxes_})
            for (QCheckBox* box : *tab)
                if (!KeptByNew.contains(box->objectName()))
                    box->setChecked(false);
    });
}

void frmClearDatas::chkMasterSelectAll_Click() { selectAll(chkMasterSelectAll, masterBoxes_); }

void frmClearDatas::chkTranscationSelectAll_Click() { selectAll(chkTranscationSelectAll, transactionBoxes_); }

// Gives all boxes of one page the state of their Select All box, so unticking it clears the page,
// including boxes that were ticked one by one. Both slots share this code, and the name of the box
// tells their log entries apart.
void frmClearDatas::selectAll(const QCheckBox* selectBox, const QList<QCheckBox*>& tab) {
    Handle(FormName, selectBox->objectName() + QStringLiteral("_Click"), OnFailure::LogOnly, [&] {
        for (QCheckBox* box : tab)
            box->setChecked(selectBox->isChecked());
    });
}

void frmClearDatas::btnProcess_Click() {
    // A failed run is told: the user must know that nothing was emptied.
    Handle(FormName, QStringLiteral("btnProcess_Click"), OnFailure::Tell, [&] {
        // The right is checked before the question, so a user without it is never asked to
        // confirm.
        if (!Get_UserRights(FormName, RightProcess)) {
            Messages::show(AccessDeniedMenu, Caption, Messages::Icon::Critical);
            return;
        }
        // Any answer other than Yes ends the run here, before the database is touched.
        if (Messages::show(QStringLiteral("Are You Sure To Delete This Record"), {}, Messages::Icon::Question,
                           Messages::Buttons::YesNo, Messages::Answer::Yes)
            != Messages::Answer::Yes) {
            Messages::show(QStringLiteral("Deletion Ignored"), Caption, Messages::Icon::Critical);
            return;
        }
        // Visibility is not looked at, so a ticked box in a hidden frame would count too. This
        // holds together because boxes start unticked and Select All is hidden wherever frames
        // are.
        QSet<QString> ticked;
        for (const QList<QCheckBox*>* tab : {&masterBoxes_, &transactionBoxes_})
            for (const QCheckBox* box : *tab)
                if (box->isChecked())
                    ticked.insert(box->objectName());
        lblDeletetableDisplay->setVisible(true);
        try {
            // The run blocks this handler until it is finished, and clearData reports its steps
            // through the callback on the way.
            clearData(dbConn(), ticked, [&](const ClearingStep& step) {
                // A step without a text leaves the last one standing, so the label does not go
                // blank between steps.
                if (!step.progress.isEmpty())
                    lblDeletetableDisplay->setText(step.progress);
                // repaint draws at once. A mere update would wait for the event loop, which does
                // not run again until the clearing is over, and the user would see none of the
                // steps.
                lblDeletetableDisplay->repaint();
            });
        } catch (const ClearingFailed& e) {
            // A failure tied to a step is named by the caption the user ticked: for chkMedicine,
            // "Medicine Type " is trimmed and gives The step "Medicine Type". A failure without a
            // step is put down to the clearing as a whole.
            const QString where = e.step().isEmpty()
                                      ? QStringLiteral("The clearing")
                                      : QStringLiteral("The step \"%1\"").arg(caption(e.step()).trimmed());
            // A reason already in words is shown alone. Otherwise the text comes with advice on
            // what to do next. Both are thrown on to the enclosing Handle, which tells the user,
            // and the success message below is skipped.
            if (e.inWords())
                throw db::SaveRefused(QStringLiteral("%1 failed and nothing was deleted: %2").arg(where, e.reason()));
            throw db::SaveRefused(QStringLiteral("%1 failed and nothing was deleted: %2\n"
                                                 "Put right what the database names, then process again.")
                                      .arg(where, e.reason()));
        }
        lblDeletetableDisplay->setVisible(false);
        Messages::show(QStringLiteral("Deleted Successfully"), Caption, Messages::Icon::Information);
        // Unticks what has just been cleared, so that a second Process does not repeat it, apart
        // from the boxes that New leaves alone.
        btnNew_Click();
    });
}

void frmClearDatas::btnExit_Click() {
    Handle(FormName, QStringLiteral("btnExit_Click"), OnFailure::LogOnly, [&] { closeWithoutAsking(); });
}

// The function keys call the same slots as the buttons, so rights and questions apply to them as
// well. Modifiers are not looked at.
bool frmClearDatas::previewKey(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_F3:
        btnNew_Click();
        return true;
    case Qt::Key_F4:
        btnExit_Click();
        return true;
    case Qt::Key_F5:
        btnProcess_Click();
        return true;
    // Swallowed, so that neither Enter nor Escape reaches the base form's handling in a window
    // that deletes data.
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
        return true;
    default:
        return ui::Form::previewKey(event);
    }
}

}  // namespace tervian::admin
