#include "runtime/Dates.h"

#include <QDate>
#include <gtest/gtest.h>

using namespace tervian::runtime;

namespace {

// Restores the suite's date pattern after a test that changes it.
struct PatternGuard {
    QString before = datePattern();
    ~PatternGuard() { Set_DateFormat(before); }
};

// A save reads the same shift date again and again, so the last text read is kept: what it
// gives must still follow the text and the pattern of every read.
TEST(DateText, EveryReadFollowsItsTextAndTheCurrentPattern) {
    PatternGuard guard;
    Set_DateFormat(QStringLiteral("dd/MM/yyyy"));
    struct Case {
        QString pattern;
        QString text;
        QDate date;
    };
    const Case cases[] = {
        {"dd/MM/yyyy", "05/03/2026", QDate(2026, 3, 5)},
        {"dd/MM/yyyy", "05/03/2026", QDate(2026, 3, 5)},  // the same text again
        {"dd/MM/yyyy", "06/03/2026", QDate(2026, 3, 6)},
        {"dd/MM/yyyy", "6/3/2026", QDate(2026, 3, 6)},    // typed by hand
        {"dd/MM/yyyy", "", QDate()},
        {"dd/MM/yyyy", "not a date", QDate()},
        {"MM/dd/yyyy", "05/03/2026", QDate(2026, 5, 3)},  // the same text under another pattern
        {"dd/MM/yyyy", "05/03/2026", QDate(2026, 3, 5)},
    };
    for (const Case& c : cases) {
        Set_DateFormat(c.pattern);
        EXPECT_EQ(parseDateText(c.text), c.date) << c.pattern.toStdString() << " " << c.text.toStdString();
    }
}

}  // namespace
