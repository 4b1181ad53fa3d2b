/*
 * Drives the invoice form with keys, clicks and typed text on a test database, then checks the
 * boxes, the messages shown and the rows stored. Modal windows do not wait for a person: the
 * fixture answers them by object name, and message boxes take their replies from a queue filled
 * beforehand. The pick state, the login context and the laboratory context are reached through
 * functions and outlive a form, so the fixture or the test has to set them before the step that
 * reads them. Printing, SMS and e-mail end in a plain file, a local gateway and a local mail
 * server, where the output can be read back.
 */
#include "programs/lab/invoice/frmInvoice.h"
#include "programs/lab/invoice/tests/InvoiceFixture.h"

#include "FakeGateway.h"
#include "FakePeers.h"
#include "libraries/quillpost/clsQuillpost.h"
#include "kit/textprint/TextPreview.h"
#include "kit/forms/EntryGrid.h"
#include "platform/ui/FormRegistry.h"
#include "programs/lab/search/LabPicks.h"
#include "shared/lab/LabRoutines.h"
#include "runtime/LoginContext.h"
#include "shared/masters/OnecolSearch.h"
#include "testing/FormDriver.h"
#include "testing/ScriptedMessages.h"
#include "testing/TestDatabase.h"
#include "testing/TestMain.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <map>

using namespace tervian;
using namespace tervian::lab;
using db::Money;
using tervian::runtime::loginContext;
using Answer = ui::Messages::Answer;
namespace tt = tervian::testing;

namespace {

// Builds the expected amount from its decimal text, so a check such as rs("250.50") compares Money
// with Money and no floating-point literal comes into it.
Money rs(const char* text) { return Money::fromString(QString::fromLatin1(text)); }

// The fixture gives a test two doctors, one profile and scripted windows. A test prepares the
// answer first and presses the key or button afterwards, because the window opens and is answered
// inside that press.
class InvoiceCommandsTest : public tervian::lab::testing::InvoiceTest {
protected:
    // Runs the base set-up first, since the inserts need the database it prepares.
    void SetUp() override {
        InvoiceTest::SetUp();
        // A skip raised in the base set-up does not end this method by itself; without the return
        // the inserts below would still run.
        if (IsSkipped())
            return;
        // The picks are shared between windows and tests, so a laboratory or an insured flag left
        // by another test would change the rates here.
        resetLabPicks();
        // Tests about admitted patients turn this off before they create the form, whose patient
        // type then starts as "IP".
        labContext().StandAloneLab = true;
        // Exactly one doctor has IsDefault = 1, so the doctor expected on an empty form is
        // certain: DR DEFAULT, code 1.
        db().exec("INSERT INTO Gen_Doctor (Doctorcode, Doctorname, IsDefault) VALUES (1, 'DR DEFAULT', 1), "
                  "(2, 'DR OTHER', 0)");
        // Profile 1 holds the tests 12, 13 and 11 in the order of Sort_seq_no. Urea (11) is also
        // sold singly, which lets a test put it on the grid first and then pick the profile that
        // contains it.
        db().exec("INSERT INTO LAB_PROFILEDETAIL (ProfileNo, TestCode, Sort_seq_no) VALUES (1, 12, 1), (1, 13, 2), "
                  "(1, 11, 3)");
    }
    // Clears the shared picks before the base class takes its own set-up down.
    void TearDown() override {
        resetLabPicks();
        InvoiceTest::TearDown();
    }
    // A stored invoice of Glucose and Urea for ASHA, mobile 9847000001.
    qint32 savedInvoice() {
        // Goes through the records and not through the form, so a test can start from a stored
        // invoice without depending on the entry it is about to check.
        Invoice inv;
        inv.InvoiceDate = QDate::currentDate();
        inv.InvoiceResultDate = QDate::currentDate();
        inv.PatientName = "ASHA";
        inv.PatientAGE = "34";
        inv.PatientSex = "Female";
        inv.DoctorName = "DR DEFAULT";
        inv.DoctorID = 1;
        inv.MobileNo = "9847000001";
        inv.Patienttype = "New Patient";
        // The lines are 100 + 200 = 300 and 300 is received, so the invoice is fully paid; later
        // checks of "300.00" rest on these numbers.
        inv.lines = {lab::testing::single(10, "100"), lab::testing::single(11, "200")};
        inv.Rcvdamount = rs("300");
        saveNewInvoice(inv);
        // The number is read back from inv after the save, which fills it in.
        return inv.InvoiceNo;
    }
    // Answers each modal window by its name; an unnamed one is left at once.
    using Answerer = std::function<int(QDialog&)>;
    // Keyed by the window's objectName. An entry stays until it is replaced, so one preparation
    // serves several openings of the same window.
    std::map<QString, Answerer> answers;
    // The map is searched when a window opens, not when the fixture is built, so a test may change
    // an answer halfway. A window without an entry returns 0, which is QDialog::Rejected, as if it
    // had been left with Esc.
    tt::ScriptedModals modals{[this](QDialog& dialog) {
        const auto answer = answers.find(dialog.objectName());
        return answer == answers.end() ? 0 : answer->second(dialog);
    }};
    // The invoice search picks this number ("" for Esc).
    void searchPicks(const QString& number) {
        // The number is captured by value because the answer runs later, when the reference passed
        // in may be gone. The result is 0 even for a real pick: what tells a pick from Esc is
        // labPick().InvoiceNo being filled or empty.
        answers["frmInvoiceSearch"] = [number](QDialog&) {
            labPick().InvoiceNo = number;
            return 0;
        };
    }
    // The test picker is typed into and its first row (or the one below) taken.
    void pickerTakes(const QString& typed, bool secondRow = false) {
        // Unlike the searches below, this works the real picker through its keys, so the filtering
        // by the typed text is part of what is tested.
        answers["frmTestList"] = [typed, secondRow](QDialog& dialog) {
            tt::FormDriver picker(dialog);
            picker.type("txtName", typed);
            // Return without a Down takes the first row; the row below it needs two presses.
            if (secondRow) {
                picker.press(Qt::Key_Down);
                picker.press(Qt::Key_Down);
            }
            picker.press(Qt::Key_Return);
            // Hands back the code the picker closed with. If Return did not accept a row, the form
            // sees that and adds no line.
            return dialog.result();
        };
    }
    // The one-column searches (general and laboratory) pick this value.
    void searchesPick(const QString& value) {
        // Leaves the value in the shared search state and accepts, without looking at the list. A
        // test can therefore return a value the list would not offer, and see whether the form
        // checks it again.
        const Answerer pick = [value](QDialog&) {
            masters::onecolSearchState().returnStatus = true;
            masters::onecolSearchState().returnValue = value;
            return 1;
        };
        answers["frmSearch"] = pick;
        answers["frmLabSearch"] = pick;
    }
    // The order matters: the current cell is set first, then the grid gets the focus, because the
    // key goes to the widget that has it.
    static void enterOn(tt::FormDriver& f, ui::EntryGrid& grid, int row) {
        grid.setCurrentCell(row, frmInvoice::TestName);
        f.focus("fpsInvoiceGrid");
        f.press(Qt::Key_Return);
    }
    // Counts this form's rows in the action log for one action code. The tests look at 6 after a
    // print, 8 after a preview and 3 after a refused update.
    int actions(int action) {
        return db().scalar("SELECT COUNT(*) FROM USERACTIONS WHERE FormName = 'frmInvoice' AND UserAction = ?", {action})
            .toInt();
    }
    // Keeps the message boxes shown and replies to them from the queued answers, in order. A test
    // calls clear() before a step so that texts() holds that step's messages alone.
    tt::ScriptedMessages messages;
};

}  // namespace

