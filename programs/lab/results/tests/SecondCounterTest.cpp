// Two counters on one invoice: counter A holds what its window showed while counter B
// saves. On PostgreSQL B works at the same moment, on a connection of its own, and holds
// its locks while A saves, so A's save has to wait for B and then act on what B left; on
// SQLite, which lets one saver write at a time, B's save comes just before A's. B takes
// the locks the laboratory's saves take (the invoice's row, then all its lines in line
// order, or the result entry's row) and leaves what its save leaves.
#include "programs/lab/imaging/ImagingResults.h"
#include "programs/lab/invoice/InvoiceRecords.h"
#include "programs/lab/results/ResultRecords.h"
#include "programs/lab/results/tests/ResultFixture.h"
#include "programs/lab/tests/Counters.h"

#include "platform/db/Transaction.h"
#include "testing/OtherDesk.h"
#include "testing/TestDatabase.h"

#include <QSqlQuery>
#include <exception>
#include <functional>
#include <gtest/gtest.h>
#include <type_traits>

using namespace tervian;
using namespace tervian::lab;
using db::Money;
using Lock = db::Transaction::RowLock;

namespace {

Money rs(const char* text) { return Money::fromString(QString::fromLatin1(text)); }

using tervian::lab::testing::outcome;

// Counter B's steps, each on B's connection inside B's transaction.
void takeInvoice(db::Database& d, int year, int invoiceNo) {
    db::Transaction unit(d);
    unit.lockRows("LABInvoice", "CompanyCode = 1 AND Yearcode = ? AND InvoiceNo = ?", {year, invoiceNo}, Lock::Update);
    unit.commit();
}
void takeLines(db::Database& d, int year, int invoiceNo) {
    db::Transaction unit(d);
    unit.lockRows("labInvoiceDtl", "CompanyCode = 1 AND YearCode = ? AND InvoiceNo = ? ORDER BY Invoice_line_no",
                  {year, invoiceNo}, Lock::Update);
    unit.commit();
}
// B saves result entry 90 on the line: the lines taken, the line marked, the entry written.
void resultSaved(db::Database& d, int year, int invoiceNo, int lineNo, int test) {
    takeLines(d, year, invoiceNo);
    d.exec("UPDATE labInvoiceDtl SET IsResultEntered = 1 WHERE CompanyCode = 1 AND YearCode = ? AND InvoiceNo = ? "
           "AND Invoice_line_no = ?",
           {year, invoiceNo, lineNo});
    d.exec("INSERT INTO lab_ResultEntry (CompanyCode, Yearcode, RefLabInvoiceYearCode, EntryNo, EntryDate, InvoiceNo, "
           "LabInchargeID, LabInchargeName, Activeflag) VALUES (1, 24, ?, 90, ?, ?, 199, ' ', 1)",
           {year, QDate(2024, 3, 6), invoiceNo});
    d.exec("INSERT INTO lab_ResultEntryDtl (Companycode, Yearcode, EntryNo, invoiceno, invoice_line_no, Testcode, "
           "SampleNo, PropertyNo, ValueEntered, SlNo, Remarkss) VALUES (1, 24, 90, ?, ?, ?, 1, 0, '18', 1, ' ')",
           {invoiceNo, lineNo, test});
}
// B's edit of the invoice removes the line.
void lineRemoved(db::Database& d, int year, int invoiceNo, int lineNo) {
    takeInvoice(d, year, invoiceNo);
    takeLines(d, year, invoiceNo);
    d.exec("UPDATE labInvoiceDtl SET Activeflag = 0, Rate1 = 0 WHERE CompanyCode = 1 AND YearCode = ? "
           "AND InvoiceNo = ? AND Invoice_line_no = ?",
           {year, invoiceNo, lineNo});
}
// B deletes the invoice with its lines.
void invoiceRemoved(db::Database& d, int year, int invoiceNo) {
    takeInvoice(d, year, invoiceNo);
    takeLines(d, year, invoiceNo);
    d.exec("DELETE FROM labInvoiceDtl WHERE CompanyCode = 1 AND YearCode = ? AND InvoiceNo = ?", {year, invoiceNo});
    d.exec("DELETE FROM LABInvoice WHERE CompanyCode = 1 AND Yearcode = ? AND InvoiceNo = ?", {year, invoiceNo});
}
// B withdraws the entry: its row, the invoice's lines, the marks taken off.
void entryWithdrawn(db::Database& d, int entryNo, int year, int invoiceNo) {
    db::Transaction unit(d);
    unit.lockRows("lab_ResultEntry", "CompanyCode = 1 AND Yearcode = 24 AND EntryNo = ?", {entryNo}, Lock::Update);
    unit.commit();
    takeLines(d, year, invoiceNo);
    d.exec("UPDATE labInvoiceDtl SET IsResultEntered = 0 WHERE CompanyCode = 1 AND YearCode = ? AND InvoiceNo = ? "
           "AND Invoice_line_no IN (SELECT invoice_line_no FROM lab_ResultEntryDtl WHERE Companycode = 1 "
           "AND Yearcode = 24 AND EntryNo = ?)",
           {year, invoiceNo, entryNo});
    d.exec("UPDATE lab_ResultEntry SET Activeflag = 0 WHERE CompanyCode = 1 AND Yearcode = 24 AND EntryNo = ?",
           {entryNo});
}

class SecondCounterTest : public tervian::lab::testing::ResultTest {
protected:
    // B's save, then what A's save told.
    QString meanwhile(const std::function<void(db::Database&)>& counterB, const std::function<QString()>& counterA) {
        return lab::testing::meanwhile(database(), db(), counterB, counterA);
    }
    // Invoice of the login's year: Glucose 100 (line 1) and Urea 200 (line 2), 300 paid.
    Invoice paidInvoice() {
        Invoice inv;
        inv.InvoiceDate = QDate(2024, 3, 5);
        inv.InvoiceResultDate = QDate(2024, 3, 6);
        inv.PatientName = QStringLiteral("ASHA");
        inv.PatientAGE = QStringLiteral("34");
        inv.PatientSex = QStringLiteral("Female");
        inv.DoctorName = QStringLiteral("DR RAO");
        inv.lines = {lab::testing::single(10, "100"), lab::testing::single(11, "200")};
        inv.Rcvdamount = rs("300");
        saveNewInvoice(inv);
        return inv;
    }
    Money stored(const char* column, qint32 invoiceNo) {
        return Money::fromVariant(
            db().scalar(QStringLiteral("SELECT %1 FROM LABInvoice WHERE InvoiceNo = ?").arg(column), {invoiceNo}));
    }
    static ImagingReport reportOn(int lineNo, int test) {
        ImagingReport r;
        r.entryDate = QDate(2024, 3, 6);
        r.invoiceNo = 7;
        r.invoiceYear = 23;
        r.testCode = test;
        r.testName = test == 10 ? "Glucose" : "TSH";
        r.invoiceLineNo = lineNo;
        r.sampleNo = 1;
        r.paragraphs = {{1, "FINDINGS", "Normal study.", "No abnormality."}};
        return r;
    }
};

}  // namespace

