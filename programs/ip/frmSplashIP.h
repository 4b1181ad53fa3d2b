#pragma once

#include <QWidget>

namespace tervian::ip {

// The picture the in-patient program shows while it starts.
class frmSplashIP : public QWidget {
    Q_OBJECT
public:
    explicit frmSplashIP(QWidget* parent = nullptr);
    // How long the splash stays before the login replaces it.
    static constexpr int Timer1Interval = 1500;
};

}  // namespace tervian::ip
