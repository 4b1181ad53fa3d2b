#include "platform/richtext/RichText.h"
#include "testing/TestMain.h"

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
    int halfPoints;
    QString family;
    QColor colour;
    Qt::Alignment align;

    bool operator==(const Shown&) const = default;
};

QList<Shown> shown(const QTextDocument& document) {
    QList<Shown> out;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const Qt::Alignment align = block.blockFormat().alignment() & Qt::AlignHorizontal_Mask;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            const QColor colour = f.foreground().style() == Qt::NoBrush ? QColor() : f.foreground().color();
            QString family = f.fontFamilies().toStringList().value(0);
            for (const QChar c : it.fragment().text())
                out.append({c, f.fontWeight() >= QFont::DemiBold, f.fontItalic(), f.fontUnderline(),
                            f.fontStrikeOut(), qRound(f.fontPointSize() * 2), family, colour,
                            align ? align : Qt::AlignLeft});
        }
        out.append({QChar(QChar::ParagraphSeparator), false, false, false, false, 0, {}, {}, {}});
    }
    return out;
}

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
    const auto plain = [](QTextCharFormat&) {};
    const QList<RoundTrip> cases{
        {"plain", [&](QTextCursor& c) { insert(c, "Patient is stable.", plain); }},
        {"bold", [&](QTextCursor& c) { insert(c, "B", [](auto& f) { f.setFontWeight(QFont::Bold); }); insert(c, "n", plain); }},
        {"italic", [&](QTextCursor& c) { insert(c, "I", [](auto& f) { f.setFontItalic(true); }); }},
        {"underline", [&](QTextCursor& c) { insert(c, "U", [](auto& f) { f.setFontUnderline(true); }); insert(c, "n", plain); }},
        {"strike", [&](QTextCursor& c) { insert(c, "S", [](auto& f) { f.setFontStrikeOut(true); }); }},
        {"size", [&](QTextCursor& c) { insert(c, "big", [](auto& f) { f.setFontPointSize(20.5); }); insert(c, "small", [](auto& f) { f.setFontPointSize(8); }); }},
        {"family", [&](QTextCursor& c) { insert(c, "serif", [](auto& f) { f.setFontFamilies(QStringList{"DejaVu Serif"}); }); insert(c, "sans", plain); }},
        {"colour", [&](QTextCursor& c) {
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
                 c.insertBlock(b);
                 insert(c, "line", plain);
             }
             c.insertBlock(QTextBlockFormat());  // an empty last paragraph
         }},
        {"tabs, line breaks, blanks", [&](QTextCursor& c) { insert(c, QString("a\tb") + QChar::LineSeparator + "c\u00A0d  e", plain); }},
        {"RTF's own characters", [&](QTextCursor& c) { insert(c, "{x} \\par \\u65?", plain); }},
        {"outside ASCII", [&](QTextCursor& c) { insert(c, QString::fromUtf8("José ₹ 1,000 € — रोगी स्थिर है 😀"), plain); }},
        {"mixed in one paragraph", [&](QTextCursor& c) {
             insert(c, "Dx: ", [](auto& f) { f.setFontWeight(QFont::Bold); f.setFontUnderline(true); });
             insert(c, "fever", [](auto& f) { f.setFontItalic(true); f.setForeground(QColor(0, 128, 0)); f.setFontPointSize(14); });
         }},
    };
    for (const RoundTrip& t : cases) {
        QTextDocument original;
        QTextCursor cursor(&original);
        t.edit(cursor);
        const QString rtf = toRtf(original);
        QTextDocument back;
        readRtf(rtf, back);
        EXPECT_EQ(back.blockCount(), original.blockCount()) << t.name;
        EXPECT_TRUE(shown(back) == shown(original)) << t.name << "\n" << rtf.toStdString();
        // Writing what was read gives the same RTF again.
        EXPECT_EQ(toRtf(back), rtf) << t.name;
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
        {"fields keep their result", "{\\rtf1 see {\\field{\\*\\fldinst HYPERLINK \"x\"}{\\fldrslt here}}.}",
         "see here."},
        {"table cells", "{\\rtf1\\trowd\\cellx1000\\cellx2000 a\\cell b\\cell\\row}", "a\tb\t\n"},
        {"plain text stored before the box was rich", "Not RTF {at all}", "Not RTF {at all}"},
    };
    for (const Case& c : cases) {
        QTextDocument document;
        readRtf(c.rtf, document);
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
    readRtf("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 DejaVu Sans;}{\\f1\\fcharset0 DejaVu Serif;}}"
            "{\\colortbl;\\red255\\green0\\blue0;}"
            "\\pard\\qc\\f1\\fs32\\cf1\\b Title\\b0\\par\\pard\\plain plain}",
            document);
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
    EXPECT_EQ(body.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
    const QTextCharFormat p = body.begin().fragment().charFormat();
    EXPECT_NE(p.fontWeight(), QFont::Bold);
    EXPECT_EQ(p.fontPointSize(), 12);
    EXPECT_EQ(p.foreground().style(), Qt::NoBrush);
}

TEST(RichText, BlankChecksSeeOnlyVisibleText) {
    EXPECT_TRUE(isBlank(""));
    EXPECT_TRUE(isBlank("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\pard\\f0\\fs20 \\par\\tab  \\par}"));
    EXPECT_TRUE(isBlank("{\\rtf1{\\*\\generator Editor 1.0;}{\\pict 0123}}"));
    EXPECT_FALSE(isBlank("{\\rtf1 \\par x}"));
    EXPECT_FALSE(isBlank("{\\rtf1 \\u2352?}"));
    EXPECT_EQ(plainText("{\\rtf1 one\\par two}"), "one\ntwo");

    QTextDocument empty;
    EXPECT_TRUE(isBlank(toRtf(empty)));
}
