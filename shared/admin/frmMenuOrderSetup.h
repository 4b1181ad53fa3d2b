#pragma once

#include "platform/ui/Form.h"

#include <functional>

class QPushButton;
class QTableWidget;

namespace tervian::admin {

// "Menu Order Setup": every menu item in one outline, its position and level moved in
// the grid and written by Update.
class frmMenuOrderSetup : public ui::Form {
    Q_OBJECT
public:
    explicit frmMenuOrderSetup(QWidget* parent = nullptr);

    static const QString FormName;

    bool previewKey(QKeyEvent* event) override;

private:
    void Form_Load();
    void cmdUp_Click();
    void cmdDown_Click();
    void cmdLeft_Click();
    void cmdRight_Click();
    void cmdUpdate_Click();
    void exchangeRows(int first, int second);
    QString cellText(int row, int column) const;
    void setCell(int row, int column, const QString& text);
    bool handle(const QString& procedure, const std::function<void()>& work, bool tell = false);

    QTableWidget* grdMenu = nullptr;
    QPushButton* cmdUp = nullptr;
    QPushButton* cmdDown = nullptr;
    QPushButton* cmdLeft = nullptr;
    QPushButton* cmdRight = nullptr;
    QPushButton* cmdUpdate = nullptr;
};

}  // namespace tervian::admin
