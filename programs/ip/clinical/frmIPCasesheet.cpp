/*
 * Builds the case sheet window on top of DiagnosisForm and adds the vital signs, the notes and a
 * list of attached files. The constructor lays out the base's patient rows and grid among its own
 * widgets and then clears the form. After that the base drives the work through hooks:
 * showPatientExtras and afterPatientPicked when a patient is found or picked, clearExtras,
 * enterExtras and showExtras when an entry is emptied, saved or loaded. Attachments are held as
 * path texts in lstFile, which is the sole place enterExtras takes them from.
 */
#include "programs/ip/clinical/frmIPCasesheet.h"

#include "kit/forms/ColumnLimit.h"
#include "kit/forms/EntryGrid.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Modal.h"
#include "programs/ip/wards/WardMasters.h"
#include "runtime/Conversions.h"
#include "runtime/Errors.h"

#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QStatusBar>
#include <QVBoxLayout>
#include <stdexcept>

namespace tervian::ip {

using runtime::textOf;
using ui::Messages;

namespace {

const QString FormName = QStringLiteral("frmIPCasesheet");

QLineEdit* entryBox(QWidget* parent, const char* name, int maxLength) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setMaxLength(maxLength);
    return box;
}

// Tab moves on to the next field instead of putting a tab character into the notes, so the form
// can be filled from the keyboard.
QPlainTextEdit* notesBox(QWidget* parent, const char* name) {
    auto* box = new QPlainTextEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    box->setTabChangesFocus(true);
    return box;
}

}  // namespace

// Called in the constructor's initialiser list, before the base class exists, so it must not use
// any member of the form.
masters::DocumentConfig frmIPCasesheet::documentConfig() {
    masters::DocumentConfig c;
    c.windowName = FormName;
    c.caption = QStringLiteral("IP CaseSheet");
    c.documentTable = QStringLiteral("IP_Diagnosis");
    // The base passes this code on both for the report itself and for the message shown when there
    // is nothing to print.
    c.printCode = 17;
    c.textPrintFormat = false;
    c.actionCarriesNumber = false;
    c.msgUpdated = QStringLiteral("Data Updated Successfuly");
    c.msgDeleteQuestion = QStringLiteral("Are You Sure To Delete This IP CaseSheet");
    return c;
}

