#pragma once

#include "shared/admin/CatalogueMaster.h"

class QTableWidget;

namespace tervian::admin {

// "Menu Master": the menu items of the programs' main windows that menu rights govern,
// with their display name, type and module, listed in a grid kept in step with each save.
class frmMenuMaster : public CatalogueMaster {
    Q_OBJECT
public:
    explicit frmMenuMaster(QWidget* parent = nullptr);

    static const QString FormName;

private:
    void loadList() override;
    void showInList(qint32 code) override;
    bool listHolds(const QString& menuName, qint32 moduleCode) const override;
    void listSaved(const CatalogueEntry& entry, bool added) override;
    void listRemoved(qint32 code) override;
    bool removable() const override;
    void grdMenuMaster_Click(int row);
    void fillRow(int row, const CatalogueEntry& entry);

    QTableWidget* grdMenuMaster = nullptr;
};

}  // namespace tervian::admin
