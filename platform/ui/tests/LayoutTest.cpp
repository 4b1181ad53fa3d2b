/*
 * Checks the helpers that lay out windows and read numbers from text: twips to pixels, label and
 * field pairs in a grid, label mnemonics, status bar panels and the clock among them. Most tests
 * build real widgets and read the result back from the grid, the buddies or the child labels. The
 * clock test runs an event loop for a little over a second; the others finish without waiting.
 */
#include "platform/ui/KeyScheme.h"
#include "platform/ui/Layout.h"
#include "platform/ui/TextNumbers.h"
#include "testing/TestMain.h"

#include <QEventLoop>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QStatusBar>
#include <QTime>
#include <QTimer>
#include <gtest/gtest.h>

using namespace tervian;

TEST(Layout, TwipsFollowTheScreensResolution) {
    QWidget window;
    const double dpi = window.screen()->logicalDotsPerInchX();
    // The expected value follows the screen in use. At 96 dpi, 4940 twips are 329.33 pixels and
    // round to 329, and -300 twips give -20.
    for (double twips : {0.0, 15.0, 1440.0, 13650.0, 4940.0, -300.0})
        EXPECT_EQ(ui::twipsToPixels(twips, &window), int(std::lround(twips * dpi / 1440.0))) << twips;
    // The fixed size holds at this resolution alone, so other screens skip the check.
    if (dpi == 96.0) {
        EXPECT_EQ(ui::twipsSize(13650, 4940), QSize(910, 329)) << "15 twips a pixel on a 96-dpi screen";
    }
}

TEST(Layout, FieldRowsFillPairsLeftToRight) {
    QGroupBox box;
    // Two pairs make four grid columns: label, field, label, field.
    ui::FieldRows rows(box, 2);
    auto* a = new QLineEdit;
    auto* b = new QLineEdit;
    auto* c = new QLineEdit;
    auto* d = new QLineEdit;
    QLabel* first = rows.add("Door No", a);
    rows.add("Street Info", b);
    // Row 0 is full after two fields, so this one starts row 1 and covers columns 1 to 3.
    rows.add("Email", c, 2);
    rows.addUnlabelled(d);
    QGridLayout& grid = rows.grid();
    // An empty cell gives null, and a spanning field is found at each cell it covers.
    const auto at = [&](int row, int column) {
        QLayoutItem* item = grid.itemAtPosition(row, column);
        return item ? item->widget() : nullptr;
    };
    EXPECT_EQ(at(0, 0), first);
    EXPECT_EQ(first->text(), "Door No");
    EXPECT_EQ(at(0, 1), a);
    EXPECT_EQ(at(0, 3), b);
    EXPECT_EQ(at(1, 1), c);
    EXPECT_EQ(at(1, 3), c) << "a field spanning both pairs";
    EXPECT_EQ(at(2, 1), d);
    EXPECT_EQ(at(2, 0), nullptr);
}

// A doubled ampersand stands for a plain one, so in "&&&Save" only the third marks a letter. One
// followed by a blank or by nothing marks none.
TEST(Layout, ALabelWithAMnemonicSendsItToItsField) {
    // A label without a buddy shows its "&" as a character: "&User Code" read so on screen.
    for (const auto& [text, mnemonic] : std::initializer_list<std::pair<const char*, bool>>{
             {"&User Code", true}, {"Search &Criteria", true}, {"User ID & Name", false},
             {"Fees && Charges", false}, {"Total &", false}, {"&&&Save", true}, {"Plain", false}})
        EXPECT_EQ(ui::hasMnemonic(text), mnemonic) << text;

    QGroupBox box;
    ui::FieldRows rows(box, 1);
    auto* code = new QLineEdit;
    auto* name = new QLineEdit;
    auto* number = new QLineEdit;
    auto* search = new QLineEdit;
    QLabel* withMnemonic = rows.add("&User Code", code);
    QLabel* withAmpersand = rows.add("User ID & Name", name);
    QLabel* overARow = rows.add("&Receipt No", ui::sideBySide({number, search}));
    EXPECT_EQ(withMnemonic->buddy(), code);
    EXPECT_EQ(withAmpersand->buddy(), nullptr) << "shown as written";
    EXPECT_EQ(overARow->buddy(), number) << "the first field of the row";
    EXPECT_EQ(withMnemonic->text(), "&User Code");
}

