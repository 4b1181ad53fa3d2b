#include "shared/admin/frmFormRights.h"

#include "kit/forms/EntryGrid.h"
#include "platform/ui/KeyScheme.h"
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
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

namespace tervian::admin {

using namespace tervian::runtime;
using ui::Messages;

const QString frmFormRights::FormName = QStringLiteral("frmFormRights");

namespace {

// Grid columns: code, type and form name hidden, the display name, then the twelve rights.
enum Column { ColCode, ColType, ColName, ColDescription, ColFirstRight };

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

QLineEdit* userBox(QWidget* parent, const char* name, const char* tip) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setToolTip(QString::fromLatin1(tip));
    return box;
}

QPushButton* toggleButton(QWidget* parent, const char* name, const char* caption, const char* tip = "") {
    QPushButton* button = ui::commandButton(parent, QString::fromLatin1(name), QString::fromLatin1(caption),
                                            QString::fromLatin1(tip));
    button->setCheckable(true);
    return button;
}

QList<ui::GridColumn> gridColumns() {
    QList<ui::GridColumn> columns{
        {.header = QStringLiteral("FormCode"), .kind = ui::CellKind::Number, .widthTwips = 0, .decimals = 0,
         .locked = true},
        {.header = QStringLiteral("FormType"), .widthTwips = 0, .locked = true},
        {.header = QStringLiteral("FormName"), .widthTwips = 0, .locked = true},
        {.header = QStringLiteral("Screen Descriptions"), .widthTwips = 3500, .locked = true},
    };
    for (const RightColumn& right : RightColumnsShown)
        columns.append({.header = QString::fromLatin1(right.header), .kind = ui::CellKind::Check,
                        .widthTwips = qstrlen(right.header) > 7 ? 1200.0 : 900.0});  // "Authorise" whole
    return columns;
}

}  // namespace

