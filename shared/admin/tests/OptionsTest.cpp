/*
 * Drives the registration and pharmacy option dialogs against a test database and compares what
 * they show with what they store. A test opens a dialog, works its controls through a form driver,
 * saves with the Update button or F10, then reads the table back as text lines and checks the
 * recorded messages. The dialogs, the fixture's queries and the login context share one state, so
 * the user has to be set before a dialog opens and messages cleared before the next ones are
 * counted. Failing saves are provoked with database triggers, renamed columns or amounts that are
 * too large, and the stored rows are then compared with those from before.
 */
#include "shared/admin/FrmReg_Config.h"
#include "shared/admin/frmConfigPhy.h"

#include "platform/db/Money.h"
#include "runtime/LoginContext.h"
#include "testing/FormDriver.h"
#include "testing/ScriptedMessages.h"
#include "testing/TestDatabase.h"
#include "testing/TestMain.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>

using namespace tervian;
namespace tt = tervian::testing;
using runtime::loginContext;

namespace {

class OptionsTest : public tt::DatabaseTest {
protected:
    void SetUp() override {
        tt::DatabaseTest::SetUp();
        // A skip raised in the base SetUp only returns from that function, so without this check
        // the lines below would still run for a skipped test.
        if (IsSkipped())
            return;
        // User 1 is allowed to save; UpdateNeedsTheRight switches to another user before it opens
        // its dialogs.
        loginContext().UserCode = 1;
        loginContext().MsgTitle = "Tervian";
    }

    // Makes every write of the table fail when the row's name is the given one.
    void refuseWrites(const QString& table, const QString& column, const QString& value) {
        // An SQLite trigger handles a single event, so the loop creates two, refuse_INSERT and
        // refuse_UPDATE. RAISE(ABORT) undoes only the failing statement and leaves the transaction
        // open, so undoing the earlier writes is left to the dialog.
        if (db().engine() == db::Engine::Sqlite) {
            for (const char* when : {"INSERT", "UPDATE"})
                db().exec(QStringLiteral("CREATE TRIGGER refuse_%1 BEFORE %1 ON %2 WHEN NEW.%3 = '%4' "
                                         "BEGIN SELECT RAISE(ABORT, 'refused by the test'); END")
                              .arg(when, table, column, value));
            return;
        }
        // In PostgreSQL a trigger has to call a function, which must exist before the trigger that
        // names it. RETURN NEW lets rows with other names through unchanged.
        db().exec(QStringLiteral("CREATE FUNCTION refuse_write() RETURNS trigger AS $$ BEGIN "
                                 "IF NEW.%1 = '%2' THEN RAISE EXCEPTION 'refused by the test'; END IF; "
                                 "RETURN NEW; END $$ LANGUAGE plpgsql")
                      .arg(column.toLower(), value));
        db().exec(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT OR UPDATE ON %1 FOR EACH ROW "
                                 "EXECUTE FUNCTION refuse_write()")
                      .arg(table));
    }

    // Gives each option as "name=value/fee", for example "RegFees=1/150.50". The sort by name
    // makes the list comparable as a whole, whatever order the rows were written in.
    QStringList regConfig() {
        QStringList rows;
        QSqlQuery q = db().exec("SELECT Option_desc, Option_Value, RegistrationFees FROM Gen_RegConfig "
                                "ORDER BY Option_desc");
        while (q.next())
            rows << QStringLiteral("%1=%2/%3")
                        .arg(q.value(0).toString())
                        .arg(q.value(1).toInt())
                        .arg(db::Money::fromVariant(q.value(2)).toString());
        return rows;
    }

    // Gives each property as "name=value", sorted by name. NULL and empty text both come out as
    // "name=", so a test that must tell them apart has to ask the database directly.
    QStringList properties() {
        QStringList rows;
        QSqlQuery q = db().exec("SELECT Propertyname, Propertyvalue FROM Phma_property ORDER BY Propertyname");
        while (q.next())
            rows << q.value(0).toString() + '=' + q.value(1).toString();
        return rows;
    }

    tt::ScriptedMessages messages;
};

}  // namespace

