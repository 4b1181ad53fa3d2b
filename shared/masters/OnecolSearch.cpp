/*
 * Runs a modal pick-list search over a table and hands back the value of the chosen row.
 * clsOnecolSearch writes its parameters into the shared search settings, and Execute checks them
 * and shows frmSearch. That window builds a statement from the settings, or takes one from its
 * config, and lists the rows a page at a time. Typing in the box writes the text back to the
 * settings and reloads the list. The outcome is left in one shared state that outlives the window,
 * so parameters must be set before Execute and results read after it. The last functions apply
 * this to look-ups, among them the area look-up.
 */
#include "shared/masters/OnecolSearch.h"

#include "runtime/Conversions.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Modal.h"
#include "runtime/Errors.h"
#include "runtime/LoginContext.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QScrollBar>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace tervian::masters {

using runtime::AppError;
using runtime::Handle;
using runtime::OnFailure;
using runtime::searchSettings;
using runtime::textOf;

namespace {

// The width of a search list of several columns, in pixels: within a 1366-pixel screen.
constexpr int SeveralColumnsWidth = 960;

AppError unusable(const QString& what) {
    return AppError(AppError::InvalidCall, QStringLiteral("The search %1 is not usable.").arg(what));
}



// The "?" placeholders of a condition, those inside quoted literals not counted.
int placeholders(const QString& condition) {
    // Counts for the check against the number of values. For "AND Name = 'a?' AND Code = ?" the
    // first mark lies inside quotes, so the result is 1. A doubled quote within a literal flips
    // the flag twice and leaves it as it was.
    int count = 0;
    bool inLiteral = false;
    for (const QChar c : condition) {
        if (c == QLatin1Char('\''))
            inLiteral = !inLiteral;
        else if (c == QLatin1Char('?') && !inLiteral)
            ++count;
    }
    return count;
}

// A column's value as the list shows it: a Null is an empty text on either engine.

void clearCondition() {
    searchSettings().extraCondition.clear();
    searchSettings().extraValues.clear();
}

}  // namespace

// One state for the whole program, created on the first call. Starting another search overwrites
// the result of the one before, so callers read it straight after their own search.
OnecolSearchState& onecolSearchState() {
    static OnecolSearchState state;
    return state;
}

// Names cannot be bound as values, so they are checked before they go into the SQL text, and an
// unusable one throws. For return field Areacode, search field Areaname and table Gen_Area the
// result reads SELECT Areacode, Areaname FROM Gen_Area WHERE, then the match, then ORDER BY the
// case key of Areaname, Areaname, Areacode. The returned column comes first because the list takes
// its hidden value from there.
db::Condition onecolSearchStatement(const db::Database& db, const runtime::SearchSettings& settings,
                                    bool withCondition) {
    const QString returnField = settings.returnField.trimmed();
    const QString searchField = settings.searchField.trimmed();
    if (!db::Dialect::isColumnReference(returnField) || !db::Dialect::isColumnReference(searchField))
        throw unusable(QStringLiteral("field"));
    const QString table = settings.table.trimmed();
    if (table.isEmpty() || !db::Dialect::isSingleClause(table))
        throw unusable(QStringLiteral("table"));

    db::Condition match = db.dialect().startsWith(searchField, settings.searchText);
    QString sql = QStringLiteral("SELECT %1, %2 FROM %3 WHERE %4").arg(returnField, searchField, table, match.sql);
    // Without a text, rows whose search column is Null are kept out here.
    if (settings.searchText.isEmpty())
        sql += QStringLiteral(" AND %1 IS NOT NULL").arg(searchField);

    if (withCondition && !settings.extraCondition.trimmed().isEmpty()) {
        // A count that differs from the number of values would leave a placeholder unbound or a
        // value over, so it is refused before the query runs.
        if (!db::Dialect::isSingleClause(settings.extraCondition)
            || placeholders(settings.extraCondition) != settings.extraValues.size())
            throw unusable(QStringLiteral("condition"));
        // The condition is added after the match with nothing but a space between, so it must
        // bring its own leading AND or OR.
        sql += QLatin1Char(' ') + settings.extraCondition.trimmed();
        // Values are bound by position: the match stands first in the SQL, so its values stay
        // first and the condition's follow.
        match.values += settings.extraValues;
    }

    if (!settings.groupBy.trimmed().isEmpty()) {
        QStringList columns;
        for (const QString& column : settings.groupBy.split(QLatin1Char(','))) {
            // The list is split at the commas and each part must be a column name by itself, so
            // expressions containing commas cannot be used for grouping.
            if (!db::Dialect::isColumnReference(column.trimmed()))
                throw unusable(QStringLiteral("grouping"));
            columns << column.trimmed();
        }
        sql += QStringLiteral(" GROUP BY ") + columns.join(QStringLiteral(", "));
    }
    // The return field comes last to settle ties between equal names. Pages are read by row
    // position, and without a fixed order among equals a row could show up twice or be missed
    // between two pages.
    sql += QStringLiteral(" ORDER BY %1, %2, %3").arg(db::Dialect::caseKey(searchField), searchField, returnField);
    return {sql, match.values};
}

