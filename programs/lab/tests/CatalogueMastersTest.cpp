// The department and sample masters, and the paging and closing every catalogue master
// shares.
#include "CatalogueFixture.h"

#include "programs/lab/catalogue/frmTestDept.h"
#include "runtime/IniFile.h"
#include "runtime/StartUp.h"
#include "platform/report/Layout.h"
#include "platform/report/ReportViewer.h"
#include "testing/TestMain.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QSet>
#include <QSqlQuery>

using namespace tervian;
using namespace tervian::lab::testing;
using Answer = ui::Messages::Answer;
using Icon = ui::Messages::Icon;

// Follows one window through adding, searching, changing and deleting. The steps build on each
// other: department 1 comes from the window, department 7 from a direct insert, and the window's
// mode carries over from step to step, \"A\" for a new entry and \"C\" for a shown row.
TEST_F(CatalogueTest, DepartmentsAreNumberedFromTheirSeriesChangedAndDeletedUnlessTestsUseThem) {
    auto form = open("frmTestDept");
    ASSERT_TRUE(form);
    tt::FormDriver driver(*form);
    EXPECT_EQ(form->windowTitle(), "Test Department");
    EXPECT_FALSE(driver.find<QWidget>("btnDelete").isEnabled());
    EXPECT_FALSE(driver.find<QWidget>("btnPreview").isEnabled());
    EXPECT_EQ(driver.find<QComboBox>("cmbDepartmentType").currentText(), "Lab");

    driver.click("btnNew");
    driver.type("txt_TestDept_name", "Haematology");
    // The list counts from 0 and the stored type from 1: index 1, shown as Scan, is saved as
    // DeptType 2.
    driver.find<QComboBox>("cmbDepartmentType").setCurrentIndex(1);
    driver.press(Qt::Key_F10);
    EXPECT_EQ(messages.last().text, "Data Saved Successfully");
    EXPECT_EQ(value("SELECT DeptName FROM LAB_depart WHERE DeptCode = 1").toString(), "HAEMATOLOGY")
        << "F10 leaves the name box first: stored in the capitals it shows";
    EXPECT_EQ(count("SELECT COUNT(*) FROM LAB_depart WHERE DeptCode = 1 AND DeptType = 2 AND Createdby = '3' "
                    "AND Createddt = ?",
                    {QDate::currentDate()}),
              1);
    // Series 5 numbers the departments; the first save takes it from 0 to 1.
    EXPECT_EQ(counter(5), 1);
    EXPECT_EQ(driver.find<QComboBox>("cmbDepartmentType").currentText(), "Lab") << "a save starts a new entry";

    addDept(7, "BIOCHEMISTRY");
    driver.press(Qt::Key_F7);
    EXPECT_EQ(listed(driver, 1), (QStringList{"BIOCHEMISTRY", "HAEMATOLOGY"})) << "ordered by name";
    driver.type("txtSearch", "ha");
    EXPECT_EQ(listed(driver), QStringList{"1"});
    driver.type("txtSearch", "zz");
    // An empty result still puts one line in the list, with its text in the name column. Choosing
    // that line must not load anything, which the next steps check: the window reports it and
    // stays in mode A.
    EXPECT_EQ(listed(driver, 1), QStringList{"No Records to display"});
    driver.focus("txtSearch");
    driver.press(Qt::Key_Down);
    driver.press(Qt::Key_Return);
    EXPECT_EQ(messages.last().text, "Record not found");
    EXPECT_EQ(form->mode(), "A");

    // Changed: the code stays, the type follows the list.
    driver.type("txtSearch", "");
    display(driver, "1");
    EXPECT_EQ(form->mode(), "C");
    EXPECT_EQ(driver.text("btnSave"), "&Update");
    EXPECT_EQ(driver.find<QComboBox>("cmbDepartmentType").currentText(), "Scan");
    EXPECT_TRUE(driver.find<QWidget>("btnPreview").isEnabled());
    // Saved with the button this time, not F10, and stored as typed. Together with the capitals
    // above, this pins down that the two ways of saving treat the name box differently.
    driver.type("txt_TestDept_name", "Haematology Lab");
    driver.click("btnSave");
    EXPECT_EQ(messages.last().text, "Updated successfully");
    EXPECT_EQ(value("SELECT DeptName FROM LAB_depart WHERE DeptCode = 1").toString(), "Haematology Lab");
    EXPECT_EQ(count("SELECT COUNT(*) FROM LAB_depart WHERE Modifiedby = '3'"), 1);

    // A department a test is filed under stays; one without tests goes.
    addSample(1, "BLOOD");
    // Files the test under department 7, which is what blocks its deletion below; department 1 has
    // no tests and can go.
    addTest(1, "HB", 7);
    display(driver, "7");
    // The answer is set before the click, because the question comes up while the click is still
    // being handled.
    messages.answer(Answer::Yes);
    driver.click("btnDelete");
    EXPECT_EQ(messages.last().text, "Cannot Remove This Informations . Because It Contains One or More Of Your Enteries");
    EXPECT_EQ(messages.last().icon, Icon::Critical);
    EXPECT_EQ(form->mode(), "C") << "the department stays shown";
    EXPECT_EQ(count("SELECT COUNT(*) FROM LAB_depart WHERE DeptCode = 7"), 1);
    display(driver, "1");
    messages.answer(Answer::No);
    driver.click("btnDelete");
    EXPECT_EQ(messages.last().text, "Deletion Ignored");
    EXPECT_EQ(messages.last().title, "Test Department");
    EXPECT_EQ(form->mode(), "A");
    // Answering No returned the window to a new entry, so the row has to be shown again before the
    // second attempt.
    display(driver, "1");
    messages.answer(Answer::Yes);
    driver.click("btnDelete");
    EXPECT_EQ(messages.last().text, "Data Deleted Successfully");
    EXPECT_EQ(count("SELECT COUNT(*) FROM LAB_depart WHERE DeptCode = 1"), 0);
    // Refusals and ignored deletions are normal outcomes and must leave no row in ERRENTRY.
    EXPECT_EQ(count("SELECT COUNT(*) FROM ERRENTRY"), 0);
}

