#pragma once

#include "platform/ui/Form.h"
#include "shared/registration/PatientRecords.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;

namespace tervian::registration {

// The registration window: a new patient with the day's visit, a follow-up visit of a
// known patient, a short registration, and the change, removal and print of a patient.
// The opener's mode switches (Registration.h) are read while the form loads and works.
class FrmRegistration : public ui::Form {
    Q_OBJECT
public:
    explicit FrmRegistration(QWidget* parent = nullptr);
    static const QString FormName;

    QString FormMode() const { return formMode_; }
    qint32 CurrentPatientCode() const { return currentPatientCode_; }

    bool previewKey(QKeyEvent* event) override;

public slots:
    void btnNew_Click();
    void btnSave_Click();
    void btnSearch_Click();
    void btnDelete_Click();
    void btnPreview_Click();
    void btnPrint_Click();
    void cmdRegister_Click();
    void ChkFreePatient_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    enum Lookup { Area, BloodGroup, Occupation, FatherOccupation, Doctor, Department, InsCompany, LookupCount };

    void buildControls();
    void applyModeDefaults();
    void Form_Load();
    void Form_Activate();
    void fnCleartext();
    void fnShortRegistration();
    void fnShortRegisSetup();
    void optionDefaults();
    void applyFreeAndFeeOptions();
    void RegistrationFess();
    void DefaultDoctor();
    void fillTitles(bool defaultFirst);
    void cboTitle_Click();
    QString titlePrefix() const;

    bool fnValidation();
    // True (and told) when the fee box holds an amount too large to store.
    bool feeTooLarge();
    bool refuse(QWidget* field, const QString& text, int icon, bool titled, bool enable = true);
    void DTPDOB_Validate();
    void TxtAge_Validate();
    void TxtAge_LostFocus();

    void saveNewPatient();
    void saveChange();
    void fnRegisterPatient();
    PatientParticulars particulars() const;

    void fnDisplayDetails();
    void loadTypedPatient();
    void Report_Print(bool toPrinter, bool fromFile, const QString& fileName);
    void printOrPreview(bool toPrinter);

    void runLookup(Lookup which, bool fromKey);
    void quickAdd(Lookup which);
    void fnDrDepartment();
    void setLookup(QLineEdit* field, const QVariant& code, const QString& text);
    qint32 codeOf(const QLineEdit* field) const;
    int lookupOf(const QObject* object) const;

    static void setTabStop(QWidget* widget, bool on);
    void handle(const char* procedure, const std::function<void()>& work, bool tell = false);

    QString formMode_ = QStringLiteral("A");
    qint32 currentPatientCode_ = 0;
    bool keyStarted_ = false;

    QFrame* fraEntry = nullptr;
    QGroupBox* fraPatient = nullptr;
    QGroupBox* Frame1 = nullptr;
    QGroupBox* Frame2 = nullptr;
    QGroupBox* fraInsurance = nullptr;
    QFrame* fraButton = nullptr;
    QStatusBar* StatusBar1 = nullptr;

    QLineEdit* TxtPatientID = nullptr;
    QComboBox* cboTitle = nullptr;
    QLineEdit* TxtFirstName = nullptr;
    QLineEdit* txtLastname = nullptr;
    QComboBox* CboSex = nullptr;
    QLineEdit* txtBloodGrp = nullptr;
    QDateEdit* DTPDOB = nullptr;
    QLabel* lblDate = nullptr;
    QLineEdit* TxtAge = nullptr;
    QComboBox* cmbAge = nullptr;
    QComboBox* CboMarital = nullptr;
    QLineEdit* txtOccup = nullptr;

    QLineEdit* txtDoorno = nullptr;
    QLineEdit* txtStreet = nullptr;
    QLineEdit* txtArea = nullptr;
    QLineEdit* txtCity = nullptr;
    QLineEdit* txtPincode = nullptr;
    QLineEdit* txtState = nullptr;
    QLineEdit* txtTelephonecode = nullptr;
    QLineEdit* txtPhoneno = nullptr;
    QLineEdit* txtMobileno = nullptr;
    QLineEdit* txtEmail = nullptr;

    QLabel* lblFatherName = nullptr;
    QLineEdit* txtFatherName = nullptr;
    QLineEdit* txtFoccup = nullptr;
    QLineEdit* TxtDrName = nullptr;
    QLineEdit* TxtDrDept = nullptr;
    QCheckBox* ChkFreePatient = nullptr;
    QLabel* LblRegFees = nullptr;
    QLineEdit* TxtRegFees = nullptr;
    QComboBox* cboSpecial = nullptr;
    QLineEdit* txtInsCompany = nullptr;

    QLineEdit* lookupField_[LookupCount] = {};
    QPushButton* searchButton_[LookupCount] = {};
    QPushButton* addButton_[LookupCount] = {};

    QPushButton* btnNew = nullptr;
    QPushButton* btnDelete = nullptr;
    QPushButton* btnSave = nullptr;
    QPushButton* btnSearch = nullptr;
    QPushButton* btnPreview = nullptr;
    QPushButton* btnPrint = nullptr;
    QPushButton* btnExit = nullptr;
    QPushButton* cmdRegister = nullptr;
};

}  // namespace tervian::registration
