/*
 * Follows an invoice from its arithmetic to its stored rows: amounts, entry checks, save, edit,
 * delete, print query and the locking between counters. The amount tests only compute; the fixture
 * signs in for the database tests, which build an Invoice, call the save, load, update or delete
 * function and read the tables back by SQL. Those functions take the company and year from the
 * process-wide login context, so it must be set before they run. The test with two counters starts
 * this same program twice more, and there the InvoiceCounter test does the saving.
 */
#include "programs/lab/invoice/InvoiceRecords.h"
#include "programs/lab/invoice/tests/InvoiceFixture.h"
#include "programs/lab/dues/DueRecords.h"

#include "platform/db/Transaction.h"
#include "platform/report/NamedQueries.h"
#include "shared/lab/LabRoutines.h"
#include "runtime/IniFile.h"
#include "runtime/LoginContext.h"
#include "testing/OtherDesk.h"
#include "testing/TestDatabase.h"
#include "testing/TestMain.h"

#include <QCoreApplication>
#include <QProcess>
#include <gtest/gtest.h>
#include <functional>
#include <memory>
#include <random>

using namespace tervian;
using namespace tervian::lab;
using db::Money;
using tervian::runtime::loginContext;

namespace {

Money rs(const char* text) { return Money::fromString(QString::fromLatin1(text)); }

using tervian::lab::testing::ofProfile;
using tervian::lab::testing::single;

class InvoiceRecordsTest : public tervian::lab::testing::InvoiceTest {
protected:
    void SetUp() override {
        InvoiceTest::SetUp();
        // The base signs in as user 1, so this has to come after it. User 7 differs from the
        // CreatedByText of 3, which lets a test tell whether a row's Createdby came from the login
        // or from the laboratory context.
        loginContext().UserCode = 7;
    }
    // A complete invoice that passes the entry checks, for a test to spoil or extend: 100 + 200 +
    // 300 = 600, with each rate equal to the catalogue's Rate1. The total, net and balance are
    // left unset. The name starts with a letter outside Latin-1, so a lossy text path on the way
    // to the database would show.
    Invoice invoice() {
        Invoice inv;
        inv.InvoiceDate = QDate(2024, 3, 31);
        inv.InvoiceResultDate = QDate(2024, 4, 2);
        inv.PatientName = QStringLiteral("Āsha Nair");
        inv.PatientAGE = QStringLiteral("34");
        inv.PatientSex = QStringLiteral("Female");
        inv.DoctorName = QStringLiteral("DR RAO");
        inv.lines = {single(10, "100"), single(11, "200"), single(14, "300")};
        return inv;
    }
    QVariant one(const QString& sql, const QVariantList& values = {}) { return db().scalar(sql, values); }
    // Takes Latin-1 SQL without bound values; a NULL result reads as 0. Text that may lie outside
    // Latin-1 goes through one() with a placeholder.
    int count(const char* sql) { return db().scalar(QString::fromLatin1(sql)).toInt(); }
};

}  // namespace

TEST(InvoiceAmounts, RoundingAndTotals) {
    // Exact halves go to the even rupee, on both sides of zero: 10.50 falls to 10, 11.50 rises to
    // 12, -3.50 goes to -4. One paisa more or less than the half decides for the nearer rupee.
    const struct {
        const char* amount;
        const char* rounded;
    } rounding[] = {{"10.50", "10"}, {"11.50", "12"}, {"10.49", "10"}, {"10.51", "11"},
                    {"0.50", "0"},   {"-2.50", "-2"}, {"-3.50", "-4"}, {"7", "7"}};
    for (const auto& c : rounding)
        EXPECT_EQ(RS_ROUND(rs(c.amount)), rs(c.rounded)) << c.amount;

    // A single line counts its rate times Quantity, 2 x 100 + 3 x 0.35 = 201.05. A profile counts
    // its Rate1 once however many of its tests are listed, so three lines of two profiles make
    // 301.00. Paise are kept: the total is not rounded to the rupee.
    const struct {
        const char* what;
        QList<InvoiceLine> lines;
        const char* total;
    } totals[] = {
        {"single lines by quantity", {single(10, "100", 2), single(11, "0.35", 3)}, "201.05"},
        {"two profiles once each, exactly",
         {ofProfile(12, 1, "150.50"), ofProfile(13, 1, "150.50"), ofProfile(12, 2, "150.50")},
         "301.00"},
        {"a removed line and a line without a test count nothing",
         {single(10, "100"), [] { InvoiceLine l = single(11, "200"); l.Active = false; return l; }(), single(0, "50")},
         "100"},
        {"no lines", {}, "0"},
    };
    for (const auto& c : totals)
        EXPECT_EQ(invoiceTotal(c.lines), rs(c.total)) << c.what;
}

TEST(InvoiceAmounts, ConcessionNetAndBalance) {
    Invoice inv;
    inv.lines = {single(10, "999")};
    inv.Concession = rs("10");  // 99.90 rounds to 100
    inv.OtherCharge = rs("50");
    inv.Rcvdamount = rs("500");
    // Concession is a percentage and totalConcession the amount worked out from it. The other
    // charge comes in after the concession: 999 - 100 + 50 = 949 net, and 949 - 500 received
    // leaves 449.
    computeAmounts(inv);
    EXPECT_EQ(inv.TotalAmount, rs("999"));
    EXPECT_EQ(inv.totalConcession, rs("100"));
    EXPECT_EQ(inv.Netamount, rs("949"));
    EXPECT_EQ(inv.DueAmount, rs("449"));
}

// Used to work the share out through a double: 17.5 % of 111.40 (19.495) came to 19.49
// and so to 19 rupees, and 10.1 % of 5.00 (0.505) to 0.50 and so to nothing.
TEST(InvoiceAmounts, AConcessionShareIsExactBeforeItGoesToTheRupee) {
    const struct {
        const char *rate, *percent, *concession;
    } cases[] = {{"111.40", "17.5", "20"}, {"5", "10.1", "1"}, {"390", "7.05", "28"}, {"999", "10", "100"}};
    // The expected values come from two roundings: first to the paisa with a half going up, then
    // to the rupee with a half going to the even one. 17.5 % of 111.40 is 19.495, then 19.50, then
    // 20; 7.05 % of 390 is 27.495, then 27.50, then 28. Straight to the rupee these would be 19
    // and 27.
    for (const auto& c : cases) {
        Invoice inv;
        inv.lines = {single(10, c.rate)};
        inv.Concession = rs(c.percent);
        computeAmounts(inv);
        EXPECT_EQ(inv.totalConcession, rs(c.concession)) << c.percent << " % of " << c.rate;
    }
}

