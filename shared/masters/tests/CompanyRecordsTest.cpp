// The company records of the hospital, laboratory and pharmacy: every rule of a save is
// checked inside it, whoever calls it, and a refusal stores nothing.
#include "shared/masters/CompanyRecords.h"

#include "runtime/LoginContext.h"
#include "testing/TestDatabase.h"
#include "testing/TestMain.h"

#include <gtest/gtest.h>

using namespace tervian;
using namespace tervian::masters;
using runtime::loginContext;

namespace {

// Adds to the database fixture a logged-in user and two readers of a company table, so a test can
// ask the tables themselves what a save left behind instead of relying on the outcome it returned.
class CompanyRecordsTest : public tervian::testing::DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        // A skip or a fatal failure inside the base SetUp ends only that function, so both are
        // asked for here before going on.
        if (HasFatalFailure() || IsSkipped())
            return;
        loginContext().UserCode = 1;
    }
    // The table name is written into the text because a placeholder can stand for a value, not for
    // a table.
    int companies(const QString& table) { return db().scalar(QString("SELECT COUNT(*) FROM %1").arg(table)).toInt(); }
    QString name(const QString& table, int code) {
        return db().scalar(QString("SELECT Companyname FROM %1 WHERE Companycode = ?").arg(table), {code}).toString();
    }
};

}  // namespace

TEST_F(CompanyRecordsTest, EachRuleRefusesAtItsFieldAndStoresNothing) {
    for (const CompanyBook& book : {hospitalCompanies(), companiesOf("lab_Company")}) {
        SCOPED_TRACE(book.table.toStdString());
        CompanyEntry first;
        first.name = "CITY HOSPITAL";
        const db::SaveOutcome added = addCompany(book, first);
        ASSERT_TRUE(added.isSaved());
        // Each table numbers for itself: the second round gets 1 again although the first book
        // already has its company.
        EXPECT_EQ(added.number(), 1);

        const struct {
            const char* name;
            const char* phone;
            const char* mobile;
            const char* email;
            QString refusal;
            QString field;
        } cases[] = {
            {"  ", "", "", "", "Company should not be blank", CompanyFields::Name},
            {"LAKE", "04.84", "", "", "Invalid phone no: .", CompanyFields::Phone},
            {"LAKE", "", "98x", "", "Invalid mobile no: x", CompanyFields::Mobile},
            {"LAKE", "", "", "a#b@x.in", "Email should not contain invalid characters: #", CompanyFields::Email},
            {" city hospital ", "", "", "", book.duplicateText, CompanyFields::Name},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            CompanyEntry entry;
            entry.name = c.name;
            entry.phone = c.phone;
            entry.mobile = c.mobile;
            entry.email = c.email;
            QList<db::SaveOutcome> outcomes{addCompany(book, entry)};
            // The taken name is tried only as an add. As a change of company 1, " city hospital "
            // would be that company's own name, which a save accepts, as the City Hospital step
            // below shows.
            if (c.field != CompanyFields::Name || !c.refusal.contains("exists")) {
                CompanyEntry change = entry;  // the same rules for a change
                change.code = 1;
                outcomes.append(changeCompany(book, change));
            }
            // Add and change must give the same text at the same field, so one list of outcomes is
            // checked for both.
            for (const db::SaveOutcome& refused : outcomes) {
                ASSERT_EQ(refused.kind(), db::SaveOutcome::Kind::Refused);
                EXPECT_EQ(refused.text(), c.refusal);
                EXPECT_EQ(refused.field(), c.field);
            }
            EXPECT_EQ(companies(book.table), 1) << "a refusal adds nothing";
            EXPECT_EQ(name(book.table, 1), "CITY HOSPITAL") << "and changes nothing";
        }

        // A change of a company that is no longer there.
        CompanyEntry gone;
        gone.code = 9;
        gone.name = "GONE";
        const db::SaveOutcome missing = changeCompany(book, gone);
        ASSERT_EQ(missing.kind(), db::SaveOutcome::Kind::Refused);
        EXPECT_EQ(missing.text(), "Invalid Company code");
        EXPECT_EQ(missing.field(), CompanyFields::Code);

        // A company keeps its own name in other letters; the next is numbered on.
        CompanyEntry own;
        own.code = 1;
        own.name = "City Hospital";
        EXPECT_TRUE(changeCompany(book, own).isSaved());
        EXPECT_EQ(name(book.table, 1), "City Hospital");
        CompanyEntry second;
        second.name = "LAKE CLINIC";
        EXPECT_EQ(addCompany(book, second).number(), 2);
        EXPECT_EQ(readCompany(book.table, 2)->name, "LAKE CLINIC");
        // Code 3 was never given out, and reading it yields an empty optional rather than a blank
        // entry.
        EXPECT_FALSE(readCompany(book.table, 3).has_value());
    }
}

// Row 1 stands in Gen_Company and lab_Company but not in Pharma_Company. The change is saved all
// the same, the laboratory row takes the new name, and the pharmacy's label comes back in the
// missing list instead of a row being added.
TEST_F(CompanyRecordsTest, AChangeIsCopiedOnlyWhereTheCodeStands) {
    db().exec("INSERT INTO Gen_Company (Companycode, Companyname) VALUES (1, 'CITY HOSPITAL')");
    db().exec("INSERT INTO lab_Company (Companycode, Companyname) VALUES (1, 'CITY LAB')");
    CompanyEntry entry;
    entry.code = 1;
    entry.name = "CITY CARE";
    QStringList missing;
    // Each copy is given as a table and a label; the label is what comes back for a table without
    // the row.
    const db::SaveOutcome saved = changeCompany(hospitalCompanies(), entry,
                                               {{"lab_Company", "Lab"}, {"Pharma_Company", "Pharma"}}, &missing);
    ASSERT_TRUE(saved.isSaved());
    EXPECT_EQ(missing, QStringList{"Pharma"});
    EXPECT_EQ(name("lab_Company", 1), "CITY CARE");
    EXPECT_EQ(companies("Pharma_Company"), 0);
}
