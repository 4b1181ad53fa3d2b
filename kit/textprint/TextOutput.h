#pragma once

#include "platform/db/SaveOutcome.h"

#include "platform/files/PrivateFile.h"
#include "runtime/Errors.h"

#include <QByteArray>

#include <QFile>
#include <QFont>
#include <QString>
#include <QStringList>
#include <exception>
#include <functional>
#include <memory>
#include <stdexcept>

class QBuffer;
class QPagedPaintDevice;
class QPainter;
class QPdfWriter;
class QPrinter;

namespace tervian::textprint {

// A print the print service did not take: the user has been told why and what to do, and
// the error log keeps it; whoever catches it only ends the job, as not printed.
class PrintNotMade : public std::runtime_error {
public:
    PrintNotMade() : std::runtime_error("The print service did not take the document") {}
};

// A text print the text printer did not take, in the window's words: the printer named,
// why, what to do, and that nothing was printed. Not a fault of the program: a window's
// handler tells it as it stands (runtime::Handle tells every db::SaveRefused so).
class TextPrinterRefused : public db::SaveRefused {
public:
    explicit TextPrinterRefused(const QString& text) : SaveRefused(text) {}
};

// Where the lines of a text document go. Writing to an output that is closed fails
// (AppError 52), as writing to a closed port did.
class TextOutput {
public:
    virtual ~TextOutput() = default;
    // Writes one finished line; bold and size matter only on the system printer
    // (size 0: the output's own size).
    virtual void writeLine(const QString& line, bool bold = false, int size = 0) = 0;
    // Finishes the output: the port's text goes to the printer, the printer's document
    // ends, the file is closed. Throws when the printer does not take it
    // (TextPrinterRefused, PrintNotMade) or fails (AppError).
    virtual void close() = 0;
    // Closes without handing anything more on (after a failure).
    virtual void abandon() { open_ = false; }
    bool isOpen() const { return open_; }
    // Throws again what close() threw, wherever close() was called from: a print whose
    // output was closed inside a section (a mark-up error) is not taken for made.
    void throwIfNotHandedOn() const;

protected:
    void ensureOpen() const;
    // Runs the hand-over of close(), keeping what it throws.
    void handOn(const std::function<void()>& hand);
    bool open_ = true;

private:
    std::exception_ptr failed_;
};

// The text printer of this machine: a raw print queue (through lp -o raw) or a device
// file, named in dbconfig.ini, section [Printer], key TEXTPRINTER. An empty value is
// the system's default queue; a value starting with "/" is a device file.
struct TextPrinter {
    QString queue;
    QString device;

    static TextPrinter configured();
    // The printer as the settings name it, for the job state.
    QString name() const { return device.isEmpty() ? (queue.isEmpty() ? QStringLiteral("lp") : queue) : device; }
    // Hands the bytes to the printer as they are: to the device, or through lp (run
    // without a shell, the queue one argument of its own) to the queue, whose job is
    // followed for a moment. Throws TextPrinterRefused when the queue did not take them
    // or stopped with them (no such queue, no print server, no lp, lp's refusal, a stopped
    // printer, a job cancelled at once), and AppError when the device cannot be written.
    void send(const QByteArray& bytes) const;
};

// Port mode: lines with their control codes, each ended by CR LF, in the printers'
// single-byte code page; the whole text goes to the text printer when closed.
class PortOutput : public TextOutput {
public:
    explicit PortOutput(TextPrinter printer = TextPrinter::configured()) : printer_(std::move(printer)) {}
    void writeLine(const QString& line, bool bold = false, int size = 0) override;
    void close() override;
    const QByteArray& bytes() const { return bytes_; }
    const TextPrinter& printer() const { return printer_; }

private:
    TextPrinter printer_;
    QByteArray bytes_;
};

// Printer mode: lines drawn one below the other on the system printer in a fixed-pitch
// font, a new sheet when one is full. The sheets go as a PDF to the print service when
// closed (a printer that writes a file gets them drawn in it). Where the system shows no
// printer, the sheets go to the print service's default queue. A job the service does not
// take is told (the printer, why, what to do) and logged, and close() throws PrintNotMade.
class PrinterOutput : public TextOutput {
public:
    // The font's name and size in points; a name other than the two fixed-pitch
    // faces keeps its size for every line. The title names the document when it is told.
    PrinterOutput(const QString& fontName, int pointSize, const QString& title = QStringLiteral("Document"));
    ~PrinterOutput() override;
    // Starts the printer's document; throws when the printer cannot be drawn on.
    void begin();
    void writeLine(const QString& line, bool bold = false, int size = 0) override;
    void close() override;
    void abandon() override;
    const QString& fontName() const { return fontName_; }
    int pointSize() const { return pointSize_; }

private:
    QFont fontFor(bool bold, int size) const;

    QString fontName_;
    int pointSize_;
    QString title_;
    std::unique_ptr<QPrinter> printer_;
    bool systemPrinter_ = false;  // false: the print service's default queue
    QByteArray spooled_;  // the PDF for the print service
    std::unique_ptr<QBuffer> spool_;
    std::unique_ptr<QPdfWriter> pdf_;
    QPagedPaintDevice* device_ = nullptr;  // the printer's file, or the PDF
    std::unique_ptr<QPainter> painter_;
    double y_ = 0;
};

// A plain text file, each line ended by CR LF (the preview file).
class FileOutput : public TextOutput {
public:
    // Replaces the file. Throws AppError when it cannot be written.
    explicit FileOutput(const QString& path);
    void writeLine(const QString& line, bool bold = false, int size = 0) override;
    void close() override;
    void abandon() override;
    QString path() const { return file_.target(); }

private:
    files::WholeFile file_;
};

// The fixed-pitch font for text documents on a printer or screen.
QFont fixedPitchFont(const QString& family, int pointSize);

// Prints lines of text on the system printer in a fixed-pitch font (the preview
// window's print). False when the print service did not take them (told already);
// throws AppError when the printer cannot be drawn on.
bool printLines(const QStringList& lines, const QFont& font, const QString& title = QStringLiteral("Document"));

}  // namespace tervian::textprint
