/*
 * Builds the controls common to the backup and restore windows and stacks them in the given
 * window. The returned struct only points at them: Qt's parent links tie their lifetime to the
 * window. No signal is connected and the timer is not started here, so the window does both
 * itself.
 */
#include "shared/admin/BackupPanel.h"

#include "platform/ui/Layout.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace tervian::admin {

// Call it once, for a window without a layout, since a widget holds only one.
BackupPanel buildBackupPanel(QWidget& window, const QList<QPushButton*>& commands) {
    BackupPanel panel{};
    auto* frame = new QGroupBox(QStringLiteral("DataBase Path"), &window);
    panel.txtPath = new QPlainTextEdit(frame);
    panel.txtPath->setObjectName(QStringLiteral("txtPath"));
    panel.txtPath->setReadOnly(true);
    panel.txtPath->setStyleSheet(QStringLiteral("color: red;"));
    panel.txtPath->setMaximumHeight(60);
    panel.btnChange = ui::commandButton(frame, QStringLiteral("btnChange"), QStringLiteral("..."),
                                        QStringLiteral("Select the Media & Folder Where to Process"));
    auto* frameLayout = new QHBoxLayout(frame);
    frameLayout->addWidget(panel.txtPath);
    frameLayout->addWidget(panel.btnChange, 0, Qt::AlignTop);

    panel.ProgressBar1 = new QProgressBar(&window);
    panel.ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    panel.ProgressBar1->setMaximum(10);
    panel.ProgressBar1->setValue(0);
    panel.Timer1 = new QTimer(&window);
    panel.Timer1->setObjectName(QStringLiteral("Timer1"));
    panel.Timer1->setInterval(500);

    auto* buttons = new QHBoxLayout;
    // The stretch comes first and takes the spare width, which pushes the buttons to the right.
    buttons->addStretch();
    for (QPushButton* button : commands)
        buttons->addWidget(button);
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(frame);
    layout->addWidget(new QLabel(QStringLiteral("Process Status"), &window));
    layout->addWidget(panel.ProgressBar1);
    // The row has no parent until now; joining the window's layout also makes the window the
    // parent of the command buttons.
    layout->addLayout(buttons);
    return panel;
}

}  // namespace tervian::admin