frmFormRights::frmFormRights(QWidget* parent) : ui::Form(parent) {
    setObjectName(FormName);
    setConfirmClose(false);  // closing asks through Terminate

    txtUserId = userBox(this, "txtUserId", "Select User Id");
    txtUserName = userBox(this, "txtUserName", "Select User Name");
    cmdSearchUserID = ui::commandButton(this, QStringLiteral("cmdSearchUserID"), QStringLiteral("..."),
                                        QStringLiteral("Enter Or Select User Id And Name"));
    cmdClearUser = ui::commandButton(this, QStringLiteral("cmdClearUser"), QStringLiteral("X"),
                                     QStringLiteral("Clear ID And Name"));
    cmbModule = new QComboBox(this);
    cmbModule->setObjectName(QStringLiteral("cmbModule"));
    cmbModule->setToolTip(QStringLiteral("Select The Module"));
    cmdProcess = ui::commandButton(this, QStringLiteral("cmdProcess"), QStringLiteral("P&rocess"),
                                   QStringLiteral("Click here to List Form Rights"));
    chkCopyFromAnother = toggleButton(this, "chkCopyFromAnother", "Copy Rights From Another User");

    auto* head = new QWidget(this);
    ui::FieldRows rows(*head, 2);
    rows.add(QStringLiteral("User ID & Name"),
             ui::sideBySide({txtUserId, txtUserName, cmdSearchUserID, cmdClearUser}, 1));
    rows.add(QStringLiteral("Module"), ui::sideBySide({cmbModule, cmdProcess}));
    rows.addUnlabelled(chkCopyFromAnother);

    shpCopy = new QFrame(this);
    shpCopy->setObjectName(QStringLiteral("shpCopy"));
    shpCopy->setFrameShape(QFrame::Box);
    txtUserIDCopy = userBox(shpCopy, "txtUserIDCopy", "Select or Enter the User ID");
    txtUserNameCopy = userBox(shpCopy, "txtUserNameCopy", "Enter the User Name");
    cmdSearchCopy = ui::commandButton(shpCopy, QStringLiteral("cmdSearchCopy"), QStringLiteral("..."),
                                      QStringLiteral("Search for User ID and Name"));
    cmdClearCopy = ui::commandButton(shpCopy, QStringLiteral("cmdClearCopy"), QStringLiteral("X"),
                                     QStringLiteral("Clear ID & Name"));
    chkCopy = toggleButton(shpCopy, "chkCopy", "Copy", "Click here to copy");
    auto* copyRow = new QHBoxLayout(shpCopy);
    copyRow->addWidget(ui::fieldLabel(shpCopy, QStringLiteral("User"), QStringLiteral("lblUserCopy")));
    copyRow->addLayout(ui::sideBySide({txtUserIDCopy, txtUserNameCopy, cmdSearchCopy, cmdClearCopy, chkCopy}));

    auto* boxes = new QWidget(this);
    boxes->setObjectName(QStringLiteral("fraSelectAll"));
    auto* boxRow = new QHBoxLayout(boxes);
    boxRow->setContentsMargins(0, 0, 0, 0);
    boxRow->addWidget(new QLabel(QStringLiteral("Select All"), boxes));
    for (int i = 0; i < RightsColumns; ++i) {
        auto* box = new QCheckBox(QString::fromLatin1(RightColumnsShown[i].header), boxes);
        box->setObjectName(QString::fromLatin1(RightColumnsShown[i].box));
        columnBoxes_.append(box);
        boxRow->addWidget(box);
        connect(box, &QCheckBox::clicked, this, [this, i](bool ticked) { columnBox_Click(i, ticked); });
    }
    boxRow->addStretch();

    FpFormRights = new ui::EntryGrid(this, QStringLiteral("FpFormRights"), gridColumns(), 0);

    cmdNew = ui::commandButton(this, QStringLiteral("cmdNew"), QStringLiteral("&New"));
    cmdDelete = ui::commandButton(this, QStringLiteral("cmdDelete"), QStringLiteral("&Delete"));
    cmdSave = ui::commandButton(this, QStringLiteral("cmdSave"), QStringLiteral("&Save"));
    btnCancel = ui::commandButton(this, QStringLiteral("btnCancel"), QStringLiteral("&Close"));
    StatusBar1 = ui::keyStatusBar(this, {Qt::Key_F3, Qt::Key_F4, Qt::Key_F10});
    StatusBar1->insertWidget(1, new QLabel(ui::KeyScheme::keyLabel(Qt::Key_F2, QStringLiteral("Search")), StatusBar1), 1);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(head);
    layout->addWidget(shpCopy);
    layout->addWidget(boxes);
    layout->addWidget(FpFormRights, 1);
    layout->addWidget(ui::commandRow(this, QStringLiteral("fraButtons"), {cmdNew, cmdDelete, cmdSave, btnCancel}));
    layout->addWidget(StatusBar1);
    resize(ui::twipsSize(14000, 8500, this));

    connect(cmdNew, &QPushButton::clicked, this, &frmFormRights::cmdNew_Click);
    connect(cmdSave, &QPushButton::clicked, this, &frmFormRights::cmdSave_Click);
    connect(cmdDelete, &QPushButton::clicked, this, &frmFormRights::cmdDelete_Click);
    connect(cmdProcess, &QPushButton::clicked, this, &frmFormRights::cmdProcess_Click);
    connect(cmdSearchUserID, &QPushButton::clicked, this, [this] {
        handle(QStringLiteral("cmdSearchUserID_Click"), [this] { searchUser(); });
    });
    connect(cmdClearUser, &QPushButton::clicked, this, &frmFormRights::cmdClearUser_Click);
    connect(chkCopyFromAnother, &QPushButton::clicked, this, &frmFormRights::chkCopyFromAnother_Click);
    connect(cmdSearchCopy, &QPushButton::clicked, this, [this] {
        handle(QStringLiteral("cmdSearchCopy_Click"), [this] { searchCopySource(); });
    });
    connect(cmdClearCopy, &QPushButton::clicked, this, &frmFormRights::cmdClearCopy_Click);
    connect(chkCopy, &QPushButton::clicked, this, &frmFormRights::chkCopy_Click);
    connect(btnCancel, &QPushButton::clicked, this, [this] {
        handle(QStringLiteral("btnCancel_Click"), [this] { Terminate(true, *this); });
    });

    Form_Load();
}

bool frmFormRights::handle(const QString& procedure, const std::function<void()>& work, bool tell) {
    return Handle(FormName, procedure, tell ? OnFailure::Tell : OnFailure::LogOnly, work);
}