TEST(Layout, StatusBarKeysComeFromTheKeyScheme) {
    QWidget window;
    QStatusBar* bar = ui::keyStatusBar(&window, {Qt::Key_F3, Qt::Key_F4, Qt::Key_F7, Qt::Key_F10, Qt::Key_F11,
                                                 Qt::Key_F12});
    QStringList panels;
    for (QLabel* panel : bar->findChildren<QLabel*>())
        panels << panel->text();
    // F1 comes first although the caller did not list it.
    EXPECT_EQ(panels, (QStringList{"F1 - Help", "F3 - New", "F4 - Close", "F7 - Search", "F10 - Save", "F11 - Preview",
                                   "F12 - Print"}));
    EXPECT_EQ(bar->objectName(), "StatusBar1");
    EXPECT_EQ(ui::KeyScheme::keyLabel(Qt::Key_F10, "Update"), "F10 - Update");
    EXPECT_EQ(ui::KeyScheme::keyLabel(Qt::Key_A), "");

    // F2, F5 and F6 used to have no label, so their panels were blank; a panel may name
    // its key's function as its window words it.
    QStatusBar* named = ui::keyStatusBar(&window, {Qt::Key_F2, {Qt::Key_F4, "Exit"}, Qt::Key_F5, {Qt::Key_F5, "Load"},
                                                   Qt::Key_F6},
                                         "StatusBar2");
    panels.clear();
    for (QLabel* panel : named->findChildren<QLabel*>())
        panels << panel->text();
    // The list names F5 twice, and each entry keeps its own panel and wording.
    EXPECT_EQ(panels, (QStringList{"F1 - Help", "F2 - Search", "F4 - Exit", "F5 - Process", "F5 - Load",
                                   "F6 - Open Master Form"}));
}

// The time of day at the right end of a status bar, kept current.
TEST(Layout, AClockPanelShowsTheTimeOfDayAndFollowsIt) {
    QWidget window;
    QStatusBar* bar = ui::keyStatusBar(&window, {Qt::Key_F4});
    QLabel* clock = ui::addClockPanel(*bar);
    EXPECT_EQ(clock->objectName(), "StatusBarTime");
    EXPECT_EQ(clock->parent(), bar);
    const auto now = [] { return ui::clockText(QTime::currentTime()); };
    const QString before = now();
    // The minute may turn between filling the label and reading the time. A label filled at
    // 14:05:59 still shows 02:05 PM when the clock reads 14:06:00, so the text of one second
    // earlier is accepted as well.
    EXPECT_TRUE(clock->text() == before || clock->text() == ui::clockText(QTime::currentTime().addSecs(-1)))
        << clock->text().toStdString();
    EXPECT_EQ(ui::clockText(QTime(14, 5, 59)), "02:05 PM");
    EXPECT_EQ(ui::clockText(QTime(0, 30)), "12:30 AM");
    // The false text can disappear only if the panel is written again.
    clock->setText("stale");
    QEventLoop second;
    // The loop must run for the panel to be refreshed, and 1200 ms leaves room for one tick of a
    // second.
    QTimer::singleShot(1200, &second, &QEventLoop::quit);
    second.exec();
    EXPECT_TRUE(clock->text() == now() || clock->text() == before) << clock->text().toStdString();
}

// Blanks are skipped, so " 1 2 " reads as 12, and a second point ends the number. The whole number
// is cut toward zero, -3.75 giving -3. 99999999999 does not fit in 32 bits and gives 0, though its
// text is kept.
TEST(TextNumbers, TheNumberATextBeginsWith) {
    const struct {
        const char* text;
        const char* number;  // leadingNumberText
        qint32 whole;        // leadingWholeNumber
    } cases[] = {
        {"", "", 0},          {"abc", "", 0},          {"2 pages", "2", 2},        {"12.5kg", "12.5", 12},
        {" 1 2 ", "12", 12},  {"-3.75", "-3.75", -3},  {"+", "", 0},           {"1.2.3", "1.2", 1},
        {".5", ".5", 0},      {"4 OR 1=1", "4", 4},    {"99999999999", "99999999999", 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ui::leadingNumberText(c.text), c.number) << c.text;
        EXPECT_EQ(ui::leadingWholeNumber(c.text), c.whole) << c.text;
    }
    EXPECT_DOUBLE_EQ(ui::leadingNumber("12.5kg"), 12.5);
    EXPECT_DOUBLE_EQ(ui::leadingNumber("none"), 0.0);
}
