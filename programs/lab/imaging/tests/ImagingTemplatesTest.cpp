// Imaging report templates: lines keep their numbers for the reports that used them.
#include "programs/lab/tests/CatalogueFixture.h"

#include "programs/lab/imaging/ImagingTemplates.h"
#include "platform/db/SaveOutcome.h"
#include "runtime/MasterRows.h"
#include "testing/TestMain.h"

#include <QSqlQuery>

using namespace tervian;
using namespace tervian::lab::testing;

namespace {

// Starts each test with one ultrasound test, code 1, that has no template yet. The two helpers
// look at a template from different sides: storedLines reads the table, where removed lines still
// show, and headers reads a template object in its own order.
class ImagingTemplatesTest : public CatalogueTest {
protected:
    void SetUp() override {
        CatalogueTest::SetUp();
        // A skip in the base set-up only returns from that function, so this one has to stop by
        // itself before it writes to a database that may not be there.
        if (IsSkipped())
            return;
        addDept(1, "ULTRASOUND", 2);
        addSample(1, "NONE");
        addTest(1, "USG ABDOMEN");
    }
    // Gives one text per stored row, by line number. ActiveFlag is printed and not filtered on, so
    // a line taken out of the template still appears, as in "2 UTERUS Female 0 24".
    QStringList storedLines() {
        QSqlQuery rows = db().exec("SELECT Sno, Headername, Sex, ActiveFlag, Yearcode FROM lab_xrayscansetupdtl "
                                   "WHERE TestCode = 1 ORDER BY Sno");
        QStringList out;
        // The five values go through a single arg call, so a header that itself held "%1" would
        // not be substituted again.
        while (rows.next())
            out << QString("%1 %2 %3 %4 %5").arg(rows.value(0).toString(), rows.value(1).toString(),
                                                rows.value(2).toString(), rows.value(3).toString(),
                                                rows.value(4).toString());
        return out;
    }
    // Keeps the order of the template's lines, not of their numbers: a new line put on top reads
    // "4:KIDNEYS" before "1:LIVER".
    static QStringList headers(const lab::ImagingTemplate& t) {
        QStringList out;
        for (const lab::TemplateLine& line : t.lines)
            out << QString("%1:%2").arg(line.sno).arg(line.header);
        return out;
    }
};

TEST_F(ImagingTemplatesTest, LinesKeepTheirNumbersThroughRemovalsReordersAndYears) {
    // Without a template loadTemplate returns an empty result, so the later calls dereference it
    // only once a save has gone through.
    EXPECT_FALSE(lab::loadTemplate(1));
    // A line number of 0 marks a line not stored yet; the save gives it its number.
    lab::ImagingTemplate t{1, lab::ScanHeaderType,
                           {{0, "LIVER", "Normal in size.", "ALL"},
                            {0, "UTERUS", "Normal.", lab::storedSex("Only Female")},
                            {0, "IMPRESSION", "No abnormality.", "ALL"}}};
    lab::saveTemplate(t);
    // This reads t without loading it again: saveTemplate writes the new numbers back into the
    // caller's object, which therefore must not be const.
    EXPECT_EQ(headers(t), (QStringList{"1:LIVER", "2:UTERUS", "3:IMPRESSION"}));
    EXPECT_EQ(storedLines(), (QStringList{"1 LIVER ALL 1 24", "2 UTERUS Female 1 24", "3 IMPRESSION ALL 1 24"}));

    // Next year the middle line goes, a new one comes first and the last moves up.
    runtime::loginContext().YearCode = 25;
    lab::ImagingTemplate loaded = *lab::loadTemplate(1);
    // Besides the wording, this makes sure index 1 is the UTERUS line before that index is
    // removed.
    EXPECT_EQ(lab::shownSex(loaded.lines[1].sex), "Only Female");
    loaded.lines.removeAt(1);
    // The new line gets 4, one past the highest stored number. The removed line's 2 is not used
    // again, because its row is still there.
    loaded.lines.prepend({0, "KIDNEYS", "Both kidneys normal.", "ALL"});
    lab::saveTemplate(loaded);
    // The loaded order is 4, 1, 3, so the position of a line is kept apart from its number.
    EXPECT_EQ(headers(*lab::loadTemplate(1)), (QStringList{"4:KIDNEYS", "1:LIVER", "3:IMPRESSION"}));
    EXPECT_EQ(storedLines(), (QStringList{"1 LIVER ALL 1 24", "2 UTERUS Female 0 24", "3 IMPRESSION ALL 1 24",
                                          "4 KIDNEYS ALL 1 24"}))
        << "the removed line stays for the reports that used it; the header keeps its year";
    // The save in year 25 changed the existing header; a second header for the new year would make
    // this 2.
    EXPECT_EQ(count("SELECT COUNT(*) FROM lab_xrayscansetup WHERE Testcode = 1"), 1);

    lab::deleteTemplate(1);
    EXPECT_FALSE(lab::loadTemplate(1));
    EXPECT_EQ(count("SELECT COUNT(*) FROM lab_xrayscansetupdtl"), 0);
}

TEST(ImagingSex, ShownAndStoredForms) {
    // Each pair holds the shown form, then the stored one.
    const char* cases[][2] = {{"ALL", "ALL"}, {"Only Male", "Male"}, {"Only Female", "Female"}, {"", "ALL"}};
    for (const auto& c : cases) {
        EXPECT_EQ(lab::storedSex(c[0]), c[1]) << c[0];
        // The empty text goes one way only: it is stored as "ALL", and "ALL" is shown as "ALL",
        // never as an empty text.
        if (*c[0]) {
            EXPECT_EQ(lab::shownSex(c[1]), c[0]);
        }
    }
}

}  // namespace

