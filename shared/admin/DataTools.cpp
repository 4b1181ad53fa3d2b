#include "shared/admin/DataTools.h"

#include "platform/ui/FormRegistry.h"
#include "shared/admin/frmClearDatas.h"
#include "shared/admin/frmQuery.h"
#include "shared/admin/frmRestore.h"

namespace tervian::admin {

void registerDataToolForms(bool withRestore) {
    ui::FormRegistry::add(frmClearDatas::FormName, [](QWidget* parent) { return new frmClearDatas(parent); });
    ui::FormRegistry::add(frmQuery::FormName, [](QWidget* parent) { return new frmQuery(parent); });
    if (withRestore)
        ui::FormRegistry::add(frmRestore::FormName, [](QWidget* parent) { return new frmRestore(parent); });
}

}  // namespace tervian::admin
