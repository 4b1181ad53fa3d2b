// The template mark-up laid out to exact text and bytes: fitting, fields, tags, control
// codes, blank rows and the sample page of a format being designed.
#include "kit/textprint/Markup.h"
#include "kit/textprint/PrintJobState.h"
#include "runtime/Errors.h"
#include "testing/ScriptedMessages.h"
#include "testing/TestDatabase.h"
#include "testing/TestMain.h"

#include <QHash>
#include <gtest/gtest.h>

using namespace tervian;
using namespace tervian::textprint;
using tervian::testing::ScriptedMessages;
using ui::Messages;

namespace {

// Lays a section out with the given captions' values; the lines it prints, each as
// the exact text (control codes included).
struct Laid {
    // lines, bold and sizes grow together in the sink's line callback, so one index reads the
    // text, weight and size of the same printed line.
    QStringList lines;
    QList<bool> bold;
    QList<int> sizes;
    // Counts the calls of closeOutput, which some mark-up errors make and others don't.
    int closed = 0;
};

// The sink's callbacks fill the result while layoutSection runs. A caption missing from values
// reads as an empty text, so its field prints as blanks. Every totals field gets the same totals
// text, whatever its expression: "$[0]+[1],10,R$" prints 1075.5 behind four blanks.
Laid lay(const QString& t, SectionMode mode, const QHash<QString, QString>& values = {}, qint16 fontSize = 10,
         const QString& totals = QStringLiteral("1075.5")) {
    Laid laid;
    SectionSink sink;
    sink.dataField = [&](const QString& caption) { return values.value(caption); };
    sink.totalsField = [&](const QString&) { return totals; };
    sink.line = [&](const QString& line, bool bold, int size) {
        laid.lines << line;
        laid.bold << bold;
        laid.sizes << size;
    };
    sink.closeOutput = [&] { ++laid.closed; };
    layoutSection(t, mode, fontSize, sink);
    return laid;
}

// Kept apart from the letters that follow it, because a hex escape takes in every hex digit after
// it: "\x1BE" would be one escape, not Esc and "E".
const QString Esc = QStringLiteral("\x1B");

class MarkupTest : public tervian::testing::DatabaseTest {};

// A centred value is exactly as wide as its field: an odd slack used to give one blank
// too many or too few, and the columns after it moved.
TEST_F(MarkupTest, FitsValuesToTheirWidths) {
    // Codes 0, 1 and 2 align left, centre and right, and any of them keeps the first characters of
    // a value that is too long. Centring puts the smaller half of an odd slack in front: "AB" in 7
    // leaves 5 blanks, 2 before and 3 after. The unknown code 7 gives an empty text, not blanks.
    struct Case {
        const char* value;
        int width;
        int code;
        const char* fitted;
    } cases[] = {
        {"RAMACHANDRAN", 5, 0, "RAMAC"}, {"RAMACHANDRAN", 5, 2, "RAMAC"}, {"RAM", 5, 0, "RAM  "},
        {"RAM", 5, 2, "  RAM"},          {"", 4, 0, "    "},              {"AB", 5, 1, " AB  "},
        {"AB", 3, 1, "AB "},             {"AB", 6, 1, "  AB  "},          {"AB", 5, 7, ""},
        {"AB", 7, 1, "  AB   "},         {"", 3, 1, "   "},
        {"CASH BILL", 30, 1, "          CASH BILL           "},
        {"CASH BILL", 40, 1, "               CASH BILL                "},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Arange(c.value, qint16(c.width), c.code), QString(c.fitted)) << c.value << " " << c.width << " " << c.code;

    // A negative width gives an empty text and writes an error row. The count of exactly 1 also
    // covers the table above: none of its cases, code 7 included, may log anything under this
    // name.
    EXPECT_EQ(Arange("AB", -1, 0), QString());
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM ERRENTRY WHERE FormName = 'modPreFormat' AND ModuleName = 'Arange'").toInt(), 1);
}

TEST_F(MarkupTest, ReadsFieldsWidthsAndSuffixes) {
    // The caption ends at the first comma, so a field without one has no caption here.
    EXPECT_EQ(Get_Field(0, "[Bill No,10,L]"), QString("Bill No"));
    EXPECT_EQ(Get_Field(0, "[Bill No]"), QString());
    EXPECT_EQ(Get_Field(0, "   "), QString());

    // Blanks inside a number are skipped, reading stops at the first character that cannot belong
    // to it, and a text without a number is 0. A half goes to the even neighbour: 10.5 gives 10,
    // but 11.5 gives 12.
    struct Width {
        const char* text;
        int width;
    } widths[] = {{"10", 10}, {" 1 2", 12}, {"10.5", 10}, {"11.5", 12}, {"abc", 0}, {"8x", 8}, {"", 0}, {"-3", -3}};
    for (const Width& w : widths)
        EXPECT_EQ(readWidth(w.text), w.width) << w.text;
    // 40000 is above 32767, the largest qint16, the type this test hands to Arange as a width; it
    // has to throw, not wrap to a negative number.
    EXPECT_THROW(readWidth("40000"), runtime::AppError);

    // The rows run in this order on purpose for the size: ",N]" after ",B,12]" must set it back to
    // 0, not leave the 12 standing.
    struct Suffix {
        const char* text;
        const char* answer;
        int size;
    } suffixes[] = {{",B,12]", "B", 12}, {",N]", "N", 0}, {"]", "False", 0}, {",X,B,3}", "B", 3}, {",B]", "B", 0},
                    {",b,4]", "B", 4}};
    // Get_FontBold answers only the weight and leaves the size in the shared job state, so the
    // size has to be read before the next call replaces it.
    for (const Suffix& s : suffixes) {
        EXPECT_EQ(Get_FontBold(s.text, 0), QString(s.answer)) << s.text;
        EXPECT_EQ(printJobState().FieldSizeCode, s.size) << s.text;
    }
}

TEST_F(MarkupTest, LaysOutTheWorkedBill) {
    const QHash<QString, QString> header{{"Bill No", "125"}, {"Bill Date", "18/12/2026"}};
    EXPECT_EQ(lay("<PH>{CASH BILL,30,C}<BR>{Bill No : ,10,L}[Bill No,8,L]{Date : ,7,R}[Bill Date,10,R]<BR></PH>",
                  SectionMode::Preview, header)
                  .lines,
              QStringList({"          CASH BILL           ", "Bill No : 125     Date : 18/12/2026"}));
    const QString body = "[Sno,3,R]{ ,1,L}[Charges Desc,16,L][Charges Amt,8,R]<BR>";
    EXPECT_EQ(lay(body, SectionMode::Preview, {{"Sno", "1"}, {"Charges Desc", "CONSULTATION"}, {"Charges Amt", "150"}}).lines,
              QStringList({"  1 CONSULTATION         150"}));
    // The description is cut to its 16 characters, "X-RAY CHEST PA V", so the amount stays in the
    // column it had in the line before.
    EXPECT_EQ(lay(body, SectionMode::Preview, {{"Sno", "2"}, {"Charges Desc", "X-RAY CHEST PA VIEW"}, {"Charges Amt", "350"}})
                  .lines,
              QStringList({"  2 X-RAY CHEST PA V     350"}));
    // The page line has no <BR> of its own: a remainder that isn't blank is still printed when the
    // section ends.
    EXPECT_EQ(lay("[Net Amount,28,R]<BR>{Page ,5,L}[PAGE NO,2,L]{of ,3,L}[TOTAL PAGE COUNT,2,L]", SectionMode::Preview,
                  {{"Net Amount", "500"}, {"PAGE NO", "1"}, {"TOTAL PAGE COUNT", "1"}})
                  .lines,
              QStringList({"                         500", "Page 1 of 1 "}));
}

// Each case pins one reading that stored templates may depend on. The slices show how the LINE
// number picks its part: with width 10, LINE03 starts at the 21st character of the 25-letter
// value, and its 5 letters stand at the left although the field asks for R.
TEST_F(MarkupTest, ReadsTheCornersOfTheLanguage) {
    struct Case {
        const char* name;
        const char* text;
        QStringList lines;
    } cases[] = {
        {"plain text is ignored", "Bill No : [Bill No,10,L]<BR>", {"125       "}},
        {"two line ends", "[Bill No,3,L]<BR><BR>", {"125", ""}},
        {"a blank remainder prints nothing", "[Bill No,3,L]<BR>{ ,4,L}", {"125"}},
        {"tags in any case, closing tags ignored", "<ph>[Bill No,3,L]<br></ph></XYZ>", {"125"}},
        {"a field swallows the next without its commas", "[Net Amount]{Total,10,R}", {}},
        {"a field after an unclosed <", "<[Bill No,5,R]", {"  125"}},
        {"no second comma adds nothing", "[Bill No,5", {}},
        {"a width of 0", "[Bill No,0,L]{|,1,L}", {"|"}},
        {"totals field", "$[0]+[1],10,R$<BR>", {"    1075.5"}},
        {"totals field without placeholder adds nothing", "{A,1,L}$100,10,R${B,1,L}", {"AB"}},
        // The closing "$" used to open a second totals field that swallowed what followed.
        {"the closing $ does not swallow the next field", "$[0],8,R$[Bill No,4,L]<BR>[Bill No,3,L]",
         {"  1075.5125 ", "125"}},
        {"slices of a long value", "[ITEM NOTES LINE01,10,R]<BR>[ITEM NOTES LINE02,10,R]<BR>[ITEM NOTES LINE03,10,R]<BR>",
         {"ABCDEFGHIJ", "KLMNOPQRST", "UVWXY     "}},
    };
    const QHash<QString, QString> values{{"Bill No", "125"}, {"ITEM NOTES LINE01", "ABCDEFGHIJKLMNOPQRSTUVWXY"},
                                         {"ITEM NOTES LINE02", "ABCDEFGHIJKLMNOPQRSTUVWXY"},
                                         {"ITEM NOTES LINE03", "ABCDEFGHIJKLMNOPQRSTUVWXY"}};
    for (const Case& c : cases)
        EXPECT_EQ(lay(c.text, SectionMode::Preview, values).lines, c.lines) << c.name;

    // A value of 9 characters has nothing left for the second or third slice of 10. Both still
    // print as 10 blanks, because each line is ended by <BR>; only a blank remainder without one
    // is dropped.
    const QHash<QString, QString> shortNotes{{"ITEM NOTES LINE02", "ABCDEFGHI"}, {"ITEM NOTES LINE03", "ABCDEFGHI"}};
    EXPECT_EQ(lay("[ITEM NOTES LINE02,10,R]<BR>[ITEM NOTES LINE03,10,L]<BR>", SectionMode::Preview, shortNotes).lines,
              QStringList({"          ", "          "}));
}

TEST_F(MarkupTest, SendsControlCodesInFrontOfFieldsOnThePort) {
    // Only the first field of a line brings Esc and "@". The second field has no suffix, so it
    // gets a single \x12 and no bold code.
    EXPECT_EQ(lay("{TOTAL,8,L,B,3}[Net Amount,10,R]<BR>", SectionMode::Port, {{"Net Amount", "500"}}).lines,
              QStringList({Esc + "@" + Esc + "E\x12\x12TOTAL   \x12       500"}));
    // The new line starts with Esc and "@" again, and the B,2 of the first line does not carry
    // over. The literal is split before "1" because "\x121" would be read as one escape.
    EXPECT_EQ(lay("[Bill No,8,L,B,2]<BR>[Bill Date,10,L]<BR>", SectionMode::Port, {{"Bill No", "7"}, {"Bill Date", "1"}}).lines,
              QStringList({Esc + "@" + Esc + "E" + Esc + "M7       ", Esc + "@\x12\x12" + "1         "}));
    // Font size 0 is the section's 10: the row "any other".
    EXPECT_EQ(lay("[Bill No,3,L]", SectionMode::Port, {{"Bill No", ""}}, 10).lines, QStringList({Esc + "@\x12\x12   "}));

    // The codes stand in a fixed order: Esc "@" for the first field, Esc "E" for bold, \x12 for a
    // first field of any size but 2, then the size's own code. So size 1, bold and first, gives
    // Esc "@", Esc "E", \x12, \x0F, and the same size later in the line, not bold, just \x0F.
    struct Codes {
        int size;
        bool bold, first;
        QString codes;
    } table[] = {
        {1, false, true, Esc + "@\x12\x0F"}, {1, true, true, Esc + "@" + Esc + "E\x12\x0F"}, {1, false, false, "\x0F"},
        {1, true, false, Esc + "E\x0F"},     {2, false, true, Esc + "@" + Esc + "M"},        {2, true, false, Esc + "E" + Esc + "M"},
        {3, false, true, Esc + "@\x12\x12"}, {3, true, false, Esc + "E\x12"},                {4, false, true, Esc + "@\x12\x0E"},
        {4, false, false, "\x0E"},           {10, true, true, Esc + "@" + Esc + "E\x12\x12"}, {0, false, false, "\x12"},
    };
    for (const Codes& c : table)
        EXPECT_EQ(controlCodes(c.size, c.bold, c.first), c.codes) << c.size << c.bold << c.first;
}

TEST_F(MarkupTest, OnThePrinterTheLastFieldDecidesTheLinesFont) {
    // A printed line has one font, so TOTAL's B,14 is lost to the plain Net Amount behind it,
    // which falls back to the section's size 10. The totals field has no suffix and sets no font:
    // the third line keeps bold and 12 from the line before.
    const Laid laid = lay("{TOTAL,8,L,B,14}[Net Amount,10,R]<BR>[Net Amount,10,R,B,12]<BR>$[0],8,R<BR>", SectionMode::Printer,
                          {{"Net Amount", "500"}}, 10);
    EXPECT_EQ(laid.lines, QStringList({"TOTAL          500", "       500", "  1075.5"}));
    EXPECT_EQ(laid.bold, QList<bool>({false, true, true}));
    EXPECT_EQ(laid.sizes, QList<int>({10, 12, 12}));
}

// The wording and the blanks around it differ with the mode, the kind of field and an unclosed "<"
// in front, so the texts are compared exactly. Both preview cases close the output; on the port
// just the totals field behind another field does.
TEST_F(MarkupTest, AMarkupErrorShowsItsMessageAndEndsTheSection) {
    struct Case {
        const char* text;
        SectionMode mode;
        const char* message;
        Messages::Icon icon;
        int closes;
    } cases[] = {
        {"[Bill No,3,L]<BOLD>[Bill No,3,L]", SectionMode::Port, " Error in Codings ", Messages::Icon::None, 0},
        {"[Bill No,3,L][Bill No,10,X]", SectionMode::Port, "Error on Coding", Messages::Icon::Information, 0},
        {"[Bill No,3,L]{Total,10,X}", SectionMode::Printer, "Error in Codings", Messages::Icon::Information, 0},
        {"<[Bill No,10,X]", SectionMode::Port, "Error in Codings", Messages::Icon::Information, 0},
        {"<{Total,10,X}", SectionMode::Port, "Error on Coding", Messages::Icon::Information, 0},
        {"[Bill No,3,L]$[0],10,X", SectionMode::Port, "Error in Codings", Messages::Icon::Information, 1},
        {"$[0],10,X", SectionMode::Printer, "Error in Codings", Messages::Icon::Information, 0},
        {"[Bill No,3,L][Bill No,10,X]", SectionMode::Preview, "Error in Codings", Messages::Icon::Information, 1},
        {"<BOLD>", SectionMode::Preview, " Error in Codings ", Messages::Icon::None, 1},
    };
    for (const Case& c : cases) {
        // Made anew for each case, so that the count of one message below belongs to this case
        // alone.
        ScriptedMessages messages;
        const Laid laid = lay(c.text, c.mode, {{"Bill No", "125"}});
        // The good field in front of the error is dropped too: a line reaches the sink only once
        // it is finished.
        EXPECT_TRUE(laid.lines.isEmpty()) << c.text;
        ASSERT_EQ(messages.shown().size(), 1u) << c.text;
        EXPECT_EQ(messages.last().text, QString(c.message)) << c.text;
        EXPECT_EQ(messages.last().icon, c.icon) << c.text;
        EXPECT_EQ(laid.closed, c.closes) << c.text;
    }
}

// A blank row keeps "|" and turns other captions and data into blanks of their width:
// {Total,8,C}{|,2,R} gives 8 blanks, one more, then "|". A row without any "|" comes back empty.
// The line count is the number of <BR> plus one, in either case of letters, but 0 for a blank
// template.
TEST_F(MarkupTest, BlankRowsKeepTheTablesColumnLines) {
    struct Case {
        const char* text;
        const char* blank;
        int lines;
    } cases[] = {
        {"<PB>{|,1,L}[Sl No,4,R]{|,1,L}[Item Name,20,L]{|,1,L}<BR></PB>", "|    |                    |", 2},
        {"{|,1,L}[Item Name,20,L]{|,1,L}<BR>{|,1,L}[Batch,20,L]{|,1,L}", "|                    |", 2},
        {"[Item Name,20,L][Amount,10,R]<BR>", "", 2},
        {"{|,1,L}$[0]+[1],10,R${|,1,L}", "|          |", 1},
        {"{|,1,L}$100,10,R${|,1,L}", "||", 1},
        {"{Total,8,C}{|,2,R}<br>", "         |", 2},
        {"   ", "", 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(emptyLineOf(c.text), QString(c.blank)) << c.text;
        EXPECT_EQ(brCountOf(c.text), c.lines) << c.text;
    }
    // An unknown alignment gives an empty row and one message, not the part read up to there.
    ScriptedMessages messages;
    EXPECT_EQ(emptyLineOf("<PB>{|,1,L}[Sl No,4,X]<BR>"), QString());
    EXPECT_EQ(messages.texts(), QStringList({"Error in Codings"}));
}

// The designer's sample page: header once, the body for every body line, footer once.
QStringList sample(const QString& header, const QString& body, const QString& footer, int bodyLines,
                   SampleMode mode = SampleMode::Preview) {
    // The same line goes by reference through every pass, so what one pass leaves unfinished
    // begins the next. This helper never writes it itself: a remainder reaches lines only if
    // layoutSample writes it. The first pass that answers false stops the page, marked by
    // "<ended>".
    QStringList lines;
    QString line;
    auto write = [&](const QString& l) { lines << l; };
    if (!layoutSample(header, mode, SampleSection::Header, line, write))
        return lines << "<ended>";
    for (int i = 0; i < bodyLines; ++i)
        if (!layoutSample(body, mode, SampleSection::Body, line, write))
            return lines << "<ended>";
    if (!layoutSample(footer, mode, SampleSection::Footer, line, write))
        return lines << "<ended>";
    return lines;
}

TEST_F(MarkupTest, TheSamplePageShowsEveryDataFieldAsXs) {
    // Literals print as they are and data fields as X over their whole width, so 10 + 6 gives 16
    // without a gap.
    EXPECT_EQ(sample("{CASH BILL,12,C}<BR>", "[Item,10,L][Amount,6,R]<BR>", "{Total,10,L}[Net Amount,6,R]<BR>", 3),
              QStringList({" CASH BILL  ", "XXXXXXXXXXXXXXXX", "XXXXXXXXXXXXXXXX", "XXXXXXXXXXXXXXXX", "Total     XXXXXX"}));
    EXPECT_EQ(sample("[Bill No,10,C][Bill No,10,R][Bill No,0,L]", "", "", 1), QStringList({"XXXXXXXXXXXXXXXXXXXX"}));
    // A totals field without a placeholder adds nothing here either, yet its <BR> still prints an
    // empty line.
    EXPECT_EQ(sample("$[0]+[1],10,R$<BR>$100,10,R$<BR>", "", "", 1), QStringList({"XXXXXXXXXX", ""}));
    EXPECT_EQ(sample("[ITEM NOTES LINE02,20,L]<[Item,5,L]><PF></PH>", "", "", 1), QStringList({"XXXXXXXXXXXXXXXXXXXXXXXXX"}));
    // A blank remainder carries into the next pass and the footer.
    EXPECT_EQ(sample("", "[Item,10,L]<BR>{ ,5,L}", "{T,1,L}", 2),
              QStringList({"XXXXXXXXXX", "     XXXXXXXXXX", "     T"}));
    // The test print reads on past a tag it does not know.
    EXPECT_EQ(sample("{A,1,L}<BR>", "<BOLD><BR>[Item,5,L]<BR>", "", 1, SampleMode::TestPrint),
              QStringList({"A", "XXXXX"}));
}

// In the preview the message names the section at fault, and texts that look alike differ in their
// blanks; the test print has the one common text for the footer case. The last case shows that a
// negative width is an error on the sample page.
TEST_F(MarkupTest, SampleMessagesNameTheTemplate) {
    struct Case {
        const char* header;
        const char* body;
        const char* footer;
        SampleMode mode;
        const char* message;
    } cases[] = {
        {"<BOLD>", "", "", SampleMode::Preview, " Error in Header Codings,[ ]  "},
        {"", "<BOLD>", "", SampleMode::Preview, " Error in Page Body Codings [ ] "},
        {"", "", "<BOLD>", SampleMode::Preview, " Error in Page Footer Codings [ ] "},
        {"", "", "[Net,10,X]", SampleMode::Preview, " Error in Page Footer Codings [ ]"},
        {"{T,1,X}", "", "", SampleMode::Preview, " Error in Header Codings { }"},
        {"<{T,1,X}", "", "", SampleMode::Preview, " Error in Header Codings { } "},
        {"", "<{T,1,X}", "", SampleMode::Preview, " Error in Page Body Codings { }  "},
        {"", "", "[Net,10,X]", SampleMode::TestPrint, "Error in Codings"},
        {"[Net,-4,L]", "", "", SampleMode::Preview, " Error in Header Codings [ ]"},
    };
    for (const Case& c : cases) {
        // Must exist before sample runs, as it collects the messages that run shows.
        ScriptedMessages messages;
        EXPECT_EQ(sample(c.header, c.body, c.footer, 1, c.mode).last(), QString("<ended>")) << c.message;
        EXPECT_EQ(messages.texts(), QStringList({c.message}));
    }
}

// The amount mark: a field opts in to two decimals; the same field without it prints
// the value exactly as the data gives it, as stored formats rely on.
TEST_F(MarkupTest, AnAmountFieldPrintsTwoDecimalsAndAnUnmarkedOneAsBefore) {
    // Rounding takes a half away from zero: 0.005 gives 0.01 and -0.005 gives -0.01. A value that
    // rounds to nothing loses its sign, so -0.004 is 0.00. What doesn't read as a plain number,
    // such as "1,500", a date or an empty text, passes unchanged.
    struct Value {
        const char* value;
        const char* amount;
    } values[] = {
        {"150", "150.00"},       {"2.5", "2.50"},     {"-2.5", "-2.50"},     {"0", "0.00"},
        {"-0.004", "0.00"},      {"0.005", "0.01"},   {"-0.005", "-0.01"},   {"1075.125", "1075.13"},
        {"123456789012.75", "123456789012.75"},       {"99999999999999.99", "99999999999999.99"},
        {"", ""},                {"CASH", "CASH"},    {"09/03/2026", "09/03/2026"}, {"1,500", "1,500"},
    };
    for (const Value& v : values) {
        EXPECT_EQ(amountText(v.value), QString(v.amount)) << v.value;
        const QHash<QString, QString> data{{"Net Amount", v.value}};
        // One template prints the value unmarked and marked, so the two lines differ by the mark
        // alone. For 2.5 they end in "2.5" and "2.50", both right-aligned in 20.
        EXPECT_EQ(lay("[Net Amount,20,R]<BR>[#Net Amount,20,R]<BR>", SectionMode::Preview, data).lines,
                  QStringList({Arange(v.value, 20, 2), Arange(v.amount, 20, 2)}))
            << v.value;
    }

    // Starts as true so that the first call has to set it to false; a captionOf that left it alone
    // would fail.
    bool amount = true;
    EXPECT_EQ(captionOf("Net Amount", &amount), QString("Net Amount"));
    EXPECT_FALSE(amount);
    EXPECT_EQ(captionOf("#Net Amount", &amount), QString("Net Amount"));
    EXPECT_TRUE(amount);
    // Only the first "#" is the mark; the caption is then looked up as written.
    EXPECT_EQ(captionOf("##Net Amount"), QString("#Net Amount"));

    // The suffix, the port's codes, the printer's font and the slices read as in any field.
    const QHash<QString, QString> data{{"Net Amount", "500"}};
    // The width holds for the text with its decimals: "500.00" takes 6 of the 10, leaving 4 blanks
    // in front.
    EXPECT_EQ(lay("[#Net Amount,10,R,B,3]<BR>", SectionMode::Port, data).lines,
              QStringList({Esc + "@" + Esc + "E\x12\x12" + "    500.00"}));
    // Alignment and weight are read in small letters too.
    const Laid printer = lay("[#Net Amount,8,l,b,12]<BR>", SectionMode::Printer, data);
    EXPECT_EQ(printer.lines, QStringList({"500.00  "}));
    EXPECT_EQ(printer.bold, QList<bool>({true}));
    EXPECT_EQ(printer.sizes, QList<int>({12}));
    {
        ScriptedMessages messages;
        // The same text as for an unmarked field with a wrong alignment on the port.
        EXPECT_TRUE(lay("[#Net Amount,10,X]", SectionMode::Port, data).lines.isEmpty());
        EXPECT_EQ(messages.texts(), QStringList({"Error on Coding"}));
    }

    // The blank row and the designer's sample page take a marked field as they take any.
    EXPECT_EQ(emptyLineOf("{|,1,L}[#Net Amount,10,R]{|,1,L}<BR>"), QString("|          |"));
    // The "#" takes no column: 6 + 4 gives 10 X.
    EXPECT_EQ(sample("", "[#Amount,6,R][Amount,4,R]<BR>", "", 2), QStringList({"XXXXXXXXXX", "XXXXXXXXXX"}));
}

}  // namespace
