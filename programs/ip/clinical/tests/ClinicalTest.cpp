/*
 * Drives the case sheet, diagnosis and certificate forms against a test database, typing and
 * clicking as a user would and then checking the stored rows, the messages and what the form shows
 * next. A fixture admits one patient; a second one builds on it and discharges him, since
 * certificates need a finished stay. Dialogs are answered by handlers set before the click that
 * opens them, and message boxes by answers queued in the order they appear. A helper thread plays
 * another desk holding a table's lock. Two tests check pure text functions for attachment lists
 * and certificate wording.
 */
#include "programs/ip/clinical/ClinicalForms.h"
#include "programs/ip/clinical/ClinicalRecords.h"
#include "programs/ip/clinical/frmIPCasesheet.h"
#include "programs/ip/clinical/frmMedicalCertificate.h"
#include "programs/ip/discharge/ClinicalPrint.h"
#include "programs/ip/discharge/DischargeRecords.h"
#include "programs/ip/wards/tests/WardsFixture.h"

#include "platform/db/Transaction.h"
#include "platform/richtext/RichText.h"
#include "kit/forms/EntryGrid.h"
#include "platform/ui/FormRegistry.h"
#include "runtime/Numbering.h"
#include "testing/FormDriver.h"
#include "testing/TestMain.h"

#include <QAbstractItemView>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QFile>
#include <QProcess>
#include <QSemaphore>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QThread>
#include <gtest/gtest.h>

using namespace tervian;
namespace tt = tervian::testing;
using Answer = ui::Messages::Answer;

namespace {

// Gives each test the masters, two patients and one open stay: patient 11 in bed 1 under doctor 4.
// Patient 12 exists but is not admitted, so tests that need a second stay admit her themselves.
class ClinicalTest : public ip::testing::WardsDatabaseTest {
protected:
    void SetUp() override {
        WardsDatabaseTest::SetUp();
        // A return inside the base SetUp ends that function alone, so the skip has to be tested
        // here before the database is used.
        if (IsSkipped())
            return;
        // open() creates the forms by window name, so they must be registered first.
        ip::registerClinicalForms();
        db().exec("INSERT INTO Gen_Doctor (Doctorcode, Doctorname) VALUES (4, 'DR. MEERA'), (5, 'DR. RAVI')");
        db().exec("INSERT INTO IP_Wardsetup (Wardcode, Wardname) VALUES (1, 'GENERAL')");
        db().exec("INSERT INTO IP_BedSetup (Bedcode, Bednumber, Wardcode) VALUES (1, 'G1', 1), (2, 'G2', 1)");
        db().exec("INSERT INTO Gen_Diagnosis (Diagnosiscode, Diagnosisname, ICDcode) VALUES "
                  "(1, 'TYPHOID', 'A01.0'), (2, 'MALARIA', 'B54'), (3, 'DENGUE', 'A90')");
        // The names carry an accent and Malayalam letters, so a loss of characters between form,
        // database and print shows up in the comparisons.
        db().exec("INSERT INTO Gen_Patient (Patientcode, Patientname, Lastname, Gender, Age, MaritalStatus, "
                  "Activeflag) VALUES (11, 'JOSÉ', 'കുമാർ', 'MALE', '40', 'Married', 1), "
                  "(12, 'ASHA', 'K', 'FEMALE', '30', 'Single', 1)");
        ip::AdmissionEntry e;
        e.patientCode = 11;
        e.patientName = QStringLiteral("JOSÉ");
        e.doctorCode = 4;
        e.bedCode = 1;
        e.admittedAt = QDateTime({2024, 6, 5}, {10, 30});
        // The number is made by the admission, so the tests compare with this kept value instead
        // of a fixed text.
        ipNo = ip::StayRecords::admit(e).ipNo;
    }
    std::unique_ptr<QWidget> open(const char* window) {
        std::unique_ptr<QWidget> form(ui::FormRegistry::create(QString::fromLatin1(window)));
        // Turns the closing question off for windows that are entry forms; it would otherwise wait
        // for an answer when the test lets the form go.
        if (auto* entry = dynamic_cast<ui::Form*>(form.get()))
            entry->setConfirmClose(false);
        form->show();
        return form;
    }
    // Return in the code box runs the lookup at once; the test with Tab covers leaving the box
    // instead.
    void choosePatient(tt::FormDriver& driver, const QString& code) {
        driver.type("txtcode", code);
        driver.press(Qt::Key_Return);
    }
    // The search wizard accepts its first row, after counting what it lists.
    void pickFirstRow(int* listed = nullptr) {
        // Just installs the handler; the wizard opens at a later click. The pointer is copied into
        // the handler, so the caller's counter must still exist when that click comes.
        modals.setHandler([listed](QDialog& window) {
            tt::FormDriver wizard(window);
            // Counted before Return is pressed, because that key closes the wizard. An empty list
            // is still counted, which the certificate test uses to see 0.
            if (listed)
                *listed = wizard.find<QAbstractItemView>("FpsList").model()->rowCount();
            wizard.focus("FpsList");
            wizard.press(Qt::Key_Return);
            return window.result();
        });
    }
    // Gives the stored lines as "serial:code", in serial order: "1:2" is the first line with
    // diagnosis 2. The year is a parameter because entry numbers repeat from year to year.
    QStringList lines(int entry, int year = 2024) {
        QStringList out;
        QSqlQuery q = db().exec("SELECT Sno, Diagnosiscode FROM IP_Diagnosisdtl WHERE Companycode = 1 AND "
                                "Yearcode = ? AND Entryno = ? ORDER BY Sno",
                                {year, entry});
        while (q.next())
            out << QStringLiteral("%1:%2").arg(q.value(0).toInt()).arg(q.value(1).toInt());
        return out;
    }
    // Writes code and name straight into columns 0 and 2, without the lookup a user would go
    // through. The made-up name lets a test see that loading brings the master's name instead.
    static void putDiagnosis(ui::EntryGrid& grid, int row, int code) {
        grid.setText(row, 0, QString::number(code));
        grid.setText(row, 2, QStringLiteral("DIAGNOSIS %1").arg(code));
    }

