#pragma once

#include "platform/db/AmountRange.h"
#include "platform/db/Database.h"
#include "programs/pharmacy/documents/DocumentRecords.h"
#include "programs/pharmacy/documents/SaleBill.h"
#include "platform/db/Money.h"
#include "runtime/Vouchers.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <optional>
#include <vector>

namespace tervian::pharma {

// One line of a sales bill: whole units of one batch.
struct SaleLine {
    qint32 itemCode = 0;
    QString itemName;
    QString batch;
    qint64 qty = 0;
    db::Money mrp;
    db::Money amount;     // MRP times the quantity
    db::Money vat;        // the rate in per cent
    db::Money vatAmount;  // amount times rate / 100
    QDate expiryDate;
    qint32 stockCode = 0;
    QString location;     // rack/shelf/box, shown only
};

// A pharmacy sales bill as it is saved, changed, deleted and read back.
struct PharmaSale {
    qint32 salesCode = 0;
    qint16 yearCode = 0;  // the bill's own year; 0 for a new bill
    QString patientType = QStringLiteral("General");
    qint16 patientTypeCode = 0;
    qint32 patientCode = 0;
    QString patientName, ipNo, doctorName, address;
    db::Money totalAmt, netAmt, dueAmt, disPrcnt, discountAmount, amountReceived, dueReceived;
    QString disType = QStringLiteral("Rs.");
    QString salesType = QStringLiteral("Cash");
    qint32 vchNo = 0;
    qint32 debitLedgerCode = runtime::Ledger::Cash;  // the stay's ledger of an "IP" bill
    QDateTime billDate;
    std::vector<SaleLine> lines;

