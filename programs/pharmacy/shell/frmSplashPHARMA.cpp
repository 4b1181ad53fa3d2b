/*
 * Gives the shared splash window the pharmacy's texts, colour and size in twips, with the form
 * name taken from pharmaContext().
 */
#include "programs/pharmacy/shell/frmSplashPHARMA.h"

#include "platform/ui/Layout.h"
#include "programs/pharmacy/shell/PharmaRoutines.h"

namespace tervian::pharma {

frmSplashPHARMA::frmSplashPHARMA(QWidget* parent)
    : runtime::SplashWindow(pharmaContext().SplashFormName, QStringLiteral("Tervian PHARMACY"),
                            QStringLiteral("Pharmacy"), QStringLiteral("#2d6a4f"), ui::twipsSize(7440, 4470), parent) {}

}  // namespace tervian::pharma
