#include "programs/pharmacy/shell/PharmaRoutines.h"

#include "platform/db/Transaction.h"
#include "runtime/FirstStart.h"
#include "runtime/Conversions.h"
#include "runtime/Dates.h"
#include "runtime/LoginContext.h"
#include "runtime/Numbering.h"
#include "runtime/StartUp.h"

#include <QSqlQuery>
#include <limits>

namespace tervian::pharma {

using runtime::dbConn;
using runtime::loginContext;

PharmaContext& pharmaContext() {
    static PharmaContext context;
    return context;
}

void resetPharmaContext() { pharmaContext() = PharmaContext(); }

void Open_Connection() {
    runtime::LoginContext& ctx = loginContext();
    runtime::Open_Database();
    // Set before the year is read, so that its message carries the program's title.
    ctx.MsgTitle = QStringLiteral("Pharmacy");
    runtime::Get_CurrentYear();
    // Until the pharmacy's own master is filled, its firm is the hospital's.
    runtime::fillPharmacyCompany();
    Load_PharmaProperties();
    runtime::Set_ReportsFolderAndDates();
}

void Load_PharmaProperties() {
    runtime::LoginContext& ctx = loginContext();
    // A row without a value is no colour: empty, as no row.
    ctx.FocusIn = Read_PharmaProperty(QStringLiteral("Focusin")).toString();
    ctx.DiscountAllowed = Read_PharmaProperty(QStringLiteral("Discount")).toString() == QLatin1String("Yes");
}

QVariant Read_PharmaProperty(const QString& name) {
    QSqlQuery row = dbConn().exec(QStringLiteral("SELECT Propertyvalue FROM Phma_property WHERE UPPER(Propertyname) = ? "
                                                 "ORDER BY Propertyname"),
                                  {name.toUpper()});
    if (!row.next())
        return {};
    return runtime::textOf(row.value(0));
}

void Write_PharmaProperty(const QString& name, const QString& value) {
    db::Database& db = dbConn();
    const QString stored = value.isNull() ? QStringLiteral("") : value;
    if (db.execute(QStringLiteral("UPDATE Phma_property SET Propertyvalue = ? WHERE UPPER(Propertyname) = ?"),
                   {stored, name.toUpper()})
        == 0)
        db.exec(QStringLiteral("INSERT INTO Phma_property (Propertyname, Propertyvalue) VALUES (?, ?)"), {name, stored});
}

void Set_CreatedByText() { pharmaContext().CreatedByText = QString::number(loginContext().UserCode); }

QDate serverToday() {
    db::Database& db = dbConn();
    if (db.engine() == db::Engine::Postgres)
        return db.scalar(QStringLiteral("SELECT CURRENT_DATE")).toDate();
    return QDate::currentDate();
}

void Set_AdminRights(qint32) {
    const runtime::LoginContext& ctx = loginContext();
    const bool administrator = ctx.UserCode == 1 || (ctx.UserCode != 0 && ctx.UserType == 0);
    pharmaContext().AdminRightFlags.fill(administrator);
}

bool Check_DecimalKey(int keyCode, const QString& text) {
    if (keyCode >= '0' && keyCode <= '9')
        return true;
    if (keyCode == 8)
        return true;
    if (keyCode == '.')
        return !text.contains(QLatin1Char('.'));
    return false;
}

qint32 Get_SerialKey(qint32 formId) {
    db::Database& db = dbConn();
    const qint16 year = loginContext().YearCode;
    db::Transaction unit(db);
    // The table's lock and the read in one round trip, the lock first.
    std::vector<db::Database::Statement> read;
    unit.addTableLock(read, QStringLiteral("Phma_Serialkey"));
    read.push_back({QStringLiteral("SELECT Currentvalue FROM Phma_Serialkey WHERE Yearcode = ? AND Formid = ?"),
                    {year, formId}});
    QSqlQuery row = std::move(db.execTogether(read).back());
    const QVariant current = row.next() ? row.value(0) : QVariant();
    row.finish();
    qint32 last = 0;
    if (current.isValid()) {
        last = current.isNull() ? 0 : runtime::toWholeNumber<qint32>(current);
    } else {
        // Without its row every bill of the year would hold its stock under 0, and a
        // release of one bill would release them all.
        db.exec(QStringLiteral("INSERT INTO Phma_Serialkey (Yearcode, Formid, Currentvalue) VALUES (?, ?, 0)"),
                {year, formId});
    }
    unit.commit();
    if (last == std::numeric_limits<qint32>::max())
        // The series has given its largest number: nothing moved, and the save is refused.
        throw runtime::seriesRunOut();
    return last + 1;
}

runtime::Voucher pharmaVoucher(const QString& type, const QString& narration, db::Money amount) {
    const runtime::LoginContext& ctx = loginContext();
    runtime::Voucher voucher{ctx.CompanyCode, ctx.YearCode, type, narration, amount, {}};
    voucher.numbering = runtime::VoucherNumbering::WholeTable;
    return voucher;
}

}  // namespace tervian::pharma