// Takes one form through its states in turn: a new entry, a search left with Esc, New again, a
// loaded invoice, and closing. The steps build on each other, so moving one changes what the
// following ones start from.
TEST_F(InvoiceCommandsTest, SearchViewTheDefaultDoctorAndTheKeys) {
    const qint32 number = savedInvoice();
    frmInvoice form;
    tt::FormDriver f(form);
    EXPECT_EQ(f.text("txtreferedby"), "DR DEFAULT");
    // The box shows the name while its "tag" property carries the doctor's code; both have to
    // change together, or an invoice would name one doctor and store another.
    EXPECT_EQ(f.find<QLineEdit>("txtreferedby").property("tag").toInt(), 1);
    // A new entry has nothing stored yet to delete, preview or print.
    for (const char* button : {"btnDelete", "btnPreview", "btnPrint1"})
        EXPECT_FALSE(f.find<QPushButton>(button).isEnabled()) << button;
    f.press(Qt::Key_F12);
    EXPECT_TRUE(messages.shown().empty()) << "F12 follows the disabled print button";

    // Esc in the search: the form stays empty in "Search", and Save writes nothing.
    searchPicks("");
    f.press(Qt::Key_F7);
    // mode() is an empty optional here, neither Add nor Change.
    EXPECT_FALSE(form.mode()) << "a search shows, it does not hold";
    EXPECT_EQ(f.text("txtpatientname"), "");
    // F10 is Save. Without a mode it stops before validation, so not even a complaint about the
    // empty patient name appears.
    f.press(Qt::Key_F10);
    EXPECT_TRUE(messages.shown().empty());
    EXPECT_FALSE(f.find<QLineEdit>("txtpatientname").isEnabled());
    f.press(Qt::Key_F3);
    EXPECT_TRUE(f.find<QLineEdit>("txtpatientname").isEnabled()) << "New enables what the search disabled";
    // The card number can be filled in only while the bill type asks for it; the next two lines
    // switch the type and see the box open.
    EXPECT_FALSE(f.find<QLineEdit>("txtcardNo").isEnabled());
    f.find<QComboBox>("cboBillType").setCurrentText("Credit Card");
    EXPECT_TRUE(f.find<QLineEdit>("txtcardNo").isEnabled());
    f.type("txtRecdAmt", "1-2,3.5x");
    EXPECT_EQ(f.text("txtRecdAmt"), "123.5") << "minus, comma and letters are dropped";
    // The mobile box takes digits alone: "98a47" loses its letter and becomes "9847".
    f.type("txtMobileno", "98a47");
    EXPECT_EQ(f.text("txtMobileno"), "9847");
    f.find<QComboBox>("cboBillType").setCurrentText("Credit");
    // On credit no payment is taken with the bill, so the received amount cannot be typed.
    EXPECT_TRUE(f.find<QLineEdit>("txtRecdAmt").isReadOnly());
    // A result date already past is refused on leaving the picker.
    messages.clear();
    // The check runs when the picker loses the focus, so the focus has to be put there first and
    // moved away afterwards; setting the date alone raises nothing.
    f.focus("dtpResultDate");
    f.find<QDateEdit>("dtpResultDate").setDate(QDate::currentDate().addDays(-1));
    f.focus("txtpatientname");
    EXPECT_EQ(messages.texts(), QStringList{"Select The Correct ResultDate"});
    // The refusal also brings the focus back, so the user cannot go on with the wrong date.
    EXPECT_EQ(QApplication::focusWidget(), &f.find<QDateEdit>("dtpResultDate"));
    // Today is the earliest date accepted: yesterday gave a message, today leaves the count at
    // one.
    f.find<QDateEdit>("dtpResultDate").setDate(QDate::currentDate());
    f.focus("txtpatientname");
    EXPECT_EQ(messages.texts().size(), 1);
    messages.clear();

    searchPicks(QString::number(number));
    f.press(Qt::Key_F7);
    // The same key as in the empty search; with a number picked the invoice is loaded and the mode
    // becomes Change, so Save will update it.
    EXPECT_EQ(form.mode(), masters::DocumentMode::Change);
    EXPECT_EQ(f.text("txtpatientname"), "ASHA");
    EXPECT_EQ(f.text("txtTotalAmt"), "300.00");
    // Neither line has IsResultEntered set yet.
    EXPECT_EQ(f.find<QLabel>("lblresultstatus").text(), "NOT READY");
    EXPECT_EQ(form.invoiceMobileNo(), "9847000001");
    for (const char* button : {"btnDelete", "btnPreview", "btnPrint1"})
        EXPECT_TRUE(f.find<QPushButton>(button).isEnabled()) << button;

    // View shows the invoice's status and keeps it in hand: a later Save still updates it.
    f.click("btnView");
    EXPECT_EQ(form.mode(), masters::DocumentMode::Change);
    EXPECT_EQ(f.text("txtpatientname"), "ASHA");
    f.type("txtage", "41");
    f.press(Qt::Key_F10);
    EXPECT_EQ(messages.last().text, "Data Updated Successfully");
    // Read from the table and not from the form, which would show 41 even if nothing had been
    // written.
    EXPECT_EQ(db().scalar("SELECT PatientAGE FROM LABInvoice WHERE InvoiceNo = ?", {number}).toString(), "41");

    // A result on any line makes the invoice ready.
    db().exec("UPDATE labInvoiceDtl SET IsResultEntered = 1 WHERE Testcode = 11");
    // The status is worked out when an invoice is loaded, so it has to be shown again after the
    // table changed. Urea alone has a result now and Glucose has none, which is already enough for
    // READY.
    ASSERT_TRUE(form.showInvoice(number));
    EXPECT_EQ(f.find<QLabel>("lblresultstatus").text(), "READY");

    // Page Up and Page Down open the result windows by name.
    for (const char* name : {"frmScanResult", "frmResultEntry"})
        ui::FormRegistry::add(name, [name](QWidget* parent) {
            auto* window = new QDialog(parent);
            // The scripted modals record windows by object name, so without it the two checks
            // below would find nothing.
            window->setObjectName(name);
            return window;
        });
    f.press(Qt::Key_PageUp);
    f.press(Qt::Key_PageDown);
    EXPECT_TRUE(modals.shown().contains("frmScanResult"));
    EXPECT_TRUE(modals.shown().contains("frmResultEntry"));

    // Esc asks before closing, and Cancel has to leave the form open. F4 asks the same question
    // and is answered with Ok.
    messages.answer(Answer::Cancel);
    f.press(Qt::Key_Escape);
    EXPECT_EQ(messages.last().text, "Want to Quit");
    EXPECT_TRUE(form.isVisible());
    messages.answer(Answer::Ok);
    f.press(Qt::Key_F4);
    EXPECT_FALSE(form.isVisible());
    // The form was only hidden by F4, so it can be shown again to try the Exit button on it.
    form.show();
    messages.clear();
    f.click("btnExit");
    EXPECT_FALSE(form.isVisible());
    EXPECT_TRUE(messages.shown().empty()) << "Close asks nothing";
}

