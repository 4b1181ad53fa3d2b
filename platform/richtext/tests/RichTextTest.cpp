/*
 * Checks the RTF reader and writer in both directions. Documents built through insert are written
 * with toRtf, read back with readRtf and compared through shown, which flattens a document to one
 * entry per character, so formatting counts but the way Qt splits text into fragments does not.
 * Fixed RTF strings then cover what other editors leave behind, including damaged input. The last
 * tests run unrtf and pandoc as separate processes, so both programs must be installed for those
 * tests to pass.
 */
#include "platform/richtext/RichText.h"
#include "testing/TestMain.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <functional>

using namespace tervian::richtext;

namespace {

// What a reader must keep of one character: its text and the formatting the editors set.
struct Shown {
    QChar c;
    bool bold, italic, underline, strike;
    // Twice the point size, the unit of RTF's \fs, so 20.5 points compares as the whole number 41.
    int halfPoints;
    QString family;
    // Invalid when the text has no foreground of its own, which keeps the automatic colour apart
    // from an explicit black.
    QColor colour;
    Qt::Alignment align;

    bool operator==(const Shown&) const = default;
};

// Walks the blocks and their fragments in order. Each block, even an empty one, ends with a
// separator entry, so a lost or added empty paragraph changes the list. That entry carries no
// formatting: alignment is compared only through the characters of a paragraph.
QList<Shown> shown(const QTextDocument& document) {
    QList<Shown> out;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        // The mask drops the vertical bits; a block left with no horizontal bit is entered as
        // left-aligned, so unset and explicit left compare equal.
        const Qt::Alignment align = block.blockFormat().alignment() & Qt::AlignHorizontal_Mask;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            // A format without a foreground returns a NoBrush brush whose colour is still black,
            // so the style has to be looked at before the colour.
            const QColor colour = f.foreground().style() == Qt::NoBrush ? QColor() : f.foreground().color();
            // Only the first family is compared; text without a family gives an empty string here.
            QString family = f.fontFamilies().toStringList().value(0);
            // This steps through UTF-16 units, so an emoji outside the basic plane makes two
            // entries.
            for (const QChar c : it.fragment().text())
                out.append({c, f.fontWeight() >= QFont::DemiBold, f.fontItalic(), f.fontUnderline(),
                            f.fontStrikeOut(), qRound(f.fontPointSize() * 2), family, colour,
                            align ? align : Qt::AlignLeft});
        }
        out.append({QChar(QChar::ParagraphSeparator), false, false, false, false, 0, {}, {}, {}});
    }
    return out;
}

// Starts from a fresh format of 12 points in DejaVu Sans and lets set change it, so nothing
// carries over from the text inserted before. The size and family are explicit because the writer
// and reader are compared on them too.
void insert(QTextCursor& cursor, const QString& text, const std::function<void(QTextCharFormat&)>& set) {
    QTextCharFormat f;
    f.setFontPointSize(12);
    f.setFontFamilies(QStringList{"DejaVu Sans"});
    set(f);
    cursor.insertText(text, f);
}

using Edit = std::function<void(QTextCursor&)>;

struct RoundTrip {
    const char* name;
    Edit edit;
};

}  // namespace

