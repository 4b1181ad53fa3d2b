/*
 * Tests out-patient consultation entries, diagnosis entries and case sheets, from the saved rows
 * up to the two windows that edit them. The first group calls the save, load, update and delete
 * functions directly and reads the tables back with plain SQL. The later groups drive a real form
 * by its control names and keys, then compare the shown messages, the boxes and the stored rows.
 * The tests lean on one small set of patients, visits and masters laid down in SetUp, so its codes
 * and names recur in the expected values. Answers to messages and handlers for dialogs have to be
 * in place before the key press or click that brings them up.
 */
#include "programs/op/consultation/ConsultationRecords.h"
#include "programs/op/consultation/frmOPDiagnosis.h"
#include "programs/op/consultation/frmOPCasesheet.h"
#include "programs/op/consultation/ConsultationPrint.h"
#include "platform/report/Report.h"

#include "platform/db/Transaction.h"
#include "kit/forms/EntryGrid.h"
#include "platform/ui/Form.h"
#include "runtime/LoginContext.h"
#include "testing/FormDriver.h"
#include "testing/ScriptedMessages.h"
#include "testing/TestDatabase.h"
#include "testing/TestMain.h"
#include "programs/op/consultation/tests/PdfCapture.h"

#include <QApplication>
#include <QDateEdit>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QLineEdit>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>
#include <QSqlQuery>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <chrono>
#include <thread>

using namespace tervian;
using namespace tervian::op;
using namespace tervian::clinical;
using tervian::testing::FormDriver;
using tervian::testing::ScriptedModals;
using Answer = ui::Messages::Answer;

namespace {

// What a typed code of the fixture's patients that has no visit of the day is told: the
// admitted patient 12 is sent to the in-patient program.
QString toldFor(const char* refused) {
    // The IP number quoted here is the one SetUp puts into IP_Admission for patient 12, so the two
    // must be changed together. The texts are compared whole, punctuation included.
    return QByteArray(refused) == "12" ? QStringLiteral("This patient is admitted (IP No 1/2026-27): the in-patient "
                                                         "program serves the stay until the discharge")
                                       : QStringLiteral("Patient not found");
}

// A day at the consultation desk: patients registered today (one admitted, one
// inactive), one registered yesterday, a doctor and department, ten diagnoses.
class ConsultationTest : public tervian::testing::DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        // A skip raised in the base SetUp ends only that function, so this one has to return by
        // itself before it uses the database.
        if (IsSkipped())
            return;
        runtime::LoginContext& ctx = runtime::loginContext();
        // These codes come back in the checks: user 1 is expected in Modifiedby after an update,
        // and company 1 and year 1 are the keys lines() filters on.
        ctx.UserCode = 1;
        ctx.CompanyCode = 1;
        ctx.YearCode = 1;
        ctx.FinYearCode = 1;
        ctx.ShiftCode = 2;
        // The shift date is held as text in day/month/year order, and a saved entry is expected to
        // carry it as a real date in Shiftdate.
        ctx.ShiftDate = QDate::currentDate().toString("dd/MM/yyyy");
        ctx.MsgTitle = "Tervian";
        const QDate today = QDate::currentDate();
        db().exec("INSERT INTO Gen_Doctor (Doctorcode, Doctorname) VALUES (3, 'DR. MEENA'), (4, 'DR. RAO')");
        db().exec("INSERT INTO Gen_DrDept (DrDeptcode, DrDeptname) VALUES (5, 'GENERAL')");
        // Only the first element names std::tuple; the braced ones after it take their type from
        // it. The names pass through fromUtf8 because JOSÉ is not plain ASCII and a later search
        // depends on its accent.
        for (const auto& [code, name, active] : {std::tuple{11, "ASHA", 1}, {12, "RAVI", 1}, {13, "JOSÉ", 1},
                                                 {14, "OLD VISIT", 1}, {15, "GONE", 0}})
            db().exec("INSERT INTO Gen_Patient (Patientcode, Patientname, Age, Gender, Activeflag, Areacode, "
                      "Occupationcode, Father_SpouseOccupation, BloodGroupCode) VALUES (?, ?, '30', 'Male', ?, NULL, "
                      "NULL, NULL, NULL)",
                      {code, QString::fromUtf8(name), active});
        int visit = 0;
        // Bill numbers run from 1 in list order, so patient 11 has bill 1 and patient 14 has bill
        // 4. All visits are to doctor 3 in department 5, which is why DR. MEENA and GENERAL are
        // expected on the forms.
        for (const auto& [patient, day] :
             {std::pair{11, today}, {12, today}, {13, today}, {14, today.addDays(-1)}, {15, today}})
            db().exec("INSERT INTO Gtr_Registration (Companycode, Yearcode, Billno, Patientcode, Regndate, Doctorcode, "
                      "DrDeptcode) VALUES (1, 1, ?, ?, ?, 3, 5)",
                      {++visit, patient, day});
        // This row is what keeps patient 12, who does have a visit today, out of both consultation
        // windows.
        db().exec("INSERT INTO IP_Admission (CompanyCode, Yearcode, Admission_No, IPNo, PatientCode, AdmissionStatus) "
                  "VALUES (1, 1, 1, '1/2026-27', 12, 1)");
        // Name and ICD code are built from the number, so a test can tell which row it sees: code
        // 4 reads DIAGNOSIS 4 and ICD4. putDiagnosis builds its names by the same pattern.
        for (int code = 1; code <= 10; ++code)
            db().exec("INSERT INTO Gen_Diagnosis (Diagnosiscode, Diagnosisname, ICDcode) VALUES (?, ?, ?)",
                      {code, QString("DIAGNOSIS %1").arg(code), QString("ICD%1").arg(code)});
    }

    // Builds an entry in memory only; nothing is stored until it is passed to saveNew. The entry
    // number is left for the save to assign, and a test that updates has to fill it in.
    ConsultationEntry entry(qint32 patient, std::vector<qint32> codes, bool casesheet = false) {
        ConsultationEntry e;
        // The 42 seconds are there to be lost: the stored time is checked to be 9:05 exactly.
        e.entryDate = QDateTime(QDate::currentDate(), QTime(9, 5, 42));
        e.patientCode = patient;
        e.doctorCode = 3;
        // A case sheet has no department. The 0 given here is expected as null in DrDeptcode, not
        // as a stored zero.
        e.drDeptCode = casesheet ? 0 : 5;
        e.isCasesheet = casesheet;
        e.nextDays = 5;
        e.nextDate = QDate::currentDate().addDays(5);
        // Codes are passed on as given, zeros too, so a test can hand the save a row without a
        // diagnosis.
        for (qint32 code : codes)
            e.lines.push_back({code, {}, {}});
        return e;
    }
    // Returns the number the save gave the entry. No transaction is opened around the call, unlike
    // the updates and deletes in these tests; the refused-line test shows that a failed save still
    // leaves nothing behind.
    qint32 saveNew(ConsultationEntry e) { return Save_NewConsultation(e); }
    // Gives each stored line as Sno:code in Sno order, so codes 2 and 7 read as 1:2 and 2:7. An
    // entry without lines, or one that was deleted, gives an empty list.
    QStringList lines(qint32 entryNo) {
        QStringList out;
        QSqlQuery q = db().exec("SELECT Sno, Diagnosiscode FROM OP_Diagnosisdtl WHERE Entryno = ? AND Companycode = 1 "
                                "AND Yearcode = 1 ORDER BY Sno",
                                {entryNo});
        while (q.next())
            out << QString("%1:%2").arg(q.value(0).toInt()).arg(q.value(1).toInt());
        return out;
    }

    // Queued answers are used in the order the messages come up, and texts() lists what was shown
    // in that same order. Tests clear it before a step whose messages they compare as a whole.
    tervian::testing::ScriptedMessages messages;
};

