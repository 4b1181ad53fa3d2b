/*
 * Runs a catalogue window in which one row at a time is added, changed or deleted. The constructor
 * builds the boxes and buttons, then finish() lays them out and loads the data. mode_ and
 * currentCode_ are the state that the handlers share: the searches and showEntry() set them for an
 * existing row, btnNew_Click() resets them, and the save and delete act on them. Records are
 * reached through the functions in config_, while the derived window keeps its list in step
 * through the virtual hooks.
 */
#include "shared/admin/CatalogueMaster.h"
#include "platform/db/SaveOutcome.h"

#include "kit/forms/ColumnLimit.h"
#include "platform/ui/KeyScheme.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Messages.h"
#include "runtime/Errors.h"
#include "runtime/Rights.h"
#include "runtime/SetupRoutines.h"
#include "shared/admin/AdminWindows.h"
#include "shared/admin/CatalogueKeys.h"
#include "shared/admin/UserRecords.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

namespace tervian::admin {

using namespace tervian::runtime;
using ui::Messages;

namespace {

QLineEdit* nameBox(QWidget* parent, const QString& name, const QString& tip) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setMaxLength(50);
    box->setToolTip(tip);
    return box;
}

QComboBox* comboBox(QWidget* parent, const QString& name, const QString& tip) {
    auto* box = new QComboBox(parent);
    box->setObjectName(name);
    box->setToolTip(tip);
    return box;
}

// The load, New and the save all refuse with this text, so it is kept in one place.
const QString NoModule = QStringLiteral("There is no module to choose.");

}  // namespace

CatalogueMaster::CatalogueMaster(CatalogueConfig config, QWidget* parent)
    : ui::Form(parent), config_(std::move(config)) {
    setObjectName(config_.windowName);
    setWindowTitle(config_.caption);
    setConfirmClose(false);  // closing asks through Terminate

    const CatalogueConfig::Tips& tips = config_.tips;
    QGroupBox* entry = ui::groupBox(this, QStringLiteral("fraEntry"), QString());
    fraEntry = entry;
    txtDescription = nameBox(entry, QStringLiteral("txtDescription"), tips.description);
    nameBox_ = nameBox(entry, config_.nameBox, tips.name);
    btnSearchForm = ui::commandButton(entry, QStringLiteral("btnSearchForm"), QStringLiteral("..."), tips.search);
    btnClearForm = ui::commandButton(entry, QStringLiteral("btnClearForm"), QStringLiteral("X"), tips.clear);
    typeBox_ = comboBox(entry, config_.typeBox, tips.type);
    // The number is the item's data and is what gets stored and looked up, not the position: type
    // 3 is found at index 2, "Reports".
    typeBox_->addItem(QStringLiteral("Master"), 1);
    typeBox_->addItem(QStringLiteral("TranscationEntries"), 2);
    typeBox_->addItem(QStringLiteral("Reports"), 3);
    cmbModule = comboBox(entry, QStringLiteral("cmbModule"), tips.module);
    ui::FieldRows rows(*entry, 1);
    rows.add(QStringLiteral("Display Name"), ui::sideBySide({txtDescription, btnSearchForm, btnClearForm}));
    rows.add(config_.nameLabel, nameBox_);
    rows.add(config_.typeLabel, typeBox_);
    rows.add(QStringLiteral("Module"), cmbModule);

    btnNew = ui::commandButton(this, QStringLiteral("btnNew"), QStringLiteral("&New"), tips.btnNew);
    btnRemove = ui::commandButton(this, QStringLiteral("btnRemove"), QStringLiteral("&Delete"), tips.btnRemove);
    btnSave = ui::commandButton(this, QStringLiteral("btnSave"), QStringLiteral("&Save"), tips.btnSave);
    btnExit = ui::commandButton(this, QStringLiteral("btnExit"), QStringLiteral("&Close"), tips.btnExit);

    connect(btnNew, &QPushButton::clicked, this, &CatalogueMaster::btnNew_Click);
    connect(btnSave, &QPushButton::clicked, this, &CatalogueMaster::btnSave_Click);
    connect(btnRemove, &QPushButton::clicked, this, &CatalogueMaster::btnRemove_Click);
    connect(btnSearchForm, &QPushButton::clicked, this, &CatalogueMaster::btnSearchForm_Click);
    connect(btnClearForm, &QPushButton::clicked, this, &CatalogueMaster::btnClearForm_Click);
    connect(btnExit, &QPushButton::clicked, this,
            [this] { handle(QStringLiteral("btnExit_Click"), [this] { Terminate(true, *this); }); });
    // Without this filter, leaving the display name looks nothing up.
    if (config_.bringsUpOnLeavingDescription)
        txtDescription->installEventFilter(this);
}

