/*
 * Drives a small document form through its buttons and function keys against a test database, with
 * scripted answers standing in for the message boxes. A press passes through the form's rights,
 * validation and question steps to the hooks of the test form, which write rows in
 * Gtr_Registration within their own transactions. Flags on the form make those hooks throw or
 * refuse midway, so the tests can see what is rolled back. Results are read back from the table,
 * the messages told, the recorded user actions and the form's mode, which is "A" for a new
 * document and "C" for one being shown. The sign-in has to be set before a hook runs, because the
 * SQL here is fixed to company 1 and year 1.
 */
#include "shared/masters/DocumentForm.h"

#include "platform/db/DbError.h"
#include "platform/db/Transaction.h"
#include "shared/masters/MasterForm.h"
#include "platform/report/NamedQueries.h"
#include "platform/report/Report.h"
#include "platform/report/ReportDefinition.h"
#include "platform/report/ReportViewer.h"
#include "platform/ui/Layout.h"
#include "runtime/Errors.h"
#include "runtime/LoginContext.h"
#include "runtime/Numbering.h"
#include "runtime/Rights.h"
#include "testing/FormDriver.h"
#include "testing/ScriptedMessages.h"
#include "testing/TestDatabase.h"
#include "testing/TestMain.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QLabel>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace tervian;
using namespace tervian::runtime;
using tervian::testing::FormDriver;
using tervian::testing::ScriptedMessages;
using tervian::testing::ScriptedModals;
using Answer = ui::Messages::Answer;

namespace {

// The parameter {?@Billno} has to keep the same name as the one reportRun() fills. Source names
// another procedure than the run does; the run gives SP_Rpt_VisitSlip, which SetUp registers as a
// named query.
const char* slipTemplate = R"([Report]
Title = Visit slip
Source = Old.dbo.SP_Old
Parameter = {?@Billno}, number

[PageHeader]
Name = TervianHeader
Height = 300
Text = 0, 0, 3000, 300, "VISIT SLIP"

[Detail]
Height = 300
Field = 0, 0, 3000, 300, Billno

[PageFooter]
Name = TervianFooter
Height = 300
Special = 0, 0, 3000, 300, PageNumber
)";

// A small document: a visit slip numbered within the company and year, with a
// patient code and a fee; printed through print code 40.
class frmVisitSlip : public masters::DocumentForm {
public:
    // Static because the constructor calls it to initialise the base class, before the form itself
    // exists.
    static masters::DocumentConfig slipConfig() {
        masters::DocumentConfig c;
        c.windowName = "frmVisitSlip";
        c.caption = "Visit Slip";
        c.documentTable = "Gtr_Registration";
        // The preview test looks up its settings by this code: its PRINTSETTINGS row has
        // PrintFormCode 40.
        c.printCode = 40;
        // Reaches a text print request in capitals, as "VISIT SLIP".
        c.documentKind = "Visit Slip";
        // Asked only when a shown document is saved, and before the question of confirmSave(); a
        // new slip goes straight to "Save this slip".
        c.msgUpdateQuestion = "Update   (Y/N)";
        return c;
    }
    frmVisitSlip() : DocumentForm(slipConfig()) {
        setConfirmClose(false);
        auto* box = ui::groupBox(this, "fraSlip", "Slip");
        ui::FieldRows rows(*box);
        txtPatientcode = new QLineEdit(box);
        txtPatientcode->setObjectName("txtPatientcode");
        txtFees = new QLineEdit(box);
        txtFees->setObjectName("txtFees");
        rows.add("Patient", txtPatientcode);
        rows.add("Fees", txtFees);
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(box);
        layout->addWidget(buildCommandRow(false));
        layout->addWidget(buildStatusBar());
    }
    using DocumentForm::showDocument;

