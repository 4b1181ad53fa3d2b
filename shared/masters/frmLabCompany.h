#pragma once

#include "platform/ui/Form.h"
#include "shared/masters/CompanyBoxes.h"
#include "shared/masters/SaveResult.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QFrame;

namespace tervian::masters {

// What sets the two company masters apart.
struct CompanyEdition {
    QString windowName;  // also the name of its rights, actions and log rows
    QString caption;
    QString table;
    int pincodeLength = 10;
    int areaMasterKey = Qt::Key_F3;  // the key in the area box that opens the area master
    bool pharmacy = false;
};

// The company master: the particulars of a firm (names, tax and licence numbers,
// address, telephones, e-mail, remarks) in a company table whose row 1 is the program's
// own firm. It opens on company 1; a company picked from the list on its left is
// changed, and New (F3) starts another company. The area look-up binds the typed
// letters as a value of the search wizard's query.
class frmLabCompany : public ui::Form {
    Q_OBJECT
public:
    explicit frmLabCompany(QWidget* parent = nullptr);

    static CompanyEdition labEdition();
    static CompanyEdition pharmaEdition();

    const CompanyEdition& edition() const { return edition_; }
    DocumentMode mode() const { return mode_; }
    qint32 currentCode() const { return currentCode_; }

    bool previewKey(QKeyEvent* event) override;

    void fnLoad(const QString& text);
    void fnDisplayDetails();
    void fnCleartext();
    bool fnValidation();
    void btnNew_Click();
    void btnSave_Click();
    void btnSearch_Click();
    void btnExit_Click();
    void cmdArea_Click();

protected:
    frmLabCompany(CompanyEdition edition, QWidget* parent);
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();
    void Form_Load();
    void fnGridNoRecords(QTableWidget& grid, int fontSize);
    void openAreaMaster();
    // The company's boxes, as the records take and give them.
    CompanyBoxes boxes() const;
    QList<QLineEdit*> recordBoxes() const;

    CompanyEdition edition_;
    DocumentMode mode_ = DocumentMode::Add;
    qint32 currentCode_ = 0;
    bool loaded_ = false;

    QFrame* fraEntry = nullptr;
    QFrame* fraView = nullptr;
    QLineEdit* txtSearch = nullptr;
    QTableWidget* flgSearch = nullptr;
    QLineEdit* txtcode = nullptr;
    QLineEdit* txtTitle = nullptr;
    QLineEdit* txtName = nullptr;
    QLineEdit* txtPhyname = nullptr;
    QLineEdit* txtVat = nullptr;
    QLineEdit* TxtCst = nullptr;
    QLineEdit* txtDLNO = nullptr;
    QLineEdit* txtDoorno = nullptr;
    QLineEdit* txtStreet = nullptr;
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
    QPushButton* btnNew = nullptr;
    QPushButton* btnDelete = nullptr;
    QPushButton* btnPreview = nullptr;
    QPushButton* cmdArea = nullptr;
};

// The same form over the pharmacy's company table.
class frmPharmaCompany : public frmLabCompany {
    Q_OBJECT
public:
    explicit frmPharmaCompany(QWidget* parent = nullptr);
};

// Adds both company masters to the form registry under their window names.
void registerCompanyMasters();

}  // namespace tervian::masters