// Must be called from the derived constructor, not from this class's own: Form_Load() calls
// loadList(), which is pure virtual here and reaches the override only once the derived part is
// being constructed.
void CatalogueMaster::finish(QWidget* list) {
    QList<QPushButton*> commands;
    // The outer loop gives the order. A name that matches no button is skipped, and a button
    // missing from commandOrder gets no place in the row.
    for (const QString& name : config_.commandOrder)
        for (QPushButton* button : {btnNew, btnRemove, btnSave, btnExit})
            if (button->objectName() == name)
                commands.append(button);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(fraEntry);
    layout->addWidget(ui::commandRow(this, QStringLiteral("fraButtons"), commands));
    layout->addWidget(list, 1);
    if (config_.keyStatusBar) {
        QStatusBar* bar = ui::keyStatusBar(this, {Qt::Key_F3, Qt::Key_F4, Qt::Key_F10});
        bar->insertWidget(3, new QLabel(ui::KeyScheme::keyLabel(Qt::Key_F2, QStringLiteral("Search")), bar), 1);
        layout->addWidget(bar);
    }
    resize(ui::twipsSize(config_.sizeTwips.width(), config_.sizeTwips.height(), this));

    ui::limitToColumn(*txtDescription, config_.table, config_.descriptionColumn);
    ui::limitToColumn(*nameBox_, config_.table, config_.nameColumn);
    QList<QWidget*> buttons(commands.begin(), commands.end());
    // Comes after the layouts, which put the list and the buttons into this window: Qt links a Tab
    // order only between widgets of the same window.
    setCatalogueKeyOrder({txtDescription, nameBox_, typeBox_, cmbModule}, {btnSearchForm, btnClearForm}, buttons,
                         list);
    Form_Load();
}

// Supplies the catalogue's window name, so each failure is logged under the right window. Of the
// handlers in this class only the delete passes tell as true.
bool CatalogueMaster::handle(const QString& procedure, const std::function<void()>& work, bool tell) {
    return Handle(config_.windowName, procedure, tell ? OnFailure::Tell : OnFailure::LogOnly, work);
}

// The defaults suit a list that needs no upkeep. A catalogue that does not override listHolds()
// gets no duplicate check on save.
bool CatalogueMaster::listHolds(const QString&, qint32) const { return false; }
void CatalogueMaster::listSaved(const CatalogueEntry&, bool) {}
void CatalogueMaster::listRemoved(qint32) {}

void CatalogueMaster::Form_Load() {
    handle(QStringLiteral("Form_Load"), [&] {
        Record_Action(config_.windowName, RightAccess);
        mode_ = masters::DocumentMode::Add;
        loadList();
        btnRemove->setEnabled(false);
        typeBox_->setCurrentIndex(0);
        loadModules();
    });
}

void CatalogueMaster::loadModules() {
    // Runs under its own procedure name from the configuration, so a failure here is logged apart
    // from Form_Load.
    handle(config_.loadModulesProcedure, [&] {
        cmbModule->clear();
        // The module's code goes in as item data, which selectModule() searches and the save
        // reads.
        for (const ModuleEntry& module : config_.activeModulesOnly ? activeModules() : allModules())
            cmbModule->addItem(module.name, module.code);
        if (cmbModule->count() == 0 && config_.moduleRequired)
            throw db::SaveRefused(NoModule, QStringLiteral("cmbModule"));
        // Index -1 states plainly that nothing is chosen, and the save tests for it.
        cmbModule->setCurrentIndex(cmbModule->count() > 0 ? 0 : -1);
    });
}

void CatalogueMaster::btnNew_Click() {
    handle(QStringLiteral("btnNew_Click"), [&] {
        // The mode and the code are reset together: a leftover Change mode would send the next
        // save to update() instead of insert().
        mode_ = masters::DocumentMode::Add;
        currentCode_ = 0;
        txtDescription->clear();
        nameBox_->clear();
        txtDescription->setFocus();
        btnSave->setText(QStringLiteral("&Save"));
        btnRemove->setEnabled(false);
        typeBox_->setCurrentIndex(0);
        // The hook runs before the check below, so the check sees the module box as the catalogue
        // leaves it.
        refreshOnNew();
        // By now the boxes are already blank and the window is in add mode, so a refusal here does
        // not leave the old row on screen.
        if (cmbModule->count() == 0 && config_.moduleRequired)
            throw db::SaveRefused(NoModule, QStringLiteral("cmbModule"));
        if (cmbModule->count() > 0)
            cmbModule->setCurrentIndex(0);
    });
}