TEST_F(ConsultationTest, BothKindsShareOneSeriesAndLinesHaveNoGaps) {
    TERVIAN_REQUIRE_ENGINE();
    EXPECT_EQ(saveNew(entry(11, {2, 0, 7})), 1);
    EXPECT_EQ(saveNew(entry(13, {4}, true)), 2) << "a case sheet follows in the same series";
    EXPECT_EQ(lines(1), (QStringList{"1:2", "2:7"})) << "rows without a code are skipped, Sno has no gaps";
    QSqlQuery h = db().exec("SELECT Entrydate, Shiftdate, IsCasesheet, DrDeptcode, Activeflag, NextConsulatingDate "
                            "FROM OP_Diagnosis WHERE Entryno = 1");
    ASSERT_TRUE(h.next());
    EXPECT_EQ(h.value(0).toDateTime(), QDateTime(QDate::currentDate(), QTime(9, 5))) << "kept to the minute";
    EXPECT_EQ(h.value(1).toDate(), QDate::currentDate());
    EXPECT_TRUE(h.value(2).isNull()) << "a diagnosis entry leaves IsCasesheet null";
    EXPECT_EQ(h.value(3).toInt(), 5);
    EXPECT_EQ(h.value(4).toInt(), 1);
    EXPECT_EQ(h.value(5).toDate(), QDate::currentDate().addDays(5));
    QSqlQuery c = db().exec("SELECT IsCasesheet, DrDeptcode FROM OP_Diagnosis WHERE Entryno = 2");
    ASSERT_TRUE(c.next());
    EXPECT_EQ(c.value(0).toInt(), 1);
    EXPECT_TRUE(c.value(1).isNull());

    // Deleting the highest number makes it the next one again; its lines go with it.
    {
        // The delete runs inside a transaction opened by the caller, so the commit has to come
        // before the checks that follow.
        db::Transaction unit(db());
        Delete_Consultation(2);
        unit.commit();
    }
    EXPECT_TRUE(lines(2).isEmpty());
    EXPECT_EQ(nextConsultationNo(), 2);
}

TEST_F(ConsultationTest, UpdateRewritesLinesAndKeepsTheEntrysPatientAndDate) {
    TERVIAN_REQUIRE_ENGINE();
    const qint32 number = saveNew(entry(11, {1, 2, 3, 4, 5, 6, 7, 8, 9}));
    auto loaded = Load_Consultation(number, 1, false);
    ASSERT_TRUE(loaded);
    ASSERT_EQ(loaded->lines.size(), 9u) << "nine lines load";
    // The last line is checked by name, which shows that loading looks the diagnosis up in its
    // master, since entry() saved bare codes.
    EXPECT_EQ(loaded->lines[8].diagnosisName, "DIAGNOSIS 9");
    EXPECT_EQ(loaded->deptName, "GENERAL");
    ConsultationEntry changed = *loaded;
    changed.patientCode = 13;  // a changed patient is not written
    // An earlier date is handed in to see it ignored, both in the header and in the Entrydate that
    // the rewritten lines carry.
    changed.entryDate = QDateTime(QDate::currentDate().addDays(-3), QTime(1, 1));
    // Index 1 holds code 2. Codes 1, 3, 4 up to 9 remain and are numbered afresh, so the second
    // stored line becomes 2:3.
    changed.lines.erase(changed.lines.begin() + 1);
    changed.nextDays = 7;
    {
        db::Transaction unit(db());
        ASSERT_TRUE(Update_Consultation(changed));
        unit.commit();
    }
    EXPECT_EQ(lines(number).size(), 8);
    EXPECT_EQ(lines(number).at(1), "2:3");
    QSqlQuery h = db().exec("SELECT Patientcode, Entrydate, NextConsulatingDays, Modifiedby FROM OP_Diagnosis "
                            "WHERE Entryno = ?",
                            {number});
    ASSERT_TRUE(h.next());
    EXPECT_EQ(h.value(0).toInt(), 11);
    EXPECT_EQ(h.value(1).toDateTime().date(), QDate::currentDate());
    EXPECT_EQ(h.value(2).toInt(), 7);
    EXPECT_EQ(h.value(3).toInt(), 1);
    // The count has no entry filter. That works because this test stores a single entry, so eight
    // rows with today's date are all of its lines.
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM OP_Diagnosisdtl WHERE Entrydate = ?", {QDate::currentDate()}).toInt(),
              8)
        << "lines carry the entry's own date";

    ConsultationEntry missing = changed;
    missing.entryNo = 99;
    db::Transaction unit(db());
    // An update of a number that does not exist reports false instead of throwing, so a caller has
    // to look at the result before committing.
    EXPECT_FALSE(Update_Consultation(missing));
}

