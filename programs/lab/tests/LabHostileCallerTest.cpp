// The laboratory's saves called with a fact the database already holds changed by the
// caller, one at a time, starting from a valid call: each save stores the database's
// fact or refuses in words, and the laboratory's books hold after every case.
#include "programs/lab/imaging/ImagingResults.h"
#include "programs/lab/outsidelab/OutsideLabRecords.h"
#include "programs/lab/results/ResultRecords.h"
#include "programs/lab/tests/LabMoneyFixture.h"
#include "shared/billing/tests/HostileCalls.h"

#include <QSqlQuery>
#include <functional>
#include <gtest/gtest.h>

using namespace tervian;
using namespace tervian::lab;
using namespace tervian::lab::testing;
using db::Money;

namespace {

// Adds to the money fixture a second value for the facts a caller may get wrong, plus builders for
// invoices, reports and results. The wrong values mostly exist in the masters themselves, so a
// save cannot pass a case merely because the database rejects an unknown code.
class LabHostileCallerTest : public LabMoneyTest {
protected:
    void SetUp() override {
        LabMoneyTest::SetUp();
        // When the base skips there may be nothing to insert into, and its return does not end
        // this function.
        if (IsSkipped())
            return;
        // A second department and sample, for a caller to name in place of the test's.
        db().exec("INSERT INTO LAB_depart (DeptCode, DeptName, DeptType) VALUES (2, 'SCAN', 2)");
        db().exec("INSERT INTO LAB_SAMPLE (SampleCode, SampleName) VALUES (2, 'URINE')");
        // Laboratory 6 stands beside the CITY LAB that the invoices carry; cases name it by its
        // name or by its code.
        db().exec("INSERT INTO LAB_OtherLab (OLabcode, OLabname, Areacode) VALUES (6, 'TOWN LAB', 0)");
        // The referring doctor, a registered patient and her stay, billed to a company whose
        // category has its own rates.
        db().exec("INSERT INTO Gen_Doctor (Doctorcode, Doctorname) VALUES (1, 'DR RAO')");
        // These are the values the patient cases expect to find on the invoice whatever the caller
        // sends: ASHA, 34, Female and 9847000007.
        db().exec("INSERT INTO Gen_Patient (Patientcode, Patientname, Age, Gender, Phoneno, Mobileno, Areacode) "
                  "VALUES (7, 'ASHA', '34', 'Female', '2345', '9847000007', 0)");
        db().exec("INSERT INTO Ins_CmpCategory (Categorycode, CategoryDesc) VALUES (2, 'GOLD')");
        db().exec("INSERT INTO Ins_Company (InsCmpcode, Categorycode) VALUES (3, 2)");
        // Category 2 pays 90 for test 10 and 180 for test 11, where the same tests are billed at
        // 100 and 200 elsewhere here. The difference shows which rate list a save used.
        db().exec("INSERT INTO Ins_TestMaster (Testcode, Categorycode, Testrate) VALUES (10, 2, 90), (11, 2, 180)");
        // The stay IP/1 joins patient 7 to company 3, and the company leads to category 2; an
        // invoice reaches the insured rates through this chain.
        db().exec("INSERT INTO IP_Admission (CompanyCode, Yearcode, Admission_No, IPNo, PatientCode, Doctorcode, "
                  "IsCompany, InsCmpCode, AdmissionStatus, Ledgercode) VALUES (1, 24, 1, 'IP/1', 7, 1, 1, 3, 1, 90)");
    }
    // An invoice of Urea under the outside laboratory for the registered patient, referred
    // by the doctor, each as the window shows them after their picks.
    static Invoice picked() {
        // Every code and number set here agrees with the rows seeded in SetUp, because a case must
        // differ from a valid call in its one fact.
        Invoice inv = invoiceOf({single(11, "200")});
        inv.DoctorID = 1;
        inv.PatientID = 7;
        inv.Phone = QStringLiteral("2345");
        inv.MobileNo = QStringLiteral("9847000007");
        return inv;
    }
    // Reads a single value with its parameters bound; the callers convert it to the type they
    // compare.
    QVariant one(const QString& sql, const QVariantList& values = {}) { return db().scalar(sql, values); }
    // A saved report on a paid invoice of TSH (sample 1), written as if for sample 2.
    ImagingReport newReport() {
        // The invoice is paid in full, 300 of 300, before the report is written.
        Invoice inv = invoiceOf({single(14, "300")}, "300");
        saveNewInvoice(inv);
        ImagingReport r;
        r.entryDate = QDate(2024, 3, 6);
        r.invoiceNo = inv.InvoiceNo;
        r.invoiceYear = 24;
        r.testCode = 14;
        r.invoiceLineNo = 1;
        // The wrong sample is deliberate: the report cases expect 1 in the stored rows.
        r.sampleNo = 2;
        r.paragraphs = {{1, "FINDINGS", "Normal study.", "No abnormality."}};
        // The save fills in entryNo, by which the cases find the report again.
        saveImagingReport(r);
        return r;
    }
    // A result of 12 for the Glucose line of a new paid invoice, not yet saved.
    ResultEntry entryOnNewInvoice() {
        Invoice inv = invoiceOf({single(10, "100")}, "100");
        saveNewInvoice(inv);
        // The result points at the invoice just saved, so its number must be known first.
        return glucoseResult(inv.InvoiceNo);
    }
    // Same entry, but stored, so it carries the EntryNo an update needs.
    ResultEntry newEntry() {
        ResultEntry e = entryOnNewInvoice();
        saveNewResultEntry(e);
        return e;
    }
    // What the save told: empty when it stored, else the words of its refusal.
    template <typename Save>
    static QString refusal(Save&& save) {
        // Catches just the refusal in words. A database error or another exception goes on to the
        // test and fails it, so a save that breaks is not taken for one that refuses.
        try {
            save();
        } catch (const db::SaveRefused& refused) {
            return refused.text();
        }
        // A null QString compares equal to an empty one, so callers may compare the result with an
        // empty expectation.
        return {};
    }
};

// Names the save under test and the fact altered, both used for the trace, and holds the steps
// that alter it and look at the result.
struct Case {
    const char* entryPoint;
    const char* fact;
    std::function<void(LabHostileCallerTest&)> run;
};

}  // namespace

