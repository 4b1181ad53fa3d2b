#include "programs/lab/search/LabOnecolSearch.h"

#include "platform/db/Dialect.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Modal.h"
#include "programs/lab/search/LabPickDialogs.h"
#include "runtime/Conversions.h"
#include "runtime/Errors.h"
#include "runtime/FocusColour.h"
#include "runtime/LabRoutines.h"
#include "runtime/LoginContext.h"

#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSqlQuery>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace tervian::lab {

using masters::onecolSearchState;
using runtime::AppError;
using runtime::Handle;
using runtime::OnFailure;
using runtime::searchSettings;

namespace {

const QString FormName = QStringLiteral("frmLabSearch");

AppError unusable(const QString& what) {
    return AppError(AppError::InvalidCall, QStringLiteral("The search %1 is not usable.").arg(what));
}

// True for an ordering written in code: column references, each optionally followed by
// ASC or DESC, separated by commas.
bool isOrdering(const QString& text) {
    for (const QString& part : text.split(QLatin1Char(','))) {
        QStringList words = part.simplified().split(QLatin1Char(' '));
        if (words.size() == 2 && (words[1].compare(QLatin1String("ASC"), Qt::CaseInsensitive) == 0
                                  || words[1].compare(QLatin1String("DESC"), Qt::CaseInsensitive) == 0))
            words.removeLast();
        if (words.size() != 1 || !db::Dialect::isColumnReference(words[0]))
            return false;
    }
    return true;
}

}  // namespace

LabSearchCondition& labSearchCondition() {
    static LabSearchCondition condition;
    return condition;
}

db::Condition labOnecolStatement(const runtime::SearchSettings& settings, const LabSearchCondition& extra) {
    const QString returnField = settings.returnField.trimmed();
    const QString searchField = settings.searchField.trimmed();
    if (!db::Dialect::isColumnReference(returnField) || !db::Dialect::isColumnReference(searchField))
        throw unusable(QStringLiteral("field"));
    const QString table = settings.table.trimmed();
    if (table.isEmpty() || !db::Dialect::isSingleClause(table))
        throw unusable(QStringLiteral("table"));

    db::Condition statement = beginsWith(searchField, settings.searchText);
    statement.sql = QStringLiteral("SELECT %1, %2 FROM %3 WHERE %4").arg(returnField, searchField, table, statement.sql);
    const QString condition = extra.condition.trimmed();
    if (!condition.isEmpty()) {
        if (!db::Dialect::isSingleClause(condition) || condition.count(QLatin1Char('?')) != extra.values.size())
            throw unusable(QStringLiteral("condition"));
        statement.sql += QLatin1Char(' ') + condition;
        statement.values += extra.values;
    }
    const QString order = extra.orderBy.trimmed();
    if (!order.isEmpty() && !isOrdering(order))
        throw unusable(QStringLiteral("ordering"));
    statement.sql += QStringLiteral(" ORDER BY ")
                     + (order.isEmpty() ? QStringLiteral("%1, %2, %3").arg(db::Dialect::caseKey(searchField), searchField,
                                                                          returnField)
                                        : order);
    return statement;
}

// ---- LabclsOnecolSearch ----

void LabclsOnecolSearch::wherecondtion(const QString& condition, const QVariantList& values, const QString& orderBy) {
    labSearchCondition() = {condition, values, orderBy};
}

void LabclsOnecolSearch::Execute() {
    if (!Validate_Parameters()) {
        onecolSearchState().returnStatus = false;
        return;
    }
    frmLabSearch dialog;
    ui::Modal::exec(dialog);
}

std::optional<QString> labOneColumnLookup(const ui::LookupSpec& spec, const QString& typed) {
    LabclsOnecolSearch search;
    search.ConnectionString(runtime::dbConn());
    search.Returnfield(spec.codeColumn);
    search.SearchField(spec.searchColumn);
    search.Tablename(spec.table);
    search.SearchValue(typed);
    search.wherecondtion(QString());
    search.Execute();
    if (search.ReturnStatus() != QLatin1String("True"))
        return std::nullopt;
    return search.Returnvalue();
}

// ---- frmLabSearch ----

