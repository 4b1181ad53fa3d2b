#pragma once

#include "platform/db/Database.h"
#include "platform/db/Money.h"

#include <QString>
#include <QVariantList>
#include <optional>
#include <vector>

namespace tervian::db {
class Transaction;
}

namespace tervian::runtime {

// Ledgers the postings rely on.
namespace Ledger {
constexpr qint32 Cash = 8;
constexpr qint32 Discount = 11;
constexpr qint32 OPBillIncome = 13;
}  // namespace Ledger

// Line types of a voucher line.
inline const QString Debit = QStringLiteral("Dr.");
inline const QString Credit = QStringLiteral("Cr.");

// Every save that writes, changes or removes a voucher does that as its last work, after
// every other table and row it locks or changes, and takes the voucher table there. The
// voucher table, which every billing counter shares and which stays held until the
// commit, is then held only for the voucher's own statements; and as no save takes
// anything after it, two saves never meet it and another table in opposite orders (no
// deadlock between them). A new document writes its row first and is given its voucher's
// number by Post_DocumentVoucher; a change or delete calls lockVoucherTable() just before
// its voucher statements. Within those statements the save only writes the voucher's rows
// and its own document's row.
void lockVoucherTable();

// Opens a ledger account under the next code of the whole table and returns the code.
qint32 Create_Ledger(const QString& ledgerName, const QString& remarks, qint32 groupCode, const QString& openingType,
                     db::Money openingBalance);
// Create_Ledger's row under a code the save took itself (maxNoTaking of Acc_Ledger over the
// whole table), for a save that sends it with its other rows (Database::sendWithNext).
db::Database::Statement ledgerRow(qint32 code, const QString& ledgerName, const QString& remarks, qint32 groupCode,
                                  const QString& openingType, db::Money openingBalance);

// How a voucher takes its number: the largest of the login's company and year plus one
// (the suite's documents), or the largest of the whole table plus one (the pharmacy's,
// whose numbers never restart with a new year).
enum class VoucherNumbering { WithinYear, WholeTable };

// Writes a voucher header under the given company and year, numbered as told, dated
// with the working date, and returns its number. Use Post_BalancedVoucher to write a
// voucher with its lines; this one is for callers that post the lines themselves.
qint32 Post_Voucher(qint16 companyCode, qint16 yearCode, const QString& voucherType, const QString& narration,
                    db::Money amount, VoucherNumbering numbering = VoucherNumbering::WithinYear);

// Writes one line of a voucher under its header's company and year. A "Dr." line
// carries only a debit, a "Cr." line only a credit.
void Post_VoucherLine(qint16 companyCode, qint16 yearCode, qint32 voucherNo, qint16 lineNo, qint32 ledgerCode,
                      const QString& lineType, db::Money debit, db::Money credit);

// One line of a voucher.
struct VoucherLine {
    qint32 ledgerCode = 0;
    QString lineType;  // "Dr." or "Cr."
    db::Money debit;
    db::Money credit;

    static VoucherLine debitTo(qint32 ledger, db::Money amount) { return {ledger, Debit, amount, {}}; }
    static VoucherLine creditTo(qint32 ledger, db::Money amount) { return {ledger, Credit, {}, amount}; }
};

// A voucher with its lines, numbered 1 upward in order.
struct Voucher {
    qint16 companyCode = 0;
    qint16 yearCode = 0;
    QString type;  // "Receipt", "Journal", "Sales", "Purchase", "Payment"
    QString narration;
    db::Money amount;
    std::vector<VoucherLine> lines;
    VoucherNumbering numbering = VoucherNumbering::WithinYear;
};

// Writes the header and every line of a voucher inside the caller's transaction and
// returns its number; the lines go under the header's company and year. A voucher whose debits differ from its credits, that has no
// line, or a line of the wrong shape is refused before anything is written.
qint32 Post_BalancedVoucher(const Voucher& voucher);

// Where a document keeps its voucher's number: its table, the number's column and the
// condition that finds the document's row (names and condition from code), with the
// condition's values.
struct VoucherColumn {
    QString table;
    QString column;
    QString keyCondition;  // "Billno = ? AND CompanyCode = ? AND Yearcode = ?"
    QVariantList keyValues;
};

// The number of a document's voucher. On PostgreSQL the server works it out in the
// save's last round trip (its commit as a rule), so number() is read after the commit;
// asked before, it sends the save's waiting writes at once. Elsewhere it is known as the
// voucher is posted.
class PostedVoucher {
public:
    explicit PostedVoucher(qint32 number) : number_(number) {}
    explicit PostedVoucher(db::Database::Answer answer) : kept_(std::move(answer)) {}
    qint32 number() const;

private:
    qint32 number_ = 0;
    std::optional<db::Database::Answer> kept_;  // the server's, on PostgreSQL
};

// Posts a new document's voucher as its save's last work (see lockVoucherTable): takes
// and numbers the voucher table, writes the voucher with its lines and stores the number
// in the document's row, which the save wrote before.
PostedVoucher Post_DocumentVoucher(const Voucher& voucher, const VoucherColumn& into);
// The same for a save whose own rows are not sent yet (its row and lines, which need no
// answer): they go first, so the voucher table is taken after them as ever. On PostgreSQL
// the voucher table's lock, the number (kept by the server), the header, the lines, the
// number in the document's row and the check that the row is there all go with the
// save's next round trip, its commit as a rule (Database::sendWithNext): the lock is held
// for the server's own work alone, however many counters queue for it. A document row
// not there fails that round trip and the save with it. On SQLite the row is looked for
// under the lock and a voucher for none is refused at once.
PostedVoucher Post_DocumentVoucher(const Voucher& voucher, const VoucherColumn& into,
                                   std::vector<db::Database::Statement> documentRows);

// Replaces the lines of a saved voucher of the company and year its header was written
// under (a changed document, which knows them): the same checks, then the old lines are
// deleted and the new ones posted under the same codes.
void Repost_VoucherLines(qint16 companyCode, qint16 yearCode, qint32 voucherNo, const std::vector<VoucherLine>& lines);
// The same for a voucher of the login's company and year.
void Repost_VoucherLines(qint32 voucherNo, const std::vector<VoucherLine>& lines);
// Repost_VoucherLines' statements with its checks, for a change that sends them with its
// commit (Database::sendWithNext), after the voucher table's lock.
std::vector<db::Database::Statement> voucherLinesReposting(qint16 companyCode, qint16 yearCode, qint32 voucherNo,
                                                           const std::vector<VoucherLine>& lines);

// The ledger a non-cash payment goes to: the lowest code of the bank groups 1 and 2;
// none without a bank ledger, when the payment goes to the cash ledger 8 and its window
// tells NoBankLedgerMessage (runtime::Get_BankLedger of the form helpers does both).
std::optional<qint32> Find_BankLedger();
// The same inside a save's transaction, the ledger held until its commit (a share lock),
// so that it cannot be removed under the voucher that posts to it; one removed at another
// counter meanwhile is passed over for the next. The voucher of a save posts to it, or to
// cash when there is none.
std::optional<qint32> Hold_BankLedger(db::Transaction& unit);
// It says where a bank is set up: its bank master opens the bank's account.
inline const QString NoBankLedgerMessage = QStringLiteral(
    "No Bank ledger found, Entry posted as cash \n\n"
    "Card and cheque payments go to the bank once one is added: in the pharmacy program, Master, Bank Master.");

}  // namespace tervian::runtime
