#pragma once

#include "shared/masters/MasterForm.h"

namespace tervian::masters {

// The doctor department master: the medical departments doctors belong to and patients
// are registered under. A department that a doctor is linked to stays.
class frmDoctorDept : public MasterForm {
    Q_OBJECT
public:
    explicit frmDoctorDept(QWidget* parent = nullptr);

    static MasterConfig masterConfig();

protected:
    std::shared_ptr<report::Report> listReport() const override;
};

}  // namespace tervian::masters
