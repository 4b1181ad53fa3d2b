#pragma once
// What the return without a bill works out before it saves: its amounts, the patient
// types the counter offers, and the list of its saved returns by number.

#include "platform/db/Money.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace tervian::pharma {

struct ReturnLine;

// The amounts under the lines: the total of quantity times price, the round-off to the
// nearest half unit and the net, which is the return's value.
struct WithoutBillAmounts {
    db::Money total, roundOff, net;
};

// The round-off of a total to the nearest half: a fraction up to a quarter goes down to
// the whole, above it and up to three quarters to the half, above that up to the next
// whole (99.25 gives -.25, 99.75 gives -.25, 99.80 gives +.20).
db::Money halfRoundOff(db::Money total);

// The amounts of the lines' whole quantities; nothing when the total does not fit.
std::optional<WithoutBillAmounts> withoutBillAmounts(const std::vector<ReturnLine>& lines);

// The patient types the counter offers, in the order of the "Patient type" option (each
// piece exactly "IP", "OP" or "General"), and the one "Default Patient type" preselects
// (empty for none).
struct PatientTypes {
    QStringList offered;
    QString preselected;
};
PatientTypes patientTypes();

// A saved return without a bill as its recall list shows it.
struct RecalledReturn {
    qint32 returnNo = 0;
    QString patientName;
    db::Money value;
};

// The returns without a bill of the login's company and year whose number begins with
// the digits given (7 gives 7, 70 to 79, 700 to 799 ...; empty gives all), by number.
std::vector<RecalledReturn> returnsNumbered(const QString& digits);

}  // namespace tervian::pharma
