#include "platform/report/Report.h"

#include "platform/report/Layout.h"
#include "platform/report/PdfWriter.h"
#include "platform/report/PrintSystem.h"
#include "platform/report/ReportViewer.h"
#include "platform/report/NamedQueries.h"
#include "platform/report/SelectionFormula.h"
#include "platform/files/PrivateFile.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Modal.h"

#include <QPageLayout>
#include <QBuffer>
#include <QElapsedTimer>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

#include <chrono>
#include <future>
namespace tervian::report {

void ReportTable::setLocation(const QString& location) {
    const QString name = NamedQueries::nameOfLocation(location);
    if (!NamedQueries::find(name))
        throw ReportError(QStringLiteral("The report source \"%1\" is not known").arg(name));
    location_ = location.trimmed();
}

void ReportTable::setConnectionProperty(const QString& name, const QVariant& value) {
    if (name.compare(QStringLiteral("Password"), Qt::CaseInsensitive) == 0)
        return;
    properties_.insert(name.toLower(), value);
}

QVariant ReportTable::connectionProperty(const QString& name) const { return properties_.value(name.toLower()); }

QString ParameterField::shortName() const {
    QString name = definition_.name.trimmed();
    if (name.startsWith(QStringLiteral("{?")))
        name = name.mid(2);
    if (name.endsWith(QLatin1Char('}')))
        name.chop(1);
    return name;
}

void ParameterField::addCurrentValue(const QVariant& value) {
    if (value.isValid())
        values_.append(value);
}

Report::Report() = default;

Report::Report(ReportDefinition definition) : definition_(std::move(definition)) {
    for (const QString& table : definition_.tables)
        tables_.emplace_back(table);
    for (const ParameterDefinition& p : definition_.parameters)
        parameters_.emplace_back(p);
}

std::shared_ptr<Report> Report::fromFile(const QString& path) {
    ReportDefinition definition = loadTemplateFile(path);
    // A file without a source still has a table for the run to point at its query.
    if (definition.tables.isEmpty())
        definition.tables.append(QStringLiteral("Table1"));
    return std::make_shared<Report>(std::move(definition));
}

ReportTable& Report::table(int position) {
    if (position < 1 || position > tableCount())
        throw ReportError(QStringLiteral("The report has no table %1").arg(position));
    return tables_[position - 1];
}

ParameterField& Report::parameterField(int position) {
    if (position < 1 || position > parameterFieldCount())
        throw ReportError(QStringLiteral("The report has no parameter field %1").arg(position));
    return parameters_[position - 1];
}

ParameterField& Report::parameterFieldByName(const QString& shortName) {
    for (ParameterField& p : parameters_)
        if (p.shortName() == shortName)
            return p;
    throw ReportError(QStringLiteral("The report has no parameter field %1").arg(shortName));
}

void Report::setRecordSelectionFormula(const QString& formula) {
    SelectionFormula::parse(formula);  // refuses what cannot be read, now rather than at output
    selection_ = formula;
}

SectionDefinition& Report::section(const QString& name) {
    for (SectionDefinition& s : definition_.sections)
        if (s.name.compare(name, Qt::CaseInsensitive) == 0)
            return s;
    throw ReportError(QStringLiteral("The report has no section %1").arg(name));
}

std::unique_ptr<ReportLayout> Report::layout() const { return std::make_unique<ReportLayout>(*this); }

namespace {

// The resolution pages are laid out at for a PDF, as the printer's.
constexpr double DirectPdfDpi = 600;

Report::PrinterProvider& printerProvider() {
    static Report::PrinterProvider provider;
    return provider;
}

QPageLayout pageLayoutOf(const ReportDefinition& def) {
    return QPageLayout(QPageSize(def.paper), def.orientation, QMarginsF(0, 0, 0, 0));
}

// Pages first..last (from 1; 0 = from the first / to the last) as the suite's PDF: text,
// rich text and lines written directly, several times faster than Qt's engine; a report
// in a font the direct writer cannot embed (no outlines) goes through Qt's engine from the
// start. False when the page callback stopped it.
bool renderPdf(ReportLayout& pages, const ReportDefinition& def, QByteArray& out, int firstPage, int lastPage,
               const ReportLayout::PageDrawn& pageWritten) {
    try {
        QBuffer buffer(&out);
        buffer.open(QIODevice::WriteOnly);
        PdfWriter pdf(buffer, DirectPdfDpi);
        pdf.setTitle(def.title);
        pdf.setCreator(QStringLiteral("Tervian"));
        if (!pages.writePdf(pdf, DirectPdfDpi, pageWritten, firstPage, lastPage))
            return false;
        pdf.finish();
        return true;
    } catch (const PdfUnsupported&) {
        out.clear();
    }
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setTitle(def.title);
    writer.setCreator(QStringLiteral("Tervian"));
    writer.setResolution(int(DirectPdfDpi));
    writer.setPageLayout(pageLayoutOf(def));
    return pages.paint(writer, writer.resolution(), firstPage, lastPage, pageWritten);
}

// Lays out every page a few at a time, telling `laidOut` the pages laid out so far after
// each slice; false when it answered false. A slice is as many pages as take about 20 ms,
// so a caller on the window's thread is never held longer; a page's totals (page N of M)
// then need nothing more before the first page is written.
bool layOutInSlices(ReportLayout& pages, const std::function<bool(int)>& laidOut) {
    constexpr qint64 SliceMs = 20;
    QElapsedTimer slice;
    for (bool complete = pages.isComplete(); !complete;) {
        slice.start();
        do
            complete = pages.layoutMore(1);
        while (!complete && slice.elapsed() < SliceMs);
        if (!laidOut(pages.pagesKnown()))
            return false;
    }
    return true;
}

// Runs work that may wait on the system (the disk, the print service) beside the caller,
// telling `waiting` every 20 ms until it is done, and answers its result; without
// `waiting` it runs in place.
template <typename Work>
auto besideTheWindow(Work work, const std::function<void()>& waiting) {
    if (!waiting)
        return work();
    auto running = std::async(std::launch::async, std::move(work));
    while (running.wait_for(std::chrono::milliseconds(20)) != std::future_status::ready)
        waiting();
    return running.get();
}

// Writes a whole file, readable by its owner only, or leaves the place as it was: as every
// file of the suite, never through a link nor in a device's place.
void writePrivately(const QString& path, const QByteArray& bytes) {
    QString why;
    if (!files::writePrivately(path, bytes, &why))
        throw ReportError(QStringLiteral("The report cannot be written to %1: %2").arg(path, why));
}

}  // namespace

// Tells a print the service did not take (and logs it); true when it took the job.
bool tellNotPrinted(const PrintAnswer& answer, const QString& title) {
    if (answer.accepted)
        return true;
    // The user hears that the paper will not come, why, and what to do, and the error log
    // keeps it. Nothing is said of the entry: a print may come before any save, or with
    // nothing to save at all.
    const QString printerName = answer.queue.isEmpty() ? QStringLiteral("the default printer")
                                                       : QStringLiteral("\"%1\"").arg(answer.queue);
    const QString document = title.isEmpty() ? QStringLiteral("Report") : title;
    // Why, and what the user does about it: a printer that cannot be reached at all (no
    // print server, no default, no such queue) is set up; a job that stopped with its
    // printer prints once the printer goes again (printing it again would give two); a
    // queue that refuses the document's format (a raw text queue) will never take a PDF.
    QString why, whatToDo;
    if (answer.serverDown) {
        why = QStringLiteral("the print server is not running, so %1 cannot be reached (%2)").arg(printerName, answer.reason);
        whatToDo = QStringLiteral("start the print server (or ask the administrator to), then print it again.");
    } else if (answer.noQueue && answer.queue.isEmpty()) {
        why = QStringLiteral("this computer has no default printer");
        whatToDo = QStringLiteral("make a printer the default printer (in the system's printer settings, or ask the "
                                  "administrator to), then print it again.");
    } else if (answer.noQueue) {
        why = QStringLiteral("there is no printer %1 on this computer").arg(printerName);
        whatToDo = QStringLiteral("set that printer up, or choose one that is there, then print it again.");
    } else if (answer.waiting) {
        why = QStringLiteral("%1 has it, but %2").arg(printerName, answer.reason);
        whatToDo = QStringLiteral("the job prints when the printer is started again, or cancel it in the printer's "
                                  "queue.");
    } else if (answer.reason.contains(QLatin1String("document-format"), Qt::CaseInsensitive)) {
        why = QStringLiteral("%1 refused it: %2").arg(printerName, answer.reason);
        whatToDo = QStringLiteral("this printer does not take PDF documents (a raw text queue never does): print it "
                                  "to a printer that takes PDF, or make one the default printer.");
    } else {
        why = QStringLiteral("%1 refused it: %2").arg(printerName, answer.reason);
        whatToDo = QStringLiteral("print it again when the printer is ready.");
    }
    const QString text =
        QStringLiteral("The document \"%1\" was not printed: %2.\r\nWhat to do: %3").arg(document, why, whatToDo);
    logError(QStringLiteral("Report"), QStringLiteral("PrintOut"), ReportError(text));
    ui::Messages::warning(text);
    return false;
}

void Report::setPrinterProvider(PrinterProvider provider) { printerProvider() = std::move(provider); }

std::unique_ptr<QPrinter> Report::configuredPrinter() {
    if (printerProvider())
        return printerProvider()();
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull())
        throw ReportError(QStringLiteral("No printer is installed"));
    return std::make_unique<QPrinter>(info, QPrinter::HighResolution);
}

