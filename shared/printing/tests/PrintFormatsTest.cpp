// The print settings, the print format designer and its search on both engines, driven
// by control names; the designer's catalogue against the engine's caption resolution.
#include "platform/db/Database.h"
#include "platform/db/Transaction.h"
#include "kit/textprint/DataSources.h"
#include "kit/textprint/PrintJob.h"
#include "kit/textprint/PrintJobState.h"
#include "kit/textprint/TextPreview.h"
#include "platform/report/NamedQueries.h"
#include "runtime/DocumentPrint.h"
#include "runtime/LoginContext.h"
#include "shared/printing/DefaultPrintSettings.h"
#include "shared/printing/PrintFormatRecords.h"
#include "shared/printing/frmPreFormat.h"
#include "shared/printing/frmPreformatSearch.h"
#include "shared/printing/frmPrintSettings.h"
#include "testing/LpStandIn.h"
#include "testing/FormDriver.h"
#include "testing/ScriptedMessages.h"
#include "testing/TestDatabase.h"
#include "testing/TestMain.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QTemporaryDir>
#include <QSet>
#include <QThread>
#include <atomic>
#include <QFile>
#include <QLabel>
#include <QMouseEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableWidget>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace tervian;
using namespace tervian::printing;
using tervian::testing::FormDriver;
using tervian::testing::ScriptedMessages;
using tervian::testing::ScriptedModals;
using Answer = ui::Messages::Answer;

namespace {

// Drives the print settings form, the format designer and its search through their control names,
// and checks what each one shows, stores in the test database and tells in messages. A format goes
// from the designer or insertFormat into PRINTINGPREFORMAT under a number counted in SETTINGS. The
// settings form then points a document's PRINTSETTINGS row at that number, and Print_Document
// follows the row to the printer or the preview file. The fixture gives each test a settings row,
// since no format can be numbered without one. Port mode, the login, the named queries and the
// preview file outlive a test, so tests set or clear what they depend on.
class PrintFormatsTest : public tervian::testing::DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        // A skip in the base SetUp only returns from that function, so it must be asked for here
        // before the database is touched.
        if (IsSkipped())
            return;
        // The row is added only when the table is empty. It carries the format counter
        // PreFormatNo, and insertFormat returns 0 when it is missing.
        if (db().scalar("SELECT COUNT(*) FROM SETTINGS").toInt() == 0)
            db().exec("INSERT INTO SETTINGS (FocusColor) VALUES ('')");
        // Port mode is one value shared by the whole program, and printing to a dot-matrix printer
        // turns it on. Without this reset the order of the tests would change what a preview
        // writes.
        textprint::PortMode() = false;
        runtime::loginContext().UserCode = 1;
    }
    // Gives a document's settings row as six texts in the order type, printer, design, file name,
    // header rows, footer rows, or an empty list when there is no row. A null number reads as "0".
    QStringList row(int code) {
        QSqlQuery q = db().exec("SELECT PrintType, PrinterType, PrintDesignCode, COALESCE(PrintFormatFileName, ''), "
                                "PageHeaderSize, PageFooterSize FROM PRINTSETTINGS WHERE PrintFormCode = ?",
                                {code});
        if (!q.next())
            return {};
        QStringList v;
        // Going through double makes a number read alike whatever numeric type the engine returns,
        // so 1 and 1.00 both become "1".
        for (int i = 0; i < 6; ++i)
            v << QString::number(q.value(i).toDouble()).replace("nan", "");
        // The loop has turned the file name into a number as well, so its place is filled again
        // with the real text.
        v[3] = q.value(3).toString();
        return v;
    }
    // Setting the index from code does not emit activated, which Qt keeps for a user's choice, so
    // it is emitted by hand. A text that is not in the box gives index -1 and clears the choice.
    static void choose(QComboBox& box, const QString& text) {
        box.setCurrentIndex(box.findText(text));
        emit box.activated(box.currentIndex());
    }
    // The grid lists the documents by code from 1, so code 5 is row 4. A change in the grid's
    // order would make this pick the wrong document.
    static void pick(FormDriver& d, int code) {
        auto& grid = d.find<QTableWidget>("grdPrint");
        emit grid.cellDoubleClicked(code - 1, 0);
    }
};