void CatalogueMaster::btnClearForm_Click() {
    handle(QStringLiteral("btnClearForm_Click"), [&] {
        txtDescription->clear();
        nameBox_->clear();
        currentCode_ = 0;
        btnNew_Click();
        txtDescription->setFocus();
    });
}

// Makes the next save an update and labels the button to match. It does not set currentCode_; each
// caller has to do that itself.
void CatalogueMaster::editMode() {
    mode_ = masters::DocumentMode::Change;
    btnSave->setText(QStringLiteral("&Update"));
}

void CatalogueMaster::selectModule(qint32 moduleCode) {
    // A code that is not in the box gives -1, and the box then keeps its present choice.
    const int index = cmbModule->findData(moduleCode);
    if (index >= 0)
        cmbModule->setCurrentIndex(index);
}

void CatalogueMaster::showEntry(const CatalogueEntry& entry) {
    currentCode_ = entry.code;
    editMode();
    txtDescription->setText(entry.description);
    nameBox_->setText(entry.name);
    const int type = typeBox_->findData(entry.type);
    if (type >= 0)
        typeBox_->setCurrentIndex(type);
    selectModule(entry.module);
    btnRemove->setEnabled(true);
}

// Searches either by number, with an empty text, or by text, with 0 as the number. The row found
// is not returned but left in searchResult(), where showFound() picks it up.
bool CatalogueMaster::lookUp(const QString& keyColumn, qint32 number, const QString& text) {
    return GetData(config_.table, keyColumn, number, text,
                   {config_.codeColumn, config_.descriptionColumn, config_.nameColumn});
}

// Call it straight after a successful lookUp(), because another look-up would replace the shared
// result. NameText holds the display name and IdText the name, which is why they seem to cross
// over here.
void CatalogueMaster::showFound() {
    const SearchResult& found = searchResult();
    txtDescription->setText(found.NameText.trimmed());
    nameBox_->setText(found.IdText.trimmed());
    currentCode_ = found.Code;
    editMode();
    showInList(currentCode_);
}

void CatalogueMaster::searchByDescription() {
    const PickedRow picked = searchRows(this, config_.table, config_.codeColumn, config_.descriptionColumn,
                                        config_.nameColumn, txtDescription->text().trimmed(),
                                        nameBox_->text().trimmed());
    currentCode_ = picked.code;
    // Code 0 means the search was closed without a pick, so there is no row to read.
    if (currentCode_ == 0)
        return;
    nameBox_->setFocus();
    if (lookUp(config_.codeColumn, currentCode_, QString())) {
        showFound();
    } else {
        // The picked row could not be read back, so its code is dropped along with the texts;
        // otherwise a later save or delete would act on it.
        txtDescription->clear();
        nameBox_->clear();
        currentCode_ = 0;
    }
}

void CatalogueMaster::btnSearchForm_Click() {
    handle(QStringLiteral("btnSearchForm_Click"), [&] {
        searchByDescription();
        txtDescription->setFocus();
        btnRemove->setEnabled(true);
    });
}

// Passes the two columns and their texts in the opposite order from searchByDescription(), so the
// name comes first in the dialog. Column and text have to be swapped together, or each text would
// land in the other column's box.
void CatalogueMaster::searchByName() {
    const PickedRow picked = searchRows(this, config_.table, config_.codeColumn, config_.nameColumn,
                                        config_.descriptionColumn, nameBox_->text().trimmed(),
                                        txtDescription->text().trimmed());
    // Closing the search without a pick leaves the boxes and currentCode_ as they were.
    if (picked.code <= 0)
        return;
    currentCode_ = picked.code;
    Value_ReAssign();
}

// Reads the row again by currentCode_, so that has to be set first. Both texts are shown in
// capitals: "Stock Entry" appears as "STOCK ENTRY". If the row is gone, only Delete is switched
// off.
void CatalogueMaster::Value_ReAssign() {
    handle(QStringLiteral("Value_ReAssign"), [&] {
        const std::optional<CatalogueEntry> entry = config_.load(currentCode_);
        if (!entry) {
            btnRemove->setEnabled(false);
            return;
        }
        btnRemove->setEnabled(true);
        editMode();
        nameBox_->setText(entry->name.toUpper());
        txtDescription->setText(entry->description.toUpper());
    });
}

