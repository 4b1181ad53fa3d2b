// The charge bill window driven by its controls: the admission by code, service lines
// priced by their type, the save with its journal, the bill shown again, changed and
// removed, and the insurance program's charges.
#include "programs/ip/charges/frmIPChargesEntry.h"
#include "AccountsFixture.h"

#include "kit/forms/EntryGrid.h"
#include "runtime/ProgramShell.h"
#include "shared/accounts/StayAccount.h"
#include "testing/FormDriver.h"
#include "testing/OneColumnSearch.h"
#include "testing/ScriptedMessages.h"
#include "testing/SearchWizard.h"
#include "testing/TestMain.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace tervian;
using namespace tervian::ip;
using db::Money;
using tervian::testing::FormDriver;
using Answer = ui::Messages::Answer;

namespace {

// Every test gets its own form and a driver that types and clicks on it. The handler in modals
// answers the dialogs a key press opens, so it has to be set before that key is sent.
class frmIPChargesEntryTest : public ip::testing::AccountsTest {
protected:
    // When the base set-up skips the test, the form and driver stay null, so nothing here may run
    // past that point. InsuranceMode is shared by the whole process and is set before the form is
    // built.
    void SetUp() override {
        AccountsTest::SetUp();
        if (IsSkipped())
            return;
        runtime::programState().InsuranceMode = false;
        form = std::make_unique<frmIPChargesEntry>();
        form->setConfirmClose(false);
        driver = std::make_unique<FormDriver>(*form);
    }
    // The driver works on the form, so it goes first. The mode is put back because a test may have
    // left it on, and the next one would otherwise start in the insurance program.
    void TearDown() override {
        driver.reset();
        form.reset();
        runtime::programState().InsuranceMode = false;
        AccountsTest::TearDown();
    }
    ui::EntryGrid& grid() { return driver->find<ui::EntryGrid>("sprDetails"); }

    // Only arms the handler; the dialog is opened by a later key press, so a list passed in must
    // still be alive then. The row is matched on its first column, while the second column's texts
    // are gathered into the list. If no row matches, Enter is still pressed on whatever row was
    // current.
    void pickInSearch(const QString& code, QStringList* listed = nullptr) {
        modals.setHandler([code, listed](QDialog& window) {
            FormDriver dialog(window);
            auto& list = dialog.find<QTreeWidget>("lstSearch");
            for (int i = 0; i < list.topLevelItemCount(); ++i) {
                if (listed)
                    *listed << list.topLevelItem(i)->text(1);
                // The loop runs on after a match so that the gathered list holds every row
                // offered.
                if (list.topLevelItem(i)->text(0) == code)
                    list.setCurrentItem(list.topLevelItem(i));
            }
            list.setFocus();
            dialog.press(Qt::Key_Return);
            return window.result();
        });
    }
    // The search wizard accepts the row whose first column is given.
    void pickInWizard(const QString& first) { modals.setHandler(tervian::testing::wizardPicking(first)); }
    void choosePatient(const QString& code) {
        driver->type("txtcode", code);
        driver->press(Qt::Key_Return);
        QApplication::processEvents();
    }
    // The focused widget is asked for again before each character: if the first key opens an
    // editor in the cell, the rest of the text goes into that editor.
    void typeInCell(int row, int column, const QString& text) {
        grid().moveTo(row, column);
        QApplication::processEvents();
        for (const QChar c : text)
            QTest::keyClicks(driver->focused(), QString(c));
        QApplication::processEvents();
    }
    // The value is typed in whichever column the cursor stands on after the pick, and that depends
    // on the service: 2.5 for code 1 is a count of units, 99.99 for code 4 is an amount.
    void addLine(int row, const QString& code, const QString& value) {
        pickInSearch(code);
        grid().moveTo(row, ChargeColumn::Service);
        driver->press(Qt::Key_Return);
        typeInCell(row, grid().currentColumn(), value);
        driver->press(Qt::Key_Return);
    }
    // Types in a given cell of a row, without the pick that addLine makes first, so it can correct
    // a line that already has its service.
    void enterIn(int row, int column, const QString& value) {
        typeInCell(row, column, value);
        driver->press(Qt::Key_Return);
    }

