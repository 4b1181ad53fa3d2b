#include "shared/admin/frmUser.h"

#include "kit/forms/ColumnLimit.h"
#include "platform/db/DbError.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Messages.h"
#include "runtime/Errors.h"
#include "runtime/FormHelpers.h"
#include "runtime/LoginContext.h"
#include "runtime/Rights.h"
#include "shared/admin/UserRecords.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSqlQuery>
#include <QStatusBar>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <cmath>

namespace tervian::admin {

using namespace tervian::runtime;
using ui::Messages;

const QString frmUser::FormName = QStringLiteral("frmUser");

namespace {

// The user type of the least rights ("User"); 1 is "Admin".
constexpr int LeastUserType = 2;


const QString Caption = QStringLiteral("User Details");
constexpr int PageRows = 15;
const QString ViewCaptions = QStringLiteral("SL.~User Name~Login Name~Remarks");
const QString EmptyCaptions = QStringLiteral("Sno~Username~Loginname~Remarks");
const QString ViewWidths = QStringLiteral("600~3000~3200~2235");

QLineEdit* box(QWidget* parent, const char* name, int limit) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setMaxLength(limit);
    return edit;
}

QPushButton* button(QWidget* parent, const char* name, const char* caption) {
    return ui::commandButton(parent, QString::fromLatin1(name), QString::fromLatin1(caption));
}

QString textOf(const QVariant& value) { return value.isNull() ? QString() : value.toString(); }

}  // namespace

