/*
 * Reads and writes the properties of a test and the tests of a profile, both as whole lists: a
 * save deletes the stored rows of its code and inserts the list again. Position carries meaning,
 * since the index plus one is stored as the property code or the sort number, and a skipped entry
 * leaves a gap instead of moving later rows up. No transaction is opened here, so the delete and
 * the inserts hold together only inside the caller's.
 */
#include "programs/lab/catalogue/CatalogueRecords.h"

#include "runtime/Conversions.h"
#include "runtime/LoginContext.h"
#include "platform/db/SaveOutcome.h"

#include <QDate>
#include <QSet>
#include <QSqlQuery>
#include <algorithm>

namespace tervian::lab {

using runtime::dbConn;
using runtime::textOf;

QList<CatalogueProperty> storedTestProperties(qint32 testCode) {
    QSqlQuery sub = dbConn().exec(
        QStringLiteral("SELECT propertycode, propertyname, inputtype, uom, fldlength, decimalpnt, defaultvalue, "
                       "minvalue, maxvalue, ispicklist, formula, normalvalue, Isculture, ruleValidation, caption "
                       "FROM LAB_SubTest WHERE testcode = ? ORDER BY propertycode"),
        {testCode});
    QList<CatalogueProperty> properties;
    while (sub.next()) {
        // Codes count from 1 and places from 0. A null code reads as 0 and is raised to 1, so the
        // index cannot fall below zero.
        const int place = std::max(sub.value(0).toInt(), 1) - 1;
        // Fills gaps with empty properties: if the first row has code 3, places 0 and 1 are added
        // with stored still false, and the row lands at place 2.
        while (properties.size() <= place)
            properties.append(CatalogueProperty{});
        CatalogueProperty& p = properties[place];
        p.stored = true;
        p.name = textOf(sub.value(1));
        p.inputType = textOf(sub.value(2));
        p.units = textOf(sub.value(3));
        // Lengths, decimals and limits stay QVariants, so a database null is not turned into 0.
        p.fieldLength = sub.value(4);
        p.decimals = sub.value(5);
        p.defaultValue = textOf(sub.value(6));
        p.minValue = sub.value(7);
        p.maxValue = sub.value(8);
        p.pickList = sub.value(9).toInt() == 1;
        p.formula = textOf(sub.value(10));
        p.normalValue = textOf(sub.value(11));
        p.culture = sub.value(12).toInt() == 1;
        p.rule = textOf(sub.value(13));
        p.caption = textOf(sub.value(14));
    }
    return properties;
}

void saveTestProperties(qint32 testCode, const QList<CatalogueProperty>& properties, const QVariant& user) {
    db::Database& db = dbConn();
    // Deleting first also removes properties that are no longer in the list, which inserts alone
    // would leave behind.
    deleteTestProperties(testCode);
    const QDate today = QDate::currentDate();
    for (int row = 0; row < properties.size(); ++row) {
        const CatalogueProperty& p = properties[row];
        // Skipped without renumbering: names A, blank and C are stored under codes 1 and 3, so C
        // keeps the code that results refer to.
        if (p.name.trimmed().isEmpty())
            continue;
        db.exec(QStringLiteral("INSERT INTO LAB_SubTest (testcode, propertycode, propertyname, inputtype, uom, fldlength, "
                               "decimalpnt, defaultvalue, minvalue, maxvalue, ispicklist, formula, normalvalue, "
                               "ruleValidation, caption, Isculture, activeflag, createdby, createddate, modifiedby, "
                               "modifieddate) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 1, ?, ?, ?, ?)"),
                {testCode, row + 1, p.name, p.inputType, p.units, p.fieldLength, p.decimals, p.defaultValue, p.minValue,
                 p.maxValue, p.pickList ? 1 : 0, p.formula, p.normalValue, p.rule, p.caption, p.culture ? 1 : 0, user,
                 today, user, today});
    }
}

void deleteTestProperties(qint32 testCode) {
    dbConn().exec(QStringLiteral("DELETE FROM LAB_SubTest WHERE testcode = ?"), {testCode});
}

QList<ProfileTest> storedProfileTests(qint32 profileCode) {
    // The left join keeps a row whose test has gone from the master; its name is then null, which
    // clears inTestList below.
    QSqlQuery tests = dbConn().exec(QStringLiteral("SELECT d.TestCode, t.TestName FROM LAB_PROFILEDETAIL d "
                                                   "LEFT JOIN LAB_TestMaster t ON t.TestCode = d.TestCode "
                                                   "WHERE d.ProfileNo = ? ORDER BY d.Sort_seq_no, d.TestCode"),
                                    {profileCode});
    QList<ProfileTest> stored;
    while (tests.next())
        stored.append({tests.value(0).toInt(), textOf(tests.value(1)), !tests.value(1).isNull()});
    return stored;
}

void saveProfileTests(qint32 profileCode, const QList<qint32>& testCodes, const QVariant& user) {
    // Empty grid rows arrive as 0 and are left out of both checks. The checks come before the
    // delete, so a refused list has not touched the stored rows.
    QList<qint32> tests;
    for (const qint32 test : testCodes)
        if (test != 0)
            tests << test;
    if (tests.size() < 2)
        throw db::SaveRefused(QStringLiteral("Atleast two Test required"), QStringLiteral("fpsprofile"));
    // A set drops repeats: 5, 7, 5 gives two members against three tests, and the save is refused.
    if (QSet<qint32>(tests.begin(), tests.end()).size() != tests.size())
        throw db::SaveRefused(QStringLiteral("Delete duplicate Test Name (F2 to delete)"), QStringLiteral("fpsprofile"));
    db::Database& db = dbConn();
    deleteProfileTests(profileCode);
    const QDate today = QDate::currentDate();
    // Walks the list as given, not the filtered one, to keep the row numbers: 5, 0, 7 stores test
    // 5 at place 1 and test 7 at place 3.
    for (int r = 0; r < testCodes.size(); ++r) {
        if (testCodes[r] == 0)
            continue;
        db.exec(QStringLiteral("INSERT INTO LAB_PROFILEDETAIL (ProfileNo, TestCode, Sort_seq_no, Activeflag, createdby, "
                               "createddate, modifiedby, modifieddate) VALUES (?, ?, ?, 1, ?, ?, ?, ?)"),
                {profileCode, testCodes[r], r + 1, user, today, user, today});
    }
}

void deleteProfileTests(qint32 profileCode) {
    dbConn().exec(QStringLiteral("DELETE FROM LAB_PROFILEDETAIL WHERE ProfileNo = ?"), {profileCode});
}

}  // namespace tervian::lab
