/*
 * Reads an invoice's result lines and glucose readings and lays them out as text with printer
 * control codes. layoutTextResult walks the rows once, in the order Fetch_Heading_rpt sorted them,
 * and finds a new department or test by comparing neighbours, so rows in another order would
 * repeat headings and remarks. Writer decides what is printed and keeps the line count for page
 * breaks by hand, beside the output; Sheet below it knows only the current line and its column.
 */
#include "programs/lab/results/TextResultReport.h"

#include "kit/textprint/TextOutput.h"
#include "programs/lab/results/ResultRecords.h"
#include "runtime/Conversions.h"
#include "runtime/LoginContext.h"

#include <QSqlQuery>

namespace tervian::lab {

using runtime::textOf;

namespace {

constexpr char ESC = 27;
constexpr char SO = 14;
constexpr char DC4 = 20;
constexpr char FF = 12;
constexpr int LinesPerPage = 63;
constexpr int HeaderLines = 14;

// On ESC/P printers ESC SO starts double width and DC4 ends it, ESC E starts bold and ESC F ends
// it. Each code counts as characters in Sheet's columns although it takes no room on paper.
const QString Wide = QString(QLatin1Char(ESC)) + QLatin1Char(SO);
const QString Narrow = QString(QLatin1Char(DC4));
const QString Bold = QString(QLatin1Char(ESC)) + QLatin1Char('E');
const QString Plain = QString(QLatin1Char(ESC)) + QLatin1Char('F');
const QString Rule = QString(80, QLatin1Char('_'));

// The report file being written: pieces go onto the current line, columns counted from
// 1 over every character written (control codes included).
class Sheet {
public:
    explicit Sheet(textprint::PortOutput& out) : out_(out) {}

    Sheet& put(const QString& text) {
        line_ += text;
        return *this;
    }
    // A number piece: a blank (or its sign) before it and a blank after it.
    Sheet& number(int n) { return put((n < 0 ? QString() : QStringLiteral(" ")) + QString::number(n) + QLatin1Char(' ')); }
    // p is the column the next character would take. With 7 characters on the line, tab(21) finds
    // p = 8 and adds 13 blanks. With 25 characters p is 26, past the stop, so the line is written
    // out and the text goes on in column 21 of a new one. At p = 21 nothing happens.
    Sheet& tab(int column) {
        const int p = int(line_.size()) + 1;
        if (p < column) {
            line_ += QString(column - p, QLatin1Char(' '));
        } else if (p > column) {
            end();
            line_ = QString(column - 1, QLatin1Char(' '));
        }
        return *this;
    }
    // Writes the line even when it is empty, which is how blank lines are made.
    void end() {
        out_.writeLine(line_);
        line_.clear();
    }

private:
    textprint::PortOutput& out_;
    QString line_;
};

class Writer {
public:
    Writer(textprint::PortOutput& out, const TextResultHeader& header) : sheet_(out), header_(header) {}

    // Expects to start at the top of a page and sets the line count afresh for it. The page number
    // must already be raised when a further page begins.
    void print_address() {
        sheet_.end();
        sheet_.end();
        sheet_.put(QStringLiteral("Ref.No       : ")).put(Wide).put(header_.InvoiceNo).put(Narrow).tab(55);
        const qsizetype length = header_.InvoiceNo.size();
        // Wide digits take two columns on paper but count as one here, so a longer number pushes
        // the date to the right. The extra blanks even that out: with one, two or three digits the
        // date label starts after the same 54 printed columns.
        sheet_.put(length == 1 ? QStringLiteral("  ") : length == 2 ? QStringLiteral(" ") : QString());
        sheet_.put(QStringLiteral("Ref.Date : ")).put(header_.InvoiceDate.toString(QStringLiteral("dd/MM/yyyy"))).end();
        sheet_.end();
        sheet_.put(QStringLiteral("Patient Name : ")).put(Bold).put(header_.Salutation).put(QStringLiteral(" "))
            .put(header_.PatientName).put(Plain).tab(60);
        if (header_.PatientAge.trimmed().isEmpty())
            sheet_.put(QStringLiteral(" "));
        sheet_.put(QStringLiteral("Age      : ")).put(header_.PatientAge).end();
        sheet_.end();
        sheet_.put(QStringLiteral("Ref.Dr.Name  : ")).put(Bold).put(header_.DoctorName).put(Plain).tab(60)
            .put(QStringLiteral("PageNo   :")).number(pageNo_).end();
        sheet_.put(Rule).end();
        sheet_.end();
        sheet_.put(Wide).put(QStringLiteral("TEST")).put(Narrow).tab(21).put(Wide).put(QStringLiteral("VALUE "))
            .put(Narrow).tab(49).put(Wide).put(QStringLiteral("RANGE")).put(Narrow).end();
        sheet_.put(Rule).end();
        sheet_.end();
        pageNoCount_ = HeaderLines;
    }

