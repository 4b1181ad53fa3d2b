#pragma once

#include "platform/ui/Form.h"
#include "shared/printing/PatientCommunication.h"

#include <QStringList>
#include <QVariantList>
#include <QVector>
#include <utility>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;

namespace tervian::printing {

// The reminder lists: the patients due on one day (of all doctors or one), ticked row by
// row, each ticked patient with a mobile number sent the SMS template of the list's
// purpose with its placeholders replaced by the row's values. Keys: F5 lists, F8
// sends, F4 closes at once; F2 in the doctor code searches.
class SmsReminderForm : public ui::Form {
    Q_OBJECT
public:
    bool previewKey(QKeyEvent* event) override;

    void btnProcess_Click();
    void cmdSendSMS_Click();
    void chkCheckAll_Click();
    void btnExit_Click();

protected:
    struct Design {
        QString formName;
        QString caption;
        QString dateLabel;
        QStringList headers;       // after "Sl."
        int mobileColumn;          // in the list, "Sl." being 0
        qint16 comCode;
        QVector<std::pair<QString, int>> placeholders;  // caption, list column of its value
        QVector<int> dateColumns;  // list columns that show a date
    };
    SmsReminderForm(Design design, QWidget* parent);

    // The statement of the day's rows and its values; the rows' columns are the list's
    // columns after "Sl.", as text. Throws for a listing that cannot be made.
    virtual std::pair<QString, QVariantList> statement(const QDate& day, qint32 doctorCode) const = 0;
    // True when the window's own choices name what can be listed; else tells why (in
    // words, the focus on the choice) and answers false. None by default.
    virtual bool choicesHold() { return true; }

    QDateEdit* dtpAppdate = nullptr;

private:
    Design design_;
    QCheckBox* chkCheckAll = nullptr;
    QLabel* lblSMSCount = nullptr;
    QTreeWidget* lvwFormMaster = nullptr;
    MasterFilter doctor_;
};

// The day's booked appointments, reminded with the template of purpose 5.
class frmAppointmentRemainder : public SmsReminderForm {
    Q_OBJECT
public:
    explicit frmAppointmentRemainder(QWidget* parent = nullptr);

protected:
    std::pair<QString, QVariantList> statement(const QDate& day, qint32 doctorCode) const override;
};

// The patients whose next consultation or review after a discharge falls on the day,
// reminded with the template of purpose 6.
class frmNextConsulatingReport : public SmsReminderForm {
    Q_OBJECT
public:
    explicit frmNextConsulatingReport(QWidget* parent = nullptr);

protected:
    std::pair<QString, QVariantList> statement(const QDate& day, qint32 doctorCode) const override;
    bool choicesHold() override;

private:
    QComboBox* cmbType = nullptr;
};

}  // namespace tervian::printing
