// The running bill window: the admission by code, its lines and three totals in "Auto"
// and "Manual", and a gathering that fails showing nothing of the bill.
#include "programs/ip/billstatus/frmIPBillStatus.h"
#include "programs/ip/charges/tests/AccountsFixture.h"

#include "kit/forms/EntryGrid.h"
#include "platform/db/Money.h"
#include "programs/ip/charges/ChargeRecords.h"
#include "programs/ip/receipts/ReceiptRecords.h"
#include "testing/FormDriver.h"
#include "testing/TestMain.h"

#include <QApplication>
#include <QLineEdit>
#include <QRadioButton>
#include <gtest/gtest.h>

using namespace tervian;
using namespace tervian::ip;
using ip::testing::rupees;
using tervian::testing::FormDriver;

namespace {

// Each test drives a shown window over the admission of the accounts fixture, by typing and
// clicking. Documents are saved through the program's own procedures or changed straight in the
// tables.
class frmIPBillStatusTest : public ip::testing::AccountsTest {
protected:
    void SetUp() override {
        AccountsTest::SetUp();
        // A skip in the base SetUp returns only from the base, so it is asked for here; form and
        // driver then stay null, which the resets in TearDown accept.
        if (IsSkipped())
            return;
        form = std::make_unique<frmIPBillStatus>();
        form->setConfirmClose(false);
        // The stay's bed period opens on 05/06/2024 at 10:30, so this moment is 48 hour boundaries
        // later, which makes 2 bed days. With the real clock the expected bed charges would grow
        // from run to run.
        form->setClock([] { return QDateTime({2024, 6, 7}, {10, 45}); });
        driver = std::make_unique<FormDriver>(*form);
        form->show();
    }
    void TearDown() override {
        // The driver was made on *form and goes first; the window goes before the base fixture
        // takes down what it set up.
        driver.reset();
        form.reset();
        AccountsTest::TearDown();
    }
    void advance(const char* amount) {
        IPReceipt r;
        r.receiptDate = QDate(2024, 6, 6);
        r.patientCode = 21;
        r.amount = rupees(amount);
        r.ipNo = ipNo;
        Save_NewIPReceipt(r);
    }
    void charge(const char* amount) {
        IPCharge b;
        b.billDate = QDate(2024, 6, 6);
        b.patientCode = 21;
        b.ipNo = ipNo;
        IPChargeLine l;
        // Service 3 keeps the amount as entered. A service priced by count would come to 0 here,
        // as noOfTimes is left unset.
        l.chargesCode = 3;
        l.lineAmount = rupees(amount);
        b.lines = {l};
        Save_NewIPCharge(b);
    }
    void choosePatient(const QString& code) {
        driver->type("txtcode", code);
        driver->press(Qt::Key_Return);
        QApplication::processEvents();
    }
    QStringList totals() {
        return {driver->text("txtTotalamt"), driver->text("txtTotalReceived"), driver->text("txtBalance")};
    }
    ui::EntryGrid& grid() { return driver->find<ui::EntryGrid>("sprDetails"); }

    std::unique_ptr<frmIPBillStatus> form;
    std::unique_ptr<FormDriver> driver;
};

TEST_F(frmIPBillStatusTest, TheTotalsOfAdvancesAgainstCharges) {
    TERVIAN_REQUIRE_ENGINE();
    advance("5000");
    charge("3250.50");
    EXPECT_TRUE(driver->find<QRadioButton>("optAuto").isChecked());
    choosePatient("21");
    EXPECT_EQ(driver->text("txtIPno"), "1/2024-25");
    EXPECT_EQ(driver->text("txtWard"), "GENERAL");
    EXPECT_EQ(driver->text("txtBed"), "G1");
    // Two days in bed G1 at 675.50 a day come first.
    EXPECT_EQ(grid().text(1, 1), "Bed Charges 500/day : x 2 Days");
    // The bed gives 2 x 675.50 = 1351.00; with the bill of 3250.50 that is 4601.50, and less the
    // 5000.00 received it is -398.50, money owed to the patient.
    EXPECT_EQ(totals(), (QStringList{"4601.50", "5000.00", "-398.50"}));
    EXPECT_EQ(grid().rowCount(), 15);

    driver->find<QRadioButton>("optManual").click();
    EXPECT_EQ(totals(), (QStringList{"3250.50", "5000.00", "-1749.50"}));
    EXPECT_EQ(grid().text(0, 1), "Amount Received, Ref. Receipt no. : 1");
    EXPECT_EQ(grid().text(1, 2), "3250.50");

    db().exec("DELETE FROM IP_Chargesdtl");
    db().exec("DELETE FROM IP_Charges");
    db().exec("UPDATE IP_Receipt SET Amount = 1000");
    charge("999.50");
    // "Manual" is already chosen, so the option goes to "Auto" and back to have the changed tables
    // gathered again.
    driver->find<QRadioButton>("optAuto").click();
    driver->find<QRadioButton>("optManual").click();
    EXPECT_EQ(totals(), (QStringList{"999.50", "1000.00", "-0.50"}));
}

TEST_F(frmIPBillStatusTest, APatientNotAdmittedEmptiesTheForm) {
    TERVIAN_REQUIRE_ENGINE();
    // "Auto" would add the charges of the open bed period; without them, and with no document
    // saved, the bill is empty.
    driver->find<QRadioButton>("optManual").click();
    choosePatient("21");
    EXPECT_EQ(totals(), (QStringList{"0.00", "0.00", "0.00"}));
    EXPECT_EQ(grid().rowCount(), 15);
    choosePatient("22");
    EXPECT_EQ(messages.texts(), QStringList{"Patient not found"});
    EXPECT_EQ(driver->text("txtname"), "");
    EXPECT_EQ(driver->focused(), &driver->find<QLineEdit>("txtcode"));
}

TEST_F(frmIPBillStatusTest, AFailedGatheringShowsNoPartOfTheBill) {
    TERVIAN_REQUIRE_ENGINE();
    // The receipt comes before the pharmacy lines in the bill, so there is a line that could be
    // left on show.
    advance("5000");
    // Used to leave the lines read before the failure on show, as if they were the bill.
    db().exec("DROP TABLE Phtr_SalesReturnMaster");
    choosePatient("21");
    ASSERT_EQ(messages.texts().size(), 1);
    EXPECT_TRUE(messages.texts().front().startsWith("The charges of this admission could not be read"));
    EXPECT_EQ(grid().text(0, 1), "");
    EXPECT_EQ(totals(), (QStringList{"0.00", "0.00", "0.00"}));
    EXPECT_GE(count("SELECT COUNT(*) FROM ERRENTRY"), 1);
}

// A total beyond what can be stored used to be logged as a fault of the program and
// never told: the window showed the totals of the admission before.
TEST_F(frmIPBillStatusTest, ATotalTooLargeIsToldInWordsAndNotLogged) {
    TERVIAN_REQUIRE_ENGINE();
    advance("5000");
    // Two receipts, as it is their sum that has to pass the range while each amount can still be
    // stored.
    advance("5000");
    db().exec("UPDATE IP_Receipt SET Amount = 9999999999999.99");
    choosePatient("21");
    EXPECT_EQ(messages.texts(), QStringList{db::Money::totalTooLargeMessage()});
    EXPECT_EQ(count("SELECT COUNT(*) FROM ERRENTRY"), 0);
}

}  // namespace