TEST_F(LabHostileCallerTest, EverySaveStoresTheDatabasesFactOrRefusesIt) {
    TERVIAN_REQUIRE_ENGINE();
    // Cases share one database and leave their invoices behind, so a refusal is shown by the
    // highest number staying put, not by a fixed count.
    const auto lastInvoice = [this] { return one("SELECT MAX(InvoiceNo) FROM LABInvoice WHERE Yearcode = 24").toInt(); };
    const Case cases[] = {
        {.entryPoint = "saveNewInvoice", .fact = "a line's department and sample",
         .run = [&](LabHostileCallerTest&) {
             InvoiceLine l = single(10, "100");
             // Department 2 and sample 2 both exist, so the save has to replace them with the
             // test's own 1 and 1, not just find them valid.
             l.DeptNo = 2;
             l.SampleNo = 2;
             Invoice inv = invoiceOf({l});
             saveNewInvoice(inv);
             QSqlQuery q = db().exec("SELECT DeptNo, SampleNo FROM labInvoiceDtl WHERE YearCode = 24 AND InvoiceNo = ?",
                                     {inv.InvoiceNo});
             // An ASSERT inside a case leaves that lambda alone; the cases after it still run.
             ASSERT_TRUE(q.next());
             EXPECT_EQ(q.value(0).toInt(), 1);
             EXPECT_EQ(q.value(1).toInt(), 1);
         }},
        {.entryPoint = "saveNewInvoice", .fact = "the outside laboratory's name",
         .run = [&](LabHostileCallerTest&) {
             Invoice inv = invoiceOf({single(10, "100")});
             // TOWN LAB is a real laboratory, but the invoice's code belongs to CITY LAB, and the
             // code decides the name stored.
             inv.LabName = QStringLiteral("TOWN LAB");
             saveNewInvoice(inv);
             EXPECT_EQ(one("SELECT LabName FROM LABInvoice WHERE Yearcode = 24 AND InvoiceNo = ?", {inv.InvoiceNo})
                           .toString(),
                       "CITY LAB");
         }},
        {.entryPoint = "saveNewInvoice", .fact = "a test the catalogue does not hold",
         .run = [&](LabHostileCallerTest&) {
             const int before = lastInvoice();
             InvoiceLine l = single(99, "100");
             // Code 99 has no row to take a name from, so the refusal has to use the one on the
             // line.
             l.TestName = QStringLiteral("TSH");
             Invoice inv = invoiceOf({single(10, "100"), l});
             EXPECT_EQ(refusal([&] { saveNewInvoice(inv); }), InvoiceMessages::testRemovedFromCatalogue("TSH"));
             // The Glucose line is sound, yet the invoice is refused as a whole.
             EXPECT_EQ(lastInvoice(), before);
         }},
        {.entryPoint = "updateInvoice", .fact = "an added line's department and sample",
         .run = [&](LabHostileCallerTest&) {
             const PaidInvoice p = paidInvoice();
             Invoice shown = *loadInvoice(p.invoiceNo);
             InvoiceLine l = single(14, "300");
             l.DeptNo = 2;
             l.SampleNo = 2;
             // The lines already stored stay as loaded; the wrong facts are on the new one alone.
             shown.lines.append(l);
             ASSERT_TRUE(updateInvoice(shown));
             QSqlQuery q = db().exec("SELECT DeptNo, SampleNo FROM labInvoiceDtl WHERE YearCode = 24 AND InvoiceNo = ? "
                                     "AND Testcode = 14",
                                     {p.invoiceNo});
             ASSERT_TRUE(q.next());
             EXPECT_EQ(q.value(0).toInt(), 1);
             EXPECT_EQ(q.value(1).toInt(), 1);
         }},
        {.entryPoint = "updateInvoice", .fact = "the received amount below what the outside laboratory paid",
         .run = [&](LabHostileCallerTest&) {
             const PaidInvoice p = paidInvoice();
             Invoice shown = *loadInvoice(p.invoiceNo);  // received 100: 50 by the laboratory, 50 by a receipt
             // Taking off the 50 of the receipt leaves 10 for the laboratory, less than the 50 it
             // has paid, so 60 is refused.
             shown.Rcvdamount = rs("60");
             EXPECT_EQ(refusal([&] { updateInvoice(shown); }), InvoiceMessages::receivedBelowOutsideLab(rs("50")));
             // The stored column holds the laboratory's 50 without the receipt; the 100 shown to
             // the window is the sum of both.
             EXPECT_EQ(stored("Rcvdamount", p.invoiceNo), rs("50"));
         }},
        {.entryPoint = "saveDueReceipt", .fact = "the due before the receipt, its balance and the invoice's date",
         .run = [&](LabHostileCallerTest&) {
             const PaidInvoice p = paidInvoice();
             // The receipt is for 50 and claims a due of 999. The invoice has 200 open, so the row
             // must say 200 before the receipt and 150 after it.
             DueReceipt r = receiptOf(p.invoiceNo, "50", "999");
             r.BillDue = Money();
             // A date far from the invoice's own, so the 5 March 2024 expected below can come from
             // nowhere but the stored invoice.
             r.InvoiceDate = QDate(2099, 1, 1);
             saveDueReceipt(r);
             QSqlQuery q = db().exec("SELECT DueAmount, BillDue, InvoiceDate FROM LABDUEENTY WHERE Yearcode = 24 "
                                     "AND EntryNo = ?",
                                     {r.EntryNo});
             ASSERT_TRUE(q.next());
             EXPECT_EQ(Money::fromVariant(q.value(0)), rs("200"));
             EXPECT_EQ(Money::fromVariant(q.value(1)), rs("150"));
             EXPECT_EQ(q.value(2).toDate(), QDate(2024, 3, 5));
         }},
        {.entryPoint = "saveDueReceipt", .fact = "a due the outside laboratory has paid",
         .run = [&](LabHostileCallerTest&) {
             // Net 300 paid in full by the laboratory: the receipt's own column still
             // showed 300 and it was collected again.
             Invoice inv = invoiceOf({single(10, "100"), single(11, "200")});
             saveNewInvoice(inv);
             Payment pay = paymentOf(inv.InvoiceNo, "300");
             savePayment(pay);
             // The receipt claims the 300 as still due; the save has to count the laboratory's
             // payment against it.
             DueReceipt r = receiptOf(inv.InvoiceNo, "300", "300");
             EXPECT_EQ(refusal([&] { saveDueReceipt(r); }), DueMessages::NothingOwed);
             EXPECT_EQ(stored("duepayment", inv.InvoiceNo), Money());
         }},
        {.entryPoint = "savePayment", .fact = "the payment's total",
         .run = [&](LabHostileCallerTest&) {
             const PaidInvoice p = paidInvoice();
             Payment pay = paymentOf(p.invoiceNo, "40");
             // The total must be added up from the lines, here a single one of 40.
             pay.totalAmount = rs("999");
             savePayment(pay);
             EXPECT_EQ(Money::fromVariant(one("SELECT TotalAmount FROM Lab_PaymentMaster WHERE Paymentid = ?",
                                              {pay.paymentId})),
                       rs("40"));
         }},
        {.entryPoint = "savePayment", .fact = "an invoice of another laboratory",
         .run = [&](LabHostileCallerTest&) {
             const PaidInvoice p = paidInvoice();
             // Laboratory 6 has no part in this invoice, so nothing is open to it there and the
             // refusal is the one for paying above the balance.
             Payment pay = paymentOf(p.invoiceNo, "40", 6);
             EXPECT_EQ(refusal([&] { savePayment(pay); }), PayAboveBalance);
             EXPECT_EQ(stored("Rcvdamount", p.invoiceNo), rs("50"));
         }},
        {.entryPoint = "updatePayment", .fact = "the payment's total",
         .run = [&](LabHostileCallerTest&) {
             const PaidInvoice p = paidInvoice();
             Payment pay = *loadPayment(p.paymentNo, p.paymentId);
             // The payment on this invoice was 50. A change replaces that amount, so the invoice
             // ends at 80 and not at 130.
             pay.lines[0].payAmount = rs("80");
             pay.totalAmount = rs("5");
             updatePayment(pay);
             EXPECT_EQ(Money::fromVariant(one("SELECT TotalAmount FROM Lab_PaymentMaster WHERE Paymentid = ?",
                                              {p.paymentId})),
                       rs("80"));
             EXPECT_EQ(stored("Rcvdamount", p.invoiceNo), rs("80"));
         }},
        {.entryPoint = "saveImagingReport", .fact = "the report's sample",
         .run = [&](LabHostileCallerTest&) {
             const ImagingReport r = newReport();
             // MAX shows up a detail row that kept the caller's 2 even if others were put right.
             EXPECT_EQ(one("SELECT MAX(SampleNo) FROM lab_ResultEntryDtl WHERE Yearcode = 24 AND EntryNo = ?",
                           {r.entryNo})
                           .toInt(),
                       1);
         }},
        {.entryPoint = "updateImagingReport", .fact = "the report's test, line and sample",
         .run = [&](LabHostileCallerTest&) {
             ImagingReport changed = *loadImagingReport(newReport().entryNo);
             // All three are changed at once; the update succeeds but keeps the test, line and
             // sample the report was first stored with.
             changed.testCode = 10;
             changed.invoiceLineNo = 7;
             changed.sampleNo = 2;
             ASSERT_TRUE(updateImagingReport(changed));
             QSqlQuery q = db().exec("SELECT DISTINCT Testcode, invoice_line_no, SampleNo FROM lab_ResultEntryDtl "
                                     "WHERE Yearcode = 24 AND EntryNo = ?",
                                     {changed.entryNo});
             ASSERT_TRUE(q.next());
             EXPECT_EQ(q.value(0).toInt(), 14);
             EXPECT_EQ(q.value(1).toInt(), 1);
             EXPECT_EQ(q.value(2).toInt(), 1);
             // DISTINCT folds equal rows together, so a second row would mean that some paragraph
             // was stored under other values.
             EXPECT_FALSE(q.next());
         }},
        {.entryPoint = "saveNewResultEntry", .fact = "the test of an invoice line",
         .run = [&](LabHostileCallerTest&) {
             ResultEntry e = entryOnNewInvoice();
             e.lines[0].Testcode = 11;  // the line is Glucose's
             // Any refusal will do here; what counts is that no result header was written for the
             // invoice.
             EXPECT_FALSE(refusal([&] { saveNewResultEntry(e); }).isEmpty());
             EXPECT_EQ(one("SELECT COUNT(*) FROM lab_ResultEntry WHERE RefLabInvoiceYearCode = 24 AND InvoiceNo = ?",
                           {e.InvoiceNo})
                           .toInt(),
                       0);
         }},
        {.entryPoint = "saveNewResultEntry", .fact = "a line's sample",
         .run = [&](LabHostileCallerTest&) {
             ResultEntry e = entryOnNewInvoice();
             // Unlike the wrong test above, a wrong sample is no ground for refusal: it is
             // replaced by the test's own.
             e.lines[0].SampleNo = 2;
             saveNewResultEntry(e);
             EXPECT_EQ(one("SELECT SampleNo FROM lab_ResultEntryDtl WHERE Yearcode = 24 AND EntryNo = ?", {e.EntryNo})
                           .toInt(),
                       1);
         }},
        {.entryPoint = "updateResultEntry", .fact = "a line's sample",
         .run = [&](LabHostileCallerTest&) {
             ResultEntry e = newEntry();
             e.lines[0].SampleNo = 2;
             // The value moves from 12 to 14 so that the update has a real change to store beside
             // the wrong sample.
             e.lines[0].ValueEntered = "14";
             ASSERT_TRUE(updateResultEntry(e));
             EXPECT_EQ(one("SELECT SampleNo FROM lab_ResultEntryDtl WHERE Yearcode = 24 AND EntryNo = ?", {e.EntryNo})
                           .toInt(),
                       1);
         }},
        {.entryPoint = "updateResultEntry", .fact = "the entry's invoice",
         .run = [&](LabHostileCallerTest&) {
             ResultEntry e = newEntry();
             ResultEntry other = e;
             other.InvoiceNo = e.InvoiceNo + 1000;
             other.lines[0].ValueEntered = "19";
             // An entry that does not belong to the named invoice is answered with false, not with
             // a refusal thrown, and the stored 12 must not become 19.
             EXPECT_FALSE(updateResultEntry(other));
             EXPECT_EQ(one("SELECT ValueEntered FROM lab_ResultEntryDtl WHERE Yearcode = 24 AND EntryNo = ?",
                           {e.EntryNo})
                           .toString(),
                       "12");
         }},
        {.entryPoint = "saveDelivery", .fact = "a test's name",
         .run = [&](LabHostileCallerTest&) {
             const PaidInvoice p = paidInvoice();
             const DeliveryInvoice shown = *loadDelivery(p.invoiceNo, 24);
             std::vector<DeliveryLine> lines = shown.lines;
             ASSERT_FALSE(lines.empty());
             // Taken before the name is overwritten, since this is what must be stored. Both sides
             // of the comparison are trimmed, so padding in either place does not matter.
             const QString catalogueName = lines[0].testName.trimmed();
             lines[0].testName = QStringLiteral("HIV SCREEN");
             saveDelivery(p.invoiceNo, 24, lines);
             EXPECT_EQ(one("SELECT TestName FROM LAB_DELIVERYDTL WHERE RefInvoiceYearCode = 24 AND InvoiceNo = ? "
                           "AND TestCode = ?",
                           {QString::number(p.invoiceNo), lines[0].testCode})
                           .toString()
                           .trimmed(),
                       catalogueName);
         }},
        {.entryPoint = "saveDelivery", .fact = "a test that is not on the invoice",
         .run = [&](LabHostileCallerTest&) {
             const PaidInvoice p = paidInvoice();
             std::vector<DeliveryLine> lines = loadDelivery(p.invoiceNo, 24)->lines;
             // The valid delivery is stored first, so the count below also shows that the refused
             // call did not remove its rows.
             saveDelivery(p.invoiceNo, 24, lines);
             std::vector<DeliveryLine> other = lines;
             // Test 14 exists in the catalogue but not on this invoice, and being known is not
             // enough.
             other.push_back({14, "TSH", "06/03/2024", true, "RAMAN", "SITA"});
             EXPECT_EQ(refusal([&] { saveDelivery(p.invoiceNo, 24, other); }), deliveryTestNotOnInvoice("TSH", p.invoiceNo));
             EXPECT_EQ(one("SELECT COUNT(*) FROM LAB_DELIVERYDTL WHERE RefInvoiceYearCode = 24 AND InvoiceNo = ?",
                           {QString::number(p.invoiceNo)})
                           .toInt(),
                       int(lines.size()));
         }},
        {.entryPoint = "saveDelivery", .fact = "the invoice's number (an invoice that is not there)",
         .run = [&](LabHostileCallerTest&) {
             const PaidInvoice p = paidInvoice();
             const std::vector<DeliveryLine> lines = loadDelivery(p.invoiceNo, 24)->lines;
             EXPECT_EQ(refusal([&] { saveDelivery(p.invoiceNo + 1000, 24, lines); }), DeliveryInvoiceRemoved);
             // The number is right and the year wrong: an invoice is found by both together.
             EXPECT_EQ(refusal([&] { saveDelivery(p.invoiceNo, 23, lines); }), DeliveryInvoiceRemoved);
             EXPECT_EQ(one("SELECT COUNT(*) FROM LAB_DELIVERYDTL WHERE InvoiceNo = ? OR RefInvoiceYearCode = 23",
                           {QString::number(p.invoiceNo + 1000)})
                           .toInt(),
                       0);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.entryPoint) + ": " + c.fact);
        c.run(*this);
        // The books are checked after each case, while the trace still names the case that upset
        // them.
        EXPECT_EQ(books(), "");
    }
}

