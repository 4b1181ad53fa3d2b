/*
 * Runs a master table's whole window from a MasterConfig: a search list, the entry of one row, a
 * paged grid, save, delete and a list report. build() makes the widgets once, and the first show
 * loads the list. From then on mode_ says whether a save adds or changes, and currentCode_ names
 * the row that a change or delete acts on. Derived masters join in through hooks such as
 * buildOwnFields, ownChecks, ownValues and saveOwnRows. Database work passes through handle() or
 * runSave(), and a finished save or delete ends in btnNew_Click and a fresh list.
 */
#include "shared/masters/MasterForm.h"

#include "kit/forms/ColumnLimit.h"
#include "kit/forms/LookupField.h"

#include "runtime/Conversions.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Messages.h"
#include "platform/ui/TextNumbers.h"
#include "runtime/Errors.h"
#include "runtime/FormHelpers.h"
#include "runtime/LoginContext.h"
#include "runtime/Numbering.h"
#include "runtime/ReportLogon.h"
#include "runtime/Rights.h"
#include "shared/masters/EntryFields.h"
#include "shared/masters/reports/MasterListReports.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDate>
#include <QFontMetrics>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QStatusBar>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <cmath>

namespace tervian::masters {

using namespace tervian::runtime;
using ui::Messages;

namespace {

QLabel* heading(QWidget* parent, const QString& text) {
    auto* label = new QLabel(text, parent);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    return label;
}

}  // namespace

// The widgets are left to build(), because a virtual call made in this constructor would not reach
// a derived master's own version. The body reads config_, as the parameter has been moved from.
MasterForm::MasterForm(MasterConfig config, QWidget* parent) : ui::Form(parent), config_(std::move(config)) {
    setObjectName(config_.windowName);
    setWindowTitle(config_.caption);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
}

MasterForm::~MasterForm() = default;

QString MasterForm::messageTitle() const { return loginContext().MsgTitle; }

// The label names the step in the failure report, and tell chooses between telling the user and
// logging alone. A failure ends the work where it arose, so callers set a flag as the last step of
// the work when they need to know that it finished.
bool MasterForm::handle(const QString& label, bool tell, const std::function<void()>& work) {
    return Handle(config_.windowName, label, tell ? OnFailure::Tell : OnFailure::LogOnly, work);
}

void MasterForm::build() {
    // A second call would build another set of widgets and connect the signals twice.
    if (built_)
        return;
    built_ = true;
    const MasterConfig& c = config_;

    // Entry face: the search side and the fields of one row.
    fraEntry = new QFrame(this);
    fraEntry->setObjectName(QStringLiteral("fraEntry"));
    txtSearch = entryBox(fraEntry, QStringLiteral("txtSearch"), 15, c.searchTip);
    lvwSearch = new QTreeWidget(fraEntry);
    lvwSearch->setObjectName(c.searchListName);
    lvwSearch->setHeaderLabels(c.searchHeaders);
    lvwSearch->setRootIsDecorated(false);
    // A width of 0 hides the code column, a positive one is given in twips and converted, and a
    // negative one leaves the default width. A hidden column still holds the code, which the
    // handlers read from column 0.
    if (c.searchCodeWidth == 0)
        lvwSearch->setColumnHidden(0, true);
    else if (c.searchCodeWidth > 0)
        lvwSearch->setColumnWidth(0, ui::twipsToPixels(c.searchCodeWidth, lvwSearch));
    lvwSearch->setUniformRowHeights(true);  // one line a row: no row is measured on its own
    if (c.searchNoRecordsRow) {
        // Wide enough for its "No Records to display" row, whatever the fields beside it take.
        QFont bold = lvwSearch->font();
        bold.setBold(true);
        const int code = lvwSearch->isColumnHidden(0) ? 0 : lvwSearch->columnWidth(0);
        // The sum is the bold text, the visible code column, the frame on both sides and some room
        // to spare.
        lvwSearch->setMinimumWidth(QFontMetrics(bold).horizontalAdvance(QStringLiteral("No Records to display")) + code
                                   + 2 * lvwSearch->frameWidth() + 24);
    }
    lvwSearch->setToolTip(c.listTip);
    auto* search = new QVBoxLayout;
    search->addWidget(new QLabel(c.searchLabel, fraEntry));
    search->addWidget(txtSearch);
    search->addWidget(heading(fraEntry, c.listTitle));
    search->addWidget(lvwSearch);

    txtcode = entryBox(fraEntry, c.codeBox, 5, c.codeTip);
    // The code is shown here and not typed; a new row gets its code from nextCode() during the
    // save.
    txtcode->setReadOnly(true);
    txtname = entryBox(fraEntry, c.nameBox, c.nameLimit, c.nameTip);
    auto* fieldBox = new QWidget(fraEntry);
    ui::FieldRows fields(*fieldBox, 1);
    fields.grid().setContentsMargins(0, 0, 0, 0);
    fields.add(c.codeLabel, txtcode);
    fields.add(c.nameLabel, txtname);
    // A master's own fields go between the name and the Default and Active boxes, which also
    // settles their place on the screen.
    buildOwnFields(fields);
    // The two flag boxes exist when the configuration names their columns. Elsewhere a null
    // pointer means that the master has no such flag, so they must be tested before use.
    if (!c.defaultColumn.isEmpty()) {
        chkDefault = new QCheckBox(QStringLiteral("Default"), fraEntry);
        chkDefault->setObjectName(QStringLiteral("chkDefault"));
        chkDefault->setToolTip(c.tips.chkDefault);
        fields.addUnlabelled(chkDefault);
    }
    if (!c.activeColumn.isEmpty()) {
        chkActive = new QCheckBox(QStringLiteral("Active"), fraEntry);
        chkActive->setObjectName(QStringLiteral("chkActive"));
        chkActive->setToolTip(c.tips.chkActive);
        chkActive->setChecked(true);
        fields.addUnlabelled(chkActive);
    }
    auto* entryFields = new QVBoxLayout;
    entryFields->addWidget(heading(fraEntry, c.entryHeading));
    entryFields->addWidget(fieldBox);
    entryFields->addStretch();
    auto* entry = new QHBoxLayout(fraEntry);
    entry->addLayout(search, 1);
    entry->addLayout(entryFields, 2);

    // View face: the paged grid.
    fraView = new QFrame(this);
    fraView->setObjectName(QStringLiteral("fraView"));
    flgView = new QTableWidget(fraView);
    flgView->setObjectName(QStringLiteral("flgView"));
    flgView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    flgView->verticalHeader()->hide();
    txtView = entryBox(fraView, c.viewBox, 0, c.tips.viewBox);
    cmdShow = ui::commandButton(fraView, QStringLiteral("cmdShow"), QStringLiteral("Show"), c.tips.cmdShow);
    txtPageno = entryBox(fraView, c.pageBox, 0, c.tips.pageBox);
    cmdGo = ui::commandButton(fraView, QStringLiteral("cmdGo"), QStringLiteral("Go"), c.tips.cmdGo);
    cmdFirst = ui::commandButton(fraView, QStringLiteral("cmdFirst"), QStringLiteral("First"), c.tips.cmdFirst);
    cmdPrevious = ui::commandButton(fraView, QStringLiteral("cmdPrevious"), QStringLiteral("Prev"), c.tips.cmdPrevious);
    cmdNext = ui::commandButton(fraView, QStringLiteral("cmdNext"), QStringLiteral("Next"), c.tips.cmdNext);
    cmdLast = ui::commandButton(fraView, QStringLiteral("cmdLast"), QStringLiteral("Last"), c.tips.cmdLast);
    lblRecords = new QLabel(fraView);
    lblRecords->setObjectName(QStringLiteral("lblRecords"));
    auto* filter = new QHBoxLayout;
    filter->addWidget(new QLabel(c.viewLabel, fraView));
    filter->addWidget(txtView);
    filter->addWidget(cmdShow);
    filter->addWidget(new QLabel(c.pageLabel, fraView));
    filter->addWidget(txtPageno);
    filter->addWidget(cmdGo);
    auto* paging = new QHBoxLayout;
    for (QPushButton* button : {cmdFirst, cmdPrevious, cmdNext, cmdLast})
        paging->addWidget(button);
    paging->addStretch();
    paging->addWidget(lblRecords);
    auto* view = new QVBoxLayout(fraView);
    view->addWidget(heading(fraView, c.viewHeading));
    view->addWidget(flgView);
    view->addLayout(filter);
    view->addLayout(paging);

    // The command buttons of both faces.
    btnNew = ui::commandButton(this, QStringLiteral("btnNew"), QStringLiteral("&New"), c.tips.btnNew);
    btnDelete = ui::commandButton(this, QStringLiteral("btnDelete"), QStringLiteral("&Delete"), c.tips.btnDelete);
    btnSave = ui::commandButton(this, QStringLiteral("btnSave"), QStringLiteral("&Save"), c.tips.btnSave);
    btnSearch = ui::commandButton(this, QStringLiteral("btnSearch"), QStringLiteral("Sea&rch"), c.tips.btnSearch);
    btnView = ui::commandButton(this, QStringLiteral("btnView"), QStringLiteral("&View"), c.tips.btnView);
    btnPreview = ui::commandButton(this, QStringLiteral("btnPreview"), QStringLiteral("&Preview"), c.tips.btnPreview);
    btnExit = ui::commandButton(this, QStringLiteral("btnExit"), QStringLiteral("&Close"), c.tips.btnExit);
    QList<QPushButton*> commands = ownButtons();
    commands << btnNew << btnDelete << btnSave << btnSearch << btnView << btnPreview << btnExit;
    QFrame* buttons = ui::commandRow(this, QStringLiteral("fraButton"), commands);
    // A master without a list report does not offer F11 on its status bar.
    StatusBar1 = c.previewRecordsOnly ? ui::keyStatusBar(this, {Qt::Key_F3, Qt::Key_F4, Qt::Key_F7, Qt::Key_F10})
                                      : ui::keyStatusBar(this, {Qt::Key_F3, Qt::Key_F4, Qt::Key_F7, Qt::Key_F10,
                                                                Qt::Key_F11});
    if (c.statusClock)
        ui::addClockPanel(*StatusBar1);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(fraEntry);
    layout->addWidget(fraView);
    layout->addWidget(buttons);
    layout->addWidget(StatusBar1);

    connect(btnNew, &QPushButton::clicked, this, &MasterForm::btnNew_Click);
    connect(btnSave, &QPushButton::clicked, this, &MasterForm::btnSave_Click);
    connect(btnDelete, &QPushButton::clicked, this, &MasterForm::btnDelete_Click);
    connect(btnSearch, &QPushButton::clicked, this, &MasterForm::btnSearch_Click);
    connect(btnView, &QPushButton::clicked, this, &MasterForm::btnView_Click);
    connect(btnPreview, &QPushButton::clicked, this, &MasterForm::btnPreview_Click);
    connect(btnExit, &QPushButton::clicked, this, &MasterForm::btnExit_Click);
    connect(cmdShow, &QPushButton::clicked, this, &MasterForm::cmdShow_Click);
    connect(cmdGo, &QPushButton::clicked, this, &MasterForm::cmdGo_Click);
    connect(cmdFirst, &QPushButton::clicked, this, &MasterForm::cmdFirst_Click);
    connect(cmdPrevious, &QPushButton::clicked, this, &MasterForm::cmdPrevious_Click);
    connect(cmdNext, &QPushButton::clicked, this, &MasterForm::cmdNext_Click);
    connect(cmdLast, &QPushButton::clicked, this, &MasterForm::cmdLast_Click);
    connect(txtSearch, &QLineEdit::textChanged, this, &MasterForm::txtSearch_Change);
    // A click on the line that is already current changes no selection, so after New this signal
    // is what brings the same row back.
    connect(lvwSearch, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) { lvwSearch_Click(item); });
    // Moving through the list with Up and Down shows the row under the selection.
    connect(lvwSearch, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        // The focus test keeps a change of the current line made while the user is elsewhere, such
        // as during a refill of the list, from replacing the entry being typed.
        if (item && lvwSearch->hasFocus())
            handle(QStringLiteral("lvwSearch_KeyUp"), false, [&] { displayCode(numberOf(item->text(0))); });
    });
    // Leaving the code or name box, and the arrow keys between the search box and the list, are
    // handled in eventFilter.
    txtcode->installEventFilter(this);
    txtname->installEventFilter(this);
    txtSearch->installEventFilter(this);
    lvwSearch->installEventFilter(this);

    setEntryFace(true);
    btnDelete->setEnabled(false);
    if (!c.closeQuestion.isEmpty())
        setConfirmClose(false);  // the master asks its own question
}