void frmFormRights::Form_Load() {
    handle(QStringLiteral("Form_Load"), [&] {
        Record_Action(FormName, RightAccess);
        openingCaption_ = windowTitle();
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
        for (const ModuleEntry& module : activeModules())
            cmbModule->addItem(module.name, module.code);
        if (cmbModule->count() > 0)
            cmbModule->setCurrentIndex(0);
    });
}

int frmFormRights::selectedModule() const {
    if (cmbModule->currentIndex() < 0)
        throw AppError(AppError::InvalidCall, QStringLiteral("No module is chosen."));
    return cmbModule->currentData().toInt();
}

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
    gridModule_ = moduleCode;
}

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
        FpFormRights->resetRows(0);
        const int module = selectedModule();
        showLines(blankRights(module), module);
    });
}

void frmFormRights::ReStore_Rights(qint32 userCode) {
    handle(QStringLiteral("ReStore_Rights"), [&] {
        const int module = selectedModule();
        const QList<FormRightsLine> stored = storedRights(userCode, module);
        if (stored.isEmpty())
            return;
        showLines(stored, module);
        cmdDelete->setEnabled(true);
    });
}

void frmFormRights::Clear_Fields() {
    handle(QStringLiteral("Clear_Fields"), [&] {
        txtUserId->clear();
        txtUserName->clear();
        selectedUser_ = 0;
        if (!txtUserId->isEnabled()) {
            txtUserId->setEnabled(true);
            txtUserId->setFocus();
        }
    });
}

void frmFormRights::Set_Visible(bool shown) {
    handle(QStringLiteral("Set_Visible"), [&] {
        shpCopy->setVisible(shown);
        txtUserIDCopy->clear();
        txtUserNameCopy->clear();
        chkCopy->setChecked(false);
    });
}

void frmFormRights::searchUser() {
    const PickedRow picked = searchRows(this, QStringLiteral("Adm_user"), QStringLiteral("UserCode"),
                                        QStringLiteral("LoginName"), QStringLiteral("UserName"),
                                        txtUserId->text().trimmed(), txtUserName->text().trimmed());
    if (picked.code <= 0)
        return;
    selectedUser_ = picked.code;
    Value_ReAssign();
    ALL_AllForms();
    ReStore_Rights(selectedUser_);
}

void frmFormRights::Value_ReAssign() {
    handle(QStringLiteral("Value_ReAssign"), [&] {
        const std::optional<UserEntry> user = loadUser(selectedUser_);
        if (!user) {
            cmdDelete->setEnabled(false);
            return;
        }
        txtUserId->setText(user->loginName.toUpper());
        txtUserName->setText(user->name.toUpper());
    });
}

void frmFormRights::searchCopySource() {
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
        if (cmbModule->count() > 0)
            cmbModule->setCurrentIndex(0);
        ALL_AllForms();
        txtUserId->setFocus();
        copySource_ = 0;
        txtUserIDCopy->clear();
        txtUserNameCopy->clear();
        chkCopy->setChecked(false);
        chkCopyFromAnother->setChecked(false);
        Set_Visible(false);
        cmdDelete->setEnabled(false);
    });
}

void frmFormRights::cmdSave_Click() {
    handle(
        QStringLiteral("cmdSave_Click"),
        [&] {
            // The rights belong to the user picked in the search; a typed name alone picks nobody.
            if (txtUserId->text().isEmpty() || selectedUser_ <= 0) {
                Messages::show(QStringLiteral("Enter the User Name to Save"), windowTitle(),
                               Messages::Icon::Information);
                txtUserId->setFocus();
                return;
            }
            if (!Get_UserRights(FormName, RightSave)) {
                Messages::show(AccessDenied, windowTitle(), Messages::Icon::Critical);
                return;
            }
            // The lines are stored under the module they were listed for.
            const bool saved = saveRights(selectedUser_, gridModule_, gridLines());
            Record_Action(FormName, RightSave);
            if (saved) {
                Messages::show(QStringLiteral("Save Successfully"), openingCaption_, Messages::Icon::Information);
                cmdNew_Click();
            } else {
                Messages::show(QStringLiteral("Save Process Ignored"), openingCaption_, Messages::Icon::Information);
            }
        },
        true);
}