TEST_F(OptionsTest, RegistrationOptionsAreCreatedShownAndWrittenTogether) {
    {
        admin::FrmReg_Config form;
        tt::FormDriver drive(form);
        // Nothing has been clicked yet: opening the dialog is enough for the six rows to exist
        // with these defaults.
        EXPECT_EQ(regConfig(), QStringList({"Barcode=0/0.00", "BloodGroup=1/0.00", "IsFree=1/0.00",
                                            "Occupation=1/0.00", "Occupation_Father=1/0.00", "RegFees=1/0.00"}));
        for (const char* box : {"ChkRegBloodGrp", "ChkPatientOccupation", "ChkFatherOccupation", "ChkFree", "ChkFees"})
            EXPECT_TRUE(drive.find<QCheckBox>(box).isChecked()) << box;
        EXPECT_FALSE(drive.find<QCheckBox>("chkBarcode").isChecked());
        EXPECT_TRUE(drive.find<QLineEdit>("txtRegistrationFees").isVisible());
        EXPECT_EQ(drive.text("txtRegistrationFees"), "0.00");

        drive.find<QCheckBox>("ChkFree").setChecked(false);
        drive.find<QCheckBox>("chkBarcode").setChecked(true);
        // The number at the start is taken and the words after it are dropped, so "150.5 rupees"
        // is stored as 150.50.
        drive.type("txtRegistrationFees", "150.5 rupees");
        drive.press(Qt::Key_F10);
        EXPECT_EQ(messages.texts(), QStringList{"Updates complete"});
        EXPECT_EQ(regConfig(), QStringList({"Barcode=1/0.00", "BloodGroup=1/0.00", "IsFree=0/0.00",
                                            "Occupation=1/0.00", "Occupation_Father=1/0.00", "RegFees=1/150.50"}));
    }
    {
        // Reopened: the stored fee shows; a fee without a number stores 0, unticked hides the box.
        admin::FrmReg_Config form;
        tt::FormDriver drive(form);
        EXPECT_EQ(drive.text("txtRegistrationFees"), "150.50");
        EXPECT_FALSE(drive.find<QCheckBox>("ChkFree").isChecked());
        // The box was loaded ticked, so this click unticks it, which hides the fee field and sets
        // its text to "0".
        drive.click("ChkFees");
        EXPECT_FALSE(drive.find<QLineEdit>("txtRegistrationFees").isVisible());
        EXPECT_EQ(drive.text("txtRegistrationFees"), "0");
        // Puts a fee on another option behind the open dialog's back, so the check below can only
        // pass if the update writes that row's fee too.
        db().exec("UPDATE Gen_RegConfig SET RegistrationFees = 12 WHERE Option_desc = 'Barcode'");
        drive.click("cmdUpdate");
        EXPECT_TRUE(regConfig().contains("RegFees=0/0.00"));
        EXPECT_TRUE(regConfig().contains("Barcode=1/0.00")) << "other options' fees are set to 0";
    }
    // A failure part-way stores nothing at all and says so.
    refuseWrites("Gen_RegConfig", "Option_desc", "Barcode");
    // Taken while all six options still hold the last saved values. BloodGroup is then changed as
    // well, so an update that kept the rows written before the refused Barcode row would differ
    // from this list.
    const QStringList before = regConfig();
    messages.clear();
    admin::FrmReg_Config form;
    tt::FormDriver drive(form);
    drive.find<QCheckBox>("ChkRegBloodGrp").setChecked(false);
    drive.click("cmdUpdate");
    EXPECT_EQ(regConfig(), before);
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_TRUE(messages.last().text.startsWith("UnHandled Error Occured")) << messages.last().text.toStdString();
}

TEST_F(OptionsTest, UpdateNeedsTheRight) {
    addUser(5, "clerk", "pass5", {3});
    loginContext().UserCode = 5;
    admin::FrmReg_Config reg;
    // Read after the dialog has opened, because opening it may itself create the option rows.
    const QStringList before = regConfig();
    tt::FormDriver(reg).click("cmdUpdate");
    EXPECT_EQ(messages.texts(), QStringList{"Access Deneid "});
    EXPECT_EQ(messages.last().title, "Registration Configuration");
    EXPECT_EQ(regConfig(), before);

    messages.clear();
    admin::frmConfigPhy phy;
    tt::FormDriver(phy).click("cmdUpdate");
    EXPECT_EQ(messages.texts(), QStringList{"Access Deneid "});
    // Opening the pharmacy dialog writes no properties, unlike the registration one, so the table
    // must still be empty here.
    EXPECT_TRUE(properties().isEmpty());
}

