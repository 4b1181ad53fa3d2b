#pragma once

#include <QString>
#include <QList>
#include <QStringList>
#include <functional>

namespace tervian::bench {

// How a workstation takes its numbers.
enum class Numbering {
    Suite,  // the suite's way: its numbering inside the saving transaction
    Bare,   // the bare engine: one counter row, locked, read and moved on, in the same transaction
            // that writes the same document row as the suite
};

// One workstation process: connects through dbconfig.ini of TERVIAN_HOME as company 1
// of year 24, says "ready", waits for "go" on its input, runs the saves and exits (0 when
// all were saved).
int runAsWorkstation(const std::function<void()>& saves);

// A workstation numbering registrations (Gtr_Registration) the suite's or the bare way.
int runWorkstation(Numbering numbering, int documents);

// A bare workstation saving through the counter row with the given insert (its first
// value the year, every later one the number).
int runBareWorkstation(int documents, const QString& insert);

// The bare engine's counter row, set before each of its rounds to the largest number.
void createBareCounter();
void setBareCounter(qint64 value);

// One round of several workstations: documents a second, the numbers' duplicates and gaps.
struct Round {
    double perSecond = 0;
    qint64 duplicates = 0;
    qint64 missing = 0;
    bool failed = false;
};

// Starts the workstations (this program with the given arguments and the count of
// documents), lets them go together and times them until the last is done.
Round runWorkstations(const QStringList& arguments, int count, int documents);

// Duplicates and gaps among the numbers above `above`: the statement reads COUNT(*),
// COUNT(DISTINCT number) and MAX(number) of the numbers above its one bound value.
void checkNumbers(const QString& sql, qint64 above, qint64 expected, Round& out);

// The two sides of one engine and count of workstations: rounds taken in turn, each
// round the other side first, on one database; the medians of the rates, the numbers'
// faults of every round added up.
struct Comparison {
    double suite = 0;
    double bare = 0;
    qint64 duplicates = 0;
    qint64 missing = 0;
    bool failed = false;
    double ratio() const { return bare > 0 ? suite / bare : 0; }
};
Comparison alternateRounds(int rounds, const std::function<Round(Numbering)>& round);

// Prints the line of one comparison and its figures "<figure>.<engine>.w<N>.ratio" (the
// goal given), ".numbers" (no duplicate, no gap) and ".workstations" (none failed); true
// when all three hold.
bool reportComparison(const char* figure, const char* engine, int workstations, const Comparison& c, double goal);

// The options of a numbering benchmark: "--documents N --workstations 4,8 --years Y
// --per-day V --rounds R", over the benchmark's defaults.
struct NumberingOptions {
    int documents = 2000;  // a workstation's, over all the rounds of one side
    QList<int> workstations = {4, 8};
    int years = 5;
    int perDay = 300;
    int rounds = 3;
};
NumberingOptions parseNumberingOptions(const QStringList& args, NumberingOptions defaults);

// What one numbering benchmark numbers: the history it writes first, the statement of
// its largest number this year, its check of the numbers above a bound value (as
// checkNumbers reads it), and the argument naming the suite's side of its workers.
struct NumberedSeries {
    std::function<void(const NumberingOptions&)> generate;
    QString largest;
    QString check;
    QString suiteWorker;
};

// One engine and count of workstations: a fresh database with the series' history, the
// bare counter set past its largest number before each bare round, the rounds in turn,
// each round's new numbers checked.
Comparison measureNumbering(int workstations, const NumberingOptions& o, const NumberedSeries& series);

}  // namespace tervian::bench
