#pragma once

#include "platform/ui/Form.h"
#include "programs/op/appointments/AppointmentRecords.h"

class QDateEdit;
class QLabel;
class QPushButton;
class QRadioButton;
class QTableWidget;

namespace tervian::ui {
class LookupField;
}

namespace tervian::op {

// Columns of the booking grid.
namespace AppColumn {
enum : int { Code = 0, Date, From, To, Book, Patient, Mobile, BookingDate };
}

// Booking of a doctor's generated slots: the free, booked or all slots of a range, the
// counts, booking the ticked free slots, cancelling the cleared booked ones and the
// appointment SMS to the booked patients.
class frmAppointment : public ui::Form {
    Q_OBJECT
public:
    static const QString FormName;
    explicit frmAppointment(QWidget* parent = nullptr);

    bool previewKey(QKeyEvent* event) override;

    void fnLoadDetails(const QDate& from, const QDate& to, SlotKind kind);
    void CountBookedDate();
    void PatientSearch();
    void cmdBooking_Click();
    void cmdSendSMS_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Form_Load();
    void listAndCount(SlotKind kind, bool saveEnabled);
    bool gridHasFocus() const;
    void gridKey(int key);

    ui::LookupField* TxtDrName;
    QDateEdit* dtpFrom;
    QDateEdit* dtpTo;
    QRadioButton* optFree;
    QRadioButton* optBooked;
    QRadioButton* optAll;
    QLabel* lblBooked;
    QLabel* lblFree;
    QPushButton* cmdBooking;
    QPushButton* cmdSendSMS;
    QTableWidget* sprDetails;
    bool enterMovesOn_ = true;
};

}  // namespace tervian::op
