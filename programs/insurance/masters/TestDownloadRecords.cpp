/*
 * Lists the laboratory tests a category has no rate for, and stores the rates given to them. Time
 * passes between the two steps and the listing takes no lock, so saveDownloadedRates() looks for
 * each test again under the table lock before inserting it. Both treat test code and category
 * together as the key.
 */
#include "programs/insurance/masters/TestDownloadRecords.h"

#include "platform/db/Transaction.h"
#include "runtime/LoginContext.h"
#include "runtime/MasterRows.h"
#include "runtime/Numbering.h"

#include <QDate>
#include <QSqlQuery>

namespace tervian::ins {

using runtime::dbConn;

// The category is part of the inner condition, so a test already priced for category 3 is still
// offered to category 5.
QList<DownloadedTest> testsNotPriced(qint32 category) {
    QSqlQuery tests = dbConn().exec(
        QStringLiteral("SELECT l.TestCode, l.TestName, l.Rate1 FROM LAB_TestMaster l WHERE NOT EXISTS "
                       "(SELECT 1 FROM Ins_TestMaster i WHERE i.Categorycode = ? AND i.Testcode = l.TestCode) "
                       "ORDER BY l.TestName, l.TestCode"),
        {category});
    QList<DownloadedTest> offered;
    while (tests.next()) {
        // A missing laboratory rate becomes zero with hasRate false, which keeps it distinct from
        // a stored rate of zero.
        const bool hasRate = !tests.value(2).isNull();
        offered.append({tests.value(0).toInt(), tests.value(1).isNull() ? QString() : tests.value(1).toString(),
                        hasRate ? db::Money::fromVariant(tests.value(2)) : db::Money(), hasRate});
    }
    return offered;
}

int saveDownloadedRates(qint32 category, const QList<DownloadedTest>& priced) {
    QList<DownloadedTest> rows;
    // Filtering comes first, so a list with nothing to store returns before a transaction or lock
    // is taken.
    for (const DownloadedTest& test : priced)
        if (!test.name.trimmed().isEmpty() && test.rate > db::Money())
            rows.append(test);
    if (rows.isEmpty())
        return 0;
    db::Database& db = dbConn();
    db::Transaction unit(db);
    // Taken before the existence checks: otherwise another station could insert the same test
    // between the check and the insert.
    unit.lockTable(QStringLiteral("Ins_TestMaster"));
    // The category is held to the commit; one removed meanwhile is told at its box.
    runtime::requireMasterRow(unit, QStringLiteral("Ins_CmpCategory"), QStringLiteral("Categorycode"), category,
                              QStringLiteral("cboCategory"));
    // User and day are read once, so all rows of one download carry the same stamp even if
    // midnight passes during the loop.
    const QVariant user = runtime::loginContext().UserCode;
    const QVariant today = QDate::currentDate();
    int stored = 0;
    for (const DownloadedTest& test : rows) {
        if (runtime::Record_Exists(
                QStringLiteral("SELECT Testcode FROM Ins_TestMaster WHERE Testcode = ? AND Categorycode = ?"),
                {test.code, category}))
            continue;
        db.exec(QStringLiteral("INSERT INTO Ins_TestMaster (Testcode, Testname, Testrate, Categorycode, Createdby, "
                               "Createddt) VALUES (?, ?, ?, ?, ?, ?)"),
                {test.code, test.name.trimmed(), test.rate.toVariant(), category, user, today});
        ++stored;
    }
    // All tests were priced meanwhile, so there is nothing to commit.
    if (stored == 0)
        return 0;
    unit.commit();
    return stored;
}

}  // namespace tervian::ins
