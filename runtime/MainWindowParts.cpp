/*
 * Builds the parts main windows share: a status bar of six labels, a tool bar of counters and a
 * start-up picture. The labels belong to the window's status bar and MainStatusBar keeps plain
 * pointers to them, so it must not be used once the window is gone. Date and time run from
 * construction on, while the other panels wait for fill(), which needs the login context set and a
 * connection open. waitOutSplash runs a local event loop that a timer or the splash's clicked
 * signal ends.
 */
#include "runtime/MainWindowParts.h"

#include "runtime/CommandLine.h"
#include "runtime/LoginContext.h"

#include <QDateTime>
#include <QEventLoop>
#include <QGuiApplication>
#include <QLabel>
#include <QMainWindow>
#include <QScreen>
#include <QSqlQuery>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>
#include <QTimer>
#include <QVBoxLayout>

namespace tervian::runtime {

MainStatusBar::MainStatusBar(QMainWindow& window, const QString& userPanelText, StatusBarCompany company)
    : company_(std::move(company)) {
    QStatusBar* bar = window.statusBar();
    bar->setObjectName(QStringLiteral("StatusBar1"));
    const QString designTexts[] = {QStringLiteral("Company Name"), userPanelText, {}, {}, {}, {}};
    for (int i = 0; i < 6; ++i) {
        panels_[i] = new QLabel(designTexts[i], bar);
        panels_[i]->setObjectName(QStringLiteral("StatusBar1Panel%1").arg(i + 1));
        panels_[i]->setFrameShape(QFrame::StyledPanel);
        panels_[i]->setMargin(2);
        // The first four panels share the left side, the company with three times the stretch of
        // the others. Date and time are permanent widgets, which temporary status messages do not
        // cover.
        if (i < 4)
            bar->addWidget(panels_[i], i == 0 ? 3 : 1);
        else
            bar->addPermanentWidget(panels_[i]);
    }
    // The bar owns the timer and the labels it writes to, so the ticking ends with them.
    auto* clock = new QTimer(bar);
    const auto tick = [date = panels_[4], time = panels_[5]] {
        const QDateTime now = QDateTime::currentDateTime();
        date->setText(now.date().toString(QStringLiteral("dd/MM/yyyy")));
        time->setText(now.time().toString(QStringLiteral("hh:mm AP")));
    };
    QObject::connect(clock, &QTimer::timeout, bar, tick);
    // Fills both panels at once; the timer's first tick comes a second later.
    tick();
    clock->start(1000);
}

void MainStatusBar::fill() {
    const LoginContext& ctx = loginContext();
    // The names come from code; a company table that comes with a later master may be missing.
    if (dbConn().hasTable(company_.table)) {
        QSqlQuery company = dbConn().read(
            QStringLiteral("SELECT %1 FROM %2 ORDER BY Companycode").arg(company_.column, company_.table));
        if (company.next())
            panels_[0]->setText(company.value(0).toString());
    }
    panels_[1]->setText(ctx.UserName);
    // Must run before ShiftName is read: ctx refers to the live context, so a name the call sets
    // there is the one shown.
    fngateShift(ctx.ShiftCode);
    panels_[2]->setText(ctx.ShiftName);
    panels_[3]->setText(QString::number(ctx.YearCode));
}

QString MainStatusBar::text(int panel) const {
    // Panels count from 1 and the array from 0: panel 6 is panels_[5]. Any other number gives
    // empty text.
    return panel >= 1 && panel <= 6 ? panels_[panel - 1]->text() : QString();
}

void MainStatusBar::setText(int panel, const QString& text) {
    if (panel >= 1 && panel <= 6)
        panels_[panel - 1]->setText(text);
}

SplashWindow::SplashWindow(const QString& name, const QString& title, const QString& line, const QString& colour,
                           QSize size, QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint) {
    setObjectName(name);
    auto* layout = new QVBoxLayout(this);
    auto* heading = new QLabel(title, this);
    QFont font = heading->font();
    font.setPointSize(28);
    font.setBold(true);
    heading->setFont(font);
    heading->setAlignment(Qt::AlignCenter);
    layout->addWidget(heading);
    auto* second = new QLabel(line, this);
    second->setAlignment(Qt::AlignCenter);
    layout->addWidget(second);
    setStyleSheet(QStringLiteral("background-color: %1; color: white;").arg(colour));
    resize(size);
    // Uses the size set just above. On a free area of 1920 by 1080 a 400 by 200 splash goes to 959
    // - 199 = 760 and 539 - 99 = 440.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

QWidget* addDayCounters(QMainWindow& window, const QString& pictureName, const QStringList& captions) {
    QToolBar* countsBar = window.addToolBar(QStringLiteral("Counts"));
    countsBar->setObjectName(QStringLiteral("CountsBar"));
    countsBar->setMovable(false);
    auto* picture = new QWidget(countsBar);
    picture->setObjectName(pictureName);
    auto* column = new QVBoxLayout(picture);
    column->setContentsMargins(4, 0, 4, 0);
    column->setSpacing(0);
    const char* const names[] = {"lblRegCount", "lblFollowupCount", "lblAdmissioncount"};
    for (int i = 0; i < 3; ++i) {
        // A list shorter than three gives empty labels, and captions past the third are ignored.
        auto* text = new QLabel(captions.value(i), picture);
        text->setObjectName(QString::fromLatin1(names[i]));
        column->addWidget(text);
    }
    countsBar->addWidget(picture);
    return picture;
}

void SplashWindow::mousePressEvent(QMouseEvent* event) {
    QWidget::mousePressEvent(event);
    emit clicked();
}

void waitOutSplash(QWidget& splash, int milliseconds) {
    if (milliseconds <= 0)
        return;
    // The loop is the receiver of both connections, so a timer still running after a click is
    // dropped with it.
    QEventLoop pause;
    QTimer::singleShot(milliseconds, &pause, &QEventLoop::quit);
    if (auto* picture = qobject_cast<SplashWindow*>(&splash))
        QObject::connect(picture, &SplashWindow::clicked, &pause, &QEventLoop::quit);
    pause.exec();
}

}  // namespace tervian::runtime
