/*
 * Drives the result entry form through key presses and clicks, then checks its grids, its messages
 * and the database rows the records wrote. Dialogs the form opens are answered by onModal, which
 * looks up a handler by the dialog's object name, so a test installs its handler before the click
 * that opens the dialog. Picked values travel through the shared objects labPick() and
 * resultPick(), not through return values. Entry 1 is the first entry saved in a test and is then
 * reopened through the entry picker. A second fixture adds invoice 9, whose tests are entered
 * through the multi-property and table controls.
 */
#include "programs/lab/results/ResultPopups.h"
#include "programs/lab/results/frmResultEntry.h"
#include "programs/lab/results/tests/ResultFixture.h"

#include "programs/lab/search/LabPicks.h"
#include "platform/report/NamedQueries.h"
#include "platform/report/ReportViewer.h"
#include "platform/report/Layout.h"
#include "runtime/LoginContext.h"
#include "runtime/ReportLogon.h"
#include "programs/lab/results/ResultReport.h"
#include "testing/FormDriver.h"
#include "testing/PdfPrinterStandIn.h"
#include "testing/ScriptedMessages.h"
#include "testing/TestMain.h"

#include <QClipboard>
#include <QTreeWidget>
#include <QLabel>
#include <QGuiApplication>
#include <QFileInfo>
#include <QGroupBox>
#include <QHash>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QCheckBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QApplication>
#include <gtest/gtest.h>
#include <algorithm>
#include <iostream>
#include <tuple>

using namespace tervian;
using namespace tervian::lab;
using tervian::runtime::loginContext;
namespace tt = tervian::testing;
using Answer = ui::Messages::Answer;

namespace {

// Hands the key straight to the dialog's own previewKey, so neither focus nor event filters play a
// part. The cast is unchecked: the dialog passed must derive from ui::Form. The result the key
// leaves behind is then read with result().
void key(QDialog& dialog, int k) {
    QKeyEvent event(QEvent::KeyPress, k, Qt::NoModifier);
    static_cast<ui::Form&>(dialog).previewKey(&event);
}

// Common ground for the form's tests: invoice 7 as the default pick, invoice 8 to switch to,
// scripted messages and scripted dialogs. A test declares its form as a local, so the form is gone
// before the members it talks to are destroyed.
class FrmResultEntryTest : public tervian::lab::testing::ResultTest {
protected:
    void SetUp() override {
        ResultTest::SetUp();
        // A skip in the base SetUp ends that function alone, so it has to be asked for here.
        // Without the check the lines below would go on to add an invoice in a test that is not
        // going to run.
        if (IsSkipped())
            return;
        // The picks are shared by the whole program, so values a previous test left in them would
        // otherwise be read as this test's choice.
        resetLabPicks();
        addInvoice(8, 24, {11, 14}, "");
    }

    // The invoice picker picks invoice 7 of year 23 unless told another.
    int onModal(QDialog& d) {
        // The object name is the key into handlers. A test's own handler is looked up before the
        // default invoice pick, so a test can take over even frmResultEnt.
        const QString name = d.objectName();
        if (handlers.contains(name))
            return handlers[name](d);
        if (name == "frmResultEnt")
            return pickInvoice();
        // A dialog without a handler counts as closed without a choice. The e-mail prompt relies
        // on this: it is opened, rejected, and nothing is sent.
        return QDialog::Rejected;
    }
    // Fills the shared pick as the real picker would and reports acceptance; the form then takes
    // the invoice from labPick(). Number and year belong together: invoice 7 goes with year 23,
    // while 8 and 9 go with year 24.
    int pickInvoice() {
        LabPick& p = labPick();
        p.InvoiceNo = QString::number(invoiceToPick);
        p.YearCode = qint16(invoiceToPick == 7 ? 23 : 24);
        p.PatientName = QStringLiteral("Ānand Rao");
        p.InvoiceDate = QDate(2024, 3, 5);
        p.PatientAge = "40";
        p.PatientSex = "Male";
        p.DoctorName = "DR RAO";
        // Invoice 7 alone carries a mobile number; the SMS test picks invoice 8 to get one
        // without.
        p.MobileNo = invoiceToPick == 7 ? "9876543210" : "";
        return QDialog::Accepted;
    }

    // What a pick dialog's list offers.
    static QStringList listed(QDialog& d) {
        // Returns the texts in the order the list shows them, so callers check the sorting as well
        // as the content. The dialog must hold a QListWidget named P_LIST.
        QStringList items;
        auto* list = d.findChild<QListWidget*>("P_LIST");
        for (int i = 0; i < list->count(); ++i)
            items << list->item(i)->text();
        return items;
    }
    // Chooses a row of the tests grid for entry, as Enter on its test name does.
    static void choose(tt::FormDriver& f, int row) {
        // The row is a position in the tests grid, not a test code, and it shifts as tests are
        // saved or removed. On a new entry of invoice 7, row 0 is test 10 and row 2 is test 14.
        auto& tests = f.find<QTableWidget>("FpsTest");
        f.focus("FpsTest");
        tests.setCurrentCell(row, frmResultEntry::TTestName);
        f.press(Qt::Key_Return);
    }
    // Chooses the row and enters a number for its test.
    static void enterNumber(tt::FormDriver& f, int row, const char* typed) {
        // The first Return, inside choose, opens the value box for the test; the second one, here,
        // moves the typed value to the results grid.
        choose(f, row);
        f.type("TxtResult", typed);
        f.press(Qt::Key_Return);
    }
    // Reads the results grid, whose rows follow the order of entry and not the order of the tests
    // grid. A row or cell that does not exist reads as an empty string, so comparing with "" also
    // covers an emptied grid.
    static QString result(tt::FormDriver& f, int row, int column = frmResultEntry::FResult) {
        const QTableWidgetItem* item = f.find<QTableWidget>("fpsFinal").item(row, column);
        return item ? item->text() : QString();
    }
    // Opens entry 1, as the entry picker picks it.
    void searchFirstEntry(tt::FormDriver& f) {
        // Sets the number and date alone, and the year codes keep whatever the pick held before.
        // The date is text in day/month/year order, here 6 March 2024.
        handlers["frmResultSearch"] = [](QDialog&) {
            LabPick& p = labPick();
            p.EntryNo = "1";
            p.EntryDate = "06/03/2024";
            return int(QDialog::Accepted);
        };
        f.click("btnSearch");
    }
    void searchEntry(tt::FormDriver& f, int entryNo) {
        // The number is captured by value because the handler stays in the map after this function
        // has returned; a reference would dangle at the next search.
        handlers["frmResultSearch"] = [entryNo](QDialog&) {
            LabPick& p = labPick();
            p.EntryNo = QString::number(entryNo);
            // Entries saved through the form are looked up under today's date. A test that builds
            // its entry by hand sets EntryDate to today before it uses this search.
            p.EntryDate = QDate::currentDate().toString("dd/MM/yyyy");
            p.YearCode = 24;
            p.RefInvoiceYearCode = 23;
            return int(QDialog::Accepted);
        };
        f.click("btnSearch");
    }

    int invoiceToPick = 7;
    QHash<QString, std::function<int(QDialog&)>> handlers;
    tt::ScriptedMessages messages;
    // Declared last and so destroyed first: its lambda reaches handlers through this, and those
    // must still exist for as long as a dialog can be answered.
    tt::ScriptedModals modals{[this](QDialog& d) { return onModal(d); }};
};

}  // namespace

// The invoice's "..." used to do nothing until New was pressed.
TEST_F(FrmResultEntryTest, TheInvoicePickRightAfterOpeningStartsANewEntry) {
    frmResultEntry form;
    tt::FormDriver f(form);
    // New is not pressed first. The pick by itself has to put the form in mode Add and list the
    // four tests of invoice 7.
    f.click("CmdSearchDoctor");
    EXPECT_EQ(form.mode(), masters::DocumentMode::Add);
    EXPECT_EQ(f.text("TxtInvNo"), "7");
    EXPECT_EQ(f.find<QTableWidget>("FpsTest").rowCount(), 4);
}

// With no invoice of the day waiting for its results the picker says so and how to find
// another; it used to open empty with no word. A list with rows says nothing.
TEST_F(FrmResultEntryTest, AnEmptyInvoicePickerSaysWhyAndHowToFindAnother) {
    frmResultEntry form;
    tt::FormDriver f(form);
    form.show();
    QStringList seen;
    handlers["frmResultEnt"] = [&](QDialog& picker) {
        // isVisible() is true only once the window itself is shown, so the picker is really shown
        // and its events are run before the label is read. A missing list would be recorded as -1
        // rows and fail the check below.
        picker.show();
        QApplication::processEvents();
        auto* empty = picker.findChild<QLabel*>("lblEmpty");
        auto* list = picker.findChild<QTreeWidget*>("lvwInvoiceList");
        seen << QString("%1 rows, %2").arg(list ? list->topLevelItemCount() : -1)
                    .arg(empty && empty->isVisible() ? empty->text() : QString("no word"));
        picker.hide();
        return int(QDialog::Rejected);
    };
    f.focus("TxtInvNo");
    f.press(Qt::Key_Return);  // the fixture's invoices are of other days than today
    ASSERT_EQ(seen.size(), 1);
    EXPECT_TRUE(seen[0].startsWith("0 rows, No invoice of the dates shown waits for its results")) << seen[0].toStdString();
}

