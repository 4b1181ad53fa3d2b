// The receipt's prints: the named query against the columns its text print kind reads,
// the print settings' three types for the receipt shown, the rights of Print and
// Preview, and the standard text receipt at a stand-in text printer.
#include "programs/pharmacy/accounts/ReceiptPrint.h"
#include "programs/pharmacy/accounts/tests/ReceiptFixture.h"
#include "programs/pharmacy/sales/tests/TextPrinterStandIn.h"
#include "testing/Golden.h"
#include "testing/PdfPrinterStandIn.h"

#include "kit/textprint/DataSources.h"
#include "kit/textprint/TextPreview.h"
#include "platform/report/NamedQueries.h"
#include "platform/report/Report.h"
#include "runtime/DocumentPrint.h"
#include "runtime/Rights.h"
#include "shared/printing/DefaultPrintSettings.h"
#include "testing/TestMain.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QSqlRecord>
#include <gtest/gtest.h>

using namespace tervian;
using namespace tervian::pharma;

namespace {

// Each test starts from one stored cheque receipt, number 1 of year 24, already shown in the
// receipt window. A test then picks a print type through settings, clicks Preview or Print, and
// reads the outcome from the told messages, the modal windows shown, the PDF or the text printer's
// bytes. The two query tests skip the window and run the print kind's source directly.
class ReceiptPrintTest : public pharma::testing::ReceiptWindowTest {
protected:
    void SetUp() override {
        ReceiptWindowTest::SetUp();
        // A skip raised in the base SetUp only returns from that function, so it has to be asked
        // for here before the database is touched.
        if (IsSkipped())
            return;
        registerReceiptForm();
        printer = std::make_unique<pharma::testing::TextPrinterStandIn>(database().programFolder());
        // The PDF goes into the text printer's folder, so printer has to exist first.
        pdfPrinter = std::make_unique<tervian::testing::PdfPrinterStandIn>(QDir(printer->folder()).filePath("printed.pdf"));
        pdf = pdfPrinter->path();
        db().exec("INSERT INTO Pharma_Company (Companycode, Companyname, Doorno, Street, City, Phoneno, Activeflag) "
                  "VALUES (1, 'Asha Pharmacy', '12', 'MAIN ROAD', 'KOCHI', '0484 22', 1)");
        // Two lines on bills 1 and 2 make a total of 45.50 + 60.00 = 105.50, the figure looked for
        // in the printed text.
        PharmaReceipt r = chequeReceipt({{1, "45.50"}, {2, "60.00"}});
        r.receiptDate = QDate(2024, 7, 2);
        Save_NewReceipt(r);
        open();
        findReceipt(1);
        // Tests compare the whole list of messages, so anything told while opening and finding
        // must not remain in it.
        messages.clear();
    }
    // Runs after a skipped SetUp too, when pdfPrinter is still null and reset does nothing.
    void TearDown() override {
        pdfPrinter.reset();
        pharma::testing::closeTextPreviews();
        ReceiptWindowTest::TearDown();
    }
    bool previewShown() const { return pharma::testing::openTextPreview() != nullptr; }
    QString pdfText() { return pdfPrinter->takeText(); }
    // Replaces the row of print form 30, so repeated calls within one test leave a single row. In
    // these tests type 2 takes the program's own template, type 3 the template named by file, and
    // type 1 is the text format.
    void settings(int type, const QString& file = {}) {
        db().exec("DELETE FROM PRINTSETTINGS WHERE PrintFormCode = 30");
        db().exec("INSERT INTO PRINTSETTINGS (PrintFormCode, PrintFormatName, PrintType, PrinterType, "
                  "PrintFormatFileName, PageHeaderSize, PageFooterSize) VALUES (30, 'PHARMACY RECEIPT', ?, 2, ?, 6, 2)",
                  {type, file});
    }