    bool isInPatient() const { return patientType.trimmed() == QLatin1String("IP"); }
};

// The sales window's controls a save's refusal goes back to (db::SaveRefused::field): the
// bill's lines, the discount and the tendered amount.
namespace SaleFields {
inline const QString Lines = QStringLiteral("Spr_SBill");
inline const QString Discount = QStringLiteral("Txt_Dis_Per");
inline const QString Tender = QStringLiteral("Txt_Ten_Amt");
}  // namespace SaleFields

// The refusals of a changed bill that its returns and receipts hold to.
namespace SaleTexts {
// "3 of PARACETAMOL 500 batch P1 are returned: the bill cannot sell fewer"
QString belowReturned(qint64 returned, const QString& drug, const QString& batch);
// "This bill has 80.00 received and 0.00 returned: its net amount cannot be less"
QString belowReceived(db::Money received, db::Money returned);
// The refusals of a bill's values that no window lets through (the save checks them
// itself): "The M.R.P of PARACETAMOL 500 batch P1 should be greater than zero" ...
QString mrpNotAboveZero(const QString& drug, const QString& batch);
QString vatBelowZero(const QString& drug, const QString& batch);
QString amountNotOfPrice(const QString& drug, const QString& batch);
inline const QString TotalNotOfLines = QStringLiteral("Total amount should be the sum of the drugs' amounts");
inline const QString InvalidDiscount = QStringLiteral("Give valid Discount");
inline const QString NetNotOfTotal =
    QStringLiteral("Net amount should be the total less the discount, rounded to the rupee");
inline const QString TenderMismatch = QStringLiteral("Difference in tendered amt and total amt ");
// A bill that returns or customer receipts name is not removed under them.
inline const QString HasReturns =
    QStringLiteral("This bill has sales returns: remove them before the bill. Nothing was removed.");
inline const QString HasReceipts =
    QStringLiteral("This bill has customer receipts: remove them before the bill. Nothing was removed.");
// "PARACETAMOL 500 batch P1 is returned at 10.00: the bill cannot sell it at another M.R.P"
QString returnedAtPrice(const QString& drug, const QString& batch, db::Money mrp);
// What the save finds on a line's batch row under its lock: the row gone, its drug,
// batch, expiry, M.R.P or its drug's VAT no longer what the line shows, the batch
// expired.
QString batchRemoved(const QString& drug, const QString& batch);
QString batchChanged(const QString& drug, const QString& batch);
QString batchExpired(const QString& drug, const QString& batch, const QDate& expiry);
}  // namespace SaleTexts

// What the sales window's Qty cells and its discount percentage take: whole units up to
// 99,999 a line, a percentage below 100.
inline constexpr db::AmountRange SaleQuantities = db::wholeUpTo(99999);
inline constexpr db::AmountRange SaleDiscountPercents{db::Money(), db::Money::fromPaise(9999)};

// The VAT rate of a drug from its tax row's percentage: 12.5 for a drug without one.
db::Money drugVatRate(const QVariant& taxPercentage);

// The amounts of a bill worked out from its total, its discount and the tender.
struct SaleAmounts {
    db::Money total, discount, totalAfterDiscount, net, tendered, received, due, change;
};

// The amounts for the bill type and discount (mode "Rs." an amount, "%" a rate). The net
// is the total after discount rounded to the unit, half to even, so that received plus
// due is the stored net; a rate is rounded to the paisa. A cash bill is paid in full
// unless a tender is given; a credit bill is all due. Nothing when the discount is not
// valid ("Give valid Discount"): a rate not above 0 or taking the whole total, an amount
// not below the total is no discount and gives none.
std::optional<SaleAmounts> workOutAmounts(db::Money total, const QString& disType, db::Money entry, bool cash,
                                          std::optional<db::Money> tendered = std::nullopt);

// The unit rounding of a net amount, half to the even unit.
db::Money roundToUnit(db::Money amount);

// The entry of the bill a check refuses: its lines, the tender, the patient's name, the
// discount.
enum class SaleEntry { Lines, Tender, PatientName, Discount };
struct SaleRefusal {
    QString text;
    SaleEntry entry = SaleEntry::Lines;
};
// The first check a new bill fails, in the order the form checks, with the entry to
// correct; nothing when it may be saved.
std::optional<SaleRefusal> saleCheck(const PharmaSale& sale);
// Why a new bill may not be saved (saleCheck's text); empty when it may.
QString saleRefusal(const PharmaSale& sale);

// The narration of a bill's voucher.
QString saleNarration(qint32 salesCode);

// The lines of a bill's voucher: the debit ledger the received amount, the discount
// ledger the discount (when there is one), the sales ledger both. An "IP" bill debits its
// stay's ledger with its net less what the counter took, cash with that, the discount
// ledger its discount, and credits the sales ledger with the net and the discount: the
// stay's ledger carries what its final bill shows of the bill (shared/accounts).
std::vector<runtime::VoucherLine> saleVoucherLines(const PharmaSale& sale);
// The amount of the bill's voucher: the received amount, or an "IP" bill's net.
db::Money saleVoucherAmount(const PharmaSale& sale);

// Saves a new bill in one transaction: its number under the lock (the database's clock
// read in the same round trip), its header, lines and stock, its "Sales" voucher last, and
// drops the bill's holds. Under the locks of the lines' table and the bill's batches, the
// bill's row, its lines, its stock and the end of its holds go to the server in one batch
// of statements. Refused (nothing written) when a batch has too few units, an "IP" stay
// may take no bill, or a line, a sum or an amount lies beyond Money's range
// (Money::totalTooLargeMessage()) or a quantity beyond MaxUnits. Returns the number. The
// one way a new bill is saved: the sales window, the tests and the benchmarks call it.
qint32 Save_NewSale(PharmaSale& sale, qint32 reservationNo);

// The statements a new bill writes in that batch, which the benchmarks' bare side sends
// as well: the bill's row (its values bound in the order of its columns), its lines (added to `batch`, each
// row's values in the order Companycode, Yearcode, SalesDtlCode, SalesCode, ItemCode,
// Batch, Qty, MRP, Amount, VAT, VATAmount, ExpiryDate, StockCode, Createdby) and the end of
// the bill's holds (binds the reservation). The bill's row takes the last serial given
// (Phtr_SalesSerial): the serial's insert goes before it, and the drop of the serials
// before it after it.
QString newSaleStatement();
QString newSerialStatement();
QString oldSerialsStatement();
void addSaleLines(std::vector<db::Database::Statement>& batch, const std::vector<QVariantList>& rows);
QString releaseHoldsStatement();

// A new bill and a changed one take from the caller the batches picked, their units, the
// patient, the discount entered and the tender; each line's drug, batch, expiry, M.R.P
// and VAT are read from its batch row under the batch's lock (a changed bill's lines as
// stored stand as they are) and compared with the line: a line that differs is refused
// (SaleTexts::batchChanged), one whose row is gone too (SaleTexts::batchRemoved), and a
// new line of an expired batch. Each line's VAT amount is worked out from its amount and
// VAT; the discount (of the type "Rs.", "%" or none) and the net are worked out again and
// compared.

// Writes a changed bill back with its lines and stock (the stored lines put back, the
// new ones taken) and then its voucher; when its payer changed (its type or stay), the
// vouchers of its returns that paid back are posted again to the new payer. False when
// the bill is no longer there. Refused (db::SaveRefused, nothing written) when the bill
// would sell less of a batch and drug than its returns took back or at another M.R.P,
// come to less than was received and returned on it, or keep less paid than its returns
// paid back.
bool Update_Sale(PharmaSale& sale, qint32 reservationNo);

// Removes the bill of the year with its lines, puts its stock back and removes its
// voucher. False when it is not there; a bill that a return or a customer receipt names
// is refused in words (SaleTexts::HasReturns, HasReceipts) and nothing is removed.
bool Delete_Sale(qint32 salesCode, qint16 yearCode);

// The bill of the login's company in the year, with its lines in order.
std::optional<PharmaSale> Load_Sale(qint32 salesCode, qint16 yearCode);

}  // namespace tervian::pharma
