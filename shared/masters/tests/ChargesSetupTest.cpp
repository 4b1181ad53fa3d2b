/*
 * Drives the charge entry form through its own widgets against a test database, then checks the
 * messages shown, the rows stored and the state of the fields. The fixture logs in a user, builds
 * the form and wraps it in a driver; enter() fills the fields, presses F10 and returns the
 * messages, which the tests compare with what Gen_Charges holds. Rows stay in the table for the
 * length of a test, so later steps count on the codes and names left by earlier ones. Where a
 * click asks a question, the answer is queued beforehand.
 */
#include "shared/masters/frmChargesSetup.h"

#include "platform/db/Money.h"
#include "runtime/LoginContext.h"
#include "testing/FormDriver.h"
#include "testing/ScriptedMessages.h"
#include "testing/TestDatabase.h"
#include "testing/TestMain.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace tervian;
using tervian::testing::FormDriver;
using tervian::testing::ScriptedMessages;
using Answer = ui::Messages::Answer;

namespace {

class ChargesSetupTest : public tervian::testing::DatabaseTest {
protected:
    // The login values set here come back in the saved rows: the first test expects Shift 1,
    // today's Shiftday and Createdby 1.
    void SetUp() override {
        DatabaseTest::SetUp();
        // A skip in the base SetUp ends that function but not this one, so it has to be asked for
        // here. The form and driver then stay null, which the resets in TearDown accept.
        if (IsSkipped())
            return;
        runtime::LoginContext& ctx = runtime::loginContext();
        ctx.UserCode = 1;
        ctx.ShiftCode = 1;
        ctx.ShiftDate = QDate::currentDate().toString("dd/MM/yyyy");
        ctx.MsgTitle = "Tervian";
        form = std::make_unique<masters::frmChargesSetup>();
        form->setConfirmClose(false);
        driver = std::make_unique<FormDriver>(*form);
    }
    void TearDown() override {
        // The driver was built on a reference to the form, so it goes first, and the form goes
        // before the base class tears down.
        driver.reset();
        form.reset();
        DatabaseTest::TearDown();
    }
    // Enters a charge and presses F10; the messages shown.
    QStringList enter(const QString& desc, const QString& type, const QString& amount, const QString& min,
                      const QString& max, const QString& nature = "Both") {
        driver->find<QLineEdit>("txtname").setText(desc);
        auto& cboType = driver->find<QComboBox>("cboType");
        cboType.setCurrentText(type);
        // setCurrentText() does not emit activated(), which Qt keeps for a choice made by the
        // user, so the signal is sent by hand to let the form react to the new type.
        emit cboType.activated(cboType.currentIndex());
        // setText() sends no key events, so a value such as "-5" reaches the checks made on saving
        // whatever the box does with typed keys.
        driver->find<QLineEdit>("txtAmount").setText(amount);
        driver->find<QLineEdit>("txtMinval").setText(min);
        driver->find<QLineEdit>("txtMaxval").setText(max);
        driver->find<QComboBox>("cboNature").setCurrentText(nature);
        // Drops messages from earlier steps, so the returned list holds just what F10 brought up.
        messages.clear();
        driver->press(Qt::Key_F10);
        return messages.texts();
    }
    int charges() { return db().scalar("SELECT COUNT(*) FROM Gen_Charges").toInt(); }

    ScriptedMessages messages;
    std::unique_ptr<masters::frmChargesSetup> form;
    std::unique_ptr<FormDriver> driver;
};

}  // namespace