frmUser::frmUser(QWidget* parent, bool showModules) : ui::Form(parent), showModules_(showModules) {
    setObjectName(FormName);
    setWindowTitle(Caption);

    fraEntry = new QFrame(this);
    fraEntry->setObjectName(QStringLiteral("fraEntry"));
    txtSearch = box(fraEntry, "txtSearch", 15);
    lvwSearch = new QTreeWidget(fraEntry);
    lvwSearch->setObjectName(QStringLiteral("lvwSearch"));
    lvwSearch->setRootIsDecorated(false);
    lvwSearch->setHeaderLabels({QStringLiteral("Code"), QStringLiteral("Description")});
    txtcode = box(fraEntry, "txtcode", 5);
    txtcode->setReadOnly(true);
    txtName = box(fraEntry, "txtName", 50);
    txtLogin = box(fraEntry, "txtLogin", 15);
    txtPassword = box(fraEntry, "txtPassword", 15);
    txtPassword->setEchoMode(QLineEdit::Password);
    cboUser = new QComboBox(fraEntry);
    cboUser->setObjectName(QStringLiteral("cboUser"));
    cboUser->addItem(QStringLiteral("Admin"), 1);
    cboUser->addItem(QStringLiteral("User"), 2);
    txtRemarks = box(fraEntry, "txtRemarks", 15);
    lblModule = ui::fieldLabel(fraEntry, QStringLiteral("Module"), QStringLiteral("lblModule"));
    lstModule = new QListWidget(fraEntry);
    lstModule->setObjectName(QStringLiteral("lstModule"));
    lblModule->setVisible(showModules_);
    lstModule->setVisible(showModules_);

    auto* searchSide = new QVBoxLayout;
    searchSide->addWidget(ui::fieldLabel(fraEntry, QStringLiteral("Search By User Name")));
    searchSide->addWidget(txtSearch);
    searchSide->addWidget(lvwSearch, 1);
    auto* fields = new QWidget(fraEntry);
    ui::FieldRows rows(*fields, 1);
    rows.add(QStringLiteral("&User Code"), txtcode);
    rows.add(QStringLiteral("Full Name"), txtName);
    rows.add(QStringLiteral("Login Name"), txtLogin);
    rows.add(QStringLiteral("Password"), txtPassword);
    rows.add(QStringLiteral("User Type"), cboUser);
    rows.add(QStringLiteral("Remarks"), txtRemarks);
    rows.add(lblModule, lstModule);
    auto* entryLayout = new QHBoxLayout(fraEntry);
    entryLayout->addLayout(searchSide, 1);
    entryLayout->addWidget(fields, 2);

    fraView = new QFrame(this);
    fraView->setObjectName(QStringLiteral("fraView"));
    txtView = box(fraView, "txtView", 50);
    cmdShow = button(fraView, "cmdShow", "Show");
    flgView = new QTableWidget(fraView);
    flgView->setObjectName(QStringLiteral("flgView"));
    flgView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    flgView->verticalHeader()->hide();
    txtPageno = box(fraView, "txtPageno", 5);
    cmdGo = button(fraView, "cmdGo", "Go");
    cmdFirst = button(fraView, "cmdFirst", "First");
    cmdPrevious = button(fraView, "cmdPrevious", "Prev");
    cmdNext = button(fraView, "cmdNext", "Next");
    cmdLast = button(fraView, "cmdLast", "Last");
    lblRecords = ui::fieldLabel(fraView, QString(), QStringLiteral("lblRecords"));
    auto* viewLayout = new QVBoxLayout(fraView);
    auto* filter = new QHBoxLayout;
    filter->addWidget(ui::fieldLabel(fraView, QStringLiteral("Username Starts With ")));
    filter->addWidget(txtView, 1);
    filter->addWidget(cmdShow);
    viewLayout->addLayout(filter);
    viewLayout->addWidget(flgView, 1);
    auto* paging = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{txtPageno, cmdGo, cmdFirst, cmdPrevious, cmdNext, cmdLast})
        paging->addWidget(w);
    paging->addWidget(lblRecords, 1);
    viewLayout->addLayout(paging);

    btnNew = button(this, "btnNew", "&New");
    btnDelete = button(this, "btnDelete", "&Delete");
    btnSave = button(this, "btnSave", "&Save");
    btnSearch = button(this, "btnSearch", "Sea&rch");
    btnView = button(this, "btnView", "&View");
    btnPreview = button(this, "btnPreview", "&Preview");
    btnPreview->setVisible(false);
    btnPreview->setEnabled(false);
    btnExit = button(this, "btnExit", "&Close");
    StatusBar1 = ui::keyStatusBar(this, {Qt::Key_F3, Qt::Key_F4, Qt::Key_F7, Qt::Key_F10});

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(fraEntry, 1);
    layout->addWidget(fraView, 1);
    layout->addWidget(ui::commandRow(this, QStringLiteral("fraButtons"),
                                     {btnNew, btnDelete, btnSave, btnSearch, btnView, btnPreview, btnExit}));
    layout->addWidget(StatusBar1);
    resize(ui::twipsSize(11000, 7000, this));

    connect(btnNew, &QPushButton::clicked, this, &frmUser::btnNew_Click);
    connect(btnSave, &QPushButton::clicked, this, &frmUser::btnSave_Click);
    connect(btnDelete, &QPushButton::clicked, this, &frmUser::btnDelete_Click);
    connect(btnSearch, &QPushButton::clicked, this, &frmUser::btnSearch_Click);
    connect(btnView, &QPushButton::clicked, this, &frmUser::btnView_Click);
    connect(btnPreview, &QPushButton::clicked, this, &frmUser::btnPreview_Click);
    connect(btnExit, &QPushButton::clicked, this, [this] { close(); });
    connect(cmdShow, &QPushButton::clicked, this, &frmUser::cmdShow_Click);
    connect(cmdGo, &QPushButton::clicked, this, &frmUser::cmdGo_Click);
    connect(cmdFirst, &QPushButton::clicked, this, &frmUser::cmdFirst_Click);
    connect(cmdPrevious, &QPushButton::clicked, this, &frmUser::cmdPrevious_Click);
    connect(cmdNext, &QPushButton::clicked, this, &frmUser::cmdNext_Click);
    connect(cmdLast, &QPushButton::clicked, this, &frmUser::cmdLast_Click);
    connect(txtSearch, &QLineEdit::textChanged, this, [this](const QString& text) { fnLoad(text); });
    connect(lvwSearch, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) { lvwSearch_Click(item); });
    txtcode->installEventFilter(this);
    txtName->installEventFilter(this);
    for (const auto& [box, column] : {std::pair{txtName, "Username"}, std::pair{txtLogin, "Loginname"}, std::pair{txtRemarks, "Remarks"}})
        ui::limitToColumn(*box, QStringLiteral("Adm_user"), QString::fromLatin1(column));
    // The password is stored as its hash; the search, the view and its page find users.
    ui::markNotStored({txtPassword, txtSearch, txtView, txtPageno});

    Form_Load();
}

