#include "libraries/simplesearch/FrmSearch.h"

#include "platform/ui/TypedLookup.h"

#include "libraries/simplesearch/ColumnCaption.h"
#include "libraries/simplesearch/SearchReads.h"

#include "platform/ui/TextNumbers.h"

#include "platform/db/Database.h"
#include "platform/db/FaultWords.h"
#include "platform/ui/Messages.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSqlDriver>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QRegularExpression>
#include <QTableView>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

namespace tervian::simplesearch {

std::function<void(const QString& sql)> FrmSearch::beforeCount;

namespace {

const QColor LightYellow(255, 255, 128);
const QString Title = QStringLiteral("Search");

// Places are kept in twips, as the window was drawn; 15 twips make a pixel.
QRect twips(int left, int top, int width, int height) { return {left / 15, top / 15, width / 15, height / 15}; }

QFont verdana(double points, bool bold = false) {
    QFont font(QStringLiteral("Verdana"));
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

void setTextColour(QWidget* widget, const QColor& colour) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, colour);
    palette.setColor(QPalette::Text, colour);
    palette.setColor(QPalette::ButtonText, colour);
    widget->setPalette(palette);
}


// The row numbers down the grid's side. Qt sizes a header by measuring up to two
// hundred of its labels again after every new list, which costs more than reading the
// page; these labels are the numbers 1 to n, so the first and the last (the widest)
// give the same size.
class RowNumbers : public QHeaderView {
public:
    explicit RowNumbers(QWidget* parent) : QHeaderView(Qt::Vertical, parent) {
        setSectionsClickable(true);  // as the table's own header
        setHighlightSections(true);
    }
    QSize sizeHint() const override {
        if (count() == 0)
            return QHeaderView::sizeHint();
        ensurePolished();
        return sectionSizeFromContents(0).expandedTo(sectionSizeFromContents(count() - 1));
    }
};


}  // namespace


// ---- PagedRows ----

void PagedRows::reset(const QStringList& headings, std::vector<QStringList> rows, bool more, Fetch fetch) {
    beginResetModel();
    headings_ = headings;
    rows_ = std::move(rows);
    more_ = more;
    fetch_ = std::move(fetch);
    endResetModel();
}

void PagedRows::clear() {
    beginResetModel();
    rows_.clear();
    more_ = false;
    fetch_ = {};
    endResetModel();
}

int PagedRows::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(rows_.size()); }
int PagedRows::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(headings_.size()); }

QVariant PagedRows::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || !index.isValid())
        return {};
    return text(index.row(), index.column());
}

QVariant PagedRows::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Horizontal)
        return columnCaption(headings_.value(section));
    return section + 1;
}

bool PagedRows::canFetchMore(const QModelIndex& parent) const { return !parent.isValid() && more_ && fetch_; }

void PagedRows::fetchMore(const QModelIndex& parent) {
    if (!canFetchMore(parent))
        return;
    std::vector<QStringList> next;
    bool more = false;
    try {
        next = fetch_(int(rows_.size()), FrmSearch::PageRows, &more);
    } catch (const std::exception& e) {
        more_ = false;
        const auto* dbError = dynamic_cast<const db::DbError*>(&e);
        emit fetchFailed(dbError ? dbError->description() : QString::fromUtf8(e.what()));
        return;
    }
    more_ = more;
    if (!next.empty()) {
        beginInsertRows({}, int(rows_.size()), int(rows_.size() + next.size()) - 1);
        for (auto& row : next)
            rows_.push_back(std::move(row));
        endInsertRows();
    }
    emit rowsFetched();
}

QString PagedRows::text(int row, int column) const {
    if (row < 0 || row >= int(rows_.size()))
        return {};
    return rows_[size_t(row)].value(column);
}

// ---- FrmSearch ----

