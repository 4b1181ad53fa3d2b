#include "platform/report/Layout.h"
#include "platform/richtext/RichText.h"

#include "platform/db/Money.h"
#include "platform/report/NamedQueries.h"
#include "platform/report/PdfWriter.h"
#include "platform/report/SelectionFormula.h"

#include <QAbstractTextDocumentLayout>
#include <QDate>
#include <QHash>
#include <QImage>
#include <QtMath>
#include <cmath>
#include <QDateTime>
#include <QFontMetrics>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextBoundaryFinder>
#include <QTextLayout>
#include <map>
#include <algorithm>
#include <deque>
#include <limits>
#include <optional>

namespace tervian::report {

using db::Money;

namespace {

// One section to draw, with the row its fields show and, for a footer, the totals of
// the group it closes.
struct Band {
    bool pageBreak = false;
    int shown = 0;  // twips of the band shown on the pages before (a band taller than a page goes on)
    int section = -1;
    int row = -1;
    int record = 0;
    int group = 0;
    bool hasTotals = false;
    QVector<Money> sums;
    QVector<qint64> counts;
};

struct Resolved {
    const ReportItem* item = nullptr;
    int column = -1;  // Field
    int slot = -1;    // Sum, Count
};

bool isNumberFormat(const QString& format) {
    static const QRegularExpression pattern(QStringLiteral("^[#0,]*0(\\.0+)?$"));
    return pattern.match(format).hasMatch();
}

QString grouped(const QString& digits) {
    QString out;
    const int n = digits.size();
    for (int i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0)
            out += QLatin1Char(',');
        out += digits[i];
    }
    return out;
}

QString formatNumber(const QVariant& value, const QString& format) {
    // A whole number or a finite double read from the database is a number as it stands;
    // only text is read as one (a list formats an amount on every row).
    const int type = value.metaType().id();
    const bool whole = type == QMetaType::Int || type == QMetaType::LongLong || type == QMetaType::UInt
                       || type == QMetaType::ULongLong;
    bool ok = whole || (type == QMetaType::Double && std::isfinite(value.toDouble()));
    const double asDouble = ok ? value.toDouble() : value.toString().trimmed().toDouble(&ok);
    if (!ok)
        return value.toString();
    const int dot = format.indexOf(QLatin1Char('.'));
    const int decimals = dot < 0 ? 0 : int(format.size() - dot - 1);
    QString text;
    if (decimals <= 2) {
        // Amounts are exact to the paisa: round from the fixed-point value.
        const Money money = Money::fromVariant(value);
        std::int64_t p = money.paise();
        const bool negative = p < 0;
        if (negative)
            p = -p;
        const std::int64_t unit = decimals == 0 ? 100 : decimals == 1 ? 10 : 1;
        p = (p + unit / 2) / unit;
        const std::int64_t whole = p / (100 / unit);
        const std::int64_t fraction = p % (100 / unit);
        text = QString::number(whole);
        if (format.contains(QLatin1Char(',')))
            text = grouped(text);
        if (decimals > 0) {  // the paise, with their leading zero
            text += QLatin1Char('.');
            if (decimals == 2)
                text += QLatin1Char(char('0' + fraction / 10));
            text += QLatin1Char(char('0' + fraction % 10));
        }
        if (negative && p != 0)
            text.prepend(QLatin1Char('-'));
        return text;
    }
    text = QString::number(asDouble, 'f', decimals);
    if (format.contains(QLatin1Char(','))) {
        const bool negative = text.startsWith(QLatin1Char('-'));
        const int point = text.indexOf(QLatin1Char('.'));
        const QString whole = text.mid(negative ? 1 : 0, point - (negative ? 1 : 0));
        text = (negative ? QStringLiteral("-") : QString()) + grouped(whole) + text.mid(point);
    }
    return text;
}

// A value as a wrapping box shows it: a line break ("\n", "\r\n" or "\r") starts a new
// line and a tab is a space, as the painter's word wrap treats them; no control character
// is left to be drawn as a glyph.
QString wrappingText(const QString& value) {
    QString out = value;
    out.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    for (QChar& c : out)
        if (c == QLatin1Char('\n') || c == QLatin1Char('\r'))
            c = QChar::LineSeparator;
        else if (c.unicode() < 0x20)
            c = QLatin1Char(' ');
    return out;
}

// True for a value made of digits and what is written with them (an amount, a date, a
// phone number, a percentage), which is shown whole or not at all: never cut.
bool isNumeric(const QString& value) {
    bool digit = false;
    for (const QChar c : value) {
        if (c.isDigit())
            digit = true;
        else if (!QStringView(u"+-,.:/()% ").contains(c))
            return false;
    }
    return digit;
}

// A value as a one-line box shows it: each line break and tab is a space between the
// words it parted.
QString oneLineText(const QString& value) {
    bool plain = true;
    for (const QChar c : value)
        plain = plain && c.unicode() >= 0x20;
    if (plain)
        return value;
    QString out = value;
    out.replace(QLatin1String("\r\n"), QLatin1String(" "));
    for (QChar& c : out)
        if (c.unicode() < 0x20)
            c = QLatin1Char(' ');
    return out;
}

// How wide a piece of a value is drawn, in the units of the box it is broken for.
using Measure = std::function<double(const QString&)>;

// A line of a wrapping value: where it starts in the value and how many characters it
// shows (its trailing spaces left out).
struct TextLine {
    int start = 0;
    int length = 0;
};

// Breaks a value into the lines of a box `width` wide, each as full as it fits as
// `measure` measures it: at the places a line may break (after a space, a hyphen), a line
// break starting a new line; a word wider than the box breaks between its grapheme
// clusters onto the next lines (a drug's name, an address or a link written without
// spaces), so no line is wider than the box. Only a single cluster wider than the box
// keeps a line of its own and is cut there.
std::vector<TextLine> breakLines(const QString& text, double width, const Measure& measure) {
    std::vector<TextLine> lines;
    const auto shownEnd = [&](int from, int to) {
        while (to > from && text[to - 1].isSpace())
            --to;
        return to;
    };
    const auto fits = [&](int from, int to) {
        const int end = shownEnd(from, to);
        return end == from || measure(text.mid(from, end - from)) <= width;
    };
    const auto add = [&](int from, int to) { lines.push_back({from, shownEnd(from, to) - from}); };
    // The word [from, to) alone is wider than the box: its clusters as they fit, every
    // line but the last added; where the last starts.
    const auto breakWord = [&](int from, int to) {
        const QString word = text.mid(from, to - from);
        QTextBoundaryFinder clusters(QTextBoundaryFinder::Grapheme, word);
        int lineStart = from, fitted = from;  // the clusters from lineStart to fitted fit
        for (qsizetype b = clusters.toNextBoundary(); b >= 0; b = clusters.toNextBoundary()) {
            const int at = from + int(b);
            if (fits(lineStart, at)) {
                fitted = at;
                continue;
            }
            if (fitted > lineStart) {
                add(lineStart, fitted);
                lineStart = fitted;
            }
            if (!fits(lineStart, at)) {  // one cluster wider than the box
                add(lineStart, at);
                lineStart = at;
            }
            fitted = at;
        }
        return lineStart;
    };
    const int n = int(text.size());
    for (int paragraph = 0; paragraph <= n;) {
        int end = int(text.indexOf(QChar::LineSeparator, paragraph));
        if (end < 0)
            end = n;
        QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, text.mid(paragraph, end - paragraph));
        int lineStart = paragraph, lineEnd = paragraph;
        for (qsizetype b = breaks.toNextBoundary(); b >= 0; b = breaks.toNextBoundary()) {
            const int at = paragraph + int(b);
            if (at <= lineEnd)
                continue;
            if (fits(lineStart, at)) {
                lineEnd = at;
                continue;
            }
            if (lineEnd > lineStart) {
                add(lineStart, lineEnd);
                lineStart = lineEnd;
                if (fits(lineStart, at)) {
                    lineEnd = at;
                    continue;
                }
            }
            lineStart = breakWord(lineStart, at);
            lineEnd = at;
        }
        add(lineStart, qMax(lineEnd, lineStart));
        paragraph = end + 1;
    }
    return lines;
}

