#include "shared/admin/frmMenuMaster.h"

#include "platform/ui/Layout.h"
#include "platform/ui/Messages.h"
#include "runtime/Errors.h"
#include "runtime/Rights.h"
#include "runtime/SetupRoutines.h"
#include "shared/admin/AdminWindows.h"
#include "shared/admin/CatalogueKeys.h"
#include "shared/admin/MenuRecords.h"
#include "shared/admin/UserRecords.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tervian::admin {

using namespace tervian::runtime;
using ui::Messages;

const QString frmMenuMaster::FormName = QStringLiteral("frmMenuMaster");

namespace {

const QString Caption = QStringLiteral("Menu Master");

enum Column { ColNumber, ColCode, ColDisplay, ColName, ColType, ColModuleCode, ColModuleName, ColumnCount };

const LookupColumns MenuLookup{QStringLiteral("MenuCode"), QStringLiteral("MenuDisplayName"),
                               QStringLiteral("MenuName")};

QLineEdit* nameBox(QWidget* parent, const char* name) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setMaxLength(50);
    return box;
}

}  // namespace

frmMenuMaster::frmMenuMaster(QWidget* parent) : ui::Form(parent) {
    setObjectName(FormName);
    setWindowTitle(Caption);
    setConfirmClose(false);  // closing asks through Terminate

    auto* entry = ui::groupBox(this, QStringLiteral("fraEntry"), QString());
    txtDescription = nameBox(entry, "txtDescription");
    txtMenuName = nameBox(entry, "txtMenuName");
    btnSearchForm = ui::commandButton(entry, QStringLiteral("btnSearchForm"), QStringLiteral("..."),
                                      QStringLiteral("Search"));
    btnClearForm = ui::commandButton(entry, QStringLiteral("btnClearForm"), QStringLiteral("X"),
                                     QStringLiteral("Clear"));
    cmbMenuType = new QComboBox(entry);
    cmbMenuType->setObjectName(QStringLiteral("cmbMenuType"));
    cmbMenuType->addItem(QStringLiteral("Master"), 1);
    cmbMenuType->addItem(QStringLiteral("TranscationEntries"), 2);
    cmbMenuType->addItem(QStringLiteral("Reports"), 3);
    cmbModule = new QComboBox(entry);
    cmbModule->setObjectName(QStringLiteral("cmbModule"));
    ui::FieldRows rows(*entry, 1);
    rows.add(QStringLiteral("Display Name"), ui::sideBySide({txtDescription, btnSearchForm, btnClearForm}));
    rows.add(QStringLiteral("Menu Name"), txtMenuName);
    rows.add(QStringLiteral("Menu Type"), cmbMenuType);
    rows.add(QStringLiteral("Module"), cmbModule);

    btnNew = ui::commandButton(this, QStringLiteral("btnNew"), QStringLiteral("&New"));
    btnSave = ui::commandButton(this, QStringLiteral("btnSave"), QStringLiteral("&Save"));
    btnRemove = ui::commandButton(this, QStringLiteral("btnRemove"), QStringLiteral("&Delete"));
    btnExit = ui::commandButton(this, QStringLiteral("btnExit"), QStringLiteral("&Close"));

    grdMenuMaster = new QTableWidget(0, ColumnCount, this);
    grdMenuMaster->setObjectName(QStringLiteral("grdMenuMaster"));
    grdMenuMaster->setHorizontalHeaderLabels({QStringLiteral("Sl.No"), QStringLiteral("MenuCode"),
                                              QStringLiteral("Menu DisplayName"), QStringLiteral("Menu Name"),
                                              QStringLiteral("Menu Type"), QStringLiteral("Module Code"),
                                              QStringLiteral("Module Name")});
    grdMenuMaster->verticalHeader()->hide();
    grdMenuMaster->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdMenuMaster->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdMenuMaster->setSelectionMode(QAbstractItemView::SingleSelection);
    const int widths[] = {600, 0, 3300, 3300, 0, 0, 2000};
    for (int c = 0; c < ColumnCount; ++c) {
        if (widths[c] == 0)
            grdMenuMaster->setColumnHidden(c, true);
        else
            grdMenuMaster->setColumnWidth(c, ui::twipsToPixels(widths[c], this));
    }

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(entry);
    layout->addWidget(ui::commandRow(this, QStringLiteral("fraButtons"), {btnNew, btnSave, btnRemove, btnExit}));
    layout->addWidget(grdMenuMaster, 1);
    resize(ui::twipsSize(9000, 7000, this));

    connect(btnNew, &QPushButton::clicked, this, &frmMenuMaster::btnNew_Click);
    connect(btnSave, &QPushButton::clicked, this, &frmMenuMaster::btnSave_Click);
    connect(btnRemove, &QPushButton::clicked, this, &frmMenuMaster::btnRemove_Click);
    connect(btnSearchForm, &QPushButton::clicked, this, &frmMenuMaster::btnSearchForm_Click);
    connect(btnClearForm, &QPushButton::clicked, this, &frmMenuMaster::btnClearForm_Click);
    connect(btnExit, &QPushButton::clicked, this,
            [this] { handle(QStringLiteral("btnExit_Click"), [this] { Terminate(true, *this); }); });
    connect(grdMenuMaster, &QTableWidget::cellClicked, this, [this](int row, int) { grdMenuMaster_Click(row); });
    setCatalogueKeyOrder({txtDescription, txtMenuName, cmbMenuType, cmbModule}, {btnSearchForm, btnClearForm},
                         {btnNew, btnSave, btnRemove, btnExit}, grdMenuMaster);

    Form_Load();
}

