#include "platform/ui/Form.h"
#include "platform/ui/FormRegistry.h"
#include "platform/ui/Modal.h"
#include "testing/FormDriver.h"
#include "testing/ScriptedMessages.h"
#include "testing/TestMain.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace tervian;
using tervian::testing::FormDriver;
using tervian::testing::ScriptedMessages;
using Answer = ui::Messages::Answer;

namespace {

// A small entry form with the usual buttons, counting their clicks.
class SampleForm : public ui::Form {
public:
    SampleForm() {
        setObjectName("frmSample");
        auto* layout = new QVBoxLayout(this);
        for (const char* name : {"txtCode", "txtName"}) {
            auto* edit = new QLineEdit;
            edit->setObjectName(name);
            layout->addWidget(edit);
        }
        for (const char* name : {"btnNew", "btnSave", "btnSearch", "btnPreview", "cmdPrint", "btnSMS", "btnEmail"}) {
            auto* button = new QPushButton(name);
            button->setObjectName(name);
            layout->addWidget(button);
            connect(button, &QPushButton::clicked, this, [this, name] { clicks << name; });
        }
    }
    QStringList clicks;
};

}  // namespace

TEST(Form, FunctionKeysPressTheirButtons) {
    ScriptedMessages messages;
    SampleForm form;
    FormDriver driver(form);
    driver.focus("txtName");
    const struct {
        int key;
        const char* button;
    } cases[] = {{Qt::Key_F3, "btnNew"},      {Qt::Key_F10, "btnSave"}, {Qt::Key_F7, "btnSearch"},
                 {Qt::Key_F11, "btnPreview"}, {Qt::Key_F12, "cmdPrint"}, {Qt::Key_F8, "btnSMS"},
                 {Qt::Key_F9, "btnEmail"}};
    for (const auto& c : cases) {
        form.clicks.clear();
        driver.press(c.key);
        EXPECT_EQ(form.clicks, QStringList({c.button})) << c.button;
    }
    // F11 previews only while the preview button is enabled.
    form.clicks.clear();
    driver.find<QPushButton>("btnPreview").setEnabled(false);
    driver.press(Qt::Key_F11);
    EXPECT_TRUE(form.clicks.isEmpty());
    // A bound button wins over the name.
    auto* other = new QPushButton(&form);
    other->show();
    form.bindKey(Qt::Key_F10, other);
    QObject::connect(other, &QPushButton::clicked, &form, [&] { form.clicks << "bound"; });
    driver.press(Qt::Key_F10);
    EXPECT_EQ(form.clicks, QStringList({"bound"}));
    form.closeWithoutAsking();
}

TEST(Form, EnterMovesToTheNextFieldWithItsTextSelected) {
    ScriptedMessages messages;
    SampleForm form;
    FormDriver driver(form);
    driver.find<QLineEdit>("txtName").setText("Kerala");
    driver.type("txtCode", "12");
    driver.press(Qt::Key_Return);
    EXPECT_EQ(driver.focused()->objectName(), "txtName");
    EXPECT_EQ(driver.find<QLineEdit>("txtName").selectedText(), "Kerala");
    // Enter on a button presses it; on a check box it moves on like a field.
    driver.focus("btnSave");
    driver.press(Qt::Key_Return);
    EXPECT_EQ(form.clicks, QStringList({"btnSave"}));
    auto* check = new QCheckBox(&form);
    check->setObjectName("chkDefault");
    form.layout()->addWidget(check);
    check->show();
    driver.focus("chkDefault");
    driver.press(Qt::Key_Return);
    EXPECT_FALSE(check->isChecked());
    EXPECT_NE(driver.focused(), check);
    form.closeWithoutAsking();
}

TEST(Form, EscAndF4AskBeforeClosing) {
    ScriptedMessages messages;
    SampleForm form;
    FormDriver driver(form);
    driver.focus("txtCode");
    messages.answer(Answer::No);
    driver.press(Qt::Key_Escape);
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.last().text, "Exit (Y/N)");
    EXPECT_EQ(messages.last().buttons, ui::Messages::Buttons::YesNo);
    EXPECT_TRUE(form.isVisible());
    messages.answer(Answer::Yes);
    driver.press(Qt::Key_F4);
    EXPECT_FALSE(form.isVisible());
}

TEST(Form, CtrlKShowsTheFormsKeyboardHelp) {
    ScriptedMessages messages;
    SampleForm form;
    FormDriver driver(form);
    QString helpedForm;
    ui::Form::setKeyHelp([&](ui::Form& f) { helpedForm = f.objectName(); });
    driver.focus("txtCode");
    driver.press(Qt::Key_K, Qt::ControlModifier);
    EXPECT_EQ(helpedForm, "frmSample");
    EXPECT_EQ(driver.text("txtCode"), "") << "the key did not reach the field";
    helpedForm.clear();
    driver.press(Qt::Key_F1);
    EXPECT_EQ(helpedForm, "frmSample");
    ui::Form::setKeyHelp({});
    form.closeWithoutAsking();
}

TEST(FormRegistry, OpensFormsByNameWhateverTheirCase) {
    EXPECT_FALSE(ui::FormRegistry::has("frmSample"));
    EXPECT_EQ(ui::FormRegistry::create("frmSample"), nullptr);
    ui::FormRegistry::add("frmSample", [](QWidget* parent) { return new SampleForm; });
    EXPECT_TRUE(ui::FormRegistry::has("FRMSAMPLE"));
    std::unique_ptr<QWidget> form(ui::FormRegistry::create("frmsample"));
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->objectName(), "frmSample");
}

TEST(Modal, TestsAnswerModalWindowsWithoutBlocking) {
    tervian::testing::ScriptedModals modals([](QDialog& dialog) { return int(QDialog::Accepted); });
    QDialog dialog;
    dialog.setObjectName("frmSearch");
    EXPECT_EQ(ui::Modal::exec(dialog), QDialog::Accepted);
    EXPECT_EQ(modals.shown(), QStringList({"frmSearch"}));
}
