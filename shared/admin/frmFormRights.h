#pragma once

#include "shared/admin/RightsGridForm.h"

#include <QList>

class QCheckBox;
class QComboBox;

namespace tervian::ui {
class EntryGrid;
}

namespace tervian::admin {

struct FormRightsLine;

// The twelve rights of one user on every form of one module: a grid of ticks, whole
// columns ticked at once, rights copied from another user, saved and deleted per module.
class frmFormRights : public RightsGridForm {
    Q_OBJECT
public:
    explicit frmFormRights(QWidget* parent = nullptr);

    static const QString FormName;

private:
    void Form_Load();
    void Load_ComboModule();
    void ALL_AllForms();
    bool ReStore_Rights(qint32 userCode);
    void Value_ReAssign();
    void Value_ReAssign1();
    void searchUser() override;
    void searchCopySource() override;
    bool restoreCopy() override;
    bool saveGrid() override;
    void cmdNew_Click() override;
    void afterSave() override;
    void clearColumnBoxes();
    void cmdDelete_Click();
    void cmdProcess_Click();
    void columnBox_Click(int column, bool ticked);
    void showLines(const QList<FormRightsLine>& lines, int moduleCode);
    QList<FormRightsLine> gridLines() const;
    int selectedModule() const;

    QComboBox* cmbModule = nullptr;
    QList<QCheckBox*> columnBoxes_;
    ui::EntryGrid* FpFormRights = nullptr;

    int gridModule_ = 0;  // the module whose forms the grid lists
};

}  // namespace tervian::admin
