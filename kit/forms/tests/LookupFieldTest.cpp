/*
 * Checks the look-up field and a grid column's look-up against a test database, with the search
 * replaced by a scripted answer. A test sets the answer, sends a key or a click, and the code
 * under test asks the script, reads the answered code's row from Gen_Area and shows it. The
 * fixture records what each search was asked, so the tests can check the table and the typed text
 * as well as the result. Masters are opened through scripted modals, which record the names of the
 * forms shown.
 */
#include "kit/forms/EntryGrid.h"
#include "platform/ui/Form.h"
#include "platform/ui/FormRegistry.h"
#include "kit/forms/LookupField.h"
#include "runtime/LoginContext.h"
#include "testing/FormDriver.h"
#include "testing/ScriptedMessages.h"
#include "testing/TestDatabase.h"
#include "testing/TestMain.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace tervian;
using tervian::testing::FormDriver;
using tervian::testing::ScriptedMessages;
using tervian::testing::ScriptedModals;
using ui::LookupField;

namespace {

// A form with one area look-up between two plain fields; its search answers from a
// script and records what it was asked.
class AreaForm : public ui::Form {
public:
    explicit AreaForm(ui::LookupSearch search) {
        setObjectName("frmPatientLike");
        setConfirmClose(false);
        auto* layout = new QVBoxLayout(this);
        before = new QLineEdit(this);
        before->setObjectName("txtStreet");
        layout->addWidget(before);
        // The values are given by position and must follow the order of LookupSpec's fields. The
        // last one leaves codeBox empty, so the code is held in the name box's "tag" property; 50
        // is the name's greatest length.
        ui::LookupSpec spec{"txtArea", "cmdArea", "btnArea", "Gen_Area", "Areaname", "Areacode", "frmAreaKit",
                            "Select Area Name", "Click Here To Search Area", "Click Here To Add Area", 50,
                            "SELECT Areacode, Areaname, Pincode FROM Gen_Area WHERE Areacode = ?", std::move(search), {}};
        area = new LookupField(spec, this);
        layout->addWidget(area);
        after = new QLineEdit(this);
        after->setObjectName("txtPhoneno");
        layout->addWidget(after);
    }
    QLineEdit* before = nullptr;
    LookupField* area = nullptr;
    QLineEdit* after = nullptr;
};

class LookupFieldTest : public tervian::testing::DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        // A skip in the base SetUp() ends that function but not this one, so the inserts below
        // must be held back here.
        if (IsSkipped())
            return;
        runtime::loginContext().UserCode = 1;
        runtime::loginContext().MsgTitle = "Tervian";
        // State, city and area go in in this order because each row names the code of the one
        // before it.
        db().exec("INSERT INTO Gen_State (Statecode, Statename) VALUES (1, 'KERALA')");
        db().exec("INSERT INTO Gen_City (Citycode, Cityname, Statecode) VALUES (1, 'PALAKKAD', 1)");
        db().exec("INSERT INTO Gen_Area (Areacode, Areaname, Pincode, Citycode) VALUES (4, 'OLAVAKKODE', '678002', 1), "
                  "(5, 'कल्पाथी', '678003', 1)");
        // The registry lasts longer than a single test while SetUp() runs before each, so the form
        // is added the first time only.
        if (!ui::FormRegistry::has("frmAreaKit"))
            ui::FormRegistry::add("frmAreaKit", [](QWidget* parent) {
                auto* master = new ui::Form(parent);
                master->setObjectName("frmAreaKit");
                return master;
            });
    }
    // The search reads the fixture's answer when it runs, not when it is made, so a test can
    // change the answer between two searches. It holds the fixture's address and must not outlive
    // it.
    ui::LookupSearch scripted() {
        return [this](const ui::LookupSpec& spec, const QString& typed) {
            asked << spec.table + ":" + typed;
            return answer;
        };
    }
    // One entry per search, as table and typed text: "Gen_Area:KAL".
    QStringList asked;
    // Without a value, as it starts out, the search counts as cancelled.
    std::optional<QString> answer;
    ScriptedMessages messages;
};

}  // namespace

