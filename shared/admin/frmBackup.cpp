/*
 * Lets the user write a database backup to a file whose proposed name is made from the database
 * name and the current time. The text box holds the target: loading fills it, the change button
 * replaces it and the backup reads it back. The write runs inside the click handler, which pumps
 * events so that the window repaints, and the bar follows the share done. Afterwards a timer runs
 * the same bar once more, and the success message appears when that run ends. The two handlers
 * share the bar, the timer and the message text.
 */
#include "shared/admin/frmBackup.h"

#include "platform/backup/Backup.h"
#include "platform/db/SaveOutcome.h"
#include "platform/ui/FormRegistry.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Modal.h"
#include "runtime/Errors.h"
#include "runtime/LoginContext.h"
#include "runtime/Rights.h"
#include "shared/admin/BackupPanel.h"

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

const QString frmBackup::FormName = QStringLiteral("frmBackup");

namespace {

// Holds the one picker that all instances of the form share. It is created empty on first use, and
// while it is empty btnChange_Click opens the real dialog.
frmBackup::FilePicker& filePicker() {
    static frmBackup::FilePicker picker;
    return picker;
}

QString backupFolder() { return backup::backupFolder(programFolder()); }

}  // namespace

void frmBackup::setFilePicker(FilePicker picker) { filePicker() = std::move(picker); }

frmBackup::frmBackup(QWidget* parent) : ui::Form(parent) {
    setObjectName(FormName);
    setWindowTitle(QStringLiteral("Backup Data"));
    setConfirmClose(false);

    btnBackup = ui::commandButton(this, QStringLiteral("btnBackup"), QStringLiteral("&Backup"),
                                  QStringLiteral("Take a backup of Tervian Data"));
    btnClose = ui::commandButton(this, QStringLiteral("btnClose"), QStringLiteral("&Close"));
    // The panel takes both buttons, so they must exist before this call. The widgets it returns
    // must be stored before the connects below use them.
    const BackupPanel panel = buildBackupPanel(*this, {btnBackup, btnClose});
    txtPath = panel.txtPath;
    btnChange = panel.btnChange;
    ProgressBar1 = panel.ProgressBar1;
    Timer1 = panel.Timer1;

    connect(btnBackup, &QPushButton::clicked, this, &frmBackup::btnBackup_Click);
    connect(btnChange, &QPushButton::clicked, this, &frmBackup::btnChange_Click);
    connect(btnClose, &QPushButton::clicked, this, &frmBackup::btnClose_Click);
    connect(Timer1, &QTimer::timeout, this, &frmBackup::Timer1_Timer);

    Handle(FormName, QStringLiteral("Form_Load"), OnFailure::LogOnly, [&] {
        txtPath->setPlainText(proposedPath());
        // Ten steps are assumed in two places: btnBackup_Click scales its progress to 10, and
        // Timer1_Timer stops at 10.
        ProgressBar1->setMaximum(10);
    });
}

QString frmBackup::path() const { return txtPath->toPlainText(); }

// Reads the clock at each call, so the name offered by the change dialog can be later than the one
// put in the box at loading.
QString frmBackup::proposedPath() const {
    return QDir(backupFolder())
        .filePath(backup::backupFileName(loginContext().DbName, QDateTime::currentDateTime()));
}