// Used to remove the test resulted meanwhile and refund it: "Data Updated Successfully",
// the line out of force with its result stored, total and received 200.00.
TEST_F(SecondCounterTest, AnEditRemovingATestResultedMeanwhileIsRefusedAndChangesNothing) {
    TERVIAN_REQUIRE_ENGINE();
    const Invoice inv = paidInvoice();
    Invoice shown = *loadInvoice(inv.InvoiceNo);  // counter A's window: NOT READY
    ASSERT_FALSE(shown.lines[0].ResultEntered);
    shown.lines[0].Active = false;
    shown.Rcvdamount = rs("200");
    EXPECT_EQ(meanwhile([&](db::Database& d) { resultSaved(d, 24, inv.InvoiceNo, 1, 10); },
                        [&] { return outcome([&] { return updateInvoice(shown); }); }),
              "The result of Glucose has been entered: the test cannot be removed. Nothing was saved.");
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM labInvoiceDtl WHERE YearCode = 24 AND Activeflag = 1").toInt(), 2);
    EXPECT_EQ(stored("TotalAmount", inv.InvoiceNo), rs("300"));
    EXPECT_EQ(stored("Rcvdamount", inv.InvoiceNo), rs("300"));
    EXPECT_EQ(stored("BillDue", inv.InvoiceNo), Money());

    // An edit made on lines another counter changed meanwhile (Urea removed there) is
    // refused too: its total was worked out on lines that no longer stand.
    Invoice stale = *loadInvoice(inv.InvoiceNo);
    stale.Rcvdamount = rs("250");
    EXPECT_EQ(meanwhile([&](db::Database& d) { lineRemoved(d, 24, inv.InvoiceNo, 2); },
                        [&] { return outcome([&] { return updateInvoice(stale); }); }),
              "This invoice was changed at another counter meanwhile: open it again. Nothing was saved.");
    EXPECT_EQ(stored("Rcvdamount", inv.InvoiceNo), rs("300"));

    // So is one that would write over an outside laboratory's payment recorded meanwhile.
    db().exec("UPDATE LABInvoice SET Rcvdamount = 100, DueAmount = 100, BillDue = 100");
    Invoice unpaid = *loadInvoice(inv.InvoiceNo);
    unpaid.PatientName = QStringLiteral("ASHA NAIR");
    EXPECT_EQ(meanwhile(
                  [&](db::Database& d) {
                      takeInvoice(d, 24, inv.InvoiceNo);
                      d.exec("UPDATE LABInvoice SET Rcvdamount = Rcvdamount + 60, DueAmount = DueAmount - 60");
                  },
                  [&] { return outcome([&] { return updateInvoice(unpaid); }); }),
              "This invoice was changed at another counter meanwhile: open it again. Nothing was saved.");
    EXPECT_EQ(stored("Rcvdamount", inv.InvoiceNo), rs("160")) << "the payment stays";
}

