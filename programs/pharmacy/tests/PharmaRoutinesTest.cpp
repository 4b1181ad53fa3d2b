/*
 * Checks the pharmacy's start-up and shared routines against a test database: options read into
 * the login, administrator flags, the decimal key filter, serial keys and voucher numbers. The
 * routines take their company, year and user from loginContext() and leave results there or in
 * pharmaContext(), state that outlives a single test, so the fixture resets it on both sides of
 * each one. Tests put rows into the tables, call one routine and read back the context or the
 * tables. Serial key and voucher calls run inside a transaction the test opens, as a saving
 * caller's would.
 */
#include "programs/pharmacy/shell/PharmaRoutines.h"

#include "platform/db/Transaction.h"
#include "runtime/LoginContext.h"
#include "runtime/Numbering.h"
#include "runtime/Vouchers.h"
#include "testing/OtherDesk.h"
#include "testing/ScriptedMessages.h"
#include "testing/TestDatabase.h"
#include "testing/TestMain.h"

#include <gtest/gtest.h>

using namespace tervian;
using namespace tervian::pharma;
using runtime::loginContext;

namespace {

class PharmaRoutinesTest : public tervian::testing::DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        // A skip raised in the base set-up only leaves that function, so it has to be asked for
        // here before the context is touched.
        if (IsSkipped())
            return;
        resetPharmaContext();
        loginContext().CompanyCode = 1;
        loginContext().YearCode = 24;
    }
    void TearDown() override {
        // Runs even after a skipped set-up, and before the base class takes its part down.
        resetPharmaContext();
        DatabaseTest::TearDown();
    }
    // Only inserts: a test that tries several values of one option empties the table between them.
    void option(const QString& name, const QVariant& value) {
        db().exec("INSERT INTO Phma_property (Propertyname, Propertyvalue) VALUES (?, ?)", {name, value});
    }
    // Gives an invalid QVariant when the year has no row of the series, which the rollback check
    // relies on.
    QVariant serial(int year, int formId) {
        return db().scalar("SELECT Currentvalue FROM Phma_Serialkey WHERE Yearcode = ? AND Formid = ?", {year, formId});
    }
    tervian::testing::ScriptedMessages messages;
};

}  // namespace

TEST_F(PharmaRoutinesTest, SetUpReadsThePharmacyOptions) {
    database().writeDbConfig();
    // Year 7 must win by its flag; neither year is the fixture's 24, so a leftover value would
    // show.
    db().exec("INSERT INTO Gen_Year (Yearcode, Companycode, Activeflag) VALUES (6, 1, 0), (7, 1, 1)");
    option("FocusIn", "12632256");  // as the settings form writes it
    option("Discount", "Yes");
    // Dropped only after the rows are in, so that Open_Connection() has to connect and find
    // company and year by itself.
    loginContext().DbConn.reset();
    loginContext().CompanyCode = 0;
    loginContext().YearCode = 0;

    pharma::Open_Connection();
    const runtime::LoginContext& ctx = loginContext();
    EXPECT_EQ(ctx.CompanyCode, 1);
    EXPECT_EQ(ctx.YearCode, 7);
    EXPECT_EQ(ctx.MsgTitle, "Pharmacy");
    EXPECT_EQ(ctx.FocusIn, "12632256");
    EXPECT_TRUE(ctx.DiscountAllowed);
    EXPECT_TRUE(ctx.ReportPath.endsWith("/Reports"));
    EXPECT_TRUE(messages.shown().empty());
}

TEST_F(PharmaRoutinesTest, WithoutAnActiveYearTheSetUpSaysSoAndGoesOn) {
    database().writeDbConfig();
    option("Focusin", QVariant());  // a row without a value is no colour
    loginContext().DbConn.reset();
    loginContext().YearCode = 0;

    pharma::Open_Connection();
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.last().text, "Current year is not set \r\nContact software group");
    EXPECT_EQ(messages.last().title, "Pharmacy");
    // The year stays 0: no other year is put in its place.
    EXPECT_EQ(loginContext().YearCode, 0);
    EXPECT_EQ(loginContext().FocusIn, "");
    EXPECT_EQ(loginContext().MsgTitle, "Pharmacy") << "the set-up went on";
}

TEST_F(PharmaRoutinesTest, DiscountIsAllowedByYesExactly) {
    // A null name stands for a table without the option's row.
    struct Case {
        const char* name;
        QVariant value;
        bool allowed;
    };
    // The option's name matches in any case, its value does not: "DISCOUNT" with "Yes" allows,
    // "Discount" with "yes" does not.
    for (const Case& c : {Case{"Discount", "Yes", true}, Case{"DISCOUNT", "Yes", true}, Case{"discount", "Yes", true},
                          Case{"Discount", "yes", false}, Case{"Discount", "No", false},
                          Case{"Discount", QVariant(), false}, Case{nullptr, {}, false}}) {
        db().exec("DELETE FROM Phma_property");
        if (c.name)
            option(c.name, c.value);
        // Starts from the opposite answer, so a load that leaves the flag untouched fails the
        // case.
        loginContext().DiscountAllowed = !c.allowed;
        Load_PharmaProperties();
        EXPECT_EQ(loginContext().DiscountAllowed, c.allowed)
            << (c.name ? c.name : "no row") << " = " << c.value.toString().toStdString();
    }
}

