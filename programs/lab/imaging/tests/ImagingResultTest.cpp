// Imaging reports: written from the test's template, saved under series 107 with their
// invoice line marked, found again and printed as stored.
#include "programs/lab/tests/CatalogueFixture.h"

#include "platform/db/DbError.h"
#include "platform/report/Report.h"
#include "platform/ui/Modal.h"
#include "programs/lab/imaging/ImagingResults.h"
#include "programs/lab/imaging/ImagingTemplates.h"
#include "programs/lab/imaging/frmImagingResult.h"
#include "programs/lab/imaging/frmImagingSetup.h"
#include "runtime/DocumentPrint.h"
#include "programs/lab/search/LabPickDialogs.h"
#include "programs/lab/search/LabPicks.h"
#include "runtime/IniFile.h"
#include "runtime/StartUp.h"
#include "testing/PdfPrinterStandIn.h"
#include "testing/TestMain.h"

#include <QCoreApplication>
#include <cstdlib>
#include <QDialog>
#include <QFile>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QProcess>
#include <QSet>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>

using namespace tervian;
using namespace tervian::lab::testing;
using ui::Messages;

namespace {

// Drives the imaging result forms and the save functions beneath them against a test database,
// from picking a waiting invoice line to the stored and printed report. The set-up stores one scan
// and one X-ray template, and the helpers add invoices, build reports from those templates and
// read back what was stored. A scripted handler answers pick dialogs and queued answers serve
// message boxes, so both must be in place before the click or key that opens them. For the
// concurrency test the program starts itself twice, and each child process reports a refused save
// through its exit code.
class ImagingResultTest : public CatalogueTest {
protected:
    void SetUp() override {
        CatalogueTest::SetUp();
        // A skip raised in the base set-up only leaves that function, so it has to be checked
        // again here before any row is written.
        if (IsSkipped())
            return;
        // The picks outlive a single test object, so they are cleared on the way in as well as on
        // the way out.
        lab::resetLabPicks();
        lab::registerLabResultViews();  // the result search reads them
        addDept(1, "ULTRASOUND", 2);
        addDept(2, "RADIOLOGY", 3);
        addSample(1, "SCAN");
        addSample(2, "X-RAY");
        addTest(1, "USG ABDOMEN");
        addTest(2, "CHEST PA", 2, 2);
        // The lines are handed over with number 0 and get their numbers on saving: LIVER 1, UTERUS
        // 2, IMPRESSION 3. The stored reports below refer to paragraphs by these numbers. The mix
        // of ALL and Female gives a male patient two paragraphs and a female patient three.
        lab::ImagingTemplate scan{1, lab::ScanHeaderType,
                                  {{0, "LIVER", "Normal in size.", "ALL"},
                                   {0, "UTERUS", "Normal.", "Female"},
                                   {0, "IMPRESSION", "No abnormality.", "ALL"}}};
        lab::saveTemplate(scan);
        lab::ImagingTemplate xray{2, lab::XrayHeaderType, {{0, "LUNGS", "Clear.", "ALL"}}};
        lab::saveTemplate(xray);
    }
    void TearDown() override {
        lab::resetLabPicks();
        CatalogueTest::TearDown();
    }