TEST_F(ChargesSetupTest, TheEntryRulesOfEachChargeType) {
    TERVIAN_REQUIRE_ENGINE();
    db().exec("INSERT INTO Gen_Charges (Chargescode, ChargesDesc, ChargesType, Chargesnature) "
              "VALUES (0, 'NONE', 'Input', 'Both'), (7, 'DRESSING', 'Fixed', 'OP')");
    const QString saved = "Data Saved Successfully";
    // Refused cases leave the three stored values out, which makes them null pointers; the loop
    // must move on before it compares them.
    const struct {
        const char *desc, *type, *amount, *min, *max;
        QString message;
        const char *storedAmount, *storedMin, *storedMax;
    } cases[] = {
        {"", "Fixed", "10", "", "", "Charges desc should not be blank"},
        {"X-RAY & SCAN", "Fixed", "10", "", "", "Charges desc should not contain invalid characters: &"},
        {"ECG (12 LEAD)", "Fixed", "10", "", "", "Charges desc should not contain invalid characters: ( )"},
        {"  dressing ", "Fixed", "10", "", "", "Charges desc already exists"},
        {"CONSULT", "Fixed", "0", "", "", "Enter valid charges amount "},
        {"CONSULT", "Hourly", "-5", "", "", "Enter valid charges amount "},
        {"XRAY", "Range", "", "-1", "500", "Enter valid minimum amount "},
        {"XRAY", "Range", "", "0", "0", "Enter valid maximum amount "},
        {"XRAY", "Range", "", "600", "500", " Maximum Range is Less Than Minimum Range"},
        {"NONE", "Input", "0", "", "", saved, "0.00", "0.00", "0.00"},  // the code-0 row is not a duplicate
        {"CONSULT, OPD-1.", "Fixed", "150.5", "9", "9", saved, "150.50", "0.00", "0.00"},
        {"LAB INPUT", "Input", "-20", "", "", saved, "-20.00", "0.00", "0.00"},
        {"XRAY", "Range", "77", "0", "500", saved, "0.00", "0.00", "500.00"},
    };
    for (const auto& c : cases) {
        const QStringList shown = enter(c.desc, c.type, c.amount, c.min, c.max);
        // value(0) gives an empty string when no message was shown, so a silent save fails the
        // comparison instead of reading past the end of the list.
        EXPECT_EQ(shown.value(0), c.message) << c.desc << " " << c.type;
        if (c.message != saved)
            continue;
        // Leaving out code 0 makes the NONE case read the row just saved, not the seeded one of
        // the same name.
        QSqlQuery row = db().exec("SELECT ChargesType, ChargesAmount, MinRange, MaxRange, Shift, Shiftday, Createdby "
                                  "FROM Gen_Charges WHERE ChargesDesc = ? AND Chargescode <> 0",
                                  {QString(c.desc).trimmed()});
        ASSERT_TRUE(row.next()) << c.desc;
        EXPECT_EQ(row.value(0).toString(), c.type);
        // Going through Money compares with two decimals, so the entered 150.5 is expected as
        // "150.50". Amounts that do not belong to the type are stored as zero: the 77 entered with
        // a Range, the 9 and 9 with a Fixed charge.
        EXPECT_EQ(db::Money::fromVariant(row.value(1)).toString(), c.storedAmount) << c.desc;
        EXPECT_EQ(db::Money::fromVariant(row.value(2)).toString(), c.storedMin) << c.desc;
        EXPECT_EQ(db::Money::fromVariant(row.value(3)).toString(), c.storedMax) << c.desc;
        EXPECT_EQ(row.value(4).toInt(), 1);
        EXPECT_EQ(row.value(5).toDate(), QDate::currentDate());
        EXPECT_EQ(row.value(6).toInt(), 1);
    }
    // Two seeded rows and the four saved cases make six; a refused case that still wrote a row
    // would show here.
    EXPECT_EQ(charges(), 6);
}

