// Two counters moving one invoice's money: counter B saves or removes first and, on
// PostgreSQL, holds its locks a while on a connection of its own (OtherDesk) while
// counter A's save, made on what A's window showed before, waits for it; on SQLite, which
// lets one saver write at a time, B's statements come just before A's save. B takes the
// locks the laboratory's saves take and leaves what its save leaves. Every ordered pair
// of the saves and removals is tried, each on an invoice of its own; after each the
// books hold and A is told what became of its save.
#include "programs/lab/imaging/ImagingResults.h"
#include "programs/lab/results/ResultRecords.h"
#include "programs/lab/results/tests/ResultFixture.h"
#include "programs/lab/tests/Counters.h"
#include "programs/lab/tests/LabMoneyFixture.h"

#include "platform/db/Transaction.h"

#include <QSqlQuery>
#include <functional>
#include <gtest/gtest.h>

using namespace tervian;
using namespace tervian::lab;
using namespace tervian::lab::testing;
using db::Money;
using Lock = db::Transaction::RowLock;

namespace {

// B's work, on B's connection inside B's transaction: what each save or removal of the
// laboratory does to a paid invoice (LabMoneyFixture), under the locks it takes.
using Desk = std::function<void(db::Database&, const PaidInvoice&)>;

const QString InvoiceKey = QStringLiteral("CompanyCode = 1 AND Yearcode = 24 AND InvoiceNo = ?");
const QString Owing = QStringLiteral(
    "ROUND(COALESCE(BillDue, 0), 2) >= %1 AND "
    "ROUND(COALESCE(Netamount, 0) - COALESCE(Rcvdamount, 0) - COALESCE(duepayment, 0), 2) >= %1");

void takeInvoice(db::Database& d, qint32 invoiceNo) {
    db::Transaction unit(d);
    unit.lockRows("LABInvoice", InvoiceKey, {invoiceNo}, Lock::Update);
    unit.lockRows("labInvoiceDtl", "CompanyCode = 1 AND YearCode = 24 AND InvoiceNo = ? ORDER BY Invoice_line_no",
                  {invoiceNo}, Lock::Update);
    unit.commit();
}

// The edit taking Urea (200) off the invoice, while it owes that much.
void deskEdit(db::Database& d, const PaidInvoice& p) {
    takeInvoice(d, p.invoiceNo);
    if (d.execute("UPDATE LABInvoice SET TotalAmount = TotalAmount - 200, Netamount = Netamount - 200, "
                  "DueAmount = DueAmount - 200, BillDue = BillDue - 200 WHERE " + InvoiceKey
                      + " AND BillDue >= 200",
                  {p.invoiceNo})
        == 1)
        d.exec("UPDATE labInvoiceDtl SET Activeflag = 0, Rate1 = 0 WHERE CompanyCode = 1 AND YearCode = 24 "
               "AND InvoiceNo = ? AND Invoice_line_no = 2",
               {p.invoiceNo});
}

// A due receipt of 150 received, taken in a year of its own (99) under the invoice's
// number, so this year's series stays as it was.
void deskDueSave(db::Database& d, const PaidInvoice& p) {
    takeInvoice(d, p.invoiceNo);
    const Money due = Money::fromVariant(d.scalar("SELECT BillDue FROM LABInvoice WHERE " + InvoiceKey, {p.invoiceNo}));
    if (d.execute("UPDATE LABInvoice SET BillDue = BillDue - 150, DueAmount = DueAmount - 150, "
                  "duepayment = duepayment + 150 WHERE " + InvoiceKey + " AND " + Owing.arg(150),
                  {p.invoiceNo})
        != 1)
        return;
    d.exec("INSERT INTO LABDUEENTY (CompanyCode, Yearcode, RefLabInvoiceYearCode, EntryNo, InvoiceNo, DueAmount, "
           "totalConcession, Rcvdamount, BillDue, ChequeAmt, payMode, Activeflag) "
           "VALUES (1, 99, 24, ?, ?, ?, 0, 150, ?, 150, 'Cash', 1)",
           {p.invoiceNo, p.invoiceNo, due.toVariant(), (due - Money::fromPaise(15000)).toVariant()});
}

// The removal of the invoice's due receipt of 50.
void deskDueRemove(db::Database& d, const PaidInvoice& p) {
    db::Transaction unit(d);
    const bool held = unit.lockRows("LABDUEENTY", "CompanyCode = 1 AND Yearcode = 24 AND EntryNo = ?",
                                    {p.receiptNo}, Lock::Update);
    unit.commit();
    if (!held)
        return;
    d.exec("DELETE FROM LABDUEENTY WHERE CompanyCode = 1 AND Yearcode = 24 AND EntryNo = ?", {p.receiptNo});
    d.exec("UPDATE LABInvoice SET BillDue = BillDue + 50, DueAmount = DueAmount + 50, duepayment = duepayment - 50 "
           "WHERE " + InvoiceKey,
           {p.invoiceNo});
}

// The outside laboratory's payment of 150, numbered in a year of its own (99), so the
// numbers of this year's payments stay as they were; its id below those the database gives.
void deskPaySave(db::Database& d, const PaidInvoice& p) {
    db::Transaction unit(d);
    unit.lockRows("LAB_OtherLab", "OLabcode = 5", {}, Lock::Share);
    unit.commit();
    if (d.execute("UPDATE LABInvoice SET Rcvdamount = Rcvdamount + 150, DueAmount = DueAmount - 150, "
                  "BillDue = BillDue - 150 WHERE " + InvoiceKey + " AND " + Owing.arg(150),
                  {p.invoiceNo})
        != 1)
        return;
    d.exec("INSERT INTO Lab_PaymentMaster (Paymentid, Companycode, Yearcode, Paymentno, OLabcode, Paymode, "
           "TotalAmount, Activeflag) VALUES (?, 1, 99, ?, 5, 2, 150, 1)",
           {-p.invoiceNo, p.invoiceNo});
    d.exec("INSERT INTO Lab_PaymentDetail (Companycode, Yearcode, Paymentno, Paymentid, Sno, Entryno, Invoiceno, "
           "Amountpaid, RefLabInvoiceYearCode) VALUES (1, 99, ?, ?, 1, 0, ?, 150, 24)",
           {p.invoiceNo, -p.invoiceNo, QString::number(p.invoiceNo)});
}

// The removal of the outside laboratory's payment of 50.
void deskPayRemove(db::Database& d, const PaidInvoice& p) {
    db::Transaction unit(d);
    const bool held = unit.lockRows("Lab_PaymentMaster", "Paymentno = ? AND Paymentid = ?",
                                    {p.paymentNo, p.paymentId}, Lock::Update);
    unit.commit();
    if (!held)
        return;
    d.exec("UPDATE LABInvoice SET Rcvdamount = Rcvdamount - 50, DueAmount = DueAmount + 50, BillDue = BillDue + 50 "
           "WHERE " + InvoiceKey,
           {p.invoiceNo});
    d.exec("DELETE FROM Lab_PaymentDetail WHERE Paymentno = ? AND Paymentid = ?", {p.paymentNo, p.paymentId});
    d.exec("DELETE FROM Lab_PaymentMaster WHERE Paymentno = ? AND Paymentid = ?", {p.paymentNo, p.paymentId});
}

class LabCrossedCountersTest : public LabMoneyTest {
protected:
    QString meanwhile(const std::function<void(db::Database&)>& counterB, const std::function<QString()>& counterA) {
        return lab::testing::meanwhile(database(), db(), counterB, counterA);
    }
};

}  // namespace