// A wrapping value's line placed in its box, from the box's top, in the font's units.
struct StackedLine {
    QString text;
    double top = 0, ascent = 0, height = 0;
};

// A wrapping value's lines in a font at a width, stacked from the top: each line after
// the font's leading and as high as it lays out (a line in a script the font falls back
// for is as high as that face makes it). Nothing is rounded to a whole unit, so the lines
// keep one spacing however a device scales them.
std::vector<StackedLine> stackedLines(const QString& text, const QFont& font, double width, const Measure& measure) {
    const QFontMetricsF metrics(font);
    std::vector<StackedLine> stacked;
    double top = 0;
    for (const TextLine& line : breakLines(text, width, measure)) {
        StackedLine placed;
        placed.text = text.mid(line.start, line.length);
        placed.ascent = metrics.ascent();
        placed.height = metrics.height();
        if (!placed.text.isEmpty()) {
            QTextLayout layout(placed.text, font);
            layout.beginLayout();
            QTextLine laid = layout.createLine();
            if (laid.isValid()) {
                laid.setLineWidth(std::numeric_limits<float>::max() / 4);
                placed.ascent = laid.ascent();
                placed.height = laid.height();
            }
            layout.endLayout();
        }
        top += std::max(0.0, metrics.leading());  // a face's negative leading is none, as Qt's line layout takes it
        placed.top = top;
        top += placed.height;
        stacked.push_back(std::move(placed));
    }
    return stacked;
}

QDate asDate(const QVariant& value) {
    if (value.metaType().id() == QMetaType::QDate)
        return value.toDate();
    if (value.metaType().id() == QMetaType::QDateTime)
        return value.toDateTime().date();
    const QString text = value.toString().trimmed();
    if (text.size() >= 10 && text[4] == QLatin1Char('-') && text[7] == QLatin1Char('-'))
        return QDate::fromString(text.left(10), Qt::ISODate);
    return {};
}

// A date as "dd/MM/yyyy" (empty when invalid), written out directly: a list shows one on
// every row, and the formatting of QDate reads its format each time.
QString dayMonthYear(const QDate& date) {
    if (!date.isValid() || date.year() < 1000 || date.year() > 9999)
        return date.toString(QStringLiteral("dd/MM/yyyy"));
    const int parts[] = {date.day(), date.month()};
    QString text(10, Qt::Uninitialized);
    QChar* out = text.data();
    for (const int part : parts) {
        *out++ = QLatin1Char(char('0' + part / 10));
        *out++ = QLatin1Char(char('0' + part % 10));
        *out++ = QLatin1Char('/');
    }
    for (int year = date.year(), div = 1000; div > 0; div /= 10)
        *out++ = QLatin1Char(char('0' + year / div % 10));
    return text;
}

// The date of an ISO text "yyyy-MM-dd", or "yyyy-MM-ddT00:00:00" with ".000" or not (an
// invalid date where the numbers make none); nothing for any other text.
std::optional<QDate> isoDate(const QString& text) {
    const qsizetype n = text.size();
    if ((n != 10 && n != 19 && n != 23) || text[4] != QLatin1Char('-') || text[7] != QLatin1Char('-'))
        return {};
    if (n > 10 && QStringView(text).mid(10) != QStringView(u"T00:00:00.000").left(n - 10))
        return {};
    int numbers[3] = {0, 0, 0};
    const int starts[] = {0, 5, 8}, lengths[] = {4, 2, 2};
    for (int p = 0; p < 3; ++p)
        for (int i = starts[p]; i < starts[p] + lengths[p]; ++i) {
            const char16_t c = text[i].unicode();
            if (c < u'0' || c > u'9')
                return {};
            numbers[p] = numbers[p] * 10 + (c - u'0');
        }
    return QDate(numbers[0], numbers[1], numbers[2]);
}

QString formatValue(const QVariant& value, const QString& format) {
    if (!value.isValid() || value.isNull())
        return {};
    if (format.isEmpty()) {
        const int type = value.metaType().id();
        if (type == QMetaType::QDate)
            return dayMonthYear(value.toDate());
        if (type == QMetaType::QDateTime) {
            const QDateTime dt = value.toDateTime();
            return dt.time() == QTime(0, 0) ? dt.date().toString(QStringLiteral("dd/MM/yyyy"))
                                            : dt.toString(QStringLiteral("dd/MM/yyyy hh:mm"));
        }
        if (type == QMetaType::Double)
            return QString::number(value.toDouble(), 'g', 15);
        if (type == QMetaType::QString) {
            const QString text = value.toString();
            const std::optional<QDate> date = isoDate(text);
            return date ? dayMonthYear(*date) : text;
        }
        return value.toString();
    }
    if (isNumberFormat(format))
        return formatNumber(value, format);
    const QDate date = asDate(value);
    if (date.isValid()) {
        if (value.metaType().id() == QMetaType::QDateTime)
            return value.toDateTime().toString(format);
        // A time stamp SQLite gives as its ISO text keeps its time for a format that shows it
        // ("dd/MM/yyyy HH:mm"), as PostgreSQL's date and time does.
        if (value.metaType().id() == QMetaType::QString) {
            const QString text = value.toString().trimmed();
            QDateTime stamp = QDateTime::fromString(text, Qt::ISODateWithMs);
            if (!stamp.isValid() && text.size() >= 19)
                stamp = QDateTime::fromString(text.left(19), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
            if (stamp.isValid())
                return stamp.toString(format);
        }
        return date.toString(format);
    }
    return value.toString();
}

}  // namespace

struct ReportLayout::State {
    enum class Phase { Start, Rows, Done } phase = Phase::Start;
    int nextRow = 0;
    int records = 0;
    QVector<QVariant> keys;               // per group level
    QVector<int> groupNumbers;            // per level 0..G
    QVector<QVector<Money>> sums;         // per level 0..G, per slot
    QVector<QVector<qint64>> counts;
    std::deque<Band> pending;

    bool finished() const { return phase == Phase::Done && pending.empty(); }
};

struct ReportLayout::Impl {
    ReportDefinition def;
    QHash<QString, QVariant> parameters;  // by formula name

    // Rows, read as the pages need them.
    QSqlQuery query;
    bool hasQuery = false;
    bool exhausted = true;
    QStringList columns;
    SelectionFormula selection;
    QVector<QVector<QVariant>> rows;

    // Resolved sections.
    QVector<QVector<Resolved>> items;  // per section
    int reportHeader = -1, pageHeader = -1, detail = -1, pageFooter = -1, reportFooter = -1, noData = -1;
    QVector<int> groupHeader, groupFooter, groupColumn;  // per level 1..G at [level-1]
    QVector<int> slotColumn;                             // column per aggregate slot (-1: every row)
    QHash<QPair<int, int>, int> measured;                // (section, row) -> band height in twips
    QVector<bool> grows;                                 // per section: holds a wrapping field or a rich text
    QVector<bool> slotFractional;
    bool usesTotalPages = false;

    // Pages: where each starts.
    std::vector<State> pages;
    bool complete = false;

    QSizeF paper;  // twips
    double bodyBottom = 0;
    // How far a line reaches where a script is drawn in the face Qt falls back to, by the
    // font (its key) and the script (see Draw::extent).
    std::map<std::pair<QString, int>, std::pair<double, double>> scriptReach;

    int columnOf(const QString& name) const {
        for (int i = 0; i < columns.size(); ++i)
            if (columns[i].compare(name, Qt::CaseInsensitive) == 0)
                return i;
        return -1;
    }

    int requireColumn(const QString& name) const {
        const int c = columnOf(name);
        if (c < 0)
            throw ReportError(QStringLiteral("The report's rows have no field %1").arg(name));
        return c;
    }