FrmSearch::FrmSearch(SearchSettings& settings, QWidget* parent) : QDialog(parent), s(settings) {
    setObjectName(QStringLiteral("FrmSearch"));
    setWindowTitle(Title);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                   | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(12195 / 15, 6870 / 15);
    setFont(verdana(8.25));
    setAutoFillBackground(true);
    QPalette background = palette();
    background.setColor(QPalette::Window, QColor(241, 241, 241));
    setPalette(background);

    const QColor navy(0, 0, 128);
    auto* shape1 = new QLabel(this);
    shape1->setObjectName(QStringLiteral("Shape1"));
    shape1->setGeometry(twips(120, 480, 12045, 570));
    shape1->setStyleSheet(QStringLiteral("border: 1px solid rgb(128, 128, 128);"));
    auto* shape2 = new QLabel(this);
    shape2->setObjectName(QStringLiteral("Shape2"));
    shape2->setGeometry(twips(120, 1080, 12030, 5295));
    shape2->setStyleSheet(QStringLiteral("border: 1px solid rgb(128, 128, 128);"));

    lblSearchTitle = new QLabel(this);
    lblSearchTitle->setObjectName(QStringLiteral("lblSearchTitle"));
    lblSearchTitle->setFont(verdana(14.25, true));
    lblSearchTitle->setAlignment(Qt::AlignCenter);
    lblSearchTitle->setGeometry(0, 0, width(), 480 / 15);
    setTextColour(lblSearchTitle, navy);

    CmbSearchCol = new QComboBox(this);
    CmbSearchCol->setObjectName(QStringLiteral("CmbSearchCol"));
    CmbSearchCol->setGeometry(twips(1800, 585, 2655, 360));
    CmbSearchCol->setFont(verdana(9.75));
    setTextColour(CmbSearchCol, QColor(0, 0, 192));

    lblSearchcolumn = new QLabel(QStringLiteral("Search &Criteria"), this);
    lblSearchcolumn->setObjectName(QStringLiteral("lblSearchcolumn"));
    lblSearchcolumn->setGeometry(twips(240, 585, 1470, 240));
    lblSearchcolumn->setFont(verdana(9.75));
    lblSearchcolumn->setBuddy(CmbSearchCol);
    setTextColour(lblSearchcolumn, navy);

    lblSearchvalue = new QLabel(QStringLiteral("Search for"), this);
    lblSearchvalue->setObjectName(QStringLiteral("lblSearchvalue"));
    lblSearchvalue->setGeometry(twips(4575, 585, 1035, 240));
    lblSearchvalue->setFont(verdana(9.75));
    setTextColour(lblSearchvalue, navy);

    TxtSearchValue = new QLineEdit(this);
    TxtSearchValue->setObjectName(QStringLiteral("TxtSearchValue"));
    TxtSearchValue->setGeometry(twips(5670, 585, 2655, 360));
    TxtSearchValue->setFont(verdana(9.75));

    CmdSearch = new QPushButton(QStringLiteral("Searc&h"), this);
    CmdSearch->setObjectName(QStringLiteral("CmdSearch"));
    CmdSearch->setGeometry(twips(8445, 585, 1185, 360));
    CmdSearch->setFont(verdana(9.75));

    ChkInstantSearch = new QCheckBox(QStringLiteral("&Instant Search"), this);
    ChkInstantSearch->setObjectName(QStringLiteral("ChkInstantSearch"));
    ChkInstantSearch->setGeometry(twips(9765, 675, 1920, 195 + 60));
    ChkInstantSearch->setFont(verdana(8.25, true));
    ChkInstantSearch->setAutoFillBackground(true);
    setTextColour(ChkInstantSearch, QColor(128, 0, 0));

    rows_ = new PagedRows(this);
    FpsList = new QTableView(this);
    FpsList->setObjectName(QStringLiteral("FpsList"));
    FpsList->setGeometry(twips(180, 1140, 11880, 5175));
    FpsList->setFont(verdana(9.75));
    FpsList->setVerticalHeader(new RowNumbers(FpsList));
    FpsList->setModel(rows_);
    FpsList->setSelectionBehavior(QAbstractItemView::SelectRows);
    FpsList->setSelectionMode(QAbstractItemView::SingleSelection);
    FpsList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FpsList->setAlternatingRowColors(true);
    FpsList->verticalHeader()->setDefaultSectionSize(FpsList->fontMetrics().height() + 6);

    CmbSelect = new QPushButton(QStringLiteral("&Accept"), this);
    CmbSelect->setObjectName(QStringLiteral("CmbSelect"));
    CmbSelect->setGeometry(twips(6960, 6450, 1185, 360));
    CmbSelect->setFont(verdana(9.75, true));

    CmdCancel = new QPushButton(QStringLiteral("C&lose"), this);
    CmdCancel->setObjectName(QStringLiteral("CmdCancel"));
    CmdCancel->setGeometry(twips(8340, 6450, 1320, 360));
    CmdCancel->setFont(verdana(9.75, true));

    lblRecords = new QLabel(this);
    lblRecords->setObjectName(QStringLiteral("lblRecords"));
    lblRecords->setFont(verdana(9.75, true));
    lblRecords->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Left of the buttons, where the count has room to the last digit.
    lblRecords->setGeometry(120 / 15, 6450 / 15, CmbSelect->geometry().left() - 120 / 15 - 8, 360 / 15);
    setTextColour(lblRecords, QColor(64, 0, 0));

    // Over the left end of the count's row, which the right-aligned count leaves free.
    lblNotFound = new QLabel(QStringLiteral("Record Not Found"), this);
    lblNotFound->setObjectName(QStringLiteral("lblNotFound"));
    lblNotFound->setFont(verdana(9.75, true));
    lblNotFound->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    lblNotFound->setGeometry(120 / 15, 6450 / 15, 2400 / 15, 360 / 15);
    setTextColour(lblNotFound, QColor(192, 0, 0));
    lblNotFound->hide();

    for (QPushButton* button : {CmdSearch, CmbSelect, CmdCancel}) {
        // Enter belongs to the search text and the grid, never to a default button.
        button->setAutoDefault(false);
        button->setDefault(false);
    }
    setTabOrder(CmbSearchCol, TxtSearchValue);
    setTabOrder(TxtSearchValue, CmdSearch);
    setTabOrder(CmdSearch, ChkInstantSearch);
    setTabOrder(ChkInstantSearch, FpsList);
    setTabOrder(FpsList, CmbSelect);
    setTabOrder(CmbSelect, CmdCancel);

    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    connect(CmbSearchCol, &QComboBox::activated, this, [this] { TxtSearchValue->setVisible(true); });
    connect(TxtSearchValue, &QLineEdit::textChanged, this, [this] {
        if (ChkInstantSearch->isChecked())
            Search_List(true);
    });
    connect(CmdSearch, &QPushButton::clicked, this, [this] { Search_List(); });
    connect(ChkInstantSearch, &QCheckBox::toggled, this, [this](bool on) { CmdSearch->setEnabled(!on); });
    connect(FpsList, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
        FpsList->setCurrentIndex(index);
        pick();
    });
    connect(CmbSelect, &QPushButton::clicked, this, [this] { pick(); });
    connect(CmdCancel, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
    connect(rows_, &PagedRows::rowsFetched, this, [this] { showCount(); });
    connect(rows_, &PagedRows::fetchFailed, this, [](const QString& description) {
        ui::Messages::show(description, Title, ui::Messages::Icon::Critical);
    });

    // The dialog sees every key before the control with the focus.
    installEventFilter(this);
    for (QWidget* child : findChildren<QWidget*>())
        child->installEventFilter(this);

    guarded([this] { Fill_SearchColumns(); });
}