// Follows the grid from picking to a stored edit. The first half adds two single tests and then a
// profile that contains one of them; the second half tries to delete lines of the saved invoice
// once one test has a result.
TEST_F(InvoiceCommandsTest, TheGridTakesTestsAndProfilesFromThePickerAndKeepsLinesWithResults) {
    frmInvoice form;
    tt::FormDriver f(form);
    auto& grid = f.find<ui::EntryGrid>("fpsInvoiceGrid");
    f.find<QLineEdit>("txtpatientname").setText("ASHA");
    f.type("txtage", "34");
    f.find<QComboBox>("cbosex").setCurrentText("Female");

    pickerTakes("GLU");
    enterOn(f, grid, 0);
    EXPECT_EQ(grid.number(0, frmInvoice::Test), 10);
    EXPECT_EQ(grid.money(0, frmInvoice::Rate), rs("100"));
    EXPECT_EQ(grid.money(0, frmInvoice::Amount), rs("100"));
    EXPECT_EQ(grid.text(0, frmInvoice::ProfileDept), "BIOCHEMISTRY");
    EXPECT_EQ(grid.currentRow(), 1) << "the cursor waits on the next line";
    pickerTakes("URE");
    enterOn(f, grid, 1);
    EXPECT_EQ(f.text("txtTotalAmt"), "300.00");

    // A profile holding Urea takes its place: one line per member, charged once.
    pickerTakes("LIP", true);  // the profile, below the test of that name
    enterOn(f, grid, 2);
    QList<qint32> tests, profiles;
    // Reads the filled rows in grid order, since both the set of tests and their order are
    // checked.
    for (int row = 0; row < grid.filledRowCount(); ++row) {
        tests << qint32(grid.number(row, frmInvoice::Test));
        profiles << qint32(grid.number(row, frmInvoice::Profile));
    }
    // Urea was alone on row 1. The profile removes that row and brings Urea back as its last
    // member, so the rows are Glucose followed by 12, 13, 11 in the profile's own order.
    EXPECT_EQ(tests, (QList<qint32>{10, 12, 13, 11}));
    // A profile number of 0 marks a test charged by itself; the other three rows belong to profile
    // 1.
    EXPECT_EQ(profiles, (QList<qint32>{0, 1, 1, 1}));
    // The first member's row carries no rate, so the profile's price is not added there.
    EXPECT_EQ(grid.money(1, frmInvoice::Rate), Money());
    // Glucose 100 plus the profile's 150.50. Urea's own 200 has left the total; had it stayed, the
    // sum would be 450.50.
    EXPECT_EQ(f.text("txtTotalAmt"), "250.50");
    // The count is taken beforehand because modals keeps the windows opened since the test began.
    const auto pickerOpened = modals.shown().count("frmTestList");
    enterOn(f, grid, 2);
    EXPECT_EQ(modals.shown().count("frmTestList"), pickerOpened) << "Enter on a profile's line opens no picker";

    f.type("txtRecdAmt", "250.50");
    f.click("btnSave");
    ASSERT_TRUE(messages.saw("Data Saved Successfully")) << messages.texts().join('|').toStdString();

    // In an edit a line with a result, or a profile with one, stays; others are marked.
    db().exec("UPDATE labInvoiceDtl SET IsResultEntered = 1 WHERE Testcode = 12");
    // The invoice just saved is the first one in this database, hence number 1. Loading it brings
    // the new result flag onto the grid, which the deletions below are judged by.
    ASSERT_TRUE(form.showInvoice(1));
    // Row 1 is test 12, which has the result. Row 2 is test 13, without one, but it belongs to the
    // same profile and is kept for that reason. Row 0 is Glucose and may go. The last entry
    // repeats row 0 and depends on the third having marked it, so the order cannot change. The
    // leading blanks are part of the messages.
    const struct {
        int row;
        Answer answer;
        const char* message;
    } deletes[] = {
        {1, Answer::Ok, " Test/Profile result already entered"},
        {2, Answer::Ok, " Some of test in the Profile result Already Entered"},
        {0, Answer::Ok, "Are you sure to delete Test?"},
        {0, Answer::Ok, " Test/Profile is already deleted"},
    };
    for (const auto& d : deletes) {
        messages.clear();
        messages.answer(d.answer);
        grid.setCurrentCell(d.row, frmInvoice::TestName);
        f.focus("fpsInvoiceGrid");
        f.press(Qt::Key_Delete);
        EXPECT_EQ(messages.last().text, d.message) << d.row;
    }
    // A deleted line stays on the grid and is only marked, so the row numbers used above remain
    // valid and Save knows which stored line to switch off.
    EXPECT_EQ(grid.number(0, frmInvoice::Removed), 1);
    EXPECT_EQ(grid.number(1, frmInvoice::Removed), 0);
    EXPECT_EQ(grid.number(2, frmInvoice::Removed), 0);
    // 250.50 less Glucose's 100; a marked line no longer counts in the total.
    EXPECT_EQ(f.text("txtTotalAmt"), "150.50");
    // The received amount is brought down to the new total before saving, so the invoice stays
    // fully paid.
    f.type("txtRecdAmt", "150.50");
    f.click("btnSave");
    EXPECT_EQ(messages.last().text, "Data Updated Successfully");
    // The removed line is kept in the table with Activeflag 0, and the three members of the
    // profile remain active.
    EXPECT_EQ(db().scalar("SELECT Activeflag FROM labInvoiceDtl WHERE Testcode = 10").toInt(), 0);
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM labInvoiceDtl WHERE Activeflag = 1").toInt(), 3);
}

