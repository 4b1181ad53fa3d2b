#include "programs/ip/frmSplashIP.h"

#include "platform/ui/Layout.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

namespace tervian::ip {

frmSplashIP::frmSplashIP(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::Tool) {
    setObjectName(QStringLiteral("frmSplashIP"));
    auto* layout = new QVBoxLayout(this);
    auto* title = new QLabel(QStringLiteral("Tervian IP"), this);
    QFont font = title->font();
    font.setPointSize(28);
    font.setBold(true);
    title->setFont(font);
    title->setAlignment(Qt::AlignCenter);
    layout->addWidget(title);
    auto* line = new QLabel(QStringLiteral("In-patient"), this);
    line->setAlignment(Qt::AlignCenter);
    layout->addWidget(line);
    setStyleSheet(QStringLiteral("background-color: #1d5787; color: white;"));
    resize(ui::twipsSize(7440, 4470, this));
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

}  // namespace tervian::ip