void FrmSearch::guarded(const std::function<void()>& procedure) {
    try {
        procedure();
    } catch (const db::DbError& e) {
        // A fault of what holds the database in the suite's words; the engine's own
        // words only for what has none (a list's statement the engine refused).
        ui::Messages::show(db::databaseFaultText(e, db::FaultAt::Action).value_or(e.description()), Title,
                           ui::Messages::Icon::Critical);
    } catch (const std::exception& e) {
        ui::Messages::show(QString::fromUtf8(e.what()), Title, ui::Messages::Icon::Critical);
    }
}

void FrmSearch::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (activated_)
        return;
    activated_ = true;
    Load_List();
}

void FrmSearch::Fill_SearchColumns() {
    CmbSearchCol->clear();
    // The list shows the columns' captions and keeps each column's expression.
    if (s.criteria)
        for (const QString& column : *s.criteria)
            CmbSearchCol->addItem(columnCaption(column), column);
    CmbSearchCol->setCurrentIndex(-1);
}

int FrmSearch::gridRows() const { return rows_->rowCount(); }

void FrmSearch::showCount() {
    // The rows the list holds, also those it fetches only as it scrolls; a count not
    // made yet is filled in when it is.
    const bool counted = !rows_->hasMore() || listed_ >= 0;
    lblRecords->setText(QStringLiteral("Total number of records : ")
                        + (counted ? QString::number(rows_->hasMore() ? listed_ : gridRows()) : QString()));
}

