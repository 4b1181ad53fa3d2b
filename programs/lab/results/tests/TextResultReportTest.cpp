/*
 * These tests check how stored result text is cut into printable pieces, and then compare a whole
 * printed report byte for byte with a stored sample. The second test fills the database, saves one
 * result entry, reads the rows and glucose readings back and lays them out, so saving must come
 * before fetching and fetching before layout.
 */
#include "programs/lab/results/TextResultReport.h"
#include "programs/lab/results/tests/ResultFixture.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace tervian;
using namespace tervian::lab;

namespace {

QByteArray golden(const char* name) {
    QFile file(QStringLiteral(TERVIAN_RESULT_GOLDEN_DIR "/") + QLatin1String(name));
    // A file that cannot be opened gives an empty array, which the report test takes as having no
    // sample yet.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class TextResultReportTest : public tervian::lab::testing::ResultTest {};

}  // namespace

TEST(TextResultSplitters, CutValuesRemarksAndNormalValues) {
    EXPECT_EQ(Test_rpt("  12\r\n13  "), QStringList({"12", "13"}));
    EXPECT_EQ(Remarks_rpt(" repeat "), QStringList({" repeat "}));
    // The comma at the end yields a third, empty piece, so empty parts are kept.
    EXPECT_EQ(Normal_rpt("M 13-17,F 12-15,"), QStringList({"M 13-17", "F 12-15", ""}));
    EXPECT_TRUE(Test_rpt("").isEmpty());
    EXPECT_EQ(glucoseHeading(1), "Fasting");
    EXPECT_EQ(glucoseHeading(7), "3 Hour");
    EXPECT_EQ(glucoseHeading(8), "");
}

// The rows of the report come from the saved entries of the invoice; the page breaks
// after 63 lines with the header again, and the glucose readings print in their block.
TEST_F(TextResultReportTest, TheReportOfAnInvoiceMatchesItsPrintedForm) {
    db().exec("INSERT INTO LAB_depart (DeptCode, DeptName, DeptType) VALUES (2, 'HAEMATOLOGY', 1)");
    for (int t = 0; t < 30; ++t)
        db().exec("INSERT INTO LAB_TestMaster (TestCode, TestName, DeptNo, SampleNo, Activeflag, InputType) "
                  "VALUES (?, ?, 2, 1, 1, 'Only Numbers')",
                  {100 + t, QString("CELL COUNT %1").arg(t + 1)});
    ResultEntry e = entryOf({line(1, 10, "12", 1), line(2, 11, "4.2", 2), line(4, 15, " ", 3)});
    e.lines[0].Remarkss = "10 - 20,mg/dl";
    e.remarks = {{10, "Fasting sample\r\nRepeat advised"}};
    for (int t = 0; t < 30; ++t) {
        db().exec("INSERT INTO labInvoiceDtl (CompanyCode, YearCode, InvoiceNo, Testcode, SampleNo, DeptNo, "
                  "Activeflag, IsResultEntered, Invoice_line_no) VALUES (1, 23, 7, ?, 1, 2, 1, 0, ?)",
                  {100 + t, 10 + t});
        e.lines.append(line(10 + t, 100 + t, QString::number(1000 + t), 4 + t));
    }
    saveNewResultEntry(e);
    db().exec("INSERT INTO LBTR_RESULTENTRY VALUES (1, 24, 1, 7, 23)");
    db().exec("INSERT INTO LBTR_GTTEST VALUES (1, 24, 1, 1, '90', 'Nil'), (1, 24, 1, 2, '140', 'Nil'), "
              "(1, 24, 1, 3, '160', '+')");

    const QVector<TextResultRow> rows = Fetch_Heading_rpt(7, 23, {});
    // Three lines entered by hand plus the 30 of the loop make 33 rows.
    ASSERT_EQ(rows.size(), 33);
    EXPECT_EQ(Fetch_Heading_rpt(7, 23, {10, 15}).size(), 2) << "only the tests chosen";
    const QVector<GlucoseReading> readings = GT_TEST(7, 23);
    ASSERT_EQ(readings.size(), 3);
    EXPECT_EQ(readings[1].Heading, "1/2 Hour");

    TextResultHeader header{"7", QDate(2024, 3, 5), rows.first().Salutation, "ANAND RAO", "40", "DR RAO"};
    const QByteArray bytes = layoutTextResult(header, rows, readings);
    const QByteArray expected = golden("result_invoice7.txt");
    // The sample is written only when none was read and the variable is set. Since expected was
    // read before that, the comparison below still fails in the run that writes it.
    if (expected.isEmpty() && qEnvironmentVariableIsSet("TERVIAN_WRITE_GOLDEN")) {
        QFile out(QStringLiteral(TERVIAN_RESULT_GOLDEN_DIR "/result_invoice7.txt"));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
    }
    EXPECT_EQ(bytes, expected);
    // One continuation mark means the 33 rows and the glucose block take exactly one page break.
    EXPECT_EQ(bytes.count("Cont......"), 1);
    EXPECT_EQ(bytes.count("After 75 Gms Glucose Given"), 1);
}
