#pragma once

#include "platform/ui/Form.h"

#include <QDate>

class QDateEdit;
class QGridLayout;
class QProgressBar;
class QPushButton;
class QTableWidget;

namespace tervian::ui {
class LookupField;
}

namespace tervian::op {

// The doctor's look-up of the appointment forms: one-column search over the doctors,
// the doctor master behind the quick-add button and F6.
ui::LookupField* appointmentDoctorField(QWidget* parent);

// The doctor and the two date pickers both appointment forms start with, laid out in
// two rows of the grid. Picking a doctor sets From to tomorrow and To a week later.
struct DoctorRangeFields {
    ui::LookupField* doctor;
    QDateEdit* from;
    QDateEdit* to;
};
DoctorRangeFields doctorRangeFields(QWidget& form, QGridLayout& grid, const QString& toLabel, const QDate& to);

// Generation of a doctor's free appointment slots over a range of days, listed below.
class frmGenerateApp : public ui::Form {
    Q_OBJECT
public:
    static const QString FormName;
    explicit frmGenerateApp(QWidget* parent = nullptr);

    bool previewKey(QKeyEvent* event) override;

    void cmd_Click();
    void cmdDoctor_Click();
    bool fnLoadDetails(const QDate& from, const QDate& to);
    void fndateset();

private:
    void Form_Load();

    ui::LookupField* TxtDrName;
    QDateEdit* dtpFrom;
    QDateEdit* dtpTo;
    QPushButton* cmd;
    QTableWidget* sprDetails;
    QProgressBar* PrgBar;
};

void registerAppointmentForms();

}  // namespace tervian::op