bool frmMenuMaster::handle(const QString& procedure, const std::function<void()>& work, bool tell) {
    return Handle(FormName, procedure, tell ? OnFailure::Tell : OnFailure::LogOnly, work);
}

void frmMenuMaster::Form_Load() {
    handle(QStringLiteral("Form_Load"), [&] {
        Record_Action(FormName, RightAccess);
        mode_ = QStringLiteral("A");
        Load_ValuesInList();
        btnRemove->setEnabled(false);
        cmbMenuType->setCurrentIndex(0);
        LoadCombo_Module();
    });
}

void frmMenuMaster::Load_ValuesInList() {
    handle(QStringLiteral("Load_ValuesInList"), [&] {
        grdMenuMaster->setRowCount(0);
        for (const MenuEntry& menu : listedMenus()) {
            const int row = grdMenuMaster->rowCount();
            grdMenuMaster->insertRow(row);
            const QString cells[] = {QString::number(row + 1), QString::number(menu.code), menu.displayName,
                                     menu.menuName, QString::number(menu.menuType), QString::number(menu.moduleCode),
                                     menu.moduleName};
            for (int c = 0; c < ColumnCount; ++c)
                grdMenuMaster->setItem(row, c, new QTableWidgetItem(cells[c]));
        }
    });
}

void frmMenuMaster::LoadCombo_Module() {
    handle(QStringLiteral("LoadCombo_Module"), [&] {
        cmbModule->clear();
        for (const ModuleEntry& module : activeModules())
            cmbModule->addItem(module.name, module.code);
        cmbModule->setCurrentIndex(cmbModule->count() > 0 ? 0 : -1);
    });
}

void frmMenuMaster::btnNew_Click() {
    handle(QStringLiteral("btnNew_Click"), [&] {
        mode_ = QStringLiteral("A");
        currentCode_ = 0;
        txtDescription->clear();
        txtMenuName->clear();
        txtDescription->setFocus();
        btnSave->setText(QStringLiteral("&Save"));
        btnRemove->setEnabled(false);
        cmbMenuType->setCurrentIndex(0);
        if (cmbModule->count() > 0)
            cmbModule->setCurrentIndex(0);
    });
}

void frmMenuMaster::btnClearForm_Click() {
    handle(QStringLiteral("btnClearForm_Click"), [&] {
        txtDescription->clear();
        txtMenuName->clear();
        currentCode_ = 0;
        btnNew_Click();
        txtDescription->setFocus();
    });
}

void frmMenuMaster::editMode() {
    mode_ = QStringLiteral("C");
    btnSave->setText(QStringLiteral("&Update"));
}