TEST_F(ChargesSetupTest, CodesRunOverTheWholeTableAndADeletedCodeIsNeverGivenAgain) {
    TERVIAN_REQUIRE_ENGINE();
    ASSERT_EQ(enter("CONSULTATION", "Fixed", "300", "", ""), QStringList{"Data Saved Successfully"});
    ASSERT_EQ(enter("NEBULISATION", "Hourly", "10.5", "", ""), QStringList{"Data Saved Successfully"});
    EXPECT_EQ(db().scalar("SELECT MAX(Chargescode) FROM Gen_Charges").toInt(), 2);

    // Shown from the list: the stored layout, then deleted.
    auto& list = driver->find<QTreeWidget>("lvwSearch");
    ASSERT_EQ(list.topLevelItemCount(), 2);
    // The second item is NEBULISATION with code 2; Enter on the focused list loads it into the
    // fields.
    list.setCurrentItem(list.topLevelItem(1));
    list.setFocus();
    driver->press(Qt::Key_Return);
    EXPECT_EQ(driver->text("txtcode"), "2");
    EXPECT_EQ(driver->text("txtAmount"), "10.5") << "as stored, no decimals added";
    EXPECT_EQ(driver->text("btnSave"), "&Update");
    messages.clear();
    messages.answer(Answer::Yes);
    driver->click("btnDelete");
    EXPECT_EQ(messages.texts(), (QStringList{"Are You Sure To Delete This Charges", "Data Deleted Successfully"}));
    EXPECT_EQ(charges(), 1);

    // Only code 1 is left in the table, so the highest code plus one would give 2 again. The
    // expected 3 shows that the deleted code is remembered.
    ASSERT_EQ(enter("ECG", "Input", "0", "", ""), QStringList{"Data Saved Successfully"});
    EXPECT_EQ(db().scalar("SELECT Chargescode FROM Gen_Charges WHERE ChargesDesc = 'ECG'").toInt(), 3)
        << "code 2 may still stand on printed bills";
}

TEST_F(ChargesSetupTest, TheTypeLaysOutTheAmountsAndEnterOnTheNatureKeepsIt) {
    TERVIAN_REQUIRE_ENGINE();
    auto& cboType = driver->find<QComboBox>("cboType");
    EXPECT_EQ(cboType.currentText(), "Input");
    EXPECT_EQ(driver->text("cboNature"), "Both");
    cboType.setCurrentText("Range");
    emit cboType.activated(cboType.currentIndex());
    // isHidden() tells whether the field itself was hidden, whereas isVisible() is also false
    // while the window is not shown.
    EXPECT_TRUE(driver->find<QLineEdit>("txtAmount").isHidden());
    EXPECT_FALSE(driver->find<QLineEdit>("txtMaxval").isHidden());
    EXPECT_EQ(driver->text("lblAmount"), "Min Range");
    // Leaving the maximum below the minimum empties it.
    driver->find<QLineEdit>("txtMinval").setText("600");
    driver->type("txtMaxval", "500");
    messages.clear();
    // Moving the focus away sets off the check: 500 is below the minimum of 600, so the message
    // appears and the box is emptied.
    driver->focus("cboNature");
    EXPECT_EQ(messages.texts(), QStringList{" Maximum Range is Less Than Minimum Range"});
    EXPECT_EQ(driver->text("txtMaxval"), "");

    auto& nature = driver->find<QComboBox>("cboNature");
    nature.setCurrentText("OP");
    nature.setFocus();
    // Lets pending focus events be handled before Enter is pressed.
    QApplication::processEvents();
    driver->press(Qt::Key_Return);
    EXPECT_EQ(nature.currentText(), "OP") << "Enter moves on without changing the choice";

    // A charge that a bill line names cannot go.
    ASSERT_EQ(enter("X RAY", "Range", "", "100", "500", "OP"), QStringList{"Data Saved Successfully"});
    db().exec("INSERT INTO OP_Billing (CompanyCode, Yearcode, Billno) VALUES (1, 1, 1)");
    // The bill line names charge 1, the code the X RAY charge gets as the first one saved in this
    // test.
    db().exec("INSERT INTO OP_Billingdtl (Companycode, Yearcode, Billno, Sno, Chargescode) VALUES (1, 1, 1, 1, 1)");
    auto& list = driver->find<QTreeWidget>("lvwSearch");
    list.setCurrentItem(list.topLevelItem(0));
    list.setFocus();
    driver->press(Qt::Key_Return);
    // A charge loaded from the list gets this caption, while choosing the type by hand gives "Min
    // Range".
    EXPECT_EQ(driver->text("lblAmount"), "Min. range");
    messages.clear();
    messages.answer(Answer::Yes);
    driver->click("btnDelete");
    EXPECT_EQ(messages.last().text,
              "Cannot Remove This Informations . Because It Contains One or More Of Your Enteries");
    EXPECT_EQ(charges(), 1);
}
