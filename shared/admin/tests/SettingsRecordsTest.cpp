// The settings windows' records: each save checks its own rules, and a refusal stores
// nothing, whoever calls it.
#include "shared/admin/SettingsRecords.h"

#include "runtime/LoginContext.h"
#include "testing/TestDatabase.h"
#include "testing/TestMain.h"

#include <QSqlQuery>
#include <gtest/gtest.h>

using namespace tervian;
using namespace tervian::admin;
using db::SaveOutcome;
using runtime::loginContext;

namespace {

// Calls the save and read functions directly, with no window open, so the rules are shown to hold
// in the records themselves.
class SettingsRecordsTest : public tervian::testing::DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        // A return or fatal failure in the base SetUp leaves only that function, so it has to be
        // asked about here before the login is filled in.
        if (HasFatalFailure() || IsSkipped())
            return;
        loginContext().UserCode = 1;
        loginContext().UserName = "Meera";
    }
    // Gives "none" when the property has no row, which keeps a missing property apart from one
    // stored as empty text.
    QString pharmacy(const QString& name) {
        QSqlQuery q = db().exec("SELECT Propertyvalue FROM Phma_property WHERE Propertyname = ?", {name});
        return q.next() ? q.value(0).toString() : QStringLiteral("none");
    }
};

}  // namespace

TEST_F(SettingsRecordsTest, TheCompanyNameIsRequiredAndAMissingCompanyIsNotFound) {
    CompanyInformation company;
    company.name = "New Lab";
    // The name is valid, so the outcome comes from the missing company row alone: the save updates
    // an existing company and does not create one.
    EXPECT_EQ(saveCompanyInformation(company).kind(), SaveOutcome::Kind::NotFound);

    db().exec("INSERT INTO lab_Company (Companycode, Companyname) VALUES (1, 'City Lab')");
    // Blanks alone count as no name. The refusal carries both the text to tell and the name of the
    // box it concerns.
    company.name = "  ";
    const SaveOutcome refused = saveCompanyInformation(company);
    ASSERT_EQ(refused.kind(), SaveOutcome::Kind::Refused);
    EXPECT_EQ(refused.text(), "Company Name is Mandatory");
    EXPECT_EQ(refused.field(), "TxtCompName");
    EXPECT_EQ(readCompanyInformation()->name, "City Lab") << "a refusal stores nothing";

    company.name = " Central Lab ";
    company.city = "Pune";
    EXPECT_TRUE(saveCompanyInformation(company).isSaved());
    const auto stored = readCompanyInformation();
    ASSERT_TRUE(stored.has_value());
    // The blanks around the name are stored as typed; they matter only when the rule decides
    // whether a name was given.
    EXPECT_EQ(stored->name, " Central Lab ");
    EXPECT_EQ(stored->city, "Pune");
    EXPECT_EQ(stored->street, "") << "an empty box is stored as empty text";
    // A null QString compares equal to "", so the check on street cannot tell NULL from empty
    // text. Counting the NULL rows in SQL can.
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM lab_Company WHERE Street IS NULL").toInt(), 0);
}

