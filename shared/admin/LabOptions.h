#pragma once

#include "shared/admin/OptionRecords.h"

#include <QList>
#include <QString>
#include <QStringList>

class QWidget;

namespace tervian::db {
class Database;
}

namespace tervian::admin {

// The laboratory's option rows (lab_property), one per name and group, bound to the
// controls of the settings windows by name and tag: a text box (one line or several), a
// drop-down list or a check box whose object name is an option's name and whose "tag"
// property is its group shows that row and is written into it. A further control so named
// and tagged becomes an option of its window without code.
namespace options {

// The property that carries a control's group.
inline constexpr const char* TagProperty = "tag";

// The controls of a window bound to options of the groups, in the order the window
// holds them.
class OptionBinding {
public:
    OptionBinding(QWidget& form, QStringList groups);

    QList<QWidget*> controls(const QString& group) const;
    // Puts one row's value into the control bound to it: a text takes it as its text, a
    // check box is ticked by exactly "Y" and otherwise left as it is, a list selects the
    // entry (none for an empty value). A row without a control changes nothing. Throws
    // for a value the list does not offer.
    void assignControlsValues(const QString& name, const QString& value, const QString& group);
    // Every row through assignControlsValues, a failing one logged under the window's
    // name and "assignControlsValues" while the others still load.
    void load(const QList<Option>& rows, const QString& formName);
    // What every bound control of the groups stores (its text as typed, "Y" or "N" for a
    // check box), as rows for storeOptions.
    QList<Option> values() const;

    // What a bound control stores.
    static QString valueOf(const QWidget& control);

private:
    QWidget& form_;
    QStringList groups_;
};

}  // namespace options
}  // namespace tervian::admin
