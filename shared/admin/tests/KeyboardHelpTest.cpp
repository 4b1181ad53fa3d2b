#include "shared/admin/KeyboardHelp.h"
#include "testing/FormDriver.h"
#include "testing/ScriptedMessages.h"
#include "testing/TestDatabase.h"
#include "testing/TestMain.h"

#include <QLineEdit>
#include <QSet>
#include <QTableWidget>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace tervian;
using admin::KeyRow;
using tervian::testing::FormDriver;
using tervian::testing::ScriptedMessages;
using tervian::testing::ScriptedModals;

namespace {

// A form standing in for any entry form: only its name and caption matter here.
class CallingForm : public ui::Form {
public:
    // The name picks the list of keys and the caption ends up in the title of the help window.
    CallingForm(const QString& name, const QString& caption) {
        setObjectName(name);
        setWindowTitle(caption);
        // The form needs a field that can hold the focus, as the keys are pressed there.
        auto* edit = new QLineEdit;
        edit->setObjectName("txtCode");
        (new QVBoxLayout(this))->addWidget(edit);
        // Without this, closing the form at the end of pressOn would ask for confirmation.
        setConfirmClose(false);
    }
};

// What the help window showed when it came up.
struct ShownHelp {
    QString caption;
    QList<KeyRow> rows;  // the data rows, below the heading
    QStringList heading;
    QList<QColor> backgrounds;  // of column 1, per data row
    QList<int> heights;         // per data row
    bool closedByKey = false;
};

// The key help is set on the class ui::Form and not on one form, so TearDown has to take it away
// again or it would stay in force for later tests in the same program.
class KeyboardHelpTest : public tervian::testing::DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        admin::installKeyboardHelp();
    }
    void TearDown() override {
        // An empty handler switches the help off; this is done before the base class takes down
        // the database.
        ui::Form::setKeyHelp({});
        DatabaseTest::TearDown();
    }

    // Presses the keys on a form and records every help window that opens.
    QList<ShownHelp> pressOn(const QString& name, const QString& caption, int key = Qt::Key_K,
                             Qt::KeyboardModifiers modifiers = Qt::ControlModifier, int times = 1,
                             Qt::KeyboardModifiers closeModifiers = Qt::NoModifier) {
        QList<ShownHelp> shown;
        // The handler runs while the help window is open and copies everything into plain values,
        // because the grid cannot be read once the window is gone. It is set up before the form is
        // driven, so the first key press already meets it.
        ScriptedModals modals([&](QDialog& dialog) {
            ShownHelp help;
            help.caption = dialog.windowTitle();
            auto* grid = dialog.findChild<QTableWidget*>("grdHelp");
            EXPECT_NE(grid, nullptr);
            // The lambda returns an int, so a fatal assertion, which returns nothing, cannot be
            // used; the failure is recorded and the handler leaves by hand before the grid is
            // used.
            if (!grid)
                return int(QDialog::Rejected);
            help.heading = {grid->item(0, 0)->text(), grid->item(0, 1)->text()};
            EXPECT_TRUE(grid->item(0, 0)->font().bold());
            // Row 0 of the grid holds the headings, so the data starts at 1 and index i in the
            // lists belongs to grid row i + 1.
            for (int row = 1; row < grid->rowCount(); ++row) {
                help.rows.append({grid->item(row, 0)->text(), grid->item(row, 1)->text()});
                help.backgrounds.append(grid->item(row, 1)->background().color());
                help.heights.append(grid->rowHeight(row));
            }
            FormDriver window(dialog);
            window.press(Qt::Key_Escape, closeModifiers);
            // Taken right after Escape and before the handler returns, so it tells whether the key
            // itself closed the window.
            help.closedByKey = !dialog.isVisible();
            shown.append(help);
            return dialog.result();
        });
        CallingForm form(name, caption);
        FormDriver driver(form);
        driver.focus("txtCode");
        // The same form is used for each press, so anything one opening leaves behind would show
        // in the next.
        for (int i = 0; i < times; ++i)
            driver.press(key, modifiers);
        form.close();
        return shown;
    }
};

