#include "platform/report/Layout.h"
#include "platform/report/NamedQueries.h"
#include "platform/report/Report.h"
#include "platform/report/SelectionFormula.h"
#include "platform/report/builtin/StateList.h"
#include "platform/richtext/RichText.h"
#include "platform/report/tests/ReportFixture.h"
#include "platform/report/tests/PreviewPages.h"
#include "platform/db/Transaction.h"
#include "testing/PdfPrinterStandIn.h"
#include "testing/TestMain.h"

#include <QDir>
#include <QFileInfo>
#include <iostream>
#include <QFile>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>
#include <gtest/gtest.h>

using namespace tervian;
using namespace tervian::report;
using namespace tervian::testing;

namespace {

class ReportTest : public DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        if (IsSkipped())
            return;
        createFixture(db());
        addFixtureRow(db(), 1, 1, "A", "10.25");
        addFixtureRow(db(), 2, 1, "A", "20.50");
        addFixtureRow(db(), 3, 1, "B", "1000.00");
        addFixtureRow(db(), 4, 1, "B", "0.05");
        addFixtureRow(db(), 5, 2, "A", "99.00");
    }
    void TearDown() override {
        Report::setPrinterProvider({});
        DatabaseTest::TearDown();
    }

    QStringList exported(Report& report) {
        const QString path = dir.filePath(QStringLiteral("out%1.pdf").arg(++files));
        report.exportToPdf(path);
        EXPECT_TRUE(isPdf(path));
        return pdfLines(path);
    }

    // Company 7: 500 rows of 1.10 in departments C (250) and D (250), over several pages.
    void addManyRows() {
        db::Transaction tx(db());
        for (int code = 100; code < 600; ++code)
            addFixtureRow(db(), code, 7, code < 350 ? "C" : "D", "1.10");
        tx.commit();
    }

    QTemporaryDir dir;
    int files = 0;
};

TEST_F(ReportTest, RendersTheRowsOfItsQueryForItsParameters) {
    auto report = fixtureReport(db(), 1);
    const QStringList all = exported(*report);
    const QStringList expected{"HEADER-MARK", "Dept A",         "1 A 10.25",   "2 A 20.50",  "Total A 30.75 2",
                               "Dept B",      "3 B 1000.00",    "4 B 0.05",    "Total B 1,000.05 2",
                               "Grand 1,030.80", "Page 1 of 1"};
    EXPECT_EQ(all, expected);

    // A second value after clearing: only department B, and its own totals.
    report->parameterFieldByName("@Dept").addCurrentValue("A");
    report->parameterFieldByName("@Dept").clearCurrentValueAndRange();
    report->parameterFieldByName("@Dept").addCurrentValue("B");
    const QStringList onlyB = exported(*report);
    EXPECT_FALSE(onlyB.contains("1 A 10.25"));
    EXPECT_TRUE(onlyB.contains("Total B 1,000.05 2"));
    EXPECT_TRUE(onlyB.contains("Grand 1,000.05"));

    // The company's parameter picks the other company's row.
    auto other = fixtureReport(db(), 2);
    EXPECT_TRUE(exported(*other).contains("5 A 99.00"));
}

TEST_F(ReportTest, AnEmptyResultShowsTheNoDataForm) {
    auto report = fixtureReport(db(), 3);
    const QStringList lines = exported(*report);
    EXPECT_TRUE(lines.contains("No Records Found"));
    EXPECT_TRUE(lines.contains("HEADER-MARK"));
    EXPECT_TRUE(lines.contains("Page 1 of 1"));
    for (const QString& line : lines)
        EXPECT_FALSE(line.startsWith("Total") || line.startsWith("Dept")) << line.toStdString();
}