void frmMenuMaster::grdMenuMaster_Click(int row) {
    handle(QStringLiteral("grdMenuMaster_Click"), [&] {
        if (row < 0 || row >= grdMenuMaster->rowCount())
            return;
        editMode();
        currentCode_ = grdMenuMaster->item(row, ColCode)->text().toInt();
        txtDescription->setText(grdMenuMaster->item(row, ColDisplay)->text());
        txtMenuName->setText(grdMenuMaster->item(row, ColName)->text());
        const int type = cmbMenuType->findData(grdMenuMaster->item(row, ColType)->text().toInt());
        if (type >= 0)
            cmbMenuType->setCurrentIndex(type);
        const int module = cmbModule->findData(grdMenuMaster->item(row, ColModuleCode)->text().toInt());
        if (module >= 0)
            cmbModule->setCurrentIndex(module);
        grdMenuMaster->setCurrentCell(row, ColDisplay);
        btnRemove->setEnabled(true);
    });
}

void frmMenuMaster::search() {
    const PickedRow picked = searchRows(this, QStringLiteral("MENUSMASTER"), QStringLiteral("MenuCode"),
                                        QStringLiteral("MenuDisplayName"), QStringLiteral("MenuName"),
                                        txtDescription->text().trimmed(), txtMenuName->text().trimmed());
    currentCode_ = picked.code;
    if (currentCode_ == 0)
        return;
    txtMenuName->setFocus();
    if (GetData(QStringLiteral("MENUSMASTER"), QStringLiteral("MenuCode"), currentCode_, QString(), MenuLookup)) {
        const SearchResult& found = searchResult();
        txtDescription->setText(found.NameText.trimmed());
        txtMenuName->setText(found.IdText.trimmed());
        editMode();
        for (int row = 0; row < grdMenuMaster->rowCount(); ++row)
            if (grdMenuMaster->item(row, ColCode)->text().toInt() == currentCode_) {
                grdMenuMaster->setCurrentCell(row, ColDisplay);
                grdMenuMaster->scrollToItem(grdMenuMaster->item(row, ColDisplay), QAbstractItemView::PositionAtTop);
            }
    } else {
        txtDescription->clear();
        txtMenuName->clear();
        currentCode_ = 0;
    }
}

void frmMenuMaster::btnSearchForm_Click() {
    handle(QStringLiteral("btnSearchForm_Click"), [&] {
        search();
        txtDescription->setFocus();
        btnRemove->setEnabled(true);
    });
}

bool frmMenuMaster::Check_Exist_Form(const QString& menuName, int moduleCode) const {
    const int skipped = mode_ == QLatin1String("C") ? grdMenuMaster->currentRow() : -1;
    for (int row = 0; row < grdMenuMaster->rowCount(); ++row) {
        if (row == skipped)
            continue;
        if (grdMenuMaster->item(row, ColName)->text().trimmed().compare(menuName, Qt::CaseInsensitive) == 0
            && grdMenuMaster->item(row, ColModuleCode)->text().toInt() == moduleCode)
            return true;
    }
    return false;
}

void frmMenuMaster::fillRow(int row, qint32 code) {
    const QString cells[] = {QString::number(row + 1),
                             QString::number(code),
                             txtDescription->text().trimmed(),
                             txtMenuName->text().trimmed(),
                             cmbMenuType->currentData().toString(),
                             cmbModule->currentData().toString(),
                             cmbModule->currentText()};
    for (int c = ColCode; c < ColumnCount; ++c)
        grdMenuMaster->setItem(row, c, new QTableWidgetItem(cells[c]));
    if (!grdMenuMaster->item(row, ColNumber))
        grdMenuMaster->setItem(row, ColNumber, new QTableWidgetItem(cells[ColNumber]));
}

void frmMenuMaster::renumber() {
    for (int row = 0; row < grdMenuMaster->rowCount(); ++row)
        grdMenuMaster->item(row, ColNumber)->setText(QString::number(row + 1));
}

