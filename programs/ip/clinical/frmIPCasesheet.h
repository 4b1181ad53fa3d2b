#pragma once

#include "programs/ip/clinical/DiagnosisForm.h"

#include "shared/clinical/ImageWindow.h"

class QLabel;
class QListWidget;
class QPlainTextEdit;

namespace tervian::ip {

using clinical::frmImageDet;

// The case sheet of an admitted patient: vital signs, complaints, investigations,
// treatment, up to seven diagnoses and the attached pictures (their paths only).
// Prints through print code 17.
class frmIPCasesheet : public DiagnosisForm {
    Q_OBJECT
public:
    explicit frmIPCasesheet(QWidget* parent = nullptr);
    static masters::DocumentConfig documentConfig();

    // Fills the Height field from an earlier case sheet of the stay shown.
    void HeightRestore();
    // Fills the attachment list from a stored one.
    void fnSplitpath(const QString& stored);

public slots:
    void cmdAttach_Click();
    void cmdDetach_Click();
    void cmdView_Click();

protected:
    void showPatientExtras(const QSqlQuery& row) override;
    void afterPatientPicked() override;
    void clearExtras() override;
    void enterExtras(DiagnosisEntry& entry) const override;
    void showExtras(const DiagnosisShown& shown) override;
    bool gridHasData() const override;

private:
    QLineEdit* txtBG = nullptr;
    QLineEdit* txtMaritalsts = nullptr;
    QLineEdit* txtBP = nullptr;
    QLineEdit* txtWt = nullptr;
    QLineEdit* txtHt = nullptr;
    QPlainTextEdit* txtComplaints = nullptr;
    QPlainTextEdit* txtInvestigation = nullptr;
    QPlainTextEdit* txtTreatment = nullptr;
    QListWidget* lstFile = nullptr;
    QPushButton* cmdAttach = nullptr;
    QPushButton* cmdDetach = nullptr;
    QPushButton* cmdView = nullptr;
    std::unique_ptr<frmImageDet> viewer_;
};

}  // namespace tervian::ip