    // Called before a block is written, so a block is not split once begun. At a full page it
    // writes the continuation mark and a form feed, then repeats the header under the next page
    // number.
    void ChkPageNo() {
        if (pageNoCount_ < LinesPerPage)
            return;
        sheet_.tab(70).put(QStringLiteral("Cont......")).end();
        sheet_.put(QString(QLatin1Char(FF))).end();
        ++pageNo_;
        print_address();
    }

    // The group of one department heading.
    void department(const QString& name) {
        ChkPageNo();
        sheet_.put(Bold).put(name.trimmed()).put(Plain).end();
        sheet_.end();
        pageNoCount_ += 2;
    }

    // A test's own value, or the heading of a test with properties.
    void test(const QString& name, const QString& value, const QString& normal) {
        ChkPageNo();
        valueLines(name, 1, value, normal);
    }

    // Works as test does, but the name starts in column 3, which sets a property in under its
    // test's heading.
    void property(const QString& name, const QString& value, const QString& normal) {
        ChkPageNo();
        valueLines(name, 3, value, normal);
    }

    void remarks(const QString& remark) {
        const QStringList pieces = Remarks_rpt(remark);
        if (pieces.isEmpty() || remark.trimmed().isEmpty())
            return;
        ChkPageNo();
        sheet_.tab(3).put(QStringLiteral("Remarks : ")).put(pieces.first()).end();
        // Further lines start in column 13, right under the first piece: column 3 plus the ten
        // characters of the label.
        for (int i = 1; i < pieces.size(); ++i)
            sheet_.tab(13).put(pieces[i]).end();
        pageNoCount_ += int(pieces.size());
    }

    // The first reading is taken by its place, not by its label, and goes above the line about the
    // glucose given; the others follow below it. Without readings the frame is still printed, with
    // a blank first row from the empty GlucoseReading.
    void GT_TEST_COMPARE(const QVector<GlucoseReading>& rows) {
        const auto row = [&](int i) {
            const GlucoseReading r = i < rows.size() ? rows[i] : GlucoseReading{};
            sheet_.tab(5).put(r.Heading).tab(35).put(r.Glucose).tab(53).put(r.Urine).end();
        };
        ChkPageNo();
        sheet_.end();
        sheet_.tab(3).put(QString(76, QLatin1Char('_'))).end();
        sheet_.tab(32).put(QStringLiteral("GLUCOSE")).tab(51).put(QStringLiteral("URINE")).end();
        sheet_.tab(3).put(QString(76, QLatin1Char('_'))).end();
        pageNoCount_ += 4;
        // The four heading lines are already counted, so the check here can move the first reading
        // to a new page.
        ChkPageNo();
        row(0);
        sheet_.end();
        sheet_.tab(5).put(QStringLiteral("After 75 Gms Glucose Given")).end();
        sheet_.end();
        pageNoCount_ += 4;
        for (int i = 1; i < rows.size(); ++i) {
            ChkPageNo();
            row(i);
            sheet_.end();
            pageNoCount_ += 2;
        }
        sheet_.tab(3).put(QString(76, QLatin1Char('_'))).end();
        pageNoCount_ += 1;
    }

