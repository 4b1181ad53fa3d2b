#include "shared/admin/frmFormMaster.h"

#include "platform/ui/KeyScheme.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Messages.h"
#include "runtime/Errors.h"
#include "runtime/Rights.h"
#include "runtime/SetupRoutines.h"
#include "shared/admin/AdminWindows.h"
#include "shared/admin/CatalogueKeys.h"
#include "shared/admin/FormRecords.h"
#include "shared/admin/UserRecords.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace tervian::admin {

using namespace tervian::runtime;
using ui::Messages;

const QString frmFormMaster::FormName = QStringLiteral("frmFormMaster");

namespace {

const QString Caption = QStringLiteral("Form Master");

enum ListColumn { ColNumber, ColCode, ColDescription, ColName, ColType, ColModule };

const LookupColumns FormLookup{QStringLiteral("FormCode"), QStringLiteral("FormDescription"),
                               QStringLiteral("FormName")};

QLineEdit* nameBox(QWidget* parent, const char* name, const char* tip) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setMaxLength(50);
    box->setToolTip(QString::fromLatin1(tip));
    return box;
}

}  // namespace

frmFormMaster::frmFormMaster(QWidget* parent) : ui::Form(parent) {
    setObjectName(FormName);
    setWindowTitle(Caption);
    setConfirmClose(false);  // closing asks through Terminate

    auto* entry = ui::groupBox(this, QStringLiteral("fraEntry"), QString());
    txtDescription = nameBox(entry, "txtDescription", "Enter or Select The Display Name");
    txtFormName = nameBox(entry, "txtFormName", "Enter or Select The Form Name");
    btnSearchForm = ui::commandButton(entry, QStringLiteral("btnSearchForm"), QStringLiteral("..."),
                                      QStringLiteral("Search for Form  Name"));
    btnClearForm = ui::commandButton(entry, QStringLiteral("btnClearForm"), QStringLiteral("X"),
                                     QStringLiteral("Clear Form Name"));
    cmbFormType = new QComboBox(entry);
    cmbFormType->setObjectName(QStringLiteral("cmbFormType"));
    cmbFormType->setToolTip(QStringLiteral("Select Form Type"));
    cmbFormType->addItem(QStringLiteral("Master"), 1);
    cmbFormType->addItem(QStringLiteral("TranscationEntries"), 2);
    cmbFormType->addItem(QStringLiteral("Reports"), 3);
    cmbModule = new QComboBox(entry);
    cmbModule->setObjectName(QStringLiteral("cmbModule"));
    cmbModule->setToolTip(QStringLiteral("Select The Module"));
    ui::FieldRows rows(*entry, 1);
    rows.add(QStringLiteral("Display Name"), ui::sideBySide({txtDescription, btnSearchForm, btnClearForm}));
    rows.add(QStringLiteral("Form Name"), txtFormName);
    rows.add(QStringLiteral("FormType"), cmbFormType);
    rows.add(QStringLiteral("Module"), cmbModule);

    btnNew = ui::commandButton(this, QStringLiteral("btnNew"), QStringLiteral("&New"),
                               QStringLiteral("Click Here To Add New Form"));
    btnRemove = ui::commandButton(this, QStringLiteral("btnRemove"), QStringLiteral("&Delete"),
                                  QStringLiteral("Click Here To Delete The Selected Form"));
    btnSave = ui::commandButton(this, QStringLiteral("btnSave"), QStringLiteral("&Save"),
                                QStringLiteral("Click Here To Save/Update Information"));
    btnExit = ui::commandButton(this, QStringLiteral("btnExit"), QStringLiteral("&Close"),
                                QStringLiteral("Click Here To Close Windows"));

    lvwFormMaster = new QTreeWidget(this);
    lvwFormMaster->setObjectName(QStringLiteral("lvwFormMaster"));
    lvwFormMaster->setRootIsDecorated(false);
    lvwFormMaster->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lvwFormMaster->setHeaderLabels({QStringLiteral("SI.NO"), QStringLiteral("FormCode"),
                                    QStringLiteral("FormDescription"), QStringLiteral("FormName"),
                                    QStringLiteral("FormType"), QStringLiteral("ModuleType")});
    lvwFormMaster->setColumnHidden(ColCode, true);
    lvwFormMaster->header()->setSectionsClickable(true);

    StatusBar1 = ui::keyStatusBar(this, {Qt::Key_F3, Qt::Key_F4, Qt::Key_F10});
    StatusBar1->insertWidget(3, new QLabel(ui::KeyScheme::keyLabel(Qt::Key_F2, QStringLiteral("Search")), StatusBar1), 1);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(entry);
    layout->addWidget(ui::commandRow(this, QStringLiteral("fraButtons"), {btnNew, btnRemove, btnSave, btnExit}));
    layout->addWidget(lvwFormMaster, 1);
    layout->addWidget(StatusBar1);
    resize(ui::twipsSize(9000, 7500, this));

    connect(btnNew, &QPushButton::clicked, this, &frmFormMaster::btnNew_Click);
    connect(btnSave, &QPushButton::clicked, this, &frmFormMaster::btnSave_Click);
    connect(btnRemove, &QPushButton::clicked, this, &frmFormMaster::btnRemove_Click);
    connect(btnSearchForm, &QPushButton::clicked, this, &frmFormMaster::btnSearchForm_Click);
    connect(btnClearForm, &QPushButton::clicked, this, &frmFormMaster::btnClearForm_Click);
    connect(btnExit, &QPushButton::clicked, this, [this] {
        handle(QStringLiteral("btnExit_Click"), [this] { Terminate(true, *this); });
    });
    connect(lvwFormMaster, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* item) { lvwFormMaster_Click(item); });
    connect(lvwFormMaster->header(), &QHeaderView::sectionClicked, this, &frmFormMaster::lvwFormMaster_ColumnClick);
    txtDescription->installEventFilter(this);
    setCatalogueKeyOrder({txtDescription, txtFormName, cmbFormType, cmbModule}, {btnSearchForm, btnClearForm},
                         {btnNew, btnRemove, btnSave, btnExit}, lvwFormMaster);

    Form_Load();
}

