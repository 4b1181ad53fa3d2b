/*
 * Lets an administrator set, per user, which menus are visible and enabled, on a grid with one row
 * per menu. Each switch lives in its cell as the text "1" or "0", and the colour only mirrors it;
 * saving reads the text back. Choosing a user empties the grid, lists the menus again and lays
 * that user's stored switches over them, in that order. RightsGridForm holds the chosen user, the
 * copy source and the common buttons. Entering a switch cell turns it, so code that fills or
 * empties the grid sets loading_ to keep its own cell changes from counting as the user's.
 */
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

#include <QApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

namespace tervian::admin {

using namespace tervian::runtime;
using ui::Messages;

const QString frmMenuRights::FormName = QStringLiteral("frmMenuRights");

namespace {

const QString Caption = QStringLiteral("Menu Rights");

// The header labels, the widths and the cells in ALL_AllForms follow this order by position, so
// they have to change together.
enum Column { ColMark, ColCode, ColLevel, ColName, ColDisplay, ColVisible, ColEnabled, ColumnCount };

const QColor On(192, 255, 192);
const QColor Off(255, 128, 0);

const LookupColumns CopyLookup{QStringLiteral("UserCode"), QStringLiteral("UserName"), QStringLiteral("LoginName")};

// The display name's look for an item's level.
void styleLevel(QTableWidgetItem& item, const QVariant& level) {
    QFont font = item.font();
    // A missing level becomes -1 and leaves the item unstyled, as does any level above 3. Level 3
    // changes only the slant and the background and keeps the default size.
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

RightsGridConfig menuRights() {
    RightsGridConfig c;
    c.windowName = frmMenuRights::FormName;
    c.caption = Caption;
    c.copyFromCaption = QStringLiteral("Copy from User");
    c.copyFromTip = QStringLiteral("Select this option Same Data Transfer to Another new user");
    c.tips = {.cmdNew = QStringLiteral("Click here to Add New"),
              .cmdDelete = QStringLiteral("Click here to Delete Information"),
              .cmdSave = QStringLiteral("Click here to Save/Update Information"),
              .btnCancel = QStringLiteral("Click here to Close the Form")};
    c.noUserText = QStringLiteral("*Select the User");
    c.sizeTwips = {9465, 7500};
    c.noMaximizeButton = true;
    c.rightsBeforeChecks = true;
    c.copyNeedsSaveRight = true;
    c.clearsCopyWithUser = true;
    c.refNoIsLastCode = true;
    return c;
}

}  // namespace

// The user boxes and buttons placed here already exist, as the base class is constructed first;
// this class adds the grid and arranges them. Form_Load comes last because it needs the grid.
frmMenuRights::frmMenuRights(QWidget* parent) : RightsGridForm(menuRights(), parent) {
    auto* user = ui::groupBox(this, QStringLiteral("fraUser"), QString());
    ui::FieldRows rows(*user, 1);
    rows.add(QStringLiteral("User"), ui::sideBySide({txtUserId, txtUserName, cmdSearchUserID, cmdClearUser, cmdProcess,
                                                     chkCopyFromAnother}));

    grdAllForms = new QTableWidget(0, ColumnCount, this);
    grdAllForms->setObjectName(QStringLiteral("grdAllForms"));
    grdAllForms->setToolTip(QStringLiteral("Form Rights"));
    grdAllForms->verticalHeader()->hide();
    grdAllForms->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdAllForms->setSelectionMode(QAbstractItemView::SingleSelection);
    finish(user, {grdAllForms});

    connect(cmdProcess, &QPushButton::clicked, this, &frmMenuRights::cmdProcess_Click);
    // This signal comes with every change of the current cell, by keyboard as well as by mouse, so
    // moving into a switch with the arrow keys turns it too. Clicking the cell that is already
    // current does not send it.
    connect(grdAllForms, &QTableWidget::currentCellChanged, this,
            [this](int row, int column, int, int) { grdAllForms_EnterCell(row, column); });
    connect(grdAllForms, &QTableWidget::cellDoubleClicked, this, [this](int, int) { grdAllForms_DblClick(); });

    Form_Load();
}

void frmMenuRights::Form_Load() {
    handle(QStringLiteral("Form_Load"), [&] {
        shpCopy->setVisible(false);
        // Without the access right the grid stays without rows and no access is recorded.
        if (!allowed(RightAccess))
            return;
        Record_Action(FormName, RightAccess, refNo());
        Grid_AlignAllForm();
        ALL_AllForms();
        Clear_Fields();
        Set_Visible(false);
    });
}

void frmMenuRights::Grid_AlignAllForm() {
    handle(QStringLiteral("Grid_AlignAllForm"), [&] {
        // The former value is put back afterwards instead of false, so a caller that is itself
        // loading stays protected.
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
            // Width 0 hides the column: the code, level and menu name are kept for the program and
            // not shown. Hiding is set both ways, so the method can run again on the same grid.
            grdAllForms->setColumnHidden(c, widths[c] == 0);
            if (widths[c] > 0)
                grdAllForms->setColumnWidth(c, ui::twipsToPixels(widths[c], this));
        }
        grdAllForms->verticalHeader()->setMinimumSectionSize(ui::twipsToPixels(300, this));
    });
}

// Appends one row per menu in outline order and does not empty the grid, so Grid_AlignAllForm has
// to run first or each menu would be listed twice.
void frmMenuRights::ALL_AllForms() {
    handle(QStringLiteral("ALL_AllForms"), [&] {
        const bool wasLoading = loading_;
        loading_ = true;
        for (const MenuItem& item : orderedMenus()) {
            const int row = grdAllForms->rowCount();
            grdAllForms->insertRow(row);
            // The two switch cells start empty, not "0". They carry no colour until they are
            // restored or turned, and count as off when saved.
            const QString cells[] = {QString(), QString::number(item.code),
                                     item.level.isNull() ? QString() : item.level.toString(), item.menuName,
                                     item.displayName, QString(), QString()};
            for (int c = 0; c < ColumnCount; ++c) {
                auto* cell = new QTableWidgetItem(cells[c]);
                if (c == ColMark || c == ColVisible || c == ColEnabled)
                    cell->setTextAlignment(Qt::AlignCenter);
                // Each column gets an item, even if its text is empty; setSwitch and saveGrid use
                // the items without testing for null.
                grdAllForms->setItem(row, c, cell);
            }
            styleLevel(*grdAllForms->item(row, ColDisplay), item.level);
        }
        loading_ = wasLoading;
    });
}

// Text and colour are always set together here, so the colour cannot disagree with what will be
// saved.
void frmMenuRights::setSwitch(int row, int column, bool on) {
    QTableWidgetItem* cell = grdAllForms->item(row, column);
    cell->setText(on ? QStringLiteral("1") : QStringLiteral("0"));
    cell->setBackground(on ? On : Off);
}

// Lays a user's stored switches over the rows with the same menu code. Rows without a stored line
// keep what they show, and stored lines whose menu is not listed are passed over. The result is
// false when the user has nothing stored, in which case the grid is left untouched, or when the
// work does not reach its end.
bool frmMenuRights::ReStore_Rights(qint32 userCode) {
    bool restored = false;
    handle(QStringLiteral("ReStore_Rights"), [&] {
        const QList<MenuSwitch> stored = storedMenuRights(userCode);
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
        restored = true;
    });
    return restored;
}

// Only the switches come from the copy source. selectedUser_ stays as it is, so a later save
// stores them for the selected user and leaves the source's own rights alone.
bool frmMenuRights::restoreCopy() { return ReStore_Rights(copySource_); }

// Sends every listed menu, not just the changed ones. An empty switch cell converts to 0 and is
// therefore saved as off.
bool frmMenuRights::saveGrid() {
    QList<MenuSwitch> lines;
    for (int row = 0; row < grdAllForms->rowCount(); ++row)
        lines.append({grdAllForms->item(row, ColCode)->text().toInt(),
                      grdAllForms->item(row, ColVisible)->text().toInt() == 1,
                      grdAllForms->item(row, ColEnabled)->text().toInt() == 1});
    return saveMenuRights(selectedUser_, lines);
}

// The rows are built afresh before restoring, because ReStore_Rights only touches menus with a
// stored line; otherwise the previous user's switches would remain on the others.
void frmMenuRights::rebuildForUser() {
    Grid_AlignAllForm();
    ALL_AllForms();
    ReStore_Rights(selectedUser_);
}

void frmMenuRights::searchUser() {
    // The condition keeps the administrator out of the list, so that account's menu rights cannot
    // be picked for editing here.
    const PickedRow picked = searchRows(this, QStringLiteral("Adm_user"), QStringLiteral("UserCode"),
                                        QStringLiteral("LoginName"), QStringLiteral("UserName"),
                                        txtUserId->text().trimmed(), txtUserName->text().trimmed(),
                                        QStringLiteral("UserCode <> ?"), {AdministratorCode});
    if (picked.code > 0) {
        txtUserId->setText(picked.firstText);
        txtUserName->setText(picked.secondText);
        selectedUser_ = picked.code;
    } else {
        // A search that ends without a choice also drops the user chosen before, so the boxes and
        // selectedUser_ never name different users.
        txtUserId->clear();
        txtUserName->clear();
        selectedUser_ = 0;
    }
    // Runs in both cases: the grid must not go on showing the switches of the user who was
    // selected before.
    rebuildForUser();
}

void frmMenuRights::searchCopySource() {
    const PickedRow picked = searchRows(this, QStringLiteral("USERRIGHTS"), QStringLiteral("UserCode"),
                                        QStringLiteral("LoginName"), QStringLiteral("UserName"),
                                        txtUserIDCopy->text().trimmed(), QString(), QStringLiteral("UserCode <> ?"),
                                        {AdministratorCode});
    // A code of 0 means that no copy source is chosen.
    copySource_ = picked.code;
    if (copySource_ == 0)
        return;
    // The picked code is looked up once more, and the boxes and copySource_ are filled from that
    // record. If it is not found, all three are cleared together.
    if (GetData(QStringLiteral("USERRIGHTS"), QStringLiteral("UserCode"), copySource_, QString(), CopyLookup)) {
        const SearchResult& found = searchResult();
        txtUserIDCopy->setText(found.IdText.trimmed());
        txtUserNameCopy->setText(found.NameText.trimmed());
        copySource_ = found.Code;
        // A new source starts unticked, so its rights are not taken as already copied.
        chkCopy->setChecked(false);
    } else {
        txtUserIDCopy->clear();
        txtUserNameCopy->clear();
        copySource_ = 0;
    }
}

void frmMenuRights::grdAllForms_EnterCell(int row, int column) {
    handle(QStringLiteral("grdAllForms_EnterCell"), [&] {
        // Ignores changes made while the grid is being filled, an emptied grid (row -1) and the
        // columns that are no switches.
        if (loading_ || row < 0 || (column != ColVisible && column != ColEnabled))
            return;
        QTableWidgetItem* cell = grdAllForms->item(row, column);
        if (!cell)
            return;
        const bool wasOn = cell->text().toInt() != 0;
        // What the cell held is noted with a running timer before it is turned.
        // grdAllForms_DblClick needs it, as the first click of a double-click has already been
        // through here.
        turned_ = {row, column, wasOn, {}};
        turned_.at.start();
        setSwitch(row, column, !wasOn);
    });
}

// A double-click on a switch in the first row sets the whole column to the opposite of what that
// cell showed; in other rows it does nothing.
void frmMenuRights::grdAllForms_DblClick() {
    handle(QStringLiteral("grdAllForms_DblClick"), [&] {
        const int column = grdAllForms->currentColumn();
        if (grdAllForms->currentRow() != 0 || (column != ColVisible && column != ColEnabled))
            return;
        // The column follows what row 0 showed before the double-click: when its first
        // click entered the cell and turned it, what the cell held before that.
        bool wasOne = grdAllForms->item(0, column)->text().toInt() == 1;
        // Example: the cell shows "0" and the first click turns it to "1", noting wasOn as false.
        // The double-click then takes false, not the "1" now shown, and turns the column on. If
        // the cell was already current, nothing was noted and its text decides.
        if (turned_.row == 0 && turned_.column == column && turned_.at.isValid()
            && turned_.at.elapsed() <= QApplication::doubleClickInterval())
            wasOne = turned_.wasOn;
        // The note is used once. Kept, it could make a second quick double-click repeat the first
        // result instead of reversing it.
        turned_ = {};
        const bool on = !wasOne;
        for (int row = 0; row < grdAllForms->rowCount(); ++row)
            setSwitch(row, column, on);
    });
}

void frmMenuRights::cmdProcess_Click() {
    handle(QStringLiteral("cmdProcess_Click"), [&] {
        if (!allowed(RightProcess))
            return;
        // Rebuilding throws away switches turned but not yet saved; the user's stored ones are
        // then read again. With no user selected the switches stay empty.
        Grid_AlignAllForm();
        ALL_AllForms();
        if (selectedUser_ > 0)
            ReStore_Rights(selectedUser_);
    });
}

void frmMenuRights::cmdNew_Click() {
    handle(QStringLiteral("cmdNew_Click"), [&] {
        // The fresh rows clear the old user's switches, and the fields are emptied after that, so
        // the next user starts from a blank grid.
        Grid_AlignAllForm();
        ALL_AllForms();
        Clear_Fields();
        txtUserId->setFocus();
    });
}

// Access is tested under the other window's own name, so the right to this window is not enough to
// open it. The grid is not rebuilt on return; menus added there appear after Process or the next
// choice of a user.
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

bool frmMenuRights::ownKey(QKeyEvent* event) {
    // Ctrl+Insert alone opens the menu master. The keypad flag is masked out so that Insert on the
    // numeric keypad works too, while a further modifier such as Shift makes the key fall through
    // as not handled.
    if ((event->modifiers() & ~Qt::KeypadModifier) != Qt::ControlModifier || event->key() != Qt::Key_Insert)
        return false;
    openMenuMaster();
    return true;
}

}  // namespace tervian::admin