// Used to say "Data Updated Successfully" and write nothing.
TEST_F(SecondCounterTest, AnUpdateOfAnInvoiceRemovedMeanwhileIsToldAsNotDone) {
    TERVIAN_REQUIRE_ENGINE();
    const Invoice inv = paidInvoice();
    Invoice shown = *loadInvoice(inv.InvoiceNo);
    shown.lines.append(lab::testing::single(14, "300"));
    shown.Rcvdamount = rs("600");
    EXPECT_EQ(meanwhile([&](db::Database& d) { invoiceRemoved(d, 24, inv.InvoiceNo); },
                        [&] { return outcome([&] { return updateInvoice(shown); }); }),
              "not found");
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM LABInvoice WHERE Yearcode = 24").toInt(), 0);
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM labInvoiceDtl WHERE YearCode = 24").toInt(), 0)
        << "no line added to nothing";
}

// A result saved on what changed meanwhile used to be kept: on a line removed from its
// invoice (the removed line marked resulted), on an invoice removed (a live result
// without its invoice), and twice on one line (two live entries, the values "15,18").
// The imaging reports' save took the first two as well.
TEST_F(SecondCounterTest, AResultOnALineOrInvoiceRemovedOrResultedMeanwhileIsRefused) {
    TERVIAN_REQUIRE_ENGINE();
    const struct {
        const char* what;
        std::function<void(db::Database&)> counterB;
        const char* resultTold;
        const char* reportTold;
    } cases[] = {
        {"line removed", [](db::Database& d) { lineRemoved(d, 23, 7, 1); },
         "Glucose was removed from the invoice at another counter: nothing was saved.",
         "Glucose was removed from the invoice at another counter: nothing was saved."},
        {"invoice removed", [](db::Database& d) { invoiceRemoved(d, 23, 7); },
         "This invoice was removed at another counter: nothing was saved.",
         "This invoice was removed at another counter: nothing was saved."},
        {"resulted", [](db::Database& d) { resultSaved(d, 23, 7, 1, 10); },
         "The result of Glucose has already been saved at another station. Nothing was saved.",
         "The result of this test has already been saved at another station. Nothing was saved."},
    };
    for (const auto& c : cases) {
        for (const bool imaging : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (imaging ? ", imaging report" : ", result entry"));
            db().exec("DELETE FROM lab_ResultEntryDtl");
            db().exec("DELETE FROM lab_ResultEntry");
            db().exec("DELETE FROM labInvoiceDtl");
            db().exec("DELETE FROM LABInvoice");
            addInvoice(7, 23, {10, 11, 14, 15});
            ResultEntry entry = entryOf({line(1, 10, "15", 1), line(2, 11, "4.2", 2)});  // A's window
            ImagingReport report = reportOn(1, 10);
            const QString told = meanwhile(c.counterB, [&] {
                return imaging ? outcome([&] { saveImagingReport(report); })
                               : outcome([&] { saveNewResultEntry(entry); });
            });
            EXPECT_EQ(told, imaging ? c.reportTold : c.resultTold);
            EXPECT_EQ(count("SELECT COUNT(*) FROM lab_ResultEntry WHERE EntryNo <> 90"), 0) << "nothing kept";
            EXPECT_EQ(count("SELECT COUNT(*) FROM lab_ResultEntryDtl WHERE EntryNo <> 90"), 0);
            EXPECT_EQ(count("SELECT COUNT(*) FROM labInvoiceDtl WHERE Activeflag = 0 AND IsResultEntered = 1"), 0)
                << "no removed line marked resulted";
            EXPECT_EQ(count("SELECT COUNT(*) FROM labInvoiceDtl WHERE Invoice_line_no = 2 AND IsResultEntered = 1"), 0);
        }
    }
}

