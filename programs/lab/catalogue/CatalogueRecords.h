#pragma once

#include <QList>
#include <QString>
#include <QVariant>

namespace tervian::lab {

// One property row of a test with properties (LAB_SubTest), by its place in the property
// grid: its place is its code for life, so results keep naming it.
struct CatalogueProperty {
    bool stored = false;  // read: a stored row stands at this place
    QString name;  // blank: the row keeps its number and stores nothing
    QString inputType;
    QString units;
    QVariant fieldLength, decimals;
    QString defaultValue;
    QVariant minValue, maxValue;
    bool pickList = false;
    QString formula, normalValue, rule, caption;
    bool culture = false;
};

// The stored properties of a test, each at the place of its code (places without a row
// hold an empty property).
QList<CatalogueProperty> storedTestProperties(qint32 testCode);

// Inside the test's save transaction: its property rows written again, the row's place its
// code; no rows for a test without properties.
void saveTestProperties(qint32 testCode, const QList<CatalogueProperty>& properties, const QVariant& user);
// Inside the test's delete transaction: its property rows removed.
void deleteTestProperties(qint32 testCode);

// One test of a profile as stored: its code and its name (empty when the test is gone).
struct ProfileTest {
    qint32 code = 0;
    QString name;
    bool inTestList = true;
};

// The profile's tests in their order, a test no longer in the test list marked so.
QList<ProfileTest> storedProfileTests(qint32 profileCode);

// Inside the profile's save transaction: its tests written again in their order (the
// place is the row's number). Refused (db::SaveRefused, the save rolled back) with fewer than
// two tests ("Atleast two Test required") or one test twice ("Delete duplicate Test Name
// (F2 to delete)").
void saveProfileTests(qint32 profileCode, const QList<qint32>& testCodes, const QVariant& user);
// Inside the profile's delete transaction: its tests removed.
void deleteProfileTests(qint32 profileCode);

}  // namespace tervian::lab