    // Makes saveDocument() throw after its INSERT, so that a row already written has to be undone.
    bool failLines = false;
    bool overLimit = false;  // the save and the delete refuse, as a rule checked under the lock would
    // Makes deleteDocument() throw the integrity violation that a referencing row would cause,
    // before its DELETE runs.
    bool heldElsewhere = false;
    // Transaction depth seen by confirmSave(); -1 means that the question was not reached.
    int depthAtQuestion = -1;
    // The order in which afterSave() and clearDocument() ran. Saving a new slip leaves "added",
    // "clear", so afterSave() still sees the entry on the form.
    QStringList hooks;

protected:
    // Runs ahead of the questions; returning false ends the save with this message alone. A
    // patient of spaces counts as blank because the text is trimmed.
    bool fnValidation() override {
        if (txtPatientcode->text().trimmed().isEmpty()) {
            ui::Messages::show("Patient should not be blank", loginContext().MsgTitle, ui::Messages::Icon::Information);
            return false;
        }
        return true;
    }
    bool confirmSave() override {
        // Read before asking, since a transaction open at this point would stay open for as long
        // as the user takes to answer.
        depthAtQuestion = dbConn().transactionDepth();
        return ui::Messages::ask("Save this slip");
    }
    // The hooks call what stands for the slip's records entry points: each opens its own
    // transaction, numbers a new slip under its lock and keeps nothing unless it saved.
    SaveResult saveDocument() override {
        // Opened before the number is taken, so that numbering and INSERT stand or fall together.
        // Leaving by a throw or a refusal skips the commit, and the row goes with the transaction.
        db::Transaction unit(dbConn());
        // Counts within the login's company and year: with only bill 9 of year 2 and bill 5 of
        // company 2 in the table, the next number for company 1, year 1 is 1.
        const qint32 number = Get_MaxNo("Gtr_Registration", "Billno", 0);
        dbConn().exec("INSERT INTO Gtr_Registration (Companycode, Yearcode, Billno, Doctorcode, Regnfees) "
                      "VALUES (1, 1, ?, ?, ?)",
                      {number, txtPatientcode->text().toInt(), txtFees->text()});
        if (failLines)
            throw AppError(3021, "the lines could not be written");
        // Refuses after the INSERT on purpose: returning here without a commit must be enough to
        // remove the row.
        if (overLimit)
            return refusedOverLimit();
        unit.commit();
        // The number travels back in the result, and is the reference in the recorded action, such
        // as "2:1" for slip 1.
        return SaveResult::saved(number);
    }
    SaveResult updateDocument(qint32 number) override {
        db::Transaction unit(dbConn());
        // The count of changed rows tells whether the slip still exists. Zero rows becomes
        // savedIf(false), which the user sees as "Record not found" rather than as a success.
        const bool found = dbConn().execute("UPDATE Gtr_Registration SET Regnfees = ? WHERE Companycode = 1 "
                                            "AND Yearcode = 1 AND Billno = ?",
                                            {txtFees->text(), number})
                           > 0;
        unit.commit();
        return SaveResult::savedIf(found);
    }
    SaveResult deleteDocument(qint32 number) override {
        db::Transaction unit(dbConn());
        if (heldElsewhere)
            throw db::DbError(db::DbError::Kind::IntegrityViolation, "held by a bill");
        const bool removed =
            dbConn().execute("DELETE FROM Gtr_Registration WHERE Companycode = 1 AND Yearcode = 1 AND Billno = ?",
                             {number}) > 0;
        // Comes after the DELETE has run, so a refusal has to bring the removed row back.
        if (overLimit)
            return refusedOverLimit();
        unit.commit();
        return SaveResult::savedIf(removed);
    }
    // Told under the caption with the critical icon; the fee takes the entry back.
    SaveResult refusedOverLimit() {
        // Title::Caption puts "Visit Slip" on the box instead of the login's message title, and
        // the last argument is the field that receives the focus.
        return SaveResult::refused({"Fee above the day's limit", Notice::Title::Caption, ui::Messages::Icon::Critical},
                                   txtFees);
    }
    void clearDocument() override {
        hooks << "clear";
        txtPatientcode->clear();
        txtFees->clear();
    }
    void afterSave(bool added) override { hooks << (added ? "added" : "updated"); }
    ReportRun reportRun() const override {
        ReportRun run;
        // Parsed on the first call and shared by later runs. Being static, it can be used by the
        // lambda below without a capture and outlives the run that is returned.
        static const auto slip = std::make_shared<report::Report>(report::parseTemplate(slipTemplate));
        run.builtin = [] { return slip; };
        run.procedure = "SP_Rpt_VisitSlip";
        // Ties the template's parameter name to the procedure's and gives it the shown document's
        // number; with slip 4 on the form the report holds the value 4 for @Billno.
        run.parameters = {{"{?@Billno}", "@Billno", reportValue(documentNo())}};
        return run;
    }

private:
    QLineEdit* txtPatientcode = nullptr;
    QLineEdit* txtFees = nullptr;
};

