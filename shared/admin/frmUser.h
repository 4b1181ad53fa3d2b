#pragma once

#include "platform/ui/Form.h"
#include "shared/admin/UserRecords.h"
#include "shared/masters/SaveResult.h"

#include <QVariantList>
#include <QVector>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QStatusBar;
class QTableWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace tervian::admin {

struct UserEntry;

// "User Details": the users who may sign in, their login names, passwords (stored only
// as a protected form, never shown), types and remarks, and the modules each may open.
// The programs that hide the module list keep a user's module rows as they are.
class frmUser : public ui::Form {
    Q_OBJECT
public:
    explicit frmUser(QWidget* parent = nullptr, bool showModules = true);

    static const QString FormName;

    masters::DocumentMode mode() const { return mode_; }
    qint32 currentCode() const { return currentCode_; }

    bool previewKey(QKeyEvent* event) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Form_Load();
    void btnNew_Click();
    void btnSave_Click();
    void btnDelete_Click();
    void btnSearch_Click();
    void btnView_Click();
    void btnPreview_Click();
    void cmdShow_Click();
    void cmdGo_Click();
    void cmdFirst_Click();
    void cmdPrevious_Click();
    void cmdNext_Click();
    void cmdLast_Click();
    void fnLoad(const QString& text);
    void fnShowModule();
    void fnLoadUserModule(qint32 userCode);
    void fnCleartext();
    bool fnDisplayDetails();
    // Tells a refusal of the entry and goes back to its field.
    void tellRefusal(const db::SaveRefused& refusal);
    bool fnValidation();
    void fnDisplayPagewise();
    void fnGridNoRecords();
    void lvwSearch_Click(QTreeWidgetItem* item);
    void txtCode_KeyDown(int key);
    void txtCode_Validate();
    void showUser(const UserEntry& user);
    UserEntry entered() const;
    void afterSave();
    void setPageButtons(bool forward, bool back);
    void setEntryFace(bool entry);
    bool handle(const QString& procedure, const std::function<void()>& work, bool tell = false);

    bool showModules_ = true;
    QFrame* fraEntry = nullptr;
    QFrame* fraView = nullptr;
    QLineEdit* txtSearch = nullptr;
    QTreeWidget* lvwSearch = nullptr;
    QLineEdit* txtcode = nullptr;
    QLineEdit* txtName = nullptr;
    QLineEdit* txtLogin = nullptr;
    QLineEdit* txtPassword = nullptr;
    QComboBox* cboUser = nullptr;
    QLineEdit* txtRemarks = nullptr;
    QLabel* lblModule = nullptr;
    QListWidget* lstModule = nullptr;
    QPushButton* btnNew = nullptr;
    QPushButton* btnDelete = nullptr;
    QPushButton* btnSave = nullptr;
    QPushButton* btnSearch = nullptr;
    QPushButton* btnView = nullptr;
    QPushButton* btnPreview = nullptr;
    QPushButton* btnExit = nullptr;
    QLineEdit* txtView = nullptr;
    QPushButton* cmdShow = nullptr;
    QTableWidget* flgView = nullptr;
    QLineEdit* txtPageno = nullptr;
    QPushButton* cmdGo = nullptr;
    QPushButton* cmdFirst = nullptr;
    QPushButton* cmdPrevious = nullptr;
    QPushButton* cmdNext = nullptr;
    QPushButton* cmdLast = nullptr;
    QLabel* lblRecords = nullptr;
    QStatusBar* StatusBar1 = nullptr;

    masters::DocumentMode mode_ = masters::DocumentMode::Add;
    qint32 currentCode_ = 0;
    QString firstListedCode_;
    QVector<QVariantList> viewRows_;  // the snapshot of the last Show
    int pageCount_ = 0;
    int currentPage_ = 0;
};

}  // namespace tervian::admin
