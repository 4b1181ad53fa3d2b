#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

class QLabel;
class QMainWindow;

namespace tervian::runtime {

// Where a status bar's company name is read: the first row by company code.
struct StatusBarCompany {
    QString table = QStringLiteral("Gen_Company");
    QString column = QStringLiteral("Companyname");
};

// The six panels of a main window's status bar ("StatusBar1"): company, user, shift,
// year, and the date and time that keep themselves current.
class MainStatusBar {
public:
    // Builds the panels; the second panel starts with the given text.
    MainStatusBar(QMainWindow& window, const QString& userPanelText = {}, StatusBarCompany company = {});
    // Company (the first row of the company table, kept when there is none or the table
    // is not there yet), user, shift name and year from the login context. Database
    // failures are thrown.
    void fill();
    // The text of a panel, 1 to 6.
    QString text(int panel) const;
    void setText(int panel, const QString& text);

private:
    StatusBarCompany company_;
    QLabel* panels_[6] = {};
};

// The day's three counters ("lblRegCount", "lblFollowupCount", "lblAdmissioncount"
// with the given captions) in a picture of the given name, in a tool bar of their own
// ("CountsBar") at the right end, so a narrow window folds the buttons away but never the
// counts. Returns the picture, for the program's own colours.
QWidget* addDayCounters(QMainWindow& window, const QString& pictureName, const QStringList& captions);

// The picture a program shows while it starts: its title and a line, centred.
// A click on it ends its time at once (waitOutSplash).
class SplashWindow : public QWidget {
    Q_OBJECT
public:
    SplashWindow(const QString& name, const QString& title, const QString& line, const QString& colour, QSize size,
                 QWidget* parent = nullptr);

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
};

// Keeps the splash shown for the time given, or until it is clicked, whichever comes first;
// the events of the program are served meanwhile.
void waitOutSplash(QWidget& splash, int milliseconds);

}  // namespace tervian::runtime
