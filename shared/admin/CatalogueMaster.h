#pragma once

#include "platform/ui/Form.h"
#include "shared/masters/SaveResult.h"

#include <QList>
#include <QSize>
#include <QString>
#include <functional>
#include <optional>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace tervian::admin {

// One row of a catalogue that rights are given on: a window or a menu item with its
// name, display name, type and module.
struct CatalogueEntry {
    qint32 code = 0;
    QString name;
    QString description;  // the display name
    int type = 1;         // 1 "Master", 2 "TranscationEntries", 3 "Reports"
    qint32 module = 0;
    QString moduleName;   // as the module box shows it
};

// Everything that tells the form master and the menu master apart: names, texts, the
// records they read and write and the few points where their flows differ. The window
// itself is CatalogueMaster.
struct CatalogueConfig {
    QString windowName;  // object name; the name of its rights, actions and log rows
    QString caption;

    // The table the search and the look-ups read.
    QString table, codeColumn, descriptionColumn, nameColumn;

    // The name and type boxes, named and labelled per catalogue.
    QString nameBox, nameLabel, typeBox, typeLabel;

    struct Tips {
        QString description, name, search, clear, type, module;
        QString btnNew, btnRemove, btnSave, btnExit;
    } tips;

    struct Texts {
        QString nameEmpty;          // the save's check of the name box
        QString nameEmptyOnRemove;  // the delete's
        QString duplicate;          // told when listHolds finds the name
        QString added, modified, removed;
    } texts;

    // The command buttons by object name, in their row's order.
    QStringList commandOrder;
    QSize sizeTwips;
    bool keyStatusBar = false;  // F3, F4, F10 and "F2 - Search" under the list

    // The records, by code.
    std::function<qint32(const CatalogueEntry&)> insert;  // the new code
    std::function<bool(const CatalogueEntry&)> update;    // false: the row is gone
    std::function<bool(qint32)> remove;                  // false: the row is gone
    std::function<std::optional<CatalogueEntry>(qint32)> load;

    // Where the flows differ.
    QString loadModulesProcedure;  // the logged name of filling the module box
    bool activeModulesOnly = false;
    bool moduleRequired = false;      // no module to choose is a failure at load and on New
    bool rightsBeforeChecks = false;  // the save asks its right before it checks the boxes
    bool stopsOnVanishedRow = false;  // a vanished row ends the save or delete where it is told
    bool refNoIsLastCode = false;     // actions carry the program's last generated code (CurrentRefNo)
    bool searchesByName = false;      // F2 in the name box searches by name, else by display name
    bool bringsUpOnLeavingDescription = false;
};

// The catalogue master: display name with its search and clear buttons, name, type and
// module over New, Delete, Save and Close, and the catalogue's list, which the window
// of each catalogue builds and keeps (a tree or a grid) through the hooks below.
class CatalogueMaster : public ui::Form {
    Q_OBJECT
public:
    masters::DocumentMode documentMode() const { return mode_; }
    // The mode's letter ("A" add, "C" change), for the catalogue windows that still read it.
    QString mode() const { return mode_ == masters::DocumentMode::Add ? QStringLiteral("A") : QStringLiteral("C"); }
    qint32 currentCode() const { return currentCode_; }

    bool previewKey(QKeyEvent* event) override;

protected:
    CatalogueMaster(CatalogueConfig config, QWidget* parent);

    // Lays the window out with its list under the buttons and loads it; the catalogue's
    // constructor calls it once its list exists.
    void finish(QWidget* list);

    // The list of the catalogue.
    virtual void loadList() = 0;
    virtual void showInList(qint32 code) = 0;                       // a row found by a search
    virtual bool listHolds(const QString& name, qint32 module) const;  // another row of the name
    virtual void listSaved(const CatalogueEntry& entry, bool added);
    virtual void listRemoved(qint32 code);
    virtual bool removable() const { return true; }
    virtual void refreshOnNew() {}

    // A row of the list clicked: its values in the boxes, the window in edit mode.
    void showEntry(const CatalogueEntry& entry);
    bool handle(const QString& procedure, const std::function<void()>& work, bool tell = false);
    bool eventFilter(QObject* watched, QEvent* event) override;

    const CatalogueConfig config_;
    QWidget* fraEntry = nullptr;
    QLineEdit* txtDescription = nullptr;
    QLineEdit* nameBox_ = nullptr;
    QComboBox* typeBox_ = nullptr;
    QComboBox* cmbModule = nullptr;
    QPushButton* btnNew = nullptr;
    QPushButton* btnRemove = nullptr;
    QPushButton* btnSave = nullptr;
    QPushButton* btnExit = nullptr;
    QPushButton* btnSearchForm = nullptr;
    QPushButton* btnClearForm = nullptr;

private:
    void Form_Load();
    void loadModules();
    void btnNew_Click();
    void btnSave_Click();
    void btnRemove_Click();
    void btnSearchForm_Click();
    void btnClearForm_Click();
    void txtDescription_LostFocus();
    // The row of the key's value into the boxes, the window in edit mode.
    bool lookUp(const QString& keyColumn, qint32 number, const QString& text);
    void showFound();
    void searchByDescription();
    void searchByName();
    void Value_ReAssign();
    void FormRestore();
    void selectModule(qint32 moduleCode);
    void editMode();
    bool allowed(int right);
    qint32 refNo() const;

    masters::DocumentMode mode_ = masters::DocumentMode::Add;
    qint32 currentCode_ = 0;
};

}  // namespace tervian::admin
