/*
 * Converts RTF to a QTextDocument and back, and gets plain text and a blank check by way of the
 * same reading. The reader goes through the string once: an opening brace saves the current group
 * state and a closing brace brings it back. Escaped bytes wait until they can be decoded, decoded
 * text gathers into a run, and the run is inserted before the state it was written under changes.
 * The writer walks blocks and fragments and builds the body first, because the font and colour
 * tables that precede it are only known once the fragments have been seen.
 */
#include "platform/richtext/RichText.h"

#include <climits>

#include <QColor>
#include <QHash>
#include <QList>
#include <QStringDecoder>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>

namespace tervian::richtext {

namespace {

constexpr int DefaultHalfPoints = 24;  // RTF's size when a text names none: 12 points
constexpr int Latin1CodePage = 1252;

// The Windows Latin-1 code page differs from ISO Latin-1 only in 0x80..0x9F.
constexpr char16_t Windows1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Tries a Qt decoder under two names, for 932 "windows-932" and then "CP932". If neither exists or
// the bytes do not decode cleanly, or the page is 0, the Windows-1252 mapping below gives one
// character per byte, so text is never dropped.
QString decodeBytes(const QByteArray& bytes, int codePage) {
    if (codePage == 65001)
        return QString::fromUtf8(bytes);
    if (codePage != Latin1CodePage && codePage > 0) {
        for (const QByteArray& prefix : {QByteArray("windows-"), QByteArray("CP")}) {
            QStringDecoder decoder(QByteArray(prefix + QByteArray::number(codePage)).constData());
            if (!decoder.isValid())
                continue;
            const QString text = decoder.decode(bytes);
            if (!decoder.hasError())
                return text;
        }
    }
    QString text;
    text.reserve(bytes.size());
    for (const char c : bytes) {
        // Plain char may be signed, and 0x93 would then be negative and miss the range test. As
        // unsigned it gives index 0x13 in the table, the opening double quote U+201C.
        const auto b = static_cast<unsigned char>(c);
        text += (b >= 0x80 && b < 0xA0) ? QChar(Windows1252High[b - 0x80]) : QChar(b);
    }
    return text;
}

// Accepts ASCII digits only; QChar's own digit test would let in digits of other scripts.
bool isHexDigit(QChar c) {
    const char16_t u = c.unicode();
    return (u >= '0' && u <= '9') || (u >= 'a' && u <= 'f') || (u >= 'A' && u <= 'F');
}

int codePageOfCharset(int charset) {
    switch (charset) {
    case 0: return 1252;
    case 128: return 932;
    case 129: return 949;
    case 134: return 936;
    case 136: return 950;
    case 161: return 1253;
    case 162: return 1254;
    case 163: return 1258;
    case 177: return 1255;
    case 178: return 1256;
    case 186: return 1257;
    case 204: return 1251;
    case 222: return 874;
    case 238: return 1250;
    default: return 0;  // symbol and unknown sets: the document's code page
    }
}

// The comparison decides whether a control word starts a new run, so a field added here takes part
// in it without further work.
struct CharState {
    bool bold = false, italic = false, underline = false, strike = false;
    int font = -1;  // -1: the document's default font
    int halfPoints = DefaultHalfPoints;
    int colour = 0;  // 0: automatic