    bool ensureRow(int index) {
        while (rows.size() <= index && !exhausted) {
            if (!query.next()) {
                exhausted = true;
                query.finish();
                break;
            }
            QVector<QVariant> row(columns.size());
            for (int c = 0; c < columns.size(); ++c)
                row[c] = query.value(c);
            if (selection.accepts(row))
                rows.append(std::move(row));
        }
        return index < rows.size();
    }

    int height(int section) const {
        if (section < 0)
            return 0;
        const SectionDefinition& s = def.sections[section];
        return s.suppressed ? 0 : s.height;
    }

    // The font of an item at a size in twips, for measuring.
    QFont measuringFont(const ReportItem& it) const {
        const FontSpec& f = it.hasFont ? it.font : def.font;
        QFont font(f.family);
        font.setPixelSize(qMax(1, qRound(f.points * TwipsPerPoint)));
        font.setBold(f.bold);
        font.setItalic(f.italic);
        return font;
    }

    // A wrapping field's lines, broken once for every device (the screen, the printer and
    // the PDF show the same words on each line and end a page at the same line), in twips:
    // a little narrower than the box, for a device whose font rounds to a wider size.
    std::vector<StackedLine> measuredLines(const ReportItem& it, const QString& value) const {
        const QFont font = measuringFont(it);
        const QFontMetricsF metrics(font);
        return stackedLines(wrappingText(value), font, it.width * 0.98,
                            [&](const QString& piece) { return metrics.horizontalAdvance(piece); });
    }

    // The smallest size a one-line text is drawn in to show whole on its line: 70% of its
    // own, never below 6 points (nor above its own); and the smallest its lines are drawn
    // in where its box holds more than one.
    static double oneLineFloor(double points) { return std::min(points, std::max(LeastPoints, points * 0.7)); }
    static constexpr double LeastPoints = 6;

    // How a one-line text that its box does not hold at its own size shows whole, worked
    // out in twips once for every device (the screen, the printer and the PDF show it on as
    // many lines): on its line, as much smaller as it takes down to `oneLineFloor`; else on
    // the lines its box is high enough for (two or more), at the largest size down to 6
    // points at which every line fits the box; else on its line down to 6 points (a box
    // too low for two lines of its face: a 300-twip box of Courier's 10 points); else it is
    // not whole (and ends in an ellipsis at the floor). Only such a text is measured here:
    // a value that fits is measured once, where it is drawn.
    struct TextFit {
        double points = 0;               // the size it is drawn in
        std::vector<StackedLine> lines;  // its lines, in twips from the block's top; empty: one line
        bool whole = false;
    };
    TextFit fitText(const ReportItem& it, const QString& flat) const {
        const double own = (it.hasFont ? it.font : def.font).points;
        const double room = it.width * 0.98;  // as a wrapping field's lines: for a device whose font rounds wider
        const QFont ownFont = measuringFont(it);
        const QFontMetricsF ownMetrics(ownFont);
        const double width = ownMetrics.horizontalAdvance(flat);
        TextFit fit;
        const double oneLine = width > room ? std::floor(own * room / width * 10) / 10 : own;
        fit.points = oneLine;
        if (oneLine >= oneLineFloor(own)) {
            fit.whole = true;
            return fit;
        }
        const double least = std::min(own, LeastPoints);
        const double spacing = std::max(0.0, ownMetrics.leading()) + ownMetrics.height();
        for (int count = 2; spacing > 0; ++count) {
            const double points = std::floor(std::min(own, own * it.height / (count * spacing)) * 10) / 10;
            if (points < least)
                break;
            QFont font = ownFont;
            font.setPixelSize(qMax(1, qRound(points * TwipsPerPoint)));
            const QFontMetricsF metrics(font);
            const Measure measure = [&](const QString& piece) { return metrics.horizontalAdvance(piece); };
            std::vector<StackedLine> lines = stackedLines(flat, font, room, measure);
            const bool fits = !lines.empty() && lines.back().top + lines.back().height <= it.height
                              && std::all_of(lines.begin(), lines.end(),
                                             [&](const StackedLine& line) { return measure(line.text) <= room; });
            if (fits) {
                fit.points = points;
                fit.lines = std::move(lines);
                fit.whole = true;
                return fit;
            }
        }
        fit.whole = oneLine >= least;
        fit.points = fit.whole ? oneLine : oneLineFloor(own);
        return fit;
    }

    // The height (twips) a wrapping field needs for its text; never less than its box.
    int wrappedHeight(const ReportItem& it, const QString& value) const {
        if (value.isEmpty())
            return it.height;
        const std::vector<StackedLine> lines = measuredLines(it, value);
        const double needed = lines.empty() ? 0 : lines.back().top + lines.back().height;
        // A quarter line spare, for a line the page breaks earlier than measured here.
        return qMax(it.height, int(std::ceil(needed + QFontMetricsF(measuringFont(it)).lineSpacing() / 4)));
    }

    // A band's height: its section's, or more where a wrapping field or a rich-text item
    // of the row needs more room than its box (the box then grows downwards with the band).
    int bandHeight(const Band& b) {
        const int base = height(b.section);
        if (base <= 0 || b.row < 0 || !grows[b.section])
            return base;
        const auto key = qMakePair(b.section, b.row);
        if (auto found = measured.constFind(key); found != measured.cend())
            return *found;
        int h = base;
        for (const Resolved& r : items[b.section]) {
            const ReportItem& it = *r.item;
            if (it.y >= base)
                continue;
            if (it.wrap && it.kind == ReportItem::Kind::Field)
                h = qMax(h, it.y + wrappedHeight(it, formatValue(rows[b.row][r.column], it.format)));
            else if (it.kind == ReportItem::Kind::RichText)
                h = qMax(h, it.y + richTextHeight(rows[b.row][r.column].toString(), it.width));
        }
        measured.insert(key, h);
        return h;
    }

    // A rich-text value laid out at a width in twips, on a device of twips.
    void layoutRichText(QTextDocument& document, const QString& rtf, int widthTwips) const {
        static QImage twipsDevice = [] {
            QImage image(1, 1, QImage::Format_Mono);
            const int dotsPerMeter = qRound(TwipsPerInch / 0.0254);
            image.setDotsPerMeterX(dotsPerMeter);
            image.setDotsPerMeterY(dotsPerMeter);
            return image;
        }();
        document.documentLayout()->setPaintDevice(&twipsDevice);
        QFont base(def.font.family);
        base.setPointSizeF(def.font.points);
        base.setBold(def.font.bold);
        base.setItalic(def.font.italic);
        document.setDefaultFont(base);
        document.setDocumentMargin(0);
        richtext::readRtf(rtf, document);
        document.setTextWidth(widthTwips);
    }

    // The height in twips that an RTF value takes at a width in twips.
    int richTextHeight(const QString& rtf, int widthTwips) const {
        if (rtf.isEmpty())
            return 0;
        QTextDocument document;
        layoutRichText(document, rtf, widthTwips);
        return qCeil(document.size().height());
    }

    // What of a band a page break may not pass through, from the band's top in twips:
    // each line of a growing field, each other item whole.
    std::vector<std::pair<double, double>> unbreakable(const Band& b) const {
        std::vector<std::pair<double, double>> spans;
        const int base = height(b.section);
        for (const Resolved& r : items[b.section]) {
            const ReportItem& it = *r.item;
            if (it.y >= base || it.kind == ReportItem::Kind::Line)
                continue;
            if (b.row >= 0 && it.wrap && it.kind == ReportItem::Kind::Field) {
                for (const StackedLine& line : measuredLines(it, formatValue(rows[b.row][r.column], it.format)))
                    spans.emplace_back(it.y + line.top, it.y + line.top + line.height);
            } else if (b.row >= 0 && it.kind == ReportItem::Kind::RichText) {
                QTextDocument document;
                layoutRichText(document, rows[b.row][r.column].toString(), it.width);
                for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
                    if (const QTextLayout* layout = block.layout())
                        for (int i = 0; i < layout->lineCount(); ++i) {
                            const QTextLine line = layout->lineAt(i);
                            const double top = it.y + layout->position().y() + line.y();
                            spans.emplace_back(top, top + line.height());
                        }
            } else {
                spans.emplace_back(it.y, it.y + it.height);
            }
        }
        return spans;
    }