bool frmFormMaster::handle(const QString& procedure, const std::function<void()>& work, bool tell) {
    return Handle(FormName, procedure, tell ? OnFailure::Tell : OnFailure::LogOnly, work);
}

void frmFormMaster::Form_Load() {
    handle(QStringLiteral("Form_Load"), [&] {
        Record_Action(FormName, RightAccess);
        mode_ = QStringLiteral("A");
        Load_ValuesInList();
        btnRemove->setEnabled(false);
        cmbFormType->setCurrentIndex(0);
        Load_ComboModule();
    });
}

void frmFormMaster::Load_ValuesInList() {
    handle(QStringLiteral("Load_ValuesInList"), [&] {
        lvwFormMaster->clear();
        int number = 0;
        for (const FormEntry& form : allForms()) {
            auto* item = new QTreeWidgetItem(lvwFormMaster);
            item->setText(ColNumber, QString::number(++number));
            item->setText(ColCode, QString::number(form.code));
            item->setText(ColDescription, form.description);
            item->setText(ColName, form.formName);
            item->setText(ColType, QString::number(form.formType));
            item->setText(ColModule, QString::number(form.moduleType));
        }
    });
}

void frmFormMaster::Load_ComboModule() {
    handle(QStringLiteral("Load_ComboModule"), [&] {
        cmbModule->clear();
        for (const ModuleEntry& module : allModules())
            cmbModule->addItem(module.name, module.code);
        if (cmbModule->count() == 0)
            throw AppError(AppError::InvalidCall, QStringLiteral("There is no module to choose."));
        cmbModule->setCurrentIndex(0);
    });
}

void frmFormMaster::btnNew_Click() {
    handle(QStringLiteral("btnNew_Click"), [&] {
        mode_ = QStringLiteral("A");
        currentCode_ = 0;
        txtDescription->clear();
        txtFormName->clear();
        txtDescription->setFocus();
        btnSave->setText(QStringLiteral("&Save"));
        btnRemove->setEnabled(false);
        cmbFormType->setCurrentIndex(0);
        Load_ValuesInList();
        if (cmbModule->count() == 0)
            throw AppError(AppError::InvalidCall, QStringLiteral("There is no module to choose."));
        cmbModule->setCurrentIndex(0);
    });
}

void frmFormMaster::editMode() {
    btnSave->setText(QStringLiteral("&Update"));
    mode_ = QStringLiteral("C");
}

void frmFormMaster::selectListRows(qint32 code) {
    lvwFormMaster->clearSelection();
    for (int i = 0; i < lvwFormMaster->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = lvwFormMaster->topLevelItem(i);
        if (item->text(ColCode).toInt() == code)
            item->setSelected(true);
    }
}

