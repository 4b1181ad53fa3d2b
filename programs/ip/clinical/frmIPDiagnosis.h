#pragma once

#include "programs/ip/clinical/DiagnosisForm.h"

namespace tervian::ip {

// The final diagnosis of an admitted patient: up to seven diagnoses of the stay, in the
// case sheets' number series. Prints through print code 18.
class frmIPDiagnosis : public DiagnosisForm {
    Q_OBJECT
public:
    explicit frmIPDiagnosis(QWidget* parent = nullptr);
    static masters::DocumentConfig documentConfig();

protected:
    void afterPatientPicked() override;
};

}  // namespace tervian::ip
