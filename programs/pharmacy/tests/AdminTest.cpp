/*
 * Drives the real frmAdmin against a test database, with message boxes and dialogs answered by
 * script. After Update the tests compare the rows in Phma_property, the message shown and the
 * values in loginContext(), which have to agree whether the save succeeds or fails. Colours are
 * stored as decimal text, red + 256 * green + 65536 * blue. The last test calls savePharmaOptions
 * directly, without the form.
 */
#include "programs/pharmacy/shell/AdminRecords.h"
#include "programs/pharmacy/shell/frmAdmin.h"

#include "runtime/LoginContext.h"
#include "testing/FormDriver.h"
#include "testing/ScriptedMessages.h"
#include "testing/TestDatabase.h"
#include "testing/TestMain.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QLineEdit>

using namespace tervian;
namespace tt = tervian::testing;
using runtime::loginContext;

namespace {

class PharmaAdminTest : public tt::DatabaseTest {
protected:
    void SetUp() override {
        tt::DatabaseTest::SetUp();
        // A skip in the base SetUp only returns from that function, so this one has to stop by
        // itself.
        if (IsSkipped())
            return;
        // The login context is shared by the whole program, so user and title are set anew for
        // each test.
        loginContext().UserCode = 1;
        loginContext().MsgTitle = "Pharmacy";
    }
    void option(const QString& name, const QVariant& value) {
        db().exec("INSERT INTO Phma_property (Propertyname, Propertyvalue) VALUES (?, ?)", {name, value});
    }
    // The tests take an invalid result to mean that no such row is stored.
    QVariant stored(const QString& name) {
        return db().scalar("SELECT Propertyvalue FROM Phma_property WHERE Propertyname = ?", {name});
    }
    tt::ScriptedMessages messages;
    tt::ScriptedModals modals;
};

}  // namespace

TEST_F(PharmaAdminTest, AColourThatIsNoColourShowsWhiteAndIsStoredSo) {
    // The invalid last value stands for a missing row. "0" would be black by the colour formula,
    // yet it has to show white like the others.
    for (const QVariant& value : {QVariant("0"), QVariant("-1"), QVariant("green"), QVariant()}) {
        SCOPED_TRACE(value.isValid() ? value.toString().toStdString() : "no row");
        // The round before has stored both options, so the table is emptied for the next value.
        db().exec("DELETE FROM Phma_property");
        if (value.isValid())
            option("focusin", value);
        messages.clear();
        pharma::frmAdmin form;
        EXPECT_EQ(form.focusColour(), QColor(Qt::white));
        EXPECT_EQ(tt::FormDriver(form).find<QComboBox>("cboDiscount").currentText(), "No") << "no discount row";
        tt::FormDriver(form).click("cmdUpdate");
        EXPECT_EQ(messages.texts(), QStringList{"Data Saved"});
        EXPECT_EQ(messages.last().title, "Pharmacy");
        EXPECT_EQ(messages.last().icon, ui::Messages::Icon::Information);
        const QString name = value.isValid() ? "focusin" : "FocusIn";  // found in any capitals, else inserted
        // White is 255 + 255 * 256 + 255 * 65536 = 16777215. It replaces the unusable value
        // although nobody chose a colour.
        EXPECT_EQ(stored(name).toString(), "16777215");
        EXPECT_EQ(stored("Discount").toString(), "No");
        EXPECT_EQ(loginContext().FocusIn, "16777215");
        EXPECT_FALSE(loginContext().DiscountAllowed);
    }
}

TEST_F(PharmaAdminTest, TheStoredOptionsAreShownAndTakenOverAtOnce) {
    option("FOCUSIN", "255");  // red
    option("DISCOUNT", "Yes");
    pharma::frmAdmin form;
    tt::FormDriver driver(form);
    EXPECT_EQ(form.focusColour(), QColor(255, 0, 0));
    EXPECT_EQ(driver.find<QComboBox>("cboDiscount").currentText(), "Yes");

    // A cancelled colour dialog keeps the colour; a chosen one is taken.
    modals.setHandler([](QDialog& dialog) {
        // Blue is set even though the dialog is then rejected, so the form staying red shows that
        // it goes by the result and not by the dialog's colour.
        static_cast<QColorDialog&>(dialog).setCurrentColor(QColor(0, 0, 255));
        return int(QDialog::Rejected);
    });
    driver.click("cmdShowcolor");
    EXPECT_EQ(form.focusColour(), QColor(255, 0, 0));
    modals.setHandler([](QDialog& dialog) {
        EXPECT_EQ(dialog.objectName(), "cdgAdmin");
        static_cast<QColorDialog&>(dialog).setCurrentColor(QColor(0, 0, 255));
        return int(QDialog::Accepted);
    });
    driver.click("cmdShowcolor");
    EXPECT_EQ(form.focusColour(), QColor(0, 0, 255));

    // Starts as true, so the false checked below can only come from Update.
    loginContext().DiscountAllowed = true;
    driver.find<QComboBox>("cboDiscount").setCurrentText("No");
    driver.click("cmdUpdate");
    // Blue alone is 255 * 65536 = 16711680. The lookup uses the capitals the row was inserted
    // with.
    EXPECT_EQ(stored("FOCUSIN").toString(), "16711680");
    EXPECT_EQ(stored("DISCOUNT").toString(), "No");
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM Phma_property").toInt(), 2) << "the rows keep their spelling";
    EXPECT_EQ(loginContext().FocusIn, "16711680");
    EXPECT_FALSE(loginContext().DiscountAllowed) << "switched off without a restart";
}