namespace {

// One fact changed by the caller, on the line it adds and the invoice it saves.
struct FactCase {
    const char* fact;
    std::function<void(Invoice&)> base;  // the invoice before the change, when not picked()
    // Gets the line before it is added to the invoice, so a case may alter it or put another in
    // its place.
    std::function<void(Invoice&, InvoiceLine&)> change;
    QString refused;          // the words of the refusal; empty: saved
    // Either a column of LABInvoice, or "rate1", or "rate2" followed by a space and the test code
    // whose line is to be read.
    const char* stored = "";  // else one value of the invoice (bound: its number) ...
    QString expected;         // ... as the database holds it
};

}  // namespace

// Every fact is changed on a new invoice and on a change of a saved one (the line it adds,
// the doctor or the patient it names), from a valid call.
TEST_F(LabHostileCallerTest, AnInvoiceTakesItsRatesDoctorAndPatientFromTheDatabase) {
    TERVIAN_REQUIRE_ENGINE();
    // Turns the picked invoice into one for the insured stay with no outside laboratory; Urea then
    // costs the category's 180.
    const auto insured = [](Invoice& inv) {
        inv.Patienttype = QStringLiteral("IP");
        inv.Ipno = QStringLiteral("IP/1");
        inv.LabCode = 0;
        inv.LabName.clear();
        inv.lines = {single(11, "180")};
    };
    const QString rate1 = "SELECT Rate1 FROM labInvoiceDtl WHERE YearCode = 24 AND InvoiceNo = ? AND Testcode = 10";
    // The test code is filled in per case, because a profile line is looked up under 12 and a test
    // line under 10.
    const QString rate2 = "SELECT rate2 FROM labInvoiceDtl WHERE YearCode = 24 AND InvoiceNo = ? AND Testcode = %1";
    // A column name cannot be bound as a parameter, so it is placed in the text; the names come
    // from the table below.
    const auto header = [](const char* column) {
        return QStringLiteral("SELECT %1 FROM LABInvoice WHERE Yearcode = 24 AND InvoiceNo = ?").arg(column);
    };
    // The cases show two treatments. A shown rate or a doctor that disagrees with the database is
    // refused, since the caller saw something else. The inner rates and the patient's details are
    // silently replaced. So Glucose shown at 120 is refused, but a Rate1 of 5 under a shown 100 is
    // stored as 100. For the insured stay, Glucose at 100 is refused because the category's rate
    // is 90.
    const FactCase cases[] = {
        {"a test's shown rate", {}, [](Invoice&, InvoiceLine& l) { l.TestRate = l.Rate1 = rs("120"); },
         InvoiceMessages::changedMeanwhile("Glucose")},
        {"a test's first rate", {}, [](Invoice&, InvoiceLine& l) { l.Rate1 = rs("5"); }, {}, "rate1", "100"},
        {"a test's second rate (the outside laboratory's)", {}, [](Invoice&, InvoiceLine& l) { l.rate2 = rs("5"); }, {},
         "rate2 10", "100"},
        {"a test the outside laboratory does not do", {},
         [](Invoice&, InvoiceLine& l) {
             // The line is otherwise complete, so what is left to object to is that the laboratory
             // does not do the test.
             l = single(13, "0");
             l.TestName = QStringLiteral("HDL");
         },
         InvoiceMessages::changedMeanwhile("HDL")},
        {"a profile's rate", {}, [](Invoice&, InvoiceLine& l) { l = ofProfile(12, 1, "99"); },
         InvoiceMessages::changedMeanwhile("LIPID")},
        {"a profile's second rate", {},
         [](Invoice&, InvoiceLine& l) {
             l = ofProfile(12, 1, "150.50");
             // The shown 150.50 is the profile's right rate and passes; the 5 is replaced by 160.
             l.rate2 = rs("5");
         },
         {}, "rate2 12", "160"},
        {"a test of an insured stay at the laboratory's own rate", insured, [](Invoice&, InvoiceLine&) {},
         InvoiceMessages::changedMeanwhile("Glucose")},
        {"the doctor's name", {}, [](Invoice& inv, InvoiceLine&) { inv.DoctorName = QStringLiteral("DR RAJ"); },
         InvoiceMessages::doctorChanged("DR RAJ")},
        {"a doctor's code that is gone", {}, [](Invoice& inv, InvoiceLine&) { inv.DoctorID = 9; },
         InvoiceMessages::doctorRemoved("DR RAO")},
        {"a doctor's code that is gone, for a patient registered with the invoice",
         [](Invoice& inv) {
             // Without a patient code and with SavePatient set, the save would register the
             // patient too, and the doctor must still be checked on that path.
             inv.PatientID = 0;
             inv.SavePatient = true;
         },
         [](Invoice& inv, InvoiceLine&) { inv.DoctorID = 9; }, InvoiceMessages::doctorRemoved("DR RAO")},
        {"the patient's name", {}, [](Invoice& inv, InvoiceLine&) { inv.PatientName = QStringLiteral("ASHA K"); }, {},
         "PatientName", "ASHA"},
        {"the patient's age", {}, [](Invoice& inv, InvoiceLine&) { inv.PatientAGE = QStringLiteral("35"); }, {},
         "PatientAGE", "34"},
        {"the patient's sex", {}, [](Invoice& inv, InvoiceLine&) { inv.PatientSex = QStringLiteral("Male"); }, {},
         "PatientSex", "Female"},
        {"the patient's mobile number", {}, [](Invoice& inv, InvoiceLine&) { inv.MobileNo = QStringLiteral("1"); }, {},
         "MobileNo", "9847000007"},
        {"a patient's code that is gone", {}, [](Invoice& inv, InvoiceLine&) { inv.PatientID = 99; },
         InvoiceMessages::PatientRemoved},
    };
    const auto storedOf = [&](const FactCase& c, qint32 invoiceNo) {
        const QString what = QString::fromLatin1(c.stored);
        const bool amount = what.startsWith(QLatin1String("rate"));
        // mid(6) skips "rate2 " with its space, so "rate2 12" leaves 12 for the query.
        const QString sql = what == QLatin1String("rate1") ? rate1
                            : amount                       ? rate2.arg(what.mid(6))
                                                           : header(c.stored);
        const QVariant v = one(sql, {invoiceNo});
        // Amounts go through Money so that 160 and a stored 160.00 give the same text.
        return amount ? Money::fromVariant(v).toString() : v.toString().trimmed();
    };
    // The invoice's header and lines as they stand, to see that a refusal left them.
    const auto snapshot = [this](qint32 invoiceNo) {
        // Holds the doctor, the patient, the total and the number of lines, the things a half-done
        // change would disturb.
        QSqlQuery q = db().exec("SELECT DoctorID, DoctorName, PatientID, PatientName, TotalAmount, (SELECT COUNT(*) FROM "
                                "labInvoiceDtl d WHERE d.YearCode = 24 AND d.InvoiceNo = h.InvoiceNo) FROM LABInvoice h "
                                "WHERE Yearcode = 24 AND InvoiceNo = ?",
                                {invoiceNo});
        QStringList row;
        while (q.next())
            for (int i = 0; i < 6; ++i)
                row << q.value(i).toString();
        return row.join('|');
    };
    // Gives 0 when the year has no invoice yet, so the first case can be compared too.
    const auto lastInvoice = [this] { return one("SELECT COALESCE(MAX(InvoiceNo), 0) FROM LABInvoice WHERE Yearcode = 24").toInt(); };
    for (const FactCase& c : cases) {
        for (const bool changing : {false, true}) {
            SCOPED_TRACE(std::string(changing ? "updateInvoice: " : "saveNewInvoice: ") + c.fact);
            Invoice inv = picked();
            if (c.base)
                c.base(inv);
            qint32 number = 0;
            QString before;
            // Valid as it stands, Glucose at 100. It is named because the refusals quote the
            // line's name.
            InvoiceLine added = single(10, "100");
            added.TestName = QStringLiteral("Glucose");
            if (changing) {
                saveNewInvoice(inv);
                number = inv.InvoiceNo;
                // An update starts from what a window would have loaded, not from the struct used
                // for saving.
                inv = *loadInvoice(number);
                before = snapshot(number);
            }
            // The change must come before the append: the line is copied into the invoice there,
            // and a later change to it would be lost.
            c.change(inv, added);
            inv.lines.append(added);
            // Taken after the first save of an update case, so that this save is not counted.
            const int last = lastInvoice();
            const QString told = refusal([&] {
                // With changing set, a false answer fails the test, as no case here expects the
                // update to turn the invoice away without words.
                if (changing)
                    ASSERT_TRUE(updateInvoice(inv));
                else
                    saveNewInvoice(inv);
            });
            EXPECT_EQ(told, c.refused);
            // A refused update is judged by the snapshot of its invoice, a refused new one by the
            // highest number, as it has no invoice to look at.
            if (!c.refused.isEmpty())
                EXPECT_EQ(changing ? snapshot(number) : QString::number(lastInvoice()),
                          changing ? before : QString::number(last))
                    << "nothing was saved";
            else
                EXPECT_EQ(storedOf(c, inv.InvoiceNo), QString::fromLatin1(c.stored).startsWith(QLatin1String("rate"))
                                                          ? Money::fromString(c.expected).toString()
                                                          : c.expected);
            EXPECT_EQ(books(), "");
        }
    }
}

