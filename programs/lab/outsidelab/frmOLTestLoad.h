#pragma once

#include "platform/ui/Form.h"

class QLabel;
class QPushButton;

namespace tervian::ui {
class EntryGrid;
}

namespace tervian::lab {

// The price list of one outside laboratory: every active test with its normal rate and
// the laboratory's rate, typed in the last column. The opener hands the laboratory
// through the heading: its code in the "tag" property, its name as the text.
class frmOLTestLoad : public ui::Form {
    Q_OBJECT
public:
    enum Column { TestCode, TestName, NormalRate, OtherLabRate };

    explicit frmOLTestLoad(QWidget* parent = nullptr);

    void Form_Activate();
    void fnLoadtest();
    void cmdSave_Click();
    void cmdExit_Click();

    QLabel* lblHeading = nullptr;
    ui::EntryGrid* sprDetails = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdExit = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool activated_ = false;
};

}  // namespace tervian::lab
