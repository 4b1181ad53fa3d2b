/*
 * Pins down the helpers that forms use to check typed text, fill boxes, combos and grids, and
 * print lines. The character checks are plain tables of cases, while the fill helpers run SQL
 * against a test database whose three Gen_State rows SetUp inserts. Failures are told in two ways:
 * the fill and grid helpers show one critical message, which ScriptedMessages records, whereas
 * PrintLine writes to ERRENTRY and shows nothing. Within a test the calls build on each other,
 * since a box, combo or grid keeps what the previous call left in it.
 */
#include "runtime/FormHelpers.h"
#include "runtime/LoginContext.h"
#include "testing/ScriptedMessages.h"
#include "testing/TestDatabase.h"
#include "testing/TestMain.h"

#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QTableWidget>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tervian;
using namespace tervian::runtime;
using tervian::ui::Messages;

TEST(CharacterChecksTest, SpecialCharactersAndDigits) {
    // The flag is the expected answer of the check. The digits table below reuses the struct, and
    // there it means that a character was found which is neither a digit nor allowed.
    struct Case {
        const char* text;
        const char* allowed;
        bool special;
    };
    // The allowed list is split by commas, and one entry may hold several characters: "-,.(,)"
    // lets through - . ( and ), so "Dr. Rao (Ortho)" passes with it but fails with "-,.", which
    // leaves the brackets refused.
    const Case specials[] = {
        {"", "", false},
        {"St. Mary's Hospital, North-East", "", false},  // the apostrophe is never special
        {"Tom & Jerry", "", true},
        {"Tom & Jerry", "&", false},
        {"a_b`c~d:e;f", "", false},
        {"Dr. Rao (Ortho)", "-,.", true},
        {"Dr. Rao (Ortho)", "-,.(,)", false},
        {"name@mail.com", ".,@,_", false},
        {"1/2", "", true},
        {"1/2", "/", false},
        {"\"quoted\"", "", true},
        {"{x}|[y]^\\z", "", true},
        {"50%", "", true},
        {"<>=?", "", true},
        {"caf\u00e9 \u20ac5", "", false},  // held by the code page, above 126
        // Used to refuse every name in Devanagari: letters the code page cannot hold were
        // taken as "?".
        {"\u0905\u0928\u093f\u0932", "", false},
        {"\u0391\u03b8\u03b7\u03bd\u03ac", "", false},
        {"\u0905\u0928\u093f\u0932?", "", true},
        {"\u0905", "\u0905", false},
    };
    for (const Case& c : specials)
        EXPECT_EQ(Check_SpecialChars(QString::fromUtf8(c.text), QString::fromUtf8(c.allowed)), c.special)
            << c.text << " with [" << c.allowed << "]";

    // A blank is refused unless listed, which is why the longer lists start with one: " ,-,/"
    // allows blank, - and /.
    const Case digits[] = {
        {"", "", false},
        {"9847012345", "", false},
        {"0471 2345678", "", true},
        {"0471 2345678", " ,-,/", false},
        {"0471-234/5", " ,-,/", false},
        {"0471,2345", " ,-,/", false},  // the separating commas are allowed too
        {"12a", " ,-,/", true},
        {"\u0967\u0968", "", true},  // only 0-9 are digits
    };
    for (const Case& c : digits)
        EXPECT_EQ(Check_Digits(QString::fromUtf8(c.text), QString::fromUtf8(c.allowed)), c.special)
            << c.text << " with [" << c.allowed << "]";
}

// A refusal names each character it refused once, in its order, whole (one outside the
// basic plane too), a blank by its name; with nothing refused it is the message alone.
TEST(CharacterChecksTest, ARefusalNamesTheCharactersItRefused) {
    const QString message = QStringLiteral("Invalid phone no");
    // The first field picks the function under test. The expected text is the message, a colon,
    // then the refused characters with blanks between: "A&B&(C)" gives "& ( )", its second &
    // dropped.
    const struct {
        bool digits;
        const char* text;
        const char* allowed;
        const char* told;
    } cases[] = {
        {false, "A&B&(C)", "", "Invalid phone no: & ( )"},
        {false, "K. Nair-Menon", "-,.", "Invalid phone no"},
        {false, "a\U0001F600#b", "", "Invalid phone no: #"},  // an emoji is no special character
        {true, "0471 23x5/6", " ,-", "Invalid phone no: x /"},
        {true, "04 71", "", "Invalid phone no: blank"},
        {true, "98\U0001D7DA", "", "Invalid phone no: \U0001D7DA"},  // a mathematical digit two, whole
        {true, "0471-2345", " ,-,/", "Invalid phone no"},
    };
    for (const auto& c : cases) {
        const QString text = QString::fromUtf8(c.text), allowed = QString::fromUtf8(c.allowed);
        EXPECT_EQ(c.digits ? namingRefusedDigits(message, text, allowed) : namingRefusedChars(message, text, allowed),
                  QString::fromUtf8(c.told))
            << c.text;
    }
}