    // Where a band shown down to `from` (twips from its top) ends on a page with `room`
    // left: the lowest place at most `room` further down that parts no line and no item,
    // or `from` when none does before the room ends.
    int breakWithin(const Band& b, int from, int room) const {
        const int limit = from + room;
        const std::vector<std::pair<double, double>> spans = unbreakable(b);
        const auto parts = [&](double at) {
            return std::any_of(spans.begin(), spans.end(),
                               [&](const auto& span) { return span.first < at - 1 && span.second > at + 1; });
        };
        std::vector<int> places{limit};
        for (const auto& span : spans)
            if (span.first > from && span.first < limit)
                places.push_back(int(std::floor(span.first)));
        std::sort(places.begin(), places.end(), std::greater<int>());
        for (const int at : places)
            if (at > from && !parts(at))
                return at;
        return from;
    }

    Band band(int section, int row, const State& s) const {
        Band b;
        b.section = section;
        b.row = row;
        b.record = s.records;
        return b;
    }

    Band totalsBand(int section, int row, const State& s, int level) const {
        Band b = band(section, row, s);
        b.hasTotals = true;
        b.sums = s.sums[level];
        b.counts = s.counts[level];
        b.group = s.groupNumbers[level];
        return b;
    }

    void produce(State& s) {
        const int levels = int(def.groups.size());
        switch (s.phase) {
        case State::Phase::Start:
            if (reportHeader >= 0)
                s.pending.push_back(band(reportHeader, ensureRow(0) ? 0 : -1, s));
            s.phase = State::Phase::Rows;
            return;
        case State::Phase::Done:
            return;
        case State::Phase::Rows:
            break;
        }
        if (!ensureRow(s.nextRow)) {
            const int last = s.nextRow - 1;
            if (s.nextRow == 0) {
                if (noData >= 0)
                    s.pending.push_back(band(noData, -1, s));
            } else {
                for (int level = levels; level >= 1; --level)
                    if (groupFooter[level - 1] >= 0)
                        s.pending.push_back(totalsBand(groupFooter[level - 1], last, s, level));
            }
            if (reportFooter >= 0)
                s.pending.push_back(totalsBand(reportFooter, last, s, 0));
            s.phase = State::Phase::Done;
            return;
        }
        const int r = s.nextRow;
        const QVector<QVariant>& row = rows[r];
        int brk = levels + 1;
        for (int level = 1; level <= levels; ++level)
            if (r == 0 || row[groupColumn[level - 1]] != s.keys[level - 1]) {
                brk = level;
                break;
            }
        if (r > 0 && brk <= levels) {
            bool newPage = false;
            for (int level = levels; level >= brk; --level) {
                if (groupFooter[level - 1] >= 0)
                    s.pending.push_back(totalsBand(groupFooter[level - 1], r - 1, s, level));
                newPage = newPage || def.groups[level - 1].newPageAfter;
            }
            if (newPage) {
                Band b;
                b.pageBreak = true;
                s.pending.push_back(b);
            }
        }
        for (int level = brk; level <= levels; ++level) {
            s.sums[level].fill(Money());
            s.counts[level].fill(0);
            s.keys[level - 1] = row[groupColumn[level - 1]];
            ++s.groupNumbers[level];
            if (groupHeader[level - 1] >= 0) {
                Band b = band(groupHeader[level - 1], r, s);
                b.group = s.groupNumbers[level];
                s.pending.push_back(b);
            }
        }
        for (int slot = 0; slot < slotColumn.size(); ++slot) {
            const int c = slotColumn[slot];
            const QVariant& v = c < 0 ? QVariant() : row[c];
            if (c >= 0 && v.isNull())
                continue;
            const Money m = c < 0 ? Money() : Money::fromVariant(v);
            if (m.paise() % 100 != 0)
                slotFractional[slot] = true;
            for (int level = 0; level <= levels; ++level) {
                s.sums[level][slot] += m;
                ++s.counts[level][slot];
            }
        }
        ++s.records;
        if (detail >= 0)
            s.pending.push_back(band(detail, r, s));
        ++s.nextRow;
    }

    // Where a page is drawn: a painter, or the direct PDF writer.
    struct Surface {
        QPainter* painter = nullptr;
        PdfWriter* pdf = nullptr;
        std::vector<PlacedItem>* placed = nullptr;  // told where each item goes; nothing drawn without the others
    };

    // Places the bands of one page, drawing them when a surface is given; returns where
    // the next page starts.
    State layoutPage(const State& start, int pageIndex, const Surface* painter, double dpiX, double dpiY) {
        State s = start;
        bool placed = false;
        int firstRow = -1, lastRow = -1;
        // A band drawn on the page: its part from `from` to `to` (twips from its top; all
        // of it but for a band that goes on over pages) with its top at y.
        struct Placed {
            Band band;
            double y;
            int from = 0, to = std::numeric_limits<int>::max();
        };
        std::vector<Placed> drawn;
        // The report header opens the first page, above its page header.
        double y = def.margins.top();
        if (s.phase == State::Phase::Start) {
            produce(s);
            if (!s.pending.empty() && s.pending.front().section == reportHeader) {
                const int h = height(reportHeader);
                if (painter && h > 0)
                    drawn.push_back({s.pending.front(), y});
                y += h;
                s.pending.pop_front();
            }
        }
        const double pageHeaderTop = y;
        y += height(pageHeader);
        const double bodyEnd = bodyBottom;
        // Where the body starts on a page after the first, which a band must fit in to be
        // kept whole.
        const double bodyTop = def.margins.top() + height(pageHeader);
        for (;;) {
            if (s.pending.empty()) {
                if (s.phase == State::Phase::Done)
                    break;
                produce(s);
                continue;
            }
            const Band& b = s.pending.front();
            if (b.pageBreak) {
                if (placed)
                    break;
                s.pending.pop_front();
                continue;
            }
            const int h = bandHeight(b);
            const int rest = h - b.shown;
            const auto shows = [&](const Band& shown) {
                if (shown.row >= 0) {
                    if (firstRow < 0)
                        firstRow = shown.row;
                    lastRow = shown.row;
                }
                placed = true;
            };
            if (rest > 0 && y + rest > bodyEnd) {
                // A band taller than a page's body goes on over the next pages, broken
                // between its lines; any other that does not fit starts the next page.
                const int room = int(std::floor(bodyEnd - y));
                if (placed && (rest <= bodyEnd - bodyTop || room < 1))
                    break;
                if (room >= 1) {  // (a page whose headings leave no body has it drawn as it comes)
                    int to = breakWithin(b, b.shown, room);
                    if (to <= b.shown) {
                        if (placed)
                            break;
                        to = b.shown + room;  // one line taller than the body: cut where the body ends
                    }
                    if (painter)
                        drawn.push_back({b, y - b.shown, b.shown, to});
                    shows(b);
                    s.pending.front().shown = to;
                    break;
                }
            }
            if (rest > 0) {
                if (painter)
                    drawn.push_back({b, y - b.shown, b.shown, h});
                shows(b);
                y += rest;
            }
            s.pending.pop_front();
        }
        if (painter) {
            const int total = usesTotalPages ? totalPages() : 0;
            Draw draw{*this, painter->painter, painter->pdf, dpiX, dpiY, pageIndex, total, s, {}, nullptr, painter->placed, {}};
            const double footerTop = paper.height() - def.margins.bottom() - height(pageFooter);
            if (pageHeader >= 0 && height(pageHeader) > 0)
                draw.band(band(pageHeader, firstRow, start), pageHeaderTop, 0, height(pageHeader), def.margins.top(),
                          footerTop);
            for (const Placed& p : drawn)
                draw.band(p.band, p.y, p.from, p.to, def.margins.top(), footerTop);
            if (pageFooter >= 0 && height(pageFooter) > 0)
                draw.band(band(pageFooter, lastRow, s), footerTop, 0, height(pageFooter), footerTop,
                          paper.height() - def.margins.bottom());
        }
        return s;
    }

