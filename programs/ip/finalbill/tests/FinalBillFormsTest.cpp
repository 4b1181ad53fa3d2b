// The final bill, collection and due collection windows driven by their controls: the
// example bill gathered, typed, saved, shown, changed and deleted; a collection and a
// due entry with their vouchers; the collection's text print; the print rights.
#include "FinalBillFixture.h"

#include "kit/textprint/TextPreview.h"
#include "kit/forms/EntryGrid.h"
#include "platform/ui/FormRegistry.h"
#include "programs/ip/finalbill/frmIPFinalBill.h"
#include "programs/ip/finalbill/frmIPFinalBillCollection.h"
#include "programs/ip/finalbill/frmIPFinalBillDue.h"
#include "runtime/ProgramShell.h"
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
#include <QTemporaryDir>
#include <QTableView>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace tervian;
using namespace tervian::ip;
using db::Money;
using ip::testing::rupees;
using tervian::testing::FormDriver;
using Answer = ui::Messages::Answer;

namespace {

// Each test stores the example stay through the base fixture, opens a window by its registered
// name and works it with keys and clicks, then checks three things: the messages told, the rows
// stored and the voucher lines posted. Answers to questions and the handling of dialogs are set
// before the key or click that raises them, because that call returns only once the dialog is
// over.
class FinalBillFormsTest : public ip::testing::FinalBillTest {
protected:
    void SetUp() override {
        FinalBillTest::SetUp();
        // A skip in the base set-up only returns from that function, so it is tested again here
        // before anything else is prepared.
        if (IsSkipped())
            return;
        runtime::programState().InsuranceMode = false;
        // The windows are created by name from the registry, so they must be registered before the
        // first open().
        registerIPFinalBillForms();
        registerIPFinalBillCollectionForms();
        registerIPFinalBillDueForms();
    }
    void TearDown() override {
        // The driver works on the form by reference and goes first. The form goes before the base
        // fixture takes down what it prepared.
        driver.reset();
        form.reset();
        // The login context outlives the test, so the switch that the collection test turns on is
        // put back for the tests after it.
        runtime::loginContext().DiscountSwitch = 0;
        FinalBillTest::TearDown();
    }
    // Replaces the window under test. Calling it again within a test drops the earlier window with
    // what was typed there, while the database keeps its rows.
    void open(const char* window) {
        driver.reset();
        form.reset(ui::FormRegistry::create(QString::fromLatin1(window)));
        // Only the final bill window takes a clock. It is held at the fixture's Now so that the
        // bed days come out the same on whatever day the test runs: 2.5 days in G1 and one in G3.
        if (auto* bill = qobject_cast<frmIPFinalBill*>(form.get()))
            bill->setClock([] { return Now; });
        // The cast is unchecked: a name opened here must belong to a window derived from ui::Form.
        // Without the confirmation, closing a window asks nothing that a test would have to
        // answer.
        static_cast<ui::Form*>(form.get())->setConfirmClose(false);
        driver = std::make_unique<FormDriver>(*form);
        form->show();
        // Lets the events of showing the window be handled before the test types into it.
        QApplication::processEvents();
    }
    ui::EntryGrid& grid() { return driver->find<ui::EntryGrid>("sprDetails"); }
    void pickInWizard(const QString& first) { modals.setHandler(tervian::testing::wizardPicking(first)); }
    // Sets the handler for the service list that Return opens on a blank row. It makes the row
    // with this code current and accepts it by Return, as a user would. If no row has the code,
    // the current row stays as the dialog set it.
    void pickService(const QString& code) {
        modals.setHandler([code](QDialog& window) {
            FormDriver dialog(window);
            auto& list = dialog.find<QTreeWidget>("lstSearch");
            for (int i = 0; i < list.topLevelItemCount(); ++i)
                if (list.topLevelItem(i)->text(0) == code)
                    list.setCurrentItem(list.topLevelItem(i));
            list.setFocus();
            dialog.press(Qt::Key_Return);
            return window.result();
        });
    }
    // Saves the example bill through the records and not through the window, for tests that begin
    // with a bill already made. It bills 3050, 2000 is received, and its number is 1 when no other
    // bill is stored.
    qint32 savedExample() {
        FinalBill bill = exampleBill();
        return Save_NewFinalBill(bill);
    }