// Runs one new entry per case and checks the first message that saving it brings. The three rows
// put in beforehand give the duplicate checks something to meet; the names differ from them in
// case or outer blanks, so \" serology \" must still count as SEROLOGY. The allowed characters
// differ by window: a department may be SCAN/USG, while a profile may not be LFT/RFT.
TEST_F(CatalogueTest, MastersRefuseWhatTheirChecksFind) {
    addDept(1, "SEROLOGY");
    addSample(1, "URINE");
    db().exec("INSERT INTO LAB_PROFILE (ProfileNo, ProfileName) VALUES (1, 'LIPID PROFILE')");
    struct Case {
        const char* window;
        const char* nameBox;
        const char* name;
        const char* message;  // nullptr: saved
    } cases[] = {
        {"frmTestDept", "txt_TestDept_name", "  ", "Department Name name should not be blank"},
        {"frmTestDept", "txt_TestDept_name", "A&B", "Department name should not contain invalid characters: &"},
        {"frmTestDept", "txt_TestDept_name", " serology ", "Department name already exists"},
        {"frmTestDept", "txt_TestDept_name", "SCAN/USG", nullptr},
        {"frmSample", "Txt_SampleName", "", "Sample name should not be blank"},
        {"frmSample", "Txt_SampleName", "URINE (24H)", "Sample name should not contain invalid characters: ( )"},
        {"frmSample", "Txt_SampleName", "urine", "Sample name already exists"},
        {"frmSample", "Txt_SampleName", "SWAB - NASAL, DRY; 1.", nullptr},
        {"frmProfile", "txtProfileDesc", "", "Profile name should not be blank"},
        {"frmProfile", "txtProfileDesc", "LFT/RFT", "Profile name should not contain invalid characters: /"},
        {"frmProfile", "txtProfileDesc", "LFT-RFT", "Atleast two Test required"},
        {"FrmTestCreate", "TxtTestName", "", "Test name should not be blank"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.window) + " " + c.name);
        auto form = open(c.window);
        ASSERT_TRUE(form);
        tt::FormDriver driver(*form);
        driver.click("btnNew");
        driver.type(c.nameBox, c.name);
        // Drops what earlier cases and the New button left, so that the front message belongs to
        // this save.
        messages.clear();
        driver.press(Qt::Key_F10);
        // Must be fatal: front() on an empty list is undefined.
        ASSERT_FALSE(messages.shown().empty());
        EXPECT_EQ(messages.shown().front().text, c.message ? c.message : "Data Saved Successfully");
        EXPECT_EQ(messages.shown().front().title, "Laboratory");
        // Closing asks whether to quit; the Yes has to be waiting before close is called.
        messages.answer(Answer::Yes);
        form->close();
    }
    EXPECT_EQ(count("SELECT COUNT(*) FROM LAB_depart WHERE DeptName = 'SCAN/USG'"), 1);
    // URINE, the one saved SWAB sample and the two samples a new database already holds, 15 and
    // 16, make 4; a refused entry that was stored anyway would raise the count.
    EXPECT_EQ(count("SELECT COUNT(*) FROM LAB_SAMPLE"), 4);
}

