#pragma once

// Finding a saved bill again: the search wizard over the live bills of the login's
// company and year, ten columns, the bill number first.

#include "programs/pharmacy/sales/TextBillCommands.h"

#include <QString>
#include <QVariantList>
#include <optional>

namespace tervian::pharma {

// The wizard's statement: bill number, date, type, patient, Active, year, doctor, net,
// received, due of the bills with Active 1; company and year are its bound values.
QString salesSearchQuery();
QVariantList salesSearchValues();

// Shows the wizard; the picked bill, or nothing when it was closed without a pick.
std::optional<ShownBill> searchSalesBill();

}  // namespace tervian::pharma