void frmFormMaster::selectModule(qint32 moduleCode) {
    const int index = cmbModule->findData(moduleCode);
    if (index >= 0)
        cmbModule->setCurrentIndex(index);
}

void frmFormMaster::lvwFormMaster_Click(QTreeWidgetItem* item) {
    handle(QStringLiteral("lvwFormMaster_Click"), [&] {
        if (!item)
            return;
        currentCode_ = item->text(ColCode).toInt();
        editMode();
        txtDescription->setText(item->text(ColDescription));
        txtFormName->setText(item->text(ColName));
        const int type = item->text(ColType).toInt();
        if (type >= 1 && type <= cmbFormType->count())
            cmbFormType->setCurrentIndex(type - 1);
        selectModule(item->text(ColModule).toInt());
        btnRemove->setEnabled(true);
    });
}

void frmFormMaster::lvwFormMaster_ColumnClick(int column) {
    handle(QStringLiteral("lvwFormMaster_ColumnClick"), [&] {
        sortDescending_ = !sortDescending_;
        lvwFormMaster->sortItems(column, sortDescending_ ? Qt::DescendingOrder : Qt::AscendingOrder);
    });
}

void frmFormMaster::searchByDescription() {
    const PickedRow picked = searchRows(this, QStringLiteral("FORMMASTER"), QStringLiteral("FormCode"),
                                        QStringLiteral("FormDescription"), QStringLiteral("FormName"),
                                        txtDescription->text().trimmed(), txtFormName->text().trimmed());
    currentCode_ = picked.code;
    if (currentCode_ == 0)
        return;
    txtFormName->setFocus();
    if (GetData(QStringLiteral("FORMMASTER"), QStringLiteral("FormCode"), currentCode_, QString(), FormLookup)) {
        const SearchResult& found = searchResult();
        txtDescription->setText(found.NameText.trimmed());
        txtFormName->setText(found.IdText.trimmed());
        currentCode_ = found.Code;
        editMode();
        selectListRows(currentCode_);
    } else {
        txtDescription->clear();
        txtFormName->clear();
        currentCode_ = 0;
    }
}

void frmFormMaster::btnSearchForm_Click() {
    handle(QStringLiteral("btnSearchForm_Click"), [&] {
        searchByDescription();
        txtDescription->setFocus();
        btnRemove->setEnabled(true);
    });
}

void frmFormMaster::btnClearForm_Click() {
    handle(QStringLiteral("btnClearForm_Click"), [&] {
        txtDescription->clear();
        txtFormName->clear();
        currentCode_ = 0;
        btnNew_Click();
        txtDescription->setFocus();
    });
}

void frmFormMaster::searchByFormName() {
    const PickedRow picked = searchRows(this, QStringLiteral("FORMMASTER"), QStringLiteral("FormCode"),
                                        QStringLiteral("FormName"), QStringLiteral("FormDescription"),
                                        txtFormName->text().trimmed(), txtDescription->text().trimmed());
    if (picked.code <= 0)
        return;
    currentCode_ = picked.code;
    Value_ReAssign();
}

void frmFormMaster::Value_ReAssign() {
    handle(QStringLiteral("Value_ReAssign"), [&] {
        const std::optional<FormEntry> form = loadForm(currentCode_);
        if (!form) {
            btnRemove->setEnabled(false);
            return;
        }
        btnRemove->setEnabled(true);
        editMode();
        txtFormName->setText(form->formName.toUpper());
        txtDescription->setText(form->description.toUpper());
    });
}

void frmFormMaster::FormRestore() {
    handle(QStringLiteral("FormRestore"), [&] {
        const std::optional<FormEntry> form = loadForm(currentCode_);
        if (!form)
            return;
        currentCode_ = form->code;
        txtFormName->setText(form->formName);
        txtDescription->setText(form->description);
        const int type = cmbFormType->findData(form->formType);
        if (type >= 0)
            cmbFormType->setCurrentIndex(type);
        selectModule(form->moduleType);
    });
}

void frmFormMaster::txtDescription_LostFocus() {
    handle(QStringLiteral("txtDescription_LostFocus"), [&] {
        const QString description = txtDescription->text().trimmed();
        if (description.isEmpty()
            || !GetData(QStringLiteral("FORMMASTER"), QStringLiteral("FormDescription"), 0, description, FormLookup))
            return;
        const SearchResult& found = searchResult();
        txtDescription->setText(found.NameText.trimmed());
        txtFormName->setText(found.IdText.trimmed());
        currentCode_ = found.Code;
        editMode();
        selectListRows(currentCode_);
        FormRestore();
        btnRemove->setEnabled(true);
    });
}

