/*
 * Keeps pick lists in LAB_PickListDtl, one row per value, with the test code and property number
 * together naming a list. loadPickList gathers the rows back into one StoredPickList, and
 * savePickList writes a list whole by deleting the old rows and inserting the new ones in a single
 * transaction. pickListStored answers the existence question both for the save here and for the
 * entry window's own checks. A save that cannot go ahead throws db::SaveRefused with the name of
 * the control concerned.
 */
#include "programs/lab/vocabulary/PickListRecords.h"

#include "platform/db/Transaction.h"
#include "runtime/Conversions.h"
#include "runtime/LoginContext.h"
#include "runtime/MasterRows.h"
#include "runtime/Numbering.h"
#include "platform/db/SaveOutcome.h"
#include "shared/lab/LabRoutines.h"

#include <QDate>
#include <QSqlQuery>

namespace tervian::lab {

using runtime::dbConn;

std::optional<StoredPickList> loadPickList(qint32 testCode, qint16 propertyNo) {
    QSqlQuery rows = dbConn().exec(
        QStringLiteral("SELECT p.Testcode, t.TestName, p.PropertyNo, p.propertyName, p.inputtype, p.SubPropertyNo, "
                       "p.SubPropertyName, t.InputType FROM LAB_PickListDtl p JOIN LAB_TestMaster t ON t.TestCode = p.Testcode "
                       "WHERE p.Testcode = ? AND p.PropertyNo = ? AND p.Activeflag = 1 ORDER BY p.SubPropertyNo"),
        {testCode, propertyNo});
    // No first row means nothing to show: the list is absent, its rows are inactive, or the join
    // finds no test for it.
    if (!rows.next())
        return std::nullopt;
    StoredPickList stored;
    stored.list = {testCode, propertyNo, runtime::textOf(rows.value(3)), runtime::textOf(rows.value(4)), {}};
    stored.testName = runtime::textOf(rows.value(1));
    stored.testInputType = runtime::textOf(rows.value(7));
    // The first row is already fetched, so the loop reads before it advances; a plain while over
    // next() would lose the first value.
    do {
        stored.list.values << runtime::textOf(rows.value(6));
        stored.valueNumbers << rows.value(5).toInt();
    } while (rows.next());
    return stored;
}

// Looks at rows whatever their Activeflag, so a list that loadPickList does not find can still
// count as stored.
bool pickListStored(qint32 testCode, qint16 propertyNo) {
    return runtime::Record_Exists(QStringLiteral("SELECT Testcode FROM LAB_PickListDtl WHERE Testcode = ? AND PropertyNo = ?"),
                                  {testCode, propertyNo});
}

void savePickList(const PickList& list, bool replacing) {
    db::Database& db = dbConn();
    db::Transaction unit(db);
    // The lock comes before the existence check, so the answer still holds when the rows are
    // written.
    unit.lockTable(QStringLiteral("LAB_PickListDtl"));
    const bool stored = pickListStored(list.testCode, list.propertyNo);
    if (replacing && !stored)
        throw db::SaveRefused(QStringLiteral("Invalid Property code"), QStringLiteral("txtproperty"));
    if (list.testCode == 0)
        throw db::SaveRefused(QStringLiteral(" Test name should not be blank"), QStringLiteral("txtTestName"));
    // The test is held to the commit; one removed meanwhile is told at its box.
    runtime::requireMasterRow(unit, QStringLiteral("LAB_TestMaster"), QStringLiteral("TestCode"), list.testCode,
                              QStringLiteral("txtTestName"));
    bool anyValue = false;
    for (const QString& value : list.values)
        anyValue |= !value.trimmed().isEmpty();
    if (!anyValue)
        throw db::SaveRefused(QStringLiteral("Atleast One property required"), QStringLiteral("fpspicklist"));
    if (!replacing && stored)
        throw db::SaveRefused(QStringLiteral("PickList is already exists for this Property"), QStringLiteral("txtproperty"));
    if (replacing)
        db.exec(QStringLiteral("DELETE FROM LAB_PickListDtl WHERE Testcode = ? AND PropertyNo = ?"),
                {list.testCode, list.propertyNo});
    // Numbers follow the grid row, not the count of values: "A", blank, "B" are stored as 1 and 3.
    for (int row = 0; row < list.values.size(); ++row) {
        const QString& value = list.values[row];
        if (value.trimmed().isEmpty())
            continue;
        db.exec(QStringLiteral("INSERT INTO LAB_PickListDtl (Testcode, PropertyNo, propertyName, inputtype, SubPropertyNo, "
                               "SubPropertyName, Activeflag, createdby, createddate) VALUES (?, ?, ?, ?, ?, ?, 1, ?, ?)"),
                {list.testCode, list.propertyNo, list.propertyName, list.inputType, row + 1, value,
                 labContext().CreatedByText, QDate::currentDate()});
    }
    unit.commit();
}

void deletePickList(qint32 testCode, qint16 propertyNo) {
    dbConn().exec(QStringLiteral("DELETE FROM LAB_PickListDtl WHERE Testcode = ? AND PropertyNo = ?"), {testCode, propertyNo});
}

}  // namespace tervian::lab
