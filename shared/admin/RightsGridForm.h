#pragma once

#include "platform/ui/Form.h"

#include <QSize>
#include <QString>
#include <QVariant>
#include <functional>

class QFrame;
class QLineEdit;
class QPushButton;

namespace tervian::admin {

// Everything that tells the form rights and the menu rights apart beside their grids.
struct RightsGridConfig {
    QString windowName;  // object name; the name of its rights, actions and log rows
    QString caption;     // empty: the window keeps the title it is given

    QString copyFromCaption, copyFromTip;  // the "copy from another user" toggle
    struct Tips {
        QString cmdNew, cmdDelete, cmdSave, btnCancel;
    } tips;
    QString noUserText;  // the save without a picked user

    QSize sizeTwips;
    bool keyStatusBar = false;     // F3, F4, F10 and "F2 - Search" under the buttons
    bool noMaximizeButton = false;

    bool rightsBeforeChecks = false;  // the save asks its right before it checks the user
    bool copyNeedsSaveRight = false;  // both copy toggles ask the save right
    bool clearsCopyWithUser = false;  // Clear_Fields empties the copy panel too
    bool refNoIsLastCode = false;     // actions carry the program's last generated code (CurrentRefNo)
};

// A rights window: the user whose rights the grid shows, a panel to copy another user's
// rights into the grid, and New, Delete, Save and Close under it. The window of each
// kind of right builds its grid and head row and fills them through the hooks below.
class RightsGridForm : public ui::Form {
    Q_OBJECT
public:
    qint32 selectedUser() const { return selectedUser_; }
    qint32 copySource() const { return copySource_; }

    bool previewKey(QKeyEvent* event) override;

protected:
    RightsGridForm(RightsGridConfig config, QWidget* parent);

    // Lays the window out: the head row, the copy panel, the body (the grid and what
    // belongs to it) and the buttons.
    void finish(QWidget* head, const QList<QWidget*>& body);

    virtual void searchUser() = 0;
    virtual void searchCopySource() = 0;
    // The copy source's stored rights into the grid; false when it has none.
    virtual bool restoreCopy() = 0;
    // The grid stored as the user's rights; false when there was nothing to store.
    virtual bool saveGrid() = 0;
    virtual void cmdNew_Click() = 0;
    // After a successful save: a new entry, unless the window keeps showing the user.
    virtual void afterSave() { cmdNew_Click(); }
    // A key the window keeps for itself before the common ones.
    virtual bool ownKey(QKeyEvent*) { return false; }

    void Clear_Fields();
    void Set_Visible(bool shown);
    bool allowed(int right);
    QVariant refNo() const;
    bool handle(const QString& procedure, const std::function<void()>& work, bool tell = false);

    const RightsGridConfig config_;
    QLineEdit* txtUserId = nullptr;
    QLineEdit* txtUserName = nullptr;
    QPushButton* cmdSearchUserID = nullptr;
    QPushButton* cmdClearUser = nullptr;
    QPushButton* cmdProcess = nullptr;
    QPushButton* chkCopyFromAnother = nullptr;
    QFrame* shpCopy = nullptr;
    QLineEdit* txtUserIDCopy = nullptr;
    QLineEdit* txtUserNameCopy = nullptr;
    QPushButton* cmdSearchCopy = nullptr;
    QPushButton* cmdClearCopy = nullptr;
    QPushButton* chkCopy = nullptr;
    QPushButton* cmdNew = nullptr;
    QPushButton* cmdDelete = nullptr;  // disabled until a window enables it
    QPushButton* cmdSave = nullptr;
    QPushButton* btnCancel = nullptr;

    qint32 selectedUser_ = 0;
    qint32 copySource_ = 0;
    QString openingCaption_;  // the title at load, for the save's messages

private:
    void cmdSave_Click();
    void cmdClearUser_Click();
    void cmdClearCopy_Click();
    bool copyAllowed(QPushButton& toggle);
    void chkCopyFromAnother_Click();
    void chkCopy_Click();
    bool userBoxKey(QLineEdit* box, QKeyEvent* event);
};

}  // namespace tervian::admin
