#include "runtime/Vouchers.h"

#include "platform/db/Dialect.h"
#include "platform/db/Transaction.h"
#include "runtime/Errors.h"
#include "runtime/LoginContext.h"
#include "runtime/Numbering.h"

#include <QDate>
#include <QSqlQuery>

#include <algorithm>
#include <functional>
#include <iterator>
#include <optional>

namespace tervian::runtime {

namespace {

// A fault of the program: the records code that posts a voucher builds its lines.
AppError refused(const QString& why) { return AppError(AppError::InvalidCall, why); }

void checkLine(const QString& lineType, db::Money debit, db::Money credit) {
    if (lineType == Debit) {
        if (!credit.isZero())
            throw refused(QStringLiteral("A debit line carries no credit."));
    } else if (lineType == Credit) {
        if (!debit.isZero())
            throw refused(QStringLiteral("A credit line carries no debit."));
    } else {
        throw refused(QStringLiteral("A voucher line is \"Dr.\" or \"Cr.\"."));
    }
}

void checkBalanced(const std::vector<VoucherLine>& lines) {
    if (lines.empty())
        throw refused(QStringLiteral("A voucher has at least one line."));
    if (lines.size() > 32767)
        throw refused(QStringLiteral("A voucher has too many lines."));
    db::Money debits;
    db::Money credits;
    for (const VoucherLine& line : lines) {
        checkLine(line.lineType, line.debit, line.credit);
        debits += line.debit;
        credits += line.credit;
    }
    if (debits != credits)
        throw refused(QStringLiteral("The voucher does not balance: debits %1, credits %2.")
                          .arg(debits.toString(), credits.toString()));
}

// The books follow the working date: a bill saved on a back-dated shift belongs to
// that day. Without a working date (a tool run), the calendar date.
QDate bookDate() {
    const QDate working = shiftDate();
    return working.isValid() ? working : QDate::currentDate();
}

// `number` is the header's place for the voucher's number: a bound value ("?") or the
// number the server keeps (keptNumber).
QString headerInsert(const QString& number = QStringLiteral("?")) {
    return QStringLiteral("INSERT INTO Acc_Voucher (CompanyCode, Yearcode, VchNo, Vchdate, Vchtype, Narration, "
                          "IssysPosted, Amount, Activeflag, Createdby, Createddt) "
                          "VALUES (?, ?, %1, ?, ?, ?, 1, ?, 1, ?, ?)")
        .arg(number);
}

QVariantList headerValues(qint16 companyCode, qint16 yearCode, const QString& voucherType, const QString& narration,
                          db::Money amount) {
    return {companyCode,        yearCode, bookDate(), voucherType, narration.trimmed(), amount.toVariant(),
            loginContext().UserCode, QDate::currentDate()};
}

db::Database::Statement headerStatement(qint16 companyCode, qint16 yearCode, qint32 number,
                                        const QString& voucherType, const QString& narration, db::Money amount) {
    QVariantList values = headerValues(companyCode, yearCode, voucherType, narration, amount);
    values.insert(2, number);
    return {headerInsert(), values};
}

// The lines go in as few statements as the engines take: a voucher is written while the
// voucher table is held, so every round trip saved there is saved for every counter.
// Without `voucherNo` the lines read the number the server keeps under `keptAs`.
void addLines(std::vector<db::Database::Statement>& batch, qint16 companyCode, qint16 yearCode,
              std::optional<qint32> voucherNo, const std::vector<VoucherLine>& lines, const QString& keptAs = {}) {
    std::vector<QVariantList> rows;
    rows.reserve(lines.size());
    for (size_t i = 0; i < lines.size(); ++i) {
        const VoucherLine& line = lines[i];
        checkLine(line.lineType, line.debit, line.credit);
        QVariantList row{companyCode, yearCode};
        if (voucherNo)
            row << *voucherNo;
        row << qint16(i + 1) << line.ledgerCode << line.lineType << line.debit.toVariant() << line.credit.toVariant();
        rows.push_back(std::move(row));
    }
    db::Database::addRows(batch,
                          QStringLiteral("INSERT INTO Acc_Voucherdtl (Companycode, Yearcode, Vchno, Sno, Ledgercode, "
                                         "Linetype, Debit, Credit) VALUES "),
                          QStringLiteral("(?, ?, %1, ?, ?, ?, ?, ?)").arg(voucherNo ? QStringLiteral("?") : keptNumber(keptAs)),
                          rows);
}

qint16 numberingFlag(VoucherNumbering numbering) { return numbering == VoucherNumbering::WholeTable ? WholeTable : 0; }

// The voucher numbered and written with its lines: the statements before it (the
// document's own, still to be sent) travel with the voucher table's lock, the read of its
// number and `checks` (reads the save needs answered under the lock, whose results come
// back); the header, the lines and the statements after it (the number in the document's
// row) need no answer and go with the save's next round trip, its commit as a rule.
struct Posted {
    qint32 number = 0;
    std::vector<QSqlQuery> checks;
};
Posted postVoucher(const Voucher& voucher, std::vector<db::Database::Statement> before,
                   const std::vector<db::Database::Statement>& checks,
                   const std::function<std::vector<db::Database::Statement>(qint32)>& after) {
    db::Transaction unit(dbConn());
    Posted posted;
    posted.number = Get_MaxNo(std::move(before), QStringLiteral("Acc_Voucher"), QStringLiteral("VchNo"),
                              numberingFlag(voucher.numbering), checks, posted.checks);
    std::vector<db::Database::Statement> batch{headerStatement(voucher.companyCode, voucher.yearCode, posted.number,
                                                               voucher.type, voucher.narration, voucher.amount)};
    addLines(batch, voucher.companyCode, voucher.yearCode, posted.number, voucher.lines);
    if (after) {
        std::vector<db::Database::Statement> more = after(posted.number);
        batch.insert(batch.end(), std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
    }
    dbConn().sendWithNext(batch);
    unit.commit();
    return posted;
}

}  // namespace

void lockVoucherTable() {
    db::Transaction unit(dbConn());
    unit.lockTable(QStringLiteral("Acc_Voucher"));
    unit.commit();
}

qint32 Create_Ledger(const QString& ledgerName, const QString& remarks, qint32 groupCode, const QString& openingType,
                     db::Money openingBalance) {
    db::Database& db = dbConn();
    db::Transaction unit(db);
    const qint32 code = Get_MaxNo(QStringLiteral("Acc_Ledger"), QStringLiteral("Ledgercode"), WholeTable);
    db.sendWithNext({ledgerRow(code, ledgerName, remarks, groupCode, openingType, openingBalance)});
    unit.commit();
    return code;
}

db::Database::Statement ledgerRow(qint32 code, const QString& ledgerName, const QString& remarks, qint32 groupCode,
                                  const QString& openingType, db::Money openingBalance) {
    return {QStringLiteral("INSERT INTO Acc_Ledger (Ledgercode, Ledgername, Remarks, Groupcode, OP_Type, OP_Balance, "
                           "Activeflag, Createdby, Createddt) VALUES (?, ?, ?, ?, ?, ?, 1, ?, ?)"),
            {code, ledgerName, remarks, groupCode, openingType, openingBalance.toVariant(), loginContext().UserCode,
             QDate::currentDate()}};
}

qint32 Post_Voucher(qint16 companyCode, qint16 yearCode, const QString& voucherType, const QString& narration,
                    db::Money amount, VoucherNumbering numbering) {
    db::Database& db = dbConn();
    db::Transaction unit(db);
    const qint32 number = Get_MaxNo(QStringLiteral("Acc_Voucher"), QStringLiteral("VchNo"), numberingFlag(numbering));
    const db::Database::Statement header = headerStatement(companyCode, yearCode, number, voucherType, narration, amount);
    db.exec(header.sql, header.values);
    unit.commit();
    return number;
}

void Post_VoucherLine(qint16 companyCode, qint16 yearCode, qint32 voucherNo, qint16 lineNo, qint32 ledgerCode,
                      const QString& lineType, db::Money debit, db::Money credit) {
    checkLine(lineType, debit, credit);
    dbConn().exec(QStringLiteral("INSERT INTO Acc_Voucherdtl (Companycode, Yearcode, Vchno, Sno, Ledgercode, Linetype, "
                                 "Debit, Credit) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                  {companyCode, yearCode, voucherNo, lineNo, ledgerCode, lineType, debit.toVariant(),
                   credit.toVariant()});
}

qint32 Post_BalancedVoucher(const Voucher& voucher) {
    checkBalanced(voucher.lines);
    return postVoucher(voucher, {}, {}, {}).number;
}

qint32 PostedVoucher::number() const { return kept_ ? keptNumberOf(kept_->value()) : number_; }

PostedVoucher Post_DocumentVoucher(const Voucher& voucher, const VoucherColumn& into) {
    return Post_DocumentVoucher(voucher, into, {});
}

namespace {

const QString KeptVoucherNo = QStringLiteral("tervian.vchno");

// The voucher of a new document, numbered by the server in the save's last round trip.
// The document's row takes the number in a statement that fails unless it found exactly
// one row (a text that is not a number cast to one, worked out from the count, so the
// engine cannot fold it ahead).
PostedVoucher keepDocumentVoucher(const Voucher& voucher, const VoucherColumn& into,
                                  std::vector<db::Database::Statement> batch) {
    db::Database& db = dbConn();
    std::vector<db::Database::Statement> keeping =
        maxNoKeeping(QStringLiteral("Acc_Voucher"), QStringLiteral("VchNo"), numberingFlag(voucher.numbering),
                     KeptVoucherNo);
    batch.insert(batch.end(), std::make_move_iterator(keeping.begin()), std::make_move_iterator(keeping.end()));
    const size_t answering = batch.size() - 1;
    batch.push_back({headerInsert(keptNumber(KeptVoucherNo)),
                     headerValues(voucher.companyCode, voucher.yearCode, voucher.type, voucher.narration,
                                  voucher.amount)});
    addLines(batch, voucher.companyCode, voucher.yearCode, std::nullopt, voucher.lines, KeptVoucherNo);
    batch.push_back(
        {QStringLiteral("WITH stored AS (UPDATE %1 SET %2 = %3 WHERE %4 RETURNING 1) "
                        "SELECT CASE WHEN COUNT(*) = 1 THEN 1 ELSE CAST(CAST(COUNT(*) AS TEXT) || ? AS INTEGER) END "
                        "FROM stored")
             .arg(into.table, into.column, keptNumber(KeptVoucherNo), into.keyCondition),
         into.keyValues
             + QVariantList{QStringLiteral(" rows: the document of the voucher was not found in %1.").arg(into.table)}});
    db::Database::Answer number = db.sendWithNextAnswering(batch, answering);
    // Should the commit's answer be lost while it went through, the number is the one the
    // document's row holds.
    number.readBackBy(into.table, into.column, into.keyCondition, into.keyValues);
    return PostedVoucher(number);
}

}  // namespace

PostedVoucher Post_DocumentVoucher(const Voucher& voucher, const VoucherColumn& into,
                                   std::vector<db::Database::Statement> documentRows) {
    if (!db::Dialect::isIdentifier(into.table) || !db::Dialect::isIdentifier(into.column))
        throw refused(QStringLiteral("Not a table and column name: %1.%2").arg(into.table, into.column));
    db::Transaction unit(dbConn());
    checkBalanced(voucher.lines);
    if (dbConn().keepsForNextTrip()) {
        PostedVoucher posted = keepDocumentVoucher(voucher, into, std::move(documentRows));
        unit.commit();
        return posted;
    }
    // The document's row is found and held under the voucher table's lock, with the
    // number: the number is then stored in it with the voucher, unanswered.
    Posted posted = postVoucher(
        voucher, std::move(documentRows),
        {unit.rowLock(into.table, into.keyCondition, into.keyValues, db::Transaction::RowLock::Write)},
        [&](qint32 number) {
            return std::vector<db::Database::Statement>{
                {QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3").arg(into.table, into.column, into.keyCondition),
                 QVariantList{number} + into.keyValues}};
        });
    int found = 0;
    while (posted.checks.front().next())
        ++found;
    if (found != 1)
        throw refused(QStringLiteral("The document of the voucher was not found in %1.").arg(into.table));
    unit.commit();
    return PostedVoucher(posted.number);
}

std::vector<db::Database::Statement> voucherLinesReposting(qint16 companyCode, qint16 yearCode, qint32 voucherNo,
                                                           const std::vector<VoucherLine>& lines) {
    checkBalanced(lines);
    std::vector<db::Database::Statement> batch{
        {QStringLiteral("DELETE FROM Acc_Voucherdtl WHERE Vchno = ? AND Companycode = ? AND Yearcode = ?"),
         {voucherNo, companyCode, yearCode}}};
    addLines(batch, companyCode, yearCode, voucherNo, lines);
    return batch;
}

void Repost_VoucherLines(qint16 companyCode, qint16 yearCode, qint32 voucherNo, const std::vector<VoucherLine>& lines) {
    const std::vector<db::Database::Statement> batch = voucherLinesReposting(companyCode, yearCode, voucherNo, lines);
    db::Database& db = dbConn();
    db::Transaction unit(db);
    db.execTogether(batch);
    unit.commit();
}

void Repost_VoucherLines(qint32 voucherNo, const std::vector<VoucherLine>& lines) {
    const LoginContext& ctx = loginContext();
    Repost_VoucherLines(ctx.CompanyCode, ctx.YearCode, voucherNo, lines);
}

namespace {

// The bank ledgers, the lowest code first: with several every counter posts to the same one.
const QString FirstBankLedger =
    QStringLiteral("SELECT Ledgercode FROM Acc_Ledger WHERE Groupcode IN (1, 2) ORDER BY Ledgercode LIMIT 1");

}  // namespace

std::optional<qint32> Hold_BankLedger(db::Transaction& unit) {
    Q_UNUSED(unit);  // the statement runs in it: the lock lasts to its commit
    db::Database& db = dbConn();
    // Found and held by one statement. A ledger removed at another counter while the lock
    // waited for it is passed over, which may leave the statement empty: it is asked once
    // more, and that statement sees the removal and finds the next.
    const bool rowLocks = db.engine() == db::Engine::Postgres;
    const QString sql = FirstBankLedger + (rowLocks ? QStringLiteral(" FOR SHARE") : QString());
    for (int tries = rowLocks ? 2 : 1; tries > 0; --tries) {
        QSqlQuery query = db.exec(sql);
        if (query.next())
            return query.value(0).toInt();
    }
    return std::nullopt;
}

std::optional<qint32> Find_BankLedger() {
    QSqlQuery query = dbConn().exec(FirstBankLedger);
    if (query.next())
        return query.value(0).toInt();
    return std::nullopt;
}

}  // namespace tervian::runtime
