/*
 * Drives a form's date box with real clicks and key presses and checks both the date it then holds
 * and the messages it raises. The table test puts the same date and focus back before each case,
 * so no case depends on the one before. A last sequence, outside the table, presses Home in the
 * middle of the typing. The messages are scripted, so a refusal is recorded as text to compare.
 */
#include "platform/ui/Form.h"
#include "testing/FormDriver.h"
#include "testing/ScriptedMessages.h"
#include "testing/TestMain.h"
#include "testing/TextClicks.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace tervian;

namespace {

class DateForm : public ui::Form {
public:
    DateForm() {
        setObjectName("frmDates");
        auto* layout = new QVBoxLayout(this);
        name = new QLineEdit(this);
        layout->addWidget(name);
        date = new QDateEdit(QDate(2026, 12, 30), this);
        // The format fixes the positions the table clicks on: character 0 is in the day, 3 in the
        // month and 7 in the year.
        date->setDisplayFormat("dd/MM/yyyy");
        date->setMinimumDate(QDate(1900, 1, 1));
        date->setMaximumDate(QDate(2030, 12, 31));
        layout->addWidget(date);
    }
    QLineEdit* name;
    QDateEdit* date;
};

}  // namespace

// A date typed whole is taken whole or refused in words; fewer digits replace the part
// clicked on; a key that moves the cursor starts the typing again.
TEST(DateTyping, AWholeDateIsTakenOrRefusedAndAPartReplacesThePartClicked) {
    tervian::testing::ScriptedMessages messages;
    DateForm form;
    tervian::testing::FormDriver driver(form);
    // The clicks go to the line edit inside the date box, because the character positions are
    // measured on its text; the keys are sent to the date box itself.
    auto* text = form.date->findChild<QLineEdit*>();
    ASSERT_NE(text, nullptr);
    const struct {
        int clickedAt;  // character of "dd/MM/yyyy"
        const char* typed;
        QDate holds;
        const char* told;  // empty: nothing
    } cases[] = {
        {7, "5-8-1980", QDate(1980, 8, 5), ""},
        {3, "31021980", QDate(2026, 12, 30), "31/02/1980 is not a date. Type the day, the month and the year, as 15/08/1980."},
        {0, "01011890", QDate(2026, 12, 30), "The date cannot be before 01/01/1900."},
        {0, "15/08/2031", QDate(2026, 12, 30), "The date cannot be after 31/12/2030."},
        {7, "2029", QDate(2029, 12, 30), ""},
        {3, "08", QDate(2026, 8, 30), ""},
    };
    for (const auto& c : cases) {
        form.date->setDate(QDate(2026, 12, 30));
        // Focus goes to the other field first, so that each click enters the date box anew.
        form.name->setFocus();
        messages.clear();
        QTest::mouseClick(text, Qt::LeftButton, {}, tervian::testing::pointOverCharacter(*text, c.clickedAt));
        QTest::keyClicks(form.date, c.typed);
        EXPECT_EQ(form.date->date(), c.holds) << c.typed;
        // Joining the texts makes a second, unwanted message fail the comparison too.
        EXPECT_EQ(messages.texts().join("|"), QString(c.told)) << c.typed;
    }
    // Home moves the cursor: what was typed before it is forgotten.
    form.date->setDate(QDate(2026, 12, 30));
    form.name->setFocus();
    QTest::mouseClick(text, Qt::LeftButton, {}, tervian::testing::pointOverCharacter(*text, 0));
    QTest::keyClicks(form.date, "1");
    QTest::keyClick(form.date, Qt::Key_Home);
    // If the 1 typed before Home still counted, the digits would be 115081980 and not this date.
    QTest::keyClicks(form.date, "15/08/1980");
    EXPECT_EQ(form.date->date(), QDate(1980, 8, 15));
}