    void finish() { sheet_.put(QString(QLatin1Char(FF))).end(); }

private:
    // Prints name, value and normal value side by side, with the name on the first line only. A
    // value of two lines beside a normal value "a,b,c" takes three lines. The minimum of one line
    // lets the heading of a test with properties print its name when both texts are empty.
    void valueLines(const QString& name, int nameColumn, const QString& value, const QString& normal) {
        const QStringList values = Test_rpt(value);
        const QStringList normals = Normal_rpt(normal.trimmed());
        const int lines = int(std::max<qsizetype>(1, std::max(values.size(), normals.size())));
        for (int i = 0; i < lines; ++i) {
            sheet_.tab(nameColumn).put(i == 0 ? name.trimmed() : QString());
            if (i < values.size())
                sheet_.tab(21).put(values[i]);
            if (i < normals.size())
                sheet_.tab(49).put(normals[i].trimmed());
            sheet_.end();
        }
        pageNoCount_ += lines;
    }

    Sheet sheet_;
    // Held by reference: the header must outlive the writer.
    const TextResultHeader& header_;
    int pageNo_ = 1;
    int pageNoCount_ = 0;
};

}  // namespace

QString glucoseHeading(int slNo) {
    static const QStringList headings{QStringLiteral("Fasting"),  QStringLiteral("1/2 Hour"),
                                      QStringLiteral("1 Hour"),   QStringLiteral("1 1/2 Hour"),
                                      QStringLiteral("2 Hour"),   QStringLiteral("2 1/2 Hour"),
                                      QStringLiteral("3 Hour")};
    // Serial numbers start at 1, so 4 reads element 3, "1 1/2 Hour".
    return slNo >= 1 && slNo <= headings.size() ? headings[slNo - 1] : QString();
}

QStringList Test_rpt(const QString& value) {
    // Trimming drops blank lines at both ends, while empty lines inside the value stay as pieces
    // and are printed.
    const QString text = value.trimmed();
    return text.isEmpty() ? QStringList() : text.split(QStringLiteral("\r\n"));
}

QStringList Remarks_rpt(const QString& remark) {
    return remark.isEmpty() ? QStringList() : remark.split(QStringLiteral("\r\n"));
}

QStringList Normal_rpt(const QString& normalValue) {
    return normalValue.isEmpty() ? QStringList() : normalValue.split(QLatin1Char(','));
}

QByteArray layoutTextResult(const TextResultHeader& header, const QVector<TextResultRow>& rows,
                            const QVector<GlucoseReading>& glucose) {
    textprint::PortOutput out{textprint::TextPrinter{}};
    Writer w(out, header);
    w.print_address();
    // No department yet, so the first row prints its heading, also when its department number
    // reads 0.
    qint32 dept = -1;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const TextResultRow& r = rows[i];
        if (r.DeptNo != dept) {
            dept = r.DeptNo;
            w.department(r.DeptName);
        }
        // The entry number counts as well as the test: a test found in two entries of the invoice
        // gets its heading and remarks once for each.
        const bool firstOfTest = i == 0 || rows[i - 1].TestCode != r.TestCode || rows[i - 1].EntryNo != r.EntryNo;
        const bool lastOfTest =
            i + 1 == rows.size() || rows[i + 1].TestCode != r.TestCode || rows[i + 1].EntryNo != r.EntryNo;
        // Property 0 is the test's own value and prints on the test's line; other properties come
        // under a heading printed before the first of them.
        if (r.PropertyNo == 0) {
            w.test(r.TestName, r.ValueEntered, r.NormalValue);
        } else {
            if (firstOfTest)
                w.test(r.TestName, QString(), QString());
            w.property(r.PropertyName, r.ValueEntered, r.NormalValue);
        }
        // The remark belongs to the invoice line and comes with each row, so it is printed once,
        // after the test's last row.
        if (lastOfTest) {
            w.remarks(r.Remarks);
            if (r.TestName.trimmed().toUpper() == QLatin1String("GLUCOSE TOLERANCE TEST"))
                w.GT_TEST_COMPARE(glucose);
        }
    }
    w.finish();
    return out.bytes();
}