// Every caption the designer offers for a kind is one the engine resolves for it.
TEST_F(PrintFormatsTest, TheCatalogueIsTheEnginesVocabulary) {
    // Indexed by the kind's code. Codes begin at 1, so the leading 0 is only a filler; code 1 has
    // 18 captions. Adding a caption to a kind means raising its count here.
    const int counts[] = {0, 18, 15, 17, 22, 16, 24, 11, 20, 16, 17};
    frmPreFormat form;
    FormDriver d(form);
    auto& tree = d.find<QTreeWidget>("tvwInformations");
    for (int code = 1; code <= 10; ++code) {
        form.fillCatalogue(code);
        ASSERT_EQ(tree.topLevelItemCount(), 1);
        QTreeWidgetItem* root = tree.topLevelItem(0);
        EXPECT_FALSE(root->isExpanded());
        int captions = 0;
        // The tree has three levels: one root, the section headings, and the captions under each
        // heading. Only the lowest level is counted.
        for (int s = 0; s < root->childCount(); ++s)
            for (int c = 0; c < root->child(s)->childCount(); ++c) {
                const QString caption = root->child(s)->child(c)->text(0);
                ++captions;
                // The caption is passed in lower case, so this also holds the lookup to ignoring
                // case. The kind is dereferenced unchecked, so every code from 1 to 10 must have
                // one.
                EXPECT_TRUE(textprint::resolvesCaption(*textprint::documentKindOfCode(code), caption.toLower()))
                    << code << " " << caption.toStdString();
            }
        EXPECT_EQ(captions, counts[code]) << code;
        EXPECT_EQ(root->child(1)->childCount() > 0, code == 1) << "only OP Billing has body fields";
    }
    form.fillCatalogue(1);
    EXPECT_EQ(tree.topLevelItem(0)->child(2)->child(2)->text(0), "Net Amount");
    const textprint::DocumentKind& bills = *textprint::documentKindOfCode(1);
    EXPECT_TRUE(textprint::resolvesCaption(bills, "PAGE NO"));
    // An empty answer means that every caption is known. The A in braces is literal text and is
    // not looked up, and neither are the numbered places [0] and [1] in the nested part.
    EXPECT_EQ(textprint::unresolvedCaption(bills, "{A,1,L}[Bill No,4,L]$[0]-[1],5,L$[Charges Desc,4,L]"), "");
    // Test Name is a caption of kind 6 but not of OP Billing, so it is the one named.
    EXPECT_EQ(textprint::unresolvedCaption(bills, "[Bill No,4,L][Test Name,9,L]"), "Test Name");
    // An amount field's caption is looked up without its mark and named as written.
    EXPECT_EQ(textprint::unresolvedCaption(bills, "[#Net Amount,10,R,B,3][#Line Amt,8,R]"), "");
    EXPECT_EQ(textprint::unresolvedCaption(bills, "[#Net Amount,10,R][#Test Name,9,L]"), "#Test Name");
    // A mark with no caption after it is an unknown field too, and is named by the mark alone.
    EXPECT_EQ(textprint::unresolvedCaption(bills, "[#,4,R]"), "#");
}

// A caption goes into the box last clicked, at its caret; headings and no target insert nothing.
TEST_F(PrintFormatsTest, TreeCaptionsGoIntoTheTargetBox) {
    frmPreFormat form;
    FormDriver d(form);
    auto& tree = d.find<QTreeWidget>("tvwInformations");
    auto& body = d.find<QPlainTextEdit>("txtPageBody");
    form.fillCatalogue(6);
    QTreeWidgetItem* testName = tree.findItems("Test Name", Qt::MatchExactly | Qt::MatchRecursive).value(0);
    ASSERT_NE(testName, nullptr);
    // No box has been clicked yet, so there is no target and the body must stay empty.
    emit tree.itemClicked(testName, 0);
    EXPECT_EQ(body.toPlainText(), "");
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    // A text edit takes its mouse events in the viewport, so the press is sent there and not to
    // the box itself. sendEvent returns after the event is handled, so the target can be checked
    // at once.
    QApplication::sendEvent(body.viewport(), &press);
    EXPECT_EQ(form.target(), &body);
    emit tree.itemClicked(tree.topLevelItem(0)->child(0), 0);  // a heading
    emit tree.itemClicked(testName, 0);
    // A caption comes in as a complete field of width 1, aligned left. The exact text also shows
    // that the click on the heading added nothing.
    EXPECT_EQ(body.toPlainText(), "[Test Name,1,L]");
    // The apostrophe key does nothing in the designer's fields.
    d.focus("txtFormatName");
    // The text is typed key by key because setText would bypass the handling of the apostrophe
    // key.
    d.type("txtFormatName", "O'B");
    EXPECT_EQ(d.text("txtFormatName"), "OB");
}