TEST_F(LookupFieldTest, EnterSearchesWithTheTypedTextAndShowsThePick) {
    TERVIAN_REQUIRE_ENGINE();
    AreaForm form(scripted());
    FormDriver driver(form);
    int picks = 0;
    QObject::connect(form.area, &LookupField::picked, [&] { ++picks; });
    // The script gives back a code alone; the name and the pincode checked below come from the row
    // the field reads for code 5.
    answer = "5";
    driver.type("txtArea", "KAL");
    driver.press(Qt::Key_Return);
    EXPECT_EQ(asked, QStringList{"Gen_Area:KAL"});
    EXPECT_EQ(driver.text("txtArea"), "कल्पाथी");
    EXPECT_EQ(form.area->code(), 5);
    EXPECT_EQ(driver.find("txtArea").property("tag").toString(), "5");
    EXPECT_EQ(form.area->row().value(2).toString(), "678003") << "the further columns of the row";
    EXPECT_EQ(picks, 1);
    EXPECT_EQ(QApplication::focusWidget(), form.after) << "Enter moves on after a pick";

    // F2 searches too and keeps the focus; the search button does the same.
    answer = "4";
    // Enter has moved the focus to the next field, so it is brought back before F2.
    driver.focus("txtArea");
    driver.press(Qt::Key_F2);
    EXPECT_EQ(driver.text("txtArea"), "OLAVAKKODE");
    EXPECT_EQ(QApplication::focusWidget(), &driver.find("txtArea"));
    answer = "5";
    driver.click("cmdArea");
    EXPECT_EQ(form.area->code(), 5);
    EXPECT_TRUE(messages.shown().empty());
    // The name shown for the held code was not typed: the searches above started from
    // nothing, so the list offered every area.
    EXPECT_EQ(asked, (QStringList{"Gen_Area:KAL", "Gen_Area:", "Gen_Area:"}));
}

TEST_F(LookupFieldTest, SearchesThatPickNothingLeaveTheFieldAsItWas) {
    TERVIAN_REQUIRE_ENGINE();
    AreaForm form(scripted());
    FormDriver driver(form);
    // The field starts with a held code, so a case that wrongly emptied or replaced it would show.
    form.area->setValue(4, "OLAVAKKODE");
    const struct {
        std::optional<QString> answer;
        LookupField::Outcome outcome;
        const char* message;
    } cases[] = {
        {std::nullopt, LookupField::Outcome::Cancelled, nullptr},
        {QString("0"), LookupField::Outcome::Nothing, nullptr},
        {QString("99"), LookupField::Outcome::NotFound, "Invalid code"},
        {QString("4 OR 1=1"), LookupField::Outcome::Picked, nullptr},  // only the number it begins with is read
        {QString("99999999999"), LookupField::Outcome::NotFound, "Invalid code"},
    };
    // After each case the field must hold code 4 and its name. The fourth case does pick a row,
    // but it is row 4 again. 99999999999 is beyond a 32-bit number and must end as a code without
    // a row, not wrap round to some other one.
    for (const auto& c : cases) {
        messages.clear();
        answer = c.answer;
        EXPECT_EQ(form.area->runSearch(), c.outcome) << c.answer.value_or("cancel").toStdString();
        EXPECT_EQ(form.area->code(), 4);
        EXPECT_EQ(driver.text("txtArea"), "OLAVAKKODE");
        if (c.message)
            EXPECT_EQ(messages.texts(), QStringList{c.message});
        else
            EXPECT_TRUE(messages.shown().empty());
    }
    form.area->clear();
    // An empty code text reads as the number 0.
    EXPECT_EQ(form.area->code(), 0);
    EXPECT_EQ(driver.text("txtArea"), "");
}

