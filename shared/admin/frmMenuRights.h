#pragma once

#include "platform/ui/Form.h"

#include <functional>

class QFrame;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace tervian::admin {

// "Menu Rights": for one user, which governed menu items of the main windows are
// visible and enabled.
class frmMenuRights : public ui::Form {
    Q_OBJECT
public:
    explicit frmMenuRights(QWidget* parent = nullptr);

    static const QString FormName;

    qint32 selectedUser() const { return selectedUser_; }
    qint32 copySource() const { return copySource_; }

    bool previewKey(QKeyEvent* event) override;

private:
    void Form_Load();
    void Grid_AlignAllForm();
    void ALL_AllForms();
    void ReStore_Rights(qint32 userCode, bool* hadRows = nullptr);
    void Set_Visible(bool shown);
    void Clear_Fields();
    void searchUser();
    void searchCopySource();
    void rebuildForUser();
    void cmdClearUser_Click();
    void cmdClearCopy_Click();
    void chkCopyFromAnother_Click();
    void chkCopy_Click();
    void grdAllForms_EnterCell(int row, int column);
    void grdAllForms_DblClick();
    void cmdProcess_Click();
    void cmdNew_Click();
    void cmdSave_Click();
    void openMenuMaster();
    void setSwitch(int row, int column, bool on);
    bool userBoxKey(QLineEdit* box, QKeyEvent* event);
    bool handle(const QString& procedure, const std::function<void()>& work, bool tell = false);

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
    QTableWidget* grdAllForms = nullptr;
    QPushButton* cmdNew = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* btnCancel = nullptr;

    qint32 selectedUser_ = 0;
    qint32 copySource_ = 0;
    bool loading_ = false;
};

}  // namespace tervian::admin