bool frmUser::handle(const QString& procedure, const std::function<void()>& work, bool tell) {
    return Handle(FormName, procedure, tell ? OnFailure::Tell : OnFailure::LogOnly, work);
}

void frmUser::Form_Load() {
    handle(QStringLiteral("Form_Load"), [&] {
        setEntryFace(true);
        mode_ = masters::DocumentMode::Add;
        fnLoad(QString());
        fnShowModule();
        // A new user starts with the least rights: "User", made "Admin" only by choice.
        cboUser->setCurrentIndex(cboUser->findData(LeastUserType));
        Record_Action(FormName, RightAccess);
    });
}

void frmUser::setEntryFace(bool entry) {
    fraEntry->setVisible(entry);
    fraView->setVisible(!entry);
}

void frmUser::fnCleartext() {
    handle(QStringLiteral("fnCleartext"), [&] {
        txtcode->clear();
        txtName->clear();
        txtLogin->clear();
        txtPassword->clear();
        txtRemarks->clear();
        cboUser->setCurrentIndex(cboUser->findData(LeastUserType));
        lstModule->clear();
    });
}

void frmUser::fnShowModule() {
    handle(QStringLiteral("fnShowModule"), [&] {
        lstModule->clear();
        for (const ModuleEntry& module : activeModules()) {
            auto* item = new QListWidgetItem(module.name, lstModule);
            item->setData(Qt::UserRole, module.code);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(Qt::Unchecked);
        }
    });
}

void frmUser::fnLoadUserModule(qint32 userCode) {
    handle(QStringLiteral("fnLoadUserModule"), [&] {
        fnShowModule();
        if (lstModule->count() == 0)
            return;
        const QList<int> granted = grantedModules(userCode);
        for (int i = 0; i < lstModule->count(); ++i) {
            QListWidgetItem* item = lstModule->item(i);
            if (granted.contains(item->data(Qt::UserRole).toInt()))
                item->setCheckState(Qt::Checked);
        }
    });
}

void frmUser::fnLoad(const QString& text) {
    handle(QStringLiteral("fnLoad"), [&] {
        fnShowModule();
        lvwSearch->clear();
        firstListedCode_.clear();
        for (const UserListRow& row : activeUsersNamed(text)) {
            auto* item = new QTreeWidgetItem(lvwSearch, {QString::number(row.first), row.second});
            if (firstListedCode_.isEmpty())
                firstListedCode_ = item->text(0);
        }
        lvwSearch->setEnabled(true);
    });
}

void frmUser::btnNew_Click() {
    handle(QStringLiteral("btnNew_Click"), [&] {
        setEntryFace(true);
        mode_ = masters::DocumentMode::Add;
        fnCleartext();
        fnShowModule();
        txtSearch->clear();  // refreshes the list when it held text
        txtName->setFocus();
        btnSave->setText(QStringLiteral("&Save"));
        btnDelete->setEnabled(false);
        btnPreview->setEnabled(false);
    });
}

