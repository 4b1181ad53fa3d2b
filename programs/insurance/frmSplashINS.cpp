/*
 * Supplies the insurance splash's texts, colour and size to the shared splash window and adds no
 * behaviour.
 */
#include "programs/insurance/frmSplashINS.h"

#include "platform/ui/Layout.h"

namespace tervian::ins {

frmSplashINS::frmSplashINS(QWidget* parent)
    : runtime::SplashWindow(QStringLiteral("frmSplashINS"), QStringLiteral("Tervian INS"), QStringLiteral("Insurance"),
                            QStringLiteral("#1d5787"), ui::twipsSize(7455, 4470), parent) {}

}  // namespace tervian::ins
