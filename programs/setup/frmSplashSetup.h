#pragma once

#include "runtime/MainWindowParts.h"

namespace tervian::setup {

// The picture the administration program shows while it starts.
class frmSplashSetup : public runtime::SplashWindow {
    Q_OBJECT
public:
    explicit frmSplashSetup(QWidget* parent = nullptr);
    // How long the splash stays before the sign-in replaces it.
    static constexpr int Timer1Interval = 1500;
};

}  // namespace tervian::setup