QVector<TextResultRow> Fetch_Heading_rpt(qint32 invoiceNo, qint16 invoiceYear, const QVector<qint32>& selectedTests) {
    // The column order is what the numbered q.value calls below rely on.
    QString sql = QStringLiteral(
        "SELECT e.EntryNo, t.DeptNo, p.DeptName, d.Testcode, t.TestName, d.PropertyNo, s.propertyname, "
        "d.ValueEntered, d.Remarkss, l.remarks, i.Salutation1 FROM ") +
                  resultLinesSource() +
                  QStringLiteral(" WHERE e.CompanyCode = ? AND e.RefLabInvoiceYearCode = ? AND e.InvoiceNo = ? "
                                 "AND e.Activeflag = 1");
    // Bound in the order of the question marks; test codes are added behind them. Three codes give
    // "IN (?, ?, ?)", and an empty selection adds no condition, so all tests come.
    QVariantList values{runtime::loginContext().CompanyCode, invoiceYear, invoiceNo};
    if (!selectedTests.isEmpty()) {
        QStringList marks;
        for (qint32 code : selectedTests) {
            marks.append(QStringLiteral("?"));
            values.append(code);
        }
        sql += QStringLiteral(" AND d.Testcode IN (%1)").arg(marks.join(QStringLiteral(", ")));
    }
    // Department first, then entry and grid row: this keeps the rows of a department and of a test
    // together, as layoutTextResult needs.
    sql += QStringLiteral(" ORDER BY t.DeptNo, e.Yearcode, e.EntryNo, d.SlNo, d.Testcode, d.PropertyNo");
    QSqlQuery q = runtime::dbConn().exec(sql, values);
    QVector<TextResultRow> rows;
    while (q.next()) {
        TextResultRow r;
        r.EntryNo = q.value(0).toInt();
        r.DeptNo = q.value(1).toInt();
        r.DeptName = textOf(q.value(2));
        r.TestCode = q.value(3).toInt();
        r.TestName = textOf(q.value(4));
        r.PropertyNo = q.value(5).toInt();
        r.PropertyName = textOf(q.value(6));
        r.ValueEntered = textOf(q.value(7));
        r.NormalValue = textOf(q.value(8));
        r.Remarks = textOf(q.value(9));
        r.Salutation = textOf(q.value(10));
        rows.append(r);
    }
    return rows;
}

QVector<GlucoseReading> GT_TEST(qint32 invoiceNo, qint16 invoiceYear) {
    // The join to lab_ResultEntry is there for its Activeflag, so that readings of a withdrawn
    // entry drop out.
    QSqlQuery q = runtime::dbConn().exec(
        QStringLiteral("SELECT g.SlNo, g.Glucose, g.Urine FROM LBTR_GTTEST g INNER JOIN LBTR_RESULTENTRY r "
                       "ON r.CompanyCode = g.CompanyCode AND r.YearCode = g.YearCode AND r.ENTRYNO = g.ENTRYNO "
                       "INNER JOIN lab_ResultEntry e ON e.CompanyCode = r.CompanyCode AND e.Yearcode = r.YearCode "
                       "AND e.EntryNo = r.ENTRYNO "
                       "WHERE r.CompanyCode = ? AND r.RefLabInvoiceYearCode = ? AND r.INVOICENO = ? "
                       "AND e.Activeflag = 1 ORDER BY g.SlNo, g.YearCode, g.ENTRYNO"),
        {runtime::loginContext().CompanyCode, invoiceYear, invoiceNo});
    QVector<GlucoseReading> rows;
    // At most 100 readings are taken.
    while (q.next() && rows.size() < 100)
        rows.append({glucoseHeading(q.value(0).toInt()), textOf(q.value(1)), textOf(q.value(2))});
    return rows;
}

}  // namespace tervian::lab