TEST_F(ConsultationTest, TwoDesksSavingAtOnceGetTwoNumbers) {
    TERVIAN_REQUIRE_ENGINE();
    std::atomic<bool> locked = false;
    std::thread other([&] {
        // The other desk needs a connection of its own; on the shared one its lock would not stand
        // in the way of the save below.
        std::unique_ptr<db::Database> b = database().connect(false);
        db::Transaction unit(*b);
        // The lock is held until the commit, so a save that locks or writes the same table has to
        // wait for it.
        unit.lockTable("OP_Diagnosis");
        b->exec("INSERT INTO OP_Diagnosis (CompanyCode, Yearcode, Entryno, Patientcode, Activeflag) "
                "VALUES (1, 1, 1, 13, 1)");
        // Raised only once the lock is held and row 1 is inserted, so that the main thread cannot
        // get in first and take number 1 itself.
        locked = true;
        // The pause gives the main thread time to enter its save while row 1 is still uncommitted.
        // A number worked out at that moment without waiting would be 1 again and collide.
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        unit.commit();
    });
    while (!locked)
        std::this_thread::yield();
    const qint32 mine = saveNew(entry(11, {1}));
    // The thread has to be joined before its object goes out of scope, otherwise the program is
    // terminated.
    other.join();
    EXPECT_EQ(mine, 2) << "taken after the other desk's commit";
    EXPECT_EQ(db().scalar("SELECT COUNT(DISTINCT Entryno) FROM OP_Diagnosis").toInt(), 2);
}

TEST_F(ConsultationTest, ARefusedLineRollsTheWholeSaveOrUpdateBack) {
    TERVIAN_REQUIRE_ENGINE();
    const qint32 number = saveNew(entry(11, {1, 2}));
    // Only a third line is refused. The two-line entry already stored is untouched, while the
    // three-code save and the three-code update below both run into it.
    tervian::testing::refuseWrites(db(), "INSERT", "OP_Diagnosisdtl", "NEW.Sno = 3");
    EXPECT_ANY_THROW(saveNew(entry(13, {4, 5, 6})));
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM OP_Diagnosis").toInt(), 1) << "no header without its lines";
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM OP_Diagnosisdtl").toInt(), 2);

    ConsultationEntry changed = entry(11, {7, 8, 9});
    changed.entryNo = number;
    // The exception leaves the block before the commit, so the transaction is destroyed
    // uncommitted and the old lines come back.
    EXPECT_ANY_THROW({
        db::Transaction unit(db());
        Update_Consultation(changed);
        unit.commit();
    });
    EXPECT_EQ(lines(number), (QStringList{"1:1", "2:2"})) << "a failed update keeps the old lines";
}

// The form, driven by its controls.
class frmOPDiagnosisTest : public ConsultationTest {
protected:
    void SetUp() override {
        ConsultationTest::SetUp();
        if (IsSkipped())
            return;
        form = std::make_unique<frmOPDiagnosis>();
        // The tests queue no answer for a closing question, so it is switched off.
        form->setConfirmClose(false);
        driver = std::make_unique<FormDriver>(*form);
    }
    // The order matters: the driver works on the form and goes first, and the form goes before the
    // base class takes down the database side.
    void TearDown() override {
        driver.reset();
        form.reset();
        ConsultationTest::TearDown();
    }
    ui::EntryGrid& grid() { return driver->find<ui::EntryGrid>("sprDetails"); }
    // Types the code and confirms it as a user would. Pending events are then processed so that
    // work the form put off is finished before the boxes are read.
    void choosePatient(const QString& code) {
        driver->type("txtcode", code);
        driver->press(Qt::Key_Return);
        QApplication::processEvents();
    }
    // Writes the two cells straight into the grid without going through a pick. The code cell
    // makes the row count as a diagnosis; a name alone does not.
    void putDiagnosis(int row, qint32 code) {
        grid().setText(row, DiagColumn::Code, QString::number(code));
        grid().setText(row, DiagColumn::Name, QString("DIAGNOSIS %1").arg(code));
    }
    // For a new entry only: it queues Ok for the saved message and then No for printing. An update
    // shows just its own message, so tests that update queue a single answer themselves.
    void save() {
        messages.answer(Answer::Ok);
        messages.answer(Answer::No);  // the print question
        driver->press(Qt::Key_F10);
    }

    ScriptedModals modals;
    std::unique_ptr<frmOPDiagnosis> form;
    std::unique_ptr<FormDriver> driver;
};