// Return (or F3) inside the invoice picker was taken by the window behind it, whose focus
// stays in Invoice No, and opened a second "Select the Invoice" over the first.
TEST_F(FrmResultEntryTest, KeysInsideTheInvoicePickerOpenNoSecondPicker) {
    frmResultEntry form;
    tt::FormDriver f(form);
    form.show();
    int opened = 0;
    handlers["frmResultEnt"] = [&](QDialog& picker) {
        // Keys are sent during the first opening alone. Should one of them open another picker,
        // that one is merely counted and answered, so the test ends with a wrong count and does
        // not nest without end.
        if (++opened == 1) {
            picker.show();
            QApplication::processEvents();
            for (const int key : {Qt::Key_Return, Qt::Key_F3, Qt::Key_F7}) {
                // The box is looked up again for each key, since an earlier key may have changed
                // the dialog. With no edit box the loop stops.
                QLineEdit* box = picker.findChildren<QLineEdit*>().value(0);
                if (!box)
                    break;
                box->setFocus();
                // Unlike key(), this sends a real key event through Qt, so event filters get to
                // see it too. That is the path on which the window behind could take the key.
                QTest::keyClick(box, Qt::Key(key));
            }
            picker.hide();
        }
        return pickInvoice();
    };
    f.focus("TxtInvNo");
    f.press(Qt::Key_Return);
    EXPECT_EQ(opened, 1) << "one picker at a time";
    EXPECT_EQ(modals.shown().count("frmResultEnt"), 1);
    EXPECT_EQ(modals.shown().count("frmResultSearch"), 0) << "F7 there searched behind it";
    EXPECT_EQ(f.text("TxtInvNo"), "7");
}

// "Enter Result" from the invoice window opened on an empty picker: the invoice it shows
// (or saved last) comes with it; one with nothing awaiting a result opens the picker.
TEST_F(FrmResultEntryTest, TheInvoiceTheInvoiceWindowShowsIsCarriedIn) {
    // enterResultsOf takes a number without a year, and invoice 8 belongs to year 24, so the login
    // year is set before the form is built.
    loginContext().YearCode = 24;
    frmResultEntry form;
    tt::FormDriver f(form);
    form.enterResultsOf(8);
    // An opened picker would have been answered with invoice 7. No picker shown, together with "8"
    // in the invoice box below, proves that the carried number was used.
    EXPECT_EQ(modals.shown().count("frmResultEnt"), 0) << "no picker";
    EXPECT_EQ(form.mode(), masters::DocumentMode::Add);
    EXPECT_EQ(f.text("TxtInvNo"), "8");
    EXPECT_EQ(f.text("TxtPatientName"), QStringLiteral("Ānand Rao"));
    auto& tests = f.find<QTableWidget>("FpsTest");
    ASSERT_EQ(tests.rowCount(), 2);
    EXPECT_EQ(tests.item(0, frmResultEntry::TTest)->text(), "11");

    // Marks both tests of invoice 8 as entered, which leaves none waiting. The count of shown
    // dialogs adds up over the test, so this call brings it to 1 and the unknown invoice 999
    // brings it to 2.
    db().exec("UPDATE labInvoiceDtl SET IsResultEntered = 1 WHERE InvoiceNo = 8");
    form.enterResultsOf(8);
    EXPECT_EQ(modals.shown().count("frmResultEnt"), 1) << "nothing awaits a result there: the picker";
    form.enterResultsOf(999);
    EXPECT_EQ(modals.shown().count("frmResultEnt"), 2);
}

// The pathologist's box showed the bare code "199": a new entry starts with the last
// entry's pathologist, named.
TEST_F(FrmResultEntryTest, ANewEntryStartsWithTheLastEntrysPathologist) {
    frmResultEntry form;
    tt::FormDriver f(form);
    f.click("btnNew");
    EXPECT_EQ(f.text("TxtLabInchargeID"), "199");
    EXPECT_EQ(f.text("TxtLabIncharge"), "");
    EXPECT_FALSE(f.find<QLineEdit>("TxtLabIncharge").placeholderText().isEmpty()) << "it asks for the name";
    enterNumber(f, 0, "12");
    f.type("TxtLabIncharge", "DR. PRIYA");
    // The answers are used up in the order the messages come: Yes to the save question, Ok to the
    // notice that it was saved, No to printing.
    messages.answer(Answer::Yes);
    messages.answer(Answer::Ok);
    messages.answer(Answer::No);  // no print
    f.press(Qt::Key_F10);
    ASSERT_TRUE(messages.saw("Saved Sucessfully")) << messages.texts().join('|').toStdString();
    EXPECT_EQ(form.mode(), masters::DocumentMode::Add) << "a save ends on a new entry";
    EXPECT_EQ(f.text("TxtLabInchargeID"), "199");
    EXPECT_EQ(f.text("TxtLabIncharge"), "DR. PRIYA");
}

// Follows one entry through its life: added with two of the invoice's four tests, changed, reduced
// to one test and deleted. The stages build on each other, so a step moved or dropped changes the
// row numbers and counts expected after it.
TEST_F(FrmResultEntryTest, ANewEntryIsEnteredSavedShownUpdatedAndDeleted) {
    frmResultEntry form;
    tt::FormDriver f(form);
    EXPECT_FALSE(form.mode()) << "an entry is only shown";
    f.click("btnNew");
    EXPECT_EQ(form.mode(), masters::DocumentMode::Add);
    EXPECT_EQ(f.text("TxtInvNo"), "7");
    EXPECT_EQ(f.text("TxtLabInchargeID"), "199");
    auto& tests = f.find<QTableWidget>("FpsTest");
    ASSERT_EQ(tests.rowCount(), 4) << "every test of the invoice awaiting a result";
    EXPECT_EQ(tests.item(2, frmResultEntry::TTestName)->text(), "TSH");

    choose(f, 0);
    // The form itself is not shown in this test, so isVisible() would be false for its children.
    // isVisibleTo() tells whether the box would appear if the form were shown, which is what the
    // choice of input type decides.
    EXPECT_TRUE(f.find<QGroupBox>("FraNumeric").isVisibleTo(&form));
    f.type("TxtResult", "12");
    f.press(Qt::Key_Return);
    EXPECT_EQ(result(f, 0), "12");
    EXPECT_EQ(result(f, 0, frmResultEntry::FNormal), "10 - 20 mg/dl");

    // Row 2 of the tests grid ends in row 1 of the results grid, because results are appended as
    // they are entered. This test takes a text, so the text box replaces the numeric one, and F8
    // stores the value instead of Return.
    choose(f, 2);
    EXPECT_TRUE(f.find<QGroupBox>("FraText").isVisibleTo(&form));
    f.find<QPlainTextEdit>("TxtText").setPlainText("Reactive");
    f.focus("TxtText");
    f.press(Qt::Key_F8);
    EXPECT_EQ(messages.last().text, "Text Saved Successfully");
    EXPECT_EQ(result(f, 1), "Reactive");

    f.press(Qt::Key_F10);
    EXPECT_TRUE(messages.saw("Save Y/N  ? "));
    EXPECT_TRUE(messages.saw("Saved Sucessfully"));
    EXPECT_EQ(form.mode(), masters::DocumentMode::Add) << "a save ends on a new entry";
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM lab_ResultEntryDtl WHERE EntryNo = 1").toInt(), 2);
    EXPECT_EQ(mark(1).toInt(), 1);
    EXPECT_EQ(mark(3).toInt(), 1);
    EXPECT_EQ(tests.rowCount(), 2) << "the next pick of the invoice offers the two tests left";

    searchEntry(f, 1);
    EXPECT_EQ(form.mode(), masters::DocumentMode::Change);
    EXPECT_EQ(f.text("btnSave"), "&Update");
    EXPECT_FALSE(f.find<QLineEdit>("TxtInvNo").isEnabled());
    EXPECT_EQ(form.mobileNo(), "9876543210");
    EXPECT_EQ(form.patientId(), 5);
    ASSERT_EQ(tests.rowCount(), 2);
    choose(f, 0);
    EXPECT_EQ(f.text("TxtResult"), "12") << "the value in the grid comes back into the box";
    // The new value replaces 12 in the row of the same test. An appended second row would be saved
    // as a further result of that test.
    f.type("TxtResult", "15");
    f.press(Qt::Key_Return);
    EXPECT_EQ(f.find<QTableWidget>("fpsFinal").rowCount(), 2) << "a test keeps one row";
    f.click("btnSave");
    EXPECT_TRUE(messages.saw("Updated Sucessfully"));
    EXPECT_EQ(db().scalar("SELECT ValueEntered FROM lab_ResultEntryDtl WHERE EntryNo = 1 AND Testcode = 10").toString(),
              "15");

    // The update left the entry, so it is opened again. Removing row 1 changes the grid alone at
    // first; the detail row and the mark on the invoice line go with the save. The last remaining
    // test cannot be removed.
    searchEntry(f, 1);
    f.focus("FpsTest");
    tests.setCurrentCell(1, frmResultEntry::TTestName);
    f.press(Qt::Key_Delete);
    EXPECT_EQ(tests.rowCount(), 1);
    f.press(Qt::Key_Delete);
    EXPECT_EQ(messages.last().text, "CANNOT DELETE ALL ROWS");
    f.click("btnSave");
    EXPECT_EQ(mark(3).toInt(), 0) << "the removed test is free again once the entry is saved";
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM lab_ResultEntryDtl WHERE EntryNo = 1").toInt(), 1);

    searchEntry(f, 1);
    // Cleared so that front() below is the delete question itself. Its default answer is No, so a
    // hasty Enter keeps the entry.
    messages.clear();
    f.click("btnDelete");
    EXPECT_EQ(messages.shown().front().defaultAnswer, Answer::No);
    EXPECT_TRUE(messages.saw("Deleted Sucessfully"));
    // Deleting keeps the row and sets Activeflag to 0. The invoice line is unmarked as well, which
    // lets its test be entered again.
    EXPECT_EQ(db().scalar("SELECT Activeflag FROM lab_ResultEntry WHERE EntryNo = 1").toInt(), 0);
    EXPECT_EQ(mark(1).toInt(), 0);
}