void frmUser::showUser(const UserEntry& user) {
    txtcode->setText(QString::number(user.code));
    txtName->setText(user.name);
    txtLogin->setText(user.loginName);
    txtRemarks->setText(user.remarks);
    txtPassword->clear();
    fnLoadUserModule(user.code);
}

bool frmUser::fnDisplayDetails() {
    bool shown = false;
    handle(QStringLiteral("fnDisplayDetails"), [&] {
        const std::optional<UserEntry> user = loadUser(currentCode_);
        if (!user) {
            Messages::show(QStringLiteral("Record not found"), {}, Messages::Icon::Information);
            return;
        }
        showUser(*user);
        const int type = cboUser->findData(user->userType);
        if (type >= 0)
            cboUser->setCurrentIndex(type);
        mode_ = masters::DocumentMode::Change;
        btnSave->setText(QStringLiteral("&Update"));
        btnDelete->setEnabled(true);
        btnPreview->setEnabled(true);
        txtName->setFocus();
        shown = true;
    });
    return shown;
}

void frmUser::lvwSearch_Click(QTreeWidgetItem* item) {
    handle(QStringLiteral("lvwSearch_Click"), [&] {
        currentCode_ = item ? item->text(0).toInt() : 0;
        if (item)
            fnDisplayDetails();
    });
}

void frmUser::txtCode_KeyDown(int key) {
    handle(QStringLiteral("txtCode_KeyDown"), [&] {
        currentCode_ = txtcode->text().trimmed().toInt();
        const qint32 code = currentCode_;
        fnCleartext();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            currentCode_ = code;
            fnDisplayDetails();
        }
    });
}

void frmUser::txtCode_Validate() {
    handle(QStringLiteral("txtCode_Validate"), [&] {
        if (txtcode->text().trimmed().isEmpty())
            return;
        currentCode_ = txtcode->text().trimmed().toInt();
        fnCleartext();
        fnShowModule();
        const std::optional<UserEntry> user = loadUser(currentCode_);
        if (!user) {
            Messages::show(QStringLiteral("Record not found"), {}, Messages::Icon::Information);
            txtcode->setFocus();
            return;
        }
        showUser(*user);
        const int type = cboUser->findData(user->userType);
        cboUser->setCurrentIndex(type >= 0 ? type : cboUser->findData(2));
    });
}

void frmUser::tellRefusal(const db::SaveRefused& refusal) {
    QWidget* field = masters::SaveResult::from(refusal.outcome(), *this).field();
    if (!field)
        field = txtName;
    Messages::show(refusal.text(), {}, Messages::Icon::Information);
    field->setEnabled(true);
    field->setFocus();
}

bool frmUser::fnValidation() {
    bool valid = false;
    const bool ran = handle(QStringLiteral("fnValidation"), [&] {
        // The change goes to the user shown, which must still be there.
        if (mode_ == masters::DocumentMode::Change
            && (currentCode_ <= 0 || txtcode->text().trimmed().toInt() != currentCode_ || !loadUser(currentCode_))) {
            tellRefusal(db::SaveRefused(QStringLiteral("Invalid user code"), QStringLiteral("txtcode")));
            return;
        }
        // The save asks the same rules again under its lock.
        if (const std::optional<db::SaveRefused> refusal = userRefusal(entered(), mode_ == masters::DocumentMode::Add)) {
            tellRefusal(*refusal);
            return;
        }
        valid = true;
    });
    return ran && valid;
}

UserEntry frmUser::entered() const {
    UserEntry user;
    user.code = currentCode_;
    user.name = txtName->text();
    user.loginName = txtLogin->text();
    user.password = txtPassword->text();
    user.userType = qint16(cboUser->currentData().toInt());
    user.remarks = txtRemarks->text();
    if (showModules_) {
        for (int i = 0; i < lstModule->count(); ++i)
            if (lstModule->item(i)->checkState() == Qt::Checked)
                user.modules.append(lstModule->item(i)->data(Qt::UserRole).toInt());
    }
    return user;
}