TEST_F(frmOPDiagnosisTest, OnlyTodaysVisitsOfActivePatientsNotAdmitted) {
    TERVIAN_REQUIRE_ENGINE();
    choosePatient("11");
    EXPECT_EQ(driver->text("txtname"), "ASHA");
    EXPECT_EQ(driver->text("txtDoctor"), "DR. MEENA");
    EXPECT_EQ(driver->text("txtDept"), "GENERAL");
    for (const char* refused : {"12", "14", "15", "99"}) {  // admitted, yesterday, inactive, unknown
        messages.clear();
        driver->type("txtcode", "");
        choosePatient(refused);
        EXPECT_EQ(messages.texts(), QStringList{toldFor(refused)}) << refused;
        EXPECT_EQ(driver->text("txtname"), "") << refused;
        // Name and doctor must both be empty after a refusal, otherwise details of the patient
        // chosen before would stand beside a code that was turned down.
        EXPECT_EQ(driver->text("txtDoctor"), "") << refused;
    }
    // The pick lists today's visits only, accented names found.
    QStringList listed;
    // The handler runs while the pick is open and writes into listed, which therefore has to
    // outlive the key press that opens it.
    modals.setHandler([&](QDialog& window) {
        FormDriver dialog(window);
        auto& list = dialog.find<QTreeWidget>("lstSearch");
        // The codes are read before anything is typed into the search box, because typing narrows
        // the list to the matches.
        for (int i = 0; i < list.topLevelItemCount(); ++i)
            listed << list.topLevelItem(i)->text(0);
        // Lower-case jos without an accent has to find JOSÉ, so the search ignores both case and
        // accents.
        dialog.type("txtSearch", "jos");
        EXPECT_EQ(list.topLevelItemCount(), 1);
        list.setCurrentItem(list.topLevelItem(0));
        list.setFocus();
        dialog.press(Qt::Key_Return);
        return window.result();
    });
    driver->type("txtcode", "");
    // F2 acts on the box that has the focus, so the code box is focused before the key is pressed.
    driver->focus("txtcode");
    driver->press(Qt::Key_F2);
    listed.sort();
    // Of the five visits, 12 is admitted, 14 came yesterday and 15 is inactive, which leaves these
    // two. The list was sorted first, so its order on screen is not part of the check.
    EXPECT_EQ(listed, (QStringList{"11", "13"}));
    EXPECT_EQ(driver->text("txtname"), "JOSÉ");
}

TEST_F(frmOPDiagnosisTest, SaveNeedsAPatientThenADiagnosis) {
    TERVIAN_REQUIRE_ENGINE();
    // With nothing filled in, only the patient is asked for: the checks stop at the first one that
    // fails.
    driver->press(Qt::Key_F10);
    EXPECT_EQ(messages.texts(), QStringList{"Patient should not be blank"});
    messages.clear();
    choosePatient("11");
    // The row has text but no code, so it counts as empty and the save is refused.
    grid().setText(0, DiagColumn::Name, "typed, never picked");
    driver->press(Qt::Key_F10);
    EXPECT_EQ(messages.texts(), QStringList{"Select Atleast One Diagnosis"});
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM OP_Diagnosis").toInt(), 0);
}

TEST_F(frmOPDiagnosisTest, NineLinesSurviveALoadAndAnUpdate) {
    TERVIAN_REQUIRE_ENGINE();
    EXPECT_EQ(driver->text("txtEntryno"), "1");
    choosePatient("11");
    for (int row = 0; row < 9; ++row) {
        // The grid may open with fewer than nine rows, so a row is appended whenever the next one
        // is not there yet.
        if (row >= grid().rowCount())
            grid().insertEmptyRow(grid().rowCount());
        putDiagnosis(row, row + 1);
    }
    driver->type("txtAfterDays", "5");
    // Leaving the days box is what works out the next date: 5 days give today plus 5.
    driver->focus("txtcode");
    EXPECT_EQ(driver->find<QDateEdit>("dtpConsulatigdate").date(), QDate::currentDate().addDays(5));
    save();
    EXPECT_TRUE(messages.saw("Data Saved Successfully"));
    EXPECT_EQ(lines(1).size(), 9);
    // The mode reads A while a new entry is being typed and C once a stored one is loaded; the
    // same save key then inserts or updates.
    EXPECT_EQ(form->mode(), "A");
    EXPECT_EQ(driver->text("txtname"), "") << "cleared after the save";
    EXPECT_EQ(driver->text("txtEntryno"), "2");

    form->fnDisplayDetails(1, 1);
    EXPECT_EQ(form->mode(), "C");
    EXPECT_EQ(driver->text("txtname"), "ASHA");
    EXPECT_EQ(driver->text("txtAfterDays"), "5");
    EXPECT_EQ(grid().text(8, DiagColumn::Name), "DIAGNOSIS 9");
    grid().moveTo(2, DiagColumn::Name);
    // Row 2, counted from zero, holds code 3. The current cell is moved there first, and eight
    // lines are left to store.
    grid().removeRowAt(2);
    messages.clear();
    messages.answer(Answer::Ok);
    driver->press(Qt::Key_F10);
    EXPECT_TRUE(messages.saw("Data Updated Successfully")) << messages.texts().join(" / ").toStdString();
    EXPECT_EQ(lines(1).size(), 8);
    EXPECT_EQ(db().scalar("SELECT Patientcode FROM OP_Diagnosis WHERE Entryno = 1").toInt(), 11);

    // A new entry forgets the loaded doctor.
    form->fnDisplayDetails(1, 1);
    driver->press(Qt::Key_F3);
    // No box shows the doctor code, so it is read from the entry the form would save. Left over
    // from the loaded entry, it would be stored with the next patient.
    EXPECT_EQ(form->entryOnForm().doctorCode, 0);
}

