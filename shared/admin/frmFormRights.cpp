/*
 * Lists the forms of one module with twelve tick columns and loads, copies, saves and deletes the
 * rights of a user on them. Every listing takes two steps: ALL_AllForms puts up fresh lines for
 * the chosen module, then ReStore_Rights replaces them if the user has stored ones. showLines
 * fills the grid and notes its module in gridModule_; gridLines reads the grid back for saving.
 * Save and delete go by gridModule_ and selectedUser_, not by what the module box shows at that
 * moment.
 */
#include "shared/admin/frmFormRights.h"
#include "platform/db/SaveOutcome.h"

#include "kit/forms/EntryGrid.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Messages.h"
#include "runtime/Errors.h"
#include "runtime/LoginContext.h"
#include "runtime/Rights.h"
#include "runtime/SetupRoutines.h"
#include "shared/admin/AdminWindows.h"
#include "shared/admin/FormRecords.h"
#include "shared/admin/UserRecords.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace tervian::admin {

using namespace tervian::runtime;
using ui::Messages;

const QString frmFormRights::FormName = QStringLiteral("frmFormRights");

namespace {

// Grid columns: code, type and form name hidden, the display name, then the twelve rights.
enum Column { ColCode, ColType, ColName, ColDescription, ColFirstRight };

// Pairs a column's heading with the object name of its Select All box; both are plain Latin-1
// literals.
struct RightColumn {
    const char* header;
    const char* box;
};
// In the grid's order, which is the order of FormRightsLine::rights.
const RightColumn RightColumnsShown[RightsColumns] = {
    {"Access", "ChkAccess"},   {"Save", "chkSave"},     {"Update", "chkUpdate"}, {"Delete", "chkDelete"},
    {"Preview", "chkPreview"}, {"Print", "chkPrint"},   {"Process", "chkProcess"}, {"Export", "chkExport"},
    {"SMS", "chkSMS"},         {"EMail", "chkEMail"},   {"Cancel", "chkcancel"}, {"Authorise", "ChkAuthorise"},
};

// The first four columns must keep the order of the Column enum, and the tick columns follow from
// ColFirstRight on. Width 0 hides a column whose value the code still reads or keeps.
QList<ui::GridColumn> gridColumns() {
    QList<ui::GridColumn> columns{
        {.header = QStringLiteral("FormCode"), .kind = ui::CellKind::Number, .widthTwips = 0, .decimals = 0,
         .locked = true},
        {.header = QStringLiteral("FormType"), .widthTwips = 0, .locked = true},
        {.header = QStringLiteral("FormName"), .widthTwips = 0, .locked = true},
        {.header = QStringLiteral("Screen Descriptions"), .widthTwips = 3500, .locked = true},
    };
    // Headings longer than seven letters get the wider column: "Process" has seven and takes 900
    // twips, "Authorise" has nine and takes 1200.
    for (const RightColumn& right : RightColumnsShown)
        columns.append({.header = QString::fromLatin1(right.header), .kind = ui::CellKind::Check,
                        .widthTwips = qstrlen(right.header) > 7 ? 1200.0 : 900.0});  // "Authorise" whole
    return columns;
}

}  // namespace

namespace {

RightsGridConfig formRights() {
    RightsGridConfig c;
    c.windowName = frmFormRights::FormName;
    c.caption = QStringLiteral("User Rights");
    c.copyFromCaption = QStringLiteral("Copy Rights From Another User");
    c.noUserText = QStringLiteral("Enter the User Name to Save");
    c.sizeTwips = {14000, 8500};
    c.keyStatusBar = true;
    return c;
}

}  // namespace