// A change keeps the lines, the doctor and the patient it does not change as they were
// saved, although the masters changed since, and refuses a stored line shown otherwise.
TEST_F(LabHostileCallerTest, AChangeKeepsWhatItDoesNotChangeAsStored) {
    TERVIAN_REQUIRE_ENGINE();
    Invoice inv = picked();
    saveNewInvoice(inv);
    // The masters move on after the save: the rate from 200 to 250, and both names. None of it may
    // reach the stored invoice.
    db().exec("UPDATE Lab_OLTest SET TestRate = 250 WHERE Testcode = 11");
    db().exec("UPDATE Gen_Patient SET Patientname = 'ASHA MENON' WHERE Patientcode = 7");
    db().exec("UPDATE Gen_Doctor SET Doctorname = 'DR RAO K' WHERE Doctorcode = 1");
    Invoice shown = *loadInvoice(inv.InvoiceNo);
    // Gives the update something to store that has nothing to do with the line, the doctor or the
    // patient.
    shown.OtherCharge = rs("10");
    ASSERT_TRUE(updateInvoice(shown));
    QSqlQuery h = db().exec("SELECT h.TotalAmount, h.PatientName, h.DoctorName, d.TestRate FROM LABInvoice h JOIN "
                            "labInvoiceDtl d ON d.YearCode = h.Yearcode AND d.InvoiceNo = h.InvoiceNo "
                            "WHERE h.Yearcode = 24 AND h.InvoiceNo = ?",
                            {inv.InvoiceNo});
    ASSERT_TRUE(h.next());
    // A line priced anew would make this 250. The charge of 10 is not part of this column either.
    EXPECT_EQ(Money::fromVariant(h.value(0)), rs("200"));
    EXPECT_EQ(h.value(1).toString(), "ASHA");
    EXPECT_EQ(h.value(2).toString(), "DR RAO");
    EXPECT_EQ(Money::fromVariant(h.value(3)), rs("200"));

    // 250 is the catalogue's rate by now, yet it is refused: for a stored line the rate it was
    // saved with counts.
    const struct {
        const char* what;
        std::function<void(InvoiceLine&)> change;
    } shownOtherwise[] = {
        {"at another rate", [](InvoiceLine& l) { l.TestRate = l.Rate1 = rs("250"); }},
        {"at another quantity", [](InvoiceLine& l) { l.Quantity = 2; }},
    };
    for (const auto& c : shownOtherwise) {
        SCOPED_TRACE(c.what);
        // Loaded again for each attempt, so the second differs from the stored line in its
        // quantity alone.
        Invoice other = *loadInvoice(inv.InvoiceNo);
        c.change(other.lines[0]);
        EXPECT_EQ(refusal([&] { updateInvoice(other); }), InvoiceMessages::storedLineChanged("Urea"));
        EXPECT_EQ(stored("TotalAmount", inv.InvoiceNo), rs("200"));
    }
    // A line taken off keeps the rate it was saved with.
    Invoice removing = *loadInvoice(inv.InvoiceNo);
    // Switching Active off takes the line from the invoice but leaves its row in the table, where
    // it is read below.
    removing.lines[0].Active = false;
    // The same sort of change is refused on a line that stays; here it is accepted and ignored,
    // and 200 remains.
    removing.lines[0].TestRate = rs("1");
    // The invoice would otherwise be left without an active line.
    removing.lines.append(single(14, "300"));
    ASSERT_TRUE(updateInvoice(removing));
    EXPECT_EQ(Money::fromVariant(one("SELECT TestRate FROM labInvoiceDtl WHERE YearCode = 24 AND InvoiceNo = ? "
                                     "AND Testcode = 11",
                                     {inv.InvoiceNo})),
              rs("200"));
    EXPECT_EQ(books(), "");
}