namespace {

class FormHelpersTest : public tervian::testing::DatabaseTest {
protected:
    // GTEST_SKIP in the base SetUp only leaves that function, so without the check below this one
    // would go on to use a database that is not there.
    void SetUp() override {
        DatabaseTest::SetUp();
        if (IsSkipped())
            return;
        loginContext().MsgTitle = "Tervian";
        // The third row has a Null name, for the test that Null becomes empty text.
        db().exec("INSERT INTO Gen_State (Statecode, Statename) VALUES (1, 'Kerala'), (2, 'Goa'), (3, NULL)");
    }
    // Expects exactly one critical message under the title given in SetUp, then clears the record
    // so that a later check in the same test counts from zero. The ASSERT leaves only this helper;
    // the calling test goes on.
    void expectShownError() {
        ASSERT_EQ(messages.shown().size(), 1u);
        EXPECT_EQ(messages.last().title, "Tervian");
        EXPECT_EQ(messages.last().icon, Messages::Icon::Critical);
        EXPECT_FALSE(messages.last().text.isEmpty());
        messages.clear();
    }
    tervian::testing::ScriptedMessages messages;
};

}  // namespace

TEST_F(FormHelpersTest, TextBoxTakesTagAndTextOfTheFirstRow) {
    QLineEdit box;
    box.setText("old");
    // The old text and tag differ from the values in the row, so the checks below show that both
    // were replaced.
    box.setProperty("tag", "7");
    Fill_TextBox("SELECT Statecode, Statename FROM Gen_State WHERE Statecode = ?", box, {2});
    EXPECT_EQ(box.property("tag").toString(), "2");
    EXPECT_EQ(box.text(), "Goa");

    Fill_TextBox("SELECT Statecode, Statename FROM Gen_State WHERE Statecode = ?", box, {3});
    EXPECT_EQ(box.text(), "") << "Null gives empty text";
    EXPECT_EQ(box.property("tag").toString(), "3");

    // Without a row the text is emptied, but the tag still holds the 3 of the call before. A
    // caller cannot take the tag alone as a sign that something was found.
    Fill_TextBox("SELECT Statecode, Statename FROM Gen_State WHERE Statecode = ?", box, {99});
    EXPECT_EQ(box.text(), "");
    EXPECT_EQ(box.property("tag").toString(), "3") << "no row keeps the tag";
    EXPECT_TRUE(messages.shown().empty());

    Fill_TextBox("SELECT Statecode, Statename FROM NoSuchTable", box);
    expectShownError();
}

TEST_F(FormHelpersTest, ComboTakesEveryRowWithItsCode) {
    QComboBox combo;
    // A leftover entry: the count of 2 after the fill shows that the combo is emptied first rather
    // than added to.
    combo.addItem("stale", 99);
    Fill_Combo("SELECT Statecode, Statename FROM Gen_State WHERE Statecode IN (1, 2) ORDER BY Statename", combo);
    ASSERT_EQ(combo.count(), 2);
    EXPECT_EQ(combo.itemText(0), "Goa");
    EXPECT_EQ(combo.itemData(0).toInt(), 2);
    EXPECT_EQ(combo.itemText(1), "Kerala");
    EXPECT_EQ(combo.itemData(1).toInt(), 1);
    EXPECT_EQ(combo.currentIndex(), 0);

    Fill_Combo("SELECT Statecode, Statename FROM Gen_State WHERE Statecode = ?", combo, {99});
    EXPECT_EQ(combo.count(), 0);
    EXPECT_EQ(combo.currentIndex(), -1);
    EXPECT_TRUE(messages.shown().empty());

    // A Null code stops the fill: shown, and the items before it stay.
    Fill_Combo("SELECT Areacode, Areaname FROM (SELECT 1 AS Areacode, 'First' AS Areaname, 1 AS o UNION ALL "
               "SELECT NULL, 'Broken', 2 UNION ALL SELECT 3, 'After', 3) t ORDER BY o",
               combo);
    expectShownError();
    // The o column fixes the order, so the Null code comes second: "First" is already in, and
    // "After" is never reached.
    ASSERT_EQ(combo.count(), 1);
    EXPECT_EQ(combo.itemText(0), "First");
}

