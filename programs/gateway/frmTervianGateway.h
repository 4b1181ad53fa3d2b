#pragma once

#include "runtime/CommandLine.h"

#include <QWidget>
#include <vector>

class QPushButton;
class QToolButton;

namespace tervian::gateway {

// A module the chooser can start: its Adm_UserModule code, its button and its program.
struct GatewayModule {
    int moduleCode;
    const char* button;   // "cmdOP"
    const char* program;  // "TervianOP", in the launcher's own folder
};
const std::vector<GatewayModule>& gatewayModules();

// The module chooser: one button per module program, enabled for the modules the
// signed-in user may open. A button starts its program as a process of its own with the
// user, year, shift, working date and user name as its five arguments and a fresh
// sign-in ticket in that process's environment only. A user with exactly one module
// never sees the chooser when that program starts; the launcher then ends.
class frmTervianGateway : public QWidget {
    Q_OBJECT
public:
    explicit frmTervianGateway(QWidget* parent = nullptr);

    // True when the one module's program was started and the launcher is to end
    // without showing the chooser.
    bool endsAtOnce() const { return endAtOnce_; }
    const runtime::HandOver& handOver() const { return handOver_; }

    void setVisible(bool visible) override;

public slots:
    void cmdIP_Click();
    void cmdOP_Click();
    void cmdPharmacy_Click();
    void cmdLab_Click();
    void cmdInsurance_Click();
    void cmdSetup_Click();
    void imgClose_Click();

private:
    void Form_Load();
    QPushButton* buttonOf(int moduleCode) const;
    // Starts the module's program; false (logged and told) when it could not start.
    bool startModule(int moduleCode);

    runtime::HandOver handOver_;
    bool endAtOnce_ = false;
    QToolButton* imgClose = nullptr;
};

}  // namespace tervian::gateway
