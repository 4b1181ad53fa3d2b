#pragma once

#include "runtime/ProgramShell.h"

namespace tervian::lab {

// The two laboratory editions.
enum class Edition {
    StandAlone,  // Pathlex: signs its users in itself, shows Tools and the outside laboratories
    Suite,       // TervianLab: started by the launcher, carries the laboratory doctor master
};

// Registers the windows the edition carries with the form registry: the edition that
// runs on its own leaves none of its windows out; the suite's edition has no backup,
// restore, test order, print format, message template, user, form-rights or user-action
// windows, and alone has frmLabDoctor. Both carry the general, laboratory and report
// settings and the company information.
void registerLabForms(Edition edition);

// How a laboratory program starts: the edition's flag, the laboratory set-up, the SMS
// settings, the launcher's hand-over or the sign-in, the main window.
runtime::ProgramInfo labProgramInfo(Edition edition);

}  // namespace tervian::lab
