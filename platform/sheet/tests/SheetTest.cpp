#include "platform/sheet/Sheet.h"

#include <QFile>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

using namespace tervian::sheet;

namespace {

// One part of the workbook file (a zip archive), read back with unzip.
QString part(const QString& file, const QString& name) {
    QProcess unzip;
    unzip.start("unzip", {"-p", file, name});
    unzip.waitForFinished();
    return QString::fromUtf8(unzip.readAllStandardOutput());
}

struct ReadBack {
    QMap<QString, QString> text;   // cell reference -> text
    QMap<QString, int> style;      // cell reference -> style index
    QStringList merged;
    QString styles;
};

ReadBack readBack(const QString& file) {
    ReadBack out;
    QStringList shared;
    QXmlStreamReader strings(part(file, "xl/sharedStrings.xml"));
    while (!strings.atEnd())
        if (strings.readNext() == QXmlStreamReader::StartElement && strings.name() == u"t")
            shared << strings.readElementText();
    QXmlStreamReader sheet(part(file, "xl/worksheets/sheet1.xml"));
    QString cell;
    while (!sheet.atEnd()) {
        if (sheet.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (sheet.name() == u"c") {
            cell = sheet.attributes().value("r").toString();
            out.style[cell] = sheet.attributes().value("s").toInt();
        } else if (sheet.name() == u"v") {
            out.text[cell] = shared.value(sheet.readElementText().toInt());
        } else if (sheet.name() == u"mergeCell") {
            out.merged << sheet.attributes().value("ref").toString();
        }
    }
    out.styles = part(file, "xl/styles.xml");
    return out;
}

Table grid(const QList<QStringList>& rows, QList<bool> hidden = {}) {
    Table t;
    for (const QStringList& row : rows) {
        QList<Cell> cells;
        for (const QString& text : row)
            cells << Cell{text, false};
        t.rows << cells;
    }
    t.hidden = std::move(hidden);
    return t;
}

}  // namespace

TEST(Sheet, TitleRowsHeaderAndCellsLandWhereTheGridHadThem) {
    QTemporaryDir dir;
    const QString file = dir.filePath("actions.xlsx");
    Table t = grid({{"Sl", "Secret", "User", "Action", "Date", "Form"},
                    {"1", "x", "ADMIN", "Saved", "05/03/2026", "frmUser"},
                    {"2", "y", "ANU", "two\r\nlines", "06/03/2026", "frmState"}},
                   {false, true, false, false, false, false});
    t.rows[1][2].bold = true;
    QString error;
    ASSERT_TRUE(writeWorkbook(file, "Heading", "User Action Report", t, &error)) << error.toStdString();
    const ReadBack back = readBack(file);
    EXPECT_EQ(back.merged, (QStringList{"A1:G1", "A2:G2", "A3:G3"})) << "one column beyond the grid's six";
    EXPECT_EQ(back.text.value("A2"), "Heading");
    EXPECT_EQ(back.text.value("A3"), "User Action Report");
    EXPECT_EQ(back.text.value("A4"), "Sl");
    EXPECT_EQ(back.text.value("B4"), "User") << "the hidden column leaves no gap";
    EXPECT_EQ(back.text.value("E4"), "Form");
    EXPECT_FALSE(back.text.contains("F4"));
    EXPECT_EQ(back.text.value("B5"), "ADMIN");
    EXPECT_EQ(back.text.value("C6"), "two,\nlines") << "a carriage return becomes a comma, the line feed stays";
    EXPECT_FALSE(back.text.values().contains("x"));
    EXPECT_NE(back.style.value("A4"), back.style.value("A5")) << "the header row has its own look";
    EXPECT_NE(back.style.value("B5"), back.style.value("A5")) << "a bold grid cell stays bold";
    EXPECT_TRUE(back.styles.contains("FF3366FF")) << "header colour";
    EXPECT_TRUE(back.styles.contains("Tahoma"));
}

TEST(Sheet, OnlyAHeaderAnyNumberOfColumnsAndAnUnwritableFile) {
    QTemporaryDir dir;
    const QString file = dir.filePath("wide.xlsx");
    QStringList header;
    for (int c = 0; c < 30; ++c)
        header << QString("C%1").arg(c + 1);
    ASSERT_TRUE(writeWorkbook(file, "H", "T", grid({header})));
    const ReadBack back = readBack(file);
    EXPECT_EQ(back.merged.value(0), "A1:AE1");
    EXPECT_EQ(back.text.value("AD4"), "C30");
    EXPECT_EQ(back.text.size(), 32) << "heading, title and the header row only";

    QString error;
    EXPECT_FALSE(writeWorkbook(dir.filePath("no/such/folder/x.xlsx"), "H", "T", grid({{"a"}}), &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST(Sheet, TheHtmlTableHoldsTheSameRowsEscapedWithoutHiddenColumns) {
    QTemporaryDir dir;
    const QString file = dir.filePath("list.htm");
    Table t = grid({{"SI", "Code", "Name"}, {"1", "17", "<Ann> & \"Bob\""}, {"2", "18", "श्याम\rline"}},
                   {false, true, false});
    t.rows[2][2].bold = true;
    ASSERT_TRUE(writeHtmlTable(file, "", "UserAction Report as on 01/03/2026", t));
    QFile in(file);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(in.readAll());
    EXPECT_TRUE(html.contains("colspan=\"2\"")) << "the titles span the shown columns";
    EXPECT_TRUE(html.contains(">UserAction Report as on 01/03/2026</td>"));
    EXPECT_TRUE(html.contains("<tr><th>SI</th><th>Name</th></tr>"));
    EXPECT_TRUE(html.contains("<tr><td>1</td><td>&lt;Ann&gt; &amp; &quot;Bob&quot;</td></tr>"));
    EXPECT_TRUE(html.contains("<tr><td>2</td><td><b>श्याम,line</b></td></tr>"));
    EXPECT_FALSE(html.contains("17")) << "hidden columns are left out";

    QString error;
    EXPECT_FALSE(writeHtmlTable(dir.filePath("no/such/folder/list.htm"), "", "", t, &error));
    EXPECT_FALSE(error.isEmpty());
}
