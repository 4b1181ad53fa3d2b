#pragma once

#include <QWidget>

class QLabel;

namespace tervian::gateway {

// The picture the launcher shows while it connects, with its version.
class frmSplashTervian : public QWidget {
    Q_OBJECT
public:
    explicit frmSplashTervian(QWidget* parent = nullptr);
    // How long the splash stays before the sign-in replaces it.
    static constexpr int Timer1Interval = 2500;
    // "Version " and the launcher's major, minor and revision numbers.
    static QString versionText();

private:
    QLabel* lblVersion = nullptr;
};

}  // namespace tervian::gateway
