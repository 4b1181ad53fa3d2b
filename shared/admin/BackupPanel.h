#pragma once

#include <QList>

class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTimer;
class QWidget;

namespace tervian::admin {

// The controls that the backup and the restore window share.
struct BackupPanel {
    QPlainTextEdit* txtPath;
    QPushButton* btnChange;
    QProgressBar* ProgressBar1;
    QTimer* Timer1;
};

// Lays the window out: the path (red, locked against typing) with its change button in
// the frame "DataBase Path", "Process Status" over its bar (0 to 10), then the command
// buttons on the right. The timer ticks every 500 ms once started.
BackupPanel buildBackupPanel(QWidget& window, const QList<QPushButton*>& commands);

}  // namespace tervian::admin
