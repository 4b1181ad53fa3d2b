#include "programs/op/consultation/PrescriptionRecords.h"

#include "runtime/Errors.h"
#include "runtime/LoginContext.h"
#include "runtime/Numbering.h"

#include <QDate>
#include <QSqlQuery>

namespace tervian::op {

using namespace tervian::runtime;

namespace {
QString textOf(const QVariant& value) { return value.isNull() ? QString() : value.toString(); }
}  // namespace

qint32 nextProfileNo() {
    return Get_MaxNo(QStringLiteral("Phma_PrescriptionProfile"), QStringLiteral("Entryno"), WholeTable);
}

bool profileNameTaken(const QString& name, qint32 exceptEntry) {
    return Record_Exists(QStringLiteral("SELECT Entryno FROM Phma_PrescriptionProfile WHERE %1 AND Entryno <> ?")
                             .arg(dbConn().dialect().equalsIgnoringCase(QStringLiteral("Profilename"))),
                         {name.trimmed(), exceptEntry});
}

int Save_Profile(const PrescriptionProfile& profile) {
    db::Database& db = dbConn();
    const LoginContext& ctx = loginContext();
    db.exec(QStringLiteral("DELETE FROM Phma_PrescriptionProfile WHERE Entryno = ?"), {profile.entryNo});
    qint16 sno = 0;
    const QDate today = QDate::currentDate();
    for (const DrugLine& line : profile.lines) {
        if (line.genericCode <= 0 || line.itemCode <= 0)
            continue;
        db.exec(QStringLiteral("INSERT INTO Phma_PrescriptionProfile (Companycode, Yearcode, Entryno, Profilename, Sno, "
                               "Genericcode, Itemcode, Qty, Dosage, days, timings, Modifiedby, Modifieddt) "
                               "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                {ctx.CompanyCode, ctx.YearCode, profile.entryNo, profile.profileName, ++sno, line.genericCode,
                 line.itemCode, line.qty, line.dosage, line.days, line.timings, ctx.UserCode, today});
    }
    return sno;
}

void Delete_Profile(qint32 entryNo) {
    dbConn().exec(QStringLiteral("DELETE FROM Phma_PrescriptionProfile WHERE Entryno = ?"), {entryNo});
}

std::optional<PrescriptionProfile> Load_Profile(qint32 entryNo) {
    QSqlQuery rows = dbConn().exec(
        QStringLiteral("SELECT p.Entryno, p.Profilename, p.Sno, p.Genericcode, g.Genericname, p.Itemcode, i.Itemname, "
                       "p.Qty, p.Dosage, p.days, p.timings FROM Phma_PrescriptionProfile p "
                       "INNER JOIN Phma_Generic g ON g.Genericcode = p.Genericcode "
                       "INNER JOIN Phma_Item i ON i.Itemcode = p.Itemcode "
                       "WHERE p.Entryno = ? ORDER BY p.Sno"),
        {entryNo});
    std::optional<PrescriptionProfile> profile;
    while (rows.next()) {
        if (!profile) {
            profile.emplace();
            profile->entryNo = rows.value(0).toInt();
            profile->profileName = textOf(rows.value(1));
        }
        DrugLine line;
        line.genericCode = rows.value(3).toInt();
        line.genericName = textOf(rows.value(4));
        line.itemCode = rows.value(5).toInt();
        line.itemName = textOf(rows.value(6));
        line.qty = rows.value(7).toInt();
        line.dosage = textOf(rows.value(8));
        line.days = qint16(rows.value(9).toInt());
        line.timings = textOf(rows.value(10));
        profile->lines.push_back(line);
    }
    return profile;
}

}  // namespace tervian::op