// The user boxes, the copy controls and the command buttons come from RightsGridForm; only the
// module box, the Select All row and the grid are made here, then handed to finish.
frmFormRights::frmFormRights(QWidget* parent) : RightsGridForm(formRights(), parent) {
    cmbModule = new QComboBox(this);
    cmbModule->setObjectName(QStringLiteral("cmbModule"));
    cmbModule->setToolTip(QStringLiteral("Select The Module"));

    auto* head = new QWidget(this);
    ui::FieldRows rows(*head, 2);
    rows.add(QStringLiteral("User ID & Name"),
             ui::sideBySide({txtUserId, txtUserName, cmdSearchUserID, cmdClearUser}, 1));
    rows.add(QStringLiteral("Module"), ui::sideBySide({cmbModule, cmdProcess}));
    rows.addUnlabelled(chkCopyFromAnother);

    auto* boxes = new QWidget(this);
    boxes->setObjectName(QStringLiteral("fraSelectAll"));
    auto* boxRow = new QHBoxLayout(boxes);
    boxRow->setContentsMargins(0, 0, 0, 0);
    boxRow->addWidget(new QLabel(QStringLiteral("Select All"), boxes));
    // The loop index is at once the place in columnBoxes_, in RightColumnsShown and in
    // FormRightsLine::rights, so the three must keep one order.
    for (int i = 0; i < RightsColumns; ++i) {
        auto* box = new QCheckBox(QString::fromLatin1(RightColumnsShown[i].header), boxes);
        box->setObjectName(QString::fromLatin1(RightColumnsShown[i].box));
        columnBoxes_.append(box);
        boxRow->addWidget(box);
        // clicked, unlike toggled, comes only from the user. clearColumnBoxes can therefore untick
        // these boxes without clearing the ticks in the grid.
        connect(box, &QCheckBox::clicked, this, [this, i](bool ticked) { columnBox_Click(i, ticked); });
    }
    boxRow->addStretch();

    FpFormRights = new ui::EntryGrid(this, QStringLiteral("FpFormRights"), gridColumns(), 0);
    finish(head, {boxes, FpFormRights});

    connect(cmdDelete, &QPushButton::clicked, this, &frmFormRights::cmdDelete_Click);
    connect(cmdProcess, &QPushButton::clicked, this, &frmFormRights::cmdProcess_Click);
    // The grid follows the module chosen, with the user's stored rights in it, as Process
    // lists it; a save stores the lines under the module they show.
    connect(cmbModule, &QComboBox::activated, this, [this] {
        // activated is raised by a user's choice and not by setCurrentIndex, so filling the box or
        // pressing New does not list the grid from here as well.
        handle(QStringLiteral("cmbModule_Click"), [&] {
            ALL_AllForms();
            ReStore_Rights(selectedUser_);
        });
    });

    Form_Load();
}

// The modules must be loaded before ALL_AllForms, which needs a chosen one. Delete stays disabled
// until ReStore_Rights finds stored rights.
void frmFormRights::Form_Load() {
    handle(QStringLiteral("Form_Load"), [&] {
        Record_Action(FormName, RightAccess);
        cmdDelete->setEnabled(false);
        Load_ComboModule();
        ALL_AllForms();
        Clear_Fields();
        Set_Visible(false);
    });
}

void frmFormRights::Load_ComboModule() {
    handle(QStringLiteral("Load_ComboModule"), [&] {
        cmbModule->clear();
        // The module code travels as item data, and selectedModule reads it from there, so the
        // shown name is free to be any text.
        for (const ModuleEntry& module : activeModules())
            cmbModule->addItem(module.name, module.code);
        if (cmbModule->count() > 0)
            cmbModule->setCurrentIndex(0);
    });
}

// Throws rather than returning 0 when nothing is chosen. Both callers run inside handle, and the
// throw ends them before showLines, so gridModule_ is not changed to a module that does not exist.
int frmFormRights::selectedModule() const {
    if (cmbModule->currentIndex() < 0)
        throw db::SaveRefused(QStringLiteral("No module is chosen."), QStringLiteral("cmbModule"));
    return cmbModule->currentData().toInt();
}

