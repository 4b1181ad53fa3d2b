// The workbook written beside the interface's thread, with its progress and Cancel, as a
// mail is sent: the window over the form stays until the writing has ended, so the form
// takes no input meanwhile, and the rows written so far show on its bar.
#include "platform/sheet/GridTable.h"
#include "platform/sheet/Sheet.h"

#include "platform/ui/Layout.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>
#include <limits>
#include <memory>

namespace tervian::sheet {

namespace {

// Cancel, Esc and the close box all ask for the stop; the window goes once the writing ends.
class ExportProgressDialog : public QDialog {
public:
    ExportProgressDialog(QWidget* window, WritingProgress& progress) : QDialog(window), progress_(progress) {
        setObjectName(QStringLiteral("dlgExportProgress"));
        setWindowTitle(window ? window->windowTitle() : QString());
        setWindowModality(window ? Qt::WindowModal : Qt::ApplicationModal);
        setWindowFlags(Qt::Dialog | Qt::WindowTitleHint);
        lblProgress_ = new QLabel(this);
        lblProgress_->setObjectName(QStringLiteral("lblProgress"));
        bar_ = new QProgressBar(this);
        bar_->setObjectName(QStringLiteral("prgExport"));
        cancel_ = ui::commandButton(this, QStringLiteral("cmdCancel"), QStringLiteral("&Cancel"),
                                    QStringLiteral("Click here to stop the export"));
        connect(cancel_, &QPushButton::clicked, this, &ExportProgressDialog::reject);
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(lblProgress_);
        layout->addWidget(bar_);
        layout->addWidget(cancel_, 0, Qt::AlignRight);
    }
    // What is being done now, over how many rows, and what is said once they are done.
    void startPhase(const QString& doing, const QString& finishing, qsizetype rows) {
        finishing_ = finishing;
        progress_.rowsWritten.store(0);
        bar_->setRange(0, int(std::min<qsizetype>(rows, std::numeric_limits<int>::max())));
        bar_->setValue(0);
        if (!progress_.stop.load())
            lblProgress_->setText(doing);
    }
    void reject() override {
        if (!progress_.stop.exchange(true)) {
            cancel_->setEnabled(false);
            lblProgress_->setText(QStringLiteral("Stopping the export"));
        }
    }
    void showRowsWritten() {
        const qsizetype written = std::min<qsizetype>(progress_.rowsWritten.load(), bar_->maximum());
        bar_->setValue(int(written));
        if (written >= bar_->maximum() && !progress_.stop.load() && !finishing_.isEmpty())
            lblProgress_->setText(finishing_);
    }

private:
    WritingProgress& progress_;
    QLabel* lblProgress_;
    QProgressBar* bar_;
    QPushButton* cancel_;
    QString finishing_;
};

// Runs `write` on a thread of its own while the dialog shows the rows it has written;
// the window's events go on meanwhile.
bool writeOnWorker(ExportProgressDialog& dialog, const std::function<bool(QString*)>& write, QString* why) {
    bool written = false;
    QEventLoop waiting;
    std::unique_ptr<QThread> worker(QThread::create([&] { written = write(why); }));
    QObject::connect(worker.get(), &QThread::finished, &waiting, &QEventLoop::quit, Qt::QueuedConnection);
    QTimer ticks;
    QObject::connect(&ticks, &QTimer::timeout, &dialog, &ExportProgressDialog::showRowsWritten);
    ticks.start(100);
    worker->start();
    waiting.exec();
    worker->wait();
    ticks.stop();
    return written;
}

// Gives the focus back where it was when the export began, once its window has gone.
class FocusKept {
public:
    FocusKept() : focused_(QApplication::focusWidget()) {}
    ~FocusKept() {
        if (focused_)
            focused_->setFocus();
    }

private:
    QPointer<QWidget> focused_;
};

}  // namespace

bool writeWorkbookBeside(QWidget* window, const QString& fileName, const QString& heading, const QString& title,
                         const Table& table, QString* error) {
    const FocusKept focus;
    WritingProgress progress;
    QString why;
    ExportProgressDialog dialog(window, progress);
    dialog.startPhase(QStringLiteral("Writing the workbook"), QStringLiteral("Saving the workbook"), table.rows.size());
    dialog.open();
    const bool written = writeOnWorker(
        dialog, [&](QString* reason) { return writeWorkbook(fileName, heading, title, table, reason, &progress); },
        &why);
    dialog.accept();
    if (!written && error)
        *error = why;
    return written;
}

bool exportGridBeside(QWidget* window, const QTableWidget& grid, const QString& fileName, const QString& heading,
                      const QString& title, GridFile kind, QString* error) {
    const FocusKept focus;
    WritingProgress progress;
    ExportProgressDialog dialog(window, progress);
    const int rows = grid.rowCount();
    dialog.startPhase(QStringLiteral("Reading the list"), QString(), rows);
    dialog.open();
    QCoreApplication::processEvents();
    const auto fail = [&](const QString& why) {
        dialog.accept();
        if (error)
            *error = why;
        return false;
    };

    // The grid is the window's: it is read on the window's thread, a slice at a time short
    // enough that the window's events go on between slices.
    constexpr int SliceRows = 200;
    constexpr qint64 SliceMs = 25;
    const QPointer<const QTableWidget> alive(&grid);
    auto table = std::make_shared<Table>(gridHeader(grid));
    table->rows.reserve(rows + 1);
    QElapsedTimer slice;
    for (int next = 0; next < rows;) {
        slice.start();
        do {
            appendGridRows(grid, *table, next, next + SliceRows);
            next = std::min(next + SliceRows, rows);
        } while (next < rows && slice.elapsed() < SliceMs);
        progress.rowsWritten.store(next);
        dialog.showRowsWritten();
        QCoreApplication::processEvents();
        if (progress.stop.load())
            return fail(Cancelled);
        if (!alive || alive->rowCount() != rows)
            return fail(QStringLiteral("The list changed while it was being read; export it again."));
    }

    // The file is put together on a thread of its own, from the copy.
    const bool html = kind == GridFile::Html;
    dialog.startPhase(html ? QStringLiteral("Writing the page") : QStringLiteral("Writing the workbook"),
                      html ? QStringLiteral("Saving the page") : QStringLiteral("Saving the workbook"),
                      table->rows.size());
    QString why;
    const bool written = writeOnWorker(
        dialog,
        [&](QString* reason) {
            markColumnKinds(*table);
            return html ? writeHtmlTable(fileName, heading, title, *table, reason, &progress)
                        : writeWorkbook(fileName, heading, title, *table, reason, &progress);
        },
        &why);
    if (!written)
        return fail(why);
    dialog.accept();
    return true;
}

}  // namespace tervian::sheet