// Follows one format through its life: refused for an unknown field, refused for a bad line count,
// saved, opened in a second designer, previewed, marked as default and deleted. Each step builds
// on what the one before it left, so their order matters.
TEST_F(PrintFormatsTest, TheDesignerSavesReloadsPreviewsAndRefusesUnknownFields) {
    ScriptedMessages messages;
    frmPreFormat form;
    FormDriver d(form);
    EXPECT_EQ(d.find<QComboBox>("cmbFormatType").currentText(), "OP Billing");
    EXPECT_EQ(d.find<QLabel>("lblNo").text(), "BilNo No");
    // The spaces around the identifier and the header are there to be trimmed; the stored values
    // are compared without them below.
    d.find<QLineEdit>("txtFormatID").setText("  OPB1 ");
    d.find<QLineEdit>("txtFormatName").setText("Cash bill");
    d.find<QPlainTextEdit>("txtPageHeader").setPlainText("  {BILL,4,L}<BR>  ");
    d.find<QPlainTextEdit>("txtPageBody").setPlainText("[Charges Desc,9,L][Test Name,3,L]<BR>");
    d.click("cmdSave");
    EXPECT_EQ(messages.texts().size(), 1);
    EXPECT_TRUE(messages.last().text.contains("Test Name"));
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM PRINTINGPREFORMAT").toInt(), 0);

    messages.clear();
    // An amount field ("#") is one of the kind's fields like its caption without the mark.
    d.find<QPlainTextEdit>("txtPageBody").setPlainText("[Charges Desc,9,L][#Line Amt,3,R]<BR>");
    // A text that is no number is refused at its box (it used to be read as none, then 1).
    d.find<QLineEdit>("txtTotalLinesBody").setText("abc");
    d.click("cmdSave");
    EXPECT_EQ(messages.texts(), QStringList{"Type the number of body lines in digits, such as 40"});
    // focusWidget gives the form's own focused child, so this holds even when the window is not
    // the active one.
    EXPECT_EQ(form.focusWidget(), &d.find<QLineEdit>("txtTotalLinesBody"));
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM PRINTINGPREFORMAT").toInt(), 0);
    messages.clear();
    // Zero is a number and is accepted, but a page needs at least one body line, so both the box
    // and the stored row end up with 1.
    d.find<QLineEdit>("txtTotalLinesBody").setText("0");
    d.click("cmdSave");
    EXPECT_EQ(messages.texts(), QStringList{" Information Saved Successfully "});
    const qint32 no = form.currentFormatNo();
    EXPECT_GT(no, 0);
    EXPECT_EQ(d.text("txtTotalLinesBody"), "1");
    QSqlQuery q = db().exec("SELECT FormatID, PHeaderText, PBodyLines, FontName, FontSize, FormatCode, DefaultNumber "
                            "FROM PRINTINGPREFORMAT WHERE FormatNo = ?", {no});
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), "OPB1");
    EXPECT_EQ(q.value(1).toString(), "{BILL,4,L}<BR>");
    EXPECT_EQ(q.value(2).toInt(), 1);
    // The test sets neither font nor size, so these are the designer's own starting values. A new
    // format is also not the default one, hence DefaultNumber 0.
    EXPECT_EQ(q.value(3).toString(), "Courier New");
    EXPECT_EQ(q.value(4).toDouble(), 12.0);
    EXPECT_EQ(q.value(5).toInt(), 1);
    EXPECT_EQ(q.value(6).toInt(), 0);
    // The counter holds the last number given, not the next one.
    EXPECT_EQ(db().scalar("SELECT PreFormatNo FROM SETTINGS").toInt(), no);

    // A new designer opens it by its identifier.
    frmPreFormat again;
    FormDriver d2(again);
    again.show();
    d2.focus("txtFormatID");
    d2.find<QLineEdit>("txtFormatID").setText("OPB1");
    // Moving the focus on from the identifier box is what brings the stored format up, so the form
    // is shown and the focus is placed in that box first.
    d2.focus("txtFormatName");
    EXPECT_EQ(again.currentFormatNo(), no);
    EXPECT_EQ(d2.find<QPlainTextEdit>("txtPageBody").toPlainText(), "[Charges Desc,9,L][#Line Amt,3,R]<BR>");
    // A loaded format is updated in place, and its kind is locked because its fields were checked
    // against that kind.
    EXPECT_EQ(d2.find<QPushButton>("cmdSave").text(), "&Update");
    EXPECT_FALSE(d2.find<QComboBox>("cmbFormatType").isEnabled());

    // Preview without a sample: the layout with X placeholders in the preview file.
    messages.clear();
    // An earlier preview file is removed so that the one read below can only come from this click.
    QFile::remove(textprint::previewFilePath());
    d2.click("cmdPreview");
    QFile preview(textprint::previewFilePath());
    ASSERT_TRUE(preview.open(QIODevice::ReadOnly));
    // The literal BILL fills its 4 places. The body's fields of 9 and 3 places give 12 X
    // characters in a row, and each <BR> ends its line with CR LF.
    EXPECT_EQ(QString::fromUtf8(preview.readAll()), "BILL\r\nXXXXXXXXXXXX\r\n");

    // Default mark, then delete: the counter keeps its number.
    messages.clear();
    d2.click("cmdSetDefault");
    EXPECT_EQ(d2.find<QLabel>("lblDefaultNumber").text(), "OPB1");
    // The answer is queued before the click because the deletion asks first, and the click does
    // not return until that is answered.
    messages.answer(Answer::Yes);
    d2.click("cmdDelete");
    EXPECT_EQ(messages.texts().last(), " Information Deleted Successfully ");
    // Called with false, the function tells the next number without taking it. The deleted
    // format's number is not offered again.
    EXPECT_EQ(PreformatNo_Add(false), no + 1);
}