void frmFormRights::cmdDelete_Click() {
    handle(
        QStringLiteral("cmdDelete_Click"),
        [&] {
            if (!Get_UserRights(FormName, RightDelete)) {
                Messages::show(AccessDenied, windowTitle(), Messages::Icon::Critical);
                return;
            }
            if (Messages::show(QStringLiteral("Are you sure to delete"), {}, Messages::Icon::Question,
                               Messages::Buttons::YesNo, Messages::Answer::No)
                != Messages::Answer::Yes)
                return;
            if (selectedUser_ > 0)
                deleteRights(selectedUser_, gridModule_);
            Record_Action(FormName, RightDelete);
            Messages::show(QStringLiteral("Delete sucessfully"), {}, Messages::Icon::Information);
            cmdNew_Click();
        },
        true);
}

void frmFormRights::cmdProcess_Click() {
    handle(QStringLiteral("cmdProcess_Click"), [&] {
        ALL_AllForms();
        ReStore_Rights(selectedUser_);
        Record_Action(FormName, RightProcess);
    });
}

void frmFormRights::cmdClearUser_Click() {
    handle(QStringLiteral("cmdClearUser_Click"), [&] {
        txtUserId->clear();
        txtUserName->clear();
        selectedUser_ = 0;
        txtUserId->setFocus();
    });
}

void frmFormRights::columnBox_Click(int column, bool ticked) {
    handle(QStringLiteral("%1_Click").arg(QString::fromLatin1(RightColumnsShown[column].box)), [&] {
        for (int row = 0; row < FpFormRights->rowCount(); ++row)
            FpFormRights->setChecked(row, ColFirstRight + column, ticked);
    });
}

void frmFormRights::chkCopyFromAnother_Click() {
    handle(QStringLiteral("chkCopyFromAnother_Click"), [&] {
        const bool shown = chkCopyFromAnother->isChecked();
        Set_Visible(shown);
        if (shown)
            txtUserIDCopy->setFocus();
    });
}

void frmFormRights::chkCopy_Click() {
    handle(QStringLiteral("chkCopy_Click"), [&] {
        if (!chkCopy->isChecked() || txtUserIDCopy->text().trimmed().isEmpty())
            return;
        ReStore_Rights(copySource_);
        Messages::show(QStringLiteral(" Copied Successfully "), windowTitle(), Messages::Icon::Information);
    });
}

void frmFormRights::cmdClearCopy_Click() {
    handle(QStringLiteral("cmdClearCopy_Click"), [&] {
        txtUserIDCopy->clear();
        txtUserNameCopy->clear();
        copySource_ = 0;
        chkCopy->setChecked(false);
        txtUserIDCopy->setFocus();
    });
}

bool frmFormRights::userBoxKey(QLineEdit* box, QKeyEvent* event) {
    // The box no longer names the user picked before, so only a new pick selects one.
    return admin::userBoxKey(*box, *event, [&] {
        selectedUser_ = 0;
        handle(box->objectName() + QStringLiteral("_KeyPress"), [&] { searchUser(); });
    });
}

bool frmFormRights::previewKey(QKeyEvent* event) {
    const int key = event->key();
    const auto mods = event->modifiers() & ~Qt::KeypadModifier;
    QWidget* focus = focusWidget();
    if (mods == Qt::ControlModifier && (key == Qt::Key_Return || key == Qt::Key_Enter) && focus == txtUserName) {
        txtUserId->setFocus();
        txtUserId->selectAll();
        return true;
    }
    if (mods != Qt::NoModifier && mods != Qt::ShiftModifier)
        return ui::Form::previewKey(event);
    if (closingKey(*this, FormName, key))
        return true;
    switch (key) {
    case Qt::Key_F2:
        if (focus == txtUserId)
            handle(QStringLiteral("txtUserId_KeyDown"), [&] { searchUser(); });
        else if (focus == txtUserIDCopy)
            handle(QStringLiteral("txtUserIDCopy_KeyDown"), [&] { searchCopySource(); });
        return true;
    default:
        break;
    }
    if (focus == txtUserId || focus == txtUserName) {
        if (userBoxKey(static_cast<QLineEdit*>(focus), event))
            return true;
    }
    return ui::Form::previewKey(event);
}

}  // namespace tervian::admin
