#pragma once

// The records of a laboratory result entry: the header (lab_ResultEntry), one line per
// result value (lab_ResultEntryDtl), the table-test rows (lab_TableTestResult), the marks
// on the invoice lines (labInvoiceDtl.IsResultEntered) and the glucose tolerance readings
// (LBTR_GTTEST). The result entry form fills a ResultEntry and saves it here; a save is
// one transaction.

#include "platform/db/SaveOutcome.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <optional>

namespace tervian::lab {

// The Lab_Serialkey series of result entries; the imaging report forms number from it too.
inline constexpr qint32 ResultSeries = 107;
// The print code of the result report in PRINTSETTINGS.
inline constexpr qint16 ResultPrintCode = 22;
// The name of the test whose readings are kept in LBTR_GTTEST.
inline const QString GlucoseToleranceTest = QStringLiteral("GLUCOSE TOLERANCE TEST");

// One result value: a row of the results grid marked for saving.
struct ResultLine {
    qint32 InvoiceLineNo = 0;
    qint32 Testcode = 0;
    qint32 SampleNo = 0;
    qint32 PropertyNo = 0;
    QString ValueEntered;  // stored as typed; empty becomes one blank
    qint32 SlNo = 0;       // the grid row it came from, from 1
    QString Remarkss;      // the normal value text; empty becomes one blank
};

// The remark of one test of the invoice (a row of the tests grid).
struct TestRemark {
    qint32 Testcode = 0;
    QString remarks;
};

// One row of a table-type result (lab_TableTestResult).
struct TableResultRow {
    qint32 InvoiceLineNo = 0;
    qint32 TestCode = 0;
    QStringList RefFields;  // up to five
    qint32 PropertyCode = 0;
    QString NormalValue;
    QString ResultValue;
    QString RowHeader;
    QStringList ColumnHeaders;  // up to five
    QString Caption;
    qint32 SampleNo = 0;  // read back from the test's catalogue row; not stored
};

// The document the form saves.
struct ResultEntry {
    qint32 EntryNo = 0;  // 0 until the first save gives it its number
    QDate EntryDate;
    qint32 InvoiceNo = 0;
    qint16 InvoiceYearCode = 0;  // the year of the invoice (RefLabInvoiceYearCode)
    qint32 LabInchargeID = 0;
    QString LabInchargeName;
    QVector<TestRemark> remarks;
    QVector<ResultLine> lines;
    QVector<TableResultRow> tableRows;
    QVector<qint32> removedTests;  // tests taken out of a saved entry
    // What the saved entry held when the window showed it (SavedEntry::stamp); an update
    // refuses an entry changed since. Nothing for a caller that showed none.
    std::optional<QString> shownStamp;
};

// What a change of a saved result or report tells when another counter saved the entry
// since the window showed it.
inline const QString EntryChangedMeanwhile =
    QStringLiteral("This result entry was changed at another counter meanwhile: open it again. Nothing was saved.");

// What a saved entry of the login's year holds, as one text: its header's date and
// in-charge, its result lines and its table rows (not their print marks). The same text
// while nothing of it was changed.
QString storedEntryStamp(qint32 entryNo);

// The refusals a save checks before it writes; empty text when the entry may be saved.
struct EntryCheck {
    QString message;
    QString field;  // the control the focus goes to
};
// The invoice number as typed and the rows of the results and table grids that hold a test.
EntryCheck checkEntry(const QString& invoiceText, int testRows);

// Saves a new entry in one transaction: the invoice's lines taken (lab::takeInvoiceLines),
// its number from the series (under its lock), the remarks on the invoice lines (empty
// ones left as stored), the header, the table rows, the lines and the marks on their
// invoice lines. Sets entry.EntryNo. db::SaveRefused (nothing kept) when the invoice is no
// longer stored, when a line it writes for is removed from the invoice, or when a line it
// marks has its result already (another counter saved it first). A line's sample is its
// invoice line's, whatever the caller names. Throws on any failure,
// and then nothing of it stays.
void saveNewResultEntry(ResultEntry& entry);

// Rewrites a saved entry in one transaction: every remark (emptied ones empty the
// stored ones), the header's date and in-charge, the table rows, the removed tests
// (their invoice lines unmarked, their glucose readings gone), the lines and the marks.
// The entry's header is taken first: false, with nothing written, when it is no longer
// a live entry (withdrawn at another counter). Refused (EntryChangedMeanwhile) when it
// holds other than what the window was shown (shownStamp). Then the invoice's lines,
// refused as for a new entry, a line marked by this entry counting as its own.
bool updateResultEntry(const ResultEntry& entry);

// Withdraws an entry of the current year: its invoice lines are unmarked (unless another
// live entry holds them) and the header is kept with Activeflag 0, modified on the date
// given. The header, then the invoice's lines are taken first. False when there is no
// such active entry.
bool deleteResultEntry(qint32 entryNo, const QDate& modifiedOn);

// A test of an invoice, as the tests grid lists it.
struct InvoiceTest {
    qint32 Testcode = 0;
    QString TestName;
    qint32 SampleNo = 0;
    QString SampleName;
    qint32 InvoiceLineNo = 0;
    QString remarks;
};

// The active lines of an invoice of the company that have no result yet (a Null mark
// counts as none), leaving out scan and X-ray tests, in line order.
QVector<InvoiceTest> testsAwaitingResults(qint32 invoiceNo, qint16 invoiceYear);

// An invoice of the login's company and year as the invoice picker gives it, for the
// results of the invoice the invoice window shows: nothing when it is not an active
// invoice of the laboratory itself.
struct InvoiceForResults {
    qint32 InvoiceNo = 0;
    qint16 YearCode = 0;
    QDate InvoiceDate;
    QString PatientName, PatientAge, PatientSex, DoctorName, MobileNo;
};
std::optional<InvoiceForResults> invoiceForResults(qint32 invoiceNo);

// The header of a saved, active entry of the current year with its invoice.
struct SavedEntry {
    qint32 EntryNo = 0;
    QDate EntryDate;
    qint32 InvoiceNo = 0;
    qint16 InvoiceYearCode = 0;
    QDate InvoiceDate;
    QString PatientName;
    QString PatientAge;
    QString PatientSex;
    QString DoctorName;
    qint32 LabInchargeID = 0;
    QString LabInchargeName;
    QString stamp;  // storedEntryStamp as it was read
};
// The entry; with a date given, only when it was entered on that date.
std::optional<SavedEntry> fetchResultEntry(qint32 entryNo, const std::optional<QDate>& entryDate = std::nullopt);

// The invoice lines a saved entry covers, in line order.
QVector<InvoiceTest> testsOfEntry(const SavedEntry& entry);

// A saved line with the names the results grid shows.
struct SavedLine {
    ResultLine line;
    QString TestName;
    QString PropertyName;
};
QVector<SavedLine> linesOfEntry(qint32 entryNo);

// The largest entry number of the company and year plus one (what New shows).
qint32 proposedEntryNo();
// The highest-numbered active entry of the company and year; 0 without one.
qint32 latestActiveEntry();
// The pathologist a new entry starts with: the one the company and year's last entry
// named, code and name together; the default code 199 without a name before the first.
struct Pathologist {
    qint32 id = 199;
    QString name;
};
Pathologist lastPathologist();

// The mobile number and patient code of an invoice; nothing without the invoice.
struct InvoiceContact {
    QString MobileNo;
    qint32 PatientID = 0;
};
std::optional<InvoiceContact> invoiceContact(qint32 invoiceNo, qint16 invoiceYear);

// What the form needs of a test's catalogue row to prepare its entry.
struct TestDataType {
    QString InputType;
    double MinValue = 0;
    double MaxValue = 0;
    int FieldLength = 0;
    int DecimalPoints = 0;
};
// The active test's row; nothing for an inactive or missing test.
std::optional<TestDataType> testDataType(qint32 testCode);

// The normal value of a test (property 0) or of one of its properties: one blank for a
// stored Null, empty text without a row.
QString normalValue(qint32 testCode, qint32 propertyNo);

// The value saved for a test in an entry (its first line), if any.
std::optional<QString> savedValue(qint32 entryNo, qint32 testCode);

// The active pick-list texts of a test's property, in list order.
QStringList pickListTexts(qint32 testCode, qint32 propertyNo);
// The culture descriptions of an input type (any letter case), leaving out the names
// given, in description order.
QStringList cultureNames(const QString& inputType, const QStringList& excluded);

// A property of a multi-property or table test (LAB_SubTest), its values as stored
// (a Null as an invalid value), for the entry controls.
struct TestProperty {
    QVariant propertyCode;
    QString PropertyName;
    QString InputType;
    QVariant minvalue;
    QVariant Maxvalue;
    QVariant Fldlength;
    QVariant DecimalPnt;
    qint32 ispicklist = 0;
    qint32 Isculture = 0;  // a Null reads 0
    QString formula;
    QString ruleValidation;
    QString Caption;
};
// The properties of a test that are not headings, by property code.
QVector<TestProperty> propertiesOfTest(qint32 testCode);

// The table rows saved with an entry of the current year, in their order, each with
// its test's sample; rows whose test is not in the catalogue are left out.
QVector<TableResultRow> tableRowsOfEntry(qint32 entryNo);

// True for the glucose tolerance test (the cmnflag of sp_Fetchtestmaster).
bool isGlucoseTolerance(qint32 testCode);

// Whether an entry of the current year was printed: nothing without the entry.
std::optional<bool> entryPrinted(qint32 entryNo);
// Marks the entry and its lines printed (company, current year, entry), in one
// transaction; the keys are those the result report selects by.
void markEntryPrinted(qint32 entryNo);

// The FROM clause over the lines of result entries that the result prints read: the
// entry (e), its lines (d), its invoice (i) and invoice lines (l), the test (t), its
// department (p) and the property of a line (s).
QString resultLinesSource();

// Registers the named queries of result entry: sp_Fetchtestmaster, SP_Delete_part_testdtl
// and the result report's rows, SP_LabResultEntry_rpt.
void registerResultQueries();

}  // namespace tervian::lab
