#pragma once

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
// How much of a value the readers take.
inline constexpr int ValueLength = 2000;

// The groups of the rows.
inline const QString General = QStringLiteral("General");
inline const QString Doctor = QStringLiteral("Doctor");
inline const QString Report = QStringLiteral("Report");

struct Option {
    QString name;
    QString value;  // the first ValueLength characters without blanks at the ends (else the default)
    QString group;
};

// The text without blanks at its ends; line breaks and tabs stay.
QString trimBlanks(const QString& text);

// The rows of the group, or of every group but it when `allBut` is set.
QList<Option> readOptions(const QString& group, bool allBut = false);

// Writes one option row inside the caller's transaction: the row of the group whose name
// equals the name without regard to letter case takes the value; without one a row is
// added with a single blank as its default. Empty text is stored as '', never NULL.
void insertOrUpdate(db::Database& db, const QString& name, const QString& value, const QString& group);

// The value of one option of the group as readOptions gives it; empty without the row.
QString optionValue(const QString& name, const QString& group);

// Whether new result entries print their method type: the "Report" option chkMethod.
bool methodTypeRequired();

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
    // Writes every bound control of the groups with insertOrUpdate under the table's lock,
    // inside the caller's transaction when there is one: its text as typed, "Y" or "N"
    // for a check box.
    void save(db::Database& db) const;

    // What a bound control stores.
    static QString valueOf(const QWidget& control);

private:
    QWidget& form_;
    QStringList groups_;
};

}  // namespace options
}  // namespace tervian::admin
