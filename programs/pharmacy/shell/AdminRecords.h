#pragma once

#include <QString>

namespace tervian::pharma {

// The pharmacy's options the configuration window stores: the focus colour (its number,
// red in the lowest byte) and the discount switch ("Yes" or "No").
struct PharmaOptions {
    QString focusColour;
    QString discount;
};

// Stores both options in one transaction: both or neither.
void savePharmaOptions(const PharmaOptions& options);

}  // namespace tervian::pharma
