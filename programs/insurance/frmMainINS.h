#pragma once

#include "runtime/ProgramMenu.h"

namespace tervian::ins {

// The insurance program's home window: menus and toolbar from the program's menu table
// (InsMenu.cpp), the day counters beside the toolbar and the status bar.
class frmMainINS : public runtime::ProgramMainWindow {
    Q_OBJECT
public:
    explicit frmMainINS(QWidget* parent = nullptr);

    static const QString FormName;

private:
    void MDIForm_Load();
    void applyMenuRights();
};

}  // namespace tervian::ins
