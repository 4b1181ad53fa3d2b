#pragma once

#include <QSet>
#include <QString>
#include <QVariantList>
#include <functional>
#include <stdexcept>
#include <vector>

namespace tervian::db {
class Database;
}

namespace tervian::admin {

// One statement of a clearing step; table, column and condition come from code only.
struct ClearingStatement {
    enum class Kind {
        Empty,     // every row, and the table's generated key starts again
        Delete,    // the rows the condition picks (every row without one)
        FreeBeds,  // every bed marked free, none removed
    };
    Kind kind = Kind::Delete;
    QString table;
    QString condition;  // with "?" for each value
    QVariantList values;
};

// One choice of the clearing form: its box, the text the progress label shows (empty:
// the label keeps its text) and its statements, lines before the headers they belong to.
struct ClearingStep {
    QString box;
    QString progress;
    std::vector<ClearingStatement> statements;
};

// Every step in run order. A table that another refers to is emptied after it.
const std::vector<ClearingStep>& clearingSteps();

// A clearing run that failed and was undone whole.
class ClearingFailed : public std::runtime_error {
public:
    ClearingFailed(QString step, QString reason, bool inWords = false);
    QString step() const { return step_; }
    QString reason() const { return reason_; }
    // True when the reason is the suite's own words for the fault (a full disk, a lost
    // connection, a row others refer to), not the engine's.
    bool inWords() const { return inWords_; }

private:
    QString step_;
    QString reason_;
    bool inWords_;
};

// Runs the steps whose boxes are ticked, in run order, as one transaction that takes
// every table it changes first, in the suite's lock order: any failure undoes the whole
// run and throws ClearingFailed naming the step. A table the schema does not have counts
// as empty. `progress` is told each step before it runs.
void clearData(db::Database& db, const QSet<QString>& tickedBoxes,
               const std::function<void(const ClearingStep&)>& progress = {});

}  // namespace tervian::admin