void frmFormMaster::btnSave_Click() {
    handle(
        QStringLiteral("btnSave_Click"),
        [&] {
            if (txtDescription->text().trimmed().isEmpty()) {
                Messages::show(QStringLiteral("Description is Empty"), {}, Messages::Icon::Information);
                txtDescription->setFocus();
                return;
            }
            if (txtFormName->text().trimmed().isEmpty()) {
                Messages::show(QStringLiteral("Form Name is Empty"), {}, Messages::Icon::Information);
                txtFormName->setFocus();
                return;
            }
            if (cmbFormType->currentIndex() < 0 || cmbModule->currentIndex() < 0)
                throw AppError(AppError::InvalidCall, QStringLiteral("Choose the form's type and module."));
            FormEntry form{currentCode_, txtFormName->text().trimmed(), txtDescription->text().trimmed(),
                           qint16(cmbFormType->currentData().toInt()), cmbModule->currentData().toInt()};
            if (mode_ == QLatin1String("A")) {
                if (!Get_UserRights(FormName, RightSave)) {
                    Messages::show(AccessDenied, Caption, Messages::Icon::Critical);
                    return;
                }
                currentCode_ = insertForm(form);
                Record_Action(FormName, RightSave, currentCode_);
                Messages::show(QStringLiteral("New Form Name Added!"), {}, Messages::Icon::Information);
            } else if (mode_ == QLatin1String("C")) {
                if (!Get_UserRights(FormName, RightUpdate)) {
                    Messages::show(AccessDenied, Caption, Messages::Icon::Critical);
                    return;
                }
                if (!updateForm(form)) {
                    Messages::show(QStringLiteral("Record not found"), {}, Messages::Icon::Information);
                } else {
                    Record_Action(FormName, RightUpdate, currentCode_);
                    Messages::show(QStringLiteral("Form Details Modified!!"), {}, Messages::Icon::Information);
                }
            } else {
                return;
            }
            btnRemove->setEnabled(false);
            btnNew_Click();
        },
        true);
}

void frmFormMaster::btnRemove_Click() {
    handle(
        QStringLiteral("btnRemove_Click"),
        [&] {
            const auto refocus = [this](QLineEdit* box) {
                if (QApplication::activeWindow() == this)
                    box->setFocus();
            };
            if (txtDescription->text().isEmpty()) {
                Messages::show(QStringLiteral("Description is Empty!!"));
                refocus(txtDescription);
                return;
            }
            if (txtFormName->text().isEmpty()) {
                Messages::show(QStringLiteral("Form Name is Empty!!"));
                refocus(txtFormName);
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
                refocus(txtDescription);
                return;
            }
            Record_Action(FormName, RightDelete, currentCode_);
            if (deleteForm(currentCode_))
                Messages::show(QStringLiteral("Form Master Removed!!"), {}, Messages::Icon::Critical);
            else
                Messages::show(QStringLiteral("Record not found"), {}, Messages::Icon::Information);
            btnNew_Click();
        },
        true);
}

bool frmFormMaster::eventFilter(QObject* watched, QEvent* event) {
    if (watched == txtDescription && event->type() == QEvent::FocusOut)
        txtDescription_LostFocus();
    return ui::Form::eventFilter(watched, event);
}

bool frmFormMaster::previewKey(QKeyEvent* event) {
    const int key = event->key();
    if (event->text() == QLatin1String("'"))
        return true;  // apostrophes are dropped
    if (event->modifiers() & ~Qt::KeypadModifier)
        return ui::Form::previewKey(event);
    QWidget* focus = focusWidget();
    if (isArrowOnButton(focus, key))
        return true;
    if (closingKey(*this, FormName, key))
        return true;
    switch (key) {
    case Qt::Key_F2:
        if (focus == txtDescription)
            handle(QStringLiteral("txtDescription_KeyDown"), [&] { searchByDescription(); });
        else if (focus == txtFormName)
            handle(QStringLiteral("txtFormName_KeyDown"), [&] { searchByFormName(); });
        return true;
    default:
        return ui::Form::previewKey(event);
    }
}

}  // namespace tervian::admin
