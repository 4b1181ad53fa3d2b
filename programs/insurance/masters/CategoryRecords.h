#pragma once

#include <QString>
#include <QVariant>

namespace tervian::ins {

// Inside the save of a master whose row names an insurance category (test rates, service
// charges): the category's row is held until the save's commit, and a category removed
// at another counter meanwhile refuses the save with db::SaveRefused at `field`, naming
// it as the box showed it. Joins the transaction of the save that calls it.
void holdCategory(const QVariant& category, const QString& field, const QString& shownName);

}  // namespace tervian::ins
