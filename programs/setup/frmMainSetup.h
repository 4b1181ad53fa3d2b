#pragma once

#include <QMainWindow>
#include <memory>

class QAction;

namespace tervian::runtime {
class MainStatusBar;
class MenuShell;
}

namespace tervian::setup {

// The administration program's home window: menus and toolbar from the program's menu
// table (menu rights of module 9 applied once, while it loads) and the status bar of
// company, user, shift and year.
class frmMainSetup : public QMainWindow {
    Q_OBJECT
public:
    explicit frmMainSetup(QWidget* parent = nullptr);
    ~frmMainSetup() override;

    static const QString FormName;

    // The text of a status bar panel, 1 to 6.
    QString panelText(int panel) const;
    QAction* item(const QString& name) const;   // a menu item or menu by its name
    QAction* button(const QString& key) const;  // a toolbar button by its key
    runtime::MenuShell& shell() const { return *shell_; }

public slots:
    void Toolbar2_ButtonClick(const QString& key);

signals:
    // Exit or Close: the program ends at once.
    void programEnding();

protected:
    // Closing by the frame asks nothing: the windows still open stay, and the program
    // ends once none of them is open.
    void closeEvent(QCloseEvent* event) override;

private:
    void MDIForm_Load();
    void endProgram();

    runtime::MenuShell* shell_ = nullptr;
    std::unique_ptr<runtime::MainStatusBar> statusBar_;
};

}  // namespace tervian::setup