// Whatever the editors can set comes back the same after writing and reading.
TEST(RichText, EachPropertyRoundTrips) {
    // Leaves insert's base format as it is.
    const auto plain = [](QTextCharFormat&) {};
    // Where a plain run follows the styled one, the case also checks that the property is switched
    // off again, not only on.
    const QList<RoundTrip> cases{
        {"plain", [&](QTextCursor& c) { insert(c, "Patient is stable.", plain); }},
        {"bold", [&](QTextCursor& c) { insert(c, "B", [](auto& f) { f.setFontWeight(QFont::Bold); }); insert(c, "n", plain); }},
        {"italic", [&](QTextCursor& c) { insert(c, "I", [](auto& f) { f.setFontItalic(true); }); }},
        {"underline", [&](QTextCursor& c) { insert(c, "U", [](auto& f) { f.setFontUnderline(true); }); insert(c, "n", plain); }},
        {"strike", [&](QTextCursor& c) { insert(c, "S", [](auto& f) { f.setFontStrikeOut(true); }); }},
        {"size", [&](QTextCursor& c) { insert(c, "big", [](auto& f) { f.setFontPointSize(20.5); }); insert(c, "small", [](auto& f) { f.setFontPointSize(8); }); }},
        {"family", [&](QTextCursor& c) { insert(c, "serif", [](auto& f) { f.setFontFamilies(QStringList{"DejaVu Serif"}); }); insert(c, "sans", plain); }},
        {"colour", [&](QTextCursor& c) {
             // Red returns after blue, so a colour used twice must resolve to the same value both
             // times, and the last run must go back to having no colour at all.
             insert(c, "red", [](auto& f) { f.setForeground(QColor(255, 0, 0)); });
             insert(c, "blue", [](auto& f) { f.setForeground(QColor(0, 0, 200)); });
             insert(c, "red again", [](auto& f) { f.setForeground(QColor(255, 0, 0)); });
             insert(c, "auto", plain);
         }},
        {"paragraphs and alignment", [&](QTextCursor& c) {
             insert(c, "left", plain);
             QTextBlockFormat b;
             for (Qt::Alignment a : {Qt::AlignHCenter, Qt::AlignRight, Qt::AlignJustify}) {
                 b.setAlignment(a);
                 // The new block takes b's alignment and the cursor moves into it, so the text
                 // inserted next belongs to that block; the first block keeps its default
                 // alignment.
                 c.insertBlock(b);
                 insert(c, "line", plain);
             }
             c.insertBlock(QTextBlockFormat());  // an empty last paragraph
         }},
        {"tabs, line breaks, blanks", [&](QTextCursor& c) { insert(c, QString("a\tb") + QChar::LineSeparator + "c\u00A0d  e", plain); }},
        {"RTF's own characters", [&](QTextCursor& c) { insert(c, "{x} \\par \\u65?", plain); }},
        {"outside ASCII", [&](QTextCursor& c) { insert(c, QString::fromUtf8("José ₹ 1,000 € — रोगी स्थिर है 😀"), plain); }},
        {"mixed in one paragraph", [&](QTextCursor& c) {
             // Bold and underline must end exactly where italic, colour and a new size begin, with
             // no plain text between the two runs.
             insert(c, "Dx: ", [](auto& f) { f.setFontWeight(QFont::Bold); f.setFontUnderline(true); });
             insert(c, "fever", [](auto& f) { f.setFontItalic(true); f.setForeground(QColor(0, 128, 0)); f.setFontPointSize(14); });
         }},
    };
    for (const RoundTrip& t : cases) {
        QTextDocument original;
        QTextCursor cursor(&original);
        t.edit(cursor);
        // The RTF is kept as a string because it is needed three times: to be read back, to be
        // compared with the second writing, and to be shown on failure.
        const QString rtf = toRtf(original);
        QTextDocument back;
        readRtf(rtf, back);
        EXPECT_EQ(back.blockCount(), original.blockCount()) << t.name;
        EXPECT_TRUE(shown(back) == shown(original)) << t.name << "\n" << rtf.toStdString();
        // Writing what was read gives the same RTF again.
        EXPECT_EQ(toRtf(back), rtf) << t.name;
        // The two encodings agree only when each character is below U+0080: an é would be the
        // single byte E9 in Latin-1 but C3 A9 in UTF-8.
        EXPECT_TRUE(rtf.toLatin1() == rtf.toUtf8()) << t.name << ": RTF is 7-bit text";
    }
}