// Gives each test a signed-in user, two patients and a fresh form with its driver. Tests put rows
// in the tables directly when they need a document that the form did not save itself.
class DocumentFormTest : public tervian::testing::DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        // GTEST_SKIP in the base SetUp only returns from that function, so the skip has to be
        // checked here before the database is used.
        if (IsSkipped())
            return;
        LoginContext& ctx = loginContext();
        ctx.UserCode = 1;
        // Company and year must both stay 1, because the hooks write these values literally while
        // Get_MaxNo takes its scope from the login.
        ctx.CompanyCode = 1;
        ctx.YearCode = 1;
        ctx.FinYearCode = 1;
        ctx.MsgTitle = "Tervian";
        ctx.DbName = "Hospital";
        // The slips are visits, which name existing patients.
        db().exec("INSERT INTO Gen_Patient (Patientcode, Patientname, Areacode, Occupationcode, Father_SpouseOccupation, "
                  "BloodGroupCode) VALUES (11, 'ASHA', NULL, NULL, NULL, NULL), (12, 'RAVI', NULL, NULL, NULL, NULL)");
        // The query has no WHERE clause, so it lists the slips of all companies and years, not
        // just the one printed.
        report::NamedQueries::add(
            {"SP_Rpt_VisitSlip", {}, "SELECT Billno FROM Gtr_Registration ORDER BY Companycode, Yearcode, Billno"});
        form = std::make_unique<frmVisitSlip>();
        driver = std::make_unique<FormDriver>(*form);
    }
    void TearDown() override {
        // The print format and the current report are set outside the fixture and would last into
        // the next test. The format in the preview test also holds references to that test's local
        // variables.
        setTextPrintFormat({});
        report::setCurrentReport(nullptr);
        // The driver works on the form, so it goes first; both go before the base class takes down
        // the database.
        driver.reset();
        form.reset();
        DatabaseTest::TearDown();
    }
    void enter(const QString& patient, const QString& fees) {
        driver->find<QLineEdit>("txtPatientcode").setText(patient);
        driver->find<QLineEdit>("txtFees").setText(fees);
    }
    // Counts across companies and years, so rows seeded for another company or year are included
    // in the expected numbers.
    int slips() { return db().scalar("SELECT COUNT(*) FROM Gtr_Registration").toInt(); }
    // The actions recorded for the form, as "action:reference", sorted.
    QStringList actions() {
        // In these tests action 2 is a new slip, 3 an update and 4 a delete, so "4:3" says that
        // slip 3 was deleted. Sorting is needed because the SELECT gives no order.
        QStringList rows;
        QSqlQuery q = db().exec("SELECT UserAction, RefNumber FROM USERACTIONS WHERE FormName = 'frmVisitSlip'");
        while (q.next())
            rows << q.value(0).toString() + ":" + q.value(1).toString();
        rows.sort();
        return rows;
    }
    // Switches to user 7, grants all the rights on this form and then takes away the named ones,
    // so a denial can come only from those. Each call inserts another row, so a caller that
    // repeats it must empty FORMRIGHTS first.
    void signInWithout(std::initializer_list<const char*> refused) {
        loginContext().UserCode = 7;
        db().exec("INSERT INTO FORMRIGHTS (UserCode, DataFormName, DataAccess, DataSave, DataUpdate, DataDelete, "
                  "DataPrint, DataPreview) VALUES (7, 'frmVisitSlip', 1, 1, 1, 1, 1, 1)");
        // The column name is put into the text because SQL cannot bind an identifier as a
        // parameter; the callers pass fixed names.
        for (const char* column : refused)
            db().exec(QString("UPDATE FORMRIGHTS SET %1 = 0 WHERE UserCode = 7").arg(column));
    }

    ScriptedMessages messages;
    std::unique_ptr<frmVisitSlip> form;
    std::unique_ptr<FormDriver> driver;
};

}  // namespace

