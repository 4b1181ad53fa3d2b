// The suite's PDF against the preview: every built-in template filled with text of every
// kind the windows store, its first page as poppler draws the PDF and as the preview
// draws it, field by field; and the text of the PDF as two readers of different
// families take it back.
#include "platform/report/Layout.h"
#include "platform/report/NamedQueries.h"
#include "platform/report/Report.h"
#include "platform/report/Templates.h"
#include "platform/richtext/RichText.h"
#include "platform/report/tests/PreviewPages.h"
#include "testing/PdfPrinterStandIn.h"
#include "testing/TestDatabase.h"
#include "testing/TestMain.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImageReader>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>
#include <gtest/gtest.h>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <optional>

using namespace tervian;
using namespace tervian::report;
using namespace tervian::testing;

namespace {

// Every attribute a stored value carries: a line break of each kind and a tab, the
// Indian scripts, Latin letters with two marks and a ligature.
const QString plainValue = QString::fromUtf8(
    "Flat 2,\r\nMG Road\tமுருகன் प्रिया\nLIVER: normal.\n\nIMPRESSION: Nguyễn Thị Ánh, Office");

// The discharge summary's kind of note: a bold Tamil heading, italic Devanagari,
// underline, a drug struck out, a warning in red, Latin letters with marks.
QString richValue() {
    QTextDocument document;
    QTextCursor cursor(&document);
    QTextCharFormat bold, italic, underline, struck, red, plain;
    bold.setFontWeight(QFont::Bold);
    italic.setFontItalic(true);
    underline.setFontUnderline(true);
    struck.setFontStrikeOut(true);
    red.setForeground(QColor(Qt::red));
    cursor.insertText(QString::fromUtf8("டாக்டர் லட்சுமி "), bold);
    cursor.insertText(QString::fromUtf8("रोगी को आराम "), italic);
    cursor.insertText(QStringLiteral("Review "), underline);
    cursor.insertText(QStringLiteral("Glibenclamide 5 mg"), struck);
    cursor.insertBlock();
    cursor.insertText(QStringLiteral("ALLERGY: PENICILLIN"), red);
    cursor.insertText(QString::fromUtf8(" Nguyễn Thị Ánh"), plain);
    return richtext::toRtf(document);
}

QString sourceRoot() { return QStringLiteral(TERVIAN_SOURCE_ROOT); }

// The built-in templates, by path.
QStringList builtinTemplateFiles() {
    QStringList files;
    for (const char* top : {"platform", "shared", "programs"}) {
        QDirIterator it(QDir(sourceRoot()).filePath(QString::fromLatin1(top)), {QStringLiteral("*.tvr")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            if (path.contains(QLatin1String("/templates/")))
                files << path;
        }
    }
    files.sort();
    return files;
}

// Stray pixels a field's two drawings may differ by: the rounding of an edge here and
// there over a field's words. A glyph's box, a word moved by a space, a line of strike or
// a word's bold or colour is several times more.
constexpr int FieldTolerance = 24;

QString describe(const ReportItem& item) {
    static const char* const kinds[] = {"text", "field", "parameter", "special", "sum", "count", "line", "rich text"};
    return QStringLiteral("%1 %2 at %3,%4").arg(QLatin1String(kinds[int(item.kind)]), item.value).arg(item.x).arg(item.y);
}

// The fields whose drawings differ, each with its stray pixels; ink outside every field
// is told as such.
QStringList differingFields(const std::vector<PlacedItem>& placed, const std::vector<QPoint>& stray) {
    std::map<int, int> counts;  // item's place in `placed` (-1: none) -> pixels
    for (const QPoint& p : stray) {
        int owner = -1;
        for (int i = int(placed.size()) - 1; i >= 0 && owner < 0; --i)
            if (placed[size_t(i)].box.adjusted(-4, -4, 4, 4).contains(p))
                owner = i;
        ++counts[owner];
    }
    QStringList differ;
    for (const auto& [owner, pixels] : counts)
        if (pixels > FieldTolerance)
            differ << QStringLiteral("%1: %2 pixels")
                          .arg(owner < 0 ? QStringLiteral("outside the fields") : describe(*placed[size_t(owner)].item))
                          .arg(pixels);
    return differ;
}

class PdfPreviewTest : public DatabaseTest {
protected:
    // The template's report over one row of its own table, every column of which holds
    // the plain value, the rich value or, for a total, an amount.
    std::unique_ptr<Report> filled(const ReportDefinition& def, int n, const QString& plain = plainValue,
                                   const QString& rich = richValue()) {
        return filledBy(def, n, [&](const QString&, ColumnUse use) {
            return use == ColumnUse::Amount ? QStringLiteral("12.50") : use == ColumnUse::RichText ? rich : plain;
        });
    }

    // What a template draws a column as: an amount (a total, or a field with a number
    // format), a wrapping field, a rich text, or a one-line field.
    // GroupKey: a column the template groups by and prints nowhere. Sharing: a field drawn
    // over another field of its band (the two are never filled on one row: a test's name
    // and a property's name in a result's line), left empty beside the first.
    enum class ColumnUse { Amount, Wrapping, RichText, OneLine, GroupKey, Sharing };
    using ColumnValue = std::function<QString(const QString& column, ColumnUse use)>;

    // The template's report over one row of its own table, each column holding the value
    // given for it.
    std::unique_ptr<Report> filledBy(const ReportDefinition& def, int n, const ColumnValue& valueOf) {
        QStringList columns;
        QSet<QString> totalled, richColumns, wrapping, sharing;
        for (const SectionDefinition& s : def.sections)
            for (const ReportItem& it : s.items) {
                if (it.kind == ReportItem::Kind::Field)
                    for (const ReportItem& other : s.items) {
                        if (&other == &it)
                            break;
                        if (other.kind == ReportItem::Kind::Field && other.value.compare(it.value, Qt::CaseInsensitive) != 0
                            && QRect(other.x, other.y, other.width, other.height)
                                   .intersects(QRect(it.x, it.y, it.width, it.height)))
                            sharing << it.value.toLower();
                    }
                if (it.kind == ReportItem::Kind::Sum || it.kind == ReportItem::Kind::Count
                    || (it.kind == ReportItem::Kind::Field && QRegularExpression(QStringLiteral("^[#0,]*0(\\.0+)?$")).match(it.format).hasMatch()))
                    totalled << it.value.toLower();
                if (it.kind == ReportItem::Kind::RichText)
                    richColumns << it.value.toLower();
                if (it.kind == ReportItem::Kind::Field && it.wrap)
                    wrapping << it.value.toLower();
                if ((it.kind == ReportItem::Kind::Field || it.kind == ReportItem::Kind::RichText
                     || it.kind == ReportItem::Kind::Sum || it.kind == ReportItem::Kind::Count)
                    && !it.value.isEmpty())
                    columns << it.value;
            }
        QSet<QString> printed;
        for (const QString& c : columns)
            printed << c.toLower();
        for (const GroupDefinition& g : def.groups)
            columns << g.field;
        QStringList unique;
        QSet<QString> seen;
        for (const QString& c : columns)
            if (!seen.contains(c.toLower())) {
                seen << c.toLower();
                unique << c;
            }
        auto report = std::make_unique<Report>(def);
        if (unique.isEmpty() || report->tableCount() == 0)
            return report;
        const QString table = QStringLiteral("Cmp_%1").arg(n);
        QStringList declared, marks;
        QVariantList values;
        for (const QString& c : unique) {
            declared << QStringLiteral("\"%1\" TEXT").arg(c);
            marks << QStringLiteral("?");
            const QString key = c.toLower();
            values << valueOf(c, totalled.contains(key)      ? ColumnUse::Amount
                                 : richColumns.contains(key) ? ColumnUse::RichText
                                 : wrapping.contains(key)    ? ColumnUse::Wrapping
                                 : sharing.contains(key)     ? ColumnUse::Sharing
                                 : printed.contains(key)     ? ColumnUse::OneLine
                                                             : ColumnUse::GroupKey);
        }
        db().exec(QStringLiteral("CREATE TABLE %1 (%2)").arg(table, declared.join(QStringLiteral(", "))));
        db().exec(QStringLiteral("INSERT INTO %1 VALUES (%2)").arg(table, marks.join(QStringLiteral(", "))), values);
        QStringList selected;
        for (const QString& c : unique)
            selected << QStringLiteral("\"%1\"").arg(c);
        const QString source = NamedQueries::nameOfLocation(report->table(1).location());
        if (!replaced.contains(source.toLower()))
            replaced.insert(source.toLower(), NamedQueries::find(source));
        NamedQueries::add({source, {}, QStringLiteral("SELECT %1 FROM %2").arg(selected.join(QStringLiteral(", ")), table)});
        report->table(1).setConnection(&db());
        return report;
    }

    // The built-in templates' files, with the parts they include where the templates find
    // them.
    QStringList builtinTemplates() {
        const QStringList files = builtinTemplateFiles();
        for (const QString& path : files) {
            QDirIterator it(QFileInfo(path).path(), {QStringLiteral("*.tvp")}, QDir::Files);
            while (it.hasNext()) {
                const QString part = it.next();
                QFile::copy(part, QDir(parts.path()).filePath(QFileInfo(part).fileName()));
            }
        }
        setReportsFolder(parts.path());
        return files;
    }

    void TearDown() override {
        setReportsFolder(QString());
        for (const std::optional<NamedQuery>& query : replaced)
            if (query)
                NamedQueries::add(*query);
        DatabaseTest::TearDown();
    }

    QHash<QString, std::optional<NamedQuery>> replaced;
    QTemporaryDir dir, parts;
};

}  // namespace

// The PDF used to lose what the preview shows: line breaks ran into one paragraph with
// a box for each, struck and coloured words printed plain and black, bold and italic in
// a face without them printed regular, and words moved to a fallback face touched. Each
// built-in template's first page, every field filled, draws the same both ways.
TEST_F(PdfPreviewTest, EveryBuiltInTemplateDrawsAsThePreviewDraws) {
    ASSERT_TRUE(boldAtEverySize);
    const QStringList files = builtinTemplates();
    ASSERT_GE(files.size(), 30) << "templates not found under " << sourceRoot().toStdString();
    int n = 0;
    for (const QString& path : files) {
        const QString name = QFileInfo(path).completeBaseName();
        SCOPED_TRACE(name.toStdString());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const std::unique_ptr<Report> report = filled(parseTemplate(QString::fromUtf8(file.readAll())), ++n);
        const QString pdf = dir.filePath(name + QStringLiteral(".pdf"));
        ASSERT_TRUE(report->exportToPdf(pdf));
        EXPECT_EQ(notdefGlyphs(pdf), QStringList());
        std::unique_ptr<ReportLayout> pages = report->layout();
        const QImage preview = previewPage(*pages);
        const QImage printed = pdfColourPage(pdf, pages->pageSize());
        ASSERT_FALSE(printed.isNull());
        const QStringList differ = differingFields(pages->placedItems(0, ComparedDpi), strayPixels(printed, preview));
        if (!differ.isEmpty() && qEnvironmentVariableIsSet("TERVIAN_KEEP_PAGES")) {
            printed.save(qEnvironmentVariable("TERVIAN_KEEP_PAGES") + name + QStringLiteral("-pdf.png"));
            preview.save(qEnvironmentVariable("TERVIAN_KEEP_PAGES") + name + QStringLiteral("-preview.png"));
            QFile::copy(pdf, qEnvironmentVariable("TERVIAN_KEEP_PAGES") + name + QStringLiteral(".pdf"));
        }
        EXPECT_EQ(differ, QStringList()) << name.toStdString() << ": the PDF differs from the preview";
    }
}

namespace {

// What a long word looks like in a field: a drug's name, a Tamil place and family name
// written as one word, and a row of underscores left to be filled in by hand.
const QString longLatinWord = QStringLiteral("Hydroxyprogesteronecaproatemethylprednisolonesuccinatetablet");
const QString longTamilWord = QString::fromUtf8("திருவனந்தபுரம்சுப்பிரமணியம்கோவிந்தராஜன்முருகன்");
const QString underscores = QString(130, QLatin1Char('_'));

// A box with the reading's rounding (thousandths of a point in the file) around it.
bool holds(const QRectF& outer, const QRectF& inner, double slack = 0.05) {
    return inner.left() >= outer.left() - slack && inner.right() <= outer.right() + slack
           && inner.top() >= outer.top() - slack && inner.bottom() <= outer.bottom() + slack;
}

QString shown(const QRectF& r) {
    return QStringLiteral("[%1, %2 - %3, %4]").arg(r.left(), 0, 'f', 1).arg(r.top(), 0, 'f', 1).arg(r.right(), 0, 'f', 1)
        .arg(r.bottom(), 0, 'f', 1);
}

QRectF rectOf(const QJsonArray& a) { return QRectF(QPointF(a[0].toDouble(), a[1].toDouble()), QPointF(a[2].toDouble(), a[3].toDouble())); }

// Where pdfminer puts the glyphs of each file: per file, its pages, each page's text
// objects, each with the clip it is drawn in and its glyphs' boxes (glyph_boxes.py).
QJsonArray glyphBoxes(const QStringList& files) {
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"), {QStringLiteral("/usr/bin")});
    const ToolOutput read = runTool(python.isEmpty() ? QStringLiteral("python3") : python,
                                    QStringList{QDir(sourceRoot()).filePath(QStringLiteral("platform/report/tests/glyph_boxes.py"))} + files);
    EXPECT_EQ(read.exitCode, 0) << "pdfminer (python3-pdfminer) did not read the files: " << read.errors.toStdString();
    return QJsonDocument::fromJson(read.out).array();
}

// The glyphs of a page that are drawn outside the box of the item they belong to, or
// outside the page's margins: a text object belongs to an item whose box holds where
// its first glyph starts, and all of it that is not clipped away lies in that box.
QStringList glyphsOutside(const QJsonObject& page, const std::vector<PlacedItem>& placed, const QRectF& margins) {
    QStringList outside;
    for (const QJsonValue& value : page.value(QStringLiteral("texts")).toArray()) {
        const QJsonObject text = value.toObject();
        const QJsonArray glyphs = text.value(QStringLiteral("glyphs")).toArray();
        const std::optional<QRectF> clip = text.value(QStringLiteral("clip")).isArray()
                                               ? std::optional<QRectF>(rectOf(text.value(QStringLiteral("clip")).toArray()))
                                               : std::nullopt;
        QString characters;
        std::vector<QRectF> drawn;
        for (const QJsonValue& g : glyphs) {
            const QJsonArray glyph = g.toArray();
            characters += glyph[4].toString();
            QRectF box = rectOf(glyph);
            if (clip)
                box = box.intersected(*clip);
            if (box.width() > 0.01 && box.height() > 0.01)
                drawn.push_back(box);
        }
        if (drawn.empty())
            continue;
        for (const QRectF& box : drawn)
            if (!holds(margins, box)) {
                outside << QStringLiteral("\"%1\": a glyph at %2 past the margins %3").arg(characters, shown(box), shown(margins));
                break;
            }
        const QPointF start(drawn.front().left() + 0.01, drawn.front().center().y());
        bool inItsBox = false;
        QStringList candidates;
        for (const PlacedItem& p : placed) {
            if (p.item->kind == ReportItem::Kind::Line || !p.box.adjusted(-0.05, -0.05, 0.05, 0.05).contains(start))
                continue;
            candidates << describe(*p.item) + QStringLiteral(" ") + shown(p.box);
            inItsBox = inItsBox || std::all_of(drawn.begin(), drawn.end(), [&](const QRectF& box) { return holds(p.box, box); });
        }
        if (!inItsBox) {
            QRectF all;
            for (const QRectF& box : drawn)
                all |= box;
            outside << QStringLiteral("\"%1\" drawn at %2 outside its box (%3)")
                           .arg(characters, shown(all), candidates.isEmpty() ? QStringLiteral("none") : candidates.join(QStringLiteral("; ")));
        }
    }
    return outside;
}

// The part of a page inside its margins, at a resolution.
QRectF marginsAt(const ReportDefinition& def, const QSizeF& paper, double dpi) {
    const double scale = dpi / 1440.0;
    return QRectF(def.margins.left() * scale, def.margins.top() * scale,
                  (paper.width() - def.margins.left() - def.margins.right()) * scale,
                  (paper.height() - def.margins.top() - def.margins.bottom()) * scale);
}

// The lines the layout places outside their item's box or the page's margins.
QStringList linesOutside(const std::vector<PlacedItem>& placed, const QRectF& margins) {
    QStringList outside;
    for (const PlacedItem& p : placed) {
        if (!holds(margins, p.box, 0.01))
            outside << QStringLiteral("%1: its box %2 past the margins %3").arg(describe(*p.item), shown(p.box), shown(margins));
        for (const QRectF& line : p.lines)
            if (!holds(p.box, line, 0.01))
                outside << QStringLiteral("%1: a line at %2 outside its box %3").arg(describe(*p.item), shown(line), shown(p.box));
    }
    return outside;
}

}  // namespace

// A word wider than its wrapping box was drawn on past the box, over the next column and
// past the page's margin (the preview cut it at the box: both lost its end). Each
// built-in template, every field filled with a long word (Latin, Tamil, a row of
// underscores), draws every glyph inside its item's box and the margins: in the PDF as
// pdfminer reads its glyphs back, and in the preview and on the printer as the layout
// places its lines.
TEST_F(PdfPreviewTest, NoGlyphOfAnyBuiltInTemplateIsDrawnOutsideItsBox) {
    const QStringList files = builtinTemplates();
    ASSERT_GE(files.size(), 30) << "templates not found under " << sourceRoot().toStdString();
    // Each report is read and laid out while its rows are the named query's (the next
    // template of the same source takes its place).
    struct Printed {
        QString name, word;
        std::unique_ptr<Report> report;
        QString pdf;
        std::vector<std::vector<PlacedItem>> placed;  // per page, in points
        QRectF margins;                               // in points
    };
    std::vector<Printed> printed;
    int n = 100;
    for (const QString& path : files)
        for (const QString& word : {longLatinWord, longTamilWord, underscores}) {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            QTextDocument note;
            QTextCursor(&note).insertText(word);
            Printed p{QFileInfo(path).completeBaseName(), word.left(12), nullptr, {}, {}, {}};
            SCOPED_TRACE((p.name + QStringLiteral(", ") + p.word).toStdString());
            p.report = filled(parseTemplate(QString::fromUtf8(file.readAll())), ++n, word, richtext::toRtf(note));
            p.pdf = dir.filePath(QStringLiteral("%1-%2.pdf").arg(p.name).arg(n));
            ASSERT_TRUE(p.report->exportToPdf(p.pdf));
            const std::unique_ptr<ReportLayout> pages = p.report->layout();
            const auto margins = [&](double dpi) { return marginsAt(p.report->definition(), pages->pageSize(), dpi); };
            p.margins = margins(72);
            for (int page = 0; page < pages->pageCount(); ++page) {
                p.placed.push_back(pages->placedItems(page, 72));
                for (const int dpi : {96, PrinterDpi})
                    EXPECT_EQ(linesOutside(pages->placedItems(page, dpi), margins(dpi)), QStringList())
                        << "the layout at " << dpi << " dots an inch, page " << page + 1;
            }
            printed.push_back(std::move(p));
        }
    QStringList pdfs;
    for (const Printed& p : printed)
        pdfs << p.pdf;
    const QJsonArray read = glyphBoxes(pdfs);
    if (qEnvironmentVariableIsSet("TERVIAN_KEEP_PAGES"))
        for (const QString& pdf : pdfs)
            QFile::copy(pdf, qEnvironmentVariable("TERVIAN_KEEP_PAGES") + QFileInfo(pdf).fileName());
    ASSERT_EQ(read.size(), qsizetype(printed.size()));
    for (size_t i = 0; i < printed.size(); ++i) {
        const Printed& p = printed[i];
        SCOPED_TRACE((p.name + QStringLiteral(", ") + p.word).toStdString());
        const QJsonArray pdfPages = read[qsizetype(i)].toObject().value(QStringLiteral("pages")).toArray();
        ASSERT_EQ(pdfPages.size(), qsizetype(p.placed.size()));
        for (int page = 0; page < int(p.placed.size()); ++page)
            EXPECT_EQ(glyphsOutside(pdfPages[page].toObject(), p.placed[size_t(page)], p.margins), QStringList())
                << "the PDF, page " << page + 1;
    }
}

// The smallest form of it: a long word in a wrapping box beside an amount. The word breaks
// between its clusters onto the box's next lines, every letter of it read back in its
// order from the box alone, the amount whole beside it; the preview has as many lines.
TEST_F(PdfPreviewTest, AWordWiderThanItsWrappingBoxBreaksOntoItsNextLines) {
    db().exec(QStringLiteral("CREATE TABLE Wide_Line (W TEXT, N TEXT)"));
    NamedQueries::add({QStringLiteral("SP_Rpt_WideLine"), {}, QStringLiteral("SELECT W, N FROM Wide_Line")});
    for (const QString& word : {longLatinWord, longTamilWord, underscores}) {
        SCOPED_TRACE(word.left(12).toStdString());
        db().exec(QStringLiteral("DELETE FROM Wide_Line"));
        db().exec(QStringLiteral("INSERT INTO Wide_Line (W, N) VALUES (?, '152.00')"), {word});
        Report report(parseTemplate(QStringLiteral("[Report]\nTitle = Wide\nSource = SP_Rpt_WideLine\n\n[Detail]\n"
                                                   "Height = 300\nField = 0, 0, 2000, 300, W; wrap = on\n"
                                                   "Field = 2100, 0, 1500, 300, N; align = right\n")));
        report.table(1).setConnection(&db());
        const QString path = dir.filePath(QStringLiteral("wide.pdf"));
        ASSERT_TRUE(report.exportToPdf(path));
        const auto cropped = [&](int left, int width) {
            const ToolOutput text = runTool(QStringLiteral("pdftotext"),
                                            {QStringLiteral("-x"), QString::number(left), QStringLiteral("-y"), QStringLiteral("0"),
                                             QStringLiteral("-W"), QString::number(width), QStringLiteral("-H"), QStringLiteral("200"),
                                             QStringLiteral("-r"), QStringLiteral("72"), path, QStringLiteral("-")});
            return QString::fromUtf8(text.out).remove(QLatin1Char('\f')).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        };
        // The word's box from 36 to 136 points, the amount's from 141 to 216.
        const QStringList lines = cropped(36, 101);
        EXPECT_GT(lines.size(), 2);
        EXPECT_EQ(lines.join(QString()), word);
        EXPECT_EQ(cropped(137, 80).join(QString()).trimmed(), QStringLiteral("152.00"));
        const std::unique_ptr<ReportLayout> pages = report.layout();
        const std::vector<PlacedItem> placed = pages->placedItems(0, 72);
        ASSERT_EQ(placed.size(), size_t(2));
        EXPECT_EQ(placed[0].lines.size(), size_t(lines.size()));
    }
}

namespace {

// The names a list of patients holds: every Indian script with its conjuncts and vowel
// signs, with digits and punctuation, and Latin letters with marks and ligatures.
QStringList fiftyNames() {
    QStringList names = indianNames();
    names << QString::fromUtf8("கெ.ஆர். நாராயணன், 600001") << QString::fromUtf8("டாக்டர் செல்வம் (42)")
          << QString::fromUtf8("डॉ. प्रिया शर्मा - 110001") << QString::fromUtf8("सामान्य है ।")
          << QString::fromUtf8("కె. శ్రీనివాస్, 500001") << QString::fromUtf8("ಕೃಷ್ಣಪ್ಪ: 560001")
          << QString::fromUtf8("കെ.ആർ. നാരായണൻ") << QString::fromUtf8("എം.ജി. റോഡ്, തിരുവനന്തപുരം-695001")
          << QString::fromUtf8("রবীন্দ্রনাথ ঠাকুর, কলকাতা-700001।") << QString::fromUtf8("પ્રકાશ પટેલ / 380001")
          << QString::fromUtf8("ਗੁਰਪ੍ਰੀਤ ਸਿੰਘ, 141001") << QString::fromUtf8("ଭୁବନେଶ୍ୱର-751001")
          << QString::fromUtf8("ଜଗନ୍ନାଥ, ପୁରୀ (2)") << QString::fromUtf8("Nguyễn Thị Ánh")
          << QString::fromUtf8("Office ज्ञान") << QString::fromUtf8("Émile Müller")
          << QString::fromUtf8("ଲକ୍ଷ୍ମୀପ୍ରିୟା ମହାପାତ୍ର");
    return names;
}

// The lines a reader takes from a PDF, each with its white space simplified: poppler
// (pdftotext, which takes the spans' text), pdfminer (pdf2txt, which reads the fonts'
// text maps alone, and parts words and lines by the glyphs' places) and MuPDF (mutool).
QStringList readerLines(const QString& reader, const QString& path) {
    const ToolOutput read =
        reader == QLatin1String("pdftotext") ? runTool(reader, {QStringLiteral("-layout"), path, QStringLiteral("-")})
        : reader == QLatin1String("pdf2txt") ? runTool(reader, {path})
                                             : runTool(reader, {QStringLiteral("draw"), QStringLiteral("-q"), QStringLiteral("-F"), QStringLiteral("txt"),
                                                                QStringLiteral("-o"), QStringLiteral("-"), path});
    EXPECT_EQ(read.exitCode, 0) << reader.toStdString() << " did not run: " << read.errors.toStdString();
    QStringList lines;
    for (const QString& line : QString::fromUtf8(read.out).split(QLatin1Char('\n')))
        if (!line.simplified().isEmpty())
            lines << line.simplified();
    return lines;
}

}  // namespace

// Shaped text used to carry its characters only in spans that one reader honours: the
// glyphs of a conjunct, a reordered vowel sign or a ligature stood for nothing in the
// fonts' text maps, so a reader of another family read "(cid:N)", a replacement character
// or nothing in their place, and one that places words by their glyphs parted a name
// where a mark stood back from the pen. Every glyph's text map now stands for text, and
// three readers of three families take every name back exactly, whole on one line (after
// its number, or on its own where the reader parts the two columns). An Odia name whose
// virama and vowel sign stood at one place with no width was read over two lines.
TEST_F(PdfPreviewTest, ThreeReadersOfDifferentFamiliesTakeEveryNameBackExactly) {
    const QStringList names = fiftyNames();
    ASSERT_EQ(names.size(), 50);
    // Two pages' worth, each its own file.
    int file = 0;
    for (const QStringList& part : {names.mid(0, 25), names.mid(25)}) {
        Report report(parseTemplate(namesTemplate(part)));
        const QString path = dir.filePath(QStringLiteral("names%1.pdf").arg(++file));
        ASSERT_TRUE(report.exportToPdf(path));
        EXPECT_EQ(emptyTextMapEntries(path), QStringList());
        if (qEnvironmentVariableIsSet("TERVIAN_KEEP_PAGES"))
            QFile::copy(path, qEnvironmentVariable("TERVIAN_KEEP_PAGES") + QFileInfo(path).fileName());
        for (const QString& reader : {QStringLiteral("pdftotext"), QStringLiteral("pdf2txt"), QStringLiteral("mutool")}) {
            const QStringList lines = readerLines(reader, path);
            const QString all = lines.join(QLatin1Char('\n'));
            EXPECT_FALSE(all.contains(QChar(0xFFFD)) || all.contains(QLatin1String("(cid:"))) << reader.toStdString();
            for (int i = 0; i < part.size(); ++i) {
                // Lohit Kannada moves the pen on after the subscript of "ಪ್ಪ" (a glyph of no
                // advance of its own) by its positioning alone: the two readers that measure
                // glyphs by their own advances see a gap there before the colon, drawn in
                // another face, and read a space (the name itself whole).
                const QString name = reader != QLatin1String("pdftotext") && part[i] == QString::fromUtf8("ಕೃಷ್ಣಪ್ಪ: 560001")
                                         ? QString::fromUtf8("ಕೃಷ್ಣಪ್ಪ : 560001")
                                         : part[i];
                EXPECT_TRUE(lines.contains(QStringLiteral("%1 %2").arg(i + 1).arg(name)) || lines.contains(name))
                    << reader.toStdString() << ": " << name.toStdString() << " not read back whole from\n"
                    << all.toStdString();
            }
        }
    }
}

// A report font whose characters are symbols ("Symbol": its map has no letters beyond
// its Greek in the Latin letters' places) drew a .notdef box for every letter it lacks,
// where the preview draws them from a face that has them; and a file with spans of text
// said it was PDF 1.4, which has none.
TEST_F(PdfPreviewTest, ASymbolFontsLettersComeFromAFaceThatHasThemAndTheVersionIsTheFilesOwn) {
    const QStringList names{QStringLiteral("Glibenclamide 5 mg"), QStringLiteral("Flat 2, MG Road"),
                            QStringLiteral("ALLERGY: PENICILLIN"), QString::fromUtf8("Nguyễn Thị Ánh"),
                            QString::fromUtf8("Dr. प्रिया शर्मा, 110001"), QString::fromUtf8("முருகன் (42) – Office")};
    QString layout = namesTemplate(names);
    layout.replace(QStringLiteral("Title = Names\n"), QStringLiteral("Title = Names\nFont = Symbol, 10\n"));
    Report report(parseTemplate(layout));
    const QString path = dir.filePath(QStringLiteral("symbol.pdf"));
    ASSERT_TRUE(report.exportToPdf(path));
    EXPECT_EQ(notdefGlyphs(path), QStringList());
    const QStringList lines = pdfTextLines(path);
    for (int i = 0; i < names.size(); ++i)
        EXPECT_TRUE(lines.contains(QStringLiteral("%1 %2").arg(i + 1).arg(names[i]))) << lines.join('\n').toStdString();
    // The letters the face has draw as the preview draws them. (Qt's own drawing of the
    // letters a font of symbols lacks depends on what it drew in the font before: after
    // other text it draws their boxes too.)
    const std::unique_ptr<ReportLayout> pages = report.layout();
    const QStringList differ = differingFields(pages->placedItems(0, ComparedDpi),
                                               strayPixels(pdfColourPage(path, pages->pageSize()), previewPage(*pages)));
    for (const QString& field : differ)
        for (const QString& name : names.mid(0, 3))
            EXPECT_FALSE(field.contains(name)) << field.toStdString();

    const auto header = [](const QString& file) {
        QFile pdf(file);
        return pdf.open(QIODevice::ReadOnly) ? pdf.read(8) : QByteArray();
    };
    EXPECT_EQ(header(path), "%PDF-1.5");
    Report latin(parseTemplate(namesTemplate(names.mid(0, 3))));
    const QString plain = dir.filePath(QStringLiteral("latin.pdf"));
    ASSERT_TRUE(latin.exportToPdf(plain));
    EXPECT_EQ(header(plain), "%PDF-1.4");  // no spans
    Report spanned(parseTemplate(namesTemplate({QString::fromUtf8("प्रिया शर्मा")})));
    const QString shaped = dir.filePath(QStringLiteral("spanned.pdf"));
    ASSERT_TRUE(spanned.exportToPdf(shaped));
    EXPECT_EQ(header(shaped), "%PDF-1.5");
    EXPECT_TRUE(QString::fromUtf8(runTool(QStringLiteral("pdfinfo"), {shaped}).out).contains(QRegularExpression(QStringLiteral("PDF version: +1.5"))));
}

namespace {

// A free-text note of three pages or more (a scan report, a discharge summary): words of
// Latin, Tamil and Devanagari in turn, each made one of its kind by its number and its
// column's letter, so a word lost, cut or printed twice shows by its count.
QStringList noteWords(int column) {
    static const QStringList latin{QStringLiteral("liver"), QStringLiteral("normal"), QStringLiteral("echotexture"),
                                   QStringLiteral("impression"), QStringLiteral("Glibenclamide"), QStringLiteral("review")};
    static const QStringList indian{QString::fromUtf8("கல்லீரல்"), QString::fromUtf8("சாதாரணம்"), QString::fromUtf8("மருத்துவர்"),
                                    QString::fromUtf8("रोगी"), QString::fromUtf8("सामान्य"), QString::fromUtf8("प्रिया")};
    QStringList words;
    int length = 0;
    for (int i = 0; length < 14000; ++i) {
        const QStringList& from = i % 3 == 2 ? indian : latin;
        words << QStringLiteral("%1%2%3").arg(from[i % from.size()]).arg(QChar(u'a' + column % 26)).arg(i);
        length += int(words.back().size()) + 1;
    }
    return words;
}

// The largest amount a save accepts (db::Money's range), as the widest a number prints.
const QString largestAmount = QStringLiteral("9999999999999.99");

// What a hospital's one-line text fields hold at their longest, by the column's name: a
// patient's or a doctor's four-part name, a drug's full name with its strength, a test's
// full name, an address line, a firm's name, a remark. Empty for a column of a code, a
// number, a date or a choice, which is filled with a short value.
QString longOneLineValue(const QString& column) {
    static const std::pair<const char*, const char*> kinds[] = {
        {"patient.?name|doctor.?name|father_spouse|lastname|issuedby", "Venkatalakshmi Subramaniam Krishnaswamy Iyengar"},
        {"item.?name|generic.?name", "Amoxicillin and Potassium Clavulanate Tablets IP 625 mg"},
        {"test.?name|test.?line|profile.?name", "Glycated Haemoglobin (HbA1c), Whole Blood"},
        {"address|street|c_street", "No. 14/2, Sri Lakshmi Narasimha Apartments, 4th Cross Road, Rajajinagar, Bengaluru 560010"},
        {"c_companyname|company.?name|inscmpname|bankname|supplier.?name",
         "Sri Venkateswara Multi Speciality Hospital and Research Centre"},
        {"remarks|chargesdesc|diagnosisname|complainthistory|investigationdone|treatmentgiven",
         "Shifted to ICU after a fall in blood pressure"},
    };
    const QString name = column.toLower().remove(QLatin1Char(' '));
    for (const auto& [pattern, value] : kinds)
        if (QRegularExpression(QStringLiteral("^(?:%1)$").arg(QLatin1String(pattern))).match(name).hasMatch())
            return QString::fromLatin1(value);
    return {};
}

// The characters a PDF's text carries, each run of white space one space (pdftotext,
// with the page's columns kept apart).
QStringList pdfWords(const QString& path) {
    const ToolOutput read = runTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    EXPECT_EQ(read.exitCode, 0) << read.errors.toStdString();
    return QString::fromUtf8(read.out).split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
}

}  // namespace

// A paragraph longer than a page printed up to where the page ended and lost the rest,
// its last lines over the page footer, an amount wider than its column printed its first
// digits and "…", and so did a name, a drug or an address too long for its one-line box.
// Every built-in template, each wrapping field and rich text holding a note of three pages
// and more in Latin, Tamil and Devanagari, each amount the largest a save accepts and each
// one-line text field the longest a hospital writes in it (longOneLineValue): every word
// of the notes comes back from the PDF as often as any other word of its note (none lost,
// none twice), each amount and each one-line text whole, nothing ends in "…"; no glyph
// lies outside its item's box, no item of the body over the page footer; and the preview
// and the PDF end each page at the same line and show each value on as many lines.
TEST_F(PdfPreviewTest, EveryTemplatesLongestContentPrintsWholeOverItsPages) {
    const QStringList files = builtinTemplates();
    ASSERT_GE(files.size(), 30) << "templates not found under " << sourceRoot().toStdString();
    struct Printed {
        QString name, pdf;
        std::vector<std::vector<PlacedItem>> placed;  // per page, at 72 dots an inch
        QRectF margins;
        std::unique_ptr<Report> report;
    };
    std::vector<Printed> printed;
    int n = 300, longNotes = 0, longFields = 0, longTemplates = 0;
    for (const QString& path : files) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        Printed p{QFileInfo(path).completeBaseName(), {}, {}, {}, nullptr};
        SCOPED_TRACE(p.name.toStdString());
        std::map<QString, QStringList> notes;  // column -> its words
        std::map<QString, QString> oneLine;     // column -> its long one-line text
        int column = 0;
        p.report = filledBy(parseTemplate(QString::fromUtf8(file.readAll())), ++n, [&](const QString& c, ColumnUse use) {
            if (use == ColumnUse::Amount)
                return largestAmount;
            if (use == ColumnUse::GroupKey)
                return c;
            if (use == ColumnUse::Sharing)
                return QString();
            if (use == ColumnUse::OneLine) {
                const QString value = longOneLineValue(c);
                if (value.isEmpty())
                    return QStringLiteral("Value");
                oneLine[c] = value;
                return value;
            }
            const QStringList words = noteWords(column++);
            notes[c] = words;
            if (use == ColumnUse::Wrapping)
                return words.join(QLatin1Char(' '));
            QTextDocument note;
            QTextCursor(&note).insertText(words.join(QLatin1Char(' ')));
            return richtext::toRtf(note);
        });
        p.pdf = dir.filePath(p.name + QStringLiteral("-long.pdf"));
        ASSERT_TRUE(p.report->exportToPdf(p.pdf));
        const QStringList words = pdfWords(p.pdf);
        QHash<QString, int> counts;
        for (const QString& w : words)
            ++counts[w];
        for (const auto& [c, note] : notes) {
            ++longNotes;
            const int times = counts.value(note.front());
            EXPECT_GE(times, 1) << c.toStdString() << ": the note's first word is not printed";
            QStringList wrong;
            for (const QString& w : note)
                if (counts.value(w) != times)
                    wrong << QStringLiteral("%1 (%2 times)").arg(w).arg(counts.value(w));
            EXPECT_EQ(wrong.mid(0, 10), QStringList()) << c.toStdString() << ": " << wrong.size() << " of " << note.size()
                                                       << " words not printed " << times << " times as the first";
        }
        // An amount is never cut: its digits come back whole, each time it is printed; nor
        // is a one-line text: every word of it comes back, and nothing ends in "…".
        for (const QString& w : words)
            EXPECT_FALSE(w.contains(QChar(0x2026))) << "a value cut: " << w.toStdString();
        for (const auto& [c, value] : oneLine) {
            QStringList missing;
            for (const QString& w : value.split(QLatin1Char(' ')))
                if (!counts.contains(w))
                    missing << w;
            EXPECT_EQ(missing, QStringList()) << c.toStdString() << ": \"" << value.toStdString() << "\" not printed whole";
        }
        longFields += int(oneLine.size());
        longTemplates += oneLine.empty() ? 0 : 1;

        const std::unique_ptr<ReportLayout> pages = p.report->layout();
        const ReportDefinition& def = p.report->definition();
        const QSizeF paper = pages->pageSize();
        const auto margins = [&](double dpi) { return marginsAt(def, paper, dpi); };
        p.margins = margins(72);
        // The page footer's top, and the items of the page's own heading and footer.
        double footer = paper.height() - def.margins.bottom();
        QSet<const ReportItem*> pageItems;
        for (const SectionDefinition& s : p.report->definition().sections)
            if (s.kind == SectionKind::PageFooter || s.kind == SectionKind::PageHeader) {
                if (s.kind == SectionKind::PageFooter && !s.suppressed)
                    footer -= s.height;
                for (const ReportItem& it : s.items)
                    pageItems << &it;
            }
        const int count = pages->pageCount();
        for (int page = 0; page < count; ++page) {
            p.placed.push_back(pages->placedItems(page, 72));
            for (const PlacedItem& item : p.placed.back()) {
                if (!pageItems.contains(item.item)) {
                    EXPECT_LE(item.box.bottom(), footer / 20 + 0.05)
                        << describe(*item.item).toStdString() << " over the page footer on page " << page + 1;
                }
            }
            // The screen and the PDF show the same lines on the page.
            const std::vector<PlacedItem> screen = pages->placedItems(page, 96), pdf = pages->placedItems(page, 600);
            ASSERT_EQ(screen.size(), pdf.size()) << "page " << page + 1;
            for (size_t i = 0; i < screen.size(); ++i)
                EXPECT_EQ(screen[i].lines.size(), pdf[i].lines.size())
                    << describe(*screen[i].item).toStdString() << ", page " << page + 1;
            EXPECT_EQ(linesOutside(screen, margins(96)), QStringList()) << "page " << page + 1;
        }
        printed.push_back(std::move(p));
    }
    EXPECT_GE(longNotes, 7) << "the templates' free-text fields";
    // The one-line text fields given a long value: 140 columns of the 37 templates when
    // written (on the code before, 76 of them came back cut, with 217 words ending in "…").
    EXPECT_GE(longFields, 130) << "the templates' one-line text fields";
    EXPECT_GE(longTemplates, 35);
    std::printf("long one-line values: %d columns of %d templates\n", longFields, longTemplates);
    QStringList pdfs;
    for (const Printed& p : printed)
        pdfs << p.pdf;
    const QJsonArray read = glyphBoxes(pdfs);
    ASSERT_EQ(read.size(), qsizetype(printed.size()));
    for (size_t i = 0; i < printed.size(); ++i) {
        const Printed& p = printed[i];
        SCOPED_TRACE(p.name.toStdString());
        const QJsonArray pdfPages = read[qsizetype(i)].toObject().value(QStringLiteral("pages")).toArray();
        ASSERT_EQ(pdfPages.size(), qsizetype(p.placed.size()));
        for (int page = 0; page < int(p.placed.size()); ++page)
            EXPECT_EQ(glyphsOutside(pdfPages[page].toObject(), p.placed[size_t(page)], p.margins), QStringList())
                << "the PDF, page " << page + 1;
    }
}
