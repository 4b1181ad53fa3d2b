/*
 * Checks the saving, updating, withdrawing and looking up of result entries against a real
 * database, by reading the tables after each call. Most tests save through the fixture's invoice 7
 * and then compare the entry's header, its lines, the marks and remarks on the invoice's lines,
 * and the counter the entry number came from. The last two belong together: one starts this same
 * program twice as separate processes, and the other is the work those processes do.
 */
#include "programs/lab/results/ResultRecords.h"
#include "programs/lab/results/tests/ResultFixture.h"

#include "platform/db/Transaction.h"
#include "runtime/IniFile.h"
#include "runtime/Numbering.h"
#include "shared/lab/LabNumbering.h"

#include <QCoreApplication>
#include <QProcess>
#include <QSet>
#include <gtest/gtest.h>

using namespace tervian;
using namespace tervian::lab;
using tervian::runtime::loginContext;

namespace {

// Adds nothing to the fixture; it only gives these tests a suite name of their own.
class ResultRecordsTest : public tervian::lab::testing::ResultTest {};

}  // namespace

TEST_F(ResultRecordsTest, ANewEntryIsOneHeaderItsMarkedLinesAndTheMarksOfItsInvoiceLines) {
    // In SQL, Null is not equal to 0, so a save that looked for unmarked lines by comparing with 0
    // alone would pass this one by.
    db().exec("UPDATE labInvoiceDtl SET IsResultEntered = NULL WHERE InvoiceNo = 7 AND Invoice_line_no = 2");
    db().exec("UPDATE labInvoiceDtl SET remarks = 'kept' WHERE InvoiceNo = 7 AND Invoice_line_no = 3");
    // The sequence numbers 1, 2, 4 leave a gap on purpose: they must be stored as given, not
    // counted anew.
    ResultEntry e = entryOf({line(1, 10, "12", 1), line(2, 11, "", 2), line(3, 14, "Reactive", 4)});
    // Remarks are keyed by test code, not by line. Test 14 already has 'kept' stored, so its empty
    // remark here shows whether a new entry would overwrite it.
    e.remarks = {{10, "fasting"}, {14, ""}};
    saveNewResultEntry(e);
    EXPECT_EQ(e.EntryNo, 1);

    QSqlQuery h = db().exec("SELECT Yearcode, RefLabInvoiceYearCode, EntryDate, LabInchargeName, Activeflag, "
                            "CreatedBy, Isprinted FROM lab_ResultEntry WHERE EntryNo = 1");
    ASSERT_TRUE(h.next());
    EXPECT_EQ(h.value(0).toInt(), 24) << "the entry belongs to the login's year";
    EXPECT_EQ(h.value(1).toInt(), 23) << "and points at its invoice's year";
    EXPECT_EQ(h.value(2).toDate(), QDate(2024, 3, 6));
    // entryOf sets no name for the person in charge, and a new entry then stores one blank.
    EXPECT_EQ(h.value(3).toString(), " ");
    EXPECT_EQ(h.value(4).toInt(), 1);
    EXPECT_EQ(h.value(5).toString(), "3");
    // Null until the entry is printed; markEntryPrinted is what turns it into 1.
    EXPECT_TRUE(h.value(6).isNull());

    QSqlQuery l = db().exec("SELECT SlNo, Testcode, ValueEntered, Remarkss FROM lab_ResultEntryDtl WHERE EntryNo = 1 "
                            "ORDER BY SlNo");
    QStringList lines;
    while (l.next())
        lines << QString("%1:%2:%3:%4").arg(l.value(0).toInt()).arg(l.value(1).toInt()).arg(l.value(2).toString(),
                                                                                          l.value(3).toString());
    EXPECT_EQ(lines, QStringList({"1:10:12: ", "2:11: : ", "4:14:Reactive: "}));
    EXPECT_EQ(mark(1).toInt(), 1);
    EXPECT_EQ(mark(2).toInt(), 1) << "a line whose mark was Null is marked too";
    EXPECT_EQ(mark(3).toInt(), 1);
    EXPECT_EQ(mark(4).toInt(), 0) << "a test without a line keeps no mark";
    EXPECT_EQ(db().scalar("SELECT remarks FROM labInvoiceDtl WHERE InvoiceNo = 7 AND Invoice_line_no = 1").toString(),
              "fasting");
    EXPECT_EQ(db().scalar("SELECT remarks FROM labInvoiceDtl WHERE InvoiceNo = 7 AND Invoice_line_no = 3").toString(),
              "kept")
        << "a new entry leaves the remark it was given empty as stored";
    // The counter row is that of the login's year 24, although the invoice belongs to year 23.
    EXPECT_EQ(db().scalar("SELECT Currentvalue FROM Lab_Serialkey WHERE Yearcode = 24 AND Formid = 107").toInt(), 1);

    // Three of the four invoice lines are marked now, which leaves one. The size is asserted first
    // because first() must not be called on an empty list.
    ASSERT_TRUE(testsAwaitingResults(7, 23).size() == 1);
    EXPECT_EQ(testsAwaitingResults(7, 23).first().Testcode, 15);
    EXPECT_TRUE(testsAwaitingResults(7, 24).isEmpty()) << "an invoice is looked up in its own year";
}

