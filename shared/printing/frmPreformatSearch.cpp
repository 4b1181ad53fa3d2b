/*
 * Lets the user pick one record from a table that the caller describes in settings_, narrowing a
 * grid by reference or name while typing. An edit in either box goes through search(), which turns
 * the text into a LIKE pattern, has Make_SearchQry() store the statement in query_ and values_,
 * and then has Fill_Grid() run it. The grid keeps the record's key in a hidden first column, from
 * which cmdOk_Click() fills result_. The two boxes are not combined: the list shows the search of
 * the box that changed last.
 */
#include "shared/printing/frmPreformatSearch.h"

#include "platform/ui/TypedLookup.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Messages.h"
#include "runtime/Errors.h"
#include "runtime/LoginContext.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tervian::printing {

const QString frmPreformatSearch::FormName = QStringLiteral("frmPreformatSearch");

namespace {
const QString Caption = QStringLiteral("Search");
}

// The settings are taken by value and moved into settings_, so later searches do not depend on the
// caller's object staying alive.
frmPreformatSearch::frmPreformatSearch(PreformatSearchSettings settings, QWidget* parent)
    : ui::Form(parent), settings_(std::move(settings)) {
    setObjectName(FormName);
    setWindowTitle(Caption);
    setConfirmClose(false);
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    txtRef = new QLineEdit(this);
    txtRef->setObjectName(QStringLiteral("txtRef"));
    txtName = new QLineEdit(this);
    txtName->setObjectName(QStringLiteral("txtName"));
    cmdClear = ui::commandButton(this, QStringLiteral("cmdClear"), QStringLiteral("X"));
    grdSearch = new QTableWidget(this);
    grdSearch->setObjectName(QStringLiteral("grdSearch"));
    grdSearch->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdSearch->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdSearch->setSelectionMode(QAbstractItemView::SingleSelection);
    grdSearch->horizontalHeader()->hide();
    grdSearch->verticalHeader()->hide();
    optStandard = new QRadioButton(QStringLiteral("&Standard"), this);
    optStandard->setObjectName(QStringLiteral("optStandard"));
    optAdvanced = new QRadioButton(QStringLiteral("&Advanced"), this);
    optAdvanced->setObjectName(QStringLiteral("optAdvanced"));
    // Searches that run before the form is shown match from the beginning of the text;
    // Form_Activate() then switches to Advanced.
    optStandard->setChecked(true);
    cmdOk = ui::commandButton(this, QStringLiteral("cmdOk"), QStringLiteral("&Ok"));
    cmdCancel = ui::commandButton(this, QStringLiteral("cmdCancel"), QStringLiteral("&Cancel"));

    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addWidget(txtRef, 1);
    top->addWidget(txtName, 3);
    top->addWidget(cmdClear);
    layout->addLayout(top);
    layout->addWidget(grdSearch, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(new QLabel(QStringLiteral("Search Method"), this));
    bottom->addWidget(optStandard);
    bottom->addWidget(optAdvanced);
    bottom->addStretch();
    bottom->addWidget(cmdOk);
    bottom->addWidget(cmdCancel);
    layout->addLayout(bottom);
    resize(ui::twipsSize(7400, 5200, this));

    // textChanged also fires when code changes the text, so setReference() and cmdClear_Click()
    // start a search without calling one themselves.
    connect(txtRef, &QLineEdit::textChanged, this, [this] { txtRef_Change(); });
    connect(txtName, &QLineEdit::textChanged, this, [this] { txtName_Change(); });
    // clicked is used because it ignores setChecked() from code and comes once per click, whereas
    // toggled would fire for both buttons at each switch.
    connect(optStandard, &QRadioButton::clicked, this, [this] { methodChanged(); });
    connect(optAdvanced, &QRadioButton::clicked, this, [this] { methodChanged(); });
    connect(cmdOk, &QPushButton::clicked, this, [this] { cmdOk_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    connect(cmdClear, &QPushButton::clicked, this, [this] { cmdClear_Click(); });
    connect(grdSearch, &QTableWidget::cellDoubleClicked, this, [this] { cmdOk_Click(); });
    ui::startFromTyped(txtRef, txtName);  // what was typed where the search was opened
}

void frmPreformatSearch::handle(const QString& procedure, const std::function<void()>& work) {
    runtime::Handle(FormName, procedure, runtime::OnFailure::LogOnly, work);
}

void frmPreformatSearch::setReference(const QString& text) {
    txtRef->setText(text);
}

// Builds the statement and its bound values for Fill_Grid(). An empty column means no text filter.
// Returns false, leaving the stored query as it was, when the key, reference, name or table
// setting is blank.
bool frmPreformatSearch::Make_SearchQry(const QString& column, const QString& pattern) {
    const PreformatSearchSettings& s = settings_;
    if (s.SearchKeyField.trimmed().isEmpty() || s.SearchRefField.trimmed().isEmpty()
        || s.SearchNameField.trimmed().isEmpty() || s.SearchTable.trimmed().isEmpty())
        return false;
    // Table and column names are spliced in as text because placeholders can stand only for
    // values. The order key, reference, name is what the grid columns and cmdOk_Click() rely on.
    QString sql = QStringLiteral("SELECT %1, %2, %3 FROM %4").arg(s.SearchKeyField, s.SearchRefField, s.SearchNameField,
                                                                   s.SearchTable);
    QVariantList values;
    QStringList where;
    // The parentheses keep an OR inside the condition from escaping the AND that joins it to the
    // text filter. Its values go in first, because placeholders are positional and the pattern's
    // comes after them.
    if (!s.SearchCondition.trimmed().isEmpty()) {
        where << QStringLiteral("(%1)").arg(s.SearchCondition);
        values << s.conditionValues;
    }
    if (!column.isEmpty()) {
        // The pattern is a value: "%" and "_" typed by the user act as wildcards, an
        // apostrophe is an ordinary character. The column is matched as text: a
        // document's reference may be a number, which PostgreSQL does not put in capitals.
        where << QStringLiteral("UPPER(CAST(%1 AS VARCHAR)) LIKE UPPER(?)").arg(column);
        values << pattern;
    }
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
    // Without an order field of its own, the list is sorted by reference.
    const QString order = s.SearchOrderField.trimmed().isEmpty() ? s.SearchRefField : s.SearchOrderField;
    // The key column last, so equal references keep one order.
    sql += QStringLiteral(" ORDER BY %1, 1").arg(order);
    query_ = sql;
    values_ = values;
    return true;
}

void frmPreformatSearch::Fill_Grid() {
    QSqlQuery q = runtime::dbConn().read(query_, values_);
    // Clearing the rows also drops the current row, so a search that finds nothing leaves
    // cmdOk_Click() with no row to take.
    grdSearch->clear();
    grdSearch->setRowCount(0);
    grdSearch->setColumnCount(3);
    grdSearch->setColumnWidth(0, 0);
    grdSearch->setColumnHidden(0, true);
    grdSearch->setColumnWidth(1, ui::twipsToPixels(1600, this));
    grdSearch->setColumnWidth(2, ui::twipsToPixels(5400, this));
    int row = 0;
    while (q.next()) {
        grdSearch->insertRow(row);
        // Each cell gets an item even for a NULL value, since cmdOk_Click() reads the items
        // without testing for a null pointer.
        for (int c = 0; c < 3; ++c)
            grdSearch->setItem(row, c, new QTableWidgetItem(q.value(c).isNull() ? QString() : q.value(c).toString()));
        ++row;
    }
    // The first match becomes current, so Enter can accept it at once. Column 1 is used because
    // column 0 is hidden.
    if (row > 0) {
        grdSearch->setCurrentCell(0, 1);
        grdSearch->selectRow(0);
        grdSearch->scrollToTop();
    }
}

// Typing " 12 " gives the pattern "12%" when beginning is true, and "%12%" otherwise, which also
// finds "A-12". Blank text drops the filter instead of matching "%", so rows whose reference or
// name is NULL stay in the list.
void frmPreformatSearch::search(const QString& column, const QString& text, bool beginning) {
    const QString trimmed = text.trimmed();
    const QString pattern = beginning ? trimmed + QLatin1Char('%') : QLatin1Char('%') + trimmed + QLatin1Char('%');
    if (!Make_SearchQry(trimmed.isEmpty() ? QString() : column, pattern)) {
        ui::Messages::information(QStringLiteral(" Error from Search Qry "), Caption);
        return;
    }
    Fill_Grid();
}

void frmPreformatSearch::showEvent(QShowEvent* event) {
    ui::Form::showEvent(event);
    handle(QStringLiteral("Form_Activate"), [this] { Form_Activate(); });
}

// Runs at each show. The first list matches from the beginning although Advanced is selected here;
// later edits follow the radio buttons. A filled reference takes precedence over a filled name.
void frmPreformatSearch::Form_Activate() {
    quiet_ = true;
    optAdvanced->setChecked(true);
    quiet_ = false;
    if (!txtRef->text().trimmed().isEmpty()) {
        search(settings_.SearchRefField, txtRef->text(), true);
        txtRef->setFocus();
        txtRef->end(false);
    } else if (!txtName->text().trimmed().isEmpty()) {
        search(settings_.SearchNameField, txtName->text(), true);
        txtName->setFocus();
        txtName->end(false);
    } else {
        search({}, {}, true);
        txtRef->setFocus();
    }
}

void frmPreformatSearch::txtRef_Change() {
    if (quiet_)
        return;
    handle(QStringLiteral("txtRef_Change"),
           [this] { search(settings_.SearchRefField, txtRef->text(), optStandard->isChecked()); });
}

void frmPreformatSearch::txtName_Change() {
    if (quiet_)
        return;
    handle(QStringLiteral("txtName_Change"),
           [this] { search(settings_.SearchNameField, txtName->text(), optStandard->isChecked()); });
}

// Repeats the search with the new method, reference before name. With both boxes blank nothing is
// run, as the method makes no difference to an unfiltered list.
void frmPreformatSearch::methodChanged() {
    if (quiet_)
        return;
    handle(optStandard->isChecked() ? QStringLiteral("optStandard_Click") : QStringLiteral("optAdvanced_Click"), [this] {
        if (!txtRef->text().trimmed().isEmpty()) {
            search(settings_.SearchRefField, txtRef->text(), optStandard->isChecked());
            txtRef->setFocus();
        } else if (!txtName->text().trimmed().isEmpty()) {
            search(settings_.SearchNameField, txtName->text(), optStandard->isChecked());
            txtName->setFocus();
        }
    });
}

void frmPreformatSearch::cmdOk_Click() {
    handle(QStringLiteral("cmdOk_Click"), [this] {
        const int row = grdSearch->currentRow();
        if (row >= 0 && row < grdSearch->rowCount()) {
            const QString key = grdSearch->item(row, 0)->text().trimmed();
            // Going through double lets a key delivered as "12.0" become 12, where a direct
            // integer conversion would give 0. A key that is not a number gives 0, while
            // SearchCodeText keeps the text itself.
            result_.SearchCode = int(key.toDouble());
            result_.SearchCodeText = key;
            result_.SearchRefText = grdSearch->item(row, 1)->text().trimmed();
            result_.SearchNameText = grdSearch->item(row, 2)->text().trimmed();
        } else {
            result_.SearchCode = 0;
            result_.SearchRefText.clear();
            result_.SearchNameText.clear();
        }
        closeWithoutAsking();
        accept();
    });
}

void frmPreformatSearch::cmdCancel_Click() {
    // Resets the whole result, so a cancelled search does not hand back values from an earlier
    // choice.
    result_ = PreformatSearchResult{};
    closeWithoutAsking();
    QDialog::reject();
}

void frmPreformatSearch::cmdClear_Click() {
    handle(QStringLiteral("cmdClear_Click"), [this] {
        // Emptying a filled box triggers its change handler, which reloads the unfiltered list. If
        // both boxes are already empty, the grid stays as it is.
        txtRef->clear();
        txtName->clear();
        result_.SearchCode = 0;
        result_.SearchCodeText.clear();
        txtRef->setFocus();
    });
}

// Moves the selection and wraps at both ends.
void frmPreformatSearch::moveRow(int step) {
    const int rows = grdSearch->rowCount();
    if (rows > 0) {
        // Adding rows before the second remainder is needed because % keeps the sign in C++: with
        // 10 rows, going up from row 0 gives -1, then 9, and then 9. Going down from row 9 gives
        // 0. The test above also prevents a division by zero on an empty grid.
        const int row = ((grdSearch->currentRow() + step) % rows + rows) % rows;
        grdSearch->setCurrentCell(row, 1);
        grdSearch->selectRow(row);
        grdSearch->scrollToItem(grdSearch->item(row, 1), QAbstractItemView::PositionAtTop);
    }
    if (auto* box = qobject_cast<QLineEdit*>(focusWidget()))
        box->end(false);
}

// Lets the user move through the grid, accept or cancel while the cursor stays in a text box. True
// marks the key as handled here; other keys return false.
bool frmPreformatSearch::previewKey(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Down: moveRow(1); return true;
    case Qt::Key_Up: moveRow(-1); return true;
    case Qt::Key_Return:
    case Qt::Key_Enter: cmdOk_Click(); return true;
    // Escape goes through the Cancel handler so that result_ is reset as well.
    case Qt::Key_Escape: cmdCancel_Click(); return true;
    // F6 swaps the search method. setChecked() does not emit clicked, so methodChanged() has to be
    // called explicitly to refresh the list.
    case Qt::Key_F6:
        (optStandard->isChecked() ? optAdvanced : optStandard)->setChecked(true);
        methodChanged();
        return true;
    default: return false;
    }
}

}  // namespace tervian::printing