TEST_F(PrintFormatsTest, NumbersTakenForGoodAreNeverGivenTwice) {
    PrintFormat f;
    f.formatId = "A";
    f.formatName = "A";
    f.formatCode = 2;
    const qint32 first = insertFormat(f);
    // The peek must not use the number up: if the first format got 1, the peek says 2 and the
    // second format still gets 2.
    const qint32 peek = PreformatNo_Add(false);
    const qint32 second = insertFormat(f);
    EXPECT_EQ(peek, first + 1);
    EXPECT_EQ(second, first + 1);
    // A counter set back by hand gives no stored number again.
    db().exec("UPDATE SETTINGS SET PreFormatNo = 0");
    // The counter alone would give 1 again. With formats 1 and 2 stored the next must be 3, so the
    // stored numbers are taken into account as well.
    EXPECT_EQ(insertFormat(f), second + 1);
    db().exec("DELETE FROM SETTINGS");
    // Without the settings row the result is 0 and nothing is stored, which is why the count below
    // stays at 3 after four calls.
    EXPECT_EQ(insertFormat(f), 0);
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM PRINTINGPREFORMAT").toInt(), 3);
}

// Two designers at two stations save new formats at the same moment.
// Without a settings row the number's own unit used to end without committing, so the
// caller's transaction failed whole ("Part of the work failed"): the first start's print
// settings were lost.
TEST_F(PrintFormatsTest, WithoutTheSettingsRowNoFormatIsStoredAndTheRestCommits) {
    db().exec("DELETE FROM SETTINGS");
    ScriptedMessages messages;
    frmPreFormat form;
    FormDriver d(form);
    d.find<QLineEdit>("txtFormatID").setText("OPB1");
    d.find<QLineEdit>("txtFormatName").setText("Cash bill");
    d.find<QPlainTextEdit>("txtPageBody").setPlainText("[Charges Desc,9,L]<BR>");
    d.click("cmdSave");
    EXPECT_EQ(messages.texts(),
              QStringList{"No format number can be given: the settings row is missing. Nothing was saved."});
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM PRINTINGPREFORMAT").toInt(), 0);

    PrintFormat f;
    f.formatId = "A";
    f.formatName = "A";
    f.formatCode = 1;
    {
        // The state row stands for the caller's other work. insertFormat runs within the caller's
        // transaction, and its answer of 0 must not spoil that transaction, so the commit goes
        // through and the row is kept.
        db::Transaction caller(db());
        db().exec("INSERT INTO Gen_State (Statecode, Statename) VALUES (7, 'Goa')");
        EXPECT_EQ(insertFormat(db(), f), 0);
        EXPECT_NO_THROW(caller.commit());
    }
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM Gen_State WHERE Statecode = 7").toInt(), 1);
    // The table is emptied so that the defaults have to be written anew. Type 1 needs a format
    // number, so no row may have that type while none can be given.
    db().exec("DELETE FROM PRINTSETTINGS");
    EXPECT_GT(ensureDefaultPrintSettings(), 0);
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM PRINTSETTINGS WHERE PrintType = 1").toInt(), 0)
        << "no format could be numbered: the program's templates print";
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM PRINTINGPREFORMAT").toInt(), 0);

    // Once the general settings have their row, the same entry is saved under number 1.
    db().exec("INSERT INTO SETTINGS (FocusColor) VALUES ('')");
    messages.clear();
    // The refused save left the entry in the boxes, so a second click is enough and nothing is
    // typed again.
    d.click("cmdSave");
    EXPECT_EQ(messages.texts(), QStringList{" Information Saved Successfully "});
    EXPECT_EQ(form.currentFormatNo(), 1);
    EXPECT_EQ(db().scalar("SELECT PreFormatNo FROM SETTINGS").toInt(), 1);
}