    bool operator==(const CharState&) const = default;
};

enum class Destination { Text, FontTable, ColourTable, Skip };

// What a closing brace restores. Code page, default font and the font and colour tables are kept
// in the reader instead, since they hold for the whole document.
struct GroupState {
    CharState chars;
    Qt::Alignment align = Qt::AlignLeft;
    Destination destination = Destination::Text;
    int unicodeFallback = 1;  // \ucN: characters that follow a \uN in place of it
};

// A code page of 0 means the font names none, and the document's code page is used.
struct FontEntry {
    QString name;
    int codePage = 0;
};

// Destinations whose content is not the document's text.
bool isSkippedDestination(const QString& word) {
    // Matched with case and exactly. A field's instruction (fldinst) is listed but its result
    // (fldrslt) is not, so the text a field shows is kept. Pictures are left out in both of their
    // wrappings.
    static const QStringList words{
        "info",        "stylesheet",  "pict",        "object",       "header",     "footer",
        "headerl",     "headerr",     "headerf",     "footerl",      "footerr",    "footerf",
        "listtable",   "listoverridetable", "rsidtbl", "generator",  "xmlnstbl",   "themedata",
        "colorschememapping", "datastore", "latentstyles", "fldinst", "filetbl",   "revtbl",
        "pntext",      "pntxta",      "pntxtb",      "footnote",     "annotation", "bkmkstart",
        "bkmkend",     "shppict",     "nonshppict",  "result",       "mmathPr",    "wgrffmtfilter",
        "pgdsctbl",    "template",    "userprops",   "docvar",       "xe",         "tc",
        "atnid",       "atnauthor",   "protusertbl", "fchars",       "lchars",     "pgptbl",
        "blipuid",     "passwordhash", "defchp",     "defpap",       "listtext"};
    return words.contains(word);
}

// Serves for one read() only, since tables and state are not reset. It keeps references, so the
// string and the document must outlive it.
class Reader {
public:
    Reader(const QString& rtf, QTextDocument& document) : rtf_(rtf), document_(document) {}

    void read() {
        document_.clear();
        cursor_ = QTextCursor(&document_);
        while (pos_ < rtf_.size()) {
            const QChar c = rtf_.at(pos_);
            if (c == QLatin1Char('{')) {
                ++pos_;
                // The text before the brace is written under the outer state. group_ itself stays
                // as it is, so the inner group inherits it: in "a{\b b}c" only b becomes bold.
                endCharacterRun();
                stack_.append(group_);
            } else if (c == QLatin1Char('}')) {
                ++pos_;
                // Must come before closeGroup(), which replaces the character state this run is
                // written with.
                endCharacterRun();
                closeGroup();
            } else if (c == QLatin1Char('\\')) {
                readControl();
            } else {
                ++pos_;
                if (c == QLatin1Char('\r') || c == QLatin1Char('\n'))
                    continue;
                character(c);
            }
        }
        // Writes what is still gathered when the text ends without its closing brace.
        endCharacterRun();
    }

private:
    void closeGroup() {
        // Takes an entry that lacks its closing semicolon. After a semicolon the name is already
        // empty, so no entry is stored twice.
        if (group_.destination == Destination::FontTable && !fontName_.trimmed().isEmpty())
            commitFont();
        if (stack_.isEmpty())
            return;  // a brace too many: keep reading the text that follows
        group_ = stack_.takeLast();
    }

    // Starts on the backslash and leaves pos_ behind the word, its number and one delimiting
    // space. "\li-720 x" gives the word li, the parameter -720 and then the text x.
    void readControl() {
        ++pos_;  // the backslash
        if (pos_ >= rtf_.size())
            return;
        const QChar c = rtf_.at(pos_);
        // isLetter() also accepts letters outside ASCII, which cannot begin a control word.
        if (!c.isLetter() || c.unicode() > 0x7F) {
            ++pos_;
            controlSymbol(c);
            return;
        }
        const qsizetype start = pos_;
        while (pos_ < rtf_.size() && rtf_.at(pos_).unicode() < 0x80 && rtf_.at(pos_).isLetter())
            ++pos_;
        const QString word = rtf_.mid(start, pos_ - start);
        bool hasParameter = false;
        int parameter = 0;
        const qsizetype numberStart = pos_;
        if (pos_ < rtf_.size() && rtf_.at(pos_) == QLatin1Char('-'))
            ++pos_;
        while (pos_ < rtf_.size() && rtf_.at(pos_).isDigit() && rtf_.at(pos_).unicode() < 0x80)
            ++pos_;
        // A hyphen with no digit after it is not a number. pos_ then goes back, so the hyphen in
        // "\b-" is read as text.
        if (pos_ > numberStart && !(pos_ == numberStart + 1 && rtf_.at(numberStart) == QLatin1Char('-'))) {
            hasParameter = true;
            // Out-of-range numbers are clamped, never undefined.
            parameter = int(qBound(qlonglong(INT_MIN), rtf_.mid(numberStart, pos_ - numberStart).toLongLong(),
                                              qlonglong(INT_MAX)));
        } else {
            pos_ = numberStart;
        }
        if (pos_ < rtf_.size() && rtf_.at(pos_) == QLatin1Char(' '))
            ++pos_;  // the delimiter belongs to the word
        controlWord(word, hasParameter, parameter);
    }