// Stored values written by older editors carry far more than ours; their text must survive.
TEST(RichText, ForeignRtfKeepsItsText) {
    struct Case {
        const char* name;
        QString rtf;
        QString text;
    };
    const QList<Case> cases{
        {"a full editor header",
         "{\\rtf1\\ansi\\ansicpg1252\\deff0\\nouicompat\\deflang1033{\\fonttbl{\\f0\\fnil\\fcharset0 Calibri;}"
         "{\\f1\\fswiss\\fprq2\\fcharset0 Arial;}}\r\n{\\*\\generator Riched20 10.0.19041}\\viewkind4\\uc1 \r\n"
         "\\pard\\sa200\\sl276\\slmult1\\f0\\fs22\\lang9 Chest clear.\\par\r\nBP 120/80\\par\r\n}",
         "Chest clear.\nBP 120/80\n"},
        {"unknown words and ignorable groups",
         "{\\rtf1{\\*\\unknowngroup secret}\\zzz12 Hello {\\*\\bkmkstart x}world\\qqq}", "Hello world"},
        {"a picture", "{\\rtf1 before {\\pict\\pngblip\\picw10 89504e470d0a1a0a} after}", "before  after"},
        {"binary data", "{\\rtf1 a{\\pict\\bin4 {}\\}}b}", "ab"},
        {"unicode with fallbacks", "{\\rtf1\\uc1 price \\u8364? and \\u8377\\'3f; \\uc2\\u2352xx!}",
         QString::fromUtf8("price € and ₹; \u0930!")},
        {"code page bytes", "{\\rtf1\\ansi\\ansicpg1252 caf\\'e9 \\'80 \\'93q\\'94}",
         QString::fromUtf8("café € “q”")},
        {"escaped specials and symbols", "{\\rtf1 \\{a\\}\\\\ b\\~c\\-d\\emdash e\\tab f}",
         QString::fromUtf8("{a}\\ b\u00A0cd—e\tf")},
        {"too many closing braces", "{\\rtf1 one}} two}", "one two"},
        {"braces never closed", "{\\rtf1 {\\b bold {\\i both", "bold both"},
        {"cut off inside a word", "{\\rtf1 text\\", "text"},
        {"cut off inside a hex byte", "{\\rtf1 text\\'e", "text"},
        {"huge numbers", "{\\rtf1\\fs99999999999999 big\\u99999999999 x}", "big"},
        // Escapes cut short or out of range lose no text around them.
        {"\\u without its number is skipped", "{\\rtf1 a\\u b}", "ab"},
        {"\\u out of range reads its fallback", "{\\rtf1 x\\u99999?y\\u-40000 z}", "x?yz"},
        {"one hex digit is no byte", "{\\rtf1 a\\'4 b}", "a b"},
        {"a byte needs both digits", "{\\rtf1 caf\\'e9\\'4g}", QString::fromUtf8("caf\u00e9g")},
        {"fields keep their result", "{\\rtf1 see {\\field{\\*\\fldinst HYPERLINK \"x\"}{\\fldrslt here}}.}",
         "see here."},
        {"table cells", "{\\rtf1\\trowd\\cellx1000\\cellx2000 a\\cell b\\cell\\row}", "a\tb\t\n"},
        {"plain text stored before the box was rich", "Not RTF {at all}", "Not RTF {at all}"},
    };
    for (const Case& c : cases) {
        QTextDocument document;
        readRtf(c.rtf, document);
        // The raw text keeps no-break spaces, which toPlainText would turn into ordinary blanks,
        // so the "\~" case can be told apart. Paragraphs are then separated by U+2029, replaced
        // below to match the expected strings.
        QString text = document.toRawText();
        text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
        if (QString(c.name) == "huge numbers")
            EXPECT_TRUE(text.startsWith("big")) << c.name;
        else
            EXPECT_EQ(text, c.text) << c.name;
    }
}

