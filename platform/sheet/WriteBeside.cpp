// The workbook written beside the interface's thread, with its progress and Cancel, as a
// mail is sent: the window over the form stays until the writing has ended, so the form
// takes no input meanwhile, and the rows written so far show on its bar.
#include "platform/sheet/Sheet.h"

#include "platform/ui/Layout.h"

#include <QApplication>
#include <QDialog>
#include <QEventLoop>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <limits>
#include <memory>

namespace tervian::sheet {

namespace {

// Cancel, Esc and the close box all ask for the stop; the window goes once the writing ends.
class ExportProgressDialog : public QDialog {
public:
    ExportProgressDialog(QWidget* window, qsizetype rows, WritingProgress& progress)
        : QDialog(window), progress_(progress) {
        setObjectName(QStringLiteral("dlgExportProgress"));
        setWindowTitle(window ? window->windowTitle() : QString());
        setWindowModality(window ? Qt::WindowModal : Qt::ApplicationModal);
        setWindowFlags(Qt::Dialog | Qt::WindowTitleHint);
        lblProgress_ = new QLabel(QStringLiteral("Writing the workbook"), this);
        lblProgress_->setObjectName(QStringLiteral("lblProgress"));
        bar_ = new QProgressBar(this);
        bar_->setObjectName(QStringLiteral("prgExport"));
        bar_->setRange(0, int(std::min<qsizetype>(rows, std::numeric_limits<int>::max())));
        cancel_ = ui::commandButton(this, QStringLiteral("cmdCancel"), QStringLiteral("&Cancel"),
                                    QStringLiteral("Click here to stop the export"));
        connect(cancel_, &QPushButton::clicked, this, &ExportProgressDialog::reject);
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(lblProgress_);
        layout->addWidget(bar_);
        layout->addWidget(cancel_, 0, Qt::AlignRight);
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
        if (written >= bar_->maximum() && !progress_.stop.load())
            lblProgress_->setText(QStringLiteral("Saving the workbook"));
    }

private:
    WritingProgress& progress_;
    QLabel* lblProgress_;
    QProgressBar* bar_;
    QPushButton* cancel_;
};

}  // namespace

bool writeWorkbookBeside(QWidget* window, const QString& fileName, const QString& heading, const QString& title,
                         const Table& table, QString* error) {
    const QPointer<QWidget> focused = QApplication::focusWidget();
    WritingProgress progress;
    bool written = false;
    QString why;
    ExportProgressDialog dialog(window, table.rows.size(), progress);
    QEventLoop waiting;
    std::unique_ptr<QThread> worker(QThread::create(
        [&] { written = writeWorkbook(fileName, heading, title, table, &why, &progress); }));
    QObject::connect(worker.get(), &QThread::finished, &waiting, &QEventLoop::quit, Qt::QueuedConnection);
    QTimer ticks;
    QObject::connect(&ticks, &QTimer::timeout, &dialog, &ExportProgressDialog::showRowsWritten);
    ticks.start(100);
    dialog.open();
    worker->start();
    waiting.exec();
    worker->wait();
    ticks.stop();
    dialog.accept();
    if (focused)
        focused->setFocus();
    if (!written && error)
        *error = why;
    return written;
}

}  // namespace tervian::sheet
