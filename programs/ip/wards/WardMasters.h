#pragma once

#include "platform/db/Money.h"
#include "kit/forms/LookupField.h"
#include "shared/masters/MasterForm.h"

#include <optional>

class QComboBox;
class QGroupBox;
class QLineEdit;

namespace tervian::ip {

// The ward master: a number and a name per ward.
class frmWardsetup : public masters::MasterForm {
    Q_OBJECT
public:
    explicit frmWardsetup(QWidget* parent = nullptr);
    static masters::MasterConfig masterConfig();

protected:
    std::shared_ptr<report::Report> listReport() const override;
};

// The bed master: a bed's number, its ward and five charges per day. The occupancy is
// kept by the admission, the transfer and the discharge, never here.
class frmBed : public masters::MasterForm {
    Q_OBJECT
public:
    explicit frmBed(QWidget* parent = nullptr);
    static masters::MasterConfig masterConfig();

protected:
    void buildOwnFields(ui::FieldRows& fields) override;
    void formLoaded() override;
    QString displayFrom() const override;
    QString qualified(const QString& column) const override;
    QStringList ownDisplayColumns() const override;
    void showOwnFields(const QSqlQuery& row) override;
    void clearOwnFields() override;
    CheckResult ownChecks() override;
    QList<masters::ColumnValue> ownValues() const override;
    std::shared_ptr<report::Report> listReport() const override;

private:
    void fillWards();
    QLineEdit* chargeBox(const char* name, const char* tip);

    QComboBox* cboWard = nullptr;
    QList<QLineEdit*> charges_;  // bed, doctor, nursing, service, amenities
};

// The charge a box holds: empty is 0; "1,000", a negative or other text is refused.
std::optional<db::Money> chargeOf(const QString& text);

// The look-up of a ward that has a vacant bed by its name box, and of a vacant bed of the
// ward another look-up holds (without a ward: "First Choose Ward", under the form's caption).
ui::LookupSpec wardLookup(const QString& nameBox);
ui::LookupSpec vacantBedLookup(const QString& nameBox, const ui::LookupField* ward);

// A box the window fills and the user only reads (skipped by Tab).
QLineEdit* shownBox(QWidget* parent, const char* name);

// The patient's contact boxes of a stay window, to be made (the window's members).
struct PatientContactBoxes {
    QLineEdit*& doorNo;
    QLineEdit*& street;
    QLineEdit*& area;
    QLineEdit*& city;
    QLineEdit*& pincode;
    QLineEdit*& phone;
    QLineEdit*& mobile;
    QLineEdit*& email;
    QLineEdit*& telephoneCode;  // hidden: read by the SMS and the prints
};
// The order of the contact rows and the pincode's caption, as each window shows them.
struct PatientContactRows {
    bool emailFirst = false;  // Email before Phone and Mobile, else after them
    const char* pincodeCaption = "Pincode";
};
// Makes the boxes, shown and not typed in, in the group "Contact Information"
// (fraContact), two rows a line: door, street, area, city, pincode, then phone, mobile and
// e-mail in the window's order.
QGroupBox* patientContact(QWidget* window, const PatientContactBoxes& boxes, const PatientContactRows& rows);
// Tells a refused entry and puts the focus into the field; false, for the checks.
bool refuseEntry(const QString& text, QWidget* field);

// The wards, beds, admission, transfer and board windows and their named queries.
void registerWardForms();

}  // namespace tervian::ip