// Runs two threads that each add 15 formats over a connection of their own. Each thread appends
// only to its own list and the failure count is atomic, so no lock is needed; the lists are read
// after both threads have ended.
TEST_F(PrintFormatsTest, TwoConnectionsAddingFormatsGetDistinctNumbers) {
    constexpr int PerStation = 15;
    QVector<qint32> numbers[2];
    std::atomic<int> failures{0};
    auto station = [&](int which) {
        try {
            // The connection is opened inside the thread because Qt allows an SQL connection to be
            // used only in the thread that created it.
            db::Database own(database().settings());
            own.open();
            PrintFormat f;
            f.formatId = QString("S%1").arg(which);
            f.formatName = f.formatId;
            f.formatCode = 1;
            for (int i = 0; i < PerStation; ++i)
                numbers[which].append(insertFormat(own, f));
        } catch (const std::exception& e) {
            // An exception leaving the thread's function would end the whole program, so it is
            // counted and reported here instead.
            ++failures;
            ADD_FAILURE() << e.what();
        }
    };
    QThread* a = QThread::create(station, 0);
    QThread* b = QThread::create(station, 1);
    a->start();
    b->start();
    // Both waits must come before the deletes, as destroying a QThread that still runs crashes the
    // program.
    a->wait();
    b->wait();
    delete a;
    delete b;
    ASSERT_EQ(failures.load(), 0);
    QSet<qint32> all;
    for (const auto& list : numbers)
        for (qint32 n : list) {
            EXPECT_GT(n, 0);
            all.insert(n);
        }
    // A number given twice would shrink the set below 30. The counter also ending at 30 shows that
    // none was skipped.
    EXPECT_EQ(all.size(), 2 * PerStation);
    EXPECT_EQ(db().scalar("SELECT COUNT(DISTINCT FormatNo) FROM PRINTINGPREFORMAT").toInt(), 2 * PerStation);
    EXPECT_EQ(db().scalar("SELECT PreFormatNo FROM SETTINGS").toInt(), 2 * PerStation);
}

TEST_F(PrintFormatsTest, TheSearchBindsItsValuesAndWrapsItsList) {
    // Formats 1 and 2 get kind 1 and format 3 gets kind 2, so the search's condition leaves two
    // rows. The apostrophe in each identifier would break a query that pasted its values into the
    // text.
    for (int i = 1; i <= 3; ++i)
        db().exec("INSERT INTO PRINTINGPREFORMAT (FormatNo, FormatID, FormatName, FormatCode) VALUES (?, ?, ?, ?)",
                  {i, QString("F'%1").arg(i), QString("Name %1").arg(i), i == 3 ? 2 : 1});
    frmPreformatSearch search({"FormatNo", "FormatID", "FormatName", "PRINTINGPREFORMAT", "FormatCode = ?", {1}, "FormatNo"});
    FormDriver d(search);
    search.show();
    auto& grid = d.find<QTableWidget>("grdSearch");
    EXPECT_EQ(grid.rowCount(), 2);
    // The condition's value must not stand in the query's text, only its placeholder.
    EXPECT_FALSE(search.lastQuery().contains("1 "));
    d.find<QLineEdit>("txtName").setText("me 2");  // Advanced after activation: anywhere in the name
    EXPECT_EQ(grid.rowCount(), 1);
    d.find<QLineEdit>("txtName").clear();
    d.find<QLineEdit>("txtRef").setText("F'");
    EXPECT_EQ(grid.rowCount(), 2);
    d.focus("txtRef");
    // With two rows, Up from row 0 wraps to row 1, and Down from there wraps back to row 0. Return
    // then takes row 0, which is format 1.
    d.press(Qt::Key_Up);
    EXPECT_EQ(grid.currentRow(), 1);
    d.press(Qt::Key_Down);
    EXPECT_EQ(grid.currentRow(), 0);
    d.press(Qt::Key_Return);
    EXPECT_EQ(search.result().SearchCode, 1);
    EXPECT_EQ(search.result().SearchRefText, "F'1");
    EXPECT_EQ(search.result().SearchNameText, "Name 1");
}

