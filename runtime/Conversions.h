#pragma once

#include "runtime/Errors.h"

#include <QVariant>
#include <cmath>
#include <limits>

namespace tervian::runtime {

// A value from the database as text: Null (and no value) gives empty text.
inline QString textOf(const QVariant& value) { return value.isNull() ? QString() : value.toString(); }

// A value (from the database, a field or the command line) as a whole number of the
// given type, the way the programs' number conversions behave: decimals round to even,
// Null is "Invalid use of Null", anything not a number "Type mismatch", a value outside
// the type "Overflow".
template <typename Int>
Int toWholeNumber(const QVariant& value) {
    if (!value.isValid() || value.isNull())
        throw AppError(AppError::InvalidUseOfNull, QStringLiteral("Invalid use of Null"));
    bool ok = false;
    const bool isText = value.typeId() == QMetaType::QString;
    const double number = isText ? value.toString().trimmed().toDouble(&ok) : value.toDouble(&ok);
    if (!ok || !std::isfinite(number))
        throw AppError(AppError::TypeMismatch, QStringLiteral("Type mismatch"));
    const double rounded = std::nearbyint(number);
    if (rounded < double(std::numeric_limits<Int>::min()) || rounded > double(std::numeric_limits<Int>::max()))
        throw AppError(AppError::Overflow, QStringLiteral("Overflow"));
    return static_cast<Int>(rounded);
}

}  // namespace tervian::runtime
