#pragma once

#include "platform/ui/Form.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace tervian::ui {
class EntryGrid;
}

namespace tervian::lab {

// The invoices of one outside laboratory whose results are still awaited; ticking one
// with the date its result came back and saving marks that invoice received. Each row
// carries its invoice's company and year, so only the listed invoice is marked.
class frmOLResult : public ui::Form {
    Q_OBJECT
public:
    enum Column { BillNo, OLEntryNo, PatientName, SentOn, ReceivedOn, Received, Company, Year };
    static inline const QString FormName = QStringLiteral("frmOLResult");

    explicit frmOLResult(QWidget* parent = nullptr);

    bool previewKey(QKeyEvent* event) override;

    void cmdLab_Click();
    // Shows the laboratory of the code (as a pick does) and lists its pending invoices.
    void showLab(qint32 labCode);
    void fnLoadtest();
    void cmdSave_Click();
    void cmdExit_Click();

    QLineEdit* txtLabname = nullptr;
    QPushButton* cmdLab = nullptr;
    QLabel* lblHeading = nullptr;
    ui::EntryGrid* sprDetails = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdExit = nullptr;

private:
    void sprDetails_Click(int row, int column);
};

// The date a received-on cell holds ("dd/MM/yyyy", or "dd/MM/yy" of this century),
// within 2011 to 2100; the null date otherwise.
QDate receivedOnDate(const QString& text);

}  // namespace tervian::lab