    void controlSymbol(QChar c) {
        if (c == QLatin1Char('\'')) {
            // Exactly two hex digits make a byte; anything less is a broken escape whose
            // digit is dropped and the text after it kept.
            if (pos_ + 2 > rtf_.size() || !isHexDigit(rtf_.at(pos_)) || !isHexDigit(rtf_.at(pos_ + 1))) {
                if (pos_ < rtf_.size() && isHexDigit(rtf_.at(pos_)))
                    ++pos_;
                return;
            }
            const int value = rtf_.mid(pos_, 2).toInt(nullptr, 16);
            pos_ += 2;
            if (skipFallback()) return;
            // Bytes are gathered, not decoded one at a time, because a character can span two
            // escapes: \'82\'a0 is a single character in code page 932.
            if (group_.destination == Destination::Text || group_.destination == Destination::FontTable)
                bytes_.append(char(value));
            return;
        }
        if (c == QLatin1Char('*')) {
            // Skips the rest of the group whatever word follows, even one this reader would
            // otherwise handle.
            group_.destination = Destination::Skip;
            return;
        }
        // Escaped signs are ordinary text, so they go through character(), which also handles
        // fallback counting and the current destination.
        if (c == QLatin1Char('\\') || c == QLatin1Char('{') || c == QLatin1Char('}')) {
            character(c);
            return;
        }
        fallbackLeft_ = 0;
        if (c == QLatin1Char('~'))
            appendText(QChar(0x00A0));
        else if (c == QLatin1Char('_'))
            appendText(QChar(0x2011));
        else if (c == QLatin1Char('\n') || c == QLatin1Char('\r'))
            paragraph();
        // \- (optional hyphen), \: and \| carry nothing to show.
    }

