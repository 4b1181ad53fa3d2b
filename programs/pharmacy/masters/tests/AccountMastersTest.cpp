// The supplier master with its ledger accounts, and the bank master.
#include "PharmaMasterFixture.h"

#include "platform/db/DbError.h"
#include "runtime/Vouchers.h"
#include "shared/masters/MasterForm.h"
#include "testing/OtherDesk.h"
#include "testing/TestMain.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

using namespace tervian;
using namespace tervian::pharma::testing;
using Answer = ui::Messages::Answer;
using Icon = ui::Messages::Icon;

namespace {

// Provides number counters, one area with its city and state, and helpers that insert suppliers,
// accounts and banks directly. Inserting by SQL bypasses the forms, so a test can start from
// states that a save would not leave behind, such as a supplier without an account.
class AccountMasterTest : public PharmaMasterTest {
protected:
    void SetUp() override {
        PharmaMasterTest::SetUp();
        // A skip in the base SetUp returns from that function alone, so it has to be tested here
        // before the database is used.
        if (IsSkipped())
            return;
        // One counter for each form: 405 is frmSupplier::SerialFormId and 13 is the one the bank
        // test reads. Both start at 0, below the codes the tests insert, so the tests can tell
        // whether numbering looks at the table as well.
        for (int formId : {405, 13})
            db().exec("INSERT INTO Phma_Serialkey (Yearcode, Formid, Currentvalue) VALUES (24, ?, 0)", {formId});
        // State, city and area are inserted in this order because each row names the one before
        // it: area 5 is in city 4, which is in state 3.
        db().exec("INSERT INTO Gen_State (Statecode, Statename) VALUES (3, 'KERALA')");
        db().exec("INSERT INTO Gen_City (Citycode, Cityname, Telephonecode, Statecode) VALUES (4, 'KOCHI', '0484', 3)");
        db().exec("INSERT INTO Gen_Area (Areacode, Areaname, Pincode, Citycode) VALUES (5, 'EDAPPALLY', '682024', 4)");
    }
    // The account defaults to 0, which means none. The parameter is a QVariant so that a test can
    // also pass a database null. No area is set, which makes these suppliers the case of a missing
    // join partner.
    void addSupplier(int code, const QString& name, const QVariant& ledger = 0) {
        db().exec("INSERT INTO Phma_Supplier (Suppliercode, Suppliername, Contactperson, Phoneno1, Mobileno, Email, "
                  "Ledgercode) VALUES (?, ?, 'RAVI', '0484-1', '98470', 'a@b.in', ?)",
                  {code, name, ledger});
    }
    // Uses the same group and side that the supplier form gives its accounts, so an inserted
    // account looks like one the form opened.
    void addLedger(int code, const QString& name) {
        db().exec("INSERT INTO Acc_Ledger (Ledgercode, Ledgername, Groupcode, OP_Type) VALUES (?, ?, 26, 'Cr.')",
                  {code, name});
    }
    void addBank(int code, const QString& name, const QString& account, int ledger = 0) {
        db().exec("INSERT INTO Phma_Bank (Bankcode, Bankname, Accountnumber, Ledgercode) VALUES (?, ?, ?, ?)",
                  {code, name, account, ledger});
    }
    // Shows a bank through its row of the search list.
    static void displayBank(tt::FormDriver& form, const QString& code) { form.pickListed("flgSearch", code); }
    // Types the name and the contact person, the two entries a supplier cannot be saved without.
    static void fillSupplier(tt::FormDriver& form, const QString& name, const QString& contact) {
        form.type("txtname", name);
        form.type("txtContactperson", contact);
    }
};

}  // namespace

