/*
 * Carries the common behaviour of the rights windows: it builds the user boxes, copy panel and
 * buttons, and leaves the grid work to virtual hooks. A deriving window fills its head row and
 * grid and then calls finish, which lays everything out. A search picks a user into selectedUser_,
 * and the save goes by that id, not by the text in the boxes; typing in a user box therefore drops
 * the pick. Most handlers run through handle, which ties a failure to the window and procedure
 * name.
 */
#include "shared/admin/RightsGridForm.h"

#include "kit/forms/ColumnLimit.h"
#include "platform/ui/KeyScheme.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Messages.h"
#include "runtime/Errors.h"
#include "runtime/Rights.h"
#include "shared/masters/SaveResult.h"
#include "shared/admin/AdminWindows.h"

#include <QFrame>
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

namespace {

// The object name is more than a label: userBoxKey builds the procedure name for the log from it.
QLineEdit* userBox(QWidget* parent, const char* name, const char* tip) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setToolTip(QString::fromLatin1(tip));
    ui::markNotStored({box});  // finds the user whose rights are shown; the rights are stored
    return box;
}

// A checkable button changes its state before it emits clicked, so the click handlers below
// already see the new state.
QPushButton* toggleButton(QWidget* parent, const QString& name, const QString& caption, const QString& tip) {
    QPushButton* button = ui::commandButton(parent, name, caption, tip);
    button->setCheckable(true);
    return button;
}

}  // namespace

// Creates and connects the widgets but places only those of the copy panel. The user boxes, their
// buttons, cmdProcess and chkCopyFromAnother stay without a layout until the deriving window puts
// them in the head row it passes to finish. cmdProcess and cmdDelete get no click handler here, so
// a window that uses them connects them itself.
RightsGridForm::RightsGridForm(RightsGridConfig config, QWidget* parent)
    : ui::Form(parent), config_(std::move(config)) {
    setObjectName(config_.windowName);
    if (!config_.caption.isEmpty())
        setWindowTitle(config_.caption);
    setConfirmClose(false);  // closing asks through Terminate
    if (config_.noMaximizeButton)
        setWindowFlags(windowFlags() & ~Qt::WindowMaximizeButtonHint);

    txtUserId = userBox(this, "txtUserId", "Select User Id");
    txtUserName = userBox(this, "txtUserName", "Select User Name");
    cmdSearchUserID = ui::commandButton(this, QStringLiteral("cmdSearchUserID"), QStringLiteral("..."),
                                        QStringLiteral("Enter Or Select User Id And Name"));
    cmdClearUser = ui::commandButton(this, QStringLiteral("cmdClearUser"), QStringLiteral("X"),
                                     QStringLiteral("Clear ID And Name"));
    cmdProcess = ui::commandButton(this, QStringLiteral("cmdProcess"), QStringLiteral("P&rocess"),
                                   QStringLiteral("Click here to List Form Rights"));
    chkCopyFromAnother = toggleButton(this, QStringLiteral("chkCopyFromAnother"), config_.copyFromCaption,
                                      config_.copyFromTip);

    shpCopy = new QFrame(this);
    shpCopy->setObjectName(QStringLiteral("shpCopy"));
    shpCopy->setFrameShape(QFrame::Box);
    txtUserIDCopy = userBox(shpCopy, "txtUserIDCopy", "Select or Enter the User ID");
    txtUserNameCopy = userBox(shpCopy, "txtUserNameCopy", "Enter the User Name");
    cmdSearchCopy = ui::commandButton(shpCopy, QStringLiteral("cmdSearchCopy"), QStringLiteral("..."),
                                      QStringLiteral("Search for User ID and Name"));
    cmdClearCopy = ui::commandButton(shpCopy, QStringLiteral("cmdClearCopy"), QStringLiteral("X"),
                                     QStringLiteral("Clear ID & Name"));
    chkCopy = toggleButton(shpCopy, QStringLiteral("chkCopy"), QStringLiteral("Copy"), QStringLiteral("Click here to copy"));
    auto* copyRow = new QHBoxLayout(shpCopy);
    copyRow->addWidget(ui::fieldLabel(shpCopy, QStringLiteral("User"), QStringLiteral("lblUserCopy")));
    copyRow->addLayout(ui::sideBySide({txtUserIDCopy, txtUserNameCopy, cmdSearchCopy, cmdClearCopy, chkCopy}));

    const RightsGridConfig::Tips& tips = config_.tips;
    cmdNew = ui::commandButton(this, QStringLiteral("cmdNew"), QStringLiteral("&New"), tips.cmdNew);
    cmdDelete = ui::commandButton(this, QStringLiteral("cmdDelete"), QStringLiteral("&Delete"), tips.cmdDelete);
    cmdDelete->setEnabled(false);
    cmdSave = ui::commandButton(this, QStringLiteral("cmdSave"), QStringLiteral("&Save"), tips.cmdSave);
    btnCancel = ui::commandButton(this, QStringLiteral("btnCancel"), QStringLiteral("&Close"), tips.btnCancel);

    // The search is called inside a lambda, so the deriving window's override runs, and handle
    // covers it like the other handlers.
    connect(cmdSearchUserID, &QPushButton::clicked, this,
            [this] { handle(QStringLiteral("cmdSearchUserID_Click"), [this] { searchUser(); }); });
    connect(cmdSearchCopy, &QPushButton::clicked, this,
            [this] { handle(QStringLiteral("cmdSearchCopy_Click"), [this] { searchCopySource(); }); });
    connect(cmdClearUser, &QPushButton::clicked, this, &RightsGridForm::cmdClearUser_Click);
    connect(cmdClearCopy, &QPushButton::clicked, this, &RightsGridForm::cmdClearCopy_Click);
    connect(chkCopyFromAnother, &QPushButton::clicked, this, &RightsGridForm::chkCopyFromAnother_Click);
    connect(chkCopy, &QPushButton::clicked, this, &RightsGridForm::chkCopy_Click);
    connect(cmdNew, &QPushButton::clicked, this, [this] { cmdNew_Click(); });
    connect(cmdSave, &QPushButton::clicked, this, &RightsGridForm::cmdSave_Click);
    connect(btnCancel, &QPushButton::clicked, this,
            [this] { handle(QStringLiteral("btnCancel_Click"), [this] { Terminate(true, *this); }); });
}

