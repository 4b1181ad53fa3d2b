#pragma once

#include "shared/masters/DoctorRecords.h"
#include "shared/masters/MasterForm.h"

#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;

namespace tervian::ui {
class EntryGrid;
class LookupField;
}  // namespace tervian::ui

namespace tervian::masters {

class Frm_Appoint;

// A doctor's four IC charges as texts ("RS.100", "10%"): normal tests, scans, special
// tests, X-rays.
struct DoctorCharges {
    QString Normal, Scan, Special, Xray;
    bool operator==(const DoctorCharges&) const = default;
};

// What the program running the doctor master tells it: the name of its splash window
// (the layout follows it) and, in the laboratory programs, the default IC charges and
// the IC charge dialog (true when it took new charges into the record it is given).
struct DoctorFormSetup {
    QString splashFormName;
    std::function<DoctorCharges()> defaultCharges;
    std::function<bool(QWidget& parent, DoctorCharges& charges)> editCharges;
};
void setDoctorFormSetup(DoctorFormSetup setup);
const DoctorFormSetup& doctorFormSetup();

// The doctor master: the doctors the registrations, bills, invoices and appointments
// name, with address (area look-up), contacts, blood group, appointment duration, IC
// charges, the single default doctor, departments with their fees (spDeptdetails) and
// weekly visiting hours (Frm_Appoint). A save writes doctor, departments and periods in
// one transaction; a delete is refused while a patient, visit or admission names the
// doctor and removes the doctor's departments and periods with it.
class frmdoctor : public MasterForm {
    Q_OBJECT
public:
    explicit frmdoctor(QWidget* parent = nullptr);

    static MasterConfig masterConfig();
    bool previewKey(QKeyEvent* event) override;

    enum DeptColumn { DeptCode, DeptName, FirstVisitFees, NextVisitFees, ReportFees };
    // The grid starts with five rows and grows with the doctor's departments.
    static constexpr int DeptRows = 5;

    // The departments of the grid, as the save stores them.
    QList<DoctorDepartment> departments() const;
    void fnLoadDeptdetails(qint32 doctorCode);
    void cmdchangeICcharge_Click();

protected:
    void buildOwnFields(ui::FieldRows& fields) override;
    void formLoaded() override;
    QString displayFrom() const override;
    QString qualified(const QString& column) const override;
    QStringList ownDisplayColumns() const override;
    void showOwnFields(const QSqlQuery& row) override;
    void clearOwnFields() override;
    CheckResult ownChecks() override;
    QList<ColumnValue> ownValues() const override;
    QList<MasterLink> ownLinks() const override;
    void trimOwnFields() override;
    SaveResult saveOwnRows(qint32 code) override;
    SaveResult deleteOwnRows(qint32 code) override;
    bool deleteChecksPass() override;
    QList<QPushButton*> ownButtons() override;
    std::shared_ptr<report::Report> listReport() const override;

private:
    bool bloodGroupThere() const;
    void pickDepartment(int row);
    void openDepartmentMaster();
    void areaPicked();
    void fillBloodGroups();
    void startBloodGroup();
    DoctorCharges chargesToSave() const;

    QLineEdit* txtTitle = nullptr;
    QLineEdit* txtDoorno = nullptr;
    QLineEdit* txtStreet = nullptr;
    ui::LookupField* area_ = nullptr;
    QLineEdit* txtPincode = nullptr;
    QLineEdit* txtCity = nullptr;
    QLineEdit* txtState = nullptr;
    QLineEdit* txtTelephonecode = nullptr;
    QLineEdit* txtPhoneno = nullptr;
    QLineEdit* txtMobileno = nullptr;
    QLineEdit* txtEmail = nullptr;
    QComboBox* cboBloodGrp = nullptr;
    QLabel* lblSlot = nullptr;
    QComboBox* cboSlot = nullptr;
    ui::EntryGrid* spDeptdetails = nullptr;
    Frm_Appoint* Frm_Appoint_ = nullptr;
    QPushButton* cmdchangeICcharge = nullptr;

    DoctorCharges charges_;  // those of the doctor shown, or taken from the dialog
    bool chargesSet_ = false;
};

// Adds the doctor master to the form registry, with the named query of its list report.
void registerDoctorMaster();

}  // namespace tervian::masters