TEST_F(ReportTest, PagesAreLaidOutAsNeededAndReplayTheSame) {
    addManyRows();
    auto report = fixtureReport(db(), 7);
    std::unique_ptr<ReportLayout> layout = report->layout();
    ASSERT_TRUE(layout->hasPage(0));
    EXPECT_LT(layout->rowsRead(), 100);  // the first page did not need every row
    EXPECT_FALSE(layout->isComplete());
    const QImage first = layout->renderPage(0, 48);

    const int pages = layout->pageCount();
    EXPECT_GT(pages, 5);
    EXPECT_EQ(layout->rowsRead(), 500);
    EXPECT_FALSE(layout->hasPage(pages));
    EXPECT_EQ(layout->renderPage(3, 48), layout->renderPage(3, 48));
    EXPECT_EQ(layout->renderPage(0, 48), first);

    // Every row once, a header and a page number on each page, totals over pages.
    const QStringList lines = exported(*report);
    for (int code = 100; code < 600; ++code) {
        const QString row = QStringLiteral("%1 %2 1.10").arg(code).arg(code < 350 ? "C" : "D");
        EXPECT_EQ(lines.count(row), 1) << row.toStdString();
    }
    EXPECT_EQ(lines.count("HEADER-MARK"), pages);
    for (int page = 1; page <= pages; ++page)
        EXPECT_TRUE(lines.contains(QStringLiteral("Page %1 of %2").arg(page).arg(pages))) << page;
    EXPECT_TRUE(lines.contains("Total C 275.00 250"));
    EXPECT_TRUE(lines.contains("Total D 275.00 250"));
    EXPECT_TRUE(lines.contains("Grand 550.00"));
}

// An export stopped half-way used to be impossible, and a failed one left a partial
// file; a PDF of patients' bills was readable by anyone on the machine.
TEST_F(ReportTest, AnExportIsWholeAndPrivateOrLeavesNothing) {
    addManyRows();
    auto report = fixtureReport(db(), 7);
    const int pages = report->layout()->pageCount();
    const QString whole = dir.filePath("whole.pdf");
    QList<int> told;
    EXPECT_TRUE(report->exportToPdf(whole, [&](int page) {
        told << page;
        return true;
    }));
    EXPECT_EQ(told.size(), pages);
    EXPECT_EQ(told.last(), pages);
    ASSERT_TRUE(isPdf(whole));
    EXPECT_EQ(QFile::permissions(whole) & (QFileDevice::ReadGroup | QFileDevice::ReadOther), QFileDevice::Permissions());

    // Stopped after the second page: the earlier file at that place stays as it was.
    const QString stopped = dir.filePath("stopped.pdf");
    {
        QFile earlier(stopped);
        ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
        earlier.write("earlier");
    }
    EXPECT_FALSE(report->exportToPdf(stopped, [](int page) { return page < 2; }));
    QFile earlier(stopped);
    ASSERT_TRUE(earlier.open(QIODevice::ReadOnly));
    EXPECT_EQ(earlier.readAll(), "earlier");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 2) << "a partial file was left";
}

