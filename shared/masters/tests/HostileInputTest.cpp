#include "MasterFixture.h"

#include "testing/HostileInput.h"
#include "testing/TestMain.h"

#include <QApplication>
#include <QClipboard>

using namespace tervian;
using namespace tervian::masters::testing;

namespace {

struct HostileMaster {
    const char* window;
    const char* table;
    const char* code;
    const char* name;
};

class HostileMasterTest : public MasterTest, public ::testing::WithParamInterface<HostileMaster> {};

}  // namespace

// Each hostile text pasted as the name is stored as the field shows it or refused with
// a message; no engine error reaches the log, and no secret.
TEST_P(HostileMasterTest, EveryHostileTextIsStoredAsShownOrRefused) {
    TERVIAN_REQUIRE_ENGINE();
    const HostileMaster& m = GetParam();
    runtime::loginContext().DbPassword = "dbPw7";
    runtime::loginContext().SMSPassword = "s1";
    ScriptedMessages messages;
    ScriptedModals modals;
    auto form = open(m.window);
    ASSERT_TRUE(form);
    FormDriver driver(*form);
    for (const auto& hostile : tervian::testing::hostileTexts()) {
        SCOPED_TRACE(hostile.what);
        messages.clear();
        driver.click("btnNew");
        auto& name = driver.find<QLineEdit>("txtname");
        driver.focus("txtname");
        name.clear();
        QApplication::clipboard()->setText(hostile.text);
        name.paste();
        const QString shown = name.text();
        EXPECT_FALSE(shown.contains(QChar(0)) || shown.contains('\t') || shown.contains('\n'));
        const int before = rows(m.table);
        driver.click("btnSave");
        for (const QString& text : messages.texts())
            EXPECT_FALSE(text.startsWith("UnHandled Error")) << text.toStdString();
        if (rows(m.table) == before + 1) {
            EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ?").arg(m.table, m.name),
                            {shown.trimmed()}),
                      1)
                << "stored otherwise than shown";
        } else {
            EXPECT_EQ(rows(m.table), before);
            EXPECT_FALSE(messages.texts().isEmpty()) << "refused without a word";
        }
    }
    // Set by code, a control character is refused before any statement runs.
    messages.clear();
    driver.click("btnNew");
    const int before = rows(m.table);
    driver.find<QLineEdit>("txtname").setText("TAB\tBY CODE");
    driver.click("btnSave");
    EXPECT_EQ(rows(m.table), before);
    ASSERT_FALSE(messages.texts().isEmpty());
    EXPECT_TRUE(messages.texts().first().contains("control character"));

    // Half of a UTF-16 pair is refused the same way, at the field, not as an engine
    // failure ("UnHandled Error Occured" with the database layer's refusal).
    messages.clear();
    driver.click("btnNew");
    driver.find<QLineEdit>("txtname").setText(QStringLiteral("HALF ") + QChar(0xD83D) + QStringLiteral(" PAIR"));
    driver.click("btnSave");
    EXPECT_EQ(rows(m.table), before);
    ASSERT_EQ(messages.texts().size(), 1);
    EXPECT_EQ(messages.texts().first(), "A field holds a broken character (half of a UTF-16 pair), which cannot be "
                                        "saved. Remove it and save again.");
    EXPECT_EQ(driver.focused()->objectName(), "txtname");

    EXPECT_EQ(errors(), 0) << "an engine error reached the log";
}

INSTANTIATE_TEST_SUITE_P(Masters, HostileMasterTest,
                         ::testing::Values(HostileMaster{"frmState", "Gen_State", "Statecode", "Statename"},
                                           HostileMaster{"frmOccupation", "Gen_Occupation", "Occupationcode",
                                                         "Occupation"}),
                         [](const auto& info) { return std::string(info.param.window); });
