#pragma once

#include "programs/lab/vocabulary/LabEntryForm.h"

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;

namespace tervian::lab {

// What tells the scan template form from the X-ray one.
struct ImagingSetupKind {
    QString formName;
    QString caption;
    QString heading;
    QString headerType;
    int deptType;
    QString searchTip;
    QString deleteTip;
    QString searchTitle;
};
const ImagingSetupKind& scanSetupKind();
const ImagingSetupKind& xraySetupKind();

// The report template of one imaging test: its paragraphs, each a heading with a default
// text and the patients' sex it is for, in the order the grid shows them.
class frmImagingSetup : public LabEntryForm {
    Q_OBJECT
public:
    frmImagingSetup(const ImagingSetupKind& kind, QWidget* parent = nullptr);

    masters::DocumentMode mode() const { return mode_; }
    bool previewKey(QKeyEvent* event) override;

protected:
    void formLoaded() override;

private:
    void btnNew_Click();
    void btnSearch_Click();
    void btnSave_Click();
    void btnDelete_Click();
    void btnPreview_Click();
    void cmdAdd_Click();
    void pickTest();
    std::optional<qint32> pickTemplateTest(const QString& condition, const QVariantList& values);
    void loadTemplate(qint32 testCode);
    void takeLine(int row);
    void removeLine();
    void setCell(int row, int column, const QString& text);
    QString cell(int row, int column) const;

    const ImagingSetupKind& kind_;
    QLineEdit* txtcode = nullptr;
    QLineEdit* txtType = nullptr;
    QLineEdit* txtName = nullptr;
    QComboBox* cmbsex = nullptr;
    QLineEdit* txtSubHeader = nullptr;
    QPlainTextEdit* rtxtDetails = nullptr;
    QTableWidget* sprDetails = nullptr;
    QPushButton* cmdAdd = nullptr;
    QPushButton* btnNew = nullptr;
    QPushButton* btnSave = nullptr;
    QPushButton* btnDelete = nullptr;
    QPushButton* btnPreview = nullptr;
    QPushButton* btnSearch = nullptr;
    QPushButton* btnExit = nullptr;
    masters::DocumentMode mode_ = masters::DocumentMode::Add;
};

void registerImagingForms();

}  // namespace tervian::lab
