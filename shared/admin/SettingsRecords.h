#pragma once

#include "platform/db/Money.h"
#include "shared/admin/OptionRecords.h"
#include "platform/db/SaveOutcome.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <optional>

namespace tervian::admin {

// The records of the settings windows: the company's name and address, the registration
// options, the pharmacy options and the laboratory's report settings. Each save is one
// transaction that checks its own rules; nothing here shows a message.

// Company 1's name, address and telephone numbers (lab_Company), as stored.
struct CompanyInformation {
    QString name;
    QString doorNo;
    QString street;
    QString area;
    QString city;
    QString state;
    QString pincode;
    QString phone;
    QString mobile;
    QString mobile1;
};
inline const QString CompanyNameMandatory = QStringLiteral("Company Name is Mandatory");
// Nothing without the row.
std::optional<CompanyInformation> readCompanyInformation();
// Changes company 1's row, every text as typed and the modifier and day with it. Refuses
// an empty name (CompanyNameMandatory, entry 0); not found without the row.
db::SaveOutcome saveCompanyInformation(const CompanyInformation& company);

// One registration option (Gen_RegConfig): whether it is on, and for the registration
// fee (RegistrationFeeOption) the fee stored with it when it is on.
struct RegistrationOption {
    QString name;
    bool on = false;
    std::optional<db::Money> fee;
};
// The options in the order the window shows them: blood group, occupation, father's
// occupation, free treatment, registration fee, bar code.
inline constexpr int RegistrationFeeOption = 4;
// Every option, a missing one created with its default under the table's lock, as at
// start-up.
QList<RegistrationOption> loadRegistrationOptions();
// Stores every option together or none: on as 1, off as 0; the fee of the fee option,
// the others' 0.
void saveRegistrationOptions(const QList<RegistrationOption>& options);

// The pharmacy options (Phma_property).
inline const QString PharmacyFocusIn = QStringLiteral("FocusIn");
inline const QString PharmacyDiscount = QStringLiteral("Discount");
inline const QString PharmacyPatientType = QStringLiteral("Patient type");
inline const QString PharmacyDefaultPatientType = QStringLiteral("Default Patient type");
// An option's stored value (empty text for NULL); invalid without its row.
QVariant pharmacyProperty(const QString& name);
struct PharmacyOptions {
    QString focusColour;  // the decimal colour number, passed through
    bool discount = false;
    bool ip = false;
    bool op = false;
    bool general = false;
    QString defaultType;  // "IP", "OP", "General" or empty
};
// Stores the options in one transaction under the table's lock. A default that is not
// among the ticked types is refused on its own: the other three are stored and the stored
// default stays; its refusal text comes back (empty when the default was stored too).
QString savePharmacyOptions(const PharmacyOptions& options);

// The laboratory's report settings: the "Report" option rows, whether result entries
// print their method type, and the invoice footer.
struct ReportSettings {
    QList<options::Option> options;  // the bound controls' values, the report footer among them
    QString reportFooter;
    QString invoiceFooter;
    bool methodType = false;
};
// Refuses a footer longer than the readers take ("Report Footer can hold at most 2000
// characters", entry 0; "Invoice Footer …", entry 1); else stores everything together.
db::SaveOutcome saveReportSettings(const ReportSettings& settings);
// Whether the latest result entry prints its method type (settings saved before the
// switch was an option).
bool latestEntryPrintsMethod();

// The display order of the laboratory's tests (LAB_TestMaster.temp_testcode).
struct OrderedTest {
    QString name;
    QString department;
    qint32 code = 0;
};
// The tests that may be ordered: those never ordered first, then by their place, code and
// department.
QList<OrderedTest> testsInOrder();
// Gives the tests their places 1, 2 … in the order of the codes, all or none.
void saveTestOrder(const QList<qint32>& codes);

}  // namespace tervian::admin