// ---- clsOnecolSearch ----

void clsOnecolSearch::ConnectionString(db::Database&) {}
// The setters write to shared state, not to this object: a second clsOnecolSearch sees and
// overwrites the same parameters.
void clsOnecolSearch::IsMulticondition(bool value) { onecolSearchState().isMulticondition = value; }
void clsOnecolSearch::MulticonditionValue(const QString& condition, const QVariantList& values) {
    searchSettings().extraCondition = condition;
    searchSettings().extraValues = values;
}
void clsOnecolSearch::SearchValue(const QString& value) { searchSettings().searchText = value; }
void clsOnecolSearch::Returnfield(const QString& field) { searchSettings().returnField = field; }
void clsOnecolSearch::SearchField(const QString& field) { searchSettings().searchField = field; }
void clsOnecolSearch::Tablename(const QString& table) { searchSettings().table = table; }

// True after a pick with a non-blank value. Check it before using Returnvalue, which is "0" when
// the window closes without a pick.
bool clsOnecolSearch::picked() const { return onecolSearchState().returnStatus; }

QString clsOnecolSearch::ReturnStatus() const { return picked() ? QStringLiteral("True") : QStringLiteral("False"); }

QString clsOnecolSearch::Returnvalue() const { return onecolSearchState().returnValue; }

// Reports the first missing parameter and no others, in the order connection, return field, search
// field, table. The message box is shown from here, so a caller gets just the answer.
bool clsOnecolSearch::Validate_Parameters() {
    const runtime::SearchSettings& settings = searchSettings();
    QString missing;
    if (!runtime::loginContext().DbConn)
        missing = QStringLiteral(" Connection parameter is missing");
    else if (settings.returnField.trimmed().isEmpty())
        missing = QStringLiteral(" Returnfield parameter is missing");
    else if (settings.searchField.trimmed().isEmpty())
        missing = QStringLiteral(" Searchfield parameter is missing");
    else if (settings.table.trimmed().isEmpty())
        missing = QStringLiteral(" Tablename parameter is missing");
    if (missing.isEmpty())
        return true;
    ui::Messages::show(missing, QStringLiteral("Search"), ui::Messages::Icon::Information);
    return false;
}

void clsOnecolSearch::Execute() {
    if (!Validate_Parameters()) {
        // No window is built on this path, and it is the window's loading that normally resets the
        // status, so an earlier pick must be cleared here.
        onecolSearchState().returnStatus = false;
        return;
    }
    // A search opened from a grid cell's look-up without a text of its own starts from
    // what was typed in the cell.
    if (searchSettings().searchText.isEmpty())
        searchSettings().searchText = ui::typedLookupText();
    // The constructor already runs the first load, so the settings have to be complete before this
    // line.
    frmSearch dialog;
    ui::Modal::exec(dialog);
    // However the window ended, the extra condition served this search only.
    clearCondition();
}

// ---- frmSearch ----

frmSearch::frmSearch(QWidget* parent) : frmSearch(SearchWindowConfig{}, parent) {}

