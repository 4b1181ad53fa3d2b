/*
 * Hands the shared splash window the out-patient program's name, texts, colour and 480 by 260
 * size.
 */
#include "programs/op/frmSplashOP.h"

namespace tervian::op {

frmSplashOP::frmSplashOP(QWidget* parent)
    : runtime::SplashWindow(QStringLiteral("frmSplashOP"), QStringLiteral("Tervian OP"), QStringLiteral("Out-patient"),
                            QStringLiteral("#1f4e79"), QSize(480, 260), parent) {}

}  // namespace tervian::op