    tervian::testing::ScriptedModals modals;
    std::unique_ptr<frmIPChargesEntry> form;
    // Declared after the form, so it is also destroyed before it.
    std::unique_ptr<FormDriver> driver;
};

// A service typed in its cell and Enter: the list opens on what was typed (here the
// second of the stay's services), and Enter there takes it.
TEST_F(frmIPChargesEntryTest, TheServiceListOpensOnWhatWasTypedInTheCell) {
    TERVIAN_REQUIRE_ENGINE();
    choosePatient("21");
    tervian::testing::SearchAsOpened seen;
    modals.setHandler(tervian::testing::takingWhatTheSearchOpensOn(seen));
    // Three letters are enough to narrow the list to one service; the handler records both the
    // typed text and the rows in seen before it takes the row.
    typeInCell(0, ChargeColumn::Service, "OXY");
    driver->press(Qt::Key_Return);
    EXPECT_EQ(seen.typed, "OXY");
    EXPECT_EQ(seen.listed, QStringList{"OXYGEN"});
    EXPECT_EQ(grid().text(0, ChargeColumn::Service), "OXYGEN");
    EXPECT_EQ(grid().currentColumn(), ChargeColumn::Nos) << "on to its hours";
}

TEST_F(frmIPChargesEntryTest, LinesArePricedByTheirTypeAndTheBillSavesWithItsJournal) {
    TERVIAN_REQUIRE_ENGINE();
    form->show();
    EXPECT_EQ(driver->text("txtBillno"), "1");
    EXPECT_FALSE(driver->find<QLineEdit>("txtInsCompany").isVisible());
    // A code without a stay gives a message and no bill. The messages pile up in the recorder, so
    // they are cleared before the next expectation.
    choosePatient("22");  // not admitted
    EXPECT_EQ(messages.texts(), QStringList{"Patient not found"});
    messages.clear();
    choosePatient("21");
    EXPECT_EQ(driver->text("txtBillno"), "1") << "the number stays once the patient is picked";
    EXPECT_EQ(driver->text("txtname"), "ASHA");
    EXPECT_EQ(driver->text("txtIPno"), "1/2024-25");
    EXPECT_EQ(driver->text("txtDoctor"), "DR. RAO");

    addLine(0, "1", "2.5");  // fixed 100 × 2.5
    EXPECT_EQ(grid().text(0, ChargeColumn::Amount), "250.00");
    addLine(1, "2", "1");  // hourly 10.50, then the same again
    addLine(2, "2", "1");
    // 250.00 + 10.50 + 10.50 = 271.00: the same service on two rows is charged twice, not merged.
    EXPECT_EQ(driver->text("txtTotalamt"), "271.00");
    // 99.99 lies just under the lower limit and leaves the cell empty; 500 below is the upper
    // limit itself and is accepted, so the range includes its ends.
    addLine(3, "4", "99.99");  // range 100 to 500
    EXPECT_EQ(messages.texts(), QStringList{"Amount entered is not within the range. The Range is between 100to500"});
    EXPECT_EQ(grid().text(3, ChargeColumn::Amount), "");
    enterIn(3, ChargeColumn::Amount, "500");
    messages.clear();
    enterIn(0, ChargeColumn::Amount, "40");  // an amount on a fixed line is refused
    EXPECT_EQ(messages.texts(), QStringList{"Selected type is FIXED, So Please use Nos./Hourly column"});
    // Entering the count again brings the fixed line back to 250.00 after the refused amount,
    // which the total below relies on.
    enterIn(0, ChargeColumn::Nos, "2.5");
    // A row with an amount but no service counts nowhere.
    grid().setText(6, ChargeColumn::Amount, "99");
    // The cell was filled from code and not by typing, so the total is worked out by a direct
    // call: 250.00 + 10.50 + 10.50 + 500.00 = 771.00, with the 99 of row 6 left out.
    form->fnCalcTotal();
    EXPECT_EQ(driver->text("txtTotalamt"), "771.00");

    messages.clear();
    // The answers are queued in the order the questions come, before F10, because the boxes open
    // while the key is being handled.
    messages.answer(Answer::Ok);
    messages.answer(Answer::No);  // no print
    driver->press(Qt::Key_F10);
    EXPECT_EQ(messages.texts(), (QStringList{"Data Saved Successfully", "Do You Want Print"}));
    EXPECT_EQ(Money::fromVariant(db().scalar("SELECT TotalAmt FROM IP_Charges WHERE Billno = 1")).toString(), "771.00");
    // Four lines are stored: the row with an amount but no service is not saved either.
    EXPECT_EQ(count("SELECT COUNT(*) FROM IP_Chargesdtl WHERE Billno = 1"), 4);
    const qint32 vchNo = db().scalar("SELECT Vchno FROM IP_Charges WHERE Billno = 1").toInt();
    // The journal balances: one debit on the patient's side and one credit on account 14, each for
    // the whole bill.
    EXPECT_EQ(voucherLines(vchNo), (QStringList{QString("%1 Dr. 771.00 0.00").arg(ledger), "14 Cr. 0.00 771.00"}));
    EXPECT_EQ(driver->text("txtname"), "") << "a new bill follows";
    // The opening is recorded without a reference, every other action with 0.
    EXPECT_EQ(db().scalar("SELECT RefNumber FROM USERACTIONS WHERE FormName = 'frmIPChargesEntry' AND UserAction = 1")
                  .toString(),
              "");
    EXPECT_EQ(db().scalar("SELECT RefNumber FROM USERACTIONS WHERE FormName = 'frmIPChargesEntry' AND UserAction = 2")
                  .toString(),
              "0");
    EXPECT_EQ(driver->text("txtBillno"), "2");
}

// The charges master reprices a service while the bill is on the screen: the save is
// refused in words, nothing is kept and the entry stays for another try.
TEST_F(frmIPChargesEntryTest, AServiceRepricedWhileOnTheBillIsToldAtTheSave) {
    TERVIAN_REQUIRE_ENGINE();
    form->show();
    choosePatient("21");
    addLine(0, "1", "2");  // fixed 100 × 2
    // The price is changed straight in the table, behind the form, so the line on the screen still
    // carries 100 while the master says 120.
    db().exec("UPDATE Gen_Charges SET ChargesAmount = 120 WHERE Chargescode = 1");
    messages.clear();
    messages.answer(Answer::Ok);
    driver->press(Qt::Key_F10);
    EXPECT_EQ(messages.texts(), QStringList{"DRESSING changed meanwhile: pick it again"});
    EXPECT_EQ(count("SELECT COUNT(*) FROM IP_Charges"), 0);
    // The line keeps its old 2 × 100 = 200.00; the refused save neither reprices it nor clears it.
    EXPECT_EQ(grid().text(0, ChargeColumn::Amount), "200.00");
}

// Follows one bill through its life: saved, found by the search, given a second line, refused
// removal while a final bill exists, then removed. Each step works on what the one before left in
// the tables.
TEST_F(frmIPChargesEntryTest, AShownBillIsChangedAndRemovedWithItsVoucher) {
    TERVIAN_REQUIRE_ENGINE();
    form->show();
    choosePatient("21");
    addLine(0, "3", "75.25");
    messages.answer(Answer::Ok);
    messages.answer(Answer::No);
    driver->press(Qt::Key_F10);

    pickInWizard("1");
    driver->click("btnSearch");
    // Picking a bill in the search switches the form to mode C, in which F10 asks for an update
    // instead of saving a new bill.
    EXPECT_EQ(form->mode(), "C");
    EXPECT_EQ(driver->text("txtTotalamt"), "75.25");
    EXPECT_EQ(grid().text(0, ChargeColumn::Service), "PROCEDURE");
    // Row 0 holds the line just loaded, so the new one goes in row 1.
    addLine(1, "1", "2");
    messages.clear();
    messages.answer(Answer::Yes);  // "Update   (Y/N)"
    messages.answer(Answer::Ok);
    driver->press(Qt::Key_F10);
    EXPECT_EQ(messages.texts(), (QStringList{"Update   (Y/N)", "Data Updated Successfully"}));
    // 75.25 + 2 × 100 = 275.25, under voucher number 1 as before: the change rewrites the bill's
    // voucher and leaves no second pair of lines in it.
    EXPECT_EQ(voucherLines(1), (QStringList{QString("%1 Dr. 275.25 0.00").arg(ledger), "14 Cr. 0.00 275.25"}));

    // Once the final bill is made the bill stays as it is.
    finalBill(ipNo);
    pickInWizard("1");
    driver->click("btnSearch");
    messages.clear();
    driver->click("btnDelete");
    EXPECT_EQ(messages.texts(), QStringList{accounts::StayAccounts::FinalBillMade});
    // With the final bill gone the same click succeeds. The bill is not searched for again, so the
    // refusal must have left it on the screen.
    db().exec("DELETE FROM IP_FinalBill");

    messages.clear();
    messages.answer(Answer::Yes);
    messages.answer(Answer::Ok);
    driver->click("btnDelete");
    EXPECT_EQ(messages.texts(), (QStringList{"Are you Sure To Delete this IP Charges Entry", "Data Deleted Successfully"}));
    // Header, lines and both voucher tables must be empty, so that no journal outlives its bill.
    for (const char* table : {"IP_Charges", "IP_Chargesdtl", "Acc_Voucher", "Acc_Voucherdtl"})
        EXPECT_EQ(count(QString("SELECT COUNT(*) FROM ") + table), 0) << table;
}

TEST_F(frmIPChargesEntryTest, TheInsuranceProgramPricesFromTheCompanysCategory) {
    TERVIAN_REQUIRE_ENGINE();
    db().exec("INSERT INTO Ins_CmpCategory (Categorycode, CategoryDesc) VALUES (1, 'GOLD'), (2, 'SILVER')");
    db().exec("INSERT INTO Ins_Company (InsCmpcode, InsCmpname, Categorycode) VALUES (3, 'STAR HEALTH', 1)");
    // Two fixed charges that differ in category and price: only the first belongs to the company's
    // category 1, so the second shows up if the filter fails.
    db().exec("INSERT INTO Ins_Charges (Chargescode, ChargesDesc, ChargesType, Categorycode, ChargesAmount) VALUES "
              "(1, 'GOLD DRESSING', 'Fixed', 1, 80), (2, 'SILVER DRESSING', 'Fixed', 2, 60)");
    db().exec("UPDATE IP_Admission SET IsCompany = 1, InsCmpCode = 3 WHERE IPNo = ?", {ipNo});
    // The form from SetUp was built with the mode off, so the mode is switched first and a new
    // form and driver are made.
    runtime::programState().InsuranceMode = true;
    form = std::make_unique<frmIPChargesEntry>();
    form->setConfirmClose(false);
    driver = std::make_unique<FormDriver>(*form);
    form->show();
    EXPECT_TRUE(driver->find<QLineEdit>("txtInsCompany").isVisible());
    choosePatient("21");
    EXPECT_EQ(driver->text("txtInsCompany"), "STAR HEALTH");
    EXPECT_EQ(driver->text("txtCategory"), "GOLD");
    QStringList offered;
    pickInSearch("1", &offered);
    grid().moveTo(0, ChargeColumn::Service);
    driver->press(Qt::Key_Return);
    EXPECT_EQ(offered, QStringList{"GOLD DRESSING"}) << "only the category's charges";
    typeInCell(0, grid().currentColumn(), "2");
    driver->press(Qt::Key_Return);
    // 2 × 80 = 160.00; the other category's price would have given 120.00.
    EXPECT_EQ(driver->text("txtTotalamt"), "160.00");
}

// A patient code typed for a stay of the other program's kind is turned away at the
// code, since this program's master does not price it (its lists show no such stay).
TEST_F(frmIPChargesEntryTest, AStayOfTheOtherProgramsKindIsTurnedAwayAtTheCode) {
    TERVIAN_REQUIRE_ENGINE();
    db().exec("UPDATE IP_Admission SET IsCompany = 1, InsCmpCode = 3 WHERE IPNo = ?", {ipNo});
    // This recorder hides the fixture's messages for the rest of the test.
    tervian::testing::ScriptedMessages messages;
    choosePatient("21");
    EXPECT_TRUE(messages.saw("This patient's stay is a company stay: its charges are entered in the insurance "
                             "program."))
        << messages.texts().join('|').toStdString();
    // An empty stay number shows that the patient was not taken over, beyond the message being
    // shown.
    EXPECT_EQ(driver->text("txtIPno"), "");
}

}  // namespace
