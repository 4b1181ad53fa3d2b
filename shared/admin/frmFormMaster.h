#pragma once

#include "shared/admin/CatalogueMaster.h"

class QTreeWidget;
class QTreeWidgetItem;

namespace tervian::admin {

// "Form Master": the windows to which rights are given, with their display name, type
// and module, listed in a tree that sorts by the clicked column.
class frmFormMaster : public CatalogueMaster {
    Q_OBJECT
public:
    explicit frmFormMaster(QWidget* parent = nullptr);

    static const QString FormName;

private:
    void loadList() override;
    void showInList(qint32 code) override;
    void refreshOnNew() override;
    void lvwFormMaster_Click(QTreeWidgetItem* item);
    void lvwFormMaster_ColumnClick(int column);

    QTreeWidget* lvwFormMaster = nullptr;
    bool sortDescending_ = true;  // the first header click sorts ascending
};

}  // namespace tervian::admin