// Samples 15 and 16 come with the new database. No test is filed under them here, so the refused
// deletion rests on the samples themselves and not on their use.
TEST_F(CatalogueTest, TheImagingSamplesKeepTheirNamesAndRows) {
    auto form = open("frmSample");
    tt::FormDriver driver(*form);
    EXPECT_EQ(listed(driver), (QStringList{"15", "16"}));
    display(driver, "15");
    driver.type("Txt_SampleName", "ULTRASOUND");
    driver.click("btnSave");
    EXPECT_EQ(messages.last().text, "The SCAN and X-RAY samples keep their names");
    display(driver, "16");
    messages.answer(Answer::Yes);
    driver.click("btnDelete");
    EXPECT_EQ(messages.last().text, "Cannot Remove This Informations . Because It Contains One or More Of Your Enteries");
    // Reads the table as well as the messages: both rows must still carry their code and name
    // after the refused rename and the refused deletion.
    EXPECT_EQ(count("SELECT COUNT(*) FROM LAB_SAMPLE WHERE (SampleCode = 15 AND SampleName = 'SCAN') "
                    "OR (SampleCode = 16 AND SampleName = 'X-RAY')"),
              2);

    // Another sample: numbered past the fixed ones, its remarks trimmed in their case.
    driver.click("btnNew");
    driver.type("txtRemarks", "  fasting ");
    driver.type("Txt_SampleName", "SERUM");
    driver.click("btnSave");
    EXPECT_EQ(messages.last().text, "Data Saved Successfully");
    EXPECT_EQ(value("SELECT Remarks FROM LAB_SAMPLE WHERE SampleName = 'SERUM'").toString(), "fasting");
    EXPECT_EQ(value("SELECT SampleCode FROM LAB_SAMPLE WHERE SampleName = 'SERUM'").toInt(), 17);
    display(driver, "17");
    driver.type("Txt_SampleName", "SERUM FASTING");
    driver.click("btnSave");
    EXPECT_EQ(messages.last().text, "Data Updated Successfully");
}