void frmMenuMaster::btnSave_Click() {
    handle(
        QStringLiteral("btnSave_Click"),
        [&] {
            const bool adding = mode_ == QLatin1String("A");
            if (!Get_UserRights(FormName, adding ? RightSave : RightUpdate)) {
                Messages::show(AccessDenied, Caption, Messages::Icon::Critical);
                return;
            }
            const QString menuName = txtMenuName->text().trimmed();
            if (Check_Exist_Form(menuName, cmbModule->currentData().toInt())) {
                Messages::show(QStringLiteral("Menu already Exist"), {}, Messages::Icon::Information);
                txtMenuName->setFocus();
                return;
            }
            if (txtDescription->text().trimmed().isEmpty()) {
                Messages::show(QStringLiteral("Description is Empty"), {}, Messages::Icon::Information);
                txtDescription->setFocus();
                return;
            }
            if (menuName.isEmpty()) {
                Messages::show(QStringLiteral("Menu Name is Empty"), {}, Messages::Icon::Information);
                txtMenuName->setFocus();
                return;
            }
            if (cmbModule->currentIndex() < 0)
                throw AppError(AppError::InvalidCall, QStringLiteral("There is no module to choose."));
            MenuEntry menu{currentCode_, menuName, txtDescription->text().trimmed(),
                           cmbMenuType->currentData().toInt(), cmbModule->currentData().toInt(),
                           cmbModule->currentText()};
            if (adding) {
                currentCode_ = insertMenu(menu);
                CurrentRefNo() = currentCode_;
                Record_Action(FormName, RightSave, CurrentRefNo());
                Messages::show(QStringLiteral("New Menu Name Added!"), {}, Messages::Icon::Information);
                const int row = grdMenuMaster->rowCount();
                grdMenuMaster->insertRow(row);
                fillRow(row, currentCode_);
            } else {
                if (!updateMenu(menu)) {
                    Messages::show(QStringLiteral("Record not found"), {}, Messages::Icon::Information);
                    return;
                }
                Record_Action(FormName, RightUpdate, CurrentRefNo());
                Messages::show(QStringLiteral("Menu Details Modified!!"), {}, Messages::Icon::Information);
                btnSave->setText(QStringLiteral("&Save"));
                const int row = grdMenuMaster->currentRow();
                if (row >= 0)
                    fillRow(row, currentCode_);
            }
            btnRemove->setEnabled(false);
            btnNew_Click();
        },
        true);
}

void frmMenuMaster::btnRemove_Click() {
    handle(
        QStringLiteral("btnRemove_Click"),
        [&] {
            if (grdMenuMaster->rowCount() == 0)
                return;
            if (txtDescription->text().isEmpty()) {
                Messages::show(QStringLiteral("Description is Empty!!"));
                txtDescription->setFocus();
                return;
            }
            if (txtMenuName->text().isEmpty()) {
                Messages::show(QStringLiteral("Menu Name is Empty!!"));
                txtMenuName->setFocus();
                return;
            }
            if (!Get_UserRights(FormName, RightDelete)) {
                Messages::show(AccessDenied, Caption, Messages::Icon::Critical);
                return;
            }
            if (Messages::show(QStringLiteral("Are you sure to Remove this Form!!"), {}, Messages::Icon::Question,
                               Messages::Buttons::YesNo, Messages::Answer::No)
                != Messages::Answer::Yes) {
                Messages::show(QStringLiteral("Deletion Ignored!"), {}, Messages::Icon::Information);
                txtDescription->setFocus();
                return;
            }
            if (!deleteMenu(currentCode_)) {
                Messages::show(QStringLiteral("Record not found"), {}, Messages::Icon::Information);
                return;
            }
            Record_Action(FormName, RightDelete, CurrentRefNo());
            Messages::show(QStringLiteral("Menu Item Removed!!"), {}, Messages::Icon::Critical);
            for (int row = grdMenuMaster->rowCount() - 1; row >= 0; --row)
                if (grdMenuMaster->item(row, ColCode)->text().toInt() == currentCode_)
                    grdMenuMaster->removeRow(row);
            renumber();
            btnNew_Click();
        },
        true);
}

bool frmMenuMaster::previewKey(QKeyEvent* event) {
    if (event->text() == QLatin1String("'"))
        return true;  // apostrophes are dropped
    if (event->modifiers() & ~Qt::KeypadModifier)
        return ui::Form::previewKey(event);
    QWidget* focus = focusWidget();
    if (isArrowOnButton(focus, event->key()))
        return true;
    if (closingKey(*this, FormName, event->key()))
        return true;
    if (event->key() == Qt::Key_F2 && (focus == txtDescription || focus == txtMenuName)) {
        handle(focus == txtDescription ? QStringLiteral("txtDescription_KeyDown") : QStringLiteral("txtMenuName_KeyDown"),
               [&] { search(); });
        return true;
    }
    return ui::Form::previewKey(event);
}

}  // namespace tervian::admin
