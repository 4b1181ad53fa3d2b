#pragma once

#include "platform/ui/Form.h"

class QListWidget;
class QPushButton;

namespace tervian::admin {

// "Test Order": the laboratory's tests with their departments, in the order their
// result print-outs show them (tests never ordered first). Up and Down move the current
// test; Update numbers every listed test 1, 2, 3 ... in list order, by its code, in one
// transaction. Tests with a negative number are not listed and keep it. Esc and F4
// close at once; moves not stored are lost.
class TestReorder : public ui::Form {
    Q_OBJECT
public:
    explicit TestReorder(QWidget* parent = nullptr);
    static const QString FormName;

    // The role of a list entry that holds its test's code.
    static constexpr int TestCodeRole = Qt::UserRole;

public slots:
    void cmdUp_Click();
    void cmdDown_Click();
    void cmdupdate_Click();
    void cmdExit_Click();

private:
    void populateComboValue();
    // Swaps the current entry with the one `step` places away, when there is one.
    void moveCurrent(int step);

    QListWidget* targetList;
    QPushButton* cmdUp;
    QPushButton* cmdDown;
    QPushButton* cmdupdate;
    QPushButton* cmdExit;
};

}  // namespace tervian::admin
