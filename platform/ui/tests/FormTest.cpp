#include "platform/ui/Form.h"
#include "platform/ui/FormRegistry.h"
#include "platform/ui/Modal.h"
#include "testing/FormDriver.h"
#include "testing/ScriptedMessages.h"
#include "testing/TestMain.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace tervian;
using tervian::testing::FormDriver;
using tervian::testing::ScriptedMessages;
using Answer = ui::Messages::Answer;

namespace {

// A rectangle as "x,y wxh" for the failure messages.
std::string text(const QRect& r) {
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()).toStdString();
}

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

// A Return in a picker the form opened was taken by the form for the field behind it,
// which opened its picker again over the first; F3 there started a new entry behind it.
// The keys of a dialog that is not a form stay in the dialog.
TEST(Form, ADialogTheFormOpensKeepsItsOwnKeys) {
    ScriptedMessages messages;
    SampleForm form;
    FormDriver driver(form);
    form.show();
    driver.focus("txtName");
    QDialog picker(&form);
    auto* search = new QLineEdit(&picker);
    int returns = 0;
    QObject::connect(search, &QLineEdit::returnPressed, &picker, [&] { ++returns; });
    picker.show();
    search->setFocus();
    QApplication::processEvents();
    for (const int key : {Qt::Key_Return, Qt::Key_F3, Qt::Key_F10}) {
        QTest::keyClick(search, Qt::Key(key));
        EXPECT_TRUE(form.clicks.isEmpty()) << key;
        EXPECT_EQ(form.focusWidget()->objectName(), "txtName") << "the form's field keeps its place";
    }
    EXPECT_EQ(returns, 1) << "the picker's box had its Return";
    picker.hide();
    // The form's own keys still work.
    driver.press(Qt::Key_F3);
    EXPECT_EQ(form.clicks, QStringList({"btnNew"}));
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

// A function key used to press its button while the field kept the focus, so what the
// field does on leaving (capitals) came after the button had read it: the box showed
// CARDIOLOGY while "Cardiology" was stored.
TEST(Form, AFunctionKeyLeavesTheFieldBeforeItsButtonReadsIt) {
    ScriptedMessages messages;
    SampleForm form;
    FormDriver driver(form);
    auto& name = driver.find<QLineEdit>("txtName");
    struct Capitals : QObject {
        bool eventFilter(QObject* watched, QEvent* event) override {
            if (event->type() == QEvent::FocusOut)
                static_cast<QLineEdit*>(watched)->setText(static_cast<QLineEdit*>(watched)->text().toUpper());
            return false;
        }
    } capitals;
    name.installEventFilter(&capitals);
    QString saved;
    QObject::connect(&driver.find<QPushButton>("btnSave"), &QPushButton::clicked, &form, [&] { saved = name.text(); });
    driver.type("txtName", "Cardiology");
    driver.press(Qt::Key_F10);
    EXPECT_EQ(saved, "CARDIOLOGY");
    EXPECT_EQ(name.text(), saved);
    EXPECT_EQ(driver.focused(), &name) << "the key leaves the field where it was";
    name.removeEventFilter(&capitals);
    form.closeWithoutAsking();
}

// A click into an amount box holding "0.00" put the cursor at its end: typing 150 gave
// "0.00150".
TEST(Form, ABoxHoldingANumberIsSelectedWholeWhenItTakesTheFocus) {
    ScriptedMessages messages;
    SampleForm form;
    FormDriver driver(form);
    auto& code = driver.find<QLineEdit>("txtCode");
    auto& name = driver.find<QLineEdit>("txtName");
    const struct {
        const char* held;
        const char* typed;
        const char* after;
    } cases[] = {{"0.00", "150", "150"}, {"12", "7", "7"}, {"-2.50", "3", "3"}, {"Kerala", "n", "Keralan"},
                 {"12 kg", "x", "12 kgx"}};
    for (const auto& c : cases) {
        driver.focus("txtName");
        code.setText(c.held);
        QTest::mouseClick(&code, Qt::LeftButton, {}, QPoint(code.width() - 4, code.height() / 2));
        QApplication::processEvents();
        ASSERT_EQ(driver.focused(), &code) << c.held;
        QTest::keyClicks(&code, c.typed);
        EXPECT_EQ(code.text(), c.after) << c.held;
    }
    // Reached by the keyboard and typed into at once, nothing typed is selected again.
    code.setText("0.00");
    driver.focus("txtName");
    driver.press(Qt::Key_Tab, Qt::ShiftModifier);
    ASSERT_EQ(driver.focused(), &code);
    QTest::keyClick(&code, Qt::Key_1);
    QApplication::processEvents();
    QTest::keyClick(&code, Qt::Key_5);
    EXPECT_EQ(code.text(), "15");
    // A read-only box keeps its cursor.
    name.setText("1.00");
    name.setReadOnly(true);
    driver.focus("txtName");
    EXPECT_FALSE(name.hasSelectedText());
    form.closeWithoutAsking();
}

// Forms were shown where their code put them and as large as it made them: buttons fell
// off the bottom of a small screen.
TEST(Form, AFormIsKeptWholeOnItsScreen) {
    ScriptedMessages messages;
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    const struct {
        const char* what;
        QSize size;
        QPoint at;
    } cases[] = {{"larger than the screen", area.size() * 2, area.topLeft()},
                 {"below the screen's bottom", area.size() / 2, area.bottomRight() - QPoint(40, 40)},
                 {"above and left of it", area.size() / 2, area.topLeft() - QPoint(200, 300)}};
    for (const auto& c : cases) {
        SampleForm form;
        form.resize(c.size);
        form.move(c.at);
        FormDriver driver(form);
        QApplication::processEvents();
        EXPECT_TRUE(area.contains(form.frameGeometry())) << c.what << ": " << text(form.frameGeometry());
        form.closeWithoutAsking();
    }
    // A form that fits stays where it was put.
    SampleForm form;
    form.resize(form.minimumSizeHint());
    const QPoint at = area.topLeft() + QPoint(30, 40);
    form.move(at);
    FormDriver driver(form);
    QApplication::processEvents();
    EXPECT_EQ(form.pos(), at);
    form.closeWithoutAsking();
}
