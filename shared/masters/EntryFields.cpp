#include "shared/masters/EntryFields.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <cmath>

namespace tervian::masters {

QLineEdit* entryBox(QWidget* parent, const QString& name, int limit, const QString& tip) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    if (limit > 0)
        box->setMaxLength(limit);
    if (!tip.isEmpty())
        box->setToolTip(tip);
    return box;
}

bool phoneKeyPasses(const QKeyEvent& event) {
    if (event.text().isEmpty())
        return true;
    const QChar typed = event.text().at(0);
    return !typed.isPrint() || typed.isDigit() || typed == QLatin1Char('-') || typed == QLatin1Char(' ');
}

bool apostropheAsBackquote(const QKeyEvent& event, QWidget* focus) {
    if (event.text() != QLatin1String("'"))
        return false;
    if (auto* box = qobject_cast<QLineEdit*>(focus); box && !box->isReadOnly())
        box->insert(QStringLiteral("`"));
    return true;
}

qint32 numberOf(const QString& text) {
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    return ok && std::isfinite(value) && std::fabs(value) < 2147483647.0 ? qint32(std::lround(value)) : 0;
}

}  // namespace tervian::masters
