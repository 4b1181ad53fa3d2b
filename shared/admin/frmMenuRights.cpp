#include "shared/admin/frmMenuRights.h"

#include "platform/ui/Layout.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Modal.h"
#include "runtime/Errors.h"
#include "runtime/Rights.h"
#include "runtime/SetupRoutines.h"
#include "shared/admin/AdminWindows.h"
#include "shared/admin/MenuRecords.h"
#include "shared/admin/UserRecords.h"
#include "shared/admin/frmMenuMaster.h"

#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tervian::admin {

using namespace tervian::runtime;
using ui::Messages;

const QString frmMenuRights::FormName = QStringLiteral("frmMenuRights");

namespace {

const QString Caption = QStringLiteral("Menu Rights");

enum Column { ColMark, ColCode, ColLevel, ColName, ColDisplay, ColVisible, ColEnabled, ColumnCount };

const QColor On(192, 255, 192);
const QColor Off(255, 128, 0);

const LookupColumns CopyLookup{QStringLiteral("UserCode"), QStringLiteral("UserName"), QStringLiteral("LoginName")};

QLineEdit* box(QWidget* parent, const char* name, const char* tip) {
    auto* b = new QLineEdit(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setToolTip(QString::fromLatin1(tip));
    return b;
}

QPushButton* toggle(QWidget* parent, const char* name, const char* caption, const char* tip) {
    auto* b = ui::commandButton(parent, QString::fromLatin1(name), QString::fromLatin1(caption), QString::fromLatin1(tip));
    b->setCheckable(true);
    return b;
}

// The display name's look for an item's level.
void styleLevel(QTableWidgetItem& item, const QVariant& level) {
    QFont font = item.font();
    switch (level.isNull() ? -1 : level.toInt()) {
    case 0:
        font.setPointSizeF(10);
        font.setBold(true);
        item.setBackground(QColor(41, 137, 254));
        break;
    case 1:
        font.setPointSizeF(9);
        item.setBackground(QColor(153, 156, 44));
        break;
    case 2:
        font.setPointSizeF(8);
        item.setBackground(QColor(250, 250, 73));
        break;
    case 3:
        font.setItalic(true);
        item.setBackground(QColor(255, 224, 192));
        break;
    default:
        return;
    }
    item.setFont(font);
}

}  // namespace

frmMenuRights::frmMenuRights(QWidget* parent) : ui::Form(parent) {
    setObjectName(FormName);
    setWindowTitle(Caption);
    setConfirmClose(false);  // closing asks through Terminate
    setWindowFlags(windowFlags() & ~Qt::WindowMaximizeButtonHint);

    auto* user = ui::groupBox(this, QStringLiteral("fraUser"), QString());
    txtUserId = box(user, "txtUserId", "Select User Id");
    txtUserName = box(user, "txtUserName", "Select User Name");
    cmdSearchUserID = ui::commandButton(user, QStringLiteral("cmdSearchUserID"), QStringLiteral("..."),
                                        QStringLiteral("Enter Or Select User Id And Name"));
    cmdClearUser = ui::commandButton(user, QStringLiteral("cmdClearUser"), QStringLiteral("X"),
                                     QStringLiteral("Clear ID And Name"));
    cmdProcess = ui::commandButton(user, QStringLiteral("cmdProcess"), QStringLiteral("P&rocess"),
                                   QStringLiteral("Click here to List Form Rights"));
    chkCopyFromAnother = toggle(user, "chkCopyFromAnother", "Copy from User",
                                "Select this option Same Data Transfer to Another new user");
    ui::FieldRows rows(*user, 1);
    rows.add(QStringLiteral("User"), ui::sideBySide({txtUserId, txtUserName, cmdSearchUserID, cmdClearUser, cmdProcess,
                                                     chkCopyFromAnother}));

    shpCopy = new QFrame(this);
    shpCopy->setObjectName(QStringLiteral("shpCopy"));
    shpCopy->setFrameShape(QFrame::Box);
    auto* lblUserCopy = new QLabel(QStringLiteral("User"), shpCopy);
    lblUserCopy->setObjectName(QStringLiteral("lblUserCopy"));
    txtUserIDCopy = box(shpCopy, "txtUserIDCopy", "Select or Enter the User ID");
    txtUserNameCopy = box(shpCopy, "txtUserNameCopy", "Enter the User Name");
    cmdSearchCopy = ui::commandButton(shpCopy, QStringLiteral("cmdSearchCopy"), QStringLiteral("..."),
                                      QStringLiteral("Search for User ID and Name"));
    cmdClearCopy = ui::commandButton(shpCopy, QStringLiteral("cmdClearCopy"), QStringLiteral("X"),
                                     QStringLiteral("Clear ID & Name"));
    chkCopy = toggle(shpCopy, "chkCopy", "Copy", "Click here to copy");
    auto* copyRow = new QHBoxLayout(shpCopy);
    for (QWidget* w : std::initializer_list<QWidget*>{lblUserCopy, txtUserIDCopy, txtUserNameCopy, cmdSearchCopy,
                                                       cmdClearCopy, chkCopy})
        copyRow->addWidget(w);

    grdAllForms = new QTableWidget(0, ColumnCount, this);
    grdAllForms->setObjectName(QStringLiteral("grdAllForms"));
    grdAllForms->setToolTip(QStringLiteral("Form Rights"));
    grdAllForms->verticalHeader()->hide();
    grdAllForms->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdAllForms->setSelectionMode(QAbstractItemView::SingleSelection);

    cmdNew = ui::commandButton(this, QStringLiteral("cmdNew"), QStringLiteral("&New"), QStringLiteral("Click here to Add New"));
    cmdSave = ui::commandButton(this, QStringLiteral("cmdSave"), QStringLiteral("&Save"),
                                QStringLiteral("Click here to Save/Update Information"));
    btnCancel = ui::commandButton(this, QStringLiteral("btnCancel"), QStringLiteral("&Close"),
                                  QStringLiteral("Click here to Close the Form"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(user);
    layout->addWidget(shpCopy);
    layout->addWidget(grdAllForms, 1);
    layout->addWidget(ui::commandRow(this, QStringLiteral("fraButtons"), {cmdNew, cmdSave, btnCancel}));
    resize(ui::twipsSize(9465, 7500, this));

    connect(cmdSearchUserID, &QPushButton::clicked, this,
            [this] { handle(QStringLiteral("cmdSearchUserID_Click"), [this] { searchUser(); }); });
    connect(cmdSearchCopy, &QPushButton::clicked, this,
            [this] { handle(QStringLiteral("cmdSearchCopy_Click"), [this] { searchCopySource(); }); });
    connect(cmdClearUser, &QPushButton::clicked, this, &frmMenuRights::cmdClearUser_Click);
    connect(cmdClearCopy, &QPushButton::clicked, this, &frmMenuRights::cmdClearCopy_Click);
    connect(chkCopyFromAnother, &QPushButton::clicked, this, &frmMenuRights::chkCopyFromAnother_Click);
    connect(chkCopy, &QPushButton::clicked, this, &frmMenuRights::chkCopy_Click);
    connect(cmdProcess, &QPushButton::clicked, this, &frmMenuRights::cmdProcess_Click);
    connect(cmdNew, &QPushButton::clicked, this, &frmMenuRights::cmdNew_Click);
    connect(cmdSave, &QPushButton::clicked, this, &frmMenuRights::cmdSave_Click);
    connect(btnCancel, &QPushButton::clicked, this,
            [this] { handle(QStringLiteral("btnCancel_Click"), [this] { Terminate(true, *this); }); });
    connect(grdAllForms, &QTableWidget::currentCellChanged, this,
            [this](int row, int column, int, int) { grdAllForms_EnterCell(row, column); });
    connect(grdAllForms, &QTableWidget::cellDoubleClicked, this, [this](int, int) { grdAllForms_DblClick(); });

    Form_Load();
}

bool frmMenuRights::handle(const QString& procedure, const std::function<void()>& work, bool tell) {
    return Handle(FormName, procedure, tell ? OnFailure::Tell : OnFailure::LogOnly, work);
}

void frmMenuRights::Form_Load() {
    handle(QStringLiteral("Form_Load"), [&] {
        shpCopy->setVisible(false);
        if (!Get_UserRights(FormName, RightAccess)) {
            Messages::show(AccessDenied, Caption, Messages::Icon::Critical);
            return;
        }
        Record_Action(FormName, RightAccess, CurrentRefNo());
        Grid_AlignAllForm();
        ALL_AllForms();
        Clear_Fields();
        Set_Visible(false);
    });
}

void frmMenuRights::Grid_AlignAllForm() {
    handle(QStringLiteral("Grid_AlignAllForm"), [&] {
        const bool wasLoading = loading_;
        loading_ = true;  // emptying the grid moves the current cell
        grdAllForms->setRowCount(0);
        loading_ = wasLoading;
        grdAllForms->setHorizontalHeaderLabels({QString(), QStringLiteral("MenuCode"), QStringLiteral("MenuType"),
                                                QStringLiteral("Menu Name"), QStringLiteral("Menu Display Name"),
                                                QStringLiteral("Visible"), QStringLiteral("Enabled")});
        if (QTableWidgetItem* heading = grdAllForms->horizontalHeaderItem(ColDisplay)) {
            QFont font = heading->font();
            font.setBold(true);
            font.setPointSizeF(10);
            heading->setFont(font);
        }
        const int widths[] = {500, 0, 0, 0, 4455, 1650, 1650};
        for (int c = 0; c < ColumnCount; ++c) {
            grdAllForms->setColumnHidden(c, widths[c] == 0);
            if (widths[c] > 0)
                grdAllForms->setColumnWidth(c, ui::twipsToPixels(widths[c], this));
        }
        grdAllForms->verticalHeader()->setMinimumSectionSize(ui::twipsToPixels(300, this));
    });
}

void frmMenuRights::ALL_AllForms() {
    handle(QStringLiteral("ALL_AllForms"), [&] {
        const bool wasLoading = loading_;
        loading_ = true;
        for (const MenuItem& item : orderedMenus()) {
            const int row = grdAllForms->rowCount();
            grdAllForms->insertRow(row);
            const QString cells[] = {QString(), QString::number(item.code),
                                     item.level.isNull() ? QString() : item.level.toString(), item.menuName,
                                     item.displayName, QString(), QString()};
            for (int c = 0; c < ColumnCount; ++c) {
                auto* cell = new QTableWidgetItem(cells[c]);
                if (c == ColMark || c == ColVisible || c == ColEnabled)
                    cell->setTextAlignment(Qt::AlignCenter);
                grdAllForms->setItem(row, c, cell);
            }
            styleLevel(*grdAllForms->item(row, ColDisplay), item.level);
        }
        loading_ = wasLoading;
    });
}

void frmMenuRights::setSwitch(int row, int column, bool on) {
    QTableWidgetItem* cell = grdAllForms->item(row, column);
    cell->setText(on ? QStringLiteral("1") : QStringLiteral("0"));
    cell->setBackground(on ? On : Off);
}

void frmMenuRights::ReStore_Rights(qint32 userCode, bool* hadRows) {
    handle(QStringLiteral("ReStore_Rights"), [&] {
        const QList<MenuSwitch> stored = storedMenuRights(userCode);
        if (hadRows)
            *hadRows = !stored.isEmpty();
        if (stored.isEmpty())
            return;
        loading_ = true;
        for (const MenuSwitch& line : stored)
            for (int row = 0; row < grdAllForms->rowCount(); ++row)
                if (grdAllForms->item(row, ColCode)->text().toInt() == line.menuCode) {
                    setSwitch(row, ColVisible, line.visible);
                    setSwitch(row, ColEnabled, line.enabled);
                }
        loading_ = false;
    });
}

void frmMenuRights::Set_Visible(bool shown) {
    handle(QStringLiteral("Set_Visible"), [&] {
        shpCopy->setVisible(shown);
        txtUserIDCopy->clear();
        txtUserNameCopy->clear();
        chkCopy->setChecked(false);
    });
}

void frmMenuRights::Clear_Fields() {
    handle(QStringLiteral("Clear_Fields"), [&] {
        txtUserId->clear();
        txtUserName->clear();
        txtUserIDCopy->clear();
        txtUserNameCopy->clear();
        selectedUser_ = 0;
        copySource_ = 0;
        chkCopy->setChecked(false);
        chkCopyFromAnother->setChecked(false);
        shpCopy->setVisible(false);
    });
}

void frmMenuRights::rebuildForUser() {
    Grid_AlignAllForm();
    ALL_AllForms();
    ReStore_Rights(selectedUser_);
}

void frmMenuRights::searchUser() {
    const PickedRow picked = searchRows(this, QStringLiteral("Adm_user"), QStringLiteral("UserCode"),
                                        QStringLiteral("LoginName"), QStringLiteral("UserName"),
                                        txtUserId->text().trimmed(), txtUserName->text().trimmed(),
                                        QStringLiteral("UserCode <> ?"), {AdministratorCode});
    if (picked.code > 0) {
        txtUserId->setText(picked.firstText);
        txtUserName->setText(picked.secondText);
        selectedUser_ = picked.code;
    } else {
        txtUserId->clear();
        txtUserName->clear();
        selectedUser_ = 0;
    }
    rebuildForUser();
}

void frmMenuRights::searchCopySource() {
    const PickedRow picked = searchRows(this, QStringLiteral("USERRIGHTS"), QStringLiteral("UserCode"),
                                        QStringLiteral("LoginName"), QStringLiteral("UserName"),
                                        txtUserIDCopy->text().trimmed(), QString(), QStringLiteral("UserCode <> ?"),
                                        {AdministratorCode});
    copySource_ = picked.code;
    if (copySource_ == 0)
        return;
    if (GetData(QStringLiteral("USERRIGHTS"), QStringLiteral("UserCode"), copySource_, QString(), CopyLookup)) {
        const SearchResult& found = searchResult();
        txtUserIDCopy->setText(found.IdText.trimmed());
        txtUserNameCopy->setText(found.NameText.trimmed());
        copySource_ = found.Code;
        chkCopy->setChecked(false);
    } else {
        txtUserIDCopy->clear();
        txtUserNameCopy->clear();
        copySource_ = 0;
    }
}

void frmMenuRights::cmdClearUser_Click() {
    handle(QStringLiteral("cmdClearUser_Click"), [&] {
        txtUserId->clear();
        txtUserName->clear();
        selectedUser_ = 0;
        txtUserId->setFocus();
    });
}

void frmMenuRights::cmdClearCopy_Click() {
    handle(QStringLiteral("cmdClearCopy_Click"), [&] {
        txtUserIDCopy->clear();
        txtUserNameCopy->clear();
        copySource_ = 0;
        chkCopy->setChecked(false);
        txtUserIDCopy->setFocus();
    });
}

void frmMenuRights::chkCopyFromAnother_Click() {
    handle(QStringLiteral("chkCopyFromAnother_Click"), [&] {
        if (!Get_UserRights(FormName, RightSave)) {
            chkCopyFromAnother->setChecked(!chkCopyFromAnother->isChecked());
            Messages::show(AccessDenied, Caption, Messages::Icon::Critical);
            return;
        }
        Set_Visible(chkCopyFromAnother->isChecked());
    });
}

void frmMenuRights::chkCopy_Click() {
    handle(QStringLiteral("chkCopy_Click"), [&] {
        if (!Get_UserRights(FormName, RightSave)) {
            chkCopy->setChecked(!chkCopy->isChecked());
            Messages::show(AccessDenied, Caption, Messages::Icon::Critical);
            return;
        }
        if (!chkCopy->isChecked() || txtUserIDCopy->text().trimmed().isEmpty())
            return;
        bool hadRows = false;
        ReStore_Rights(copySource_, &hadRows);
        // Only a source with stored rights changed the grid.
        if (hadRows)
            Messages::show(QStringLiteral(" Copied Successfully "), Caption, Messages::Icon::Information);
    });
}

void frmMenuRights::grdAllForms_EnterCell(int row, int column) {
    handle(QStringLiteral("grdAllForms_EnterCell"), [&] {
        if (loading_ || row < 0 || (column != ColVisible && column != ColEnabled))
            return;
        QTableWidgetItem* cell = grdAllForms->item(row, column);
        if (!cell)
            return;
        setSwitch(row, column, cell->text().toInt() == 0);
    });
}

void frmMenuRights::grdAllForms_DblClick() {
    handle(QStringLiteral("grdAllForms_DblClick"), [&] {
        const int column = grdAllForms->currentColumn();
        if (grdAllForms->currentRow() != 0 || (column != ColVisible && column != ColEnabled))
            return;
        const bool on = grdAllForms->item(0, column)->text().toInt() != 1;
        for (int row = 0; row < grdAllForms->rowCount(); ++row)
            setSwitch(row, column, on);
    });
}

void frmMenuRights::cmdProcess_Click() {
    handle(QStringLiteral("cmdProcess_Click"), [&] {
        if (!Get_UserRights(FormName, RightProcess)) {
            Messages::show(AccessDenied, Caption, Messages::Icon::Critical);
            return;
        }
        Grid_AlignAllForm();
        ALL_AllForms();
        if (selectedUser_ > 0)
            ReStore_Rights(selectedUser_);
    });
}

void frmMenuRights::cmdNew_Click() {
    handle(QStringLiteral("cmdNew_Click"), [&] {
        Grid_AlignAllForm();
        ALL_AllForms();
        Clear_Fields();
        txtUserId->setFocus();
    });
}

void frmMenuRights::cmdSave_Click() {
    handle(
        QStringLiteral("cmdSave_Click"),
        [&] {
            if (!Get_UserRights(FormName, RightSave)) {
                Messages::show(AccessDenied, Caption, Messages::Icon::Critical);
                return;
            }
            if (txtUserId->text().isEmpty() || selectedUser_ <= 0) {
                Messages::show(QStringLiteral("*Select the User"), Caption, Messages::Icon::Information);
                txtUserId->setFocus();
                return;
            }
            QList<MenuSwitch> lines;
            for (int row = 0; row < grdAllForms->rowCount(); ++row)
                lines.append({grdAllForms->item(row, ColCode)->text().toInt(),
                              grdAllForms->item(row, ColVisible)->text().toInt() == 1,
                              grdAllForms->item(row, ColEnabled)->text().toInt() == 1});
            if (!saveMenuRights(selectedUser_, lines)) {
                Messages::show(QStringLiteral("Save Process Ignored"), Caption, Messages::Icon::Information);
                return;
            }
            Messages::show(QStringLiteral("Save Successfully"), Caption, Messages::Icon::Information);
            Record_Action(FormName, RightSave, CurrentRefNo());
            cmdNew_Click();
        },
        true);
}

void frmMenuRights::openMenuMaster() {
    handle(QStringLiteral("Form_KeyDown"), [&] {
        if (!Get_UserRights(frmMenuMaster::FormName, RightAccess)) {
            Messages::show(AccessDenied, Caption, Messages::Icon::Critical);
            return;
        }
        frmMenuMaster master(this);
        ui::Modal::exec(master);
    });
}

bool frmMenuRights::userBoxKey(QLineEdit* box, QKeyEvent* event) {
    return admin::userBoxKey(*box, *event, [&] {
        handle(box->objectName() + QStringLiteral("_KeyPress"), [&] { searchUser(); });
    });
}

bool frmMenuRights::previewKey(QKeyEvent* event) {
    const int key = event->key();
    const auto mods = event->modifiers() & ~Qt::KeypadModifier;
    if (mods == Qt::ControlModifier && key == Qt::Key_Insert) {
        openMenuMaster();
        return true;
    }
    if (mods != Qt::NoModifier && mods != Qt::ShiftModifier)
        return ui::Form::previewKey(event);
    if (closingKey(*this, FormName, key))
        return true;
    QWidget* focus = focusWidget();
    if (key == Qt::Key_F2) {
        if (focus == txtUserId)
            handle(QStringLiteral("txtUserId_KeyDown"), [&] { searchUser(); });
        else if (focus == txtUserIDCopy)
            handle(QStringLiteral("txtUserIDCopy_KeyDown"), [&] { searchCopySource(); });
        return true;
    }
    if ((focus == txtUserId || focus == txtUserName) && userBoxKey(static_cast<QLineEdit*>(focus), event))
        return true;
    return ui::Form::previewKey(event);
}

}  // namespace tervian::admin
