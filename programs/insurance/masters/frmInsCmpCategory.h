#pragma once

#include "shared/masters/MasterForm.h"

namespace tervian::ins {

// The insurance company categories: the groups of companies that share one set of
// service charges and test rates. One category may be the default.
class frmInsCmpCategory : public masters::MasterForm {
    Q_OBJECT
public:
    explicit frmInsCmpCategory(QWidget* parent = nullptr);

    static masters::MasterConfig masterConfig();

protected:
    std::shared_ptr<report::Report> listReport() const override;
};

// The category list's named query.
void registerCategoryListQuery();

}  // namespace tervian::ins
