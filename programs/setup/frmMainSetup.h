#pragma once

#include <QMainWindow>

class QAction;
class QLabel;

namespace tervian::runtime {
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
    void buildStatusBar();
    void MDIForm_Load();
    void endProgram();

    runtime::MenuShell* shell_ = nullptr;
    QLabel* panels_[6] = {};
};

}  // namespace tervian::setup