TEST_F(SettingsRecordsTest, ARefusedPharmacyDefaultKeepsTheStoredDefaultAndStoresTheRest) {
    // In order: the focus colour value, the discount switch, the IP, OP and General boxes, and the
    // default type. An empty return means that everything was stored.
    PharmacyOptions options{"255", true, true, true, false, "OP"};
    EXPECT_EQ(savePharmacyOptions(options), "");
    EXPECT_EQ(pharmacy(PharmacyDefaultPatientType), "OP");
    // Each selected type is followed by a comma, the last one too, so IP and OP give "IP,OP,".
    EXPECT_EQ(pharmacy(PharmacyPatientType), "IP,OP,");

    // Each case picks as default exactly the type whose own box is off, while the other two stay
    // on.
    const struct {
        const char* type;
        bool ip, op, general;
        const char* refusal;
    } cases[] = {
        {"IP", false, true, true, " IP - Cannot be a default option, as it is not select in patient type"},
        {"OP", true, false, true, " OP - Cannot be a default option, as it is not select in patient type"},
        {"General", true, true, false, " General - Cannot be a default option, as it is not select in patient type"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        // Discount and focus value differ from the first save ("No" for on, "65280" for "255"), so
        // finding them stored shows that this save is partial: the refused default is skipped and
        // the rest is written.
        options = {"65280", false, c.ip, c.op, c.general, c.type};
        EXPECT_EQ(savePharmacyOptions(options), c.refusal);
        EXPECT_EQ(pharmacy(PharmacyDefaultPatientType), "OP") << "the refused default is not stored";
        EXPECT_EQ(pharmacy(PharmacyDiscount), "No") << "the other options are";
        EXPECT_EQ(pharmacy(PharmacyFocusIn), "65280");
    }
}

TEST_F(SettingsRecordsTest, ALongFooterRefusesTheWholeReportSettings) {
    // Leaves a single settings row with a known footer, so a changed value can come only from the
    // save under test.
    db().exec("DELETE FROM SETTINGS");
    db().exec("INSERT INTO SETTINGS (LabInvioceFooterMsg) VALUES ('kept')");
    // One character over the limit, the shortest text that must be refused.
    const QString tooLong(options::ValueLength + 1, QChar('x'));
    const struct {
        QString report, invoice;
        const char* refusal;
        const char* field;
    } cases[] = {
        {tooLong, "short", "Report Footer can hold at most 2000 characters", "txtreportFooter"},
        {"short", tooLong, "Invoice Footer can hold at most 2000 characters", "txtInvoiceFooter"},
    };
    for (const auto& c : cases) {
        const ReportSettings settings{{{"txtreportFooter", c.report, options::Report}}, c.report, c.invoice, true};
        const SaveOutcome refused = saveReportSettings(settings);
        ASSERT_EQ(refused.kind(), SaveOutcome::Kind::Refused);
        EXPECT_EQ(refused.text(), c.refusal);
        EXPECT_EQ(refused.field(), c.field);
        EXPECT_TRUE(options::readOptions(options::Report).isEmpty()) << "a refusal stores nothing";
        EXPECT_EQ(db().scalar("SELECT LabInvioceFooterMsg FROM SETTINGS").toString(), "kept");
    }
    // The invoice footer is stored without its outer blanks: "  Visit again " becomes "Visit
    // again".
    const ReportSettings fits{{{"txtreportFooter", "Thank you", options::Report}}, "Thank you", "  Visit again ", false};
    EXPECT_TRUE(saveReportSettings(fits).isSaved());
    EXPECT_EQ(options::optionValue("txtreportFooter", options::Report), "Thank you");
    EXPECT_EQ(db().scalar("SELECT LabInvioceFooterMsg FROM SETTINGS").toString(), "Visit again");
}

TEST_F(SettingsRecordsTest, MissingRegistrationOptionsAreCreatedAndAllAreStoredTogether) {
    // Loading also writes: with no options stored, it creates the six rows with their starting
    // values, as the count below shows.
    QList<RegistrationOption> options = loadRegistrationOptions();
    ASSERT_EQ(options.size(), 6);
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM Gen_RegConfig").toInt(), 6);
    EXPECT_TRUE(options.at(0).on);
    EXPECT_FALSE(options.at(5).on) << "the bar code starts off";
    // Every switch is turned over, so a save that skipped the first or the last option would show
    // up on reading back.
    for (RegistrationOption& option : options)
        option.on = !option.on;
    // Set after the loop, because the flip may have turned this option off. The fee is then saved
    // with its option on.
    options[RegistrationFeeOption].on = true;
    options[RegistrationFeeOption].fee = db::Money::fromString("150.50");
    saveRegistrationOptions(options);
    const QList<RegistrationOption> again = loadRegistrationOptions();
    EXPECT_FALSE(again.at(0).on);
    EXPECT_TRUE(again.at(5).on);
    ASSERT_TRUE(again.at(RegistrationFeeOption).fee.has_value());
    // Compared as text, which also shows that the final zero of the amount survives storing and
    // reading.
    EXPECT_EQ(again.at(RegistrationFeeOption).fee->toString(), "150.50");
}