    void controlWord(const QString& w, bool hasParameter, int n) {
        fallbackLeft_ = 0;
        const bool on = !hasParameter || n != 0;
        // Comes before the test for skipped groups, because binary data sits inside pictures,
        // which are skipped. A brace among its bytes would otherwise upset the group stack. A
        // length beyond the end stops at the end.
        if (w == "bin") {
            // Binary data: its bytes are not RTF and are skipped whole.
            pos_ = qMin(rtf_.size(), pos_ + qMax(0, n));
            return;
        }
        // Inside a skipped group no word may change the destination, or a nested table or text
        // would be read after all.
        if (group_.destination == Destination::Skip)
            return;
        if (w == "fonttbl") { group_.destination = Destination::FontTable; return; }
        if (w == "colortbl") { group_.destination = Destination::ColourTable; colourStarted_ = false; return; }
        if (isSkippedDestination(w)) { group_.destination = Destination::Skip; return; }
        if (w == "ansicpg") { codePage_ = n; return; }
        if (w == "ansi") { codePage_ = Latin1CodePage; return; }
        if (w == "pc") { codePage_ = 437; return; }
        if (w == "pca") { codePage_ = 850; return; }
        if (w == "deff") { defaultFont_ = n; return; }
        // Belongs to the group, so the count returns to its earlier value at the closing brace.
        if (w == "uc") { group_.unicodeFallback = qMax(0, n); return; }

        if (w == "u") {
            unicodeCharacter(hasParameter, n);
            return;
        }
        // Here \f gives the number of the entry being defined; in text the same word selects a
        // font.
        if (group_.destination == Destination::FontTable) {
            if (w == "f") fontIndex_ = n;
            else if (w == "fcharset") fontCodePage_ = codePageOfCharset(n);
            else if (w == "cpg") fontCodePage_ = n;
            return;
        }
        if (group_.destination == Destination::ColourTable) {
            const int value = qBound(0, n, 255);
            if (w == "red") { colour_.setRed(value); colourStarted_ = true; }
            else if (w == "green") { colour_.setGreen(value); colourStarted_ = true; }
            else if (w == "blue") { colour_.setBlue(value); colourStarted_ = true; }
            return;
        }

        // Tables are flattened: a row ends a paragraph and a cell ends in a tab.
        if (w == "par" || w == "page" || w == "row") { paragraph(); return; }
        if (w == "line") { appendText(QChar::LineSeparator); return; }
        if (w == "tab" || w == "cell") { appendText(QLatin1Char('\t')); return; }
        if (w == "emdash") { appendText(QChar(0x2014)); return; }
        if (w == "endash") { appendText(QChar(0x2013)); return; }
        if (w == "bullet") { appendText(QChar(0x2022)); return; }
        if (w == "lquote") { appendText(QChar(0x2018)); return; }
        if (w == "rquote") { appendText(QChar(0x2019)); return; }
        if (w == "ldblquote") { appendText(QChar(0x201C)); return; }
        if (w == "rdblquote") { appendText(QChar(0x201D)); return; }
        if (w == "emspace") { appendText(QChar(0x2003)); return; }
        if (w == "enspace") { appendText(QChar(0x2002)); return; }

        // Changes go into a copy, since group_.chars is still needed to write the text gathered so
        // far.
        CharState chars = group_.chars;
        if (w == "b") chars.bold = on;
        else if (w == "i") chars.italic = on;
        else if (w == "ul" || w == "uld" || w == "uldb" || w == "ulw" || w == "uldash" || w == "ulth")
            chars.underline = on;
        else if (w == "ulnone") chars.underline = false;
        else if (w == "strike") chars.strike = on;
        else if (w == "f") chars.font = n;
        else if (w == "fs") chars.halfPoints = n > 0 ? n : DefaultHalfPoints;
        else if (w == "cf") chars.colour = qMax(0, n);
        else if (w == "plain") chars = CharState();
        else if (w == "pard") { endCharacterRun(); group_.align = Qt::AlignLeft; return; }
        else if (w == "ql") { endCharacterRun(); group_.align = Qt::AlignLeft; return; }
        else if (w == "qc") { endCharacterRun(); group_.align = Qt::AlignHCenter; return; }
        else if (w == "qr") { endCharacterRun(); group_.align = Qt::AlignRight; return; }
        else if (w == "qj") { endCharacterRun(); group_.align = Qt::AlignJustify; return; }
        else return;  // a word this reader does not know changes nothing
        // A word that repeats the current state does not split the run. On a real change the old
        // run goes out first, because its format and the code page of its waiting bytes come from
        // the old state.
        if (!(chars == group_.chars)) {
            endCharacterRun();
            group_.chars = chars;
        }
    }

    // \uN: a signed 16-bit code unit. Without its number the word is skipped; out of range,
    // the fallback that follows it is read as the text instead.
    void unicodeCharacter(bool hasParameter, int n) {
        if (!hasParameter || n < -32768 || n > 65535)
            return;
        // Negative numbers stand for the upper half of the range: -10179 becomes 0xD83D. With a
        // following -8704, which is 0xDE00, the two halves form one surrogate pair in the run.
        const QChar c(char16_t(n < 0 ? n + 65536 : n));
        if (group_.destination == Destination::FontTable) {
            decodePendingBytes(fontName_, fontCodePage_ ? fontCodePage_ : codePage_);
            fontName_ += c;
        } else if (group_.destination == Destination::Text) {
            appendText(c);
        } else {
            return;
        }
        fallbackLeft_ = group_.unicodeFallback;
    }