// Replaces all rows. The module is passed in and not read from the box, so that lines and module
// code come from the same request.
void frmFormRights::showLines(const QList<FormRightsLine>& lines, int moduleCode) {
    FpFormRights->resetRows(int(lines.size()));
    for (int row = 0; row < lines.size(); ++row) {
        const FormRightsLine& line = lines[row];
        FpFormRights->setNumber(row, ColCode, line.formCode);
        FpFormRights->setText(row, ColName, line.formName);
        FpFormRights->setText(row, ColDescription, line.description);
        for (int i = 0; i < RightsColumns; ++i)
            FpFormRights->setChecked(row, ColFirstRight + i, line.rights[i]);
    }
    // Set together with the lines it belongs to: if the box moves on but the new listing fails,
    // this still names the module listed last.
    gridModule_ = moduleCode;
}

// The reverse of showLines: texts and ticks are read back by the same column numbers, and rows
// without a form are left out.
QList<FormRightsLine> frmFormRights::gridLines() const {
    QList<FormRightsLine> lines;
    for (int row = 0; row < FpFormRights->rowCount(); ++row) {
        FormRightsLine line{qint32(FpFormRights->number(row, ColCode)), FpFormRights->text(row, ColName),
                            FpFormRights->text(row, ColDescription), {}};
        if (line.formCode <= 0 || line.formName.isEmpty())
            continue;  // a row the grid's Insert key added names no form
        for (int i = 0; i < RightsColumns; ++i)
            line.rights[i] = FpFormRights->isChecked(row, ColFirstRight + i);
        lines.append(line);
    }
    return lines;
}

void frmFormRights::ALL_AllForms() {
    handle(QStringLiteral("ALL_AllForms"), [&] {
        // Emptied before the module is asked for, so if that or the read fails, the grid shows no
        // lines instead of those of another module.
        FpFormRights->resetRows(0);
        // A new list: no column is ticked as a whole.
        clearColumnBoxes();
        const int module = selectedModule();
        showLines(blankRights(module), module);
    });
}

// Tells whether stored rights were found and shown. With none, the grid is left as it was, which
// is why callers list fresh lines with ALL_AllForms first when the user or module changes.
bool frmFormRights::ReStore_Rights(qint32 userCode) {
    bool restored = false;
    handle(QStringLiteral("ReStore_Rights"), [&] {
        const int module = selectedModule();
        const QList<FormRightsLine> stored = storedRights(userCode, module);
        if (stored.isEmpty())
            return;
        showLines(stored, module);
        // Delete is offered only once there are stored lines to show.
        cmdDelete->setEnabled(true);
        restored = true;
    });
    return restored;
}

// Puts the other user's rights for the chosen module into the grid only. selectedUser_ is
// untouched, so a later save stores them for the user being edited.
bool frmFormRights::restoreCopy() { return ReStore_Rights(copySource_); }

void frmFormRights::searchUser() {
    const PickedRow picked = searchRows(this, QStringLiteral("Adm_user"), QStringLiteral("UserCode"),
                                        QStringLiteral("LoginName"), QStringLiteral("UserName"),
                                        txtUserId->text().trimmed(), txtUserName->text().trimmed());
    // No row picked: the current user, the names and the grid all stay.
    if (picked.code <= 0)
        return;
    selectedUser_ = picked.code;
    // The names are shown first, then fresh lines, then the stored rights over them. Fresh lines
    // are needed in between, or a user without stored rights would appear with the ticks of the
    // one before.
    Value_ReAssign();
    ALL_AllForms();
    ReStore_Rights(selectedUser_);
}

void frmFormRights::Value_ReAssign() {
    handle(QStringLiteral("Value_ReAssign"), [&] {
        const std::optional<UserEntry> user = loadUser(selectedUser_);
        // A user who can no longer be read leaves the boxes as they are, but Delete is switched
        // off.
        if (!user) {
            cmdDelete->setEnabled(false);
            return;
        }
        txtUserId->setText(user->loginName.toUpper());
        txtUserName->setText(user->name.toUpper());
    });
}

void frmFormRights::searchCopySource() {
    // The same search as for the user, narrowed by a condition with a bound value so that the
    // administrator is not offered as a source.
    const PickedRow picked =
        searchRows(this, QStringLiteral("Adm_user"), QStringLiteral("UserCode"), QStringLiteral("LoginName"),
                   QStringLiteral("UserName"), txtUserIDCopy->text().trimmed(), txtUserNameCopy->text().trimmed(),
                   QStringLiteral("UserCode <> ?"), {AdministratorCode});
    if (picked.code <= 0)
        return;
    copySource_ = picked.code;
    Value_ReAssign1();
}