// Each save and removal that moves an invoice's money, as counter B's work and as counter
// A's save made on what its window showed before B. Used to collect past the net (a due
// receipt after the outside laboratory's payment and the other way round), to leave a
// due below nothing (a payment on an invoice a test was taken off meanwhile), and to
// give one receipt's or payment's money back twice.
TEST_F(LabCrossedCountersTest, EveryPairOfMoneySavesOnOneInvoiceKeepsItsBooks) {
    TERVIAN_REQUIRE_ENGINE();
    struct Kind {
        const char* name;
        Desk desk;
        // A's save on the shown state, prepared before B works.
        std::function<std::function<QString()>(const PaidInvoice&)> prepare;
    };
    const auto edit = [](const PaidInvoice& p) -> std::function<QString()> {
        Invoice shown = *loadInvoice(p.invoiceNo);
        shown.lines[1].Active = false;
        return [shown]() mutable { return outcome([&] { return updateInvoice(shown); }); };
    };
    const auto dueSave = [](const PaidInvoice& p) -> std::function<QString()> {
        return [p] {
            DueReceipt r = receiptOf(p.invoiceNo, "150", "200");
            return outcome([&] { saveDueReceipt(r); });
        };
    };
    const auto dueRemove = [](const PaidInvoice& p) -> std::function<QString()> {
        return [p] { return outcome([&] { return deleteDueReceipt(p.receiptNo, 24); }); };
    };
    const auto paySave = [](const PaidInvoice& p) -> std::function<QString()> {
        return [p] {
            Payment pay = paymentOf(p.invoiceNo, "150");
            return outcome([&] { savePayment(pay); });
        };
    };
    const auto payRemove = [](const PaidInvoice& p) -> std::function<QString()> {
        return [p] { return outcome([&] { return deletePayment(p.paymentNo, p.paymentId); }); };
    };
    const Kind kinds[] = {{"edit", deskEdit, edit},
                          {"due receipt", deskDueSave, dueSave},
                          {"due removal", deskDueRemove, dueRemove},
                          {"payment", deskPaySave, paySave},
                          {"payment removal", deskPayRemove, payRemove}};
    const QString saved = QStringLiteral("saved");
    const QString gone = QStringLiteral("not found");
    const QString changed = InvoiceMessages::ChangedMeanwhile;
    const QString owesNothing = DueMessages::NothingOwed;
    const QString aboveDue = DueMessages::ReceivedAboveDue;
    const QString aboveBalance = PayAboveBalance;
    // What A is told, by B's kind (rows) and A's (columns), in the order of `kinds`.
    const QString told[5][5] = {
        {saved, owesNothing, saved, aboveBalance, saved},
        {changed, aboveDue, saved, aboveBalance, saved},
        {saved, saved, gone, saved, saved},
        {changed, aboveDue, saved, aboveBalance, saved},
        {changed, saved, saved, saved, gone},
    };
    for (int b = 0; b < 5; ++b)
        for (int a = 0; a < 5; ++a) {
            SCOPED_TRACE(std::string("B: ") + kinds[b].name + ", A: " + kinds[a].name);
            const PaidInvoice p = paidInvoice();
            const std::function<QString()> counterA = kinds[a].prepare(p);
            EXPECT_EQ(meanwhile([&](db::Database& d) { kinds[b].desk(d, p); }, counterA), told[b][a]);
            EXPECT_EQ(books(), "");
        }
}