    bool layoutNext() {
        if (complete)
            return false;
        State next = layoutPage(pages.back(), int(pages.size()) - 1, nullptr, 0, 0);
        if (next.finished()) {
            complete = true;
            return false;
        }
        pages.push_back(std::move(next));
        return true;
    }

    int totalPages() {
        while (layoutNext()) {
        }
        return int(pages.size());
    }

    struct Draw {
        Impl& d;
        QPainter* painter;  // one of the two
        PdfWriter* pdf;
        double dpiX, dpiY;
        int pageIndex;
        int total;
        const State& state;
        // The page's fonts with their measures, made once each: a page draws hundreds of
        // values in a handful of fonts. The painter's font is set only when it changes.
        struct PaintFont {
            const FontSpec* spec;
            QFont font;
            QFontMetricsF metrics;
            int pdfFont;
            // How far a line reaches above and below its baseline where a script's letters
            // are drawn in the face Qt falls back to, by script: measured once each.
            mutable QHash<int, std::pair<double, double>> scripts;
            // The font's own measures, asked of Qt once (a list asks for them on every row).
            double ascent = metrics.ascent(), descent = metrics.descent(), height = metrics.height();
        };
        std::deque<PaintFont> fonts;
        const PaintFont* current;
        std::vector<PlacedItem>* placed;
        // The smaller sizes of the page's fonts a value is drawn in to fit its box.
        std::deque<FontSpec> smallerSpecs;

        // The font at another size (made once for the page).
        const PaintFont& sized(const PaintFont& f, double points) {
            if (points == f.spec->points)
                return use(*f.spec);
            FontSpec spec = *f.spec;
            spec.points = points;
            const FontSpec* kept = nullptr;
            for (const FontSpec& s : smallerSpecs)
                if (s.family == spec.family && s.points == spec.points && s.bold == spec.bold && s.italic == spec.italic
                    && s.underline == spec.underline)
                    kept = &s;
            if (!kept) {
                smallerSpecs.push_back(spec);
                kept = &smallerSpecs.back();
            }
            return use(*kept);
        }

        // The font a value is drawn in to show whole on one line in its box: the one given,
        // or as much smaller as it takes on this device (`width`: the value's, in the one
        // given).
        const PaintFont& fittingWhole(const PaintFont& f, const QString& value, double room, double width) {
            const PaintFont* fitting = &f;
            for (int tries = 0; tries < 6 && width > room && room > 0; ++tries) {
                const double points = std::floor(fitting->spec->points * room / width * 0.98 * 10) / 10;
                if (points < 0.5)
                    break;
                fitting = &sized(*fitting, points);
                width = widthOf(*fitting, value);
            }
            return *fitting;
        }

        // Tells where the item and the lines of its text go; false when nothing is drawn.
        bool place(const ReportItem& item, const QRectF& box, std::vector<QRectF> lines = {}) {
            if (placed)
                placed->push_back({&item, box, std::move(lines)});
            return painter || pdf;
        }

        const PaintFont& use(const FontSpec& spec) {
            const PaintFont* found = nullptr;
            for (const PaintFont& f : fonts)
                if (f.spec == &spec) {
                    found = &f;
                    break;
                }
            if (!found) {
                const QFont made = font(spec);
                if (painter)
                    fonts.push_back({&spec, made, QFontMetricsF(made, painter->device()), -1});
                else
                    fonts.push_back({&spec, made, QFontMetricsF(made), pdf ? pdf->font(made) : -1});
                found = &fonts.back();
            }
            if (found != current) {
                if (painter)
                    painter->setFont(found->font);
                current = found;
            }
            return *found;
        }

        double px(double twips) const { return twips * dpiX / TwipsPerInch; }
        double py(double twips) const { return twips * dpiY / TwipsPerInch; }

        QFont font(const FontSpec& f) const {
            QFont font(f.family);
            font.setPixelSize(qMax(1, qRound(f.points * dpiY / 72.0)));
            font.setBold(f.bold);
            font.setItalic(f.italic);
            font.setUnderline(f.underline);
            return font;
        }

        QString text(const Resolved& r, const Band& b) const {
            const ReportItem& it = *r.item;
            switch (it.kind) {
            case ReportItem::Kind::Text:
                return it.value;
            case ReportItem::Kind::Field:
                return b.row < 0 ? QString() : formatValue(d.rows[b.row][r.column], it.format);
            case ReportItem::Kind::Parameter:
                return formatValue(d.parameters.value(it.value), it.format);
            case ReportItem::Kind::Special: {
                const QString w = it.value.toLower();
                if (w == "pagenumber") return QString::number(pageIndex + 1);
                if (w == "totalpages") return QString::number(total);
                if (w == "pagenofm") return QStringLiteral("Page %1 of %2").arg(pageIndex + 1).arg(total);
                if (w == "printdate") return QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
                if (w == "printtime") return QTime::currentTime().toString(QStringLiteral("hh:mm"));
                if (w == "title") return d.def.title;
                if (w == "recordnumber") return QString::number(b.record);
                if (w == "groupnumber") return QString::number(b.group);
                return {};
            }
            case ReportItem::Kind::Sum: {
                const Money m = b.hasTotals ? b.sums.value(r.slot) : state.sums[0].value(r.slot);
                QString format = it.format;
                if (format.isEmpty())
                    format = d.slotFractional[r.slot] ? QStringLiteral("0.00") : QStringLiteral("0");
                return formatNumber(m.toVariant(), format);
            }
            case ReportItem::Kind::Count:
                return QString::number(b.hasTotals ? b.counts.value(r.slot) : state.counts[0].value(r.slot));
            case ReportItem::Kind::Line:
            case ReportItem::Kind::RichText:
                return {};
            }
            return {};
        }

        // A stored RTF value in its grown box: the lines whose top lies from `from` to `to`
        // (twips from the item's top: the part of its band this page shows), clipped to
        // what they take. The text is laid out once, in twips, as the band's height and its
        // page breaks were worked out, and drawn scaled to the device: the screen, the
        // printer and the PDF show the same lines on each page.
        void richText(const ReportItem& it, const QString& rtf, const QRectF& grown, double from, double to) {
            if (rtf.isEmpty())
                return;
            QTextDocument document;
            d.layoutRichText(document, rtf, it.width);
            const double scaleX = dpiX / TwipsPerInch, scaleY = dpiY / TwipsPerInch;
            // The lines this part shows, from the first one's top to the last one's bottom.
            double first = -1, last = -1;
            for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
                if (const QTextLayout* layout = block.layout())
                    for (int i = 0; i < layout->lineCount(); ++i) {
                        const QTextLine line = layout->lineAt(i);
                        const double y = layout->position().y() + line.y();
                        if (y < from - 0.5 || y >= to - 0.5 || grown.top() + y * scaleY >= grown.bottom())
                            continue;
                        if (first < 0)
                            first = y;
                        last = std::max(last, y + line.height());
                    }
            if (first < 0)
                return;
            QRectF box(grown.left(), grown.top() + first * scaleY, grown.width(), (last - first) * scaleY);
            box = box.intersected(grown);
            if (box.isEmpty() || !place(it, box))
                return;
            if (!painter) {
                richTextLines(document, grown.topLeft(), scaleX, scaleY, box);
                return;
            }
            painter->save();
            painter->setClipRect(box, Qt::IntersectClip);
            painter->translate(grown.topLeft());
            painter->scale(scaleX, scaleY);
            document.drawContents(painter, QRectF(0, first, it.width, last - first));
            painter->restore();
        }

