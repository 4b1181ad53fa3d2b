#pragma once

#include <QMainWindow>
#include <memory>

class QAction;
class QTimer;

namespace tervian::runtime {
class MainStatusBar;
class MenuShell;
}

namespace tervian::lab {

// The laboratory programs' home window: menus and toolbar from the laboratory menu
// table, menu rights of module 5, the edition's outside-laboratory and Tools menus,
// company, user, shift and year in the status bar and the day's counters.
class frmMainLab : public QMainWindow {
    Q_OBJECT
public:
    explicit frmMainLab(QWidget* parent = nullptr);
    ~frmMainLab() override;

    QString panelText(int panel) const;  // a status bar panel, 1 to 6
    void setPanelText(int panel, const QString& text);
    QAction* item(const QString& name) const;
    QAction* button(const QString& key) const;
    QTimer* counterTimer() const { return Timer1; }

    static const QString FormName;

public slots:
    void Toolbar2_ButtonClick(const QString& key);
    void Timer1_Timer();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void MDIForm_Load();
    void fillStatusBar();
    void applyEdition();

    runtime::MenuShell* shell_ = nullptr;
    std::unique_ptr<runtime::MainStatusBar> statusBar_;
    QTimer* Timer1 = nullptr;
};

}  // namespace tervian::lab