    // Adds an invoice header and one detail line for each test. The default for entered is an
    // invalid QVariant, which is stored as Null; pass 0 to get a line that is explicitly unmarked.
    void invoice(int year, int no, const QString& name, const QString& sex, QList<int> tests,
                 const QVariant& entered = QVariant()) {
        db().exec("INSERT INTO LABInvoice (CompanyCode, Yearcode, InvoiceNo, SortInvoiceNo, InvoiceDate, PatientName, "
                  "PatientAGE, PatientSex, DoctorName, LabCode, Activeflag) VALUES (1, ?, ?, ?, ?, ?, '40 Y', ?, "
                  "'DR RAO', 0, 1)",
                  {year, no, no, QDate::currentDate(), name, sex});
        // Line numbers start at 1 through the pre-increment, so the first test in the list sits on
        // the line that report() and marked() refer to.
        int line = 0;
        for (int test : tests)
            db().exec("INSERT INTO labInvoiceDtl (CompanyCode, YearCode, InvoiceNo, Testcode, Invoice_line_no, "
                      "IsResultEntered) VALUES (1, ?, ?, ?, ?, ?)",
                      {year, no, test, ++line, entered});
    }
    // A report for the first line of an invoice, with the template's paragraphs.
    static lab::ImagingReport report(int year, int no, int test, const QString& sex) {
        lab::ImagingReport r;
        r.entryDate = QDate::currentDate();
        r.invoiceNo = no;
        r.invoiceYear = qint16(year);
        r.testCode = test;
        r.invoiceLineNo = 1;
        r.sampleNo = 1;
        // The paragraphs are read from the stored template for this sex, so the template must be
        // saved first. Tests that change a paragraph by index depend on the result: index 1 is
        // IMPRESSION for a male patient but UTERUS for a female one.
        r.paragraphs = lab::templateParagraphs(test, sex);
        return r;
    }
    // Gives each stored paragraph as "PropertyNo/SlNo text" in SlNo order. The year is fixed at
    // 24, the year the reports are entered in, even when the invoice belongs to year 23.
    QStringList storedParagraphs(int entryNo) {
        QSqlQuery rows = db().exec("SELECT PropertyNo, SlNo, ValueEntered FROM lab_ResultEntryDtl "
                                   "WHERE Yearcode = 24 AND EntryNo = ? ORDER BY SlNo",
                                   {entryNo});
        QStringList out;
        while (rows.next())
            out << QString("%1/%2 %3").arg(rows.value(0).toString(), rows.value(1).toString(), rows.value(2).toString());
        return out;
    }
    // Reads the mark on the first line only. Null and 0 both come back as 0, so a waiting line
    // looks the same whichever way it was stored.
    int marked(int year, int no) {
        return count("SELECT COALESCE(IsResultEntered, 0) FROM labInvoiceDtl WHERE YearCode = ? AND InvoiceNo = ? "
                     "AND Invoice_line_no = 1",
                     {year, no});
    }
    // Answers the next pick dialog with its first row, keeping what it listed (column 0).
    void pickFirst(QStringList* listed = nullptr) {
        // The lambda holds the bare pointer, so the caller's list must still exist when the dialog
        // opens, which is after this helper has returned.
        modals.setHandler([listed](QDialog& dialog) {
            tt::FormDriver picker(dialog);
            auto& list = picker.find<QTreeWidget>("lvwInvoiceList");
            if (listed)
                for (int i = 0; i < list.topLevelItemCount(); ++i)
                    *listed << list.topLevelItem(i)->text(0);
            if (list.topLevelItemCount() == 0) {
                dialog.reject();  // as Esc: the pick is cleared
                return int(QDialog::Rejected);
            }
            // Return is sent to the list, so the list needs the focus and a current row before the
            // key is pressed.
            picker.focus("lvwInvoiceList");
            list.setCurrentItem(list.topLevelItem(0));
            picker.press(Qt::Key_Return);
            return int(QDialog::Accepted);
        });
    }
    QStringList gridColumn(tt::FormDriver& form, int column) {
        QStringList out;
        for (int row = 0; row < form.find<QTableWidget>("sprDetails").rowCount(); ++row)
            out << cell(form, "sprDetails", row, column);
        return out;
    }
};

TEST_F(ImagingResultTest, AReportForLastYearsInvoiceIsSavedMarkedFoundAgainAndKeepsRemovedParagraphs) {
    invoice(23, 7, "RAVI KUMAR", "Male", {1});  // a waiting line with a Null flag, of last year's invoice
    lab::registerImagingForms();
    std::unique_ptr<QWidget> form(ui::FormRegistry::create("frmScanResult"));
    ASSERT_TRUE(form);
    tt::FormDriver driver(*form);
    form->show();
    EXPECT_EQ(form->windowTitle(), "Scan Result - 1 [24]");
    EXPECT_EQ(driver.text("txtBillno"), "1") << "the next number, shown only";

    QStringList listed;
    pickFirst(&listed);
    driver.click("btnNew");
    EXPECT_EQ(listed, QStringList{"7"});
    EXPECT_EQ(driver.text("txtname"), "RAVI KUMAR");
    EXPECT_EQ(gridColumn(driver, 0), (QStringList{"LIVER", "IMPRESSION"})) << "a male patient gets the ALL lines";
    auto& editor = driver.find<QPlainTextEdit>("rtxtDetails");
    EXPECT_EQ(editor.toPlainText(), "Normal in size.");

    // Typing changes only the editor. It is F8 that copies the text, line break included, into
    // column 2 of the current grid row.
    editor.setPlainText("Liver enlarged.\nNo focal lesion.");
    driver.focus("rtxtDetails");
    driver.press(Qt::Key_F8);
    EXPECT_EQ(messages.last().text, "Text Saved Successfully");
    EXPECT_EQ(cell(driver, "sprDetails", 0, 2), "Liver enlarged.\nNo focal lesion.");
    EXPECT_EQ(editor.toPlainText(), "No abnormality.") << "F8 moves on to the next paragraph";

    // Answers are used up in the order they are queued, so these three must follow the order of
    // the boxes: the save question, the saved message, the print question.
    messages.answer(Messages::Answer::Yes);  // Save Y/N
    messages.answer(Messages::Answer::Ok);
    messages.answer(Messages::Answer::No);   // Do You Want to Print
    QStringList waiting;
    // Installed before F10 so that a pick dialog opened in the course of the save is answered too.
    // With no row left to list, the handler rejects it.
    pickFirst(&waiting);
    driver.press(Qt::Key_F10);
    EXPECT_TRUE(messages.texts().contains("Saved Sucessfully")) << messages.texts().join(" / ").toStdString();
    EXPECT_TRUE(waiting.isEmpty()) << "the marked line leaves the picker";
    EXPECT_EQ(count("SELECT COUNT(*) FROM ERRENTRY"), 0)
        << value("SELECT MAX(ErrDescription) FROM ERRENTRY").toString().toStdString();
    // The report is filed under the working year 24 and keeps the invoice's own year 23 beside the
    // invoice number, since the number alone would not tell the two years apart.
    EXPECT_EQ(count("SELECT COUNT(*) FROM lab_ResultEntry WHERE Yearcode = 24 AND EntryNo = 1 AND "
                    "RefLabInvoiceYearCode = 23 AND InvoiceNo = 7 AND LabInchargeName = ''"),
              1);
    // The first number is the template paragraph, the second the place in the report. UTERUS,
    // number 2, is left out for a male patient, so the paragraph numbers go 1, 3 while the places
    // run on as 2, 3.
    EXPECT_EQ(storedParagraphs(1), (QStringList{"1/2 Liver enlarged.\nNo focal lesion.", "3/3 No abnormality."}));
    // The mark has to be written with the year 23 of the invoice. With the working year 24 no line
    // would match and this one would stay waiting.
    EXPECT_EQ(marked(23, 7), 1) << "the line of the invoice's own year";
    EXPECT_EQ(counter(107), 1);

    // The template loses LIVER and gains KIDNEYS; the report keeps its paragraphs.
    lab::ImagingTemplate t = *lab::loadTemplate(1);
    t.lines.removeAt(0);
    t.lines.append({0, "KIDNEYS", "Both normal.", "ALL"});
    lab::saveTemplate(t);

    pickFirst();
    driver.click("btnSearch");
    EXPECT_EQ(static_cast<lab::frmImagingResult&>(*form).mode(), masters::DocumentMode::Change);
    EXPECT_EQ(driver.text("txtInvoiceNo"), "7");
    // On reloading, the stored paragraphs come first, LIVER among them although the template has
    // dropped it, and paragraphs new in the template follow.
    EXPECT_EQ(gridColumn(driver, 0), (QStringList{"LIVER", "IMPRESSION", "KIDNEYS"}));
    // KIDNEYS shows an empty text because nothing has been stored for it yet. Saving it untouched
    // stores the template's default, as the rows checked after the update show.
    EXPECT_EQ(gridColumn(driver, 2), (QStringList{"Liver enlarged.\nNo focal lesion.", "No abnormality.", ""}));
    messages.clear();
    messages.answer(Messages::Answer::Yes);  // Update Y/N
    pickFirst();
    driver.click("btnSave");
    // Index 0 is the update question, so the outcome is at index 1. value() gives an empty string
    // when there is no second message, which fails the comparison instead of stopping on a bad
    // index.
    EXPECT_EQ(messages.texts().value(1), "Updated Sucessfully");
    // KIDNEYS gets the new number 4; the 1 of the removed LIVER is not given out again, so the
    // stored LIVER paragraph cannot be taken for KIDNEYS.
    EXPECT_EQ(storedParagraphs(1), (QStringList{"1/2 Liver enlarged.\nNo focal lesion.", "3/3 No abnormality.",
                                                "4/4 Both normal."}));
    EXPECT_EQ(count("SELECT COUNT(*) FROM lab_ResultEntry"), 1);
    // One action row for the first save and one for the update.
    EXPECT_EQ(count("SELECT COUNT(*) FROM USERACTIONS WHERE FormName = 'frmScanResult' AND UserAction IN (2, 3)"), 2);
    // Closing asks a question of its own, so its answer is queued first.
    messages.answer(Messages::Answer::Yes);
    form->close();
}

TEST_F(ImagingResultTest, ChecksBeforeASave) {
    lab::registerImagingForms();
    std::unique_ptr<QWidget> form(ui::FormRegistry::create("frmXrayResult"));
    tt::FormDriver driver(*form);
    form->show();
    pickFirst();  // no waiting line: the form stays empty
    driver.click("btnNew");
    messages.answer(Messages::Answer::No);
    driver.click("btnSave");
    EXPECT_EQ(messages.texts(), QStringList{"Save Y/N  ? "}) << "No ends it";
    messages.clear();
    messages.answer(Messages::Answer::Yes);
    driver.click("btnSave");
    // The question comes before the checks, so even an empty form asks it and only then names the
    // missing invoice number.
    EXPECT_EQ(messages.texts(), (QStringList{"Save Y/N  ? ", "Invoice No can't be Blank"}));

    // A test whose template has nothing for the patient's sex.
    db().exec("UPDATE lab_xrayscansetupdtl SET Sex = 'Female' WHERE TestCode = 2");
    // The X-ray template's single line is now for female patients, so this male patient is left
    // with no paragraph at all.
    invoice(24, 9, "ANIL", "Male", {2});
    messages.clear();
    pickFirst();
    driver.click("btnNew");
    EXPECT_EQ(messages.texts(), QStringList{"Record not found"});
    messages.clear();
    messages.answer(Messages::Answer::Yes);
    driver.click("btnSave");
    // The invoice was picked, so the invoice number check passes and the save gets as far as the
    // empty grid.
    EXPECT_EQ(messages.texts(), (QStringList{"Save Y/N  ? ", "Grid Can't be empty"}));
    EXPECT_EQ(count("SELECT COUNT(*) FROM lab_ResultEntry"), 0);
    messages.answer(Messages::Answer::Yes);
    form->close();
}

TEST_F(ImagingResultTest, ALineMarkedMeanwhileOrAFailingLineInsertKeepsNothing) {
    invoice(24, 3, "SITA", "Female", {1});
    lab::ImagingReport first = report(24, 3, 1, "Female");
    lab::ImagingReport second = first;  // another station picked the same waiting line
    // A female patient gets the two ALL lines and the Female one. The count of 3 stored rows
    // further down rests on this.
    ASSERT_EQ(first.paragraphs.size(), 3);
    lab::saveImagingReport(first);
    EXPECT_EQ(first.entryNo, 1);
    // The copy still describes the line as waiting, so the refusal has to come from the mark in
    // the database at the time of saving and not from what the report holds.
    EXPECT_THROW(lab::saveImagingReport(second), lab::LineAlreadyReported);
    EXPECT_EQ(count("SELECT COUNT(*) FROM lab_ResultEntry"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM lab_ResultEntryDtl"), 3);
    // The refused save leaves the counter at 1, so it uses up no number.
    EXPECT_EQ(counter(107), 1);

    // The line rows cannot be written: the header, the mark and the counter go back too.
    invoice(24, 4, "GITA", "Female", {1}, 0);
    db().exec("ALTER TABLE lab_ResultEntryDtl RENAME COLUMN Remarkss TO RemarksGone");
    lab::ImagingReport failing = report(24, 4, 1, "Female");
    EXPECT_THROW(lab::saveImagingReport(failing), db::DbError);
    EXPECT_EQ(count("SELECT COUNT(*) FROM lab_ResultEntry"), 1);
    EXPECT_EQ(marked(24, 4), 0);
    // Still 1 from the first report: the number taken for the failed save is given back with the
    // rest, which leaves no gap in the series.
    EXPECT_EQ(counter(107), 1);
}

TEST_F(ImagingResultTest, ThePrintedReportHoldsExactlyTheEntrysParagraphs) {
    invoice(24, 11, "MEERA DAS", "Female", {1});
    invoice(24, 12, "JOHN", "Male", {1});
    // A second patient's report for the same test is stored first, so that a print which chose its
    // rows by test instead of by entry would show up in the text.
    lab::ImagingReport other = report(24, 12, 1, "Male");
    other.paragraphs[0].text = "OTHER PATIENTS LIVER";
    lab::saveImagingReport(other);
    lab::ImagingReport mine = report(24, 11, 1, "Female");
    mine.paragraphs[1].text = "Uterus bulky.";
    // A paragraph longer than a line, with line breaks of its own: printed whole.
    mine.paragraphs[2].text = QString("The report is described at length here. ").repeated(6)
                              + "\nSecond paragraph line.\nLAST WORDS OF THE REPORT";
    lab::saveImagingReport(mine);

    QTemporaryDir dir;
    const QString path = dir.filePath("scan.pdf");
    // The provider belongs to the Report class and not to one report, so it serves every print
    // until it is replaced. It sends the output to a PDF file whose text can be read back.
    report::Report::setPrinterProvider([path] {
        auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(path);
        return printer;
    });
    lab::registerImagingForms();
    std::unique_ptr<QWidget> form(ui::FormRegistry::create("frmScanResult"));
    tt::FormDriver driver(*form);
    form->show();

    // PRINTSETTINGS has no row for this form yet, so F12 ends in a message and no print action is
    // recorded.
    driver.press(Qt::Key_F12);
    EXPECT_EQ(messages.texts(), QStringList{runtime::NoPrintSettings}) << "nothing to print with is said";
    EXPECT_EQ(count("SELECT COUNT(*) FROM USERACTIONS WHERE UserAction = 6"), 0);

    db().exec("INSERT INTO PRINTSETTINGS (PrintFormCode, PrintFormatName, PrintType, PageHeaderSize, PageFooterSize) "
              "VALUES (23, 'SCAN RESULT ENTRY', 2, 4, 2)");
    pickFirst();
    auto& imaging = static_cast<lab::frmImagingResult&>(*form);
    ASSERT_TRUE(imaging.FetchResultEntry(mine.entryNo));
    // Changes the grid cell without saving. The print must take its text from the stored rows, so
    // these words may not appear in it.
    driver.find<QTableWidget>("sprDetails").item(0, 2)->setText("CHANGED ON SCREEN ONLY");
    messages.clear();
    driver.press(Qt::Key_F12);
    ASSERT_TRUE(QFile::exists(path)) << messages.texts().join(" / ").toStdString() << " "
                                     << value("SELECT MAX(ErrDescription) FROM ERRENTRY").toString().toStdString();
    QProcess text;
    // pdftotext writes to standard output because of the final "-". The program has to be
    // installed where the test runs; if it cannot be started, waitForFinished returns false and
    // the test stops here.
    text.start("pdftotext", {"-layout", path, "-"});
    ASSERT_TRUE(text.waitForFinished(60000));
    const QString printed = QString::fromUtf8(text.readAllStandardOutput());
    for (const char* expected : {"Scan Result", "MEERA DAS", "USG ABDOMEN", "LIVER", "Normal in size.", "UTERUS",
                                 "Uterus bulky.", "IMPRESSION", "Second paragraph line.", "LAST WORDS OF THE REPORT"})
        EXPECT_TRUE(printed.contains(expected)) << expected << "\n";
    // The print wraps the long paragraph, so a sentence may be split over two lines. simplified()
    // turns each run of white space into one blank, which lets all 6 repeats be counted.
    EXPECT_EQ(QString(printed).simplified().count("The report is described at length here."), 6);
    // "No abnormality." is the template's default for IMPRESSION, which this report replaced, so
    // finding it would mean the print used the template instead of the entry.
    for (const char* absent : {"OTHER PATIENTS LIVER", "JOHN", "CHANGED ON SCREEN ONLY", "No abnormality."})
        EXPECT_FALSE(printed.contains(absent)) << absent << "\n";
    EXPECT_EQ(count("SELECT COUNT(*) FROM USERACTIONS WHERE FormName = 'frmScanResult' AND UserAction = 6"), 1);

    // A template file that is not there: said, and no action recorded.
    db().exec("UPDATE PRINTSETTINGS SET PrintType = 3, PrintFormatFileName = ? WHERE PrintFormCode = 23",
              {dir.filePath("missing.rpt")});
    messages.clear();
    driver.press(Qt::Key_F12);
    EXPECT_EQ(messages.texts(), QStringList{"File  Not found"});
    EXPECT_EQ(count("SELECT COUNT(*) FROM USERACTIONS WHERE UserAction = 6"), 1);

    // A print the print service refuses: told, and not recorded as printed.
    db().exec("UPDATE PRINTSETTINGS SET PrintType = 2 WHERE PrintFormCode = 23");
    {
        const tt::RefusingPrinterStandIn refusing(QStringLiteral("the printer is stopped (Paper jam in tray 2)"));
        messages.clear();
        driver.press(Qt::Key_F12);
        EXPECT_EQ(refusing.requests().size(), 1u);
        ASSERT_EQ(messages.texts().size(), 1);
        EXPECT_TRUE(messages.last().text.contains("Paper jam in tray 2")) << messages.last().text.toStdString();
        // Still the 1 from the successful print above; neither the missing file nor the refusal
        // adds a row.
        EXPECT_EQ(count("SELECT COUNT(*) FROM USERACTIONS WHERE UserAction = 6"), 1);
    }
    // Clears the shared provider, whose path lies in the temporary directory that is removed when
    // this test ends.
    report::Report::setPrinterProvider({});
    messages.answer(Messages::Answer::Yes);
    form->close();
}

// Two stations save reports at once, each on its own connection in its own process:
// every report gets its own number, and of the two saving for the same line one wins.
TEST_F(ImagingResultTest, TwoStationsSavingAtOnce) {
    constexpr int perStation = 12;
    // Both stations try to report this one line. Their own invoices are numbered 1000 to 1011 for
    // station 1 and 2000 to 2011 for station 2, so nothing else overlaps.
    invoice(24, 500, "SHARED", "Male", {1});
    for (int station = 0; station < 2; ++station)
        for (int i = 0; i < perStation; ++i)
            invoice(24, 1000 * (station + 1) + i, "P", "Male", {1});
    // The child processes read their connection from this file, so it must be written before they
    // start.
    database().writeDbConfig();
    std::vector<std::unique_ptr<QProcess>> stations;
    for (int station = 0; station < 2; ++station) {
        auto worker = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("TERVIAN_IMAGING_STATION", QString::number(station + 1));
        env.insert("TERVIAN_IMAGING_REPORTS", QString::number(perStation));
        worker->setProcessEnvironment(env);
        worker->setProcessChannelMode(QProcess::ForwardedChannels);
        // Runs this same program again, with a filter that selects only the station test. The two
        // environment variables tell it which station it is and how many reports to save.
        worker->start(QCoreApplication::applicationFilePath(), {"--gtest_filter=ImagingStation.*"});
        ASSERT_TRUE(worker->waitForStarted());
        // Both processes are started before either is waited for; waiting inside this loop would
        // make them run one after the other.
        stations.push_back(std::move(worker));
    }
    int refused = 0;
    for (auto& worker : stations) {
        ASSERT_TRUE(worker->waitForFinished(120000));
        // 0 means every save went through and 3 that the shared line was refused. Another code is
        // a failure in the station itself.
        EXPECT_TRUE(worker->exitCode() == 0 || worker->exitCode() == 3) << worker->exitCode();
        refused += worker->exitCode() == 3;
    }
    EXPECT_EQ(refused, 1) << "one of the two saving for the shared line is refused";
    QSqlQuery rows = db().exec("SELECT EntryNo FROM lab_ResultEntry WHERE CompanyCode = 1 AND Yearcode = 24");
    QSet<int> numbers;
    int saved = 0;
    while (rows.next()) {
        numbers.insert(rows.value(0).toInt());
        ++saved;
    }
    // 2 * 12 own reports and one for the shared line make 25. The set of numbers must be as large,
    // or two reports were given the same one.
    EXPECT_EQ(saved, 2 * perStation + 1);
    EXPECT_EQ(numbers.size(), saved) << "duplicate numbers";
    EXPECT_EQ(count("SELECT COUNT(*) FROM lab_ResultEntry WHERE InvoiceNo = 500"), 1);
    // The counter also ends at 25, so the refused attempt did not advance it.
    EXPECT_EQ(counter(107), 2 * perStation + 1);
}

// One station of the test above; runs only when started by it. Exit code 3: its save for
// the shared line was refused.
TEST(ImagingStation, SavesReports) {
    const int station = qEnvironmentVariableIntValue("TERVIAN_IMAGING_STATION");
    const int reports = qEnvironmentVariableIntValue("TERVIAN_IMAGING_REPORTS");
    // An unset variable reads as 0, so an ordinary run of the whole program skips this test.
    if (station <= 0)
        GTEST_SKIP() << "started by TwoStationsSavingAtOnce";
    // Without the fixture the station builds its own login. The ini values must be read before the
    // connection settings are taken from the context, and the connection must be open before the
    // first report reads its template.
    runtime::resetLoginContext();
    lab::resetLabContext();
    lab::labContext().CreatedByText = "3";
    runtime::Get_IniValue("dbconfig.ini");
    runtime::LoginContext& ctx = runtime::loginContext();
    ctx.DbConn = std::make_unique<db::Database>(runtime::connectionSettingsFromContext());
    ctx.DbConn->open();
    ctx.CompanyCode = 1;
    ctx.YearCode = 24;
    auto make = [](int invoiceNo) {
        lab::ImagingReport r;
        r.entryDate = QDate::currentDate();
        r.invoiceNo = invoiceNo;
        r.invoiceYear = 24;
        r.testCode = 1;
        r.invoiceLineNo = 1;
        // Reads the template that the parent test stored in the shared database; the station adds
        // none itself.
        r.paragraphs = lab::templateParagraphs(1, "Male");
        return r;
    };
    bool refused = false;
    for (int i = 0; i < reports; ++i) {
        lab::ImagingReport r = make(1000 * station + i);
        lab::saveImagingReport(r);
        // With 12 reports this is i = 6, after the seventh save, so the attempt on the shared line
        // falls in the middle of the run, where the other station is likely to be saving too.
        if (i == reports / 2) {
            lab::ImagingReport shared = make(500);
            try {
                lab::saveImagingReport(shared);
            } catch (const lab::LineAlreadyReported&) {
                refused = true;
            }
        }
    }
    // Done before the exit below because _Exit runs no destructors. ctx refers to this context and
    // is not used after this point.
    runtime::resetLoginContext();
    if (refused)
        std::_Exit(3);  // the reports are committed; nothing else is left to tidy
}

}  // namespace

namespace {

// Closing asks "Quit (Y/N)" once; No keeps the window open.
TEST_F(ImagingResultTest, ClosingAsksOnce) {
    lab::registerImagingForms();
    std::unique_ptr<QWidget> form(ui::FormRegistry::create("frmScanResult"));
    tt::FormDriver driver(*form);
    form->show();
    messages.clear();
    // Escape and F4 both lead to the quit question. No to the first must leave the form open, so
    // that F4 can ask again and be answered with Yes.
    messages.answer(Messages::Answer::No);
    driver.press(Qt::Key_Escape);
    EXPECT_TRUE(form->isVisible());
    messages.answer(Messages::Answer::Yes);
    driver.press(Qt::Key_F4);
    EXPECT_FALSE(form->isVisible());
    // Two attempts to close give exactly two questions, so neither of them asks twice.
    EXPECT_EQ(messages.texts(), (QStringList{"Quit (Y/N)", "Quit (Y/N)"}));
}

}  // namespace