void frmUser::afterSave() {
    btnNew_Click();
    fnLoad(QString());
}

void frmUser::btnSave_Click() {
    masters::runSave(*this, FormName, QStringLiteral("btnSave_Click"), [&] {
        // What stops the save is told where it is found; the result says only that it ran.
        if (!fnValidation())
            return masters::SaveResult::saved();
        for (QLineEdit* field : {txtName, txtLogin, txtPassword, txtRemarks})
            field->setText(field->text().trimmed());
        const bool inserting = mode_ == masters::DocumentMode::Add;
        const UserEntry user = entered();
        if (!inserting) {
            const QString refusal = administratorRefusal(user, false, showModules_);
            if (!refusal.isEmpty()) {
                Messages::show(refusal, {}, Messages::Icon::Information);
                return masters::SaveResult::saved();
            }
        }
        if (!Get_UserRights(FormName, inserting ? RightSave : RightUpdate)) {
            Messages::show(AccessDenied, windowTitle(), Messages::Icon::Critical);
            afterSave();
            return masters::SaveResult::saved();
        }
        try {
            if (inserting) {
                currentCode_ = insertUser(user);
                Messages::show(QStringLiteral("Data Saved Successfully"), {}, Messages::Icon::Information);
                Record_Action(FormName, RightSave, currentCode_);
            } else {
                if (!updateUser(user, showModules_)) {
                    Messages::show(QStringLiteral("Record not found"), {}, Messages::Icon::Information);
                    return masters::SaveResult::saved();
                }
                Messages::show(QStringLiteral("Data Updated Successfully"), {}, Messages::Icon::Information);
                Record_Action(FormName, RightUpdate, currentCode_);
            }
        } catch (const db::SaveRefused& refused) {
            // Another desk stored what the entry now breaks (its login name) since it was checked.
            tellRefusal(refused);
            return masters::SaveResult::saved();
        } catch (const db::DbError& error) {
            if (error.kind() != db::DbError::Kind::IntegrityViolation)
                throw;
            Messages::show(QStringLiteral("This record is referred in some other place"), {},
                           Messages::Icon::Information);
            return masters::SaveResult::saved();
        }
        afterSave();
        return masters::SaveResult::saved();
    });
}

void frmUser::btnDelete_Click() {
    handle(QStringLiteral("btnDelete_Click"), [&] {
        if (!Get_UserRights(FormName, RightDelete)) {
            Messages::show(AccessDenied, windowTitle(), Messages::Icon::Critical);
            return;
        }
        if (!fnValidation())
            return;
        UserEntry user;
        user.code = currentCode_;
        const QString refusal = administratorRefusal(user, true, showModules_);
        if (!refusal.isEmpty()) {
            Messages::show(refusal, {}, Messages::Icon::Information);
            return;
        }
        if (Messages::show(QStringLiteral("Are You Sure To Delete This User"), {}, Messages::Icon::Question,
                           Messages::Buttons::YesNo, Messages::Answer::No)
            == Messages::Answer::Yes) {
            if (deleteUser(currentCode_)) {
                Messages::show(QStringLiteral("Data Deleted Successfully"), {}, Messages::Icon::Information);
                Record_Action(FormName, RightDelete, currentCode_);
            } else {
                Messages::show(QStringLiteral("Record not found"), {}, Messages::Icon::Information);
            }
        } else {
            Messages::show(QStringLiteral("Deletion Ignored"), windowTitle(), Messages::Icon::Critical);
        }
        afterSave();
    }, true);
}

void frmUser::btnSearch_Click() {
    handle(QStringLiteral("btnSearch_Click"), [&] {
        setEntryFace(true);
        fnLoad(QString());
        txtSearch->blockSignals(true);
        txtSearch->clear();
        txtSearch->blockSignals(false);
        txtSearch->setFocus();
    });
}