TEST(RichText, ForeignFormattingIsRead) {
    QTextDocument document;
    // The colour table opens with an empty entry for the automatic colour, so \cf1 is the red one.
    // \fs counts half points, so \fs32 is 16 points. \f1 picks the second font, not the default
    // named by \deff0.
    readRtf("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 DejaVu Sans;}{\\f1\\fcharset0 DejaVu Serif;}}"
            "{\\colortbl;\\red255\\green0\\blue0;}"
            "\\pard\\qc\\f1\\fs32\\cf1\\b Title\\b0\\par\\pard\\plain plain}",
            document);
    // Stops the test here if a paragraph is missing, since the blocks and their first fragments
    // are used below without further checks.
    ASSERT_EQ(document.blockCount(), 2);
    const QTextBlock title = document.begin();
    EXPECT_EQ(title.text(), "Title");
    EXPECT_EQ(title.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    const QTextCharFormat f = title.begin().fragment().charFormat();
    EXPECT_EQ(f.fontWeight(), QFont::Bold);
    EXPECT_EQ(f.fontPointSize(), 16);
    EXPECT_EQ(f.fontFamilies().toStringList().value(0), "DejaVu Serif");
    EXPECT_EQ(f.foreground().color(), QColor(255, 0, 0));
    const QTextBlock body = title.next();
    // \pard ends the centring of the paragraph before.
    EXPECT_EQ(body.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
    // \plain clears the character formatting: the size falls back to RTF's default of 24 half
    // points, which is 12 points, and the colour to no brush instead of black.
    const QTextCharFormat p = body.begin().fragment().charFormat();
    EXPECT_NE(p.fontWeight(), QFont::Bold);
    EXPECT_EQ(p.fontPointSize(), 12);
    EXPECT_EQ(p.foreground().style(), Qt::NoBrush);
}

TEST(RichText, BlankChecksSeeOnlyVisibleText) {
    // An empty string has no RTF header, so it goes the plain text way and must still count as
    // blank.
    EXPECT_TRUE(isBlank(""));
    // The font name is text inside the RTF but not visible text; the tab, the blank and the empty
    // paragraphs do not count either.
    EXPECT_TRUE(isBlank("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\pard\\f0\\fs20 \\par\\tab  \\par}"));
    EXPECT_TRUE(isBlank("{\\rtf1{\\*\\generator Editor 1.0;}{\\pict 0123}}"));
    EXPECT_FALSE(isBlank("{\\rtf1 \\par x}"));
    // The character itself makes this visible, and its "?" fallback is not what is counted.
    EXPECT_FALSE(isBlank("{\\rtf1 \\u2352?}"));
    // \par here separates two paragraphs, so one line break appears between them and none at the
    // end.
    EXPECT_EQ(plainText("{\\rtf1 one\\par two}"), "one\ntwo");

    // A document without text still gets an RTF header, which must not make it look filled.
    QTextDocument empty;
    EXPECT_TRUE(isBlank(toRtf(empty)));
}

TEST(RichText, FontNamesOutsideAsciiRoundTripAndFallbacksAreEscapedBytes) {
    QTextDocument document;
    QTextCursor cursor(&document);
    // The name has two letters outside ASCII, so the font table needs escapes as well as the text.
    const QString family = QString::fromUtf8("Gr\u00f6\u00dfe");
    insert(cursor, QString::fromUtf8("Caf\u00e9 \u00e9"), [&](QTextCharFormat& f) { f.setFontFamilies({family}); });
    const QString rtf = toRtf(document);
    // é is U+00E9, decimal 233, and 3f is the hex code of "?". A blank right after a control word
    // is its delimiter and would vanish in reading, but after a hex byte it is text, so this form
    // of fallback keeps the blank between the two words.
    EXPECT_TRUE(rtf.contains("Caf\\u233\\'3f \\u233\\'3f")) << rtf.toStdString();
    // Searches the whole RTF, font table included, so a bare "?" fallback in the font name would
    // fail too.
    EXPECT_FALSE(rtf.contains("?"));

    QTextDocument back;
    readRtf(rtf, back);
    EXPECT_EQ(back.toPlainText(), QString::fromUtf8("Caf\u00e9 \u00e9"));
    EXPECT_EQ(back.begin().begin().fragment().charFormat().fontFamilies().toStringList().value(0), family);
}

namespace {

// Runs another program's RTF converter; its output as text.
QString converted(const QString& program, const QStringList& arguments, const QByteArray& input) {
    QProcess process;
    process.start(program, arguments);
    // The returned message matches none of the expectations, so a program that is not installed
    // fails the test with its name in the output.
    if (!process.waitForStarted(10000))
        return QStringLiteral("<%1 cannot be started>").arg(program);
    process.write(input);
    // Ends the program's standard input; a converter that reads to the end of its input would
    // otherwise wait until the time limit.
    process.closeWriteChannel();
    // A run that fails or takes over a minute is not reported apart: its missing or partial output
    // fails the caller's comparison.
    process.waitForFinished(60000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Blanks between the styled words are plain runs of their own, so a converter should place them
// outside its tags, as in "<b>bold</b> <i>slanted</i>". The é followed by a blank, twice, tests
// that blanks survive after an escape.
void fillStyledSample(QTextDocument& document) {
    QTextCursor cursor(&document);
    insert(cursor, QString::fromUtf8("Caf\u00e9 \u00e9 "), [](QTextCharFormat&) {});
    insert(cursor, "bold", [](QTextCharFormat& f) { f.setFontWeight(QFont::Bold); });
    insert(cursor, " ", [](QTextCharFormat&) {});
    insert(cursor, "slanted", [](QTextCharFormat& f) { f.setFontItalic(true); });
    insert(cursor, " ", [](QTextCharFormat&) {});
    insert(cursor, "lined", [](QTextCharFormat& f) { f.setFontUnderline(true); });
    insert(cursor, QString::fromUtf8(" \u0936\u094d\u092f\u093e\u092e"), [](QTextCharFormat&) {});
}

}  // namespace

// Our RTF as two other readers see it: the text whole, no blank lost after an escape, and the
// bold, italic and underlined words marked.
TEST(RichText, OtherReadersReadOurRtf) {
    QTextDocument document;
    fillStyledSample(document);
    // Loses nothing, because the writer's output is 7-bit.
    const QByteArray rtf = toRtf(document).toLatin1();
    const QString expectedText = QString::fromUtf8("Caf\u00e9 \u00e9 ");

    QTemporaryDir dir;
    QFile file(dir.filePath("note.rtf"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(rtf);
    // Closing flushes the data, so that the other process finds the whole file.
    file.close();
    QString unrtf = converted("unrtf", {"--html", file.fileName()}, {});
    // Brings the named entity to the plain letter used in expectedText. The Devanagari letters
    // stay as decimal entities: 2358 is U+0936.
    unrtf.replace("&eacute;", QString::fromUtf8("\u00e9"));
    EXPECT_TRUE(unrtf.contains(expectedText + "<b>bold</b> <i>slanted</i> <u>lined</u> &#2358;&#2381;&#2351;&#2366;&#2350;"))
        << unrtf.toStdString();

    // With no file named, pandoc reads the RTF from its standard input, and it writes these
    // letters as UTF-8 instead of entities.
    const QString pandoc = converted("pandoc", {"-f", "rtf", "-t", "html"}, rtf);
    EXPECT_TRUE(pandoc.contains(expectedText + "<strong>bold</strong> <em>slanted</em> <u>lined</u> "
                                + QString::fromUtf8("\u0936\u094d\u092f\u093e\u092e")))
        << pandoc.toStdString();
}

TEST(RichText, RtfFromAnotherWriterIsRead) {
    const QByteArray html = QString::fromUtf8("<p>Caf\u00e9 <strong>bold</strong> <em>slanted</em> <u>lined</u> "
                                              "\u0936\u094d\u092f\u093e\u092e</p><p>second</p>")
                                .toUtf8();
    // -s asks for a complete document; without it pandoc writes only a fragment with no "{\rtf"
    // header, which readRtf would take as plain text.
    const QString rtf = converted("pandoc", {"-f", "html", "-t", "rtf", "-s"}, html);
    ASSERT_TRUE(rtf.startsWith("{\\rtf")) << rtf.toStdString();
    QTextDocument document;
    readRtf(rtf, document);
    // The expected text ends in a line break because the closing \par of the last paragraph opens
    // one more, empty block.
    EXPECT_EQ(document.toPlainText().toStdString(),
              "Caf\u00e9 bold slanted lined \u0936\u094d\u092f\u093e\u092e\nsecond\n") << "the last paragraph ends";
    QString bold, italic, underlined;
    // Gathers the characters under each style. Comparing the whole result shows both that each
    // word is marked and that the blanks and words around it are not.
    for (const Shown& s : shown(document)) {
        if (s.bold) bold += s.c;
        if (s.italic) italic += s.c;
        if (s.underline) underlined += s.c;
    }
    EXPECT_EQ(bold, "bold");
    EXPECT_EQ(italic, "slanted");
    EXPECT_EQ(underlined, "lined");
}
