/*
 * Drives the bed transfer window and checks what it leaves in the transfer history and the bed
 * table. The fixture admits patient 11 to bed G1, which already writes one history row, so row
 * counts start at 1. A typical test loads the stay by its patient code, chooses the ICU bed, sets
 * date and time and presses Save. Some tests call the stay records directly as well, to show that
 * a rule holds without the window or to put a saved transfer in place for the search. One runs a
 * second connection beside the window to check the order of locks.
 */
#include "programs/ip/wards/StayRecords.h"
#include "WardsFixture.h"

#include "platform/ui/FormRegistry.h"
#include "kit/forms/LookupField.h"
#include "testing/FormDriver.h"
#include "testing/OtherDesk.h"
#include "testing/TestMain.h"

#include "platform/report/ReportViewer.h"

#include <QDateEdit>
#include <QPushButton>
#include <QTableView>
#include <QLineEdit>
#include <QTimeEdit>
#include <gtest/gtest.h>

using namespace tervian;
namespace tt = tervian::testing;
using Answer = ui::Messages::Answer;

namespace {

// Sets up one bed in each of two wards, so that I1 is the one free bed the patient can move to.
class BedTransferFormTest : public ip::testing::WardsDatabaseTest {
protected:
    void SetUp() override {
        WardsDatabaseTest::SetUp();
        // Returning from a skipped base SetUp does not stop this function by itself; the
        // statements below need the database.
        if (IsSkipped())
            return;
        db().exec("INSERT INTO IP_Wardsetup (Wardcode, Wardname) VALUES (1, 'GENERAL'), (2, 'ICU')");
        db().exec("INSERT INTO IP_BedSetup (Bedcode, Bednumber, Wardcode) VALUES (1, 'G1', 1), (2, 'I1', 2)");
        db().exec("INSERT INTO Gen_Patient (Patientcode, Patientname) VALUES (11, 'RAMAN')");
        ip::AdmissionEntry e;
        e.patientCode = 11;
        e.patientName = QStringLiteral("RAMAN");
        e.bedCode = 1;
        // The reference time for the tests: a transfer earlier than 10:30 on 5 June 2024 has to be
        // refused.
        e.admittedAt = QDateTime({2024, 6, 5}, {10, 30});
        ip = ip::StayRecords::admit(e).ipNo;
    }
    // Finds a lookup by the field name in its spec. An unknown name throws with that name in the
    // message, so a renamed field fails the test instead of yielding a bad reference.
    static ui::LookupField& lookup(QWidget& form, const char* field) {
        for (ui::LookupField* l : form.findChildren<ui::LookupField*>())
            if (l->spec().field == QLatin1String(field))
                return *l;
        throw std::runtime_error(field);
    }
    // The ICU's bed I1 chosen as the new bed.
    static void chooseIcu(QWidget& form) {
        // The two 2s are different keys that happen to be equal: ward code 2 is the ICU, bed code
        // 2 is I1.
        lookup(form, "txtWardnew").setValue(2, QStringLiteral("ICU"));
        lookup(form, "txtBednew").setValue(2, QStringLiteral("I1"));
    }
    // Loads the current stay of patient 11 into the window. The field needs the focus so that
    // Return reaches it, and it is Return that starts the search.
    void show(tt::FormDriver& driver) {
        driver.type("txtcode", "11");
        driver.focus("txtcode");
        driver.press(Qt::Key_Return);
    }
    // The number of the stay admitted in SetUp, used to tell its rows from those of other stays.
    QString ip;
};

TEST_F(BedTransferFormTest, MovesTheStayRefusesEarlyTimesAndUndoesTheLatest) {
    TERVIAN_REQUIRE_ENGINE();
    // The window is created by its registered name, as no header of its class is included here.
    // The driver refers to the form, so the form is declared first and outlives it.
    std::unique_ptr<QWidget> form(ui::FormRegistry::create("frmIPBedTransfer"));
    ASSERT_TRUE(form);
    tt::FormDriver driver(*form);
    show(driver);
    EXPECT_EQ(driver.text("txtIPno"), ip);
    EXPECT_EQ(driver.text("txtBed"), "G1");
    lookup(*form, "txtWardnew").setValue(2, QStringLiteral("ICU"));
    lookup(*form, "txtBednew").setValue(2, QStringLiteral("I1"));
    // Before the admission: told, nothing moves, the entry stays.
    driver.find<QDateEdit>("dtpTrDate").setDate(QDate(2024, 6, 5));
    // An hour and a half before the admission on the same date, so the time of day must be
    // compared too, not just the date.
    driver.find<QTimeEdit>("dtpTrTime").setTime(QTime(9, 0));
    driver.click("btnSave");
    EXPECT_FALSE(messages.saw("Data Saved Successfully"));
    // The window keeps its entries after the refusal, which is why correcting the time alone is
    // enough for the next save.
    EXPECT_EQ(driver.text("txtIPno"), ip);
    // This is the row the admission wrote; the refused transfer added none.
    EXPECT_EQ(count("SELECT COUNT(*) FROM IP_BedTransfer"), 1);

    driver.find<QTimeEdit>("dtpTrTime").setTime(QTime(12, 15));
    driver.click("btnSave");
    EXPECT_TRUE(messages.saw("Data Saved Successfully")) << messages.texts().join("|").toStdString();
    EXPECT_EQ(count("SELECT COUNT(*) FROM IP_BedTransfer WHERE Bedcode = 2 AND OccupiedStatus = 1 AND Activeflag = 1"),
              1);
    // count() returns the number the query selects, so it serves here to read a patient code from
    // the bed's row.
    EXPECT_EQ(count("SELECT Patientcode FROM IP_BedSetup WHERE Bedcode = 2"), 11);
    EXPECT_EQ(count("SELECT OccupiedStatus FROM IP_BedSetup WHERE Bedcode = 1"), 0);

    // Delete undoes it: back in bed 1.
    show(driver);
    // The stay is loaded again and now shows I1 as its present bed, the state that Delete starts
    // from.
    EXPECT_EQ(driver.text("txtBed"), "I1");
    // Deleting asks for confirmation, so the answer must be ready before the click.
    messages.answer(Answer::Yes);
    driver.click("btnDelete");
    EXPECT_TRUE(messages.saw("Data Deleted Successfully")) << messages.texts().join("|").toStdString();
    EXPECT_EQ(count("SELECT Patientcode FROM IP_BedSetup WHERE Bedcode = 1"), 11);
    // Only active rows are counted, leaving the admission's row as the one in force.
    EXPECT_EQ(count("SELECT COUNT(*) FROM IP_BedTransfer WHERE Activeflag = 1"), 1);
}

// Used to deadlock with an admission at another counter: the window took the transfers'
// numbering before the admissions', which an admission takes the other way round, and
// the server ended one of the two saves. Now the window waits for the admission and
// numbers its row after the admission's.
TEST_F(BedTransferFormTest, ASaveBesideAnAdmissionAtAnotherCounterWaitsAndNumbersAfterIt) {
    TERVIAN_REQUIRE_CONCURRENT_SAVERS();
    std::unique_ptr<QWidget> form(ui::FormRegistry::create("frmIPBedTransfer"));
    tt::FormDriver driver(*form);
    show(driver);
    chooseIcu(*form);
    driver.find<QDateEdit>("dtpTrDate").setDate(QDate(2024, 6, 6));
    driver.find<QTimeEdit>("dtpTrTime").setTime(QTime(9, 0));
    // The admission: the admissions' lock, then its history row under the transfers'.
    tt::OtherDesk admission(database(), {QStringLiteral("IP_Admission")}, [](db::Database&) {}, 300,
                            [](db::Database& c) {
                                // The other desk's row takes entry number 2, the number the window
                                // would have used had it not waited. Its stay and patient are
                                // foreign to the fixture, so it cannot be mistaken for the
                                // window's row.
                                db::Transaction unit(c);
                                unit.lockTable(QStringLiteral("IP_BedTransfer"));
                                c.exec("INSERT INTO IP_BedTransfer (CompanyCode, Yearcode, Entryno, IPno, Patientcode, "
                                       "Bedcode, OccupiedStatus, AdmissionStatus) VALUES (1, 2024, 2, '90/2024-25', 99, "
                                       "1, 0, 1)");
                                unit.commit();
                            });
    driver.click("btnSave");
    // Both sides have to succeed: the admission ends without an error text, and the window reports
    // its save.
    EXPECT_EQ(admission.finish(), "");
    EXPECT_TRUE(messages.saw("Data Saved Successfully")) << messages.texts().join("|").toStdString();
    // Entry 1 is the fixture's admission and 2 the other desk's, so the window's row must be 3. A
    // 2 here would mean that the number was read before the admission had committed.
    EXPECT_EQ(count("SELECT Entryno FROM IP_BedTransfer WHERE IPno = ? AND OccupiedStatus = 1", {ip}), 3);
}

TEST_F(BedTransferFormTest, AFinallyBilledStayIsNotOfferedAndMovesNoMore) {
    TERVIAN_REQUIRE_ENGINE();
    db().exec("INSERT INTO IP_FinalBill (CompanyCode, Yearcode, Billno, IPno, Patientcode, Activeflag) "
              "VALUES (1, 2024, 1, ?, 11, 1)",
              {ip});
    std::unique_ptr<QWidget> form(ui::FormRegistry::create("frmIPBedTransfer"));
    tt::FormDriver driver(*form);
    show(driver);
    EXPECT_TRUE(messages.saw("Patient not found"));
    EXPECT_EQ(driver.text("txtIPno"), "");
    // Starts at -1 so that a dialog that never opened is not taken for an empty list.
    int listed = -1;
    // The patient list is modal, so the handler has to be in place before the button is pressed.
    // It notes the row count and rejects the dialog, choosing nobody.
    modals.setHandler([&](QDialog& dialog) {
        listed = tt::FormDriver(dialog).find<QTableView>("FpsList").model()->rowCount();
        return int(QDialog::Rejected);
    });
    driver.click("cmdPatientcode");
    EXPECT_EQ(listed, 0);

    // The same rule is tested below the window: a caller that goes straight to the stay records
    // must be refused as well.
    ip::TransferEntry move;
    move.ipNo = ip;
    move.patientCode = 11;
    move.newBed = 2;
    move.movedAt = QDateTime({2024, 6, 6}, {9, 0});
    try {
        ip::StayRecords::transfer(move);
        // Reached only if the transfer did not throw. An exception of another type is not caught
        // here and fails the test too.
        ADD_FAILURE() << "a billed stay was moved";
    } catch (const db::SaveRefused& refused) {
        EXPECT_EQ(refused.text(), ip::StayRecords::FinallyBilled);
    }
    // A cancelled bill opens the stay again.
    db().exec("UPDATE IP_FinalBill SET Activeflag = 0");
    // With the bill's Activeflag at 0 the stay can be loaded again, so the block depends on an
    // active bill and not on the mere existence of one.
    show(driver);
    EXPECT_EQ(driver.text("txtIPno"), ip);
}

TEST_F(BedTransferFormTest, TheSearchShowsASavedTransferWithTheBedItLeft) {
    TERVIAN_REQUIRE_ENGINE();
    std::unique_ptr<QWidget> form(ui::FormRegistry::create("frmIPBedTransfer"));
    tt::FormDriver driver(*form);
    // A date after tomorrow is refused before anything is written.
    show(driver);
    chooseIcu(*form);
    // Counted from the current day, so the test does not age. Two days ahead is the first date
    // beyond the limit.
    driver.find<QDateEdit>("dtpTrDate").setDate(QDate::currentDate().addDays(2));
    driver.click("btnSave");
    EXPECT_TRUE(messages.saw("Enter valid date "));
    EXPECT_EQ(count("SELECT COUNT(*) FROM IP_BedTransfer"), 1);

    ip::TransferEntry move;
    move.ipNo = ip;
    move.patientCode = 11;
    move.newBed = 2;
    move.movedAt = QDateTime({2024, 6, 6}, {9, 15});
    move.remarks = QStringLiteral("to icu");
    // Saved through the stay records while the window is open; the returned entry number
    // identifies the row to look for in the search list.
    const qint32 entry = ip::StayRecords::transfer(move);
    // Stands in for the user in the search dialog: selects the row whose first column holds the
    // entry number and confirms with Return. It passes on the dialog's own result, so the choice
    // counts only if the dialog accepted it.
    modals.setHandler([&](QDialog& dialog) {
        tt::FormDriver wizard(dialog);
        auto& list = wizard.find<QTableView>("FpsList");
        for (int r = 0; r < list.model()->rowCount(); ++r)
            if (list.model()->index(r, 0).data().toInt() == entry)
                list.setCurrentIndex(list.model()->index(r, 0));
        wizard.focus("FpsList");
        wizard.press(Qt::Key_Return);
        return dialog.result();
    });
    driver.press(Qt::Key_F7);
    EXPECT_EQ(driver.text("txtEntryno"), QString::number(entry));
    EXPECT_EQ(driver.text("txtIPno"), ip);
    EXPECT_EQ(driver.text("txtBednew"), "I1");
    EXPECT_EQ(driver.text("txtBed"), "G1");  // the bed it left
    EXPECT_EQ(driver.text("txtRemarks"), "to icu");
    EXPECT_EQ(driver.find<QTimeEdit>("dtpTrTime").time(), QTime(9, 15));
    // A saved transfer that was looked up can be deleted but not saved again.
    EXPECT_FALSE(driver.find<QPushButton>("btnSave").isEnabled());
    EXPECT_TRUE(driver.find<QPushButton>("btnDelete").isEnabled());
    // F10 does nothing while Save is disabled.
    messages.clear();
    driver.press(Qt::Key_F10);
    EXPECT_TRUE(messages.shown().empty());
    // One row from the admission and one from the transfer; F10 added no third.
    EXPECT_EQ(count("SELECT COUNT(*) FROM IP_BedTransfer"), 2);

    // The same report code and viewer format that the bed status board uses for its transfer
    // report.
    db().exec("INSERT INTO PRINTSETTINGS (PrintFormCode, PrintType, PageHeaderSize, PageFooterSize) "
              "VALUES (10, 2, 1, 1)");
    QStringList viewers;
    acceptViewers(viewers);
    driver.click("btnPreview");
    // Stops the test if no viewer opened, since the next lines dereference the current report.
    ASSERT_EQ(viewers, QStringList{"Report Viewer"});
    EXPECT_EQ(report::currentReport()->table(1).location().section('.', -1), "SP_RptIP_BedTransfer_IPno");
    EXPECT_EQ(report::currentReport()->parameterFieldByName("@IPNo").currentValues(), QVariantList{ip});
    EXPECT_EQ(count("SELECT COUNT(*) FROM ERRENTRY"), 0);
}

}  // namespace
