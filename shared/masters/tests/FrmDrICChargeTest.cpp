/*
 * Checks the rules for a doctor's IC charge, which is either an amount after "RS." or a number
 * before "%", and the dialog that edits four such charges. The rules are tested through the static
 * checkCharge(), without a window or a database. The dialog tests share one charges object between
 * several forms in turn, so what one form stores is what the next one shows.
 */
#include "shared/masters/FrmDrICCharge.h"

#include "testing/FormDriver.h"
#include "testing/ScriptedMessages.h"
#include "testing/TestDatabase.h"

#include <QLineEdit>
#include <gtest/gtest.h>

using namespace tervian;
using masters::FrmDrICCharge;
using tervian::testing::FormDriver;

// A bare number is taken as an amount, so "150" is stored as "RS.150", and a small "rs." is raised
// to capitals. Spacing in the messages, including the leading blank, is part of the exact text
// compared.
TEST(FrmDrICChargeRules, EachBoxIsAnAmountAfterRsOrBeforePercent) {
    struct Case {
        const char* typed;
        const char* message;
        // The normalised text of an accepted entry; null for a refused one, whose returned text is
        // then not compared.
        const char* stored;
    };
    const Case cases[] = {
        {"150", "", "RS.150"},
        {"rs.20", "", "RS.20"},
        {"12.5%", "", "12.5%"},
        {"RS.75", "", "RS.75"},
        {"  ", "Doctor IC charges is mandatory", nullptr},
        {"RS.10%", "Only RS. or % Required", nullptr},
        {"RS.", "Doctor ICCharge is Invalid", nullptr},
        {"%", "Doctor ICCharge is Invalid", nullptr},
        {"10RS.", " Doctor IC charges RS. Must start at Beginning", nullptr},
        {"%10", " Doctor IC charges % Must at End", nullptr},
        {"10%5", " Doctor IC charges % Must at End", nullptr},
        {"abc", " Doctor IC charges Must  be Numeric(Only Rs.,%)", nullptr},
        // Read as a double these used to pass; the laboratory options refuse them too.
        {"1e5", " Doctor IC charges Must  be Numeric(Only Rs.,%)", nullptr},
        {"inf", " Doctor IC charges Must  be Numeric(Only Rs.,%)", nullptr},
        {"RS.nan", " Doctor IC charges Must  be Numeric(Only Rs.,%)", nullptr},
        {"-5", " Doctor IC charges Must  be Numeric(Only Rs.,%)", nullptr},
        {"+5%", " Doctor IC charges Must  be Numeric(Only Rs.,%)", nullptr},
        {"1.2.3", " Doctor IC charges Must  be Numeric(Only Rs.,%)", nullptr},
        {"0x1A", " Doctor IC charges Must  be Numeric(Only Rs.,%)", nullptr},
    };
    for (const Case& c : cases) {
        const FrmDrICCharge::Check check = FrmDrICCharge::checkCharge(c.typed);
        EXPECT_EQ(check.message, c.message) << c.typed;
        if (c.stored) {
            EXPECT_EQ(check.text, c.stored) << c.typed;
        }
    }
}

class FrmDrICChargeTest : public tervian::testing::DatabaseTest {
protected:
    // The first list holds the defaults and the empty one the current texts, with false for
    // ChargesSet. The order is normal, scan, special, X-ray, as the comparison after the update
    // shows.
    lab::DoctorICCharges charges{{"RS.100", "RS.50", "10%", "5%"}, {}, false};
    tervian::testing::ScriptedMessages messages;
};

// Opens three forms in turn on the same object: one closed without saving, one refused and then
// updated, and one that shows the result.
TEST_F(FrmDrICChargeTest, UpdateTakesTheCheckedTextsAndCloseChangesNothing) {
    {
        FrmDrICCharge form(charges);
        FormDriver driver(form);
        EXPECT_EQ(driver.text("Normal_Test"), "RS.100") << "without current texts the defaults show";
        EXPECT_EQ(driver.text("X_Ray_Test"), "5%");
        driver.type("Normal_Test", "99");
        // Escape must drop the typed "99": the form may write to the shared object only on a
        // successful update.
        driver.press(Qt::Key_Escape);
        EXPECT_FALSE(charges.ChargesSet);
        EXPECT_EQ(charges.Current, lab::ICCharges{});
    }
    {
        FrmDrICCharge form(charges);
        FormDriver driver(form);
        driver.type("Normal_Test", "150");
        driver.type("special_test", "");
        driver.type("scan_test", "abc");
        driver.press(Qt::Key_F10);
        // Two boxes are wrong, special_test and scan_test. The special one is checked first,
        // although scan comes before it in the stored order.
        ASSERT_EQ(messages.shown().size(), 1u) << "only the first failing box speaks";
        EXPECT_EQ(messages.last().text, "Doctor IC charges is mandatory");
        EXPECT_EQ(driver.focused()->objectName(), "special_test");
        EXPECT_EQ(driver.text("Normal_Test"), "RS.150") << "a box that passed is normalised at once";
        // Normalising a box changes only what the form shows; nothing is stored until all four
        // boxes pass.
        EXPECT_FALSE(charges.ChargesSet);

        driver.type("special_test", "12.5%");
        driver.type("scan_test", "rs.20");
        driver.click("ICChargeUpdate");
        EXPECT_EQ(messages.last().text, "Updated Successfully");
        EXPECT_EQ(messages.last().title, "DR IC Charges");
        EXPECT_TRUE(charges.ChargesSet);
        // "5%" comes from the X-ray box, which was not touched: the update takes all four boxes,
        // including defaults left as they were.
        EXPECT_EQ(charges.Current, (lab::ICCharges{"RS.150", "RS.20", "12.5%", "5%"}));
    }
    // Current texts now take precedence over the defaults, so the scan box shows "RS.20" and not
    // "RS.50".
    FrmDrICCharge again(charges);
    EXPECT_EQ(FormDriver(again).text("scan_test"), "RS.20") << "set current texts show next time";
}
