#pragma once

#include "shared/masters/MasterForm.h"

namespace tervian::masters {

// The blood group master; one row may be the default. Names such as "A+" and "O-" are
// accepted.
class frmBloodGroup : public MasterForm {
    Q_OBJECT
public:
    explicit frmBloodGroup(QWidget* parent = nullptr);

    static MasterConfig masterConfig();

};

}  // namespace tervian::masters
