/*
 * Drives the invoice form through its own widgets and checks both sides of each action: what the
 * form then shows or tells, and which rows the database holds. Each test builds its own form and
 * driver, enters a patient and fills grid rows through the fixture's helpers, then saves by button
 * or key. Message texts are read back from the scripted messages, which also supply the answer a
 * deletion asks for. The steps within a test build on one another, so a later check relies on the
 * rows and form state left by the earlier ones.
 */
#include "programs/lab/invoice/frmInvoice.h"
#include "programs/lab/invoice/tests/InvoiceFixture.h"

#include "kit/forms/EntryGrid.h"
#include "shared/lab/LabRoutines.h"
#include "runtime/LoginContext.h"
#include "testing/FormDriver.h"
#include "testing/ScriptedMessages.h"
#include "testing/TestDatabase.h"
#include "testing/TestMain.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace tervian;
using namespace tervian::lab;
using db::Money;
using tervian::runtime::loginContext;
namespace tt = tervian::testing;

namespace {

class FrmInvoiceTest : public tervian::lab::testing::InvoiceTest {
protected:
    // Runs before the test body, so the flag is already set when a test constructs its form.
    void SetUp() override {
        InvoiceTest::SetUp();
        // The edition that types a new patient in full.
        labContext().StandAloneLab = true;
    }
    // Writes the cells directly, with no picking from the catalogue, so the caller must give a
    // test code that suits the name. Both rate columns get the same amount. The total is not
    // worked out here: tests that check amounts call calculateTotalValue() after the last row.
    static void line(ui::EntryGrid& grid, int row, int test, const char* name, const char* rate, int qty = 1) {
        grid.setText(row, frmInvoice::TestName, QString::fromLatin1(name));
        grid.setNumber(row, frmInvoice::Dept, 1);
        grid.setNumber(row, frmInvoice::Sample, 1);
        grid.setNumber(row, frmInvoice::Test, test);
        grid.setMoney(row, frmInvoice::Rate1, Money::fromString(QString::fromLatin1(rate)));
        grid.setMoney(row, frmInvoice::Rate, Money::fromString(QString::fromLatin1(rate)));
        grid.setNumber(row, frmInvoice::Qty, qty);
    }
    void enterPatient(tt::FormDriver& f) {
        f.find<QLineEdit>("txtpatientname").setText(QStringLiteral("Ānand"));  // typed through an input method
        f.type("txtage", "30");
        f.find<QComboBox>("cbosex").setCurrentText("Male");
        f.type("txtreferedby", "DR RAO");
    }
    // A fixture member, so it exists before the form in the test body and outlives it.
    tt::ScriptedMessages messages;
};

}  // namespace

TEST_F(FrmInvoiceTest, SavesANewInvoiceAndEditsIt) {
    frmInvoice form;
    tt::FormDriver f(form);
    EXPECT_EQ(form.mode(), masters::DocumentMode::Add);
    enterPatient(f);
    auto& grid = f.find<ui::EntryGrid>("fpsInvoiceGrid");
    line(grid, 0, 10, "Glucose", "100", 2);
    line(grid, 1, 11, "Urea", "200");
    line(grid, 2, 14, "TSH", "300");
    f.type("txtRecdAmt", "250");
    form.calculateTotalValue();
    // 2 x 100 + 1 x 200 + 1 x 300 = 700; less the 250 received, 450 is left as the balance.
    EXPECT_EQ(f.text("txtTotalAmt"), "700.00");
    EXPECT_EQ(f.text("txtbalance"), "450.00");
    f.click("btnSave");
    EXPECT_TRUE(messages.saw("Data Saved Successfully"));
    EXPECT_EQ(form.mode(), masters::DocumentMode::Add);
    EXPECT_EQ(f.text("txtpatientname"), "");
    // The next invoice starts clean: the last one's payment and amounts do not stay.
    for (const char* box : {"txtRecdAmt", "txtTotalAmt", "txtNetAmt", "txtbalance", "txtconcession"})
        EXPECT_EQ(f.text(box), "") << box;
    EXPECT_EQ(f.find<QComboBox>("cboBillType").currentText(), "Cash");
    // Bill type and card number are changed without saving, so the checks below show that btnNew
    // alone resets them.
    f.find<QComboBox>("cboBillType").setCurrentText("Credit");
    f.find<QLineEdit>("txtcardNo").setText("4111");
    f.click("btnNew");
    EXPECT_EQ(f.find<QComboBox>("cboBillType").currentText(), "Cash");
    EXPECT_EQ(f.text("txtcardNo"), "");
    EXPECT_FALSE(f.find<QLineEdit>("txtRecdAmt").isReadOnly()) << "a cash bill takes its amount";
    EXPECT_EQ(db().scalar("SELECT PatientName FROM LABInvoice WHERE InvoiceNo = 1").toString(), QStringLiteral("Ānand"));
    // The stored due is the balance shown before the save: 450.00 is 45000 paise.
    EXPECT_EQ(Money::fromVariant(db().scalar("SELECT DueAmount FROM LABInvoice WHERE InvoiceNo = 1")),
              Money::fromPaise(45000));

    // Loads the saved invoice into the same form, with its three lines in rows 0 to 2. The edits
    // below address rows by that position, so a failed load must end the test here.
    ASSERT_TRUE(form.showInvoice(1));
    EXPECT_EQ(form.mode(), masters::DocumentMode::Change);
    EXPECT_EQ(f.find<QPushButton>("btnSave").text(), "&Update");
    // Row 1 is flagged as removed and its Rate1 set to zero, but the row stays in the grid. The
    // new rows therefore go in at 3 and 4.
    grid.setNumber(1, frmInvoice::Removed, 1);
    grid.setMoney(1, frmInvoice::Rate1, Money());
    line(grid, 3, 11, "Urea", "200");
    line(grid, 4, 14, "TSH", "300");
    form.calculateTotalValue();
    f.click("btnSave");
    EXPECT_EQ(messages.last().text, "Data Updated Successfully");
    QSqlQuery l = db().exec("SELECT Invoice_line_no, Activeflag FROM labInvoiceDtl WHERE InvoiceNo = 1 "
                            "ORDER BY Invoice_line_no");
    const int want[][2] = {{1, 1}, {2, 0}, {3, 1}, {4, 1}, {5, 1}};
    for (const auto& w : want) {
        ASSERT_TRUE(l.next());
        EXPECT_EQ(l.value(0).toInt(), w[0]);
        EXPECT_EQ(l.value(1).toInt(), w[1]) << w[0];
    }
    // A sixth row would mean the update had inserted existing lines again.
    EXPECT_FALSE(l.next());
    // The active lines give 200 + 300 + 200 + 300 = 1000.00, or 100000 paise; the removed Urea
    // adds nothing.
    EXPECT_EQ(Money::fromVariant(db().scalar("SELECT TotalAmount FROM LABInvoice WHERE InvoiceNo = 1")),
              Money::fromPaise(100000));
}