void frmBackup::btnChange_Click() {
    Handle(FormName, QStringLiteral("btnChange_Click"), OnFailure::LogOnly, [&] {
        const QString proposed = QFileInfo(proposedPath()).fileName();
        QString chosen;
        if (filePicker()) {
            chosen = filePicker()(backupFolder(), proposed);
        } else {
            QFileDialog dialog(this, windowTitle(), backupFolder(), QStringLiteral("Backup File (*.Bak)"));
            dialog.setAcceptMode(QFileDialog::AcceptSave);
            // btnBackup_Click asks about an existing file itself; without this option the user
            // would be asked twice.
            dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
            dialog.selectFile(proposed);
            if (ui::Modal::exec(dialog) == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
                chosen = dialog.selectedFiles().constFirst();
        }
        // An empty choice means Cancel, and the box keeps its former path. A relative choice is
        // made absolute.
        if (!chosen.isEmpty())
            txtPath->setPlainText(QFileInfo(chosen).absoluteFilePath());
    });
}

void frmBackup::btnBackup_Click() {
    // A failed backup is told: the user must not believe there is one.
    Handle(FormName, QStringLiteral("btnBackup_Click"), OnFailure::Tell, [&] {
        if (!Get_UserRights(FormName, RightProcess)) {
            // The laboratory and pharmacy programs spell the refusal without its trailing blank.
            const int module = loginContext().ModuleCode;
            const bool plain = module == Module::Laboratory || module == Module::Pharmacy;
            Messages::show(plain ? AccessDeniedMenu : AccessDenied, windowTitle(), Messages::Icon::Critical);
            return;
        }
        if (Messages::show(QStringLiteral("Are you sure to take Backup?"), windowTitle(), Messages::Icon::Question,
                           Messages::Buttons::YesNo)
            != Messages::Answer::Yes)
            return;
        // Comes before the folder check below, so that the proposed path passes it even at the
        // first backup. mkpath also succeeds when the folder is already there. Only the standard
        // folder is created; one the user picked elsewhere must exist.
        if (!QDir().mkpath(backupFolder()))
            throw db::SaveRefused(QStringLiteral("The folder %1 cannot be created.\r\nBackup operation terminated")
                                      .arg(backupFolder()));
        const QString file = path();
        if (!QFileInfo(file).absoluteDir().exists()) {
            Messages::show(QStringLiteral("Folder Does not Exist.\r\nBackup operation terminated"), windowTitle(),
                           Messages::Icon::Critical);
            txtPath->setFocus();
            txtPath->selectAll();
            return;
        }
        bool take = true;
        if (QFileInfo::exists(file))
            take = Messages::show(QStringLiteral("File with the same name exists. Overwrite ?"), windowTitle(),
                                  Messages::Icon::Question, Messages::Buttons::YesNo)
                == Messages::Answer::Yes;
        if (take) {
            db::Database& db = dbConn();
            const QString password = backup::backupPassword(db);
            // The progress of an earlier backup starts again after this one; its
            // message must not come up while this one is being written.
            Timer1->stop();
            ProgressBar1->setValue(0);
            // The backup is written beside the file and takes its place only when complete;
            // the window keeps painting while it works.
            try {
                // The callback runs while the backup is being written. A negative share leaves the
                // bar as it is, and the cast drops the fraction: 0.37 becomes 3.7 and shows as 3,
                // while 1.0 fills the bar at 10.
                backup::backupDatabase(db.settings(), file, password, [&](double done) {
                    if (done >= 0)
                        ProgressBar1->setValue(int(done * 10));
                    // Painting and timers go on, but clicks and keys are held back, so the user
                    // cannot start a second backup or close the window in the middle of the write.
                    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
                });
            } catch (const backup::BackupError& e) {
                ProgressBar1->setValue(0);
                // Why the backup was not taken is the user's to put right, no fault of the program.
                throw db::SaveRefused(e.message() + QStringLiteral("\r\nBackup operation terminated"));
            }
            // Timer1_Timer counts up from the value it finds, so the bar must be at 0 before the
            // timer starts, or its run would be cut short.
            ProgressBar1->setValue(0);
            completion_ = QStringLiteral("Backup Created Successfully!");
            Timer1->start();
        }
        Record_Action(FormName, RightProcess, 1);
    });
}

// Started at 0, ten ticks bring the bar to 10, and the eleventh stops the timer and shows the
// message.
void frmBackup::Timer1_Timer() {
    Handle(FormName, QStringLiteral("Timer1_Timer"), OnFailure::LogOnly, [&] {
        if (ProgressBar1->value() >= 10) {
            // The timer stops before the message opens, because events still run while a message
            // box waits, and further ticks would open it again.
            Timer1->stop();
            Messages::show(completion_, windowTitle(), Messages::Icon::Information);
            return;
        }
        ProgressBar1->setValue(ProgressBar1->value() + 1);
    });
}

void frmBackup::btnClose_Click() {
    Handle(FormName, QStringLiteral("btnClose_Click"), OnFailure::LogOnly, [&] { Terminate(true, *this); });
}

bool frmBackup::previewKey(QKeyEvent* event) {
    // Only plain keys and keys with Shift alone are handled here, so Shift+F6 starts a backup
    // while Ctrl+F4 goes to the base form.
    if (event->modifiers() != Qt::NoModifier && event->modifiers() != Qt::ShiftModifier)
        return ui::Form::previewKey(event);
    switch (event->key()) {
    case Qt::Key_F6:
        btnBackup_Click();
        return true;
    case Qt::Key_F4:
        closeWithoutAsking();
        return true;
    // Escape and the apostrophe are swallowed: nothing happens, and the base form does not get to
    // handle them.
    case Qt::Key_Escape:
        return true;
    case Qt::Key_Apostrophe:
        return true;
    default:
        return ui::Form::previewKey(event);
    }
}

}  // namespace tervian::admin

namespace tervian::admin {

void registerBackupForm() {
    ui::FormRegistry::add(frmBackup::FormName, [](QWidget* parent) { return new frmBackup(parent); });
}

}  // namespace tervian::admin
