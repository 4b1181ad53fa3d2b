#pragma once

#include "platform/ui/Form.h"

class QDateEdit;
class QLineEdit;
class QPushButton;

namespace tervian::ui {
class EntryGrid;
}

namespace tervian::lab {

// The hand-over of an invoice's results: one row per test, ticked when delivered, with
// the date and who took and gave it. A save replaces what the invoice had stored.
class frmDeliveryEntry : public ui::Form {
    Q_OBJECT
public:
    enum Column { TestCode, TestName, DeliveryDate, Delivered, ReceivedBy, GivenBy };
    static inline const QString FormName = QStringLiteral("frmDeliveryEntry");

    explicit frmDeliveryEntry(QWidget* parent = nullptr);

    bool previewKey(QKeyEvent* event) override;

    void PicPatient_Click();
    // Loads the invoice of the number and year (what a pick in the search does).
    void displayRecords(qint32 invoiceNo, qint16 invoiceYear);
    void btnNew_Click();
    void btnSave_Click();
    void btnDelete_Click();

    QLineEdit* txtBillNo = nullptr;
    QPushButton* PicPatient = nullptr;
    QDateEdit* dtpbilldate = nullptr;
    QLineEdit* txtpatientName = nullptr;
    ui::EntryGrid* fpsDelivery = nullptr;
    QPushButton* btnNew = nullptr;
    QPushButton* btnSave = nullptr;
    QPushButton* btnDelete = nullptr;
    QPushButton* btnExit = nullptr;

private:
    bool checksFail();

    qint32 invoiceNo_ = 0;    // the invoice loaded: a save or delete acts on it alone
    qint16 invoiceYear_ = 0;
};

}  // namespace tervian::lab
