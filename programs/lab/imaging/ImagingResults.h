#pragma once

#include "platform/db/Database.h"
#include "platform/db/SaveOutcome.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>
#include <stdexcept>

namespace tervian::lab {

// One paragraph of an imaging report: the template line it belongs to (its number for
// life), that line's heading and default text, and the text written for this report
// (empty until the user stores one).
struct ImagingParagraph {
    qint32 propertyNo = 0;
    QString header;
    QString defaultText;
    QString text;

    // What the report stores: the written text, else the template's default.
    QString storedText() const { return text.trimmed().isEmpty() ? defaultText : text; }
};

// A scan or X-ray report: a result entry of the laboratory's series 107 for one imaging
// line of an invoice. The invoice belongs to its own financial year (invoiceYear), which
// may be earlier than the year the report is entered in.
struct ImagingReport {
    qint32 entryNo = 0;
    QDate entryDate;
    qint32 invoiceNo = 0;
    qint16 invoiceYear = 0;
    QDate invoiceDate;
    QString patientName;
    QString patientAge;
    QString patientSex;
    QString doctorName;
    qint32 testCode = 0;
    QString testName;
    qint32 invoiceLineNo = 0;
    qint32 sampleNo = 0;
    QList<ImagingParagraph> paragraphs;
    // What the saved report held when it was read (storedEntryStamp); an update refuses a
    // report changed since. Nothing for a caller that showed none.
    std::optional<QString> shownStamp;
};

// What the form says when another station reported the line first.
inline const QString AlreadyReportedText =
    QStringLiteral("The result of this test has already been saved at another station. Nothing was saved.");

// Thrown by a new report's save when the invoice line no longer waits for its result
// (another station saved a report for it first); the save is rolled back.
class LineAlreadyReported : public db::SaveRefused {
public:
    LineAlreadyReported() : db::SaveRefused(AlreadyReportedText) {}
};

// Marks the invoice line (of the invoice's own year) as having its result, unless it is
// marked already; a Null flag counts as waiting. True when this call marked it. Runs
// inside the caller's transaction.
bool markLineReported(qint16 invoiceYear, qint32 invoiceNo, qint32 testCode, qint32 invoiceLineNo);
// The statement of that mark, for a save that needs no answer from it (the result
// entry's lines).
db::Database::Statement lineReportedStatement(qint16 invoiceYear, qint32 invoiceNo, qint32 testCode,
                                              qint32 invoiceLineNo);

// The template paragraphs of a test for a patient's sex: the active lines meant for
// every patient or exactly for that sex, in the template's order, their texts empty.
QList<ImagingParagraph> templateParagraphs(qint32 testCode, const QString& patientSex);

// A saved report of the login's company and year, with its invoice read in the invoice's
// year. Its paragraphs are those it stored, under their template headings (also of lines
// removed from the template since), followed by template lines added since for the
// patient's sex. Nothing when there is no live report of that number.
std::optional<ImagingReport> loadImagingReport(qint32 entryNo);

// Saves a new report in one transaction: the invoice's lines taken (lab::takeInvoiceLines),
// the next number of series 107 (written back into report.entryNo), the header, the
// paragraphs and the invoice line's mark. Throws LineAlreadyReported when the line was
// marked meanwhile, db::SaveRefused when the invoice or its line was removed meanwhile;
// nothing is then kept.
void saveImagingReport(ImagingReport& report);

// Rewrites a saved report in one transaction: its date and its paragraphs. Its header
// is taken first: false, with nothing written, when it is no longer a live report
// (withdrawn at another counter).
bool updateImagingReport(const ImagingReport& report);

// Registers the named queries the scan and X-ray result reports print from.
void registerImagingReportQueries();

}  // namespace tervian::lab
