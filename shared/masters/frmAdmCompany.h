#pragma once

#include "platform/ui/Form.h"
#include "shared/masters/CompanyBoxes.h"
#include "shared/masters/SaveResult.h"

#include <QString>
#include <QStringList>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace tervian::ui {
class LookupField;
}

namespace tervian::masters {

// The hospital's own company record (Gen_Company, row 1 for the programs): opens on
// company 1 in change mode, adds a company only when none of code 1 exists, and copies a
// change on request into the laboratory and pharmacy company rows of the same code.
class frmAdmCompany : public ui::Form {
    Q_OBJECT
public:
    explicit frmAdmCompany(QWidget* parent = nullptr);

    static const QString FormName;
    DocumentMode mode() const { return mode_; }
    qint32 currentCode() const { return currentCode_; }

    bool previewKey(QKeyEvent* event) override;

public slots:
    void btnSave_Click();
    void btnSearch_Click();
    void flgSearch_Click(int row);
    void cmdArea_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Form_Load();
    void fnLoad(const QString& text);
    void fnGridNoRecords(int fontSize);
    void fnDisplayDetails();
    bool fnValidation();
    // The company's boxes, as the records take and give them.
    CompanyBoxes boxes() const;
    // Reads the current company into the boxes; false (and "Record not found") without a row.
    bool readCompany();
    void clearEntry();
    void txtcode_KeyDown(int key);
    void txtcode_LostFocus();
    void setSearchTabStops(bool on);
    QList<QLineEdit*> entryBoxes() const;
    bool handle(const char* procedure, const std::function<void()>& work, bool tell = false);

    DocumentMode mode_ = DocumentMode::Add;
    qint32 currentCode_ = 0;

    QLineEdit* txtSearch = nullptr;
    QTableWidget* flgSearch = nullptr;
    QCheckBox* chkLab = nullptr;
    QCheckBox* chkPharma = nullptr;
    QLineEdit* txtcode = nullptr;
    QLineEdit* txtTitle = nullptr;
    QLineEdit* txtname = nullptr;
    QLineEdit* txtPhyname = nullptr;
    QLineEdit* txtVat = nullptr;
    QLineEdit* TxtCst = nullptr;
    QLineEdit* txtDLNO = nullptr;
    QLineEdit* txtDoorno = nullptr;
    QLineEdit* txtStreet = nullptr;
    ui::LookupField* area_ = nullptr;
    QLineEdit* txtArea = nullptr;
    QLineEdit* txtCity = nullptr;
    QLineEdit* txtPincode = nullptr;
    QLineEdit* txtState = nullptr;
    QLineEdit* txtPhoneno = nullptr;
    QLineEdit* txtMobileno = nullptr;
    QLineEdit* txtEmail = nullptr;
    QLineEdit* txtRemarks = nullptr;
    QPushButton* btnSave = nullptr;
    QPushButton* btnSearch = nullptr;
    QPushButton* btnExit = nullptr;
};

// Adds frmAdmCompany and the area master it opens to the form registry.
void registerGeneralCompanyMaster();

}  // namespace tervian::masters
