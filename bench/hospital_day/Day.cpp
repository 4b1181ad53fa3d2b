/*
 * Sets up a benchmark's working day on a database and checks the books after it. The options
 * become one shuffled task list per counter in plan, while generateHistory fills the tables with
 * masters, earlier years and the stays in force. These two share a numbering that must change
 * together: stay s, counted from 0, lies in bed s + 1 with the patient P - occupied + 1 + s. The
 * last numbers in use have to be read with seriesReached after the history is in and before the
 * day's first save, because checkBooks takes them as the point from which the day's numbers are
 * judged.
 */
#include "bench/hospital_day/Day.h"
#include "bench/BenchSupport.h"

#include "platform/db/Database.h"
#include "platform/db/Transaction.h"
#include "programs/ip/wards/StayRecords.h"
#include "runtime/LoginContext.h"
#include "runtime/StartUp.h"

#include <QSqlQuery>
#include <algorithm>
#include <cstdio>
#include <deque>
#include <random>

namespace tervian::bench::day {

using runtime::dbConn;

// The names stand in the order of the op constants, since the op itself is the index; a new op
// needs its name at the same place. A value below 0 or from OpCount upwards gives "?" instead of a
// read outside the table.
const char* opName(int op) {
    static const char* const names[OpCount] = {"registration, new patient", "registration, follow-up",
                                               "OP bill with voucher",      "laboratory invoice",
                                               "result entry",              "admission",
                                               "bed transfer",              "charge bill with voucher",
                                               "IP receipt with voucher",   "final bill with journal",
                                               "final bill collection",     "final bill due entry",
                                               "pharmacy sale with voucher"};
    return op >= 0 && op < OpCount ? names[op] : "?";
}

namespace {

// Ties an argument's name to the int member it fills. parse writes through the pointer to member
// and toArguments reads through it, so a new number option needs one row in the table and no other
// code in these two.
struct Flag {
    const char* name;
    int Options::*field;
};
const Flag flags[] = {{"--counters", &Options::counters},       {"--registrations", &Options::registrations},
                      {"--op-bills", &Options::opBills},        {"--lab-invoices", &Options::labInvoices},
                      {"--admissions", &Options::admissions},   {"--charges", &Options::charges},
                      {"--receipts", &Options::receipts},       {"--final-bills", &Options::finalBills},
                      {"--sales", &Options::sales},
                      {"--seed", &Options::seed},               {"--years", &Options::years},
                      {"--history-per-day", &Options::historyPerDay}, {"--beds", &Options::beds},
                      {"--occupied", &Options::occupied},       {"--kills", &Options::kills},
                      {"--kill-every", &Options::killEveryMs},  {"--pace-ms", &Options::paceMs},
                      {"--rounds", &Options::rounds},           {"--p95-goal-ms", &Options::p95GoalMs},
                      {"--knee-step", &Options::kneeStep}};

// The same for the bool options. Their argument takes no value: its presence sets the member to
// true, and no argument sets one back to false.
struct Switch {
    const char* name;
    bool Options::*field;
};
const Switch switches[] = {{"--suite-only", &Options::suiteOnly},
                           {"--cold", &Options::cold},
                           {"--pinned", &Options::pinned},
                           {"--server-pinned", &Options::serverPinned},
                           {"--accounting", &Options::accounting},
                           {"--p95-shown", &Options::p95Shown}};

}  // namespace

// Starts from the defaults of Options and skips the first argument, which by custom is the
// program's own name. Unknown arguments are passed over in silence, a repeated one counts with its
// last value, and a number flag at the very end without a value is ignored. Text that is no number
// becomes 0, as toInt returns on failure.
Options Options::parse(const QStringList& args) {
    Options o;
    for (int i = 1; i < args.size(); ++i) {
        for (const Switch& w : switches)
            if (args[i] == QLatin1String(w.name))
                o.*(w.field) = true;
        for (const Flag& f : flags)
            if (args[i] == QLatin1String(f.name) && i + 1 < args.size())
                o.*(f.field) = args[++i].toInt();
    }
    // The division below and the modulo in plan both use the counters, so fewer than one cannot be
    // let through.
    o.counters = std::max(1, o.counters);
    // The beds follow the counters: each counter's admissions and transfers take the
    // vacant beds dealt to it (one a counter in every `counters`), one bed for each of its
    // admissions and one more to move into.
    const int admissionsEach = (std::max(0, o.admissions) + o.counters - 1) / o.counters;
    // Only raises the beds; a larger number asked for stays. With 10 counters, 25 admissions and
    // 100 stays in force, a counter gets at most (25 + 9) / 10 = 3 admissions, so there must be
    // 100 + 10 * (3 + 1) = 140 beds.
    o.beds = std::max(o.beds, o.occupied + o.counters * (admissionsEach + 1));
    return o;
}

// Writes every number option, even one at its default, and the switches that are set. parse skips
// its first argument, so the list needs a program name in front before parse can read it back. The
// beds already raised by parse come through a second parse unchanged.
QStringList Options::toArguments() const {
    QStringList out;
    for (const Flag& f : flags)
        out << QString::fromLatin1(f.name) << QString::number(this->*(f.field));
    for (const Switch& w : switches)
        if (this->*(w.field))
            out << QString::fromLatin1(w.name);
    // No program name is put in here; the first entry is already a flag.
    return out;
}

// The sum also keeps the blocks of codes in plan apart: follow-ups count up from 1, while the
// admissions and the stays in force take the topmost codes. generateHistory creates exactly the
// codes 1 to this number, so both must take it from here.
int Options::patients() const {
    // Enough earlier patients for every follow-up and admission of the day, and those
    // of the years before.
    return std::max(20000, registrations + admissions + occupied + opBills);
}

// The business year runs from April to March and is named after the calendar year it starts in: a
// day in March 2030 gives 2029, one in April 2030 gives 2030.
int currentYear() {
    const QDate today = QDate::currentDate();
    return today.month() >= 4 ? today.year() : today.year() - 1;
}

// Must name the same first day as the month test in currentYear; otherwise the history's days
// would be filed under a year that the checks do not look at.
QDate yearStart(int year) { return QDate(year, 4, 1); }

// Tells how many stays, counted from the first, get a final bill; a negative option counts as 0.
// With 200 stays in force 199 bills pass and 200 throw, since charges and receipts need at least
// one stay without a bill. With no bills asked for, any number of stays passes, even 0.
int billedStays(const Options& o) {
    const int billed = std::max(0, o.finalBills);
    if (billed > 0 && billed >= o.occupied)
        throw std::runtime_error("the final bills need fewer than the stays in force, some left for charges and receipts");
    return billed;
}

// Patients: 1 .. P. Follow-ups take 1, 2, 3 …; bills any of the first half; the
// admissions of the day the block below the stays in force; the stays in force the
// last `occupied` codes.
std::vector<std::vector<Task>> plan(const Options& o) {
    // At least 1 when the options come from parse; the modulo below depends on it.
    const int n = o.counters;
    std::vector<std::vector<Task>> lists(n);
    const int P = o.patients();
    // Deals by the index within each kind of work, so every kind is spread evenly: with 4
    // counters, counter 1 gets the tasks 1, 5, 9 and so on of each kind. No two counters share a
    // task.
    const auto give = [&](const Task& t) { lists[t.index % n].push_back(t); };
    int followUps = 0;
    for (int i = 0; i < o.registrations; ++i) {
        Task t;
        t.index = i;
        // Every third registration is a follow-up: the indices 2, 5, 8 take the patients 1, 2, 3.
        // The others keep the op a new Task starts with and name no patient here.
        if (i % 3 == 2) {
            t.op = FollowUp;
            t.patient = ++followUps;
        }
        give(t);
    }
    // The large multiplier scatters neighbouring bills over the patients. With P = 20000 the bills
    // 0, 1 and 2 go to the patients 1, 7920 and 5839, and the modulo keeps them all within 1 to
    // 10000.
    for (int i = 0; i < o.opBills; ++i)
        give(Task{OPBillOp, i, 1 + (i * 7919) % (P / 2)});
    for (int i = 0; i < o.labInvoices; ++i)
        give(Task{LabInvoiceOp, i});
    // With P = 20000, 200 stays in force and 50 admissions, these are the patients 19751 to 19800.
    // The stays in force begin at 19801, so nobody is admitted who already lies in a bed.
    for (int i = 0; i < o.admissions; ++i)
        give(Task{AdmissionOp, i, P - o.occupied - o.admissions + 1 + i});
    // A stay with its final bill takes no more charges or receipts: the first stays are
    // billed, the others charged and paid into.
    const int billed = billedStays(o);
    // At least 1, because it is the divisor below and there may be no stays in force at all. With
    // 200 stays of which 40 are billed, 160 remain, and charge 6 goes to stay 40 + 186 % 160 = 66.
    const int open = std::max(1, o.occupied - billed);
    for (int i = 0; i < o.charges; ++i)
        give(Task{ChargeOp, i, 0, billed + (i * 31) % open});
    for (int i = 0; i < o.receipts; ++i)
        give(Task{ReceiptOp, i, 0, billed + (i * 17) % open});
    // Each of the first stays appears here exactly once; a second bill for the same stay would
    // break the check for one final bill per admission.
    for (int i = 0; i < billed; ++i)
        give(Task{FinalBillOp, i, 0, i});
    for (int i = 0; i < o.sales; ++i)
        give(Task{SaleOp, i});

    // The vacant beds (those after the stays in force) are dealt out to the counters, so
    // that a counter's admissions and transfers find their beds free.
    for (int k = 0; k < n; ++k) {
        // Each counter has its own generator, so its order depends on the seed and its own number
        // and not on how the other lists were shuffled. The same options give the same day again
        // with the same standard library. The factor keeps the generators of two neighbouring
        // seeds apart for up to 1009 counters.
        std::mt19937 random(static_cast<unsigned>(o.seed * 1009 + k));
        std::shuffle(lists[k].begin(), lists[k].end(), random);
        // The vacant beds in the order they will be used. With 10 stays in force, 16 beds and 2
        // counters, the first counter holds 11, 13, 15 and the second 12, 14, 16.
        std::deque<int> free;
        for (int bed = o.occupied + 1 + k; bed <= o.beds; bed += n)
            free.push_back(bed);
        // Runs after the shuffle because the beds have to follow the order in which the counter
        // will meet its admissions. Dealt before it, a task could name a bed that a later task was
        // meant to vacate.
        for (Task& t : lists[k]) {
            if (t.op != AdmissionOp)
                continue;
            // Each admission takes one bed for good and needs a second for the move. The beds
            // counted in parse leave two even for a counter's last admission; options with fewer
            // beds end here and not in the middle of the day.
            if (free.size() < 2)
                throw std::runtime_error("too few vacant beds for the admissions of a counter");
            // With the beds 11, 13, 15 the first admission enters 11 and moves to 13, and 11 goes
            // to the back. The second enters 15 and moves to 11. This holds only while a counter
            // works through its list in order and makes the move before a later admission needs
            // the bed left behind.
            t.bedIn = free.front();
            free.pop_front();
            t.bedMoved = free.front();
            free.pop_front();
            free.push_back(t.bedIn);
        }
    }
    return lists;
}

// The one list behind both seriesReached and checkBooks, which match their values by position. A
// false perYear means a numbering that runs on across the years, so no year is asked for. A false
// gapless, as for the vouchers, leaves out the search for missing numbers while duplicates still
// count.
const QList<Series>& series() {
    static const QList<Series> list = {
        {QStringLiteral("patient codes"), QStringLiteral("Gen_Patient"), QStringLiteral("Patientcode"), false},
        {QStringLiteral("ledger codes"), QStringLiteral("Acc_Ledger"), QStringLiteral("Ledgercode"), false},
        {QStringLiteral("visit numbers"), QStringLiteral("Gtr_Registration"), QStringLiteral("Billno")},
        {QStringLiteral("OP bill numbers"), QStringLiteral("OP_Billing"), QStringLiteral("Billno")},
        {QStringLiteral("voucher numbers"), QStringLiteral("Acc_Voucher"), QStringLiteral("VchNo"), true, false},
        {QStringLiteral("invoice numbers"), QStringLiteral("LABInvoice"), QStringLiteral("InvoiceNo")},
        {QStringLiteral("result entry numbers"), QStringLiteral("lab_ResultEntry"), QStringLiteral("EntryNo")},
        {QStringLiteral("admission numbers"), QStringLiteral("IP_Admission"), QStringLiteral("Admission_No")},
        {QStringLiteral("bed history numbers"), QStringLiteral("IP_BedTransfer"), QStringLiteral("Entryno")},
        {QStringLiteral("charge bill numbers"), QStringLiteral("IP_Charges"), QStringLiteral("Billno")},
        {QStringLiteral("receipt numbers"), QStringLiteral("IP_Receipt"), QStringLiteral("ReceiptNo")},
        {QStringLiteral("final bill numbers"), QStringLiteral("IP_FinalBill"), QStringLiteral("Billno")},
        {QStringLiteral("due entry numbers"), QStringLiteral("IP_FinalBillDueColl"), QStringLiteral("Entryno"), false},
        {QStringLiteral("pharmacy sale numbers"), QStringLiteral("Phtr_Sales"), QStringLiteral("SalesCode")},
    };
    return list;
}

// Reads the highest number of each series, 0 for a series without rows. A per-year series is read
// for the current year alone. The result goes to checkBooks as the numbers to start above, so it
// must be taken while no counter is saving yet.
std::vector<qint64> seriesReached() {
    std::vector<qint64> out;
    for (const Series& s : series()) {
        const QString where = s.perYear ? QStringLiteral(" WHERE Yearcode = ?") : QString();
        const QVariantList values = s.perYear ? QVariantList{currentYear()} : QVariantList{};
        // The table and column are put into the text, since a placeholder can stand only for a
        // value; the year is bound as one.
        out.push_back(dbConn().scalar(QStringLiteral("SELECT COALESCE(MAX(%1), 0) FROM %2%3").arg(s.column, s.table, where),
                                      values)
                          .toLongLong());
    }
    return out;
}

// To be called once generateHistory has committed, so that the day starts with fresh planner
// statistics and does not pay for writing out the history's pages. SQLite refuses a checkpoint
// inside an open write transaction.
void settleHistory() {
    db::Database& db = runtime::dbConn();
    db.exec(QStringLiteral("ANALYZE"));
    if (db.engine() == db::Engine::Sqlite) {
        // TRUNCATE copies the whole write-ahead log into the database file and cuts the log to
        // zero length, so the day's saves begin with an empty one.
        db.exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
        return;
    }
    // Only this step may fail without ending the run: it affects how fast the day goes, not what
    // is in the tables. An error from ANALYZE above still reaches the caller.
    try {
        db.exec(QStringLiteral("CHECKPOINT"));
    } catch (const std::exception& e) {
        // A server of someone else's may not let this login write its pages out.
        std::printf("the history's pages could not be written out before the day: %s\n", e.what());
    }
}

// Masters, earlier patients, and day by day the visits, bills with their vouchers,
// invoices and ended stays of the years before and of this year up to yesterday; then
// the stays in force, each in its bed with its ledger.
void generateHistory(const Options& o) {
    // Meant for tables that do not hold these rows yet, since the codes and numbers begin at 1 on
    // every run. The order matters: masters and patients first, then the years, then the stays in
    // force, which carry on the current year's admission and bed history numbers.
    db::Database& db = dbConn();
    runtime::Create_DefaultMasters();
    const int P = o.patients();
    {
        // One transaction for all the masters spares a commit for each statement. The block ends
        // it before the years open their own.
        db::Transaction unit(db);
        db.exec(QStringLiteral("INSERT INTO Gen_Title (Titlecode, Titledesc, IsDefault) VALUES (1, 'Mr.', 1)"));
        // The doctor and the department the counters' registrations pick.
        bench::seedDayMasters(db);
        db.exec(QStringLiteral("INSERT INTO Gen_Charges (Chargescode, ChargesDesc, ChargesType, Chargesnature, "
                               "ChargesAmount) VALUES (1, 'CONSULTATION', 'Fixed', 'Both', 300), "
                               "(2, 'NEBULISATION', 'Hourly', 'Both', 10.50), (3, 'ECG', 'Input', 'Both', 0)"));
        db.exec(QStringLiteral("INSERT INTO LAB_depart (DeptCode, DeptName, DeptType) VALUES (1, 'BIOCHEMISTRY', 1)"));
        db.exec(QStringLiteral("INSERT INTO LAB_SAMPLE (SampleCode, SampleName) VALUES (1, 'BLOOD')"));
        // The pharmacy's drugs and batches, and its series of bills in progress.
        db.exec(QStringLiteral("INSERT INTO Phma_Item (Itemcode, Itemname, Taxcode) WITH RECURSIVE n(i) AS (SELECT 1 "
                               "UNION ALL SELECT i + 1 FROM n WHERE i < ?) SELECT i, 'DRUG ' || CAST(i AS VARCHAR(10)), "
                               "NULL FROM n"),
                {SaleDrugs});
        // The recursive n counts from 1 to the bound value and each number becomes a row; its
        // first row comes even for a bound of 0. The batches go round the drugs: with 3 drugs, the
        // batches 1, 4 and 7 belong to drug 1. Every batch starts with SaleBatchUnits, the figure
        // from which checkBooks works out what was sold.
        db.exec(QStringLiteral("INSERT INTO Phtr_Stock (YearCode, Companycode, Itemcode, Batch, Qty, MRP, Expirydate) "
                               "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) SELECT 1, 1, "
                               "1 + (i - 1) % ?, 'B' || CAST(i AS VARCHAR(10)), ?, 12, ? FROM n"),
                {SaleBatches, SaleDrugs, SaleBatchUnits, QDate::currentDate().addYears(1)});
        // The history holds no pharmacy sales, so this series starts from 0.
        db.exec(QStringLiteral("INSERT INTO Phma_Serialkey (Yearcode, Formid, Currentvalue) VALUES (?, 101, 0)"),
                {currentYear()});
        // As many tests as the lines that checkBooks expects on each of the day's invoices.
        for (int t = 1; t <= 5; ++t)
            db.exec(QStringLiteral("INSERT INTO LAB_TestMaster (TestCode, TestName, Rate1, Rate2, DeptNo, SampleNo, "
                                   "Activeflag, InputType) VALUES (?, ?, 100, 100, 1, 1, 1, 'Only Numbers')"),
                    {t, QStringLiteral("TEST %1").arg(t)});
        // Fifty beds to a ward. The extra ward covers the remainder of the division: 120 beds need
        // 120 / 50 + 1 = 3 wards, and bed 101 lies in ward (101 - 1) / 50 + 1 = 3. With exactly
        // 100 beds the third ward stays empty.
        db.exec(QStringLiteral("INSERT INTO IP_Wardsetup (Wardcode, Wardname) "
                               "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                               "SELECT i, 'WARD ' || i FROM n"),
                {o.beds / 50 + 1});
        // All beds start vacant; the stays in force mark theirs at the end.
        db.exec(QStringLiteral("INSERT INTO IP_BedSetup (Bedcode, Bednumber, Wardcode, OccupiedStatus, Bed_Charge) "
                               "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                               "SELECT i, 'B' || i, (i - 1) / 50 + 1, 0, 500 FROM n"),
                {o.beds});
        // The codes run from 1 to P without a gap, because the visits, bills and invoices below
        // compute a patient with a modulo and do not look whether the code exists.
        db.exec(QStringLiteral("INSERT INTO Gen_Patient (Patientcode, Titlecode, Patientname, Age, Gender, Areacode, "
                               "Occupationcode, BloodGroupCode, Father_SpouseOccupation, Activeflag, IsCompany) "
                               "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                               "SELECT i, 1, 'EARLIER PATIENT ' || i, '40', 'MALE', 0, 0, 0, 0, 1, 0 FROM n"),
                {P});
        unit.commit();
    }

    const int thisYear = currentYear();
    const QDate today = QDate::currentDate();
    // At least one visit a day, since the recursive count gives one row even for 0 and the running
    // numbers would then fall behind the rows.
    const int perDay = std::max(1, o.historyPerDay);
    // These two live outside the loop because the stays in force go on counting from where the
    // current year ends.
    int admissionsOfYear = 0;
    int historyOfYear = 0;
    for (int year = thisYear - o.years; year <= thisYear; ++year) {
        db::Transaction unit(db);
        int visits = 0, bills = 0, invoices = 0;
        // Numbers start again at 1 each year, so all the counts are reset; after the last round
        // they hold the current year's figures.
        admissionsOfYear = 0;
        historyOfYear = 0;
        // The current year stops before today, which leaves today's date to the day itself:
        // checkBooks finds the day's rows by that date. On the first of April the current year
        // gets no history days at all.
        const QDate end = year == thisYear ? today : yearStart(year + 1);
        for (QDate day = yearStart(year); day < end; day = day.addDays(1)) {
            // The bill number runs on through the year while the day count starts at 1 each
            // morning, the rule checkBooks tests for today. With 200 visits a day, the second
            // day's first visit has number 201 and patient (200 + 1) % P + 1 = 202 for a P of
            // 20000.
            db.exec(QStringLiteral("INSERT INTO Gtr_Registration (Companycode, Yearcode, Billno, Patientcode, Regndate, "
                                   "RegnDayCount, Doctorcode, IsFollowup, Regnfees) "
                                   "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                                   "SELECT 1, ?, ? + i, (? + i) % ? + 1, ?, i, 1, i % 3, 50 FROM n"),
                    {perDay, year, visits, visits, P, day});
            visits += perDay;
            // Three bills for every two visits, rounded down: 5 visits give 7 bills, and a single
            // visit still gives 1.
            const int billsToday = perDay * 3 / 2;
            // Voucher and bill share the running number, so the bills below can name their voucher
            // without reading it back.
            db.exec(QStringLiteral("INSERT INTO Acc_Voucher (CompanyCode, Yearcode, VchNo, Vchdate, Vchtype, Narration, "
                                   "IssysPosted, Amount, Activeflag) "
                                   "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                                   "SELECT 1, ?, ? + i, ?, 'Receipt', 'OP Collection Entry', 1, 300, 1 FROM n"),
                    {billsToday, year, bills, day});
            db.exec(QStringLiteral("INSERT INTO Acc_Voucherdtl (Companycode, Yearcode, Vchno, Sno, Ledgercode, Linetype, "
                                   "Debit, Credit) "
                                   "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                                   "SELECT 1, ?, ? + (i + 1) / 2, 2 - i % 2, CASE WHEN i % 2 = 1 THEN 8 ELSE 13 END, "
                                   "CASE WHEN i % 2 = 1 THEN 'Dr.' ELSE 'Cr.' END, CASE WHEN i % 2 = 1 THEN 300 ELSE 0 "
                                   "END, CASE WHEN i % 2 = 1 THEN 0 ELSE 300 END FROM n"),
                    {2 * billsToday, year, bills});
            db.exec(QStringLiteral("INSERT INTO OP_Billing (CompanyCode, Yearcode, Billno, Billdate, Patientcode, "
                                   "Doctorcode, TotalAmt, NetAmount, AmountRecvd, Activeflag, Vchno) "
                                   "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                                   "SELECT 1, ?, ? + i, ?, (? + i) % ? + 1, 1, 300, 300, 300, 1, ? + i FROM n"),
                    {billsToday, year, bills, day, bills, P, bills});
            // A single line for each earlier bill. The check that wants three lines looks only at
            // bills dated today, so the history does not fall under it.
            db.exec(QStringLiteral("INSERT INTO OP_Billingdtl (Companycode, Yearcode, Billno, Billdate, Sno, Chargescode, "
                                   "Chargestype, Chargesamt, Nooftimes, LineAmount, MinAmount) "
                                   "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                                   "SELECT 1, ?, ? + i, ?, 1, 1, 'FIXED', 300, 1, 300, 0 FROM n"),
                    {billsToday, year, bills, day});
            bills += billsToday;
            // Never 0, as the recursive count would insert one row all the same. The total would
            // then stand still and the next day would use the same invoice number again.
            const int invoicesToday = std::max(1, perDay / 2);
            db.exec(QStringLiteral("INSERT INTO LABInvoice (CompanyCode, Yearcode, InvoiceNo, SortInvoiceNo, InvoiceDate, "
                                   "PatientID, PatientName, TotalAmount, Netamount, Rcvdamount, DueAmount, Activeflag) "
                                   "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                                   "SELECT 1, ?, ? + i, ? + i, ?, (? + i) % ? + 1, 'EARLIER PATIENT', 100, 100, 100, 0, "
                                   "1 FROM n"),
                    {invoicesToday, year, invoices, invoices, day, invoices, P});
            // The lines are marked as having their results entered, so no earlier invoice is left
            // waiting for one.
            db.exec(QStringLiteral("INSERT INTO labInvoiceDtl (CompanyCode, YearCode, InvoiceNo, Testcode, TestRate, "
                                   "Quantity, Amount, SampleNo, DeptNo, Activeflag, IsResultEntered, Invoice_line_no) "
                                   "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                                   "SELECT 1, ?, ? + i, 1, 100, 1, 100, 1, 1, 1, 1, 1 FROM n"),
                    {invoicesToday, year, invoices});
            invoices += invoicesToday;
            // Ended stays: a few a day, their beds long free.
            const int stays = std::max(1, perDay / 20);
            const QDateTime admitted(day, QTime(10, 0));
            for (int s = 0; s < stays; ++s) {
                // Raised before use, so a year's first stay has number 1.
                ++admissionsOfYear;
                const QString ipNo = ip::ipNumber(admissionsOfYear, year);
                // Ended stays draw their patients from the first half of the codes: with P = 20000
                // the first has patient 14, the second 27.
                const int patient = 1 + (admissionsOfYear * 13) % (P / 2);
                // A status of 0 marks the stay as ended, and it has no ledger of its own. The
                // checks for stays in force ask for status 1 and pass these by.
                db.exec(QStringLiteral("INSERT INTO IP_Admission (CompanyCode, Yearcode, Admission_No, DOA, IPNo, "
                                       "PatientCode, Doctorcode, BedCode, Remarks, Activeflag, IsCompany, InsCmpCode, "
                                       "AdmissionStatus, Ledgercode, DOD) VALUES (1, ?, ?, ?, ?, ?, 1, ?, '', 1, 0, 0, 0, "
                                       "0, ?)"),
                        {year, admissionsOfYear, admitted, ipNo, patient, 1 + s % o.beds, admitted.addDays(3)});
                // The row has an end date and an occupied status of 0, so it holds no bed,
                // although its bed number may be one that a stay in force takes below. The same IP
                // number links it to its admission.
                db.exec(QStringLiteral("INSERT INTO IP_BedTransfer (CompanyCode, Yearcode, Entryno, Entrydate, "
                                       "Patientcode, IPno, Tr_FromDate, Tr_ToDate, Bedcode, OccupiedStatus, "
                                       "AdmissionStatus, Remarks, Activeflag) VALUES (1, ?, ?, ?, ?, ?, ?, ?, ?, 0, 0, "
                                       "'', 1)"),
                        {year, ++historyOfYear, day, patient, ipNo, admitted, admitted.addDays(3), 1 + s % o.beds});
            }
        }
        // A commit for each year keeps a single transaction from growing with the number of years.
        unit.commit();
    }

    // The stays in force: beds 1 .. occupied, the last patient codes, each with its
    // ledger and its open bed row, admitted over the last weeks.
    db::Transaction unit(db);
    // Read once, before the loop adds ledgers of its own; the new codes follow the highest one
    // already there.
    const int ledgerBase = db.scalar(QStringLiteral("SELECT COALESCE(MAX(Ledgercode), 0) FROM Acc_Ledger")).toInt();
    for (int s = 0; s < o.occupied; ++s) {
        // Goes on from the ended stays of this year, so the admission numbers have neither a gap
        // nor a repeat.
        const int number = ++admissionsOfYear;
        const QString ipNo = ip::ipNumber(number, thisYear);
        // The same split of the codes as in plan, where the day's admissions end just below the
        // first of these patients.
        const int patient = P - o.occupied + 1 + s;
        const int bed = 1 + s;
        const int ledger = ledgerBase + 1 + s;
        // Spread over twenty days: stay 0 came yesterday, stay 19 twenty days ago, and stay 20
        // yesterday again. None is dated today, so none counts among the day's own.
        const QDateTime admitted(today.addDays(-1 - s % 20), QTime(9, 0));
        db.exec(QStringLiteral("INSERT INTO Acc_Ledger (Ledgercode, Ledgername, Remarks, Groupcode, OP_Type, OP_Balance, "
                               "Activeflag) VALUES (?, ?, '', 27, 'Dr.', 0, 1)"),
                {ledger, QStringLiteral("EARLIER PATIENT %1-%2").arg(patient).arg(ipNo)});
        db.exec(QStringLiteral("INSERT INTO IP_Admission (CompanyCode, Yearcode, Admission_No, DOA, IPNo, PatientCode, "
                               "Doctorcode, BedCode, Remarks, Activeflag, IsCompany, InsCmpCode, AdmissionStatus, "
                               "Ledgercode) VALUES (1, ?, ?, ?, ?, ?, 1, ?, 'IN FORCE', 1, 0, 0, 1, ?)"),
                {thisYear, number, admitted, ipNo, patient, bed, ledger});
        // No end date is given and the occupied status is 1: this is the open row that marks the
        // stay's present bed. checkBooks wants exactly one such row for each stay.
        db.exec(QStringLiteral("INSERT INTO IP_BedTransfer (CompanyCode, Yearcode, Entryno, Entrydate, Patientcode, "
                               "IPno, Tr_FromDate, Bedcode, OccupiedStatus, AdmissionStatus, Remarks, Activeflag) "
                               "VALUES (1, ?, ?, ?, ?, ?, ?, ?, 1, 1, '', 1)"),
                {thisYear, ++historyOfYear, admitted.date(), patient, ipNo, admitted, bed});
        // The bed itself must name the same patient as the open row. checkBooks compares the two
        // and counts each difference as a fault.
        db.exec(QStringLiteral("UPDATE IP_BedSetup SET OccupiedStatus = 1, Patientcode = ? WHERE Bedcode = ?"),
                {patient, bed});
    }
    // The laboratory counters stand where the year's numbers are.
    db.exec(QStringLiteral("INSERT INTO Lab_Serialkey (Yearcode, Formid, Currentvalue) VALUES (?, 101, (SELECT "
                           "COALESCE(MAX(InvoiceNo), 0) FROM LABInvoice WHERE Yearcode = ?)), (?, 107, 0)"),
            {thisYear, thisYear, thisYear});
    // The stays, their beds and the laboratory counters come into force together. The invoice
    // counter equals the year's highest invoice, a match checkBooks tests again after the day; the
    // counter beside it starts at 0, as the history has no result entries.
    unit.commit();
}

namespace {

// Prints one line for each check and gathers the verdict. A failed check does not stop the later
// ones, so one run shows everything that is wrong.
struct Checker {
    const char* engine;
    bool ok = true;
    // Anything but 0 fails, a negative difference too. The detail is printed only with a failure,
    // so callers may build it in any case.
    void report(const QString& what, qint64 faults, const QString& detail = {}) {
        // qPrintable points into a temporary string that lives to the end of the statement, so
        // these calls have to stay inside the printf.
        std::printf("%-10s check  %-58s %s%s\n", engine, qPrintable(what), faults == 0 ? "holds" : "FAILS",
                    faults == 0 ? "" : qPrintable(QStringLiteral(" (%1%2)").arg(faults).arg(
                                           detail.isEmpty() ? QString() : QStringLiteral(", ") + detail)));
        // Can only turn from true to false: a check that holds never covers up an earlier failure.
        ok = ok && faults == 0;
    }
    qint64 count(const QString& sql, const QVariantList& values = {}) {
        return dbConn().scalar(sql, values).toLongLong();
    }
};

}  // namespace

bool checkBooks(const Options& o, const std::vector<qint64>& above, const std::vector<int>& expected, int slack,
                const char* engine) {
    // To be run when the counters have stopped and on the same date as their work, because the
    // year and today are taken afresh here and select the day's rows. above comes from
    // seriesReached in the order of series(), expected holds the logged saves by op, and slack is
    // the number of saves that may have gone in without being logged.
    Checker c{engine};
    const int year = currentYear();
    const QDate today = QDate::currentDate();

    // Numbers: every number above those of the history exactly once, none skipped.
    qint64 duplicates = 0, missing = 0;
    QStringList faulty;
    for (int i = 0; i < series().size(); ++i) {
        const Series& s = series()[i];
        const QString yearTest = s.perYear ? QStringLiteral(" AND Yearcode = ?") : QString();
        // The values follow the order of the placeholders: first the number to start above, then
        // the year if the series has one.
        QVariantList values{above[i]};
        if (s.perYear)
            values << year;
        QSqlQuery q = dbConn().exec(QStringLiteral("SELECT COUNT(*), COUNT(DISTINCT %1), COALESCE(MAX(%1), 0) FROM %2 "
                                                   "WHERE %1 > ?%3")
                                        .arg(s.column, s.table, yearTest),
                                    values);
        q.next();
        const qint64 rows = q.value(0).toLongLong(), distinct = q.value(1).toLongLong();
        // For a series without new rows the maximum comes back as 0; taking the old number instead
        // makes the missing count 0 and not negative.
        const qint64 highest = std::max<qint64>(q.value(2).toLongLong(), above[i]);
        // If the history ended at 500 and the day left 501, 502, 502 and 504, there are 4 rows, 3
        // distinct numbers and a highest of 504: one duplicate, and 504 - 500 - 3 = 1 missing.
        const qint64 d = rows - distinct, m = s.gapless ? (highest - above[i]) - distinct : 0;
        if (d || m)
            faulty << QStringLiteral("%1: %2 twice, %3 missing").arg(s.name).arg(d).arg(m);
        duplicates += d;
        missing += m;
    }
    c.report(QStringLiteral("no number twice in any series"), duplicates, faulty.join(QStringLiteral("; ")));
    c.report(QStringLiteral("no number missing in any series"), missing);

    // Vouchers: each balances, and so does the day book.
    c.report(QStringLiteral("every voucher balanced (debits = credits)"),
             c.count(QStringLiteral("SELECT COUNT(*) FROM Acc_Voucher v LEFT JOIN (SELECT Companycode, Yearcode, Vchno, "
                                    "SUM(Debit) AS d, SUM(Credit) AS c FROM Acc_Voucherdtl GROUP BY Companycode, "
                                    "Yearcode, Vchno) s ON s.Companycode = v.CompanyCode AND s.Yearcode = v.Yearcode AND "
                                    "s.Vchno = v.VchNo WHERE s.d IS NULL OR s.d <> s.c")));
    // Also takes in lines whose voucher does not exist, which the check above cannot see because
    // it starts from the vouchers. A table without lines fails, since comparing two NULL sums is
    // not true.
    c.report(QStringLiteral("debits = credits in total"),
             c.count(QStringLiteral("SELECT CASE WHEN SUM(Debit) = SUM(Credit) THEN 0 ELSE 1 END FROM Acc_Voucherdtl")));

    // Beds.
    c.report(QStringLiteral("no bed held by two stays"),
             c.count(QStringLiteral("SELECT COUNT(*) FROM (SELECT Bedcode FROM IP_BedTransfer WHERE Activeflag = 1 AND "
                                    "OccupiedStatus = 1 GROUP BY Bedcode HAVING COUNT(*) > 1) x"))
                 + c.count(QStringLiteral("SELECT COUNT(*) FROM (SELECT IPno FROM IP_BedTransfer WHERE Activeflag = 1 "
                                          "AND OccupiedStatus = 1 GROUP BY IPno HAVING COUNT(*) > 1) x"))
                 + c.count(QStringLiteral("SELECT COUNT(*) FROM IP_BedTransfer t LEFT JOIN IP_BedSetup b ON b.Bedcode = "
                                          "t.Bedcode AND b.OccupiedStatus = 1 AND b.Patientcode = t.Patientcode WHERE "
                                          "t.Activeflag = 1 AND t.OccupiedStatus = 1 AND b.Bedcode IS NULL")));
    // Finds stays with no open bed row at all; those with more than one are already counted in the
    // check above.
    c.report(QStringLiteral("every stay in force in one bed"),
             c.count(QStringLiteral("SELECT COUNT(*) FROM IP_Admission a WHERE a.AdmissionStatus = 1 AND NOT EXISTS "
                                    "(SELECT 1 FROM IP_BedTransfer t WHERE t.IPno = a.IPNo AND t.Activeflag = 1 AND "
                                    "t.OccupiedStatus = 1)")));

    // Every visit with its patient, every line with its header.
    c.report(QStringLiteral("every visit with its patient"),
             c.count(QStringLiteral("SELECT COUNT(*) FROM Gtr_Registration r LEFT JOIN Gen_Patient p ON p.Patientcode = "
                                    "r.Patientcode WHERE p.Patientcode IS NULL")));
    // A line table, its header table and the condition joining them, with the aliases l and h that
    // the query below relies on.
    struct Lines {
        const char* lines;
        const char* header;
        const char* join;
    };
    const Lines orphans[] = {
        {"OP_Billingdtl l", "OP_Billing h", "h.CompanyCode = l.Companycode AND h.Yearcode = l.Yearcode AND h.Billno = l.Billno"},
        {"labInvoiceDtl l", "LABInvoice h", "h.CompanyCode = l.CompanyCode AND h.Yearcode = l.YearCode AND h.InvoiceNo = l.InvoiceNo"},
        {"lab_ResultEntryDtl l", "lab_ResultEntry h", "h.CompanyCode = l.Companycode AND h.Yearcode = l.Yearcode AND h.EntryNo = l.EntryNo"},
        {"IP_Chargesdtl l", "IP_Charges h", "h.CompanyCode = l.Companycode AND h.Yearcode = l.Yearcode AND h.Billno = l.Billno"},
        {"IP_FinalBilldtl l", "IP_FinalBill h", "h.CompanyCode = l.Companycode AND h.Yearcode = l.Yearcode AND h.Billno = l.Billno"},
        {"Acc_Voucherdtl l", "Acc_Voucher h", "h.CompanyCode = l.Companycode AND h.Yearcode = l.Yearcode AND h.VchNo = l.Vchno"},
    };
    qint64 orphanLines = 0;
    // The left join keeps lines without a match and leaves their header columns NULL. Yearcode is
    // part of each condition, so a NULL there means that no header was found. The history's lines
    // are tested as well.
    for (const Lines& l : orphans)
        orphanLines += c.count(QStringLiteral("SELECT COUNT(*) FROM %1 LEFT JOIN %2 ON %3 WHERE h.Yearcode IS NULL")
                                   .arg(QLatin1String(l.lines), QLatin1String(l.header), QLatin1String(l.join)));
    c.report(QStringLiteral("every line with its header"), orphanLines);

    // Whole documents: today's headers carry all their lines and their voucher.
    struct Whole {
        const char* header;
        const char* lines;
        const char* join;
        const char* dateColumn;
        int lineCount;
    };
    // The last figure is the number of lines that each of the day's documents is saved with. It
    // has to follow any change in what the counters enter.
    const Whole wholes[] = {
        {"OP_Billing h", "OP_Billingdtl l", "h.CompanyCode = l.Companycode AND h.Yearcode = l.Yearcode AND h.Billno = l.Billno", "h.Billdate", 3},
        {"LABInvoice h", "labInvoiceDtl l", "h.CompanyCode = l.CompanyCode AND h.Yearcode = l.YearCode AND h.InvoiceNo = l.InvoiceNo", "h.InvoiceDate", 5},
        {"lab_ResultEntry h", "lab_ResultEntryDtl l", "h.CompanyCode = l.Companycode AND h.Yearcode = l.Yearcode AND h.EntryNo = l.EntryNo", "h.EntryDate", 5},
        {"IP_Charges h", "IP_Chargesdtl l", "h.CompanyCode = l.Companycode AND h.Yearcode = l.Yearcode AND h.Billno = l.Billno", "h.Billdate", 2},
    };
    qint64 broken = 0;
    // Counts documents with too many lines as well as too few. Only today's are asked for, since
    // the history's bills and invoices have a single line.
    for (const Whole& w : wholes)
        broken += c.count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE h.Yearcode = ? AND %4 = ? AND (SELECT COUNT(*) "
                                         "FROM %2 WHERE %3) <> ?")
                              .arg(QLatin1String(w.header), QLatin1String(w.lines), QLatin1String(w.join),
                                   QLatin1String(w.dateColumn)),
                          {year, today, w.lineCount});
    for (const char* table : {"OP_Billing", "IP_Charges", "IP_Receipt"})
        broken += c.count(QStringLiteral("SELECT COUNT(*) FROM %1 h LEFT JOIN Acc_Voucher v ON v.CompanyCode = h.CompanyCode "
                                         "AND v.Yearcode = h.Yearcode AND v.VchNo = h.Vchno WHERE h.Yearcode = ? AND "
                                         "h.Createddt = ? AND v.VchNo IS NULL")
                              .arg(QLatin1String(table)),
                          {year, today});
    // Final bills: today's carry their lines and journal, a collected one its receipt
    // voucher, every due entry its voucher.
    broken += c.count(QStringLiteral("SELECT COUNT(*) FROM IP_FinalBill h WHERE h.Yearcode = ? AND h.Billdate = ? AND "
                                     "NOT EXISTS (SELECT 1 FROM IP_FinalBilldtl l WHERE l.Companycode = h.CompanyCode "
                                     "AND l.Yearcode = h.Yearcode AND l.Billno = h.Billno)"),
                      {year, today});
    // A voucher number that is NULL or 0 means nothing has been posted yet and is no fault. Once a
    // number is set, its voucher must exist.
    for (const char* column : {"Vchno1", "Vchno2"})
        broken += c.count(QStringLiteral("SELECT COUNT(*) FROM IP_FinalBill h LEFT JOIN Acc_Voucher v ON v.CompanyCode = "
                                         "h.CompanyCode AND v.Yearcode = h.Yearcode AND v.VchNo = h.%1 WHERE h.Yearcode = ? "
                                         "AND h.Createddt = ? AND COALESCE(h.%1, 0) > 0 AND v.VchNo IS NULL")
                              .arg(QLatin1String(column)),
                          {year, today});
    broken += c.count(QStringLiteral("SELECT COUNT(*) FROM IP_FinalBillDueColl h LEFT JOIN Acc_Voucher v ON v.CompanyCode "
                                     "= h.Companycode AND v.Yearcode = h.Yearcode AND v.VchNo = h.Vchno WHERE h.Yearcode "
                                     "= ? AND h.Createddt = ? AND v.VchNo IS NULL"),
                      {year, today});
    c.report(QStringLiteral("every document of the day whole (lines, voucher)"), broken);

    // The final bills: one per stay, their series and the due entries' without gaps,
    // each collection's figures adding up and its due entries within the due left.
    c.report(QStringLiteral("one final bill per admission"),
             c.count(QStringLiteral("SELECT COUNT(*) FROM (SELECT IPno FROM IP_FinalBill WHERE Activeflag = 1 GROUP BY "
                                    "IPno HAVING COUNT(*) > 1) x")));
    {
        // Looks at these two series again, this time from their lowest new number, so the detail
        // can show the range in use.
        qint64 faults = 0;
        QStringList which;
        for (int i = 0; i < series().size(); ++i) {
            const Series& s = series()[i];
            if (s.table != QLatin1String("IP_FinalBill") && s.table != QLatin1String("IP_FinalBillDueColl"))
                continue;
            const QString yearTest = s.perYear ? QStringLiteral(" AND Yearcode = ?") : QString();
            QVariantList values{above[i]};
            if (s.perYear)
                values << year;
            QSqlQuery q = dbConn().exec(QStringLiteral("SELECT COUNT(*), COUNT(DISTINCT %1), COALESCE(MAX(%1), 0), "
                                                       "COALESCE(MIN(%1), 0) FROM %2 WHERE %1 > ?%3")
                                            .arg(s.column, s.table, yearTest),
                                        values);
            q.next();
            const qint64 rows = q.value(0).toLongLong(), distinct = q.value(1).toLongLong();
            // For a start above 0 and the numbers 3, 4 and 6, the range 3 to 6 holds 4 numbers, of
            // which one is a gap, and the series began 2 too late. Without rows both figures must
            // be forced to 0, as the formulas would count a gap in an empty series.
            const qint64 gaps = rows == 0 ? 0 : (q.value(2).toLongLong() - q.value(3).toLongLong() + 1) - distinct;
            const qint64 late = rows == 0 ? 0 : q.value(3).toLongLong() - above[i] - 1;
            if (rows != distinct || gaps || late) {
                faults += (rows - distinct) + gaps + late;
                which << QStringLiteral("%1: %2 rows, %3 numbers from %4 to %5")
                             .arg(s.name)
                             .arg(rows)
                             .arg(distinct)
                             .arg(q.value(3).toLongLong())
                             .arg(q.value(2).toLongLong());
            }
        }
        c.report(QStringLiteral("final bill and due entry numbers without gaps"), faults, which.join(QStringLiteral("; ")));
    }
    // Only bills with a collection voucher are tested. A bill of 1000 with 600 already received
    // and a discount of 50 has a net of 350; if 300 is then paid, the due must be 50, and it may
    // never be negative.
    c.report(QStringLiteral("every collection's figures adding up"),
             c.count(QStringLiteral("SELECT COUNT(*) FROM IP_FinalBill WHERE Activeflag = 1 AND COALESCE(Vchno2, 0) > 0 AND "
                                    "(COALESCE(NetAmount, 0) <> COALESCE(BillAmount, 0) - COALESCE(ReceivedAmt, 0) - "
                                    "COALESCE(Discount, 0) OR COALESCE(DueAmount, 0) <> COALESCE(NetAmount, 0) - "
                                    "COALESCE(AmountReceived, 0) OR COALESCE(DueAmount, 0) < 0)")));
    // The due amount stays as the collection left it, and later payments are summed beside it.
    // With a due of 50, entries of 20 and 30 fit if the bill shows 50 received; 20 and 40 would
    // exceed it.
    c.report(QStringLiteral("every bill's due entries summed in it, within its due"),
             c.count(QStringLiteral("SELECT COUNT(*) FROM IP_FinalBill f WHERE f.Activeflag = 1 AND (COALESCE(f.DueReceived, "
                                    "0) > COALESCE(f.DueAmount, 0) OR COALESCE(f.DueReceived, 0) <> COALESCE((SELECT "
                                    "SUM(d.RecvAmount) FROM IP_FinalBillDueColl d WHERE d.Billno = f.Billno AND d.IPno = "
                                    "f.IPno AND d.ActiveFlag = 1), 0))")));

    // The day counters and the rows.
    QSqlQuery day = dbConn().exec(QStringLiteral("SELECT COUNT(*), COUNT(DISTINCT RegnDayCount), COALESCE(MAX(RegnDayCount), "
                                                 "0) FROM Gtr_Registration WHERE Companycode = 1 AND Yearcode = ? AND "
                                                 "Regndate = ?"),
                                  {year, today});
    day.next();
    const qint64 visits = day.value(0).toLongLong();
    // The counts are right only if they run from 1 to the number of visits. Five visits counted 1,
    // 2, 3, 5, 5 have a highest of 5 but only 4 distinct values, which gives one fault.
    c.report(QStringLiteral("the day's visit counter equal to the visits"),
             std::abs(visits - day.value(1).toLongLong()) + std::abs(visits - day.value(2).toLongLong()));
    // A counter behind the last invoice would hand out a used number, one ahead would leave a gap,
    // so either difference counts.
    const qint64 labCounter = c.count(QStringLiteral("SELECT Currentvalue FROM Lab_Serialkey WHERE Yearcode = ? AND "
                                                     "Formid = 101"),
                                      {year});
    c.report(QStringLiteral("the invoice counter equal to the last invoice"),
             std::abs(labCounter - c.count(QStringLiteral("SELECT MAX(InvoiceNo) FROM LABInvoice WHERE Yearcode = ?"), {year})));

    // The pharmacy: no batch below 0, the stock moved by exactly the bills' lines, every
    // bill with its lines and a balanced voucher, no hold left.
    c.report(QStringLiteral("no pharmacy batch below 0"), c.count(QStringLiteral("SELECT COUNT(*) FROM Phtr_Stock WHERE Qty < 0")));
    // Compares totals over all batches. It can take every sales line there is because the history
    // has none, and each batch began with the same number of units.
    c.report(QStringLiteral("the batches moved by the bills' lines"),
             std::abs(c.count(QStringLiteral("SELECT SUM(? - Qty) FROM Phtr_Stock"), {SaleBatchUnits}) -
                      c.count(QStringLiteral("SELECT COALESCE(SUM(Qty), 0) FROM Phtr_SalesDtl"))));
    // A voucher that has no lines gives a NULL sum here and is not counted; the check on balanced
    // vouchers above reports it.
    c.report(QStringLiteral("every pharmacy bill with its lines and balanced voucher"),
             c.count(QStringLiteral("SELECT COUNT(*) FROM Phtr_Sales h WHERE (SELECT COUNT(*) FROM Phtr_SalesDtl l WHERE "
                                    "l.Yearcode = h.Yearcode AND l.SalesCode = h.SalesCode) <> ? OR NOT EXISTS (SELECT 1 "
                                    "FROM Acc_Voucher v WHERE v.VchNo = h.Vchno AND v.Yearcode = h.Yearcode AND "
                                    "v.Vchtype = 'Sales') OR (SELECT SUM(d.Debit) - SUM(d.Credit) FROM Acc_Voucherdtl d "
                                    "WHERE d.Vchno = h.Vchno AND d.Yearcode = h.Yearcode) <> 0"),
                     {SaleLines}));
    // A counter killed between its holds and their release leaves its reservation's holds
    // until they lapse, as a program killed at the counter does; any other hold is a fault.
    if (slack)
        c.report(QStringLiteral("no pharmacy hold left but a killed counter's (one reservation a kill at most)"),
                 std::max<qint64>(0, c.count(QStringLiteral("SELECT COUNT(DISTINCT System) FROM tmp_stock")) - slack));
    else
        c.report(QStringLiteral("no pharmacy hold left"), c.count(QStringLiteral("SELECT COUNT(*) FROM tmp_stock")));

    // The ops whose saves together account for the rows of one query. Each query takes the year
    // and then the date.
    struct Rows {
        std::vector<int> ops;
        QString sql;
    };
    const QVariantList dayValues{year, today};
    // An admission and a transfer each write a bed row, so 10 admissions and 8 transfers must show
    // 18 of them. The collections are the final bills of the day that have their second voucher.
    const Rows rows[] = {
        {{NewRegistration, FollowUp}, QStringLiteral("SELECT COUNT(*) FROM Gtr_Registration WHERE Yearcode = ? AND Regndate = ?")},
        {{OPBillOp}, QStringLiteral("SELECT COUNT(*) FROM OP_Billing WHERE Yearcode = ? AND Billdate = ?")},
        {{LabInvoiceOp}, QStringLiteral("SELECT COUNT(*) FROM LABInvoice WHERE Yearcode = ? AND InvoiceDate = ?")},
        {{ResultEntryOp}, QStringLiteral("SELECT COUNT(*) FROM lab_ResultEntry WHERE Yearcode = ? AND EntryDate = ?")},
        {{AdmissionOp}, QStringLiteral("SELECT COUNT(*) FROM IP_Admission WHERE Yearcode = ? AND Createddt = ?")},
        {{AdmissionOp, TransferOp}, QStringLiteral("SELECT COUNT(*) FROM IP_BedTransfer WHERE Yearcode = ? AND Createddt = ?")},
        {{ChargeOp}, QStringLiteral("SELECT COUNT(*) FROM IP_Charges WHERE Yearcode = ? AND Billdate = ?")},
        {{ReceiptOp}, QStringLiteral("SELECT COUNT(*) FROM IP_Receipt WHERE Yearcode = ? AND Receiptdate = ?")},
        {{FinalBillOp}, QStringLiteral("SELECT COUNT(*) FROM IP_FinalBill WHERE Yearcode = ? AND Billdate = ?")},
        {{CollectionOp},
         QStringLiteral("SELECT COUNT(*) FROM IP_FinalBill WHERE Yearcode = ? AND Billdate = ? AND Vchno2 > 0")},
        {{DueEntryOp}, QStringLiteral("SELECT COUNT(*) FROM IP_FinalBillDueColl WHERE Yearcode = ? AND Entrydate = ?")},
        {{SaleOp}, QStringLiteral("SELECT COUNT(*) FROM Phtr_Sales WHERE Yearcode = ? AND Billdate >= ?")},
    };
    QStringList off;
    qint64 unequal = 0;
    for (const Rows& r : rows) {
        qint64 logged = 0;
        for (int op : r.ops)
            logged += expected[op];
        const qint64 found = c.count(r.sql, dayValues);
        // A save cut off by a kill may have been committed before it was logged, so more rows than
        // logged are allowed up to the slack, but never fewer. With 100 logged and a slack of 2,
        // 100 to 102 rows pass while 99 and 103 fail. Each kind of row is measured against the
        // full slack.
        if (found < logged || found > logged + slack) {
            ++unequal;
            // A query with two ops is named after its last one, so the bed rows appear under the
            // transfer.
            off << QStringLiteral("%1: %2 rows, %3 saved").arg(QLatin1String(opName(r.ops.back()))).arg(found).arg(logged);
        }
    }
    c.report(slack ? QStringLiteral("the day's rows equal to the saves (a killed save at most once more)")
                   : QStringLiteral("the day's rows equal to the saves"),
             unequal, off.join(QStringLiteral("; ")));
    (void)o;
    // Output that goes to a file or a pipe is buffered; flushing here puts the verdicts out before
    // anything the caller does next.
    std::fflush(stdout);
    return c.ok;
}

}  // namespace tervian::bench::day
