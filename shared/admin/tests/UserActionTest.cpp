/*
 * Drives the window that lists, deletes and exports the log of user actions, against seven log
 * rows placed around the edges of March 2026. Each row has a one-letter reference, so a list or a
 * remainder can be compared as a short word such as "bcdef". The tests set the filters, press a
 * button or its key, and then read the grid, the messages or the log table. The window writes to
 * the same log that it shows, so the checks on what remains leave its own rows out. The export
 * tests also open the written files, and one measures how long the window's thread is kept busy.
 */
#include "runtime/LoginContext.h"
#include "shared/admin/frmUserAction.h"
#include "testing/EventGaps.h"
#include "testing/FormDriver.h"
#include "testing/ScriptedMessages.h"
#include "testing/TestDatabase.h"
#include "testing/TestMain.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QFileDialog>
#include <QProcess>
#include <QTableWidget>
#include <QTemporaryDir>
#include <iostream>
#include <optional>
#include <QRegularExpression>
#include <QPushButton>
#include <QFileInfo>
#include <QDir>

using namespace tervian;
using namespace tervian::admin;
namespace tt = tervian::testing;
using runtime::loginContext;
using ui::Messages;

namespace {

// Holds the users, forms and log rows that the tests share, with helpers to set the filters and to
// read back which rows are listed or left.
class UserActionTest : public tt::DatabaseTest {
protected:
    void SetUp() override {
        tt::DatabaseTest::SetUp();
        if (IsSkipped())
            return;
        addUser(1, "ADMIN", "admin-pass", {9});
        addUser(5, "clerk", "p5", {3});
        // The last argument makes this user inactive: missing from the choice of users, though the
        // log still has a row of theirs.
        addUser(6, "gone", "p6", {3}, 0);
        loginContext().UserCode = 1;
        // Forms 1 and 3 share the name frmState. A log row for it must still be listed once, under
        // the first description, and not once per matching form.
        db().exec("INSERT INTO FORMMASTER (FormCode, FormName, FormDescription, ActiveStatus) VALUES "
                  "(1, 'frmState', 'State Master', 1), (2, 'frmCity', 'City Master', 1), "
                  "(3, 'frmState', 'State again', 1), (4, 'frmOld', 'Old Form', 0)");
        // when, user, action, form, reference
        const std::tuple<const char*, int, int, const char*, const char*> log[] = {
            {"2026-02-28 23:59:59", 5, 2, "frmState", "a"},  // the day before
            {"2026-03-01 00:00:00", 5, 2, "frmState", "b"},  // the first second of the range
            {"2026-03-10 12:00:00", 5, 3, "FRMSTATE", "c"},  // another case of the name
            {"2026-03-15 08:30:00", 6, 2, "frmCity", "d"},
            {"2026-03-20 09:00:00", 1, 42, "frmCity", "e"},  // no such action
            {"2026-03-31 23:59:59", 5, 4, "frmNowhere", "f"},
            {"2026-04-01 00:00:00", 5, 2, "frmState", "g"},  // the day after
        };
        for (const auto& [when, user, action, form, reference] : log)
            db().exec("INSERT INTO USERACTIONS (UserCode, UserAction, ActionDateTime, RefNumber, FormName, FinYearCode, "
                      "BranchCode) VALUES (?, ?, ?, ?, ?, 1, 1)",
                      {user, action, QString(when), QString(reference), QString(form)});
    }
    // The defaults stand for the whole of March with every user, action and form; a case names
    // only what it narrows. The value 0 is the data of the "All" entry.
    struct Filter {
        const char* from = "01/03/2026";
        const char* to = "31/03/2026";
        int user = 0;
        int action = 0;
        const char* form = "All";
    };
    // Sets all five filters each time, so nothing chosen by an earlier case carries over into the
    // next.
    static void choose(tt::FormDriver& form, const Filter& f) {
        form.find<QDateEdit>("dtpFrom").setDate(QDate::fromString(f.from, "dd/MM/yyyy"));
        form.find<QDateEdit>("dtpTo").setDate(QDate::fromString(f.to, "dd/MM/yyyy"));
        auto& users = form.find<QComboBox>("cmbUserName");
        users.setCurrentIndex(users.findData(f.user));
        auto& actions = form.find<QComboBox>("cmbUserAction");
        actions.setCurrentIndex(actions.findData(f.action));
        auto& forms = form.find<QComboBox>("cmbFormName");
        forms.setCurrentIndex(forms.findText(f.form));
    }
    // The references of the listed rows, in order.
    static QString listed(tt::FormDriver& form) {
        // Column 4 holds the reference. Joining the letters row by row checks which rows are
        // listed and their order at once.
        auto& grid = form.find<QTableWidget>("grdUserAction");
        QString out;
        for (int r = 0; r < grid.rowCount(); ++r)
            out += grid.item(r, 4)->text();
        return out;
    }
    // The references left in the log, in order, without the rows that the window records about
    // itself. The two engines join text differently: PostgreSQL sorts inside the aggregate, and
    // SQLite takes the order from the inner query. With no rows left the result is NULL, which
    // reads as empty text.
    QString remaining() {
        return db().scalar("SELECT " + QString(db().engine() == db::Engine::Sqlite ? "GROUP_CONCAT(RefNumber, '')"
                                                                                 : "STRING_AGG(RefNumber, '' ORDER BY RefNumber)") +
                           " FROM (SELECT RefNumber FROM USERACTIONS WHERE FormName <> 'frmUserAction' "
                           "ORDER BY RefNumber) r")
            .toString();
    }
    tt::ScriptedMessages messages;
};

}  // namespace

