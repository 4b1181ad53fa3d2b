// The records of the message templates and the print settings: their rules are checked
// inside the save, and a refused or overtaken save stores nothing.
#include "shared/printing/CommunicationRecords.h"
#include "shared/printing/PrintSettingRecords.h"
#include "shared/printing/frmCommMaster.h"
#include "shared/printing/frmPrintSettings.h"

#include "runtime/LoginContext.h"
#include "testing/FormDriver.h"
#include "testing/ScriptedMessages.h"
#include "testing/TestDatabase.h"
#include "testing/TestMain.h"

#include <QPlainTextEdit>
#include <QTableWidget>
#include <gtest/gtest.h>

using namespace tervian;
using namespace tervian::printing;
using db::SaveOutcome;

namespace {

// Tests the record functions directly and, in the last test, the two windows that call them.
class CommunicationRecordsTest : public tervian::testing::DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        // A fatal failure or a skip in the base's SetUp returns from that call alone, so it has to
        // be asked for here before the test goes on.
        if (HasFatalFailure() || IsSkipped())
            return;
        runtime::loginContext().UserCode = 1;
    }
    // A table name cannot be a bound value, so it is put into the text; the callers pass fixed
    // names.
    int rows(const char* table) { return db().scalar(QString("SELECT COUNT(*) FROM %1").arg(table)).toInt(); }
};

}  // namespace

// The refusals come first, on an empty table, so that a row count of 0 proves that none of them
// stored anything. Two accepted saves for the same purpose and type then have to share one row.
TEST_F(CommunicationRecordsTest, AnEmptyOrOpenTemplateIsRefusedAndATemplateIsStoredOnce) {
    const struct {
        const char* text;
        const QString& refusal;
    } refused[] = {{"   ", NoMessageToUpdate}, {"Dear <Patient Name", PlaceholderUnclosed}, {"a > b <", PlaceholderUnclosed}};
    for (const auto& c : refused) {
        SCOPED_TRACE(c.text);
        const SaveOutcome outcome = saveMessageText(1, 2, c.text);
        ASSERT_EQ(outcome.kind(), SaveOutcome::Kind::Refused);
        EXPECT_EQ(outcome.text(), c.refusal);
        EXPECT_EQ(rows("COMMASTER"), 0) << "a refusal stores nothing";
    }
    EXPECT_TRUE(saveMessageText(1, 2, "  Dear <Patient Name>  ").isSaved());
    EXPECT_TRUE(saveMessageText(1, 2, "Hello <Patient Name>").isSaved());
    EXPECT_EQ(rows("COMMASTER"), 1) << "the second save changes the row";
    EXPECT_EQ(messageText(1, 2), "Hello <Patient Name>");
    // A type with no stored text gives an empty text, not an error.
    EXPECT_EQ(messageText(1, 3), "");
}

// Each entry carries the version it was read at, or none if it was not stored then.
// savePrintSettings answers with the names of the entries overtaken meanwhile; an empty list means
// that all were stored.
TEST_F(CommunicationRecordsTest, ASettingChangedElsewhereSinceItWasReadStoresNoRowAtAll) {
    const PrintSettingEntry first{1, "NEW REGISTRATION", "FrmRegistration", 2, 2, 0, "", 1, 2, std::nullopt};
    EXPECT_TRUE(savePrintSettings({first}).isEmpty());
    const auto stored = readPrintSetting(1, 0);
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->version, 1);

    // Read at version 1; another station saves it (version 2) before this save.
    PrintSettingEntry mine = first;
    mine.version = 1;
    // Copied while it holds version 1, so the other station's save matches the stored row and
    // raises it to 2. The entry mine still says 1 and is overtaken.
    PrintSettingEntry other = mine;
    other.type = 3;
    mine.printer = 1;
    EXPECT_TRUE(savePrintSettings({other}).isEmpty());
    const PrintSettingEntry added{2, "OP DIAGNOSIS", "frmOPDiagnosis", 2, 2, 0, "", 0, 0, std::nullopt};
    // The new entry comes first and could be stored by itself; listing it before the overtaken one
    // shows that the save is undone as a whole.
    EXPECT_EQ(savePrintSettings({added, mine}), QStringList{"NEW REGISTRATION"});
    EXPECT_EQ(rows("PRINTSETTINGS"), 1) << "the row added beside the overtaken one is rolled back too";
    // The type is the other station's 3 and the printer is still 2, so nothing of the refused
    // entry, whose printer was 1, reached the row.
    EXPECT_EQ(readPrintSetting(1, 0)->type, 3);
    EXPECT_EQ(readPrintSetting(1, 0)->printer, 2);

    // A row not stored when read, stored meanwhile elsewhere, is no new row either.
    EXPECT_TRUE(savePrintSettings({added}).isEmpty());
    // The entry still has no version, though its row now exists: it is reported as overtaken
    // instead of being added twice or written over.
    EXPECT_EQ(savePrintSettings({added}), QStringList{"OP DIAGNOSIS"});
    // One save after the first makes version 2, and the row added once stays at 1: the refused
    // saves raised neither.
    EXPECT_EQ(printSettingVersions().value(1), 2);
    EXPECT_EQ(printSettingVersions().value(2), 1);
}

// A failing save of either window used to be logged only: the user was not told that
// nothing was stored.
TEST_F(CommunicationRecordsTest, AFailingSaveIsToldAndStoresNothing) {
    tervian::testing::ScriptedMessages messages;
    {
        tervian::testing::refuseWrites(db(), "INSERT", "COMMASTER");
        frmCommMaster form;
        tervian::testing::FormDriver driver(form);
        driver.find<QPlainTextEdit>("txtMessageText").setPlainText("Dear <Patient Name>");
        // Drops whatever was shown while the window opened, so that the count below covers the
        // save alone.
        messages.clear();
        driver.click("cmdUpdate");
        ASSERT_EQ(messages.texts().size(), 1);
        EXPECT_TRUE(messages.last().text.startsWith("UnHandled Error Occured")) << messages.last().text.toStdString();
        EXPECT_EQ(rows("COMMASTER"), 0);
        tervian::testing::allowWrites(db(), "INSERT", "COMMASTER");
    }
    {
        tervian::testing::refuseWrites(db(), "INSERT", "PRINTSETTINGS");
        frmPrintSettings form;
        tervian::testing::FormDriver driver(form);
        auto& grid = driver.find<QTableWidget>("grdPrint");
        // One cell is changed so that the save has a row to write; its insert then meets the
        // refusal.
        grid.item(0, frmPrintSettings::ColTypeCode)->setText("2");  // a row changed on the grid
        messages.clear();
        driver.click("btnUpdate");
        ASSERT_EQ(messages.texts().size(), 1);
        EXPECT_TRUE(messages.last().text.startsWith("UnHandled Error Occured")) << messages.last().text.toStdString();
        EXPECT_EQ(rows("PRINTSETTINGS"), 0);
        tervian::testing::allowWrites(db(), "INSERT", "PRINTSETTINGS");
    }
}