TEST_F(PharmaRoutinesTest, AdministratorFlagsFollowTheUserAndItsStoredType) {
    struct Case {
        qint32 user;
        qint16 type;
        bool administrator;
    };
    // User 1 is an administrator under both types tried, user 5 only with type 0, and user 0 not
    // even with that.
    for (const Case& c : {Case{1, 1, true}, Case{1, 2, true}, Case{5, 0, true}, Case{5, 1, false}, Case{5, 2, false},
                          Case{0, 0, false}}) {
        loginContext().UserCode = c.user;
        loginContext().UserType = c.type;
        // Every flag starts wrong, so each one must be written by the call.
        pharmaContext().AdminRightFlags.fill(!c.administrator);
        Set_AdminRights(407);
        for (bool flag : pharmaContext().AdminRightFlags)
            EXPECT_EQ(flag, c.administrator) << "user " << c.user << " type " << c.type;
    }
}

TEST_F(PharmaRoutinesTest, DecimalKeysTakeOnePoint) {
    struct Case {
        int key;
        const char* text;
        bool allowed;
    };
    // A point is refused only when the text already has one: "12" takes it, "12.5" does not. Codes
    // 8 and 13 are backspace and carriage return; the first passes, the second is refused.
    for (const Case& c : {Case{'0', "", true}, Case{'9', "12.5", true}, Case{'.', "12", true},
                          Case{'.', "12.5", false}, Case{8, "12.5", true}, Case{'-', "", false}, Case{'a', "1", false},
                          Case{',', "1", false}, Case{13, "", false}})
        EXPECT_EQ(Check_DecimalKey(c.key, c.text), c.allowed) << "key " << c.key << " after \"" << c.text << "\"";
    // 40000 characters are more than a signed 16-bit length can count (32767).
    EXPECT_TRUE(Check_DecimalKey('.', QString(40000, '1'))) << "a long text is counted too";
}

TEST_F(PharmaRoutinesTest, SerialKeysReadTheSeriesAndMakeAMissingYear) {
    // This year's series stands at 41, so the next number is 41 + 1 = 42; the other row belongs to
    // year 23 and must not be taken for this year's.
    db().exec("INSERT INTO Phma_Serialkey (Yearcode, Formid, Currentvalue) VALUES (24, 101, 41), (23, 405, 9)");
    {
        db::Transaction save(db());
        EXPECT_EQ(pharma::Get_SerialKey(Series::SalesReservation), 42);
        save.commit();
    }
    EXPECT_EQ(serial(24, 101).toInt(), 41) << "the caller stores what it used";

    {
        db::Transaction save(db());
        EXPECT_EQ(pharma::Get_SerialKey(Series::Supplier), 1) << "this year has no row of the series yet";
        save.commit();
    }
    EXPECT_EQ(serial(24, 405).toInt(), 0);
    EXPECT_EQ(serial(23, 405).toInt(), 9) << "last year's row is left";

    {
        db::Transaction save(db());
        EXPECT_EQ(pharma::Get_SerialKey(Series::Tax), 1);
        save.rollback();
    }
    EXPECT_FALSE(serial(24, 407).isValid()) << "the row is made inside the caller's transaction";
}

TEST_F(PharmaRoutinesTest, TwoCountersMakeAMissingSeriesRowOnce) {
    // The other desk adds the same row from its own connection. Get_SerialKey must find it and
    // answer 0 + 1 = 1 instead of adding a second one.
    tervian::testing::OtherDesk other(database(), {"Phma_Serialkey"}, [](db::Database& connection) {
        connection.exec("INSERT INTO Phma_Serialkey (Yearcode, Formid, Currentvalue) VALUES (24, 101, 0)");
    });
    db::Transaction save(db());
    EXPECT_EQ(pharma::Get_SerialKey(Series::SalesReservation), 1) << "waits for the other counter's row";
    // Get_SerialKey does not store the number it hands out, so the save does it before the commit.
    runtime::Update_SerialKey(Series::SalesReservation, 1);
    save.commit();
    EXPECT_EQ(other.finish(), "");
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM Phma_Serialkey WHERE Formid = 101").toInt(), 1);
    EXPECT_EQ(serial(24, 101).toInt(), 1);
}

TEST_F(PharmaRoutinesTest, PharmacyVouchersNumberOverTheWholeTable) {
    // The highest number belongs to year 23. The next voucher is 900 + 1 = 901, not 12 + 1 = 13,
    // though it is posted in year 24.
    db().exec("INSERT INTO Acc_Voucher (CompanyCode, Yearcode, VchNo) VALUES (1, 23, 900), (1, 24, 12)");
    runtime::Voucher voucher = pharmaVoucher("Sales", "Sales Bill No : 5", db::Money::fromString("10.00"));
    voucher.lines = {runtime::VoucherLine::debitTo(runtime::Ledger::Cash, db::Money::fromString("10.00")),
                     runtime::VoucherLine::creditTo(20, db::Money::fromString("10.00"))};
    db::Transaction save(db());
    EXPECT_EQ(runtime::Post_BalancedVoucher(voucher), 901);
    save.commit();
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM Acc_Voucherdtl WHERE Vchno = 901 AND Companycode = 1 AND Yearcode = 24")
                  .toInt(),
              2);
}