// Follows one supplier through insert, refused change, accepted change and display, then deletes
// another. The account is checked after each step that could touch it.
TEST_F(AccountMasterTest, ANewSupplierGetsItsAccountAndAChangeRenamesIt) {
    // The existing codes fix the expected ones: after supplier 41 and account 100, the new
    // supplier must get 42 and its account 101.
    addSupplier(41, "OLD", 100);
    addLedger(100, "OLD");
    // Accounts are compared with this starting count, so the test does not depend on how many the
    // database already holds.
    const int ledgers = count("SELECT COUNT(*) FROM Acc_Ledger");
    auto form = open("frmSupplier");
    ASSERT_TRUE(form);
    tt::FormDriver driver(*form);
    EXPECT_FALSE(driver.find<QWidget>("btnPreview").isEnabled());
    // Lower case with a trailing blank on purpose: the row and its account must both hold
    // "MEDLINE".
    fillSupplier(driver, "medline ", "SURESH");
    driver.type("txtPhoneno1", "0484 22-1");
    driver.type("txtEmail", "x@y.in");
    driver.find<QCheckBox>("chkDefault").setChecked(true);
    pick(driver, "cmdArea", "5");
    // City and state were never typed; they follow from area 5 through city 4 and state 3.
    EXPECT_EQ(driver.find<QLineEdit>("txtCity").text(), "KOCHI");
    EXPECT_EQ(driver.find<QLineEdit>("txtState").text(), "KERALA");
    driver.press(Qt::Key_F10);
    ASSERT_EQ(messages.last().text, "Data Saved SuccessFully");
    EXPECT_EQ(count("SELECT COUNT(*) FROM Phma_Supplier WHERE Suppliercode = 42 AND Suppliername = 'MEDLINE' "
                    "AND Areacode = 5 AND IsDefault = 1 AND Ledgercode = 101 AND Createdby = '7'"),
              1);
    // The counter jumps from 0 to 42, the code just given out, and does not merely go up by one.
    EXPECT_EQ(serial(405), 42);
    // The remarks join contact, phone, mobile and email. The mobile number was left empty, and its
    // place between the separators stays, hence the two commas with blanks between them.
    EXPECT_EQ(count("SELECT COUNT(*) FROM Acc_Ledger WHERE Ledgercode = 101 AND Ledgername = 'MEDLINE' AND Groupcode = 26 "
                    "AND OP_Type = 'Cr.' AND OP_Balance = 0 AND Activeflag = 1 "
                    "AND Remarks = 'SURESH , 0484 22-1 ,  , x@y.in'"),
              1);

    // A change renames the supplier's own account and opens none.
    display(driver, "42");
    EXPECT_EQ(driver.find<QLineEdit>("txtLedgercode").text(), "101");
    EXPECT_EQ(driver.find<QLineEdit>("txtPincode").text(), "682024");
    EXPECT_TRUE(driver.find<QWidget>("btnPreview").isEnabled());
    driver.type("txtname", "MEDLINE AGENCIES");
    // The refused save must leave the form as it was, so the test corrects the contact person and
    // saves again without displaying the supplier a second time.
    driver.type("txtContactperson", "");
    driver.press(Qt::Key_F10);
    EXPECT_EQ(messages.last().text, "Contactperson should not be blank");
    driver.type("txtContactperson", "MANI");
    driver.type("txtMobileno", "9847");
    driver.press(Qt::Key_F10);
    ASSERT_EQ(messages.last().text, "Data Updated Successfully");
    EXPECT_EQ(value("SELECT Ledgername FROM Acc_Ledger WHERE Ledgercode = 101").toString(), "MEDLINE AGENCIES");
    // The new contact and mobile number appear while the phone and email typed at the first save
    // are kept, which shows that the remarks are rebuilt from all the boxes.
    EXPECT_EQ(value("SELECT Remarks FROM Acc_Ledger WHERE Ledgercode = 101").toString(), "MANI , 0484 22-1 , 9847 , x@y.in");
    // Still one more than at the start: the change reused account 101.
    EXPECT_EQ(count("SELECT COUNT(*) FROM Acc_Ledger"), ledgers + 1);
    EXPECT_EQ(value("SELECT Modifiedby FROM Phma_Supplier WHERE Suppliercode = 42").toString(), "7");

    // A supplier without an area is shown and kept by a change; its account stays on delete.
    display(driver, "41");
    EXPECT_EQ(form->mode(), "C") << "no area row: still shown";
    messages.answer(Answer::Yes);
    driver.click("btnDelete");
    // Looks at the last two messages because earlier ones from this test are still in the list.
    EXPECT_EQ(messages.texts().mid(messages.texts().size() - 2),
              (QStringList{"Do you want to delete this Supplier", "Deleted Successfully"}));
    // Account 100 outlives its supplier, so entries booked on it would still find it.
    EXPECT_EQ(count("SELECT COUNT(*) FROM Acc_Ledger WHERE Ledgercode = 100"), 1);

    // Closing asks first.
    messages.clear();
    messages.answer(Answer::No);
    driver.press(Qt::Key_Escape);
    EXPECT_EQ(messages.texts(), QStringList{"Do you want to exit"});
    // Answering No has to leave the form open.
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(errors(), 0);
}

