#pragma once

#include <QString>

namespace tervian::pharma {

// The patient types of a sales bill or return, by the codes a bill stores beside their
// text; None for a text that is none of them.
enum class SalePatientType { None = 0, InPatient = 1, OutPatient = 2, General = 3 };

// The type of the text a bill stores and shows ("IP", "OP", "General").
inline SalePatientType salePatientTypeOf(const QString& type) {
    if (type == QLatin1String("IP"))
        return SalePatientType::InPatient;
    if (type == QLatin1String("OP"))
        return SalePatientType::OutPatient;
    if (type == QLatin1String("General"))
        return SalePatientType::General;
    return SalePatientType::None;
}

// True for the types whose patient is picked from the hospital's records.
inline bool registeredPatient(SalePatientType type) {
    return type == SalePatientType::InPatient || type == SalePatientType::OutPatient;
}

}  // namespace tervian::pharma