TEST_F(UserActionTest, TheListFollowsTheRangeFromMidnightAndEachFilter) {
    frmUserAction window;
    tt::FormDriver form(window);
    // Three entries are All, ADMIN and clerk; the inactive user is absent. The forms come to four:
    // All and the three active ones, both descriptions of frmState included.
    EXPECT_EQ(form.find<QComboBox>("cmbUserName").count(), 3) << "All, then the active users only";
    EXPECT_EQ(form.find<QComboBox>("cmbFormName").count(), 4) << "All, then the active forms";
    EXPECT_EQ(form.find<QTableWidget>("grdUserAction").rowCount(), 0) << "empty until Process";
    // Opening the window is itself recorded, as action 1.
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM USERACTIONS WHERE FormName = 'frmUserAction' AND UserAction = 1").toInt(), 1);

    struct Case {
        const char* what;
        Filter filter;
        const char* rows;
    };
    // Rows a and g lie one second outside March, and b and f on its first and last second, so
    // "bcdef" shows that both end days count in full. User 5 wrote b, c and f of these, and action
    // 2 belongs to b and d. A reversed range gives an empty list, not an error.
    const Case cases[] = {
        {"the whole range, from 00:00:00 to 23:59:59", {}, "bcdef"},
        {"one user", {.user = 5}, "bcf"},
        {"one action", {.action = 2}, "bd"},
        {"one form, whatever the case of its name", {.form = "State Master"}, "bc"},
        {"a form and a user", {.user = 5, .form = "City Master"}, ""},
        {"one day", {.from = "10/03/2026", .to = "10/03/2026"}, "c"},
        {"From after To", {.from = "31/03/2026", .to = "01/03/2026"}, ""},
    };
    for (const Case& c : cases) {
        choose(form, c.filter);
        form.click("btnProcess");
        EXPECT_EQ(listed(form), c.rows) << c.what;
    }
    choose(form, {});
    // The F5 key has to do the same as the Process button.
    form.press(Qt::Key_F5);
    auto& grid = form.find<QTableWidget>("grdUserAction");
    ASSERT_EQ(grid.rowCount(), 5);
    // Column 0 is a running number, not a code from the database. Column 4 is left out here
    // because the letters were compared above.
    const QStringList first{grid.item(0, 0)->text(), grid.item(0, 1)->text(), grid.item(0, 2)->text(),
                            grid.item(0, 3)->text(), grid.item(0, 5)->text()};
    EXPECT_EQ(first, (QStringList{"1", "2026-03-01 00:00:00", "clerk", "State Master", "Save"}));
    // Row 3 is e, with action 42, and row 4 is f, with the form frmNowhere. Both stay in the list
    // with an empty cell, so an unknown code or name does not hide a log row.
    EXPECT_EQ(grid.item(3, 5)->text(), "") << "an action number outside 1 to 10";
    EXPECT_EQ(grid.item(4, 3)->text(), "") << "a form the master does not know";
}

