#include "programs/op/frmSplashOP.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

namespace tervian::op {

frmSplashOP::frmSplashOP(QWidget* parent) : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("frmSplashOP"));
    auto* layout = new QVBoxLayout(this);
    auto* title = new QLabel(QStringLiteral("Tervian OP"), this);
    QFont font = title->font();
    font.setPointSize(28);
    font.setBold(true);
    title->setFont(font);
    title->setAlignment(Qt::AlignCenter);
    layout->addWidget(title);
    auto* line = new QLabel(QStringLiteral("Out-patient"), this);
    line->setAlignment(Qt::AlignCenter);
    layout->addWidget(line);
    setStyleSheet(QStringLiteral("background-color: #1f4e79; color: white;"));
    resize(480, 260);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

}  // namespace tervian::op