// A master the entry names removed at another counter before the save: nothing stored,
// the box or the grid told which; an update naming a diagnosis gone keeps the stored lines.
TEST_F(frmOPDiagnosisTest, AMasterRemovedMeanwhileIsRefusedAtItsBox) {
    TERVIAN_REQUIRE_ENGINE();
    form->show();
    struct Case {
        const char* removal;
        const char* restore;
        const char* told;
        // Null means that the focus is expected in the grid or in a cell editor inside it.
        const char* box;
    };
    const Case cases[] = {
        {"DELETE FROM Gen_Doctor WHERE Doctorcode = 3",
         "INSERT INTO Gen_Doctor (Doctorcode, Doctorname) VALUES (3, 'DR. MEENA')", "The doctor DR. MEENA was removed",
         "txtDoctor"},
        {"DELETE FROM Gen_DrDept WHERE DrDeptcode = 5",
         "INSERT INTO Gen_DrDept (DrDeptcode, DrDeptname) VALUES (5, 'GENERAL')",
         "The doctor's department GENERAL was removed", "txtDept"},
        {"DELETE FROM Gen_Diagnosis WHERE Diagnosiscode = 4",
         "INSERT INTO Gen_Diagnosis (Diagnosiscode, Diagnosisname, ICDcode) VALUES (4, 'DIAGNOSIS 4', 'ICD4')",
         "The diagnosis DIAGNOSIS 4 was removed", nullptr},
    };
    for (const Case& c : cases) {
        // The patient is chosen while the masters are still complete, so the form already holds
        // the codes when one is removed. The removal can then only be noticed by the save itself.
        choosePatient("11");
        putDiagnosis(0, 4);
        db().exec(QString::fromLatin1(c.removal));
        messages.clear();
        driver->press(Qt::Key_F10);
        EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM OP_Diagnosis").toInt(), 0) << c.removal;
        ASSERT_EQ(messages.texts().size(), 1) << c.removal;
        EXPECT_TRUE(messages.texts().first().startsWith(QString::fromLatin1(c.told)))
            << messages.texts().first().toStdString();
        QWidget* focus = form->focusWidget();
        if (c.box)
            EXPECT_EQ(focus, &driver->find(c.box)) << c.removal;
        else
            EXPECT_TRUE(focus == &grid() || grid().isAncestorOf(focus)) << c.removal;
        // The row is put back before the next round, because choosing the patient again needs the
        // doctor and the department.
        db().exec(QString::fromLatin1(c.restore));
        driver->type("txtcode", "");
    }
    // These refusals are ordinary messages to the user and leave nothing in the error log.
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM ERRENTRY").toInt(), 0);

    // The refused rounds used up no number, so this entry is number 1 and can be loaded as such.
    saveNew(entry(11, {1}));
    form->fnDisplayDetails(1, 1);
    putDiagnosis(1, 2);
    db().exec("DELETE FROM Gen_Diagnosis WHERE Diagnosiscode = 2");
    messages.clear();
    driver->press(Qt::Key_F10);
    EXPECT_FALSE(messages.saw("Data Updated Successfully"));
    EXPECT_EQ(lines(1), QStringList{"1:1"});
}

TEST_F(frmOPDiagnosisTest, YesToThePrintQuestionPrintsTheNewNumber) {
    TERVIAN_REQUIRE_ENGINE();
    // The report's queries have to be registered before the save, since answering Yes starts the
    // print at once.
    registerConsultationQueries();
    PdfCapture pdf;
    // The diagnosis print finds its settings under form code 2 and the case sheet print under 3.
    // Without such a row in the test data there would be nothing to say how to print.
    db().exec("INSERT INTO PRINTSETTINGS (PrintFormCode, PrintFormatName, PrintType, PageHeaderSize, PageFooterSize) "
              "VALUES (2, 'OP DIAGNOSIS', 2, 1, 1)");
    saveNew(entry(13, {1}));  // the form's entry is number 2
    choosePatient("11");
    putDiagnosis(0, 4);
    putDiagnosis(1, 6);
    messages.answer(Answer::Ok);
    messages.answer(Answer::Yes);  // Do You Want Print
    driver->press(Qt::Key_F10);
    // On failure the output shows both the messages and the logged error text, since a print can
    // fail without telling the user why.
    ASSERT_TRUE(pdf.printed()) << messages.texts().join(" / ").toStdString() << " "
                               << db().scalar("SELECT MAX(ErrDescription) FROM ERRENTRY").toString().toStdString();
    const QString printed = pdf.text();
    for (const char* expected : {"OP Diagnosis", "ASHA", "DR. MEENA", "GENERAL", "ICD4", "DIAGNOSIS 6"})
        EXPECT_TRUE(printed.contains(expected)) << expected << "\n" << printed.toStdString();
    EXPECT_FALSE(printed.contains("JOSÉ")) << "entry 1 is not the one printed";
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM USERACTIONS WHERE FormName = 'frmOPDiagnosis' AND UserAction = 6")
                  .toInt(),
              1);

    // A template file that is not there.
    db().exec("UPDATE PRINTSETTINGS SET PrintType = 3, PrintFormatFileName = ? WHERE PrintFormCode = 2",
              {pdf.filePath("missing.rpt")});
    form->fnDisplayDetails(2, 1);
    messages.clear();
    driver->press(Qt::Key_F12);
    // The message has two spaces between its words and is compared whole, so tidying the text on
    // one side only makes this fail.
    EXPECT_EQ(messages.texts(), QStringList{"File  Not found"});
}

// The case sheet, driven by its controls.
class frmOPCasesheetTest : public ConsultationTest {
protected:
    void SetUp() override {
        ConsultationTest::SetUp();
        if (IsSkipped())
            return;
        // Patient 11 gets the details only the case sheet shows. The base data leaves the blood
        // group null, so the group row and the patient's code 2 are both needed for B+ to appear.
        db().exec("INSERT INTO Gen_BloodGroup (BloodGroupcode, BloodGroupDesc) VALUES (2, 'B+')");
        db().exec("UPDATE Gen_Patient SET MaritalStatus = 'Married', Pat_Category = 'VIP', BloodGroupCode = 2 "
                  "WHERE Patientcode = 11");
        form = std::make_unique<frmOPCasesheet>();
        form->setConfirmClose(false);
        driver = std::make_unique<FormDriver>(*form);
    }
    void TearDown() override {
        driver.reset();
        form.reset();
        ConsultationTest::TearDown();
    }
    ui::EntryGrid& grid() { return driver->find<ui::EntryGrid>("sprDetails"); }
    QListWidget& files() { return driver->find<QListWidget>("lstFile"); }
    void typeCode(const QString& code) {
        driver->type("txtcode", code);
        driver->press(Qt::Key_Return);
    }
    // The one-column search picks the row whose code is given; listed gets every code.
    void pickInSearch(const QString& code, QStringList* listed = nullptr) {
        // The code is captured by value because the handler runs later, when this function has
        // returned. listed is a bare pointer, so the caller's list must still exist when the
        // window opens.
        modals.setHandler([code, listed](QDialog& window) {
            FormDriver dialog(window);
            auto& list = dialog.find<QTreeWidget>("lstSearch");
            for (int i = 0; i < list.topLevelItemCount(); ++i) {
                if (listed)
                    *listed << list.topLevelItem(i)->text(0);
                if (list.topLevelItem(i)->text(0) == code)
                    list.setCurrentItem(list.topLevelItem(i));
            }
            list.setFocus();
            dialog.press(Qt::Key_Return);
            return window.result();
        });
    }
    void attach(const QString& path) {
        // The handler stays in place after the click, so a test that goes on to other windows sets
        // a new one or an empty one. A window that is not a file dialog is rejected, and nothing
        // is attached.
        modals.setHandler([path](QDialog& window) {
            auto* dialog = qobject_cast<QFileDialog*>(&window);
            if (!dialog)
                return int(QDialog::Rejected);
            EXPECT_EQ(dialog->objectName(), "CmnDiag");
            dialog->selectFile(path);
            return int(QDialog::Accepted);
        });
        driver->click("cmdAttach");
    }
    void putDiagnosis(int row, qint32 code) {
        grid().setText(row, DiagColumn::Code, QString::number(code));
        grid().setText(row, DiagColumn::Name, QString("DIAGNOSIS %1").arg(code));
    }
    // The column name is put into the SQL text, as a placeholder can stand only for a value. Null
    // and an empty string both come back as an empty string, so a null has to be checked
    // separately.
    QString stored(const char* column, qint32 entryNo) {
        return db().scalar(QString("SELECT %1 FROM OP_Diagnosis WHERE Entryno = ?").arg(column), {entryNo}).toString();
    }