TEST_F(InvoiceRecordsTest, TheRulesOfTheEntries) {
    struct Case {
        const char* what;
        std::function<void(Invoice&)> change;
        const char* message;
        const char* field;
    };
    // A case changes at most one entry of a valid invoice and names the message and the control it
    // belongs to; both empty means accepted. 200 and 201 stand on either side of the age limit. A
    // card payment passes without its number, a cheque does not.
    const Case cases[] = {
        {"a sound invoice", [](Invoice&) {}, "", ""},
        {"no patient name", [](Invoice& i) { i.PatientName = " "; }, "Patient Name can't be Blank", "txtpatientname"},
        {"an empty age", [](Invoice& i) { i.PatientAGE = ""; }, "Age cannot be Empty", "txtage"},
        {"an age that is no number", [](Invoice& i) { i.PatientAGE = "abc"; }, "Age cannot be Empty", "txtage"},
        {"an age of 200", [](Invoice& i) { i.PatientAGE = "200"; }, "", ""},
        {"an age of 201", [](Invoice& i) { i.PatientAGE = "201"; }, "Please Give proper Age", "txtage"},
        {"no sex", [](Invoice& i) { i.PatientSex = ""; }, "Sex can't be Blank", "cbosex"},
        {"no doctor", [](Invoice& i) { i.DoctorName = ""; }, "Doctor Name can't be Blank", "txtreferedby"},
        {"a negative balance", [](Invoice& i) { i.DueAmount = rs("-1"); }, "Balance Amount must not negative",
         "txtRecdAmt"},
        {"no lines", [](Invoice& i) { i.lines.clear(); }, "Grid Can't be empty", "fpsInvoiceGrid"},
        {"lines without a test", [](Invoice& i) { i.lines = {single(0, "10")}; }, "Atleast one test should be selected",
         "fpsInvoiceGrid"},
        {"a cheque without its number", [](Invoice& i) { i.payMode = "Cheque"; }, "Cheque No Is Empty", "txtChequeno"},
        {"a card without its number", [](Invoice& i) { i.payMode = "Credit Card"; }, "", ""},
    };
    for (const Case& c : cases) {
        Invoice inv = invoice();
        c.change(inv);
        const InvoiceCheck check = checkInvoice(inv);
        EXPECT_EQ(check.message, QString::fromLatin1(c.message)) << c.what;
        EXPECT_EQ(check.field, QString::fromLatin1(c.field)) << c.what;
    }
}