// A document's reference may be a number (a bill number, an admission's serial): the
// search matches it as text on both engines. On PostgreSQL it used to fail for every
// design ("function upper(integer) does not exist"), its list left empty.
TEST_F(PrintFormatsTest, TheSearchMatchesANumericReferenceAsText) {
    ScriptedMessages messages;
    for (int i = 1; i <= 12; ++i)
        db().exec("INSERT INTO PRINTINGPREFORMAT (FormatNo, FormatID, FormatName, FormatCode) VALUES (?, ?, ?, 1)",
                  {i, QString("F%1").arg(i), QString("Name %1").arg(i)});
    // The number column serves as both code and reference, which makes the reference numeric. An
    // empty condition with no values searches the whole table.
    frmPreformatSearch search({"FormatNo", "FormatNo", "FormatName", "PRINTINGPREFORMAT", "", {}, "FormatNo"});
    FormDriver d(search);
    search.show();
    auto& grid = d.find<QTableWidget>("grdSearch");
    d.find<QLineEdit>("txtRef").setText("1");  // 1, 10, 11 and 12 begin with it
    // Stops the test here when rows are missing, because the cell read next would be null. Any
    // message told by a failed query is shown with the failure.
    ASSERT_EQ(grid.rowCount(), 4) << messages.texts().join(" | ").toStdString();
    EXPECT_EQ(grid.item(3, 1)->text(), "12");
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM ERRENTRY").toInt(), 0);
}

// cmdEdit only puts the boxes back into the grid's row; the database is written by btnUpdate, for
// all changed rows together. The first form stays open to the end, so that it later holds an
// outdated row.
TEST_F(PrintFormatsTest, SettingsAreSavedByChangedRowAndDocumentsFollowThem) {
    ScriptedMessages messages;
    db().exec("INSERT INTO PRINTINGPREFORMAT (FormatNo, FormatID, FormatName, PHeaderText, PBodyText, PFooterText, "
              "PBodyLines, FontName, FontSize, FormatCode) VALUES (7, 'B', 'Bill', '{BILL,4,L}<BR>', '', '', 1, "
              "'Courier New', 10, 1)");
    auto form = std::make_unique<frmPrintSettings>();
    FormDriver d(*form);
    auto& grid = d.find<QTableWidget>("grdPrint");
    EXPECT_EQ(grid.item(0, 0)->text(), "NEW REGISTRATION");
    // Code 5 offers the OP Billing formats.
    pick(d, 5);
    choose(d.find<QComboBox>("cmbPrintType"), "PrePrint Format");
    EXPECT_EQ(d.find<QComboBox>("cmbPrefromatName").currentText(), "Bill");
    choose(d.find<QComboBox>("cmbPrinterType"), "DotMatrix");
    d.click("cmdEdit");
    // Code 1: the template in the program with its rows; code 2: a template file.
    pick(d, 1);
    choose(d.find<QComboBox>("cmbPrintType"), "Standard Format");
    choose(d.find<QComboBox>("cmbPrinterType"), "Others");
    // Only leading digits count: "3rows" is stored as 3 and "x" as 0.
    d.find<QLineEdit>("txtPageHeader").setText("3rows");
    d.find<QLineEdit>("txtPageFooter").setText("x");
    d.click("cmdEdit");
    pick(d, 2);
    choose(d.find<QComboBox>("cmbPrintType"), "Specially Designed");
    d.find<QLineEdit>("txtPath").setText(" /nowhere/o'brien.rpt ");
    d.click("cmdEdit");
    d.click("btnUpdate");
    EXPECT_EQ(messages.texts(), QStringList{"Setting Informations Updated Successfully"});
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM PRINTSETTINGS").toInt(), 3);  // only the rows changed
    EXPECT_EQ(row(5), QStringList({"1", "1", "7", "", "0", "0"}));
    EXPECT_EQ(row(1), QStringList({"2", "2", "0", "", "3", "0"}));
    // Type 3 keeps its file name trimmed, with the apostrophe intact. The printer type is 1
    // although none was chosen for this row.
    EXPECT_EQ(row(2), QStringList({"3", "1", "0", "/nowhere/o'brien.rpt", "0", "0"}));

    // A reloaded form shows them.
    frmPrintSettings reloaded;
    FormDriver r(reloaded);
    auto& g2 = r.find<QTableWidget>("grdPrint");
    EXPECT_EQ(g2.item(4, frmPrintSettings::ColTypeText)->text(), "PrePrint Format");
    EXPECT_EQ(g2.item(4, frmPrintSettings::ColDesignName)->text(), "Bill");
    EXPECT_EQ(g2.item(0, frmPrintSettings::ColPrinterText)->text(), "Others");

    // Another station changes code 1 meanwhile: this form's Update saves nothing.
    db().exec("UPDATE PRINTSETTINGS SET PrintType = 3, RowVersion = RowVersion + 1 WHERE PrintFormCode = 1");
    messages.clear();
    pick(d, 1);
    choose(d.find<QComboBox>("cmbPrintType"), "PrePrint Format");
    d.click("cmdEdit");
    // Code 6 has no conflict of its own. It is changed along with code 1 to show that one outdated
    // row holds back the whole update, so no row for it may appear.
    pick(d, 6);
    choose(d.find<QComboBox>("cmbPrintType"), "Standard Format");
    d.click("cmdEdit");
    d.click("btnUpdate");
    ASSERT_EQ(messages.texts().size(), 1);
    // The raised RowVersion gives the conflict away. The message names the document concerned, and
    // the other station's type 3 stays.
    EXPECT_TRUE(messages.last().text.contains("NEW REGISTRATION"));
    EXPECT_EQ(row(1)[0], "3");
    EXPECT_TRUE(row(6).isEmpty());
    EXPECT_EQ(grid.item(0, frmPrintSettings::ColTypeCode)->text(), "3");  // read again

    // The documents' dispatch follows the rows, and says when it has nothing to print with.
    runtime::ReportRun run;
    run.formName = "FrmRegistration";
    run.formCaption = "Registration";
    messages.clear();
    // Code 9 has no row in PRINTSETTINGS, since only codes 1, 2 and 5 were saved.
    run.printCode = 9;
    runtime::Print_Document(false, run, std::nullopt);
    EXPECT_EQ(messages.texts(), QStringList{runtime::NoPrintSettings});
    messages.clear();
    run.printCode = 2;
    runtime::Print_Document(false, run, std::nullopt);
    EXPECT_EQ(messages.texts(), QStringList{"File  Not found"});
    messages.clear();
    // Code 5 prints by a text format, but no text request is passed, so there is no document to
    // fill the format with.
    run.printCode = 5;
    runtime::Print_Document(false, run, std::nullopt);
    EXPECT_EQ(messages.texts(), QStringList{runtime::NoTextPrintFormat});
    messages.clear();
    // The settings row still points at format 7 after the format is gone. A text request is passed
    // this time, so the missing format is what gets reported.
    db().exec("DELETE FROM PRINTINGPREFORMAT");
    runtime::TextPrintRequest text;
    text.documentNo = "1";
    text.documentKind = "OP BILLING";
    runtime::Print_Document(false, run, text);
    EXPECT_EQ(messages.texts(), QStringList{runtime::NoPrintFormat});
}