void MasterForm::closeEvent(QCloseEvent* event) {
    // Once the question has been answered with Yes it is not put again, even if a later close
    // event arrives. Ignoring the event is what keeps the window open.
    if (!config_.closeQuestion.isEmpty() && !quitConfirmed_) {
        if (Messages::show(config_.closeQuestion, messageTitle(), Messages::Icon::None, Messages::Buttons::YesNo)
            != Messages::Answer::Yes) {
            event->ignore();
            return;
        }
        quitConfirmed_ = true;
    }
    ui::Form::closeEvent(event);
}

void MasterForm::showEvent(QShowEvent* event) {
    ui::Form::showEvent(event);
    // A show event comes again whenever the window is hidden and reshown. The flag is set before
    // the loading, so the entry is not reset by a later show.
    if (!loaded_) {
        loaded_ = true;
        // The boxes take no more than their columns hold: the name, and the master's own
        // boxes named after the columns they store.
        ui::limitToColumn(*txtname, config_.table, config_.nameColumn);
        ui::limitToColumnsByName(*this, config_.table);
        // The code is a number; the search, the view's name and its page find rows.
        ui::markNotStored({txtSearch, txtcode, txtView, txtPageno});
        Form_Load();
    }
}

void MasterForm::setEntryFace(bool entry) {
    // The two faces share the window and one of them shows at a time; the command buttons below
    // belong to both.
    fraView->setVisible(!entry);
    fraEntry->setVisible(entry);
}