// Follows one slip from a new entry to a saved row, a change, a change to a row that has vanished,
// and an entry declined at the question.
TEST_F(DocumentFormTest, ANewDocumentIsNumberedSavedAndThenShownForChange) {
    TERVIAN_REQUIRE_ENGINE();
    EXPECT_EQ(form->mode(), "A");
    EXPECT_EQ(driver->text("btnSave"), "&Save");
    for (const char* off : {"btnDelete", "btnPreview", "btnPrint"})
        EXPECT_FALSE(driver->find<QPushButton>(off).isEnabled()) << off;
    QStringList panels;
    for (QLabel* panel : driver->find("StatusBar1").findChildren<QLabel*>())
        panels << panel->text();
    EXPECT_EQ(panels, (QStringList{"F1 - Help", "F3 - New", "F4 - Close", "F10 - Save", "F11 - Preview", "F12 - Print"}));

    // Decoys for the numbering: leaving out the year would give 10, and leaving out the company
    // would give 6, where 1 is expected.
    db().exec("INSERT INTO Gtr_Registration (Companycode, Yearcode, Billno) VALUES (1, 2, 9), (2, 1, 5)");
    enter("11", "50.00");
    // Answers are used in the order in which the boxes appear, so this list has to follow the
    // form's own sequence.
    messages.answer(Answer::Yes);  // save this slip
    messages.answer(Answer::Ok);   // saved
    messages.answer(Answer::No);   // do you want print
    driver->press(Qt::Key_F10);
    EXPECT_EQ(messages.texts(), (QStringList{"Save this slip", "Data Saved Successfully", "Do You Want Print"}));
    EXPECT_EQ(form->depthAtQuestion, 0) << "the question comes before the transaction";
    EXPECT_EQ(db().scalar("SELECT Doctorcode FROM Gtr_Registration WHERE Companycode = 1 AND Yearcode = 1 AND "
                          "Billno = 1")
                  .toInt(),
              11)
        << "numbered within the login's company and year";
    EXPECT_EQ(actions(), QStringList{"2:1"});
    EXPECT_EQ(form->hooks, (QStringList{"added", "clear"}));
    // After a new slip is saved the form is ready for the next one; it does not stay on the saved
    // document.
    EXPECT_EQ(form->mode(), "A");
    EXPECT_EQ(driver->text("txtPatientcode"), "");

    form->showDocument(1);
    EXPECT_EQ(form->mode(), "C");
    EXPECT_EQ(driver->text("btnSave"), "&Update");
    for (const char* on : {"btnDelete", "btnPreview", "btnPrint"})
        EXPECT_TRUE(driver->find<QPushButton>(on).isEnabled()) << on;
    enter("11", "75.00");
    messages.clear();
    messages.answer(Answer::Yes);  // update
    messages.answer(Answer::Yes);  // save this slip
    driver->click("btnSave");
    // An update asks two questions and, unlike a new slip, does not offer to print.
    EXPECT_EQ(messages.texts(), (QStringList{"Update   (Y/N)", "Save this slip", "Data Updated Successfully"}));
    EXPECT_EQ(db().scalar("SELECT Regnfees FROM Gtr_Registration WHERE Billno = 1 AND Yearcode = 1").toDouble(), 75.0);
    EXPECT_EQ(actions(), (QStringList{"2:1", "3:1"}));

    // A document removed at another desk is not reported as updated.
    form->showDocument(1);
    db().exec("DELETE FROM Gtr_Registration WHERE Billno = 1 AND Yearcode = 1");
    enter("11", "80.00");
    // No answers are scripted from here, yet both questions are expected to let the save go on to
    // the hook. An unscripted question therefore must not be read as a "No".
    messages.clear();
    driver->click("btnSave");
    EXPECT_EQ(messages.texts(), (QStringList{"Update   (Y/N)", "Save this slip", "Record not found"}));
    // The entry stays in change mode after a failed update, whereas a delete that finds no row
    // returns the form to "A".
    EXPECT_EQ(form->mode(), "C");

    // "No" to the question writes nothing.
    driver->click("btnNew");
    enter("12", "10");
    messages.clear();
    messages.answer(Answer::No);
    driver->click("btnSave");
    EXPECT_EQ(messages.texts(), QStringList{"Save this slip"});
    // The two left are the rows seeded for the other year and the other company.
    EXPECT_EQ(slips(), 2);
}