TEST_F(FrmResultEntryTest, NumericResultsAreCheckedAgainstTheirLimitsAndStoredAsTyped) {
    struct Case {
        const char* min;
        const char* max;
        const char* typed;
        bool outOfRange;
        const char* stored;
    };
    // Both limits belong to the range: with 10 to 20, the values 10 and 20 pass while 9.99 and
    // 20.01 are told. Being out of range is a warning, not a refusal, so 9.99 still reaches the
    // grid. The last case shows the grouping of large numbers, three digits and then pairs:
    // 1234567 becomes 12,34,567.
    const Case cases[] = {
        {"10", "20", "9.99", true, "9.99"},   {"10", "20", "10", false, "10"},
        {"10", "20", "20", false, "20"},      {"10", "20", "20.01", true, "20.01"},
        {"3.5", "5.5", "3.5", false, "3.5"},  {"3.5", "5.5", "5.5", false, "5.5"},
        {"3.5", "5.5", "3.4", true, "3.4"},   {"3.5", "5.5", "5.51", true, "5.51"},
        {"0", "10", "-2", true, "-2"},        {"-5", "10", "-2", false, "-2"},
        {"0", "9999999", "1234567", false, "12,34,567"},
    };
    const QString range = "Entered Value is not in the range of max and min value";
    for (const Case& c : cases) {
        db().exec("UPDATE LAB_TestMaster SET MinValue = ?, MaxValue = ? WHERE TestCode = 10",
                  {QString(c.min).toDouble(), QString(c.max).toDouble()});
        // A new form for each case starts with an empty results grid, so the value under test is
        // found in row 0. The limits are changed before the form is built and the test chosen.
        frmResultEntry form;
        tt::FormDriver f(form);
        f.click("btnNew");
        choose(f, 0);
        messages.clear();
        f.type("TxtResult", c.typed);
        f.press(Qt::Key_Return);
        EXPECT_EQ(messages.saw(range), c.outOfRange) << c.typed << " within " << c.min << "-" << c.max;
        EXPECT_EQ(result(f, 0), c.stored) << c.typed;
    }
}

// The value box keeps the test's "Digits" as its limit and says so when what is typed or
// pasted goes past it: "14.5" under Digits 3 used to become "14." without a word, stored and
// printed so.
TEST_F(FrmResultEntryTest, AValueLongerThanTheTestsDigitsIsToldAndNotCut) {
    // The decimal point counts as a character: "14.5" has four, so under 3 typing stops at "14."
    // and under 4 it fits. A paste that is too long is refused whole, hence the empty box. Digits
    // 0 means no limit.
    const struct {
        int digits;
        const char* typed;
        bool pasted;
        const char* shown;
        bool told;
    } cases[] = {
        {3, "14.5", false, "14.", true}, {3, "14.5", true, "", true}, {4, "14.5", false, "14.5", false},
        {3, "145", false, "145", false}, {0, "1234567", false, "1234567", false},
    };
    for (const auto& c : cases) {
        db().exec("UPDATE LAB_TestMaster SET MinValue = 0, MaxValue = 9999999, Fldlength = ? WHERE TestCode = 10",
                  {c.digits});
        frmResultEntry form;
        tt::FormDriver f(form);
        f.click("btnNew");
        choose(f, 0);
        messages.clear();
        if (c.pasted) {
            QGuiApplication::clipboard()->setText(c.typed);
            // The box is emptied before the paste, so an empty box afterwards shows that nothing
            // of the clipboard got in.
            f.type("TxtResult", "");
            f.press(Qt::Key_V, Qt::ControlModifier);
        } else {
            f.type("TxtResult", c.typed);
        }
        const QString where = QString("%1 %2 under Digits %3").arg(c.pasted ? "pasted" : "typed", c.typed).arg(c.digits);
        EXPECT_EQ(f.text("TxtResult"), c.shown) << where.toStdString();
        const QStringList told = messages.texts();
        EXPECT_EQ(!told.isEmpty(), c.told) << where.toStdString() << ": " << told.join("|").toStdString();
        if (c.told && !told.isEmpty()) {
            EXPECT_TRUE(told.first().contains(QString("at most %1 characters").arg(c.digits)))
                << told.first().toStdString();
        }
    }
}

TEST_F(FrmResultEntryTest, RemarksAreEditedInTheirWindowAndStoredInBothModes) {
    frmResultEntry form;
    tt::FormDriver f(form);
    QString caption;
    handlers["FRMREMARKS"] = [&](QDialog& d) {
        caption = d.windowTitle();
        // One character more than a remark holds, so the 500 found in the database show the cut at
        // the limit.
        d.findChild<QPlainTextEdit*>("remarks")->setPlainText(QString(501, 'x'));
        // Escape closes the remarks window but does not discard the text: the remark is still
        // saved below. The second handler leaves with F2, so both keys are covered.
        key(d, Qt::Key_Escape);
        return d.result();
    };
    f.click("btnNew");
    enterNumber(f, 0, "12");
    f.focus("FpsTest");
    f.find<QTableWidget>("FpsTest").setCurrentCell(0, frmResultEntry::TTestName);
    f.press(Qt::Key_F2);
    EXPECT_EQ(caption, "REMARKS FOR  Glucose");
    f.click("btnSave");
    EXPECT_EQ(db().scalar("SELECT remarks FROM labInvoiceDtl WHERE InvoiceNo = 7 AND Testcode = 10").toString(),
              QString(500, 'x'))
        << "a remark holds 500 characters";

    searchEntry(f, 1);
    EXPECT_EQ(f.find<QTableWidget>("FpsTest").item(0, frmResultEntry::TRemarks)->text(), QString(500, 'x'));
    // Replaces the first handler for the rest of the test. The remark is emptied in mode Change,
    // and the empty text has to overwrite the 500 characters already stored.
    handlers["FRMREMARKS"] = [](QDialog& d) {
        d.findChild<QPlainTextEdit*>("remarks")->clear();
        key(d, Qt::Key_F2);
        return d.result();
    };
    f.focus("FpsTest");
    f.press(Qt::Key_F2);
    f.click("btnSave");
    EXPECT_EQ(db().scalar("SELECT remarks FROM labInvoiceDtl WHERE InvoiceNo = 7 AND Testcode = 10").toString(), "");
}

