// What the return without a bill works out: the round-off to the half, the patient
// types offered, and the recall list by the start of the number.
#include "programs/pharmacy/returns/ReturnWithoutBill.h"
#include "programs/pharmacy/returns/tests/ReturnFixture.h"

#include "testing/TestMain.h"

#include <gtest/gtest.h>

using namespace tervian;
using namespace tervian::pharma;
using pharma::testing::rupees;

namespace {

// Adds nothing to the shared fixture except a suite name of its own. The round-off cases below
// stand outside it as a plain TEST, because they are pure arithmetic on literals and need no
// database engine.
class ReturnWithoutBillTest : public pharma::testing::ReturnTest {};

TEST(HalfRoundOff, GoesToTheNearestHalf) {
    struct Case {
        const char *total, *roundOff, *net;
    };
    // A total exactly halfway between two halves goes down: 99.25 gives 99.00 and 99.75 gives
    // 99.50. One hundredth more tips it up, as 12.26 gives 12.50.
    for (const Case& c : {Case{"99.70", "-0.20", "99.50"}, Case{"99.80", "0.20", "100.00"},
                          Case{"99.25", "-0.25", "99.00"}, Case{"99.75", "-0.25", "99.50"},
                          Case{"99.50", "0.00", "99.50"}, Case{"99.00", "0.00", "99.00"},
                          Case{"0.80", "0.20", "1.00"}, Case{"0.00", "0.00", "0.00"}, Case{"12.26", "0.24", "12.50"}}) {
        SCOPED_TRACE(c.total);
        const db::Money off = halfRoundOff(rupees(c.total));
        EXPECT_EQ(off.toString(), c.roundOff);
        // The round-off carries its own sign and is added to the total, so 99.70 with -0.20 nets
        // 99.50.
        EXPECT_EQ((rupees(c.total) + off).toString(), c.net);
    }
}

TEST_F(ReturnWithoutBillTest, TheAmountsComeFromTheWholeQuantitiesStored) {
    TERVIAN_REQUIRE_ENGINE();
    // The price must change before the return is built, since the lines hold the price read then.
    // Two at 10.35 and one at 40.00 make 60.70, which rounds down by 0.20 to 60.50.
    db().exec("UPDATE Phtr_Stock SET MRP = 10.35 WHERE StockCode = ?", {p1});
    SalesReturn r = withoutBill({{p1, 2}, {c1, 1}}, "0");
    ASSERT_EQ(r.lines[0].mrp.toString(), "10.35");
    const std::optional<WithoutBillAmounts> a = withoutBillAmounts(r.lines);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->total.toString(), "60.70");
    EXPECT_EQ(a->net.toString(), "60.50");
    r.returnValue = a->net;
    Save_NewReturn(r);
    EXPECT_EQ(returnedValue(0, 0), "0.00") << "a return without a bill counts for no bill";
    EXPECT_EQ(db::Money::fromVariant(db().scalar("SELECT Returnvalue FROM Phtr_SalesReturnMaster")).toString(), "60.50");
}

TEST_F(ReturnWithoutBillTest, PatientTypesFollowTheOptions) {
    TERVIAN_REQUIRE_ENGINE();
    struct Case {
        const char* name;
        // An empty optional leaves the property row out altogether.
        std::optional<QString> listed, preset;
        QStringList offered;
        QString preselected;
    };
    // Blanks around the whole list are dropped, but one after a comma spoils that entry. The
    // preselected type need not be among those offered: "general" gives General beside a list of
    // only IP, yet "ip" gives nothing.
    for (const Case& c : {Case{"three in order", "IP,OP,General", "General", {"IP", "OP", "General"}, "General"},
                          Case{"a blank before OP skips it", "IP, OP", "general", {"IP"}, "General"},
                          Case{"OP first", " OP,IP ", "ip", {"OP", "IP"}, ""},
                          Case{"small letters are no type", "general,OP", std::nullopt, {"OP"}, ""},
                          Case{"no options", std::nullopt, "OP", {}, "OP"}}) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty table, or the options of the case before would still
        // count.
        db().exec("DELETE FROM Phma_property");
        if (c.listed)
            db().exec("INSERT INTO Phma_property (Propertyname, Propertyvalue) VALUES ('Patient Type', ?)", {*c.listed});
        if (c.preset)
            db().exec("INSERT INTO Phma_property (Propertyname, Propertyvalue) VALUES ('DEFAULT PATIENT TYPE', ?)",
                      {*c.preset});
        const PatientTypes types = patientTypes();
        EXPECT_EQ(types.offered, c.offered);
        EXPECT_EQ(types.preselected, c.preselected);
    }
}

TEST_F(ReturnWithoutBillTest, TheRecallListTakesTheNumbersBeginningWithTheDigits) {
    TERVIAN_REQUIRE_ENGINE();
    // 17 holds a 7 but does not begin with it, so it must stay out of the list for "7".
    for (int number : {6, 7, 8, 17, 70, 79, 80, 700})
        db().exec("INSERT INTO Phtr_SalesReturnMaster (Companycode, Yearcode, Returnno, Salescode, Returnvalue, "
                  "Activeflag, Remarks) VALUES (1, 24, ?, 0, 5, 1, 'WALK IN')",
                  {number});
    // Both numbers begin with 7 and would be listed if the bill or the year were ignored.
    db().exec("INSERT INTO Phtr_SalesReturnMaster (Companycode, Yearcode, Returnno, Salescode, SalesRefYearCode, "
              "Returnvalue, Activeflag, Remarks) VALUES (1, 24, 71, 1, 24, 5, 1, ''), (1, 23, 72, 0, NULL, 5, 1, '')");
    const auto numbers = [](const QString& digits) {
        QStringList found;
        for (const RecalledReturn& r : returnsNumbered(digits))
            found << QString::number(r.returnNo);
        return found.join(',');
    };
    EXPECT_EQ(numbers("7"), "7,70,79,700") << "no bill's return, no other year";
    EXPECT_EQ(numbers("70"), "70,700");
    EXPECT_EQ(numbers(""), "6,7,8,17,70,79,80,700");
    // The digits are matched as text, not as a value: "07" does not find 7.
    EXPECT_EQ(numbers("07"), "");
    EXPECT_EQ(numbers("7 or 1=1"), "");
    // The numbers come in ascending order, so 8 stands before 80, and the name shown is read from
    // Remarks.
    EXPECT_EQ(returnsNumbered("8").front().patientName, "WALK IN");
}

}  // namespace