// Covers an exception thrown halfway through a save: the row is undone, the error is told and
// logged, and the same entry can be saved again without typing.
TEST_F(DocumentFormTest, AFailedSaveRollsBackIsShownAndKeepsTheEntry) {
    TERVIAN_REQUIRE_ENGINE();
    form->failLines = true;
    enter("11", "50.00");
    driver->click("btnSave");
    EXPECT_EQ(slips(), 0) << "the header written before the failure is rolled back";
    // One is the save question, the other the error; asserted before last() is read.
    ASSERT_EQ(messages.shown().size(), 2u);
    EXPECT_EQ(messages.last().icon, ui::Messages::Icon::Critical);
    EXPECT_TRUE(messages.last().text.contains("the lines could not be written")) << messages.last().text.toStdString();
    EXPECT_FALSE(messages.saw("Data Saved Successfully"));
    // The failure is logged once, under the form's window name and the handler that was running.
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM ERRENTRY WHERE FormName = 'frmVisitSlip' AND ModuleName = "
                          "'btnSave_Click'")
                  .toInt(),
              1);
    EXPECT_EQ(driver->text("txtPatientcode"), "11") << "the entry stays for another try";
    EXPECT_EQ(form->mode(), "A");
    EXPECT_TRUE(actions().isEmpty());
    EXPECT_EQ(dbConn().transactionDepth(), 0);

    // The fields are left alone here, so the second click also proves that the kept entry is
    // complete enough to save.
    form->failLines = false;
    messages.clear();
    messages.answer(Answer::Yes);
    messages.answer(Answer::Ok);
    messages.answer(Answer::No);
    driver->click("btnSave");
    // The number was taken inside the transaction that rolled back, so the retry gets 1 again and
    // leaves no gap.
    EXPECT_EQ(db().scalar("SELECT MAX(Billno) FROM Gtr_Registration").toInt(), 1) << "the failed save used no number";

    // Validation failures stop the save before any question.
    messages.clear();
    enter("", "5");
    driver->click("btnSave");
    EXPECT_EQ(messages.texts(), QStringList{"Patient should not be blank"});
}

// A refusal is a returned result and not an exception: it must undo the work like a failure does,
// but it tells its own notice and chooses the field to return to.
TEST_F(DocumentFormTest, ARefusedSaveOrDeleteRollsBackTellsItsNoticeAndFocusesItsField) {
    TERVIAN_REQUIRE_ENGINE();
    // Qt gives the keyboard focus only to visible widgets, and this test checks where the focus
    // lands.
    form->show();
    form->overLimit = true;
    enter("11", "50.00");
    // Starts the focus in the other field, so that finding it in txtFees afterwards shows that the
    // refusal moved it.
    driver->focus("txtPatientcode");
    driver->click("btnSave");
    EXPECT_EQ(slips(), 0) << "the row written before the refusal is rolled back";
    ASSERT_EQ(messages.texts(), (QStringList{"Save this slip", "Fee above the day's limit"}));
    EXPECT_EQ(messages.last().title, "Visit Slip");
    EXPECT_EQ(messages.last().icon, ui::Messages::Icon::Critical);
    EXPECT_EQ(driver->focused(), &driver->find("txtFees")) << "the refusal names its field";
    EXPECT_EQ(driver->text("txtPatientcode"), "11") << "the entry stays for another try";
    EXPECT_EQ(form->mode(), "A");
    EXPECT_TRUE(actions().isEmpty());
    EXPECT_FALSE(messages.saw("Data Saved Successfully"));

    // Inserted directly because overLimit is still set and would refuse a save through the form as
    // well.
    db().exec("INSERT INTO Gtr_Registration (Companycode, Yearcode, Billno, Doctorcode) VALUES (1, 1, 1, 11)");
    form->showDocument(1);
    messages.clear();
    messages.answer(Answer::Yes);  // are you sure to delete
    driver->click("btnDelete");
    EXPECT_EQ(messages.texts(), (QStringList{"Are You Sure To Delete", "Fee above the day's limit"}));
    EXPECT_EQ(slips(), 1) << "the removal is rolled back";
    EXPECT_EQ(form->mode(), "C") << "the document stays shown";
    EXPECT_TRUE(actions().isEmpty());
}

