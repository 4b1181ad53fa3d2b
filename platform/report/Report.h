#pragma once

#include "platform/db/Database.h"
#include "platform/report/ReportDefinition.h"

#include <QHash>
#include <QVariant>
#include <functional>
#include <memory>
#include <vector>

class QPrinter;

namespace tervian::report {

class ReportLayout;
struct PrintAnswer;

// Tells the user a print the print service did not take, with the printer and what to do
// (no print server, no default printer, no such printer, a stopped printer, a refused
// format, another reason), and logs it; true, and nothing told, when it took the job.
// The title names the document ("Report" when empty).
bool tellNotPrinted(const PrintAnswer& answer, const QString& title);

// A table of a report's data source. The first table's location names the named
// query that gives the rows; its logon is the program's open connection.
class ReportTable {
public:
    explicit ReportTable(QString name) : name_(std::move(name)), location_(name_) {}

    QString name() const { return name_; }
    QString location() const { return location_; }
    // Points the table at a named query ("Db.dbo.SP_Rpt_StateList" or a plain name);
    // throws ReportError when no such query is registered.
    void setLocation(const QString& location);

    // The logon properties by name ("Data source", "User ID", "Initial catalog"), kept
    // to show where the rows come from. A "Password" is accepted and not kept: the
    // rows are read through the connection the program already opened.
    void setConnectionProperty(const QString& name, const QVariant& value);
    QVariant connectionProperty(const QString& name) const;
    // The connection the rows are read through; nullptr until the table is logged on.
    void setConnection(db::Database* connection) { connection_ = connection; }
    db::Database* connection() const { return connection_; }

private:
    QString name_;
    QString location_;
    QHash<QString, QVariant> properties_;
    db::Database* connection_ = nullptr;
};

// A parameter field: its name in formula form ("{?@Companycode}"), its short name
// ("@Companycode") and its current values. No current value is the empty value: the
// report's query gets NULL for it, neither 0 nor empty text.
class ParameterField {
public:
    explicit ParameterField(ParameterDefinition definition) : definition_(std::move(definition)) {}

    QString name() const { return definition_.name; }
    QString shortName() const;
    ParameterType type() const { return definition_.type; }
    void clearCurrentValueAndRange() { values_.clear(); }
    // Adds a current value; an invalid QVariant adds nothing (the empty value).
    void addCurrentValue(const QVariant& value);
    const QVariantList& currentValues() const { return values_; }
    // The first current value, or an invalid QVariant for the empty value.
    QVariant value() const { return values_.isEmpty() ? QVariant() : values_.first(); }

private:
    ParameterDefinition definition_;
    QVariantList values_;
};

// A report ready to run: a definition with the state a run gives it (logon, location,
// parameter values, selection). Rendered to the viewer, the printer or a PDF file.
class Report {
public:
    Report();  // an empty report: no rows, one blank page
    explicit Report(ReportDefinition definition);

    // Opens a report template file: a fresh report each time. Throws ReportError.
    static std::shared_ptr<Report> fromFile(const QString& path);

    const ReportDefinition& definition() const { return definition_; }
    QString title() const { return definition_.title; }

    int tableCount() const { return int(tables_.size()); }
    // The table at a position from 1; throws ReportError outside the range.
    ReportTable& table(int position);

    int parameterFieldCount() const { return int(parameters_.size()); }
    // The field at a position from 1; throws ReportError outside the range.
    ParameterField& parameterField(int position);
    // The field of that short name ("@Companycode", exact); throws ReportError.
    ParameterField& parameterFieldByName(const QString& shortName);

    void setParameterPrompting(bool on) { prompting_ = on; }
    bool parameterPrompting() const { return prompting_; }

    // Filters the rows of the query (see SelectionFormula); empty selects every row.
    // Throws ReportError for a formula that cannot be read.
    void setRecordSelectionFormula(const QString& formula);
    QString recordSelectionFormula() const { return selection_; }

    // The section addressed by its name ("TervianHeader"); throws ReportError.
    SectionDefinition& section(const QString& name);

    // Forgets rows read earlier, so the next output reads them afresh.
    void discardSavedData() { ++generation_; }
    int dataGeneration() const { return generation_; }

    // Reads the rows and lays the pages out as they are asked for.
    std::unique_ptr<ReportLayout> layout() const;

    // Prints without a printer dialog (unless promptUser) on the configured printer:
    // copies, collation and a page range from 1 (0 = from the first / to the last). The
    // pages go as the report's own PDF to the print service (or to the file of a printer
    // that writes one). A job the service does not take, or cancels at once, is told to
    // the user with its reason and logged; false then, and when the dialog is cancelled.
    // Where the system shows no printer, the print service's default queue is asked, and
    // a print that reaches no printer (none set as the default, the print service not
    // running) is told with what to do, and logged. With `laidOut` and `pageWritten` (as
    // for exportToPdf) the pages are laid out and written a slice at a time and the print
    // service is waited on beside the caller, which keeps hearing of the last page
    // written; either answering false stops the print before it goes (false then).
    bool printOut(bool promptUser = false, int copies = 1, bool collated = false, int firstPage = 0,
                  int lastPage = 0, const std::function<bool(int page)>& pageWritten = {},
                  const std::function<bool(int pagesLaidOut)>& laidOut = {});
    // Writes the report as a PDF file, readable by its owner only; throws ReportError
    // when it cannot. The file appears whole or not at all: it is written beside its
    // place first. The page callback hears of every page written; when it answers false
    // the export stops, nothing is left behind and false is returned. With `laidOut`, the
    // pages are laid out first, a few at a time, and it hears the pages laid out so far
    // between them (false stops the export as well), so that a caller on the window's
    // thread is never held longer than a slice.
    bool exportToPdf(const QString& path, const std::function<bool(int page)>& pageWritten = {},
                     const std::function<bool(int pagesLaidOut)>& laidOut = {}) const;

    // The printer a print without a dialog goes to: by default the system's default
    // printer; tests and installations may give another (a PDF file printer in tests).
    using PrinterProvider = std::function<std::unique_ptr<QPrinter>()>;
    static void setPrinterProvider(PrinterProvider provider);
    static std::unique_ptr<QPrinter> configuredPrinter();

private:
    ReportDefinition definition_;
    std::vector<ReportTable> tables_;
    std::vector<ParameterField> parameters_;
    bool prompting_ = true;
    QString selection_;
    int generation_ = 0;
};

}  // namespace tervian::report