// The laboratory chosen on this form decides the rates, even when the shared pick state names a
// different one.
TEST_F(InvoiceCommandsTest, TheInvoicesOwnLaboratoryPricesItsTests) {
    db().exec("INSERT INTO LAB_OtherLab (OLabcode, OLabname) VALUES (1, 'CITY LAB'), (2, 'TOWN LAB')");
    // Glucose has a different price at each laboratory, 80 and 60, and 100 of its own, so the rate
    // on the grid shows which source was used.
    db().exec("INSERT INTO Lab_OLTest (OLabcode, Testcode, TestRate) VALUES (1, 10, 80), (2, 10, 60)");
    frmInvoice form;
    tt::FormDriver f(form);
    searchesPick("1");
    f.click("cmdLab");
    EXPECT_EQ(f.text("txtLabname"), "CITY LAB");
    // With an outside laboratory chosen, no received amount can be entered.
    EXPECT_FALSE(f.find<QLineEdit>("txtRecdAmt").isEnabled());
    // Overwrites the shared code after this form made its choice. If the form did not put its own
    // laboratory back before pricing, the rate would be 60 and not 80.
    testPick().OutsideLabCode = 2;  // another window chose another laboratory
    pickerTakes("GLU");
    auto& grid = f.find<ui::EntryGrid>("fpsInvoiceGrid");
    enterOn(f, grid, 0);
    EXPECT_EQ(grid.money(0, frmInvoice::Rate), rs("80"));

    // New forgets the laboratory: the test's own rate again.
    f.press(Qt::Key_F3);
    // New has to clear the shared code as well as the box, since the next test picked is priced by
    // it.
    EXPECT_EQ(testPick().OutsideLabCode, 0);
    enterOn(f, grid, 0);
    EXPECT_EQ(grid.money(0, frmInvoice::Rate), rs("100"));
}

// With nobody admitted, the in-patients' list used to open empty and say "Nothing
// matches the text typed" when nothing was typed; it is not opened, and the window says why.
TEST_F(InvoiceCommandsTest, WithNoStayToTakeAnInvoiceTheInPatientsListTellsSoWithoutOpening) {
    // Has to be set before the form is constructed, because the patient type it opens with depends
    // on it.
    labContext().StandAloneLab = false;
    frmInvoice form;
    tt::FormDriver f(form);
    ASSERT_EQ(f.find<QComboBox>("cbopatienttype").currentText(), "IP");
    // An answer is prepared although no list should open: if one did, it would be recorded under
    // its name and the check below would fail.
    searchesPick("IP/1");
    f.click("PicPatient");
    EXPECT_EQ(messages.texts(),
              QStringList{"No patient is admitted now whose stay can take an invoice: choose OP or a new patient."});
    EXPECT_FALSE(modals.shown().contains("frmLabSearch"));
    EXPECT_EQ(f.text("txtIPno"), "");
}