// Runs a table of entries through one open form. Each refused row must show its own message, put
// the focus on the box at fault and store nothing; the last row is valid and is saved.
TEST_F(AccountMasterTest, ASupplierIsRefusedByTheFirstFailingCheck) {
    // The non-zero account code keeps the repair on opening from adding an account, so the count
    // at the end reflects the saves alone. The name serves the duplicate case " acme ", which
    // differs just in case and blanks.
    addSupplier(1, "ACME", 9);
    const int ledgers = count("SELECT COUNT(*) FROM Acc_Ledger");
    struct Case {
        QString name, contact, phone1, phone2, mobile, email;
        QString message;  // empty: saved
        const char* focus;
    };
    // Rows also prove what is accepted by failing further on: "A-B, C." is a good name because the
    // complaint is about the contact person, and "1-2,3/4" is a good first phone because the
    // complaint is about the second. The saved row has to stay last, since the others expect a
    // single supplier in the table.
    const Case cases[] = {
        {"  ", "RAVI", "", "", "", "", "Supplier name should not be blank", "txtname"},
        {"A&B", "RAVI", "", "", "", "", "Supplier name should not contain invalid characters: &", "txtname"},
        {"A-B, C.", " ", "", "", "", "", "Contactperson should not be blank", "txtContactperson"},
        {"NEW", "DR (RAVI)", "", "", "", "", "Contactperson should not contain invalid characters: ( )", "txtContactperson"},
        {"NEW", "RAVI", "12a", "", "", "", "Invalid phone no: a", "txtPhoneno1"},
        {"NEW", "RAVI", "1-2,3/4", "9x", "", "", "Invalid phone no: x", "txtPhoneno2"},
        {"NEW", "RAVI", "", "", "98#", "", "Invalid mobile no: #", "txtMobileno"},
        {"NEW", "RAVI", "", "", "", "a#b@c", "Email should not contain invalid characters: #", "txtEmail"},
        {" acme ", "RAVI", "", "", "", "", "Supplier name already exists", "txtname"},
        {"NEW", "R. K", "1 2", "3-4", "5/6", "a_b@c.in", "", nullptr},
    };
    auto form = open("frmSupplier");
    ASSERT_TRUE(form);
    tt::FormDriver driver(*form);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        // All the boxes under test are set again on each round, so a bad value from the previous
        // row cannot cause the next failure.
        driver.type("txtname", c.name);
        driver.type("txtContactperson", c.contact);
        // The boxes' key filter lets only digits, "-" and blanks in; set the texts as pasted.
        driver.find<QLineEdit>("txtPhoneno1").setText(c.phone1);
        driver.find<QLineEdit>("txtPhoneno2").setText(c.phone2);
        driver.find<QLineEdit>("txtMobileno").setText(c.mobile);
        driver.type("txtEmail", c.email);
        messages.clear();
        driver.press(Qt::Key_F10);
        // Stops the test here if nothing was shown, because last() needs at least one message.
        ASSERT_FALSE(messages.shown().empty());
        if (c.message.isEmpty()) {
            EXPECT_EQ(messages.last().text, "Data Saved SuccessFully");
        } else {
            EXPECT_EQ(messages.last().text, c.message);
            EXPECT_EQ(messages.last().icon, Icon::Information);
            // Compares addresses, so it is this very box that must have the focus and not another
            // with the same content.
            EXPECT_EQ(QApplication::focusWidget(), &driver.find<QWidget>(c.focus));
            EXPECT_EQ(count("SELECT COUNT(*) FROM Phma_Supplier"), 1);
        }
    }
    EXPECT_EQ(count("SELECT COUNT(*) FROM Acc_Ledger"), ledgers + 1) << "refused saves open no account";
    EXPECT_EQ(errors(), 0);
}

