#pragma once

#include "runtime/MainWindowParts.h"

namespace tervian::ins {

// The picture the insurance program shows while it starts.
class frmSplashINS : public runtime::SplashWindow {
    Q_OBJECT
public:
    explicit frmSplashINS(QWidget* parent = nullptr);
    // How long the splash stays before the login replaces it.
    static constexpr int Timer1Interval = 1500;
};

}  // namespace tervian::ins