TEST_F(FrmResultEntryTest, ATextIsPickedFromItsListAndCultureNamesAreTakenInTurn) {
    // The texts are stored under property 0, as test 14 has no properties of its own. The third
    // one is inactive and must not be offered.
    db().exec("INSERT INTO LAB_PickListDtl (Testcode, PropertyNo, SubPropertyNo, SubPropertyName, Activeflag) VALUES "
              "(14, 0, 1, 'Reactive', 1), (14, 0, 2, 'Non reactive', 1), (14, 0, 3, 'Withdrawn', 0)");
    frmResultEntry form;
    tt::FormDriver f(form);
    QStringList offered;
    QString answer;
    handlers["frmPickListResult"] = [&](QDialog& d) {
        auto* list = d.findChild<QListWidget*>("P_LIST");
        offered = listed(d);
        // An empty answer stands for leaving the list with Esc; otherwise the named item is made
        // current and taken with Return. The lambda captures answer by reference, so each F2 below
        // uses the value set just before it.
        if (answer.isEmpty()) {
            key(d, Qt::Key_Escape);
        } else {
            list->setCurrentItem(list->findItems(answer, Qt::MatchExactly).first());
            key(d, Qt::Key_Return);
        }
        return d.result();
    };
    f.click("btnNew");
    choose(f, 2);
    auto& text = f.find<QPlainTextEdit>("TxtText");
    text.setPlainText("typed");
    answer = "Non reactive";
    f.press(Qt::Key_F2);
    EXPECT_EQ(offered, QStringList({"Non reactive", "Reactive"})) << "sorted, the withdrawn text left out";
    EXPECT_EQ(text.toPlainText(), "Non reactive");
    answer.clear();
    f.press(Qt::Key_F2);
    EXPECT_EQ(text.toPlainText(), "Non reactive") << "Esc in the list changes nothing";

    db().exec("INSERT INTO LAB_PropertyList (DescriptionID, InputType, propertyName) VALUES "
              "(1, 'ORGANISM', 'E. coli'), (2, 'ORGANISM', 'Klebsiella'), (3, 'ORGANISM', 'Proteus')");
    ResultPickHandOver& pick = resultPick();
    // The culture list is tested without the form, so the hand-over is filled by hand. It must be
    // complete before the dialog is constructed, because the constructor fills the list from it.
    // It also empties the exclusions, so they do not carry over to the next list.
    pick.CultureInputType = "organism";
    pick.CultureExclusions = {"E. coli"};
    frmculturePickListResult culture;
    auto* list = culture.findChild<QListWidget*>("P_LIST");
    ASSERT_EQ(list->count(), 2) << "a name chosen in another property is not offered";
    EXPECT_TRUE(pick.CultureExclusions.isEmpty());
    // Row 1 is Proteus. Return moves the current name from the list to the picked text, so the
    // second Return takes Klebsiella, the one left. With the list empty, the third Return accepts
    // the dialog.
    list->setCurrentRow(1);
    key(culture, Qt::Key_Return);
    key(culture, Qt::Key_Return);
    EXPECT_EQ(pick.CulturePickedText, "Proteus,Klebsiella") << "in the order picked";
    EXPECT_EQ(list->count(), 0);
    key(culture, Qt::Key_Return);
    EXPECT_EQ(culture.result(), QDialog::Accepted);
}

TEST_F(FrmResultEntryTest, PickingAnotherInvoiceAsksAndEmptiesTheResults) {
    frmResultEntry form;
    tt::FormDriver f(form);
    f.click("btnNew");
    enterNumber(f, 0, "12");
    invoiceToPick = 8;
    // Queued for the first switch alone. The second click has no scripted answer and the switch
    // goes through.
    messages.answer(Answer::No);
    f.click("CmdSearchDoctor");
    EXPECT_EQ(messages.last().icon, ui::Messages::Icon::Question);
    EXPECT_EQ(f.text("TxtInvNo"), "7") << "No keeps the invoice and its results";
    EXPECT_EQ(result(f, 0), "12");

    f.click("CmdSearchDoctor");
    EXPECT_EQ(f.text("TxtInvNo"), "8");
    EXPECT_EQ(result(f, 0), "") << "results of invoice 7 must not be saved under invoice 8";
    EXPECT_EQ(f.find<QTableWidget>("FpsTest").rowCount(), 2);
    // With the results emptied by the switch, the save stops at its check of the grid and no entry
    // row is written.
    f.press(Qt::Key_F10);
    EXPECT_TRUE(messages.saw("Grid Can't be empty"));
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM lab_ResultEntry").toInt(), 0);
}

TEST_F(FrmResultEntryTest, TheEntryIsMarkedPrintedOnlyWhenItsReportWasShownOrSent) {
    ResultEntry e = entryOf({line(1, 10, "12", 1)});
    // searchEntry asks for an entry of today, so the entry built by hand needs today's date to
    // match.
    e.EntryDate = QDate::currentDate();
    saveNewResultEntry(e);
    // With this print type the report comes from the named file, which does not exist. The preview
    // therefore fails before anything is shown, and the printed mark has to stay NULL.
    db().exec("INSERT INTO PRINTSETTINGS (PrintFormCode, PrintType, PrintFormatFileName) VALUES (22, 3, ?)",
              {database().programFolder() + "/missing.rpt"});
    frmResultEntry form;
    tt::FormDriver f(form);
    searchEntry(f, 1);
    f.click("btnPreview");
    EXPECT_TRUE(messages.saw("File  Not found"));
    EXPECT_TRUE(db().scalar("SELECT Isprinted FROM lab_ResultEntry WHERE EntryNo = 1").isNull())
        << "a report that never came out is not marked printed";

    db().exec("UPDATE PRINTSETTINGS SET PrintType = 2 WHERE PrintFormCode = 22");
    // A value no option has, so the check for 8 below also proves that the style dialog was opened
    // and its handler ran.
    int chosen = -1;
    handlers["frmLabReport"] = [&](QDialog& d) {
        d.findChild<QPushButton*>("cmdpre")->click();
        chosen = static_cast<frmLabReport&>(d).selectedOption();
        return int(QDialog::Rejected);
    };
    f.click("cmdSendEmail");  // the mail prompt is closed: nothing is sent
    EXPECT_TRUE(modals.shown().contains("frmSendEmail"));
    EXPECT_TRUE(db().scalar("SELECT Isprinted FROM lab_ResultEntry WHERE EntryNo = 1").isNull());

    f.click("btnPreview");
    EXPECT_EQ(chosen, 8) << "every preview starts from Arial - Single Space";
    EXPECT_EQ(db().scalar("SELECT Isprinted FROM lab_ResultEntry WHERE EntryNo = 1").toInt(), 1);
    // A preview marks both the entry and its detail line, not the entry alone.
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM lab_ResultEntryDtl WHERE EntryNo = 1 AND PrintStatus = 1").toInt(), 1);
}

TEST_F(FrmResultEntryTest, TheResultSmsGoesOnlyWithATextAndIsConfirmedOnlyWhenTheGatewayTookIt) {
    frmResultEntry form;
    tt::FormDriver f(form);
    f.click("cmdSendSMS");
    EXPECT_TRUE(messages.shown().empty()) << "nothing while SMS is switched off";
    // The sending steps are met one after the other: the SMS setting, the text of the message,
    // then the gateway. Each part of the test removes one obstacle and expects the message of the
    // next.
    loginContext().SMSRequired = true;
    f.click("btnNew");
    f.click("cmdSendSMS");
    EXPECT_EQ(messages.last().text, "The SMS text of \"Lab Result\" is empty; no message was sent");
    db().exec("INSERT INTO COMMASTER (ComCode, ComType, ComText) VALUES (3, 1, 'Result <Result No> of <Patient Name>')");
    f.click("cmdSendSMS");
    EXPECT_TRUE(messages.last().text.startsWith("Message not sent")) << "no gateway took it";
    invoiceToPick = 8;  // no mobile number
    // Queued for a question about the entry in progress. The messages are cleared after the pick,
    // so silence from the SMS button is not hidden by what New had to say.
    messages.answer(Answer::Yes);
    f.click("btnNew");
    messages.clear();
    f.click("cmdSendSMS");
    EXPECT_TRUE(messages.shown().empty()) << "an invoice without a mobile number sends nothing";
}

TEST_F(FrmResultEntryTest, ASaveWhoseLineFailsIsToldAndKeepsTheEntryOnTheForm) {
    frmResultEntry form;
    tt::FormDriver f(form);
    f.click("btnNew");
    enterNumber(f, 0, "12");
    choose(f, 2);
    f.find<QPlainTextEdit>("TxtText").setPlainText(QString("Re") + QChar(0) + "active");  // a value no engine takes
    f.focus("TxtText");
    f.press(Qt::Key_F8);
    messages.clear();
    f.press(Qt::Key_F10);
    ASSERT_FALSE(messages.shown().empty());
    EXPECT_EQ(messages.last().text, "A text holds a NUL character, which cannot be stored.");  // told, not logged
    EXPECT_FALSE(messages.saw("Saved Sucessfully"));
    EXPECT_EQ(form.mode(), masters::DocumentMode::Add);
    EXPECT_EQ(result(f, 0), "12") << "the entry stays for another try";
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM lab_ResultEntry").toInt(), 0);
    EXPECT_EQ(mark(1).toInt(), 0);
    EXPECT_TRUE(db().scalar("SELECT Currentvalue FROM Lab_Serialkey WHERE Formid = 107").isNull());
}