TEST_F(OptionsTest, PharmacyOptionsLoadAndStore) {
    {
        admin::frmConfigPhy form;
        tt::FormDriver drive(form);
        // With no stored row the colour falls back to this number, and the first save writes it
        // out as FocusIn.
        EXPECT_EQ(form.focusColourNumber(), "16777215");
        drive.click("cmdUpdate");
        EXPECT_EQ(messages.texts(), QStringList{"Data Updated Successfully"});
        EXPECT_EQ(messages.last().title, "Tervian");
        EXPECT_EQ(properties(),
                  QStringList({"Default Patient type=", "Discount=No", "FocusIn=16777215", "Patient type="}));
    }
    {
        admin::frmConfigPhy form;
        tt::FormDriver drive(form);
        drive.find<QCheckBox>("ChkDiscount").setChecked(true);
        drive.find<QCheckBox>("chkIP").setChecked(true);
        drive.find<QCheckBox>("chkOP").setChecked(true);
        // Each ticked type is stored with a comma after it, so IP and OP give "IP,OP,", while the
        // radio button supplies the single default "OP".
        drive.find<QRadioButton>("optOP").setChecked(true);
        drive.press(Qt::Key_F10);
        EXPECT_EQ(properties(),
                  QStringList({"Default Patient type=OP", "Discount=Yes", "FocusIn=16777215", "Patient type=IP,OP,"}));
        // Saving also updates the login context, so the running program sees the new discount
        // setting without a new login.
        EXPECT_TRUE(loginContext().DiscountAllowed);
    }
    {
        admin::frmConfigPhy form;
        tt::FormDriver drive(form);
        EXPECT_TRUE(drive.find<QCheckBox>("chkIP").isChecked());
        EXPECT_TRUE(drive.find<QCheckBox>("chkOP").isChecked());
        EXPECT_FALSE(drive.find<QCheckBox>("chkGeneral").isChecked());
        EXPECT_TRUE(drive.find<QRadioButton>("optOP").isChecked());
        // A default that is not among the types: the other rows are stored, the default stays.
        drive.find<QCheckBox>("chkOP").setChecked(false);
        // Changed together with the patient types, so the rows below show both edits stored
        // although the default was turned down.
        drive.find<QCheckBox>("ChkDiscount").setChecked(false);
        messages.clear();
        drive.click("cmdUpdate");
        EXPECT_EQ(messages.texts(),
                  QStringList{" OP - Cannot be a default option, as it is not select in patient type"});
        EXPECT_EQ(properties(),
                  QStringList({"Default Patient type=OP", "Discount=No", "FocusIn=16777215", "Patient type=IP,"}));
    }
    // Stored values as other programs may have written them.
    const struct {
        // Text that is not a number, and 0 as well, give the fallback colour; 255 is kept as it
        // is.
        const char* focus;
        // The stored value is matched with regard to case: "IP" selects its button, "ip" selects
        // none.
        const char* defaultType;
        const char* selected;  // nullptr: none
        const char* colour;
    } cases[] = {
        {"0", "general", "optGeneral", "16777215"},
        {"not a number", "ip", nullptr, "16777215"},
        {"255", "IP", "optIP", "255"},
    };
    for (const auto& c : cases) {
        // Leaves just the two rows of the current case. Those of the last one, 255 and IP, stay
        // behind for the check after the loop.
        db().exec("DELETE FROM Phma_property");
        // The names are spelled in another case than the dialog writes them, so loading has to
        // find them regardless of case.
        db().exec("INSERT INTO Phma_property (Propertyname, Propertyvalue) VALUES ('FOCUSIN', ?)", {QString(c.focus)});
        db().exec("INSERT INTO Phma_property (Propertyname, Propertyvalue) VALUES ('default patient type', ?)",
                  {QString(c.defaultType)});
        admin::frmConfigPhy form;
        tt::FormDriver drive(form);
        for (const char* option : {"optIP", "optOP", "optGeneral"})
            EXPECT_EQ(drive.find<QRadioButton>(option).isChecked(), c.selected && QString(c.selected) == option)
                << c.defaultType << " " << option;
        EXPECT_EQ(form.focusColourNumber(), c.colour) << c.focus;
    }
    // Existing rows keep their stored names.
    messages.clear();
    admin::frmConfigPhy form;
    tt::FormDriver(form).click("cmdUpdate");
    EXPECT_TRUE(properties().contains("FOCUSIN=255"));
    // The two rows from the last case are reused and the two missing ones added, which makes 4. A
    // lookup that minded case would have added a second FocusIn row.
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM Phma_property").toInt(), 4);
}

