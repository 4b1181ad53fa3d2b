/*
 * Drives the laboratory's search dialogs through their widgets, found by object name, and compares
 * the rows listed and the record left behind. The usual path is to open a dialog, type into a box,
 * read the list, press a key, then read labPick() or imagingPick(), the shared records through
 * which a choice reaches the caller. Those records outlast a dialog, so several tests fill them
 * beforehand to show what a pick or Esc overwrites and what it leaves. Steps within a test build
 * on each other: text typed earlier stays in its box, and later checks rely on that.
 */
#include "programs/lab/search/tests/LabSearchFixture.h"

#include "testing/TestMain.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

using namespace tervian;
using namespace tervian::lab;
using lab::testing::LabSearchTest;
namespace tt = tervian::testing;

namespace {

using PickDialogTest = LabSearchTest;

// Types the text; an empty text is typed as a character and its deletion, for emptying
// a box is an edit too.
void typeOrEmpty(tt::FormDriver& driver, const char* box, const QString& text) {
    // Typing replaces what the box held, so successive cases can reuse a box.
    if (!text.isEmpty()) {
        driver.type(box, text);
        return;
    }
    // Setting an already empty box to empty would change nothing and so cause no refill. Typing
    // "x" and deleting it makes this box the one edited last, with an empty text.
    driver.type(box, "x");
    QTest::keyClick(&driver.find<QLineEdit>(box), Qt::Key_Backspace);
}

// Each filter of the invoice search, as the rows it lists (invoice/year).
TEST_F(PickDialogTest, InvoiceSearchListsByTheBoxEditedLast) {
    auto dialog = frmInvoiceSearch();
    tt::FormDriver driver(*dialog);
    EXPECT_EQ(rows(*dialog, 6), QStringList({"101/24", "102/24", "250/24"}))
        << "today's live invoices of the year; the cancelled one and last year's are not listed";
    EXPECT_EQ(driver.focused()->objectName(), "txtno");
    // The date boxes stay hidden until chkDateSearch is ticked.
    EXPECT_TRUE(driver.find<QDateEdit>("DtpFromDate").isHidden());

    // The cases run in order on one dialog, and the order matters. When "a" is typed as a name,
    // txtno still holds "250x", yet 103 and 150 are listed, which shows that only the last edited
    // box filters. A number n lists from n to n + 100, so "250x" reads as 250 and covers 250 to
    // 350.
    const struct {
        const char* box;
        const char* typed;
        QStringList listed;
    } cases[] = {
        {"txtno", "100", {"101/24", "102/24", "103/24", "150/24"}},  // 100 to 200, whatever the date
        {"txtno", "abc", {}},                                         // 0 to 100
        {"txtno", "250x", {"250/24"}},
        {"txtName", "o'", {"101/24"}},
        {"txtName", "100%", {"102/24"}},         // "%" is a character
        {"txtName", "a_b", {"103/24"}},          // and so is "_": AXB does not match
        {"txtName", "a", {"103/24", "150/24", "250/24"}},  // the number box's text no longer counts
        {"txtdoctor", "dr g", {"102/24"}},       // the doctor has no master row
        {"txtName", "", {"101/24", "102/24", "103/24", "150/24", "250/24"}},
    };
    for (const auto& c : cases) {
        typeOrEmpty(driver, c.box, c.typed);
        EXPECT_EQ(rows(*dialog, 6), c.listed) << c.box << " " << c.typed;
    }
    EXPECT_EQ(driver.text("txtno"), "250x") << "the other boxes keep their text";

    // The five rows still listed come from the emptied name box. Only the date change that follows
    // reads the list again.
    driver.find<QCheckBox>("chkDateSearch").setChecked(true);
    EXPECT_FALSE(driver.find<QDateEdit>("DptTodate").isHidden());
    EXPECT_EQ(rows(*dialog, 6).size(), 5) << "ticking alone does not refill";
    driver.find<QDateEdit>("DtpFromDate").setDate(yesterday);
    EXPECT_EQ(rows(*dialog, 6), QStringList({"101/24", "102/24", "103/24", "150/24", "250/24"}));
    driver.find<QDateEdit>("DtpFromDate").setDate(today.addDays(1));
    EXPECT_TRUE(rows(*dialog, 6).isEmpty()) << "a From date after the To date lists nothing";
    // A list without rows is disabled as well as empty.
    EXPECT_FALSE(driver.find<QTreeWidget>("lvwInvoiceList").isEnabled());
}

// The switch is set before the dialog is built. The same "100" lists 103/24 in the ordinary search
// and leaves it out here. The name filter keeps the rule too: 103/24 is the invoice that "a_b"
// finds in the ordinary search, yet "a_" finds nothing.
TEST_F(PickDialogTest, DeliveryModeLeavesOutInvoicesDoneOutside) {
    deliverySearchMode() = true;
    auto dialog = frmInvoiceSearch();
    tt::FormDriver driver(*dialog);
    driver.type("txtno", "100");
    EXPECT_EQ(rows(*dialog, 6), QStringList({"101/24", "102/24", "150/24"}));
    driver.type("txtName", "a_");
    EXPECT_TRUE(rows(*dialog, 6).isEmpty());
    EXPECT_TRUE(deliverySearchMode()) << "the dialog never changes the switch";
}

TEST_F(PickDialogTest, InvoiceSearchKeysPickAndCancel) {
    // The focus colour is kept as decimal text with red in the lowest byte: 65535 is 255 + 255 *
    // 256, so red 255, green 255 and blue 0.
    runtime::loginContext().FocusIn = QString::number(0x00FFFF);  // yellow as red + green * 256
    // Neither field belongs to this search. They are filled so that the loop at the end can show
    // that cancelling leaves them alone.
    labPick().EntryNo = "E7";
    labPick().MobileNo = "keep";
    {
        auto dialog = frmInvoiceSearch();
        tt::FormDriver driver(*dialog);
        auto& list = driver.find<QTreeWidget>("lvwInvoiceList");
        EXPECT_EQ(driver.find<QLineEdit>("txtno").palette().color(QPalette::Base), QColor(255, 255, 0));
        driver.focus("txtName");
        EXPECT_EQ(driver.find<QLineEdit>("txtno").palette().color(QPalette::Base), QColor(Qt::white));
        driver.press(Qt::Key_Right);
        EXPECT_EQ(driver.focused()->objectName(), "txtdoctor") << "Right moves on as Tab does";
        // The first Down only moves the focus into the list, on row 0; the second moves to row 1.
        // Up from row 1 reaches row 0 and hands the focus back to the box it came from, here
        // txtdoctor.
        driver.press(Qt::Key_Down);
        EXPECT_EQ(driver.focused(), &list);
        driver.press(Qt::Key_Down);
        EXPECT_EQ(list.indexOfTopLevelItem(list.currentItem()), 1);
        driver.press(Qt::Key_Up);
        EXPECT_EQ(driver.focused()->objectName(), "txtdoctor") << "Up onto the first row goes back to the box";
        // Two Downs again end on row 1. The opening list is 101, 102, 250, so Return takes invoice
        // 102.
        driver.press(Qt::Key_Down);
        driver.press(Qt::Key_Down);
        driver.press(Qt::Key_Return);
        EXPECT_TRUE(dialog->picked());
    }
    const LabPick& pick = labPick();
    EXPECT_EQ(pick.InvoiceNo, "102");
    EXPECT_EQ(pick.PatientName, "100% PURE");
    EXPECT_EQ(pick.InvoiceDate, today);
    EXPECT_EQ(pick.PatientAge, "12 Y");
    EXPECT_EQ(pick.PatientSex, "Female");
    EXPECT_EQ(pick.DoctorName, "DR GHOST");
    EXPECT_EQ(pick.YearCode, 24);

    // Esc, and the window's own close command, clear the seven fields; the others stay.
    for (const bool closeBox : {false, true}) {
        // Both fields are filled again in each round, otherwise the second round would find them
        // already cleared by the first and prove nothing.
        labPick().InvoiceNo = "102";
        labPick().YearCode = 24;
        auto dialog = frmInvoiceSearch();
        tt::FormDriver driver(*dialog);
        if (closeBox)
            dialog->close();
        else
            driver.press(Qt::Key_Escape);
        EXPECT_FALSE(dialog->isVisible());
        EXPECT_EQ(labPick().InvoiceNo, "") << closeBox;
        EXPECT_EQ(labPick().PatientName, "");
        EXPECT_FALSE(labPick().InvoiceDate.isValid());
        EXPECT_EQ(labPick().YearCode, 0);
        EXPECT_EQ(labPick().EntryNo, "E7");
        EXPECT_EQ(labPick().MobileNo, "keep");
    }
}

// Return over an empty list still counts as picked, but the invoice number is emptied. A caller
// therefore has to look at InvoiceNo as well as picked() to know whether there is an invoice.
TEST_F(PickDialogTest, EnterOverAnEmptyListClearsThePick) {
    labPick().InvoiceNo = "101";
    auto dialog = frmInvoiceSearch();
    tt::FormDriver driver(*dialog);
    driver.type("txtName", "nobody");
    driver.press(Qt::Key_Down);
    EXPECT_EQ(driver.focused()->objectName(), "txtName") << "nothing to go down to";
    driver.press(Qt::Key_Return);
    EXPECT_TRUE(dialog->picked());
    EXPECT_EQ(labPick().InvoiceNo, "");
}

TEST_F(PickDialogTest, DueSearchListsTheDuesOfEveryYear) {
    auto dialog = frmInvoicedueSearch();
    tt::FormDriver driver(*dialog);
    EXPECT_FALSE(driver.has("chkDateSearch"));
    EXPECT_EQ(rows(*dialog, 5), QStringList({"7/23", "250/24"}))
        << "the in-patient's invoice closed by a final bill, the outside one and paid ones are left out";
    const QTreeWidget& list = driver.find<QTreeWidget>("lvwInvoiceList");
    EXPECT_EQ(list.topLevelItem(0)->text(4), "20.50");

    // The number box works differently from the invoice search: "120" lists 250, which a range of
    // 120 to 220 would leave out. The text after the leading number is ignored, so "120/3" reads
    // as 120, and "/3" reads as 0 and lists both dues.
    const struct {
        const char* box;
        const char* typed;
        QStringList listed;
    } cases[] = {
        {"txtno", "120", {"250/24"}},
        {"txtno", "120/3", {"250/24"}},
        {"txtno", "/3", {"7/23", "250/24"}},
        {"txtName", "old", {"7/23"}},
        {"txtdoctor", "dr r", {"7/23", "250/24"}},
    };
    for (const auto& c : cases) {
        driver.type(c.box, c.typed);
        EXPECT_EQ(rows(*dialog, 5), c.listed) << c.box << " " << c.typed;
    }

    // Marker values: the pick must keep them, while Esc in the second dialog below must clear
    // them.
    labPick().PatientAge = "earlier";
    labPick().PatientSex = "earlier";
    driver.type("txtName", "old");
    driver.press(Qt::Key_Return);
    EXPECT_EQ(labPick().InvoiceNo, "7");
    EXPECT_EQ(labPick().YearCode, 23);
    EXPECT_EQ(labPick().PatientAge, "earlier") << "a pick leaves age and sex alone";

    run("DELETE FROM IP_FinalBill");
    // A second dialog is opened after the deletion so that its opening list is read from the
    // changed table.
    auto again = frmInvoicedueSearch();
    tt::FormDriver second(*again);
    EXPECT_EQ(rows(*again, 5), QStringList({"7/23", "101/23", "250/24"})) << "no final bill yet: the due is collected";
    second.press(Qt::Key_Escape);
    EXPECT_EQ(labPick().PatientAge, "");
    EXPECT_EQ(labPick().PatientSex, "");
}

TEST_F(PickDialogTest, PendingResultListShowsInvoicesWaitingForALaboratoryResult) {
    auto dialog = frmResultEnt();
    tt::FormDriver driver(*dialog);
    EXPECT_EQ(rows(*dialog, 6), QStringList({"101/24", "102/24", "250/24"}))
        << "a Null flag waits too; the cancelled invoice does not";
    // In this dialog txtName takes the invoice number and txtpname the patient. The number is
    // matched as text, not as a range: "1" finds 102, which 1 to 101 would miss. Typing also
    // reaches 101/23, which the opening list does not show.
    const struct {
        const char* box;
        const char* typed;
        QStringList listed;
    } cases[] = {
        {"txtName", "1", {"101/23", "101/24", "102/24"}},  // every year; 150 waits only for an X-ray
        {"txtName", "10%", {}},
        {"txtpname", "z", {"101/23"}},
        {"txtpname", "100%", {"102/24"}},
        {"txtName", "", {"101/23", "101/24", "102/24", "250/24"}},
    };
    for (const auto& c : cases) {
        typeOrEmpty(driver, c.box, c.typed);
        EXPECT_EQ(rows(*dialog, 6), c.listed) << c.box << " " << c.typed;
    }
    // The patient box still holds "100%" from an earlier case, yet 101/23 is listed, so a date
    // change here filters by the dates and by neither text box.
    driver.find<QCheckBox>("chkDateSearch").setChecked(true);
    driver.find<QDateEdit>("dtpFrom").setDate(lastYear);
    driver.find<QDateEdit>("dtpTo").setDate(yesterday);
    EXPECT_EQ(rows(*dialog, 6), QStringList({"101/23"})) << "the range alone";
    driver.type("txtpname", "o");
    EXPECT_TRUE(rows(*dialog, 6).isEmpty()) << "the name within the range";

    // Yellow on focus, whatever the laboratory's colour; the pick takes the mobile number.
    driver.type("txtpname", "o'b");
    EXPECT_EQ(driver.find<QLineEdit>("txtpname").palette().color(QPalette::Base), QColor(255, 255, 0));
    // With the range off, the name finds today's 101/24 again, and Return takes it straight from
    // the box.
    driver.find<QCheckBox>("chkDateSearch").setChecked(false);
    driver.type("txtpname", "o'b");
    driver.press(Qt::Key_Return);
    EXPECT_EQ(labPick().InvoiceNo, "101");
    EXPECT_EQ(labPick().MobileNo, "98400101");
    EXPECT_EQ(labPick().DoctorName, "DR RAO");
    EXPECT_EQ(labPick().PatientAge, "11 Y");
}

TEST_F(PickDialogTest, ResultSearchListsEachEntryOnce) {
    auto dialog = frmResultSearch();
    tt::FormDriver driver(*dialog);
    // The second part of these rows is the entry number, not the year: 150/1 is entry 1 of invoice
    // 150.
    EXPECT_EQ(rows(*dialog, 3), QStringList({"150/1"})) << "two test rows, one entry; other years never";
    // Letters and the quote are dropped as they are typed, leaving "15", which still finds invoice
    // 150 because part of the number is enough.
    driver.type("txtName", "1a5'");
    EXPECT_EQ(driver.text("txtName"), "15") << "the number box takes digits only";
    EXPECT_EQ(rows(*dialog, 3), QStringList({"150/1"}));
    driver.type("txtName", "2");
    EXPECT_TRUE(rows(*dialog, 3).isEmpty());
    // The number box still holds "2", which matched nothing, but the patient box is now the one
    // edited last, so the entry is listed again.
    driver.type("txtpname", "ab");
    driver.press(Qt::Key_Return);
    const LabPick& pick = labPick();
    EXPECT_EQ(pick.InvoiceNo, "150");
    EXPECT_EQ(pick.EntryNo, "1");
    // The entry date is kept as text and the invoice date as a date. They differ here, today and
    // yesterday, so a mix-up of the two would show.
    EXPECT_EQ(pick.EntryDate, today.toString("dd/MM/yyyy"));
    EXPECT_EQ(pick.InvoiceDate, yesterday);
    EXPECT_EQ(pick.YearCode, 24);
    EXPECT_EQ(pick.RefInvoiceYearCode, 24);

    auto again = frmResultSearch();
    tt::FormDriver second(*again);
    // The reference taken above points at the shared record, so it shows what the second dialog's
    // Esc clears.
    second.press(Qt::Key_Escape);
    EXPECT_EQ(pick.EntryNo, "");
    EXPECT_EQ(pick.EntryDate, today.toString("dd/MM/yyyy")) << "Esc keeps the entry date and the years";
    EXPECT_EQ(pick.RefInvoiceYearCode, 24);
}

TEST_F(PickDialogTest, ImagingInvoiceSearchesListWaitingLines) {
    auto scan = frmScanInvoiceSearch();
    tt::FormDriver driver(*scan);
    EXPECT_EQ(scan->windowTitle(), "Select The Scan Invoice");
    EXPECT_EQ(rows(*scan, 7), QStringList({"101/20", "102/20"}))
        << "a scan line with a Null flag waits; an ultrasound test on a blood sample is no imaging line";
    driver.type("txtpname", "100");
    EXPECT_EQ(rows(*scan, 7), QStringList({"102/20"}));
    // The patient box still says "100", which listed 102 alone. Invoice 101 can be picked only
    // because the number box now decides. One Down lands on the first row.
    driver.type("txtName", "10");
    driver.press(Qt::Key_Down);
    driver.press(Qt::Key_Return);
    EXPECT_EQ(imagingPick().InvoiceNo, "101");
    EXPECT_EQ(imagingPick().TestName, "USG ABDOMEN");
    EXPECT_EQ(imagingPick().InvoiceLineNo, "2");
    EXPECT_EQ(imagingPick().SampleNo, "15");
    EXPECT_EQ(imagingPick().InvoiceDate, today);
    // The line's details go to imagingPick(), but the year goes to labPick(), so a caller needs
    // both records.
    EXPECT_EQ(labPick().YearCode, 24);

    auto xray = frmXrayInvoiceSearch();
    tt::FormDriver x(*xray);
    EXPECT_TRUE(rows(*xray, 7).isEmpty()) << "yesterday's X-ray is not in the opening list";
    // Typing a number looks beyond today, which is how yesterday's invoice 150 appears after an
    // empty opening list.
    x.type("txtName", "15");
    EXPECT_EQ(rows(*xray, 7), QStringList({"150/30"}));
    x.press(Qt::Key_Escape);
    EXPECT_EQ(imagingPick().InvoiceNo, "");
    EXPECT_EQ(imagingPick().TestName, "");
    EXPECT_EQ(labPick().YearCode, 0);
}

TEST_F(PickDialogTest, ImagingResultSearchesReadTheirView) {
    auto xray = frmXrayResultSearch();
    tt::FormDriver driver(*xray);
    EXPECT_EQ(rows(*xray, 3), QStringList({"150/2"}));
    driver.find<QCheckBox>("chkDateSearch").setChecked(true);
    EXPECT_EQ(rows(*xray, 3), QStringList({"150/2"})) << "ticking alone changes nothing";
    driver.type("txtName", "1");
    EXPECT_TRUE(rows(*xray, 3).isEmpty()) << "the next edit applies the range: today only";
    // Unlike the pending result list, a date change here keeps the name box's "1" as a filter next
    // to the range.
    driver.find<QDateEdit>("dtpFrom").setDate(yesterday);
    EXPECT_EQ(rows(*xray, 3), QStringList({"150/2"})) << "a date change filters by the name box, in the range";
    driver.find<QDateEdit>("dtpFrom").setDate(today);
    EXPECT_TRUE(rows(*xray, 3).isEmpty());
    // The range is widened again so that there is a row to pick. Moving the focus to the other box
    // is no edit and leaves the list as it is.
    driver.find<QDateEdit>("dtpFrom").setDate(yesterday);
    driver.focus("txtpname");
    driver.press(Qt::Key_Return);
    EXPECT_EQ(labPick().EntryNo, "2");
    EXPECT_EQ(labPick().InvoiceNo, "150");

    // The year is set by hand, so the last check can tell a year left alone from one cleared by
    // Return on the empty list.
    labPick().YearCode = 24;
    auto scan = frmScanResultSearch();
    tt::FormDriver s(*scan);
    EXPECT_TRUE(rows(*scan, 3).isEmpty());
    s.press(Qt::Key_Return);
    EXPECT_EQ(labPick().EntryNo, "");
    EXPECT_EQ(labPick().YearCode, 24) << "the imaging result searches leave the year alone";
}

// Needs no dialog or database, hence no fixture. leadingNumber skips blanks and reads as far as
// the text is a number, so "  12.5/3" gives 12.5; a text without one gives 0.
TEST(PickDialogNumbers, LeadingNumberAndKeyFilter) {
    const struct {
        const char* text;
        double value;
    } numbers[] = {{"250", 250}, {"  12.5/3", 12.5}, {"abc", 0}, {"", 0}, {"7x", 7}, {"-3", -3}};
    for (const auto& n : numbers)
        EXPECT_DOUBLE_EQ(leadingNumber(n.text), n.value) << n.text;
    // CheckNumber returns the key's code to let it through and 0 to drop it. Codes 8 and 13,
    // Backspace and Enter, must pass or the box could be neither corrected nor confirmed.
    EXPECT_EQ(CheckNumber('5'), '5');
    EXPECT_EQ(CheckNumber(8), 8);
    EXPECT_EQ(CheckNumber(13), 13);
    EXPECT_EQ(CheckNumber('a'), 0);
    EXPECT_EQ(CheckNumber('\''), 0);
}

}  // namespace
