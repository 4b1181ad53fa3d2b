#pragma once

#include "runtime/MainWindowParts.h"

namespace tervian::op {

// The picture the out-patient program shows while it starts.
class frmSplashOP : public runtime::SplashWindow {
    Q_OBJECT
public:
    explicit frmSplashOP(QWidget* parent = nullptr);
    // How long the splash stays before the login replaces it.
    static constexpr int Timer1Interval = 2500;
};

}  // namespace tervian::op
