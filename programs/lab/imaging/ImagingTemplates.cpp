/*
 * Keeps the paragraph templates of imaging tests, each a header row in lab_xrayscansetup with its
 * lines in lab_xrayscansetupdtl. Loading returns the active lines in their order; saving switches
 * off all stored lines and then switches the listed ones back on or inserts them, so line numbers
 * stay fixed while order and content change. Templates are found by test code alone, but rows are
 * written under the company and year of the test's header.
 */
#include "programs/lab/imaging/ImagingTemplates.h"

#include "platform/db/SaveOutcome.h"
#include "platform/db/Transaction.h"
#include "runtime/Conversions.h"
#include "shared/lab/LabRoutines.h"
#include "runtime/LoginContext.h"
#include "runtime/MasterRows.h"

#include <QDate>
#include <QSet>
#include <QSqlQuery>

namespace tervian::lab {

using runtime::dbConn;

// Expects the form's wording. The stored word "Male" is not recognised here and would give "ALL",
// so a value already in stored form has to pass through shownSex first.
QString storedSex(const QString& shown) {
    if (shown == QLatin1String("Only Male"))
        return QStringLiteral("Male");
    if (shown == QLatin1String("Only Female"))
        return QStringLiteral("Female");
    return QStringLiteral("ALL");
}

// An unknown or empty value is shown as "ALL", the same fallback as storedSex has.
QString shownSex(const QString& stored) {
    if (stored == QLatin1String("Male"))
        return QStringLiteral("Only Male");
    if (stored == QLatin1String("Female"))
        return QStringLiteral("Only Female");
    return QStringLiteral("ALL");
}

std::optional<ImagingTemplate> loadTemplate(qint32 testCode) {
    db::Database& db = dbConn();
    // With headers of several years, the newest year's type is taken, and the lowest company code
    // within it.
    QSqlQuery header = db.exec(QStringLiteral("SELECT HeaderType FROM lab_xrayscansetup WHERE Testcode = ? "
                                              "ORDER BY Yearcode DESC, Companycode"),
                               {testCode});
    if (!header.next())
        return std::nullopt;
    ImagingTemplate t;
    t.testCode = testCode;
    t.headerType = runtime::textOf(header.value(0));
    QSqlQuery lines = db.exec(QStringLiteral("SELECT Sno, Headername, HeaderDesc, Sex FROM lab_xrayscansetupdtl "
                                             "WHERE TestCode = ? AND ActiveFlag = 1 ORDER BY LineOrder, Sno"),
                              {testCode});
    // A header whose lines are all inactive gives a template with an empty list, not nullopt.
    while (lines.next())
        t.lines.append({lines.value(0).toInt(), runtime::textOf(lines.value(1)), runtime::textOf(lines.value(2)),
                        runtime::textOf(lines.value(3))});
    return t;
}

void saveTemplate(ImagingTemplate& t) {
    // Both checks come before the transaction, so a refusal here has touched no row.
    if (t.lines.isEmpty())
        throw db::SaveRefused(QStringLiteral("Minimum one Header Required"));
    for (const TemplateLine& line : t.lines)
        if (line.text.trimmed().isEmpty())
            throw db::SaveRefused(line.header + QStringLiteral(" Header should not Empty "));
    db::Database& db = dbConn();
    const runtime::LoginContext& ctx = runtime::loginContext();
    const QString creator = labContext().CreatedByText;
    const QDate today = QDate::currentDate();
    db::Transaction unit(db);
    // The test is held to the commit; one removed meanwhile is told at its box.
    runtime::requireMasterRow(unit, QStringLiteral("LAB_TestMaster"), QStringLiteral("TestCode"), t.testCode,
                              QStringLiteral("txtName"));
    QSqlQuery header = db.exec(
        QStringLiteral("SELECT Companycode, Yearcode FROM lab_xrayscansetup WHERE Testcode = ? ORDER BY Yearcode DESC, Companycode"),
        {t.testCode});
    // The login's company and year serve only when the test has no header yet; otherwise the
    // stored header's take their place, also for new lines. Templates are read for reports by
    // joining lines to a header on both values, so a line stored under others would not be found.
    QVariant company = ctx.CompanyCode;
    QVariant year = ctx.YearCode;
    if (header.next()) {
        company = header.value(0);
        year = header.value(1);
        db.exec(QStringLiteral("UPDATE lab_xrayscansetup SET HeaderType = ?, ModifiedBy = ?, Modifieddt = ? "
                               "WHERE Companycode = ? AND Yearcode = ? AND Testcode = ?"),
                {t.headerType, creator, today, company, year, t.testCode});
    } else {
        db.exec(QStringLiteral("INSERT INTO lab_xrayscansetup (Companycode, Yearcode, Testcode, HeaderType, ActiveFlag, "
                               "CreatedBy, Createddt, ModifiedBy, Modifieddt) VALUES (?, ?, ?, ?, 1, ?, ?, ?, ?)"),
                {company, year, t.testCode, t.headerType, creator, today, creator, today});
    }
    qint32 next = db.scalar(QStringLiteral("SELECT COALESCE(MAX(Sno), 0) FROM lab_xrayscansetupdtl WHERE TestCode = ?"),
                            {t.testCode})
                      .toInt();
    // Every stored line goes inactive; the listed ones come back in their new order.
    db.exec(QStringLiteral("UPDATE lab_xrayscansetupdtl SET ActiveFlag = 0 WHERE TestCode = ?"), {t.testCode});
    int order = 0;
    for (TemplateLine& line : t.lines) {
        ++order;
        // Going to the shown form and back leaves "ALL", "Male" and "Female" as they are and turns
        // anything else into "ALL".
        const QString sex = storedSex(shownSex(line.sex));
        if (line.sno > 0) {
            db.exec(QStringLiteral("UPDATE lab_xrayscansetupdtl SET Headername = ?, HeaderDesc = ?, Sex = ?, ActiveFlag = 1, "
                                   "LineOrder = ? WHERE TestCode = ? AND Sno = ?"),
                    {line.header, line.text, sex, order, t.testCode, line.sno});
            continue;
        }
        // The number is written into the caller's line, so a later save of the same template
        // updates this row instead of inserting another.
        line.sno = ++next;
        db.exec(QStringLiteral("INSERT INTO lab_xrayscansetupdtl (Companycode, Yearcode, TestCode, Sno, Headername, "
                               "HeaderDesc, Sex, ActiveFlag, LineOrder) VALUES (?, ?, ?, ?, ?, ?, ?, 1, ?)"),
                {company, year, t.testCode, line.sno, line.header, line.text, sex, order});
    }
    unit.commit();
}

// Stored reports keep their texts, which lie in their own table, but their headings came from
// these rows and load empty afterwards.
void deleteTemplate(qint32 testCode) {
    db::Database& db = dbConn();
    db::Transaction unit(db);
    db.exec(QStringLiteral("DELETE FROM lab_xrayscansetupdtl WHERE TestCode = ?"), {testCode});
    db.exec(QStringLiteral("DELETE FROM lab_xrayscansetup WHERE Testcode = ?"), {testCode});
    unit.commit();
}

}  // namespace tervian::lab