void FrmSearch::countBeside(const QString& sql, const QVariantList& values) {
    listed_ = -1;
    db::Database& db = *s.connection;
    // The count needs no order, and within the caller's limit no more than that.
    const QString limited = s.maxRows > 0 ? sql + db.dialect().limit(s.maxRows) : sql;
    const QString count = QStringLiteral("SELECT COUNT(*) FROM (%1) counted").arg(limited);
    if (!counter_)
        counter_ = std::make_unique<RowCounter>(
            db, this, [this](quint64 list, int rows) { counted(list, rows); },
            [this](quint64 list, const QString& description) {
                if (list == lists_)
                    ui::Messages::show(description, Title, ui::Messages::Icon::Critical);
            },
            beforeCount);
    if (counter_->usable()) {
        counter_->count(lists_, count, values);
        return;
    }
    guarded([&] { counted(lists_, db.readValue(count, values).toInt()); });
}

bool FrmSearch::event(QEvent* event) {
    if (event->type() != CountEvent::Kind)
        return QDialog::event(event);
    // Only the latest list's own event starts its count, once; the events of lists typed
    // over before their page was painted start nothing.
    const quint64 list = static_cast<const CountEvent*>(event)->list;
    if (list == lists_ && list == countFor_ && listed_ < 0) {
        countFor_ = 0;
        countBeside(statementCounted_, valuesCounted_);
    }
    return true;
}

void FrmSearch::counted(quint64 list, int rows) {
    if (list != lists_ || listed_ >= 0)
        return;
    if (rows < 0) {
        // The counter could not open a connection of its own: the window counts.
        countBeside(statementCounted_, valuesCounted_);
        return;
    }
    listed_ = rows;
    showCount();
}

FrmSearch::~FrmSearch() = default;

db::Database& FrmSearch::pageConnection() {
    db::Database& window = *s.connection;
    // A caller's open transaction is read on its own connection: its rows are not yet
    // anyone else's.
    if (window.engine() != db::Engine::Postgres || window.transactionDepth() > 0)
        return window;
    if (!pagesTried_) {
        pagesTried_ = true;
        // Without one, the pages are read on the window's connection, the settings with each.
        pages_ = openPageConnection(window);
    }
    return pages_ ? *pages_ : window;
}