    std::unique_ptr<pharma::testing::TextPrinterStandIn> printer;
    std::unique_ptr<tervian::testing::PdfPrinterStandIn> pdfPrinter;
    // Kept apart from pdfPrinter so that a test can ask whether a file was written without taking
    // its text.
    QString pdf;
};

TEST_F(ReceiptPrintTest, TheQueryGivesEveryColumnTheTextKindReads) {
    TERVIAN_REQUIRE_ENGINE();
    const textprint::DocumentKind* kind = textprint::documentKindOf("PHARMA RECEIPT");
    ASSERT_TRUE(kind);
    QSqlQuery rows = report::NamedQueries::run(db(), kind->source,
                                               {{"@Companycode", 1}, {"@Yearcode", 24}, {"@Receiptno", 1}});
    // The column names come from the result itself, so they are checked before any row is fetched.
    const QSqlRecord record = rows.record();
    for (const textprint::KindField& field : kind->fields)
        if (!field.column.isEmpty()) {
            // indexOf gives -1 for a column the query lacks; EXPECT rather than ASSERT lets one
            // run name every missing column.
            EXPECT_GE(record.indexOf(field.column), 0) << field.column.toStdString();
        }
    QStringList lines;
    while (rows.next())
        lines << rows.value("SalesCode").toString() + " " + rows.value("PatientName").toString() + " " +
                     rows.value("BankName").toString() + " " + rows.value("ChequeNo").toString();
    // One row per receipt line, in line order, with the bank and cheque number of the header
    // repeated on both.
    EXPECT_EQ(lines, (QStringList{"1 ÉLISE STATE BANK 004512", "2 RAVI STATE BANK 004512"}));
    EXPECT_FALSE(report::NamedQueries::run(db(), kind->source, {{"@Companycode", 1}, {"@Yearcode", 23},
                                                                {"@Receiptno", 1}})
                     .next())
        << "a receipt of its year only";
}

TEST_F(ReceiptPrintTest, TheHeadingIsThePharmacysOwnFirmRowOne) {
    TERVIAN_REQUIRE_ENGINE();
    // Row 1 is the pharmacy's own firm, whatever other rows the master holds or marks.
    db().exec("UPDATE Pharma_Company SET Activeflag = 0 WHERE Companycode = 1");
    // Row 2 is now the active one and row 1 is not, so a query choosing by Activeflag would head
    // the receipt BRANCH STORE.
    db().exec("INSERT INTO Pharma_Company (Companycode, Companyname, Activeflag) VALUES (2, 'BRANCH STORE', 1)");
    QSqlQuery rows = report::NamedQueries::run(db(), textprint::documentKindOf("PHARMA RECEIPT")->source,
                                               {{"@Companycode", 1}, {"@Yearcode", 24}, {"@Receiptno", 1}});
    ASSERT_TRUE(rows.next());
    EXPECT_EQ(rows.value("CompanyName").toString(), "Asha Pharmacy");
    EXPECT_EQ(rows.value("PhoneNo").toString(), "0484 22");
}

TEST_F(ReceiptPrintTest, PreviewAndPrintFollowThePrintTypes) {
    TERVIAN_REQUIRE_ENGINE();
    const QString templateFile = QDir(printer->folder()).filePath("receipt.tvr");
    QFile written(templateFile);
    ASSERT_TRUE(written.open(QIODevice::WriteOnly));
    written.write(report::writeTemplate(receiptDefinition()).toUtf8());
    // Closing flushes the buffered text, so the type 3 case reads a complete template.
    written.close();
    // The cases share one database and run in order: the first needs that settings has not yet
    // been called, and the last leaves the receipt inactive.
    const struct {
        const char* name;
        std::function<void()> setUp;
        QStringList told;
        bool viewer;
    } cases[] = {
        {"no settings row", [] {}, {runtime::NoPrintSettings}, false},
        {"the template in the program", [&] { settings(2); }, {}, true},
        {"a template file, its name trimmed", [&] { settings(3, "  " + templateFile + " "); }, {}, true},
        {"a template file that is not there", [&] { settings(3, "/nowhere/receipt.tvr"); }, {"File  Not found"}, false},
        {"a type outside 1 to 3", [&] { settings(4); }, {runtime::NoPrintType}, false},
        {"a receipt gone meanwhile",
         [&] {
             // A valid print type is set first, so that the missing receipt is the one reason left
             // for the refusal.
             settings(2);
             db().exec("UPDATE Phtr_ReceiptMaster SET Activeflag = 0");
         },
         {" Please select valid record"}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.setUp();
        messages.clear();
        // shown() keeps growing over the cases, so each compares the difference: 1 when the viewer
        // opened, 0 when refused.
        const int before = int(modals.shown().size());
        driver->click("btnPreview");
        EXPECT_EQ(messages.texts(), c.told);
        EXPECT_EQ(int(modals.shown().size()) - before, c.viewer ? 1 : 0);
        if (c.viewer) {
            EXPECT_EQ(modals.shown().last(), "frmReportViewer");
        }
    }

    // Undoes the last case, otherwise Print below would find no valid record.
    db().exec("UPDATE Phtr_ReceiptMaster SET Activeflag = 1");
    settings(2);
    const int shown = int(modals.shown().size());
    driver->press(Qt::Key_F11);
    driver->press(Qt::Key_F12);
    EXPECT_EQ(int(modals.shown().size()), shown) << "the receipt has no preview or print keys";
    // Covers the previews above as well as the two keys: none of them wrote a PDF.
    EXPECT_FALSE(QFile::exists(pdf));
    driver->click("btnPrint");
    const QString text = pdfText();
    // Case is ignored because the firm is stored as Asha Pharmacy, and fromUtf8 keeps the accented
    // É intact. The loop's shown hides the count of the same name.
    for (const char* shown : {"ASHA PHARMACY", "RECEIPT", "ÉLISE", "RAVI", "STATE BANK", "004512", "45.50", "105.50"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(shown), Qt::CaseInsensitive)) << shown << " in " << text.toStdString();
}

// Print asks the print right and Preview the preview right, each for itself.
TEST_F(ReceiptPrintTest, PrintAsksRightSixAndPreviewRightEight) {
    TERVIAN_REQUIRE_ENGINE();
    settings(2);
    runtime::loginContext().UserCode = 7;
    // The two rights are set opposite to each other, here and again reversed below, so a button
    // asking the other one's right fails in both halves.
    db().exec("INSERT INTO FORMRIGHTS (UserCode, DataFormName, DataAccess, DataPrint, DataPreview) "
              "VALUES (7, 'frmReceipt', 1, 0, 1)");
    driver->click("btnPrint");
    EXPECT_EQ(messages.texts(), QStringList{runtime::AccessDenied});
    EXPECT_FALSE(QFile::exists(pdf));
    messages.clear();
    driver->click("btnPreview");
    EXPECT_TRUE(messages.texts().isEmpty());
    EXPECT_EQ(modals.shown().last(), "frmReportViewer");

    db().exec("UPDATE FORMRIGHTS SET DataPrint = 1, DataPreview = 0");
    // The viewer from the allowed preview is already counted, so the refused one must leave this
    // number unchanged.
    const int shown = int(modals.shown().size());
    driver->click("btnPreview");
    EXPECT_EQ(messages.texts(), QStringList{runtime::AccessDenied});
    EXPECT_EQ(int(modals.shown().size()), shown);
    driver->click("btnPrint");
    EXPECT_TRUE(QFile::exists(pdf));
}

// The first start's standard receipt format: Print sends it raw to the text printer as
// the golden file; Preview shows it and sends nothing.
TEST_F(ReceiptPrintTest, TheStandardTextReceiptPrintsAsTheGoldenFile) {
    TERVIAN_REQUIRE_ENGINE();
    db().exec("INSERT INTO SETTINGS (PreFormatNo) VALUES (0)");  // the first start's settings row
    printing::ensureDefaultPrintSettings();
    // With another type the output would not reach the text printer, and the golden comparison
    // would say nothing about the format.
    ASSERT_EQ(runtime::Read_PrintSettings(ReceiptPrintCode).printType, 1);
    driver->click("btnPreview");
    EXPECT_TRUE(previewShown());
    // Checked before Print is clicked, since afterwards the bytes could not be told apart by
    // button.
    EXPECT_TRUE(printer->printed().isEmpty()) << "a text format's preview never prints";
    driver->click("btnPrint");
    const QByteArray printed = printer->printed();
    tervian::testing::expectGolden(printed, QStringLiteral(TERVIAN_PHARMACY_ACCOUNTS_GOLDEN_DIR "/receipt_1.txt"));
}

}  // namespace
