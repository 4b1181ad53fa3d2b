/*
 * Gives the shared splash window this program's name, texts, colour and size, the size being in
 * twips, 1440 to the inch.
 */
#include "programs/setup/frmSplashSetup.h"

#include "platform/ui/Layout.h"

namespace tervian::setup {

frmSplashSetup::frmSplashSetup(QWidget* parent)
    : runtime::SplashWindow(QStringLiteral("frmSplashSetup"), QStringLiteral("Tervian Setup"),
                            QStringLiteral("Administration"), QStringLiteral("#2e4a2e"), ui::twipsSize(7455, 4470),
                            parent) {}

}  // namespace tervian::setup
