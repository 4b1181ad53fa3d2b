#pragma once

#include "platform/ui/Form.h"

#include <QList>

class QCheckBox;
class QComboBox;
class QFrame;
class QLineEdit;
class QPushButton;
class QStatusBar;

namespace tervian::ui {
class EntryGrid;
}

namespace tervian::admin {

struct FormRightsLine;

// The twelve rights of one user on every form of one module: a grid of ticks, whole
// columns ticked at once, rights copied from another user, saved and deleted per module.
class frmFormRights : public ui::Form {
    Q_OBJECT
public:
    explicit frmFormRights(QWidget* parent = nullptr);

    static const QString FormName;

    qint32 selectedUser() const { return selectedUser_; }
    qint32 copySource() const { return copySource_; }

    bool previewKey(QKeyEvent* event) override;

private:
    void Form_Load();
    void Load_ComboModule();
    void ALL_AllForms();
    void ReStore_Rights(qint32 userCode);
    void Clear_Fields();
    void Set_Visible(bool shown);
    void Value_ReAssign();
    void Value_ReAssign1();
    void searchUser();
    void searchCopySource();
    void cmdNew_Click();
    void cmdSave_Click();
    void cmdDelete_Click();
    void cmdProcess_Click();
    void cmdClearUser_Click();
    void cmdClearCopy_Click();
    void chkCopyFromAnother_Click();
    void chkCopy_Click();
    void columnBox_Click(int column, bool ticked);
    void showLines(const QList<FormRightsLine>& lines, int moduleCode);
    QList<FormRightsLine> gridLines() const;
    int selectedModule() const;
    bool userBoxKey(QLineEdit* box, QKeyEvent* event);
    bool handle(const QString& procedure, const std::function<void()>& work, bool tell = false);

    QLineEdit* txtUserId = nullptr;
    QLineEdit* txtUserName = nullptr;
    QPushButton* cmdSearchUserID = nullptr;
    QPushButton* cmdClearUser = nullptr;
    QComboBox* cmbModule = nullptr;
    QPushButton* cmdProcess = nullptr;
    QPushButton* chkCopyFromAnother = nullptr;
    QList<QCheckBox*> columnBoxes_;
    ui::EntryGrid* FpFormRights = nullptr;
    QFrame* shpCopy = nullptr;
    QLineEdit* txtUserIDCopy = nullptr;
    QLineEdit* txtUserNameCopy = nullptr;
    QPushButton* cmdSearchCopy = nullptr;
    QPushButton* cmdClearCopy = nullptr;
    QPushButton* chkCopy = nullptr;
    QPushButton* cmdNew = nullptr;
    QPushButton* cmdDelete = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* btnCancel = nullptr;
    QStatusBar* StatusBar1 = nullptr;

    qint32 selectedUser_ = 0;
    qint32 copySource_ = 0;
    int gridModule_ = 0;  // the module whose forms the grid lists
    QString openingCaption_;
};

}  // namespace tervian::admin
