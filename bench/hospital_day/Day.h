#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <vector>

// One working day of a 500-bed hospital played through the records code from several
// counters at once: the plan each counter follows, the history it starts from, the
// counters themselves (suite or bare engine) and the checks of the books afterwards.
namespace tervian::bench::day {

// The operations timed, in the order of the table printed.
enum Op {
    NewRegistration,
    FollowUp,
    OPBillOp,
    LabInvoiceOp,
    ResultEntryOp,
    AdmissionOp,
    TransferOp,
    ChargeOp,
    ReceiptOp,
    FinalBillOp,
    CollectionOp,
    DueEntryOp,
    SaleOp,
    OpCount
};
const char* opName(int op);

// Which code saves the documents: the suite's records code or the bare engine doing the
// same statements straight on the driver.
enum class Side { Suite, Bare };

struct Options {
    int counters = 8;
    int registrations = 2000;  // a third of them follow-ups
    int opBills = 3000;
    int labInvoices = 1500;    // each followed by its result entry
    int admissions = 200;      // each followed by a bed transfer
    int charges = 1000;
    int receipts = 1000;
    int finalBills = 150;
    int sales = 1600;          // pharmacy bills, each of SaleLines drugs picked and held
    int seed = 40;
    int years = 5;             // full years of history before this one
    int historyPerDay = 100;   // visits a day in the history (bills and invoices follow it)
    int beds = 500;
    int occupied = 200;        // stays in force when the day opens
    int kills = 0;             // soak: kill -9 of a random counter this many times
    int killEveryMs = 1500;
    // Paced: each counter starts a step every this many milliseconds, as a clerk would,
    // only faster; a step started late is timed from when it was due. 0: every counter
    // saves as fast as the database lets it (the throughput).
    int paceMs = 0;
    // Days of each side, played in turn (suite, bare, bare, suite …) on fresh databases of
    // the same history; the figures pool every round's saves.
    int rounds = 2;
    int p95GoalMs = 25;  // paced on PostgreSQL: every operation's p95 under this
    // Paced on PostgreSQL, a day beyond the counters one server's cores carry within the
    // p95 goal: its operations' p95s are shown beside the figures, not judged; its verdict
    // is the whole day's p95 beside the bare engine's, and the books.
    bool p95Shown = false;
    // Paced on PostgreSQL: before the day, days of each side at this many counters, twice
    // as many, and so on up to the day's own, to find the most counters at which every
    // operation's p95 stays under the goal, the records code's beside the bare engine's.
    int kneeStep = 0;
    bool suiteOnly = false;
    // Every counter's first saves of the day made cold, without the rehearsal before it.
    bool cold = false;
    // The day is played on the cores it was pinned to (bench/run's pinned days): its
    // figures' names carry their number. Without it they do not, whatever cores the day
    // runs on (a run that is pinned whole plays its other days there too).
    bool pinned = false;
    // The server alone on the cores it was pinned to, the counters on others of the
    // machine (bench/run's server-pinned days): its figures' names carry the number of the
    // server's cores (".server4"), and no figure is given unless the server is this
    // machine's, pinned apart from the counters, with at least 4 cores left to them.
    bool serverPinned = false;
    // Where the time goes, printed beside the figures: the server's processor time and
    // the counters', the waits on locks sampled during the day, the statements that take
    // the server's time (PostgreSQL on this machine).
    bool accounting = false;

    static Options parse(const QStringList& args);
    QStringList toArguments() const;
    int patients() const;  // the earlier patients generated
};

// One step of a counter's list. `op` is the first operation of the step (an invoice
// brings its result entry, an admission its transfer, a final bill its collection and
// the entry of its due).
struct Task {
    Op op = NewRegistration;
    int index = 0;     // the operation's number over the whole day
    int patient = 0;   // follow-ups, bills and admissions: the patient
    int stay = 0;      // charges, receipts and final bills: the stay in force (0-based)
    int bedIn = 0;     // admissions: the bed taken, then the bed moved to
    int bedMoved = 0;
};

// The pharmacy's counter stock: drugs and their batches, each batch of the same units when
// the day opens; a sale's lines take one unit each from batches the plan spreads.
constexpr int SaleDrugs = 200;
constexpr int SaleBatches = 400;
constexpr int SaleBatchUnits = 40;
constexpr int SaleLines = 3;
inline int saleBatch(int sale, int line) { return 1 + (sale * SaleLines + line * 131) % SaleBatches; }
inline int saleDrug(int stockCode) { return 1 + (stockCode - 1) % SaleDrugs; }

// The fixed-seed plan: counter k's steps in the order it plays them.
std::vector<std::vector<Task>> plan(const Options& o);

// The stays in force that get their final bill today: the first `finalBills` of them.
// Charges and receipts go to the others, since a billed stay takes neither.
int billedStays(const Options& o);

// The financial year of today (April to March) and its first day.
int currentYear();
QDate yearStart(int year);

// Writes the masters and the years of history into the login's database; the numbers
// each series has reached go into `above` (series name -> largest number).
struct Series {
    QString name, table, column;
    bool perYear = true;
    // No number skipped. The vouchers are not: the pharmacy numbers its own over the whole
    // table, so a year's numbers jump to the table's largest at its first sale.
    bool gapless = true;
};
const QList<Series>& series();
void generateHistory(const Options& o);
// The history's statistics taken and its pages written out before the day opens: a day
// that began while the engine still wrote out five years of history, or planned on the
// figures of empty tables, would time the set-up instead of the day. Both sides get it.
void settleHistory();

// One counter process: connects through dbconfig.ini of TERVIAN_HOME, says "ready",
// waits for "go" (unless restarted after a kill), plays its steps from `from` and appends
// one line "<step> <op> <microseconds>" per saved operation to `log`. Paced, step s is
// due at go (or the restart) plus a phase of the counter's own plus (s - from) paces.
int runCounter(Side side, const Options& o, int counter, int from, bool restarted, const QString& log);

// The checks of the books after the day; true when all hold. `expected` is what the
// counters logged per operation, `slack` the steps a killed counter may have saved
// twice.
bool checkBooks(const Options& o, const std::vector<qint64>& above, const std::vector<int>& expected, int slack,
                const char* engine);
std::vector<qint64> seriesReached();

}  // namespace tervian::bench::day