// Removes one right at a time and expects the matching button to give only the denial, with the
// table unchanged and no action recorded.
TEST_F(DocumentFormTest, EachButtonAsksItsRight) {
    TERVIAN_REQUIRE_ENGINE();
    db().exec("INSERT INTO Gtr_Registration (Companycode, Yearcode, Billno, Doctorcode) VALUES (1, 1, 1, 11)");
    const struct {
        const char* column;
        const char* button;
        // Decides which right btnSave needs: DataSave for a new entry, DataUpdate when a saved
        // document is shown.
        bool shown;  // a saved document on the form
    } cases[] = {{"DataSave", "btnSave", false},     {"DataUpdate", "btnSave", true},
                 {"DataDelete", "btnDelete", true},  {"DataPreview", "btnPreview", true},
                 {"DataPrint", "btnPrint", true}};
    for (const auto& c : cases) {
        // Clears user 7's row from the case before, which would otherwise remain beside the new
        // one with a different right missing.
        db().exec("DELETE FROM FORMRIGHTS");
        signInWithout({c.column});
        // Returns the form to a new entry first, so that a document shown by the previous case
        // does not carry over.
        driver->click("btnNew");
        if (c.shown)
            form->showDocument(1);
        enter("11", "1");
        messages.clear();
        driver->click(c.button);
        // A single message means that the right is checked before the form asks any question.
        EXPECT_EQ(messages.texts(), QStringList{AccessDenied}) << c.column;
        EXPECT_EQ(messages.last().title, "Visit Slip") << c.column;
        EXPECT_EQ(slips(), 1) << c.column;
        EXPECT_TRUE(actions().isEmpty()) << c.column;
    }
}

// Goes through the ways a delete can end: declined, held by other records, done, and finding the
// row already gone.
TEST_F(DocumentFormTest, DeleteAsksFirstAndDefaultsToNo) {
    TERVIAN_REQUIRE_ENGINE();
    db().exec("INSERT INTO Gtr_Registration (Companycode, Yearcode, Billno, Doctorcode) VALUES (1, 1, 3, 11)");
    form->showDocument(3);
    enter("11", "1");
    messages.answer(Answer::No);
    driver->click("btnDelete");
    // The question is the first box shown; its default is "No", so pressing Enter by habit does
    // not delete.
    EXPECT_EQ(messages.shown().front().defaultAnswer, Answer::No);
    EXPECT_EQ(messages.last().text, "Deletion Ignored");
    EXPECT_EQ(slips(), 1);

    // A document that other records hold is refused, and stays on the form.
    form->showDocument(3);
    enter("11", "1");
    form->heldElsewhere = true;
    messages.clear();
    driver->click("btnDelete");
    // The form turns the integrity violation into this fixed text, so the exception's own "held by
    // a bill" does not reach the user.
    EXPECT_EQ(messages.texts(), (QStringList{"Are You Sure To Delete", masters::ReferencedRowRefusal}));
    EXPECT_EQ(form->mode(), "C");
    EXPECT_TRUE(actions().isEmpty());
    form->heldElsewhere = false;
    form->showDocument(3);
    enter("11", "1");
    messages.clear();
    messages.answer(Answer::Yes);
    driver->click("btnDelete");
    EXPECT_EQ(messages.texts(), (QStringList{"Are You Sure To Delete", "Data Deleted Successfully"}));
    EXPECT_EQ(slips(), 0);
    EXPECT_EQ(actions(), QStringList{"4:3"});
    EXPECT_EQ(form->mode(), "A");

    // One removed at another desk meanwhile is not reported as deleted here (it used to
    // be), records no action and leaves nothing of it on the form.
    db().exec("INSERT INTO Gtr_Registration (Companycode, Yearcode, Billno, Doctorcode) VALUES (1, 1, 4, 11)");
    form->showDocument(4);
    enter("11", "1");
    // Removes the row while the form still shows it, so the DELETE in the hook affects zero rows.
    db().exec("DELETE FROM Gtr_Registration WHERE Billno = 4");
    messages.clear();
    messages.answer(Answer::Yes);
    driver->click("btnDelete");
    EXPECT_EQ(messages.texts(), (QStringList{"Are You Sure To Delete", "Record not found"}));
    // Still only the earlier delete of slip 3; the attempt on slip 4 adds nothing.
    EXPECT_EQ(actions(), QStringList{"4:3"});
    EXPECT_EQ(form->mode(), "A");
}