// Print type 1 through the form: the bill goes to the text printer in port mode with a
// dot-matrix printer type, and Preview shows it without printing.
TEST_F(PrintFormatsTest, ATextFormatChosenHereIsWhatTheBillPrintsWith) {
    // Catches the print job, which ends up in the file "job" in this directory. It must exist
    // before anything is printed and last until the job has been read.
    const tervian::testing::LpStandIn lpDir;
    tervian::testing::LpStandIn::nameTextPrinter(database().programFolder(), "TESTQ");
    db().exec("CREATE TABLE Test_Bill (Billno VARCHAR(20), Sno INTEGER, ChargesDesc VARCHAR(60))");
    db().exec("INSERT INTO Test_Bill VALUES ('12', 1, 'X-RAY')");
    // Registers the bill's data under the name that OP Billing asks for. The bill number goes in
    // as the bound @Billno, so document 12 finds its one row.
    report::NamedQueries::add({"SP_RptOP_Billingdetail", {"@Billno"},
                               "SELECT Billno, Sno, ChargesDesc FROM Test_Bill WHERE Billno = ? ORDER BY Sno"});
    db().exec("INSERT INTO PRINTINGPREFORMAT (FormatNo, FormatID, FormatName, PHeaderText, PBodyText, PFooterText, "
              "PBodyLines, FontName, FontSize, FormatCode) VALUES (3, 'B', 'Bill', '{BILL,4,L}<BR>', "
              "'[Charges Desc,5,L]<BR>', '', 1, 'Small Size', 1, 1)");
    ScriptedMessages messages;
    {
        frmPrintSettings form;
        FormDriver d(form);
        pick(d, 5);
        choose(d.find<QComboBox>("cmbPrintType"), "PrePrint Format");
        choose(d.find<QComboBox>("cmbPrinterType"), "DotMatrix");
        d.click("cmdEdit");
        // F10 does the work of the update button, as the single message checked at the end shows.
        // The form is closed after it, so the printing can only follow what was stored.
        d.press(Qt::Key_F10);
    }
    runtime::ReportRun run;
    run.formName = "frmOPBilling";
    run.formCaption = "OP Billing";
    run.printCode = 5;
    runtime::TextPrintRequest text;
    text.documentNo = "12";
    text.documentKind = "OP BILLING";
    runtime::Print_Document(true, run, text);
    QFile job(lpDir.filePath("job"));
    ASSERT_TRUE(job.open(QIODevice::ReadOnly));
    const QByteArray printed = job.readAll();
    // The lines are looked for within the job and not compared with the whole of it, so other
    // bytes sent along do not matter.
    EXPECT_TRUE(printed.contains("BILL\r\n")) << printed.toStdString();
    EXPECT_TRUE(printed.contains("X-RAY\r\n")) << printed.toStdString();
    // SetUp turned port mode off, so the printing itself has turned it on.
    EXPECT_TRUE(textprint::PortMode());

    // The printed job is removed so that its absence below proves that the preview sent nothing.
    // Port mode is put back for the same run, as the preview is compared as a plain page.
    QFile::remove(lpDir.filePath("job"));
    textprint::PortMode() = false;
    runtime::Print_Document(false, run, text);
    QFile preview(textprint::previewFilePath());
    ASSERT_TRUE(preview.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(preview.readAll()), "BILL\r\nX-RAY\r\n");
    EXPECT_FALSE(QFile::exists(lpDir.filePath("job")));
    EXPECT_EQ(messages.texts(), QStringList{"Setting Informations Updated Successfully"});
    // A preview window is a top-level widget that would outlive the test. The loop runs over a
    // list returned by value, so deleting a window does not disturb it.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<textprint::frmTextPreview*>(w))
            delete w;
}

}  // namespace

