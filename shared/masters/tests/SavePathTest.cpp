// The one save path of every window: the fields are checked before the save runs, a
// refusal is told at its field, a failure is told and nothing is taken for saved.
#include "shared/masters/SaveResult.h"

#include "platform/db/SaveOutcome.h"
#include "platform/db/Transaction.h"
#include "platform/ui/Form.h"
#include "runtime/LoginContext.h"
#include "testing/ScriptedMessages.h"
#include "testing/TestDatabase.h"
#include "testing/TestMain.h"

#include <QLineEdit>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <stdexcept>

using namespace tervian;
using masters::Notice;
using masters::SaveResult;
using tervian::testing::ScriptedMessages;

namespace {

struct Window : ui::Form {
    Window() {
        setObjectName("frmPlain");
        setWindowTitle("Plain");
        auto* layout = new QVBoxLayout(this);
        name = new QLineEdit(this);
        name->setObjectName("txtName");
        other = new QLineEdit(this);
        other->setObjectName("txtOther");
        layout->addWidget(name);
        layout->addWidget(other);
    }
    QLineEdit* name;
    QLineEdit* other;
};

}  // namespace

TEST(SavePathTest, ChecksTheFieldsTellsARefusalAtItsFieldAndAFailure) {
    tervian::testing::ScriptedMessages messages;
    Window window;
    window.show();
    int saves = 0;
    const auto save = [&](SaveResult result) {
        return masters::runSave(window, "frmPlain", "cmdSave_Click", [&] {
            ++saves;
            return result;
        });
    };

    // A broken character: told at its field, the save never runs.
    window.name->setText(QString(QChar(0xD800)));
    EXPECT_FALSE(save(SaveResult::saved(1)).has_value());
    EXPECT_EQ(saves, 0);
    ASSERT_FALSE(messages.shown().empty());
    window.name->setText("Ravi");
    messages.clear();

    const std::optional<SaveResult> saved = save(SaveResult::saved(7));
    ASSERT_TRUE(saved.has_value());
    EXPECT_TRUE(saved->isSaved());
    EXPECT_EQ(saved->number(), 7);
    EXPECT_TRUE(messages.shown().empty()) << "a save is the window's own to tell";

    // A refusal: its notice under the caption, the entry back at its field, kept.
    window.name->setFocus();
    const auto refused =
        save(SaveResult::refused({"Enter the other", Notice::Title::Caption, ui::Messages::Icon::Critical}, window.other));
    ASSERT_TRUE(refused.has_value());
    EXPECT_EQ(refused->kind(), SaveResult::Kind::Refused);
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.last().text, "Enter the other");
    EXPECT_EQ(messages.last().title, "Plain");
    EXPECT_EQ(window.name->text(), "Ravi");

    messages.clear();
    EXPECT_TRUE(save(SaveResult::notFound()).has_value());
    EXPECT_EQ(messages.texts(), QStringList{"Record not found"});

    // A failure: told, and nothing is taken for saved.
    messages.clear();
    const auto failed = masters::runSave(window, "frmPlain", "cmdSave_Click",
                                         []() -> SaveResult { throw std::runtime_error("disk full"); });
    EXPECT_FALSE(failed.has_value());
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_TRUE(messages.last().text.startsWith("UnHandled Error Occured")) << messages.last().text.toStdString();
}

namespace {

class SaveOutcomeBridgeTest : public tervian::testing::DatabaseTest {
protected:
    int templates() { return db().scalar("SELECT COUNT(*) FROM COMMASTER").toInt(); }
    // A records save as an area writes one: a row written, then a rule deep inside the
    // transaction that refuses the whole.
    static void writeThenRefuse(const QString& field) {
        db::Database& db = runtime::dbConn();
        db::Transaction unit(db);
        db.exec("INSERT INTO COMMASTER (ComCode, ComType, ComText) VALUES (?, ?, ?)", {1, 2, "Dear <Patient Name>"});
        [&] { throw db::SaveRefused("Enter the other", field); }();
        unit.commit();
    }
};

}  // namespace

// The records answer without a widget; the window finds the field by its control name (or
// by the name it maps), tells the text as it words its notices, and a refusal thrown from
// inside the transaction leaves nothing written.
TEST_F(SaveOutcomeBridgeTest, TellsTheRecordsOutcomeAtTheFieldItNamesAndRollsAThrownRefusalBack) {
    ScriptedMessages messages;
    Window window;
    window.show();
    const Notice critical{{}, Notice::Title::Caption, ui::Messages::Icon::Critical};
    const struct {
        const char* what;
        std::function<db::SaveOutcome()> save;
        masters::Telling told;
        SaveResult::Kind kind;
        QString text, title;
        QLineEdit* Window::*field;
    } cases[] = {
        {"a refusal at a control found by its name", [] { return db::SaveOutcome::refused("Enter the other", "txtOther"); },
         {.refusal = critical}, SaveResult::Kind::Refused, "Enter the other", "Plain", &Window::other},
        {"a refusal at a control the window names otherwise", [] { return db::SaveOutcome::refused("Enter the name", "Name"); },
         {.fields = {{"Name", nullptr}}}, SaveResult::Kind::Refused, "Enter the name", "", &Window::name},
        {"not found, told in the window's words", [] { return db::SaveOutcome::notFound(); },
         {.notFound = {"The slip was removed at another counter", Notice::Title::Caption, ui::Messages::Icon::Critical}},
         SaveResult::Kind::NotFound, "The slip was removed at another counter", "Plain", nullptr},
        {"a refusal thrown from inside the transaction",
         [] {
             writeThenRefuse("txtOther");
             return db::SaveOutcome::saved(1);
         },
         {.refusal = critical}, SaveResult::Kind::Refused, "Enter the other", "Plain", &Window::other},
        // Used to be told as "UnHandled Error Occured" with the engine's text, and logged.
        {"the database's refusal of a master removed meanwhile",
         [] {
             db::Database& db = runtime::dbConn();
             db::Transaction unit(db);
             db.exec("INSERT INTO COMMASTER (ComCode, ComType, ComText) VALUES (?, ?, ?)", {1, 2, "Dear"});
             db.exec("INSERT INTO Gen_City (Citycode, Cityname, Statecode) VALUES (?, ?, ?)", {901, "PANAJI", 909});
             unit.commit();
             return db::SaveOutcome::saved(1);
         },
         {.refusal = critical}, SaveResult::Kind::Refused,
         "The state this entry refers to is no longer there: it was removed at another counter meanwhile, and "
         "nothing was saved.\r\nChoose the state again, or take it off the entry, and save.",
         "Plain", nullptr},
    };
    for (auto c : cases) {
        SCOPED_TRACE(c.what);
        for (auto& [name, control] : c.told.fields)
            control = window.name;
        messages.clear();
        window.setFocus();
        const std::optional<SaveResult> result = masters::runSave(window, "frmPlain", "cmdSave_Click", c.save, c.told);
        ASSERT_TRUE(result.has_value());
        EXPECT_EQ(result->kind(), c.kind);
        ASSERT_EQ(messages.shown().size(), 1u);
        EXPECT_EQ(messages.last().text, c.text);
        if (!c.title.isEmpty()) {
            EXPECT_EQ(messages.last().title, c.title);
        }
        if (c.field) {
            EXPECT_EQ(window.focusWidget(), window.*c.field);
        }
        EXPECT_EQ(templates(), 0) << "nothing of a refused save is kept";
    }
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM ERRENTRY").toInt(), 0) << "a refusal is no fault of the program";
}