// Call it once, at the end of the deriving constructor, when the head and body widgets exist and
// the title is set. Only the last body part gets stretch 1: with a filter row and a grid, the grid
// takes the spare height and the filter row keeps its own.
void RightsGridForm::finish(QWidget* head, const QList<QWidget*>& body) {
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(head);
    layout->addWidget(shpCopy);
    for (QWidget* part : body)
        layout->addWidget(part, part == body.last() ? 1 : 0);
    layout->addWidget(ui::commandRow(this, QStringLiteral("fraButtons"), {cmdNew, cmdDelete, cmdSave, btnCancel}));
    if (config_.keyStatusBar) {
        QStatusBar* bar = ui::keyStatusBar(this, {Qt::Key_F3, Qt::Key_F4, Qt::Key_F10});
        // Index 1 places the F2 label after the first entry of the bar.
        bar->insertWidget(1, new QLabel(ui::KeyScheme::keyLabel(Qt::Key_F2, QStringLiteral("Search")), bar), 1);
        layout->addWidget(bar);
    }
    resize(ui::twipsSize(config_.sizeTwips.width(), config_.sizeTwips.height(), this));
    // Taken after any caption is set. The save's result messages keep this title even if the
    // window's title changes later, while the other messages use the current one.
    openingCaption_ = windowTitle();
}

// Without `tell` a failure is only logged. The lambdas passed in may capture by reference, because
// the work is done before the call returns.
bool RightsGridForm::handle(const QString& procedure, const std::function<void()>& work, bool tell) {
    return Handle(config_.windowName, procedure, tell ? OnFailure::Tell : OnFailure::LogOnly, work);
}