bool MasterForm::askRight(int right) {
    // The right is looked up under the window's name. A refusal is told here, so callers just
    // stop.
    if (Get_UserRights(config_.windowName, right))
        return true;
    Messages::show(config_.msgAccessDenied.isEmpty() ? AccessDenied : config_.msgAccessDenied, config_.caption,
                   Messages::Icon::Critical);
    return false;
}

void MasterForm::failCheck(const QString& message, QWidget& box) {
    Messages::show(message, messageTitle(), Messages::Icon::Information);
    // A disabled box cannot take the focus, so it is enabled first.
    box.setEnabled(true);
    box.setFocus(Qt::OtherFocusReason);
}

// Opening: the entry face in mode Add, the whole search list, the opening recorded.
void MasterForm::Form_Load() {
    handle(QStringLiteral("Form_Load"), false, [&] {
        setEntryFace(true);
        mode_ = DocumentMode::Add;
        // The master's own preparation runs with the mode already set and before the first list is
        // read.
        formLoaded();
        fnLoad(QString());
        currentCode_ = 0;
        Record_Action(config_.windowName, RightAccess, QString());
        btnSave->setText(QStringLiteral("&Save"));
        btnDelete->setEnabled(false);
        btnPreview->setEnabled(!config_.previewNeedsRow);
    });
}

// The search list: every row (but the code-0 row) whose name begins with the text.
void MasterForm::fnLoad(const QString& text) {
    handle(QStringLiteral("fnLoad"), false, [&] {
        db::Database& db = dbConn();
        // The condition comes as SQL with its values apart, so the typed text is bound and not
        // written into the statement. An empty text gives the whole list.
        const db::Condition match = db.dialect().startsWith(config_.nameColumn, text);
        QString sql = QStringLiteral("SELECT %1, %2").arg(config_.codeColumn, config_.nameColumn);
        if (!config_.searchExtraColumn.isEmpty())
            sql += QStringLiteral(", ") + config_.searchExtraColumn;
        sql += QStringLiteral(" FROM %1 WHERE ").arg(config_.table);
        if (config_.hasNotRequiredRow)
            sql += QStringLiteral("%1 <> 0 AND ").arg(config_.codeColumn);
        sql += match.sql;
        // The code follows the name so that rows with equal names keep a fixed order.
        sql += config_.orderSearchByName ? QStringLiteral(" ORDER BY %1, %2").arg(config_.nameColumn, config_.codeColumn)
                                         : QStringLiteral(" ORDER BY %1").arg(config_.codeColumn);
        // This text continues the ORDER BY list and makes the extra column the last sort key, so
        // no other clause may be put in between.
        if (!config_.searchExtraColumn.isEmpty())
            sql += QStringLiteral(", ") + config_.searchExtraColumn;
        QSqlQuery query = db.exec(sql, match.values);
        // Cleared once read: a list that could not be read keeps what it showed (the
        // failure is told), never looking as if the master were empty.
        lvwSearch->clear();
        // The list follows every keystroke: its rows are made apart and handed over at once.
        QList<QTreeWidgetItem*> items;
        while (query.next()) {
            const QVariant code = query.value(0);
            // A null code becomes an empty text.
            QStringList texts{code.isNull() ? QString() : QString::number(code.toLongLong()), query.value(1).toString()};
            if (!config_.searchExtraColumn.isEmpty())
                texts << textOf(query.value(2));
            auto* item = new QTreeWidgetItem(texts);
            // A name longer than the list is wide is elided: its tip holds it whole.
            for (int column = 1; column < texts.size(); ++column)
                item->setToolTip(column, texts[column]);
            items << item;
        }
        lvwSearch->addTopLevelItems(items);
        // The list gets its current row when the focus arrives (Down from the search box),
        // so a keystroke does not lay out the whole list.
        if (!items.isEmpty()) {
            // Kept for eventFilter, where Up on the line with this code leads back to the search
            // box.
            firstListedCode_ = items.first()->text(0);
        } else if (config_.searchNoRecordsRow) {
            // Choosing this row looks for code 0, which no row has.
            auto* item = new QTreeWidgetItem(lvwSearch, {QString(), QStringLiteral("No Records to display")});
            // Bold in the list's own size: a larger one was cut in a narrow list.
            QFont font = item->font(1);
            font.setBold(true);
            item->setFont(1, font);
            firstListedCode_.clear();
        }
    });
}

// Every change of the search box reloads the list.
void MasterForm::txtSearch_Change() {
    handle(QStringLiteral("txtSearch_Change"), false, [&] {
        // Clearing the box from code, as btnNew_Click does, also comes through here when the box
        // held some text.
        fnLoad(txtSearch->text().trimmed());
        lvwSearch->setEnabled(true);
    });
}

// A click on a line shows its row.
void MasterForm::lvwSearch_Click(QTreeWidgetItem* item) {
    handle(QStringLiteral("lvwSearch_Click"), false, [&] {
        if (lvwSearch->topLevelItemCount() == 0 || !item)
            return;  // nothing picked: the form keeps the row it shows
        // The wanted code is set first and fnDisplayDetails puts the former one back if the row
        // cannot be shown.
        currentCode_ = numberOf(item->text(0));
        fnDisplayDetails();
        txtname->setFocus(Qt::OtherFocusReason);
        txtname->selectAll();
    });
}

QString MasterForm::displayFrom() const { return config_.table; }

qint32 MasterForm::nextCode() { return nextMasterCode(masterTable()); }

