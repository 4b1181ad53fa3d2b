/*
 * Reads and writes the laboratory's result entries: a header row, its result lines, its table
 * rows, and the marks and remarks on the invoice lines they answer. The three saving calls open a
 * transaction, take the rows they depend on, check them, write, and commit last. An update or a
 * withdrawal takes the entry's header before the invoice's lines. fetchResultEntry gives out a
 * stamp of the stored entry, and an update that carries it is refused if the entry has changed
 * since. registerResultQueries has to run before a test is looked up, taken out of an entry or
 * reported by name, since those statements are found in the registry.
 */
#include "programs/lab/results/ResultRecords.h"

#include "programs/lab/imaging/ImagingResults.h"
#include "programs/lab/invoice/InvoiceRecords.h"

#include "platform/db/Transaction.h"
#include "platform/report/NamedQueries.h"
#include "runtime/Conversions.h"
#include "shared/lab/LabNumbering.h"
#include "shared/lab/LabRoutines.h"
#include "runtime/LoginContext.h"
#include "runtime/Numbering.h"
#include "shared/admin/LabOptions.h"

#include <QHash>
#include <QSet>
#include <QSqlQuery>
#include <QSqlRecord>
#include <vector>

namespace tervian::lab {

using runtime::dbConn;
using runtime::loginContext;
using runtime::textOf;

namespace {

// What an insert of the laboratory stores for an empty text.
QString blankIfEmpty(const QString& text) { return text.trimmed().isEmpty() ? QStringLiteral(" ") : text; }

// A list shorter than asked for yields an empty text, which blankIfEmpty then turns into a single
// space. Callers may therefore leave out trailing reference fields.
QString part(const QStringList& list, int i) { return i < list.size() ? list[i] : QString(); }

QString createdBy() { return labContext().CreatedByText; }

// The writes of an entry's save need no answer: they travel with its commit.
void writeRemarks(db::Database& db, const ResultEntry& entry, bool everyRow) {
    // The key of the update is the test and not the line, so all lines of that test on the invoice
    // get the same remark. The invoice's own year is used, which need not be the year of the
    // login.
    const auto& ctx = loginContext();
    for (const TestRemark& r : entry.remarks) {
        // A new entry skips empty remarks and so leaves a stored one alone. An update passes
        // everyRow, because an empty text then means that the remark was cleared.
        if (r.remarks.isEmpty() && !everyRow)
            continue;
        db.sendWithNext({{QStringLiteral("UPDATE labInvoiceDtl SET remarks = ? WHERE CompanyCode = ? AND YearCode = ? "
                                         "AND InvoiceNo = ? AND Testcode = ?"),
                          {r.remarks, ctx.CompanyCode, entry.InvoiceYearCode, entry.InvoiceNo, r.Testcode}}});
    }
}

// A new entry's number is new: it has nothing to rewrite.
void writeTableRows(db::Database& db, const ResultEntry& entry, bool rewrite) {
    const auto& ctx = loginContext();
    // Collected in order and sent as one batch, with the delete in front, so the old rows are gone
    // before the new ones arrive.
    std::vector<db::Database::Statement> writes;
    if (rewrite)
        writes.push_back(
            {QStringLiteral("DELETE FROM lab_TableTestResult WHERE CompanyCode = ? AND YearCode = ? AND EntryNo = ?"),
             {ctx.CompanyCode, ctx.YearCode, entry.EntryNo}});
    // Rows are numbered afresh from 1 in the order of the entry, and tableRowsOfEntry reads them
    // back by this number.
    int slNo = 0;
    for (const TableResultRow& r : entry.tableRows) {
        // The columns, the question marks and the values run in parallel, 22 of each, so a new
        // column goes into all three at the same place. The invoice number and the test code are
        // passed as text; tableRowsOfEntry casts the master's code to text to match the latter.
        writes.push_back(
            {QStringLiteral("INSERT INTO lab_TableTestResult (CompanyCode, YearCode, EntryNo, Invoiceno, "
                            "Invoice_line_no, TestCode, Ref_field1, Ref_field2, Ref_field3, Ref_field4, Ref_field5, "
                            "SlNo, propertyCode, Normalvalue, ResultValue, RowLevelHdr, RefField1Hdr, RefField2Hdr, "
                            "RefField3Hdr, RefField4hdr, RefField5hdr, caption) "
                            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
             {ctx.CompanyCode, ctx.YearCode, entry.EntryNo, QString::number(entry.InvoiceNo), r.InvoiceLineNo,
              QString::number(r.TestCode), blankIfEmpty(part(r.RefFields, 0)), blankIfEmpty(part(r.RefFields, 1)),
              blankIfEmpty(part(r.RefFields, 2)), blankIfEmpty(part(r.RefFields, 3)),
              blankIfEmpty(part(r.RefFields, 4)), ++slNo, r.PropertyCode, blankIfEmpty(r.NormalValue),
              blankIfEmpty(r.ResultValue), blankIfEmpty(r.RowHeader), blankIfEmpty(part(r.ColumnHeaders, 0)),
              blankIfEmpty(part(r.ColumnHeaders, 1)), blankIfEmpty(part(r.ColumnHeaders, 2)),
              blankIfEmpty(part(r.ColumnHeaders, 3)), blankIfEmpty(part(r.ColumnHeaders, 4)),
              blankIfEmpty(r.Caption)}});
    }
    db.sendWithNext(writes);
}

// Replaces the result lines of the entry as a whole and does not compare old with new. On an
// update the delete removes the stored lines first, so a line missing from the entry is gone after
// the commit.
void writeLines(db::Database& db, const ResultEntry& entry, bool rewrite) {
    const auto& ctx = loginContext();
    std::vector<db::Database::Statement> writes;
    if (rewrite)
        writes.push_back({QStringLiteral("DELETE FROM lab_ResultEntryDtl WHERE Companycode = ? AND Yearcode = ? "
                                         "AND EntryNo = ? AND invoiceno = ?"),
                          {ctx.CompanyCode, ctx.YearCode, entry.EntryNo, entry.InvoiceNo}});
    for (const ResultLine& line : entry.lines) {
        // Two statements go out for each line: the one for its invoice line, then its own insert.
        // A test with five properties on one invoice line sends the first of them five times.
        writes.push_back(lineReportedStatement(entry.InvoiceYearCode, entry.InvoiceNo, line.Testcode, line.InvoiceLineNo));
        writes.push_back({QStringLiteral("INSERT INTO lab_ResultEntryDtl (Companycode, Yearcode, EntryNo, invoiceno, "
                                         "invoice_line_no, Testcode, SampleNo, PropertyNo, ValueEntered, SlNo, "
                                         "Remarkss) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                          {ctx.CompanyCode, ctx.YearCode, entry.EntryNo, entry.InvoiceNo, line.InvoiceLineNo,
                           line.Testcode, line.SampleNo, line.PropertyNo, blankIfEmpty(line.ValueEntered), line.SlNo,
                           blankIfEmpty(line.Remarkss)}});
    }
    db.sendWithNext(writes);
}

// One set of named values serves both statements of removeTest, and each takes the names it was
// registered with. Entries are found by the login's year and invoice lines by the invoice's year,
// so both are given.
QHash<QString, QVariant> partTestValues(const ResultEntry& entry, qint32 testCode) {
    const auto& ctx = loginContext();
    return {{QStringLiteral("@Companycode"), ctx.CompanyCode},
            {QStringLiteral("@Yearcode"), ctx.YearCode},
            {QStringLiteral("@Entryno"), entry.EntryNo},
            {QStringLiteral("@Testcode"), testCode},
            {QStringLiteral("@Invoiceno"), entry.InvoiceNo},
            {QStringLiteral("@InvoiceYearcode"), entry.InvoiceYearCode},
            {QStringLiteral("@Modifyuser"), createdBy()},
            {QStringLiteral("@Modifydate"), QDate::currentDate()}};
}

// Takes a test out of a saved entry: its invoice lines lose their mark, its lines and
// (for the glucose tolerance test) its readings go.
void removeTest(db::Database& db, const ResultEntry& entry, qint32 testCode) {
    const auto& ctx = loginContext();
    // These two tables are cleared by the entry number alone, without a test code, so the deletes
    // run only when the test removed is the one that fills them.
    if (isGlucoseTolerance(testCode)) {
        db.exec(QStringLiteral("DELETE FROM LBTR_GTTEST WHERE CompanyCode = ? AND YearCode = ? AND ENTRYNO = ?"),
                {ctx.CompanyCode, ctx.YearCode, entry.EntryNo});
        db.exec(QStringLiteral("DELETE FROM LBTR_RESULTENTRY WHERE CompanyCode = ? AND YearCode = ? AND ENTRYNO = ?"),
                {ctx.CompanyCode, ctx.YearCode, entry.EntryNo});
    }
    const auto values = partTestValues(entry, testCode);
    // Runs before the lines are deleted, because it finds the invoice lines to unmark through
    // those very lines. In the other order it would match nothing and the marks would stay.
    report::NamedQueries::runChange(db, QStringLiteral("SP_Delete_part_testdtl"), values);
    report::NamedQueries::runChange(db, QStringLiteral("SP_Delete_part_testdtl_lines"), values);
}

// The invoice lines of the tests grid: the lines of the join that meet the condition,
// in line order.
QVector<InvoiceTest> invoiceTests(const QString& joinsAndCondition, const QVariantList& values) {
    // joinsAndCondition is put into the statement as it stands, so callers pass fixed SQL with
    // question marks and bind the values separately. It may use the aliases l, t and s. The inner
    // joins drop an invoice line whose test or sample is not in its master.
    QSqlQuery q = dbConn().exec(
        QStringLiteral("SELECT l.Testcode, t.TestName, t.SampleNo, s.SampleName, l.Invoice_line_no, l.remarks "
                       "FROM labInvoiceDtl l "
                       "INNER JOIN LAB_TestMaster t ON t.TestCode = l.Testcode "
                       "INNER JOIN LAB_SAMPLE s ON s.SampleCode = t.SampleNo ") +
            joinsAndCondition + QStringLiteral(" ORDER BY l.Invoice_line_no"),
        values);
    QVector<InvoiceTest> tests;
    while (q.next()) {
        InvoiceTest t;
        // Columns are read by position, so the order of the select list above has to match.
        t.Testcode = q.value(0).toInt();
        t.TestName = textOf(q.value(1));
        t.SampleNo = q.value(2).toInt();
        t.SampleName = textOf(q.value(3));
        t.InvoiceLineNo = q.value(4).toInt();
        t.remarks = textOf(q.value(5));
        tests.append(t);
    }
    return tests;
}

// Refused unless every invoice line the entry writes a result for is stored in force and,
// where the entry marks it, waits for its result; the lines an entry already holds (its
// own, on an update) count as waiting. `stored` are the invoice's lines as the save took
// them (lab::takeInvoiceLines), first, in the order every save that changes them takes
// them, so a change of the invoice, its removal or another result on the same line is
// waited for and seen. Each result line takes its invoice line's sample.
void refuseUnlessLinesWait(const QList<StoredInvoiceLine>& stored, ResultEntry& entry, const QSet<qint32>& heldByEntry) {
    // No lines can mean that the invoice is gone or that it has none. Only the first case is
    // refused here with the message for a removed invoice; in the second the checks below refuse
    // the first line that names one.
    if (stored.isEmpty() && !invoiceStored(entry.InvoiceYearCode, entry.InvoiceNo))
        throw db::SaveRefused(InvoiceMessages::Removed, QStringLiteral("TxtInvNo"));
    QHash<qint32, StoredInvoiceLine> byNumber;
    for (const StoredInvoiceLine& line : stored)
        byNumber.insert(line.LineNo, line);
    // Looks a line up by its number and then compares the test as well. An invoice changed
    // meanwhile may hold another test under the same number, and a result must not land on that
    // one.
    const auto check = [&](qint32 lineNo, qint32 testCode, bool marks) {
        const auto found = byNumber.constFind(lineNo);
        if (found == byNumber.constEnd() || found->Testcode != testCode || !found->Active) {
            // A line that is no longer there has no name to show, and a stored name may be blank,
            // so the message falls back to a general wording.
            QString name = found == byNumber.constEnd() ? QString() : found->TestName;
            if (name.trimmed().isEmpty())
                name = QStringLiteral("The test");
            throw db::SaveRefused(InvoiceMessages::testRemoved(name), QStringLiteral("FpsTest"));
        }
        if (marks && found->ResultEntered && !heldByEntry.contains(lineNo))
            throw db::SaveRefused(InvoiceMessages::resultSaved(found->TestName), QStringLiteral("FpsTest"));
    };
    // A result line's sample is its invoice line's, whatever the caller names.
    for (ResultLine& line : entry.lines) {
        check(line.InvoiceLineNo, line.Testcode, true);
        // Comes after the check, which has thrown if the number is unknown. Looking it up without
        // the check would quietly yield a default line.
        line.SampleNo = byNumber.value(line.InvoiceLineNo).SampleNo;
    }
    // Table rows do not mark an invoice line themselves, so a line that already has its result
    // does not stop them. It must still exist, be active and carry the same test.
    for (const TableResultRow& row : entry.tableRows)
        check(row.InvoiceLineNo, row.TestCode, false);
}

// The invoice lines a saved entry's lines point to.
QSet<qint32> linesOfEntryRows(qint32 entryNo) {
    // Has to be called before writeLines, which deletes the rows read here.
    const auto& ctx = loginContext();
    QSqlQuery q = dbConn().exec(QStringLiteral("SELECT DISTINCT invoice_line_no FROM lab_ResultEntryDtl "
                                               "WHERE Companycode = ? AND Yearcode = ? AND EntryNo = ?"),
                                {ctx.CompanyCode, ctx.YearCode, entryNo});
    QSet<qint32> lines;
    while (q.next())
        lines.insert(q.value(0).toInt());
    return lines;
}

// Takes the entry's header row for its change or withdrawal: false when there is no such
// live entry (withdrawn at another counter meanwhile).
bool takeLiveEntry(db::Transaction& unit, qint32 entryNo, const QVariant& invoiceNo = {}) {
    const auto& ctx = loginContext();
    QString key = QStringLiteral("CompanyCode = ? AND Yearcode = ? AND EntryNo = ? AND Activeflag = 1");
    QVariantList values{ctx.CompanyCode, ctx.YearCode, entryNo};
    // The update passes the invoice number too, so an entry that is stored for another invoice
    // counts as not found. The withdrawal leaves it out and reads the invoice afterwards.
    if (invoiceNo.isValid()) {
        key += QStringLiteral(" AND InvoiceNo = ?");
        values.append(invoiceNo);
    }
    // Besides finding the row this locks it until the transaction ends, so two counters changing
    // the same entry go one after the other.
    return unit.lockRows(QStringLiteral("lab_ResultEntry"), key, values, db::Transaction::RowLock::Update);
}

}  // namespace

// Checks without touching the database, the invoice number first and then the rows. The second
// text names the field at fault, and a result with both texts empty means the entry may go on.
EntryCheck checkEntry(const QString& invoiceText, int testRows) {
    if (invoiceText.isEmpty())
        return {QStringLiteral("Invoice No can't be Blank"), QStringLiteral("TxtInvNo")};
    if (testRows <= 0)
        return {QStringLiteral("Grid Can't be empty"), QStringLiteral("FpsTest")};
    return {};
}

void saveNewResultEntry(ResultEntry& entry) {
    db::Database& db = dbConn();
    const auto& ctx = loginContext();
    const QDate today = QDate::currentDate();
    // The save works on a copy. If a line is refused or the database fails, the caller's entry
    // still has its old number and its old sample numbers.
    ResultEntry work = entry;
    db::Transaction save(db);
    // One round trip with the transaction's start: the report settings' method-type switch
    // (a new entry prints its method type as they say now), the invoice's lines taken, then
    // the series' number. The server takes the number once it has the lines: a wait for
    // another counter's change of the invoice holds no number that other result counters
    // need. A refusal takes the number back with the rest.
    std::vector<QSqlQuery> taken = db.execTogether({admin::options::methodTypeRead(),
                                                    invoiceLinesTaking(save, work.InvoiceYearCode, work.InvoiceNo),
                                                    serialKeyTaking(ResultSeries)});
    // The answers come back in the order of the three statements above: settings, invoice lines,
    // number. Changing that order means changing the three indexes used here and below.
    const int methodType = admin::options::methodTypeRequiredOf(taken[0]) ? 1 : 0;
    // The last argument is empty because a new entry holds no lines yet, so each invoice line that
    // already carries a result is refused.
    refuseUnlessLinesWait(invoiceLinesOf(taken[1]), work, {});
    // Set before any of the writes below, since the header, the table rows and the lines are all
    // keyed by it.
    work.EntryNo = Take_SerialKey(ResultSeries, taken[2]);
    writeRemarks(db, work, false);
    // Activeflag is written as a fixed 1, so there is one question mark fewer than there are
    // columns. The creator and the day fill the Modified columns too, so these are not empty on an
    // entry that was never changed.
    db.sendWithNext({{QStringLiteral("INSERT INTO lab_ResultEntry (CompanyCode, Yearcode, RefLabInvoiceYearCode, "
                                     "EntryNo, EntryDate, InvoiceNo, LabInchargeID, LabInchargeName, Activeflag, "
                                     "MethodTypeRequired, CreatedBy, CreatedDate, ModifiedBy, ModifiedDate) "
                                     "VALUES (?, ?, ?, ?, ?, ?, ?, ?, 1, ?, ?, ?, ?, ?)"),
                      {ctx.CompanyCode, ctx.YearCode, work.InvoiceYearCode, work.EntryNo, work.EntryDate,
                       work.InvoiceNo, work.LabInchargeID, blankIfEmpty(work.LabInchargeName.trimmed()),
                       methodType, createdBy(), today, createdBy(), today}}});
    writeTableRows(db, work, false);
    writeLines(db, work, false);
    // The counter was moved on to the number as it was taken: nothing is left to set.
    save.commit();
    // Handed to the caller only after the commit, so a number in the caller's entry belongs to a
    // stored one.
    entry.EntryNo = work.EntryNo;
}

// Builds one text from the stored values of the entry, to be compared for equality only. Each
// query has a fixed order, so unchanged rows give the same text each time. The print flags are not
// among the columns, so marking an entry as printed does not make a form that is open on it out of
// date.
QString storedEntryStamp(qint32 entryNo) {
    const auto& ctx = loginContext();
    const QVariantList key{ctx.CompanyCode, ctx.YearCode, entryNo};
    QStringList parts;
    const auto add = [&](const QString& sql) {
        QSqlQuery q = dbConn().exec(sql, key);
        // Taken from the result itself, so a column added to one of the selects becomes part of
        // the stamp without a change here.
        const int columns = q.record().count();
        while (q.next()) {
            QStringList values;
            // A null is written differently from an empty text, so a change from one to the other
            // shows in the stamp.
            for (int c = 0; c < columns; ++c)
                values << (q.value(c).isNull() ? QStringLiteral("\\N") : q.value(c).toString());
            // Values are joined by the unit separator and rows by the record separator, characters
            // not typed in ordinary text. Joined with nothing between them, "1" and "23" would
            // look the same as "12" and "3".
            parts << values.join(QChar(0x1f));
        }
        // Ends the part of each query, also when it found no rows, so a row of one table cannot be
        // taken for a row of the next.
        parts << QStringLiteral("|");
    };
    add(QStringLiteral("SELECT EntryDate, LabInchargeID, LabInchargeName, Activeflag FROM lab_ResultEntry "
                       "WHERE CompanyCode = ? AND Yearcode = ? AND EntryNo = ?"));
    add(QStringLiteral("SELECT SlNo, PropertyNo, invoice_line_no, Testcode, SampleNo, ValueEntered, Remarkss "
                       "FROM lab_ResultEntryDtl WHERE Companycode = ? AND Yearcode = ? AND EntryNo = ? "
                       "ORDER BY SlNo, PropertyNo, invoice_line_no, Testcode"));
    add(QStringLiteral("SELECT SlNo, Invoice_line_no, TestCode, propertyCode, Ref_field1, Ref_field2, Ref_field3, "
                       "Ref_field4, Ref_field5, Normalvalue, ResultValue, RowLevelHdr, caption "
                       "FROM lab_TableTestResult WHERE CompanyCode = ? AND YearCode = ? AND EntryNo = ? "
                       "ORDER BY SlNo, Invoice_line_no, TestCode, propertyCode"));
    return parts.join(QChar(0x1e));
}

// Returns false when there is no such live entry for that invoice. It throws SaveRefused when the
// entry or its invoice lines have changed in a way that forbids the save. In both cases the
// function is left before the commit.
bool updateResultEntry(const ResultEntry& shown) {
    db::Database& db = dbConn();
    const auto& ctx = loginContext();
    // A copy, because the check below writes the sample numbers into the entry and the caller's
    // object is const.
    ResultEntry entry = shown;
    db::Transaction save(db);
    if (!takeLiveEntry(save, entry.EntryNo, entry.InvoiceNo))
        return false;
    // Read under the entry's row, which every change of it takes first.
    if (entry.shownStamp && *entry.shownStamp != storedEntryStamp(entry.EntryNo))
        throw db::SaveRefused(EntryChangedMeanwhile, QStringLiteral("fpsFinal"));
    // The entry's own stored lines are read here, before they are rewritten, and passed as held.
    // Without them an entry could not be saved a second time, as its first save marked those
    // lines.
    refuseUnlessLinesWait(takeInvoiceLines(save, entry.InvoiceYearCode, entry.InvoiceNo), entry,
                          linesOfEntryRows(entry.EntryNo));
    // True, so that a remark emptied on the form also empties the stored one.
    writeRemarks(db, entry, true);
    db.exec(QStringLiteral("UPDATE lab_ResultEntry SET EntryDate = ?, LabInchargeID = ?, LabInchargeName = ? "
                           "WHERE CompanyCode = ? AND Yearcode = ? AND EntryNo = ? AND InvoiceNo = ?"),
            {entry.EntryDate, entry.LabInchargeID, entry.LabInchargeName.trimmed(), ctx.CompanyCode, ctx.YearCode,
             entry.EntryNo, entry.InvoiceNo});
    writeTableRows(db, entry, true);
    // Stands before writeLines on purpose. The removal finds its invoice lines through the stored
    // result lines, and writeLines deletes all of those before it inserts the ones that remain.
    for (qint32 test : entry.removedTests)
        removeTest(db, entry, test);
    writeLines(db, entry, true);
    // Also carries the writes that were queued to go with the next statement. Returning before it
    // would lose them.
    save.commit();
    return true;
}

// Withdraws an entry by setting its Activeflag to 0; its header, lines and table rows stay in the
// database. The invoice lines it answered lose their mark and so wait for a result again.
bool deleteResultEntry(qint32 entryNo, const QDate& modifiedOn) {
    db::Database& db = dbConn();
    const auto& ctx = loginContext();
    db::Transaction unit(db);
    if (!takeLiveEntry(unit, entryNo))
        return false;
    // Read after the header row has been taken, so the invoice it names cannot be changed between
    // this read and the updates below.
    QSqlQuery head = db.exec(QStringLiteral("SELECT InvoiceNo, RefLabInvoiceYearCode FROM lab_ResultEntry "
                                            "WHERE CompanyCode = ? AND Yearcode = ? AND EntryNo = ? AND Activeflag = 1"),
                             {ctx.CompanyCode, ctx.YearCode, entryNo});
    if (!head.next())
        return false;
    const qint32 invoiceNo = head.value(0).toInt();
    // The invoice may belong to an earlier year than the entry. Its lines are addressed with this
    // year, the entry's rows with the year of the login.
    const qint16 invoiceYear = qint16(head.value(1).toInt());
    // Ends the open result before further statements go over the same connection.
    head.finish();
    // Called for its effect: the invoice's lines are taken before they are changed, after the
    // entry's header as in an update. Two saves that take the rows in one order do not end up
    // waiting for each other.
    takeInvoiceLines(unit, invoiceYear, invoiceNo);
    // A line another live entry holds keeps its mark (two entries on one line, kept from
    // before a second one was refused).
    db.exec(QStringLiteral("UPDATE labInvoiceDtl SET IsResultEntered = 0, modifyuser = ?, modifydate = ? "
                           "WHERE CompanyCode = ? AND YearCode = ? AND InvoiceNo = ? AND Invoice_line_no IN "
                           "(SELECT d.invoice_line_no FROM lab_ResultEntryDtl d WHERE d.Companycode = ? "
                           "AND d.Yearcode = ? AND d.EntryNo = ?) AND NOT EXISTS (SELECT 1 FROM lab_ResultEntryDtl o "
                           "INNER JOIN lab_ResultEntry e ON e.CompanyCode = o.Companycode AND e.Yearcode = o.Yearcode "
                           "AND e.EntryNo = o.EntryNo WHERE e.Activeflag = 1 AND e.EntryNo <> ? "
                           "AND e.CompanyCode = labInvoiceDtl.CompanyCode "
                           "AND COALESCE(e.RefLabInvoiceYearCode, e.Yearcode) = labInvoiceDtl.YearCode "
                           "AND e.InvoiceNo = labInvoiceDtl.InvoiceNo "
                           "AND o.invoice_line_no = labInvoiceDtl.Invoice_line_no)"),
            {createdBy(), modifiedOn, ctx.CompanyCode, invoiceYear, invoiceNo, ctx.CompanyCode, ctx.YearCode, entryNo,
             entryNo});
    // The modification date is the one passed in by the caller and not the server's.
    db.exec(QStringLiteral("UPDATE lab_ResultEntry SET Activeflag = 0, ModifiedBy = ?, ModifiedDate = ? "
                           "WHERE CompanyCode = ? AND Yearcode = ? AND EntryNo = ?"),
            {createdBy(), modifiedOn, ctx.CompanyCode, ctx.YearCode, entryNo});
    unit.commit();
    return true;
}

// A line is listed when it is active and its mark is null or other than 1. Samples named X-RAY or
// SCAN are left out, and so are departments of type 2 or 3. A department without a type counts as
// type 1 and stays in, but a test whose department is missing drops out through the inner join.
QVector<InvoiceTest> testsAwaitingResults(qint32 invoiceNo, qint16 invoiceYear) {
    return invoiceTests(QStringLiteral("INNER JOIN LAB_depart d ON d.DeptCode = t.DeptNo "
                                       "WHERE l.CompanyCode = ? AND l.YearCode = ? AND l.InvoiceNo = ? "
                                       "AND l.Activeflag = 1 AND COALESCE(l.IsResultEntered, 0) <> 1 "
                                       "AND s.SampleName NOT IN ('X-RAY', 'SCAN') "
                                       "AND COALESCE(d.DeptType, 1) NOT IN (2, 3)"),
                        {loginContext().CompanyCode, invoiceYear, invoiceNo});
}

namespace {

// The invoice's date, patient and doctor, five columns from `first` on: InvoiceDate,
// PatientName, PatientAGE, PatientSex, DoctorName.
template <typename Header>
void readInvoicePatient(Header& into, const QSqlQuery& q, int first) {
    // With first = 4 this reads columns 4 to 8, with first = 2 columns 2 to 6. A select that uses
    // it must keep these five columns together and in this order.
    into.InvoiceDate = q.value(first).toDate();
    into.PatientName = textOf(q.value(first + 1));
    into.PatientAge = textOf(q.value(first + 2));
    into.PatientSex = textOf(q.value(first + 3));
    into.DoctorName = textOf(q.value(first + 4));
}

}  // namespace

// Finds a live entry of the current year together with its invoice's patient. The inner join means
// that an entry whose invoice row is missing is reported as not found.
std::optional<SavedEntry> fetchResultEntry(qint32 entryNo, const std::optional<QDate>& entryDate) {
    const auto& ctx = loginContext();
    QString sql = QStringLiteral(
        "SELECT a.EntryNo, a.EntryDate, a.InvoiceNo, a.RefLabInvoiceYearCode, b.InvoiceDate, b.PatientName, "
        "b.PatientAGE, b.PatientSex, b.DoctorName, a.LabInchargeID, a.LabInchargeName FROM lab_ResultEntry a "
        "INNER JOIN LABInvoice b ON b.CompanyCode = a.CompanyCode AND b.Yearcode = a.RefLabInvoiceYearCode "
        "AND b.InvoiceNo = a.InvoiceNo "
        "WHERE a.CompanyCode = ? AND a.Yearcode = ? AND a.EntryNo = ? AND a.Activeflag = 1");
    QVariantList values{ctx.CompanyCode, ctx.YearCode, entryNo};
    // With a date given, the entry must also carry that date; otherwise the number alone decides.
    if (entryDate) {
        sql += QStringLiteral(" AND a.EntryDate = ?");
        values.append(*entryDate);
    }
    QSqlQuery q = dbConn().exec(sql, values);
    if (!q.next())
        return std::nullopt;
    SavedEntry e;
    e.EntryNo = q.value(0).toInt();
    e.EntryDate = q.value(1).toDate();
    e.InvoiceNo = q.value(2).toInt();
    e.InvoiceYearCode = qint16(q.value(3).toInt());
    readInvoicePatient(e, q, 4);
    e.LabInchargeID = q.value(9).toInt();
    e.LabInchargeName = textOf(q.value(10));
    q.finish();
    // The caller can hand this back as shownStamp, and updateResultEntry then compares it with the
    // stamp at the time of the save.
    e.stamp = storedEntryStamp(e.EntryNo);
    return e;
}

// Unlike testsAwaitingResults this filters neither on the mark nor on Activeflag, so it shows each
// invoice line the entry answers. EXISTS keeps a test to one row for its invoice line, where a
// join would repeat it for each of its properties.
QVector<InvoiceTest> testsOfEntry(const SavedEntry& entry) {
    const auto& ctx = loginContext();
    return invoiceTests(QStringLiteral("WHERE l.CompanyCode = ? AND l.YearCode = ? AND l.InvoiceNo = ? AND EXISTS "
                                       "(SELECT 1 FROM lab_ResultEntryDtl d WHERE d.Companycode = l.CompanyCode "
                                       "AND d.Yearcode = ? AND d.EntryNo = ? AND d.invoiceno = l.InvoiceNo "
                                       "AND d.invoice_line_no = l.Invoice_line_no)"),
                        {ctx.CompanyCode, entry.InvoiceYearCode, entry.InvoiceNo, ctx.YearCode, entry.EntryNo});
}

// The left joins keep a saved line even if its test or property is no longer in the master; only
// the name is missing then. SlNo comes first in the order, so the lines return as they were
// numbered at the save.
QVector<SavedLine> linesOfEntry(qint32 entryNo) {
    const auto& ctx = loginContext();
    QSqlQuery q = dbConn().exec(
        QStringLiteral("SELECT d.Testcode, d.SampleNo, d.PropertyNo, d.ValueEntered, t.TestName, c.propertyname, "
                       "d.Remarkss, d.invoice_line_no, d.SlNo FROM lab_ResultEntryDtl d "
                       "LEFT JOIN LAB_TestMaster t ON t.TestCode = d.Testcode "
                       "LEFT JOIN LAB_SubTest c ON c.testcode = d.Testcode AND c.propertycode = d.PropertyNo "
                       "WHERE d.Companycode = ? AND d.Yearcode = ? AND d.EntryNo = ? ORDER BY d.SlNo, d.Testcode, "
                       "d.PropertyNo"),
        {ctx.CompanyCode, ctx.YearCode, entryNo});
    QVector<SavedLine> lines;
    while (q.next()) {
        SavedLine s;
        s.line.Testcode = q.value(0).toInt();
        s.line.SampleNo = q.value(1).toInt();
        s.line.PropertyNo = q.value(2).toInt();
        s.line.ValueEntered = textOf(q.value(3));
        s.TestName = textOf(q.value(4));
        s.PropertyName = textOf(q.value(5));
        s.line.Remarkss = textOf(q.value(6));
        s.line.InvoiceLineNo = q.value(7).toInt();
        s.line.SlNo = q.value(8).toInt();
        lines.append(s);
    }
    return lines;
}

// Only a suggestion for the form. It takes no lock, and saveNewResultEntry draws the real number
// from the series, so the two can differ. Withdrawn entries count too: with 41 as the highest the
// answer is 42, and with no entries it is 1.
qint32 proposedEntryNo() {
    const auto& ctx = loginContext();
    return dbConn()
               .scalar(QStringLiteral("SELECT COALESCE(MAX(EntryNo), 0) FROM lab_ResultEntry "
                                      "WHERE CompanyCode = ? AND Yearcode = ?"),
                       {ctx.CompanyCode, ctx.YearCode})
               .toInt() +
           1;
}

// Searches only the current year and active invoices whose LabCode is 0. Any other invoice gives
// the same empty answer as a number that does not exist.
std::optional<InvoiceForResults> invoiceForResults(qint32 invoiceNo) {
    const auto& ctx = loginContext();
    QSqlQuery q = dbConn().exec(QStringLiteral("SELECT InvoiceNo, Yearcode, InvoiceDate, PatientName, PatientAGE, "
                                               "PatientSex, DoctorName, MobileNo FROM LABInvoice "
                                               "WHERE CompanyCode = ? AND Yearcode = ? AND InvoiceNo = ? "
                                               "AND Activeflag = 1 AND LabCode = 0"),
                                {ctx.CompanyCode, ctx.YearCode, invoiceNo});
    if (!q.next())
        return std::nullopt;
    InvoiceForResults i;
    i.InvoiceNo = q.value(0).toInt();
    i.YearCode = qint16(q.value(1).toInt());
    readInvoicePatient(i, q, 2);
    // Stands after the five patient columns, 2 to 6, so it is read on its own.
    i.MobileNo = textOf(q.value(7));
    return i;
}

Pathologist lastPathologist() {
    const auto& ctx = loginContext();
    // On the key, newest first: one row.
    QSqlQuery last = dbConn().exec(QStringLiteral("SELECT LabInchargeID, LabInchargeName FROM lab_ResultEntry "
                                                  "WHERE CompanyCode = ? AND Yearcode = ? AND Activeflag = 1 "
                                                  "ORDER BY EntryNo DESC ")
                                       + dbConn().dialect().limit(1),
                                   {ctx.CompanyCode, ctx.YearCode});
    // Stays at its defaults when there is no live entry or when the newest one has no name. Older
    // entries are not searched for one.
    Pathologist p;
    // An entry saved without a name holds a single space, so the text is trimmed before it is
    // tested.
    if (last.next() && !textOf(last.value(1)).trimmed().isEmpty()) {
        p.id = last.value(0).toInt();
        p.name = textOf(last.value(1)).trimmed();
    }
    return p;
}

// Counts live entries only, unlike proposedEntryNo, and gives 0 when there are none.
qint32 latestActiveEntry() {
    const auto& ctx = loginContext();
    return dbConn()
        .scalar(QStringLiteral("SELECT COALESCE(MAX(EntryNo), 0) FROM lab_ResultEntry "
                               "WHERE CompanyCode = ? AND Yearcode = ? AND Activeflag = 1"),
                {ctx.CompanyCode, ctx.YearCode})
        .toInt();
}

// The year is passed in, because the invoice may be older than the current year. A withdrawn
// invoice is found as well, since Activeflag is not asked for.
std::optional<InvoiceContact> invoiceContact(qint32 invoiceNo, qint16 invoiceYear) {
    QSqlQuery q = dbConn().exec(QStringLiteral("SELECT MobileNo, PatientID FROM LABInvoice "
                                               "WHERE CompanyCode = ? AND Yearcode = ? AND InvoiceNo = ?"),
                                {loginContext().CompanyCode, invoiceYear, invoiceNo});
    if (!q.next())
        return std::nullopt;
    return InvoiceContact{textOf(q.value(0)), q.value(1).toInt()};
}

// An inactive test gives no answer, the same as an unknown code.
std::optional<TestDataType> testDataType(qint32 testCode) {
    QSqlQuery q = dbConn().exec(QStringLiteral("SELECT InputType, MinValue, MaxValue, Fldlength, DecimalPnt "
                                               "FROM LAB_TestMaster WHERE TestCode = ? AND Activeflag = 1"),
                                {testCode});
    if (!q.next())
        return std::nullopt;
    TestDataType t;
    t.InputType = textOf(q.value(0));
    t.MinValue = q.value(1).toDouble();
    t.MaxValue = q.value(2).toDouble();
    t.FieldLength = runtime::toWholeNumber<qint16>(q.value(3).isNull() ? QVariant(0) : q.value(3));
    t.DecimalPoints = runtime::toWholeNumber<qint16>(q.value(4).isNull() ? QVariant(0) : q.value(4));
    return t;
}

// Property 0 means the test's own normal value, any other number the property's. No row gives an
// empty text, while a row whose value is null gives a single space, so a caller can tell the two
// apart.
QString normalValue(qint32 testCode, qint32 propertyNo) {
    QSqlQuery q = propertyNo == 0
                      ? dbConn().exec(QStringLiteral("SELECT normalvalue FROM LAB_TestMaster WHERE TestCode = ?"),
                                      {testCode})
                      : dbConn().exec(QStringLiteral("SELECT normalvalue FROM LAB_SubTest WHERE testcode = ? "
                                                     "AND propertycode = ?"),
                                      {testCode, propertyNo});
    if (!q.next())
        return {};
    return q.value(0).isNull() ? QStringLiteral(" ") : q.value(0).toString();
}

// Rows of type 'Head' are left out. The COALESCE matters for a property without a type: comparing
// null with 'Head' is not true in SQL, and the row would vanish.
QVector<TestProperty> propertiesOfTest(qint32 testCode) {
    QSqlQuery q = dbConn().exec(
        QStringLiteral("SELECT propertycode, propertyname, inputtype, minvalue, maxvalue, fldlength, decimalpnt, "
                       "ispicklist, Isculture, formula, ruleValidation, caption FROM LAB_SubTest "
                       "WHERE testcode = ? AND COALESCE(inputtype, '') <> 'Head' ORDER BY propertycode"),
        {testCode});
    QVector<TestProperty> properties;
    while (q.next()) {
        TestProperty p;
        // The code, the limits, the length and the decimals are passed on as QVariant, so a null
        // stays distinguishable from a 0 for the caller.
        p.propertyCode = q.value(0);
        p.PropertyName = textOf(q.value(1));
        p.InputType = textOf(q.value(2));
        p.minvalue = q.value(3);
        p.Maxvalue = q.value(4);
        p.Fldlength = q.value(5);
        p.DecimalPnt = q.value(6);
        p.ispicklist = q.value(7).toInt();
        p.Isculture = q.value(8).isNull() ? 0 : q.value(8).toInt();
        p.formula = textOf(q.value(9));
        p.ruleValidation = textOf(q.value(10));
        p.Caption = textOf(q.value(11));
        properties.append(p);
    }
    return properties;
}

QVector<TableResultRow> tableRowsOfEntry(qint32 entryNo) {
    const auto& ctx = loginContext();
    // The rows of an entry are written under the entry's own year, the current one.
    QSqlQuery q = dbConn().exec(
        QStringLiteral("SELECT r.TestCode, r.Invoice_line_no, r.Ref_field1, r.Ref_field2, r.Ref_field3, r.Ref_field4, "
                       "r.Ref_field5, r.propertyCode, r.Normalvalue, r.ResultValue, t.SampleNo, r.RowLevelHdr, "
                       "r.RefField1Hdr, r.RefField2Hdr, r.RefField3Hdr, r.RefField4hdr, r.RefField5hdr, r.caption "
                       "FROM lab_TableTestResult r INNER JOIN LAB_TestMaster t ON CAST(t.TestCode AS VARCHAR(20)) = r.TestCode "
                       "WHERE r.CompanyCode = ? AND r.YearCode = ? AND r.EntryNo = ? ORDER BY r.SlNo"),
        {ctx.CompanyCode, ctx.YearCode, entryNo});
    QVector<TableResultRow> rows;
    while (q.next()) {
        TableResultRow r;
        // The column holds the code as text, which is why the join above casts the master's number
        // before comparing.
        r.TestCode = q.value(0).toInt();
        r.InvoiceLineNo = q.value(1).toInt();
        // Columns 2 to 6 are the five reference fields, and the loop below reads 12 to 16 as their
        // five headings. Both lists come back with five items each, the places that writeTableRows
        // stores from.
        for (int i = 2; i <= 6; ++i)
            r.RefFields.append(textOf(q.value(i)));
        r.PropertyCode = q.value(7).toInt();
        r.NormalValue = textOf(q.value(8));
        r.ResultValue = textOf(q.value(9));
        // Comes from the test master as it is now, not from the saved row, which has no sample
        // column.
        r.SampleNo = q.value(10).toInt();
        r.RowHeader = textOf(q.value(11));
        for (int i = 12; i <= 16; ++i)
            r.ColumnHeaders.append(textOf(q.value(i)));
        r.Caption = textOf(q.value(17));
        rows.append(r);
    }
    return rows;
}

// Returns the value of the line with the lowest SlNo, so for a test with several properties it
// gives only the first. No line at all gives nullopt, which differs from a stored value that is
// blank.
std::optional<QString> savedValue(qint32 entryNo, qint32 testCode) {
    const auto& ctx = loginContext();
    QSqlQuery q = dbConn().exec(QStringLiteral("SELECT ValueEntered FROM lab_ResultEntryDtl WHERE Companycode = ? "
                                               "AND Yearcode = ? AND EntryNo = ? AND Testcode = ? ORDER BY SlNo"),
                                {ctx.CompanyCode, ctx.YearCode, entryNo, testCode});
    if (!q.next())
        return std::nullopt;
    return textOf(q.value(0));
}

// Property 0 asks for the list of the test itself. An entry without an ActiveFlag counts as
// inactive. The texts come back by SubPropertyNo, an order that a sorting list widget replaces
// with its own.
QStringList pickListTexts(qint32 testCode, qint32 propertyNo) {
    QSqlQuery q = dbConn().exec(
        QStringLiteral("SELECT p.SubPropertyName FROM LAB_PickListDtl p INNER JOIN LAB_TestMaster t "
                       "ON t.TestCode = p.TestCode WHERE COALESCE(p.ActiveFlag, 0) <> 0 AND p.TestCode = ? "
                       "AND p.PropertyNo = ? ORDER BY p.SubPropertyNo, p.SubPropertyName"),
        {testCode, propertyNo});
    QStringList texts;
    while (q.next())
        texts.append(textOf(q.value(0)));
    return texts;
}

// Returns the names of one input type, compared without regard to case, in the order of
// DescriptionID.
QStringList cultureNames(const QString& inputType, const QStringList& excluded) {
    QString sql = QStringLiteral("SELECT propertyName FROM LAB_PropertyList WHERE UPPER(InputType) = UPPER(?)");
    QVariantList values{inputType};
    QStringList names;
    // Names are trimmed and blank ones dropped, so a list that holds only blanks excludes nothing.
    for (const QString& name : excluded)
        if (!name.trimmed().isEmpty())
            names.append(name.trimmed());
    // An empty NOT IN () is not valid SQL, so the condition is added only when there is something
    // to exclude.
    if (!names.isEmpty()) {
        QStringList marks;
        for (const QString& name : names) {
            // One question mark for each name keeps the names out of the SQL text. Two names give
            // NOT IN (?, ?) and three bound values, with the input type first because its mark
            // stands first.
            marks.append(QStringLiteral("?"));
            values.append(name);
        }
        sql += QStringLiteral(" AND propertyName NOT IN (%1)").arg(marks.join(QStringLiteral(", ")));
    }
    sql += QStringLiteral(" ORDER BY DescriptionID");
    QSqlQuery q = dbConn().exec(sql, values);
    QStringList result;
    while (q.next())
        result.append(textOf(q.value(0)));
    return result;
}

// The registered query sets cmnflag by the test's name, not by a fixed code. An unknown code gives
// no row and so false.
bool isGlucoseTolerance(qint32 testCode) {
    QSqlQuery q = report::NamedQueries::run(dbConn(), QStringLiteral("sp_Fetchtestmaster"),
                                            {{QStringLiteral("@Testcode"), testCode}, {QStringLiteral("@Mode"), 1}});
    return q.next() && q.value(QStringLiteral("cmnflag")).toInt() == 1;
}

// Three answers: printed, not printed, and nullopt for an entry that does not exist. A withdrawn
// entry still answers, and a flag that is null counts as not printed.
std::optional<bool> entryPrinted(qint32 entryNo) {
    const auto& ctx = loginContext();
    QSqlQuery q = dbConn().exec(QStringLiteral("SELECT COALESCE(Isprinted, 0) FROM lab_ResultEntry "
                                               "WHERE CompanyCode = ? AND Yearcode = ? AND EntryNo = ?"),
                                {ctx.CompanyCode, ctx.YearCode, entryNo});
    if (!q.next())
        return std::nullopt;
    return q.value(0).toInt() == 1;
}

void markEntryPrinted(qint32 entryNo) {
    db::Database& db = dbConn();
    const auto& ctx = loginContext();
    // The header and the lines carry separate print flags, and the transaction keeps the two from
    // being set apart.
    db::Transaction unit(db);
    db.exec(QStringLiteral("UPDATE lab_ResultEntry SET Isprinted = 1 WHERE CompanyCode = ? AND Yearcode = ? "
                           "AND EntryNo = ?"),
            {ctx.CompanyCode, ctx.YearCode, entryNo});
    db.exec(QStringLiteral("UPDATE lab_ResultEntryDtl SET PrintStatus = 1 WHERE Companycode = ? AND Yearcode = ? "
                           "AND EntryNo = ?"),
            {ctx.CompanyCode, ctx.YearCode, entryNo});
    unit.commit();
}

// Gives only what follows FROM, without a WHERE, so each user adds its own condition. The aliases
// e, d, i, l, t, p, s and g are relied on by the column lists built below. An entry needs its
// invoice and at least one line to appear; what comes from the masters, the invoice line or the
// patient may be missing. The test on PatientID stands in the join, so an invoice without a
// patient number keeps its row.
QString resultLinesSource() {
    return QStringLiteral(
        "lab_ResultEntry e "
        "INNER JOIN lab_ResultEntryDtl d ON d.Companycode = e.CompanyCode AND d.Yearcode = e.Yearcode "
        "AND d.EntryNo = e.EntryNo "
        "INNER JOIN LABInvoice i ON i.CompanyCode = e.CompanyCode AND i.Yearcode = e.RefLabInvoiceYearCode "
        "AND i.InvoiceNo = e.InvoiceNo "
        "LEFT JOIN labInvoiceDtl l ON l.CompanyCode = e.CompanyCode AND l.YearCode = e.RefLabInvoiceYearCode "
        "AND l.InvoiceNo = e.InvoiceNo AND l.Invoice_line_no = d.invoice_line_no "
        "LEFT JOIN LAB_TestMaster t ON t.TestCode = d.Testcode "
        "LEFT JOIN LAB_depart p ON p.DeptCode = t.DeptNo "
        "LEFT JOIN LAB_SubTest s ON s.testcode = d.Testcode AND s.propertycode = d.PropertyNo "
        "LEFT JOIN Gen_Patient g ON g.Patientcode = i.PatientID AND i.PatientID > 0");
}

namespace {

// A limit of the test master (NUMERIC) as the result prints it: 12, 4.25, never 12.0000.
QString limitText(const QString& column) {
    // A whole number goes through INTEGER, so 12.0000 becomes 12. Any other value only loses its
    // trailing zeros, so 4.2500 becomes 4.25. Trimming alone would leave "12." with its point. The
    // argument may be a whole expression, as it is put in at each %1.
    return QStringLiteral("CASE WHEN %1 = CAST(%1 AS INTEGER) THEN CAST(CAST(%1 AS INTEGER) AS VARCHAR(30)) "
                          "ELSE RTRIM(CAST(%1 AS VARCHAR(40)), '0') END")
        .arg(column);
}

// The unit and the reference range of each line, as the test master holds them: the
// property's own (LAB_SubTest) for a line of a property, else the test's. A range of
// limits both 0 is none: the master's normal value text stands in. A range with one limit
// is told as such ("≥ 40", "≤ 5"), never as a range to 0. The line's remarks follow the
// range, so the print with reference values keeps what the print without them shows. A
// test's heading line (where `line` is false) has neither.
QString referenceColumns(const QString& line) {
    // True when the left join found a property row. That one test switches the unit, the limits
    // and the normal value together, so a line does not mix the property's figures with the
    // test's.
    const QString sub = QStringLiteral("s.propertycode IS NOT NULL");
    // A null limit is read as 0 and therefore counts as not set.
    const QString lower = QStringLiteral("COALESCE(CASE WHEN %1 THEN s.minvalue ELSE t.MinValue END, 0)").arg(sub);
    const QString upper = QStringLiteral("COALESCE(CASE WHEN %1 THEN s.maxvalue ELSE t.MaxValue END, 0)").arg(sub);
    const QString normal = QStringLiteral("(CASE WHEN %1 THEN s.normalvalue ELSE t.normalvalue END)").arg(sub);
    // Limits 4 and 11 give "4 - 11", 40 and 0 give "≥ 40", 0 and 5 give "≤ 5", and 0 and 0 fall
    // back to the normal value text. The branches are tried in this order, so the case with both
    // limits has to stand first. A null normal value ends as an empty text.
    const QString range =
        QStringLiteral("CASE WHEN %1 <> 0 AND %2 <> 0 THEN %3 || ' - ' || %4 "
                       "WHEN %1 <> 0 THEN '≥ ' || %3 WHEN %2 <> 0 THEN '≤ ' || %4 "
                       "ELSE COALESCE(TRIM(%5), '') END")
            .arg(lower, upper, limitText(lower), limitText(upper), normal);
    const QString remark = QStringLiteral("COALESCE(TRIM(d.Remarkss), '')");
    // A range "4 - 11" with the remark "fasting" gives "4 - 11 fasting". An empty remark, or one
    // equal to the range, is not added, so nothing is printed twice. With an empty range the
    // remark stands alone. All four parts are filled in by a single arg call, so text already put
    // in is not searched for further markers.
    return QStringLiteral("CASE WHEN %4 THEN COALESCE(CASE WHEN %1 THEN s.uom ELSE t.UOM END, '') ELSE '' END AS Units, "
                          "CASE WHEN NOT (%4) THEN '' WHEN (%2) = '' THEN %3 WHEN %3 = '' OR %3 = (%2) THEN (%2) "
                          "ELSE (%2) || ' ' || %3 END AS ReferenceRange")
        .arg(sub, range, remark, line);
}

// The printed lines of a result: each line of the entry, and above the first line of a
// test of properties a line of the test's name alone (k.isline 0). A test without
// properties prints its name and its value on one line.
QString printedLinesSource() {
    // The join with k offers each result line twice, and its condition keeps the second copy only
    // for the first property of a test. Properties 1, 2 and 3 give three lines and one heading,
    // four rows in all. A line with PropertyNo 0 gives a single row. If a property occurs twice,
    // the lower SlNo carries the heading.
    return resultLinesSource()
           + QStringLiteral(" INNER JOIN (SELECT 0 AS isline UNION ALL SELECT 1 AS isline) k ON k.isline = 1 "
                            "OR (d.PropertyNo > 0 AND NOT EXISTS (SELECT 1 FROM lab_ResultEntryDtl f "
                            "WHERE f.Companycode = d.Companycode AND f.Yearcode = d.Yearcode AND f.EntryNo = d.EntryNo "
                            "AND f.Testcode = d.Testcode AND f.PropertyNo > 0 AND (f.PropertyNo < d.PropertyNo "
                            "OR (f.PropertyNo = d.PropertyNo AND f.SlNo < d.SlNo))))");
}

}  // namespace

// Fills the registry with the statements this code runs by name, and with the rows of the result
// report. It has to be called before isGlucoseTolerance, since that looks its query up there.
void registerResultQueries() {
    using report::NamedQueries;
    // Each registration lists its parameter names in the order of the question marks. The flag
    // depends on the test's name, compared without case or outer spaces, so renaming the test in
    // the master switches its special handling off.
    NamedQueries::add({QStringLiteral("sp_Fetchtestmaster"),
                       {QStringLiteral("@Testcode")},
                       QStringLiteral("SELECT TestCode, TestName, InputType, CASE WHEN UPPER(TRIM(TestName)) = "
                                      "'GLUCOSE TOLERANCE TEST' THEN 1 ELSE 0 END AS cmnflag FROM LAB_TestMaster "
                                      "WHERE TestCode = ?")});
    // The invoice lines of a test that the entry's lines point to lose their mark.
    NamedQueries::add({QStringLiteral("SP_Delete_part_testdtl"),
                       {QStringLiteral("@Modifyuser"), QStringLiteral("@Modifydate"), QStringLiteral("@Companycode"),
                        QStringLiteral("@InvoiceYearcode"), QStringLiteral("@Invoiceno"), QStringLiteral("@Testcode"),
                        QStringLiteral("@Companycode"), QStringLiteral("@Yearcode"), QStringLiteral("@Entryno"),
                        QStringLiteral("@Testcode")},
                       QStringLiteral("UPDATE labInvoiceDtl SET IsResultEntered = 0, modifyuser = ?, modifydate = ? "
                                      "WHERE CompanyCode = ? AND YearCode = ? AND InvoiceNo = ? AND Testcode = ? "
                                      "AND Invoice_line_no IN (SELECT d.invoice_line_no FROM lab_ResultEntryDtl d "
                                      "WHERE d.Companycode = ? AND d.Yearcode = ? AND d.EntryNo = ? "
                                      "AND d.Testcode = ?)")});
    // The second half of taking a test out. It is run after the statement above, whose subquery
    // still needs these rows.
    NamedQueries::add({QStringLiteral("SP_Delete_part_testdtl_lines"),
                       {QStringLiteral("@Companycode"), QStringLiteral("@Yearcode"), QStringLiteral("@Entryno"),
                        QStringLiteral("@Testcode")},
                       QStringLiteral("DELETE FROM lab_ResultEntryDtl WHERE Companycode = ? AND Yearcode = ? "
                                      "AND EntryNo = ? AND Testcode = ?")});
    // The rows of the result report, one a printed line in the printed order: each line of
    // the entry, and a test of properties' heading above its first (TestLine names the
    // test on the heading and on the one line of a test without properties).
    const QString line = QStringLiteral("k.isline = 1");
    // A test with two properties prints as a heading with its name in TestLine, then two lines
    // with TestLine empty. On the heading, PropertyName, ValueEntered and NormalValue are null,
    // because their CASE has no ELSE. Sorting by k.isline before propertyno puts the heading above
    // its lines. The keys are cast to INTEGER in the statement itself, whatever type they are
    // bound as. The arg call fills only the literal it is attached to; referenceColumns fills in
    // its own markers.
    NamedQueries::add(
        {QStringLiteral("SP_LabResultEntry_rpt"),
         {QStringLiteral("@Companycode"), QStringLiteral("@Yearcode"), QStringLiteral("@Entryno")},
         QStringLiteral(
             "SELECT e.CompanyCode, e.Yearcode AS yearcode, e.EntryNo AS entryno, e.EntryDate, e.InvoiceNo, "
             "i.InvoiceDate, i.Salutation1 AS Salutation, ") + printedPatientName(QStringLiteral("i"), QStringLiteral("g"))
             + QStringLiteral(" AS PatientName, i.PatientAGE, i.PatientSex, i.DoctorName, "
             "e.LabInchargeName, COALESCE(l.ProfileNo, 0) AS profileno, t.DeptNo AS deptno, p.DeptName, "
             "COALESCE(t.temp_testcode, 0) AS temp_testcode, d.Testcode AS testcode, t.TestName, "
             "CASE WHEN k.isline = 0 OR d.PropertyNo = 0 THEN t.TestName ELSE '' END AS TestLine, "
             "d.PropertyNo AS propertyno, CASE WHEN %1 THEN s.propertyname END AS PropertyName, "
             "CASE WHEN %1 THEN d.ValueEntered END AS ValueEntered, CASE WHEN %1 THEN d.Remarkss END AS NormalValue, "
             "t.UOM, d.SlNo, ").arg(line) + referenceColumns(line) + QStringLiteral(", "
             "(SELECT c.Companyname FROM Gen_Company c WHERE c.Companycode = e.CompanyCode) AS Companyname "
             "FROM ") + printedLinesSource() + QStringLiteral(" WHERE e.CompanyCode = CAST(? AS INTEGER) AND e.Yearcode = CAST(? AS INTEGER) "
             "AND e.EntryNo = CAST(? AS INTEGER) "
             "ORDER BY profileno, deptno, temp_testcode, testcode, k.isline, propertyno, d.SlNo")});
}

}  // namespace tervian::lab