void FrmSearch::learnColumns() {
    if (columnsKnown_)
        return;
    const db::Database& db = *s.connection;
    const QSqlRecord record = db.read(s.query + db.dialect().limit(0), s.queryValues).record();
    for (int c = 0; c < record.count(); ++c)
        textColumns_.insert(record.fieldName(c).toLower(), record.field(c).metaType().id() == QMetaType::QString);
    resultColumns_ = record.count();
    columnsKnown_ = true;
}

bool FrmSearch::isTextColumn(const QString& expression) const {
    const QString name = expression.trimmed().section(QLatin1Char('.'), -1);
    if (!db::Dialect::isIdentifier(name))
        return false;
    return textColumns_.value(name.toLower(), false);
}

bool FrmSearch::list(const QString& sql, const QString& order, const QVariantList& values) {
    ++lists_;  // a count still coming for an earlier list is not shown
    const QString ordered = sql + order;
    statement_ = ordered;
    const int maxRows = s.maxRows;
    // The count of the list before stops first, its cancel sent ahead of the page: the new
    // page does not share the server with it (a count of one letter keeps every core it
    // may take busy).
    std::vector<db::Database::Statement> cancel;
    if (counter_)
        cancel = counter_->forgetSendingCancel();
    db::Database& pages = pageConnection();
    Page first = fetchPage(pages, &pages != s.connection, ordered, values, 0, PageRows, maxRows, std::move(cancel));
    listed_ = int(first.rows.size());
    if (first.more) {
        statementCounted_ = sql;
        valuesCounted_ = values;
        listed_ = -1;
        // The count starts once the page is painted (posted below the paint's own low
        // priority): the page is not drawn beside it, and the user reads the page while
        // it runs. A newer list meanwhile leaves it unmade.
        countFor_ = lists_;
        QCoreApplication::postEvent(this, new CountEvent(lists_), Qt::LowEventPriority - 1);
    }
    if (first.rows.empty())
        return false;
    rows_->reset(first.headings, std::move(first.rows), first.more,
                 [this, ordered, values, maxRows](int offset, int, bool* more) {
                     db::Database& pages = pageConnection();
                     Page next = fetchPage(pages, &pages != s.connection, ordered, values, offset, PageRows, maxRows);
                     *more = next.more;
                     return std::move(next.rows);
                 });
    FpsList->setCurrentIndex(rows_->index(0, 0));
    FpsList->scrollToTop();
    return true;
}

void FrmSearch::Load_List() {
    guarded([this] {
        s.returnStatus = false;
        lblSearchTitle->setText(s.title);
        if (s.instantSearch)
            ChkInstantSearch->setChecked(true);
        CmdSearch->setEnabled(!ChkInstantSearch->isChecked());

        const int entries = CmbSearchCol->count();
        if (entries > 0 && entries >= s.defaultSearchColumn)
            CmbSearchCol->setCurrentIndex(s.defaultSearchColumn > 0 ? s.defaultSearchColumn - 1 : 0);

        const QString column = CmbSearchCol->currentIndex() >= 0 ? CmbSearchCol->currentData().toString() : QString();
        if (!column.trimmed().isEmpty()) {
            learnColumns();
            if (list(aroundResult({}), orderBy(column), s.queryValues))
                showCount();
            else
                tellNothingFound(false);
        }

        TxtSearchValue->setVisible(true);
        // Opened from a box the user typed into, the search starts from what was typed.
        ui::startFromTyped(nullptr, TxtSearchValue);
        Hide_Columns();
        Resize_Columns();
        TxtSearchValue->setFocus(Qt::OtherFocusReason);
    });
}

QString FrmSearch::resultColumn(const QString& expression) {
    // The list runs over the query's result, where "Pat.MobileNo" is the column MobileNo.
    const QString name = expression.trimmed().section(QLatin1Char('.'), -1);
    return db::Dialect::isIdentifier(name) ? QStringLiteral("w.") + name : expression.trimmed();
}

