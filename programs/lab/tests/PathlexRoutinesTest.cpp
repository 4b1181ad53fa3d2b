/*
 * Exports a filled grid to a workbook and searches the unpacked XML for what should and should not
 * be there, then checks mode captions and the numeric key filter on widgets built on the spot. The
 * export test runs on the database fixture because a failed export is expected to leave a row in
 * ERRENTRY. The second test touches no database and is a plain TEST.
 */
#include "programs/lab/general/PathlexRoutines.h"

#include "shared/lab/LabRoutines.h"
#include "testing/TestDatabase.h"
#include "testing/TestMain.h"

#include <QProcess>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tervian;
using namespace tervian::lab;

namespace {
// If unzip cannot run, the result is empty: searches for a text then fail, while a check that a
// text is absent would pass.
QString unzipped(const QString& file, const QString& part) {
    QProcess unzip;
    unzip.start("unzip", {"-p", file, part});
    unzip.waitForFinished();
    return QString::fromUtf8(unzip.readAllStandardOutput());
}
}  // namespace

class PathlexRoutinesTest : public tervian::testing::DatabaseTest {};

TEST_F(PathlexRoutinesTest, TheExportWritesTheGridAndAFailureIsLogged) {
    QTableWidget grid;
    // Names and widths pair up by position, so Code gets width 0 and becomes the hidden column.
    Set_GridHeader("Sno~Code~User Name~Action", "600~0~2000~1500", grid);
    grid.setRowCount(2);
    const char* cells[2][4] = {{"1", "77", "ADMIN", "Saved"}, {"2", "78", "ANU", "Changed\r\ntwice"}};
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 4; ++c)
            grid.setItem(r, c, new QTableWidgetItem(cells[r][c]));
    QTemporaryDir dir;
    const QString file = dir.filePath("actions.xlsx");
    ASSERT_TRUE(ExportToExcel(file, "Laboratory", "User Action Report", grid));
    const QString strings = unzipped(file, "xl/sharedStrings.xml");
    for (const char* text : {"Laboratory", "User Action Report", "User Name", "ADMIN", "Changed,\ntwice"})
        EXPECT_TRUE(strings.contains(text)) << text;
    EXPECT_FALSE(strings.contains("77")) << "the hidden code column stays out";
    EXPECT_TRUE(unzipped(file, "xl/worksheets/sheet1.xml").contains("A1:E1"));

    // The folder "missing" does not exist, so the file cannot be created. The single log row also
    // shows that the first export logged nothing.
    EXPECT_FALSE(ExportToExcel(dir.filePath("missing/x.xlsx"), "H", "T", grid));
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM ERRENTRY WHERE FormName = 'modGenRoutines' AND "
                          "ModuleName = 'ExportToExcel'")
                  .toInt(),
              1);
}

TEST(PathlexRoutines, ModeSettingsAndNumericKeys) {
    QWidget form;
    auto* save = new QPushButton(&form);
    save->setObjectName("cmdSave");
    auto* remove = new QPushButton(&form);
    remove->setObjectName("cmdDelete");
    (new QPushButton(&form))->setObjectName("cmdNew");
    // Edit mode comes first so that mode 1 has something to undo: the caption "&Update" and the
    // enabled delete button.
    Form_ModeSettings(2, form, "Form Master");
    EXPECT_EQ(form.windowTitle(), "Form Master-Edit Mode");
    EXPECT_EQ(save->text(), "&Update");
    EXPECT_TRUE(remove->isEnabled());
    Form_ModeSettings(1, form, "Form Master");
    EXPECT_EQ(form.property("tag").toString(), "1");
    EXPECT_FALSE(remove->isEnabled());
    EXPECT_EQ(save->text(), "&Save");
    Form_ModeSettings(3, form, "Other");
    EXPECT_EQ(form.windowTitle(), "Form Master-New Mode");

    for (const char c : {'7', '.', '\b'})
        EXPECT_EQ(Check_Numeric(c), c);
    for (const char c : {'a', ','})
        EXPECT_EQ(Check_Numeric(c), 0);
}
