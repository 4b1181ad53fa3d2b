#pragma once

#include "runtime/MainWindowParts.h"

namespace tervian::ip {

// The picture the in-patient program shows while it starts.
class frmSplashIP : public runtime::SplashWindow {
    Q_OBJECT
public:
    explicit frmSplashIP(QWidget* parent = nullptr);
    // How long the splash stays before the login replaces it.
    static constexpr int Timer1Interval = 1500;
};

}  // namespace tervian::ip