// The order matters: buildPatientRows and buildGrid create widgets that later lines place or
// connect, and the connections to the buttons need the command row to be there.
frmIPCasesheet::frmIPCasesheet(QWidget* parent) : DiagnosisForm(documentConfig(), true, parent) {
    auto* layout = new QVBoxLayout(this);
    auto* heading = new QLabel(QStringLiteral("IP Case Sheet Details"), this);
    heading->setObjectName(QStringLiteral("lblHeading"));
    layout->addWidget(heading);

    QGroupBox* fraEntry = ui::groupBox(this, QStringLiteral("fraEntry"), QString());
    auto* entryLayout = new QVBoxLayout(fraEntry);
    auto* fields = new QWidget(fraEntry);
    ui::FieldRows rows(*fields, 2);
    // The base's rows come first; the rows added below continue in the same two-column
    // arrangement.
    buildPatientRows(fields, rows);
    txtMaritalsts = shownBox(fields, "txtMaritalsts");
    rows.add(QStringLiteral("Marital Status"), txtMaritalsts);
    txtBG = shownBox(fields, "txtBG");
    rows.add(QStringLiteral("Blood Grp"), txtBG);
    // BP is not among the boxes given to limitToColumns at the end, so 30 characters is the limit
    // set for it here.
    txtBP = entryBox(fields, "txtBP", 30);
    rows.add(QStringLiteral("BP"), txtBP);
    txtWt = entryBox(fields, "txtWt", 15);
    rows.add(QStringLiteral("Weight"), ui::sideBySide({txtWt, new QLabel(QStringLiteral("Kgs"), fields)}, 0));
    txtHt = entryBox(fields, "txtHt", 15);
    rows.add(QStringLiteral("Height"), ui::sideBySide({txtHt, new QLabel(QStringLiteral("cm"), fields)}, 0));
    entryLayout->addWidget(fields);

    auto* notes = new QWidget(fraEntry);
    ui::FieldRows noteRows(*notes, 1);
    txtComplaints = notesBox(notes, "txtComplaints");
    noteRows.add(QStringLiteral("Complaints / History"), txtComplaints);
    txtInvestigation = notesBox(notes, "txtInvestigation");
    noteRows.add(QStringLiteral("Investigation Done"), txtInvestigation);
    txtTreatment = notesBox(notes, "txtTreatment");
    noteRows.add(QStringLiteral("Treatment Given"), txtTreatment);
    entryLayout->addWidget(notes);

    entryLayout->addWidget(new QLabel(QStringLiteral("Final Diagnosis"), fraEntry));
    buildGrid(fraEntry);
    // The grid and the entry frame carry the stretch, so extra window height goes mainly to them
    // and not to the single-line fields.
    entryLayout->addWidget(sprDetails, 1);

    lstFile = new QListWidget(fraEntry);
    lstFile->setObjectName(QStringLiteral("lstFile"));
    cmdAttach = ui::commandButton(fraEntry, QStringLiteral("cmdAttach"), QStringLiteral("Attach file"));
    cmdDetach = ui::commandButton(fraEntry, QStringLiteral("cmdDetach"), QStringLiteral("Detach file"));
    cmdView = ui::commandButton(fraEntry, QStringLiteral("cmdView"), QStringLiteral("View file"));
    auto* files = new QHBoxLayout;
    files->addWidget(lstFile, 1);
    auto* fileButtons = new QVBoxLayout;
    for (QPushButton* button : {cmdAttach, cmdDetach, cmdView})
        fileButtons->addWidget(button);
    fileButtons->addStretch(1);
    files->addLayout(fileButtons);
    entryLayout->addLayout(files);
    layout->addWidget(fraEntry, 1);

    layout->addWidget(buildCommandRow(true));
    layout->addWidget(buildStatusBar());
    btnDelete->setToolTip(QStringLiteral("Click here To Delete the Selected Case Sheet Details"));
    btnSearch->setToolTip(QStringLiteral("Click Here to Search The Case Sheet Details"));
    resize(ui::twipsSize(11000, 9500, this));

    connect(btnSearch, &QPushButton::clicked, this, &frmIPCasesheet::btnSearch_Click);
    connect(cmdAttach, &QPushButton::clicked, this, &frmIPCasesheet::cmdAttach_Click);
    connect(cmdDetach, &QPushButton::clicked, this, &frmIPCasesheet::cmdDetach_Click);
    connect(cmdView, &QPushButton::clicked, this, &frmIPCasesheet::cmdView_Click);
    // End in the grid goes to Save.
    connect(sprDetails, &ui::EntryGrid::left, this, [this] { btnSave->setFocus(Qt::OtherFocusReason); });
    // Has to wait until the boxes, the notes, the grid and the file list exist, because it empties
    // them through clearExtras. Called at this point, the virtual call already reaches this
    // class's version.
    clearDocument();
    ui::limitToColumns(QStringLiteral("IP_Diagnosis"), {{txtWt, "Weight"}, {txtHt, "Height"}, {txtComplaints, "ComplaintHistory"},
                                                     {txtInvestigation, "Investigationdone"}, {txtTreatment, "Treatmentgiven"}});
}

// Positions 4 and 6 are the marital status and the blood group in the SELECT of
// DiagnosisForm::fnDisplay. A column added or moved there shifts these numbers.
void frmIPCasesheet::showPatientExtras(const QSqlQuery& row) {
    txtMaritalsts->setText(textOf(row.value(4)));
    txtBG->setText(textOf(row.value(6)));
}

// Runs after fnDisplay has filled the IP number box, which HeightRestore reads to find the stay.
void frmIPCasesheet::afterPatientPicked() {
    HeightRestore();
    txtDoctor->setEnabled(true);
    txtBP->setFocus(Qt::OtherFocusReason);
}

void frmIPCasesheet::HeightRestore() {
    log(QStringLiteral("HeightRestore"), [&] {
        // When the stay has no earlier case sheet, the height box is left as it is. A restored
        // height is ordinary text that the user can overwrite before saving.
        if (const std::optional<QString> height = ClinicalRecords::lastHeight(txtIPno->text()))
            txtHt->setText(*height);
    });
}

// Called by fnCleartext, so the file list is emptied for a new entry too and one patient's
// attachments do not pass to the next.
void frmIPCasesheet::clearExtras() {
    for (QLineEdit* box : {txtBG, txtMaritalsts, txtBP, txtWt, txtHt})
        box->clear();
    for (QPlainTextEdit* box : {txtComplaints, txtInvestigation, txtTreatment})
        box->clear();
    lstFile->clear();
}