// The row that second-half forms get after their own; it is also the whole list for a form in
// neither half.
const KeyRow Closing{"Esc", "Close with Prompt"};

}  // namespace

TEST_F(KeyboardHelpTest, CtrlKListsTheKeysOfTheCallingForm) {
    TERVIAN_REQUIRE_ENGINE();
    // Texts are compared exactly, including the blank after F6 and the order of the rows.
    const QList<KeyRow> masters{{"F3", "New"},         {"F4", "Exit"},
                                {"F6 ", "Open Master Form Corresponding to ID"}, {"F7", "Search"},
                                {"F10", "Save/Update"}, {"F11", "Preview"}};
    const QList<KeyRow> sales{{"F3", "New"},          {"F4", "Exit"},   {"F6 ", "Open Master Form Corresponding to ID"},
                              {"F7", "Search"},       {"F10", "Save/Update"}, {"F11", "Preview"},
                              {"F12", "Print"},       Closing};
    const QList<KeyRow> salesReturn{{"F3", "New"},
                                    {"F4", "Exit"},
                                    {"F6 ", "Open Master Form Corresponding to ID"},
                                    {"F7", "Search"},
                                    {"F10", "Save/Update"},
                                    Closing};
    const QList<KeyRow> invoice{{"F3", "New"},          {"F4", "Exit"},    {"F6 ", "Open Master Form Corresponding to ID"},
                                {"F7", "Search"},       {"F8", "Send SMS"}, {"F9", "Email"},
                                {"F10", "Save/Update"}, {"F11", "Preview"}, {"F12", "Print"},
                                {"PageDown", "Result Entry"}, {"PageUP", "ScanResult Entry"}};
    // The F6 text has a small "master" here, unlike the other lists, so this list cannot be
    // replaced by a shared one.
    const QList<KeyRow> supplier{{"F3", "New"},          {"F4", "Exit"},   {"F6 ", "Open master Form Corresponding to ID"},
                                 {"F7", "Search"},       {"F10", "Save/Update"}, {"F11", "Preview"},
                                 Closing};
    const struct {
        const char* form;
        QList<KeyRow> rows;
    } cases[] = {
        {"frmState", masters},          // first half: its own rows only, no closing row
        {"frmdoctor", masters},         // names are compared case-blind
        {"frmInvoice", invoice},
        {"FRMSALES", sales},            // second half: followed by the closing row
        {"frmSalesReturn", salesReturn},  // whole names only, not frmSales by its beginning
        {"frmSupplier", supplier},
        {"frmOLResult", {{"F4", "Exit"}, {"F10", "Save/Update"}, Closing}},
        {"frmDiagnosis", {{"F3", "New"}, {"F4", "Exit"}, {"F7", "Search"},
                          {"F6 ", "Open Master Form Corresponding to ID"}, {"F10", "Save/Update"}, {"F11", "Preview"}}},
        {"frmAppointment", {Closing}},  // in neither half
    };
    for (const auto& c : cases) {
        const QList<ShownHelp> shown = pressOn(c.form, "Some Caption");
        // Fatal, because shown[0] is read next; the form name in the message tells which case
        // stopped the loop.
        ASSERT_EQ(shown.size(), 1) << c.form;
        EXPECT_EQ(shown[0].caption, "Keyborad Shortcuts - Some Caption") << c.form;
        EXPECT_EQ(shown[0].heading, QStringList({"Keys", "Functions"})) << c.form;
        EXPECT_EQ(shown[0].rows, c.rows) << c.form;
        EXPECT_TRUE(shown[0].closedByKey) << c.form;
    }
}