QString FrmSearch::aroundResult(const QString& condition) const {
    // The condition goes around the query's result, whatever its shape (UNION, GROUP BY,
    // a computed column), so it narrows exactly the rows the query gives.
    QString sql = QStringLiteral("SELECT * FROM (%1) w").arg(s.query);
    if (!condition.isEmpty())
        sql += QStringLiteral(" WHERE ") + condition;
    return sql;
}

QString FrmSearch::orderBy(const QString& column) const {
    // Rows are matched case-blind, so text columns are sorted case-blind as well; an
    // index on the key of the column then serves the match and the order. Empty values
    // go where the engine's index keeps them (first in ascending order on SQLite, last on
    // PostgreSQL), so the first page is read from the index. Every column of the result
    // follows, so rows that tie on the search column keep one order from page to page and
    // no row is listed twice or left out.
    const QString key = isTextColumn(column) ? db::Dialect::caseKey(resultColumn(column)) : resultColumn(column);
    QString sql = QStringLiteral(" ORDER BY ") + key + s.orderClause;
    for (int c = 1; c <= resultColumns_; ++c)
        sql += QStringLiteral(", %1").arg(c);
    return sql;
}

void FrmSearch::tellNothingFound(bool typing) {
    if (typing)
        lblNotFound->show();
    else
        ui::Messages::show(QStringLiteral("Record Not Found"));
    lblRecords->setText(QStringLiteral("Total number of records : 0"));
}

void FrmSearch::Search_List(bool typing) {
    lblNotFound->hide();
    guarded([this, typing] {
        const QString column = CmbSearchCol->currentIndex() >= 0 ? CmbSearchCol->currentData().toString() : QString();
        if (!column.trimmed().isEmpty()) {
            learnColumns();
            const db::Database& db = *s.connection;
            // A column that is not text is matched by its text form.
            const QString matched = isTextColumn(column)
                ? resultColumn(column)
                : QStringLiteral("CAST(%1 AS TEXT)").arg(resultColumn(column));
            const QString typed = TxtSearchValue->text();
            db::Condition condition = typed.isEmpty()
                ? db::Condition{QStringLiteral("%1 IS NOT NULL").arg(matched), {}}
                : db.dialect().startsWith(matched, typed);
            // The earlier rows stay until the new page is read: the grid is emptied when the
            // search fails or finds nothing, and otherwise reset once, with the new page.
            bool found = false;
            try {
                // The query's own values come first: its condition precedes the search's.
                found = list(aroundResult(condition.sql), orderBy(column), s.queryValues + condition.values);
            } catch (...) {
                rows_->clear();
                throw;
            }
            if (found) {
                showCount();
            } else {
                rows_->clear();
                tellNothingFound(typing);
            }
        }
        Hide_Columns();
        Resize_Columns();
    });
}

void FrmSearch::Hide_Columns() {
    for (int c = 0; c < rows_->columnCount(); ++c)
        FpsList->setColumnHidden(c, false);
    if (!s.hideList)
        return;
    for (const QString& item : *s.hideList) {
        const int column = qRound(ui::leadingNumber(item));
        if (column >= 1 && column <= rows_->columnCount())
            FpsList->setColumnHidden(column - 1, true);
    }
}

void FrmSearch::Resize_Columns() {
    if (!s.resizeColumns || !s.resizeWidths || s.resizeColumns->isEmpty())
        return;
    const int unit = FpsList->fontMetrics().averageCharWidth();
    for (qsizetype k = 0; k < s.resizeColumns->size(); ++k) {
        const int column = qRound(ui::leadingNumber(s.resizeColumns->at(k)));
        const double width = ui::leadingNumber(s.resizeWidths->value(k));
        if (column >= 1 && column <= rows_->columnCount())
            FpsList->setColumnWidth(column - 1, qRound(width * unit));
    }
}