        // A laid-out rich text on the PDF: every word of every line where the layout put
        // it, in its fragment's font, underlined where the fragment is; clipped to its box.
        // The document (laid out in twips, drawn scaled by scaleX, scaleY) has its top-left
        // corner at `at`; only the lines whose top lies in the box are written.
        void richTextLines(const QTextDocument& document, const QPointF& at, double scaleX, double scaleY,
                           const QRectF& box) {
            pdf->clip(box);
            for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
                const QTextLayout* layout = block.layout();
                if (!layout)
                    continue;
                const QPointF origin(at.x() + layout->position().x() * scaleX, at.y() + layout->position().y() * scaleY);
                if (origin.y() >= box.bottom())
                    break;
                const QString text = block.text();
                for (int i = 0; i < layout->lineCount(); ++i) {
                    const QTextLine line = layout->lineAt(i);
                    const double lineTop = origin.y() + line.y() * scaleY;
                    if (lineTop >= box.bottom() - 0.01)
                        break;
                    if (lineTop < box.top() - 0.01)
                        continue;
                    const double baseline = lineTop + line.ascent() * scaleY;
                    const auto xAt = [&](int cursor) { return origin.x() + line.cursorToX(cursor) * scaleX; };
                    const int lineStart = line.textStart(), lineEnd = line.textStart() + line.textLength();
                    for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
                        const QTextFragment fragment = it.fragment();
                        const int from = qMax(fragment.position() - block.position(), lineStart);
                        const int to = qMin(fragment.position() - block.position() + fragment.length(), lineEnd);
                        if (from >= to)
                            continue;
                        QFont made = fragment.charFormat().font().resolve(document.defaultFont());
                        if (made.pixelSize() <= 0)
                            made.setPixelSize(qMax(1, qRound(made.pointSizeF() * dpiY / 72.0)));
                        const int pdfFont = pdf->font(made);
                        const QTextCharFormat format = fragment.charFormat();
                        const QColor colour =
                            format.foreground().style() == Qt::NoBrush ? QColor(Qt::black) : format.foreground().color();
                        pdf->setColor(colour);
                        for (int w = from; w < to;) {
                            if (text[w].isSpace() || text[w] == QChar::LineSeparator) {
                                ++w;
                                continue;
                            }
                            int end = w;
                            while (end < to && !text[end].isSpace() && text[end] != QChar::LineSeparator)
                                ++end;
                            pdf->text(pdfFont, QPointF(xAt(w), baseline), text.mid(w, end - w));
                            w = end;
                        }
                        // The lines are drawn in the text's colour, where the painter draws them: the
                        // strike a third of the ascent above the baseline.
                        const QFontMetricsF metrics(made);
                        const double left = xAt(from), right = xAt(to);
                        if (made.underline() || format.fontStrikeOut()) {
                            const QColor own = format.underlineColor();
                            pdf->setColor(own.isValid() ? own : colour);
                        }
                        if (made.underline()) {
                            const double under = baseline + metrics.underlinePos();
                            pdf->line(QPointF(left, under), QPointF(right, under), metrics.lineWidth());
                        }
                        if (format.fontStrikeOut()) {
                            const double struck = baseline - metrics.ascent() / 3;
                            pdf->line(QPointF(left, struck), QPointF(right, struck), metrics.lineWidth());
                        }
                    }
                }
            }
            pdf->setColor(Qt::black);
            pdf->unclip();
        }

        // The width of a value as this surface draws it.
        double widthOf(const PaintFont& f, const QString& value) const {
            return pdf ? pdf->width(f.pdfFont, value) : f.metrics.horizontalAdvance(value);
        }

        // A value on one line cut to the box's width with an ellipsis where it is wider, as
        // wide as this surface draws it; its width.
        // (`measured`: the line's width where it is known already).
        QString fitted(const PaintFont& f, const QString& line, double room, double* width, double measured = -1) const {
            QString shown = line;
            *width = measured >= 0 ? measured : widthOf(f, line);
            double asked = room;
            for (int tries = 0; tries < 8 && *width > room; ++tries) {
                shown = f.metrics.elidedText(line, Qt::ElideRight, asked);
                *width = widthOf(f, shown);
                asked -= std::max(0.5, *width - room);
            }
            return shown;
        }

        // One line of text at its baseline, cut at the box when it is taller or wider.
        void textLine(const PaintFont& f, const QRectF& box, double x, double baseline, const QString& shown,
                      double width, bool cut, double squeeze = 1.0) {
            if (painter) {
                if (cut || squeeze != 1.0) {
                    painter->save();
                    if (cut)
                        painter->setClipRect(box, Qt::IntersectClip);
                }
                if (squeeze != 1.0) {
                    painter->translate(x, baseline);
                    painter->scale(squeeze, 1.0);
                    painter->drawText(QPointF(0, 0), shown);
                } else {
                    painter->drawText(QPointF(x, baseline), shown);
                }
                if (cut || squeeze != 1.0)
                    painter->restore();
                return;
            }
            if (cut)
                pdf->clip(box);
            pdf->text(f.pdfFont, QPointF(x, baseline), shown);
            if (f.font.underline()) {
                const double under = baseline + f.metrics.underlinePos();
                pdf->line(QPointF(x, under), QPointF(x + width, under), f.metrics.lineWidth());
            }
            if (cut)
                pdf->unclip();
        }

        // A line of a value where it is drawn.
        struct ShownLine {
            QString text;
            double x, baseline, width;
            QRectF box;  // as wide as it measures, as high as its font
            bool cut;    // taller or wider than the item's box: drawn cut at it
            double squeeze = 1.0;  // drawn narrowed to its box by this much
        };

        double alignedX(Align align, const QRectF& box, double width) const {
            return align == Align::Right    ? box.right() - width
                   : align == Align::Center ? box.left() + (box.width() - width) / 2
                                            : box.left();
        }

        // A wrapping value's lines in its box as the layout broke them (a word wider than
        // the box between its clusters), one under the other from the item's top. Only the
        // lines whose top lies from `from` to `to` (twips from the item's top: the part of
        // a band this page shows) are given. A line this device draws wider than the box
        // (a screen font rounded to a larger size) is drawn narrowed to it.
        std::vector<ShownLine> wrappedLines(const PaintFont& f, const ReportItem& it, double itemTop, const QRectF& box,
                                            double from, double to, const QString& value) {
            return shownLines(f, it, itemTop, box, from, to, d.measuredLines(it, value));
        }
        // Stacked lines so, from `itemTop` down.
        std::vector<ShownLine> shownLines(const PaintFont& f, const ReportItem& it, double itemTop, const QRectF& box,
                                          double from, double to, std::vector<StackedLine> lines) {
            std::vector<ShownLine> shown;
            for (StackedLine& line : lines) {
                if (line.top >= to - 0.5)
                    break;
                if (line.top < from - 0.5 || line.text.isEmpty())
                    continue;
                const double drawnWidth = widthOf(f, line.text);
                const double squeeze = painter && drawnWidth > box.width() ? box.width() / drawnWidth : 1.0;
                const double width = drawnWidth * squeeze;
                const double x = alignedX(it.align, box, width);
                const double top = itemTop + py(line.top);
                const QRectF drawn(x, top, width, py(line.height));
                const bool cut = !box.contains(drawn);
                shown.push_back({std::move(line.text), x, top + py(line.ascent), width,
                                 cut ? drawn.intersected(box) : drawn, cut, squeeze});
            }
            return shown;
        }

        // How far a line of the value reaches above and below its baseline: the font's own
        // ascent and descent or, where letters of another script are drawn in a face Qt
        // falls back to, as far as that face's reach.
        std::pair<double, double> extent(const PaintFont& f, const QString& value) const {
            double ascent = f.ascent, descent = f.descent;
            int last = -1;
            for (qsizetype i = 0; i < value.size(); ++i) {
                char32_t c = value[i].unicode();
                if (c < 0x370)
                    continue;
                if (QChar::isHighSurrogate(c) && i + 1 < value.size()) {
                    c = QChar::surrogateToUcs4(value[i], value[i + 1]);
                    ++i;
                }
                const int script = int(QChar::script(c));
                if (script <= int(QChar::Script_Latin) || script == last)  // shared with every script, or Latin
                    continue;
                last = script;
                auto found = f.scripts.constFind(script);
                if (found == f.scripts.cend()) {
                    // Each page has its fonts anew: the reach is kept for the report as well.
                    const auto key = std::make_pair(f.font.key(), script);
                    if (const auto known = d.scriptReach.find(key); known != d.scriptReach.end()) {
                        found = f.scripts.insert(script, known->second);
                        ascent = std::max(ascent, found->first);
                        descent = std::max(descent, found->second);
                        continue;
                    }
                    QTextLayout layout(value, f.font);
                    layout.beginLayout();
                    QTextLine line = layout.createLine();
                    std::pair<double, double> reach{ascent, descent};
                    if (line.isValid()) {
                        line.setLineWidth(std::numeric_limits<float>::max() / 4);
                        reach = {line.ascent(), line.descent()};
                    }
                    layout.endLayout();
                    d.scriptReach.emplace(key, reach);
                    found = f.scripts.insert(script, reach);
                }
                ascent = std::max(ascent, found->first);
                descent = std::max(descent, found->second);
            }
            return {ascent, descent};
        }

        // A value on one line in its box: cut to the box's width with an ellipsis, placed
        // from its own width and the font's height (the same place a centred, aligned box
        // would give it, without laying the box out again).
        ShownLine oneLine(const PaintFont& f, const QRectF& box, Align align, const QString& flat, double measured = -1) {
            double width = 0;
            QString shown = fitted(f, flat, box.width(), &width, measured);
            const double x = alignedX(align, box, width);
            const double baseline = box.top() + (box.height() - f.height) / 2 + f.ascent;
            const auto [ascent, descent] = extent(f, shown);
            const QRectF drawn(x, baseline - ascent, width, ascent + descent);
            // A line taller than its box is cut at the box, as the box's own drawing would.
            const bool cut = !box.contains(drawn);
            return {std::move(shown), x, baseline, width, cut ? drawn.intersected(box) : drawn, cut};
        }

        // A one-line text's lines where its box holds more than one (Impl::fitText, in
        // twips): the block centred in the box as a single line is, each line aligned as the
        // item is. A line this device draws wider than the box (a screen font rounded to a
        // larger size) is drawn narrowed to it, or cut at it in the PDF.
        void textLines(const PaintFont& f, const ReportItem& it, const QRectF& box, const std::vector<StackedLine>& lines) {
            const double block = py(lines.back().top + lines.back().height);
            const double top = box.top() + (box.height() - block) / 2;
            constexpr double all = std::numeric_limits<double>::max() / 4;
            drawLines(f, it, box, shownLines(f, it, top, box, -all, all, lines));
        }

        // Lines of an item where they are drawn: told, then drawn each in its place, cut at
        // the box where it is wider or taller.
        void drawLines(const PaintFont& f, const ReportItem& it, const QRectF& box, const std::vector<ShownLine>& shown) {
            std::vector<QRectF> boxes;
            if (placed)
                for (const ShownLine& line : shown)
                    boxes.push_back(line.box);
            if (!place(it, box, std::move(boxes)))
                return;
            if (painter)
                painter->setPen(Qt::black);
            for (const ShownLine& line : shown)
                textLine(f, box, line.x, line.baseline, line.text, line.width, line.cut, line.squeeze);
        }

        // The part of the page items are drawn in: inside its margins.
        QRectF printable() const {
            const QMarginsF& m = d.def.margins;
            return QRectF(px(m.left()), py(m.top()), px(d.paper.width() - m.left() - m.right()),
                          py(d.paper.height() - m.top() - m.bottom()));
        }

        // Draws a band whose top is at `top` (twips down the page): its part from `from` to
        // `to` (twips from the band's top; a band taller than a page shows a part on each),
        // inside the page's margins and between `regionTop` and `regionBottom` (the body
        // above the page footer, or the footer). An item shows on the page its top falls
        // on, a growing field's or rich text's line on the page its line's top falls on.
        void band(const Band& b, double top, int from, int to, double regionTop, double regionBottom) {
            const SectionDefinition& s = d.def.sections[b.section];
            const int bandEnd = d.bandHeight(b);
            QRectF page = printable();
            page.setTop(py(from > 0 ? std::max(regionTop, top + from) : regionTop));
            page.setBottom(py(to < bandEnd ? std::min(regionBottom, top + to) : regionBottom));
            for (const Resolved& r : d.items[b.section]) {
                const ReportItem& it = *r.item;
                if (it.y >= s.height)
                    continue;
                const bool wraps = it.wrap && it.kind == ReportItem::Kind::Field;
                const bool grows = b.row >= 0 && (wraps || it.kind == ReportItem::Kind::RichText);
                if (!grows && (it.y < from || it.y >= to))
                    continue;
                // An item reaching past the margins (a full-width field) stops at them.
                const QRectF full(px(d.def.margins.left() + it.x), py(top + it.y), px(it.width), py(it.height));
                if (it.kind == ReportItem::Kind::Line) {
                    // A rule along the box's top, however high its box (a box of no height too).
                    QRectF box = full;
                    box.setLeft(std::max(full.left(), page.left()));
                    box.setRight(std::min(full.right(), page.right()));
                    if (box.width() <= 0 || !place(it, box))
                        continue;
                    if (pdf) {
                        pdf->line(box.topLeft(), box.topRight(), qMax(1.0, py(15)));
                        continue;
                    }
                    painter->setPen(QPen(Qt::black, qMax(1.0, py(15))));
                    painter->drawLine(box.topLeft(), box.topRight());
                    continue;
                }
                if (it.kind == ReportItem::Kind::RichText) {
                    if (b.row >= 0) {
                        // The box reaches down to the band's end, which grew to hold the text.
                        QRectF grown = full;
                        grown.setBottom(py(top + qMax(it.y + it.height, bandEnd)));
                        grown.setLeft(std::max(grown.left(), page.left()));
                        grown.setRight(std::min(grown.right(), page.right()));
                        if (grown.width() > 0)
                            richText(it, d.rows[b.row][r.column].toString(), grown, from - it.y, to - it.y);
                    }
                    continue;
                }
                const QRectF box = full.intersected(page);
                if (box.isEmpty() && !wraps)
                    continue;
                const QString value = text(r, b);
                if (value.isEmpty())
                    continue;
                const PaintFont& f = use(it.hasFont ? it.font : d.def.font);
                if (!wraps) {  // most values: one line, without a list of lines (a list has thousands)
                    const QString flat = oneLineText(value);
                    const double width = widthOf(f, flat);  // measured once: drawn as measured where it fits
                    const PaintFont* shownIn = &f;
                    ShownLine line{};
                    if (width <= box.width()) {
                        line = oneLine(f, box, it.align, flat, width);
                    } else if (isNumeric(value)) {
                        // A number (an amount, a date, a phone number) is never cut: a smaller
                        // size shows it whole.
                        shownIn = &fittingWhole(f, flat, box.width(), width);
                        line = oneLine(*shownIn, box, it.align, flat);
                    } else {
                        // A text (a name, a drug, an address) is drawn smaller, or on the lines
                        // its box holds; cut with an ellipsis only where even that does not hold it.
                        const Impl::TextFit fit = d.fitText(it, flat);
                        if (!fit.lines.empty()) {
                            textLines(sized(f, fit.points), it, box, fit.lines);
                            continue;
                        }
                        const PaintFont& smaller = sized(f, fit.points);
                        shownIn = fit.whole ? &fittingWhole(smaller, flat, box.width(), widthOf(smaller, flat)) : &smaller;
                        line = oneLine(*shownIn, box, it.align, flat);
                    }
                    if (!place(it, box, placed ? std::vector<QRectF>{line.box} : std::vector<QRectF>{}))
                        continue;
                    if (painter)
                        painter->setPen(Qt::black);
                    textLine(*shownIn, box, line.x, line.baseline, line.text, line.width, line.cut);
                    continue;
                }
                const int end = d.wrappedHeight(it, value);
                const QRectF lines = QRectF(full.left(), full.top(), full.width(), py(end)).intersected(page);
                if (lines.isEmpty())
                    continue;
                drawLines(f, it, lines, wrappedLines(f, it, full.top(), lines, from - it.y, to - it.y, value));
            }
        }
    };
};