namespace {

class ResultCrossedTest : public ResultTest {
protected:
    QString meanwhile(const std::function<void(db::Database&)>& counterB, const std::function<QString()>& counterA) {
        return lab::testing::meanwhile(database(), db(), counterB, counterA);
    }
    // B's correction of an entry's first value, under the entry's row.
    static void corrected(db::Database& d, qint32 entryNo, const QString& value) {
        db::Transaction unit(d);
        unit.lockRows("lab_ResultEntry", "CompanyCode = 1 AND Yearcode = 24 AND EntryNo = ?", {entryNo}, Lock::Update);
        d.exec("UPDATE lab_ResultEntryDtl SET ValueEntered = ? WHERE Companycode = 1 AND Yearcode = 24 AND EntryNo = ? "
               "AND SlNo = (SELECT MIN(SlNo) FROM lab_ResultEntryDtl WHERE Companycode = 1 AND Yearcode = 24 "
               "AND EntryNo = ?)",
               {value, entryNo, entryNo});
        unit.commit();
    }
    QString firstValue(qint32 entryNo) {
        return db().scalar("SELECT ValueEntered FROM lab_ResultEntryDtl WHERE Yearcode = 24 AND EntryNo = ? "
                           "ORDER BY SlNo",
                           {entryNo})
            .toString();
    }
};

}  // namespace

// Used to write A's 19 over the 18 B had saved meanwhile, telling nothing; the imaging
// report's update the same. A correction saved since the window showed the entry is now
// refused, and an update on what is stored goes through.
TEST_F(ResultCrossedTest, AnUpdateOnAResultOrReportCorrectedMeanwhileIsRefusedAndKeepsTheCorrection) {
    TERVIAN_REQUIRE_ENGINE();
    ResultEntry entry = entryOf({line(1, 10, "15", 1)});
    saveNewResultEntry(entry);
    const std::optional<SavedEntry> shown = fetchResultEntry(entry.EntryNo);
    ASSERT_TRUE(shown);
    ResultEntry stale = entry;
    stale.lines[0].ValueEntered = "19";
    stale.shownStamp = shown->stamp;
    EXPECT_EQ(meanwhile([&](db::Database& d) { corrected(d, entry.EntryNo, "18"); },
                        [&] { return outcome([&] { return updateResultEntry(stale); }); }),
              EntryChangedMeanwhile);
    EXPECT_EQ(firstValue(entry.EntryNo), "18");
    stale.shownStamp = fetchResultEntry(entry.EntryNo)->stamp;
    EXPECT_EQ(outcome([&] { return updateResultEntry(stale); }), "saved");
    EXPECT_EQ(firstValue(entry.EntryNo), "19");

    db().exec("INSERT INTO LAB_depart (DeptCode, DeptName, DeptType) VALUES (2, 'SCAN', 2)");
    db().exec("UPDATE LAB_TestMaster SET DeptNo = 2 WHERE TestCode = 14");
    ImagingReport report;
    report.entryDate = QDate(2024, 3, 6);
    report.invoiceNo = 7;
    report.invoiceYear = 23;
    report.testCode = 14;
    report.testName = "TSH";
    report.invoiceLineNo = 3;
    report.sampleNo = 1;
    report.paragraphs = {{1, "FINDINGS", "Normal study.", "No abnormality."}};
    saveImagingReport(report);
    ImagingReport staleReport = *loadImagingReport(report.entryNo);
    staleReport.paragraphs[0].text = "A cyst.";
    EXPECT_EQ(meanwhile([&](db::Database& d) { corrected(d, report.entryNo, "Two cysts."); },
                        [&] { return outcome([&] { return updateImagingReport(staleReport); }); }),
              EntryChangedMeanwhile);
    EXPECT_EQ(firstValue(report.entryNo), "Two cysts.");
}
