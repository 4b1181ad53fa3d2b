#pragma once

#include "platform/db/Money.h"
#include "runtime/Vouchers.h"

#include <QDate>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

namespace tervian::ip {

// One service line of a charge bill.
struct IPChargeLine {
    qint32 chargesCode = 0;  // 0 or less: not a line (a row without a service)
    QString chargesDesc;     // read with the line from the master; empty once the service left it
    QString chargesType;     // "FIXED", "HOURLY", "INPUT" or "RANGE"
    db::Money minAmount;     // the lower bound of a RANGE service, else 0
    db::Money chargesAmt;    // the rate; the upper bound of a RANGE service
    db::Money noOfTimes;     // the count or the hours
    db::Money lineAmount;
};

// A charge bill of an admission as it is saved and read back.
struct IPCharge {
    qint32 billNo = 0;
    qint16 yearCode = 0;
    QDate billDate;
    qint32 patientCode = 0;
    qint32 doctorCode = 0;
    QString ipNo;
    QString remarks;
    db::Money totalAmt;  // worked out from the lines at save
    qint32 vchNo = 0;
    std::vector<IPChargeLine> lines;

    // Read with the bill for its display.
    QString patientName, age, gender, doctorName;
    qint32 ledgerCode = 0;  // the ledger of the bill's own stay
    qint32 insuranceCompany = 0;
};

// What a pricing step of the charge grid comes to.
struct LinePricing {
    bool accepted = true;
    db::Money amount;  // the line amount (emptied when refused)
    QString message;   // told to the user when refused
};

// A charge by count (times, hours, days of two decimals): rate × count to the paisa, a
// half away from zero; nothing beyond the range.
std::optional<db::Money> chargeByCount(db::Money rate, db::Money count);

// Enter on the count: FIXED and HOURLY lines (and rows of no known type) are priced
// count × rate, refused beyond the range; INPUT and RANGE lines take their amount in the
// Amount column instead.
LinePricing priceByCount(const QString& type, db::Money count, db::Money rate);
// Enter on the amount: INPUT lines (and rows of no known type) keep it; RANGE lines keep
// it between their bounds, both included; FIXED and HOURLY lines are priced by count.
LinePricing checkAmount(const QString& type, db::Money amount, db::Money minimum, db::Money maximum);

// The bill total: the amounts of the lines that carry a service.
db::Money chargeTotal(const std::vector<IPChargeLine>& lines);

// The narration of a bill's journal voucher.
QString chargeNarration(qint32 billNo, const QString& ipNo, const QString& remarks);

// The refusals of a line whose service the charges master changed or removed after the
// user picked it.
namespace ChargeRefusals {
QString changed(const QString& service);
QString removed(const QString& service);
}  // namespace ChargeRefusals

// The window's entries a refusal of a bill's save names.
namespace ChargeFields {
inline const QString Doctor = QStringLiteral("txtDoctor");
inline const QString Lines = QStringLiteral("sprDetails");
}  // namespace ChargeFields

// The one save of a new bill (the window's, the tests' and the benchmarks'): in a
// transaction of its own it takes the next number under the numbering lock of IP_Charges
// and writes the header, the lines and, last, the journal voucher (the stay's ledger
// debited, ledger 14 credited). Each line takes from its caller only the service, the
// count and a typed amount: its type, rate and range are read from the stay's master
// (Ins_Charges for a company stay, else Gen_Charges) under a share lock of its row, and
// a FIXED or HOURLY line is priced by count. A line showing another type, rate or range
// than the master's is refused (ChargeRefusals::changed), as is a service gone from the
// master (ChargeRefusals::removed) and a RANGE amount outside its bounds; so is a doctor
// gone from its master (at ChargeFields::Doctor). The total is worked out from the
// lines. A stay without a ledger or with a live final bill is refused
// (db::SaveRefused). `afterLines` runs inside the transaction once the lines and the
// voucher are written. Returns the number.
qint32 Save_NewIPCharge(IPCharge& bill, const std::function<void()>& afterLines = {});

// Writes a changed bill of the login's year back: total, remarks, lines and its voucher,
// posted again on the ledger of the bill's own stay. The lines are priced as a new bill's,
// except that a line kept as it is stored stays, although its service was repriced or
// removed from the master since. Patient, doctor, IP number, date and
// voucher number stay as saved. False when the bill is no longer there, or is deleted at
// another counter while this one writes it.
bool Update_IPCharge(IPCharge& bill);

// Removes the bill of the login's year, its lines and its voucher in one transaction;
// false when the bill is no longer there (removed at another counter first).
bool Delete_IPCharge(qint32 billNo);

// The bill of the login's company and year with its lines in line order.
std::optional<IPCharge> Load_IPCharge(qint32 billNo, qint16 yearCode);

// A service of the charges master a stay's bills are priced from: the general master, or
// the insurance categories' one in the insurance program.
struct StayService {
    qint32 code = 0;
    QString description;
    QString type;  // as stored: "FIXED", "HOURLY", "INPUT" or "RANGE", in any case
    db::Money amount;
    db::Money minimum;  // the bounds of a RANGE service
    db::Money maximum;
};

// The service of the code in the insurance categories' master when `insurance`, else in
// the general one; empty when it is not there.
std::optional<StayService> Load_StayService(bool insurance, qint32 code);

}  // namespace tervian::ip