// An update of an entry withdrawn at another counter used to bring it back: its lines
// rewritten and its invoice line marked resulted again ("Updated Sucessfully"), so the test
// was neither waiting for a result nor removable. The imaging report's update the same.
TEST_F(SecondCounterTest, AnUpdateOfAResultWithdrawnMeanwhileLeavesItWithdrawn) {
    TERVIAN_REQUIRE_ENGINE();
    ResultEntry saved = entryOf({line(1, 10, "12", 1)});
    saveNewResultEntry(saved);
    ImagingReport report = reportOn(3, 14);
    saveImagingReport(report);
    ASSERT_EQ(mark(1).toInt(), 1);
    ASSERT_EQ(mark(3).toInt(), 1);

    ResultEntry shown = saved;  // counter A's window, changed
    shown.lines = {line(1, 10, "15", 1)};
    EXPECT_EQ(meanwhile([&](db::Database& d) { entryWithdrawn(d, saved.EntryNo, 23, 7); },
                        [&] { return outcome([&] { return updateResultEntry(shown); }); }),
              "not found");
    ImagingReport shownReport = report;
    shownReport.paragraphs[0].text = "Changed.";
    EXPECT_EQ(meanwhile([&](db::Database& d) { entryWithdrawn(d, report.entryNo, 23, 7); },
                        [&] { return outcome([&] { return updateImagingReport(shownReport); }); }),
              "not found");

    EXPECT_EQ(count("SELECT COUNT(*) FROM lab_ResultEntry WHERE Activeflag = 1"), 0) << "both stay withdrawn";
    EXPECT_EQ(mark(1).toInt(), 0);
    EXPECT_EQ(mark(3).toInt(), 0);
    EXPECT_EQ(db().scalar("SELECT ValueEntered FROM lab_ResultEntryDtl WHERE EntryNo = ?", {saved.EntryNo}).toString(),
              "12");
    EXPECT_EQ(db().scalar("SELECT ValueEntered FROM lab_ResultEntryDtl WHERE EntryNo = ?", {report.entryNo}).toString(),
              "No abnormality.");
    EXPECT_EQ(testsAwaitingResults(7, 23).size(), 4) << "Glucose and TSH wait for their results again";
}