// Takes the texts as typed, without trimming. The attachments are appended to the fresh entry made
// by entered(), whose list starts empty, and keep the order of the list box.
void frmIPCasesheet::enterExtras(DiagnosisEntry& entry) const {
    entry.bp = txtBP->text();
    entry.weight = txtWt->text();
    entry.height = txtHt->text();
    entry.complaintHistory = txtComplaints->toPlainText();
    entry.investigationDone = txtInvestigation->toPlainText();
    entry.treatmentGiven = txtTreatment->toPlainText();
    for (int i = 0; i < lstFile->count(); ++i)
        entry.attachments.append(lstFile->item(i)->text());
}

// Covers the fields that the base's fnDisplayDetails does not fill. The file list is cleared
// before it is filled, so showing an entry again does not double its paths.
void frmIPCasesheet::showExtras(const DiagnosisShown& shown) {
    const DiagnosisEntry& e = shown.entry;
    txtBP->setText(e.bp);
    txtWt->setText(e.weight);
    txtHt->setText(e.height);
    txtComplaints->setPlainText(e.complaintHistory);
    txtInvestigation->setPlainText(e.investigationDone);
    txtTreatment->setPlainText(e.treatmentGiven);
    lstFile->clear();
    lstFile->addItems(e.attachments);
    txtBG->setText(shown.bloodGroup);
    txtMaritalsts->setText(shown.maritalStatus);
}

// A case sheet may carry its notes alone: any value in the grid will do.
bool frmIPCasesheet::gridHasData() const { return sprDetails->filledRowCount() > 0; }

void frmIPCasesheet::fnSplitpath(const QString& stored) {
    log(QStringLiteral("fnSplitpath"), [&] {
        lstFile->clear();
        lstFile->addItems(ClinicalRecords::attachmentPaths(stored));
    });
}

// Adds the path to the list and nothing more: the file is not copied here, so viewing it later
// depends on its still being at that place. The path reaches the database when the entry is saved
// or updated.
void frmIPCasesheet::cmdAttach_Click() {
    log(QStringLiteral("cmdAttach_Click"), [&] {
        QFileDialog CmnDiag(this, windowTitle());
        CmnDiag.setObjectName(QStringLiteral("CmnDiag"));
        CmnDiag.setOption(QFileDialog::DontUseNativeDialog, true);
        CmnDiag.setFileMode(QFileDialog::ExistingFile);
        CmnDiag.setNameFilters({QStringLiteral("Pictures (*.jpg *.jpeg *.png *.bmp *.gif)"),
                                QStringLiteral("All files (*)")});
        CmnDiag.selectFile(QStringLiteral("*.jpg"));
        if (ui::Modal::exec(CmnDiag) != QDialog::Accepted || CmnDiag.selectedFiles().isEmpty())
            return;
        // ExistingFile allows a single choice, so the first path is the whole answer. The length
        // test lets through 8 characters or more: "C:/a.jpg" is added, the seven of "/ab.jpg" are
        // not.
        const QString chosen = CmnDiag.selectedFiles().constFirst();
        // The proposed "*.jpg" and other names too short to be a path add nothing.
        if (chosen.size() > 7 && !chosen.endsWith(QLatin1String("*.jpg")))
            lstFile->addItem(chosen);
    });
}

// The current row can be one that is no longer selected, so both are checked before anything is
// removed. This changes the list alone; the stored entry follows at the next save.
void frmIPCasesheet::cmdDetach_Click() {
    log(QStringLiteral("cmdDetach_Click"), [&] {
        if (lstFile->count() > 0 && lstFile->currentRow() >= 0 && lstFile->currentItem()->isSelected())
            delete lstFile->takeItem(lstFile->currentRow());
    });
}

void frmIPCasesheet::cmdView_Click() {
    // currentItem is asked for just when there is a current row; the null otherwise leads to the
    // message below.
    QListWidgetItem* selected = lstFile->currentRow() >= 0 ? lstFile->currentItem() : nullptr;
    if (!selected || !selected->isSelected()) {
        Messages::show(QStringLiteral("Please select the file path to view in the list box"));
        return;
    }
    const QString path = selected->text();
    log(QStringLiteral("cmdView_Click"), [&] {
        // Created at the first viewing and reused afterwards. The form is its parent as well, but
        // the unique_ptr member is destroyed before the QWidget base deletes its children, so the
        // viewer is not deleted twice.
        if (!viewer_)
            viewer_ = std::make_unique<frmImageDet>(this);
        if (!viewer_->loadPicture(path)) {
            Messages::show(QStringLiteral("File not found"));
            // The user has had the message by now; the exception takes the path to the handler
            // behind log and keeps the viewer from opening without a picture.
            throw std::runtime_error("the picture cannot be loaded: " + path.toStdString());
        }
        ui::Modal::exec(*viewer_);
    });
}

}  // namespace tervian::ip