// Covers the forms a missing account can take, 0 and null, beside a supplier that already has one.
// It then previews the list without a supplier on display.
TEST_F(AccountMasterTest, OpeningGivesEverySupplierWithoutAnAccountOneAndF11Previews) {
    addSupplier(1, "ONE", 0);
    // A QVariant built from a type alone is null, so the column receives a database null and not
    // 0.
    addSupplier(2, "TWO", QVariant(QMetaType(QMetaType::Int)));
    addSupplier(3, "THREE", 100);
    addLedger(100, "THREE");
    const int ledgers = count("SELECT COUNT(*) FROM Acc_Ledger");
    auto form = open("frmSupplier");
    ASSERT_TRUE(form);
    tt::FormDriver driver(*form);
    // The join finds a supplier just when its account exists and bears its name. Suppliers 1 and 2
    // match; supplier 3 does not count because its account was inserted without remarks. That
    // gives 2.
    EXPECT_EQ(count("SELECT COUNT(*) FROM Phma_Supplier s JOIN Acc_Ledger l ON l.Ledgercode = s.Ledgercode "
                    "WHERE l.Ledgername = s.Suppliername AND l.Groupcode = 26 AND l.OP_Type = 'Cr.' "
                    "AND l.Remarks = 'RAVI , 0484-1 , 98470 , a@b.in'"),
              2);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Acc_Ledger"), ledgers + 2);
    // The supplier that had an account must keep it, not receive a fresh one.
    EXPECT_EQ(value("SELECT Ledgercode FROM Phma_Supplier WHERE Suppliercode = 3").toInt(), 100);

    EXPECT_FALSE(driver.find<QWidget>("btnPreview").isEnabled());
    driver.press(Qt::Key_F11);
    EXPECT_EQ(modals.shown().count("frmReportViewer"), 1) << "F11 previews while Preview is disabled";
    // The preview is also recorded, exactly once, in the user action table.
    EXPECT_EQ(count("SELECT COUNT(*) FROM USERACTIONS WHERE FormName = 'frmSupplier' AND UserAction = 8"), 1);
    EXPECT_EQ(errors(), 0);
}

// Checks that the repair reads the supplier again once it holds the lock. If it relied on what it
// read earlier, it would open a second account and overwrite the other desk's number.
TEST_F(AccountMasterTest, TwoDesksRepairingOneSupplierOpenOneAccount) {
    addSupplier(1, "ONE", 0);
    const int ledgers = count("SELECT COUNT(*) FROM Acc_Ledger");
    // The other desk is repairing supplier 1 under the table's lock as this master opens.
    tt::OtherDesk desk(database(), {"Phma_Supplier"}, [](db::Database& other) {
        // Plays the other desk's repair: it opens account 200 and enters it on the supplier,
        // leaving nothing for this form to do.
        other.exec("INSERT INTO Acc_Ledger (Ledgercode, Ledgername, Groupcode, OP_Type) VALUES (200, 'ONE', 26, 'Cr.')");
        other.exec("UPDATE Phma_Supplier SET Ledgercode = 200 WHERE Suppliercode = 1");
    });
    auto form = open("frmSupplier");
    ASSERT_TRUE(form);
    tt::FormDriver driver(*form);
    // finish() returns the other desk's error text, so an empty string means its work went
    // through. It is checked before the counts, which would mean little otherwise.
    EXPECT_EQ(desk.finish(), "");
    EXPECT_EQ(count("SELECT COUNT(*) FROM Acc_Ledger"), ledgers + 1);
    EXPECT_EQ(value("SELECT Ledgercode FROM Phma_Supplier WHERE Suppliercode = 1").toInt(), 200);
    EXPECT_EQ(errors(), 0);
}