void frmFormRights::Value_ReAssign1() {
    handle(QStringLiteral("Value_ReAssign1"), [&] {
        const std::optional<UserEntry> user = loadUser(copySource_);
        // An unknown source only leaves the copy boxes unchanged; Delete concerns the edited user
        // and is not touched.
        if (!user)
            return;
        txtUserIDCopy->setText(user->loginName.toUpper());
        txtUserNameCopy->setText(user->name.toUpper());
    });
}

void frmFormRights::cmdNew_Click() {
    handle(QStringLiteral("cmdNew_Click"), [&] {
        Form_ModeSettings(1, *this, openingCaption_);
        FpFormRights->resetRows(0);
        Clear_Fields();
        // The module goes back to the first before the forms are listed, since ALL_AllForms lists
        // whatever the box holds.
        if (cmbModule->count() > 0)
            cmbModule->setCurrentIndex(0);
        ALL_AllForms();
        txtUserId->setFocus();
        // The copy source is cleared along with its boxes, so New does not leave a code behind
        // that is no longer visible.
        copySource_ = 0;
        txtUserIDCopy->clear();
        txtUserNameCopy->clear();
        chkCopy->setChecked(false);
        chkCopyFromAnother->setChecked(false);
        Set_Visible(false);
        cmdDelete->setEnabled(false);
    });
}

void frmFormRights::clearColumnBoxes() {
    for (QCheckBox* box : columnBoxes_)
        box->setChecked(false);
}

void frmFormRights::afterSave() {
    // The saved user stays, with the rights as they are now stored.
    handle(QStringLiteral("afterSave"), [&] {
        Form_ModeSettings(2, *this, openingCaption_);
        // Reading back instead of keeping the grid shows what was really stored, and enables
        // Delete if the save left lines behind.
        ALL_AllForms();
        ReStore_Rights(selectedUser_);
    });
}

// The lines are stored under the module they were listed for.
bool frmFormRights::saveGrid() { return saveRights(selectedUser_, gridModule_, gridLines()); }

void frmFormRights::cmdDelete_Click() {
    handle(
        QStringLiteral("cmdDelete_Click"),
        [&] {
            // The right is checked before the question, so a user without it is not asked to
            // confirm.
            if (!allowed(RightDelete))
                return;
            if (Messages::show(QStringLiteral("Are you sure to delete"), {}, Messages::Icon::Question,
                               Messages::Buttons::YesNo, Messages::Answer::No)
                != Messages::Answer::Yes)
                return;
            // The module is the one the grid lists; rights of the same user in other modules stay.
            if (selectedUser_ > 0)
                deleteRights(selectedUser_, gridModule_);
            Record_Action(FormName, RightDelete);
            Messages::show(QStringLiteral("Delete sucessfully"), {}, Messages::Icon::Information);
            // Returns the window to its New state, which also disables Delete again.
            cmdNew_Click();
        },
        true);
}

// Lists the grid just as a change of module does, and records the action too. Ticks not yet saved
// are replaced.
void frmFormRights::cmdProcess_Click() {
    handle(QStringLiteral("cmdProcess_Click"), [&] {
        ALL_AllForms();
        ReStore_Rights(selectedUser_);
        Record_Action(FormName, RightProcess);
    });
}

// Sets one right on every row, including turning it off. For Delete the index is 3, so grid column
// 4 + 3 = 7 changes, and a failure is reported under "chkDelete_Click".
void frmFormRights::columnBox_Click(int column, bool ticked) {
    handle(QStringLiteral("%1_Click").arg(QString::fromLatin1(RightColumnsShown[column].box)), [&] {
        for (int row = 0; row < FpFormRights->rowCount(); ++row)
            FpFormRights->setChecked(row, ColFirstRight + column, ticked);
    });
}

}  // namespace tervian::admin
