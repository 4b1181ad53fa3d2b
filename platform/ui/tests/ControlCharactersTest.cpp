/*
 * Checks the handling of control characters at three levels: the functions on plain strings, the
 * fields of a form as text is pasted, and the form's refusal of a value that still holds one. A
 * small form supplies a line box, an editable combo box and a read-only box. The paste tests go
 * through the application's clipboard and replace what it holds.
 */
#include "platform/ui/ControlCharacters.h"
#include "platform/ui/Form.h"
#include "testing/FormDriver.h"
#include "testing/ScriptedMessages.h"
#include "testing/TestMain.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QMimeData>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace tervian;
using tervian::testing::FormDriver;
using tervian::testing::ScriptedMessages;

namespace {

// The layout makes the form the parent of each field, so the form deletes them and the pointers
// are valid only while it lives.
class FieldsForm : public ui::Form {
public:
    FieldsForm() {
        auto* layout = new QVBoxLayout(this);
        name = new QLineEdit;
        name->setObjectName("txtname");
        layout->addWidget(name);
        combo = new QComboBox;
        combo->setEditable(true);
        layout->addWidget(combo);
        shown = new QLineEdit;
        shown->setObjectName("txtShown");
        shown->setReadOnly(true);
        layout->addWidget(shown);
        setConfirmClose(false);
    }
    QLineEdit* name;
    QComboBox* combo;
    QLineEdit* shown;
};

// The focus comes before the paste, because a field added late is only covered once it has taken
// the focus.
void paste(QLineEdit& field, const QString& text) {
    QApplication::clipboard()->setText(text);
    field.setFocus();
    field.paste();
}

}  // namespace

TEST(ControlCharacters, TheTableOfCharacters) {
    const QString kept = QString::fromUtf8("O'Brien \"x\" % _ \\ \xe0\xa4\xb0\xe0\xa4\xae\xe0\xa5\x87\xe0\xa4\xb6 "
                                           "\xf0\x9f\x91\xa9\xe2\x80\x8d\xf0\x9f\x92\xbb \xc2\xa0");
    EXPECT_EQ(ui::withoutControlCharacters(kept), kept);
    EXPECT_FALSE(ui::holdsControlCharacter(kept));
    // The NUL is added as a QChar, since inside a literal it would end the string. The list takes
    // in codes below 0x20, 0x7f, and two from the range 0x80 to 0x9f.
    const QString controls = QString(QChar(0)) + "\t\n\r\x1b\x7f" + QChar(0x85) + QChar(0x9f);
    // The letters at both ends show that the characters are removed without a blank in their
    // place.
    EXPECT_EQ(ui::withoutControlCharacters("A" + controls + "B"), "AB");
    for (const QChar c : controls)
        EXPECT_TRUE(ui::isControlCharacter(c)) << int(c.unicode());
}

// Pasted tabs, line breaks and NULs used to reach the stored names.
TEST(ControlCharacters, SingleLineFieldsDropThemAsTheyArePasted) {
    FieldsForm form;
    FormDriver driver(form);
    // The tab, the NUL and the line breaks all go, which leaves 6 + 5 = 11 letters and the cursor
    // behind the last.
    paste(*form.name, QStringLiteral("RAM\tESH") + QChar(0) + "\nKUMAR\r\n");
    EXPECT_EQ(form.name->text(), "RAMESHKUMAR");
    EXPECT_EQ(form.name->cursorPosition(), 11);
    // Pasted into the middle, the cursor stays behind what was pasted.
    form.name->setCursorPosition(6);
    // Only the tab is dropped and both blanks stay, so the cursor moves from 6 to 8.
    paste(*form.name, " \t ");
    EXPECT_EQ(form.name->text(), "RAMESH  KUMAR");
    EXPECT_EQ(form.name->cursorPosition(), 8);
    paste(*form.combo->lineEdit(), "COCHIN\n");
    EXPECT_EQ(form.combo->lineEdit()->text(), "COCHIN");

    // A field made after the form was shown gets it when it takes the focus.
    auto* later = new QLineEdit(&form);
    // A child added to a visible form stays hidden until it is shown, and a hidden field cannot
    // take the focus.
    later->show();
    paste(*later, "late\tfield");
    EXPECT_EQ(later->text(), "latefield");

    // Typed keys that are not text never entered a field; ordinary text is untouched.
    driver.type("txtname", "O'Brien 50%_\\");
    EXPECT_EQ(form.name->text(), "O'Brien 50%_\\");
}

TEST(ControlCharacters, AValueThatStillHoldsOneIsRefusedWithAMessage) {
    // Declared before the form, so it is in place while the form is built and outlives it.
    ScriptedMessages messages;
    FieldsForm form;
    FormDriver driver(form);
    form.shown->setText("stored\tearlier");  // read-only: not the user's to mend
    EXPECT_FALSE(form.refuseControlCharacters());
    EXPECT_TRUE(messages.shown().empty());

    // setText() is not a paste, so the line break stays in the field and is left for the refusal
    // to find.
    form.name->setText("SET\nBY CODE");
    EXPECT_TRUE(form.refuseControlCharacters());
    // ASSERT ends the test here if no message came, as the next check reads the last one.
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_TRUE(messages.last().text.contains("control character"));
    // The focus has moved to the refused field, where the user can correct it.
    EXPECT_EQ(QApplication::focusWidget(), form.name);
    EXPECT_EQ(form.name->text(), "SET\nBY CODE") << "the value is the user's to mend, not changed behind their back";
}