// Follows the patient picks in a hospital: in-patients with and without a company, then
// out-patients, then the doctor and the area. The shared insured flag and category decide rates,
// so each change of patient must set or clear them.
TEST_F(InvoiceCommandsTest, AnInPatientOfACompanyIsPricedByItsCategoryUntilNewOrTheNextPick) {
    labContext().StandAloneLab = false;
    // State, city and area are linked by code, and the address boxes are filled along that chain,
    // from area 5 to city 1 to state 1.
    db().exec("INSERT INTO Gen_State (Statecode, Statename) VALUES (1, 'KERALA')");
    db().exec("INSERT INTO Gen_City (Citycode, Cityname, Telephonecode, Statecode) VALUES (1, 'TRIVANDRUM', '0471', 1)");
    db().exec("INSERT INTO Gen_Area (Areacode, Areaname, Pincode, Citycode) VALUES (5, 'PALAYAM', '695001', 1)");
    db().exec("INSERT INTO Gen_Patient (Patientcode, Patientname, Age, Gender, Doorno, Street, Areacode, Phoneno, "
              "Mobileno) VALUES (7, 'RAVI', '50', 'Male', '12', 'MAIN ROAD', 5, '2345', '9847000007'), "
              "(8, 'MEERA', '40', 'Female', '3', 'HILL ROAD', 5, '', '')");
    // The category is reached in two steps: the admission names company 5, and company 5 has
    // category 3. RAVI's stay has that company; MEERA's has none.
    db().exec("INSERT INTO Ins_CmpCategory (Categorycode, CategoryDesc) VALUES (3, 'GOLD')");
    db().exec("INSERT INTO Ins_Company (InsCmpcode, Categorycode) VALUES (5, 3)");
    db().exec("INSERT INTO IP_Admission (CompanyCode, Yearcode, Admission_No, IPNo, PatientCode, Doctorcode, "
              "IsCompany, InsCmpCode, AdmissionStatus, Ledgercode) VALUES (1, 24, 1, 'IP/1', 7, 2, 1, 5, 1, 90), "
              "(1, 24, 2, 'IP/2', 8, 1, 0, 0, 1, 91)");
    frmInvoice form;
    tt::FormDriver f(form);
    EXPECT_EQ(f.find<QComboBox>("cbopatienttype").currentText(), "IP");
    searchesPick("IP/1");
    f.click("PicPatient");
    EXPECT_EQ(f.text("txtpatientname"), "RAVI");
    EXPECT_EQ(f.text("txtIPno"), "IP/1");
    // Door number and street are each followed by a blank, which is why the text ends with one.
    EXPECT_EQ(f.text("txtaddress"), "12 MAIN ROAD ");
    EXPECT_EQ(f.text("txtCity"), "TRIVANDRUM");
    EXPECT_EQ(f.text("txtreferedby"), "DR OTHER") << "the admitting doctor";
    EXPECT_EQ(testPick().IsInsured, 1);
    EXPECT_EQ(testPick().CategoryCode, 3);

    searchesPick("IP/2");
    f.click("PicPatient");
    EXPECT_EQ(f.text("txtpatientname"), "MEERA");
    EXPECT_EQ(testPick().IsInsured, 0) << "a pick without a company clears the flag";

    // RAVI is picked again because the pick before had already cleared the flag; New can be seen
    // to clear it only if it is set.
    searchesPick("IP/1");
    f.click("PicPatient");
    f.press(Qt::Key_F3);
    EXPECT_EQ(testPick().IsInsured, 0) << "New clears it";
    EXPECT_EQ(testPick().CategoryCode, 0);

    // Out-patients: those registered today who are not admitted now.
    db().exec("INSERT INTO Gen_Patient (Patientcode, Patientname, Age, Gender, Doorno, Street, Areacode) VALUES "
              "(9, 'LATA', '29', 'Female', '3', 'HILL ROAD', 5)");
    // Three patients, each a different case: MEERA is registered today but admitted, RAVI was
    // registered yesterday, and LATA is registered today and not admitted. The list may offer LATA
    // alone.
    db().exec("INSERT INTO Gtr_Registration (Companycode, Yearcode, Billno, Patientcode, Regndate) VALUES "
              "(1, 24, 1, 8, ?), (1, 24, 2, 7, ?), (1, 24, 3, 9, ?)",
              {QDate::currentDate(), QDate::currentDate().addDays(-1), QDate::currentDate()});
    // The shift date is kept as text in the form dd/MM/yyyy and is set to the day of the first and
    // third registration.
    loginContext().ShiftDate = QDate::currentDate().toString("dd/MM/yyyy");
    f.find<QComboBox>("cbopatienttype").setCurrentText("OP");
    QStringList listed;
    // Reads the rows of the real list, names in column 1, before it returns patient 9. This checks
    // what is offered as well as what is taken.
    const Answerer lister = [&listed](QDialog& dialog) {
        tt::FormDriver search(dialog);
        const auto& list = search.find<QTreeWidget>("lstSearch");
        for (int i = 0; i < list.topLevelItemCount(); ++i)
            listed << list.topLevelItem(i)->text(1);
        masters::onecolSearchState().returnStatus = true;
        masters::onecolSearchState().returnValue = "9";
        return 1;
    };
    answers["frmLabSearch"] = lister;
    f.click("PicPatient");
    EXPECT_EQ(listed, QStringList{"LATA"});
    // A stay whose final bill is made takes no invoice (the IP list leaves it out): its
    // patient is an out-patient of the laboratory now, not hidden from both lists.
    db().exec("INSERT INTO IP_FinalBill (CompanyCode, Yearcode, Billno, IPno, Activeflag) VALUES (1, 24, 1, 'IP/2', 1)");
    // The answer appends to the list on every opening, so the names of the earlier one have to go
    // first.
    listed.clear();
    f.click("PicPatient");
    // Which patients are listed is under test here, not their order.
    listed.sort();
    EXPECT_EQ(listed, (QStringList{"LATA", "MEERA"}));
    EXPECT_EQ(f.text("txtpatientname"), "LATA");
    EXPECT_EQ(f.text("txtaddress"), "3 HILL ROAD ");
    EXPECT_EQ(f.text("txtIPno"), "") << "New emptied it and an out-patient has none";
    // Patient 7 is not on the list, yet the scripted search returns it. The form has to look the
    // patient up under the same conditions and leave LATA in place, without a message.
    searchesPick("7");
    messages.clear();
    f.click("PicPatient");
    EXPECT_EQ(f.text("txtpatientname"), "LATA") << "registered yesterday: not taken";
    EXPECT_TRUE(messages.shown().empty());

    searchesPick("2");
    f.find<QLineEdit>("txtreferedby").setText("DR");
    f.click("picReferedBy");
    EXPECT_EQ(f.text("txtreferedby"), "DR OTHER");
    EXPECT_EQ(f.find<QLineEdit>("txtreferedby").property("tag").toInt(), 2);

    // The area search fills the area with its pin code, the city, the state and the
    // telephone code the number follows.
    searchesPick("5");
    f.click("cmdArea");
    EXPECT_EQ(f.text("txtaddress1"), "PALAYAM-695001");
    EXPECT_EQ(f.find<QLineEdit>("txtaddress1").property("tag").toInt(), 5);
    EXPECT_EQ(f.text("txtCity"), "TRIVANDRUM");
    EXPECT_EQ(f.text("txtState"), "KERALA");
    // The city's code and a dash are put in the box, so the user goes on typing the number after
    // them.
    EXPECT_EQ(f.text("txtTeleNo"), "0471-");
    // There is no area 9; a code that finds nothing is told to the user.
    searchesPick("9");
    messages.clear();
    f.click("cmdArea");
    EXPECT_EQ(messages.texts(), QStringList{"Invalid code"});
}