    // Another desk's own connection takes the table's lock, writes and holds the lock a
    // while before it commits; meanwhile this desk does its work. What failed there.
    std::string whileAnotherDeskWrites(const QString& table, const QString& sql, const QVariantList& values,
                                       const std::function<void()>& meanwhile) {
        // Tells this thread when the other one holds the lock and has written; without it the work
        // here could run first and the test would prove nothing.
        QSemaphore holding;
        std::string failure;
        QThread* other = QThread::create([&] {
            try {
                // Opened inside the thread, because a Qt database connection may be used only in
                // the thread that created it.
                auto connection = database().connect();
                db::Transaction unit(*connection);
                unit.lockTable(table);
                connection->exec(sql, values);
                holding.release();
                // Time for the work of this desk to run into the lock while the row is written but
                // not yet committed.
                QThread::msleep(300);
                unit.commit();
            } catch (const std::exception& e) {
                failure = e.what();
                // Released on failure too; otherwise acquire() below would wait forever and hide
                // the reason.
                holding.release();
            }
        });
        other->start();
        holding.acquire();
        meanwhile();
        // The thread uses this function's local variables by reference, so it must have ended
        // before they are read or go out of scope.
        other->wait();
        delete other;
        return failure;
    }

    QString ipNo;
};

TEST_F(ClinicalTest, ACaseSheetKeepsItsLinesAttachmentsAndAnUpdateKeepsItsStay) {
    TERVIAN_REQUIRE_ENGINE();
    QTemporaryDir dir;
    QStringList pictures;
    // A blank and Devanagari letters in the file names check that paths survive storing and
    // reading unchanged.
    for (const char* name : {"xray chest.png", "ecg.png", "scan ठीक.png"}) {
        pictures << dir.filePath(QString::fromUtf8(name));
        QImage picture(8, 8, QImage::Format_RGB32);
        picture.fill(Qt::red);
        ASSERT_TRUE(picture.save(pictures.last()));
    }
    auto form = open("frmIPCasesheet");
    tt::FormDriver driver(*form);
    auto& grid = driver.find<ui::EntryGrid>("sprDetails");
    EXPECT_EQ(grid.rowCount(), 7);
    EXPECT_EQ(driver.text("txtEntryno"), "1");

    choosePatient(driver, "11");
    EXPECT_EQ(driver.text("txtname"), "JOSÉ കുമാർ") << "the whole name, not the first name alone";
    EXPECT_EQ(driver.text("txtDoctor"), "DR. MEERA");
    EXPECT_EQ(driver.text("txtMaritalsts"), "Married");
    EXPECT_EQ(driver.text("txtIPno"), ipNo);
    driver.type("txtBP", "120/80");
    driver.type("txtHt", "172");
    driver.find<QPlainTextEdit>("txtComplaints").setPlainText("Fever\nfor three days");
    putDiagnosis(grid, 1, 2);
    // Rows 1 and 4 are filled and the others left without a code, so the stored serials must close
    // the gaps: the result is "1:2" and "2:1", not 2 and 5.
    putDiagnosis(grid, 4, 1);
    grid.setText(5, 2, "typed, no code");  // passes, is not stored

    // Cancel adds nothing; three files are listed in their order.
    modals.setHandler([](QDialog& dialog) { return int(QDialog::Rejected); });
    driver.click("cmdAttach");
    for (const QString& picture : pictures) {
        // Set anew for each picture, since the handler carries the path it selects.
        modals.setHandler([picture](QDialog& dialog) {
            qobject_cast<QFileDialog*>(&dialog)->selectFile(picture);
            return int(QDialog::Accepted);
        });
        driver.click("cmdAttach");
    }
    auto& files = driver.find<QListWidget>("lstFile");
    ASSERT_EQ(files.count(), 3);

    // The viewer shows the picture; nothing selected, or a file gone, is told.
    files.setCurrentRow(1);
    // Filled while the viewer is open and compared after it closes; the 8 by 8 picture made above
    // gives the expected size.
    QSize shown;
    modals.setHandler([&](QDialog& viewer) {
        shown = viewer.findChild<QLabel*>("Image1")->pixmap().size();
        return int(QDialog::Accepted);
    });
    driver.click("cmdView");
    EXPECT_EQ(shown, QSize(8, 8));
    // Both are reset: in a list widget the current row can remain after the selection is cleared.
    files.clearSelection();
    files.setCurrentRow(-1);
    messages.clear();
    driver.click("cmdView");
    EXPECT_TRUE(messages.saw("Please select the file path to view in the list box"));

    messages.clear();
    // The queue is used in order: Ok for the message that the data was saved, No for the print
    // question after it.
    messages.answer(Answer::Ok);
    messages.answer(Answer::No);
    driver.click("btnSave");
    EXPECT_TRUE(messages.saw("Data Saved Successfully"));
    EXPECT_EQ(lines(1), QStringList({"1:2", "2:1"}));
    // The stored list ends with a separator too: three paths are kept as "a|b|c|", which is why a
    // bar is added after the join.
    EXPECT_EQ(db().scalar("SELECT filepath FROM IP_Diagnosis WHERE Entryno = 1").toString(), pictures.join('|') + '|');
    EXPECT_EQ(count("SELECT COUNT(*) FROM IP_Diagnosis WHERE Entryno = 1 AND IsCasesheet = 1 AND Patientcode = 11 "
                    "AND Doctorcode = 4 AND BP = '120/80' AND Weight = '' AND Shift = 1 AND IPno = ?",
                    {ipNo}),
              1);
    EXPECT_EQ(db().scalar("SELECT ComplaintHistory FROM IP_Diagnosis WHERE Entryno = 1").toString(),
              "Fever\nfor three days");
    // The form is ready for the next sheet, with the following number and an empty attachment
    // list.
    EXPECT_EQ(driver.text("txtEntryno"), "2");
    EXPECT_EQ(files.count(), 0);
    // Kept to show further down that an update leaves the entry date alone.
    const QDateTime written = db().scalar("SELECT Entrydate FROM IP_Diagnosis WHERE Entryno = 1").toDateTime();

    // Loaded again: the attachments in their order, the lines, the cursor after them.
    auto* sheet = dynamic_cast<ip::frmIPCasesheet*>(form.get());
    ASSERT_TRUE(sheet->fnDisplayDetails(1, 2024));
    ASSERT_EQ(files.count(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(files.item(i)->text(), pictures[i]);
    EXPECT_EQ(grid.text(0, 2), "MALARIA");
    EXPECT_EQ(grid.text(1, 1), "A01.0");
    // Two lines are loaded into rows 0 and 1, so the cursor stands on row 2, the first free one.
    EXPECT_EQ(grid.currentRow(), 2);
    EXPECT_EQ(driver.text("btnSave"), "&Update");

    // The update rewrites notes, files and lines; patient, doctor and date stay.
    db().exec("UPDATE IP_Admission SET Doctorcode = 5");
    // Removes the first picture; the other two must keep their order in the stored list.
    files.setCurrentRow(0);
    driver.click("cmdDetach");
    driver.type("txtBP", "110/70");
    // Changes the first line from diagnosis 2 to 3, while the second keeps 1: "1:3" and "2:1"
    // after the update.
    grid.setText(0, 0, "3");
    messages.clear();
    driver.click("btnSave");
    EXPECT_TRUE(messages.saw("Data Updated Successfuly"));
    EXPECT_EQ(lines(1), QStringList({"1:3", "2:1"}));
    // The stay now has doctor 5, so finding doctor 4 proves that the update did not take the
    // doctor from the admission again.
    EXPECT_EQ(count("SELECT COUNT(*) FROM IP_Diagnosis WHERE Entryno = 1 AND Patientcode = 11 AND Doctorcode = 4 "
                    "AND BP = '110/70' AND Modifiedby = 1"),
              1);
    EXPECT_EQ(db().scalar("SELECT Entrydate FROM IP_Diagnosis WHERE Entryno = 1").toDateTime(), written);
    EXPECT_EQ(db().scalar("SELECT filepath FROM IP_Diagnosis WHERE Entryno = 1").toString(),
              pictures[1] + '|' + pictures[2] + '|');

    // A picked stay brings the height of its earlier case sheet; a typed code does not.
    choosePatient(driver, "11");
    // The first sheet stored 172, so an empty box here shows that the typed code did not bring it
    // back.
    EXPECT_EQ(driver.text("txtHt"), "");
    pickFirstRow();
    driver.click("cmdPatientcode");
    EXPECT_EQ(driver.text("txtHt"), "172");
    EXPECT_EQ(count("SELECT COUNT(*) FROM ERRENTRY"), 0);
}

TEST_F(ClinicalTest, StoredAttachmentListsAreReadTolerantly) {
    // Pairs of stored text and expected paths. The pieces "a", "ab" and the closing "tail" yield
    // no path, and blanks around the whole text do not matter.
    const QList<std::pair<QString, QStringList>> cases{
        {"", {}},
        {"a|", {}},
        {"/x/a.jpg|", {"/x/a.jpg"}},
        {"  /x/a.jpg|/y/b.png|  ", {"/x/a.jpg", "/y/b.png"}},
        {"/x/a.jpg|ab|/y/b.png|tail", {"/x/a.jpg", "/y/b.png"}},
    };
    for (const auto& [stored, paths] : cases)
        EXPECT_EQ(ip::ClinicalRecords::attachmentPaths(stored), paths) << stored.toStdString();
}

TEST_F(ClinicalTest, TheGridKeepsSevenRowsAndRefusesToPushALineOut) {
    TERVIAN_REQUIRE_ENGINE();
    auto form = open("frmIPDiagnosis");
    tt::FormDriver driver(*form);
    auto& grid = driver.find<ui::EntryGrid>("sprDetails");
    // Fills the seven rows with the codes 1, 2, 3, 1, 2, 3, 1, so a shift by one row is visible in
    // the code column.
    for (int row = 0; row < 7; ++row)
        putDiagnosis(grid, row, row % 3 + 1);
    grid.moveTo(2, 2);
    // The last row is in use, so the insert must be refused: row 2 still holds 3 and row 6 still
    // holds 1.
    driver.press(Qt::Key_Insert);
    EXPECT_EQ(grid.rowCount(), 7);
    EXPECT_EQ(grid.text(6, 0), "1");  // the seventh line is still there
    EXPECT_EQ(grid.text(2, 0), "3");
    grid.moveTo(2, 2);
    // Takes out the 3 in row 2. The 1 from row 3 moves up into its place and an empty row fills
    // the end.
    driver.press(Qt::Key_Delete);
    EXPECT_EQ(grid.rowCount(), 7);
    EXPECT_EQ(grid.text(2, 0), "1");
    EXPECT_TRUE(grid.isRowEmpty(6));
    // With the last row free an empty row goes in and the grid still has seven.
    grid.moveTo(0, 2);
    // The rows held 1, 2, 1, 2, 3, 1 and one empty row; after the insert the last 1 has moved down
    // from row 5 to row 6.
    driver.press(Qt::Key_Insert);
    EXPECT_EQ(grid.rowCount(), 7);
    EXPECT_TRUE(grid.isRowEmpty(0));
    EXPECT_EQ(grid.text(6, 0), "1");
}

TEST_F(ClinicalTest, CaseSheetsAndDiagnosesShareOneSeriesAndEachYearKeepsItsLines) {
    TERVIAN_REQUIRE_ENGINE();
    auto sheet = open("frmIPCasesheet");
    tt::FormDriver sheetDriver(*sheet);
    choosePatient(sheetDriver, "11");
    putDiagnosis(sheetDriver.find<ui::EntryGrid>("sprDetails"), 0, 1);
    sheetDriver.click("btnSave");
    ASSERT_EQ(count("SELECT COUNT(*) FROM IP_Diagnosis"), 1) << messages.texts().join('|').toStdString();

    auto diagnosis = open("frmIPDiagnosis");
    tt::FormDriver driver(*diagnosis);
    // The other form already counts the case sheet saved above, because both kinds take their
    // numbers from IP_Diagnosis.
    EXPECT_EQ(driver.text("txtEntryno"), "2");
    choosePatient(driver, "11");
    auto& grid = driver.find<ui::EntryGrid>("sprDetails");
    // A final diagnosis needs a diagnosis picked, not only a name typed.
    grid.setText(0, 2, "typed only");
    messages.clear();
    driver.click("btnSave");
    EXPECT_TRUE(messages.saw("Select Atleast Any One Details"));
    EXPECT_EQ(count("SELECT COUNT(*) FROM IP_Diagnosis"), 1);
    // Row 0 keeps its name without a code. It is not stored, so rows 1 and 2 become the lines
    // "1:2" and "2:3".
    putDiagnosis(grid, 1, 2);
    putDiagnosis(grid, 2, 3);
    driver.click("btnSave");
    // An empty IsCasesheet marks a final diagnosis; case sheets hold 1 there.
    EXPECT_EQ(count("SELECT COUNT(*) FROM IP_Diagnosis WHERE Entryno = 2 AND IsCasesheet IS NULL AND BP = ''"), 1);
    EXPECT_EQ(lines(2), QStringList({"1:2", "2:3"}));

    // Entry 1 of the next year on the same day keeps its own lines.
    runtime::loginContext().YearCode = 2025;
    {
        ip::DiagnosisEntry next;
        // Takes the date of the 2024 entry on purpose, so that number and date agree and the year
        // alone keeps the two entries' lines apart.
        next.entryDate = db().scalar("SELECT Entrydate FROM IP_Diagnosis WHERE Entryno = 1").toDateTime();
        next.patientCode = 11;
        next.doctorCode = 4;
        next.ipNo = ipNo;
        // The same diagnosis twice: both lines must be stored, each with its own serial.
        next.diagnoses = {3, 3};
        // Numbering starts again in the new year, so 1 is expected although 2024 has reached 2.
        // The save also writes the working year into the entry passed to it.
        EXPECT_EQ(ip::ClinicalRecords::saveNewEntry(next), 1);
        EXPECT_EQ(next.yearCode, 2025);
    }
    EXPECT_EQ(lines(1, 2025), QStringList({"1:3", "2:3"}));
    auto shown = ip::ClinicalRecords::loadEntry(1, 2024, true);
    ASSERT_TRUE(shown);
    // One line, not three: the two lines of entry 1 of 2025 must not be mixed in.
    EXPECT_EQ(shown->entry.diagnoses, QList<qint32>({1}));
    EXPECT_FALSE(ip::ClinicalRecords::loadEntry(1, 2025, true)) << "entry 1 of 2025 is a final diagnosis";

    // Each search lists only its kind of the current year.
    int listed = -1;
    pickFirstRow(&listed);
    driver.click("btnSearch");
    // In 2025 there is one final diagnosis, the entry saved directly above.
    EXPECT_EQ(listed, 1);
    EXPECT_EQ(driver.text("btnSave"), "&Update");
    EXPECT_EQ(driver.find<ui::EntryGrid>("sprDetails").text(1, 2), "DENGUE");
    runtime::loginContext().YearCode = 2024;
    listed = -1;
    // Counts the rows and cancels, so that the search changes nothing on the forms. In 2024 there
    // are one case sheet and one final diagnosis, hence 1 for each form.
    modals.setHandler([&](QDialog& window) {
        listed = tt::FormDriver(window).find<QAbstractItemView>("FpsList").model()->rowCount();
        return int(QDialog::Rejected);
    });
    sheetDriver.click("btnSearch");
    EXPECT_EQ(listed, 1);
    driver.click("btnSearch");
    EXPECT_EQ(listed, 1);
}

TEST_F(ClinicalTest, DeletesRemoveHeaderAndLinesAndAnEntryGoneIsTold) {
    TERVIAN_REQUIRE_ENGINE();
    auto form = open("frmIPDiagnosis");
    tt::FormDriver driver(*form);
    choosePatient(driver, "11");
    putDiagnosis(driver.find<ui::EntryGrid>("sprDetails"), 0, 1);
    driver.click("btnSave");
    // fnDisplayDetails is reached through the base class, as the form is held as a plain widget.
    auto* entry = dynamic_cast<ip::DiagnosisForm*>(form.get());
    ASSERT_TRUE(entry->fnDisplayDetails(1, 2024));
    // Another desk removed it meanwhile.
    db().exec("DELETE FROM IP_Diagnosis");
    messages.clear();
    driver.click("btnDelete");
    EXPECT_TRUE(messages.saw("Record not found"));
    EXPECT_FALSE(messages.saw("Data Deleted"));
    // The delete stopped at the missing header and left the line alone.
    EXPECT_EQ(lines(1).size(), 1);
    // Puts the header back under the same number, so the second try finds the entry and runs to
    // its end.
    db().exec("INSERT INTO IP_Diagnosis (CompanyCode, Yearcode, Entryno, Patientcode, Doctorcode, IPno, Activeflag) "
              "VALUES (1, 2024, 1, 11, 4, ?, 1)",
              {ipNo});
    messages.clear();
    driver.click("btnDelete");
    EXPECT_TRUE(messages.saw("Are You Sure To Delete this IP Diagnosis"));
    EXPECT_TRUE(messages.saw("Data Deleted"));
    EXPECT_EQ(count("SELECT COUNT(*) FROM IP_Diagnosis"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM IP_Diagnosisdtl"), 0);
    // After the delete the form is back in the mode for a new entry.
    EXPECT_EQ(driver.text("btnSave"), "&Save");
}

// A diagnosis removed from the master at another desk while a line names it: neither a
// new entry nor an update stores the line; the grid is told which master went.
TEST_F(ClinicalTest, ADiagnosisRemovedMeanwhileIsRefusedAtTheGridOnSaveAndUpdate) {
    TERVIAN_REQUIRE_ENGINE();
    auto form = open("frmIPDiagnosis");
    tt::FormDriver driver(*form);
    auto& grid = driver.find<ui::EntryGrid>("sprDetails");
    choosePatient(driver, "11");
    putDiagnosis(grid, 0, 3);
    // Removed after the line is in the grid, so the save itself has to notice; checking at the
    // moment of picking would come too early.
    db().exec("DELETE FROM Gen_Diagnosis WHERE Diagnosiscode = 3");
    messages.clear();
    driver.click("btnSave");
    EXPECT_EQ(count("SELECT COUNT(*) FROM IP_Diagnosis"), 0) << messages.texts().join('|').toStdString();
    EXPECT_TRUE(messages.saw("The diagnosis was removed at another counter meanwhile: pick it again. Nothing was "
                             "saved."))
        << messages.texts().join('|').toStdString();

    // The same form goes on with another diagnosis, which shows that the refusal kept the patient
    // and left the entry ready for a new try.
    putDiagnosis(grid, 0, 1);
    driver.click("btnSave");
    ASSERT_EQ(count("SELECT COUNT(*) FROM IP_Diagnosis"), 1) << messages.texts().join('|').toStdString();
    auto* entry = dynamic_cast<ip::DiagnosisForm*>(form.get());
    ASSERT_TRUE(entry->fnDisplayDetails(1, 2024));
    putDiagnosis(grid, 1, 2);
    db().exec("DELETE FROM Gen_Diagnosis WHERE Diagnosiscode = 2");
    messages.clear();
    driver.click("btnSave");
    EXPECT_FALSE(messages.saw("Data Updated Successfuly"));
    EXPECT_TRUE(messages.saw("The diagnosis was removed at another counter meanwhile: pick it again. Nothing was "
                             "saved."))
        << messages.texts().join('|').toStdString();
    EXPECT_EQ(lines(1), QStringList{"1:1"}) << "the stored lines stay";
    // The focus may be on the grid or on an editor inside it; both count as back at the grid.
    EXPECT_TRUE(grid.isAncestorOf(form->focusWidget()) || form->focusWidget() == &grid);
    EXPECT_EQ(count("SELECT COUNT(*) FROM ERRENTRY"), 0);
}

// Used to keep the shown entry in change mode, so its update went out under the other
// patient's vital signs.
TEST_F(ClinicalTest, AnotherPatientTypedWhileAnEntryIsShownStartsANewEntry) {
    TERVIAN_REQUIRE_ENGINE();
    ip::AdmissionEntry e;
    e.patientCode = 12;
    e.patientName = "ASHA";
    e.doctorCode = 5;
    e.bedCode = 2;
    e.admittedAt = QDateTime({2024, 6, 6}, {9, 0});
    // Admits patient 12 under doctor 5, so that the doctor as well as the name tells whose stay
    // the form shows.
    ip::StayRecords::admit(e);
    auto form = open("frmIPCasesheet");
    tt::FormDriver driver(*form);
    choosePatient(driver, "11");
    driver.type("txtBP", "120/80");
    putDiagnosis(driver.find<ui::EntryGrid>("sprDetails"), 0, 1);
    driver.click("btnSave");
    auto* sheet = dynamic_cast<ip::DiagnosisForm*>(form.get());
    // Puts the form in change mode for entry 1, the state from which a different code must lead to
    // a new entry.
    ASSERT_TRUE(sheet->fnDisplayDetails(1, 2024));
    // Leaving the code box by Tab finds the patient and lets the focus go on.
    driver.type("txtcode", "12");
    driver.press(Qt::Key_Tab);
    ASSERT_NE(form->focusWidget(), nullptr);
    EXPECT_NE(form->focusWidget(), &driver.find("txtcode"));
    EXPECT_EQ(driver.text("btnSave"), "&Save");
    EXPECT_EQ(driver.text("txtname"), "ASHA K");
    EXPECT_EQ(driver.text("txtDoctor"), "DR. RAVI");
    // The blood pressure of patient 11 must be gone before the other patient's entry is typed.
    EXPECT_EQ(driver.text("txtBP"), "");
    driver.type("txtBP", "100/60");
    putDiagnosis(driver.find<ui::EntryGrid>("sprDetails"), 0, 2);
    driver.click("btnSave");
    // Entry 1 is unchanged and entry 2 belongs to patient 12, so the second save was an insert and
    // not an update.
    EXPECT_EQ(count("SELECT COUNT(*) FROM IP_Diagnosis WHERE Entryno = 1 AND Patientcode = 11 AND BP = '120/80'"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM IP_Diagnosis WHERE Entryno = 2 AND Patientcode = 12 AND Doctorcode = 5 "
                    "AND BP = '100/60'"),
              1);
}

TEST_F(ClinicalTest, AFailureAtTheThirdLineLeavesNoHeader) {
    TERVIAN_REQUIRE_ENGINE();
    // Makes the database refuse the third line. By then the header and two lines have been
    // written, so empty tables prove that the whole save was undone.
    tt::refuseWrites(db(), "INSERT", "IP_Diagnosisdtl", "NEW.Sno = 3");
    auto form = open("frmIPCasesheet");
    tt::FormDriver driver(*form);
    choosePatient(driver, "11");
    auto& grid = driver.find<ui::EntryGrid>("sprDetails");
    for (int row = 0; row < 3; ++row)
        putDiagnosis(grid, row, row + 1);
    messages.clear();
    driver.click("btnSave");
    EXPECT_FALSE(messages.saw("Data Saved Successfully"));
    EXPECT_EQ(count("SELECT COUNT(*) FROM IP_Diagnosis"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM IP_Diagnosisdtl"), 0);
    EXPECT_EQ(driver.text("txtname"), "JOSÉ കുമാർ");  // kept for another try
    EXPECT_EQ(grid.text(2, 0), "3");
}

// Another desk saving at the same moment holds the table's lock; this desk waits and
// takes the next number.
TEST_F(ClinicalTest, TwoDesksSavingAtOnceGetTwoNumbers) {
    TERVIAN_REQUIRE_ENGINE();
    auto form = open("frmIPDiagnosis");
    tt::FormDriver driver(*form);
    choosePatient(driver, "11");
    putDiagnosis(driver.find<ui::EntryGrid>("sprDetails"), 0, 1);
    // The preview is 1, and the other desk is about to take that very number.
    EXPECT_EQ(driver.text("txtEntryno"), "1");
    // The other row is written and locked before the button is clicked, so this save has to wait
    // for the commit and then counts on from 1 to 2.
    const std::string failure = whileAnotherDeskWrites(
        "IP_Diagnosis",
        "INSERT INTO IP_Diagnosis (CompanyCode, Yearcode, Entryno, Patientcode, IsCasesheet, Activeflag) "
        "VALUES (1, 2024, 1, 11, 1, 1)",
        {}, [&] { driver.click("btnSave"); });
    EXPECT_EQ(failure, "");
    EXPECT_EQ(count("SELECT COUNT(*) FROM IP_Diagnosis WHERE Entryno = 2 AND IsCasesheet IS NULL"), 1);
    EXPECT_EQ(lines(2), QStringList({"1:1"}));
}

}  // namespace

namespace {

// Needs no fixture, as the wording is composed from texts alone.
TEST(CertificateWording, FollowsTheGenderAndTheDatesKnown) {
    const QString admitted = "05/03/2024 10:30";
    const QString discharged = "09/03/2024";
    struct Case {
        QString gender, admitted, discharged, expected;
    };
    const QString start = "This is to certify that MR. JOSÉ was admitted here on ";
    // The cases vary gender and dates. " Male " shows that blanks and letter case do not matter,
    // and an empty gender gives "She". Without an admission date the reason is left out along with
    // it; without a discharge date the words "and discharged on" are left out.
    const QList<Case> cases{
        {"MALE", admitted, discharged,
         start + "5 March 2024 for fever He underwent surgery and discharged on 9 March 2024. He is still under "
                 "treatment as an outpatient. "},
        {" Male ", admitted, "", start + "5 March 2024 for fever He underwent surgery. He is still under treatment "
                                         "as an outpatient. "},
        {"FEMALE", "", discharged, start + " She underwent surgery and discharged on 9 March 2024. She is still "
                                           "under treatment as an outpatient. "},
        {"", "", "", start + " She underwent surgery. She is still under treatment as an outpatient. "},
    };
    for (const Case& c : cases) {
        const QString text =
            ip::ClinicalRecords::composeCertificate({"MR. JOSÉ", c.gender, c.admitted, c.discharged, "fever", "surgery"});
        EXPECT_EQ(text, c.expected) << c.gender.toStdString();
        EXPECT_FALSE(text.contains("R.T.A."));
    }
}

// Continues the admission of the base fixture to a discharged stay with a final bill, and gives
// the patient a title so that names with and without it can be told apart.
class CertificateTest : public ClinicalTest {
protected:
    void SetUp() override {
        ClinicalTest::SetUp();
        if (IsSkipped())
            return;
        db().exec("INSERT INTO IP_FinalBill (CompanyCode, Yearcode, Billno, IPno, Activeflag) VALUES (1, 2024, 1, ?, 1)",
                  {ipNo});
        ip::DischargeRecords::discharge(ipNo, 11, QDateTime({2024, 6, 9}, {11, 45}));
        db().exec("INSERT INTO Gen_Title (Titlecode, Titledesc) VALUES (1, 'MR.')");
        db().exec("UPDATE Gen_Patient SET Titlecode = 1 WHERE Patientcode = 11");
    }
    // Generate is part of it because the form refuses to save while the certificate text is empty.
    void write(tt::FormDriver& driver) {
        driver.find<QPlainTextEdit>("txtDetails1").setPlainText("fever");
        driver.find<QPlainTextEdit>("txtDetails2").setPlainText("treatment");
        driver.click("cmdGenerate");
    }
};

TEST_F(CertificateTest, ACertificateIsWrittenForADischargedStayOncePerPatient) {
    TERVIAN_REQUIRE_ENGINE();
    // Patient 12 is admitted, not discharged: not taken.
    ip::AdmissionEntry e;
    e.patientCode = 12;
    e.patientName = "ASHA";
    e.doctorCode = 4;
    e.bedCode = 2;
    e.admittedAt = QDateTime({2024, 6, 6}, {9, 0});
    ip::StayRecords::admit(e);
    auto form = open("frmMedicalCertificate");
    tt::FormDriver driver(*form);
    choosePatient(driver, "12");
    EXPECT_TRUE(messages.saw("Patient not found"));
    // The refused lookup leaves no name behind.
    EXPECT_EQ(driver.text("txtName"), "");

    int listed = -1;
    pickFirstRow(&listed);
    driver.click("cmdPatientcode");
    // Patient 12 is still admitted, so patient 11 is the single row.
    EXPECT_EQ(listed, 1);
    // Picking from the list adds the title from Gen_Title; a typed code gives the name without it.
    EXPECT_EQ(driver.text("txtName"), "MR. JOSÉ കുമാർ");
    EXPECT_EQ(driver.text("txtDOA"), "05/06/2024 10:30");
    EXPECT_EQ(driver.text("txtDOD"), "09/06/2024 11:45");
    write(driver);
    const QString composed = driver.find<QTextEdit>("rtxtFullDetails").toPlainText();
    EXPECT_EQ(composed, "This is to certify that MR. JOSÉ കുമാർ was admitted here on 5 June 2024 for fever He underwent "
                        "treatment and discharged on 9 June 2024. He is still under treatment as an outpatient. ");
    messages.clear();
    // Ok closes the message about the save, and No declines the print question that follows.
    messages.answer(Answer::Ok);
    messages.answer(Answer::No);
    driver.click("btnSave");
    EXPECT_TRUE(messages.saw("Do you want To Print"));
    EXPECT_EQ(count("SELECT COUNT(*) FROM IP_MedicalCertificate WHERE Entryno = 1 AND Patientcode = 11 AND "
                    "Details1 = 'fever' AND IPno = ?",
                    {ipNo}),
              1);
    const QString stored = db().scalar("SELECT FullDetails FROM IP_MedicalCertificate").toString();
    EXPECT_TRUE(stored.startsWith("{\\rtf"));
    // The text read back from the stored RTF must equal what was shown, accented and Malayalam
    // letters included.
    EXPECT_EQ(richtext::plainText(stored), composed);

    // The patient has his certificate: neither listed nor taken by code.
    listed = -1;
    pickFirstRow(&listed);
    driver.click("cmdPatientcode");
    // The handler still runs and counts, but there is no row left to accept.
    EXPECT_EQ(listed, 0);
    messages.clear();
    choosePatient(driver, "11");
    EXPECT_TRUE(messages.saw("Patient not found"));

    // Found again: the text reads back; a change keeps the text until Generate.
    auto* certificate = dynamic_cast<ip::frmMedicalCertificate*>(form.get());
    ASSERT_TRUE(certificate->fnDisplayDetails(1));
    EXPECT_EQ(driver.find<QTextEdit>("rtxtFullDetails").toPlainText(), composed);
    // Changes one of the texts without pressing Generate, so the details and the composed wording
    // now differ on purpose.
    driver.find<QPlainTextEdit>("txtDetails2").setPlainText("rest");
    messages.clear();
    driver.click("btnSave");
    EXPECT_TRUE(messages.saw("Data Updated Successfully"));
    EXPECT_EQ(db().scalar("SELECT Details2 FROM IP_MedicalCertificate").toString(), "rest");
    // The wording is saved as shown; an update does not compose it again from the changed details.
    EXPECT_EQ(richtext::plainText(db().scalar("SELECT FullDetails FROM IP_MedicalCertificate").toString()), composed);

    ASSERT_TRUE(certificate->fnDisplayDetails(1));
    messages.clear();
    driver.click("btnDelete");
    EXPECT_TRUE(messages.saw("Data Deleted SuccessFully"));
    EXPECT_EQ(count("SELECT COUNT(*) FROM IP_MedicalCertificate"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM ERRENTRY"), 0);
}

// Two desks chose the same patient; the other one saves first while this one waits on
// the lock, and this one is told instead of writing a second certificate.
TEST_F(CertificateTest, TwoDesksCertifyingOnePatientOneSavesTheOtherIsTold) {
    TERVIAN_REQUIRE_ENGINE();
    auto form = open("frmMedicalCertificate");
    tt::FormDriver driver(*form);
    choosePatient(driver, "11");
    // Found by typed code, therefore without "MR.".
    ASSERT_EQ(driver.text("txtName"), "JOSÉ കുമാർ");
    write(driver);
    messages.clear();
    // The other desk's certificate is written before the click and committed during it. The check
    // when the patient was chosen passed, so the refusal has to come from the save.
    const std::string failure = whileAnotherDeskWrites(
        "IP_MedicalCertificate",
        "INSERT INTO IP_MedicalCertificate (CompanyCode, Yearcode, Entryno, Patientcode, IPno) VALUES (1, 2024, 1, 11, ?)",
        {ipNo}, [&] { driver.click("btnSave"); });
    EXPECT_EQ(failure, "");
    EXPECT_TRUE(messages.saw(ip::ClinicalRecords::PatientHasCertificate));
    EXPECT_FALSE(messages.saw("Data Saved Successfully"));
    // The one row is the other desk's.
    EXPECT_EQ(count("SELECT COUNT(*) FROM IP_MedicalCertificate"), 1);
    // The refusal does not clear the form.
    EXPECT_EQ(driver.text("txtName"), "JOSÉ കുമാർ");
}

// The prints of the forms: a PDF file stands for the system printer.
TEST_F(CertificateTest, YesToThePrintQuestionPrintsTheEntryJustSaved) {
    TERVIAN_REQUIRE_ENGINE();
    // The prints below run on these queries, so they are registered before the first one.
    ip::registerClinicalQueries();
    QTemporaryDir dir;
    const QString path = dir.filePath("printed.pdf");
    // Sends the output to a file that the test can read. The path is copied into the provider,
    // which is called later, at each print.
    report::Report::setPrinterProvider([path] {
        auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(path);
        return printer;
    });
    // Gives the text of the PDF last printed. It relies on the pdftotext program being installed
    // on the machine.
    const auto printed = [&] {
        QProcess text;
        text.start("pdftotext", {"-layout", path, "-"});
        EXPECT_TRUE(text.waitForFinished(60000));
        // Runs of blanks and line breaks become single blanks, so a sentence broken over two lines
        // is still found by contains().
        const QString out = QString::fromUtf8(text.readAllStandardOutput()).simplified();
        // Removed after reading, so the next call cannot take an old print for a new one.
        QFile::remove(path);
        return out;
    };
    // One row for each print code the three forms use: 17, 18 and 19.
    db().exec("INSERT INTO PRINTSETTINGS (PrintFormCode, PrintType, PageHeaderSize, PageFooterSize) "
              "VALUES (17, 2, 1, 1), (18, 2, 1, 1), (19, 2, 1, 1)");
    // A case sheet of an earlier year holds the same number: the print takes the saved one.
    db().exec("INSERT INTO IP_Diagnosis (CompanyCode, Yearcode, Entryno, Patientcode, BP, IsCasesheet, Activeflag) "
              "VALUES (1, 2023, 1, 12, '999/99', 1, 1)");

    auto certificateForm = open("frmMedicalCertificate");
    tt::FormDriver certificate(*certificateForm);
    choosePatient(certificate, "11");
    write(certificate);
    messages.clear();
    messages.answer(Answer::Ok);
    // Yes this time, so the entry is printed as part of the save.
    messages.answer(Answer::Yes);
    certificate.click("btnSave");
    const QString letter = printed();
    EXPECT_TRUE(letter.contains("This is to certify that JOSÉ കുമാർ was admitted here on 5 June 2024"))
        << letter.toStdString();
    // The stored text is RTF; its markup must not reach the paper.
    EXPECT_FALSE(letter.contains("rtf"));

    // The stay is reopened for the case sheet.
    db().exec("UPDATE IP_Admission SET AdmissionStatus = 1");
    // Opened after the stay is active again, because the case sheet is written for an admitted
    // patient.
    auto sheetForm = open("frmIPCasesheet");
    tt::FormDriver sheet(*sheetForm);
    choosePatient(sheet, "11");
    sheet.type("txtBP", "130/90");
    putDiagnosis(sheet.find<ui::EntryGrid>("sprDetails"), 0, 2);
    messages.answer(Answer::Ok);
    messages.answer(Answer::Yes);
    sheet.click("btnSave");
    const QString caseSheet = printed();
    EXPECT_TRUE(caseSheet.contains("130/90")) << caseSheet.toStdString();
    EXPECT_TRUE(caseSheet.contains("MALARIA"));
    // The 2023 sheet has the same number 1, so its blood pressure would appear if the print went
    // by number without the year.
    EXPECT_FALSE(caseSheet.contains("999/99"));
    EXPECT_EQ(count("SELECT COUNT(*) FROM USERACTIONS WHERE FormName = 'frmIPCasesheet' AND UserAction = 6"), 1);

    // Nothing on the form: told, nothing printed.
    messages.clear();
    auto diagnosis = open("frmIPDiagnosis");
    auto* entry = dynamic_cast<ip::DiagnosisForm*>(diagnosis.get());
    tt::FormDriver driver(*diagnosis);
    // The number exists for 2024, but as a case sheet, so the diagnosis form must not load it.
    ASSERT_FALSE(entry->fnDisplayDetails(1, 2024)) << "entry 1 is a case sheet";
    // The provider is static and would otherwise stay in force after this test, pointing into a
    // folder that is deleted with it.
    report::Report::setPrinterProvider({});
    EXPECT_EQ(count("SELECT COUNT(*) FROM ERRENTRY"), 0);
}

}  // namespace
