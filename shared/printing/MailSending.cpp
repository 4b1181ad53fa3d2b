#include "shared/printing/MailSending.h"

#include "platform/ui/Layout.h"

#include <QApplication>
#include <QDialog>
#include <QEventLoop>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QThread>
#include <QVBoxLayout>
#include <atomic>
#include <memory>

namespace tervian::printing {

namespace {

// The window over the form while a mail goes: what is under way and Cancel. Cancel, Esc
// and the close box all ask for the stop; the window stays until the sending has ended,
// so the form takes no input meanwhile.
class MailProgressDialog : public QDialog {
public:
    MailProgressDialog(QWidget* form, const QString& underWay, std::atomic<bool>& stop)
        : QDialog(form), stop_(stop) {
        setObjectName(QStringLiteral("dlgMailProgress"));
        setWindowTitle(form ? form->windowTitle() : QString());
        setWindowModality(form ? Qt::WindowModal : Qt::ApplicationModal);
        setWindowFlags(Qt::Dialog | Qt::WindowTitleHint);
        lblProgress_ = new QLabel(underWay, this);
        lblProgress_->setObjectName(QStringLiteral("lblProgress"));
        cancel_ = ui::commandButton(this, QStringLiteral("cmdCancel"), QStringLiteral("&Cancel"),
                                    QStringLiteral("Click here to stop the sending"));
        connect(cancel_, &QPushButton::clicked, this, &MailProgressDialog::reject);
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(lblProgress_);
        layout->addWidget(cancel_, 0, Qt::AlignRight);
    }
    // The stop, not the close (the dialog's close box and Esc come here too, and a close
    // the dialog survives is ignored): the window goes when the sending has ended.
    void reject() override {
        if (!stop_.exchange(true)) {
            cancel_->setEnabled(false);
            lblProgress_->setText(QStringLiteral("Stopping the sending"));
        }
    }

private:
    std::atomic<bool>& stop_;
    QLabel* lblProgress_;
    QPushButton* cancel_;
};

}  // namespace

net::MailResult sendMailBeside(QWidget* form, const net::MailServer& server, const net::MailMessage& mail,
                               const QString& underWay) {
    const QPointer<QWidget> focused = QApplication::focusWidget();
    std::atomic<bool> stop{false};
    net::MailResult result;
    MailProgressDialog progress(form, underWay, stop);
    QEventLoop waiting;
    std::unique_ptr<QThread> worker(QThread::create([&] { result = net::sendMail(server, mail, &stop); }));
    QObject::connect(worker.get(), &QThread::finished, &waiting, &QEventLoop::quit, Qt::QueuedConnection);
    progress.open();
    worker->start();
    waiting.exec();
    worker->wait();
    progress.accept();
    if (focused)
        focused->setFocus();
    return result;
}

}  // namespace tervian::printing