// Gives all four masters 40 matching rows and walks their view pages with one set of checks, the
// expected page counts worked out from each window's page size.
TEST_F(CatalogueTest, EachMasterPagesItsListInItsOwnPageSize) {
    // The department and sample the 40 tests are filed under. Their names do not contain \"item\",
    // so the view filter leaves them out and the total stays 40.
    addDept(900, "ZDEPT");
    addSample(900, "ZSAMPLE");
    for (int i = 1; i <= 40; ++i) {
        // Padded to two digits so that ITEM 01 sorts first and \"item 0\" matches exactly 01 to
        // 09.
        const QString name = QString("ITEM %1").arg(i, 2, 10, QChar('0'));
        addDept(i, name);
        // Codes 101 to 140 keep clear of the fixed samples 15 and 16.
        addSample(100 + i, name);
        addTest(i, name, 900, 900);
        db().exec("INSERT INTO LAB_PROFILE (ProfileNo, ProfileName) VALUES (?, ?)", {i, name});
    }
    struct Case {
        const char* window;
        const char* viewBox;
        int pageRows;
        int nameColumn;
    } cases[] = {{"frmTestDept", "txtGenericView", 15, 2}, {"frmSample", "txtView", 10, 2},
                 {"FrmTestCreate", "txtTestView", 24, 2}, {"frmProfile", "txtView", 15, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window);
        auto form = open(c.window);
        tt::FormDriver driver(*form);
        driver.click("btnView");
        driver.type(c.viewBox, "item");
        driver.click("cmdShow");
        // Rounds up: 15 rows a page gives 54 / 15 = 3 pages, 10 gives 49 / 10 = 4, and 24 gives 63
        // / 24 = 2.
        const int pages = (40 + c.pageRows - 1) / c.pageRows;
        EXPECT_EQ(driver.text("lblRecords"), QString("%1 of 40 Records / 1 of %2 Pages").arg(c.pageRows).arg(pages));
        EXPECT_EQ(driver.find<QTableWidget>("flgView").rowCount(), c.pageRows);
        EXPECT_EQ(cell(driver, "flgView", 0, c.nameColumn), "ITEM 01");
        if (QString(c.window) == "FrmTestCreate") {
            EXPECT_TRUE(driver.find<QTableWidget>("flgView").item(0, 3)->textAlignment() & Qt::AlignRight);
        }
        EXPECT_FALSE(driver.find<QWidget>("cmdFirst").isEnabled());
        driver.click("cmdLast");
        // What the full pages leave over: 40 - 2 * 15 = 10, 40 - 3 * 10 = 10, and 40 - 1 * 24 = 16
        // for the tests.
        const int last = 40 - (pages - 1) * c.pageRows;
        // The first figure counts the rows up to the end of this page, not the rows on it, so the
        // last page reads 40 of 40.
        EXPECT_EQ(driver.text("lblRecords"), QString("40 of 40 Records / %1 of %1 Pages").arg(pages));
        EXPECT_EQ(driver.find<QTableWidget>("flgView").rowCount(), last);
        EXPECT_EQ(cell(driver, "flgView", last - 1, 0), QString::number(last)) << "numbered from 1 on every page";
        // One past the last page, the smallest number that has to be refused.
        driver.type("txtPageno", QString::number(pages + 1));
        driver.click("cmdGo");
        EXPECT_EQ(messages.last().text, QString("Maximum page is %1").arg(pages));
        driver.type(c.viewBox, "item 0");  // nine rows: one page, no page buttons
        driver.click("cmdShow");
        EXPECT_EQ(driver.text("lblRecords"), "9 of 9 Records / 1 of 1 Pages");
        EXPECT_FALSE(driver.find<QWidget>("cmdNext").isEnabled());
        driver.type(c.viewBox, "nothing");
        driver.click("cmdShow");
        // Without a match the notice stands in the first cell of the grid, and the record label
        // holds a single blank rather than a count of zero.
        EXPECT_EQ(cell(driver, "flgView", 0, 0), "No Records to display");
        EXPECT_EQ(driver.text("lblRecords"), " ");
        messages.answer(Answer::Yes);
        form->close();
    }
    EXPECT_EQ(count("SELECT COUNT(*) FROM ERRENTRY"), 0);
}

// Checks the preview and the closing question in all four masters. The expected rows differ in
// kind: 2 departments, 3 samples with the two fixed ones, 3 tests, and for the profiles the 2
// detail rows of the single profile.
TEST_F(CatalogueTest, ClosingAsksQuitAndThePreviewsListEveryRow) {
    addDept(1, "SEROLOGY", 1);
    addDept(2, "USG", 2);
    addSample(1, "BLOOD");
    addTest(1, "HB", 1, 1);
    addTest(2, "ESR", 1, 1);
    addTest(3, "PLATELETS", 1, 1);
    db().exec("INSERT INTO LAB_PROFILE (ProfileNo, ProfileName, Rate1) VALUES (1, 'CBC', 300)");
    db().exec("INSERT INTO LAB_PROFILEDETAIL (ProfileNo, TestCode, Sort_seq_no) VALUES (1, 1, 1), (1, 2, 2)");
    struct Case {
        const char* window;
        const char* code;
        int rows;
    } cases[] = {{"frmTestDept", "1", 2}, {"frmSample", "1", 3}, {"FrmTestCreate", "1", 3}, {"frmProfile", "1", 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window);
        // Starts at -1, so a preview that does not open cannot pass as one that read no rows.
        int rowsRead = -1;
        modals.setHandler([&](QDialog& dialog) {
            auto layout = static_cast<report::frmReportViewer&>(dialog).viewer().reportSource()->layout();
            // Called for its effect and not its result, before the number of rows read is taken.
            layout->pageCount();
            rowsRead = layout->rowsRead();
            return 0;
        });
        auto form = open(c.window);
        tt::FormDriver driver(*form);
        // Shown for real, because the closing checks below look at whether the window is visible.
        form->show();
        const auto before = modals.shown().size();
        driver.press(Qt::Key_F11);
        EXPECT_EQ(modals.shown().size(), before) << "no preview before a row is shown";
        display(driver, c.code);
        driver.press(Qt::Key_F11);
        EXPECT_EQ(rowsRead, c.rows);
        // F11 was pressed twice, but the press without a shown row must leave no entry, so one is
        // expected.
        EXPECT_EQ(count("SELECT COUNT(*) FROM USERACTIONS WHERE FormName = ? AND UserAction = 8", {c.window}), 1);

        // Tries both answers and both ways out: Escape with No keeps the window open, the exit
        // button with Yes closes it.
        messages.answer(Answer::No);
        driver.press(Qt::Key_Escape);
        EXPECT_EQ(messages.last().text, "Quit (Y/N)");
        EXPECT_EQ(messages.last().icon, Icon::None);
        EXPECT_TRUE(form->isVisible());
        messages.answer(Answer::Yes);
        driver.click("btnExit");
        EXPECT_FALSE(form->isVisible());
        // The handler refers to rowsRead, which ends with this turn of the loop, so it is removed
        // first.
        modals.setHandler({});
    }
    EXPECT_EQ(count("SELECT COUNT(*) FROM ERRENTRY"), 0);
}