    bool skipFallback() {
        if (fallbackLeft_ <= 0)
            return false;
        --fallbackLeft_;
        return true;
    }

    void character(QChar c) {
        if (skipFallback())
            return;
        switch (group_.destination) {
        case Destination::Skip:
            return;
        case Destination::ColourTable:
            if (c == QLatin1Char(';')) {
                // An entry with no components is stored as an invalid colour and keeps its place,
                // so \cfN can index the list directly. With "{\colortbl ;\red255\green0\blue0;}"
                // entry 0 is automatic and \cf1 is red.
                colours_.append(colourStarted_ ? colour_ : QColor());
                // Back to black, so that a component the next entry leaves out counts as 0.
                colour_ = QColor(0, 0, 0);
                colourStarted_ = false;
            }
            return;
        case Destination::FontTable:
            decodePendingBytes(fontName_, fontCodePage_ ? fontCodePage_ : codePage_);
            if (c == QLatin1Char(';'))
                commitFont();
            else
                fontName_ += c;
            return;
        case Destination::Text:
            appendText(c);
            return;
        }
    }

    // The charset is cleared afterwards so that the next entry does not inherit it. A number
    // defined twice keeps its later entry.
    void commitFont() {
        decodePendingBytes(fontName_, fontCodePage_ ? fontCodePage_ : codePage_);
        fonts_.insert(fontIndex_, FontEntry{fontName_.trimmed(), fontCodePage_});
        fontName_.clear();
        fontCodePage_ = 0;
    }

    // A font number missing from the table gives an empty entry with code page 0, and so the
    // document's code page.
    int textCodePage() const {
        const int font = group_.chars.font < 0 ? defaultFont_ : group_.chars.font;
        const int fontPage = fonts_.value(font).codePage;
        return fontPage ? fontPage : codePage_;
    }

    void decodePendingBytes(QString& into, int codePage) {
        if (bytes_.isEmpty())
            return;
        into += decodeBytes(bytes_, codePage);
        bytes_.clear();
    }

    void appendText(QChar c) {
        if (group_.destination != Destination::Text)
            return;
        // Waiting bytes come earlier in the text than c and must be added first: in "caf\'e9s" the
        // s causes the e9 to be decoded ahead of it.
        decodePendingBytes(run_, textCodePage());
        run_ += c;
    }

    QTextCharFormat charFormat(const CharState& s) const {
        QTextCharFormat f;
        f.setFontWeight(s.bold ? QFont::Bold : QFont::Normal);
        f.setFontItalic(s.italic);
        f.setFontUnderline(s.underline);
        f.setFontStrikeOut(s.strike);
        // Halves are kept: 21 half-points give 10.5 points.
        f.setFontPointSize(s.halfPoints / 2.0);
        const FontEntry font = fonts_.value(s.font < 0 ? defaultFont_ : s.font);
        if (!font.name.isEmpty())
            f.setFontFamilies(QStringList{font.name});
        // An index past the end of the table yields an invalid colour, and the text then keeps the
        // automatic one.
        const QColor colour = colours_.value(s.colour);
        if (s.colour > 0 && colour.isValid())
            f.setForeground(colour);
        return f;
    }

    void applyAlignment() {
        QTextBlockFormat block = cursor_.blockFormat();
        if (block.alignment() != group_.align) {
            block.setAlignment(group_.align);
            cursor_.setBlockFormat(block);
        }
    }

    // Writes the text gathered under the current character state.
    void endCharacterRun() {
        if (group_.destination == Destination::Text)
            decodePendingBytes(run_, textCodePage());
        else
            bytes_.clear();
        // Nothing is inserted for an empty run, so callers may end a run whenever state is about
        // to change.
        if (run_.isEmpty())
            return;
        applyAlignment();
        cursor_.insertText(run_, charFormat(group_.chars));
        run_.clear();
    }