void MasterForm::showFlags(const QSqlQuery& row) {
    // The columns are read by the aliases that readRow gives them. readRow asks for them under the
    // same settings that create the boxes, so a box that exists has its column. A null flag shows
    // as unticked.
    if (chkDefault)
        chkDefault->setChecked(row.value(QStringLiteral("IsDefault")).toInt() == 1);
    if (chkActive)
        chkActive->setChecked(row.value(QStringLiteral("IsActive")).toInt() == 1);
}

// Translates the window's configuration into what the records code needs, which has no access to
// widgets. It is built anew at each call, so no copy can fall behind the configuration.
MasterTable MasterForm::masterTable() const {
    const MasterConfig& c = config_;
    MasterTable table;
    table.table = c.table;
    table.codeColumn = c.codeColumn;
    table.nameColumn = c.nameColumn;
    table.defaultColumn = c.defaultColumn;
    table.activeColumn = c.activeColumn;
    table.hasNotRequiredRow = c.hasNotRequiredRow;
    table.changeNeedsCode = c.changeNeedsCode;
    table.uniqueNames = c.uniqueNames;
    table.lockForName = c.recheckNameInSave;
    table.deleteNeedsRow = c.deleteNeedsRow;
    // The message doubles as the switch: a master that has no text for this refusal does not ask
    // for the check.
    table.referencedSaveRefused = !c.msgSaveReferenced.isEmpty();
    table.createdByColumn = c.createdByColumn;
    table.createdDateColumn = c.createdDateColumn;
    table.modifiedByColumn = c.modifiedByColumn;
    table.modifiedDateColumn = c.modifiedDateColumn;
    // The patient reference is put ahead of the further references of the configuration.
    if (!c.patientColumn.isEmpty())
        table.references << MasterReference{c.referenceTable, c.patientColumn, true};
    table.references << c.references;
    return table;
}

QVariant MasterForm::creator() const { return loginContext().UserCode; }

// Reads one row and fills the code and name boxes, then leaves the remaining fields to show. Until
// the row is found no box is touched, so a missing row costs a message and nothing else. The
// optional filling flag tells the caller that the boxes have begun to change.
bool MasterForm::readRow(qint32 codeValue, const std::function<void(const QSqlQuery&)>& show, bool* filling) {
    const QString code = qualified(config_.codeColumn);
    // Fixed aliases let the code below read the row without knowing the master's column names.
    QStringList columns{QStringLiteral("%1 AS Code").arg(code),
                        QStringLiteral("%1 AS Name").arg(qualified(config_.nameColumn))};
    if (!config_.defaultColumn.isEmpty())
        columns << QStringLiteral("%1 AS IsDefault").arg(qualified(config_.defaultColumn));
    if (!config_.activeColumn.isEmpty())
        columns << QStringLiteral("%1 AS IsActive").arg(qualified(config_.activeColumn));
    columns << ownDisplayColumns();
    QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE ").arg(columns.join(QStringLiteral(", ")), displayFrom());
    if (config_.hasNotRequiredRow)
        sql += QStringLiteral("%1 <> 0 AND ").arg(code);
    const db::Condition row = rowCondition(code, codeValue, RowUse::Display);
    sql += row.sql;
    QSqlQuery query = dbConn().exec(sql, row.values);
    if (!query.next()) {
        Messages::show(QStringLiteral("Record not found"), messageTitle(), Messages::Icon::Information);
        return false;
    }
    // This must stay ahead of the first setText: a failure after this point leaves the boxes with
    // parts of two rows.
    if (filling)
        *filling = true;
    txtcode->setText(textOf(query.value(QStringLiteral("Code"))));
    txtname->setText(textOf(query.value(QStringLiteral("Name"))));
    show(query);
    return true;
}

// Shows the current row and switches to mode Change.
// A change or a delete acts on the current code, so the code never names another row
// than the one the fields show: a row not found leaves the form on the row it showed,
// and a row shown only in part (a failure while filling) leaves it for a new entry.
void MasterForm::fnDisplayDetails() {
    // With row 5 shown and code 9 wanted there are three ends. If 9 is shown, it becomes the
    // current and the shown code. If 9 is missing or the query fails, the code goes back to 5,
    // whose fields are still there. If filling breaks off halfway, the form is emptied for a new
    // entry.
    const qint32 wanted = currentCode_;
    bool filling = false;
    bool shown = false;
    handle(QStringLiteral("fnDisplayDetails"), false, [&] {
        const bool found = readRow(
            wanted,
            [&](const QSqlQuery& row) {
                showFlags(row);
                showOwnFields(row);
            },
            &filling);
        if (!found)
            return;
        // The mode and the buttons change after the fields are filled, so a failed display cannot
        // open a half-filled form for Update or Delete.
        mode_ = DocumentMode::Change;
        btnSave->setText(QStringLiteral("&Update"));
        btnDelete->setEnabled(true);
        btnPreview->setEnabled(true);
        shownCode_ = wanted;
        shown = true;
    });
    if (shown)
        return;
    if (filling) {
        // btnNew_Click leaves currentCode_ as it is; mode Add and the disabled Delete button are
        // what mark the entry as new.
        btnNew_Click();
        return;
    }
    currentCode_ = shownCode_;
}

void MasterForm::displayCode(qint32 code) {
    currentCode_ = code;
    fnDisplayDetails();
}

// Leaving the code box while it shows a code reads that row again.
void MasterForm::txtCode_Validate() {
    handle(QStringLiteral("txtCode_Validate"), false, [&] {
        // The box is empty during a new entry, so there is nothing to read again.
        if (txtcode->text().trimmed().isEmpty())
            return;
        currentCode_ = numberOf(txtcode->text());
        // Unlike fnDisplayDetails, this refreshes the fields alone and leaves the mode and the
        // buttons as they are.
        const bool found = readRow(currentCode_, [&](const QSqlQuery& row) {
            showFlags(row);
            showOwnFields(row);
        });
        if (!found) {
            // The fields still belong to the row shown before, so the code goes back to it.
            currentCode_ = shownCode_;
            txtcode->setFocus(Qt::OtherFocusReason);
            return;
        }
        // Tab now cycles through the fields; the search box takes it back when entered.
        txtSearch->setFocusPolicy(Qt::ClickFocus);
        lvwSearch->setFocusPolicy(Qt::ClickFocus);
    });
}

void MasterForm::nameLostFocus() {
    handle(QStringLiteral("txtName_LostFocus"), false, [&] {
        // The name is put in capitals whether or not the configuration asks for the character
        // check on leaving.
        upperCaseBox(*txtname);
        if (config_.checkNameOnLeave && Check_SpecialChars(txtname->text(), config_.allowedChars)) {
            // The message quotes the refused characters from the box, so it must be made before
            // the box is cleared.
            Messages::show(namingRefusedChars(config_.msgInvalidChars, txtname->text(), config_.allowedChars),
                           messageTitle(), Messages::Icon::Information);
            txtname->setEnabled(true);
            txtname->clear();
            txtname->setFocus(Qt::OtherFocusReason);
        }
    });
}

