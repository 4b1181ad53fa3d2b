// The due collection window driven by its controls on both engines: the bill search
// offers bills that still owe, the checks, the save with its receipt voucher, the entry
// search of the working year, a shown entry never changed, and deletion.
#include "programs/op/billing/frmOPDue.h"

#include "kit/textprint/TextPreview.h"
#include "programs/op/billing/OPBillPrint.h"
#include "programs/op/billing/OPDueRecords.h"
#include "programs/op/billing/tests/BillingFixture.h"
#include "testing/OtherDesk.h"
#include "testing/TestMain.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <gtest/gtest.h>

using namespace tervian;
using namespace tervian::op;
using db::Money;
using tervian::testing::FormDriver;
using tervian::testing::ScriptedModals;
using Answer = ui::Messages::Answer;

namespace {

// Each test gets its own open window over three bills. A search runs inside the key press that
// opens it, so its handler from pick, and any queued message answers, must be in place before that
// press.
class frmOPDueTest : public op::testing::BillingTest {
protected:
    void SetUp() override {
        BillingTest::SetUp();
        // When the base setup skips the test, form and driver stay null; TearDown still runs and
        // resets them without harm.
        if (IsSkipped())
            return;
        // Bill 7 of this year owes 400; bill 8 is paid; bill 3 of last year owes 50.
        addBill(1, 7, today, 11, "1000", "600");
        // 500 net less 500 received leaves 0, so this bill must stay out of the due search.
        addBill(1, 8, today, 13, "500", "500");
        // Year code 2 stands for last year here, while the window works in year 1. The bill still
        // has to be offered, because 250 less 200 leaves 50 owing.
        addBill(2, 3, today.addYears(-1), 13, "250", "200");
        form = std::make_unique<frmOPDue>();
        form->setConfirmClose(false);
        driver = std::make_unique<FormDriver>(*form);
        form->show();
        // Handles the show events now, so the opening work has filled the entry number and date
        // before a test reads them.
        QApplication::processEvents();
    }
    // The driver was built on the form, so it goes first, and the form goes before the base
    // fixture takes its own parts down.
    void TearDown() override {
        driver.reset();
        form.reset();
        BillingTest::TearDown();
    }
    // The net is stored as both TotalAmt and NetAmount and DueRecvd starts at 0, so a bill owes
    // net less received: 1000 - 600 = 400.
    void addBill(int year, int billNo, const QDate& date, int patient, const char* net, const char* received) {
        db().exec("INSERT INTO OP_Billing (CompanyCode, Yearcode, Billno, Billdate, Patientcode, Doctorcode, TotalAmt, "
                  "NetAmount, AmountRecvd, DueRecvd, Activeflag) VALUES (1, ?, ?, ?, ?, 3, ?, ?, ?, 0, 1)",
                  {year, billNo, date, patient, net, net, received});
    }
    // The search wizard: notes the first column of every row listed and accepts the row
    // whose first column is given.
    void pick(const QString& first) {
        // The text is captured by value because the handler runs later, when the dialog opens and
        // pick has already returned. It stays in force until the next pick.
        modals.setHandler([this, first](QDialog& dialog) {
            dialog.show();
            QApplication::processEvents();
            auto* list = dialog.findChild<QTableView*>("FpsList");
            // Emptied for each dialog, so a test compares the rows of the latest search alone.
            listed.clear();
            for (int r = 0; r < list->model()->rowCount(); ++r) {
                const QString value = list->model()->index(r, 0).data().toString();
                listed << value;
                if (value == first)
                    list->setCurrentIndex(list->model()->index(r, 0));
            }
            // Clicked even when no row matched; the selection is then whatever the list had by
            // itself.
            dialog.findChild<QPushButton*>("CmbSelect")->click();
            return dialog.result();
        });
    }
    // F2 opens the bill search only from the bill number box, hence the focus before the key.
    void pickBill(const QString& billNo) {
        pick(billNo);
        driver->focus("txtBillno");
        driver->press(Qt::Key_F2);
    }
    // Collects 150 on bill 7 (no print) and shows the entry through the entry search.
    void showCollectedEntry() {
        pickBill("7");
        driver->type("txtAmtRec", "150");
        // Answers are queued in the order the questions come: Ok for the saved message, then No to
        // printing.
        messages.answer(Answer::Ok);
        messages.answer(Answer::No);
        driver->press(Qt::Key_F10);
        // The table starts empty, so the entry just saved is number 1.
        pick("1");
        driver->press(Qt::Key_F7);
    }
    // Bill numbers run per year, so the year is part of the key.
    Money dueRecvd(int year, int billNo) {
        return Money::fromVariant(
            db().scalar("SELECT DueRecvd FROM OP_Billing WHERE Yearcode = ? AND Billno = ?", {year, billNo}));
    }