frmSearch::frmSearch(SearchWindowConfig config, QWidget* parent) : ui::Form(parent), config_(std::move(config)) {
    // Refers to the member, not to the parameter config, whose contents have been moved away by
    // now.
    const QString& FormName = config_.formName;
    setObjectName(FormName);
    setConfirmClose(false);
    setWindowTitle(config_.caption);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                   | Qt::MSWindowsFixedSizeDialogHint);

    lblSearch_ = new QLabel(QStringLiteral("Search by "));
    lblSearch_->setObjectName(QStringLiteral("lblSearch"));
    lblSearch_->setAlignment(Qt::AlignCenter);
    lblSearch_->setStyleSheet(QStringLiteral("QLabel { background-color: %1; color: white;"
                                             " font-weight: bold; padding: 3px; }")
                                  .arg(config_.headerColour));

    txtSearch_ = new QLineEdit;
    txtSearch_->setObjectName(QStringLiteral("txtSearch"));
    txtSearch_->setMaxLength(config_.searchLength);
    txtSearch_->setToolTip(config_.tooltip);

    lstSearch_ = new QTreeWidget;
    lstSearch_->setObjectName(QStringLiteral("lstSearch"));
    // Column 0 holds the value to return and the headers start at column 1, hence the extra
    // column. It is given zero width and a fixed size below, so it can be read from a row without
    // being seen.
    lstSearch_->setColumnCount(int(config_.headers.size()) + 1);
    lstSearch_->setHeaderLabels(QStringList{QString()} + config_.headers);
    lstSearch_->setRootIsDecorated(false);
    lstSearch_->setUniformRowHeights(true);
    lstSearch_->setAllColumnsShowFocus(true);
    lstSearch_->setSelectionMode(QAbstractItemView::SingleSelection);
    lstSearch_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lstSearch_->header()->setStretchLastSection(true);
    lstSearch_->header()->setSectionResizeMode(0, QHeaderView::Fixed);
    lstSearch_->setColumnWidth(0, 0);
    const bool severalColumns = config_.headers.size() > 1;
    // The columns after the name take what their texts need, the name the rest.
    if (severalColumns) {
        lstSearch_->header()->setStretchLastSection(false);
        lstSearch_->header()->setSectionResizeMode(1, QHeaderView::Stretch);
        for (int column = 2; column <= config_.headers.size(); ++column)
            lstSearch_->header()->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    }
    // Reached by Enter or Down from the box, not by Tab, until then.
    lstSearch_->setFocusPolicy(Qt::ClickFocus);
    // The next rows come as the list scrolls to its end or the selection reaches it.
    connect(lstSearch_->verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
        if (more_ && value >= lstSearch_->verticalScrollBar()->maximum())
            fetchMore();
    });
    connect(lstSearch_, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        // Reaching the last row loads the next page, so holding Down keeps moving past the end of
        // a page.
        if (more_ && item && lstSearch_->indexOfTopLevelItem(item) == lstSearch_->topLevelItemCount() - 1)
            fetchMore();
    });
    connect(lstSearch_, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
        Handle(config_.formName, QStringLiteral("lstSearch_DblClick"), OnFailure::LogOnly,
               [&] { lstSearch_DblClick(item); });
    });

    lblNothing_ = new QLabel(NothingMatches);
    lblNothing_->setObjectName(QStringLiteral("lblNothing"));
    lblNothing_->setWordWrap(true);
    lblNothing_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    lblNothing_->hide();

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblSearch_);
    layout->addWidget(txtSearch_);
    layout->addWidget(lstSearch_, 1);
    layout->addWidget(lblNothing_, 1);
    // A list of several columns shows a whole name of four parts beside its number, within
    // the counter's screen.
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Leaves 40 pixels free on a narrow screen: at 1366 available pixels the width is 960, at 800
    // it is 760.
    const int wide = screen ? std::min(SeveralColumnsWidth, screen->availableGeometry().width() - 40)
                            : SeveralColumnsWidth;
    setFixedSize(severalColumns ? wide : 320, 360);
    if (screen)
        move(screen->availableGeometry().center() - rect().center());

    // Loads before textChanged is connected, so putting the starting text in the box does not run
    // the search a second time.
    Handle(FormName, QStringLiteral("Form_Load"), OnFailure::LogOnly, [this] { Form_Load(); });
    connect(txtSearch_, &QLineEdit::textChanged, this, [this] {
        Handle(config_.formName, QStringLiteral("txtSearch_Change"), OnFailure::LogOnly, [this] { txtSearch_Change(); });
    });
}

void frmSearch::Form_Load() {
    // Starts as "nothing picked", so closing the window by any way other than a pick needs no code
    // of its own.
    onecolSearchState().returnValue = QStringLiteral("0");
    onecolSearchState().returnStatus = false;
    // Opened without a text of its own, the list starts from what was typed where it was opened.
    if (searchSettings().searchText.isEmpty())
        searchSettings().searchText = ui::typedLookupText();
    txtSearch_->setText(searchSettings().searchText);
    fnLoad();
    setTabOrder(txtSearch_, lstSearch_);
    txtSearch_->setFocus(Qt::OtherFocusReason);
}