    ScriptedModals modals;
    std::unique_ptr<frmOPCasesheet> form;
    std::unique_ptr<FormDriver> driver;
};

TEST_F(frmOPCasesheetTest, ThePickOffersTodaysActiveVisitsAndATypedCodeTakesInactiveOnesToo) {
    TERVIAN_REQUIRE_ENGINE();
    // An earlier case sheet of the patient gives the height the pick proposes.
    ConsultationEntry earlier = entry(11, {1}, true);
    // This height is expected back in txtHt when the patient is picked, and must stay out of it
    // when a code is typed.
    earlier.height = "162";
    saveNew(earlier);

    QStringList listed;
    pickInSearch("11", &listed);
    driver->focus("txtcode");
    driver->press(Qt::Key_Return);  // Enter in an empty code box opens the pick
    listed.sort();
    EXPECT_EQ(listed, (QStringList{"11", "13"})) << "not admitted, inactive, or yesterday's";
    EXPECT_EQ(driver->text("txtname"), "ASHA");
    EXPECT_EQ(driver->text("txtDoctor"), "DR. MEENA");
    EXPECT_EQ(driver->text("txtBG"), "B+");
    EXPECT_EQ(driver->text("txtMaritalsts"), "Married");
    EXPECT_EQ(driver->find<QLabel>("lblCategory").text(), "VIP");
    EXPECT_EQ(driver->text("txtHt"), "162");
    // After a pick the cursor goes straight to the first box the user fills in.
    EXPECT_EQ(driver->focused()->objectName(), "txtBP");

    // A typed code clears the form first and proposes nothing.
    modals.setHandler({});
    typeCode("15");
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join(" / ").toStdString();
    EXPECT_EQ(driver->text("txtname"), "GONE") << "an inactive patient's visit is taken when typed";
    EXPECT_EQ(driver->text("txtHt"), "");
    EXPECT_EQ(driver->find<QLabel>("lblCategory").text(), "");
    // Patient 15 is absent here because this window accepts an inactive patient's typed code,
    // while the diagnosis window refuses it.
    for (const char* refused : {"12", "14", "99"}) {  // admitted, yesterday, unknown
        messages.clear();
        typeCode(refused);
        EXPECT_EQ(messages.texts(), QStringList{toldFor(refused)}) << refused;
        EXPECT_EQ(driver->text("txtname"), "") << refused;
        // The focus stays in the code box so that another code can be typed at once.
        EXPECT_EQ(driver->focused()->objectName(), "txtcode") << refused;
    }
}