// Shows the refusal itself, so a caller only has to stop and must not add a message of its own.
bool RightsGridForm::allowed(int right) {
    if (Get_UserRights(config_.windowName, right))
        return true;
    Messages::show(AccessDenied, windowTitle(), Messages::Icon::Critical);
    return false;
}

// Without refNoIsLastCode the action still gets a value, a QVariant holding a null string.
QVariant RightsGridForm::refNo() const {
    return config_.refNoIsLastCode ? QVariant(CurrentRefNo()) : QVariant(QString());
}

void RightsGridForm::Clear_Fields() {
    handle(QStringLiteral("Clear_Fields"), [&] {
        txtUserId->clear();
        txtUserName->clear();
        selectedUser_ = 0;
        if (config_.clearsCopyWithUser) {
            txtUserIDCopy->clear();
            txtUserNameCopy->clear();
            copySource_ = 0;
            // setChecked emits no clicked, so neither toggle's handler runs here and no right is
            // asked while clearing.
            chkCopy->setChecked(false);
            chkCopyFromAnother->setChecked(false);
            shpCopy->setVisible(false);
        }
        // A window may have locked the user box while a user was shown. It is enabled before it
        // gets the focus, as a disabled widget cannot take it; a box that was already enabled
        // leaves the focus where it is.
        if (!txtUserId->isEnabled()) {
            txtUserId->setEnabled(true);
            txtUserId->setFocus();
        }
    });
}

void RightsGridForm::Set_Visible(bool shown) {
    handle(QStringLiteral("Set_Visible"), [&] {
        // The boxes and the Copy toggle are children of this frame and appear and vanish with it.
        shpCopy->setVisible(shown);
        txtUserIDCopy->clear();
        txtUserNameCopy->clear();
        chkCopy->setChecked(false);
    });
}

void RightsGridForm::cmdClearUser_Click() {
    handle(QStringLiteral("cmdClearUser_Click"), [&] {
        txtUserId->clear();
        txtUserName->clear();
        // 0 stands for nobody: cmdSave_Click refuses it even if text is typed into the box again.
        selectedUser_ = 0;
        txtUserId->setFocus();
    });
}

void RightsGridForm::cmdClearCopy_Click() {
    handle(QStringLiteral("cmdClearCopy_Click"), [&] {
        txtUserIDCopy->clear();
        txtUserNameCopy->clear();
        copySource_ = 0;
        chkCopy->setChecked(false);
        txtUserIDCopy->setFocus();
    });
}

// A copy toggle refused its right goes back to where it was.
bool RightsGridForm::copyAllowed(QPushButton& toggle) {
    // Without copyNeedsSaveRight the right is not looked up at all, so no refusal can appear.
    if (!config_.copyNeedsSaveRight || allowed(RightSave))
        return true;
    // The click has already flipped the toggle, so one more flip restores it: off, clicked to on,
    // refused, off again. This emits no second clicked, so the handler is not entered twice.
    toggle.setChecked(!toggle.isChecked());
    return false;
}

void RightsGridForm::chkCopyFromAnother_Click() {
    handle(QStringLiteral("chkCopyFromAnother_Click"), [&] {
        if (!copyAllowed(*chkCopyFromAnother))
            return;
        const bool shown = chkCopyFromAnother->isChecked();
        // The panel must be visible before its box is given the focus on the next step.
        // Set_Visible also empties the boxes, both when opening and when closing.
        Set_Visible(shown);
        if (shown)
            txtUserIDCopy->setFocus();
    });
}

void RightsGridForm::chkCopy_Click() {
    handle(QStringLiteral("chkCopy_Click"), [&] {
        if (!copyAllowed(*chkCopy))
            return;
        // Only pressing the toggle copies; releasing it leaves the grid as it is. A source box
        // with nothing but blanks counts as empty.
        if (!chkCopy->isChecked() || txtUserIDCopy->text().trimmed().isEmpty())
            return;
        // Only a source with stored rights changed the grid.
        if (restoreCopy())
            Messages::show(QStringLiteral(" Copied Successfully "), windowTitle(), Messages::Icon::Information);
    });
}