// New: an empty entry in mode Add, the name box to type in.
void MasterForm::btnNew_Click() {
    handle(QStringLiteral("btnNew_Click"), false, [&] {
        // This is also the way out after a save and after a delete, so whatever a new entry needs
        // has to be reset here.
        setEntryFace(true);
        mode_ = DocumentMode::Add;
        txtcode->clear();
        txtname->clear();
        clearOwnFields();
        if (chkDefault)
            chkDefault->setChecked(false);
        // A new entry starts as active and not as default, the state the boxes have when they are
        // built.
        if (chkActive)
            chkActive->setChecked(true);
        txtname->setFocus(Qt::OtherFocusReason);
        btnSave->setText(QStringLiteral("&Save"));
        // If the box held text, clearing it fires txtSearch_Change, which loads the whole list
        // again.
        txtSearch->clear();
        btnDelete->setEnabled(false);
        if (config_.previewNeedsRow)
            btnPreview->setEnabled(false);
    });
}

// The checks before a save or a delete.
bool MasterForm::fnValidation() {
    bool passed = false;
    // A database failure is caught by handle() and counts as not passed. btnSave_Click calls
    // checksPass directly so that the failure is told as its own.
    handle(QStringLiteral("fnValidation"), false, [&] { passed = checksPass(); });
    return passed;
}

// The checks themselves; a database failure reaches the caller, so a save or delete
// whose checks fail on the database tells it as its own failure.
bool MasterForm::checksPass() {
    bool passed = false;
    // The inner function lets a check that fails leave at once with passed still false.
    [&] {
        // In mode Add the code box is empty and reads as 0, so the check looks for the code-0 row
        // and applies to masters that have one. In mode Change it looks for the displayed row, if
        // the configuration wants that.
        const bool codeNeeded = adding() ? config_.hasNotRequiredRow : config_.changeNeedsCode;
        if (codeNeeded && !masterCodeExists(masterTable(), numberOf(txtcode->text()))) {
            failCheck(config_.msgInvalidCode, *txtcode);
            return;
        }
        const QString name = txtname->text().trimmed();
        if (name.isEmpty()) {
            failCheck(config_.msgBlankName, *txtname);
            return;
        }
        if (Check_SpecialChars(name, config_.allowedChars)) {
            // The message is made from the copy in name, so the box may be emptied first.
            if (config_.emptyNameOnInvalidChars)
                txtname->clear();
            failCheck(namingRefusedChars(config_.msgInvalidChars, name, config_.allowedChars), *txtname);
            return;
        }
        const CheckResult own = ownChecks();
        // No message here: the master's own check is expected to have told its fault. A result
        // other than Pass leaves the whole check unpassed.
        if (own == CheckResult::Fail)
            return;
        // The name is looked up after the checks on the typed text, so a blank or refused name
        // costs no query. Another user can still take the name before the save, which is why the
        // records code can look again under its lock.
        if (config_.uniqueNames && nameTaken(name)) {
            failCheck(config_.msgNameExists, *txtname);
            return;
        }
        passed = own == CheckResult::Pass;
    }();
    return passed;
}

// A new row must not repeat any row's name; a changed row any other row's.
bool MasterForm::nameTaken(const QString& name) {
    // In mode Change the current code is left out of the search, otherwise a row saved under its
    // old name would collide with itself.
    return masterNameTaken(masterTable(), name, !adding(), currentCode_, duplicateScope());
}

// The statement's condition on the row of a code, with the master's further key.
db::Condition MasterForm::rowCondition(const QString& codeColumn, qint32 code, RowUse use) const {
    // The code's placeholder stands first and the values of the further key are appended in the
    // order of their text. Placeholders are bound by position, so SQL and values must grow
    // together.
    db::Condition condition{QStringLiteral("%1 = ?").arg(codeColumn), {code}};
    const db::Condition scope = rowScope(use);
    if (!scope.sql.isEmpty()) {
        condition.sql += QStringLiteral(" AND ") + scope.sql;
        condition.values << scope.values;
    }
    return condition;
}

// Gathers the window's content as plain values for the records code. The name is taken as it
// stands in the box, so btnSave_Click trims it beforehand.
MasterEntry MasterForm::entry() {
    MasterEntry row;
    row.adding = adding();
    row.code = currentCode_;
    row.codeShown = numberOf(txtcode->text());
    row.name = txtname->text();
    // -1 says that the master has no such box, which is different from 0 for an unticked one.
    row.isDefault = chkDefault ? (chkDefault->isChecked() ? 1 : 0) : -1;
    row.isActive = chkActive ? (chkActive->isChecked() ? 1 : 0) : -1;
    row.values = ownValues();
    row.user = creator();
    row.today = QDate::currentDate();
    // The scope for a change is used here, while readRow asks for the one for display; a master
    // may give different keys for the two.
    row.rowScope = rowScope(RowUse::Change);
    row.duplicateScope = duplicateScope();
    // Every pick of another master the window shows is looked at again inside the save
    // (the masters the windows name; a look-up of anything else is no stored reference).
    // A code shown without a name, a stored row's whose master was missing when it was
    // shown, is kept as stored, so that the row can still be corrected.
    for (const ui::LookupField* lookup : findChildren<ui::LookupField*>())
        if (lookup->code() > 0 && !lookup->nameBox()->text().trimmed().isEmpty()
            && !runtime::masterWords(lookup->spec().table).isEmpty() && !lookup->spec().codeColumn.isEmpty())
            row.links.append({lookup->spec().table, lookup->spec().codeColumn, lookup->code(),
                              lookup->nameBox()->objectName()});
    // Picks that are not made in a LookupField are not found by the loop and come from the master
    // itself, as categoryLink supplies for a combo box.
    row.links << ownLinks();
    return row;
}