// Two workstations adding departments through the window at once, each in its own
// process on its own connection: every department gets its own code.
TEST_F(CatalogueTest, TwoWorkstationsAddingDepartmentsGetDistinctCodes) {
    constexpr int perWorker = 12;
    // Written before the workers start, since they find this test's database through the
    // configuration they read.
    database().writeDbConfig();
    std::vector<std::unique_ptr<QProcess>> workers;
    for (int i = 0; i < 2; ++i) {
        auto worker = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Rows to add and worker number, such as \"12:0\" and \"12:1\"; the number keeps the
        // department names of the two apart.
        env.insert("TERVIAN_CATALOGUE_WORKER", QString("%1:%2").arg(perWorker).arg(i));
        env.insert("QT_QPA_PLATFORM", "offscreen");
        worker->setProcessEnvironment(env);
        worker->setProcessChannelMode(QProcess::ForwardedChannels);
        // Starts this same test program again, limited to the worker test. Both are started before
        // either is waited for, so that their saves can overlap.
        worker->start(QCoreApplication::applicationFilePath(), {"--gtest_filter=CatalogueWorker.*"});
        ASSERT_TRUE(worker->waitForStarted());
        workers.push_back(std::move(worker));
    }
    for (auto& worker : workers) {
        ASSERT_TRUE(worker->waitForFinished(120000));
        // A failed check inside a worker reaches this test as an exit code other than 0; its
        // output is forwarded to the same console.
        EXPECT_EQ(worker->exitCode(), 0);
    }
    QSqlQuery rows = db().exec("SELECT DeptCode FROM LAB_depart");
    QSet<int> codes;
    while (rows.next())
        codes.insert(rows.value(0).toInt());
    // The set folds equal codes together, so 24 entries mean that no two departments share one.
    // The counter at 24 adds that the series moved once for each save.
    EXPECT_EQ(codes.size(), 2 * perWorker);
    EXPECT_EQ(counter(5), 2 * perWorker);
}

// One workstation of the test above; runs only when started by it.
TEST(CatalogueWorker, SavesDepartments) {
    // Without the variable the text is empty and splits into one part, not two, so an ordinary run
    // of all tests skips this one.
    const QStringList job = qEnvironmentVariable("TERVIAN_CATALOGUE_WORKER").split(':');
    if (job.size() != 2)
        GTEST_SKIP() << "started by TwoWorkstationsAddingDepartmentsGetDistinctCodes";
    runtime::resetLoginContext();
    runtime::Get_IniValue("dbconfig.ini");
    runtime::LoginContext& ctx = runtime::loginContext();
    ctx.DbConn = std::make_unique<db::Database>(runtime::connectionSettingsFromContext());
    ctx.DbConn->open();
    ctx.CompanyCode = 1;
    ctx.YearCode = 24;
    ctx.UserCode = 1;
    lab::labContext().CreatedByText = "3";
    tt::ScriptedMessages messages;
    // Created directly, as no windows are registered in this process, and after the connection is
    // open.
    lab::frmTestDept form;
    tt::FormDriver driver(form);
    for (int i = 0; i < job[0].toInt(); ++i) {
        // No New is needed between rounds, because a save starts a new entry. Names like DEPT 0 3
        // and DEPT 1 3 stay distinct, as a repeated name would be refused.
        driver.type("txt_TestDept_name", QString("DEPT %1 %2").arg(job[1]).arg(i));
        driver.click("btnSave");
        ASSERT_EQ(messages.last().text, "Data Saved Successfully");
    }
    runtime::resetLoginContext();
}