TEST_F(frmOPCasesheetTest, NineLinesAndTwoAttachmentsSurviveALoadAndAnUpdateThatKeepsThePatient) {
    TERVIAN_REQUIRE_ENGINE();
    QTemporaryDir dir;
    // One name contains a space, so the path also has to survive that when it is stored and
    // loaded.
    const QString first = dir.filePath("chest xray.jpg"), second = dir.filePath("scan.png");
    for (const QString& path : {first, second}) {
        QImage picture(8, 8, QImage::Format_RGB32);
        picture.fill(Qt::red);
        ASSERT_TRUE(picture.save(path));
    }
    saveNew(entry(13, {1}));  // a diagnosis entry takes number 1 of the series
    EXPECT_EQ(driver->text("txtEntryno"), "1") << "the number shown at opening is a preview";
    typeCode("11");
    driver->type("txtBP", "120/80 'sitting'");
    driver->type("txtWt", "61");
    driver->find<QPlainTextEdit>("txtComplaints").setPlainText("fever\nthree days");
    for (int row = 0; row < 9; ++row) {
        if (row >= grid().rowCount())
            grid().insertEmptyRow(grid().rowCount());
        putDiagnosis(row, row + 1);
    }
    attach(first);
    attach(second);
    attach("/a.jpg");  // seven characters: no path the dialog gives
    ASSERT_EQ(files().count(), 2);
    messages.answer(Answer::Ok);
    messages.answer(Answer::No);  // Do You Want to Print
    driver->press(Qt::Key_F10);
    EXPECT_EQ(messages.texts(), (QStringList{"Data Saved Successfully", "Do You Want to Print"}));
    EXPECT_EQ(stored("IsCasesheet", 2), "1");
    // The paths share one column, each followed by a bar, the last one too. Two files give
    // first|second| and, once the first is detached, second| is left.
    EXPECT_EQ(stored("filepath", 2), first + "|" + second + "|");
    EXPECT_EQ(stored("BP", 2), "120/80 `sitting`") << "an apostrophe is typed as a backquote";
    EXPECT_EQ(stored("ComplaintHistory", 2), "fever\nthree days");
    // Checked on the value itself, because stored() would show null as an empty string.
    EXPECT_TRUE(db().scalar("SELECT DrDeptcode FROM OP_Diagnosis WHERE Entryno = 2").isNull());
    EXPECT_EQ(lines(2).size(), 9);
    EXPECT_EQ(form->mode(), "A");
    EXPECT_EQ(files().count(), 0) << "cleared after the save";

    form->fnDisplayDetails(2, 1);
    EXPECT_EQ(form->mode(), "C");
    EXPECT_EQ(driver->text("txtname"), "ASHA");
    EXPECT_EQ(driver->text("txtBG"), "B+");
    EXPECT_EQ(driver->text("txtWt"), "61");
    ASSERT_EQ(files().count(), 2);
    EXPECT_EQ(files().item(1)->text(), second);
    EXPECT_EQ(grid().text(8, DiagColumn::Name), "DIAGNOSIS 9");

    // Detach the first file, drop a line, change the vitals; the patient cannot change.
    files().setCurrentRow(0);
    driver->click("cmdDetach");
    grid().moveTo(2, DiagColumn::Name);
    // Row 2 holds code 3. With it gone, code 4 moves up to the third line, which is why 3:4 is
    // expected below.
    grid().removeRowAt(2);
    driver->type("txtBP", "130/85");
    // The other code is typed into the loaded entry but not confirmed with Enter, and the update
    // must go on storing patient 11.
    driver->type("txtcode", "13");
    messages.clear();
    messages.answer(Answer::Ok);
    driver->press(Qt::Key_F10);
    EXPECT_EQ(messages.texts(), QStringList{"Data Updated Successfully"}) << "no print question after an update";
    EXPECT_EQ(stored("filepath", 2), second + "|");
    EXPECT_EQ(stored("BP", 2), "130/85");
    EXPECT_EQ(stored("Patientcode", 2), "11");
    EXPECT_EQ(lines(2).size(), 8);
    EXPECT_EQ(lines(2).at(2), "3:4");

    // A diagnosis entry is not loaded as a case sheet.
    messages.clear();
    // Number 1 exists in the shared series but belongs to the other kind, so to this window it is
    // a missing record.
    form->fnDisplayDetails(1, 1);
    EXPECT_EQ(messages.texts(), QStringList{"Record not found"});
}

TEST_F(frmOPCasesheetTest, ViewShowsTheSelectedPictureOnly) {
    TERVIAN_REQUIRE_ENGINE();
    QTemporaryDir dir;
    // The second file has a picture's extension but plain text inside, so only reading it can show
    // that it is no picture.
    const QString picture = dir.filePath("wound.png"), text = dir.filePath("notes.jpg");
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::blue);
    ASSERT_TRUE(image.save(picture));
    QFile notes(text);
    ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
    notes.write("not a picture");
    notes.close();
    attach(picture);
    attach(text);
    // Nothing is selected in the list yet, so no window should open and no handler is needed.
    modals.setHandler({});
    driver->click("cmdView");
    EXPECT_EQ(messages.texts(), QStringList{"Please select the file path to view in the list box"});
    EXPECT_EQ(messages.last().title, ui::Messages::programTitle());

    QStringList shown;
    modals.setHandler([&](QDialog& window) {
        shown << window.objectName();
        // The picture must already be loaded when the window comes up, since the handler looks at
        // it at that moment.
        EXPECT_FALSE(window.findChild<QLabel*>("Image1")->pixmap().isNull());
        return int(QDialog::Accepted);
    });
    files().setCurrentRow(0);
    driver->click("cmdView");
    files().setCurrentRow(1);
    driver->click("cmdView");
    EXPECT_EQ(shown, QStringList{"frmImageDet"}) << "a file that is no picture shows no window";
    // Viewing the unreadable file has to leave exactly one row in the error log under this form
    // and handler; the successful view and the missing selection add none.
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM ERRENTRY WHERE FormName = 'frmOPCasesheet' AND "
                          "ModuleName = 'cmdView_Click'")
                  .toInt(),
              1);
}

TEST_F(frmOPCasesheetTest, YesToThePrintQuestionPrintsTheNewNumberAndABlankNumberPrintsNothing) {
    TERVIAN_REQUIRE_ENGINE();
    registerConsultationQueries();
    PdfCapture pdf;
    db().exec("INSERT INTO PRINTSETTINGS (PrintFormCode, PrintFormatName, PrintType, PageHeaderSize, PageFooterSize) "
              "VALUES (3, 'OP CASESHEET', 2, 1, 1)");
    saveNew(entry(13, {1}, true));  // the form's case sheet is number 2
    typeCode("11");
    driver->type("txtBP", "118/76");
    putDiagnosis(0, 4);
    putDiagnosis(1, 6);
    messages.answer(Answer::Ok);
    messages.answer(Answer::Yes);  // Do You Want to Print
    driver->press(Qt::Key_F10);
    ASSERT_TRUE(pdf.printed()) << messages.texts().join(" / ").toStdString();
    const QString printed = pdf.text();
    for (const char* expected : {"OP Case Sheet", "ASHA", "DR. MEENA", "118/76", "B+", "ICD4", "DIAGNOSIS 6"})
        EXPECT_TRUE(printed.contains(expected)) << expected << "\n" << printed.toStdString();
    EXPECT_FALSE(printed.contains("JOSÉ")) << "entry 1 is not the one printed";

    // A template file that is not there; with a blank number nothing is even looked for.
    db().exec("UPDATE PRINTSETTINGS SET PrintType = 3, PrintFormatFileName = ? WHERE PrintFormCode = 3",
              {pdf.filePath("missing.rpt")});
    form->fnDisplayDetails(2, 1);
    messages.clear();
    driver->press(Qt::Key_F12);
    EXPECT_EQ(messages.texts(), QStringList{"File  Not found"});
    messages.clear();
    // The number box is read-only, so it is cleared through the widget and not by typing.
    driver->find<QLineEdit>("txtEntryno").clear();
    driver->press(Qt::Key_F11);
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join(" / ").toStdString();
    // Action 8 is what this form records for the preview key, even though the blank number stops
    // it before the template is looked for.
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM USERACTIONS WHERE FormName = 'frmOPCasesheet' AND UserAction = 8")
                  .toInt(),
              1)
        << "the preview still records its action";
}