// Changes the PrintType in one settings row step by step and checks which route printing takes,
// then counts the actions that were recorded.
TEST_F(DocumentFormTest, PreviewAndPrintFollowThePrintSettings) {
    TERVIAN_REQUIRE_ENGINE();
    db().exec("INSERT INTO Gtr_Registration (Companycode, Yearcode, Billno, Doctorcode) VALUES (1, 1, 4, 11)");
    QList<TextPrintRequest> texts;
    // Replaces the text printing with a handler that keeps each request and reports success, so
    // nothing is sent to a printer.
    setTextPrintFormat([&](const TextPrintRequest& request) {
        texts << request;
        return true;
    });
    QStringList viewers;
    // Accepts each modal dialog and notes its title; without it the report viewer would wait for a
    // user.
    ScriptedModals modals([&](QDialog& dialog) {
        viewers << dialog.windowTitle();
        return int(QDialog::Accepted);
    });
    form->showDocument(4);

    // Print type 1: the text print format, told whether it prints or previews.
    db().exec("INSERT INTO PRINTSETTINGS (PrintFormCode, PrintType, PrintDesignCode, PrinterType) VALUES (40, 1, 3, 1)");
    // Print first, then preview: the order decides which request below is expected to have
    // toPrinter set.
    driver->press(Qt::Key_F12);
    driver->press(Qt::Key_F11);
    ASSERT_EQ(texts.size(), 2);
    EXPECT_TRUE(texts[0].toPrinter);
    EXPECT_FALSE(texts[1].toPrinter);
    EXPECT_EQ(texts[0].documentNo, "4");
    EXPECT_EQ(texts[0].documentKind, "VISIT SLIP");
    EXPECT_EQ(texts[0].settings.designCode, "3");
    EXPECT_EQ(texts[0].settings.printerType, 1);
    EXPECT_EQ(texts[0].formName, "frmVisitSlip");
    EXPECT_TRUE(viewers.isEmpty());

    // Type 2: the template in the program, in the viewer for Preview.
    db().exec("UPDATE PRINTSETTINGS SET PrintType = 2");
    driver->click("btnPreview");
    EXPECT_EQ(viewers, QStringList{"Report Viewer"});
    // The number reaches the report through reportRun(), which reads it from the document shown.
    EXPECT_EQ(report::currentReport()->parameterFieldByName("@Billno").currentValues(), QVariantList{4});

    // Type 3: the template file, trimmed; a missing one is told.
    db().exec("UPDATE PRINTSETTINGS SET PrintType = 3, PrintFormatFileName = '  /no/such/slip.rpt  '");
    driver->click("btnPreview");
    EXPECT_EQ(messages.texts(), QStringList{"File  Not found"});

    // Any other type, or no row, prints nothing, and a print not made is not recorded (nor
    // the preview of the template file that was not there).
    db().exec("UPDATE PRINTSETTINGS SET PrintType = 7");
    // Neither an unknown type nor a missing settings row gives a message or a viewer; the counts
    // below stay at 2 text requests and 1 viewer.
    driver->click("btnPrint");
    db().exec("DELETE FROM PRINTSETTINGS");
    driver->click("btnPrint");
    EXPECT_EQ(texts.size(), 2);
    EXPECT_EQ(viewers.size(), 1);
    // F12 printed once, giving "6:0"; F11 and the type 2 preview give the two "8:0". The missing
    // file, type 7 and the deleted row add none. The reference is 0 here, not the slip number.
    EXPECT_EQ(actions(), (QStringList{"6:0", "8:0", "8:0"}));
}