void RightsGridForm::cmdSave_Click() {
    // The save right is asked at one of two places, never at both. With rightsBeforeChecks a user
    // without the right sees the refusal first; without it, a missing user is reported first and
    // the right is not asked until a user is picked. Every way out returns saved(), so runSave
    // cannot tell a stopped save from a finished one.
    masters::runSave(*this, config_.windowName, QStringLiteral("cmdSave_Click"), [&] {
        // What stops the save is told where it is found; the result says only that it ran.
        if (config_.rightsBeforeChecks && !allowed(RightSave))
            return masters::SaveResult::saved();
        // The rights belong to the user picked in the search; a typed name alone picks nobody.
        if (txtUserId->text().isEmpty() || selectedUser_ <= 0) {
            Messages::show(config_.noUserText, windowTitle(), Messages::Icon::Information);
            txtUserId->setFocus();
            return masters::SaveResult::saved();
        }
        if (!config_.rightsBeforeChecks && !allowed(RightSave))
            return masters::SaveResult::saved();
        if (!saveGrid()) {
            Messages::show(QStringLiteral("Save Process Ignored"), openingCaption_, Messages::Icon::Information);
            return masters::SaveResult::saved();
        }
        // Recorded only once the grid is stored, and before afterSave, which by default starts a
        // new entry through cmdNew_Click.
        Record_Action(config_.windowName, RightSave, refNo());
        Messages::show(QStringLiteral("Save Successfully"), openingCaption_, Messages::Icon::Information);
        afterSave();
        return masters::SaveResult::saved();
    });
}

// Inside the class the plain name finds this member, so the free function of the same name has to
// be called with its namespace; without it the call would not reach the shared key handling.
bool RightsGridForm::userBoxKey(QLineEdit* box, QKeyEvent* event) {
    // The box no longer names the user picked before, so only a new pick selects one.
    return admin::userBoxKey(*box, *event, [&] {
        selectedUser_ = 0;
        // For the first box this logs as "txtUserId_KeyPress".
        handle(box->objectName() + QStringLiteral("_KeyPress"), [&] { searchUser(); });
    });
}

// Returning true means the key is used up. The order matters: the window's own keys come first,
// then the common ones, and the base form gets what is left.
bool RightsGridForm::previewKey(QKeyEvent* event) {
    if (ownKey(event))
        return true;
    const int key = event->key();
    // Enter on the number pad carries the keypad modifier; removing it lets Ctrl with either Enter
    // key compare equal to plain Ctrl.
    const auto mods = event->modifiers() & ~Qt::KeypadModifier;
    QWidget* focus = focusWidget();
    if (mods == Qt::ControlModifier && (key == Qt::Key_Return || key == Qt::Key_Enter) && focus == txtUserName) {
        txtUserId->setFocus();
        txtUserId->selectAll();
        return true;
    }
    // Shift passes, since capitals are typed with it. Combinations with Ctrl or Alt go straight to
    // the base form, so Ctrl+C in a user box does not drop the picked user.
    if (mods != Qt::NoModifier && mods != Qt::ShiftModifier)
        return ui::Form::previewKey(event);
    if (closingKey(*this, config_.windowName, key))
        return true;
    if (key == Qt::Key_F2) {
        if (focus == txtUserId)
            handle(QStringLiteral("txtUserId_KeyDown"), [&] { searchUser(); });
        else if (focus == txtUserIDCopy)
            handle(QStringLiteral("txtUserIDCopy_KeyDown"), [&] { searchCopySource(); });
        // F2 is used up even when the focus is outside both id boxes and no search starts.
        return true;
    }
    // The cast holds because focus has just been compared with the two line edits.
    if ((focus == txtUserId || focus == txtUserName) && userBoxKey(static_cast<QLineEdit*>(focus), event))
        return true;
    return ui::Form::previewKey(event);
}

}  // namespace tervian::admin
