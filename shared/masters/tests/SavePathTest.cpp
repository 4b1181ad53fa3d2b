// The one save path of every window: the fields are checked before the save runs, a
// refusal is told at its field, a failure is told and nothing is taken for saved.
#include "shared/masters/SaveResult.h"

#include "platform/ui/Form.h"
#include "testing/ScriptedMessages.h"
#include "testing/TestMain.h"

#include <QLineEdit>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <stdexcept>

using namespace tervian;
using masters::Notice;
using masters::SaveResult;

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