// Fills in what showFound() cannot: the look-up brings only the code and two texts, while
// config_.load also gives the type and the module.
void CatalogueMaster::FormRestore() {
    handle(QStringLiteral("FormRestore"), [&] {
        const std::optional<CatalogueEntry> entry = config_.load(currentCode_);
        if (!entry)
            return;
        currentCode_ = entry->code;
        nameBox_->setText(entry->name);
        txtDescription->setText(entry->description);
        const int type = typeBox_->findData(entry->type);
        if (type >= 0)
            typeBox_->setCurrentIndex(type);
        selectModule(entry->module);
    });
}

void CatalogueMaster::txtDescription_LostFocus() {
    handle(QStringLiteral("txtDescription_LostFocus"), [&] {
        const QString description = txtDescription->text().trimmed();
        // An empty or unknown display name changes nothing, so a new one can be typed without
        // disturbing the window.
        if (description.isEmpty() || !lookUp(config_.descriptionColumn, 0, description))
            return;
        // This order is needed: showFound() sets currentCode_, and FormRestore() loads by it.
        showFound();
        FormRestore();
        btnRemove->setEnabled(true);
    });
}

// Tells the user about a refusal itself, so callers just return on false.
bool CatalogueMaster::allowed(int right) {
    if (Get_UserRights(config_.windowName, right))
        return true;
    Messages::show(AccessDenied, config_.caption, Messages::Icon::Critical);
    return false;
}

// With refNoIsLastCode, after row 42 is inserted, an update of row 7 is still recorded under 42,
// unless CurrentRefNo() has been set elsewhere meanwhile. Without it, the update is recorded under
// 7.
qint32 CatalogueMaster::refNo() const { return config_.refNoIsLastCode ? CurrentRefNo() : currentCode_; }

void CatalogueMaster::btnSave_Click() {
    masters::runSave(*this, config_.windowName, QStringLiteral("btnSave_Click"), [&] {
        // What stops the save is told where it is found; the result says only that it ran.
            const bool adding = mode_ == masters::DocumentMode::Add;
            const int right = adding ? RightSave : RightUpdate;
            // The right is asked either here or after the checks, as the catalogue is configured,
            // so a user without it sees one message or the other first.
            if (config_.rightsBeforeChecks && !allowed(right))
                return masters::SaveResult::saved();
            const QString name = nameBox_->text().trimmed();
            // Asked for updates as well as additions, so an override has to leave out the row
            // being edited, or saving it under its own name would count as a duplicate. It also
            // runs before the empty checks and can receive an empty name.
            if (listHolds(name, cmbModule->currentData().toInt())) {
                Messages::show(config_.texts.duplicate, {}, Messages::Icon::Information);
                nameBox_->setFocus();
                return masters::SaveResult::saved();
            }
            if (txtDescription->text().trimmed().isEmpty()) {
                Messages::show(QStringLiteral("Description is Empty"), {}, Messages::Icon::Information);
                txtDescription->setFocus();
                return masters::SaveResult::saved();
            }
            if (name.isEmpty()) {
                Messages::show(config_.texts.nameEmpty, {}, Messages::Icon::Information);
                nameBox_->setFocus();
                return masters::SaveResult::saved();
            }
            // An empty box would give data that reads as 0, so the index is checked before any
            // code is taken from it.
            if (typeBox_->currentIndex() < 0 || cmbModule->currentIndex() < 0)
                throw db::SaveRefused(NoModule, QStringLiteral("cmbModule"));
            if (!config_.rightsBeforeChecks && !allowed(right))
                return masters::SaveResult::saved();
            const CatalogueEntry entry{currentCode_,
                                       name,
                                       txtDescription->text().trimmed(),
                                       typeBox_->currentData().toInt(),
                                       cmbModule->currentData().toInt(),
                                       cmbModule->currentText()};
            if (adding) {
                // The new code is stored before the action is recorded, because refNo() reads it
                // from currentCode_ or CurrentRefNo().
                currentCode_ = config_.insert(entry);
                if (config_.refNoIsLastCode)
                    CurrentRefNo() = currentCode_;
                Record_Action(config_.windowName, RightSave, refNo());
                Messages::show(config_.texts.added, {}, Messages::Icon::Information);
                // The entry was filled before the insert, so the list gets a copy carrying the
                // code the insert returned.
                CatalogueEntry added = entry;
                added.code = currentCode_;
                listSaved(added, true);
            } else if (!config_.update(entry)) {
                Messages::show(QStringLiteral("Record not found"), {}, Messages::Icon::Information);
                // Stopping here leaves the typed values on screen; otherwise the flow goes on to
                // clear the window as after a successful save.
                if (config_.stopsOnVanishedRow)
                    return masters::SaveResult::saved();
            } else {
                Record_Action(config_.windowName, RightUpdate, refNo());
                Messages::show(config_.texts.modified, {}, Messages::Icon::Information);
                listSaved(entry, false);
            }
            btnRemove->setEnabled(false);
            // Comes last because it sets currentCode_ to 0, which the recording and the list hook
            // above still need.
            btnNew_Click();
        return masters::SaveResult::saved();
    });
}

