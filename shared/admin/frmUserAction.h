#pragma once

#include "platform/ui/Form.h"
#include "shared/admin/UserActionRecords.h"

#include <functional>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QPushButton;
class QTableWidget;

namespace tervian::admin {

// "User Action": the user-action log for a date range and, chosen, one user, action
// kind and form; deletes log rows and exports the list.
class frmUserAction : public ui::Form {
    Q_OBJECT
public:
    explicit frmUserAction(QWidget* parent = nullptr);

    static const QString FormName;

    // The name of an action number; empty for numbers outside 1 to 10.
    static QString actionName(int number);

    bool previewKey(QKeyEvent* event) override;

private:
    void Form_Load();
    void Grid_Align();
    void Load_User();
    void Load_Form();
    void btnProcess_Click();
    void btnRemove_Click();
    void cmdExport_Click();
    UserActionFilter filter() const;
    bool handle(const QString& procedure, const std::function<void()>& work, bool tell = false);

    QDateEdit* dtpFrom = nullptr;
    QDateEdit* dtpTo = nullptr;
    QComboBox* cmbUserAction = nullptr;
    QComboBox* cmbFormName = nullptr;
    QComboBox* cmbUserName = nullptr;
    QCheckBox* chkComplete = nullptr;
    QPushButton* btnProcess = nullptr;
    QPushButton* cmdExport = nullptr;
    QPushButton* btnRemove = nullptr;
    QPushButton* btnExit = nullptr;
    QTableWidget* grdUserAction = nullptr;
};

}  // namespace tervian::admin