void frmSearch::txtSearch_Change() {
    searchSettings().searchText = txtSearch_->text();
    fnLoad();
}

void frmSearch::fnLoad() {
    // Must come before the clear: emptying the list can move the scroll bar or the current row,
    // and their handlers would otherwise fetch with the old statement.
    more_ = false;
    lstSearch_->clear();
    firstValue_.clear();
    Handle(config_.formName, QStringLiteral("fnLoad"), OnFailure::LogOnly, [this] {
        // A statement from the config replaces the built one entirely. It must return the value
        // first and then one column per header, keep a stable order, and allow a row limit to be
        // added at its end.
        if (config_.statement) {
            statement_ = config_.statement();
        } else {
            // Drops a condition left in the shared settings unless the caller announced one
            // through IsMulticondition.
            if (!onecolSearchState().isMulticondition)
                clearCondition();
            statement_ = onecolSearchStatement(runtime::dbConn(), searchSettings(), true);
        }
        // fetchMore returns at once while this is false, so it is set just before the first page
        // is read.
        more_ = true;
        fetchMore();
    });
    if (lstSearch_->topLevelItemCount() == 0) {
        // What was typed may be why nothing is listed; with nothing typed the list itself
        // is empty, and no typing helps.
        lblNothing_->setText(txtSearch_->text().trimmed().isEmpty() ? NothingListed : NothingMatches);
        lstSearch_->hide();
        lblNothing_->show();
        return;
    }
    lblNothing_->hide();
    firstValue_ = lstSearch_->topLevelItem(0)->text(0);
    // With the first row already current, Enter in the box can pick it without a step into the
    // list.
    lstSearch_->setCurrentItem(lstSearch_->topLevelItem(0));
    lstSearch_->show();
}

bool frmSearch::fetchMore() {
    if (!more_)
        return true;
    // Cleared before reading because adding rows can fire the scroll and selection handlers, which
    // would call this method again in mid-read. If the read fails it stays false, and fetching
    // rests until the next fnLoad.
    more_ = false;
    return Handle(config_.formName, QStringLiteral("fnLoad"), OnFailure::LogOnly, [this] {
        db::Database& db = runtime::dbConn();
        // Asks for one row more than a page, starting after the rows already listed. With a page
        // of 100, say, the first read asks for 101 rows from 0. The 101st proves that more exist
        // and is not listed, and the next read starts at 100 and gets it again.
        QSqlQuery query = db.read(statement_.sql
                                      + db.dialect().limit(OnecolSearchPageRows + 1, lstSearch_->topLevelItemCount()),
                                  statement_.values);
        int taken = 0;
        while (query.next()) {
            if (taken++ == OnecolSearchPageRows) {
                more_ = true;
                break;
            }
            QStringList texts;
            for (int column = 0; column <= config_.headers.size(); ++column)
                texts << textOf(query.value(column));
            auto* item = new QTreeWidgetItem(lstSearch_, texts);
            // A text longer than its column can show is read whole in its tip.
            for (int column = 1; column < texts.size(); ++column)
                item->setToolTip(column, texts[column]);
        }
    });
}

bool frmSearch::moveToList() {
    // Nothing to move to while nothing matches: the focus stays in the box.
    if (lstSearch_->isHidden() || lstSearch_->topLevelItemCount() == 0)
        return false;
    // From the first move into the list on, Tab reaches it too.
    lstSearch_->setFocusPolicy(Qt::StrongFocus);
    lstSearch_->setFocus(Qt::OtherFocusReason);
    return true;
}

void frmSearch::lstSearch_DblClick(QTreeWidgetItem* item) {
    if (item)
        lstSearch_->setCurrentItem(item);
    pick();
}

void frmSearch::pick() {
    const QTreeWidgetItem* item = lstSearch_->currentItem();
    const QString value = item ? item->text(0) : QString();
    OnecolSearchState& state = onecolSearchState();
    // A row with a blank value counts as no pick, yet the window still closes as accepted. The
    // dialog's result therefore does not tell whether something was picked; returnStatus does.
    if (value.trimmed().isEmpty()) {
        state.returnValue = QStringLiteral("0");
        state.returnStatus = false;
    } else {
        state.returnValue = value;
        state.returnStatus = true;
    }
    // With an afterPick callback the extra condition is left alone here, and the callback runs
    // before the window closes, with the result already stored.
    if (config_.afterPick)
        config_.afterPick();
    else
        clearCondition();
    done(QDialog::Accepted);
}

