#pragma once

#include "platform/ui/Form.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QStatusBar;
class QTreeWidget;
class QTreeWidgetItem;

namespace tervian::admin {

// "Form Master": the windows to which rights are given, with their display name, type
// and module.
class frmFormMaster : public ui::Form {
    Q_OBJECT
public:
    explicit frmFormMaster(QWidget* parent = nullptr);

    static const QString FormName;

    QString mode() const { return mode_; }
    qint32 currentCode() const { return currentCode_; }

    bool previewKey(QKeyEvent* event) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Form_Load();
    void Load_ValuesInList();
    void Load_ComboModule();
    void btnNew_Click();
    void btnSave_Click();
    void btnRemove_Click();
    void btnSearchForm_Click();
    void btnClearForm_Click();
    void lvwFormMaster_Click(QTreeWidgetItem* item);
    void lvwFormMaster_ColumnClick(int column);
    void txtDescription_LostFocus();
    void searchByDescription();
    void searchByFormName();
    void Value_ReAssign();
    void FormRestore();
    void selectListRows(qint32 code);
    void selectModule(qint32 moduleCode);
    void editMode();
    bool handle(const QString& procedure, const std::function<void()>& work, bool tell = false);

    QLineEdit* txtDescription = nullptr;
    QLineEdit* txtFormName = nullptr;
    QPushButton* btnSearchForm = nullptr;
    QPushButton* btnClearForm = nullptr;
    QComboBox* cmbFormType = nullptr;
    QComboBox* cmbModule = nullptr;
    QPushButton* btnNew = nullptr;
    QPushButton* btnRemove = nullptr;
    QPushButton* btnSave = nullptr;
    QPushButton* btnExit = nullptr;
    QTreeWidget* lvwFormMaster = nullptr;
    QStatusBar* StatusBar1 = nullptr;

    QString mode_ = QStringLiteral("A");
    qint32 currentCode_ = 0;
    bool sortDescending_ = true;  // the first header click sorts ascending
};

}  // namespace tervian::admin