ReportLayout::ReportLayout(const Report& report) : d(std::make_unique<Impl>()) {
    d->def = report.definition();
    for (int i = 1; i <= const_cast<Report&>(report).parameterFieldCount(); ++i) {
        const ParameterField& p = const_cast<Report&>(report).parameterField(i);
        d->parameters.insert(p.name(), p.value());
    }

    // The page.
    QSizeF size = QPageSize(d->def.paper).size(QPageSize::Point) * TwipsPerPoint;
    if (d->def.orientation == QPageLayout::Landscape)
        size.transpose();
    d->paper = size;

    // The rows.
    d->selection = SelectionFormula::parse(report.recordSelectionFormula());
    if (report.tableCount() > 0) {
        ReportTable& table = const_cast<Report&>(report).table(1);
        if (!table.connection())
            throw ReportError(QStringLiteral("The report is not logged on to the database"));
        QHash<QString, QVariant> values;
        for (int i = 1; i <= report.parameterFieldCount(); ++i) {
            const ParameterField& p = const_cast<Report&>(report).parameterField(i);
            values.insert(p.shortName(), p.value());
        }
        d->query = NamedQueries::run(*table.connection(), NamedQueries::nameOfLocation(table.location()), values);
        d->hasQuery = true;
        d->exhausted = false;
        const QSqlRecord record = d->query.record();
        for (int c = 0; c < record.count(); ++c)
            d->columns.append(record.fieldName(c));
        d->selection.bind(d->columns);
    } else if (!d->selection.selectsAll()) {
        d->selection.bind({});
    }

    // The sections.
    const int levels = int(d->def.groups.size());
    d->groupHeader.fill(-1, levels);
    d->groupFooter.fill(-1, levels);
    for (const GroupDefinition& g : d->def.groups)
        d->groupColumn.append(d->requireColumn(g.field));
    QHash<int, int> slotOf;  // column -> slot
    d->items.resize(d->def.sections.size());
    d->grows.fill(false, d->def.sections.size());
    for (int i = 0; i < d->def.sections.size(); ++i) {
        const SectionDefinition& s = d->def.sections[i];
        switch (s.kind) {
        case SectionKind::ReportHeader: d->reportHeader = i; break;
        case SectionKind::PageHeader: d->pageHeader = i; break;
        case SectionKind::Detail: d->detail = i; break;
        case SectionKind::PageFooter: d->pageFooter = i; break;
        case SectionKind::ReportFooter: d->reportFooter = i; break;
        case SectionKind::NoData: d->noData = i; break;
        case SectionKind::GroupHeader: d->groupHeader[s.group - 1] = i; break;
        case SectionKind::GroupFooter: d->groupFooter[s.group - 1] = i; break;
        }
        for (const ReportItem& it : s.items) {
            Resolved r;
            r.item = &it;
            if (it.kind == ReportItem::Kind::Field || it.kind == ReportItem::Kind::RichText)
                r.column = d->requireColumn(it.value);
            if (it.kind == ReportItem::Kind::Sum || it.kind == ReportItem::Kind::Count) {
                const int column = it.value.isEmpty() ? -1 : d->requireColumn(it.value);
                if (!slotOf.contains(column)) {
                    slotOf.insert(column, int(d->slotColumn.size()));
                    d->slotColumn.append(column);
                    d->slotFractional.append(false);
                }
                r.slot = slotOf.value(column);
            }
            if ((it.wrap && it.kind == ReportItem::Kind::Field) || it.kind == ReportItem::Kind::RichText)
                d->grows[i] = true;
            if (it.kind == ReportItem::Kind::Special
                && (it.value.compare("TotalPages", Qt::CaseInsensitive) == 0
                    || it.value.compare("PageNofM", Qt::CaseInsensitive) == 0))
                d->usesTotalPages = true;
            d->items[i].append(r);
        }
    }
    d->bodyBottom = d->paper.height() - d->def.margins.bottom() - d->height(d->pageFooter);

    State first;
    first.keys.resize(levels);
    first.groupNumbers.fill(0, levels + 1);
    first.sums.fill(QVector<Money>(d->slotColumn.size()), levels + 1);
    first.counts.fill(QVector<qint64>(d->slotColumn.size(), 0), levels + 1);
    d->pages.push_back(std::move(first));
}