TEST_F(LookupFieldTest, TheMasterOpensOnlyWithItsAccessRight) {
    TERVIAN_REQUIRE_ENGINE();
    AreaForm form(scripted());
    FormDriver driver(form);
    // Takes the place of real modal windows, which would stop the test until someone closed them.
    ScriptedModals modals;
    EXPECT_TRUE(driver.find<QPushButton>("btnArea").isEnabled());
    driver.focus("txtArea");
    driver.press(Qt::Key_F6);
    driver.click("btnArea");
    EXPECT_EQ(modals.shown(), (QStringList{"frmAreaKit", "frmAreaKit"}));

    // A user without right 1 on the master is refused, by F6 and by the button.
    runtime::loginContext().UserCode = 7;
    db().exec("INSERT INTO FORMRIGHTS (UserCode, DataFormName, DataAccess) VALUES (7, 'frmAreaKit', 0)");
    driver.focus("txtArea");
    driver.press(Qt::Key_F6);
    driver.click("btnArea");
    // Still the two openings from before: the refused attempts added a message each and no window.
    EXPECT_EQ(modals.shown().size(), 2u);
    EXPECT_EQ(messages.texts(), (QStringList{"Access Deneid", "Access Deneid"}));
    // The same form and field are used on, so this shows that the right is asked at each opening
    // and not remembered.
    db().exec("UPDATE FORMRIGHTS SET DataAccess = 1 WHERE UserCode = 7");
    driver.click("btnArea");
    EXPECT_EQ(modals.shown().size(), 3u);

    // A master that is not built yet leaves the quick-add button disabled.
    ui::LookupSpec unbuilt = form.area->spec();
    unbuilt.field = "txtWard";
    unbuilt.addButton = "btnWard";
    unbuilt.searchButton = "cmdWard";
    unbuilt.masterForm = "frmWardNotBuilt";
    // Declared after the form, it is destroyed before it and leaves its parent's list of children,
    // so the form does not delete it a second time.
    LookupField ward(unbuilt, &form);
    EXPECT_FALSE(ward.addButton()->isEnabled());
    EXPECT_FALSE(ward.openMaster());
}

TEST_F(LookupFieldTest, AGridsNameCellOpensItsDeclaredLookup) {
    TERVIAN_REQUIRE_ENGINE();
    ui::Form form;
    form.setConfirmClose(false);
    auto* layout = new QVBoxLayout(&form);
    auto* grid = new ui::EntryGrid(&form, "sprDetails",
                                   {{.header = "Code", .kind = ui::CellKind::Number, .widthTwips = 0, .decimals = 0},
                                    {.header = "Area", .widthTwips = 3000},
                                    {.header = "Amount", .kind = ui::CellKind::Number, .widthTwips = 1500}},
                                   2);
    layout->addWidget(grid);
    // The declaration is copied out before the temporary form goes away at the end of this
    // statement; the search inside it refers to the fixture, which stays.
    ui::LookupSpec spec = AreaForm(scripted()).area->spec();
    // Column 1 takes the name and starts the search, and column 0 receives the code.
    grid->setLookup(1, 0, spec);
    QVariantList read;
    QObject::connect(grid, &ui::EntryGrid::lookedUp, [&](int, const QVariantList& values) { read = values; });
    FormDriver driver(form);

    // The text already in the name cell plays the part of the typed text and is what the search is
    // given.
    grid->setText(1, 1, "KAL");
    grid->moveTo(1, 1);
    answer = "5";
    driver.press(Qt::Key_Return);
    EXPECT_EQ(asked, QStringList{"Gen_Area:KAL"});
    EXPECT_EQ(grid->text(1, 0), "5");
    EXPECT_EQ(grid->text(1, 1), "कल्पाथी");
    EXPECT_EQ(read.value(2).toString(), "678003");
    EXPECT_EQ(grid->currentColumn(), 2) << "the pick moves on to the next open cell";

    // Nothing picked, or a code without a row: the line stays as it was.
    for (const std::optional<QString>& nothing : {std::optional<QString>(), std::optional<QString>("0"),
                                                  std::optional<QString>("99")}) {
        answer = nothing;
        // The pick moved the cursor to column 2, so it is put back on the name column, where F2
        // searches.
        grid->moveTo(1, 1);
        driver.press(Qt::Key_F2);
        EXPECT_EQ(grid->text(1, 0), "5");
        EXPECT_EQ(grid->currentColumn(), 1);
    }
    // One message for the three rounds: a cancelled search and a "0" say nothing, and 99 has no
    // row.
    EXPECT_EQ(messages.texts(), QStringList{"Invalid code"});
}
