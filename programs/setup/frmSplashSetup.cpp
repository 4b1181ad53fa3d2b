#include "programs/setup/frmSplashSetup.h"

#include "platform/ui/Layout.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

namespace tervian::setup {

frmSplashSetup::frmSplashSetup(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::Tool) {
    setObjectName(QStringLiteral("frmSplashSetup"));
    auto* layout = new QVBoxLayout(this);
    auto* title = new QLabel(QStringLiteral("Tervian Setup"), this);
    QFont font = title->font();
    font.setPointSize(28);
    font.setBold(true);
    title->setFont(font);
    title->setAlignment(Qt::AlignCenter);
    layout->addWidget(title);
    auto* line = new QLabel(QStringLiteral("Administration"), this);
    line->setAlignment(Qt::AlignCenter);
    layout->addWidget(line);
    setStyleSheet(QStringLiteral("background-color: #2e4a2e; color: white;"));
    resize(ui::twipsSize(7455, 4470, this));
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

}  // namespace tervian::setup