    // Read once per test, so the bills' dates and the expected texts come from the same day.
    const QDate today = QDate::currentDate();
    ScriptedModals modals;
    QStringList listed;
    std::unique_ptr<frmOPDue> form;
    // Declared after the form, so it is destroyed before it even where the members are released
    // without TearDown.
    std::unique_ptr<FormDriver> driver;
};

}  // namespace

TEST_F(frmOPDueTest, ACollectionIsSavedWithItsVoucherAndTheBillLeavesTheSearchWhenPaid) {
    TERVIAN_REQUIRE_ENGINE();
    EXPECT_EQ(driver->text("txtEntryno"), "1");
    EXPECT_EQ(driver->text("txtEntrydate"), today.toString("dd/MM/yyyy"));
    pickBill("7");
    EXPECT_EQ(listed, QStringList({"7", "3"})) << "bills that owe, of every year, by patient name";
    EXPECT_EQ(driver->text("txtBillno"), "7");
    EXPECT_EQ(driver->text("txtPatientname"), "ASHA");
    EXPECT_EQ(driver->text("txtDueAmount"), "400.00");
    driver->type("txtAmtRec", "150");
    messages.answer(Answer::Ok);
    messages.answer(Answer::No);  // no print
    driver->press(Qt::Key_F10);
    EXPECT_EQ(messages.texts(), QStringList({"Data Saved Successfully", "Do You Want Print"}));
    // DueRecvd goes from 0 to 150, while AmountRecvd on the bill is not what the test expects to
    // move.
    EXPECT_EQ(dueRecvd(1, 7), Money::fromString("150"));
    const qint32 vchNo = db().scalar("SELECT Vchno FROM OP_BillDueColl WHERE Entryno = 1").toInt();
    // Debit and credit both carry the collected 150, so the voucher balances.
    EXPECT_EQ(voucherLines(vchNo), QStringList({"1:8 Dr. 150.00 0.00", "2:13 Cr. 0.00 150.00"}));
    EXPECT_EQ(driver->text("txtBillno"), "") << "a new entry follows";
    EXPECT_EQ(driver->text("txtEntryno"), "2");

    pickBill("7");
    // What is still owed counts the earlier collection: 1000 - 600 - 150 = 250.
    EXPECT_EQ(driver->text("txtDueAmount"), "250.00");
    driver->type("txtAmtRec", "250");
    messages.answer(Answer::Ok);
    messages.answer(Answer::No);
    driver->press(Qt::Key_F10);
    // The second collection is added to the first, 150 + 250 = 400, and does not replace it.
    EXPECT_EQ(dueRecvd(1, 7), Money::fromString("400"));
    pick("3");
    driver->focus("txtBillno");
    driver->press(Qt::Key_F2);
    EXPECT_EQ(listed, QStringList({"3"})) << "a paid bill drops out";
}

TEST_F(frmOPDueTest, ChecksRefuseInOrder) {
    TERVIAN_REQUIRE_ENGINE();
    driver->press(Qt::Key_F10);
    EXPECT_EQ(messages.texts(), QStringList{"Bill number should not be blank"});
    pickBill("7");
    // Each row passes the checks of the rows before it and fails at the next one, which fixes
    // their order. 400.50 is over the due of 400 by half a unit, so a comparison in whole numbers
    // would miss it.
    const struct {
        const char* amount;
        int mode;
        const char* bank;
        const char* message;
    } cases[] = {
        {"", 0, "", "Enter valid received amount "},
        {"0", 0, "", "Enter valid received amount "},
        {"400.50", 0, "", "Received amount should not be greater than due amount "},
        {"100", 1, "", "BankName should not be blank"},
        {"100", 1, "STATE BANK", "Cheque Date should not be blank"},
    };
    // The rows share one window, so each sets amount, mode and bank anew. The mode comes before
    // the bank because the cheque group is enabled in mode 1 only.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        driver->type("txtAmtRec", c.amount);
        driver->find<QComboBox>("cboPaymode").setCurrentIndex(c.mode);
        EXPECT_EQ(driver->find<QGroupBox>("fraCheque").isEnabled(), c.mode == 1);
        driver->type("txtBank", c.bank);
        // Drops the previous row's message, so exactly one is expected below.
        messages.clear();
        driver->press(Qt::Key_F10);
        EXPECT_EQ(messages.texts(), QStringList{c.message});
    }
    // Going back to cash empties the cheque boxes.
    driver->find<QComboBox>("cboPaymode").setCurrentIndex(0);
    // The last row left STATE BANK in this box, so an empty text proves the switch cleared it.
    EXPECT_EQ(driver->text("txtBank"), "");
    EXPECT_EQ(count("OP_BillDueColl"), 0);
    EXPECT_EQ(dueRecvd(1, 7), Money());
}