    void paragraph() {
        if (group_.destination != Destination::Text)
            return;
        endCharacterRun();
        // Needed again here, because endCharacterRun() returns early when no text is waiting and
        // an empty paragraph would lose its alignment.
        applyAlignment();
        // The new block starts with a plain format; it gets its alignment when its first run is
        // written or its own end is reached.
        cursor_.insertBlock(QTextBlockFormat(), charFormat(group_.chars));
    }

    const QString& rtf_;
    QTextDocument& document_;
    QTextCursor cursor_;
    qsizetype pos_ = 0;
    GroupState group_;
    // Nesting is held in this list and not in recursive calls, so deep nesting does not use up the
    // call stack.
    QList<GroupState> stack_;
    int fallbackLeft_ = 0;
    QString run_;
    // Undecoded bytes that follow run_ in text order. They have to be decoded before anything else
    // is added to the run.
    QByteArray bytes_;
    int codePage_ = Latin1CodePage;
    int defaultFont_ = 0;
    QHash<int, FontEntry> fonts_;
    int fontIndex_ = 0;
    int fontCodePage_ = 0;
    QString fontName_;
    QList<QColor> colours_;
    QColor colour_{0, 0, 0};
    bool colourStarted_ = false;
};

// --- writing ---

struct WrittenState {
    // -1 means not yet written. It equals no real value, so the first fragment states its whole
    // format, including words such as \b0.
    int font = -1, halfPoints = -1, colour = -1;
    int bold = -1, italic = -1, underline = -1, strike = -1;
};

QString escapedText(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == '\\' || u == '{' || u == '}') {
            out += QLatin1Char('\\');
            out += c;
        } else if (u == '\t') {
            // The space is the word's delimiter, which a reader consumes. Without it a following
            // letter would become part of the word.
            out += QStringLiteral("\\tab ");
        } else if (u == QChar::LineSeparator || u == '\n') {
            out += QStringLiteral("\\line ");
        } else if (u == 0x00A0) {
            out += QStringLiteral("\\~");
        } else if (u == QChar::ObjectReplacementCharacter || u < 0x20) {
            continue;  // images and control characters are not kept
        } else if (u < 0x80) {
            out += c;
        } else {
            // The fallback as an escaped byte: a bare "?" would need a delimiter that some
            // readers keep as text.
            out += QStringLiteral("\\u%1\\'3f").arg(int(static_cast<int16_t>(u)));
        }
    }
    return out;
}

// A semicolon would end the font table entry early, so it is taken out of the name.
QString escapedFontName(const QString& name) {
    QString out = escapedText(name);
    out.remove(QLatin1Char(';'));
    return out;
}

}  // namespace

void readRtf(const QString& rtf, QTextDocument& document) {
    // Text without the RTF opening, the empty string included, replaces the document's content as
    // plain text.
    if (!rtf.trimmed().startsWith(QLatin1String("{\\rtf"))) {
        document.setPlainText(rtf);
        return;
    }
    Reader(rtf, document).read();
}