// An entry's rows need no answer: after one round trip that reads the method-type switch,
// takes and reads its invoice's lines and takes its number with the series' row, they all
// travel with the commit, however many lines it has (it took four round trips: the switch,
// the lines and the number each one of their own).
TEST_F(ResultRecordsTest, AnEntrysRowsTravelWithItsCommit) {
    if (db().engine() != db::Engine::Postgres)
        GTEST_SKIP() << "round trips are counted on PostgreSQL";
    for (int round = 0; round < 2; ++round) {  // the first prepares the statements
        ResultEntry e = round == 0 ? entryOf({line(1, 10, "12", 1), line(2, 11, "", 2)})
                                   : entryOf({line(3, 14, "Reactive", 3), line(4, 15, "9", 4)});
        // The remark adds a write to the invoice line, which must travel with the commit like the
        // entry's own rows.
        e.remarks = {{e.lines.front().Testcode, "fasting"}};
        const qint64 before = db().roundTrips();
        saveNewResultEntry(e);
        if (round == 1) {
            EXPECT_EQ(db().roundTrips() - before, 2)
                << "the switch, the invoice's lines and the number with the start, the rows with the commit";
        }
    }
    // Two rounds of two lines give 4. Rows sent without waiting for an answer must still have
    // arrived.
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM lab_ResultEntryDtl").toInt(), 4);
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM labInvoiceDtl WHERE InvoiceNo = 7 AND IsResultEntered = 1").toInt(), 4);
}

// New entries used to be saved without their method-type switch at all.
TEST_F(ResultRecordsTest, ANewEntryTakesTheMethodTypeSwitchOfTheReportSettings) {
    ResultEntry first = entryOf({line(1, 10, "12", 1)});
    saveNewResultEntry(first);
    // The switch is stored only after the first save, so the second entry gets 1 only if each save
    // reads the setting afresh.
    db().exec("INSERT INTO lab_property (Propertyname, Propertyvalue, typeofproperty, defaultproperty) "
              "VALUES ('chkMethod', 'Y', 'Report', ' ')");
    ResultEntry second = entryOf({line(3, 14, "Reactive", 3)});
    saveNewResultEntry(second);
    EXPECT_EQ(db().scalar("SELECT MethodTypeRequired FROM lab_ResultEntry WHERE EntryNo = ?", {first.EntryNo}).toInt(),
              0)
        << "no switch kept: not required";
    EXPECT_EQ(db().scalar("SELECT MethodTypeRequired FROM lab_ResultEntry WHERE EntryNo = ?", {second.EntryNo}).toInt(),
              1);
}

