#include "kit/textprint/TextOutput.h"

#include "platform/report/PrintSystem.h"
#include "platform/report/Report.h"
#include "runtime/Errors.h"
#include "runtime/IniFile.h"
#include "runtime/LoginContext.h"
#include "runtime/ReportLogon.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>

namespace tervian::textprint {

using runtime::AppError;

void TextOutput::ensureOpen() const {
    if (!open_)
        throw AppError(52, QStringLiteral("Bad file name or number"));
}

TextPrinter TextPrinter::configured() {
    const QString ini = QDir(runtime::programFolder()).filePath(QStringLiteral("dbconfig.ini"));
    TextPrinter printer;
    // Without a settings file the text goes to the default queue.
    if (!QFileInfo::exists(ini))
        return printer;
    const QString value = runtime::Read_IniKey(ini, QStringLiteral("Printer"), QStringLiteral("TEXTPRINTER")).trimmed();
    if (value.startsWith(QLatin1Char('/')))
        printer.device = value;
    else
        printer.queue = value;
    return printer;
}

namespace {

// Where the text printer's settings are kept, for what the user is asked to do.
const QString TextPrinterSetting = QStringLiteral("TEXTPRINTER in the [Printer] section of dbconfig.ini");

// The text printer's queue as the user knows it: named by the settings, or the default one
// (named as the print service names it, where it said).
QString queueWords(const QString& queue, const QString& serviceName) {
    if (!queue.isEmpty())
        return QStringLiteral("The text printer's queue \"%1\"").arg(queue);
    if (!serviceName.isEmpty())
        return QStringLiteral("The text printer (the default queue \"%1\")").arg(serviceName);
    return QStringLiteral("The text printer (the default queue)");
}

// The window's words for a raw print the queue did not take: why, and what to do. lp's own
// words, where it said any, stand beside the print service's.
QString notTakenText(const QString& queue, const report::PrintAnswer& answer, const QString& lpWords) {
    const QString printer = queueWords(queue, answer.queue);
    const QString said = lpWords.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(lpWords);
    QString text;
    if (answer.serverDown) {
        text = QStringLiteral("%1 cannot be reached: the print server is not running (%2)%3. Start the print server "
                              "(or ask the administrator to), then print it again.")
                   .arg(printer, answer.reason, said);
    } else if (answer.noQueue && queue.isEmpty()) {
        text = QStringLiteral("The text printer has no queue: this computer has no default printer%1. Make a printer "
                              "the default printer, or ask the administrator to name the text printer's queue (%2), "
                              "then print it again.")
                   .arg(said, TextPrinterSetting);
    } else if (answer.noQueue) {
        text = QStringLiteral("%1 is not there%2. Ask the administrator to add it, or to name a queue that is there "
                              "as the text printer (%3), then print it again.")
                   .arg(printer, said, TextPrinterSetting);
    } else if (answer.waiting) {
        // Printing it again would give two once the printer goes.
        return QStringLiteral("%1 has the document, but %2. It prints when the printer is started again, or cancel "
                              "it in the printer's queue. Nothing was printed yet.")
            .arg(printer, answer.reason);
    } else {
        const QString why = !answer.reason.isEmpty() ? answer.reason + said : lpWords;
        text = QStringLiteral("%1 refused the document: %2. Print it again when the printer is ready, or ask the "
                              "administrator to look at the queue.")
                   .arg(printer, why.isEmpty() ? QStringLiteral("no reason given") : why);
    }
    return text + QStringLiteral(" Nothing was printed.");
}

}  // namespace

void TextPrinter::send(const QByteArray& bytes) const {
    if (!device.isEmpty()) {
        // A character device (or a link to one) is written as it is. Anything else named in
        // its place is a file holding the printed document, its owner's alone, as the
        // exports are: made or narrowed to 0600, a link in its place refused. Neither open
        // waits: a pipe with no reader is told as such at once, and no pipe is written.
        QFile port(device);
        if (files::openCharacterDevice(port)) {
            if (port.write(bytes) != bytes.size() || !port.flush())
                throw AppError(57, QStringLiteral("Device I/O error: %1: %2").arg(device, port.errorString()));
            return;
        }
        QString why;
        if (!files::writePrivately(device, bytes, &why))
            throw AppError(57, QStringLiteral("Device I/O error: %1: %2").arg(device, why));
        return;
    }
    // The queue name goes to lp as one argument of its own; a name that could be read
    // as an option or carries anything but a queue's characters is refused.
    static const QRegularExpression queueName(QStringLiteral("^[A-Za-z0-9_][A-Za-z0-9_.@-]*$"));
    QStringList arguments{QStringLiteral("-o"), QStringLiteral("raw")};
    if (!queue.isEmpty()) {
        if (!queueName.match(queue).hasMatch())
            throw TextPrinterRefused(
                QStringLiteral("The text printer \"%1\" is no print queue name. Ask the administrator to name the text "
                               "printer's queue (%2). Nothing was printed.")
                    .arg(queue, TextPrinterSetting));
        arguments << QStringLiteral("-d") << queue;
    }
    // lp is started as a program with its arguments, never through a shell, and asks the
    // print server the suite's own calls ask.
    QProcess lp;
    if (const QString server = report::printServer(); !server.isEmpty()) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("CUPS_SERVER"), server);
        lp.setProcessEnvironment(environment);
    }
    lp.start(QStringLiteral("lp"), arguments);
    if (!lp.waitForStarted(10000))
        throw TextPrinterRefused(
            QStringLiteral("%1 cannot be reached: this computer has no lp command to hand the text to the print server "
                           "(lp: %2). Ask the administrator to install the print system's client (lp). Nothing was "
                           "printed.")
                .arg(queueWords(queue, {}), lp.errorString()));
    lp.write(bytes);
    lp.closeWriteChannel();
    if (!lp.waitForFinished(60000)) {
        lp.kill();
        lp.waitForFinished(1000);
        throw TextPrinterRefused(
            QStringLiteral("%1 did not take the document within a minute. Print it again when the printer is ready, or "
                           "ask the administrator to look at the print server. Nothing was printed.")
                .arg(queueWords(queue, {})));
    }
    if (lp.exitStatus() != QProcess::NormalExit || lp.exitCode() != 0) {
        // lp's words alone do not say whether the server or the queue is missing: the
        // service is asked, and lp's words are told beside its answer.
        const QString words = QString::fromLocal8Bit(lp.readAllStandardError()).simplified();
        report::PrintAnswer why = report::queueAnswer(queue);
        if (why.accepted)
            why.reason.clear();
        why.accepted = false;
        throw TextPrinterRefused(notTakenText(queue, why, words.isEmpty() ? QStringLiteral("lp gave up") : words));
    }
    // lp names the job it handed on; one the queue cancels, aborts or stops with at once
    // is not printed.
    static const QRegularExpression requestId(QStringLiteral("request id is (\\S+)-(\\d+)"));
    const QRegularExpressionMatch taken = requestId.match(QString::fromLocal8Bit(lp.readAllStandardOutput()));
    if (!taken.hasMatch())
        return;
    const report::PrintAnswer answer = report::followJob(taken.captured(1), taken.captured(2).toInt());
    if (!answer.accepted)
        throw TextPrinterRefused(notTakenText(queue, answer, {}));
}

