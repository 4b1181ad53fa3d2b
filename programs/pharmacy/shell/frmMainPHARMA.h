#pragma once

#include <QMainWindow>
#include <memory>

class QAction;
class QTimer;

namespace tervian::runtime {
class MainStatusBar;
class MenuShell;
struct MenuOpening;
}  // namespace tervian::runtime

namespace tervian::pharma {

// The pharmacy program's home window: menus and toolbar from the program's menu table
// (PharmaMenu.cpp), the day's bills, receipts and purchases beside the toolbar, the
// status bar, and the two stock reports it runs itself.
class frmMainPHARMA : public QMainWindow {
    Q_OBJECT
public:
    explicit frmMainPHARMA(QWidget* parent = nullptr);
    ~frmMainPHARMA() override;

    // The text of a status bar panel, 1 to 6.
    QString panelText(int panel) const;
    QAction* item(const QString& name) const;   // a menu item or menu by its name
    QAction* button(const QString& key) const;  // a toolbar button by its key
    runtime::MenuShell& shell() const { return *shell_; }

    static const QString FormName;
    static constexpr int Timer1Interval = 5000;

public slots:
    void Toolbar2_ButtonClick(const QString& key);
    void Timer1_Timer();
    // Today's bills, receipts and purchases by the database server's day.
    void gfnDataCount();

signals:
    // Exit or Close: the program ends at once.
    void programEnding();

protected:
    // Closing by the frame asks nothing: the windows still open stay, and the program
    // ends once none of them is open.
    void closeEvent(QCloseEvent* event) override;

private:
    void buildCounters();
    void takeOverCommands();
    void MDIForm_Load();
    void applyMenuRights();
    void enableRegisteredForms();
    void menuClick(const QString& name);
    // Opens after the right, with the purchase kind "Direct" set once it is granted.
    void openDirect(const runtime::MenuOpening& opening, const QString& procedure);
    bool granted(const QString& rightsName);
    void endProgram();

    runtime::MenuShell* shell_ = nullptr;
    std::unique_ptr<runtime::MainStatusBar> statusBar_;
    QTimer* Timer1 = nullptr;
};

}  // namespace tervian::pharma
