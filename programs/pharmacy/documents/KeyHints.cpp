/*
 * Builds a row of key reminders, whose labels belong to the given parent while the row itself has
 * none, so the caller has to put it into a layout.
 */
#include "programs/pharmacy/documents/KeyHints.h"

#include <QHBoxLayout>
#include <QLabel>

namespace tervian::pharma {

QHBoxLayout* keyHints(QWidget* parent, std::initializer_list<std::pair<const char*, const char*>> labels) {
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    for (const auto& [name, text] : labels) {
        auto* hint = new QLabel(QString::fromLatin1(text), parent);
        hint->setObjectName(QString::fromLatin1(name));
        row->addWidget(hint);
    }
    return row;
}

}  // namespace tervian::pharma