// Turns the outcome of the records code into the message and box the user sees. For a refusal the
// reason picks the configured text; other outcomes pass through with an empty notice. A save or
// delete of the master's own rows that was refused brings its own result in own.
SaveResult MasterForm::resultOf(const db::SaveOutcome& outcome, const std::optional<SaveResult>& own) {
    using Icon = Messages::Icon;
    // The records name the code's and the name's boxes as most masters do; the
    // configuration may name them otherwise.
    const auto told = [&](Notice notice) {
        return SaveResult::from(outcome, *this,
                                {.refusal = std::move(notice),
                                 .fields = {{QStringLiteral("txtcode"), txtcode}, {QStringLiteral("txtname"), txtname}}});
    };
    if (outcome.kind() != db::SaveOutcome::Kind::Refused)
        return told({});
    switch (outcome.reason<MasterRefusal>()) {
    case MasterRefusal::CodeMissing:
        return told({config_.msgInvalidCode});
    case MasterRefusal::NameTaken:
        return told({config_.msgNameExists});
    case MasterRefusal::SaveReferenced:
        return told({config_.msgSaveReferenced});
    case MasterRefusal::Referenced:
        return told({config_.msgPatientRefusal, Notice::Title::Caption, Icon::Critical});
    case MasterRefusal::ReferencedRow:
        return told({ReferencedRowRefusal, Notice::Title::Message, Icon::Critical});
    case MasterRefusal::OwnRows:
    case MasterRefusal::None:
        break;
    }
    // When the master's own rows caused the refusal, their result is the one that says why.
    // Without it the refusal carries no text.
    return own ? *own : SaveResult::refused({});
}

// Save: a new row under the next code, or the change of the displayed row; each with
// its default reset in one transaction of the master records.
void MasterForm::btnSave_Click() {
    if (refuseControlCharacters())
        return;
    beforeSave();
    const QString procedure = QStringLiteral("btnSave_Click");
    // This stays false when a check fails, the user says No, a right is missing or the work breaks
    // off, so the save below runs after a full pass and in no other case.
    bool go = false;
    handle(procedure, true, [&] {
        if (!checksPass())
            return;
        // The checks looked at a trimmed copy of the name. entry() reads the box, so without this
        // step the blanks would be stored.
        txtname->setText(txtname->text().trimmed());
        trimOwnFields();
        const bool adding = this->adding();
        // A master with an empty question text saves without asking.
        if (const QString& question = adding ? config_.msgSaveQuestion : config_.msgUpdateQuestion;
            !question.isEmpty()
            && Messages::show(question, messageTitle(), Messages::Icon::None, Messages::Buttons::YesNo)
                   != Messages::Answer::Yes)
            return;
        if (!askRight(adding ? RightSave : RightUpdate)) {
            // Some masters drop the entry when the right is missing; the others keep what was
            // typed.
            if (config_.newAfterRefusedSave) {
                btnNew_Click();
                fnLoad(QString());
            }
            return;
        }
        go = true;
    });
    if (!go)
        return;
    const bool adding = this->adding();
    const std::optional<SaveResult> result = runSave(*this, config_.windowName, procedure, [&] {
        std::optional<SaveResult> own;
        // The next code is handed over as a function, so it is fetched when the save asks for it
        // and not while the user is still answering questions. The second function stores the
        // master's own rows under the code in use; its answer tells the save whether to go on, and
        // own keeps the reason for resultOf.
        const db::SaveOutcome outcome = saveMasterRow(
            masterTable(), entry(), [this] { return nextCode(); },
            [&](qint32 code) {
                own = saveOwnRows(code);
                return own->isSaved();
            });
        return resultOf(outcome, own);
    });
    // After a refused or failed save the form keeps its entry and mode, so the user can correct it
    // and try again.
    if (!result || !result->isSaved())
        return;
    // For a new row this is the code it was stored under, which the quick-add below needs.
    currentCode_ = result->number();
    // A quick-add that opened this master puts the entry this save stored in its box.
    if (adding)
        ui::tellAddedThroughMaster(*this, currentCode_);
    // The row is stored by now. What follows has its own handle(), so a failure here is not taken
    // for a failed save.
    handle(procedure, true, [&] {
        Messages::show(adding ? config_.msgSaved : config_.msgUpdated, messageTitle(), Messages::Icon::Information);
        Record_Action(config_.windowName, adding ? RightSave : RightUpdate, 0);
        btnNew_Click();
        // The list is read again because it must show the stored name. btnNew_Click alone does so
        // just when the search box held text.
        fnLoad(QString());
    });
}

// Delete, refused while other rows refer to the code (the master's look, then the
// database's).
void MasterForm::btnDelete_Click() {
    if (!askRight(RightDelete))
        return;
    handle(QStringLiteral("btnDelete_Click"), true, [&] {
        if (config_.checksBeforeDelete && !deleteChecksPass())
            return;
        // This early look spares the user the question when the delete would be refused. The same
        // look is handed to deleteMasterRow below, since a reference can appear while the question
        // is open.
        if (isReferenced(currentCode_)) {
            // A refusal is made by hand so that both looks end in the same message.
            tellUnsaved(*this, resultOf(db::SaveOutcome::refusedFor(MasterRefusal::Referenced), std::nullopt));
            return;
        }
        const QString questionTitle = config_.deleteQuestionUnderCaption ? config_.caption : messageTitle();
        if (Messages::show(config_.msgDeleteQuestion, questionTitle, config_.deleteQuestionIcon, Messages::Buttons::YesNo,
                           config_.deleteQuestionDefault)
            == Messages::Answer::Yes) {
            std::optional<SaveResult> own;
            const SaveResult result = resultOf(
                deleteMasterRow(
                    masterTable(), currentCode_, rowScope(RowUse::Change),
                    [this](qint32 code) { return isReferenced(code); },
                    [&](qint32 code) {
                        // The result of the master's own rows is kept so that resultOf can tell
                        // why they stopped the delete.
                        own = deleteOwnRows(code);
                        return own->isSaved();
                    }),
                own);
            // A refused delete leaves the row on the screen. Other ends, including the answer No
            // and a failed delete, go on to an empty entry and a fresh list.
            if (result.kind() == SaveResult::Kind::Refused) {
                tellUnsaved(*this, result);
                return;
            }
            // tellUnsaved answers true when it had something to tell, so false here stands for a
            // finished delete.
            if (!tellUnsaved(*this, result)) {
                Messages::show(config_.msgDeleted, messageTitle(), Messages::Icon::Information);
                Record_Action(config_.windowName, RightDelete, 0);
            }
        } else {
            Messages::show(config_.msgDeleteIgnored, config_.caption, Messages::Icon::Critical);
        }
        btnNew_Click();
        fnLoad(QString());
    });
}

bool MasterForm::isReferenced(qint32 code) { return masterReferenced(masterTable(), code); }

// Search: back to the entry face with the whole list.
void MasterForm::btnSearch_Click() {
    handle(QStringLiteral("btnSearch_Click"), false, [&] {
        setEntryFace(true);
        fnLoad(QString());
        // If the box is not emptied, its text stays while the list shows all names; the next
        // keystroke filters again.
        if (config_.searchEmptiesBox)
            txtSearch->clear();
        txtSearch->setFocusPolicy(Qt::StrongFocus);
        lvwSearch->setFocusPolicy(Qt::StrongFocus);
        txtSearch->setFocus(Qt::OtherFocusReason);
    });
}