ReportLayout::~ReportLayout() = default;

QSizeF ReportLayout::pageSize() const { return d->paper; }

bool ReportLayout::hasPage(int index) {
    if (index < 0)
        return false;
    while (int(d->pages.size()) <= index && d->layoutNext()) {
    }
    return index < int(d->pages.size());
}

int ReportLayout::pageCount() { return d->totalPages(); }
bool ReportLayout::needsPageCount() const { return d->usesTotalPages; }

bool ReportLayout::layoutMore(int pages) {
    for (int i = 0; i < pages && d->layoutNext(); ++i) {
    }
    return d->complete;
}

bool ReportLayout::isComplete() const { return d->complete; }
int ReportLayout::pagesKnown() const { return int(d->pages.size()); }
int ReportLayout::rowsRead() const { return int(d->rows.size()); }

void ReportLayout::drawPage(int index, QPainter& painter, double dpiX, double dpiY) {
    if (!hasPage(index))
        throw ReportError(QStringLiteral("The report has no page %1").arg(index + 1));
    const State start = d->pages[index];
    const Impl::Surface surface{&painter, nullptr};
    d->layoutPage(start, index, &surface, dpiX, dpiY);
}

QImage ReportLayout::renderPage(int index, double dpi) {
    const QSize size(qRound(d->paper.width() * dpi / TwipsPerInch), qRound(d->paper.height() * dpi / TwipsPerInch));
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    drawPage(index, painter, dpi, dpi);
    return image;
}

std::vector<PlacedItem> ReportLayout::placedItems(int index, double dpi) {
    if (!hasPage(index))
        throw ReportError(QStringLiteral("The report has no page %1").arg(index + 1));
    std::vector<PlacedItem> placed;
    const State start = d->pages[index];
    const Impl::Surface surface{nullptr, nullptr, &placed};
    d->layoutPage(start, index, &surface, dpi, dpi);
    return placed;
}

bool ReportLayout::paint(QPagedPaintDevice& device, double dpi, int firstPage, int lastPage,
                         const PageDrawn& pageDrawn) {
    const int first = firstPage > 0 ? firstPage - 1 : 0;
    QPainter painter;
    if (!painter.begin(&device))
        throw ReportError(QStringLiteral("The report cannot be written to its output"));
    bool any = false;
    for (int page = first; (lastPage <= 0 || page < lastPage) && hasPage(page); ++page) {
        if (any && !device.newPage())
            throw ReportError(QStringLiteral("The output refused a new page"));
        drawPage(page, painter, dpi, dpi);
        any = true;
        if (pageDrawn && !pageDrawn(page + 1)) {
            painter.end();
            return false;
        }
    }
    painter.end();
    return true;
}

bool ReportLayout::writePdf(PdfWriter& pdf, double dpi, const PageDrawn& pageDrawn, int firstPage, int lastPage) {
    const QSizeF points = d->paper / TwipsPerPoint;
    const Impl::Surface surface{nullptr, &pdf};
    for (int page = firstPage > 0 ? firstPage - 1 : 0; (lastPage <= 0 || page < lastPage) && hasPage(page); ++page) {
        pdf.beginPage(points);
        const State start = d->pages[page];
        d->layoutPage(start, page, &surface, dpi, dpi);
        pdf.endPage();
        if (pageDrawn && !pageDrawn(page + 1))
            return false;
    }
    return true;
}

}  // namespace tervian::report