bool Report::printOut(bool promptUser, int copies, bool collated, int firstPage, int lastPage,
                      const std::function<bool(int page)>& pageWritten,
                      const std::function<bool(int pagesLaidOut)>& laidOut) {
    // With a caller on the window's thread the pages are laid out and written in slices,
    // and the print service is waited on beside it: told of the last page meanwhile.
    int written = 0;
    const ReportLayout::PageDrawn eachPage = [&](int page) {
        written = page;
        return !pageWritten || pageWritten(page);
    };
    const std::function<void()> waiting =
        laidOut && pageWritten ? std::function<void()>([&] { pageWritten(written); }) : std::function<void()>();
    const auto submit = [&](const PrintRequest& request) {
        return besideTheWindow([&] { return submitPrintJob(request); }, waiting);
    };
    std::unique_ptr<QPrinter> printer;
    try {
        printer = configuredPrinter();
    } catch (const ReportError&) {
        // The system shows no printer: the print service is asked for its default queue,
        // and its answer (none, or no service at all) is told.
    }
    if (!printer) {
        PrintRequest request;
        request.title = definition_.title;
        request.copies = qMax(1, copies);
        request.collate = collated;
        const std::unique_ptr<ReportLayout> pages = layout();
        if (laidOut && !layOutInSlices(*pages, laidOut))
            return false;
        if (!renderPdf(*pages, definition_, request.document, firstPage, lastPage, eachPage))
            return false;
        return tellNotPrinted(submit(request), definition_.title);
    }
    printer->setFullPage(true);
    printer->setPageLayout(pageLayoutOf(definition_));
    printer->setCopyCount(qMax(1, copies));
    printer->setCollateCopies(collated);
    std::unique_ptr<ReportLayout> pages = layout();
    if (promptUser) {
        QPrintDialog dialog(printer.get());
        if (ui::Modal::exec(dialog) != QDialog::Accepted)
            return false;
        if (printer->printRange() == QPrinter::PageRange) {
            firstPage = printer->fromPage();
            lastPage = printer->toPage();
        }
    }
    // The print is the suite's own PDF, so the printed pages carry the text the export
    // carries; a printer that writes a file gets the file.
    if (laidOut && !layOutInSlices(*pages, laidOut))
        return false;
    QByteArray pdf;
    if (!renderPdf(*pages, definition_, pdf, firstPage, lastPage, eachPage))
        return false;
    if (!printer->outputFileName().isEmpty()) {
        besideTheWindow([&] { writePrivately(printer->outputFileName(), pdf); }, waiting);
        return true;
    }
    PrintRequest request;
    request.queue = printer->printerName();
    request.title = definition_.title;
    request.document = pdf;
    request.copies = qMax(1, printer->copyCount());
    request.collate = printer->collateCopies();
    return tellNotPrinted(submit(request), definition_.title);
}