void frmUser::btnPreview_Click() {
    handle(QStringLiteral("btnPreview_Click"), [&] {
        if (!Get_UserRights(FormName, RightPreview)) {
            Messages::show(AccessDenied, windowTitle(), Messages::Icon::Critical);
            return;
        }
        Record_Action(FormName, RightPreview, currentCode_);
    });
}

void frmUser::btnView_Click() {
    handle(QStringLiteral("btnView_Click"), [&] {
        setEntryFace(false);
        txtPageno->clear();
        txtView->clear();
        Set_GridHeader(ViewCaptions, ViewWidths, *flgView);
        cmdShow_Click();
    });
}

void frmUser::fnGridNoRecords() {
    handle(QStringLiteral("fnGridNoRecords"), [&] {
        Set_GridHeader(EmptyCaptions, ViewWidths, *flgView);
        flgView->setRowCount(1);
        auto* cell = new QTableWidgetItem(QStringLiteral("No Records to display"));
        QFont font = cell->font();
        font.setBold(true);
        font.setPointSize(20);
        cell->setFont(font);
        cell->setTextAlignment(Qt::AlignCenter);
        flgView->setItem(0, 0, cell);
        flgView->setSpan(0, 0, 1, flgView->columnCount());
        flgView->setRowHeight(0, flgView->viewport()->height());
    });
}

void frmUser::cmdShow_Click() {
    handle(QStringLiteral("cmdShow_Click"), [&] {
        txtView->setText(txtView->text().trimmed());
        db::Database& db = dbConn();
        const db::Condition match = db.dialect().startsWith(QStringLiteral("Username"), txtView->text());
        QSqlQuery rows = db.read(QStringLiteral("SELECT Username, Loginname, Remarks FROM Adm_user WHERE %1 "
                                                "ORDER BY Username, Usercode")
                                     .arg(match.sql),
                                 match.values);
        viewRows_.clear();
        while (rows.next())
            viewRows_.append({textOf(rows.value(0)), textOf(rows.value(1)), textOf(rows.value(2))});
        flgView->clearSpans();
        flgView->setRowCount(0);
        if (viewRows_.isEmpty()) {
            fnGridNoRecords();
            lblRecords->setText(QStringLiteral(" "));
            return;
        }
        Set_GridHeader(ViewCaptions, ViewWidths, *flgView);
        pageCount_ = int((viewRows_.size() + PageRows - 1) / PageRows);
        currentPage_ = 1;
        fnDisplayPagewise();
        setPageButtons(pageCount_ > 1, false);
    });
}

void frmUser::fnDisplayPagewise() {
    handle(QStringLiteral("fnDisplayPagewise"), [&] {
        const int first = (currentPage_ - 1) * PageRows;
        if (first < 0 || first >= viewRows_.size())
            return;
        flgView->setUpdatesEnabled(false);
        flgView->clearSpans();
        flgView->setRowCount(0);
        const int shown = int(std::min<qsizetype>(PageRows, viewRows_.size() - first));
        flgView->setRowCount(shown);
        for (int r = 0; r < shown; ++r) {
            const QVariantList& row = viewRows_[first + r];
            flgView->setItem(r, 0, new QTableWidgetItem(QString::number(r + 1)));
            for (int c = 0; c < 3; ++c) {
                auto* cell = new QTableWidgetItem(row[c].toString());
                cell->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
                flgView->setItem(r, c + 1, cell);
            }
        }
        flgView->setUpdatesEnabled(true);
        lblRecords->setText(QStringLiteral("%1 of %2 Records / %3 of %4 Pages")
                                .arg(first + shown)
                                .arg(viewRows_.size())
                                .arg(currentPage_)
                                .arg(pageCount_));
    });
}

void frmUser::setPageButtons(bool forward, bool back) {
    cmdNext->setEnabled(forward);
    cmdLast->setEnabled(forward);
    cmdFirst->setEnabled(back);
    cmdPrevious->setEnabled(back);
}

