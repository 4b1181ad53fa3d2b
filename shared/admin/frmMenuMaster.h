#pragma once

#include "platform/ui/Form.h"

#include <functional>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace tervian::admin {

// "Menu Master": the menu items of the programs' main windows that menu rights govern,
// with their display name, type and module.
class frmMenuMaster : public ui::Form {
    Q_OBJECT
public:
    explicit frmMenuMaster(QWidget* parent = nullptr);

    static const QString FormName;

    QString mode() const { return mode_; }
    qint32 currentCode() const { return currentCode_; }

    bool previewKey(QKeyEvent* event) override;

private:
    void Form_Load();
    void Load_ValuesInList();
    void LoadCombo_Module();
    void btnNew_Click();
    void btnSave_Click();
    void btnRemove_Click();
    void btnSearchForm_Click();
    void btnClearForm_Click();
    void grdMenuMaster_Click(int row);
    void search();
    bool Check_Exist_Form(const QString& menuName, int moduleCode) const;
    void fillRow(int row, qint32 code);
    void renumber();
    void editMode();
    bool handle(const QString& procedure, const std::function<void()>& work, bool tell = false);

    QLineEdit* txtDescription = nullptr;
    QLineEdit* txtMenuName = nullptr;
    QComboBox* cmbMenuType = nullptr;
    QComboBox* cmbModule = nullptr;
    QTableWidget* grdMenuMaster = nullptr;
    QPushButton* btnNew = nullptr;
    QPushButton* btnSave = nullptr;
    QPushButton* btnRemove = nullptr;
    QPushButton* btnExit = nullptr;
    QPushButton* btnSearchForm = nullptr;
    QPushButton* btnClearForm = nullptr;

    QString mode_ = QStringLiteral("A");
    qint32 currentCode_ = 0;
};

}  // namespace tervian::admin
