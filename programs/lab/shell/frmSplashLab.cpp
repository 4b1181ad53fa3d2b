/*
 * Lays out a frameless start-up picture, the program name in large type above a fixed caption, and
 * centres it on the primary screen; how long it stays is left to the caller.
 */
#include "programs/lab/shell/frmSplashLab.h"

#include "shared/lab/LabRoutines.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

namespace tervian::lab {

const QString frmSplashLab::FormName = QStringLiteral("frmSplashLab");

frmSplashLab::frmSplashLab(const QString& programName, QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint) {
    setObjectName(FormName);
    auto* layout = new QVBoxLayout(this);
    auto* title = new QLabel(programName, this);
    QFont font = title->font();
    font.setPointSize(28);
    font.setBold(true);
    title->setFont(font);
    title->setAlignment(Qt::AlignCenter);
    layout->addWidget(title);
    auto* line = new QLabel(QStringLiteral("Laboratory"), this);
    line->setAlignment(Qt::AlignCenter);
    layout->addWidget(line);
    setStyleSheet(QStringLiteral("background-color: #2e5e3e; color: white;"));
    resize(480, 260);
    // Needs the final size, so it follows resize. With 1920 x 1040 available from the origin,
    // (959, 519) less (239, 129) puts the corner at (720, 390).
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

}  // namespace tervian::lab