TEST_F(OptionsTest, PharmacyOptionsRollBackWhole) {
    refuseWrites("Phma_property", "Propertyname", "Patient type");
    admin::frmConfigPhy form;
    tt::FormDriver drive(form);
    drive.find<QCheckBox>("ChkDiscount").setChecked(true);
    drive.click("cmdUpdate");
    EXPECT_TRUE(properties().isEmpty()) << "a part of the update was stored";
    // The login context may change only once the save has succeeded; otherwise the session would
    // allow discounts that the database does not.
    EXPECT_FALSE(loginContext().DiscountAllowed);
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_TRUE(messages.last().text.startsWith("UnHandled Error Occured"));
}

// Used to store 100000000000000000 as -84467440737095520 and say "Updates complete".
TEST_F(OptionsTest, AFeeTooLargeToStoreIsRefusedAndNothingIsWritten) {
    admin::FrmReg_Config form;
    tt::FormDriver drive(form);
    // A second, valid change is left pending, so the comparison with the earlier rows also shows
    // that a refused fee holds back the other options.
    drive.find<QCheckBox>("ChkFree").setChecked(false);
    const QStringList before = regConfig();
    // The first amount still fits a signed 64-bit integer as a whole number but not once
    // multiplied by 100; the second does not fit at all.
    for (const char* fee : {"100000000000000000", "99999999999999999999"}) {
        SCOPED_TRACE(fee);
        drive.type("txtRegistrationFees", fee);
        messages.clear();
        drive.click("cmdUpdate");
        EXPECT_EQ(messages.texts(), QStringList{db::Money::tooLargeMessage()});
        EXPECT_EQ(regConfig(), before);
    }
    drive.type("txtRegistrationFees", "9999999999999.99");  // the largest amount, stored exactly
    messages.clear();
    drive.click("cmdUpdate");
    EXPECT_EQ(messages.texts(), QStringList{"Updates complete"});
    EXPECT_TRUE(regConfig().contains("RegFees=1/9999999999999.99")) << regConfig().join(' ').toStdString();
}

// Used to leave Update enabled, which then wrote every option as 0 or "No".
TEST_F(OptionsTest, ADialogWhoseLoadFailedCannotSave) {
    TERVIAN_REQUIRE_ENGINE();
    db().exec("INSERT INTO Phma_property (Propertyname, Propertyvalue) VALUES ('Discount', 'Yes')");
    // Renaming the columns makes the dialogs' reads fail while the rows survive. It has to happen
    // before the dialogs are constructed, since that is when they load.
    db().exec("ALTER TABLE Phma_property RENAME COLUMN Propertyvalue TO Hidden");
    db().exec("ALTER TABLE Gen_RegConfig RENAME COLUMN RegistrationFees TO Hidden");
    admin::frmConfigPhy phy;
    admin::FrmReg_Config reg;
    // The element type is spelled out because the two pointers have different types, from which
    // the list's type could not be deduced.
    for (ui::Form* form : std::initializer_list<ui::Form*>{&phy, &reg}) {
        tt::FormDriver drive(*form);
        EXPECT_FALSE(drive.find("cmdUpdate").isEnabled()) << form->objectName().toStdString();
        // F10 is a second way to save, so a disabled button alone is not enough: the key must do
        // nothing either.
        drive.press(Qt::Key_F10);
        // The key's action ends before the next window opens.
        QApplication::processEvents();
    }
    // The column needs its old name back before properties() can read it. The Discount row still
    // saying "Yes" shows that no defaults were written over it.
    db().exec("ALTER TABLE Phma_property RENAME COLUMN Hidden TO Propertyvalue");
    EXPECT_EQ(properties(), QStringList{"Discount=Yes"});
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join('|').toStdString();
}

// Used to store NULL where the options and the opening action store empty text.
TEST_F(OptionsTest, EmptyTextIsStoredAsEmptyText) {
    TERVIAN_REQUIRE_ENGINE();
    {
        admin::FrmReg_Config reg;
        admin::frmConfigPhy phy;
        tt::FormDriver(phy).click("cmdUpdate");  // no patient type, no default
    }
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM Phma_property WHERE Propertyvalue IS NULL").toInt(), 0);
    // The two empty values are the patient type and the default patient type, as nothing was
    // ticked or selected.
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM Phma_property WHERE Propertyvalue = ''").toInt(), 2);
    // One opening action for each of the two dialogs. This count also keeps the next check from
    // passing merely because the table is empty.
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM USERACTIONS WHERE UserAction = 1").toInt(), 2);
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM USERACTIONS WHERE RefNumber IS NULL").toInt(), 0);
}