void TextOutput::handOn(const std::function<void()>& hand) {
    try {
        hand();
    } catch (...) {
        failed_ = std::current_exception();
        throw;
    }
}

void TextOutput::throwIfNotHandedOn() const {
    if (failed_)
        std::rethrow_exception(failed_);
}

void PortOutput::writeLine(const QString& line, bool, int) {
    ensureOpen();
    bytes_ += line.toLatin1();
    bytes_ += "\r\n";
}

void PortOutput::close() {
    if (!open_)
        return;
    open_ = false;
    if (!bytes_.isEmpty())
        handOn([this] { printer_.send(bytes_); });
}

QFont fixedPitchFont(const QString& family, int pointSize) {
    QFont font(family.isEmpty() ? QStringLiteral("Courier New") : family);
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    font.setPointSize(pointSize > 0 ? pointSize : 10);
    return font;
}

PrinterOutput::PrinterOutput(const QString& fontName, int pointSize, const QString& title)
    : fontName_(fontName), pointSize_(pointSize), title_(title) {}

PrinterOutput::~PrinterOutput() {
    if (painter_ && painter_->isActive())
        painter_->end();
}

QFont PrinterOutput::fontFor(bool bold, int size) const {
    const QString upper = fontName_.toUpper();
    const bool fixedFace = upper == QLatin1String("COURIER NEW") || upper == QLatin1String("LUCIDA CONSOLE");
    QFont font = fixedPitchFont(fontName_, fixedFace && size > 0 ? size : pointSize_);
    font.setBold(bold);
    return font;
}

