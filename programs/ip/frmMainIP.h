#pragma once

#include <QMainWindow>
#include <memory>

class QAction;
class QTimer;

namespace tervian::runtime {
class MainStatusBar;
class MenuShell;
}

namespace tervian::ip {

// The in-patient program's home window: menus and toolbar from the program's menu
// table (IpMenu.cpp), the day counters beside the toolbar and the status bar.
class frmMainIP : public QMainWindow {
    Q_OBJECT
public:
    explicit frmMainIP(QWidget* parent = nullptr);
    ~frmMainIP() override;

    // The text of a status bar panel, 1 to 6.
    QString panelText(int panel) const;
    QAction* item(const QString& name) const;   // a menu item or menu by its name
    QAction* button(const QString& key) const;  // a toolbar button by its key
    runtime::MenuShell& shell() const { return *shell_; }

    static const QString FormName;

public slots:
    void Toolbar2_ButtonClick(const QString& key);
    void Timer1_Timer();

signals:
    // Exit or Close: the program ends at once.
    void programEnding();

protected:
    // Closing by the frame asks nothing: the windows still open stay, and the program
    // ends once none of them is open.
    void closeEvent(QCloseEvent* event) override;

private:
    void buildCounters();
    void MDIForm_Load();
    void applyMenuRights();
    void endProgram();

    runtime::MenuShell* shell_ = nullptr;
    std::unique_ptr<runtime::MainStatusBar> statusBar_;
    QTimer* Timer1 = nullptr;
};

}  // namespace tervian::ip
