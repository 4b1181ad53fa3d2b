/*
 * Builds the borderless splash window with its title and version, sized and centred once in the
 * constructor.
 */
#include "programs/gateway/frmSplashTervian.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

#ifndef TERVIAN_VERSION_TEXT
// Stands in when the build defines no version; three numbers, because the version test expects
// that form.
#define TERVIAN_VERSION_TEXT "0.0.0"
#endif

namespace tervian::gateway {

QString frmSplashTervian::versionText() { return QStringLiteral("Version ") + QLatin1String(TERVIAN_VERSION_TEXT); }

frmSplashTervian::frmSplashTervian(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("frmSplashTervian"));
    auto* layout = new QVBoxLayout(this);
    auto* title = new QLabel(QStringLiteral("Tervian Gateway"), this);
    QFont font = title->font();
    font.setPointSize(28);
    font.setBold(true);
    title->setFont(font);
    title->setAlignment(Qt::AlignCenter);
    layout->addWidget(title);
    lblVersion = new QLabel(versionText(), this);
    lblVersion->setObjectName(QStringLiteral("lblVersion"));
    lblVersion->setAlignment(Qt::AlignRight | Qt::AlignBottom);
    layout->addWidget(lblVersion);
    setStyleSheet(QStringLiteral("background-color: #1f4e79; color: white;"));
    resize(480, 260);
    // Must follow resize, since rect() gives the offset: at 480 x 260 it is (239, 129), so a
    // centre of (959, 539) puts the corner at (720, 410).
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

}  // namespace tervian::gateway