    // Members are destroyed in reverse order, so the driver goes before the form it refers to, and
    // the form before the modal handlers.
    tervian::testing::ScriptedModals modals;
    std::unique_ptr<QWidget> form;
    std::unique_ptr<FormDriver> driver;
};

// Used to save the bill while a due of the patient was being removed at another counter:
// the window's check had read the dues before. The save reads them again, waits for the
// other counter and tells the dues as the check does, under the caption; the entry stays.
TEST_F(FinalBillFormsTest, ADueReopenedAtAnotherCounterDuringTheSaveIsToldAsTheCheckTellsIt) {
    TERVIAN_REQUIRE_CONCURRENT_SAVERS();
    // This bill owes 800 - 500 - 300 = 0, so the window's own check finds nothing to collect and
    // only the read inside the save can refuse.
    db().exec("INSERT INTO OP_Billing (CompanyCode, Yearcode, Billno, PatientCode, NetAmount, AmountRecvd, DueRecvd, "
              "Activeflag) VALUES (1, 2024, 1, 21, 800, 500, 300, 1)");
    open("frmIPFinalBill");
    driver->type("txtcode", "21");
    driver->press(Qt::Key_Return);
    // The other counter takes back part of the due collected: 800 - 500 - 100 leaves the 200 told
    // in the message below.
    ip::testing::OtherCounter other(database(), {}, [](db::Database& c) {
        c.exec("UPDATE OP_Billing SET DueRecvd = 100 WHERE Billno = 1");
    });
    messages.clear();
    driver->press(Qt::Key_F10);
    // An empty text means that the other counter's work went through without an error, so the
    // refusal comes from its change and not from a failure there.
    EXPECT_EQ(other.finish(), "");
    ASSERT_EQ(messages.texts(), QStringList{"Please Pay The OP Bill Amount is 200. Collect it in OP Due Entry (out-patient program, Transactions) before the final bill."});
    EXPECT_EQ(messages.last().title, form->windowTitle());
    EXPECT_EQ(rows("IP_FinalBill"), 0);
    EXPECT_EQ(driver->text("txtname"), "ASHA") << "the entry stays";
}

TEST_F(FinalBillFormsTest, TheExampleBillIsGatheredTypedSavedShownChangedAndDeleted) {
    TERVIAN_REQUIRE_ENGINE();
    // Owes 800 - 500 - 100 = 200, which stops the first attempt to save further down.
    db().exec("INSERT INTO OP_Billing (CompanyCode, Yearcode, Billno, PatientCode, NetAmount, AmountRecvd, DueRecvd, "
              "Activeflag) VALUES (1, 2024, 1, 21, 800, 500, 100, 1)");
    open("frmIPFinalBill");
    EXPECT_EQ(driver->text("txtBillno"), "1");
    driver->type("txtcode", "21");
    // Return in the code box takes the patient and gathers the stay into the grid.
    driver->press(Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(driver->text("txtname"), "ASHA");
    EXPECT_EQ(driver->text("txtBed"), "G3");
    EXPECT_EQ(grid().rowCount(), 17) << "15 gathered lines and two blank rows";
    EXPECT_EQ(grid().text(13, BillColumn::Description), "Service Charges, Details refer Bill no.: 1");
    // Bed 2.5 x 500 + 300 = 1550, the service bill 800 and the pharmacy sale 500 make 2850.
    EXPECT_EQ(driver->text("txtTotalamt"), "2850.00");

    messages.clear();
    // Rows count from 0, so row 13 is one of the 15 gathered lines, which the window does not let
    // the user alter.
    grid().moveTo(13, BillColumn::Due);
    driver->press(Qt::Key_Return);
    EXPECT_EQ(messages.texts(), QStringList{"These Entries should not be altered. Please use blank row"});
    pickService("7");
    // Row 15 is the first blank row below the gathered lines, and so the first that takes a typed
    // service.
    grid().moveTo(15, BillColumn::Description);
    driver->press(Qt::Key_Return);
    EXPECT_EQ(grid().text(15, BillColumn::Kind), "7");
    EXPECT_EQ(grid().text(15, BillColumn::Due), "200.00");
    // A typed line is dated with the computer's current day, not with the clock that open() gives
    // the window.
    EXPECT_EQ(grid().text(15, BillColumn::Date), QDate::currentDate().toString("dd/MM/yyyy"));
    EXPECT_EQ(driver->text("txtTotalamt"), "3050.00");
    EXPECT_EQ(driver->text("txtTotalReceived"), "2000.00");
    // 3050 billed less the advance of 2000.
    EXPECT_EQ(driver->text("txtBalance"), "1050.00");

    messages.clear();
    driver->press(Qt::Key_F10);
    EXPECT_EQ(messages.texts(), QStringList{"Please Pay The OP Bill Amount is 200. Collect it in OP Due Entry (out-patient program, Transactions) before the final bill."});
    EXPECT_EQ(rows("IP_FinalBill"), 0);
    // 800 - 500 - 300 = 0: nothing is owed any more, and the same entry can now be saved without
    // typing it again.
    db().exec("UPDATE OP_Billing SET DueRecvd = 300");
    messages.clear();
    // The answers are used in the order given: Ok to the saved notice, then No to the question
    // about printing.
    messages.answer(Answer::Ok);
    messages.answer(Answer::No);
    driver->press(Qt::Key_F10);
    EXPECT_EQ(messages.texts(), (QStringList{"Data Saved Successfully", "Do You Want Print"}));
    EXPECT_EQ(money("SELECT BillAmount FROM IP_FinalBill WHERE Billno = 1"), "3050.00");
    const qint32 journal = db().scalar("SELECT Vchno1 FROM IP_FinalBill WHERE Billno = 1").toInt();
    // The journal takes the bed charges of 1550 and the typed 200. The service bill of 800 and the
    // pharmacy sale of 500 are on the final bill but left out here, so 3050 - 1300 = 1750.
    const QStringList lines1750{QString("%1 Dr. 1750.00 0.00").arg(ledger), "14 Cr. 0.00 1750.00"};
    EXPECT_EQ(voucherLines(journal), lines1750);
    EXPECT_EQ(driver->text("txtname"), "") << "a new bill follows";
    EXPECT_EQ(driver->text("txtBillno"), "2");

    // A bill found by search is opened for change: the button that saved now updates, and the bill
    // can be deleted.
    pickInWizard("1");
    driver->click("btnSearch");
    EXPECT_EQ(driver->find<QPushButton>("btnSave").text(), "&Update");
    EXPECT_TRUE(driver->find<QPushButton>("btnDelete").isEnabled());
    EXPECT_EQ(driver->text("txtTotalamt"), "3050.00");
    EXPECT_EQ(driver->text("txtBalance"), "1050.00");
    // The kind has to survive saving and loading, because the journal of a changed bill is worked
    // out from it. If it were lost, the documents' amounts would be posted a second time.
    EXPECT_EQ(grid().text(13, BillColumn::Kind), "-2") << "a saved line still tells what it was";
    driver->type("txtRemarks", "CHANGED");
    messages.clear();
    driver->press(Qt::Key_F10);
    // A change ends with one notice, so no answer about printing is prepared for it.
    EXPECT_EQ(messages.texts(), QStringList{"Data Updated Successfully"});
    EXPECT_EQ(db().scalar("SELECT Remarks FROM IP_FinalBill").toString(), "CHANGED");
    // The change keeps the voucher's number, and as no amount changed, its lines are the same.
    EXPECT_EQ(voucherLines(journal), lines1750);

    // A patient picked while the bill is shown starts a new bill.
    pickInWizard("1");
    driver->click("btnSearch");
    driver->type("txtcode", "21");
    driver->press(Qt::Key_Return);
    EXPECT_EQ(driver->find<QPushButton>("btnSave").text(), "&Save");

    // Picking the patient above left the saved bill for a new one, so the bill is searched for
    // once more before it can be deleted.
    pickInWizard("1");
    driver->click("btnSearch");
    messages.clear();
    messages.answer(Answer::Yes);
    driver->click("btnDelete");
    EXPECT_EQ(messages.texts(), (QStringList{"Are You Sure To delete This IP Final Bill", "Data Deleted Successfully"}));
    EXPECT_EQ(rows("IP_FinalBill"), 0);
    EXPECT_EQ(rows("IP_FinalBilldtl"), 0);
    // The journal's lines leave together with the bill; left behind, they would keep charging the
    // stay's ledger for a bill that is gone.
    EXPECT_EQ(voucherLines(journal), QStringList());
}

TEST_F(FinalBillFormsTest, ACollectionTakesItsDiscountAndAmountAndADueEntryWhatStays) {
    TERVIAN_REQUIRE_ENGINE();
    // Set before the window is opened, for the discount typed below; TearDown sets it back to 0.
    runtime::loginContext().DiscountSwitch = 1;
    savedExample();
    open("frmIPFinalBillCollection");
    pickInWizard("1");
    // This button lists the bills still to be collected, while btnSearch lists the collections
    // already made.
    driver->click("cmdPatientcode");
    EXPECT_EQ(driver->text("txtname"), "ASHA");
    EXPECT_EQ(driver->text("txtTotalamt"), "3050.00");
    EXPECT_EQ(driver->text("txtBalance"), "1050.00");
    driver->type("txtDiscountPercentage", "10");
    // The percentage is taken of the total billed, 10% of 3050 = 305, and not of the 1050 left
    // after the advances.
    EXPECT_EQ(driver->text("txtDiscountAmt"), "305");
    driver->type("txtAmountRec", "700");
    // 3050 - 2000 - 305 = 745 is payable, and 745 - 700 = 45 stays due for the due entry below.
    EXPECT_EQ(driver->text("txtNetAmount"), "745.00");
    EXPECT_EQ(driver->text("txtDueAmount"), "45.00");
    messages.clear();
    messages.answer(Answer::Ok);
    messages.answer(Answer::No);
    driver->press(Qt::Key_F10);
    EXPECT_EQ(messages.texts(), (QStringList{"Data Saved Successfully", "Do You Want Print"}));
    const qint32 receipt = db().scalar("SELECT Vchno2 FROM IP_FinalBill").toInt();
    // The voucher balances: 700 received in cash and 305 of discount on the debit side, 1005
    // credited to the stay's ledger.
    EXPECT_EQ(voucherLines(receipt), (QStringList{"8 Dr. 700.00 0.00", "11 Dr. 305.00 0.00",
                                                  QString("%1 Cr. 0.00 1005.00").arg(ledger)}));
    // Collected, it is no longer offered for a new collection, and a change shows it.
    db().exec("UPDATE IP_FinalBill SET BillType = 'Credit Card', CC_Chq_DD = '4111'");
    pickInWizard("1");
    driver->click("btnSearch");
    // The pay type and card number were written straight to the row, so seeing them here proves
    // that the window shows the stored collection and not what was typed before.
    EXPECT_EQ(driver->find<QComboBox>("cboPaytype").currentText(), "Credit Card");
    EXPECT_EQ(driver->text("txtCard_Chqno"), "4111");
    EXPECT_EQ(driver->text("txtAmountRec"), "700.00");

    open("frmIPFinalBillDue");
    EXPECT_EQ(driver->text("txtEntryno"), "1");
    pickInWizard("1");
    driver->click("cmdPatientcode");
    EXPECT_EQ(driver->text("txtDueAmount"), "45.00");
    // One rupee more than the 45 still due.
    driver->type("txtAmtRec", "46");
    messages.clear();
    driver->press(Qt::Key_F10);
    // The text is compared whole, down to the space at its end.
    EXPECT_EQ(messages.texts(), QStringList{"Received amount should not be greater than due amount "});
    // The due itself is the largest amount accepted, and it settles the bill in full.
    driver->type("txtAmtRec", "45");
    messages.clear();
    messages.answer(Answer::Ok);
    messages.answer(Answer::No);
    driver->press(Qt::Key_F10);
    EXPECT_EQ(messages.texts(), (QStringList{"Data Saved Successfully", "Do You Want Print"}));
    // The entry also adds its amount to the bill's own received due, from which the remaining due
    // is worked out.
    EXPECT_EQ(money("SELECT DueReceived FROM IP_FinalBill"), "45.00");
    const qint32 due = db().scalar("SELECT Vchno FROM IP_FinalBillDueColl").toInt();
    EXPECT_EQ(voucherLines(due), (QStringList{"8 Dr. 45.00 0.00", QString("%1 Cr. 0.00 45.00").arg(ledger)}));

    pickInWizard("1");
    driver->click("btnSearch");
    // An entry found again can be printed or deleted but not changed, so saving is switched off.
    EXPECT_FALSE(driver->find<QPushButton>("btnSave").isEnabled());
    messages.clear();
    messages.answer(Answer::Yes);
    driver->click("btnDelete");
    EXPECT_EQ(messages.texts(),
              (QStringList{"Are You Sure To Delete This IP FinalBill Due Entry", "Data Deleted Successfully"}));
    // Deleting gives back the entry's own amount: 45 - 45 = 0, and the due is open again.
    EXPECT_EQ(money("SELECT DueReceived FROM IP_FinalBill"), "0.00");
    EXPECT_EQ(voucherLines(due), QStringList());
}

// Used to save the collection on whichever live bill held the number shown: the bill
// removed at another counter and made again under its number took what was typed on it.
TEST_F(FinalBillFormsTest, ACollectionOnABillRemovedAndMadeAgainMeanwhileIsRefusedAsGone) {
    TERVIAN_REQUIRE_ENGINE();
    // The number matters here, as the bill made again below must get the same one.
    ASSERT_EQ(savedExample(), 1);
    open("frmIPFinalBillCollection");
    pickInWizard("1");
    driver->click("cmdPatientcode");
    driver->type("txtAmountRec", "700");
    // Allowed because nothing has been collected on the bill yet. The window still holds the
    // removed bill, with 700 typed on it.
    Delete_FinalBill(1, ipNo);
    // Numbers run from the largest stored plus one, so the new bill is number 1 again. What tells
    // the two apart is the bill's serial, which is not given twice.
    ASSERT_EQ(savedExample(), 1) << "the number is given again";
    messages.clear();
    messages.answer(Answer::Ok);
    driver->press(Qt::Key_F10);
    EXPECT_TRUE(messages.texts().join("|").contains(FinalBillRefusals::Gone)) << messages.texts().join("|").toStdString();
    // The voucher number is null until a bill is collected, hence the COALESCE. 0 shows that no
    // receipt was tied to the new bill.
    EXPECT_EQ(db().scalar("SELECT COALESCE(Vchno2, 0) FROM IP_FinalBill").toInt(), 0);
    EXPECT_EQ(money("SELECT COALESCE(AmountReceived, 0) FROM IP_FinalBill"), "0.00");
}

TEST_F(FinalBillFormsTest, PreviewAsksRightEightAndPrintRightSix) {
    TERVIAN_REQUIRE_ENGINE();
    const qint32 billNo = savedExample();
    // Leaves 200 due (1050 - 50 - 800), so that the entry of 10 below is accepted and all three
    // windows have a document number 1 to find.
    collectExample(billNo);
    DueEntry e;
    e.billNo = billNo;
    e.ipNo = ipNo;
    e.amount = rupees("10");
    Save_DueEntry(e);
    // The user whose rights are written for each case below.
    runtime::loginContext().UserCode = 7;
    // The columns preview and print hold the rights given to the user; refused tells whether the
    // click must bring the refusal.
    struct Case {
        const char* window;
        const char* search;
        const char* button;
        int preview, print;
        bool refused;
    };
    // The refused cases grant just the right of the other button, so a button that asked for the
    // wrong right would go through and fail the test. The last case grants printing alone and must
    // not be refused.
    const Case cases[] = {
        {"frmIPFinalBill", "btnSearch", "btnPreview", 0, 1, true},
        {"frmIPFinalBill", "btnSearch", "btnPrint", 1, 0, true},
        {"frmIPFinalBillCollection", "btnSearch", "btnPreview", 0, 1, true},
        {"frmIPFinalBillCollection", "btnSearch", "btnPrint", 1, 0, true},
        {"frmIPFinalBillDue", "btnSearch", "btnPreview", 0, 1, true},
        {"frmIPFinalBillDue", "btnSearch", "btnPrint", 1, 0, true},
        {"frmIPFinalBillDue", "btnSearch", "btnPrint", 0, 1, false},
    };
    // The rights are replaced before the window is opened anew, so no case sees those of the one
    // before.
    for (const Case& c : cases) {
        db().exec("DELETE FROM FORMRIGHTS");
        db().exec("INSERT INTO FORMRIGHTS (UserCode, DataFormName, DataAccess, DataPreview, DataPrint) "
                  "VALUES (7, ?, 1, ?, ?)",
                  {c.window, c.preview, c.print});
        open(c.window);
        pickInWizard("1");
        driver->click(c.search);
        // Cleared after the search, so that only what the tested button tells is judged.
        messages.clear();
        driver->click(c.button);
        EXPECT_EQ(messages.saw("Access Deneid "), c.refused) << c.window << " " << c.button;
    }
}

// The collection's text at a stand-in lp first on PATH, which keeps the job.
TEST_F(FinalBillFormsTest, TheCollectionsTextGoesToTheTextPrinterAsTheGoldenFile) {
    TERVIAN_REQUIRE_ENGINE();
    // Must live until the end of the test: both the print and the later preview are judged by the
    // files it keeps.
    const tervian::testing::LpStandIn lpDir;
    tervian::testing::LpStandIn::nameTextPrinter(database().programFolder(), "RECEIPTQ");
    db().exec("INSERT INTO Gen_Company (Companycode, Companyname, Doorno, Street, Area, City, Pincode, Activeflag) "
              "VALUES (1, 'CITY HOSPITAL', '12', 'MAIN ROAD', 'PALAYAM', 'TRIVANDRUM', '695001', 1)");
    db().exec("INSERT INTO PRINTINGPREFORMAT (FormatNo, FormatName, FormatID, PHeaderText, PBodyText, PFooterText, "
              "PBodyLines, FontName, FontSize, FormatCode) VALUES (9, 'FINAL', 'FINAL', ?, ?, ?, 1, 'Courier New', "
              "'10', 4)",
              {"[Company Name,20,L]<BR>{BILL NO,8,L}[Bill No,4,R][IPNo,11,R]<BR>[Patient Name,10,L]<BR>",
               "[Descriptions,40,L][Line Amount Due,10,R]<BR>",
               "{NET,8,L}[NetAmount,10,R]<BR>{DUE,8,L}[Due Amount,10,R]<BR>"});
    db().exec("INSERT INTO PRINTSETTINGS (PrintFormCode, PrintFormatName, PrintType, PrinterType, PrintDesignCode) "
              "VALUES (14, 'IP FINAL BILL COLLECTION', 1, 1, 9)");
    // The bill is saved without a collection, so that the print comes from the save made in the
    // window.
    savedExample();
    open("frmIPFinalBillCollection");
    pickInWizard("1");
    driver->click("cmdPatientcode");
    // 1000 of the 1050 payable, with no discount, so the net amount and the due amount in the
    // footer differ: 1050 and 50.
    driver->type("txtAmountRec", "1000");
    messages.clear();
    messages.answer(Answer::Ok);
    messages.answer(Answer::Yes);  // print the collection just saved
    driver->press(Qt::Key_F10);
    QFile job(lpDir.filePath("job"));
    // If no job arrived, the messages told by the window are shown as the likeliest reason.
    ASSERT_TRUE(job.open(QIODevice::ReadOnly)) << messages.texts().join(" | ").toStdString();
    const QByteArray printed = job.readAll();
    tervian::testing::expectGolden(printed, QStringLiteral(TERVIAN_IP_COLLECTION_GOLDEN));

    // Preview of a text format shows the engine's preview and prints nothing more.
    pickInWizard("1");
    driver->click("btnSearch");
    driver->press(Qt::Key_F11);
    QFile calls(lpDir.filePath("calls"));
    ASSERT_TRUE(calls.open(QIODevice::ReadOnly));
    // One line stands for one call of lp: the print after the save made it, and the preview added
    // none.
    EXPECT_EQ(calls.readAll().count('\n'), 1);
    EXPECT_GE(tervian::testing::topLevelsOf<textprint::frmTextPreview>(), 1);
}

// Used to save a bill of an advance another counter had deleted after the lines were
// gathered; and to refuse the collection of a bill the advances exceed though nothing
// was received.
TEST_F(FinalBillFormsTest, TheSaveGathersAgainAndABillBelowNothingIsClosedAndListedNoMore) {
    TERVIAN_REQUIRE_ENGINE();
    open("frmIPFinalBill");
    driver->type("txtcode", "21");
    driver->press(Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(driver->text("txtTotalReceived"), "2000.00");
    // Read from the stored receipt, because a receipt is deleted by its number and year together.
    const qint16 year = qint16(db().scalar("SELECT Yearcode FROM IP_Receipt").toInt());
    Delete_IPReceipt(1, year);  // at another counter
    messages.clear();
    // The window still shows 2000 received. The save gathers the stay again, finds no receipt and
    // refuses, where it would otherwise store an advance that no longer exists.
    driver->press(Qt::Key_F10);
    EXPECT_EQ(messages.texts(), QStringList{FinalBillRefusals::GatherAgain});
    EXPECT_EQ(rows("IP_FinalBill"), 0);
    EXPECT_EQ(driver->text("txtname"), "ASHA") << "the entry stays";

    // Gathered again with a larger advance: the bill is saved as the stay now stands.
    takeAdvance("5000", QDate(2024, 6, 7));
    // Switching to manual and back to automatic makes the window gather the stay anew.
    driver->click("optManual");
    driver->click("optAuto");
    EXPECT_EQ(driver->text("txtBalance"), "-2150.00") << "2850 billed, 5000 received";
    messages.clear();
    messages.answer(Answer::Ok);
    messages.answer(Answer::No);
    driver->press(Qt::Key_F10);
    EXPECT_EQ(messages.texts(), (QStringList{"Data Saved Successfully", "Do You Want Print"}));
    EXPECT_EQ(money("SELECT ReceivedAmt FROM IP_FinalBill"), "5000.00");

    open("frmIPFinalBillCollection");
    pickInWizard("1");
    driver->click("cmdPatientcode");
    EXPECT_EQ(driver->text("txtBalance"), "-2150.00");
    // With the payable amount below zero nothing can be received, so even 100 is refused, and by a
    // text of its own.
    driver->type("txtAmountRec", "100");
    messages.clear();
    driver->press(Qt::Key_F10);
    EXPECT_EQ(messages.texts(), QStringList{FinalBillRefusals::AdvancesExceedBill});
    // Receiving nothing is accepted: it closes the bill and stores the net amount of -2150 as it
    // is.
    driver->type("txtAmountRec", "0");
    messages.clear();
    messages.answer(Answer::Ok);
    messages.answer(Answer::No);
    driver->press(Qt::Key_F10);
    EXPECT_EQ(messages.texts(), (QStringList{"Data Saved Successfully", "Do You Want Print"}));
    EXPECT_EQ(money("SELECT NetAmount FROM IP_FinalBill"), "-2150.00");
    // Neither the bills to collect nor the collections to change offer it.
    for (const char* button : {"cmdPatientcode", "btnSearch"}) {
        // Stays -1 if the button opens no dialog at all. That and an empty list both pass; one row
        // listed fails.
        int listed = -1;
        // The handler shows the dialog itself so that its list can be counted, then returns 0,
        // which picks nothing.
        modals.setHandler([&](QDialog& dialog) {
            dialog.show();
            QApplication::processEvents();
            const auto* list = dialog.findChild<QTableView*>("FpsList");
            listed = list ? list->model()->rowCount() : 0;
            return 0;
        });
        driver->click(button);
        EXPECT_LE(listed, 0) << button << " lists nothing (or opens no list)";
    }
}

// A change gathered again used to show "UnHandled Error Occured" before the refusal when
// another counter had changed the stay meanwhile: it is refused as a new bill is.
TEST_F(FinalBillFormsTest, AChangeGatheredAgainIsRefusedAsANewBillIs) {
    TERVIAN_REQUIRE_ENGINE();
    savedExample();
    // Kept to show after the refusal that the stored bill was not touched.
    const QString billed = money("SELECT BillAmount FROM IP_FinalBill");
    open("frmIPFinalBill");
    pickInWizard("1");
    driver->click("btnSearch");
    // Gathering again is what makes the update compare its lines with the stay. A change that
    // keeps its saved lines is not compared and would be accepted.
    driver->click("optManual");
    driver->click("optAuto");
    // A pharmacy bill of the stay, made at another counter.
    db().exec("INSERT INTO Phtr_Sales (Companycode, Yearcode, SalesCode, Billdate, Patienttype, IPno, NetAmt, "
              "AmountReceived, DueReceived, Active) VALUES (1, 2024, 1, ?, 'IP', ?, 300, 0, 0, 1)",
              {QDate(2024, 6, 5), ipNo});
    messages.clear();
    driver->press(Qt::Key_F10);
    EXPECT_EQ(messages.texts(), QStringList{FinalBillRefusals::GatherAgain});
    EXPECT_EQ(money("SELECT BillAmount FROM IP_FinalBill"), billed);
    // The window still holds the bill as a change, so the user can gather again and update without
    // searching for it anew.
    EXPECT_EQ(driver->find<QPushButton>("btnSave").text(), "&Update") << "the entry stays";
}

// A discharged stay could not be billed again: its bill is not deleted, and says why.
TEST_F(FinalBillFormsTest, TheBillOfADischargedStayIsKept) {
    TERVIAN_REQUIRE_ENGINE();
    savedExample();
    // Status 0 marks the stay as discharged; the bill itself is left as saved.
    db().exec("UPDATE IP_Admission SET AdmissionStatus = 0 WHERE IPNo = ?", {ipNo});
    open("frmIPFinalBill");
    pickInWizard("1");
    driver->click("btnSearch");
    // The bill of a discharged stay can still be found and shown; only its removal is refused.
    EXPECT_EQ(driver->text("txtname"), "ASHA");
    messages.clear();
    // No answer is prepared. The refusal is expected as the one message, so it comes without the
    // question whether to delete.
    driver->click("btnDelete");
    EXPECT_EQ(messages.texts(), QStringList{FinalBillRefusals::Discharged});
    EXPECT_EQ(rows("IP_FinalBill"), 1);
}

}  // namespace