// Saves a new bank, then changes an older one, and checks which columns each step may touch. Both
// questions, saving and closing, are answered No at least once to see that nothing happens then.
TEST_F(AccountMasterTest, ABankIsNumberedOverTheTableAndKeepsItsLedger) {
    // Code 0 is a real row here and must be listed. The next code is taken from the highest one,
    // so 4 leads to 5.
    addBank(0, "CASH BANK", "0");
    addBank(4, "SBI", "111", 55);
    // A new bank records the shift of the login, and 2 is what the row is checked for below.
    runtime::loginContext().ShiftCode = 2;
    auto form = open("frmBank");
    ASSERT_TRUE(form);
    tt::FormDriver driver(*form);
    EXPECT_FALSE(driver.find<QWidget>("btnPreview").isVisible());
    EXPECT_EQ(driver.find<QTreeWidget>("flgSearch").topLevelItemCount(), 2) << "code 0 is listed";
    driver.type("txtName", "canara");
    driver.type("txtAccountno", " 222 ");
    driver.find<QCheckBox>("chkDefault").setChecked(true);
    pick(driver, "cmdArea", "5");
    EXPECT_EQ(driver.find<QLineEdit>("txtCity").text(), "KOCHI");
    messages.clear();
    messages.answer(Answer::No);
    driver.press(Qt::Key_F10);
    // With No as the answer, the question is the one message shown and the two inserted banks
    // remain the whole table.
    EXPECT_EQ(messages.texts(), QStringList{"Save   (Y/N)"});
    EXPECT_EQ(count("SELECT COUNT(*) FROM Phma_Bank"), 2) << "No saves nothing";
    messages.answer(Answer::Yes);
    driver.press(Qt::Key_F10);
    EXPECT_EQ(messages.last().text, "Saved Successfully");
    EXPECT_EQ(count("SELECT COUNT(*) FROM Phma_Bank WHERE Bankcode = 5 AND Bankname = 'CANARA' AND Accountnumber = '222' "
                    "AND Areacode = 5 AND IsDefault = 1 AND Createdby = 1 AND shift = 2"),
              1);
    // The counter starts at 0 and must end on the code given out, as with the suppliers.
    EXPECT_EQ(serial(13), 5);
    // The new bank's own account, where the card and cheque payments go from now on.
    const int ledger = count("SELECT Ledgercode FROM Phma_Bank WHERE Bankcode = 5");
    // A bank's account differs from a supplier's: it is in group 1 on the "Dr." side, and its
    // remarks hold the account number, "222" without the blanks typed around it.
    EXPECT_EQ(count("SELECT COUNT(*) FROM Acc_Ledger WHERE Ledgercode = ? AND Ledgername = 'CANARA' "
                    "AND Remarks = '222' AND Groupcode = 1 AND OP_Type = 'Dr.'",
                    {ledger}),
              1);
    EXPECT_EQ(runtime::Find_BankLedger(), std::optional<qint32>(ledger));

    // A change keeps the ledger, the creation and the shift, and moves the default.
    runtime::loginContext().ShiftCode = 3;
    displayBank(driver, "4");
    EXPECT_EQ(form->mode(), "C");
    driver.type("txtRemarks", "MAIN");
    driver.find<QCheckBox>("chkDefault").setChecked(true);
    messages.answer(Answer::Yes);
    driver.press(Qt::Key_F10);
    EXPECT_EQ(messages.last().text, "Updated Successfully");
    // Account 55 was put in by the test's own insert, and the change must leave that number on the
    // row.
    EXPECT_EQ(count("SELECT COUNT(*) FROM Phma_Bank WHERE Bankcode = 4 AND Remarks = 'MAIN' AND Ledgercode = 55 "
                    "AND IsDefault = 1 AND Modifiedby = 1"),
              1);
    // Bank 5 was the default until now; marking bank 4 must have taken the mark from it.
    EXPECT_EQ(count("SELECT COUNT(*) FROM Phma_Bank WHERE IsDefault = 1"), 1);
    // Bank 5 was touched when it lost the default mark, yet its shift still has to be the 2 of its
    // creation.
    EXPECT_EQ(value("SELECT shift FROM Phma_Bank WHERE Bankcode = 5").toInt(), 2);

    // No preview; closing asks its own question.
    messages.clear();
    driver.press(Qt::Key_F11);
    // A bank has no preview, so F11 must not open the viewer either.
    EXPECT_EQ(modals.shown().count("frmReportViewer"), 0);
    messages.answer(Answer::No);
    driver.press(Qt::Key_Escape);
    EXPECT_EQ(messages.texts(), QStringList{"Exit (Y/N)"});
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(errors(), 0);
}