// The printer device is a plain file, so the bytes sent to it can be read back. F12 passes three
// gates in turn: the user's right, the question, then the printing.
TEST_F(InvoiceCommandsTest, TheTextBillGoesToTheTextPrinterAfterTheRightAndTheQuestion) {
    QTemporaryDir printerDir;
    const QString device = printerDir.filePath("lp0");
    QFile ini(QDir(database().programFolder()).filePath("dbconfig.ini"));
    // Appends, so the settings already in the file stay. It is closed before the form is created,
    // as written text may otherwise still sit in the buffer.
    ASSERT_TRUE(ini.open(QIODevice::Append));
    ini.write("[Printer]\nTEXTPRINTER=" + device.toUtf8() + "\n");
    ini.close();
    // Creates the file empty, so the size of 0 checked after the answer No belongs to a file that
    // exists.
    QFile(device).open(QIODevice::WriteOnly);
    // The bill's header comes from the company row unless the laboratory's settings say
    // otherwise; so do the opening hours.
    db().exec("INSERT INTO Gen_Company (Companycode, Companyname, Doorno, Street, Phoneno, Activeflag) VALUES "
              "(1, 'CITY HOSPITAL', '12', 'MAIN ROAD', '2345678', 1)");
    // These two settings replace the name and the opening hours; the address and the telephone
    // number have no setting and still come from the company row.
    db().exec("INSERT INTO lab_property (Propertyname, Propertyvalue, typeofproperty) VALUES "
              "('BillLabName', 'CITY LABORATORY', 'Invoice'), ('BillHoursText', 'Open every day 7 am to 9 pm', "
              "'Invoice')");
    const qint32 number = savedInvoice();
    frmInvoice form;
    tt::FormDriver f(form);
    ASSERT_TRUE(form.showInvoice(number));

    messages.answer(Answer::No);
    f.press(Qt::Key_F12);
    EXPECT_EQ(messages.last().text, " Print bill ");
    QFile printed(device);
    EXPECT_EQ(printed.size(), 0);

    messages.answer(Answer::Yes);
    f.press(Qt::Key_F12);
    ASSERT_TRUE(printed.open(QIODevice::ReadOnly));
    const QByteArray bytes = printed.readAll();
    // The literals are split after the escape because a hex escape in C++ takes in all hex digits
    // that follow: written together, the E and the A of "EASHA" would become part of the number.
    // The same holds for the C of CITY below.
    EXPECT_TRUE(bytes.contains("\x1b" "EASHA\x1b" "F")) << bytes.toStdString();
    EXPECT_TRUE(bytes.contains(" 2     Urea")) << bytes.toStdString();
    // The amount in words for 100 + 200 = 300. The two blanks before "Only" belong to the printed
    // text.
    EXPECT_TRUE(bytes.contains("Rupees Three Hundred  Only"));
    EXPECT_TRUE(bytes.contains("\x0e" "CITY LABORATORY\x14"));
    EXPECT_TRUE(bytes.contains("12, MAIN ROAD"));
    EXPECT_TRUE(bytes.contains("Phone : 2345678"));
    EXPECT_TRUE(bytes.contains(" Open every day 7 am to 9 pm"));
    EXPECT_TRUE(bytes.contains(" Report should be Collected within 15 days"));
    EXPECT_EQ(actions(6), 1);

    runtime::loginContext().UserCode = 7;
    // DataAccess 1 with DataPrint 0: the user may open the form but not print from it.
    db().exec("INSERT INTO FORMRIGHTS (UserCode, DataFormName, DataAccess, DataPrint) VALUES (7, 'frmInvoice', 1, 0)");
    messages.clear();
    f.press(Qt::Key_F12);
    // The refusal is the only message, so the right is checked before the print question is asked,
    // and the action count stays at 1.
    EXPECT_EQ(messages.texts(), QStringList{"Access Deneid"});
    EXPECT_EQ(actions(6), 1);
}

// The stored print settings choose the route: first a text format, shown in a preview window, then
// a template file that does not exist.
TEST_F(InvoiceCommandsTest, PreviewOfATextFormatIsShownAndAMissingTemplateFileIsTold) {
    registerInvoiceQueries();
    db().exec("INSERT INTO PRINTINGPREFORMAT (FormatNo, FormatName, FormatID, PHeaderText, PBodyText, PFooterText, "
              "PBodyLines, FontName, FontSize, FormatCode) VALUES (4, 'LAB', 'LAB', ?, ?, ?, 3, 'Courier New', '10', 6)",
              {"[Invoice No,4,R]<BR>", "[Test Name,14,L]<BR>", "[Patient Name,10,L]<BR>"});
    // PrintDesignCode 4 refers to the format stored above with FormatNo 4.
    db().exec("INSERT INTO PRINTSETTINGS (PrintFormCode, PrintFormatName, PrintType, PrinterType, PrintDesignCode) "
              "VALUES (20, 'LAB INVOICE', 1, 1, 4)");
    const qint32 number = savedInvoice();
    frmInvoice form;
    tt::FormDriver f(form);
    ASSERT_TRUE(form.showInvoice(number));
    f.press(Qt::Key_F11);
    QString preview;
    // The preview is an ordinary top-level window, not a modal one, so it does not pass through
    // the scripted answers and has to be looked for.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* window = qobject_cast<textprint::frmTextPreview*>(w)) {
            preview = window->findChild<QPlainTextEdit*>()->toPlainText();
            // The text is copied out first; the window is then deleted so that it does not stay
            // open into the next test.
            delete window;
        }
    EXPECT_TRUE(preview.contains("ASHA")) << preview.toStdString();
    EXPECT_TRUE(preview.contains("Urea")) << preview.toStdString();
    EXPECT_EQ(actions(8), 1);

    // Changes the setting while the form is open. The next print has to read it again, or it would
    // still use the text format.
    db().exec("UPDATE PRINTSETTINGS SET PrintType = 3, PrintFormatFileName = '/nowhere/invoice.rpt'");
    messages.clear();
    f.click("btnPrint1");
    EXPECT_EQ(messages.texts(), QStringList{"File  Not found"});
    EXPECT_EQ(actions(6), 0) << "a print that did not happen is not recorded as printed";
}

