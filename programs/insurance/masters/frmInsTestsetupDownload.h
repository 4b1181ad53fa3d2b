#pragma once

#include "platform/ui/Form.h"
#include "programs/insurance/masters/TestDownloadRecords.h"

class QComboBox;
class QPushButton;

namespace tervian::ui {
class EntryGrid;
}

namespace tervian::ins {

// Copies laboratory tests into an insurance company category's test rates: Load offers
// the laboratory's tests the category does not price yet, the user types a rate against
// those it should price, and Save stores them under the laboratory's codes and names.
class frmInsTestsetupDownload : public ui::Form {
    Q_OBJECT
public:
    explicit frmInsTestsetupDownload(QWidget* parent = nullptr);

    static constexpr const char* FormName = "frmInsTestsetupDownload";

    void cmdLoad_Click();
    void cmdSave_Click();
    void cmdClear_Click();

    bool previewKey(QKeyEvent* event) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Form_Load();
    QList<DownloadedTest> pricedRows();

    bool loaded_ = false;
    QComboBox* cboCategory = nullptr;
    ui::EntryGrid* sprDetails = nullptr;
    QPushButton* cmdLoad = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdClear = nullptr;
    QPushButton* cmdExit = nullptr;
};

}  // namespace tervian::ins