// A design whose documents another program keeps (its data's query is registered there):
// Preview and Print with a document number used to end with nothing told and an error row
// "The report source ... is not known". Both are told in words now, before anything is made.
TEST_F(PrintFormatsTest, ADocumentThisProgramCannotReadIsToldBeforeAnythingIsMade) {
    // Registered queries stay for the whole program run and another test adds this one, so it is
    // taken out here whatever ran before.
    report::NamedQueries::remove("SP_RptOP_Billingdetail");
    ScriptedMessages messages;
    frmPreFormat form;
    FormDriver d(form);
    EXPECT_EQ(d.find<QComboBox>("cmbFormatType").currentText(), "OP Billing");
    d.find<QLineEdit>("txtFormatID").setText("OPB9");
    d.find<QLineEdit>("txtFormatName").setText("Cash bill");
    d.find<QPlainTextEdit>("txtPageHeader").setPlainText("{BILL,4,L}<BR>");
    d.find<QPlainTextEdit>("txtPageBody").setPlainText("[Charges Desc,9,L]<BR>");
    // Saving checks the captions against the kind and reads no document, so it works without the
    // query.
    d.click("cmdSave");
    ASSERT_EQ(messages.texts(), QStringList{" Information Saved Successfully "});
    const QString told = "A document of \"OP Billing\" cannot be previewed or printed in this program: its data (the "
                         "report source \"SP_RptOP_Billingdetail\") is read by the program that keeps such documents. "
                         "Preview or print it there; here the design's own page can be previewed without a document "
                         "number. Nothing was printed.";
    d.find<QLineEdit>("txtInvoiceNo").setText("12");
    for (const char* button : {"cmdPreview", "btnPrint"}) {
        messages.clear();
        // Clearing the file for each button makes its absence afterwards proof that the refusal
        // came before any page was written.
        QFile::remove(textprint::previewFilePath());
        d.click(button);
        EXPECT_EQ(messages.texts(), QStringList{told}) << button;
        EXPECT_FALSE(QFile::exists(textprint::previewFilePath())) << button;
    }
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM ERRENTRY").toInt(), 0);
    // The design's own page still previews.
    messages.clear();
    // Without a document number the page is filled with placeholders, so the missing query is not
    // needed and nothing is told.
    d.find<QLineEdit>("txtInvoiceNo").clear();
    d.click("cmdPreview");
    EXPECT_TRUE(QFile::exists(textprint::previewFilePath()));
    EXPECT_EQ(messages.texts(), QStringList());
}