TEST_F(UserActionTest, DeletionsTakeTheRangeOrTheFormAndAreRecordedAfterwards) {
    frmUserAction window;
    tt::FormDriver form(window);

    // The answer No applies to the question asked by the next click; nothing may be deleted.
    messages.answer(Messages::Answer::No);
    form.click("btnRemove");
    EXPECT_TRUE(messages.saw("Deletion Ignored"));
    EXPECT_EQ(remaining(), "abcdefg");

    // Takes b and c, the second although its form name is in capitals. Rows a and g belong to the
    // same form but lie outside the range, so they stay.
    choose(form, {.form = "State Master"});
    form.click("btnRemove");
    EXPECT_TRUE(messages.saw("Deleted Successfully"));
    EXPECT_EQ(remaining(), "adefg") << "only that form's rows, the one at 00:00:00 too";

    // Of what is left in March, only f is by user 5. Rows d and e are by others, and a and g are
    // outside the range.
    choose(form, {.user = 5});
    form.click("btnRemove");
    EXPECT_EQ(remaining(), "adeg");
    // Both deletions that went ahead left a record with their range as its reference; the declined
    // one left none.
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM USERACTIONS WHERE FormName = 'frmUserAction' AND UserAction = 4 "
                          "AND RefNumber = '01/03/2026 - 31/03/2026'")
                  .toInt(),
              2);

    // With this box ticked the filters no longer count. The reversed range and user 5 would select
    // nothing, yet the whole log goes, the window's own earlier records included. The one row left
    // shows that the deletion is recorded after it is done, or that record would be gone too.
    form.find<QCheckBox>("chkComplete").setChecked(true);
    choose(form, {.from = "31/03/2026", .to = "01/03/2026", .user = 5});
    form.click("btnRemove");
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM USERACTIONS").toInt(), 1) << "only the row recording the deletion";
    EXPECT_EQ(db().scalar("SELECT RefNumber FROM USERACTIONS WHERE UserAction = 4 AND UserCode = 1").toString(),
              "Complete");
}