// Colour and height are checked on the six rows of frmState, which has no closing row.
TEST_F(KeyboardHelpTest, EvenRowsAreBlueAndLongFunctionsTaller) {
    TERVIAN_REQUIRE_ENGINE();
    const QList<ShownHelp> shown = pressOn("frmState", "State");
    ASSERT_EQ(shown.size(), 1);
    const ShownHelp& help = shown[0];
    ASSERT_EQ(help.rows.size(), 6);
    for (int i = 0; i < help.rows.size(); ++i) {
        const int row = i + 1;
        // Parity goes by grid row, not by list index: i = 0 is row 1 and stays plain, i = 1 is row
        // 2 and is coloured.
        if (row % 2 == 0)
            EXPECT_EQ(help.backgrounds[i], admin::frmF1Help::alternateRowColour()) << row;
        else
            EXPECT_NE(help.backgrounds[i], admin::frmF1Help::alternateRowColour()) << row;
    }
    // Row 3 is "Open Master Form Corresponding to ID" (36 characters), row 1 "New".
    EXPECT_GT(help.heights[2], help.heights[0]);
    // "Save/Update" is short; a 30-character text would keep the minimum as well.
    EXPECT_EQ(help.heights[4], help.heights[0]);

    // The lone closing row of an unlisted form is row 1: not coloured.
    const QList<ShownHelp> unlisted = pressOn("frmClearDatas", "Clear");
    ASSERT_EQ(unlisted.size(), 1);
    // value(0) gives an invalid colour when the list is empty, so the line cannot read past the
    // end if the row is absent.
    EXPECT_NE(unlisted[0].backgrounds.value(0), admin::frmF1Help::alternateRowColour());
}

TEST_F(KeyboardHelpTest, EachOpeningStartsFromTheDesignedCaption) {
    TERVIAN_REQUIRE_ENGINE();
    const QList<ShownHelp> twice = pressOn("frmCity", "City", Qt::Key_K, Qt::ControlModifier, 2);
    ASSERT_EQ(twice.size(), 2);
    EXPECT_EQ(twice[0].caption, "Keyborad Shortcuts - City");
    // If the second opening added to the caption of the first, it would read "Keyborad Shortcuts -
    // City - City".
    EXPECT_EQ(twice[1].caption, twice[0].caption);
    EXPECT_EQ(twice[1].rows, twice[0].rows);

    const QList<ShownHelp> untitled = pressOn("frmCity", "");
    ASSERT_EQ(untitled.size(), 1);
    // A form without a caption still gets the fixed part with its dash, and nothing after it.
    EXPECT_EQ(untitled[0].caption, "Keyborad Shortcuts - ");
}

// The modifiers count for opening but not for closing: K alone opens nothing, while Escape works
// with Shift and Ctrl still held.
TEST_F(KeyboardHelpTest, OnlyCtrlKOpensItAndEscClosesWhateverIsHeld) {
    TERVIAN_REQUIRE_ENGINE();
    EXPECT_TRUE(pressOn("frmArea", "Area", Qt::Key_K, Qt::NoModifier).isEmpty());
    const QList<ShownHelp> shifted =
        pressOn("frmArea", "Area", Qt::Key_K, Qt::ControlModifier, 1, Qt::ShiftModifier | Qt::ControlModifier);
    ASSERT_EQ(shifted.size(), 1);
    EXPECT_TRUE(shifted[0].closedByKey);
}

// Each window has one list of keys: it stands once in one half of the catalogue. That
// each name is a window some program opens is checked above the programs
// (programs/tests/KeyCatalogueTest.cpp).
TEST(KeyCatalogue, EveryFormStandsOnceInOneHalf) {
    // One set for both halves, so a name repeated within a half and one standing in both are
    // caught alike.
    QSet<QString> seen;
    for (const auto* catalogue : {&admin::firstKeyCatalogue(), &admin::secondKeyCatalogue()})
        for (const admin::KeySet& set : *catalogue) {
            EXPECT_FALSE(set.forms.isEmpty());
            EXPECT_FALSE(set.rows.isEmpty()) << set.forms.join(", ").toStdString();
            for (const QString& form : set.forms) {
                // Names are compared in capitals because the lookup ignores case; frmSales and
                // FRMSALES would be the same window.
                EXPECT_FALSE(seen.contains(form.toUpper())) << form.toStdString() << " stands twice";
                seen.insert(form.toUpper());
            }
        }
}
