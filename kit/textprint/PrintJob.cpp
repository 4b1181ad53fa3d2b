#include "kit/textprint/PrintJob.h"

#include "kit/textprint/DataSources.h"
#include "kit/textprint/Markup.h"
#include "kit/textprint/PrintJobState.h"
#include "kit/textprint/TaxTotal.h"
#include "kit/textprint/TextOutput.h"
#include "kit/textprint/TextPreview.h"
#include "platform/ui/Messages.h"
#include "runtime/Errors.h"
#include "runtime/LoginContext.h"
#include "runtime/ReportLogon.h"

#include <QDir>
#include <QWidget>
#include <QSqlRecord>
#include <optional>

namespace tervian::textprint {

using runtime::AppError;
using runtime::ErrorInfo;
using ui::Messages;

namespace {

const QString ModuleLabel = QStringLiteral("modPreFormat");

struct FormatRow {
    QVariant header, body, footer, bodyLines, fontName, fontSize;

    const QVariant* column(const QString& name) const {
        static const char* names[] = {"PHeaderText", "PBodyText", "PFooterText", "PBodyLines", "FontName", "FontSize"};
        const QVariant* values[] = {&header, &body, &footer, &bodyLines, &fontName, &fontSize};
        for (int i = 0; i < 6; ++i)
            if (name.compare(QLatin1String(names[i]), Qt::CaseInsensitive) == 0)
                return values[i];
        return nullptr;
    }
};

// While a job runs its format is read once; outside a job every reader reads it afresh.
struct FormatCache {
    bool active = false;
    qint32 formatNo = 0;
    bool read = false;
    std::optional<FormatRow> row;
};

FormatCache& formatCache() {
    static FormatCache cache;
    return cache;
}

std::optional<FormatRow> queryFormat(qint32 formatNo) {
    QSqlQuery q = runtime::dbConn().read(
        QStringLiteral("SELECT PHeaderText, PBodyText, PFooterText, PBodyLines, FontName, FontSize FROM PRINTINGPREFORMAT "
                       "WHERE FormatNo = ?"),
        {formatNo});
    if (!q.next())
        return std::nullopt;
    return FormatRow{q.value(0), q.value(1), q.value(2), q.value(3), q.value(4), q.value(5)};
}

std::optional<FormatRow> readFormat(qint32 formatNo) {
    FormatCache& cache = formatCache();
    if (!cache.active || cache.formatNo != formatNo)
        return queryFormat(formatNo);
    if (!cache.read) {
        cache.row = queryFormat(formatNo);
        cache.read = true;
    }
    return cache.row;
}

// One job at a time: a job that shows a message runs the event loop, and a second job
// started from there would overwrite the shared state of the first.
class JobGuard {
public:
    JobGuard() : acquired_(!running()) {
        if (acquired_)
            running() = true;
        else
            Messages::show(QStringLiteral("Another document is being printed. Try again when it is done."), {},
                           Messages::Icon::Information);
    }
    ~JobGuard() {
        if (acquired_)
            running() = false;
    }
    explicit operator bool() const { return acquired_; }

private:
    static bool& running() {
        static bool flag = false;
        return flag;
    }
    bool acquired_;
};

// A job's set-up: its document and amounts are read afresh, its format once.
class JobScope {
public:
    explicit JobScope(qint32 formatNo) {
        forgetDocumentData();
        forgetTaxAmounts();
        formatCache() = FormatCache{};
        formatCache().active = true;
        formatCache().formatNo = formatNo;
    }
    ~JobScope() { formatCache() = FormatCache{}; }
};

const QVariant& formatColumn(const FormatRow& row, const QString& column) {
    const QVariant* value = row.column(column);
    if (!value)
        throw AppError(3265, QStringLiteral("The print format has no column %1").arg(column));
    return *value;
}

QString templateOf(const FormatRow& row, const QString& column) {
    if (column.compare(QLatin1String("PHeaderText"), Qt::CaseInsensitive) != 0
        && column.compare(QLatin1String("PBodyText"), Qt::CaseInsensitive) != 0
        && column.compare(QLatin1String("PFooterText"), Qt::CaseInsensitive) != 0)
        throw AppError(3265, QStringLiteral("%1 is no template of a print format").arg(column));
    const QVariant& value = formatColumn(row, column);
    if (value.isNull())
        throw AppError(AppError::InvalidUseOfNull, QStringLiteral("Invalid use of Null"));
    return value.toString();
}

// The general module's line printer: a failure is logged and the line is lost.
void printLine(const QString& line, bool bold = false, int size = 0) {
    try {
        const auto& output = printJobState().OutputFile;
        if (!output)
            throw AppError(52, QStringLiteral("Bad file name or number"));
        output->writeLine(line, bold, size);
    } catch (...) {
        runtime::Log_Error(QStringLiteral("Public_Dec"), QStringLiteral("PrintLine"), ErrorInfo::current());
    }
}

void closeJobOutput() {
    if (const auto& output = printJobState().OutputFile)
        output->close();
}

// The end of a print: the output closed, and what it did not hand on thrown again, though
// a section closed it (a mark-up error) and the failure was logged there.
void finishPrint() {
    closeJobOutput();
    if (const auto& output = printJobState().OutputFile)
        output->throwIfNotHandedOn();
}

SectionSink sinkFor(bool preview) {
    SectionSink sink;
    sink.dataField = [](const QString& caption) { return Get_DBField(caption); };
    sink.totalsField = [](const QString& text) { return Get_TaxTotal(text, QStringLiteral("$")).toString(); };
    if (preview) {
        sink.line = [](const QString& line, bool, int) {
            const auto& output = printJobState().OutputFile;
            if (!output)
                throw AppError(52, QStringLiteral("Bad file name or number"));
            output->writeLine(line);
        };
    } else {
        sink.line = [](const QString& line, bool bold, int size) {
            printLine(line, bold, size > 0 ? size : printJobState().SectionFontSize);
        };
    }
    sink.closeOutput = [] { closeJobOutput(); };
    return sink;
}

// Ends a failed job (inside its catch): logged under the routine, the output closed
// without handing on more, and the user told.
void failJob(const QString& procedure, const QString& what) {
    try {
        throw;
    } catch (const PrintNotMade&) {
        // Told and logged by the output already.
        if (const auto& output = printJobState().OutputFile)
            output->abandon();
        return;
    } catch (const TextPrinterRefused& refused) {
        // The text printer's own account: the printer, why and what to do.
        runtime::Log_Error(ModuleLabel, procedure, ErrorInfo::current());
        if (const auto& output = printJobState().OutputFile)
            output->abandon();
        Messages::warning(runtime::withoutSecrets(refused.text()));
        return;
    } catch (...) {
    }
    const ErrorInfo error = ErrorInfo::current();
    runtime::Log_Error(ModuleLabel, procedure, error);
    if (const auto& output = printJobState().OutputFile)
        output->abandon();
    Messages::show(QStringLiteral("%1\r\n%2").arg(what, runtime::withoutSecrets(error.description)), {},
                   Messages::Icon::Critical);
}

// Opens the job's output for PortMode: the text printer, or the system printer in the font.
void openPrintOutput(const QString& fontName, int size, const QString& title) {
    PrintJobState& job = printJobState();
    job.OutputFile.reset();
    if (PortMode()) {
        auto port = std::make_shared<PortOutput>();
        job.OutputPath = port->printer().name();
        job.OutputFile = port;
    } else {
        job.OutputPath.clear();
        auto printer = std::make_shared<PrinterOutput>(fontName, size, title);
        job.OutputFile = printer;
        printer->begin();  // no printer: the job fails at once and says so
    }
}

// The blank rows that fill the last page, each as many blank lines as a body row has.
void writeBlankRows(qint32 formatNo, int rows, const std::function<void(const QString&)>& write) {
    const QString blank = Get_EmptyLine(formatNo, QStringLiteral("PBodyText"));
    const qint16 linesPerRow = Get_BrCount(formatNo);
    for (int r = 0; r < rows; ++r)
        for (int l = 0; l < linesPerRow; ++l)
            write(blank);
}

// Header, body rows, blank rows and footer of every page.
void paginate(qint32 formatNo, qint16 bodyLines, qint16 rowCount, const std::function<void(const QString&)>& section,
              const std::function<void(int)>& blankRows) {
    PrintJobState& job = printJobState();
    if (bodyLines < 0 || (bodyLines == 0 && rowCount > 0))
        throw AppError(AppError::InvalidCall,
                       QStringLiteral("The print format %1 has %2 body lines per page; it needs 1 or more")
                           .arg(formatNo)
                           .arg(bodyLines));
    if (bodyLines >= rowCount) {
        job.PageNo = 1;
        job.TotalPages = 1;
        section(QStringLiteral("PHeaderText"));
        job.InBody = true;
        for (qint16 r = 1; r <= rowCount; ++r) {
            job.CurrentRow = r;
            section(QStringLiteral("PBodyText"));
        }
        job.InBody = false;
        if (bodyLines - rowCount > 0)
            blankRows(bodyLines - rowCount);
        section(QStringLiteral("PFooterText"));
        return;
    }
    job.TotalPages = qint16((rowCount + bodyLines - 1) / bodyLines);
    for (qint16 p = 1; p <= job.TotalPages; ++p) {
        job.PageNo = p;
        section(QStringLiteral("PHeaderText"));
        job.InBody = true;
        for (int printed = 0; printed < bodyLines && job.CurrentRow < rowCount; ++printed) {
            ++job.CurrentRow;
            section(QStringLiteral("PBodyText"));
        }
        job.InBody = false;
        if (p == job.TotalPages && rowCount % bodyLines != 0)
            blankRows(bodyLines - rowCount % bodyLines);
        section(QStringLiteral("PFooterText"));
    }
}

void startDocument(const QString& docNo, const QString& docKind, const QString& ipNo) {
    PrintJobState& job = printJobState();
    job.DocKind = docKind;
    job.DocNo = docNo.trimmed();
    job.DocIPNo = ipNo.trimmed();
    job.CurrentRow = 0;
    job.InBody = false;
}

bool isFixedFace(const QString& name) {
    const QString upper = name.toUpper();
    return upper == QLatin1String("COURIER NEW") || upper == QLatin1String("LUCIDA CONSOLE");
}

}  // namespace

bool printTextRequest(const runtime::TextPrintRequest& request) {
    bool ok = false;
    const qint32 designCode = request.settings.designCode.trimmed().toInt(&ok);
    QSqlQuery format = runtime::dbConn().read(
        QStringLiteral("SELECT FormatNo, PBodyText FROM PRINTINGPREFORMAT WHERE FormatNo = ?"), {ok ? designCode : 0});
    if (!ok || !format.next()) {
        // The settings name a format that was never chosen or has been deleted.
        Messages::information(runtime::NoPrintFormat, request.parent ? request.parent->windowTitle() : QString());
        return false;
    }
    if (!runtime::Data_Check_Preformat(format.value(1).toString()))
        return false;
    if (request.toPrinter) {
        setPortModeFromPrinterType(request.settings.printerType);
        qint16 fontSize = 0;
        return Make_PrintPreFormat(request.documentNo.trimmed(), designCode, request.documentKind, fontSize, 0, 0,
                                   request.admissionNo);
    }
    return Make_PreviewPreFormat(request.documentNo.trimmed(), designCode, request.documentKind, 0, 0,
                                 request.admissionNo);
}

bool printThroughFormat(qint16 printFormCode, const QString& docNo, const QString& kindName, const QString& ipNo,
                        bool preview) {
    runtime::TextPrintRequest request;
    request.settings = runtime::Read_PrintSettings(printFormCode);
    if (!request.settings.found || request.settings.printType != 1)
        return false;
    request.toPrinter = !preview;
    request.documentNo = docNo;
    request.documentKind = kindName.toUpper();
    request.admissionNo = ipNo;
    return printTextRequest(request);
}

void installTextPrintFormat() {
    runtime::setTextPrintFormat([](const runtime::TextPrintRequest& request) { return printTextRequest(request); });
}

namespace {
// Every program that loads the engine prints its documents' text formats through it.
const bool textPrintFormatInstalled = (installTextPrintFormat(), true);
}  // namespace

QString previewFilePath() { return QDir(runtime::programFolder()).filePath(QStringLiteral("Print3.txt")); }

qint16 Get_BodyLines(qint32 formatNo) {
    try {
        const std::optional<FormatRow> row = readFormat(formatNo);
        if (!row)
            return 0;
        if (row->bodyLines.isNull())
            throw AppError(AppError::InvalidUseOfNull, QStringLiteral("Invalid use of Null"));
        return readWidth(row->bodyLines.toString());
    } catch (...) {
        runtime::Log_Error(ModuleLabel, QStringLiteral("Get_BodyLines"), ErrorInfo::current());
        return 0;
    }
}

qint16 Get_RecCount(const QString&) {
    try {
        const int rows = documentRowCount();
        if (rows > 32767)
            throw AppError(AppError::Overflow, QStringLiteral("Overflow"));
        return qint16(rows);
    } catch (...) {
        runtime::Log_Error(ModuleLabel, QStringLiteral("Get_RecCount"), ErrorInfo::current());
        return 0;
    }
}

QString Get_Font(qint32 formatNo, const QString& column) {
    try {
        const std::optional<FormatRow> row = readFormat(formatNo);
        if (!row)
            return {};
        const QVariant& value = formatColumn(*row, column);
        if (value.isNull())
            throw AppError(AppError::InvalidUseOfNull, QStringLiteral("Invalid use of Null"));
        return valueText(value);
    } catch (...) {
        runtime::Log_Error(ModuleLabel, QStringLiteral("Get_Font"), ErrorInfo::current());
        return {};
    }
}

QString Get_EmptyLine(qint32 formatNo, const QString& column) {
    try {
        const std::optional<FormatRow> row = readFormat(formatNo);
        if (!row)
            return {};
        return emptyLineOf(formatColumn(*row, column).toString());
    } catch (...) {
        runtime::Log_Error(ModuleLabel, QStringLiteral("Get_EmptyLine"), ErrorInfo::current());
        return {};
    }
}

qint16 Get_BrCount(qint32 formatNo) {
    try {
        const std::optional<FormatRow> row = readFormat(formatNo);
        if (!row)
            return 0;
        return brCountOf(row->body.toString());
    } catch (...) {
        runtime::Log_Error(ModuleLabel, QStringLiteral("Get_BrCount"), ErrorInfo::current());
        return 0;
    }
}

void Print_Page(qint32 formatNo, const QString& sectionColumn, qint16 fontSize) {
    try {
        PrintJobState& job = printJobState();
        job.SectionFontSize = fontSize == 0 ? qint16(10) : fontSize;
        const std::optional<FormatRow> row = readFormat(formatNo);
        if (!row)
            return;
        layoutSection(templateOf(*row, sectionColumn), PortMode() ? SectionMode::Port : SectionMode::Printer,
                      job.SectionFontSize, sinkFor(false));
    } catch (...) {
        runtime::Log_Error(ModuleLabel, QStringLiteral("Print_Page"), ErrorInfo::current());
    }
}

void Print_Page_Dup(qint32 formatNo, const QString& sectionColumn) {
    try {
        const std::optional<FormatRow> row = readFormat(formatNo);
        if (!row)
            return;
        layoutSection(templateOf(*row, sectionColumn), SectionMode::Preview, printJobState().SectionFontSize,
                      sinkFor(true));
    } catch (...) {
        runtime::Log_Error(ModuleLabel, QStringLiteral("Print_Page_Dup"), ErrorInfo::current());
    }
}

bool Make_PrintPreFormat(const QString& docNo, qint32 formatNo, const QString& docKind, qint16& fontSize, qint16,
                         qint16, const QString& ipNo) {
    const JobGuard guard;
    if (!guard)
        return false;
    // A kind whose data this program cannot read is told before anything is made.
    if (const QString why = unprintableKind(docKind); !why.isEmpty()) {
        Messages::show(why, {}, Messages::Icon::Information);
        return false;
    }
    PrintJobState& job = printJobState();
    JobScope scope(formatNo);
    try {
        job.AmountTotal = {};
        qint16 size = readWidth(Get_Font(formatNo, QStringLiteral("FontSize")));
        if (!PortMode() && size <= 6)
            size = 10;
        fontSize = size;
        const QString stored = PortMode() ? QString() : Get_Font(formatNo, QStringLiteral("FontName"));
        openPrintOutput(isFixedFace(stored) ? stored : QStringLiteral("Courier New"), size,
                        docKind.trimmed().isEmpty() ? QStringLiteral("Document") : docKind.trimmed());
        startDocument(docNo, docKind, ipNo);
        qint16 bodyLines = Get_BodyLines(formatNo);
        const qint16 rowCount = Get_RecCount(docNo);
        if (bodyLines == 1)
            bodyLines = rowCount;
        paginate(
            formatNo, bodyLines, rowCount, [&](const QString& column) { Print_Page(formatNo, column, size); },
            [&](int rows) { writeBlankRows(formatNo, rows, [](const QString& line) { printLine(line); }); });
        finishPrint();
        return true;
    } catch (...) {
        failJob(QStringLiteral("Make_PrintPreFormat"), QStringLiteral("The document was not printed."));
        return false;
    }
}

bool Make_PreviewPreFormat(const QString& docNo, qint32 formatNo, const QString& docKind, qint16, qint16,
                           const QString& ipNo) {
    const JobGuard guard;
    if (!guard)
        return false;
    // A kind whose data this program cannot read is told before anything is made.
    if (const QString why = unprintableKind(docKind); !why.isEmpty()) {
        Messages::show(why, {}, Messages::Icon::Information);
        return false;
    }
    bool shown = false;
    PrintJobState& job = printJobState();
    const bool wasPortMode = PortMode();
    PortMode() = true;
    {
        JobScope scope(formatNo);
        try {
            job.AmountTotal = {};
            job.OutputFile.reset();
            job.OutputPath = previewFilePath();
            job.OutputFile = std::make_shared<FileOutput>(job.OutputPath);
            startDocument(docNo, docKind, ipNo);
            qint16 bodyLines = Get_BodyLines(formatNo);
            const qint16 rowCount = Get_RecCount(docNo);
            if (bodyLines == 1)
                bodyLines = rowCount;
            if (docKind == QLatin1String("LABEL")) {
                Print_Page_Dup(formatNo, QStringLiteral("PHeaderText"));
            } else {
                paginate(
                    formatNo, bodyLines, rowCount, [&](const QString& column) { Print_Page_Dup(formatNo, column); },
                    [&](int rows) {
                        writeBlankRows(formatNo, rows, [&](const QString& line) { job.OutputFile->writeLine(line); });
                    });
            }
            closeJobOutput();
            shown = showTextPreview(job.OutputPath) != nullptr;
        } catch (...) {
            failJob(QStringLiteral("Make_PreviewPreFormat"), QStringLiteral("The preview could not be made."));
        }
    }
    PortMode() = wasPortMode;
    return shown;
}

namespace {

// The sample page of a format: false when there is no row or a mark-up error ended it.
bool samplePage(qint32 formatNo, SampleMode mode, const std::function<void(const QString&)>& writeLine,
                const std::function<void()>& open) {
    const std::optional<FormatRow> row = queryFormat(formatNo);
    if (!row)
        return false;
    const qint16 bodyLines = readWidth(row->bodyLines.toString());
    if (bodyLines < 1) {
        Messages::show(QStringLiteral("The print format has %1 body lines per page; it needs 1 or more").arg(bodyLines),
                       {}, Messages::Icon::Information);
        return false;
    }
    open();
    QString line;
    if (!layoutSample(row->header.toString(), mode, SampleSection::Header, line, writeLine))
        return false;
    for (qint16 pass = 1; pass <= bodyLines; ++pass)
        if (!layoutSample(row->body.toString(), mode, SampleSection::Body, line, writeLine))
            return false;
    return layoutSample(row->footer.toString(), mode, SampleSection::Footer, line, writeLine);
}

}  // namespace

void Priview_Page(qint32 formatNo) {
    const JobGuard guard;
    if (!guard)
        return;
    PrintJobState& job = printJobState();
    try {
        const bool complete = samplePage(
            formatNo, SampleMode::Preview, [&](const QString& line) { job.OutputFile->writeLine(line); },
            [&] {
                job.OutputFile.reset();
                job.OutputPath = previewFilePath();
                job.OutputFile = std::make_shared<FileOutput>(job.OutputPath);
            });
        if (job.OutputFile)
            job.OutputFile->close();
        if (complete)
            showTextPreview(job.OutputPath);
    } catch (...) {
        failJob(QStringLiteral("Priview_Page"), QStringLiteral("The preview could not be made."));
    }
}

void Print_Priview_Page(qint32 formatNo) {
    const JobGuard guard;
    if (!guard)
        return;
    try {
        samplePage(
            formatNo, SampleMode::TestPrint, [&](const QString& line) { printLine(line); },
            [] { openPrintOutput(QStringLiteral("Courier New"), 10, QStringLiteral("Test page")); });
        // What was printed before a mark-up error comes out now, not with a later job.
        finishPrint();
    } catch (...) {
        failJob(QStringLiteral("Print_Priview_Page"), QStringLiteral("The test page was not printed."));
    }
}

}  // namespace tervian::textprint
