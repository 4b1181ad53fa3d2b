/*
 * Builds the OP case sheet window on top of ConsultationForm and moves its content between the
 * controls and a ConsultationEntry. Choosing a patient brings in the visit's data through
 * readVisit and visitShown, entryOnForm gathers the boxes, attachments and diagnosis lines into an
 * entry, and fnDisplayDetails goes the other way from a stored entry to the controls. Attachments
 * are held as plain paths in lstFile, which is their only place while the window is open, and are
 * joined into one text for storage. The patient and doctor codes are held in patientCode_ and
 * doctorCode_, not read back from the boxes.
 */
#include "programs/op/consultation/frmOPCasesheet.h"

#include "kit/forms/ColumnLimit.h"
#include "kit/forms/EntryGrid.h"
#include "platform/ui/FormRegistry.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Modal.h"
#include "programs/op/TodaysVisit.h"
#include "programs/op/consultation/ConsultationParts.h"
#include "programs/op/consultation/ConsultationPrint.h"
#include "programs/op/consultation/frmOPDiagnosis.h"
#include "runtime/Errors.h"
#include "runtime/LoginContext.h"
#include "runtime/Rights.h"

#include <QFileDialog>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>
#include <stdexcept>

namespace tervian::op {

using namespace tervian::clinical;
using namespace tervian::runtime;
using ui::Messages;

namespace {

const QString WindowName = QStringLiteral("frmOPCasesheet");
const QString Caption = QStringLiteral("OP CaseSheet");

// The Tab key moves on to the next field instead of putting a tab into the text, so the window can
// be walked through by keyboard.
QPlainTextEdit* historyBox(QWidget* parent, const char* name, const char* tip) {
    auto* edit = new QPlainTextEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setToolTip(QString::fromUtf8(tip));
    edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    edit->setTabChangesFocus(true);
    return edit;
}

}  // namespace

frmOPCasesheet::frmOPCasesheet(QWidget* parent)
    : ConsultationForm({.windowName = WindowName,
                        .caption = Caption,
                        .documentTable = QStringLiteral("OP_Diagnosis"),
                        .printCode = 3,
                        .documentKind = QString(),
                        .msgPrintQuestion = QStringLiteral("Do You Want to Print"),
                        .msgDeleteQuestion = QStringLiteral("Are You Sure To Delete This Casesheet"),
                        .msgDeleted = QStringLiteral("Data Deleted"),
                        .textPrintFormat = false},
                       parent) {
    auto* heading = headingLabel(this, QStringLiteral("OP Case Sheet Details"));

    auto* fraEntry = ui::groupBox(this, QStringLiteral("fraEntry"), QString());
    ui::FieldRows rows(*fraEntry, 2);
    // Creates the shared patient, doctor and entry boxes. It has to run before the rows below,
    // which place those boxes next to the ones made here.
    buildPatientBoxes(fraEntry, 5,
                      {.age = "Enter the Patient Age",
                       .sex = "Enter the Patient Gender",
                       .doctor = "Enter the Doctor Name",
                       .entryNo = "Enter the Entry Number",
                       .entryDate = "Enter the Entry Date"});
    txtMaritalsts = consultationBox(fraEntry, "txtMaritalsts", "Martial Status of the Patient");
    txtBG = consultationBox(fraEntry, "txtBG", "Enter Patient Blood Group ");
    lblCategory = new QLabel(fraEntry);
    lblCategory->setObjectName(QStringLiteral("lblCategory"));
    txtBP = consultationBox(fraEntry, "txtBP", "Enter Patient Blood Pressure", 30, false);
    txtWt = consultationBox(fraEntry, "txtWt", "Enter Weight of the Patient", 15, false);
    txtHt = consultationBox(fraEntry, "txtHt", "Enter Height of the Patient", 15, false);
    rows.add(QStringLiteral("Patient"), ui::sideBySide({txtcode, cmdPatientcode, txtname, lblCategory}, 2));
    rows.add(QStringLiteral("Entry No"), txtEntryno);
    rows.add(QStringLiteral("Age / Sex"), ui::sideBySide({txtAge, txtSex}, 1));
    rows.add(QStringLiteral("Entry Date"), txtEntrydate);
    rows.add(QStringLiteral("Marital Status"), txtMaritalsts);
    rows.add(QStringLiteral("Blood Grp"), txtBG);
    rows.add(QStringLiteral("Doctor"), txtDoctor);
    rows.add(QStringLiteral("BP"), txtBP);
    rows.add(QStringLiteral("Weight"), ui::sideBySide({txtWt, ui::fieldLabel(fraEntry, QStringLiteral("Kgs"))}, 0));
    rows.add(QStringLiteral("Height"), ui::sideBySide({txtHt, ui::fieldLabel(fraEntry, QStringLiteral("cm"))}, 0));
    // The marital status and blood group stand among the shared boxes.
    const std::vector<QWidget*> order{txtcode,   cmdPatientcode, txtname,    txtAge,       txtSex, txtMaritalsts,
                                      txtDoctor, txtBG,          txtEntryno, txtEntrydate, txtBP};
    // Links each box to the one before it, so the loop starts at the second: eleven boxes give ten
    // links. A box added to the list takes its place in the chain by its position alone.
    for (size_t i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);

    auto* fraHistory = ui::groupBox(this, QStringLiteral("fraHistory"), QString());
    ui::FieldRows history(*fraHistory, 1);
    txtComplaints = historyBox(fraHistory, "txtComplaints", "Enter Complaints / History");
    txtInvestigation = historyBox(fraHistory, "txtInvestigation", "Enter Investigation Done");
    txtTreatment = historyBox(fraHistory, "txtTreatment", "Enter Given Treatment");
    history.add(QStringLiteral("Complaints / History"), txtComplaints);
    history.add(QStringLiteral("Investigation Done"), txtInvestigation);
    history.add(QStringLiteral("Treatment Given"), txtTreatment);

    auto* fraDiagnosis = ui::groupBox(this, QStringLiteral("fraDiagnosis"), QStringLiteral("Final Diagnosis"));
    // Creates sprDetails, which is put into the row below beside the attachment list.
    buildDiagnosisGrid(fraDiagnosis);
    lstFile = new QListWidget(fraDiagnosis);
    lstFile->setObjectName(QStringLiteral("lstFile"));
    cmdAttach = ui::commandButton(fraDiagnosis, QStringLiteral("cmdAttach"), QStringLiteral("Attach File"),
                                  QStringLiteral("Click Here to Attach the File"));
    cmdDetach = ui::commandButton(fraDiagnosis, QStringLiteral("cmdDetach"), QStringLiteral("Detach File"),
                                  QStringLiteral("Click Here to Remove the File"));
    cmdView = ui::commandButton(fraDiagnosis, QStringLiteral("cmdView"), QStringLiteral("View File"),
                                QStringLiteral("Click Here to View the File"));
    auto* files = new QVBoxLayout;
    files->addWidget(lstFile, 1);
    files->addLayout(ui::sideBySide({cmdAttach, cmdDetach, cmdView}, 0));
    // Given the group box as parent, the layout is installed on it at once. The stretches of 3 and
    // 2 give the grid about three fifths of the spare width and the files two fifths.
    auto* diagnosisRow = new QHBoxLayout(fraDiagnosis);
    diagnosisRow->addWidget(sprDetails, 3);
    diagnosisRow->addLayout(files, 2);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addWidget(fraEntry);
    // The history and diagnosis groups have the same stretch and share the spare height equally,
    // while the other parts keep the height they ask for.
    layout->addWidget(fraHistory, 1);
    layout->addWidget(fraDiagnosis, 1);
    layout->addWidget(buildCommandRow(true));
    layout->addWidget(buildStatusBar());
    btnDelete->setToolTip(QStringLiteral("Click here To  Delete The selected  OP CaseSheet Details"));
    btnSearch->setToolTip(QStringLiteral("Click Here to Search The OP CaseSheet Details"));
    btnPrint->setToolTip(QStringLiteral("Click Here To Print"));
    resize(ui::twipsSize(11500, 10500, this));

    connect(btnSearch, &QPushButton::clicked, this, &frmOPCasesheet::btnSearch_Click);
    connect(cmdAttach, &QPushButton::clicked, this, &frmOPCasesheet::cmdAttach_Click);
    connect(cmdDetach, &QPushButton::clicked, this, &frmOPCasesheet::cmdDetach_Click);
    connect(cmdView, &QPushButton::clicked, this, &frmOPCasesheet::cmdView_Click);
    // Sends the list's focus events through eventFilter below, which colours it.
    lstFile->installEventFilter(this);
    // Touches the fields of all groups, so it can run only once every one of them has been
    // created.
    fnCleartext();
    ui::limitToColumns(QStringLiteral("OP_Diagnosis"), {{txtWt, "Weight"}, {txtHt, "Height"}, {txtComplaints, "ComplaintHistory"},
                                                     {txtInvestigation, "Investigationdone"}, {txtTreatment, "Treatmentgiven"}});
}

// Empties the whole sheet, not just the patient: vital signs, history texts and attachments go
// too. The constructor, clearDocument, clearForPatient and fnDisplayDetails all rely on it, so a
// new input box must be cleared here or its old content would stay beside the next patient.
void frmOPCasesheet::fnCleartext() {
    log(QStringLiteral("fnCleartext"), [&] {
        clearPatientBoxes();
        for (QLineEdit* field : {txtMaritalsts, txtBG, txtBP, txtWt, txtHt})
            field->clear();
        for (QPlainTextEdit* field : {txtComplaints, txtInvestigation, txtTreatment})
            field->clear();
        lblCategory->clear();
        lstFile->clear();
    });
}

void frmOPCasesheet::clearDocument() {
    // The clearing comes first, so that it cannot wipe the number shown right after it.
    fnCleartext();
    showNextNumber();
    txtcode->setFocus(Qt::OtherFocusReason);
}

// The patient.

std::optional<TodaysVisit> frmOPCasesheet::readVisit(qint32 patientCode, bool typed) const {
    // A typed code takes today's visit of any patient not admitted, inactive ones too.
    return typed ? readTodaysVisit(patientCode, false, false) : readTodaysVisit(patientCode);
}

// A change of patient drops everything entered so far, because findings and attachments belong to
// the patient they were entered for.
void frmOPCasesheet::clearForPatient() { fnCleartext(); }

// Marital status and blood group are filled for a typed code as well as a picked patient; the
// category and the earlier height follow only after a pick.
void frmOPCasesheet::visitShown(const TodaysVisit& visit, bool picked) {
    txtMaritalsts->setText(visit.maritalStatus);
    txtBG->setText(visit.bloodGroup);
    if (!picked)
        return;
    lblCategory->setText(visit.category);
    HeightRestore(visit.patientCode);
}

// The last box of the tab chain set in the constructor, and the first one that takes a finding
// rather than patient or entry data.
QWidget* frmOPCasesheet::fieldAfterPatient() const { return txtBP; }

void frmOPCasesheet::HeightRestore(qint32 patientCode) {
    log(QStringLiteral("HeightRestore"), [&] {
        // Without an earlier height the box is left as it is. If the patient's latest case sheet
        // holding a height says 162, then 162 appears here and is saved with the new sheet too
        // unless it is changed.
        if (const std::optional<QString> height = earlierHeight(patientCode))
            txtHt->setText(*height);
    });
}

// Attachments.

void frmOPCasesheet::cmdAttach_Click() {
    log(QStringLiteral("cmdAttach_Click"), [&] {
        QFileDialog CmnDiag(this, QStringLiteral("Attach File"));
        CmnDiag.setObjectName(QStringLiteral("CmnDiag"));
        CmnDiag.setOption(QFileDialog::DontUseNativeDialog);
        // Limits the choice to one file that exists, so each click adds at most one path.
        CmnDiag.setFileMode(QFileDialog::ExistingFile);
        CmnDiag.setNameFilters({QStringLiteral("Pictures (*.jpg *.jpeg *.png *.bmp *.gif)"),
                                QStringLiteral("All files (*)")});
        CmnDiag.selectFile(QStringLiteral("*.jpg"));
        // The test for an empty selection protects constFirst below, which must not be called on
        // an empty list.
        if (ui::Modal::exec(CmnDiag) != QDialog::Accepted || CmnDiag.selectedFiles().isEmpty())
            return;
        const QString path = CmnDiag.selectedFiles().constFirst();
        // Shorter paths are passed over without a message: "C:/a.jpg" has eight characters and is
        // added, while "/a.jpg" has six and is not. Only the path goes into the list; the file
        // stays where it is and is not copied.
        if (path.size() > 7)
            lstFile->addItem(path);
    });
}

void frmOPCasesheet::cmdDetach_Click() {
    log(QStringLiteral("cmdDetach_Click"), [&] {
        // A list can have a current item that is not selected, so both are tested. takeItem hands
        // the item over to the caller, hence the delete; without it the item would leak. The file
        // on disk is not touched.
        if (QListWidgetItem* selected = lstFile->currentItem(); selected && selected->isSelected())
            delete lstFile->takeItem(lstFile->row(selected));
    });
}

void frmOPCasesheet::cmdView_Click() {
    log(QStringLiteral("cmdView_Click"), [&] {
        QListWidgetItem* selected = lstFile->currentItem();
        // The same test as for detaching, but here the user is told what to do, since otherwise
        // the click would seem to have no effect.
        if (!selected || !selected->isSelected()) {
            Messages::show(QStringLiteral("Please select the file path to view in the list box"),
                           Messages::programTitle(), Messages::Icon::None);
            return;
        }
        frmImageDet picture(this);
        // The picture is read from its path at this moment, so a file that has since been moved,
        // or one that is no picture and was attached through "All files", ends here. The error is
        // thrown before the picture window is shown.
        if (!picture.loadPicture(selected->text()))
            throw std::runtime_error("the file is no picture that can be read: " + selected->text().toStdString());
        ui::Modal::exec(picture);
    });
}

// Turns the stored text back into list rows, the reverse of what entryOnForm does with
// joinAttachments. "C:/x/a.jpg|C:/x/b.png|" gives two rows.
void frmOPCasesheet::fnSplitpath(const QString& stored) {
    log(QStringLiteral("fnSplitpath"), [&] {
        lstFile->clear();
        // The list has already been emptied here, so an entry without attachments shows none
        // rather than those of the entry before.
        if (stored.trimmed().size() <= 3)
            return;
        for (const QString& path : splitAttachments(stored))
            if (path.trimmed().size() > 3)
                lstFile->addItem(path);
    });
}

// Checks and saving.

ConsultationEntry frmOPCasesheet::entryOnForm() const {
    // Only gathers what the window shows and checks nothing itself. The texts of the boxes are
    // taken as typed, without trimming, except for the two names.
    ConsultationEntry entry;
    entry.entryNo = documentNo();
    // Marks the kind: the search and fnDisplayDetails accept only entries that carry this flag.
    entry.isCasesheet = true;
    // Text that does not match ConsultationDateFormat gives an invalid QDateTime here, not an
    // error.
    entry.entryDate = QDateTime::fromString(txtEntrydate->text(), ConsultationDateFormat);
    // Both codes come from the members and not from the boxes, so text typed over a name does not
    // change which patient or doctor is meant.
    entry.patientCode = patientCode_;
    entry.doctorCode = doctorCode_;
    // The names shown, for a refusal of one removed meanwhile.
    entry.patientName = txtname->text().trimmed();
    entry.doctorName = txtDoctor->text().trimmed();
    entry.bp = txtBP->text();
    entry.weight = txtWt->text();
    entry.height = txtHt->text();
    entry.complaintHistory = txtComplaints->toPlainText();
    entry.investigationDone = txtInvestigation->toPlainText();
    entry.treatmentGiven = txtTreatment->toPlainText();
    QStringList paths;
    // The paths are taken from top to bottom, so the order of the list is the order in which they
    // are stored and later shown again.
    for (int row = 0; row < lstFile->count(); ++row)
        paths << lstFile->item(row)->text();
    entry.filePath = joinAttachments(paths);
    entry.lines = diagnosisLines(*sprDetails);
    return entry;
}

bool frmOPCasesheet::hasPrintableDocument() const { return !txtEntryno->text().trimmed().isEmpty(); }

runtime::ReportRun frmOPCasesheet::reportRun() const {
    // Hands over a function that makes the report rather than the finished report, which leaves it
    // to documentRun when to build it.
    return documentRun([] { return crpOPCasesheetdetail(); }, QStringLiteral("SP_RptOP_Casesheetdetail"),
                       documentNo());
}

// Finding and loading.

void frmOPCasesheet::btnSearch_Click() {
    log(QStringLiteral("btnSearch_Click"), [&] {
        // The result holds number and year, and both are needed: the entries are numbered anew for
        // each company and year, so the same number can exist in several years. A cancelled search
        // leaves the window as it is.
        if (const auto picked = searchConsultation(QStringLiteral("WHERE h.IsCasesheet = 1")))
            fnDisplayDetails(picked->first, picked->second);
    });
}

void frmOPCasesheet::fnDisplayDetails(qint32 entryNo, qint16 yearCode) {
    log(QStringLiteral("fnDisplayDetails"), [&] {
        // Loaded before anything is cleared, so when no entry is found the sheet on the screen
        // stays untouched.
        const std::optional<ConsultationEntry> entry = Load_Consultation(entryNo, yearCode, true);
        // Diagnosis entries share the number series with case sheets, so a number can belong to
        // the other kind; such an entry is treated as not found.
        if (!entry || !entry->isCasesheet) {
            Messages::show(QStringLiteral("Record not found"), loginContext().MsgTitle, Messages::Icon::Information);
            return;
        }
        // Everything goes first, so nothing of the case sheet shown before stays.
        fnCleartext();
        showEntryPatient(*entry);
        lblCategory->setText(entry->category);
        txtBG->setText(entry->bloodGroup);
        txtBP->setText(entry->bp);
        txtWt->setText(entry->weight);
        txtHt->setText(entry->height);
        txtComplaints->setPlainText(entry->complaintHistory);
        txtInvestigation->setPlainText(entry->investigationDone);
        txtTreatment->setPlainText(entry->treatmentGiven);
        fnSplitpath(entry->filePath);
        // The number comes after the clearing at the top, like the other values, so it is the
        // loaded entry's number that remains in the window.
        showDocument(entry->entryNo);
        showLoadedLines(entry->lines, DiagColumn::ICD);
    });
}

// Focus.

bool frmOPCasesheet::eventFilter(QObject* watched, QEvent* event) {
    // One flag serves both events: true when the list gains the focus and false when it loses it,
    // so the colour is set and taken back by the same call.
    const bool in = event->type() == QEvent::FocusIn;
    if (in || event->type() == QEvent::FocusOut) {
        // The attachment list takes the focus colour like the fields.
        if (watched == lstFile)
            focusChanged(*lstFile, in);
    }
    // The event is passed on in every case, so the base class still sees the focus events of the
    // list as well as those of its own fields.
    return ConsultationForm::eventFilter(watched, event);
}

}  // namespace tervian::op