void FrmSearch::pick() {
    const int n = CmbSearchCol->count();
    s.returnValue = QStringList(n + 1);
    if (gridRows() > 0) {
        const int row = FpsList->currentIndex().isValid() ? FpsList->currentIndex().row() : 0;
        s.returnStatus = true;
        for (int i = 1; i <= n; ++i)
            s.returnValue[i] = rows_->text(row, i - 1);
        done(QDialog::Accepted);
        return;
    }
    s.returnStatus = false;
    ui::Messages::show(QStringLiteral("Nothing to Select"));
    done(QDialog::Rejected);
}

void FrmSearch::colour(QWidget* control, bool gotFocus) {
    QPalette palette = control->palette();
    const QColor plain = QApplication::palette().color(QPalette::Base);
    if (control == FpsList) {
        palette.setColor(QPalette::Highlight, gotFocus ? LightYellow : QApplication::palette().color(QPalette::Highlight));
        palette.setColor(QPalette::HighlightedText, gotFocus ? QColor(Qt::black)
                                                             : QApplication::palette().color(QPalette::HighlightedText));
        if (!gotFocus)
            palette.setColor(QPalette::Base, plain);
    } else {
        palette.setColor(QPalette::Base, gotFocus ? LightYellow : plain);
        palette.setColor(QPalette::Button, gotFocus ? LightYellow : QApplication::palette().color(QPalette::Button));
        if (control == ChkInstantSearch)
            palette.setColor(QPalette::Window, gotFocus ? LightYellow : QColor(241, 241, 241));
    }
    control->setPalette(palette);
}

bool FrmSearch::keyDown(QWidget* control, int key) {
    if (key == Qt::Key_Escape) {
        if (ui::Messages::show(QStringLiteral("Want to close the search screen ???"), {}, ui::Messages::Icon::Question,
                               ui::Messages::Buttons::OkCancel)
            == ui::Messages::Answer::Ok)
            done(QDialog::Rejected);
        return true;
    }
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (control == CmbSearchCol && enter) {
        TxtSearchValue->setFocus(Qt::OtherFocusReason);
        return true;
    }
    if (control == TxtSearchValue && (enter || key == Qt::Key_Down)) {
        // While the list follows the typing, one Enter picks its row as every look-up of
        // the suite does; a search run by the button's rule (no instant search) is shown
        // first, the list then taking the focus.
        if (enter && ChkInstantSearch->isChecked() && gridRows() > 0) {
            pick();
            return true;
        }
        if (enter && !ChkInstantSearch->isChecked())
            Search_List();
        if (gridRows() > 0)
            FpsList->setFocus(Qt::OtherFocusReason);
        return true;
    }
    if (control == FpsList) {
        s.returnValue = QStringList(CmbSearchCol->count() + 1);
        if (enter) {
            pick();
            return true;
        }
        if (key == Qt::Key_Up && gridRows() > 0 && FpsList->currentIndex().row() <= 0) {
            TxtSearchValue->setFocus(Qt::OtherFocusReason);
            return true;
        }
    }
    return false;
}

bool FrmSearch::eventFilter(QObject* watched, QEvent* event) {
    auto* widget = qobject_cast<QWidget*>(watched);
    switch (event->type()) {
    case QEvent::KeyPress: {
        // A key a control ignores travels on to its parents: handle it once, where the
        // focus is (or at the dialog when nothing has it).
        QWidget* focus = focusWidget();
        if (!widget || (focus ? widget != focus : widget != this))
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->text() == QLatin1String("'")) {
            if (auto* edit = qobject_cast<QLineEdit*>(focus))
                edit->insert(QStringLiteral("`"));
            return true;
        }
        return keyDown(focus ? focus : this, key->key());
    }
    case QEvent::FocusIn:
    case QEvent::FocusOut:
        if (widget == CmbSearchCol || widget == TxtSearchValue || widget == ChkInstantSearch || widget == FpsList)
            colour(widget, event->type() == QEvent::FocusIn);
        return false;
    default:
        return false;
    }
}

}  // namespace tervian::simplesearch