TEST_F(FormHelpersTest, GridHeaderLaysOutCaptionsAndWidthsInTwips) {
    // The grid starts larger than the layout and holds an item, so that the fill has to shrink the
    // columns from 7 to 3 and drop the rows.
    QTableWidget grid(5, 7);
    grid.setItem(2, 2, new QTableWidgetItem("old"));
    Set_GridHeader("Sl.~State Code~State Name", "600~1500~6935", grid);
    EXPECT_TRUE(messages.shown().empty());
    ASSERT_EQ(grid.columnCount(), 3);
    EXPECT_EQ(grid.rowCount(), 0) << "the grid is emptied";
    const QStringList captions = {"Sl.", "State Code", "State Name"};
    // At 15 twips to a pixel, 600 gives 40 and 1500 gives 100; 6935 gives 462.33, kept as 462.
    const int pixels[] = {40, 100, 462};
    for (int c = 0; c < 3; ++c) {
        QTableWidgetItem* header = grid.horizontalHeaderItem(c);
        ASSERT_NE(header, nullptr);
        EXPECT_EQ(header->text(), captions[c]);
        EXPECT_TRUE(header->font().bold());
        EXPECT_EQ(header->textAlignment(), int(Qt::AlignCenter));
        EXPECT_EQ(grid.columnWidth(c), pixels[c]) << "column " << c;
        EXPECT_FALSE(grid.isColumnHidden(c));
    }

    Set_GridHeader("Company code~Company", "0~3000", grid);
    EXPECT_TRUE(grid.isColumnHidden(0)) << "a width of 0 hides the code column";
    EXPECT_EQ(grid.columnWidth(1), 200);

    // Two captions but one width: both columns exist and the first is finished before the missing
    // second width raises the error. Column 0 was hidden by the call before, so it also has to be
    // made visible again.
    Set_GridHeader("First~Second", "1500", grid);
    expectShownError();
    ASSERT_EQ(grid.columnCount(), 2);
    EXPECT_EQ(grid.horizontalHeaderItem(0)->text(), "First");
    EXPECT_EQ(grid.columnWidth(0), 100) << "the first column is laid out before the failure";
    EXPECT_FALSE(grid.isColumnHidden(0));
}

TEST_F(FormHelpersTest, PrintLineWritesToTheFileOrThePrinterPageAndLogsFailures) {
    QTemporaryDir folder;
    const QString path = folder.filePath("bill.txt");
    ASSERT_TRUE(openPrintFile(1, path));
    // The first argument picks the target, -1 for the file opened under the given number and 0 for
    // the printer page.
    PrintLine(-1, 1, "OP BILL");
    PrintLine(-1, 1, "Total : 450.00");
    EXPECT_TRUE(closePrintFile(1));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The file is opened without text translation, so the CR LF that ends each line is compared
    // byte for byte.
    EXPECT_EQ(file.readAll(), QByteArray("OP BILL\r\nTotal : 450.00\r\n"));

    QStringList printed;
    setPrinterPage([&](const QString& line) { printed << line; });
    PrintLine(0, 1, "to the printer");
    // The page callback holds a reference to the local list, so it must be removed before the test
    // ends. Its removal also sets up the "no page open" case below.
    setPrinterPage({});
    EXPECT_EQ(printed, QStringList({"to the printer"}));

    // Number 4 was never opened and the page is gone, so each call fails; both must reach the log
    // without a message to the user.
    PrintLine(-1, 4, "no such file");
    PrintLine(0, 0, "no page open");
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM ERRENTRY WHERE FormName = 'Public_Dec' AND ModuleName = 'PrintLine'")
                  .toInt(),
              2);
    EXPECT_TRUE(messages.shown().empty());
}