// Returns true for a key dealt with here. Down within the list, and Up on rows other than the
// first, return false so the list moves its own selection.
bool frmSearch::previewKey(QKeyEvent* event) {
    const int key = event->key();
    bool used = false;
    Handle(config_.formName, QStringLiteral("Form_KeyDown"), OnFailure::LogOnly, [&] {
        const bool inList = focusWidget() == lstSearch_;
        switch (key) {
        case Qt::Key_Escape:
        case Qt::Key_F4:
            close();
            used = true;
            return;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // One Enter picks, from the box as from the list, as every look-up of the suite
            // does: the row chosen, or the first the box's text lists.
            if (inList || moveToList()) {
                if (!lstSearch_->currentItem() && lstSearch_->topLevelItemCount() > 0)
                    lstSearch_->setCurrentItem(lstSearch_->topLevelItem(0));
                pick();
            }
            // Enter counts as used even when nothing is listed, so it has no other effect in the
            // window.
            used = true;
            return;
        case Qt::Key_Down:
            // In the list Down moves the selection as usual.
            if (!inList) {
                moveToList();
                used = true;
            }
            return;
        case Qt::Key_Up:
            // On the first row Up goes back to the box. The row is recognised by its hidden value,
            // which fnLoad kept.
            if (inList && lstSearch_->currentItem() && lstSearch_->currentItem()->text(0) == firstValue_) {
                txtSearch_->setFocus(Qt::OtherFocusReason);
                used = true;
            }
            return;
        default:
            break;
        }
        // The box never takes an apostrophe: it becomes a backquote.
        if (event->text() == QLatin1String("'")) {
            if (focusWidget() == txtSearch_)
                txtSearch_->insert(QStringLiteral("`"));
            used = true;
        }
    });
    return used;
}

// The left joins keep an area whose city or state is missing. showPickedArea reads this SELECT by
// position, so a change to the column order must be made in both places.
ui::LookupSpec areaLookup(const QString& addButton) {
    return {QStringLiteral("txtArea"), QStringLiteral("cmdArea"), addButton, QStringLiteral("Gen_Area"),
            QStringLiteral("Areaname"), QStringLiteral("Areacode"), QStringLiteral("frmArea"),
            QStringLiteral("Select Area Name"), QStringLiteral("Click Here To Search Area"),
            QStringLiteral("Click Here To Add Area"), 50,
            QStringLiteral("SELECT a.Areacode, a.Areaname, c.Cityname, c.Telephonecode, a.Pincode, s.Statename "
                           "FROM Gen_Area a LEFT JOIN Gen_City c ON c.Citycode = a.Citycode "
                           "LEFT JOIN Gen_State s ON s.Statecode = c.Statecode WHERE a.Areacode = ?"),
            oneColumnLookup, QString()};
}

void showPickedArea(const QVariantList& row, QLineEdit& city, QLineEdit& telephoneCode, QLineEdit& pincode,
                    QLineEdit& state) {
    // Positions 0 and 1 are the area's code and name and are not shown here. value() gives an
    // invalid QVariant for a position past the end, so a short row does not stop the program.
    city.setText(runtime::textOf(row.value(2)));
    telephoneCode.setText(runtime::textOf(row.value(3)));
    pincode.setText(runtime::textOf(row.value(4)));
    state.setText(runtime::textOf(row.value(5)));
}

// Sets the parameters afresh from the spec and turns the extra condition off, so one left by
// another search does not narrow this list. An empty optional means nothing was picked, which
// includes a missing parameter.
std::optional<QString> oneColumnLookup(const ui::LookupSpec& spec, const QString& typed) {
    clsOnecolSearch search;
    search.ConnectionString(runtime::dbConn());
    search.Returnfield(spec.codeColumn);
    search.SearchField(spec.searchColumn);
    search.Tablename(spec.table);
    search.SearchValue(typed);
    search.IsMulticondition(false);
    search.Execute();
    if (!search.picked())
        return std::nullopt;
    return search.Returnvalue();
}

}  // namespace tervian::masters
