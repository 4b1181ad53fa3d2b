/*
 * Carries option values between database rows and the controls of a settings window, in both
 * directions. load writes rows into the controls and values reads them back; both find their
 * controls through the same search by type, name and group. The search runs anew on each call, so
 * controls added later take part. The binding keeps a reference to the window, which must outlive
 * it.
 */
#include "shared/admin/LabOptions.h"

#include "runtime/Errors.h"
#include "runtime/LoginContext.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QWidget>

namespace tervian::admin::options {

namespace {

const QString Yes = QStringLiteral("Y");
const QString No = QStringLiteral("N");

// A new kind of control has to be added here, in assignControlsValues and in valueOf; otherwise it
// is skipped or stored without its value.
bool isBindable(const QWidget* widget) {
    return qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QPlainTextEdit*>(widget)
           || qobject_cast<const QComboBox*>(widget) || qobject_cast<const QCheckBox*>(widget);
}

QString groupOf(const QWidget& widget) { return widget.property(TagProperty).toString(); }

}  // namespace

OptionBinding::OptionBinding(QWidget& form, QStringList groups) : form_(form), groups_(std::move(groups)) {}

QList<QWidget*> OptionBinding::controls(const QString& group) const {
    QList<QWidget*> bound;
    // The search descends through nested containers. Inner parts of composite controls, such as
    // the line edit of an editable list, drop out unless they carry a matching tag.
    for (QWidget* widget : form_.findChildren<QWidget*>())
        if (isBindable(widget) && !widget->objectName().isEmpty() && groupOf(*widget) == group)
            bound.append(widget);
    return bound;
}

void OptionBinding::assignControlsValues(const QString& name, const QString& value, const QString& group) {
    if (!groups_.contains(group))
        return;
    for (QWidget* widget : controls(group)) {
        // The loop goes on after a match, so several controls with the same name and group all
        // receive the value.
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
            // The selection is already cleared when this throws: the list shows no entry instead
            // of a stale one. Under load the error ends this row alone.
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

QList<Option> OptionBinding::values() const {
    QList<Option> rows;
    // Rows come out group by group in the order given to the constructor; a group listed twice
    // would yield its rows twice.
    for (const QString& group : groups_)
        for (QWidget* widget : controls(group))
            rows.append({widget->objectName(), valueOf(*widget), group});
    return rows;
}

QString OptionBinding::valueOf(const QWidget& control) {
    if (auto* line = qobject_cast<const QLineEdit*>(&control))
        return line->text();
    if (auto* text = qobject_cast<const QPlainTextEdit*>(&control))
        return text->toPlainText();
    if (auto* check = qobject_cast<const QCheckBox*>(&control))
        return check->isChecked() ? Yes : No;
    // A list without a selection stores an empty text, which loads back as no selection.
    if (auto* list = qobject_cast<const QComboBox*>(&control))
        return list->currentIndex() < 0 ? QString() : list->currentText();
    return {};
}

}  // namespace tervian::admin::options
