/*
 * Turns template mark-up into lines of fixed-width print text. The section layout, the blank line
 * form and the sample output each walk the template from left to right with an index and collect
 * padded fields in one line, which in the layouts a BR tag hands on. A field is an opening
 * character, its content, a comma, a width, a comma and an alignment letter; text outside fields
 * is skipped, not printed. Values and finished lines pass through the caller's callbacks, so no
 * document data is read here. The font size Get_FontBold finds travels through the shared
 * PrintJobState and must be read before the next call replaces it.
 */
#include "kit/textprint/Markup.h"

#include "kit/textprint/PrintJobState.h"
#include "platform/report/SelectionFormula.h"
#include "platform/ui/Messages.h"
#include "runtime/Errors.h"
#include "runtime/ReportLogon.h"

#include <cmath>

namespace tervian::textprint {

using runtime::AppError;
using ui::Messages;

namespace {

const QString ModuleLabel = QStringLiteral("modPreFormat");

// Narrower than QChar::isSpace: a no-break space, for one, is not blank here and ends the number
// in readWidth.
bool isBlank(QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\r') || c == QLatin1Char('\n'); }

// Only the space counts as blank, so a tab or a printer control code makes a line worth printing;
// an empty line gives false.
bool holdsNonBlank(const QString& line) {
    for (QChar c : line)
        if (c != QLatin1Char(' '))
            return true;
    return false;
}

// Past either end this gives the null character, which matches no letter, digit or sign tested
// here, so the parsers can look ahead without bounds checks.
QChar at(const QString& text, qsizetype i) { return i >= 0 && i < text.size() ? text[i] : QChar(); }

// Code of an alignment letter, or -1.
int alignCodeOf(QChar letter) {
    // Small letters are accepted too. The codes are the ones Arange expects; the null character
    // from reading past the end also gives -1.
    switch (letter.toUpper().unicode()) {
    case 'L': return 0;
    case 'C': return 1;
    case 'R': return 2;
    default: return -1;
    }
}

void markupError(const QString& text, Messages::Icon icon) { Messages::show(text, {}, icon); }

// Positions of a field's two commas after its opening character; false without them.
bool fieldCommas(const QString& t, qsizetype p, qsizetype& first, qsizetype& second) {
    // The first two commas found delimit the width, so the content itself must hold none: in
    // "{A,B,10,L}" the width would be read from "B" and the letter would be "1", which is a
    // mark-up error.
    first = t.indexOf(QLatin1Char(','), p + 1);
    second = first < 0 ? -1 : t.indexOf(QLatin1Char(','), first + 1);
    return second >= 0;
}

bool holdsPlaceholder(const QString& totalsText) {
    // The numbers are matched without padding, "[0]" to "[11]"; "[01]" does not count as a
    // placeholder.
    for (int n = 0; n <= 11; ++n)
        if (totalsText.contains(QStringLiteral("[%1]").arg(n)))
            return true;
    return false;
}

// The limit is the largest signed 16-bit number. The layouts call this first, so an oversized
// template throws before any line is handed out.
void checkLength(const QString& t) {
    if (t.size() > 32767)
        throw AppError(AppError::Overflow, QStringLiteral("Overflow"));
}

}  // namespace

// Narrowing the position to int loses nothing for the layouts here, as checkLength has already
// capped the template.
QString Get_Field(qsizetype position, const QString& text) { return runtime::placeholderCaption(text, int(position)); }

// Only one leading mark is removed: "#Net Amount" gives "Net Amount" and true. The flag may be
// null; otherwise it is set in both cases, so the caller's old value never survives.
QString captionOf(const QString& content, bool* amount) {
    const bool marked = content.startsWith(AmountMark);
    if (amount)
        *amount = marked;
    return marked ? content.mid(1) : content;
}

// Text that does not parse as a number comes back unchanged. Numbers are rounded to two places and
// then filled up with zeros: "12" becomes "12.00", and "12.5", with one digit after the point,
// becomes "12.50".
QString amountText(const QString& value) {
    const std::optional<report::Decimal> number = report::Decimal::parse(value);
    if (!number)
        return value;
    QString text = number->rounded(2).toString();
    const qsizetype point = text.indexOf(QLatin1Char('.'));
    if (point < 0)
        text += QStringLiteral(".00");
    else if (text.size() - point == 2)
        text += QLatin1Char('0');
    return text;
}

// Cuts or pads the value to exactly the width. A value that is too long loses its end whatever the
// alignment. Centring puts the odd space on the right: "ABC" in width 6 has a slack of 3, one
// space before and two after.
QString Arange(const QString& value, qint16 width, qint32 alignCode) {
    // A negative width is logged and gives empty text instead of throwing, so the rest of the line
    // is still laid out.
    if (width < 0) {
        runtime::Log_Error(ModuleLabel, QStringLiteral("Arange"),
                           {AppError::InvalidCall, QStringLiteral("Invalid procedure call or argument"), {}});
        return {};
    }
    if (value.size() > width)
        return value.left(width);
    const int slack = width - int(value.size());
    switch (alignCode) {
    case 0: return value + QString(slack, QLatin1Char(' '));
    case 2: return QString(slack, QLatin1Char(' ')) + value;
    case 1: return QString(slack / 2, QLatin1Char(' ')) + value + QString(slack - slack / 2, QLatin1Char(' '));
    default: return {};
    }
}

// Expects the position of the comma after the alignment letter and returns "B", "N" or "False".
// The size is a side result left in FieldSizeCode: ",B,12]" returns "B" and stores 12, while ",N]"
// returns "N" and stores 0.
QString Get_FontBold(const QString& t, qsizetype position) {
    // Cleared before anything can return, so a field without a size does not inherit that of the
    // field before; layoutSection takes 0 as "use the section's size".
    printJobState().FieldSizeCode = 0;
    if (at(t, position) != QLatin1Char(','))
        return QStringLiteral("False");
    for (qsizetype k = position + 1; k < t.size(); ++k) {
        const QChar c = t[k];
        if (c == QLatin1Char('}') || c == QLatin1Char(']'))
            break;
        const QChar upper = c.toUpper();
        if (upper != QLatin1Char('N') && upper != QLatin1Char('B'))
            continue;
        // A size is looked for only when a comma directly follows the letter. At most two digits
        // are used, so "123" gives 12.
        if (at(t, k + 1) == QLatin1Char(',')) {
            for (qsizetype m = k + 1; m < t.size(); ++m) {
                const QChar d = t[m];
                if (d == QLatin1Char('}') || d == QLatin1Char(']'))
                    break;
                // isDigit also accepts digits of other scripts; the bound of 128 keeps to ASCII,
                // where subtracting '0' gives the digit's value.
                if (d.isDigit() && d.unicode() < 128) {
                    int size = d.unicode() - '0';
                    const QChar next = at(t, m + 1);
                    if (next.isDigit() && next.unicode() < 128)
                        size = size * 10 + (next.unicode() - '0');
                    printJobState().FieldSizeCode = qint16(size);
                    break;
                }
            }
        }
        return QString(upper);
    }
    return QStringLiteral("False");
}

// Reads the number at the start of the text and ignores what follows: "10X" gives 10. Blanks are
// skipped even between digits, so "1 2" gives 12. Text with no number, such as "" or "-", gives 0.
qint16 readWidth(const QString& text) {
    QString number;
    bool point = false;
    for (QChar c : text) {
        if (isBlank(c))
            continue;
        if ((c == QLatin1Char('-') || c == QLatin1Char('+')) && number.isEmpty()) {
            number += c;
        } else if (c.isDigit() && c.unicode() < 128) {
            number += c;
        } else if (c == QLatin1Char('.') && !point) {
            point = true;
            number += c;
        } else {
            break;
        }
    }
    bool ok = false;
    const double value = number.toDouble(&ok);
    if (!ok)
        return 0;
    // Under the default rounding mode halves go to the even neighbour: 2.5 gives 2 and 3.5 gives
    // 4. The range is tested before the cast, because converting an out-of-range double to an
    // integer is undefined.
    const double rounded = std::nearbyint(value);
    if (rounded > 32767 || rounded < -32768)
        throw AppError(AppError::Overflow, QStringLiteral("Overflow"));
    return qint16(rounded);
}

// Builds ESC/P printer codes. On a line's first field the reset (ESC @) has to come before bold
// and size, since a reset sent after them would undo them.
QString controlCodes(int fieldSize, bool bold, bool first) {
    static const QString Esc = QStringLiteral("\x1B");
    QString codes;
    if (first)
        codes += Esc + QLatin1Char('@');
    if (bold)
        codes += Esc + QLatin1Char('E');
    // Sizes 1, 2 and 4 have codes of their own; any other number, such as 0, 3 or 10, sends the
    // default, which cancels condensed print.
    switch (fieldSize) {
    case 1: codes += first ? QStringLiteral("\x12\x0F") : QStringLiteral("\x0F"); break;
    case 2: codes += Esc + QLatin1Char('M'); break;
    case 4: codes += first ? QStringLiteral("\x12\x0E") : QStringLiteral("\x0E"); break;
    default: codes += first ? QStringLiteral("\x12\x12") : QStringLiteral("\x12"); break;
    }
    return codes;
}

QString shortestDecimal(double value) {
    const int wholeDigits = int(std::floor(std::log10(std::max(std::fabs(value), 1.0)))) + 1;
    QString text = QString::number(value, 'f', qMax(0, 15 - wholeDigits));
    // Zeros are trimmed only when there is a point; a number of 15 or more whole digits is written
    // without one, and its final zeros are part of the value.
    if (text.contains(QLatin1Char('.'))) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
    }
    // A tiny negative value rounds to "-0.000..." and trims to "-0", which must not appear in
    // print.
    return text == QLatin1String("-0") ? QStringLiteral("0") : text;
}

// Each BR sends the line collected so far, even an empty one, with the bold and size of the last
// field laid out; in Preview these stay false and 0. A mark-up error shows a message and ends the
// section at once: lines already sent stay sent, and the unfinished one is dropped.
void layoutSection(const QString& t, SectionMode mode, qint16 sectionFontSize, const SectionSink& sink) {
    checkLength(t);
    QString line;
    // True at the start and after each BR, so that in Port mode the printer reset goes out once
    // per line, before its first field.
    bool firstFieldOfLine = true;
    bool fieldBold = false;
    int fieldSize = 0;

    // Lays out the data or text field opened at p; the next position to read, or -1
    // when a mark-up error ended the section.
    auto field = [&](qsizetype p, bool data, bool afterOpenTag) -> qsizetype {
        bool amount = false;
        // Only data fields can carry the amount mark; in a text field it is ordinary content and
        // is printed.
        const QString content = data ? captionOf(Get_Field(p, t), &amount) : Get_Field(p, t);
        int slice = 0;
        QString value = content;
        if (data) {
            // The three note captions print successive slices of one long value. With width 30,
            // LINE01 shows the first 30 characters, LINE02 starts at offset 30 and LINE03 at
            // offset 60. A slice beyond the value's end prints as blanks.
            const QString upper = content.toUpper();
            if (upper == QLatin1String("ITEM NOTES LINE01"))
                slice = 1;
            else if (upper == QLatin1String("ITEM NOTES LINE02"))
                slice = 2;
            else if (upper == QLatin1String("ITEM NOTES LINE03"))
                slice = 3;
            // The sink is asked before the commas are checked, so it is called even for a field
            // that then adds nothing to the line.
            value = sink.dataField(content);
            if (amount)
                value = amountText(value);
        }
        qsizetype c1, c2;
        // Without two commas nothing is added, and reading resumes just after the opening
        // character.
        if (!fieldCommas(t, p, c1, c2))
            return p + 1;
        const qint16 width = readWidth(t.mid(c1 + 1, c2 - c1 - 1));
        const QChar letter = at(t, c2 + 1);

        QString codes;
        if (mode != SectionMode::Preview) {
            bool bold = false;
            int size = 0;
            // Port mode, and text fields outside a tag, search for the bold letter and size. The
            // other fields read them at fixed places after the second comma: in ",10,L,B,12]" the
            // B is two characters after the L and the size starts two after the B.
            if (mode == SectionMode::Port || (!data && !afterOpenTag)) {
                // Has to run before the next statement, which reads the FieldSizeCode it sets.
                bold = Get_FontBold(t, c2 + 2) == QLatin1String("B");
                size = printJobState().FieldSizeCode < 1 ? sectionFontSize : printJobState().FieldSizeCode;
            } else {
                bold = at(t, c2 + 3).toUpper() == QLatin1Char('B');
                const QChar d1 = at(t, c2 + 5), d2 = at(t, c2 + 6);
                if (d1.isDigit() && d1.unicode() < 128) {
                    size = d1.unicode() - '0';
                    if (d2.isDigit() && d2.unicode() < 128)
                        size = size * 10 + (d2.unicode() - '0');
                } else {
                    size = sectionFontSize;
                }
            }
            // Only Port mode puts codes into the line itself. They are added in front of the
            // padded value, so they take nothing from the field's width.
            if (mode == SectionMode::Port) {
                codes = controlCodes(size, bold, firstFieldOfLine);
                firstFieldOfLine = false;
            }
            fieldBold = bold;
            fieldSize = size;
        }

        int code = 0;
        // Note slices do not look at the alignment letter: the code stays 0, so they are
        // left-aligned and cannot fail on a bad letter.
        if (slice > 0) {
            if (slice > 1) {
                const qsizetype skip = qsizetype(width) * (slice - 1);
                value = width >= 0 && value.size() > skip ? value.mid(skip) : QString();
            }
        } else {
            code = alignCodeOf(letter);
            if (code < 0) {
                if (mode == SectionMode::Preview) {
                    markupError(QStringLiteral("Error in Codings"), Messages::Icon::Information);
                    sink.closeOutput();
                } else {
                    markupError(data != afterOpenTag ? QStringLiteral("Error on Coding") : QStringLiteral("Error in Codings"),
                                Messages::Icon::Information);
                }
                return -1;
            }
        }
        line += codes + Arange(value, width, code);
        // Reading resumes at the alignment letter; the bold mark, size and closing bracket after
        // it are then skipped as plain text.
        return c2 + 1;
    };

    qsizetype i = 0;
    while (i < t.size()) {
        const QChar c = t[i];
        if (c == QLatin1Char('<')) {
            // A closing tag has no effect: its "<" is stepped over and the rest is skipped as
            // plain text.
            if (at(t, i + 1) == QLatin1Char('/')) {
                ++i;
                continue;
            }
            // Whichever comes first decides: a ">" completes a tag, while an opening bracket or
            // brace starts a field inside the unfinished tag. With neither, reading goes on after
            // the "<".
            qsizetype next = i + 1;
            for (qsizetype j = i + 1; j < t.size(); ++j) {
                const QChar d = t[j];
                if (d == QLatin1Char('>')) {
                    // The name must match exactly apart from case, so "<br>" breaks the line but
                    // "<BR >" is an error. PH, PB and PF are accepted and do nothing.
                    const QString tag = t.mid(i + 1, j - i - 1).toUpper();
                    if (tag == QLatin1String("BR")) {
                        sink.line(line, fieldBold, fieldSize);
                        line.clear();
                        firstFieldOfLine = true;
                    } else if (tag != QLatin1String("PH") && tag != QLatin1String("PB") && tag != QLatin1String("PF")) {
                        markupError(QStringLiteral(" Error in Codings "), Messages::Icon::None);
                        if (mode == SectionMode::Preview)
                            sink.closeOutput();
                        return;
                    }
                    next = j + 1;
                    break;
                }
                if (d == QLatin1Char('[') || d == QLatin1Char('{')) {
                    next = field(j, d == QLatin1Char('['), true);
                    if (next < 0)
                        return;
                    break;
                }
            }
            i = next;
        } else if (c == QLatin1Char('[') || c == QLatin1Char('{')) {
            i = field(i, c == QLatin1Char('['), false);
            if (i < 0)
                return;
        } else if (c == QLatin1Char('$')) {
            qsizetype end = i + 1;
            while (end < t.size() && t[end] != QLatin1Char(',') && t[end] != QLatin1Char('{'))
                ++end;
            const QString totalsText = t.mid(i, end - i);
            // Without a placeholder the sink is not asked and the value stays empty, yet the
            // field's commas and letter are still checked.
            const QString value = holdsPlaceholder(totalsText) ? sink.totalsField(totalsText) : QString();
            qsizetype c1, c2;
            if (!fieldCommas(t, i, c1, c2)) {
                ++i;
                continue;
            }
            const qint16 width = readWidth(t.mid(c1 + 1, c2 - c1 - 1));
            const int code = alignCodeOf(at(t, c2 + 1));
            if (code < 0) {
                markupError(QStringLiteral("Error in Codings"), Messages::Icon::Information);
                if (mode != SectionMode::Printer)
                    sink.closeOutput();
                return;
            }
            // An empty total adds no padding either, so the fields after it move left by its
            // width.
            if (!value.isEmpty())
                line += Arange(value, width, code);
            i = c2 + 1;
            // The "$" that closes the field right after its letter is its closing sign,
            // not the start of another totals field that would swallow what follows.
            if (at(t, c2 + 2) == QLatin1Char('$'))
                i = c2 + 3;
        } else {
            ++i;
        }
    }
    // Sends the text after the last BR; a template that ends in BR gets no extra line. In Port
    // mode the control codes count as non-blank, so a remainder with a field is sent even if its
    // values are blank.
    if (holdsNonBlank(line))
        sink.line(line, fieldBold, fieldSize);
}

// Builds the first line of the template with its values blanked, keeping "|" texts so that column
// rules run on through empty rows: "{|,1,L}[Item,5,L]{|,1,L}" gives two bars with five spaces
// between. The result is empty when no bar is left in the line, and after a mark-up error.
QString emptyLineOf(const QString& t) {
    checkLength(t);
    QString line;
    // Adds the blank form of the field at p; the next position, -2 for no commas, -1
    // for a bad letter.
    auto field = [&](qsizetype p) -> qsizetype {
        qsizetype c1, c2;
        if (!fieldCommas(t, p, c1, c2))
            return -2;
        const qint16 width = readWidth(t.mid(c1 + 1, c2 - c1 - 1));
        const int code = alignCodeOf(at(t, c2 + 1));
        if (code < 0) {
            markupError(QStringLiteral("Error in Codings"), Messages::Icon::Information);
            return -1;
        }
        if (t[p] == QLatin1Char('[')) {
            // A negative width counts as 0 here, so the field adds nothing.
            line += QString(qMax<int>(0, width), QLatin1Char(' '));
        } else {
            QString text = Get_Field(p, t);
            if (!text.isEmpty() && text != QLatin1String("|"))
                text = QString(text.size(), QLatin1Char(' '));
            line += Arange(text, width, code);
        }
        return c2 + 1;
    };
    qsizetype i = 0;
    while (i < t.size()) {
        const QChar c = t[i];
        if (c == QLatin1Char('[') || c == QLatin1Char('{')) {
            const qsizetype next = field(i);
            if (next == -1)
                return {};
            i = next == -2 ? i + 1 : next;
        } else if (c == QLatin1Char('<')) {
            if (at(t, i + 1) == QLatin1Char('/')) {
                // Only the two letters after "<" are compared. The first break ends the work,
                // because just one line is wanted.
                ++i;
            } else if (t.mid(i + 1, 2).toUpper() == QLatin1String("BR")) {
                break;
            } else {
                qsizetype next = i + 1;
                // The search runs past the tag's end to the next field with two commas, so tag
                // names are not checked here.
                for (qsizetype j = i + 1; j < t.size(); ++j) {
                    if (t[j] != QLatin1Char('[') && t[j] != QLatin1Char('{'))
                        continue;
                    const qsizetype after = field(j);
                    if (after == -1)
                        return {};
                    if (after == -2)
                        continue;
                    next = after;
                    break;
                }
                i = next;
            }
        } else {
            ++i;
        }
    }
    return holdsNonBlank(line) ? line : QString();
}

// Gives the number of lines as breaks plus one: "A<BR>B" gives 2, and text of white space alone
// gives 0. Case does not matter, and "</BR>" is not counted.
qint16 brCountOf(const QString& t) {
    const qsizetype n = t.trimmed().size();
    if (n == 0)
        return 0;
    const QString head = t.left(n).toUpper();
    int count = 0;
    for (qsizetype i = head.indexOf(QLatin1String("<BR")); i >= 0; i = head.indexOf(QLatin1String("<BR"), i + 1))
        ++count;
    // Tested while still an int, since the cast below could not hold a larger count.
    if (count + 1 > 32767)
        throw AppError(AppError::Overflow, QStringLiteral("Overflow"));
    return qint16(count + 1);
}

// Returns false once a mark-up error has been shown; lines written by then stay written. The line
// belongs to the caller: text already in it leads the first line written, and after an error it
// keeps the unfinished part.
bool layoutSample(const QString& t, SampleMode mode, SampleSection section, QString& line,
                  const std::function<void(const QString&)>& writeLine) {
    checkLength(t);
    static const QString names[] = {QStringLiteral("Header"), QStringLiteral("Page Body"), QStringLiteral("Page Footer")};
    // The section's value is the index, so the names must stay in the order of the enum.
    const QString& name = names[int(section)];
    auto badLetter = [&](bool data, bool afterOpenTag) {
        // The test print has one message for every section; the preview names the section and the
        // kind of bracket.
        if (mode == SampleMode::TestPrint) {
            markupError(QStringLiteral("Error in Codings"), Messages::Icon::Information);
            return;
        }
        QString text;
        if (data)
            text = QStringLiteral(" Error in %1 Codings [ ]").arg(name);
        else if (afterOpenTag)
            text = QStringLiteral(" Error in %1 Codings { }%2").arg(name, section == SampleSection::Header ? " " : "  ");
        else
            text = QStringLiteral(" Error in %1 Codings { }").arg(name);
        markupError(text, Messages::Icon::None);
    };
    // Lays out the field at p: the next position, or -1 after a mark-up error.
    auto field = [&](qsizetype p, bool afterOpenTag) -> qsizetype {
        const bool data = t[p] == QLatin1Char('[');
        qsizetype c1, c2;
        if (!fieldCommas(t, p, c1, c2))
            return p + 1;
        const qint16 width = readWidth(t.mid(c1 + 1, c2 - c1 - 1));
        const int code = alignCodeOf(at(t, c2 + 1));
        // A negative width ends the sample like a bad letter: it could never be filled.
        if (code < 0 || width < 0) {
            badLetter(data, afterOpenTag);
            return -1;
        }
        // The width is known not to be negative here. Data fields show their full extent,
        // "[Name,5,L]" as "XXXXX", while text fields show their own content.
        line += Arange(data ? QString(width, QLatin1Char('X')) : Get_Field(p, t), width, code);
        return c2 + 1;
    };

    qsizetype i = 0;
    while (i < t.size()) {
        const QChar c = t[i];
        if (c == QLatin1Char('[') || c == QLatin1Char('{')) {
            i = field(i, false);
            if (i < 0)
                return false;
        } else if (c == QLatin1Char('<')) {
            if (at(t, i + 1) == QLatin1Char('/')) {
                ++i;
                continue;
            }
            qsizetype next = i + 1;
            qsizetype tagEnd = -1;  // the test print reads on past a tag it does not know
            for (qsizetype j = i + 1; j < t.size(); ++j) {
                const QChar d = t[j];
                if (d == QLatin1Char('>') && tagEnd < 0) {
                    const QString tag = t.mid(i + 1, j - i - 1).toUpper();
                    if (tag == QLatin1String("BR")) {
                        writeLine(line);
                        line.clear();
                        next = j + 1;
                        break;
                    }
                    if (tag == QLatin1String("PH") || tag == QLatin1String("PB") || tag == QLatin1String("PF")) {
                        next = j + 1;
                        break;
                    }
                    // The preview stops at a tag it does not know, whereas the test print only
                    // notes its end and continues.
                    if (mode == SampleMode::Preview) {
                        const QString text = section == SampleSection::Header
                                                 ? QStringLiteral(" Error in Header Codings,[ ]  ")
                                                 : QStringLiteral(" Error in %1 Codings [ ] ").arg(name);
                        markupError(text, Messages::Icon::None);
                        return false;
                    }
                    // Once this is set, later ">" characters are ignored, a BR among them, and
                    // only a field ends the scan. If none follows, reading resumes just after the
                    // "<".
                    tagEnd = j;
                    continue;
                }
                if (d == QLatin1Char('[') || d == QLatin1Char('{')) {
                    next = field(j, true);
                    if (next < 0)
                        return false;
                    break;
                }
            }
            i = next;
        } else {
            ++i;
        }
    }
    // A remainder of spaces alone is neither written nor cleared, so it stays in the caller's
    // line.
    if (holdsNonBlank(line)) {
        writeLine(line);
        line.clear();
    }
    return true;
}

}  // namespace tervian::textprint
