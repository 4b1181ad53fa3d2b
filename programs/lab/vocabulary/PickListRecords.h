#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace tervian::lab {

// One pick list: the values of one property of one test, by their grid rows.
struct PickList {
    qint32 testCode = 0;
    qint16 propertyNo = 0;
    QString propertyName;
    QString inputType;
    // The grid's column 1 from row 1 on; a blank row keeps its number and stores nothing.
    QStringList values;
};

// A stored list as its window shows it: the list with its values in their order (each
// value's number beside it), the test's name and the test's own input type.
struct StoredPickList {
    PickList list;
    QList<qint32> valueNumbers;
    QString testName;
    QString testInputType;
};

// The active values of the property of the test; nothing when none is stored.
std::optional<StoredPickList> loadPickList(qint32 testCode, qint16 propertyNo);

// Whether a list is stored for the property of the test.
bool pickListStored(qint32 testCode, qint16 propertyNo);

// Writes a list as a whole inside one transaction, the table held against other writers:
// a change (replacing) first removes the stored rows. Refused (db::SaveRefused naming the
// field, nothing written) when a change finds no stored list, no test is named, the list
// holds no value, or a new list's property has one stored already; the test is held to
// the commit, and one removed meanwhile refuses the list, named.
void savePickList(const PickList& list, bool replacing);

// Removes the list of the property of the test.
void deletePickList(qint32 testCode, qint16 propertyNo);

}  // namespace tervian::lab