// Values of one column end where their box ends when aligned right, and a row's values
// stand on one line, whatever their width.
TEST_F(ReportTest, AlignedValuesKeepTheirPlaces) {
    auto report = fixtureReport(db(), 1);
    const QString path = dir.filePath("placed.pdf");
    report->exportToPdf(path);
    QProcess process;
    process.start("pdftotext", {"-bbox", path, "-"});
    ASSERT_TRUE(process.waitForFinished(60000));
    const QString html = QString::fromUtf8(process.readAllStandardOutput());
    static const QRegularExpression word(
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re");
    QHash<QString, QRectF> boxes;
    for (auto m = word.globalMatch(html); m.hasNext();) {
        const auto w = m.next();
        boxes.insert(w.captured(5), QRectF(QPointF(w.captured(1).toDouble(), w.captured(2).toDouble()),
                                           QPointF(w.captured(3).toDouble(), w.captured(4).toDouble())));
    }
    for (const char* amount : {"10.25", "20.50", "1000.00", "0.05"}) {
        ASSERT_TRUE(boxes.contains(amount)) << amount;
        EXPECT_NEAR(boxes[amount].right(), boxes["10.25"].right(), 0.5) << amount;
    }
    EXPECT_LT(boxes["1000.00"].left(), boxes["0.05"].left());
    // The code at the left of its row and the amount at the right share the line.
    ASSERT_TRUE(boxes.contains("3"));
    EXPECT_NEAR(boxes["3"].top(), boxes["1000.00"].top(), 0.5);
}

// A list in Latin letters, accented ones among them, is written with its fonts embedded
// and reads back as it was; a value in a script whose letters are shaped (Devanagari)
// goes through the other engine and reads back as well. Neither reader complains.
TEST_F(ReportTest, ExportedTextReadsBackInEveryScript) {
    addFixtureRow(db(), 21, 9, QStringLiteral("Émile Müller"), "5.00");
    addFixtureRow(db(), 22, 10, QStringLiteral("राजेश कुमार"), "6.00");
    struct Case {
        int company;
        QString row;
    };
    for (const Case& c : {Case{9, QStringLiteral("21 Émile Müller 5.00")}, Case{10, QStringLiteral("22 राजेश कुमार 6.00")}}) {
        auto report = fixtureReport(db(), c.company);
        const QString path = dir.filePath(QStringLiteral("script%1.pdf").arg(c.company));
        ASSERT_TRUE(report->exportToPdf(path));
        EXPECT_TRUE(pdfLines(path).contains(c.row)) << pdfLines(path).join(" | ").toStdString();
        QProcess fonts;
        fonts.start("pdffonts", {path});
        ASSERT_TRUE(fonts.waitForFinished(60000));
        const QStringList listed = QString::fromUtf8(fonts.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
        ASSERT_GT(listed.size(), 2) << "no fonts";
        for (const QString& line : listed.mid(2))
            EXPECT_TRUE(line.simplified().split(' ').contains("yes")) << "not embedded: " << line.toStdString();
        EXPECT_TRUE(fonts.readAllStandardError().isEmpty());
        QProcess text;
        text.start("pdftotext", {path, "-"});
        ASSERT_TRUE(text.waitForFinished(60000));
        EXPECT_TRUE(text.readAllStandardError().isEmpty()) << c.company;
    }
}

// Names in the Indian scripts used to lose their vowel signs, pulli and conjuncts as text
// (முருகன் read back as "க", प्रिया as "ि या"): each comes back exactly as stored, from the
// suite's own writer, in embedded fonts, and the page draws as Qt draws it.
TEST_F(ReportTest, NamesInTheIndianScriptsReadBackExactlyAndDrawAsQtDraws) {
    const QStringList names = indianNames();
    ASSERT_GE(names.size(), 30);
    Report report(parseTemplate(namesTemplate(names)));
    const QString path = dir.filePath("names.pdf");
    ASSERT_TRUE(report.exportToPdf(path));
    EXPECT_TRUE(QString::fromUtf8(runTool("pdfinfo", {path}).out).contains(QRegularExpression("Producer: +Tervian")))
        << "written by Qt's engine";
    expectNamesReadBack(path, names, report);

    // The comparison sees a vowel sign that is not drawn.
    QStringList lacking = names;
    lacking[3] = QStringLiteral("கதா");
    EXPECT_GT(strayInk(pdfPageImage(path, 150), qtPageImage(Report(parseTemplate(namesTemplate(lacking))), 150)), StrayInkTolerance);
}

// The built-in templates name Arial and Courier New, which a Debian machine resolves to
// OpenType fonts with CFF outlines: a report in them used to go whole to Qt's engine and
// lose its Indian-script names, and a script's fallback face drew boxes for the digits
// and punctuation it lacks. In every template font the suite's writer writes the page,
// every name with its digits and punctuation reads back exactly, no glyph on the page is
// a .notdef, every font is a subset with its Unicode map, and the page stays small.
TEST_F(ReportTest, EveryTemplateFontCarriesEveryScriptWithItsDigitsAndPunctuation) {
    const QStringList marked{
        QString::fromUtf8("கெ.ஆர். நாராயணன், 600001"), QString::fromUtf8("டாக்டர் செல்வம் (42)"),
        QString::fromUtf8("डॉ. प्रिया शर्मा - 110001"), QString::fromUtf8("सामान्य है ।"),
        QString::fromUtf8("కె. శ్రీనివాస్, 500001"), QString::fromUtf8("ಕೃಷ್ಣಪ್ಪ: 560001"),
        QString::fromUtf8("കെ.ആർ. നാരായണൻ"), QString::fromUtf8("എം.ജി. റോഡ്, തിരുവനന്തപുരം-695001"),
        QString::fromUtf8("রবীন্দ্রনাথ ঠাকুর, কলকাতা-700001।"), QString::fromUtf8("પ્રકાશ પટેલ / 380001"),
        QString::fromUtf8("ਗੁਰਪ੍ਰੀਤ ਸਿੰਘ, 141001"), QString::fromUtf8("ଭୁବନେଶ୍ୱର-751001"),
        QString::fromUtf8("ଜଗନ୍ନାଥ, ପୁରୀ (2)")};
    for (const char* face : {"Arial, 10", "Arial, 10, bold", "Courier New, 10", "DejaVu Sans, 10"}) {
        for (const QStringList& names : {indianNames(), marked}) {
            const bool letters = names.size() != marked.size();  // the first list
            SCOPED_TRACE(face);
            QString layout = namesTemplate(names);
            layout.replace("Title = Names\n", QStringLiteral("Title = Names\nFont = %1\n").arg(face));
            Report report(parseTemplate(layout));
            ASSERT_EQ(report.layout()->pageCount(), 1);
            const QString path = dir.filePath(QStringLiteral("names-%1.pdf").arg(++files));
            ASSERT_TRUE(report.exportToPdf(path));
            EXPECT_TRUE(QString::fromUtf8(runTool("pdfinfo", {path}).out).contains(QRegularExpression("Producer: +Tervian")))
                << "written by Qt's engine";
            const QStringList lines = pdfTextLines(path);
            for (int i = 0; i < names.size(); ++i)
                EXPECT_TRUE(lines.contains(QStringLiteral("%1 %2").arg(i + 1).arg(names[i])))
                    << names[i].toStdString() << " not read back; the text:\n" << lines.join('\n').toStdString();
            EXPECT_EQ(notdefGlyphs(path), QStringList());
            EXPECT_EQ(fontsNotSubsetWithText(path), QStringList());
            // The subsets draw: the page of names as poppler draws it is the page as the
            // preview draws it, bold where a script's face has none of its own. (Where a
            // script's face lacks the punctuation, Qt's drawing may take another face for it
            // than the one it writes; the marked names are read back instead.)
            if (letters) {
                const std::unique_ptr<ReportLayout> pages = report.layout();
                EXPECT_LT(int(strayPixels(pdfColourPage(path, pages->pageSize()), previewPage(*pages)).size()),
                          StrayInkTolerance);
            }
            const qint64 size = QFileInfo(path).size();
            std::cout << face << ": a page of " << names.size() << " names is " << size << " bytes\n";
            EXPECT_LT(size, 60000);
        }
    }
}

// A rich-text value used to send the whole report to Qt's engine, which lost the vowel
// signs of its Indian-script words as text; a wrapped field in a script the font falls
// back for had its lines as close as the Latin font's, with blank space left below. Both
// are written by the suite's own writer, read back exactly and drawn as Qt draws them.
TEST_F(ReportTest, RichTextAndWrappedFieldsInTheIndianScriptsDrawAsQtDraws) {
    const QString tamil = QString::fromUtf8("நோயாளி செல்வம் குணமடைந்து வீடு திரும்பினார். ").repeated(4).trimmed();
    const QString hindi = QString::fromUtf8("रोगी को दो सप्ताह आराम करने की सलाह दी गई है।");
    QTextDocument note;
    QTextCursor cursor(&note);
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    cursor.insertText(QString::fromUtf8("டாக்டர் லட்சுமி: "), bold);
    cursor.insertText(QString::fromUtf8("முருகன் நலம்."), QTextCharFormat());
    cursor.insertBlock();
    cursor.insertText(hindi, QTextCharFormat());
    db().exec("CREATE TABLE Rpt_Summary (Code INTEGER NOT NULL PRIMARY KEY, Para VARCHAR(800), Note TEXT)");
    db().exec("INSERT INTO Rpt_Summary (Code, Para, Note) VALUES (1, ?, ?)", {tamil, richtext::toRtf(note)});
    NamedQueries::add({"SP_Rpt_Summary", {}, "SELECT Code, Para, Note FROM Rpt_Summary ORDER BY Code"});
    Report report(parseTemplate(R"([Report]
Title = Summary
Source = SP_Rpt_Summary

[Detail]
Height = 900
Field = 0, 0, 4200, 350, Para; wrap = on
RichText = 4400, 0, 5500, 900, Note
)"));
    report.table(1).setConnection(&db());
    const QString path = dir.filePath("summary.pdf");
    ASSERT_TRUE(report.exportToPdf(path));
    EXPECT_TRUE(QString::fromUtf8(runTool("pdfinfo", {path}).out).contains(QRegularExpression("Producer: +Tervian")))
        << "written by Qt's engine";
    const QString text = pdfTextLines(path).join(' ');
    for (const QString& word : tamil.split(' ') + hindi.split(' ')
                                   + QString::fromUtf8("டாக்டர் லட்சுமி: முருகன் நலம்.").split(' '))
        EXPECT_TRUE(text.contains(word)) << word.toStdString() << " not read back from " << text.toStdString();
    EXPECT_EQ(notdefGlyphs(path), QStringList());

    // The wrapped paragraph's lines stand where Qt's drawing puts them (the rich text's
    // drawing on an image is no print of Qt's, so the page compared holds the paragraph).
    Report wrapped(parseTemplate(R"([Report]
Title = Summary
Source = SP_Rpt_Summary

[Detail]
Height = 900
Field = 0, 0, 4200, 350, Para; wrap = on
)"));
    wrapped.table(1).setConnection(&db());
    const QString paragraph = dir.filePath("paragraph.pdf");
    ASSERT_TRUE(wrapped.exportToPdf(paragraph));
    const QImage page = pdfPageImage(paragraph, 150);
    ASSERT_FALSE(page.isNull());
    EXPECT_LT(strayInk(page, qtPageImage(wrapped, 150)), StrayInkTolerance) << "a line or a glyph moved";
}

TEST_F(ReportTest, SectionHeightsAreSetByName) {
    auto report = fixtureReport(db(), 1);
    report->section("TervianHeader").height = 0;
    report->section("tervianfooter").height = 600;
    const QStringList lines = exported(*report);
    EXPECT_FALSE(lines.contains("HEADER-MARK"));
    EXPECT_TRUE(lines.contains("Page 1 of 1"));
    EXPECT_THROW(report->section("NoSuchSection"), ReportError);
}

TEST_F(ReportTest, PrintsWithoutADialogOnTheConfiguredPrinter) {
    const QString path = dir.filePath("printed.pdf");
    Report::setPrinterProvider([path] {
        auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(path);
        return printer;
    });
    auto report = fixtureReport(db(), 1);
    report->printOut(false, 1, false);
    ASSERT_TRUE(isPdf(path));
    const QStringList lines = pdfLines(path);
    EXPECT_TRUE(lines.contains("3 B 1000.00"));
    EXPECT_TRUE(lines.contains("Grand 1,030.80"));
}

TEST_F(ReportTest, TheSelectionFormulaFiltersTheRows) {
    struct Case {
        const char* formula;
        int rows;
    } cases[] = {
        {"", 4},
        {"{vw_Fixture.Dept} = 'A'", 2},
        {"{Rpt_Fixture.Amount} > 15 And {Rpt_Fixture.Dept} <> 'B'", 1},
        {"{x.Code} = 1 Or {x.Code} = 4", 2},
        {"Not ({Dept} = 'A') And {Code} >= 4", 1},
        {"{Dept} = 'a'", 0},  // texts compare with their letter case
    };
    for (const Case& c : cases) {
        auto report = fixtureReport(db(), 1);
        report->setRecordSelectionFormula(c.formula);
        std::unique_ptr<ReportLayout> layout = report->layout();
        layout->pageCount();
        EXPECT_EQ(layout->rowsRead(), c.rows) << c.formula;
    }
    for (const char* bad : {"{Dept = 'A'", "{Dept} 'A'", "{Dept} = 'A' And", "({Code} = 1"})
        EXPECT_THROW(SelectionFormula::parse(bad), ReportError) << bad;
    auto report = fixtureReport(db(), 1);
    report->setRecordSelectionFormula("{Missing} = 1");
    EXPECT_THROW(report->layout(), ReportError);
}

TEST_F(ReportTest, RefusesUnknownSourcesAndFields) {
    auto report = fixtureReport(db(), 1);
    EXPECT_THROW(report->table(1).setLocation("Hospital.dbo.SP_NoSuchReport"), ReportError);
    report->table(1).setLocation("Hospital.dbo.sp_rpt_fixturelist");  // names compare without case
    EXPECT_EQ(report->table(1).location(), "Hospital.dbo.sp_rpt_fixturelist");

    QString text = fixtureTemplate;
    text.replace("Field = 0, 0, 1500, 300, Code", "Field = 0, 0, 1500, 300, Codes");
    Report misspelt(parseTemplate(text));
    misspelt.table(1).setConnection(&db());
    try {
        misspelt.layout();
        FAIL() << "a field the rows lack was accepted";
    } catch (const ReportError& e) {
        EXPECT_TRUE(e.description().contains("Codes"));
    }

    Report notLoggedOn(parseTemplate(fixtureTemplate));
    EXPECT_THROW(notLoggedOn.layout(), ReportError);
}

TEST(ReportTemplate, WritesWhatItReads) {
    const ReportDefinition def = parseTemplate(builtin::stateListTemplate());
    EXPECT_EQ(def.title, "State List");
    EXPECT_EQ(def.tables, QStringList{"SP_Rpt_StateList"});
    ASSERT_EQ(def.parameters.size(), 1);
    EXPECT_EQ(def.parameters[0].name, "{?@companycode}");
    ASSERT_NE(def.find(SectionKind::PageHeader), nullptr);
    EXPECT_EQ(def.find(SectionKind::PageHeader)->name, "TervianHeader");
    const QString written = writeTemplate(def);
    EXPECT_EQ(writeTemplate(parseTemplate(written)), written);

    ReportDefinition quoted;
    quoted.sections.append({SectionKind::Detail, 0, "Detail", 300, false,
                            {{ReportItem::Kind::Text, 0, 0, 100, 100, "say \"hi\"; bye", false, {}, Align::Right, {}}}});
    const ReportDefinition back = parseTemplate(writeTemplate(quoted));
    ASSERT_EQ(back.sections.size(), 1);
    EXPECT_EQ(back.sections[0].items[0].value, "say \"hi\"; bye");
    EXPECT_EQ(back.sections[0].items[0].align, Align::Right);
}

TEST(ReportTemplate, NamesTheLineOfAFault) {
    struct Case {
        const char* text;
        int line;
    } cases[] = {
        {"Title = x", 1},
        {"[Report]\nTitle = x\n[Detials]", 3},
        {"[Report]\n\n[Detail]\nHeight = tall", 4},
        {"[Detail]\nField = 0, 0, 100", 2},
        {"[Detail]\nText = 0, 0, 100, 100, \"open", 2},
        {"[Detail]\nField = 0, 0, 100, 100, Code; colour = red", 2},
        {"[Report]\nParameter = Companycode", 2},
        {"[Detail]\nSpecial = 0, 0, 100, 100, PageCount", 2},
        {"[Detail]\n[Detail]", 2},
        {"[Detail]\nField = 0, 0, 100, 100, Code; wrap = maybe", 2},
    };
    for (const Case& c : cases) {
        try {
            parseTemplate(c.text);
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const ReportError& e) {
            EXPECT_TRUE(e.description().startsWith(QStringLiteral("Report template line %1:").arg(c.line)))
                << e.description().toStdString();
        }
    }
    EXPECT_THROW(parseTemplate("[GroupFooter 1]\nHeight = 10"), ReportError);  // no such group
}

// A wrapping field prints all of its text: its band grows, and the rows after it move down.
TEST_F(ReportTest, AWrappingFieldGrowsItsBand) {
    {
        db::Transaction tx(db());
        for (int code = 1001; code <= 1040; ++code)
            addFixtureRow(db(), code, 8, "ALPHA BETA GAMMA", "1.00");
        tx.commit();
    }
    const QString narrow = QString(fixtureTemplate)
                               .replace("Field = 1500, 0, 2000, 300, Dept\nField = 4000",
                                        "Field = 1500, 0, 900, 300, Dept; wrap = on\nField = 4000");  // each word fits
    ASSERT_NE(narrow, QString(fixtureTemplate));
    const ReportDefinition def = parseTemplate(narrow);
    EXPECT_EQ(writeTemplate(parseTemplate(writeTemplate(def))), writeTemplate(def));
    EXPECT_TRUE(writeTemplate(def).contains("; wrap = on"));

    auto plain = fixtureReport(db(), 8);
    auto wrapping = std::make_shared<report::Report>(def);
    wrapping->table(1).setConnection(&db());
    wrapping->parameterFieldByName("@Companycode").addCurrentValue(8);
    const int plainPages = plain->layout()->pageCount();
    EXPECT_GT(wrapping->layout()->pageCount(), plainPages) << "each row takes three lines";
    const QStringList lines = exported(*wrapping);
    int wrapped = 0;  // lines holding a row's last word below its first
    for (const QString& line : lines)
        wrapped += line.contains("GAMMA") && !line.contains("ALPHA");
    EXPECT_EQ(wrapped, 40) << lines.join(" | ").toStdString();
}

TEST_F(ReportTest, TheStateListListsTheStatesByName) {
    db().exec("DELETE FROM Gen_State");
    db().exec("INSERT INTO Gen_State (Statecode, Statename) VALUES (0, 'Not Required')");
    db().exec("INSERT INTO Gen_State (Statecode, Statename) VALUES (1, 'KERALA'), (2, 'GOA'), (3, 'TAMIL NADU')");
    db().exec("DELETE FROM Gen_Company");
    db().exec("INSERT INTO Gen_Company (Companycode, Companyname) VALUES (1, 'CITY HOSPITAL')");

    builtin::registerStateListQuery();  // as the program does at start-up
    std::shared_ptr<Report> report = builtin::crpStatelistReport();
    EXPECT_EQ(report, builtin::crpStatelistReport());  // one template for the program
    report->table(1).setConnection(&db());
    report->table(1).setLocation("Tervian.dbo.SP_Rpt_StateList");
    report->parameterField(1).clearCurrentValueAndRange();
    report->parameterFieldByName("@companycode").addCurrentValue(1);
    QStringList lines = exported(*report);
    const QStringList body = lines.mid(0, 8);
    EXPECT_EQ(body, (QStringList{"CITY HOSPITAL", "State List", "Sl. State Code State Name", "1 2 GOA", "2 1 KERALA",
                                 "3 3 TAMIL NADU", "Number of states 3", body.value(7)}));
    EXPECT_TRUE(body.value(7).endsWith("Page 1 of 1"));
    EXPECT_FALSE(lines.join('\n').contains("Not Required"));

    db().exec("DELETE FROM Gen_State WHERE Statecode <> 0");
    report->discardSavedData();
    EXPECT_TRUE(exported(*report).contains("No Records Found"));
}

}  // namespace

// A stored RTF value prints as its text, paragraph by paragraph, not as RTF.
TEST_F(ReportTest, RichTextFieldsPrintTheirFormattedText) {
    db().exec("CREATE TABLE Rpt_Notes (Code INTEGER NOT NULL PRIMARY KEY, Note TEXT)");
    QString longNote = "{\\rtf1 ";
    for (int i = 1; i <= 14; ++i)
        longNote += QString("Paragraph %1\\par ").arg(i);
    longNote += "}";
    db().exec("INSERT INTO Rpt_Notes (Code, Note) VALUES (1, ?), (2, ?), (3, ''), (4, ?), (5, 'After')",
              {"{\\rtf1\\ansi{\\fonttbl{\\f0 DejaVu Sans;}}\\pard\\qc\\b\\fs28 Discharge advice\\b0\\par"
               "\\pard Rest for \\i two\\i0  weeks\\par}",
               "Plain note typed earlier", longNote});
    NamedQueries::add({"SP_Rpt_Notes", {}, "SELECT Code, Note FROM Rpt_Notes ORDER BY Code"});
    Report report(parseTemplate(R"([Report]
Title = Notes
Source = SP_Rpt_Notes

[Detail]
Height = 900
Field = 0, 0, 500, 300, Code
RichText = 600, 0, 6000, 900, Note
)"));
    report.table(1).setConnection(&db());
    const QStringList lines = exported(report);
    EXPECT_TRUE(lines.contains("1 Discharge advice")) << lines.join('|').toStdString();
    EXPECT_TRUE(lines.contains("Rest for two weeks")) << lines.join('|').toStdString();
    EXPECT_TRUE(lines.join(' ').contains("Plain note typed earlier"));
    for (const QString& line : lines)
        EXPECT_FALSE(line.contains("rtf") || line.contains('\\')) << line.toStdString();
    // A long value grows its band instead of being cut at the box, and the next row
    // follows below it.
    const QString all = lines.join('|');
    for (int i = 1; i <= 14; ++i)
        EXPECT_TRUE(all.contains(QString("Paragraph %1").arg(i))) << i << all.toStdString();
    EXPECT_GT(all.indexOf("5 After"), all.indexOf("Paragraph 14"));
}
