#pragma once

#include "runtime/MainWindowParts.h"

namespace tervian::pharma {

// The picture the pharmacy program shows while it starts.
class frmSplashPHARMA : public runtime::SplashWindow {
    Q_OBJECT
public:
    explicit frmSplashPHARMA(QWidget* parent = nullptr);
    // How long the splash stays before the login replaces it.
    static constexpr int Timer1Interval = 1500;
};

}  // namespace tervian::pharma