void CatalogueMaster::btnRemove_Click() {
    handle(
        QStringLiteral("btnRemove_Click"),
        [&] {
            // Lets the catalogue turn the delete down before any check or question.
            if (!removable())
                return;
            // The focus goes back only while the window is the active one.
            const auto refocus = [this](QLineEdit* box) {
                if (QApplication::activeWindow() == this)
                    box->setFocus();
            };
            if (txtDescription->text().isEmpty()) {
                Messages::show(QStringLiteral("Description is Empty!!"));
                refocus(txtDescription);
                return;
            }
            if (nameBox_->text().isEmpty()) {
                Messages::show(config_.texts.nameEmptyOnRemove);
                refocus(nameBox_);
                return;
            }
            if (!allowed(RightDelete))
                return;
            // No is the preset answer, and anything other than Yes counts as a refusal.
            if (Messages::show(QStringLiteral("Are you sure to Remove this Form!!"), {}, Messages::Icon::Question,
                               Messages::Buttons::YesNo, Messages::Answer::No)
                != Messages::Answer::Yes) {
                Messages::show(QStringLiteral("Deletion Ignored!"), {}, Messages::Icon::Information);
                refocus(txtDescription);
                return;
            }
            // The action is recorded once the row is gone: a refused delete records nothing.
            if (!config_.remove(currentCode_)) {
                Messages::show(QStringLiteral("Record not found"), {}, Messages::Icon::Information);
                if (config_.stopsOnVanishedRow)
                    return;
            } else {
                // currentCode_ still names the deleted row here, for both the record and the list
                // hook; btnNew_Click() clears it afterwards.
                Record_Action(config_.windowName, RightDelete, refNo());
                Messages::show(config_.texts.removed, {}, Messages::Icon::Critical);
                listRemoved(currentCode_);
            }
            btnNew_Click();
        },
        true);
}

bool CatalogueMaster::eventFilter(QObject* watched, QEvent* event) {
    if (watched == txtDescription && event->type() == QEvent::FocusOut)
        txtDescription_LostFocus();
    // The event is passed on after the look-up, so the box still handles its own loss of focus.
    return ui::Form::eventFilter(watched, event);
}

// The order of the tests matters, as each one returns before the next. True means the key goes no
// further; what this window has no use for is left to ui::Form.
bool CatalogueMaster::previewKey(QKeyEvent* event) {
    const int key = event->key();
    // Comes before the modifier test, because some keyboard layouts need Shift for an apostrophe.
    if (event->text() == QLatin1String("'"))
        return true;  // apostrophes are dropped
    // Keys held with Ctrl, Alt or Shift are not treated as this window's own, so Alt+F4 is not
    // taken for F4. The keypad flag is ignored, which lets keypad arrows count as arrows.
    if (event->modifiers() & ~Qt::KeypadModifier)
        return ui::Form::previewKey(event);
    QWidget* focus = focusWidget();
    if (isArrowOnButton(focus, key))
        return true;
    if (closingKey(*this, config_.windowName, key))
        return true;
    if (key != Qt::Key_F2)
        return ui::Form::previewKey(event);
    // F2 searches only from the two text boxes. With the focus elsewhere it does nothing but is
    // still reported as used.
    if (focus == txtDescription)
        handle(QStringLiteral("txtDescription_KeyDown"), [&] { searchByDescription(); });
    else if (focus == nameBox_)
        handle(config_.nameBox + QStringLiteral("_KeyDown"), [&] {
            if (config_.searchesByName)
                searchByName();
            else
                searchByDescription();
        });
    return true;
}

}  // namespace tervian::admin