TEST_F(FrmInvoiceTest, AFailedCheckKeepsTheEntryAndDeleteIsRefusedWhileReferredTo) {
    frmInvoice form;
    tt::FormDriver f(form);
    enterPatient(f);
    f.type("txtage", "201");
    f.click("btnSave");
    EXPECT_EQ(messages.last().text, "Please Give proper Age");
    // The refused age is reset to 0, while the rest of the entry stays.
    EXPECT_EQ(f.text("txtage"), "0");
    EXPECT_EQ(f.text("txtpatientname"), QStringLiteral("Ānand"));
    f.type("txtage", "30");
    f.click("btnSave");
    EXPECT_EQ(messages.last().text, "Grid Can't be empty");
    // A name without a test code gets past the empty-grid check but does not count as a selected
    // test.
    f.find<ui::EntryGrid>("fpsInvoiceGrid").setText(0, frmInvoice::TestName, "typed, not picked");
    f.click("btnSave");
    EXPECT_EQ(messages.last().text, "Atleast one test should be selected");
    line(f.find<ui::EntryGrid>("fpsInvoiceGrid"), 0, 10, "Glucose", "100");
    f.click("btnSave");
    EXPECT_TRUE(messages.saw("Data Saved Successfully"));

    // This row refers to invoice 1, which is what makes the first deletion fail.
    db().exec("INSERT INTO LABDUEENTY (CompanyCode, Yearcode, RefLabInvoiceYearCode, EntryNo, InvoiceNo) "
              "VALUES (1, 24, 24, 1, 1)");
    ASSERT_TRUE(form.showInvoice(1));
    // The answer is set before the click, since the question comes up while the click is being
    // handled.
    messages.answer(ui::Messages::Answer::Yes);
    f.click("btnDelete");
    EXPECT_EQ(messages.last().text, integrityMessage());
    EXPECT_EQ(form.mode(), masters::DocumentMode::Change);
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM LABInvoice").toInt(), 1);

    db().exec("DELETE FROM LABDUEENTY");
    messages.answer(ui::Messages::Answer::Yes);
    f.click("btnDelete");
    EXPECT_EQ(messages.last().text, "Data Deleted Successfully");
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM LABInvoice").toInt(), 0);
    EXPECT_EQ(form.mode(), masters::DocumentMode::Add);
}

// A test removed from the catalogue while the grid holds it used to make F10 tell
// "UnHandled Error Occured / FOREIGN KEY constraint failed". The save names the test,
// stores nothing and keeps the entry.
TEST_F(FrmInvoiceTest, ATestRemovedFromTheCatalogueMeanwhileIsToldByNameAndNothingIsStored) {
    frmInvoice form;
    tt::FormDriver f(form);
    enterPatient(f);
    auto& grid = f.find<ui::EntryGrid>("fpsInvoiceGrid");
    line(grid, 0, 10, "Glucose", "100");
    line(grid, 1, 14, "TSH", "300");
    form.calculateTotalValue();
    // Removed only after the grid holds code 14, so the save meets a test that existed when it was
    // entered.
    db().exec("DELETE FROM LAB_TestMaster WHERE TestCode = 14");
    f.press(Qt::Key_F10);
    // Comparing the whole list proves that this was the only message, with no success or database
    // error beside it.
    EXPECT_EQ(messages.texts(),
              QStringList{"The test TSH was removed from the catalogue meanwhile: take it off the invoice"});
    // Glucose is still in the catalogue, yet no invoice is stored for it alone.
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM LABInvoice").toInt(), 0);
    EXPECT_EQ(grid.text(1, frmInvoice::TestName), "TSH") << "the entry stays to be mended";
}
