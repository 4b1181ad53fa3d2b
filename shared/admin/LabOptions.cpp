#include "shared/admin/LabOptions.h"

#include "platform/db/Transaction.h"
#include "runtime/Errors.h"
#include "runtime/LoginContext.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSqlQuery>
#include <QWidget>

namespace tervian::admin::options {

namespace {

const QString Yes = QStringLiteral("Y");
const QString No = QStringLiteral("N");

bool isBindable(const QWidget* widget) {
    return qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QPlainTextEdit*>(widget)
           || qobject_cast<const QComboBox*>(widget) || qobject_cast<const QCheckBox*>(widget);
}

QString groupOf(const QWidget& widget) { return widget.property(TagProperty).toString(); }

QList<Option> readRows(const QString& condition, const QVariantList& values) {
    QSqlQuery query = runtime::dbConn().exec(
        QStringLiteral("SELECT Propertyname, Propertyvalue, defaultproperty, typeofproperty FROM lab_property WHERE ")
            + condition + QStringLiteral(" ORDER BY typeofproperty, Propertyname"),
        values);
    QList<Option> rows;
    while (query.next()) {
        const QVariant stored = query.value(1);
        const QString value = stored.isNull() ? query.value(2).toString() : stored.toString();
        rows.append({query.value(0).toString(), trimBlanks(value.left(ValueLength)), query.value(3).toString()});
    }
    return rows;
}

}  // namespace

QString trimBlanks(const QString& text) {
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text.at(first) == QLatin1Char(' '))
        ++first;
    while (last > first && text.at(last - 1) == QLatin1Char(' '))
        --last;
    return QStringLiteral("") + text.mid(first, last - first);
}

QList<Option> readOptions(const QString& group, bool allBut) {
    return readRows(allBut ? QStringLiteral("typeofproperty <> ?") : QStringLiteral("typeofproperty = ?"), {group});
}

QString optionValue(const QString& name, const QString& group) {
    const QList<Option> rows = readRows(
        QStringLiteral("typeofproperty = ? AND ") + runtime::dbConn().dialect().equalsIgnoringCase(QStringLiteral("Propertyname")),
        {group, name});
    return rows.isEmpty() ? QString() : rows.first().value;
}

bool methodTypeRequired() { return optionValue(QStringLiteral("chkMethod"), Report) == Yes; }

void insertOrUpdate(db::Database& db, const QString& name, const QString& value, const QString& group) {
    const QString stored = value.isNull() ? QStringLiteral("") : value;
    const int changed = db.execute(QStringLiteral("UPDATE lab_property SET Propertyvalue = ? WHERE ")
                                       + db.dialect().equalsIgnoringCase(QStringLiteral("Propertyname"))
                                       + QStringLiteral(" AND typeofproperty = ?"),
                                   {stored, name, group});
    if (changed == 0)
        db.exec(QStringLiteral("INSERT INTO lab_property (Propertyname, Propertyvalue, typeofproperty, defaultproperty) "
                               "VALUES (?, ?, ?, ?)"),
                {name, stored, group, QStringLiteral(" ")});
}

OptionBinding::OptionBinding(QWidget& form, QStringList groups) : form_(form), groups_(std::move(groups)) {}

QList<QWidget*> OptionBinding::controls(const QString& group) const {
    QList<QWidget*> bound;
    for (QWidget* widget : form_.findChildren<QWidget*>())
        if (isBindable(widget) && !widget->objectName().isEmpty() && groupOf(*widget) == group)
            bound.append(widget);
    return bound;
}

void OptionBinding::assignControlsValues(const QString& name, const QString& value, const QString& group) {
    if (!groups_.contains(group))
        return;
    for (QWidget* widget : controls(group)) {
        if (widget->objectName() != name)
            continue;
        if (auto* line = qobject_cast<QLineEdit*>(widget)) {
            line->setText(value);
        } else if (auto* text = qobject_cast<QPlainTextEdit*>(widget)) {
            text->setPlainText(value);
        } else if (auto* check = qobject_cast<QCheckBox*>(widget)) {
            if (value == Yes)
                check->setChecked(true);
        } else if (auto* list = qobject_cast<QComboBox*>(widget)) {
            const int index = value.isEmpty() ? -1 : list->findText(value, Qt::MatchExactly);
            list->setCurrentIndex(index);
            if (index < 0 && !value.isEmpty())
                throw runtime::AppError(380, QStringLiteral("Invalid property value"));
        }
    }
}

void OptionBinding::load(const QList<Option>& rows, const QString& formName) {
    for (const Option& row : rows)
        runtime::Handle(formName, QStringLiteral("assignControlsValues"), runtime::OnFailure::LogOnly,
                        [&] { assignControlsValues(row.name, row.value, row.group); });
}

void OptionBinding::save(db::Database& db) const {
    // Under the table's lock, so that two desks saving at once add no name twice.
    db::Transaction transaction(db);
    transaction.lockTable(QStringLiteral("lab_property"));
    for (const QString& group : groups_)
        for (QWidget* widget : controls(group))
            insertOrUpdate(db, widget->objectName(), valueOf(*widget), group);
    transaction.commit();
}

QString OptionBinding::valueOf(const QWidget& control) {
    if (auto* line = qobject_cast<const QLineEdit*>(&control))
        return line->text();
    if (auto* text = qobject_cast<const QPlainTextEdit*>(&control))
        return text->toPlainText();
    if (auto* check = qobject_cast<const QCheckBox*>(&control))
        return check->isChecked() ? Yes : No;
    if (auto* list = qobject_cast<const QComboBox*>(&control))
        return list->currentIndex() < 0 ? QString() : list->currentText();
    return {};
}

}  // namespace tervian::admin::options