void MasterForm::layOutGrid(const QString& captions, const QString& widths) {
    // Merged cells outlive a change of header and rows in a QTableWidget, so they are removed
    // before the new layout.
    flgView->clearSpans();
    Set_GridHeader(captions, widths, *flgView);
}

// View: the paged grid face, with the first page of the rows.
void MasterForm::btnView_Click() {
    handle(QStringLiteral("btnView_Click"), false, [&] {
        setEntryFace(false);
        // Clearing the filter here makes View start from the whole master; with keepViewFilter the
        // last filter is applied again.
        if (!config_.keepViewFilter) {
            txtPageno->clear();
            txtView->clear();
        }
        cmdShow_Click();
    });
}

// Show: a snapshot of the rows whose name begins with the filter, code 0 included.
void MasterForm::cmdShow_Click() {
    handle(QStringLiteral("cmdShow_Click"), false, [&] {
        txtView->setText(txtView->text().trimmed());
        db::Database& db = dbConn();
        // A view that joins tables or shows the name differently can give its own expression,
        // source and order; otherwise the plain name column, the table and the first view column
        // serve.
        const QString nameExpression =
            config_.viewNameExpression.isEmpty() ? config_.nameColumn : config_.viewNameExpression;
        const db::Condition match = db.dialect().startsWith(nameExpression, txtView->text());
        const QString from = config_.viewFrom.isEmpty() ? config_.table : config_.viewFrom;
        QSqlQuery query = db.exec(QStringLiteral("SELECT %1 FROM %2 WHERE %3 ORDER BY %4")
                                      .arg(config_.viewColumns.join(QStringLiteral(", ")), from, match.sql,
                                           config_.viewOrder.isEmpty() ? config_.viewColumns.first()
                                                                       : config_.viewOrder),
                                  match.values);
        QVector<QVariantList> rows;
        while (query.next()) {
            QVariantList row;
            for (int column = 0; column < config_.viewColumns.size(); ++column)
                row << query.value(column);
            rows << row;
        }
        // Laid out once read: a grid that could not be read keeps what it showed (the
        // failure is told), never showing the master as empty.
        viewRows_ = std::move(rows);
        layOutGrid(config_.viewCaptions, config_.viewWidths);
        flgView->clearSpans();
        flgView->setRowCount(0);
        if (viewRows_.isEmpty()) {
            // The empty grid has captions and widths of its own. Returning here leaves the page
            // buttons as they were, and fnDisplayPagewise does nothing while there are no rows.
            layOutGrid(config_.emptyCaptions, config_.emptyWidths);
            fnGridNoRecords(*flgView, 20);
            lblRecords->setText(QStringLiteral(" "));
            return;
        }
        totalRows_ = int(viewRows_.size());
        // Rounds up: with 20 rows a page, 45 rows give 64 / 20 = 3 pages and 40 rows give 59 / 20
        // = 2. The counts must be set before the page is drawn, because its label shows them.
        pageCount_ = (totalRows_ + config_.pageRows - 1) / config_.pageRows;
        currentPage_ = 1;
        fnDisplayPagewise();
        // With pageButtonsFollowPage the buttons are worked out from the page after each move. The
        // other style sets them here and when a move reaches an end.
        if (config_.pageButtonsFollowPage)
            pageButtonsForCurrentPage();
        else if (currentPage_ < pageCount_)
            setPageButtons(true, false);
        else
            setPageButtons(false, false);
    });
}

void MasterForm::setPageButtons(bool forward, bool back) {
    cmdNext->setEnabled(forward);
    cmdLast->setEnabled(forward);
    cmdPrevious->setEnabled(back);
    cmdFirst->setEnabled(back);
}

// On page 2 of 3 both directions are open; on a single page neither is.
void MasterForm::pageButtonsForCurrentPage() { setPageButtons(currentPage_ < pageCount_, currentPage_ > 1); }

// One page of the snapshot and the record label.
void MasterForm::fnDisplayPagewise() {
    if (viewRows_.isEmpty())
        return;
    // With 20 rows a page, page 3 starts at index 40. Paging works on the rows read by
    // cmdShow_Click, so changes made in the table since then appear after the next Show.
    const int start = (currentPage_ - 1) * config_.pageRows;
    if (start < 0 || start >= viewRows_.size())
        return;  // past the last row: the grid keeps what it shows
    // Painting is held back while the rows are put in one by one, and must be switched on again
    // below.
    flgView->setUpdatesEnabled(false);
    flgView->clearSpans();
    flgView->setRowCount(0);
    int written = 0;
    for (int index = start; index < viewRows_.size() && written < config_.pageRows; ++index, ++written) {
        flgView->insertRow(written);
        // The number counts within the page and starts at 1 on each one.
        auto* number = new QTableWidgetItem(QString::number(written + 1));
        flgView->setItem(written, 0, number);
        const QVariantList& row = viewRows_[index];
        for (int column = 0; column < row.size(); ++column) {
            auto* cell = new QTableWidgetItem(textOf(row[column]));
            // rightAlignedViewColumns counts the queried columns from 0, not the grid's, which
            // stand one further right after the number column.
            cell->setTextAlignment(config_.rightAlignedViewColumns.contains(column) ? Qt::AlignRight | Qt::AlignVCenter
                                                                                   : config_.cellAlignment);
            flgView->setItem(written, column + 1, cell);
        }
    }
    flgView->setUpdatesEnabled(true);
    // The first figure is the last row reached so far: page 3 of 45 rows at 20 a page reads "45 of
    // 45 Records / 3 of 3 Pages".
    lblRecords->setText(QStringLiteral("%1 of %2 Records / %3 of %4 Pages")
                            .arg(start + written)
                            .arg(totalRows_)
                            .arg(currentPage_)
                            .arg(pageCount_));
}

// The row that says the filter found nothing.
void MasterForm::fnGridNoRecords(QTableWidget& grid, int fontSize) {
    handle(QStringLiteral("fnGridNoRecords"), false, [&] { showNoRecords(grid, fontSize); });
}

// The page buttons.
void MasterForm::cmdFirst_Click() {
    handle(QStringLiteral("cmdFirst_Click"), false, [&] {
        currentPage_ = 1;
        if (config_.pageButtonsFollowPage)
            pageButtonsForCurrentPage();
        else
            setPageButtons(true, false);
        fnDisplayPagewise();
    });
}