TEST_F(frmOPDueTest, AShownEntryIsPrintedOrDeletedButNeverChanged) {
    TERVIAN_REQUIRE_ENGINE();
    pickBill("7");
    driver->type("txtAmtRec", "150");
    messages.answer(Answer::Ok);
    messages.answer(Answer::No);
    driver->press(Qt::Key_F10);
    // An entry of another year is not offered by the entry search.
    db().exec("INSERT INTO OP_BillDueColl (Companycode, Yearcode, Entryno, Entrydate, Billno, Billdate, PatientCode, "
              "RecvAmount, ActiveFlag) VALUES (1, 2, 9, ?, 3, ?, 13, 10, 1)",
              {today, today.addYears(-1)});

    pick("1");
    driver->press(Qt::Key_F7);
    // Entry 9 belongs to year 2 and must be missing from the list.
    EXPECT_EQ(listed, QStringList({"1"}));
    // Mode C is a shown entry and mode A, expected further down, a new one.
    EXPECT_EQ(form->mode(), "C");
    EXPECT_EQ(driver->text("txtAmtRec"), "150");
    EXPECT_EQ(driver->text("txtPatientname"), "ASHA");
    EXPECT_EQ(driver->text("btnSave"), "&Update");
    EXPECT_FALSE(driver->find<QPushButton>("btnSave").isEnabled());
    EXPECT_TRUE(driver->find<QPushButton>("btnDelete").isEnabled());

    // F10 on a shown entry stores nothing and starts a new one.
    driver->type("txtAmtRec", "99");
    messages.clear();
    // The key reaches the window although the Save button is disabled, so the refusal has to hold
    // for F10 too.
    driver->press(Qt::Key_F10);
    EXPECT_TRUE(messages.texts().isEmpty());
    EXPECT_EQ(form->mode(), "A");
    EXPECT_EQ(dueRecvd(1, 7), Money::fromString("150"));
    // The two rows are entry 1 and the other year's entry 9.
    EXPECT_EQ(count("OP_BillDueColl"), 2);

    pick("1");
    driver->press(Qt::Key_F7);
    messages.clear();
    messages.answer(Answer::No);
    driver->click("btnDelete");
    EXPECT_EQ(messages.texts(), QStringList({"Are You Sure To Delete This Op Due Entry", "Deletion Ignored"}));
    EXPECT_EQ(count("OP_BillDueColl"), 2);

    pick("1");
    driver->press(Qt::Key_F7);
    messages.clear();
    // No answer is queued this time, and the expected deletion shows that the question then counts
    // as agreed to.
    driver->click("btnDelete");
    EXPECT_EQ(messages.texts(), QStringList({"Are You Sure To Delete This Op Due Entry", "Data Deleted Successfully"}));
    // Deleting gives the bill its due back: 150 - 150 = 0.
    EXPECT_EQ(dueRecvd(1, 7), Money());
    // The other year's entry remains; the collection's voucher goes with its entry.
    EXPECT_EQ(count("OP_BillDueColl"), 1);
    EXPECT_EQ(count("Acc_Voucher"), 0);
}

