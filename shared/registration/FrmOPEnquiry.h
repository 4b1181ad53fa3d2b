#pragma once

#include "platform/ui/Form.h"

#include <QHash>

class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;

namespace tervian::registration {

// A read-only look at one patient: personal and contact details, the doctor and
// department of the latest registration, the current admission and the last discharge.
// A typed ID finds only the working date's out-patients; the search finds any patient.
class FrmOPEnquiry : public ui::Form {
    Q_OBJECT
public:
    static const QString FormName;
    explicit FrmOPEnquiry(QWidget* parent = nullptr);

    bool previewKey(QKeyEvent* event) override;

    void fnCleartext(bool withId = true);
    void btnSearch_Click();
    // The look-up of the typed ID, run once per typed ID whether by Enter or by leaving
    // the box.
    void lookUpTypedId();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Form_Load();
    bool show(qint32 patientCode, bool workingDayOnly);
    void RestoreAdmissionDetail(qint32 patientCode);
    QLineEdit* box(const QString& name) const { return boxes_.value(name); }

    QHash<QString, QLineEdit*> boxes_;
    QLineEdit* TxtPatientID;
    QComboBox* cboTitle;
    QComboBox* CboSex;
    QComboBox* CboMarital;
    QDateEdit* DTPDOB;
    QPushButton* btnSearch;
    QPushButton* btnExit;
    QString lookedUp_;  // the ID text last looked up, so leaving the box does not repeat it
};

void registerEnquiryForm();

}  // namespace tervian::registration