// The first half presses F8 under changing conditions, the second half saves new invoices under
// both SMS modes. What counts is the number of requests the gateway received, since a message on
// the screen does not prove a sending.
TEST_F(InvoiceCommandsTest, TheSmsGoesToTheStoredNumberAndIsOnlyReportedSentWhenTheGatewayTookIt) {
    tervian::testing::FakeGateway gateway;
    // The address is set for the whole process and is put back to empty at the end of the test.
    quillpost::setGatewayAddress(gateway.address());
    runtime::LoginContext& ctx = loginContext();
    ctx.SMSRequired = true;
    ctx.SMSUserName = "lab";
    ctx.SMSPassword = "s3cret";
    db().exec("INSERT INTO COMMASTER (ComCode, ComType, ComText) VALUES (2, 1, 'Dear <Patient Name>, bill <Invoice No> "
              "Rs <Net Amount>')");
    const qint32 number = savedInvoice();
    frmInvoice form;
    tt::FormDriver f(form);
    f.press(Qt::Key_F8);
    EXPECT_TRUE(messages.shown().empty()) << "a new invoice has no number to send to";

    ASSERT_TRUE(form.showInvoice(number));
    // Changes the box without saving. The number sent to has to be the stored 9847000001, not this
    // one.
    f.find<QLineEdit>("txtMobileno").setText("9999999999");
    f.press(Qt::Key_F8);
    EXPECT_EQ(messages.last().text, "Message send sucessfully");
    ASSERT_EQ(gateway.requests().size(), 1u);
    const std::string body = gateway.requests()[0].body;
    EXPECT_NE(body.find("9847000001"), std::string::npos) << body << ": the stored number";
    EXPECT_NE(body.find("ASHA"), std::string::npos) << body;
    EXPECT_NE(body.find("300"), std::string::npos) << body;

    // The gateway now answers this path with an error. The request still reaches it and is
    // counted, but the form may not report success, nor show the password in its message.
    gateway.setStatus(gateway.requests()[0].path, 500);
    f.press(Qt::Key_F8);
    EXPECT_NE(messages.last().text, "Message send sucessfully");
    EXPECT_FALSE(messages.last().text.contains("s3cret"));

    db().exec("UPDATE COMMASTER SET ComText = ''");
    messages.clear();
    f.press(Qt::Key_F8);
    // Two requests so far: the accepted one and the failed one. The empty text adds none.
    EXPECT_EQ(gateway.requests().size(), 2u) << "an empty message is not sent";
    EXPECT_FALSE(messages.saw("Message send sucessfully"));

    ctx.SMSRequired = false;
    messages.clear();
    f.press(Qt::Key_F8);
    // With SMS switched off the key does nothing and tells nothing.
    EXPECT_TRUE(messages.shown().empty());

    // After a new invoice is saved: mode 2 asks first, mode 1 sends at once, whatever
    // the answer to the print question.
    ctx.SMSRequired = true;
    db().exec("UPDATE COMMASTER SET ComText = 'Bill <Invoice No>'");
    gateway.setStatus(gateway.requests()[0].path, 0);
    // The answers are given in the order the boxes appear: Ok to the saved message, No to the
    // print question, then the reply to the SMS question. Mode 1 has no third answer because it
    // does not ask. Refusing the print must not stop the SMS.
    const struct {
        int mode;
        std::vector<Answer> answers;
        size_t sent;
    } saves[] = {
        {2, {Answer::Ok, Answer::No, Answer::No}, 0},
        {2, {Answer::Ok, Answer::No, Answer::Yes}, 1},
        {1, {Answer::Ok, Answer::No}, 1},
    };
    for (const auto& save : saves) {
        ctx.SMSMode = save.mode;
        // The gateway keeps the requests of all rounds, so the ones of this round are the
        // difference.
        const size_t before = gateway.requests().size();
        f.press(Qt::Key_F3);
        f.find<QLineEdit>("txtpatientname").setText("RAVI");
        f.type("txtage", "50");
        f.find<QComboBox>("cbosex").setCurrentText("Male");
        f.type("txtMobileno", "9847000002");
        // The line is written straight into the grid, without the picker. Both rate columns are
        // filled, as a pick would leave a line that can be priced and stored.
        auto& grid = f.find<ui::EntryGrid>("fpsInvoiceGrid");
        grid.setNumber(0, frmInvoice::Test, 10);
        grid.setText(0, frmInvoice::TestName, "Glucose");
        grid.setMoney(0, frmInvoice::Rate1, rs("100"));
        grid.setMoney(0, frmInvoice::Rate, rs("100"));
        f.type("txtRecdAmt", "100");
        messages.clear();
        for (Answer a : save.answers)
            messages.answer(a);
        f.click("btnSave");
        EXPECT_TRUE(messages.saw("Do You Want to Print")) << save.mode;
        // Compares two truth values, so it fails both when mode 2 does not ask and when mode 1
        // does.
        EXPECT_EQ(messages.saw(" Do You Want to Send SMS"), save.mode == 2) << save.mode;
        EXPECT_EQ(gateway.requests().size() - before, save.sent) << save.mode;
        if (save.sent == 1) {
            EXPECT_NE(gateway.requests().back().body.find("9847000002"), std::string::npos);
        }
    }
    quillpost::setGatewayAddress({});
}

// Sends the invoice by F9 to a local mail server and reads the mail it received: the address, the
// filled text and the attached report.
TEST_F(InvoiceCommandsTest, TheEmailCarriesTheInvoiceReportWithTheFilledTemplate) {
    registerInvoiceQueries();
    tt::FakeSmtpServer smtp;
    db().exec("INSERT INTO MAILSETTINGS (SmtpHost, SmtpPort, SmtpSecurity, SmtpLogin, SmtpSender) "
              "VALUES ('127.0.0.1', ?, 0, '', 'lab@clinic.test')",
              {smtp.port()});
    db().exec("INSERT INTO COMMASTER (ComCode, ComType, ComText) VALUES (2, 2, 'Dear <Patient Name>, invoice "
              "<Invoice No> of <Invoice Date> for Rs <Net Amount>.')");
    const qint32 number = savedInvoice();
    db().exec("INSERT INTO Gen_Patient (Patientcode, Patientname, Email) VALUES (1, 'ASHA', 'asha@patient.test')");
    db().exec("UPDATE LABInvoice SET PatientID = 1");
    // Presses the send button in the prompt without typing an address, so the one found for the
    // patient has to be there already.
    answers["frmSendEmail"] = [](QDialog& dialog) {
        tt::FormDriver prompt(dialog);
        prompt.click("cmbSendEmail");
        return dialog.result();
    };
    frmInvoice form;
    tt::FormDriver f(form);
    ASSERT_TRUE(form.showInvoice(number));
    f.press(Qt::Key_F9);
    ASSERT_EQ(smtp.messages().size(), 1u) << messages.texts().join('|').toStdString();
    const std::string mail = smtp.messages()[0];
    EXPECT_TRUE(smtp.sawCommand("RCPT TO:<asha@patient.test>"));
    // The net amount appears in the text as "300", without the decimals shown on the form.
    const std::string text = QStringLiteral("Dear ASHA, invoice %1 of %2 for Rs 300.")
                                 .arg(number)
                                 .arg(QDate::currentDate().toString("dd/MM/yyyy"))
                                 .toStdString();
    EXPECT_NE(mail.find(text), std::string::npos) << mail.substr(0, 2000);
    // The attachment is found by a name that contains the invoice number, and its first bytes have
    // to be those of a PDF.
    EXPECT_TRUE(tt::attachmentOf(mail, QStringLiteral("INVOICE - %1.pdf").arg(number)).startsWith("%PDF"));

    runtime::loginContext().UserCode = 7;
    db().exec("INSERT INTO FORMRIGHTS (UserCode, DataFormName, DataAccess, DataEmail) VALUES (7, 'frmInvoice', 1, 0)");
    messages.clear();
    f.press(Qt::Key_F9);
    // The right to e-mail is a separate column from the right to print; without it the refusal is
    // the only message.
    EXPECT_EQ(messages.texts(), QStringList{"Access Denied "});
}

