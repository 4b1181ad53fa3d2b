#include "shared/admin/frmRestore.h"

#include "platform/backup/Backup.h"
#include "platform/db/Database.h"
#include "platform/db/SaveOutcome.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Modal.h"
#include "runtime/Errors.h"
#include "runtime/LoginContext.h"
#include "runtime/Rights.h"
#include "shared/admin/BackupPanel.h"
#include "shared/admin/RestoreRecords.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

namespace tervian::admin {

using namespace tervian::runtime;
using ui::Messages;

const QString frmRestore::FormName = QStringLiteral("frmRestore");

namespace {

frmRestore::FilePicker& filePicker() {
    static frmRestore::FilePicker picker;
    return picker;
}

std::function<void()>& programEnd() {
    static std::function<void()> end;
    return end;
}

QString backupFolder() { return backup::backupFolder(programFolder()); }

}  // namespace

void frmRestore::setFilePicker(FilePicker picker) { filePicker() = std::move(picker); }
void frmRestore::setProgramEnd(std::function<void()> end) { programEnd() = std::move(end); }

frmRestore::frmRestore(QWidget* parent) : ui::Form(parent) {
    setObjectName(FormName);
    setWindowTitle(QStringLiteral("Restore Data"));
    setConfirmClose(false);
    // Esc does nothing, also with no control holding the focus; F7 and F4 are its own.
    setCommonKeys(CommonKeys::NoEscOrFunctionKeys);

    btnRestore = ui::commandButton(this, QStringLiteral("btnRestore"), QStringLiteral("&Restore"),
                                   QStringLiteral("Restore data from the exist Backup data"));
    btnClose = ui::commandButton(this, QStringLiteral("btnClose"), QStringLiteral("&Close"),
                                 QStringLiteral("Click here to Close the Form"));
    const BackupPanel panel = buildBackupPanel(*this, {btnRestore, btnClose});
    txtPath = panel.txtPath;
    btnChange = panel.btnChange;
    ProgressBar1 = panel.ProgressBar1;
    Timer1 = panel.Timer1;

    connect(btnRestore, &QPushButton::clicked, this, &frmRestore::btnRestore_Click);
    connect(btnChange, &QPushButton::clicked, this, &frmRestore::btnChange_Click);
    connect(btnClose, &QPushButton::clicked, this, &frmRestore::btnClose_Click);
    connect(Timer1, &QTimer::timeout, this, &frmRestore::Timer1_Timer);

    Handle(FormName, QStringLiteral("Form_Load"), OnFailure::LogOnly, [&] {
        txtPath->setPlainText(QDir(backupFolder()).filePath(
            backup::backupFileName(loginContext().DbName, QDateTime::currentDateTime())));
        ProgressBar1->setMaximum(10);
    });
}

frmRestore::~frmRestore() {
    // The program keeps no window on a database replaced under it, also when this
    // window was closed before its count was over.
    if (restored_ && !ended_)
        endProgram();
}

QString frmRestore::path() const { return txtPath->toPlainText(); }

void frmRestore::btnChange_Click() {
    Handle(FormName, QStringLiteral("btnChange_Click"), OnFailure::LogOnly, [&] {
        QString chosen;
        if (filePicker()) {
            chosen = filePicker()(backupFolder());
        } else {
            QFileDialog dialog(this, windowTitle(), backupFolder(), QStringLiteral("Backup File (*.Bak)"));
            dialog.setAcceptMode(QFileDialog::AcceptOpen);
            dialog.setFileMode(QFileDialog::ExistingFile);
            if (ui::Modal::exec(dialog) == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
                chosen = dialog.selectedFiles().constFirst();
        }
        if (!chosen.isEmpty())
            txtPath->setPlainText(QFileInfo(chosen).absoluteFilePath());
    });
}

void frmRestore::btnRestore_Click() {
    // A failed restore is told: the database stays as it was and the program runs on. One
    // whose end was lost with its connection is told as the database holds it (asked by the
    // mark the restore leaves); where it cannot be asked, that is told and the program ends.
    Handle(FormName, QStringLiteral("btnRestore_Click"), OnFailure::Tell, [&] {
        if (restored_)
            return;
        if (!Get_UserRights(FormName, RightProcess)) {
            Messages::show(AccessDenied, windowTitle(), Messages::Icon::Critical);
            return;
        }
        if (Messages::show(QStringLiteral("Are you sure to Restore the data ?"), windowTitle(),
                           Messages::Icon::Question, Messages::Buttons::YesNo)
            != Messages::Answer::Yes)
            return;
        const QString file = path();
        if (!QFileInfo(file).isFile()) {
            Messages::show(QStringLiteral("File Does not Found.\r\nRestore operation terminated"), windowTitle(),
                           Messages::Icon::Critical);
            txtPath->setFocus();
            txtPath->selectAll();
            return;
        }
        db::Database& db = dbConn();
        const QString password = backup::backupPassword(db);
        Timer1->stop();
        ProgressBar1->setValue(0);
        try {
            restoreBackup(db, file, password,
                          [](double) { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); });
        } catch (const backup::BackupError& e) {
            if (e.kind() == backup::BackupError::Kind::OutcomeUnknown) {
                // The database may hold the backup now: the program does not run on over it.
                restored_ = true;
                completion_ = e.message();
                Timer1->start();
                return;
            }
            // A file refused (its password, damaged, of the other engine) or out of reach
            // is the user's to put right, no fault of the program; so is a restore the
            // database, asked, does not hold.
            throw db::SaveRefused(e.message() + QStringLiteral("\r\nRestore operation terminated"));
        }
        restored_ = true;
        completion_ = QStringLiteral("Restore Database Completed Successfully!");
        Timer1->start();
    });
}

void frmRestore::Timer1_Timer() {
    Handle(FormName, QStringLiteral("Timer1_Timer"), OnFailure::LogOnly, [&] {
        if (ProgressBar1->value() < 10) {
            ProgressBar1->setValue(ProgressBar1->value() + 1);
            return;
        }
        Timer1->stop();
        Messages::show(completion_, windowTitle(), Messages::Icon::Information);
        Messages::show(QStringLiteral("In order to Restore DataBase, Quitting Application....."), windowTitle(),
                       Messages::Icon::Information);
        endProgram();
    });
}

void frmRestore::endProgram() {
    ended_ = true;
    if (programEnd())
        programEnd()();
    else
        QCoreApplication::exit(0);
}

void frmRestore::btnClose_Click() {
    Handle(FormName, QStringLiteral("btnClose_Click"), OnFailure::LogOnly, [&] { Terminate(true, *this); });
}

bool frmRestore::previewKey(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_F7:
        btnRestore_Click();
        return true;
    case Qt::Key_F4:
        closeWithoutAsking();
        return true;
    case Qt::Key_Escape:
    case Qt::Key_Apostrophe:
        return true;
    default:
        return ui::Form::previewKey(event);
    }
}

}  // namespace tervian::admin
