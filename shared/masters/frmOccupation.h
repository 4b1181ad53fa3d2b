#pragma once

#include "shared/masters/MasterForm.h"

namespace tervian::masters {

// The occupation master, from which registration takes the patient's and the father's or
// spouse's occupation; one row may be the default.
class frmOccupation : public MasterForm {
    Q_OBJECT
public:
    explicit frmOccupation(QWidget* parent = nullptr);

    static MasterConfig masterConfig();

};

}  // namespace tervian::masters