TEST_F(ResultRecordsTest, AnUpdateRewritesTheLinesAndTakesRemovedTestsOutWithTheirMarksAndReadings) {
    ResultEntry e = entryOf({line(1, 10, "12", 1), line(4, 15, "see table", 2), line(3, 14, "Reactive", 3)});
    e.remarks = {{10, "fasting"}};
    saveNewResultEntry(e);
    // These rows are put in by hand for entry 1, the number the save above draws from a series not
    // used before.
    db().exec("INSERT INTO LBTR_RESULTENTRY VALUES (1, 24, 1, 7, 23)");
    db().exec("INSERT INTO LBTR_GTTEST VALUES (1, 24, 1, 1, '90', 'Nil'), (1, 24, 1, 2, '140', 'Nil')");
    // Printed before the update, so that the checks below can show that the header keeps its flag
    // while the rewritten lines start unprinted.
    markEntryPrinted(e.EntryNo);

    // The entry still carries the number its first save gave it, and the update finds the stored
    // entry by that.
    e.lines = {line(1, 10, "13.5", 1), line(3, 14, "Non reactive", 3)};
    e.remarks = {{10, ""}, {14, "repeat"}};
    // Test 15 is both absent from the new lines and named here, with its mark and its glucose
    // readings expected to go.
    e.removedTests = {15};
    e.LabInchargeName = "";
    updateResultEntry(e);

    EXPECT_EQ(count("SELECT COUNT(*) FROM lab_ResultEntryDtl WHERE EntryNo = 1"), 2);
    EXPECT_EQ(db().scalar("SELECT ValueEntered FROM lab_ResultEntryDtl WHERE EntryNo = 1 AND Testcode = 10").toString(),
              "13.5");
    EXPECT_EQ(mark(4).toInt(), 0) << "the removed test's invoice line is free for another entry";
    EXPECT_EQ(mark(1).toInt(), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM LBTR_GTTEST"), 0) << "the glucose readings went with the test";
    EXPECT_EQ(db().scalar("SELECT remarks FROM labInvoiceDtl WHERE InvoiceNo = 7 AND Testcode = 10").toString(), "")
        << "an update empties a remark emptied on the form";
    EXPECT_EQ(db().scalar("SELECT remarks FROM labInvoiceDtl WHERE InvoiceNo = 7 AND Testcode = 14").toString(),
              "repeat");
    EXPECT_EQ(db().scalar("SELECT LabInchargeName FROM lab_ResultEntry WHERE EntryNo = 1").toString(), "");
    EXPECT_EQ(db().scalar("SELECT Isprinted FROM lab_ResultEntry WHERE EntryNo = 1").toInt(), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM lab_ResultEntryDtl WHERE EntryNo = 1 AND PrintStatus = 1"), 0)
        << "rewritten lines are not printed yet";

    const QVector<SavedLine> saved = linesOfEntry(1);
    // Asserted because saved[1] would be out of range on a shorter list.
    ASSERT_EQ(saved.size(), 2);
    EXPECT_EQ(saved[1].TestName, "TSH");
    std::optional<SavedEntry> header = fetchResultEntry(1, QDate(2024, 3, 6));
    ASSERT_TRUE(header);
    EXPECT_EQ(header->PatientName, QStringLiteral("Ānand Rao"));
    EXPECT_EQ(testsOfEntry(*header).size(), 2);
    EXPECT_FALSE(fetchResultEntry(1, QDate(2024, 3, 7))) << "another entry date finds nothing";
}

TEST_F(ResultRecordsTest, ADeleteUnmarksOnlyTheEntrysInvoiceLinesAndKeepsTheHeaderInactive) {
    ResultEntry first = entryOf({line(1, 10, "12", 1)});
    saveNewResultEntry(first);
    ResultEntry second = entryOf({line(2, 11, "4", 1)});
    saveNewResultEntry(second);
    ASSERT_TRUE(deleteResultEntry(first.EntryNo, QDate(2024, 3, 9)));
    EXPECT_EQ(mark(1).toInt(), 0);
    EXPECT_EQ(mark(2).toInt(), 1) << "another entry's line keeps its mark";
    QSqlQuery h = db().exec("SELECT Activeflag, ModifiedDate FROM lab_ResultEntry WHERE EntryNo = ?", {first.EntryNo});
    ASSERT_TRUE(h.next());
    EXPECT_EQ(h.value(0).toInt(), 0);
    EXPECT_EQ(h.value(1).toDate(), QDate(2024, 3, 9));
    // The withdrawn entry's lines stay stored; its header's flag alone takes it out of the
    // look-ups below.
    EXPECT_EQ(count("SELECT COUNT(*) FROM lab_ResultEntryDtl WHERE EntryNo = ?", {first.EntryNo}), 1);
    EXPECT_FALSE(fetchResultEntry(first.EntryNo));
    EXPECT_EQ(latestActiveEntry(), second.EntryNo);
    EXPECT_FALSE(deleteResultEntry(first.EntryNo, QDate(2024, 3, 9))) << "a withdrawn entry is not withdrawn twice";
}

// Used to leave the header, the remarks and the marks of a save whose line failed.
TEST_F(ResultRecordsTest, ALineThatCannotBeWrittenLeavesNothingOfTheSave) {
    // Starting the counter at 40 makes a number lost to the failed save visible: it would then
    // stand at 41.
    db().exec("INSERT INTO Lab_Serialkey VALUES (24, 107, 40)");
    // PostgreSQL text cannot hold a zero character. The first line is sound, so the failure
    // strikes a save that also has good rows to write.
    ResultEntry e = entryOf({line(1, 10, "12", 1), line(2, 11, QString("4") + QChar(0) + "5", 2)});
    e.remarks = {{10, "fasting"}};
    EXPECT_ANY_THROW(saveNewResultEntry(e));
    // The caller's entry must not keep a number that was never stored.
    EXPECT_EQ(e.EntryNo, 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM lab_ResultEntry"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM lab_ResultEntryDtl"), 0);
    EXPECT_EQ(mark(1).toInt(), 0);
    EXPECT_EQ(db().scalar("SELECT remarks FROM labInvoiceDtl WHERE InvoiceNo = 7 AND Testcode = 10").toString(), "");
    EXPECT_EQ(db().scalar("SELECT Currentvalue FROM Lab_Serialkey WHERE Yearcode = 24 AND Formid = 107").toInt(), 40);
}

TEST_F(ResultRecordsTest, LookUpsOfTheEntryOfATest) {
    db().exec("UPDATE LAB_TestMaster SET normalvalue = NULL WHERE TestCode = 11");
    db().exec("INSERT INTO LAB_SubTest (testcode, propertycode, propertyname, normalvalue) VALUES (12, 2, 'HDL', "
              "'40 - 60')");
    // Property 0 reads the test's own normal value; another property number reads that of the
    // subtest, as for 12 and 2 below.
    EXPECT_EQ(normalValue(10, 0), "10 - 20 mg/dl");
    EXPECT_EQ(normalValue(11, 0), " ") << "a stored Null is one blank";
    EXPECT_EQ(normalValue(12, 2), "40 - 60");
    // An unknown test gives empty text, which differs from the single blank of a stored Null.
    EXPECT_EQ(normalValue(99, 0), "");
    const std::optional<TestDataType> urea = testDataType(11);
    ASSERT_TRUE(urea);
    // Comparing for equality is exact here, as 3.5 and 5.5 both have an exact binary form.
    EXPECT_EQ(urea->MinValue, 3.5) << "limits keep their decimals";
    EXPECT_EQ(urea->MaxValue, 5.5);
    db().exec("UPDATE LAB_TestMaster SET Activeflag = 0 WHERE TestCode = 11");
    EXPECT_FALSE(testDataType(11));
    EXPECT_TRUE(isGlucoseTolerance(15));
    EXPECT_FALSE(isGlucoseTolerance(10));

    // Of the four rows, 'Old' is inactive and 'Other' belongs to property 1, so two remain. They
    // are inserted in the opposite order to the one expected back.
    db().exec("INSERT INTO LAB_PickListDtl (Testcode, PropertyNo, SubPropertyNo, SubPropertyName, Activeflag) VALUES "
              "(14, 0, 2, 'Reactive', 1), (14, 0, 1, 'Non reactive', 1), (14, 0, 3, 'Old', 0), (14, 1, 1, 'Other', 1)");
    EXPECT_EQ(pickListTexts(14, 0), QStringList({"Non reactive", "Reactive"}));
    db().exec("INSERT INTO LAB_PropertyList (DescriptionID, InputType, propertyName) VALUES "
              "(1, 'ORGANISM', 'E. coli'), (2, 'ORGANISM', 'Klebsiella'), (3, 'ORGANISM', 'O''Brien strain'), "
              "(4, 'SENSITIVITY', 'Amikacin')");
    // The type is stored in capitals and asked for in other spellings, so the match must ignore
    // case.
    EXPECT_EQ(cultureNames("organism", {}), QStringList({"E. coli", "Klebsiella", "O'Brien strain"}));
    EXPECT_EQ(cultureNames("Organism", {"O'Brien strain", "E. coli"}), QStringList({"Klebsiella"}))
        << "names with quotes are left out as values, not statement text";
}

// Two workstations save result entries at once, one of them an imaging report drawing
// from the same series: every entry gets its own number.
TEST_F(ResultRecordsTest, TwoStationsSavingEntriesGetDistinctNumbers) {
    constexpr int perWorker = 15;
    // Thirty invoices, 100 to 129, one for each save: the stations never meet on an invoice, only
    // on the number series.
    for (int i = 0; i < 2 * perWorker; ++i)
        addInvoice(100 + i, 24, {10});
    // Must come before the workers start, as each reads its connection settings from dbconfig.ini.
    database().writeDbConfig();
    std::vector<std::unique_ptr<QProcess>> workers;
    for (const char* kind : {"lab", "imaging"}) {
        auto worker = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("TERVIAN_RESULT_WORKER", kind);
        env.insert("TERVIAN_RESULT_WORKER_COUNT", QString::number(perWorker));
        worker->setProcessEnvironment(env);
        worker->setProcessChannelMode(QProcess::ForwardedChannels);
        // The filter confines the child to the worker test; without it the child would run this
        // test too and start further processes.
        worker->start(QCoreApplication::applicationFilePath(), {"--gtest_filter=ResultEntryWorker.*"});
        ASSERT_TRUE(worker->waitForStarted());
        workers.push_back(std::move(worker));
    }
    for (auto& worker : workers) {
        ASSERT_TRUE(worker->waitForFinished(120000));
        // A failed check in a worker makes its exit code nonzero. A worker that skipped would
        // still exit with 0, which the count of entries below catches.
        EXPECT_EQ(worker->exitCode(), 0);
    }
    QSqlQuery rows = db().exec("SELECT EntryNo FROM lab_ResultEntry WHERE Yearcode = 24");
    QSet<int> numbers;
    int entries = 0;
    while (rows.next()) {
        numbers.insert(rows.value(0).toInt());
        ++entries;
    }
    EXPECT_EQ(entries, 2 * perWorker);
    // The set drops duplicates: 30 entries with one number used twice would leave 29.
    EXPECT_EQ(numbers.size(), entries) << "two entries share a number";
    // Thirty saves from an unused series must end at 30, so no number was passed over either.
    EXPECT_EQ(db().scalar("SELECT Currentvalue FROM Lab_Serialkey WHERE Yearcode = 24 AND Formid = 107").toInt(),
              2 * perWorker);
}

// One station of the test above; runs only when started by it.
TEST(ResultEntryWorker, SavesEntries) {
    const QByteArray kind = qgetenv("TERVIAN_RESULT_WORKER");
    const int entries = qEnvironmentVariableIntValue("TERVIAN_RESULT_WORKER_COUNT");
    if (kind.isEmpty() || entries <= 0)
        GTEST_SKIP() << "started by TwoStationsSavingEntriesGetDistinctNumbers";
    // This is a plain TEST without the fixture, so the worker builds its own login: settings
    // first, then the connection made from them, then company, year and user.
    runtime::resetLoginContext();
    runtime::Get_IniValue("dbconfig.ini");
    runtime::LoginContext& ctx = loginContext();
    ctx.DbConn = std::make_unique<db::Database>(runtime::connectionSettingsFromContext());
    ctx.DbConn->open();
    ctx.CompanyCode = 1;
    ctx.YearCode = 24;
    labContext().CreatedByText = "3";
    registerResultQueries();
    // With 15 entries each, the lab station uses invoices 100 to 114 and the imaging station 115
    // to 129.
    const int first = kind == "lab" ? 100 : 100 + entries;
    for (int i = 0; i < entries; ++i) {
        if (kind == "lab") {
            ResultEntry e;
            e.EntryDate = QDate::currentDate();
            e.InvoiceNo = first + i;
            e.InvoiceYearCode = 24;
            ResultLine l;
            l.InvoiceLineNo = 1;
            l.Testcode = 10;
            l.ValueEntered = "12";
            l.SlNo = 1;
            e.lines = {l};
            saveNewResultEntry(e);
        } else {
            // An imaging report writes its header the same way, from the same series.
            db::Transaction save(runtime::dbConn());
            // Taking the number, writing the header and storing the number back share one
            // transaction. Split up, they would let the other station draw the same number in
            // between.
            const qint32 no = lab::Take_SerialKey(ResultSeries);
            runtime::dbConn().exec("INSERT INTO lab_ResultEntry (CompanyCode, Yearcode, RefLabInvoiceYearCode, "
                                   "EntryNo, EntryDate, InvoiceNo, LabInchargeID, LabInchargeName, Activeflag) "
                                   "VALUES (1, 24, 24, ?, ?, ?, 0, ' ', 1)",
                                   {no, QDate::currentDate(), first + i});
            lab::Update_SerialKey(ResultSeries, no);
            save.commit();
        }
    }
    runtime::resetLoginContext();
}