void frmUser::cmdFirst_Click() {
    handle(QStringLiteral("cmdFirst_Click"), [&] {
        currentPage_ = 1;
        fnDisplayPagewise();
        setPageButtons(true, false);
    });
}

void frmUser::cmdLast_Click() {
    handle(QStringLiteral("cmdLast_Click"), [&] {
        currentPage_ = pageCount_;
        fnDisplayPagewise();
        setPageButtons(false, true);
    });
}

void frmUser::cmdNext_Click() {
    handle(QStringLiteral("CmdNext_Click"), [&] {
        if (currentPage_ >= pageCount_)
            return;
        ++currentPage_;
        fnDisplayPagewise();
        if (currentPage_ == pageCount_)
            setPageButtons(false, true);
    });
}

void frmUser::cmdPrevious_Click() {
    handle(QStringLiteral("cmdPrevious_Click"), [&] {
        if (currentPage_ <= 1)
            return;
        --currentPage_;
        fnDisplayPagewise();
        if (currentPage_ == 1)
            setPageButtons(true, false);
    });
}

void frmUser::cmdGo_Click() {
    handle(QStringLiteral("cmdGo_Click"), [&] {
        bool ok = false;
        const double asked = txtPageno->text().trimmed().toDouble(&ok);
        const int page = ok ? int(std::lround(asked)) : 0;
        if (page < 1)
            return;  // nothing asked (and no page below the first)
        if (page > pageCount_) {
            Messages::show(QStringLiteral("Maximum page is %1").arg(pageCount_), {}, Messages::Icon::Information);
            return;
        }
        currentPage_ = page;
        fnDisplayPagewise();
    });
}

bool frmUser::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut) {
        if (watched == txtcode)
            txtCode_Validate();
        else if (watched == txtName)
            txtName->setText(txtName->text().toUpper());
    }
    return ui::Form::eventFilter(watched, event);
}

bool frmUser::previewKey(QKeyEvent* event) {
    const int key = event->key();
    QWidget* focus = focusWidget();
    if (event->text() == QLatin1String("'")) {
        // A typed apostrophe becomes a backquote.
        if (auto* edit = qobject_cast<QLineEdit*>(focus); edit && !edit->isReadOnly())
            edit->insert(QStringLiteral("`"));
        return true;
    }
    // The code box is read-only: a key pressed there reads the code it shows (Enter shows
    // that user); the form's function keys and Tab keep their meaning.
    const bool functionKey = (key >= Qt::Key_F1 && key <= Qt::Key_F35) || key == Qt::Key_Escape;
    if (focus == txtcode && !functionKey && key != Qt::Key_Tab && key != Qt::Key_Backtab
        && !(event->modifiers() & Qt::ControlModifier)) {
        txtCode_KeyDown(key);
        return true;
    }
    if (focus == lvwSearch && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
        handle(QStringLiteral("lvwSearch_KeyDown"), [&] {
            currentCode_ = lvwSearch->currentItem() ? lvwSearch->currentItem()->text(0).toInt() : 0;
            if (lvwSearch->currentItem() && fnDisplayDetails() && currentCode_ > 0)
                txtcode->setFocus();
        });
        return true;
    }
    if (focus == lvwSearch && key == Qt::Key_Up) {
        QTreeWidgetItem* current = lvwSearch->currentItem();
        if (!current || current->text(0) == firstListedCode_) {
            txtSearch->setEnabled(true);
            txtSearch->setFocus();
            return true;
        }
    }
    if (focus == txtSearch && key == Qt::Key_Down) {
        moveToNextField();
        return true;
    }
    if (key == Qt::Key_F11 && event->modifiers() == Qt::NoModifier) {
        btnPreview_Click();
        return true;
    }
    return ui::Form::previewKey(event);
}

}  // namespace tervian::admin
