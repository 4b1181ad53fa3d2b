#pragma once

#include "platform/ui/Form.h"
#include "shared/admin/LabOptions.h"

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

    // One charge's check as the doctors' charge dialog makes it, the number being
    // digits with at most one decimal point: the message, or none and the stored text
    // ("RS.150", "12.5%").
    struct Check {
        QString message;
        QString text;
    };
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
