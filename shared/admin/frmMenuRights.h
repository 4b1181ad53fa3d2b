#pragma once

#include "shared/admin/RightsGridForm.h"

#include <QElapsedTimer>

class QTableWidget;

namespace tervian::admin {

// "Menu Rights": for one user, which governed menu items of the main windows are
// visible and enabled. Its Delete button stays disabled: a save replaces all of a
// user's switches.
class frmMenuRights : public RightsGridForm {
    Q_OBJECT
public:
    explicit frmMenuRights(QWidget* parent = nullptr);

    static const QString FormName;

private:
    void Form_Load();
    void Grid_AlignAllForm();
    void ALL_AllForms();
    bool ReStore_Rights(qint32 userCode);
    void rebuildForUser();
    void searchUser() override;
    void searchCopySource() override;
    bool restoreCopy() override;
    bool saveGrid() override;
    void cmdNew_Click() override;
    bool ownKey(QKeyEvent* event) override;
    void grdAllForms_EnterCell(int row, int column);
    void grdAllForms_DblClick();
    void cmdProcess_Click();
    void openMenuMaster();
    void setSwitch(int row, int column, bool on);

    QTableWidget* grdAllForms = nullptr;
    bool loading_ = false;
    // The switch the last entered cell turned and what it held before, with when: the
    // first click of a double-click enters the cell and turns it.
    struct Turned {
        int row = -1, column = -1;
        bool wasOn = false;
        QElapsedTimer at;
    } turned_;
};

}  // namespace tervian::admin