TEST_F(FrmResultEntryTest, AUserWithoutTheSaveRightWritesNothingNotEvenTheRemarks) {
    // Set before the form is built, so the user without rights is the one logged in from the
    // start.
    loginContext().UserCode = 5;  // no rights rows
    frmResultEntry form;
    tt::FormDriver f(form);
    handlers["FRMREMARKS"] = [](QDialog& d) {
        d.findChild<QPlainTextEdit*>("remarks")->setPlainText("fasting");
        key(d, Qt::Key_F2);
        return d.result();
    };
    f.click("btnNew");
    enterNumber(f, 0, "12");
    f.focus("FpsTest");
    f.press(Qt::Key_F2);
    f.press(Qt::Key_F10);
    EXPECT_TRUE(messages.saw("Access Deneid"));
    EXPECT_EQ(form.mode(), masters::DocumentMode::Add);
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM lab_ResultEntry").toInt(), 0);
    // Remarks live on the invoice line and not in the entry, so they could be written separately.
    // The refused save has to leave them alone as well.
    EXPECT_EQ(db().scalar("SELECT remarks FROM labInvoiceDtl WHERE InvoiceNo = 7 AND Testcode = 10").toString(), "");
}

TEST_F(FrmResultEntryTest, TheStyleChosenSetsTheSpacingAndTheCompanyHeaderFollowsTheSetting) {
    ResultEntry e = entryOf({line(1, 10, "12", 1)});
    saveNewResultEntry(e);
    db().exec("INSERT INTO PRINTSETTINGS (PrintFormCode, PrintType, PageHeaderSize) VALUES (22, 2, 9)");
    db().exec("INSERT INTO LAB_Property (typeofproperty, propertyname, propertyvalue) VALUES ('Report', 'chkcmpreqd', 'N')");
    frmResultEntry form;
    tt::FormDriver f(form);
    searchFirstEntry(f);
    struct Case {
        int option;
        bool first, second;
    };
    // The two flags tell whether Spacer1 and Spacer2 are printed. Style 1 keeps both, style 5
    // drops both, and style 8 keeps the first alone, so the three cases cover three different
    // spacings of the same result.
    for (const Case c : {Case{1, true, true}, Case{5, false, false}, Case{8, true, false}}) {
        handlers["frmLabReport"] = [&](QDialog& d) {
            d.findChild<QRadioButton*>(QString("optionsingle%1").arg(c.option))->setChecked(true);
            d.findChild<QPushButton*>("cmdpre")->click();
            return int(QDialog::Rejected);
        };
        f.click("btnPreview");
        std::shared_ptr<report::Report> shown = report::currentReport();
        ASSERT_TRUE(shown);
        EXPECT_EQ(!shown->section("Spacer1").suppressed, c.first) << c.option;
        EXPECT_EQ(!shown->section("Spacer2").suppressed, c.second) << c.option;
        EXPECT_TRUE(shown->section("ResultHeader").suppressed);
        EXPECT_EQ(shown->section("TervianHeader").height, 1800);
    }
    // Runs the template's query directly with the same company, year and entry. One result line
    // has to give exactly one row, hence the second next() that must fail.
    QSqlQuery rows = report::NamedQueries::run(
        db(), "SP_LabResultEntry_rpt", {{"@Companycode", 1}, {"@Yearcode", 24}, {"@Entryno", 1}});
    ASSERT_TRUE(rows.next());
    EXPECT_EQ(rows.value("TestName").toString(), "Glucose");
    EXPECT_EQ(rows.value("ValueEntered").toString(), "12");
    EXPECT_FALSE(rows.next());
    EXPECT_NO_THROW(report::currentReport()->layout()) << "the template reads the rows of its query";

    // The result in its default style (Arial, which a Debian machine gives as an OpenType
    // font with CFF outlines) used to lose an Indian-script name and weigh 840 KB: the
    // suite's writer writes it, the name reads back, no glyph is a box, and it is small.
    db().exec("UPDATE LABInvoice SET PatientName = ? WHERE InvoiceNo = 7",
              {QString::fromUtf8("डॉ. प्रिया शर्मा, கெ.ஆர். நாராயணன்")});
    handlers["frmLabReport"] = [&](QDialog& d) {
        d.findChild<QRadioButton*>("optionsingle8")->setChecked(true);
        d.findChild<QPushButton*>("cmdpre")->click();
        return int(QDialog::Rejected);
    };
    f.click("btnPreview");
    QTemporaryDir dir;
    const QString path = dir.filePath("result.pdf");
    ASSERT_TRUE(report::currentReport()->exportToPdf(path));
    EXPECT_EQ(report::currentReport()->layout()->pageCount(), 1);
    EXPECT_TRUE(QString::fromUtf8(tt::runTool("pdfinfo", {path}).out).contains("Tervian")) << "written by Qt's engine";
    const QString text = tt::pdfTextLines(path).join(' ');
    // The lines were joined with blanks above, so the name is found as one run of text whatever
    // lines come before or after it.
    EXPECT_TRUE(text.contains(QString::fromUtf8("डॉ. प्रिया शर्मा, கெ.ஆர். நாராயணன்"))) << text.toStdString();
    EXPECT_EQ(tt::notdefGlyphs(path), QStringList());
    EXPECT_EQ(tt::fontsNotSubsetWithText(path), QStringList());
    std::cout << "a one-page laboratory result is " << QFileInfo(path).size() << " bytes\n";
    EXPECT_LT(QFileInfo(path).size(), 60000);
}

// "Report With Reference Value" used to change nothing in the print: the result showed the
// value alone. Ticked, each line prints its unit and reference range as the test master
// holds them; clear, the value and the remarks as before.
TEST_F(FrmResultEntryTest, TheReferenceValuesPrintBesideTheValueWhenTicked) {
    db().exec("UPDATE LAB_TestMaster SET UOM = 'mg/dL', MinValue = 70, MaxValue = 110.5 WHERE TestCode = 10");
    ResultEntry e = entryOf({line(1, 10, "98.5", 1)});
    saveNewResultEntry(e);
    db().exec("UPDATE lab_ResultEntryDtl SET Remarkss = 'fasting' WHERE EntryNo = 1");
    db().exec("INSERT INTO PRINTSETTINGS (PrintFormCode, PrintType, PageHeaderSize) VALUES (22, 2, 9)");
    frmResultEntry form;
    tt::FormDriver f(form);
    searchFirstEntry(f);
    QTemporaryDir dir;
    // Prints entry 1 in the given style through the style dialog, exports it and returns its text
    // lines. The file name is made of the tick and the style, so style 8 ticked gives
    // result18.pdf, and a repeated combination overwrites the earlier file.
    const auto printed = [&](bool ticked, int style) {
        handlers["frmLabReport"] = [&](QDialog& d) {
            d.findChild<QRadioButton*>(QString("optionsingle%1").arg(style))->setChecked(true);
            d.findChild<QCheckBox*>("optionsReference")->setChecked(ticked);
            d.findChild<QPushButton*>("cmdpre")->click();
            return int(QDialog::Rejected);
        };
        f.click("btnPreview");
        const QString path = dir.filePath(QString("result%1%2.pdf").arg(ticked).arg(style));
        EXPECT_TRUE(report::currentReport()->exportToPdf(path));
        return tt::pdfTextLines(path);
    };
    // Each of the three faces, and back: the template is one object for the program's run.
    for (int style : {1, 5, 8}) {
        const QString ticked = printed(true, style).join('\n');
        // The line's remark stays, after the range (it used to be dropped).
        EXPECT_TRUE(ticked.contains(QRegularExpression("98\\.5 +mg/dL +70 - 110\\.5 fasting"))) << style << "\n"
                                                                                             << ticked.toStdString();
        EXPECT_TRUE(ticked.contains(QRegularExpression("VALUE +UNITS +NORMAL VALUE"))) << ticked.toStdString();
        // Printed clear straight after ticked, in the same style. As the template is shared, units
        // or headings left from the ticked run would show here.
        const QString clear = printed(false, style).join('\n');
        EXPECT_TRUE(clear.contains(QRegularExpression("98\\.5 +fasting"))) << clear.toStdString();
        EXPECT_FALSE(clear.contains("mg/dL")) << clear.toStdString();
        EXPECT_FALSE(clear.contains("UNITS"));
    }
    // A range with one limit printed as a range to 0 ("40 - 0"): it is told by its limit.
    const struct {
        // A fragment for the SET part of the UPDATE below. With 40 and 0 the upper limit counts as
        // absent and the line reads ≥ 40; with NULL and 5.5 the lower one is absent and it reads ≤
        // 5.5.
        const char* limits;
        const char* printed;
    } ranges[] = {{"MinValue = 40, MaxValue = 0", "\u2265 40 fasting"}, {"MinValue = NULL, MaxValue = 5.5", "\u2264 5.5 fasting"}};
    for (const auto& range : ranges) {
        db().exec(QString("UPDATE LAB_TestMaster SET %1 WHERE TestCode = 10").arg(range.limits));
        const QString one = printed(true, 1).join('\n');
        EXPECT_TRUE(one.contains(QString::fromUtf8("98.5 mg/dL ") + QString::fromUtf8(range.printed))
                    || one.contains(QRegularExpression(QString("98\\.5 +mg/dL +") + QRegularExpression::escape(QString::fromUtf8(range.printed)))))
            << one.toStdString();
        EXPECT_FALSE(one.contains(" - 0") || one.contains("0 - ")) << one.toStdString();
    }
    // A long remark after the range wraps in its column, never cut behind "…".
    const QString remark = "fasting sample taken at 08:15, repeat after two hours with the post-prandial sample";
    db().exec("UPDATE lab_ResultEntryDtl SET Remarkss = ? WHERE EntryNo = 1", {remark});
    // Joined with blanks and searched word by word, because wrapping breaks the remark at places
    // that depend on the column width.
    const QString wrapped = printed(true, 1).join(' ');
    for (const QString& word : remark.split(' '))
        EXPECT_TRUE(wrapped.contains(word)) << word.toStdString() << " in\n" << wrapped.toStdString();
    EXPECT_FALSE(wrapped.contains(QChar(0x2026))) << wrapped.toStdString();
    // The last case expects "fasting" after the normal value, so the long remark is taken back
    // first.
    db().exec("UPDATE lab_ResultEntryDtl SET Remarkss = 'fasting' WHERE EntryNo = 1");
    // A property's own unit and limits; limits both 0 give the master's normal value.
    db().exec("UPDATE LAB_TestMaster SET MinValue = 0, MaxValue = 0, normalvalue = 'below 140' WHERE TestCode = 10");
    const QString normal = printed(true, 1).join('\n');
    EXPECT_TRUE(normal.contains(QRegularExpression("98\\.5 +mg/dL +below 140 fasting"))) << normal.toStdString();
}