QString toRtf(const QTextDocument& document) {
    const QFont base = document.defaultFont();
    // pointSizeF() is -1 for a font sized in pixels; 12 points are used then.
    const double basePoints = base.pointSizeF() > 0 ? base.pointSizeF() : 12.0;
    // The default family comes first, so it is font 0, the one \deff0 names.
    QStringList fonts{base.family()};
    QList<QColor> colours;
    QString body;
    WrittenState written;

    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        // Written between blocks and not after the last, since a closing \par would read back as
        // an extra empty paragraph.
        if (block != document.begin())
            body += QStringLiteral("\\par\r\n");
        // Clears the alignment of the previous paragraph, so left alignment needs no word.
        // Character state is not reset by it, which is why written carries over from block to
        // block.
        body += QStringLiteral("\\pard");
        const Qt::Alignment align = block.blockFormat().alignment() & Qt::AlignHorizontal_Mask;
        if (align & Qt::AlignHCenter) body += QStringLiteral("\\qc");
        else if (align & Qt::AlignRight) body += QStringLiteral("\\qr");
        else if (align & Qt::AlignJustify) body += QStringLiteral("\\qj");
        body += QLatin1Char(' ');

        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid())
                continue;
            const QTextCharFormat f = fragment.charFormat();
            QString family = base.family();
            if (f.hasProperty(QTextFormat::FontFamilies)) {
                const QStringList families = f.fontFamilies().toStringList();
                if (!families.isEmpty() && !families.first().isEmpty())
                    family = families.first();
            }
            qsizetype font = fonts.indexOf(family);
            if (font < 0) {
                fonts.append(family);
                font = fonts.size() - 1;
            }
            const double points = f.hasProperty(QTextFormat::FontPointSize) ? f.fontPointSize() : basePoints;
            int colour = 0;
            if (f.hasProperty(QTextFormat::ForegroundBrush) && f.foreground().style() != Qt::NoBrush) {
                const QColor c = f.foreground().color();
                qsizetype i = colours.indexOf(c);
                if (i < 0) {
                    colours.append(c);
                    i = colours.size() - 1;
                }
                // One more than the list index, because entry 0 of the written table is the
                // automatic colour: the first colour found is \cf1.
                colour = int(i) + 1;
            }
            // Sizes are rounded to half-points, 10.5 becoming 21. RTF's bold is only on or off, so
            // weights from DemiBold up count as bold.
            const WrittenState now{int(font),
                                   qRound(points * 2),
                                   colour,
                                   f.fontWeight() >= QFont::DemiBold,
                                   f.fontItalic(),
                                   f.fontUnderline(),
                                   f.fontStrikeOut()};
            QString words;
            auto toggle = [&words](const char* word, int was, int is) {
                if (was != is)
                    words += QStringLiteral("\\%1%2").arg(QLatin1String(word), is ? QString() : QStringLiteral("0"));
            };
            if (written.font != now.font) words += QStringLiteral("\\f%1").arg(now.font);
            if (written.halfPoints != now.halfPoints) words += QStringLiteral("\\fs%1").arg(now.halfPoints);
            if (written.colour != now.colour) words += QStringLiteral("\\cf%1").arg(now.colour);
            toggle("b", written.bold, now.bold);
            toggle("i", written.italic, now.italic);
            if (written.underline != now.underline)
                words += now.underline ? QStringLiteral("\\ul") : QStringLiteral("\\ulnone");
            toggle("strike", written.strike, now.strike);
            // Without the space, text that starts with a digit would run into the last parameter:
            // \fs24 before "5 mg" would read as \fs245.
            if (!words.isEmpty())
                body += words + QLatin1Char(' ');
            written = now;
            body += escapedText(fragment.text());
        }
    }

    QString rtf = QStringLiteral("{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1{\\fonttbl");
    for (qsizetype i = 0; i < fonts.size(); ++i)
        rtf += QStringLiteral("{\\f%1\\fnil\\fcharset0 %2;}").arg(i).arg(escapedFontName(fonts[i]));
    rtf += QLatin1Char('}');
    if (!colours.isEmpty()) {
        // The leading semicolon is the empty entry 0, the automatic colour.
        rtf += QStringLiteral("{\\colortbl ;");
        for (const QColor& c : colours)
            rtf += QStringLiteral("\\red%1\\green%2\\blue%3;").arg(c.red()).arg(c.green()).arg(c.blue());
        rtf += QLatin1Char('}');
    }
    // The line breaks around the body are ignored on reading and add no text.
    rtf += QStringLiteral("\r\n") + body + QStringLiteral("\r\n}");
    return rtf;
}

QString plainText(const QString& rtf) {
    QTextDocument document;
    readRtf(rtf, document);
    return document.toPlainText();
}

// Judges the text shown and not the string's length, so RTF that holds only formatting, or only a
// picture, counts as blank.
bool isBlank(const QString& rtf) {
    return plainText(rtf).trimmed().isEmpty();
}

}  // namespace tervian::richtext
