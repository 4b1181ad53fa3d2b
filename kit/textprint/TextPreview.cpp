/*
 * Builds a read-only text window, fills it from a UTF-8 file and prints what it shows through
 * printLines. Control enters at showTextPreview, which makes the window, loads the file and shows
 * the window only if the load succeeded. Printing takes its lines and its font back from the text
 * box, so the paper follows the screen and the file is not read again.
 */
#include "kit/textprint/TextPreview.h"

#include "kit/textprint/TextOutput.h"
#include "platform/ui/Layout.h"
#include "runtime/Errors.h"

#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tervian::textprint {

frmTextPreview::frmTextPreview(QWidget* parent) : ui::Form(parent) {
    setObjectName(QStringLiteral("frmTextPreview"));
    setConfirmClose(false);
    // The window frees itself when closed, so a pointer from showTextPreview must not be used
    // after that.
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(this);
    txtPreview = new QPlainTextEdit(this);
    txtPreview->setObjectName(QStringLiteral("txtPreview"));
    txtPreview->setReadOnly(true);
    txtPreview->setLineWrapMode(QPlainTextEdit::NoWrap);
    txtPreview->setFont(fixedPitchFont(QStringLiteral("Courier New"), 10));
    layout->addWidget(txtPreview);
    btnPrint = ui::commandButton(this, QStringLiteral("btnPrint"), tr("&Print"), tr("Print the text on the printer"));
    btnClose = ui::commandButton(this, QStringLiteral("btnClose"), tr("&Close"));
    QFrame* commands = ui::commandRow(this, QStringLiteral("fraCommands"), {btnPrint, btnClose});
    qobject_cast<QHBoxLayout*>(commands->layout())->insertStretch(0);
    layout->addWidget(commands);
    bindKey(Qt::Key_F12, btnPrint);
    connect(btnPrint, &QPushButton::clicked, this, &frmTextPreview::btnPrint_Click);
    connect(btnClose, &QPushButton::clicked, this, &frmTextPreview::closeWithoutAsking);
}

bool frmTextPreview::loadFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    fileName_ = path;
    QString text = QString::fromUtf8(file.readAll());
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // Without this the last line end would count as one more, empty line: "A\nB\n" becomes "A\nB",
    // which btnPrint_Click splits into two lines, not three.
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    txtPreview->setPlainText(text);
    setWindowTitle(QFileInfo(path).fileName());
    return true;
}

QString frmTextPreview::text() const { return txtPreview->toPlainText(); }

void frmTextPreview::btnPrint_Click() {
    runtime::Handle(objectName(), QStringLiteral("btnPrint_Click"), runtime::OnFailure::Tell,
                    [&] { printLines(text().split(QLatin1Char('\n')), txtPreview->font()); });
}

frmTextPreview* showTextPreview(const QString& path) {
    auto* window = new frmTextPreview;
    if (!window->loadFile(path)) {
        // A window that was never shown gets no close to free it, so it is deleted here.
        delete window;
        return nullptr;
    }
    window->showMaximized();
    window->raise();
    window->activateWindow();
    return window;
}

}  // namespace tervian::textprint