TEST_F(UserActionTest, TheExportWritesTheListedRowsAsWorkbookOrHtml) {
    QTemporaryDir dir;
    frmUserAction window;
    tt::FormDriver form(window);
    // Counts the exports recorded in the log, as action 7.
    const auto exports = [&] {
        return db().scalar("SELECT COUNT(*) FROM USERACTIONS WHERE FormName = 'frmUserAction' AND UserAction = 7").toInt();
    };

    // Nothing has been processed yet, so the grid is empty and the export stops at its message.
    form.click("cmdExport");
    EXPECT_TRUE(messages.saw("No Results to Export"));

    choose(form, {});
    form.click("btnProcess");
    {
        // With no script given, the dialog is answered as cancelled. Its name shows that the
        // export did get as far as asking for a file.
        tt::ScriptedModals modals;  // cancelled
        form.click("cmdExport");
        EXPECT_EQ(modals.shown(), QStringList{"CommonDialog1"});
    }
    EXPECT_EQ(exports(), 0) << "a cancelled dialog records nothing";

    // Answers the file dialog with a filter and a path, then starts the export with F12. Messages
    // are cleared first, so that a success told by an earlier export cannot pass for this one.
    const auto exportAs = [&](const QString& file, const QString& filter) {
        tt::ScriptedModals modals([&](QDialog& dialog) {
            auto& files = dynamic_cast<QFileDialog&>(dialog);
            files.selectNameFilter(filter);
            files.selectFile(file);
            return int(QDialog::Accepted);
        });
        messages.clear();
        form.press(Qt::Key_F12);
    };
    const QString book = dir.filePath("UserActionReport.xlsx");
    exportAs(book, "Excel File (*.xlsx)");
    EXPECT_TRUE(messages.saw("Data's Are Exported Successfully")) << messages.texts().join(" | ").toStdString();
    QProcess unzip;
    // An .xlsx file is a zip archive that keeps its cell texts in this part, so they can be read
    // without a spreadsheet program. The unzip command has to be installed for this.
    unzip.start("unzip", {"-p", book, "xl/sharedStrings.xml"});
    unzip.waitForFinished();
    const QString strings = QString::fromUtf8(unzip.readAllStandardOutput());
    // The title carries the From date of the range; the other texts are column headings and cells
    // of the first and last rows.
    for (const char* text : {"UserAction Report as on 01/03/2026", "Action Date Time", "2026-03-01 00:00:00", "clerk",
                             "State Master", "Save", "2026-03-31 23:59:59"})
        EXPECT_TRUE(strings.contains(text)) << text;
    EXPECT_FALSE(strings.contains("2026-04-01")) << "only the listed rows";

    const QString page = dir.filePath("UserActionReport.htm");
    exportAs(page, "HTML File (*.htm)");
    EXPECT_TRUE(messages.saw("Data's Are Exported Successfully"));
    QFile html(page);
    ASSERT_TRUE(html.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(html.readAll());
    EXPECT_EQ(text.count("<tr><td>"), 5) << "the same five rows";
    // The row of the inactive user: their name is still written, though it cannot be chosen as a
    // filter.
    EXPECT_TRUE(text.contains("<td>2026-03-15 08:30:00</td><td>gone</td><td>City Master</td><td>d</td><td>Save</td>"));

    // The user used to be told only the first line; the reason went to the log alone.
    exportAs(dir.filePath("no/such/folder/x.xlsx"), "Excel File (*.xlsx)");
    EXPECT_EQ(messages.shown().size(), 1u) << "told once: " << messages.texts().join(" | ").toStdString();
    EXPECT_EQ(messages.last().text, "Unable To Export The Data's !!\nThe workbook \"" + dir.filePath("no/such/folder/x.xlsx")
                                        + "\" cannot be created: its folder does not exist.");
    exportAs(dir.filePath("no/such/folder/x.htm"), "HTML File (*.htm)");
    EXPECT_TRUE(messages.last().text.startsWith("Unable To Export The Data's !!\nThe file \""))
        << messages.last().text.toStdString();
    // The two are the workbook and the page. The empty list, the cancelled dialog and the two
    // impossible folders add nothing.
    EXPECT_EQ(exports(), 2) << "a failed export is told and not recorded as done";
}

// A long list froze the window before anything showed: the .xlsx export copied the grid
// on the window's thread (1.4 s for 100,000 rows) before its progress came, and the HTML
// export was one freeze with no progress and no Cancel. Both now show their progress and
// Cancel at once, and the window's events never wait 100 ms.
TEST_F(UserActionTest, ALongListExportsWithItsProgressAndCancelAndTheWindowNeverFreezes) {
    QTemporaryDir dir;
    frmUserAction window;
    tt::FormDriver form(window);
    // Shown for real, because the progress dialog can be seen as visible only while the window is.
    window.show();
    choose(form, {});
    form.click("btnProcess");
    auto& grid = form.find<QTableWidget>("grdUserAction");
    constexpr int Rows = 40000;
    // The cells are filled in directly, which spares 40,000 log rows. This works because the
    // export writes what the grid holds and does not read the log again.
    grid.setRowCount(Rows);
    for (int r = 0; r < Rows; ++r)
        for (int c = 0; c < grid.columnCount(); ++c)
            grid.setItem(r, c, new QTableWidgetItem(c == 0 ? QString::number(r + 1) : QString("cell %1.%2").arg(r).arg(c)));
    // Runs one export while watching the window's event loop, and with cancel set also presses
    // Cancel as soon as it can.
    const auto exportAs = [&](const QString& file, const QString& filter, bool cancel) {
        messages.clear();
        bool progressShown = false, cancelShown = false;
        // Watched from the moment the file is chosen: the export is what the window waits for.
        std::optional<tt::EventGaps> gaps;
        // Runs on the ticks of the gap measurement, so it sees the dialog while the export is
        // under way. Until the dialog is visible there is nothing to note.
        const auto watch = [&] {
            auto* progress = window.findChild<QDialog*>("dlgExportProgress");
            if (!progress || !progress->isVisible())
                return;
            progressShown = true;
            auto* button = progress->findChild<QPushButton*>("cmdCancel");
            // Kept once true, since the button may be hidden again on a later tick.
            cancelShown = cancelShown || (button && button->isVisible());
            // The button is pressed only while enabled, so a tick that comes after the cancel was
            // taken does not press it again.
            if (cancel && button && button->isEnabled())
                button->click();
        };
        tt::ScriptedModals modals([&](QDialog& dialog) {
            auto& files = dynamic_cast<QFileDialog&>(dialog);
            files.selectNameFilter(filter);
            files.selectFile(file);
            // Measuring starts inside the file dialog's answer, just before the export begins.
            gaps.emplace(watch);
            return int(QDialog::Accepted);
        });
        form.click("cmdExport");
        // If the dialog never came, the optional is still empty and must not be read below. The
        // assertion leaves only this lambda, not the whole test.
        ASSERT_TRUE(gaps);
        gaps->stop();
        std::cout << filter.toStdString() << (cancel ? " cancelled" : "") << ": the longest wait of the window "
                  << gaps->longestMs() << " ms on the clock, " << gaps->longestBusyMs()
                  << " ms of its own thread's work, over " << gaps->ticks() << " ticks\n";
        // Judged by the window thread's own work, which the machine's other load does not lengthen.
        EXPECT_LT(gaps->longestBusyMs(), 100) << filter.toStdString();
        EXPECT_TRUE(progressShown) << filter.toStdString();
        EXPECT_TRUE(cancelShown) << filter.toStdString();
        // The dialog has to be destroyed, not merely hidden, or the next export would find the old
        // one by name.
        EXPECT_EQ(window.findChild<QDialog*>("dlgExportProgress"), nullptr) << "the progress went with the export";
    };
    // Each format is exported twice to the same path, first to the end and then cancelled, so that
    // the cancelled run has a finished file it could spoil.
    for (const auto& [name, filter] : {std::pair{"list.xlsx", "Excel File (*.xlsx)"}, {"list.htm", "HTML File (*.htm)"}}) {
        const QString file = dir.filePath(name);
        exportAs(file, filter, false);
        EXPECT_TRUE(messages.saw("Data's Are Exported Successfully")) << messages.texts().join(" | ").toStdString();
        EXPECT_GT(QFileInfo(file).size(), 100000);
        // Cancelled: what the user asked for, so nothing is told (it used to be told twice,
        // first as "UnHandled Error Occured", and logged as a fault), nothing is logged, and
        // the earlier file stays whole.
        const qint64 earlier = QFileInfo(file).size();
        // Counted before the cancelled run, so that the comparison concerns this run alone.
        const int errorRows = db().scalar("SELECT COUNT(*) FROM ERRENTRY").toInt();
        exportAs(file, filter, true);
        EXPECT_EQ(messages.texts(), QStringList()) << filter;
        EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM ERRENTRY").toInt(), errorRows);
        EXPECT_EQ(QFileInfo(file).size(), earlier);
        // No file with a name starting with a dot may be left in the folder, as a half-written
        // temporary file would be. Hidden files have to be asked for, because a directory listing
        // leaves them out by default.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).filter(QRegularExpression("^\\.")), QStringList());
    }
    QFile html(dir.filePath("list.htm"));
    ASSERT_TRUE(html.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(html.readAll());
    // Read after the cancelled run, so it also shows that the finished page kept its content:
    // 40,000 rows, down to the last one, "cell 39999.1".
    EXPECT_EQ(text.count("<tr><td>"), Rows);
    EXPECT_TRUE(text.contains(QString("<td>cell %1.1</td>").arg(Rows - 1)));
}

TEST_F(UserActionTest, RightsRefuseProcessDeleteAndExport) {
    addUser(7, "viewer", "p7", {9});
    // The login changes before the window is created, so the window is opened as well as used by
    // the viewer.
    loginContext().UserCode = 7;
    loginContext().ModuleCode = 9;
    frmUserAction window;
    tt::FormDriver form(window);
    for (const char* button : {"btnProcess", "btnRemove", "cmdExport"}) {
        messages.clear();
        form.click(button);
        // Being refused is the one message of each click. For btnRemove this means that the right
        // is checked before the question about deleting, and for cmdExport before the empty list
        // is noticed.
        EXPECT_EQ(messages.texts(), QStringList{"Access Deneid "}) << button;
    }
    EXPECT_EQ(remaining(), "abcdefg");
}