namespace {

// Tests entered through the property and table controls, on invoice 9 of year 24:
// LIPID (20) with three properties, the third computed and checked by rules; WIDAL (21),
// a table of two rows of three cells; CULTURE (22), two culture boxes; DUPLICATE (23),
// two properties of one name.
class FrmResultPropertyTest : public FrmResultEntryTest {
protected:
    void SetUp() override {
        FrmResultEntryTest::SetUp();
        // The check is needed again: the return in the parent's SetUp left that function only, and
        // this one would carry on with its inserts.
        if (IsSkipped())
            return;
        for (auto [code, name, type] : {std::tuple{20, "LIPID", "MultiProperty"}, std::tuple{21, "WIDAL", "Table"},
                                        std::tuple{22, "CULTURE", "MultiProperty"},
                                        std::tuple{23, "DUPLICATE", "MultiProperty"}})
            db().exec("INSERT INTO LAB_TestMaster (TestCode, TestName, Rate1, Rate2, DeptNo, SampleNo, Activeflag, "
                      "InputType) VALUES (?, ?, 100, 100, 1, 1, 1, ?)",
                      {code, name, type});
        // Inserts one property; length 10, two decimals and no pick list are fixed. The lambda
        // takes culture before caption while the column list has caption before Isculture, so the
        // bound values follow the columns, not the parameters. The normal value names the code:
        // property 4 gets "normal 4".
        const auto property = [this](int test, int code, const char* name, const char* type, double min, double max,
                                     const char* formula, const char* rule, int culture = 0, const char* caption = "") {
            db().exec("INSERT INTO LAB_SubTest (testcode, propertycode, propertyname, inputtype, minvalue, maxvalue, "
                      "fldlength, decimalpnt, ispicklist, formula, ruleValidation, caption, Isculture, normalvalue) "
                      "VALUES (?, ?, ?, ?, ?, ?, 10, 2, 0, ?, ?, ?, ?, ?)",
                      {test, code, name, type, min, max, formula, rule, caption, culture,
                       QStringLiteral("normal %1").arg(code)});
        };
        property(20, 1, "CHOL", "Numeric", 100, 300.5, "", "");
        property(20, 2, "HDL", "Numeric", 0, 0, "", "");
        // A heading takes a property code but no entry box. RATIO, with code 4, is therefore the
        // third box, txtPropertyValue_2.
        property(20, 3, "LIPID PANEL", "Head", 0, 0, "", "");
        // Formula and rule refer to properties by name. CHOL 200 and HDL 50 give 4, which passes
        // RATIO < 5; with HDL 20 the ratio is 10 and the rule fails.
        property(20, 4, "RATIO", "Numeric", 0, 0, "CHOL / HDL", "RATIO < 5 AND CHOL > 0");
        // The name holds the layout of the table row: before the dash its heading O, after it the
        // column headings 1:20, 1:40 and 1:80 parted by bars. The caption is given with the first
        // row alone.
        property(21, 1, "O-1:20|1:40|1:80", "Text", 0, 0, "", "", 0, "WIDAL TITRE");
        property(21, 2, "H-1:20|1:40|1:80", "Text", 0, 0, "", "");
        property(22, 1, "ORGANISM", "Text", 0, 0, "", "", 1);
        property(22, 2, "SECOND ORGANISM", "Text", 0, 0, "", "", 1);
        property(23, 1, "CHOL", "Numeric", 0, 0, "", "");
        property(23, 2, "CHOL", "Numeric", 0, 0, "", "");
        // The tests grid lists them in this order, so rows 0 to 3 are LIPID, WIDAL, CULTURE and
        // DUPLICATE.
        addInvoice(9, 24, {20, 21, 22, 23});
        invoiceToPick = 9;
    }

    // k counts the entry boxes from 0 and is not the property code. In the table control it runs
    // row by row: 0 to 2 are the cells of O, 3 to 5 those of H.
    static QLineEdit* box(tt::FormDriver& f, int k) { return &f.find<QLineEdit>(QStringLiteral("txtPropertyValue_%1").arg(k)); }
    // Types into box k and presses Enter there.
    static void enterBox(tt::FormDriver& f, int k, const QString& text) {
        QLineEdit* b = box(f, k);
        b->setFocus();
        b->setText(text);
        f.press(Qt::Key_Return);
    }
    static QString tableCell(tt::FormDriver& f, int row, int column) {
        const QTableWidgetItem* item = f.find<QTableWidget>("fpsTable").item(row, column);
        return item ? item->text() : QString();
    }
    // Finds the control by object name anywhere under the form: PropertyObject for a
    // multi-property test, PropertyObject1 for a table. Its absence is how tests tell that an
    // entry was completed or not opened.
    static bool hasControl(frmResultEntry& form, const char* name) {
        return form.findChild<QWidget*>(QString::fromLatin1(name)) != nullptr;
    }
};

}  // namespace

// The result printed each test's value a line below the test's name. In each of the three
// faces a test without properties prints its name and its value on one line, and a test of
// properties its name on a line of its own, then each property beside its value, as the
// PDF's text lines show them.
TEST_F(FrmResultPropertyTest, EveryResultTemplatePrintsAValueOnTheLineOfItsTest) {
    db().exec("INSERT INTO labInvoiceDtl (CompanyCode, YearCode, InvoiceNo, Testcode, SampleNo, DeptNo, Activeflag, "
              "IsResultEntered, Invoice_line_no, remarks) VALUES (1, 24, 9, 10, 1, 1, 1, 0, 5, '')");
    ResultEntry e = entryOf({line(5, 10, "98.5", 1), line(1, 20, "200", 2, 1), line(1, 20, "50", 3, 2),
                             line(1, 20, "", 4, 3), line(1, 20, "4", 5, 4)});
    e.InvoiceNo = 9;
    e.InvoiceYearCode = 24;
    saveNewResultEntry(e);
    QTemporaryDir dir;
    for (const char* style : {"crpVerdana_Report", "crpCourier_Report", "crpArial_Report"}) {
        runtime::ReportRun run;
        run.formName = frmResultEntry::FormName;
        // The style is captured by value, since the template is built when the report runs. Going
        // through runReport directly leaves the form and its style dialog out of this check.
        run.builtin = [style] { return resultTemplate(QString::fromLatin1(style)); };
        run.procedure = QStringLiteral("SP_LabResultEntry_rpt");
        run.parameters = {{"{?@Companycode}", "@Companycode", 1},
                          {"{?@Yearcode}", "@Yearcode", loginContext().YearCode},
                          {"{?@Entryno}", "@Entryno", e.EntryNo},
                          {"{?@ReportFooter}", "@ReportFooter", QVariant()}};
        ASSERT_TRUE(runtime::runReport(false, run)) << style;
        const QString path = dir.filePath(QString::fromLatin1(style) + ".pdf");
        ASSERT_TRUE(report::currentReport()->exportToPdf(path)) << style;
        const QStringList lines = tt::pdfTextLines(path);
        const QString printed = lines.join('\n');
        // A line beginning with the pattern (the normal value may follow), or made of it alone.
        const auto printedLine = [&](const char* pattern, bool alone = false) {
            // With alone set, the line may hold nothing but the pattern. LIPID needs this, because
            // "LIPID PANEL" would satisfy the looser form even if the test's own heading were
            // missing.
            const QRegularExpression whole(QString::fromLatin1(alone ? "^\\s*%1\\s*$" : "^\\s*%1(\\s.*)?$")
                                               .arg(QString::fromLatin1(pattern)));
            return std::any_of(lines.begin(), lines.end(), [&](const QString& l) { return whole.match(l).hasMatch(); });
        };
        EXPECT_TRUE(printedLine("Glucose +98\\.5")) << style << ": a test without properties\n" << printed.toStdString();
        EXPECT_TRUE(printedLine("LIPID", true)) << style << ": the heading of a test of properties\n" << printed.toStdString();
        EXPECT_TRUE(printedLine("CHOL +200")) << style << "\n" << printed.toStdString();
        EXPECT_TRUE(printedLine("HDL +50")) << style << "\n" << printed.toStdString();
        EXPECT_TRUE(printedLine("LIPID PANEL")) << style << "\n" << printed.toStdString();
        EXPECT_TRUE(printedLine("RATIO +4")) << style << "\n" << printed.toStdString();
        EXPECT_FALSE(printedLine("98\\.5")) << style << ": no value on a line of its own\n" << printed.toStdString();
    }
}