TEST_F(PharmaAdminTest, ARefusedSecondRowLeavesBoth) {
    option("FocusIn", "255");
    // FocusIn already has a row and is updated, while Discount needs an insert, which is refused.
    // One of the two writes could therefore succeed alone if they were not kept together.
    tt::refuseWrites(db(), "INSERT", "Phma_property", "UPPER(NEW.Propertyname) = 'DISCOUNT'");
    loginContext().FocusIn = "255";
    pharma::frmAdmin form;
    modals.setHandler([](QDialog& dialog) {
        // Green differs from the stored red, so a half-finished save would show as 65280 in the
        // row or in the login context.
        static_cast<QColorDialog&>(dialog).setCurrentColor(QColor(0, 255, 0));
        return int(QDialog::Accepted);
    });
    tt::FormDriver(form).click("cmdShowcolor");
    tt::FormDriver(form).click("cmdUpdate");
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_NE(messages.last().text, "Data Saved") << "the failure is told";
    EXPECT_EQ(stored("FocusIn").toString(), "255");
    EXPECT_FALSE(stored("Discount").isValid());
    EXPECT_EQ(loginContext().FocusIn, "255") << "the running program keeps what is stored";
}

TEST_F(PharmaAdminTest, UpdateAsksItsRight) {
    // This user starts without a FORMRIGHTS row for frmAdmin, so the first click has to be refused
    // and store nothing.
    addUser(5, "counter", "pass5", {4});
    loginContext().UserCode = 5;
    pharma::frmAdmin form;
    tt::FormDriver(form).click("cmdUpdate");
    EXPECT_EQ(messages.texts(), QStringList{"Access Deneid "});
    EXPECT_EQ(messages.last().icon, ui::Messages::Icon::Critical);
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM Phma_property").toInt(), 0);
    db().exec("INSERT INTO FORMRIGHTS (UserCode, DataFormName, DataUpdate) VALUES (5, 'frmAdmin', 1)");
    messages.clear();
    // The same open form now succeeds, which shows that the right is asked at the click and not
    // once when the form is made.
    tt::FormDriver(form).click("cmdUpdate");
    EXPECT_EQ(messages.texts(), QStringList{"Data Saved"});
}

TEST_F(PharmaAdminTest, RoundOfBillOnlyShowsItsBoxAndCloseAsksNothing) {
    pharma::frmAdmin form;
    // A child widget reports itself visible only while its window is shown, so without this the
    // checks on the amount box would prove nothing.
    form.show();
    tt::FormDriver driver(form);
    auto& amount = driver.find<QLineEdit>("TxtRoundAmt");
    EXPECT_FALSE(amount.isVisible());
    driver.click("ChkRoundOff");
    EXPECT_TRUE(amount.isVisible());
    EXPECT_TRUE(amount.isEnabled());
    driver.click("ChkRoundOff");
    EXPECT_TRUE(amount.isVisible()) << "unticking changes nothing";
    driver.click("cmdClose");
    EXPECT_FALSE(form.isVisible());
    EXPECT_TRUE(messages.shown().empty());
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM Phma_property").toInt(), 0);
}

// The records save stores both options or neither, whoever calls it.
TEST_F(PharmaAdminTest, TheRecordsSaveStoresBothOptionsOrNeither) {
    option("FocusIn", "255");
    tt::refuseWrites(db(), "INSERT", "Phma_property", "UPPER(NEW.Propertyname) = 'DISCOUNT'");
    EXPECT_ANY_THROW(pharma::savePharmaOptions({"65280", "Yes"}));
    EXPECT_EQ(stored("FocusIn").toString(), "255");
    EXPECT_FALSE(stored("Discount").isValid());
    // With the refusal lifted the same call goes through, so the refused insert was what stopped
    // it before. 65280 is 255 * 256, pure green.
    tt::allowWrites(db(), "INSERT", "Phma_property");
    pharma::savePharmaOptions({"65280", "Yes"});
    EXPECT_EQ(stored("FocusIn").toString(), "65280");
    EXPECT_EQ(stored("Discount").toString(), "Yes");
}
