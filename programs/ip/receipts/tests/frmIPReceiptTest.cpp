// The advance receipt window driven by its controls: the admission by code, each pay
// type with and without a bank ledger, the receipt shown, changed and removed, the
// refusal after a final bill, and the text receipt handed to the text printer.
#include "programs/ip/receipts/frmIPReceipt.h"
#include "programs/ip/charges/tests/AccountsFixture.h"

#include "kit/textprint/TextOutput.h"
#include "kit/textprint/TextPreview.h"
#include "runtime/ProgramShell.h"
#include "runtime/Vouchers.h"
#include "shared/accounts/StayAccount.h"
#include "testing/LpStandIn.h"
#include "testing/FormDriver.h"
#include "testing/Golden.h"
#include "testing/SearchWizard.h"
#include "testing/TestMain.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tervian;
using namespace tervian::ip;
using db::Money;
using tervian::testing::FormDriver;
using Answer = ui::Messages::Answer;

namespace {

// Runs the real window on the accounts database, with typed keys and clicks from the driver and
// scripted answers to messages and dialogs.
class frmIPReceiptTest : public ip::testing::AccountsTest {
protected:
    void SetUp() override {
        AccountsTest::SetUp();
        // When the base setup skips the test, SetUp still runs on, so it has to leave before
        // building a window.
        if (IsSkipped())
            return;
        // Program-wide state that one of the tests below switches, so each test starts from the
        // same value.
        runtime::programState().InsuranceMode = false;
        registerIPReceiptForms();
        form = std::make_unique<frmIPReceipt>();
        form->setConfirmClose(false);
        driver = std::make_unique<FormDriver>(*form);
        form->show();
    }
    // The driver holds a reference to the form and therefore goes first. Open previews are windows
    // of their own, which deleting the form does not close.
    void TearDown() override {
        driver.reset();
        form.reset();
        tervian::testing::deleteTopLevelsOf<textprint::frmTextPreview>();
        AccountsTest::TearDown();
    }
    // Sets the answer for the wizard beforehand, since the click that opens the dialog does not
    // return until it is closed.
    void pickInWizard(const QString& first) { modals.setHandler(tervian::testing::wizardPicking(first)); }
    // Return in the code box starts the lookup, and the pending events are then worked off so that
    // the boxes are filled before the test goes on.
    void choosePatient(const QString& code) {
        driver->type("txtcode", code);
        driver->press(Qt::Key_Return);
        QApplication::processEvents();
    }
    // The patient comes first because looking up a code while adding clears the rest of the entry,
    // amount and pay type included. The cheque date is not typed, as the form has already put
    // today there.
    void enter(const QString& payType, const QString& amount) {
        choosePatient("21");
        driver->find<QComboBox>("cboPaytype").setCurrentText(payType);
        driver->type("txtAmountRec", amount);
        if (payType != "Cash") {
            driver->find<QLineEdit>("txtnumber").setText("44120");
            driver->find<QLineEdit>("txtIssuedby").setText("SBI");
        }
    }
    qint32 debitedLedger(int vchNo) {
        return db().scalar("SELECT Ledgercode FROM Acc_Voucherdtl WHERE Vchno = ? AND Sno = 1", {vchNo}).toInt();
    }