TEST_F(FrmResultPropertyTest, AMultiPropertyTestMovesOneRowAPropertyAndIsSaved) {
    frmResultEntry form;
    tt::FormDriver f(form);
    f.click("btnNew");
    choose(f, 0);
    ASSERT_TRUE(hasControl(form, "PropertyObject"));
    EXPECT_EQ(f.focused(), box(f, 0));
    EXPECT_FALSE(f.has("txtPropertyValue_3")) << "the heading has no box";
    EXPECT_TRUE(box(f, 2)->isReadOnly());

    enterBox(f, 1, "50");
    // The formula runs after each entry: CHOL is still empty, so 0 / 50 gives 0.
    EXPECT_EQ(box(f, 2)->text(), "0") << "an empty box counts 0";
    // 310 lies above the limit of 300.5. The warning is shown, yet the focus still moves on to the
    // next box.
    enterBox(f, 0, "310");
    EXPECT_TRUE(messages.saw("Entered Value is not in the range of max and min value"));
    EXPECT_EQ(f.focused(), box(f, 1));
    enterBox(f, 0, "200");
    messages.clear();
    // 200 / 0 cannot be computed. Two messages follow, the evaluator's and the one naming the
    // formula, and the focus stays on HDL so that the divisor can be corrected.
    enterBox(f, 1, "0");
    ASSERT_EQ(messages.shown().size(), 2u);
    EXPECT_EQ(messages.shown()[0].text, "Divide by zero error encountered.") << "the evaluator's own message";
    EXPECT_EQ(messages.shown()[0].title, ui::Messages::programTitle()) << "shown without a title of its own";
    EXPECT_EQ(messages.shown()[1].text, "Error In the Formula :CHOL / HDL, Pls contact admin");
    EXPECT_EQ(f.focused(), box(f, 1));
    enterBox(f, 1, "50");
    EXPECT_EQ(box(f, 2)->text(), "4");
    EXPECT_EQ(f.focused(), box(f, 2));
    // Return in the last box completes the test: the rule holds, as 4 < 5 and 200 > 0, so the
    // values move to the results grid. The heading gives no row, hence the property numbers 1, 2
    // and 4.
    f.press(Qt::Key_Return);
    EXPECT_FALSE(hasControl(form, "PropertyObject")) << "completion removes the control";

    auto& final = f.find<QTableWidget>("fpsFinal");
    ASSERT_EQ(final.rowCount(), 3);
    const char* expected[][3] = {{"200", "1", "CHOL"}, {"50", "2", "HDL"}, {"4", "4", "RATIO"}};
    for (int row = 0; row < 3; ++row) {
        EXPECT_EQ(result(f, row), expected[row][0]);
        EXPECT_EQ(result(f, row, frmResultEntry::FProperty), expected[row][1]);
        EXPECT_EQ(result(f, row, frmResultEntry::FPropertyName), expected[row][2]);
        EXPECT_EQ(result(f, row, frmResultEntry::FTest), "20");
        EXPECT_EQ(result(f, row, frmResultEntry::FLineNo), "1");
    }
    EXPECT_EQ(result(f, 2, frmResultEntry::FNormal), "normal 4");

    // Entering the test again starts from the grid's values and overwrites them in place.
    choose(f, 0);
    EXPECT_EQ(box(f, 0)->text(), "200");
    // HDL 100 makes the ratio 200 / 100 = 2, the same value typed into its box on the next line.
    enterBox(f, 1, "100");
    enterBox(f, 2, "2");
    EXPECT_EQ(final.rowCount(), 3);
    EXPECT_EQ(result(f, 1), "100");
    EXPECT_EQ(result(f, 2), "2");

    f.press(Qt::Key_F10);
    EXPECT_TRUE(messages.saw("Saved Sucessfully"));
    EXPECT_EQ(count("SELECT COUNT(*) FROM lab_ResultEntryDtl WHERE EntryNo = 1 AND Testcode = 20"), 3);
    EXPECT_EQ(db().scalar("SELECT ValueEntered FROM lab_ResultEntryDtl WHERE EntryNo = 1 AND PropertyNo = 4")
                  .toString(),
              "2");
}

TEST_F(FrmResultPropertyTest, RulesThatFailOrCannotBeReadKeepTheEntryAndTheCatalogue) {
    frmResultEntry form;
    tt::FormDriver f(form);
    f.click("btnNew");
    choose(f, 0);
    enterBox(f, 1, "20");
    enterBox(f, 0, "200");
    // 200 / 20 gives 10, which breaks RATIO < 5. The control stays open and the focus returns to
    // the first box, so the values can be corrected.
    EXPECT_EQ(box(f, 2)->text(), "10");
    box(f, 2)->setFocus();
    f.press(Qt::Key_Return);
    EXPECT_TRUE(messages.saw("Valdiation Rule :RATIO < 5 AND CHOL > 0 is Fail, Pls check Your data"));
    EXPECT_TRUE(hasControl(form, "PropertyObject"));
    EXPECT_EQ(f.focused(), box(f, 0));

    db().exec("UPDATE LAB_SubTest SET ruleValidation = ? WHERE testcode = 20 AND propertycode = 2",
              {"1; DELETE FROM LAB_TestMaster"});
    const int tests = count("SELECT COUNT(*) FROM LAB_TestMaster");
    // The test is chosen again so that its definition, with the changed rule, is read anew. With
    // 50 and 200 the ratio's own rule would pass, so the failure comes from the rule on HDL.
    choose(f, 0);
    enterBox(f, 1, "50");
    enterBox(f, 0, "200");
    messages.clear();
    box(f, 2)->setFocus();
    f.press(Qt::Key_Return);
    ASSERT_FALSE(messages.shown().empty());
    EXPECT_EQ(messages.shown().front().text, "Incorrect syntax near ';'.");
    EXPECT_TRUE(messages.saw("Valdiation Rule :1; DELETE FROM LAB_TestMaster is Fail, Pls check Your data"));
    EXPECT_TRUE(hasControl(form, "PropertyObject"));
    EXPECT_EQ(count("SELECT COUNT(*) FROM LAB_TestMaster"), tests) << "a rule's text never reaches the database";
    EXPECT_EQ(result(f, 0, frmResultEntry::FTest), "") << "nothing moved";
}

TEST_F(FrmResultPropertyTest, AValueAlreadyInTheGridUnderTheNameIsRefused) {
    frmResultEntry form;
    tt::FormDriver f(form);
    f.click("btnNew");
    choose(f, 3);
    enterBox(f, 0, "180");
    // Both properties are named CHOL, and a name with a value already in the grid is refused. The
    // boxes are moved one by one: 180 from the first is in the grid when the second, also 180, is
    // compared with it.
    enterBox(f, 1, "180");
    EXPECT_EQ(messages.last().text, "THIS PROPERTY ALREADY INSERTED");
    EXPECT_EQ(f.find<QTableWidget>("fpsFinal").rowCount(), 1) << "the rows before it stay, the later ones are not moved";
    EXPECT_TRUE(hasControl(form, "PropertyObject"));
}