bool Report::exportToPdf(const QString& path, const std::function<bool(int page)>& pageWritten,
                         const std::function<bool(int pagesLaidOut)>& laidOut) const {
    // The place is checked before the pages are laid out, so a refused one is told at once.
    files::WholeFile file(path);
    if (!file.openWhole())
        throw ReportError(QStringLiteral("The report cannot be written to %1: %2").arg(path, file.errorString()));
    std::unique_ptr<ReportLayout> pages = layout();
    if (laidOut && !layOutInSlices(*pages, laidOut)) {
        file.cancelWriting();
        return false;
    }
    QByteArray pdf;
    int lastPage = 0;
    if (!renderPdf(*pages, definition_, pdf, 0, 0, [&](int page) {
            lastPage = page;
            return !pageWritten || pageWritten(page);
        })) {
        file.cancelWriting();
        return false;
    }
    const auto save = [&] { return file.write(pdf) == pdf.size() && file.commit(); };
    // The disk may take its time (the file is synced before it is put in place): the
    // caller's window keeps hearing of the last page meanwhile, and the save is whole or
    // nothing as ever. Once the bytes go, it is no longer stopped.
    const bool saved = besideTheWindow(
        save, laidOut && pageWritten ? std::function<void()>([&] { pageWritten(lastPage); }) : std::function<void()>());
    if (!saved)
        throw ReportError(QStringLiteral("The report cannot be written to %1: %2").arg(path, file.errorString()));
    return true;
}

}  // namespace tervian::report
