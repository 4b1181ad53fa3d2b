/*
 * Works out the amounts of a return made without a bill and reads what its form needs from the
 * database: the patient types to offer and the saved returns matching some digits. The amounts
 * come from the lines alone, through returnValueOf and halfRoundOff; the two lookups query the
 * shared connection. Nothing here writes to the database or keeps state between calls.
 */
#include "programs/pharmacy/returns/ReturnWithoutBill.h"

#include "programs/pharmacy/returns/ReturnRecords.h"
#include "programs/pharmacy/documents/SalePatientType.h"
#include "runtime/Conversions.h"
#include "runtime/LoginContext.h"

#include <QSqlQuery>

namespace tervian::pharma {

using runtime::dbConn;
using db::Money;

// To the nearest half rupee, a quarter going towards zero.
Money halfRoundOff(Money total) { return total.rounded({Money::Half::TowardZero, 50}) - total; }

std::optional<WithoutBillAmounts> withoutBillAmounts(const std::vector<ReturnLine>& lines) {
    const std::optional<Money> total = returnValueOf(lines);
    if (!total)
        return std::nullopt;
    WithoutBillAmounts a;
    a.total = *total;
    // Lines worth 120.30 give a round-off of 0.20 and a net of 120.50, so the net is a whole
    // number of half rupees.
    a.roundOff = halfRoundOff(a.total);
    a.net = a.total + a.roundOff;
    return a;
}

PatientTypes patientTypes() {
    const QString byName = QStringLiteral("SELECT Propertyvalue FROM Phma_property WHERE UPPER(Propertyname) = ? "
                                          "ORDER BY Propertyname");
    PatientTypes types;
    // A piece is compared as it stands, without trimming, so "IP, OP" offers only IP.
    const QStringList known{QStringLiteral("IP"), QStringLiteral("OP"), QStringLiteral("General")};
    const QString listed = runtime::textOf(dbConn().scalar(byName, {QStringLiteral("PATIENT TYPE")})).trimmed();
    for (const QString& piece : listed.split(QLatin1Char(',')))
        if (known.contains(piece))
            types.offered << piece;
    const QString preset = runtime::textOf(dbConn().scalar(byName, {QStringLiteral("DEFAULT PATIENT TYPE")})).trimmed();
    if (registeredPatient(salePatientTypeOf(preset)))
        types.preselected = preset;
    else if (preset.compare(QLatin1String("General"), Qt::CaseInsensitive) == 0)
        types.preselected = QStringLiteral("General");
    return types;
}

std::vector<RecalledReturn> returnsNumbered(const QString& digits) {
    const runtime::LoginContext& ctx = runtime::loginContext();
    QString sql = QStringLiteral("SELECT Returnno, Remarks, Returnvalue FROM Phtr_SalesReturnMaster WHERE Companycode = ? "
                                 "AND Yearcode = ? AND Activeflag = 1 AND Salescode = 0");
    QVariantList values{ctx.CompanyCode, ctx.YearCode};
    const QString typed = digits.trimmed();
    bool isNumber = false;
    const qint64 prefix = typed.toLongLong(&isNumber);
    if (!typed.isEmpty()) {
        // Digits that start with 0 match nothing, since a stored number has no leading zero.
        if (!isNumber || prefix <= 0 || typed.startsWith(QLatin1Char('0')))
            return {};
        // The numbers that begin with the digits, as ranges of the key: p, p0-p9, p00-p99 ...
        QStringList ranges;
        // For "2" the last range starts at 2000000000 and its end, 2999999999, is cut to
        // 2147483647, the largest qint32; the 64-bit bounds keep the next step of ten from
        // overflowing.
        for (qint64 low = prefix, high = prefix; low <= std::numeric_limits<qint32>::max();
             low *= 10, high = high * 10 + 9) {
            ranges << QStringLiteral("Returnno BETWEEN ? AND ?");
            values << low << std::min<qint64>(high, std::numeric_limits<qint32>::max());
        }
        sql += QStringLiteral(" AND (") + ranges.join(QStringLiteral(" OR ")) + QLatin1Char(')');
    }
    sql += QStringLiteral(" ORDER BY Returnno");
    QSqlQuery rows = dbConn().exec(sql, values);
    std::vector<RecalledReturn> found;
    while (rows.next())
        found.push_back({rows.value(0).toInt(), runtime::textOf(rows.value(1)), Money::fromVariant(rows.value(2))});
    return found;
}

}  // namespace tervian::pharma
