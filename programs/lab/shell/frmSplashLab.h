#pragma once

#include <QWidget>

namespace tervian::lab {

// The picture both laboratory programs show while they start.
class frmSplashLab : public QWidget {
    Q_OBJECT
public:
    explicit frmSplashLab(const QString& programName, QWidget* parent = nullptr);
    // How long the splash stays before the login replaces it.
    static constexpr int Timer1Interval = 2500;
    static const QString FormName;
};

}  // namespace tervian::lab