frmLabSearch::frmLabSearch(QWidget* parent) : QDialog(parent) {
    setObjectName(FormName);
    setWindowTitle(QStringLiteral("Search details"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                   | Qt::MSWindowsFixedSizeDialogHint);

    auto* fraEntry = new QFrame(this);
    fraEntry->setObjectName(QStringLiteral("fraEntry"));
    fraEntry->setFrameShape(QFrame::Box);
    lblSearch_ = new QLabel(QStringLiteral("Search by "), fraEntry);
    lblSearch_->setObjectName(QStringLiteral("lblSearch"));
    lblSearch_->setAlignment(Qt::AlignCenter);
    lblSearch_->setStyleSheet(QStringLiteral("QLabel { background-color: rgb(23, 100, 136); color: white;"
                                             " font-weight: bold; padding: 3px; }"));
    txtSearch_ = new QLineEdit(fraEntry);
    txtSearch_->setObjectName(QStringLiteral("txtSearch"));
    txtSearch_->setMaxLength(30);
    txtSearch_->setToolTip(QStringLiteral("Enter the Name to Search"));
    lstSearch_ = new QTreeWidget(fraEntry);
    lstSearch_->setObjectName(QStringLiteral("lstSearch"));
    lstSearch_->setToolTip(QStringLiteral("List"));
    lstSearch_->setColumnCount(2);
    lstSearch_->setHeaderLabels({QString(), QStringLiteral("Name")});
    lstSearch_->setRootIsDecorated(false);
    lstSearch_->setUniformRowHeights(true);
    lstSearch_->setAllColumnsShowFocus(true);
    lstSearch_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lstSearch_->setColumnHidden(0, true);
    lstSearch_->setFocusPolicy(Qt::ClickFocus);  // a tab stop once Down or Enter reached it

    auto* inner = new QVBoxLayout(fraEntry);
    inner->addWidget(lblSearch_);
    inner->addWidget(txtSearch_);
    inner->addWidget(lstSearch_, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(fraEntry);
    setFixedSize(ui::twipsSize(7140, 5835));

    for (QWidget* control : {static_cast<QWidget*>(txtSearch_), static_cast<QWidget*>(lstSearch_)})
        control->installEventFilter(this);
    connect(lstSearch_, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
        Handle(FormName, QStringLiteral("lstSearch_DblClick"), OnFailure::LogOnly, [&] {
            lstSearch_->setCurrentItem(item);
            pick();
        });
    });

    Handle(FormName, QStringLiteral("Form_Load"), OnFailure::LogOnly, [this] {
        Center_Form(*this);
        onecolSearchState().returnStatus = false;
        onecolSearchState().returnValue = QStringLiteral("0");
        txtSearch_->setText(searchSettings().searchText);
        fnLoad();
        txtSearch_->setFocus(Qt::OtherFocusReason);
    });
    connect(txtSearch_, &QLineEdit::textChanged, this, [this] {
        Handle(FormName, QStringLiteral("txtSearch_Change"), OnFailure::LogOnly, [this] { fnLoad(); });
    });
}

void frmLabSearch::fnLoad() {
    searchSettings().searchText = txtSearch_->text();
    lstSearch_->clear();
    firstValue_.clear();
    Handle(FormName, QStringLiteral("fnLoad"), OnFailure::LogOnly, [this] {
        const db::Condition statement = labOnecolStatement(searchSettings(), labSearchCondition());
        QSqlQuery query = runtime::dbConn().exec(statement.sql, statement.values);
        QList<QTreeWidgetItem*> items;
        while (query.next())
            items << new QTreeWidgetItem({runtime::textOf(query.value(0)), runtime::textOf(query.value(1))});
        lstSearch_->addTopLevelItems(items);
    });
    if (lstSearch_->topLevelItemCount() == 0) {
        lstSearch_->hide();
        return;
    }
    firstValue_ = lstSearch_->topLevelItem(0)->text(0);
    lstSearch_->setCurrentItem(lstSearch_->topLevelItem(0));
    lstSearch_->show();
}

void frmLabSearch::moveToList() {
    lstSearch_->setFocusPolicy(Qt::StrongFocus);
    if (!lstSearch_->isHidden() && lstSearch_->topLevelItemCount() > 0)
        lstSearch_->setFocus(Qt::OtherFocusReason);
}

void frmLabSearch::pick() {
    const QTreeWidgetItem* item = lstSearch_->currentItem();
    if (!item)
        return;
    const QString value = item->text(0);
    masters::OnecolSearchState& state = onecolSearchState();
    state.returnStatus = !value.trimmed().isEmpty();
    state.returnValue = state.returnStatus ? value : QStringLiteral("0");
    labSearchCondition() = {};
    accept();
}

bool frmLabSearch::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (watched == txtSearch_ && (type == QEvent::FocusIn || type == QEvent::FocusOut)) {
        const bool gotFocus = type == QEvent::FocusIn;
        Handle(FormName, gotFocus ? QStringLiteral("txtSearch_GotFocus") : QStringLiteral("txtSearch_LostFocus"),
               OnFailure::LogOnly, [&] { runtime::Set_FocusColor(*txtSearch_, gotFocus ? -1 : 0); });
        return false;
    }
    if (watched == lstSearch_ && type == QEvent::FocusOut) {
        Handle(FormName, QStringLiteral("lstSearch_LostFocus"), OnFailure::LogOnly,
               [&] { runtime::Set_FocusColor(*lstSearch_, 0); });
        return false;
    }
    if (type != QEvent::KeyPress)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    bool used = false;
    const bool inList = watched == lstSearch_;
    Handle(FormName, inList ? QStringLiteral("lstSearch_KeyDown") : QStringLiteral("txtSearch_KeyDown"),
           OnFailure::LogOnly, [&] {
               switch (key->key()) {
               case Qt::Key_Escape:
                   reject();  // no pick: the status and value the load set stay
                   used = true;
                   return;
               case Qt::Key_Return:
               case Qt::Key_Enter:
                   if (inList)
                       pick();
                   else
                       moveToList();
                   used = true;
                   return;
               case Qt::Key_Down:
                   if (!inList) {
                       moveToList();
                       used = true;
                   }
                   return;
               case Qt::Key_Up:
                   if (inList && lstSearch_->currentItem() && lstSearch_->currentItem()->text(0) == firstValue_) {
                       txtSearch_->setFocus(Qt::OtherFocusReason);
                       used = true;
                   }
                   return;
               default:
                   break;
               }
               if (!inList && key->text() == QLatin1String("'")) {
                   txtSearch_->insert(QStringLiteral("`"));
                   used = true;
               }
           });
    return used;
}

}  // namespace tervian::lab