// A shown entry's receipt is laid out by its text print format (print code 6, kind
// "OP Receipt") from the due receipt's query; Preview only shows it.
TEST_F(frmOPDueTest, AShownEntrysReceiptIsPreviewedThroughItsTextFormat) {
    TERVIAN_REQUIRE_ENGINE();
    registerOPPrintQueries();
    // The body holds three columns: 3 wide left, 6 wide left and 5 wide right.
    db().exec("INSERT INTO PRINTINGPREFORMAT (FormatNo, FormatName, FormatID, PHeaderText, PBodyText, PFooterText, "
              "PBodyLines, FontName, FontSize, FormatCode) VALUES (2, 'DUE', 'DUE', '', ?, '', 1, 'Courier New', '10', 2)",
              {"[Entry No,3,L][Patient Name,6,L][Recvd Amt,5,R]<BR>"});
    // PrintDesignCode 2 leads to the format stored above, and PrintType 1 selects the text print;
    // the next test uses 2 for the report.
    db().exec("INSERT INTO PRINTSETTINGS (PrintFormCode, PrintFormatName, PrintType, PrinterType, PrintDesignCode) "
              "VALUES (6, 'OP DUE ENTRY', 1, 2, 2)");
    showCollectedEntry();
    driver->press(Qt::Key_F11);
    QString shown;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* preview = qobject_cast<textprint::frmTextPreview*>(w)) {
            shown = preview->findChild<QPlainTextEdit*>()->toPlainText();
            // Deleted here so the preview does not stay open into the following tests.
            delete preview;
        }
    // The columns join as "1" padded to 3, "ASHA" padded to 6 and "150" set right in 5, which puts
    // four spaces between name and amount.
    EXPECT_EQ(shown, "1  ASHA    150");
}

// The due receipt's report needs an entry number: without one it says so, under the
// program's title, and runs nothing.
TEST_F(frmOPDueTest, TheReceiptReportRefusesAnEntryNumberOf0) {
    TERVIAN_REQUIRE_ENGINE();
    db().exec("INSERT INTO PRINTSETTINGS (PrintFormCode, PrintFormatName, PrintType, PrinterType, PrintDesignCode) "
              "VALUES (6, 'OP DUE ENTRY', 2, 2, 0)");
    showCollectedEntry();
    // A shown entry has its number, so the box is emptied by hand to reach the check.
    driver->find<QLineEdit>("txtEntryno").clear();
    messages.clear();
    driver->click("btnPreview");
    // An assertion that stops the test, because last() below needs a message to be there.
    ASSERT_EQ(messages.texts(), QStringList{" Please select valid record"});
    EXPECT_EQ(messages.last().title, runtime::loginContext().MsgTitle);
    EXPECT_EQ(messages.last().icon, ui::Messages::Icon::None);
}

// Two counters show bill 7 owing 400; the other collects 250 first (on PostgreSQL while
// this counter saves, holding its locks). This counter's 250 is refused in the window's
// own words, nothing of it is kept and no program failure is logged.
TEST_F(frmOPDueTest, ADueCollectedAtAnotherCounterMeanwhileIsToldInTheWindowsWords) {
    TERVIAN_REQUIRE_ENGINE();
    pickBill("7");
    EXPECT_EQ(driver->text("txtDueAmount"), "400.00");
    driver->type("txtAmtRec", "250");
    // Takes the database as a parameter, so the same writes can run over another connection or
    // over this one.
    const auto otherCollects = [](db::Database& other) {
        other.exec("UPDATE OP_Billing SET DueRecvd = COALESCE(DueRecvd, 0) + 250 WHERE Billno = 7 AND Yearcode = 1");
        other.exec("INSERT INTO OP_BillDueColl (Companycode, Yearcode, Entryno, Entrydate, Billno, Billdate, "
                   "PatientCode, RecvAmount, ActiveFlag, Vchno) VALUES (1, 1, 1, ?, 7, ?, 11, 250, 1, 0)",
                   {QDate::currentDate(), QDate::currentDate()});
    };
    // On PostgreSQL the other desk is set up before F10 and its writes meet the running save;
    // finish() gives an empty text when they went through. On the other engine they are simply
    // made before the key.
    if (db().engine() == db::Engine::Postgres) {
        tervian::testing::OtherDesk desk(database(), {"OP_BillDueColl"}, otherCollects);
        driver->press(Qt::Key_F10);
        EXPECT_EQ(desk.finish(), "");
    } else {
        otherCollects(db());
        driver->press(Qt::Key_F10);
    }
    EXPECT_EQ(messages.texts(), QStringList{overCollectionMessage()});
    EXPECT_EQ(count("ERRENTRY"), 0);
    // Only the other counter's 250 counts: a second 250 would make 500 against a due of 400.
    EXPECT_EQ(dueRecvd(1, 7), Money::fromString("250"));
    EXPECT_EQ(count("OP_BillDueColl"), 1);
    // The other counter's entry is inserted without a voucher, so a row here could only come from
    // the refused save.
    EXPECT_EQ(count("Acc_Voucher"), 0);
    EXPECT_EQ(driver->text("txtAmtRec"), "250") << "the entry stays for another try";
}
