#pragma once

#include <QHash>
#include <QMainWindow>
#include <QPointer>

class QAction;
class QLabel;
class QMenu;
class QTimer;
class QToolBar;

namespace tervian::op {

// The out-patient program's home window: menus and toolbar that open the program's
// forms after the access right, menu items hidden and disabled per user, the status
// bar and the day counters.
class frmMainOP : public QMainWindow {
    Q_OBJECT
public:
    explicit frmMainOP(QWidget* parent = nullptr);

    // The text of a status bar panel, 1 to 6.
    QString panelText(int panel) const;
    QAction* item(const QString& name) const;   // a menu item or menu by its name
    QAction* button(const QString& key) const;  // a toolbar button by its key

    static const QString FormName;

public slots:
    void Toolbar2_ButtonClick(const QString& key);
    void Timer1_Timer();

signals:
    // Exit or Close: the program ends at once.
    void programEnding();

private:
    enum class Show { Modeless, Modal };
    struct Opening {
        QString rightsName;
        QString formName;
        Show show = Show::Modeless;
        int reportType = 0;  // report items: the report the report form runs
        int registration = 0;  // registration items: 1 new, 2 follow-up, 3 short
    };

    void buildMenus();
    void buildToolbar();
    void buildStatusBar();
    void MDIForm_Load();
    void applyMenuRights();
    void fillStatusBar();
    void enableRegisteredForms();

    QMenu* addMenu(QWidget* owner, const QString& name, const QString& caption);
    QAction* addItem(QMenu* menu, const QString& name, const QString& caption, const Opening& opening,
                     const QKeySequence& shortcut = {});
    void addSeparator(QMenu* menu, const QString& name);
    void addButton(const QString& key, const QString& tooltip);

    void menuItemClick(const QString& name);
    void openChecked(const QString& procedure, const Opening& opening);
    void openForm(const QString& formName, Show show);
    void startCalculator();
    void endProgram();

    QHash<QString, QAction*> items_;  // by name in capitals
    QHash<QString, Opening> openings_;  // by item name in capitals
    QHash<QString, QAction*> buttons_;
    QHash<QString, QPointer<QWidget>> open_;  // forms shown without blocking, by name in lower case
    QToolBar* Toolbar2 = nullptr;
    QLabel* panels_[6] = {};
    QTimer* Timer1 = nullptr;
};

}  // namespace tervian::op