void MasterForm::cmdLast_Click() {
    handle(QStringLiteral("cmdLast_Click"), false, [&] {
        currentPage_ = pageCount_;
        if (config_.pageButtonsFollowPage)
            pageButtonsForCurrentPage();
        else
            setPageButtons(false, true);
        fnDisplayPagewise();
    });
}

void MasterForm::cmdNext_Click() {
    handle(QStringLiteral("CmdNext_Click"), false, [&] {
        // On the last page the number stays where it is. With no pages counted yet the upper limit
        // is 1, so the page does not fall to 0.
        currentPage_ = std::min(currentPage_ + 1, std::max(pageCount_, 1));
        if (config_.pageButtonsFollowPage)
            pageButtonsForCurrentPage();
        else if (currentPage_ == pageCount_)
            setPageButtons(false, true);
        fnDisplayPagewise();
    });
}

void MasterForm::cmdPrevious_Click() {
    handle(QStringLiteral("cmdPrevious_Click"), false, [&] {
        // The page stops at 1, so the start index in fnDisplayPagewise cannot become negative.
        currentPage_ = std::max(currentPage_ - 1, 1);
        if (config_.pageButtonsFollowPage)
            pageButtonsForCurrentPage();
        else if (currentPage_ == 1)
            setPageButtons(true, false);
        fnDisplayPagewise();
    });
}

// Go: a page by its number.
void MasterForm::cmdGo_Click() {
    handle(QStringLiteral("cmdGo_Click"), false, [&] {
        const double value = ui::leadingNumber(txtPageno->text());
        if (!std::isfinite(value) || value < 0.5)
            return;  // 0, no number, or a page before the first: nothing to show
        // The comparison is made before rounding, so with 3 pages 3.4 is refused. It also keeps a
        // huge number away from the conversion to int below.
        if (value > pageCount_) {
            Messages::show(QStringLiteral("Maximum page is %1").arg(pageCount_), messageTitle(),
                           Messages::Icon::Information);
            return;
        }
        const int page = int(std::nearbyint(value));  // a half goes to the even page
        // Exactly 0.5 passes the first test and rounds to the even 0, so it is stopped here.
        if (page < 1)
            return;
        currentPage_ = page;
        if (config_.pageButtonsFollowPage)
            pageButtonsForCurrentPage();
        fnDisplayPagewise();
    });
}

// Preview of the list report.
void MasterForm::btnPreview_Click() {
    handle(QStringLiteral("btnPreview_Click"), true, [&] {
        // The right is asked here and not at the button, because F11 can call this method
        // directly.
        if (!askRight(RightPreview))
            return;
        // A master without a list report just records the action.
        if (config_.previewRecordsOnly) {
            Record_Action(config_.windowName, RightPreview, 0);
            return;
        }
        ReportRun run;
        run.formName = config_.windowName;
        run.procedureName = QStringLiteral("btnPreview_Click");
        run.formCaption = config_.caption;
        run.parent = this;
        // The report is handed over as a function, so it is made when the run asks for it.
        run.builtin = [this] { return listReport(); };
        run.procedure = config_.reportQuery;
        run.parameters = {{QStringLiteral("{?@companycode}"), QStringLiteral("@companycode"),
                           reportValue(loginContext().CompanyCode)}};
        runReport(false, run);
        // Recorded after the run, so a failure that leaves runReport skips the entry.
        Record_Action(config_.windowName, RightPreview, 0);
    });
}

std::shared_ptr<report::Report> MasterForm::listReport() const { return masterListReport(config_.reportTemplate); }

// Close, after "Exit (Y/N)".
void MasterForm::btnExit_Click() { close(); }

bool MasterForm::previewKey(QKeyEvent* event) {
    QWidget* focus = focusWidget();
    const int key = event->key();
    // Enter on the number pad carries the keypad modifier; without removing it that key would not
    // count as unmodified.
    const auto mods = event->modifiers() & ~Qt::KeypadModifier;
    // Returning true ends the key here, so the base form does not handle F11 a second time.
    if (mods == Qt::NoModifier && key == Qt::Key_F11 && config_.previewKeyAlwaysPreviews) {
        btnPreview_Click();
        return true;
    }
    if (mods == Qt::NoModifier && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
        // Enter displays the row but is not used up: it goes on to the base form below, which may
        // still act on it.
        if (focus == lvwSearch && lvwSearch->topLevelItemCount() > 0 && lvwSearch->currentItem()) {
            handle(QStringLiteral("lvwSearch_KeyDown"), false, [&] {
                displayCode(numberOf(lvwSearch->currentItem()->text(0)));
            });
        } else if (focus == txtcode && config_.codeBoxEnterDisplays) {
            handle(QStringLiteral("txtCode_KeyDown"), false, [&] { displayCode(numberOf(txtcode->text())); });
        }
    }
    // No box takes an apostrophe: it becomes a backquote.
    if (apostropheAsBackquote(*event, focus))
        return true;
    return ui::Form::previewKey(event);
}

// Focus changes are noted and passed on. Down in the search box and Up at the top of the list are
// used up, as they move the focus instead of the cursor.
bool MasterForm::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut) {
        if (watched == txtname)
            nameLostFocus();
        else if (watched == txtcode)
            txtCode_Validate();
    } else if (event->type() == QEvent::FocusIn && watched == txtSearch) {
        // This undoes what txtCode_Validate did, so Tab reaches the search box and the list again.
        txtSearch->setFocusPolicy(Qt::StrongFocus);
        lvwSearch->setFocusPolicy(Qt::StrongFocus);
    } else if (event->type() == QEvent::KeyPress && watched == txtSearch) {
        if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Down) {
            handle(QStringLiteral("txtSearch_KeyDown"), false, [&] {
                // The focus must arrive before the current line is set: the currentItemChanged
                // handler shows a row when the list has the focus, so this order displays the
                // first row at once.
                lvwSearch->setFocus(Qt::TabFocusReason);
                if (!lvwSearch->currentItem() && lvwSearch->topLevelItemCount() > 0)
                    lvwSearch->setCurrentItem(lvwSearch->topLevelItem(0));
            });
            return true;
        }
    } else if (event->type() == QEvent::KeyPress && watched == lvwSearch) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Up) {
            QTreeWidgetItem* item = lvwSearch->currentItem();
            // Up leaves the list from its first line, recognised by the code fnLoad kept, or when
            // there is no line at all. Elsewhere the key moves within the list as usual.
            if (lvwSearch->topLevelItemCount() == 0 || (item && item->text(0) == firstListedCode_)) {
                txtSearch->setEnabled(true);
                txtSearch->setFocus(Qt::OtherFocusReason);
                return true;
            }
        }
    }
    return ui::Form::eventFilter(watched, event);
}

}  // namespace tervian::masters