void PrinterOutput::begin() {
    ensureOpen();
    if (painter_)
        return;
    runtime::installReportErrorLog();  // a print not taken is logged with the program's errors
    try {
        printer_ = report::Report::configuredPrinter();
    } catch (const report::ReportError&) {
        // The system shows no printer: the sheets go to the print service's default
        // queue, and its answer (none, or no service at all) is told when they go.
    }
    systemPrinter_ = printer_ != nullptr;
    if (!printer_)
        printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    device_ = printer_.get();
    if (!systemPrinter_ || printer_->outputFileName().isEmpty()) {
        spool_ = std::make_unique<QBuffer>(&spooled_);
        spool_->open(QIODevice::WriteOnly);
        pdf_ = std::make_unique<QPdfWriter>(spool_.get());
        pdf_->setTitle(QStringLiteral("Tervian"));
        pdf_->setCreator(QStringLiteral("Tervian"));
        pdf_->setResolution(printer_->resolution());
        pdf_->setPageLayout(printer_->pageLayout());
        device_ = pdf_.get();
    }
    painter_ = std::make_unique<QPainter>();
    if (!painter_->begin(device_))
        throw AppError(482, QStringLiteral("Printer error: the printer cannot be opened."));
    y_ = 0;
}

void PrinterOutput::writeLine(const QString& line, bool bold, int size) {
    begin();
    const QFont font = fontFor(bold, size);
    painter_->setFont(font);
    const QFontMetricsF metrics(font, device_);
    const double pageHeight = device_->pageLayout().paintRectPixels(printer_->resolution()).height();
    if (y_ > 0 && y_ + metrics.lineSpacing() > pageHeight) {
        if (!device_->newPage())
            throw AppError(482, QStringLiteral("Printer error: no new sheet."));
        y_ = 0;
    }
    painter_->drawText(QPointF(0, y_ + metrics.ascent()), line);
    y_ += metrics.lineSpacing();
}

void PrinterOutput::close() {
    if (!open_)
        return;
    open_ = false;
    if (painter_ && painter_->isActive() && !painter_->end())
        throw AppError(482, QStringLiteral("Printer error: the document could not be finished."));
    if (!pdf_)
        return;
    report::PrintRequest request;
    request.queue = systemPrinter_ ? printer_->printerName() : QString();
    request.title = QStringLiteral("Tervian");
    pdf_.reset();  // ends the file
    request.document = spooled_;
    request.copies = qMax(1, printer_->copyCount());
    handOn([&] {
        if (!report::tellNotPrinted(report::submitPrintJob(request), title_))
            throw PrintNotMade();
    });
}

void PrinterOutput::abandon() {
    open_ = false;
    if (painter_ && painter_->isActive()) {
        if (!pdf_)
            printer_->abort();
        painter_->end();
    }
}

FileOutput::FileOutput(const QString& path) : file_(path) {
    if (!file_.openWhole())
        throw AppError(75, QStringLiteral("Path/File access error: %1: %2").arg(path, file_.errorString()));
}

void FileOutput::writeLine(const QString& line, bool, int) {
    ensureOpen();
    const QByteArray bytes = line.toUtf8() + "\r\n";
    if (file_.write(bytes) != bytes.size())
        throw AppError(57, QStringLiteral("Device I/O error: ") + file_.errorString());
}

void FileOutput::close() {
    if (!open_)
        return;
    open_ = false;
    // The file takes the target's place only now, whole; a full disk leaves what was there.
    if (!file_.commit())
        throw AppError(57, QStringLiteral("Device I/O error: %1: %2").arg(file_.target(), file_.errorString()));
}

void FileOutput::abandon() {
    open_ = false;
    file_.cancelWriting();
}

bool printLines(const QStringList& lines, const QFont& font, const QString& title) {
    PrinterOutput output(font.family(), font.pointSize(), title);
    try {
        for (const QString& line : lines)
            output.writeLine(line);
        output.close();
        return true;
    } catch (const PrintNotMade&) {
        return false;
    } catch (...) {
        output.abandon();
        throw;
    }
}

}  // namespace tervian::textprint
