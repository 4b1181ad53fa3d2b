#pragma once

#include "shared/masters/DocumentForm.h"
#include "shared/registration/PatientRecords.h"

#include <optional>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace tervian::ui {
class LookupField;
}

namespace tervian::registration {

// The registration window: a new patient with the day's visit, a follow-up visit of a
// known patient, a short registration, and the change, removal and print of a patient.
// The opener's mode switches (Registration.h) are read while the form loads and works.
// A document form: the patient is its document, the patient code its number.
class FrmRegistration : public masters::DocumentForm {
    Q_OBJECT
public:
    explicit FrmRegistration(QWidget* parent = nullptr);
    static const QString FormName;

    QString FormMode() const { return mode(); }
    qint32 CurrentPatientCode() const { return documentNo(); }

    bool previewKey(QKeyEvent* event) override;

public slots:
    void btnSearch_Click();
    void cmdRegister_Click();
    void ChkFreePatient_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

    // The document form's steps.
    bool fnValidation() override;
    bool saveChecks() override;
    bool confirmSave() override;
    SaveResult saveDocument() override;
    SaveResult updateDocument(qint32 number) override;
    SaveResult deleteDocument(qint32 number) override;
    void clearDocument() override;
    void afterSave(bool added) override;
    runtime::ReportRun reportRun() const override;

private:
    enum Lookup { Area, BloodGroup, Occupation, FatherOccupation, Doctor, Department, InsCompany, LookupCount };

    void buildControls();
    void buildPatientBox();
    void buildContactBox();
    void buildOtherBox();
    void buildInsuranceBox();
    ui::LookupField* addLookup(Lookup which, QWidget* owner);
    void keepLookupButtonsLast();
    void connectControls();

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
    // The title's quick-add (btnTitle, F6 in the title list): the title master, then the
    // list read again, the chosen title kept.
    void btnTitle_Click();
    QString titlePrefix() const;

    bool checksPass();
    bool codesExist();
    // The refusal of a save whose picked master is not there, at that master's field.
    masters::SaveResult missingRefused(PickedMaster missing);
    // True when the fee box holds an amount that can be stored (else told).
    bool feeFits();
    // Shows a failed check and hands its field the focus; always false.
    bool refuse(QWidget* field, const QString& text, int icon, bool titled, bool enable = true);
    void DTPDOB_Validate();
    void TxtAge_Validate();
    void TxtAge_LostFocus();

    void fnRegisterPatient();
    PatientParticulars particulars() const;

    void fnDisplayDetails();
    void showParticulars(const PatientParticulars& patient);
    void showMaster(Lookup which, qint32 code);
    void loadTypedPatient();

    void runLookup(Lookup which, bool fromKey);
    void showArea();
    void fnDrDepartment();
    qint32 codeOf(Lookup which) const;
    int lookupOf(const QObject* object) const;
    bool lookupKey(int lookup, int key);
    bool refusedKey(const QWidget* focus, const QKeyEvent& event) const;
    bool lookupFocus(int lookup, bool in);
    bool fieldFocus(QObject* watched, bool in);

    static void setTabStop(QWidget* widget, bool on);
    void handle(const char* procedure, const std::function<void()>& work, bool tell = false);

    bool keyStarted_ = false;
    std::optional<VisitDetails> visit_;  // asked before the save: the visit to register with it
    SaveOutcome saved_;

    QFrame* fraEntry = nullptr;
    QGroupBox* fraPatient = nullptr;
    QGroupBox* Frame1 = nullptr;
    QGroupBox* Frame2 = nullptr;
    QGroupBox* fraInsurance = nullptr;

    QLineEdit* TxtPatientID = nullptr;
    QComboBox* cboTitle = nullptr;
    QPushButton* btnTitle = nullptr;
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

    ui::LookupField* lookups_[LookupCount] = {};
    QLineEdit* lookupField_[LookupCount] = {};
    QPushButton* searchButton_[LookupCount] = {};
    QPushButton* addButton_[LookupCount] = {};

    QPushButton* cmdRegister = nullptr;
};

}  // namespace tervian::registration