// The bank counterpart of the supplier table: one open form, one expected message and box for each
// refused row, and a valid row at the end.
TEST_F(AccountMasterTest, ABankIsRefusedByTheFirstFailingCheck) {
    addBank(1, "SBI", "111");
    struct Case {
        QString name, account, contact, phone, email;
        QString message;  // empty: saved
        const char* focus;
    };
    // Name and account number are compared as a pair, ignoring case and outer blanks: " sbi" with
    // " 111 " is the stored bank, whereas "SBI" with "111-2_3" is a new one. The rows with "SBI"
    // and "2" repeat just the name, so they reach the later checks.
    const Case cases[] = {
        {" ", "1", "", "", "", "Bank name should not be blank", "txtName"},
        {"S&B", "1", "", "", "", "Bank name should not contain invalid characters: &", "txtName"},
        {"SBI", "  ", "", "", "", "Account number should not be blank", "txtAccountno"},
        {"SBI", "11/2", "", "", "", "Account number should not contain invalid characters: /", "txtAccountno"},
        {"SBI", "2", "A#", "", "", "Contactperson should not contain invalid characters: #", "txtContactPerson"},
        {"SBI", "2", "", "12/3", "", "Invalid phone no: /", "txtPhoneno"},
        {"SBI", "2", "", "", "a#b", "Email should not contain invalid characters: #", "txtEmail"},
        {" sbi", " 111 ", "", "", "", "Bank name with account number already exists", "txtName"},
        {"SBI", "111-2_3", "R.", "1, 2-3", "a_b@c.in", "", nullptr},
    };
    auto form = open("frmBank");
    ASSERT_TRUE(form);
    tt::FormDriver driver(*form);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        driver.type("txtName", c.name);
        driver.type("txtAccountno", c.account);
        driver.type("txtContactPerson", c.contact);
        // Set directly, as pasted text would arrive, so that the check at saving sees the "/"
        // without depending on key handling.
        driver.find<QLineEdit>("txtPhoneno").setText(c.phone);
        driver.type("txtEmail", c.email);
        messages.clear();
        // Saving a bank asks a question first, so an answer is prepared for each round, including
        // those that are refused.
        messages.answer(Answer::Yes);
        driver.press(Qt::Key_F10);
        ASSERT_FALSE(messages.shown().empty());
        if (c.message.isEmpty()) {
            EXPECT_EQ(messages.last().text, "Saved Successfully");
        } else {
            EXPECT_EQ(messages.last().text, c.message);
            EXPECT_EQ(QApplication::focusWidget(), &driver.find<QWidget>(c.focus));
            EXPECT_EQ(count("SELECT COUNT(*) FROM Phma_Bank"), 1);
        }
    }
    // Changing a bank without touching its name and number passes; its own row does not count.
    displayBank(driver, "1");
    // Bank 1 is saved under its own name and number; without leaving out its own row, the
    // duplicate check would refuse it.
    messages.answer(Answer::Yes);
    driver.press(Qt::Key_F10);
    EXPECT_EQ(messages.last().text, "Updated Successfully");
    EXPECT_EQ(errors(), 0);
}

// Makes writes to the account table fail, first for an insert and then for an update, and checks
// that the supplier's half of the save is undone with it.
TEST_F(AccountMasterTest, ASupplierWhoseAccountCannotBeWrittenIsNotSavedEither) {
    addSupplier(1, "ONE", 100);
    addLedger(100, "ONE");
    auto form = open("frmSupplier");
    ASSERT_TRUE(form);
    tt::FormDriver driver(*form);

    tt::refuseWrites(db(), "INSERT", "Acc_Ledger");
    fillSupplier(driver, "TWO", "RAVI");
    driver.press(Qt::Key_F10);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Phma_Supplier"), 1) << "no supplier without its account";
    // The counter is back at 0 too, so the failed save uses up no number.
    EXPECT_EQ(serial(405), 0);
    EXPECT_EQ(driver.find<QLineEdit>("txtname").text(), "TWO") << "the entries stay for another try";
    // Lifted before the second half, which is about a failing update and must not be disturbed by
    // the block on inserts.
    tt::allowWrites(db(), "INSERT", "Acc_Ledger");

    tt::refuseWrites(db(), "UPDATE", "Acc_Ledger");
    display(driver, "1");
    driver.type("txtname", "RENAMED");
    driver.press(Qt::Key_F10);
    // The supplier's row was valid in itself; it keeps the old name because its account could not
    // be renamed in the same transaction.
    EXPECT_EQ(value("SELECT Suppliername FROM Phma_Supplier WHERE Suppliercode = 1").toString(), "ONE")
        << "the supplier and its account change together or not at all";
    tt::allowWrites(db(), "UPDATE", "Acc_Ledger");
    // Unlike the other tests, this one expects logged errors, as both failures were provoked.
    EXPECT_GT(errors(), 0) << "the failures are logged";
}