TEST_F(frmOPCasesheetTest, FieldsAndTheFileListTakeTheFocusColourAndCtrlKShowsTheKeys) {
    TERVIAN_REQUIRE_ENGINE();
    QStringList coloured, helped;
    // The hook is set for forms in general, not for this one form, and the lambda writes into a
    // local list. It has to be taken out again before the test ends, or a later form would call
    // into a list that is gone.
    ui::Form::setFocusColouring([&](ui::Form&, QWidget& control, bool gotFocus) {
        if (gotFocus)
            coloured << control.objectName();
    });
    ui::Form::setKeyHelp([&](ui::Form& shown) { helped << shown.objectName(); });
    for (const char* field : {"txtBP", "txtComplaints", "lstFile"})
        driver->focus(field);
    EXPECT_TRUE(coloured.contains("txtBP"));
    EXPECT_TRUE(coloured.contains("txtComplaints"));
    EXPECT_TRUE(coloured.contains("lstFile"));
    EXPECT_FALSE(coloured.contains("sprDetails"));
    driver->focus("txtBP");
    driver->press(Qt::Key_K, Qt::ControlModifier);
    EXPECT_EQ(helped, QStringList{"frmOPCasesheet"});
    // Empty functions remove both hooks while the two lists still exist.
    ui::Form::setFocusColouring({});
    ui::Form::setKeyHelp({});
}

}  // namespace

namespace {

// The controls Tab reaches from the patient code, in order, until it comes back to it or
// stays in the diagnosis grid (whose Tab goes from cell to cell): each named by itself
// or, inside a grid, by the grid.
QStringList tabWalk(QWidget& form) {
    FormDriver driver(form);
    driver.focus("txtcode");
    QStringList reached;
    // The limit ends the walk when Tab stays in the grid for good. It leaves ample room, as the
    // longest expected order has 16 names.
    for (int presses = 0; presses < 60; ++presses) {
        driver.press(Qt::Key_Tab);
        QApplication::processEvents();
        QWidget* at = driver.focused();
        // The focus may sit on an unnamed inner widget such as a cell editor, so the walk climbs
        // to the nearest parent that has a name.
        while (at && at != &form && at->objectName().isEmpty())
            at = at->parentWidget();
        const QString name = at ? at->objectName() : QString();
        if (name == QLatin1String("txtcode"))
            break;
        // Repeats in a row are kept once, so going through many cells of the grid adds sprDetails
        // a single time.
        if (reached.isEmpty() || reached.constLast() != name)
            reached << name;
    }
    return reached;
}

// Both consultation windows keep their patient boxes' names, tips and Tab order: the boxes
// are built in one place for both.
TEST_F(ConsultationTest, TabWalksBothWindowsInTheirOrderAndTheBoxesKeepTheirNames) {
    TERVIAN_REQUIRE_ENGINE();
    struct Case {
        // A function rather than a finished form, so each window is built in its own round of the
        // loop. It returns a bare pointer whose ownership passes to the caller.
        std::function<ui::Form*()> make;
        QStringList order;
        std::vector<std::pair<const char*, const char*>> tips;
        // The two windows differ here: the code box takes 7 characters in the diagnosis form and 5
        // in the case sheet.
        int codeLength;
    };
    const std::vector<Case> cases = {
        {[] { return new frmOPDiagnosis; },
         {"cmdPatientcode", "txtname", "txtAge", "txtSex", "txtDoctor", "txtEntryno", "txtEntrydate", "txtDept",
          "sprDetails"},
         {{"txtcode", "Enter Patient Code"}, {"txtAge", "Patient age"}, {"txtDoctor", "enter the Doctor Name"},
          {"txtEntryno", "Entry Number"}, {"txtEntrydate", "Entry Date"}},
         7},
        {[] { return new frmOPCasesheet; },
         {"cmdPatientcode", "txtname", "txtAge", "txtSex", "txtMaritalsts", "txtDoctor", "txtBG", "txtEntryno",
          "txtEntrydate", "txtBP", "txtWt", "txtHt", "txtComplaints", "txtInvestigation", "txtTreatment",
          "sprDetails"},
         {{"txtcode", "Enter Patient Code"}, {"txtAge", "Enter the Patient Age"},
          {"txtDoctor", "Enter the Doctor Name"}, {"txtEntryno", "Enter the Entry Number"},
          {"txtEntrydate", "Enter the Entry Date"}},
         5},
    };
    for (const Case& c : cases) {
        // Takes over the form made by the case. The driver is declared after it and so is
        // destroyed before it.
        std::unique_ptr<ui::Form> form(c.make());
        form->setConfirmClose(false);
        FormDriver driver(*form);
        const QString window = form->objectName();
        EXPECT_EQ(tabWalk(*form), c.order) << window.toStdString();
        for (const auto& [box, tip] : c.tips)
            EXPECT_EQ(driver.find<QLineEdit>(box).toolTip(), tip) << window.toStdString() << " " << box;
        EXPECT_EQ(driver.find<QLineEdit>("txtcode").maxLength(), c.codeLength) << window.toStdString();
        // These boxes are filled by the program and cannot be typed into, yet Tab still stops at
        // them, as the expected orders show.
        for (const char* locked : {"txtname", "txtAge", "txtSex", "txtDoctor", "txtEntryno", "txtEntrydate"})
            EXPECT_TRUE(driver.find<QLineEdit>(locked).isReadOnly()) << window.toStdString() << " " << locked;
    }
}

}  // namespace