// Used to store an out-patient's invoice with the stay of the in-patient picked before:
// the IP No box keeps the number, and the invoice was saved as "OP" with it.
TEST_F(InvoiceCommandsTest, AnOutPatientsInvoiceIsStoredWithoutTheStayOfAnEarlierPick) {
    labContext().StandAloneLab = false;
    db().exec("INSERT INTO Gen_State (Statecode, Statename) VALUES (1, 'KERALA')");
    db().exec("INSERT INTO Gen_City (Citycode, Cityname, Telephonecode, Statecode) VALUES (1, 'TRIVANDRUM', '0471', 1)");
    db().exec("INSERT INTO Gen_Area (Areacode, Areaname, Pincode, Citycode) VALUES (5, 'PALAYAM', '695001', 1)");
    db().exec("INSERT INTO Gen_Patient (Patientcode, Patientname, Age, Gender, Doorno, Street, Areacode) VALUES "
              "(7, 'RAVI', '50', 'Male', '12', 'MAIN ROAD', 5), (9, 'LATA', '29', 'Female', '3', 'HILL ROAD', 5)");
    db().exec("INSERT INTO IP_Admission (CompanyCode, Yearcode, Admission_No, IPNo, PatientCode, Doctorcode, "
              "IsCompany, InsCmpCode, AdmissionStatus, Ledgercode) VALUES (1, 24, 1, '1/1-', 7, 2, 0, 0, 1, 90)");
    db().exec("INSERT INTO Gtr_Registration (Companycode, Yearcode, Billno, Patientcode, Regndate) VALUES "
              "(1, 24, 1, 9, ?)",
              {QDate::currentDate()});
    loginContext().ShiftDate = QDate::currentDate().toString("dd/MM/yyyy");
    frmInvoice form;
    tt::FormDriver f(form);
    auto& grid = f.find<ui::EntryGrid>("fpsInvoiceGrid");
    searchesPick("1/1-");
    f.click("PicPatient");
    // Makes sure the box really holds a stay; otherwise the check on the stored value would prove
    // nothing.
    ASSERT_EQ(f.text("txtIPno"), "1/1-");
    f.find<QComboBox>("cbopatienttype").setCurrentText("OP");
    searchesPick("9");
    f.click("PicPatient");
    ASSERT_EQ(f.text("txtpatientname"), "LATA");
    pickerTakes("GLU");
    enterOn(f, grid, 0);
    f.type("txtRecdAmt", "100");
    f.press(Qt::Key_F10);
    ASSERT_TRUE(messages.saw("Data Saved Successfully")) << messages.texts().join('|').toStdString();
    // No condition is needed, as this is the only invoice in the table so far.
    QSqlQuery stored = db().exec("SELECT Patienttype, Ipno, PatientName FROM LABInvoice");
    ASSERT_TRUE(stored.next());
    EXPECT_EQ(stored.value(0).toString(), "OP");
    // Trimmed, so that an empty value and one padded with blanks count alike as no stay.
    EXPECT_EQ(stored.value(1).toString().trimmed(), "") << "the stay is stored only for type IP";
    EXPECT_EQ(stored.value(2).toString(), "LATA");

    // The records take it from a caller that names one too.
    Invoice other;
    // Saved without the form, with type "OP" and a stay number together. The rule therefore has to
    // be kept by the records themselves and not by clearing a box.
    other.InvoiceDate = QDate::currentDate();
    other.PatientName = "MEERA";
    other.PatientAGE = "40";
    other.PatientSex = "Female";
    other.DoctorName = "DR DEFAULT";
    other.Patienttype = "OP";
    other.Ipno = "1/1-";
    other.lines = {lab::testing::single(10, "100")};
    saveNewInvoice(other);
    EXPECT_EQ(db().scalar("SELECT Ipno FROM LABInvoice WHERE InvoiceNo = ?", {other.InvoiceNo}).toString().trimmed(), "");
}

// Counter A shows the invoice (Glucose 100, Urea 200, paid 300); counter B saves Glucose's
// result. A then removes the Glucose row, its grid still saying NOT READY, types 200 and
// presses F10: the invoice used to lose the resulted line and refund it ("Data Updated
// Successfully"). It is refused, the entry stays, and nothing is stored.
TEST_F(InvoiceCommandsTest, AnEditOfAnInvoiceWhoseTestWasResultedMeanwhileIsRefusedAndKeepsTheEntry) {
    const qint32 number = savedInvoice();
    frmInvoice form;
    tt::FormDriver f(form);
    auto& grid = f.find<ui::EntryGrid>("fpsInvoiceGrid");
    ASSERT_TRUE(form.showInvoice(number));
    EXPECT_EQ(f.text("lblresultstatus"), "NOT READY");
    // Counter B.
    db().exec("UPDATE labInvoiceDtl SET IsResultEntered = 1 WHERE InvoiceNo = ? AND Testcode = 10", {number});
    messages.clear();
    messages.answer(Answer::Ok);
    grid.setCurrentCell(0, frmInvoice::TestName);
    f.focus("fpsInvoiceGrid");
    f.press(Qt::Key_Delete);
    // The grid lets the removal through, judging by what it loaded. The refusal has to come later,
    // when Save looks at the stored lines.
    ASSERT_EQ(grid.number(0, frmInvoice::Removed), 1);
    // Equals what is left after the removal, Urea's 200, so the save is not stopped by the amounts
    // before it reaches the check on the result.
    f.type("txtRecdAmt", "200");
    messages.clear();
    f.press(Qt::Key_F10);
    EXPECT_EQ(messages.texts(),
              QStringList{"The result of Glucose has been entered: the test cannot be removed. Nothing was saved."});
    EXPECT_EQ(f.text("txtBillNo"), QString::number(number)) << "the entry stays";
    EXPECT_EQ(f.text("txtRecdAmt"), "200");
    // Nothing may be half written: both lines are still active, the received and total amounts are
    // still 300, and no update is logged.
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM labInvoiceDtl WHERE Activeflag = 1").toInt(), 2);
    EXPECT_EQ(Money::fromVariant(db().scalar("SELECT Rcvdamount FROM LABInvoice")), rs("300"));
    EXPECT_EQ(Money::fromVariant(db().scalar("SELECT TotalAmount FROM LABInvoice")), rs("300"));
    EXPECT_EQ(actions(3), 0);

    // Removed at another counter: told as not done, and a new invoice starts.
    ASSERT_TRUE(form.showInvoice(number));
    // The lines go before the invoice they belong to, while the form still shows both.
    db().exec("DELETE FROM labInvoiceDtl");
    db().exec("DELETE FROM LABInvoice");
    messages.clear();
    f.press(Qt::Key_F10);
    EXPECT_EQ(messages.texts(), QStringList{"Record not found"});
    // An update that finds no row must not turn into an insert, which would bring the removed
    // invoice back.
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM LABInvoice").toInt(), 0);
    EXPECT_EQ(actions(3), 0);
    EXPECT_NE(f.text("txtBillNo"), QString::number(number)) << "nothing of it is left to update";
}