TEST_F(FrmResultPropertyTest, CultureBoxesOfferWhatTheOtherBoxesHaveNotTaken) {
    db().exec("INSERT INTO LAB_PropertyList (DescriptionID, InputType, propertyName) VALUES "
              "(1, 'ORGANISM', 'E. coli'), (2, 'ORGANISM', 'O''Neil strain'), (3, 'ORGANISM', 'Proteus'), "
              "(4, 'ORGANISM', 'Klebsiella')");
    db().exec("UPDATE LAB_SubTest SET fldlength = 0 WHERE testcode = 22");  // room for several names
    frmResultEntry form;
    tt::FormDriver f(form);
    QStringList offered;
    QString answer;
    handlers["frmculturePickListResult"] = [&](QDialog& d) {
        offered = listed(d);
        // Puts the picked text straight into the hand-over in place of real picking. The list is
        // read first, so offered holds what the form had left to choose from.
        resultPick().CulturePickedText = answer;
        return int(QDialog::Accepted);
    };
    f.click("btnNew");
    choose(f, 2);
    // A culture box holds several names parted by commas. Both must be split off and left out of
    // the other box's list, the one with an apostrophe included.
    box(f, 1)->setText("E. coli,O'Neil strain");
    box(f, 0)->setFocus();
    answer = "Proteus";
    f.press(Qt::Key_F2);
    EXPECT_EQ(offered, QStringList({"Proteus", "Klebsiella"})) << "the names of the other box, a quote in one, left out";
    EXPECT_EQ(box(f, 0)->text(), "Proteus");
    answer.clear();
    f.press(Qt::Key_F2);
    EXPECT_EQ(box(f, 0)->text(), " ") << "nothing picked empties the box";
}

TEST_F(FrmResultPropertyTest, ATableTestIsSavedReloadedAndCompletedAgainInPlace) {
    frmResultEntry form;
    tt::FormDriver f(form);
    f.click("btnNew");
    choose(f, 1);
    ASSERT_TRUE(hasControl(form, "PropertyObject1"));
    EXPECT_EQ(f.text("lblProperty_0"), "O 1:20");
    EXPECT_EQ(box(f, 0)->text(), " ") << "a table never entered shows single blanks";
    // The six cells by rows: +, ++ and an empty one for O, then -, + and +++ for H. The empty cell
    // is there to follow a blank through grid, save and reload.
    const char* typed[] = {"+", "++", "", "-", "+", "+++"};
    for (int k = 0; k < 6; ++k)
        enterBox(f, k, typed[k]);
    EXPECT_FALSE(hasControl(form, "PropertyObject1"));
    ASSERT_EQ(f.find<QTableWidget>("fpsFinal").rowCount(), 1);
    // A table test leaves a single line with a blank value in the results grid, which stands for
    // the test; the cell values are kept in the table grid.
    EXPECT_EQ(result(f, 0, frmResultEntry::FTest), "21");
    EXPECT_EQ(result(f, 0), " ");

    using G = frmResultEntry;
    ASSERT_EQ(f.find<QTableWidget>("fpsTable").rowCount(), 2);
    // Each cell is followed by a bar, the empty third one too: "+|", "++|" and "|" make "+|++||".
    EXPECT_EQ(tableCell(f, 0, G::GResult), "+|++||");
    EXPECT_EQ(tableCell(f, 1, G::GRef1 + 2), "+++");
    EXPECT_EQ(tableCell(f, 0, G::GRowHeader), "O");
    EXPECT_EQ(tableCell(f, 0, G::GHeader1 + 2), "1:80");
    EXPECT_EQ(tableCell(f, 0, G::GCaption), "WIDAL TITRE");
    EXPECT_EQ(tableCell(f, 1, G::GNormal), "normal 2");
    EXPECT_EQ(tableCell(f, 1, G::GProperty), "2");

    // Completed again in the same entry: in place, and still one results-grid line.
    choose(f, 1);
    EXPECT_EQ(box(f, 1)->text(), "++");
    // Writes back what the boxes hold, so a second completion with unchanged values has to find
    // its rows and overwrite them, adding none.
    for (int k = 0; k < 6; ++k)
        enterBox(f, k, box(f, k)->text());
    EXPECT_EQ(f.find<QTableWidget>("fpsTable").rowCount(), 2);
    EXPECT_EQ(f.find<QTableWidget>("fpsFinal").rowCount(), 1);

    f.press(Qt::Key_F10);
    ASSERT_TRUE(messages.saw("Saved Sucessfully"));
    EXPECT_EQ(count("SELECT COUNT(*) FROM lab_TableTestResult WHERE EntryNo = 1 AND YearCode = 24"), 2);
    EXPECT_EQ(db().scalar("SELECT Ref_field3 FROM lab_TableTestResult WHERE EntryNo = 1 AND SlNo = 1").toString(), " ")
        << "an empty cell is stored as one blank";
    EXPECT_EQ(db().scalar("SELECT ResultValue FROM lab_TableTestResult WHERE EntryNo = 1 AND SlNo = 1").toString(),
              "+|++||");

    searchEntry(f, 1);
    ASSERT_EQ(f.find<QTableWidget>("fpsTable").rowCount(), 2);
    EXPECT_EQ(tableCell(f, 1, G::GSampleNo), "1");
    // Row 0 now, not 1: the reopened entry lists just the one test saved with it.
    choose(f, 0);
    ASSERT_TRUE(hasControl(form, "PropertyObject1"));
    EXPECT_EQ(box(f, 3)->text(), "-") << "the saved values come back into the boxes";
    // The cell was stored as one blank and comes back empty, unlike a table that was not entered
    // before, whose boxes hold a blank.
    EXPECT_EQ(box(f, 2)->text(), "");
    for (int k = 0; k < 5; ++k)
        enterBox(f, k, box(f, k)->text());
    enterBox(f, 5, "++++");
    EXPECT_EQ(f.find<QTableWidget>("fpsTable").rowCount(), 2);
    EXPECT_EQ(f.find<QTableWidget>("fpsFinal").rowCount(), 1) << "an edit adds no results-grid line";
    f.click("btnSave");
    ASSERT_TRUE(messages.saw("Updated Sucessfully"));
    EXPECT_EQ(count("SELECT COUNT(*) FROM lab_TableTestResult WHERE EntryNo = 1"), 2);
    EXPECT_EQ(db().scalar("SELECT Ref_field3 FROM lab_TableTestResult WHERE EntryNo = 1 AND SlNo = 2").toString(),
              "++++");
}

TEST_F(FrmResultPropertyTest, ATableRowThatCannotBeWrittenLeavesNothingOfTheEntry) {
    frmResultEntry form;
    tt::FormDriver f(form);
    f.click("btnNew");
    choose(f, 1);
    for (int k = 0; k < 6; ++k)
        enterBox(f, k, "+");
    f.find<QTableWidget>("fpsTable").item(1, frmResultEntry::GRef1)->setText(QString("+") + QChar(0));  // no engine takes it
    messages.clear();
    f.press(Qt::Key_F10);
    EXPECT_EQ(messages.last().text, "A text holds a NUL character, which cannot be stored.");  // told, not logged
    EXPECT_EQ(count("SELECT COUNT(*) FROM lab_ResultEntry"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM lab_TableTestResult"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM lab_ResultEntryDtl"), 0);
    EXPECT_EQ(mark(2, 9, 24).toInt(), 0);
}

TEST_F(FrmResultPropertyTest, ATableTestTakenOutOfAnEntryTakesItsRowsAndABrokenDefinitionShowsNothing) {
    frmResultEntry form;
    tt::FormDriver f(form);
    f.click("btnNew");
    choose(f, 1);
    for (int k = 0; k < 6; ++k)
        enterBox(f, k, "+");
    choose(f, 3);
    enterBox(f, 0, "150");
    enterBox(f, 1, "");
    f.press(Qt::Key_F10);
    ASSERT_TRUE(messages.saw("Saved Sucessfully"));
    ASSERT_EQ(count("SELECT COUNT(*) FROM lab_TableTestResult WHERE EntryNo = 1"), 2);

    searchEntry(f, 1);
    auto& tests = f.find<QTableWidget>("FpsTest");
    ASSERT_EQ(tests.rowCount(), 2);
    f.focus("FpsTest");
    tests.setCurrentCell(0, frmResultEntry::TTestName);
    // Asserted before the key is pressed, as Delete acts on the current row: it must be WIDAL and
    // not DUPLICATE that is taken out.
    ASSERT_EQ(tests.item(0, frmResultEntry::TTest)->text(), "21");
    f.press(Qt::Key_Delete);
    EXPECT_EQ(tableCell(f, 0, frmResultEntry::GTest), "") << "its table rows leave the grid with it";
    f.click("btnSave");
    ASSERT_TRUE(messages.saw("Updated Sucessfully"));
    EXPECT_EQ(count("SELECT COUNT(*) FROM lab_TableTestResult WHERE EntryNo = 1"), 0);

    // A property without its limits cannot be shown: no control, the failure logged.
    db().exec("UPDATE LAB_SubTest SET maxvalue = NULL WHERE testcode = 21 AND propertycode = 2");
    f.click("btnNew");
    // Row 1 is WIDAL again: its removal from the entry freed it, while DUPLICATE is still held by
    // entry 1, so LIPID, WIDAL and CULTURE are offered.
    choose(f, 1);
    EXPECT_FALSE(hasControl(form, "PropertyObject1"));
    EXPECT_GE(count("SELECT COUNT(*) FROM ERRENTRY"), 1);
}
