#pragma once

#include "shared/masters/MasterForm.h"

namespace tervian::masters {

// The state master: a code and a name; cities belong to a state.
class frmState : public MasterForm {
    Q_OBJECT
public:
    explicit frmState(QWidget* parent = nullptr);

    static MasterConfig masterConfig();

};

}  // namespace tervian::masters
