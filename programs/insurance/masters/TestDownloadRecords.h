#pragma once

#include "platform/db/Money.h"

#include <QList>
#include <QString>

namespace tervian::ins {

// A laboratory test as the download offers or prices it: its laboratory code and name,
// and a rate (the laboratory's own when offered, the category's when priced).
struct DownloadedTest {
    qint32 code = 0;
    QString name;
    db::Money rate;
    bool hasRate = true;  // offered: false when the laboratory has no rate for the test
};

// The laboratory's tests the category does not price yet, by name.
QList<DownloadedTest> testsNotPriced(qint32 category);

// Stores the priced tests as the category's test rates in one transaction under the
// rates' lock: a row without a name or a rate above zero is passed over, and so is a test
// the category came to price meanwhile (another station's download), so each test is
// stored once. Returns how many were stored; 0 keeps nothing. The category is held to the
// commit; one removed meanwhile refuses the save (db::SaveRefused at its box).
int saveDownloadedRates(qint32 category, const QList<DownloadedTest>& priced);

}  // namespace tervian::ins