#include "programs/lab/imaging/frmImagingSetup.h"

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>

namespace {

// What the template search showed: its heading, the columns it listed and which it hid.
// The template of a test removed at another counter after it was picked is refused,
// the test named at its box, and nothing is written.
TEST_F(ImagingTemplatesTest, TheTemplateOfATestRemovedMeanwhileIsRefusedNamingTheTest) {
    // Deleted directly in the table, so nothing tells the template built next; saveTemplate has to
    // find out by itself.
    db().exec("DELETE FROM LAB_TestMaster WHERE TestCode = 1");
    lab::ImagingTemplate t{1, lab::ScanHeaderType, {{0, "LIVER", "Normal.", "ALL"}}};
    // Caught by hand because both the text and the field of the refusal are checked. ADD_FAILURE
    // covers a save that goes through without throwing.
    try {
        lab::saveTemplate(t);
        ADD_FAILURE() << "saved the template of a test that is not there";
    } catch (const db::SaveRefused& refused) {
        EXPECT_EQ(refused.text(), runtime::removedMasterText("LAB_TestMaster"));
        EXPECT_EQ(refused.field(), "txtName");
    }
    // The header and the lines are in separate tables, so both are checked for a half-written
    // template.
    EXPECT_EQ(count("SELECT COUNT(*) FROM lab_xrayscansetup"), 0);
    EXPECT_EQ(storedLines(), QStringList{});
}

// Filled while the search dialog is open, since its widgets can't be relied on after the click
// that opened it returns.
struct WizardSeen {
    QString title;
    QStringList headers;
    QList<int> hidden;
    QStringList rows;  // the first column of each row
};

// Answers the next template search by typing the text and accepting the first row.
void answerWizard(tt::ScriptedModals& modals, const QString& text, WizardSeen* seen = nullptr) {
    // The handler runs only when the form opens its dialog, so it must be set before the click or
    // key. The text is copied into it, but seen is a bare pointer and must outlive the dialog.
    modals.setHandler([text, seen](QDialog& dialog) {
        tt::FormDriver wizard(dialog);
        wizard.type("TxtSearchValue", text);
        auto& list = wizard.find<QTableView>("FpsList");
        if (seen) {
            seen->title = wizard.find<QLabel>("lblSearchTitle").text();
            // Hidden columns are counted too, so the numbers in hidden are also indexes into
            // headers.
            for (int c = 0; c < list.model()->columnCount(); ++c) {
                seen->headers << list.model()->headerData(c, Qt::Horizontal).toString();
                if (list.isColumnHidden(c))
                    seen->hidden << c;
            }
            for (int r = 0; r < list.model()->rowCount(); ++r)
                seen->rows << list.model()->index(r, 0).data().toString();
        }
        // With no row there is nothing for Return to accept. The cast gives both returns the type
        // int, which the lambda's deduced return type needs.
        if (list.model()->rowCount() == 0)
            return int(QDialog::Rejected);
        // Return must reach the list, not the search box that was just typed in.
        wizard.focus("FpsList");
        wizard.press(Qt::Key_Return);
        return dialog.result();
    });
}

// Answers the next laboratory search by typing the text and picking the first row; keeps
// what it listed.
void answerSearch(tt::ScriptedModals& modals, const QString& text, QStringList* offered = nullptr) {
    // Unlike answerWizard, this reports Accepted whatever the dialog's own result is. It appends
    // to offered, so a list used twice has to be cleared in between.
    modals.setHandler([text, offered](QDialog& dialog) {
        tt::FormDriver driver(dialog);
        driver.type("txtSearch", text);
        const auto* list = dialog.findChild<QTreeWidget*>("lstSearch");
        if (offered)
            for (int i = 0; i < list->topLevelItemCount(); ++i)
                *offered << list->topLevelItem(i)->text(1);
        if (list->topLevelItemCount() == 0)
            return int(QDialog::Rejected);
        driver.press(Qt::Key_Down);
        driver.press(Qt::Key_Return);
        return int(QDialog::Accepted);
    });
}

// One form goes through adding, saving, loading, editing and deleting. Each stage works on the
// rows left by the one before, so the order of the blocks matters.
TEST_F(ImagingTemplatesTest, TheScanFormKeepsARemovedLinesNumberAndThePickerDropsTestsWithATemplate) {
    addDept(2, "RADIOLOGY", 3);
    addTest(2, "CHEST PA", 2);
    addTest(3, "USG PELVIS");
    // The forms must be registered before the registry is asked for one by name.
    lab::registerImagingForms();
    std::unique_ptr<QWidget> form(ui::FormRegistry::create("frmScansetup"));
    ASSERT_TRUE(form);
    EXPECT_EQ(form->windowTitle(), "Scan  Setup ");
    EXPECT_EQ(form->findChild<QPushButton*>("cmdAdd")->text(), "&Add or Update")
        << "the design caption, until the form opens";
    tt::FormDriver driver(*form);
    form->show();
    EXPECT_EQ(driver.text("cmdAdd"), "&ADD");

    QStringList offered;
    // "usg a" matches USG ABDOMEN but not USG PELVIS, which has no template either and is left for
    // the second pick.
    answerSearch(modals, "usg a", &offered);
    driver.click("btnNew");
    EXPECT_EQ(offered, QStringList{"USG ABDOMEN"});
    EXPECT_EQ(driver.text("txtName"), "USG ABDOMEN");
    EXPECT_EQ(driver.text("txtType"), "SCAN");

    // Goes through the form's own boxes and button, so its checks run. Sex index 0 ends up stored
    // as ALL and index 2 as Female.
    auto add = [&](const QString& header, const QString& text, int sex = 0) {
        driver.type("txtSubHeader", header);
        driver.find<QPlainTextEdit>("rtxtDetails").setPlainText(text);
        driver.find<QComboBox>("cmbsex").setCurrentIndex(sex);
        driver.click("cmdAdd");
    };
    driver.type("txtSubHeader", "  ");
    driver.press(Qt::Key_Return);
    EXPECT_EQ(driver.focused()->objectName(), "cmdAdd") << "Enter in a blank heading goes to Add";
    // With the heading empty and a detail given, only the heading can be what is refused; the next
    // call turns this round.
    add("", "x");
    EXPECT_EQ(messages.last().text, "Header should not Empty");
    add("liver", "");
    EXPECT_EQ(messages.last().text, "Detail should not Empty");
    add("liver", "Normal.");
    add("uterus", "Normal.", 2);
    add("impression", "Nil.");
    add("LIVER", "Normal in size.");  // the same heading changes its line
    // Four additions succeeded but three rows remain, because "LIVER" matched the line typed as
    // "liver".
    auto& grid = driver.find<QTableWidget>("sprDetails");
    EXPECT_EQ(grid.rowCount(), 3);
    messages.clear();
    // Must be in place before the click, as the picker opens during the save's own handling.
    modals.setHandler([](QDialog&) { return int(QDialog::Rejected); });  // New after the save
    driver.click("btnSave");
    EXPECT_EQ(messages.shown().front().text, "Data Saved Successfully");
    EXPECT_EQ(storedLines(), (QStringList{"1 LIVER ALL 1 24", "2 UTERUS Female 1 24", "3 IMPRESSION ALL 1 24"}));
    EXPECT_EQ(value("SELECT HeaderDesc FROM lab_xrayscansetupdtl WHERE Sno = 1").toString(), "Normal in size.");

    // The picker no longer offers the test; the search loads its template.
    offered.clear();
    answerSearch(modals, "usg", &offered);
    driver.click("btnNew");
    EXPECT_EQ(offered, QStringList{"USG PELVIS"}) << "scan tests without a template only";
    WizardSeen seen;
    answerWizard(modals, "usg", &seen);
    driver.click("btnSearch");
    EXPECT_EQ(seen.title, "Scan setup Search");
    EXPECT_EQ(seen.headers.size(), 3);
    EXPECT_EQ(seen.hidden, QList<int>{2}) << "the test code is not shown";
    EXPECT_EQ(seen.rows, QStringList{"USG ABDOMEN"});
    // The code comes from the hidden third column of the picked row.
    EXPECT_EQ(driver.text("txtcode"), "1");
    EXPECT_EQ(driver.text("txtType"), "SCAN");
    ASSERT_EQ(grid.rowCount(), 3);
    EXPECT_EQ(grid.item(1, 5)->text(), "Only Female");
    // Delete acts on the current row of the focused grid, so both the cell and the focus are set
    // first. Row 1 is UTERUS.
    grid.setCurrentCell(1, 0);
    driver.focus("sprDetails");
    driver.press(Qt::Key_Delete);
    add("kidneys", "Normal.");
    modals.setHandler([](QDialog&) { return int(QDialog::Rejected); });
    messages.clear();
    driver.click("btnSave");
    // A template that was loaded is updated, which the wording shows: the first save said "Saved".
    EXPECT_EQ(messages.shown().front().text, "Data Updated Successfully");
    EXPECT_EQ(storedLines(), (QStringList{"1 LIVER ALL 1 24", "2 UTERUS Female 0 24", "3 IMPRESSION ALL 1 24",
                                          "4 KIDNEYS ALL 1 24"}));

    answerWizard(modals, "usg");
    driver.click("btnSearch");
    // The deletion asks for confirmation, so the answer is set before the click.
    messages.answer(ui::Messages::Answer::Yes);
    modals.setHandler([](QDialog&) { return int(QDialog::Rejected); });
    driver.click("btnDelete");
    EXPECT_EQ(messages.last().text, "Data Deleted Successfully");
    EXPECT_EQ(count("SELECT COUNT(*) FROM lab_xrayscansetup"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM ERRENTRY"), 0);
    messages.answer(ui::Messages::Answer::Yes);
    form->close();
}

}  // namespace

#include "platform/report/Report.h"
#include "platform/report/ReportViewer.h"

#include <QProcess>
#include <QStatusBar>
#include <QTemporaryDir>

namespace {

// F11 lists the loaded template; before a load it does nothing.
TEST_F(ImagingTemplatesTest, PreviewListsTheLoadedTemplate) {
    lab::ImagingTemplate t{1, lab::ScanHeaderType,
                           {{0, "LIVER", "Normal in size.", "ALL"}, {0, "UTERUS", "Normal.", "Female"}}};
    // Saved without the form, as this test is only about loading and previewing.
    lab::saveTemplate(t);
    lab::registerImagingForms();
    std::unique_ptr<QWidget> form(ui::FormRegistry::create("frmScansetup"));
    tt::FormDriver driver(*form);
    form->show();
    EXPECT_TRUE(driver.has("StatusBar1"));
    QTemporaryDir dir;
    const QString pdf = dir.filePath("template.pdf");
    int viewers = 0;
    // Set up again before the second F11, because answerWizard replaces the handler in between.
    const auto keepTheViewersReport = [&] {
        modals.setHandler([&](QDialog& window) {
            // Only report viewers are counted, so another dialog can't pass for a preview. The
            // export happens here, while the viewer is open.
            if (auto* viewer = qobject_cast<report::frmReportViewer*>(&window)) {
                ++viewers;
                viewer->viewer().reportSource()->exportToPdf(pdf);
            }
            return int(QDialog::Accepted);
        });
    };
    keepTheViewersReport();
    driver.press(Qt::Key_F11);
    EXPECT_EQ(viewers, 0) << "nothing loaded yet";
    EXPECT_EQ(count("SELECT COUNT(*) FROM USERACTIONS WHERE UserAction = 8"), 0);

    answerWizard(modals, "usg");
    driver.click("btnSearch");
    keepTheViewersReport();
    driver.press(Qt::Key_F11);
    // Stops here if no viewer opened, since there would be no PDF to read.
    ASSERT_EQ(viewers, 1);
    QProcess text;
    // Needs pdftotext on the machine; if it can't start, the wait returns false and the test
    // fails. The "-" sends the text to standard output.
    text.start("pdftotext", {"-layout", pdf, "-"});
    ASSERT_TRUE(text.waitForFinished(60000));
    const QString printed = QString::fromUtf8(text.readAllStandardOutput());
    // The second line was saved as "Female", so finding "Only Female" shows that the report prints
    // the shown form.
    for (const char* expected : {"USG ABDOMEN", "LIVER", "Normal in size.", "UTERUS", "Only Female"})
        EXPECT_TRUE(printed.contains(expected)) << expected << "\n" << printed.toStdString();
    // Exactly one row: the F11 with nothing loaded recorded none.
    EXPECT_EQ(count("SELECT COUNT(*) FROM USERACTIONS WHERE FormName = 'frmScansetup' AND UserAction = 8"), 1);
    messages.answer(ui::Messages::Answer::Yes);
    form->close();
}

}  // namespace

namespace {

// Each form's search lists the templates of its own kind only, under its own title.
TEST_F(ImagingTemplatesTest, EachFormsSearchListsItsOwnKindUnderItsOwnTitle) {
    addDept(2, "RADIOLOGY", 3);
    addTest(2, "CHEST PA", 2);
    // One template of each kind is stored, so a search that ignored the kind would list two rows.
    lab::ImagingTemplate scan{1, lab::ScanHeaderType, {{0, "LIVER", "Normal.", "ALL"}}};
    lab::ImagingTemplate xray{2, lab::XrayHeaderType, {{0, "LUNGS", "Clear.", "ALL"}}};
    lab::saveTemplate(scan);
    lab::saveTemplate(xray);
    lab::registerImagingForms();
    const struct {
        const char* form;
        const char* title;
        const char* listed;
        const char* type;
    } cases[] = {{"frmScansetup", "Scan setup Search", "USG ABDOMEN", "SCAN"},
                 {"frmXraysetup", "Scan/X-Ray setup Search", "CHEST PA", "X-RAY"}};
    for (const auto& c : cases) {
        std::unique_ptr<QWidget> form(ui::FormRegistry::create(c.form));
        tt::FormDriver driver(*form);
        form->show();
        WizardSeen seen;
        // The empty search text narrows nothing, so the single row listed is due to the form's
        // kind alone.
        answerWizard(modals, "", &seen);
        driver.press(Qt::Key_F7);
        EXPECT_EQ(seen.title, c.title) << c.form;
        EXPECT_EQ(seen.rows, QStringList{c.listed}) << c.form;
        EXPECT_EQ(driver.text("txtName"), c.listed) << c.form;
        EXPECT_EQ(driver.text("txtType"), c.type) << c.form;
        // The caption shows that the form now holds a stored template, which the next save would
        // update.
        EXPECT_EQ(driver.text("btnSave"), "&Update") << c.form;
        messages.answer(ui::Messages::Answer::Yes);
        form->close();
    }
}

}  // namespace