// Every amount and quantity of the laboratory's saves, tried outside what their windows
// show: refused in words at the box or grid, nothing stored, the books holding.
TEST_F(LabHostileCallerTest, EveryAmountOutsideItsWindowIsRefusedAndStoresNothing) {
    TERVIAN_REQUIRE_ENGINE();
    using billing::testing::AmountField;
    using billing::testing::AmountTable;
    using Set = void (*)(Invoice&, Money);
    // An invoice's entries as the window hands them over; the quantity is the new line's
    // (the last).
    const Set quantity = [](Invoice& inv, Money v) { inv.lines.last().Quantity = v.toDouble(); };
    // Concession is the percentage and totalConcession the amount; they are separate entries with
    // different ranges and boxes.
    const Set percent = [](Invoice& inv, Money v) { inv.Concession = v; };
    const Set concession = [](Invoice& inv, Money v) { inv.totalConcession = v; };
    const Set other = [](Invoice& inv, Money v) { inv.OtherCharge = v; };
    const Set received = [](Invoice& inv, Money v) { inv.Rcvdamount = v; };
    // The call argument turns a setter into a complete save, which lets the new and the changed
    // invoice share one list of fields. The last text is the box where the refusal must appear.
    const auto invoiceFields = [&](auto call) {
        return std::vector<AmountField>{
            {"a line's Quantity", InvoiceQuantities, call(quantity), "fpsInvoiceGrid"},
            {"Concession (the percentage)", InvoicePercents, call(percent), "txtconcessionPercent"},
            {"totalConcession", db::BoxAmounts, call(concession), "txtconcession"},
            {"OtherCharge", db::BoxAmounts, call(other), "txtOtherCharge"},
            {"Rcvdamount", db::BoxAmounts, call(received), "txtRecdAmt"},
        };
    };
    const auto newInvoice = [](Set set) {
        // The setter is copied, since the returned function is called after this one has ended.
        return [=](Money v) {
            Invoice inv = invoiceOf({single(10, "100")});
            set(inv, v);
            saveNewInvoice(inv);
        };
    };
    // One invoice serves all the update attempts, so each accepted one has to be undone.
    Invoice kept = invoiceOf({single(10, "100")});
    saveNewInvoice(kept);
    const auto changedInvoice = [&](Set set) {
        // The kept invoice is held by reference and outlives the calls; the setter is a parameter
        // that ends on return and must be copied.
        return [&, set](Money v) {
            Invoice shown = *loadInvoice(kept.InvoiceNo);
            // The line is added before the setter runs, because the quantity setter takes the last
            // line.
            shown.lines.append(single(11, "200"));
            set(shown, v);
            // A refusal leaves the function here by its exception, and the undoing below is
            // skipped, as nothing was stored.
            ASSERT_TRUE(updateInvoice(shown));
            // The line added is taken off again for the next call.
            Invoice back = *loadInvoice(kept.InvoiceNo);
            for (InvoiceLine& l : back.lines)
                l.Active = l.Testcode == 10;
            // The loaded total includes what due receipts have conceded, so it goes back to that
            // part, not to zero; the received amount is treated likewise.
            back.totalConcession = back.dueconcession;
            back.Concession = Money();
            back.OtherCharge = Money();
            back.Rcvdamount = back.duepayment;
            ASSERT_TRUE(updateInvoice(back));
        };
    };
    Invoice owing = invoiceOf({single(10, "100"), single(11, "200")});
    saveNewInvoice(owing);  // 300 owed
    // A second invoice of 300 for the changed payment, so that the payments and receipts tried on
    // the first do not use up its balance.
    Invoice paying = invoiceOf({single(10, "100"), single(11, "200")});
    saveNewInvoice(paying);
    Payment keptPayment = paymentOf(paying.InvoiceNo, "1");  // the payment the change changes
    savePayment(keptPayment);
    const std::vector<AmountTable> tables{
        {.amountsOf = "saveNewInvoice", .fields = invoiceFields(newInvoice)},
        {.amountsOf = "updateInvoice", .fields = invoiceFields(changedInvoice)},
        {.amountsOf = "saveDueReceipt",
         .fields = {{"totalConcession", db::BoxAmounts,
                     [&](Money v) {
                         // The received amount is 0, so the concession is the one amount in play.
                         DueReceipt r = receiptOf(owing.InvoiceNo, "0", "300");
                         r.totalConcession = v;
                         saveDueReceipt(r);
                     },
                     "txtconcession"},
                    {"Rcvdamount", db::BoxAmounts,
                     [&](Money v) {
                         // The reverse: no concession, and the amount tried is the money received.
                         DueReceipt r = receiptOf(owing.InvoiceNo, "0", "300");
                         r.Rcvdamount = v;
                         saveDueReceipt(r);
                     },
                     "txtRecdAmt"}}},
        {.amountsOf = "savePayment",
         .fields = {{"a line's payAmount", db::GridAmounts,
                     [&](Money v) {
                         // The line starts at 0 and takes the tried amount. An entry in a grid
                         // names no box, so the field's last text is left out.
                         Payment pay = paymentOf(owing.InvoiceNo, "0");
                         pay.lines[0].payAmount = v;
                         savePayment(pay);
                     }}}},
        {.amountsOf = "updatePayment",
         .fields = {{"a line's payAmount", db::GridAmounts,
                     [&](Money v) {
                         // Loaded afresh for each attempt, as an accepted amount changes the
                         // stored payment.
                         Payment pay = *loadPayment(keptPayment.paymentNo, keptPayment.paymentId);
                         pay.lines[0].payAmount = v;
                         updatePayment(pay);
                     }}}},
        {.amountsOf = "saveImagingReport", .takesNone = "a report holds its paragraphs' texts"},
        {.amountsOf = "updateImagingReport", .takesNone = "a report holds its paragraphs' texts"},
        {.amountsOf = "saveNewResultEntry",
         .takesNone = "a result holds the values measured, read by each test's own input type"},
        {.amountsOf = "updateResultEntry",
         .takesNone = "a result holds the values measured, read by each test's own input type"},
        {.amountsOf = "saveDelivery", .takesNone = "a delivery holds who took which test's report, and when"},
    };
    const auto storedRows = [&] {
        // Gen_Patient is among them because an invoice save can also register a patient.
        return billing::testing::rowsOf(db(), {"LABInvoice", "labInvoiceDtl", "LABDUEENTY", "Lab_PaymentMaster",
                                               "Lab_PaymentDetail", "Gen_Patient"});
    };
    // The reader is passed and not its rows, so the state can be read anew around each attempt.
    for (const AmountTable& table : tables)
        billing::testing::runAmountTable(table, storedRows);
    EXPECT_EQ(books(), "");
}