    tervian::testing::ScriptedModals modals;
    std::unique_ptr<frmIPReceipt> form;
    std::unique_ptr<FormDriver> driver;
};

TEST_F(frmIPReceiptTest, EachPayTypeDebitsCashOrTheBank) {
    TERVIAN_REQUIRE_ENGINE();
    EXPECT_EQ(driver->text("txtReceiptno"), "1");
    EXPECT_TRUE(driver->find<QLineEdit>("txtnumber").isReadOnly()) << "cash takes no cheque";

    // No bank ledger yet: the user is told and the cheque goes to cash.
    enter("Cheque/DD", "2000");
    // Answers are queued in the order the messages come: the missing bank ledger, the saved
    // notice, then No to printing.
    messages.answer(Answer::Ok);
    messages.answer(Answer::Ok);
    messages.answer(Answer::No);
    driver->press(Qt::Key_F10);
    EXPECT_EQ(messages.texts(),
              (QStringList{runtime::NoBankLedgerMessage, "Data Saved Successfully", "Do You Want Print"}));
    EXPECT_EQ(debitedLedger(1), 8);

    // From here on there is a bank ledger, so the card receipt is debited to 60 while cash stays
    // on 8, and the notice about the bank no longer appears.
    db().exec("INSERT INTO Acc_Ledger (Ledgercode, Ledgername, Groupcode) VALUES (60, 'Bank', 2)");
    for (const char* payType : {"Cash", "Credit Card"}) {
        enter(payType, "1000");
        messages.clear();
        messages.answer(Answer::Ok);
        messages.answer(Answer::No);
        driver->press(Qt::Key_F10);
        EXPECT_EQ(messages.texts(), (QStringList{"Data Saved Successfully", "Do You Want Print"})) << payType;
    }
    EXPECT_EQ(debitedLedger(2), 8);
    EXPECT_EQ(debitedLedger(3), 60);

    // A cheque without its number stops at the first missing detail.
    choosePatient("21");
    driver->find<QComboBox>("cboPaytype").setCurrentText("Cheque/DD");
    driver->type("txtAmountRec", "10");
    // With number and date both missing, only the number is reported, because the checks stop at
    // the first refusal.
    driver->find<QLineEdit>("txtdate").clear();
    messages.clear();
    driver->press(Qt::Key_F10);
    EXPECT_EQ(messages.texts(), QStringList{"Enter Cheque Number "});
    // The three receipts saved above and nothing from the refused cheque.
    EXPECT_EQ(count("SELECT COUNT(*) FROM IP_Receipt"), 3);
}

// Takes one receipt through saving, finding, changing and the final bill, after which the window
// still shows it but refuses to change or delete it.
TEST_F(frmIPReceiptTest, AShownReceiptKeepsItsStayAndIsClosedByTheFinalBill) {
    TERVIAN_REQUIRE_ENGINE();
    enter("Cash", "5000");
    messages.answer(Answer::Ok);
    messages.answer(Answer::No);
    driver->press(Qt::Key_F10);

    pickInWizard("1");
    driver->click("btnSearch");
    // Showing a found receipt has switched the form from adding to changing, so the next F10
    // updates it.
    EXPECT_EQ(form->mode(), "C");
    EXPECT_EQ(driver->text("txtAmountRec"), "5000");
    driver->type("txtAmountRec", "4500");
    messages.clear();
    // One answer is enough, as an update is not followed by the question about printing.
    messages.answer(Answer::Ok);
    driver->press(Qt::Key_F10);
    EXPECT_EQ(messages.texts(), QStringList{"Data Updated Successfully"});
    EXPECT_EQ(voucherLines(1), (QStringList{"8 Dr. 4500.00 0.00", QString("%1 Cr. 0.00 4500.00").arg(ledger)}));

    finalBill(ipNo);
    choosePatient("21");
    EXPECT_TRUE(messages.saw("Patient not found")) << "no new receipt for a billed stay";
    // The receipt of the billed stay can still be found and edited on screen; the refusal comes on
    // saving.
    pickInWizard("1");
    driver->click("btnSearch");
    driver->type("txtAmountRec", "10");
    messages.clear();
    driver->press(Qt::Key_F10);
    EXPECT_EQ(messages.texts(), QStringList{accounts::StayAccounts::FinalBillMade});
    messages.clear();
    driver->click("btnDelete");
    EXPECT_EQ(messages.texts(), QStringList{accounts::StayAccounts::FinalBillMade});
    EXPECT_EQ(Money::fromVariant(db().scalar("SELECT Amount FROM IP_Receipt")).toString(), "4500.00");
}

// A second stay is marked as a company's, so the two kinds can be told apart by the name listed:
// the normal program offers the first patient, insurance mode the other.
TEST_F(frmIPReceiptTest, ThePatientSearchOffersUnbilledStaysOfTheProgramsKind) {
    TERVIAN_REQUIRE_ENGINE();
    const QString company = admit(23, 2).ipNo;
    db().exec("UPDATE IP_Admission SET IsCompany = 1 WHERE IPNo = ?", {company});
    QStringList listed;
    // Stands in for the user in the search dialog: notes the name column of the rows, selects the
    // first row if there is one, and presses the select button.
    const auto listing = [&listed](QDialog& dialog) {
        dialog.show();
        QApplication::processEvents();
        auto* list = dialog.findChild<QTableView*>("FpsList");
        listed.clear();
        for (int r = 0; r < list->model()->rowCount(); ++r)
            listed << list->model()->index(r, 2).data().toString();
        // An empty list has no row to select, which is the case at the end of this test.
        if (list->model()->rowCount() > 0)
            list->setCurrentIndex(list->model()->index(0, 0));
        dialog.findChild<QPushButton*>("CmbSelect")->click();
        return dialog.result();
    };
    modals.setHandler(listing);
    driver->focus("txtcode");
    driver->press(Qt::Key_F2);
    EXPECT_EQ(listed, QStringList{"ASHA"});
    EXPECT_EQ(driver->text("txtIPno"), ipNo);

    runtime::programState().InsuranceMode = true;
    driver->press(Qt::Key_F3);
    driver->focus("txtcode");
    driver->press(Qt::Key_F2);
    EXPECT_EQ(listed, QStringList{"देवदास"});
    runtime::programState().InsuranceMode = false;

    // The billed stay drops out, and the remaining one belongs to insurance mode, so the normal
    // list is empty.
    finalBill(ipNo);
    driver->focus("txtcode");
    driver->press(Qt::Key_F2);
    EXPECT_TRUE(listed.isEmpty());
}

// The text receipt at a stand-in lp first on PATH, which keeps the job.
TEST_F(frmIPReceiptTest, TheTextReceiptGoesToTheTextPrinterAsTheGoldenFile) {
    TERVIAN_REQUIRE_ENGINE();
    // Has to live to the end of the test, since both the printed job and the record of calls are
    // read from its folder.
    const tervian::testing::LpStandIn lpDir;
    tervian::testing::LpStandIn::nameTextPrinter(database().programFolder(), "RECEIPTQ");
    db().exec("INSERT INTO Gen_Company (Companycode, Companyname, Doorno, Street, Area, City, Pincode, Activeflag) "
              "VALUES (1, 'CITY HOSPITAL', '12', 'MAIN ROAD', 'PALAYAM', 'TRIVANDRUM', '695001', 1)");
    db().exec("INSERT INTO PRINTINGPREFORMAT (FormatNo, FormatName, FormatID, PHeaderText, PBodyText, PFooterText, "
              "PBodyLines, FontName, FontSize, FormatCode) VALUES (8, 'ADV', 'ADV', '', ?, '', 1, 'Courier New', '10', 3)",
              {"[Company Name,20,L]<BR>{RECEIPT NO,11,L}[Receipt No,4,R]<BR>[Patient Name,10,L][IPNo,11,R]<BR>"
               "[Pay Type,10,L][Receipt Amount,11,R]<BR>"});
    db().exec("INSERT INTO PRINTSETTINGS (PrintFormCode, PrintFormatName, PrintType, PrinterType, PrintDesignCode) "
              "VALUES (8, 'IP ADVANCE RECEIPT', 1, 1, 8)");
    enter("Cash", "5000");
    messages.answer(Answer::Ok);
    messages.answer(Answer::Yes);  // print the receipt just saved
    driver->press(Qt::Key_F10);
    QFile job(lpDir.filePath("job"));
    // A missing job means that nothing was printed; the messages shown by the form are then given
    // as a hint to the cause.
    ASSERT_TRUE(job.open(QIODevice::ReadOnly)) << messages.texts().join(" | ").toStdString();
    const QByteArray printed = job.readAll();
    tervian::testing::expectGolden(printed, QStringLiteral(TERVIAN_IP_RECEIPT_GOLDEN));

    // Preview of a text format shows the engine's preview and prints nothing.
    pickInWizard("1");
    driver->click("btnSearch");
    driver->press(Qt::Key_F11);
    QFile calls(lpDir.filePath("calls"));
    ASSERT_TRUE(calls.open(QIODevice::ReadOnly));
    // The one call is from the printing after the save, so the preview has sent nothing to the
    // printer.
    EXPECT_EQ(calls.readAll().count('\n'), 1);
    EXPECT_GE(tervian::testing::topLevelsOf<textprint::frmTextPreview>(), 1);
}

}  // namespace
