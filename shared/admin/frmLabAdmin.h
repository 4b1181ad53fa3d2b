#pragma once

#include "platform/ui/Form.h"
#include "shared/admin/LabOptions.h"
#include "shared/masters/FrmDrICCharge.h"

class QComboBox;
class QLineEdit;
class QPushButton;

namespace tervian::admin {

// "Admin": the laboratory's options of groups "General" (the discount switch) and
// "Doctor" (the four default IC charges for reference), bound to its controls by name and
// tag. Update checks the charges, writes every bound control in one transaction and
// reloads the laboratory options of the running program. Esc and F4 close at once.
class frmLabAdmin : public ui::Form {
    Q_OBJECT
public:
    explicit frmLabAdmin(QWidget* parent = nullptr);
    static const QString FormName;

    bool previewKey(QKeyEvent* event) override;

    // One charge's check, the doctors' charge dialog's own: the message, or none and the
    // stored text ("RS.150", "12.5%").
    using Check = masters::FrmDrICCharge::Check;
    static Check checkCharge(const QString& text);

public slots:
    void cmdUpdate_Click();
    void btnExit_Click();

private:
    // -1 when a charge box breaks a rule (its message shown), 0 when all pass.
    int fnValidation();

    QPushButton* cmdUpdate;
    QPushButton* btnExit;
    QLineEdit* scan_test;
    QLineEdit* X_Ray_Test;
    QLineEdit* special_test;
    QLineEdit* Normal_Test;
    QComboBox* Discount;
    options::OptionBinding binding_;
};

}  // namespace tervian::admin
