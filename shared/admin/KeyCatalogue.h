#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace tervian::admin {

// One line of the keyboard help: the key as shown and what it does.
struct KeyRow {
    QString key;
    QString function;
    friend bool operator==(const KeyRow&, const KeyRow&) = default;
};

// The forms that share one set of keys, and the keys in the order they are listed.
struct KeySet {
    QStringList forms;
    QList<KeyRow> rows;
};

// The masters, out-patient, in-patient, laboratory and insurance forms. Its forms show
// exactly their own rows.
const QList<KeySet>& firstKeyCatalogue();
// The pharmacy, payment and rights forms. Its forms (and every form that stands in
// neither catalogue) are followed by the closing row.
const QList<KeySet>& secondKeyCatalogue();

// The rows of the first set that names the form (whole name, case-blind); nullptr when
// no set names it.
const QList<KeyRow>* findKeyRows(const QList<KeySet>& catalogue, const QString& formName);

}  // namespace tervian::admin
