/*
 * Stores and reads imaging reports as result entries: a header row in lab_ResultEntry and
 * paragraph rows in lab_ResultEntryDtl, both under the login's company and year, while the invoice
 * is looked up in its own year. A report keeps its texts but not its headings, which are read from
 * the test's template by line number. Saving and updating each run in one transaction and share
 * writeParagraphs, which replaces the whole set of paragraphs. Loading puts a stamp on the report,
 * and an update given that stamp refuses to overwrite a report that has changed since.
 */
#include "programs/lab/imaging/ImagingResults.h"

#include "programs/lab/invoice/InvoiceRecords.h"
#include "programs/lab/results/ResultRecords.h"

#include "platform/db/Transaction.h"
#include "platform/report/NamedQueries.h"
#include "runtime/Conversions.h"
#include "shared/lab/LabNumbering.h"
#include "shared/lab/LabRoutines.h"
#include "runtime/LoginContext.h"
#include "runtime/Numbering.h"
#include "shared/masters/reports/ListReport.h"

#include <QHash>
#include <algorithm>
#include <QSet>
#include <QSqlQuery>

namespace tervian::lab {

using runtime::dbConn;
using runtime::loginContext;
using runtime::textOf;

namespace {

// Every line of the test's template, removed ones included, by number; the header saved
// last wins should an old database hold more than one.
struct TemplateRow {
    // Heading and default text as the template has them now; a stored report shows this heading,
    // not the one in use when it was written.
    QString header;
    QString text;
    QString sex;
    // False for a line taken out of the template. Such a line is not offered to new reports but
    // still gives older ones their heading.
    bool active = true;
};

// Inactive lines are returned too, so a caller that offers lines for writing has to test active
// and forSex itself. The join leaves out lines whose company and year match no header of the test.
QList<std::pair<qint32, TemplateRow>> templateRows(qint32 testCode) {
    QSqlQuery rows = dbConn().exec(
        QStringLiteral("SELECT l.Sno, l.Headername, l.HeaderDesc, l.Sex, COALESCE(l.ActiveFlag, 1) "
                       "FROM lab_xrayscansetup h INNER JOIN lab_xrayscansetupdtl l ON l.Companycode = h.Companycode "
                       "AND l.Yearcode = h.Yearcode AND l.TestCode = h.Testcode "
                       "WHERE h.Testcode = ? ORDER BY COALESCE(l.LineOrder, 0), l.Sno, h.Yearcode DESC, h.Companycode"),
        {testCode});
    QList<std::pair<qint32, TemplateRow>> out;
    QSet<qint32> seen;
    while (rows.next()) {
        const qint32 sno = rows.value(0).toInt();
        // Only the first row of a number is kept, so the ORDER BY decides which duplicate counts.
        // Without this, one paragraph would be offered twice under the same number.
        if (seen.contains(sno))
            continue;
        seen.insert(sno);
        // A Null ActiveFlag was read as 1 in the query, so a line without a flag counts as active.
        out.append({sno, {textOf(rows.value(1)), textOf(rows.value(2)), textOf(rows.value(3)), rows.value(4).toInt() == 1}});
    }
    return out;
}

// The comparison is exact and case-sensitive: a line for "Male" fits a patient stored as "Male",
// but not "male" or "M". A patient without a sex still gets the lines marked ALL.
bool forSex(const TemplateRow& row, const QString& patientSex) {
    return row.sex == QLatin1String("ALL") || row.sex == patientSex;
}

// Serves a new report and an update alike: the old rows go and the given paragraphs are inserted
// afresh, so a paragraph left out of r.paragraphs disappears from the report. It opens no
// transaction of its own; the caller must hold one, or a failure between the delete and the last
// insert would lose paragraphs.
void writeParagraphs(db::Database& db, const ImagingReport& r) {
    const runtime::LoginContext& ctx = loginContext();
    db.exec(QStringLiteral("DELETE FROM lab_ResultEntryDtl WHERE Companycode = ? AND Yearcode = ? AND EntryNo = ? "
                           "AND invoiceno = ?"),
            {ctx.CompanyCode, ctx.YearCode, r.entryNo, r.invoiceNo});
    int slNo = 1;  // the first paragraph is line 2, as the result entry has always numbered them
    for (const ImagingParagraph& p : r.paragraphs) {
        // Raised before the insert, so three paragraphs get SlNo 2, 3 and 4. Loading and printing
        // sort by this number, which makes the list's order the report's order.
        ++slNo;
        // storedText() puts the template's default in place of a blank text. The default is
        // thereby copied into the report, and a later change to the template does not alter what
        // this report says.
        db.exec(QStringLiteral("INSERT INTO lab_ResultEntryDtl (Companycode, Yearcode, EntryNo, invoiceno, "
                               "invoice_line_no, Testcode, SampleNo, PropertyNo, ValueEntered, SlNo, Remarkss) "
                               "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '')"),
                {ctx.CompanyCode, ctx.YearCode, r.entryNo, r.invoiceNo, r.invoiceLineNo, r.testCode, r.sampleNo,
                 p.propertyNo, p.storedText(), slNo});
    }
}

}  // namespace

// The last condition lets the update touch a line only while it still waits. A second mark of the
// same line changes no row, which is what markLineReported counts. The year is the invoice's, not
// the login's, because a report may be entered in a later year than its invoice.
db::Database::Statement lineReportedStatement(qint16 invoiceYear, qint32 invoiceNo, qint32 testCode,
                                              qint32 invoiceLineNo) {
    return {QStringLiteral("UPDATE labInvoiceDtl SET IsResultEntered = 1, modifyuser = ?, modifydate = ? "
                           "WHERE CompanyCode = ? AND YearCode = ? AND InvoiceNo = ? AND Testcode = ? "
                           "AND Invoice_line_no = ? AND COALESCE(IsResultEntered, 0) <> 1"),
            {labContext().CreatedByText, QDate::currentDate(), loginContext().CompanyCode, invoiceYear, invoiceNo,
             testCode, invoiceLineNo}};
}

bool markLineReported(qint16 invoiceYear, qint32 invoiceNo, qint32 testCode, qint32 invoiceLineNo) {
    const db::Database::Statement mark = lineReportedStatement(invoiceYear, invoiceNo, testCode, invoiceLineNo);
    // The row count is the answer: one for a line that was waiting, zero for a line already marked
    // or no longer there. The two zero cases cannot be told apart here.
    return dbConn().execute(mark.sql, mark.values) > 0;
}

QList<ImagingParagraph> templateParagraphs(qint32 testCode, const QString& patientSex) {
    QList<ImagingParagraph> out;
    for (const auto& [sno, row] : templateRows(testCode))
        if (row.active && forSex(row, patientSex))
            out.append({sno, row.header, row.text, QString()});
    return out;
}

std::optional<ImagingReport> loadImagingReport(qint32 entryNo) {
    const runtime::LoginContext& ctx = loginContext();
    // The LEFT JOIN lets a report load even when its invoice is not found; the patient and doctor
    // fields are then blank. An entry without RefLabInvoiceYearCode is taken to have its invoice
    // in the entry's own year.
    QSqlQuery head = dbConn().exec(
        QStringLiteral("SELECT e.EntryNo, e.EntryDate, e.InvoiceNo, COALESCE(e.RefLabInvoiceYearCode, e.Yearcode), "
                       "i.InvoiceDate, i.PatientName, i.PatientAGE, i.PatientSex, i.DoctorName "
                       "FROM lab_ResultEntry e LEFT JOIN LABInvoice i ON i.CompanyCode = e.CompanyCode "
                       "AND i.Yearcode = COALESCE(e.RefLabInvoiceYearCode, e.Yearcode) AND i.InvoiceNo = e.InvoiceNo "
                       "WHERE e.CompanyCode = ? AND e.Yearcode = ? AND e.EntryNo = ? AND e.Activeflag = 1"),
        {ctx.CompanyCode, ctx.YearCode, entryNo});
    if (!head.next())
        return std::nullopt;
    ImagingReport r;
    r.entryNo = head.value(0).toInt();
    r.entryDate = head.value(1).toDate();
    r.invoiceNo = head.value(2).toInt();
    r.invoiceYear = qint16(head.value(3).toInt());
    r.invoiceDate = head.value(4).toDate();
    r.patientName = textOf(head.value(5));
    r.patientAge = textOf(head.value(6));
    r.patientSex = textOf(head.value(7));
    r.doctorName = textOf(head.value(8));

    QSqlQuery lines = dbConn().exec(
        QStringLiteral("SELECT d.invoice_line_no, d.SampleNo, d.PropertyNo, d.ValueEntered, d.Testcode, t.TestName "
                       "FROM lab_ResultEntryDtl d LEFT JOIN LAB_TestMaster t ON t.TestCode = d.Testcode "
                       "WHERE d.Companycode = ? AND d.Yearcode = ? AND d.EntryNo = ? ORDER BY d.SlNo, d.PropertyNo"),
        {ctx.CompanyCode, ctx.YearCode, entryNo});
    QList<std::pair<qint32, QString>> stored;
    while (lines.next()) {
        // The first row speaks for the whole report: invoice line, sample and test are taken from
        // it, since writeParagraphs puts the same three values on each row it writes.
        if (stored.isEmpty()) {
            r.invoiceLineNo = lines.value(0).toInt();
            r.sampleNo = lines.value(1).toInt();
            r.testCode = lines.value(4).toInt();
            r.testName = textOf(lines.value(5));
        }
        stored.append({lines.value(2).toInt(), textOf(lines.value(3))});
    }
    // A header without paragraph rows counts as no report, because the test, and with it the
    // template, is known only from those rows.
    if (stored.isEmpty())
        return std::nullopt;
    lines.finish();
    // The stamp travels with the report to the form and back, so that updateImagingReport can
    // compare it with what is stored by then.
    r.shownStamp = storedEntryStamp(r.entryNo);

    // The report's own paragraphs keep their headings even when their template line was
    // removed since; a template line added since follows with its default text.
    const QList<std::pair<qint32, TemplateRow>> rows = templateRows(r.testCode);
    // The hash finds a stored paragraph's line by number; the list is kept beside it because a
    // QHash has no order and the lines added below must follow the template's.
    QHash<qint32, TemplateRow> bySno;
    for (const auto& [sno, row] : rows)
        bySno.insert(sno, row);
    QSet<qint32> shown;
    for (const auto& [sno, text] : stored) {
        // A number the template no longer has gives an empty row: the paragraph keeps its text and
        // is shown without heading or default.
        const TemplateRow row = bySno.value(sno);
        r.paragraphs.append({sno, row.header, row.text, text});
        shown.insert(sno);
    }
    for (const auto& [sno, row] : rows)
        if (!shown.contains(sno) && row.active && forSex(row, r.patientSex))
            r.paragraphs.append({sno, row.header, row.text, QString()});
    return r;
}

// The caller's report is changed only after the commit, so a refused save leaves its entryNo and
// sampleNo as they were.
void saveImagingReport(ImagingReport& r) {
    db::Database& db = dbConn();
    const runtime::LoginContext& ctx = loginContext();
    const QString creator = labContext().CreatedByText;
    const QDate today = QDate::currentDate();
    db::Transaction unit(db);
    // The invoice's lines before the series, as a result entry takes them.
    const QList<StoredInvoiceLine> lines = takeInvoiceLines(unit, r.invoiceYear, r.invoiceNo);
    // No lines can mean a removed invoice or an invoice that has lost its lines. Only the first is
    // refused here; the second finds no match below and is reported as a removed test.
    if (lines.isEmpty() && !invoiceStored(r.invoiceYear, r.invoiceNo))
        throw db::SaveRefused(InvoiceMessages::Removed);
    // Both the line number and the test must match, so a line that now carries another test is not
    // taken for the one reported.
    const auto line = std::find_if(lines.begin(), lines.end(), [&](const StoredInvoiceLine& l) {
        return l.LineNo == r.invoiceLineNo && l.Testcode == r.testCode;
    });
    if (line == lines.end() || !line->Active)
        throw db::SaveRefused(InvoiceMessages::testRemoved(r.testName.trimmed().isEmpty() ? QStringLiteral("The test")
                                                                                      : r.testName));
    if (line->ResultEntered)
        throw LineAlreadyReported();
    // The report's sample is its invoice line's, whatever the caller names.
    ImagingReport numbered = r;
    numbered.sampleNo = line->SampleNo;
    const qint32 entryNo = Take_SerialKey(ResultSeries);
    db.exec(QStringLiteral("INSERT INTO lab_ResultEntry (CompanyCode, Yearcode, RefLabInvoiceYearCode, EntryNo, EntryDate, "
                           "InvoiceNo, LabInchargeID, LabInchargeName, Activeflag, CreatedBy, CreatedDate, ModifiedBy, "
                           "ModifiedDate) VALUES (?, ?, ?, ?, ?, ?, 0, '', 1, ?, ?, ?, ?)"),
            {ctx.CompanyCode, ctx.YearCode, r.invoiceYear, entryNo, r.entryDate, r.invoiceNo, creator, today, creator,
             today});
    // The mark repeats the test made on ResultEntered, this time in the update itself. If no row
    // changes, the exception leaves before the commit and the header just inserted is not kept.
    if (!markLineReported(r.invoiceYear, r.invoiceNo, r.testCode, r.invoiceLineNo))
        throw LineAlreadyReported();
    numbered.entryNo = entryNo;
    writeParagraphs(db, numbered);
    // The series moves on in the same transaction as the rows that use the number, and only after
    // they have been written.
    Update_SerialKey(ResultSeries, entryNo);
    unit.commit();
    r.entryNo = entryNo;
    r.sampleNo = numbered.sampleNo;
}

// The order matters: the header is locked first, so that between the stamp's comparison and the
// commit no other station can change it. The lock's condition includes the invoice number, so a
// report that names another invoice also gives false.
bool updateImagingReport(const ImagingReport& r) {
    db::Database& db = dbConn();
    const runtime::LoginContext& ctx = loginContext();
    db::Transaction unit(db);
    // A report withdrawn meanwhile stays withdrawn: its line is not marked again.
    if (!unit.lockRows(QStringLiteral("lab_ResultEntry"),
                       QStringLiteral("EntryNo = ? AND InvoiceNo = ? AND CompanyCode = ? AND Yearcode = ? "
                                      "AND Activeflag = 1"),
                       {r.entryNo, r.invoiceNo, ctx.CompanyCode, ctx.YearCode}, db::Transaction::RowLock::Update))
        return false;
    // A report without a stamp skips this comparison and overwrites what is stored.
    if (r.shownStamp && *r.shownStamp != storedEntryStamp(r.entryNo))
        throw db::SaveRefused(EntryChangedMeanwhile);
    // The report's test, its invoice line and sample are the stored report's: the
    // caller's paragraphs are written under them, whatever it names.
    ImagingReport work = r;
    // Has to be read before writeParagraphs deletes these rows. If there are none, the caller's
    // own line, test and sample are used.
    QSqlQuery first = db.exec(QStringLiteral("SELECT invoice_line_no, Testcode, SampleNo FROM lab_ResultEntryDtl "
                                             "WHERE Companycode = ? AND Yearcode = ? AND EntryNo = ? "
                                             "ORDER BY SlNo, PropertyNo"),
                              {ctx.CompanyCode, ctx.YearCode, r.entryNo});
    if (first.next()) {
        work.invoiceLineNo = first.value(0).toInt();
        work.testCode = first.value(1).toInt();
        work.sampleNo = first.value(2).toInt();
    }
    first.finish();
    db.exec(QStringLiteral("UPDATE lab_ResultEntry SET EntryDate = ?, LabInchargeID = 0, LabInchargeName = '', "
                           "ModifiedBy = ?, ModifiedDate = ? WHERE EntryNo = ? AND InvoiceNo = ? AND CompanyCode = ? "
                           "AND Yearcode = ?"),
            {r.entryDate, labContext().CreatedByText, QDate::currentDate(), r.entryNo, r.invoiceNo, ctx.CompanyCode,
             ctx.YearCode});
    writeParagraphs(db, work);
    unit.commit();
    return true;
}

void registerImagingReportQueries() {
    // One row per stored paragraph, with its heading, the invoice (of its own year) and
    // the patient. Each key may be left empty, so a report file that filters by its
    // selection alone still reads its rows; the forms always bind all four.
    const auto query = [](int deptType) {
        // The joins to the test and its department are inner ones, so a paragraph whose test has
        // no department is not printed. MAX(Headername) gives one heading per paragraph even when
        // several template rows share the number; without it the subquery could return more than
        // one row.
        return QStringLiteral(
                   "SELECT e.CompanyCode AS COMPANYCODE, e.Yearcode AS YEARCODE, "
                   "CAST(e.InvoiceNo AS VARCHAR(20)) AS INVOICENO, e.EntryNo AS ENTRYNO, e.EntryDate AS ENTRYDATE, "
                   "i.InvoiceDate, i.PatientName, i.PatientAGE, i.PatientSex, i.DoctorName, t.TestName, d.SlNo, "
                   "d.PropertyNo, (SELECT MAX(h.Headername) FROM lab_xrayscansetupdtl h WHERE h.TestCode = d.Testcode "
                   "AND h.Sno = d.PropertyNo) AS Headername, d.ValueEntered, %1 "
                   "FROM lab_ResultEntry e "
                   "INNER JOIN lab_ResultEntryDtl d ON d.Companycode = e.CompanyCode AND d.Yearcode = e.Yearcode "
                   "AND d.EntryNo = e.EntryNo "
                   "LEFT JOIN LABInvoice i ON i.CompanyCode = e.CompanyCode "
                   "AND i.Yearcode = COALESCE(e.RefLabInvoiceYearCode, e.Yearcode) AND i.InvoiceNo = e.InvoiceNo "
                   "INNER JOIN LAB_TestMaster t ON t.TestCode = d.Testcode "
                   "INNER JOIN LAB_depart p ON p.DeptCode = t.DeptNo "
                   "WHERE e.Activeflag = 1 AND p.DeptType = %2 "
                   "AND (CAST(? AS INTEGER) IS NULL OR e.InvoiceNo = CAST(? AS INTEGER)) "
                   "AND (CAST(? AS INTEGER) IS NULL OR e.EntryNo = CAST(? AS INTEGER)) "
                   "AND (CAST(? AS INTEGER) IS NULL OR e.CompanyCode = CAST(? AS INTEGER)) "
                   "AND (CAST(? AS INTEGER) IS NULL OR e.Yearcode = CAST(? AS INTEGER)) "
                   "ORDER BY e.CompanyCode, e.Yearcode, e.EntryNo, d.SlNo, d.PropertyNo")
            .arg(masters::companyNameColumn())
            .arg(deptType);
    };
    // Names are bound by position, one for each question mark. The first @Companycode belongs to
    // the company name column in the SELECT list; each of the four keys then comes twice, for the
    // Null test and the comparison. A change to the SQL's placeholders has to be repeated here.
    const QStringList binds{QStringLiteral("@Companycode"), QStringLiteral("@InvoiceNo"), QStringLiteral("@InvoiceNo"),
                            QStringLiteral("@EntryNo"),     QStringLiteral("@EntryNo"),   QStringLiteral("@Companycode"),
                            QStringLiteral("@Companycode"), QStringLiteral("@Yearcode"),  QStringLiteral("@Yearcode")};
    // The number picks the department type: 2 for the scan report's tests, 3 for the X-ray
    // report's.
    report::NamedQueries::add({QStringLiteral("rpt_labscanreport"), binds, query(2)});
    report::NamedQueries::add({QStringLiteral("rpt_labXrayreport"), binds, query(3)});
}

}  // namespace tervian::lab