// Used to remove a bank that cheque payments and receipts name ("Deleted Successfully"),
// which then refused every change of theirs ("Invalid bank details").
TEST_F(AccountMasterTest, ABankThatPaymentsOrReceiptsNameIsKept) {
    // Bank 4 is named by a payment and bank 6 by a receipt, so each kind of reference is tested on
    // its own. The supplier is there for the payments to name.
    addBank(4, "SBI", "111", 55);
    addBank(6, "CANARA", "222");
    addSupplier(1, "MEDS");
    db().exec("INSERT INTO Phtr_Paymentmaster (Companycode, Yearcode, Paymentno, Suppliercode, Paymode, Bankcode) "
              "VALUES (1, 24, 1, 1, 3, 4)");
    db().exec("INSERT INTO Phtr_ReceiptMaster (Companycode, Yearcode, Receiptno, Paymode, Bankcode) VALUES "
              "(1, 24, 1, 'Cheque', 6)");
    // Cash ones name no bank.
    db().exec("INSERT INTO Phtr_Paymentmaster (Companycode, Yearcode, Paymentno, Suppliercode, Paymode, Bankcode) "
              "VALUES (1, 24, 2, 1, 2, 0)");
    auto form = open("frmBank");
    ASSERT_TRUE(form);
    tt::FormDriver driver(*form);
    // Compared word for word with what the form shows, so the literal has to follow the message
    // exactly.
    const QString refusal =
        QStringLiteral("Cannot Remove This Informations . Because It Contains One or More Of Your Enteries");
    for (const char* code : {"4", "6"}) {
        displayBank(driver, code);
        messages.clear();
        messages.answer(Answer::Yes);
        driver.click("btnDelete");
        // The question still comes first and is answered Yes; the refusal follows it, and the bank
        // must still be there afterwards.
        EXPECT_EQ(messages.texts(), (QStringList{"Delete  (Y/N)", refusal})) << code;
        EXPECT_EQ(messages.last().icon, Icon::Critical);
        EXPECT_EQ(count("SELECT COUNT(*) FROM Phma_Bank WHERE Bankcode = ?", {QString(code).toInt()}), 1) << code;
    }

    // Nor may a payment or receipt be made to name a bank that is not there.
    for (const char* sql : {"UPDATE Phtr_Paymentmaster SET Bankcode = 9 WHERE Paymentno = 2",
                            "INSERT INTO Phtr_ReceiptMaster (Companycode, Yearcode, Receiptno, Paymode, Bankcode) "
                            "VALUES (1, 24, 2, 'Cheque', 9)"}) {
        try {
            db().exec(sql);
            // Reached just when the statement went through, which is the failure. The SQL runs
            // without any form, so the refusal has to come from the database itself. Bank 9 does
            // not exist, while the 0 of the cash payment above was accepted.
            ADD_FAILURE() << "stored: " << sql;
        } catch (const db::DbError& error) {
            // The kind is checked as well, so a mistake in the SQL text cannot pass for the
            // expected refusal.
            EXPECT_EQ(error.kind(), db::DbError::Kind::IntegrityViolation) << sql;
        }
    }

    // Once nothing names it, it goes.
    db().exec("UPDATE Phtr_Paymentmaster SET Bankcode = 6 WHERE Paymentno = 1");
    // Payment 1 now names bank 6, which exists, and the cash payment names 0, so nothing points to
    // bank 4 any more and the same steps as before must delete it.
    displayBank(driver, "4");
    messages.clear();
    messages.answer(Answer::Yes);
    driver.click("btnDelete");
    EXPECT_EQ(messages.texts(), (QStringList{"Delete  (Y/N)", "Deleted Successfully"}));
    EXPECT_EQ(count("SELECT COUNT(*) FROM Phma_Bank WHERE Bankcode = 4"), 0);
    EXPECT_EQ(errors(), 0);
}