TEST_F(InvoiceRecordsTest, SavesTheRowsOfANewInvoiceWithItsPatient) {
    // The patient with code 57 makes 58 the next code, and the counter at 40 makes 41 the next
    // invoice number, so both expectations rest on existing rows rather than on an empty table.
    db().exec("INSERT INTO Gen_Patient (Patientcode, Patientname, Areacode, Occupationcode, Father_SpouseOccupation, "
              "BloodGroupCode) VALUES (57, 'OLD', 0, 0, 0, 0)");
    db().exec("INSERT INTO Lab_Serialkey (Yearcode, Formid, Currentvalue) VALUES (24, 101, 40)");
    Invoice inv = invoice();
    inv.SavePatient = true;
    inv.lines.append(single(0, "0"));  // an empty grid row is not saved
    // Both lines carry the profile's 150.50 in Rate1 and 0 in TestRate. The header must add it
    // once: 600 + 150.50 = 750.50, less 100 conceded is 650.50 net, less 100 received leaves
    // 550.50 due.
    inv.lines.append(ofProfile(12, 1, "150.50"));
    inv.lines.append(ofProfile(13, 1, "150.50"));
    inv.totalConcession = rs("100");
    inv.Rcvdamount = rs("100");
    // computeAmounts is not called before this, so the stored total, net and balance are worked
    // out by the save itself. The number and the patient's code come back in the invoice passed
    // in.
    saveNewInvoice(inv);

    EXPECT_EQ(inv.InvoiceNo, 41);
    EXPECT_EQ(inv.PatientID, 58);
    EXPECT_EQ(one("SELECT Currentvalue FROM Lab_Serialkey WHERE Yearcode = 24 AND Formid = 101").toInt(), 41);
    QSqlQuery h = db().exec(
        "SELECT SortInvoiceNo, PatientID, isNewpatient, TotalAmount, Netamount, DueAmount, BillDue, ChequeAmt, "
        "TempInvoiceNo, TempInvoiceMonth, LabCode, LabName, DoctorID, Ref_DrId, Salutation, Createdby, duepayment, "
        "Activeflag, InvrateType FROM LABInvoice WHERE CompanyCode = 1 AND Yearcode = 24 AND InvoiceNo = 41");
    ASSERT_TRUE(h.next());
    EXPECT_EQ(h.value(0).toInt(), 41);
    EXPECT_EQ(h.value(1).toInt(), 58);
    EXPECT_EQ(h.value(2).toString(), "Y");
    EXPECT_EQ(Money::fromVariant(h.value(3)), rs("750.50"));
    EXPECT_EQ(Money::fromVariant(h.value(4)), rs("650.50"));
    EXPECT_EQ(Money::fromVariant(h.value(5)), rs("550.50"));
    EXPECT_EQ(Money::fromVariant(h.value(6)), rs("550.50"));
    EXPECT_EQ(Money::fromVariant(h.value(7)), rs("100"));
    EXPECT_EQ(h.value(8).toInt(), 1);
    EXPECT_EQ(h.value(9).toInt(), QDate::currentDate().month());
    EXPECT_EQ(h.value(10).toInt(), 0);
    EXPECT_FALSE(h.value(11).isNull());
    EXPECT_EQ(h.value(12).toInt(), 0);
    EXPECT_EQ(h.value(13).toInt(), 0);
    EXPECT_EQ(h.value(14).toString(), "Dr.");
    EXPECT_EQ(h.value(15).toString(), "3");
    EXPECT_EQ(Money::fromVariant(h.value(16)), Money());
    EXPECT_EQ(h.value(17).toInt(), 1);
    EXPECT_EQ(h.value(18).toInt(), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM LABInvoice WHERE Add1 IS NULL OR Ipno IS NULL"), 0);

    QSqlQuery l = db().exec("SELECT Invoice_line_no, Testcode, TestRate, Amount, ProfileNo, profilerate, Rate1, "
                            "Activeflag, IsResultEntered, IsReady FROM labInvoiceDtl WHERE InvoiceNo = 41 "
                            "ORDER BY Invoice_line_no");
    // The empty grid row takes no number: the profile's lines follow as 4 and 5. They keep 0 in
    // TestRate and Amount and hold the price in profilerate and Rate1, so adding up Amount alone
    // misses the profiles.
    const struct {
        int no, test;
        const char *rate, *amount;
        int profile;
        const char *profileRate, *rate1;
    } want[] = {{1, 10, "100", "100", 0, "0", "100"},  {2, 11, "200", "200", 0, "0", "200"},
                {3, 14, "300", "300", 0, "0", "300"},  {4, 12, "0", "0", 1, "150.50", "150.50"},
                {5, 13, "0", "0", 1, "150.50", "150.50"}};
    for (const auto& w : want) {
        ASSERT_TRUE(l.next()) << w.no;
        EXPECT_EQ(l.value(0).toInt(), w.no);
        EXPECT_EQ(l.value(1).toInt(), w.test);
        EXPECT_EQ(Money::fromVariant(l.value(2)), rs(w.rate)) << w.no;
        EXPECT_EQ(Money::fromVariant(l.value(3)), rs(w.amount)) << w.no;
        EXPECT_EQ(l.value(4).toInt(), w.profile);
        EXPECT_EQ(Money::fromVariant(l.value(5)), rs(w.profileRate)) << w.no;
        EXPECT_EQ(Money::fromVariant(l.value(6)), rs(w.rate1)) << w.no;
        EXPECT_EQ(l.value(7).toInt(), 1);
        EXPECT_EQ(l.value(8).toInt(), 0);
        EXPECT_EQ(l.value(9).toInt(), 0);
    }
    EXPECT_FALSE(l.next());

    QSqlQuery p = db().exec("SELECT Patientname, Age, Gender, Activeflag, Createdby, IsFree FROM Gen_Patient "
                            "WHERE Patientcode = 58");
    ASSERT_TRUE(p.next());
    EXPECT_EQ(p.value(0).toString(), QStringLiteral("Āsha Nair"));
    EXPECT_EQ(p.value(1).toString(), "34");
    EXPECT_EQ(p.value(2).toString(), "Female");
    EXPECT_EQ(p.value(3).toInt(), 1);
    EXPECT_EQ(p.value(4).toInt(), 7);
    EXPECT_EQ(p.value(5).toInt(), 0);
}

TEST_F(InvoiceRecordsTest, AFailedSaveLeavesNothing) {
    db().exec("INSERT INTO Lab_Serialkey (Yearcode, Formid, Currentvalue) VALUES (24, 101, 5)");
    Invoice inv = invoice();
    inv.SavePatient = true;
    inv.lines.append(single(99, "10"));  // no such test: the line is refused after the header
    // The header, the lines, the patient and the counter stand or fall together: the counter must
    // be at 5 afterwards, so that no number is lost, and the caller's invoice must not keep a
    // number that was never stored.
    EXPECT_ANY_THROW(saveNewInvoice(inv));
    EXPECT_EQ(count("SELECT COUNT(*) FROM LABInvoice"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM labInvoiceDtl"), 0);
    EXPECT_EQ(one("SELECT COUNT(*) FROM Gen_Patient WHERE Patientname = ?", {inv.PatientName}).toInt(), 0);
    EXPECT_EQ(count("SELECT Currentvalue FROM Lab_Serialkey WHERE Yearcode = 24 AND Formid = 101"), 5);
    EXPECT_EQ(inv.InvoiceNo, 0);
}

// An invoice costs two round trips, its start travelling with the first: the series' number with the
// catalogue's rows, then its header and lines with the commit. A walk-in patient's used
// to number the patient under the patient table's lock in the first of them and write
// its row in the second, holding the table (which every registration and laboratory
// counter needs) while the save waited for its client; the server now keeps the code and
// the number for the commit's round trip, the table held there alone. A stay's invoice
// meets its stay (its row shared, its live final bill, its ledger) in the number's round
// trip; it used to take three more, and its voucher goes with the commit. A year without
// the series' row makes it and still numbers from 1.
TEST_F(InvoiceRecordsTest, AWalkInPatientsInvoiceHoldsThePatientTableForNoClientRoundTrip) {
    TERVIAN_REQUIRE_ENGINE();
    const bool postgres = db().engine() == db::Engine::Postgres;
    // trips and locked are the expected round trips of one save and how many of them pass with a
    // lock held. They are compared only on PostgreSQL; the numbering and the patient rows are
    // checked whatever the engine.
    const struct {
        const char* what;
        bool newPatient;
        qint64 trips, locked;
        bool onStay = false;
    } saves[] = {{"a walk-in patient's invoice", true, 2, 1},
                 {"an invoice", false, 2, 0},
                 {"an invoice of a stay", false, 2, 1, true}};
    const QString stay = QStringLiteral("3/2024-25");
    db().exec("INSERT INTO IP_Admission (CompanyCode, Yearcode, Admission_No, IPNo, PatientCode, AdmissionStatus, "
              "Ledgercode) VALUES (1, 2024, 3, ?, 12, 1, 90)",
              {stay});
    // Saved before the counting starts: there is no counter row yet, and this save makes it and
    // takes number 1, so the measured saves all find it.
    Invoice first = invoice();
    first.SavePatient = true;
    saveNewInvoice(first);
    EXPECT_EQ(first.InvoiceNo, 1) << "the year's first invoice";
    EXPECT_EQ(count("SELECT COUNT(*) FROM Gen_Patient"), 1);
    int invoices = 1;
    for (const auto& s : saves) {
        for (int round = 0; round < 2; ++round) {  // the first prepares the statements
            Invoice inv = invoice();
            inv.SavePatient = s.newPatient;
            if (s.onStay) {
                inv.Patienttype = QStringLiteral("IP");
                inv.Ipno = stay;
            }
            const qint64 before = db().roundTrips();
            saveNewInvoice(inv);
            if (postgres && round == 1) {
                EXPECT_EQ(db().roundTrips() - before, s.trips) << s.what;
                EXPECT_EQ(db().lockedTrips(), s.locked) << s.what;
            }
            EXPECT_EQ(inv.InvoiceNo, ++invoices) << s.what;
            EXPECT_EQ(inv.PatientID > 0, s.newPatient) << s.what;
            if (s.newPatient) {
                EXPECT_EQ(one("SELECT PatientID FROM LABInvoice WHERE InvoiceNo = ?", {inv.InvoiceNo}).toInt(),
                          inv.PatientID)
                    << s.what;
                EXPECT_EQ(one("SELECT COUNT(*) FROM labInvoiceDtl WHERE InvoiceNo = ?", {inv.InvoiceNo}).toInt(), 3)
                    << s.what;
            }
        }
    }
    // 7 invoices stand here: the first, and three kinds in two rounds each. Three of them brought
    // a patient, the first and the two walk-in rounds, and the join below drops a header whose
    // PatientID has no patient row.
    EXPECT_EQ(count("SELECT Currentvalue FROM Lab_Serialkey WHERE Yearcode = 24 AND Formid = 101"), invoices)
        << "the counter stands at the last number taken";
    EXPECT_EQ(count("SELECT COUNT(*) FROM LABInvoice i JOIN Gen_Patient p ON p.Patientcode = i.PatientID "
                    "WHERE i.isNewpatient = 'Y' AND p.Patientname = i.PatientName"),
              3);
    EXPECT_EQ(count("SELECT COUNT(DISTINCT Patientcode) FROM Gen_Patient"), 3);
}

TEST_F(InvoiceRecordsTest, AnEditKeepsTheDueCollectionsAndNumbersNewLinesOnwards) {
    // The catalogue is brought to the rates used below: 400 + 300 + 300 = 1000, less 100 is 900
    // net, less 100 received leaves 800 due.
    db().exec("UPDATE LAB_TestMaster SET Rate1 = 400 WHERE TestCode = 10");
    db().exec("UPDATE LAB_TestMaster SET Rate1 = 300 WHERE TestCode = 11");
    Invoice inv = invoice();
    inv.lines = {single(10, "400"), single(11, "300"), single(14, "300")};
    inv.totalConcession = rs("100");
    inv.Rcvdamount = rs("100");
    saveNewInvoice(inv);
    EXPECT_EQ(Money::fromVariant(one("SELECT Netamount FROM LABInvoice")), rs("900"));
    EXPECT_EQ(Money::fromVariant(one("SELECT BillDue FROM LABInvoice")), rs("800"));
    // Due collection takes 500 received and 50 conceded.
    db().exec("UPDATE LABInvoice SET BillDue = BillDue - 550, duepayment = 500, dueconcession = 50, "
              "Netamount = Netamount - 50");

    // After the collection the row holds BillDue 800 - 550 = 250 and Netamount 900 - 50 = 850.
    // Loading adds the due figures to the invoice's own for display: 100 + 50 conceded, 100 + 500
    // received.
    std::optional<Invoice> shown = loadInvoice(inv.InvoiceNo);
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->totalConcession, rs("150"));
    EXPECT_EQ(shown->Rcvdamount, rs("600"));
    EXPECT_EQ(shown->Netamount, rs("850"));
    EXPECT_EQ(shown->DueAmount, rs("250"));
    ASSERT_EQ(shown->lines.size(), 3);

    Invoice same = *shown;
    // Saving the loaded invoice unchanged must take the due figures out again. Stored as shown,
    // 150 and 600 would count the collection a second time at the next load. ChequeAmt does keep
    // the 600.
    updateInvoice(same);
    QSqlQuery h = db().exec("SELECT totalConcession, Rcvdamount, Netamount, ChequeAmt, DueAmount, BillDue "
                            "FROM LABInvoice");
    ASSERT_TRUE(h.next());
    const char* const stored[] = {"100", "100", "850", "600", "250", "250"};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(Money::fromVariant(h.value(i)), rs(stored[i])) << i;

    // Line 2 removed and two tests added.
    Invoice edit = *loadInvoice(inv.InvoiceNo);
    edit.lines[1].Active = false;
    edit.lines.append(ofProfile(12, 1, "150.50"));
    edit.lines.append(ofProfile(13, 1, "150.50"));
    updateInvoice(edit);
    QSqlQuery l = db().exec("SELECT Invoice_line_no, Activeflag, Rate1 FROM labInvoiceDtl ORDER BY Invoice_line_no");
    // A removed line stays as a row with Activeflag 0 and Rate1 0, and its number is not given out
    // again: the new lines get 4 and 5. The total counts what is left, 400 + 300 + 150.50 =
    // 850.50.
    const struct {
        int no, active;
        const char* rate1;
    } want[] = {{1, 1, "400"}, {2, 0, "0"}, {3, 1, "300"}, {4, 1, "150.50"}, {5, 1, "150.50"}};
    for (const auto& w : want) {
        ASSERT_TRUE(l.next());
        EXPECT_EQ(l.value(0).toInt(), w.no);
        EXPECT_EQ(l.value(1).toInt(), w.active) << w.no;
        EXPECT_EQ(Money::fromVariant(l.value(2)), rs(w.rate1)) << w.no;
    }
    EXPECT_FALSE(l.next());
    EXPECT_EQ(getMaxInvoiceLine(inv.InvoiceNo), 5);
    EXPECT_EQ(Money::fromVariant(one("SELECT TotalAmount FROM LABInvoice")), rs("850.50"));
    EXPECT_EQ(one("SELECT Createdby FROM LABInvoice").toString(), "3");
}

TEST_F(InvoiceRecordsTest, DeleteIsRefusedWhileOtherRecordsReferToTheInvoice) {
    const struct {
        const char* what;
        const char* refer;
    } refs[] = {
        {"a result entry",
         "INSERT INTO lab_ResultEntry (CompanyCode, Yearcode, RefLabInvoiceYearCode, EntryNo, InvoiceNo, Activeflag) "
         "VALUES (1, 24, 24, 1, %1, 1)"},
        {"a line with its result", "UPDATE labInvoiceDtl SET IsResultEntered = 1 WHERE InvoiceNo = %1"},
        {"a due receipt",
         "INSERT INTO LABDUEENTY (CompanyCode, Yearcode, RefLabInvoiceYearCode, EntryNo, InvoiceNo) "
         "VALUES (1, 24, 24, 1, %1)"},
    };
    // Each reference gets an invoice of its own, whose number fills %1. A refusal comes back in
    // the result's refused text, not as an exception, and the three lines must still be there.
    for (const auto& r : refs) {
        Invoice inv = invoice();
        saveNewInvoice(inv);
        db().exec(QString::fromLatin1(r.refer).arg(inv.InvoiceNo));
        const InvoiceDelete refused = deleteInvoice(inv.InvoiceNo);
        EXPECT_EQ(refused.refused, integrityMessage()) << r.what;
        EXPECT_EQ(one("SELECT COUNT(*) FROM labInvoiceDtl WHERE InvoiceNo = ?", {inv.InvoiceNo}).toInt(), 3) << r.what;
    }

    Invoice free = invoice();
    saveNewInvoice(free);
    const InvoiceDelete done = deleteInvoice(free.InvoiceNo);
    EXPECT_TRUE(done.refused.isEmpty());
    EXPECT_EQ(done.linesRemoved, 3);
    EXPECT_EQ(one("SELECT COUNT(*) FROM LABInvoice WHERE InvoiceNo = ?", {free.InvoiceNo}).toInt(), 0);
    EXPECT_EQ(deleteInvoice(free.InvoiceNo).linesRemoved, 0);
}

TEST_F(InvoiceRecordsTest, ThePrintQueryGivesTheLinesInForceInLineOrder) {
    registerInvoiceQueries();
    Invoice inv = invoice();
    saveNewInvoice(inv);
    Invoice edit = *loadInvoice(inv.InvoiceNo);
    edit.lines[0].Active = false;
    updateInvoice(edit);
    Invoice other = invoice();
    saveNewInvoice(other);
    QSqlQuery rows = report::NamedQueries::run(
        db(), QStringLiteral("vw_Invoice_Rpt"),
        {{QStringLiteral("@Companycode"), 1}, {QStringLiteral("@Yearcode"), 24}, {QStringLiteral("@InvoiceNo"), QString::number(inv.InvoiceNo)}});
    QStringList tests;
    while (rows.next()) {
        tests << rows.value("TestName").toString();
        EXPECT_EQ(rows.value("InvoiceNo").toInt(), inv.InvoiceNo);
        EXPECT_EQ(Money::fromVariant(rows.value("TotalAmount")), rs("500"));
    }
    EXPECT_EQ(tests, (QStringList{"Urea", "TSH"}));
}

// Two counters save invoices with new patients at once, each on its own connection in its
// own process: the numbers follow one another and every patient has a code of its own.
TEST_F(InvoiceRecordsTest, TwoCountersSavingAtOnceTakeConsecutiveNumbersAndDistinctPatients) {
    TERVIAN_REQUIRE_ENGINE();
    constexpr int perCounter = 20;
    db().exec("INSERT INTO Lab_Serialkey (Yearcode, Formid, Currentvalue) VALUES (24, 101, 0)");
    // The child processes reach this test's database through the configuration written here, which
    // InvoiceCounter reads with Get_IniValue. The environment variable carries the number of saves
    // and also switches that test on; without it, the test skips itself.
    database().writeDbConfig();
    std::vector<std::unique_ptr<QProcess>> counters;
    for (int i = 0; i < 2; ++i) {
        auto counter = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("TERVIAN_INVOICE_COUNTER", QString::number(perCounter));
        counter->setProcessEnvironment(env);
        counter->setProcessChannelMode(QProcess::ForwardedChannels);
        counter->start(QCoreApplication::applicationFilePath(), {"--gtest_filter=InvoiceCounter.*"});
        ASSERT_TRUE(counter->waitForStarted());
        counters.push_back(std::move(counter));
    }
    // Waiting starts only after both have been started, so that their saves can overlap. A failed
    // save inside a child shows as a non-zero exit code.
    for (auto& counter : counters) {
        ASSERT_TRUE(counter->waitForFinished(120000));
        EXPECT_EQ(counter->exitCode(), 0);
    }
    // 40 rows with distinct numbers between 1 and 40 leave no gap, and the counter ends at 40.
    // Each invoice has 3 lines, which makes 120. Distinct PatientIDs matter because both counters
    // use the same patient names.
    constexpr int all = 2 * perCounter;
    EXPECT_EQ(count("SELECT COUNT(*) FROM LABInvoice"), all);
    EXPECT_EQ(count("SELECT MIN(InvoiceNo) FROM LABInvoice"), 1);
    EXPECT_EQ(count("SELECT MAX(InvoiceNo) FROM LABInvoice"), all) << "no number skipped or taken twice";
    EXPECT_EQ(count("SELECT COUNT(DISTINCT PatientID) FROM LABInvoice"), all);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Gen_Patient"), all);
    EXPECT_EQ(count("SELECT COUNT(*) FROM LABInvoice h WHERE NOT EXISTS (SELECT 1 FROM Gen_Patient p "
                    "WHERE p.Patientcode = h.PatientID)"),
              0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM labInvoiceDtl"), 3 * all);
    EXPECT_EQ(count("SELECT Currentvalue FROM Lab_Serialkey WHERE Yearcode = 24 AND Formid = 101"), all);
}

// Used to take the series' row first and then queue for the patient table behind the
// registration counters, holding the row all the while: every other laboratory counter
// queued behind it. Now the patient table's lock is asked for first, with the number, so
// the row is free while the save waits for the lock.
TEST_F(InvoiceRecordsTest, ANewPatientsInvoiceHoldsNoSeriesRowWhileItWaitsForThePatientTable) {
    if (db().engine() != db::Engine::Postgres)
        GTEST_SKIP() << "SQLite takes one writer at a time";
    db().exec("INSERT INTO Lab_Serialkey (Yearcode, Formid, Currentvalue) VALUES (24, 101, 0)");
    // The other desk holds Gen_Patient while this save waits for it, and then tries the series'
    // row. FOR UPDATE NOWAIT fails at once, instead of waiting, if another transaction has that
    // row locked, and the failure comes back as text from finish().
    tervian::testing::OtherDesk registration(
        database(), {QStringLiteral("Gen_Patient")}, [](db::Database&) {}, 400, [](db::Database& d) {
            // The invoice below waits for this desk's lock meanwhile.
            d.exec(QStringLiteral("SELECT Currentvalue FROM Lab_Serialkey WHERE Yearcode = 24 AND Formid = 101 "
                                  "FOR UPDATE NOWAIT"));
        });
    Invoice inv = invoice();
    inv.SavePatient = true;
    saveNewInvoice(inv);
    EXPECT_EQ(registration.finish(), "") << "the series' row was held while the invoice waited";
    EXPECT_EQ(inv.InvoiceNo, 1);
    EXPECT_EQ(one("SELECT COUNT(*) FROM Gen_Patient WHERE Patientcode = ?", {inv.PatientID}).toInt(), 1);
}

// Used to save an in-patient's invoice, a change of it, a due receipt on it or the removal
// of either after the stay's final bill was made, at the same moment at another counter
// or before: the final bill never saw them. Each is now refused inside its save, under
// the stay's admission row that the final bill takes for its own save first.
TEST_F(InvoiceRecordsTest, AnInPatientsDocumentsAreRefusedOnceTheStaysFinalBillIsMadeThoughAtAnotherCounter) {
    TERVIAN_REQUIRE_ENGINE();
    const QString stay = QStringLiteral("3/2024-25");
    db().exec("INSERT INTO IP_Admission (CompanyCode, Yearcode, Admission_No, IPNo, PatientCode, AdmissionStatus, "
              "Ledgercode) VALUES (1, 2024, 3, ?, 12, 1, 90)",
              {stay});
    Invoice inv = invoice();
    inv.Patienttype = QStringLiteral("IP");
    inv.Ipno = stay;
    inv.payMode = QStringLiteral("Credit");
    saveNewInvoice(inv);  // 600 due
    // A receipt of 100 against the 600 leaves 500 on the bill. Its EntryNo and Yearcode, as left
    // by the save, name it in the removals further down.
    DueReceipt paid;
    paid.InvoiceNo = inv.InvoiceNo;
    paid.RefLabInvoiceYearCode = 24;
    paid.DueAmount = rs("600");
    paid.Rcvdamount = rs("100");
    saveDueReceipt(paid);
    // What must not move: 1 invoice, 3 lines, 1 receipt, 500 due and 600 in total. They are read
    // as text so that one comparison covers them all.
    const auto figures = [&] {
        return QStringList{QString::number(count("SELECT COUNT(*) FROM LABInvoice")),
                           QString::number(count("SELECT COUNT(*) FROM labInvoiceDtl")),
                           QString::number(count("SELECT COUNT(*) FROM LABDUEENTY")),
                           Money::fromVariant(one("SELECT BillDue FROM LABInvoice")).toString(),
                           Money::fromVariant(one("SELECT TotalAmount FROM LABInvoice")).toString()};
    };
    const QStringList before = figures();
    // Empty text means nothing was refused, which fails the comparison with FinalBillMade. Only
    // SaveRefused is caught, so a database error cannot pass for a refusal.
    const auto refusal = [](const std::function<void()>& work) {
        try {
            work();
        } catch (const db::SaveRefused& refused) {
            return refused.text();
        }
        return QString();
    };
    // Saves, changes and receipts refuse by throwing, deleteInvoice by its result, and both are
    // brought to plain text here. Setting InvoiceNo or EntryNo to 0 makes the copy a new document
    // rather than a change of the stored one.
    const struct {
        const char* name;
        std::function<QString()> work;  // the refusal told
    } cases[] = {
        {"invoice saved", [&] { Invoice more = inv; more.InvoiceNo = 0; return refusal([&] { saveNewInvoice(more); }); }},
        {"invoice changed",
         [&] {
             std::optional<Invoice> changed = loadInvoice(inv.InvoiceNo);
             changed->lines.append(single(10, "100"));
             return refusal([&] { updateInvoice(*changed); });
         }},
        {"invoice deleted", [&] { return deleteInvoice(inv.InvoiceNo).refused; }},
        {"due received",
         [&] {
             DueReceipt more = paid;
             more.EntryNo = 0;
             more.DueAmount = rs("500");
             return refusal([&] { saveDueReceipt(more); });
         }},
        {"due removed", [&] { return refusal([&] { deleteDueReceipt(paid.EntryNo, paid.Yearcode); }); }},
    };
    const auto makeBill = [stay](db::Database& c) {
        c.exec("INSERT INTO IP_FinalBill (CompanyCode, Yearcode, Billno, IPno, Activeflag) VALUES (1, 2024, 1, ?, 1)",
               {stay});
    };
    for (const auto& c : cases) {
        if (tervian::testing::testEngine() == db::Engine::Postgres) {
            // The final bill's save at another counter: the stay's row for update, then the bill.
            tervian::testing::OtherDesk billing(database(), {}, [&](db::Database& d) {
                db::Transaction unit(d);
                unit.lockRows(QStringLiteral("IP_Admission"), QStringLiteral("IPNo = ?"), {stay},
                              db::Transaction::RowLock::Update);
                unit.commit();
                makeBill(d);
            });
            EXPECT_EQ(c.work(), accounts::StayAccounts::FinalBillMade) << c.name;
            EXPECT_EQ(billing.finish(), "") << c.name;
        } else {
            makeBill(db());
            EXPECT_EQ(c.work(), accounts::StayAccounts::FinalBillMade) << c.name;
        }
        EXPECT_EQ(figures(), before) << c.name;
        // The bill is taken away again so that the next case starts from a stay without one and
        // can insert the same Billno.
        db().exec("DELETE FROM IP_FinalBill");
    }
    // The stay's documents go on while it has no live bill, and an out-patient's always.
    db().exec("INSERT INTO IP_FinalBill (CompanyCode, Yearcode, Billno, IPno, Activeflag) VALUES (1, 2024, 1, ?, 0)",
              {stay});
    // A bill with Activeflag 0 does not close the stay, so the receipt can go. With the flag at 1,
    // an OP invoice is still saved although it names the same stay: the patient type decides, not
    // the Ipno.
    EXPECT_TRUE(deleteDueReceipt(paid.EntryNo, paid.Yearcode));
    db().exec("UPDATE IP_FinalBill SET Activeflag = 1");
    Invoice other = invoice();
    other.Patienttype = QStringLiteral("OP");
    other.Ipno = stay;
    saveNewInvoice(other);
    EXPECT_EQ(count("SELECT COUNT(*) FROM LABInvoice"), 2);
}

// One counter of the test above; runs only when started by it.
TEST(InvoiceCounter, SavesInvoicesWithNewPatients) {
    const int invoices = qEnvironmentVariableIntValue("TERVIAN_INVOICE_COUNTER");
    if (invoices <= 0)
        GTEST_SKIP() << "started by TwoCountersSavingAtOnceTakeConsecutiveNumbersAndDistinctPatients";
    // No fixture runs here, so the sign-in is built by hand. The order matters: the configuration
    // is read into the context, the connection settings come from the context, and company 1 and
    // year 24 must be set before the first save, the year matching the counter row the starting
    // test made.
    runtime::resetLoginContext();
    runtime::Get_IniValue("dbconfig.ini");
    runtime::LoginContext& ctx = runtime::loginContext();
    ctx.DbConn = std::make_unique<db::Database>(runtime::connectionSettingsFromContext());
    ctx.DbConn->open();
    ctx.CompanyCode = 1;
    ctx.YearCode = 24;
    ctx.UserCode = 1;
    labContext().CreatedByText = "3";
    for (int i = 0; i < invoices; ++i) {
        Invoice inv;
        inv.InvoiceDate = QDate::currentDate();
        inv.InvoiceResultDate = QDate::currentDate();
        // Both counters use the same names, so only the code can keep their patients apart.
        inv.PatientName = QStringLiteral("PATIENT %1").arg(i);
        inv.PatientAGE = QStringLiteral("40");
        inv.PatientSex = QStringLiteral("Male");
        inv.DoctorName = QStringLiteral("DR RAO");
        inv.SavePatient = true;
        inv.lines = {single(10, "100"), single(11, "200"), single(14, "300")};
        saveNewInvoice(inv);
    }
    runtime::resetLoginContext();
}

// Used to raise the balance: an invoice with a percentage concession, opened after a due
// receipt and updated unchanged, stored concession 50, net 900 and BillDue 300 where the
// receipt had left 250; and 100 % of 507.50 came to 508 and was refused as a negative
// balance.
TEST_F(InvoiceRecordsTest, AnEditChangesTheBalanceOnlyByWhatItChanges) {
    TERVIAN_REQUIRE_ENGINE();
    // In the first case 10 % of 1000 is 100, so 900 net, and 500 received leaves 400. The receipt
    // takes 50 + 100, which brings the net to 850 and the balance to 250; the edit must leave
    // both. The last case expects 507.50 conceded in full: at a rounded 508 the net would be
    // -0.50.
    const struct {
        const char* name;
        const char* rate;
        double percent;
        const char* typedConcession;
        const char* received;
        const char* dueConcession;  // a due receipt: conceded, received
        const char* dueReceived;
        bool receiptWhileOpen;  // taken after the invoice was opened for the edit
        // stored after the edit: totalConcession, Rcvdamount, Netamount, BillDue
        const char *concession, *ownReceived, *net, *billDue;
    } cases[] = {
        {"percentage, due receipt", "1000", 10, "0", "500", "50", "100", false, "100", "500", "850", "250"},
        {"typed concession", "1000", 0, "100", "100", "50", "500", false, "100", "100", "850", "250"},
        {"receipt while open", "1000", 10, "0", "500", "50", "100", true, "100", "500", "850", "250"},
        {"all conceded", "507.50", 100, "0", "0", "0", "0", false, "507.50", "0", "0", "0"},
    };
    for (const auto& c : cases) {
        db().exec("UPDATE LAB_TestMaster SET Rate1 = ? WHERE TestCode = 10", {rs(c.rate).toVariant()});
        Invoice inv = invoice();
        inv.lines = {single(10, c.rate)};
        inv.Concession = Money::fromDouble(c.percent);
        inv.totalConcession = rs(c.typedConcession);
        inv.Rcvdamount = rs(c.received);
        computeAmounts(inv);
        ASSERT_EQ(checkInvoice(inv).message, "") << c.name;
        saveNewInvoice(inv);
        // The balance is read from the stored row at the moment of the call, so the same steps
        // serve before the invoice is loaded and while it is open. A case with neither concession
        // nor payment takes no receipt. balanceAfter needs the two amounts, so it comes after
        // them.
        const auto takeReceipt = [&] {
            if (rs(c.dueConcession).isZero() && rs(c.dueReceived).isZero())
                return;
            DueReceipt receipt;
            receipt.InvoiceNo = inv.InvoiceNo;
            receipt.RefLabInvoiceYearCode = 24;
            receipt.InvoiceDate = inv.InvoiceDate;
            receipt.EntryDate = QDate::currentDate();
            receipt.DueAmount = Money::fromVariant(one("SELECT BillDue FROM LABInvoice WHERE InvoiceNo = ?",
                                                       {inv.InvoiceNo}));
            receipt.totalConcession = rs(c.dueConcession);
            receipt.Rcvdamount = rs(c.dueReceived);
            receipt.BillDue = balanceAfter(receipt);
            saveDueReceipt(receipt);
        };
        if (!c.receiptWhileOpen)
            takeReceipt();
        Invoice shown = *loadInvoice(inv.InvoiceNo);
        const Money balanceBefore = shown.DueAmount;
        // Worked out from the percentage alone, the first case would show 100 conceded, forget the
        // receipt's 50 and come to a balance of 300 instead of 250.
        computeAmounts(shown);  // what the form shows as it opens the invoice
        if (!c.receiptWhileOpen) {
            EXPECT_EQ(shown.DueAmount, balanceBefore) << c.name << ": opening shows the balance it has";
        }
        // The open copy still shows 400 due. The update has to take the receipt's 50 and 100 from
        // the row, or it would write the balance back to 400.
        if (c.receiptWhileOpen)
            takeReceipt();
        updateInvoice(shown);
        QSqlQuery h = db().exec("SELECT totalConcession, Rcvdamount, Netamount, BillDue, DueAmount, ChequeAmt "
                                "FROM LABInvoice WHERE InvoiceNo = ?",
                                {inv.InvoiceNo});
        ASSERT_TRUE(h.next()) << c.name;
        EXPECT_EQ(Money::fromVariant(h.value(0)), rs(c.concession)) << c.name;
        EXPECT_EQ(Money::fromVariant(h.value(1)), rs(c.ownReceived)) << c.name;
        EXPECT_EQ(Money::fromVariant(h.value(2)), rs(c.net)) << c.name;
        EXPECT_EQ(Money::fromVariant(h.value(3)), rs(c.billDue)) << c.name;
        EXPECT_EQ(Money::fromVariant(h.value(4)), rs(c.billDue)) << c.name;
        // ChequeAmt holds what came in altogether, 500 + 100 = 600 in the first case, while
        // Rcvdamount keeps the invoice's own 500.
        EXPECT_EQ(Money::fromVariant(h.value(5)), rs(c.ownReceived) + rs(c.dueReceived)) << c.name;
        const Invoice again = *loadInvoice(inv.InvoiceNo);
        EXPECT_EQ(again.DueAmount, rs(c.billDue)) << c.name;
        EXPECT_EQ(again.totalConcession, rs(c.concession) + rs(c.dueConcession)) << c.name;
    }
}

// Random invoices (single tests and profiles, concessions by percentage or amount, other
// charges, what is received), due receipts against them and edits of them: the stored
// total is that of the stored lines, the stored figures are those the window works out
// and shows, and the balance after every step is what stays owed.
TEST_F(InvoiceRecordsTest, RandomInvoicesDuesAndEditsKeepTheirFigures) {
    TERVIAN_REQUIRE_ENGINE();
    constexpr int Cases = 2000;
    // A fixed seed gives the same invoices at each run with the same standard library, so a
    // failing n can be run again.
    std::mt19937 random(4511);
    const auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    const auto paise = [&](int high) { return Money::fromPaise(pick(0, high)); };
    qint32 nextTest = 1000;
    const auto randomLine = [&] {
        // About one line in four belongs to a profile. Both profiles have 150.50 in the catalogue,
        // so the rate holds for either number. The same profile may come up more than once in an
        // invoice and must still count once.
        if (pick(0, 3) == 0)
            return ofProfile(pick(0, 1) == 0 ? 12 : 13, pick(1, 2), "150.50");
        // A test of its own, which the catalogue holds at the line's rate.
        const Money rate = paise(200000);
        const qint32 code = nextTest++;
        db().exec("INSERT INTO LAB_TestMaster (TestCode, TestName, Rate1, Rate2, DeptNo, SampleNo, Activeflag) "
                  "VALUES (?, ?, ?, 0, 1, 1, 1)",
                  {code, QStringLiteral("TEST %1").arg(code), rate.toVariant()});
        return single(code, rate.toString().toLatin1().constData());
    };
    const auto header = [&](qint32 number, const char* column) {
        return Money::fromVariant(one(QString("SELECT %1 FROM LABInvoice WHERE InvoiceNo = ?").arg(column), {number}));
    };
    // The stored row against the figures shown, and the relations of its columns.
    const auto expectStored = [&](const Invoice& shown, int n) {
        const qint32 no = shown.InvoiceNo;
        // Amount is 0 on a profile's lines, so this sum covers single tests only; the profiles are
        // added by one Rate1 for each ProfileNo. COALESCE makes an invoice without one or the
        // other sum to 0 instead of NULL.
        const Money lines = Money::fromVariant(one(
            "SELECT COALESCE(SUM(Amount), 0) FROM labInvoiceDtl WHERE InvoiceNo = ? AND Activeflag = 1", {no}));
        const Money profiles = Money::fromVariant(
            one("SELECT COALESCE(SUM(r), 0) FROM (SELECT MIN(Rate1) AS r FROM labInvoiceDtl WHERE InvoiceNo = ? AND "
                "Activeflag = 1 AND ProfileNo > 0 GROUP BY ProfileNo) p",
                {no}));
        EXPECT_EQ(header(no, "TotalAmount"), lines + profiles) << n;
        EXPECT_EQ(header(no, "TotalAmount"), shown.TotalAmount) << n;
        // The row keeps the invoice's own concession and receipts apart from those of the due
        // collection, and the shown figure is the sum of both. The net takes off both concessions,
        // and the balance both receipts.
        EXPECT_EQ(header(no, "totalConcession") + header(no, "dueconcession"), shown.totalConcession) << n;
        EXPECT_EQ(header(no, "Rcvdamount") + header(no, "duepayment"), shown.Rcvdamount) << n;
        EXPECT_EQ(header(no, "Netamount"), shown.Netamount) << n;
        EXPECT_EQ(header(no, "BillDue"), shown.DueAmount) << n;
        EXPECT_EQ(header(no, "Netamount"), header(no, "TotalAmount") - header(no, "totalConcession") -
                                               header(no, "dueconcession") + header(no, "OtherCharge"))
            << n;
        EXPECT_EQ(header(no, "BillDue"), header(no, "Netamount") - header(no, "Rcvdamount") - header(no, "duepayment"))
            << n;
        EXPECT_GE(header(no, "BillDue"), Money()) << n;
    };
    // What the window shows for an invoice opened again.
    const auto opened = [&](qint32 number) {
        Invoice inv = *loadInvoice(number);
        const Money balance = inv.DueAmount;
        computeAmounts(inv);
        EXPECT_EQ(inv.DueAmount, balance) << "opening shows the balance the invoice has";
        return inv;
    };

    for (int n = 0; n < Cases && !HasFailure(); ++n) {
        Invoice inv = invoice();
        inv.lines.clear();
        for (int i = pick(1, 4); i > 0; --i)
            inv.lines.append(randomLine());
        inv.OtherCharge = pick(0, 3) == 0 ? paise(5000) : Money();
        // The total has to be known first, because a typed concession is drawn from 0 up to it.
        // Then the net must be worked out again, because the amount received is drawn from 0 up to
        // it. In this way no invoice starts with a negative balance.
        computeAmounts(inv);
        if (pick(0, 1) == 0)
            inv.Concession = Money::fromPaise(pick(0, 10000));
        else
            inv.totalConcession = paise(int(inv.TotalAmount.paise()));
        computeAmounts(inv);
        inv.Rcvdamount = inv.Netamount > Money() ? paise(int(inv.Netamount.paise())) : Money();
        computeAmounts(inv);
        ASSERT_EQ(checkInvoice(inv).message, "") << n;
        saveNewInvoice(inv);
        expectStored(inv, n);

        for (int receipts = pick(0, 2); receipts > 0 && header(inv.InvoiceNo, "BillDue") > Money(); --receipts) {
            DueReceipt receipt;
            receipt.InvoiceNo = inv.InvoiceNo;
            receipt.RefLabInvoiceYearCode = 24;
            receipt.InvoiceDate = inv.InvoiceDate;
            receipt.EntryDate = QDate::currentDate();
            receipt.DueAmount = header(inv.InvoiceNo, "BillDue");
            // About one receipt in three may concede something, at most a third of the balance,
            // and the payment is drawn from what remains. With 9.00 due, a concession of 3.00
            // leaves at most 6.00 to receive. If both come out 0, the whole balance is paid, so no
            // empty receipt is saved.
            receipt.totalConcession = pick(0, 2) == 0 ? paise(int(receipt.DueAmount.paise()) / 3) : Money();
            receipt.Rcvdamount = paise(int((receipt.DueAmount - receipt.totalConcession).paise()));
            if (receipt.Rcvdamount.isZero() && receipt.totalConcession.isZero())
                receipt.Rcvdamount = receipt.DueAmount;
            receipt.BillDue = balanceAfter(receipt);
            saveDueReceipt(receipt);
            expectStored(opened(inv.InvoiceNo), n);
        }
        if (pick(0, 1) == 0) {
            // An edit: a line removed or one added, and what is received now changed.
            Invoice edit = opened(inv.InvoiceNo);
            // A line is removed only when another stays, so the edit cannot run into the refusal
            // of an invoice without tests.
            if (pick(0, 1) == 0 && edit.lines.size() > 1)
                edit.lines[pick(0, int(edit.lines.size()) - 1)].Active = false;
            else
                edit.lines.append(randomLine());
            computeAmounts(edit);
            // Rcvdamount of an opened invoice includes what the due collection took. The dues stay
            // as the floor, and the rest is drawn from what the net leaves: net 500 and dues 200
            // give 200 to 500. If a removal brings the net below the dues, the balance turns
            // negative and the check refuses the edit.
            const Money dues = edit.duepayment;
            const Money room = edit.Netamount - dues;
            edit.Rcvdamount = dues + (room > Money() ? paise(int(room.paise())) : Money());
            computeAmounts(edit);
            if (!checkInvoice(edit).message.isEmpty())
                continue;  // an edit the window refuses changes nothing
            updateInvoice(edit);
            expectStored(edit, n);
            expectStored(opened(inv.InvoiceNo), n);
        }
    }
}
