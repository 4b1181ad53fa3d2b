/*
 * Gives the shared splash window its in-patient texts, colour and size: 496 by 298 pixels at 96
 * dpi.
 */
#include "programs/ip/frmSplashIP.h"

#include "platform/ui/Layout.h"

namespace tervian::ip {

frmSplashIP::frmSplashIP(QWidget* parent)
    : runtime::SplashWindow(QStringLiteral("frmSplashIP"), QStringLiteral("Tervian IP"), QStringLiteral("In-patient"),
                            QStringLiteral("#1d5787"), ui::twipsSize(7440, 4470), parent) {}

}  // namespace tervian::ip
