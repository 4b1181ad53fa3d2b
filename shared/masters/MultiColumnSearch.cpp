/*
 * Runs a search window that lists rows of a table by an id and a name column and hands the chosen
 * row back. Caller and window share one MultiSearchSettings object: the caller sets table, columns
 * and condition before the window is shown and reads the results after it closes, before another
 * search reuses them. A typed key passes from previewKey to boxKeyPress and on to searchOnBox,
 * where Match_Condition makes the filter, Make_SearchQry stores the whole statement in statement_
 * and Fill_Grid runs it. OK, Cancel and the title bar's close button all end in closeEvent, where
 * clearOnClose_ decides whether the results survive.
 */
#include "shared/masters/MultiColumnSearch.h"

#include "platform/ui/TypedLookup.h"
#include "platform/ui/Layout.h"

#include "platform/ui/Messages.h"
#include "runtime/Errors.h"
#include "runtime/LoginContext.h"

#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>
#include <array>
#include <limits>

namespace tervian::masters {

using runtime::Handle;
using runtime::OnFailure;

namespace {

// Serves both as the window's object name and as the form name given to Handle with each
// procedure.
const QString FormName = QStringLiteral("frmSearch1");
const QString Caption = QStringLiteral("Search");

// Rows Page Down and Page Up move by.
constexpr int PageStep = 20;



// A NULL column gives an empty cell.
QString cellText(const QVariant& value) { return value.isNull() ? QString() : value.toString(); }

// The whole number a text begins with; 0 when it begins with none or it does not fit.
qint32 leadingNumber(const QString& text) {
    // Takes an optional sign and decimals after leading blanks and ignores what follows the
    // number: "12.7 kg" captures "12.7", which rounds to 13, and "A12" captures nothing and gives
    // 0.
    static const QRegularExpression number(QStringLiteral("^\\s*([+-]?(\\d+(\\.\\d*)?|\\.\\d+))"));
    const QRegularExpressionMatch match = number.match(text);
    if (!match.hasMatch())
        return 0;
    const qint64 value = qRound64(match.captured(1).toDouble());
    // The range is tested on the 64-bit value before narrowing, so "3000000000" gives 0 and not a
    // wrapped number.
    return value >= std::numeric_limits<qint32>::min() && value <= std::numeric_limits<qint32>::max()
        ? qint32(value)
        : 0;
}

}  // namespace

// Empties the results alone; the table, columns and condition stay, so the same search can be
// opened again.
void MultiSearchSettings::clearResults() {
    MultiSearchCode = 0;
    MultiSearchCodeText.clear();
    MultiSearchIdText.clear();
    MultiSearchNameText.clear();
}

MultiSearchSettings& multiSearchSettings() {
    // Created at the first call and kept until the program ends, so the caller and the window work
    // on the same object.
    static MultiSearchSettings settings;
    return settings;
}

db::Condition Match_Condition(const db::Database& db, const QString& column, const QString& text, bool advanced) {
    const QString typed = text.trimmed();
    // Blank text gives an empty condition, which Make_SearchQry leaves out, so the list then shows
    // all the rows the caller's condition allows.
    if (typed.isEmpty())
        return {};
    // Code columns are searched by their text form too (the area search matches its code).
    const QString asText = QStringLiteral("CAST(%1 AS TEXT)").arg(column.trimmed());
    // Standard search matches the beginning of the column's text; Advanced, below, matches the
    // typed text anywhere in it.
    if (!advanced)
        return db.dialect().startsWith(asText, typed);
    QString escaped = typed.toUpper();
    // The backslash must be doubled first, or those put before % and _ would be doubled as well.
    // Typed "5%_a" becomes "5\%\_A", so the wildcards a user types are sought as plain characters.
    escaped.replace(QLatin1Char('\\'), QLatin1String("\\\\"))
        .replace(QLatin1Char('%'), QLatin1String("\\%"))
        .replace(QLatin1Char('_'), QLatin1String("\\_"));
    // The outer percent signs are added after the escaping, so they stay wildcards.
    return {QStringLiteral("%1 LIKE ? ESCAPE '\\'").arg(db::Dialect::caseKey(asText)),
            {QLatin1Char('%') + escaped + QLatin1Char('%')}};
}

frmSearch1::frmSearch1(QWidget* parent) : ui::Form(parent) {
    setObjectName(FormName);
    setConfirmClose(false);
    setWindowTitle(Caption);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    txtId_ = new QLineEdit;
    txtId_->setObjectName(QStringLiteral("txtId"));
    txtId_->setFixedWidth(ui::twipsToPixels(2175, this));
    txtName_ = new QLineEdit;
    txtName_->setObjectName(QStringLiteral("txtName"));
    txtName_->setFixedWidth(ui::twipsToPixels(4965, this));
    cmdClear_ = new QPushButton;
    cmdClear_->setObjectName(QStringLiteral("cmdClear"));
    cmdClear_->setIcon(style()->standardIcon(QStyle::SP_LineEditClearButton));
    cmdClear_->setToolTip(QStringLiteral("Clear"));

    grdSearch_ = new QTableWidget(0, 3);
    grdSearch_->setObjectName(QStringLiteral("grdSearch"));
    grdSearch_->horizontalHeader()->hide();
    grdSearch_->verticalHeader()->hide();
    // The first column holds the row's code: it is hidden from the user but read by cmdOk_Click.
    grdSearch_->setColumnHidden(0, true);
    grdSearch_->setColumnWidth(1, ui::twipsToPixels(2100, this));
    grdSearch_->setColumnWidth(2, ui::twipsToPixels(4600, this));
    grdSearch_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdSearch_->setSelectionMode(QAbstractItemView::SingleSelection);
    grdSearch_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdSearch_->setWordWrap(false);

    optStandard_ = new QRadioButton(QStringLiteral("&Standard"));
    optStandard_->setObjectName(QStringLiteral("optStandard"));
    optStandard_->setChecked(true);
    optAdvanced_ = new QRadioButton(QStringLiteral("&Advanced"));
    optAdvanced_->setObjectName(QStringLiteral("optAdvanced"));
    cmdOk_ = new QPushButton(QStringLiteral("&Ok"));
    cmdOk_->setObjectName(QStringLiteral("cmdOk"));
    cmdCancel_ = new QPushButton(QStringLiteral("&Cancel"));
    cmdCancel_->setObjectName(QStringLiteral("cmdCancel"));
    // Enter is handled in previewKey, where it means OK. An auto-default button would let the
    // dialog press whichever button has the focus.
    for (QPushButton* button : {cmdClear_, cmdOk_, cmdCancel_}) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }

    auto* boxes = new QHBoxLayout;
    boxes->addWidget(txtId_);
    boxes->addWidget(txtName_);
    boxes->addWidget(cmdClear_);
    boxes->addStretch();
    auto* method = new QGroupBox(QStringLiteral("Search Method"));
    method->setObjectName(QStringLiteral("fraMethod"));
    auto* methodLayout = new QHBoxLayout(method);
    methodLayout->addWidget(optStandard_);
    methodLayout->addWidget(optAdvanced_);
    methodLayout->addStretch();
    methodLayout->addWidget(cmdOk_);
    methodLayout->addWidget(cmdCancel_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(boxes);
    layout->addWidget(grdSearch_, 1);
    layout->addWidget(method);
    resize(ui::twipsToPixels(7500, this) + 40, ui::twipsToPixels(5400, this));
    // Half the window's size is taken off the screen's centre because move() places the top left
    // corner.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    connect(cmdOk_, &QPushButton::clicked, this,
            [this] { Handle(FormName, QStringLiteral("cmdOk_Click"), OnFailure::LogOnly, [this] { cmdOk_Click(); }); });
    connect(cmdCancel_, &QPushButton::clicked, this, [this] {
        Handle(FormName, QStringLiteral("cmdCancel_Click"), OnFailure::LogOnly, [this] { cmdCancel_Click(); });
    });
    connect(cmdClear_, &QPushButton::clicked, this, [this] {
        Handle(FormName, QStringLiteral("cmdClear_Click"), OnFailure::LogOnly, [this] { cmdClear_Click(); });
    });
    connect(grdSearch_, &QTableWidget::cellDoubleClicked, this, [this](int row, int) {
        Handle(FormName, QStringLiteral("grdSearch_DblClick"), OnFailure::LogOnly, [&] {
            // cmdOk_Click reads the current row, so the double-clicked one is made current first.
            grdSearch_->selectRow(row);
            cmdOk_Click();
        });
    });
    // Uses clicked, which setChecked does not send, so a choice made by code starts no search.
    connect(optStandard_, &QRadioButton::clicked, this, [this] {
        Handle(FormName, QStringLiteral("optStandard_Click"), OnFailure::LogOnly, [this] { option_Click(); });
    });
    connect(optAdvanced_, &QRadioButton::clicked, this, [this] {
        Handle(FormName, QStringLiteral("optAdvanced_Click"), OnFailure::LogOnly, [this] { option_Click(); });
    });
}

bool frmSearch1::Make_SearchQry(int box, const db::Condition& match) {
    const MultiSearchSettings& s = multiSearchSettings();
    const QString code = s.MultiSearchCodeField.trimmed();
    const QString id = s.MultiSearchIdField.trimmed();
    const QString name = s.MultiSearchNameField.trimmed();
    const QString table = s.MultiSearchTable.trimmed();
    const QString condition = s.MultiSearchCondition.trimmed();
    const QString desc = s.MultiSearchDescField.trimmed();
    // Without these four no statement can be built. The condition and the description column may
    // be empty.
    if (code.isEmpty() || id.isEmpty() || name.isEmpty() || table.isEmpty())
        return false;
    // Names and the condition are code's; anything that would change the statement's
    // shape is refused like a missing setting.
    if (!db::Dialect::isColumnReference(code) || !db::Dialect::isColumnReference(id) || !db::Dialect::isColumnReference(name) || !db::Dialect::isSingleClause(table)
        || !db::Dialect::isSingleClause(condition) || (!desc.isEmpty() && !db::Dialect::isColumnReference(desc)))
        return false;

    // Fill_Grid and cmdOk_Click rely on this order: column 0 is the code, 1 the id, 2 the name.
    db::Condition statement{QStringLiteral("SELECT %1, %2, %3 FROM %4").arg(code, id, name, table), {}};
    if (!condition.isEmpty()) {
        // The brackets keep an OR in the caller's condition together. Without them "a = 1 OR b =
        // 2" followed by AND and the typed match would let through every row with a = 1.
        statement.sql += QStringLiteral(" WHERE (%1)").arg(condition);
        statement.values += s.MultiSearchConditionValues;
        if (!match.sql.isEmpty())
            statement.sql += QStringLiteral(" AND ") + match.sql;
    } else if (!match.sql.isEmpty()) {
        statement.sql += QStringLiteral(" WHERE ") + match.sql;
    }
    // The match's values come after the condition's, as their question marks do in the text.
    statement.values += match.values;

    // Box 0 sorts by id. Box 1 sorts by name, unless a description column is set: with both boxes
    // empty that column leads, descending, and with text in either box it ranks rows of equal
    // name.
    QString order;
    if (box == 0)
        order = id;
    else if (desc.isEmpty())
        order = name;
    else if (txtId_->text().trimmed().isEmpty() && txtName_->text().trimmed().isEmpty())
        order = desc + QStringLiteral(" DESC");
    else
        order = name + QStringLiteral(", ") + desc + QStringLiteral(" DESC");
    statement.sql += QStringLiteral(" ORDER BY ") + order;
    // Stored only once the statement is complete, so a refused setting leaves the previous
    // statement in place.
    statement_ = statement;
    return true;
}

void frmSearch1::Fill_Grid() {
    Handle(FormName, QStringLiteral("Fill_Grid"), OnFailure::LogOnly, [this] {
        // The rows are read before the grid is touched: a refused statement leaves it as it was.
        QSqlQuery query = runtime::dbConn().read(statement_.sql, statement_.values);
        // Texts are copied in select order, so the index here is also the grid's column.
        std::vector<std::array<QString, 3>> rows;
        while (query.next())
            rows.push_back({cellText(query.value(0)), cellText(query.value(1)), cellText(query.value(2))});

        // Repainting is held back while the cells are replaced, so that the grid does not redraw
        // for each one.
        grdSearch_->setUpdatesEnabled(false);
        grdSearch_->clearContents();
        grdSearch_->setRowCount(int(rows.size()));
        grdSearch_->setColumnCount(3);
        grdSearch_->setColumnHidden(0, true);
        grdSearch_->setColumnWidth(1, ui::twipsToPixels(2100, this));
        grdSearch_->setColumnWidth(2, ui::twipsToPixels(4600, this));
        for (int r = 0; r < int(rows.size()); ++r)
            for (int c = 0; c < 3; ++c) {
                auto* item = new QTableWidgetItem(rows[size_t(r)][size_t(c)]);
                item->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
                grdSearch_->setItem(r, c, item);
            }
        grdSearch_->setUpdatesEnabled(true);
        // Selects the first row, so Enter straight after a search takes the top match. An empty
        // list has no row to move to.
        if (!rows.empty())
            moveTo(0);
    });
}

// The text and the column it is matched against come from `box`, the sort order from `asBox`. They
// differ when the first list is filtered by name but sorted by id.
void frmSearch1::searchOnBox(int box, int asBox) {
    const MultiSearchSettings& s = multiSearchSettings();
    const QLineEdit* edit = box == 0 ? txtId_ : txtName_;
    const db::Condition match = Match_Condition(runtime::dbConn(), box == 0 ? s.MultiSearchIdField : s.MultiSearchNameField,
                                                edit->text(), optAdvanced_->isChecked());
    if (Make_SearchQry(asBox, match))
        Fill_Grid();
    else
        ui::Messages::show(QStringLiteral(" Error from Search Qry "), Caption, ui::Messages::Icon::Information);
}

void frmSearch1::search(int box) { searchOnBox(box, box); }

void frmSearch1::showEvent(QShowEvent* event) {
    ui::Form::showEvent(event);
    // A window can be shown more than once; the first list is loaded at the first showing, so a
    // later one keeps the boxes and rows as they are.
    if (activated_)
        return;
    activated_ = true;
    Handle(FormName, QStringLiteral("ErrHandler"), OnFailure::LogOnly, [this] { Form_Activate(); });
}

void frmSearch1::Form_Activate() {
    statement_ = {};
    ui::startFromTyped(txtId_, txtName_);
    // Read after startFromTyped, which is given both boxes, so that text present once it has run
    // counts.
    const bool idText = !txtId_->text().trimmed().isEmpty();
    const bool nameText = !txtName_->text().trimmed().isEmpty();
    // Whichever box starts the list, the first list is ordered by the id column.
    if (idText)
        searchOnBox(0, 0);
    else if (nameText)
        searchOnBox(1, 0);
    else if (Make_SearchQry(0, {}))
        Fill_Grid();
    else
        ui::Messages::show(QStringLiteral(" Error from Search Qry "), Caption, ui::Messages::Icon::Information);

    // The id box gets the focus except when the name box alone holds text. The caret goes to the
    // end so that typing continues the text.
    QLineEdit* focus = idText || !nameText ? txtId_ : txtName_;
    focus->setFocus(Qt::OtherFocusReason);
    focus->end(false);
    // From here on, closing the window by any way but a successful OK empties the results.
    clearOnClose_ = true;
}

void frmSearch1::cmdOk_Click() {
    MultiSearchSettings& s = multiSearchSettings();
    // Clears what an earlier search left, so OK on an empty list hands back nothing, and
    // closeEvent then treats it like a cancel.
    s.clearResults();
    if (grdSearch_->rowCount() > 0) {
        // With no current row the grid answers -1, which becomes row 0, the first one.
        const int row = qMax(0, grdSearch_->currentRow());
        const auto cell = [&](int c) {
            const QTableWidgetItem* item = grdSearch_->item(row, c);
            return item ? item->text() : QString();
        };
        // Fills just one of the two code results. A code such as "A12" needs the text form, since
        // read as a number it gives 0.
        if (s.MultiSearchCodeAsText)
            s.MultiSearchCodeText = cell(0).trimmed();
        else
            s.MultiSearchCode = leadingNumber(cell(0));
        s.MultiSearchIdText = cell(1).trimmed();
        s.MultiSearchNameText = cell(2).trimmed();
        // Must come before close(), because closeEvent would otherwise wipe the results set above.
        clearOnClose_ = false;
    }
    close();
}

void frmSearch1::cmdCancel_Click() {
    multiSearchSettings().clearResults();
    clearOnClose_ = true;
    close();
}

// The grid is not searched again here: the old rows stay listed until the next search.
void frmSearch1::cmdClear_Click() {
    txtId_->clear();
    txtName_->clear();
    multiSearchSettings().MultiSearchCode = 0;
    multiSearchSettings().MultiSearchCodeText.clear();
    txtId_->setFocus(Qt::OtherFocusReason);
}

void frmSearch1::option_Click() {
    // Repeats the search under the newly chosen method with the id box first, then the name box.
    // With both empty the method filters nothing, so the list is left alone.
    QLineEdit* box = !txtId_->text().trimmed().isEmpty()     ? txtId_
                     : !txtName_->text().trimmed().isEmpty() ? txtName_
                                                             : nullptr;
    if (!box)
        return;
    search(box == txtId_ ? 0 : 1);
    box->setFocus(Qt::OtherFocusReason);
}

void frmSearch1::closeEvent(QCloseEvent* event) {
    Handle(FormName, QStringLiteral("Form_Unload"), OnFailure::LogOnly, [this] {
        // Covers the title bar's close button, which passes through neither cmdOk_Click nor
        // cmdCancel_Click.
        if (clearOnClose_)
            multiSearchSettings().clearResults();
    });
    ui::Form::closeEvent(event);
    // Set after the base class has dealt with the event, so that nothing it does to the dialog's
    // result replaces Accepted. A close that was not accepted leaves the result untouched.
    if (event->isAccepted() && !clearOnClose_)
        setResult(QDialog::Accepted);
}

// The row must exist and be filled. Column 1 is used because column 0 is hidden, and the row is
// scrolled to the top so that the ones after it are in view.
void frmSearch1::moveTo(int row) {
    grdSearch_->setCurrentCell(row, 1);
    grdSearch_->selectRow(row);
    grdSearch_->scrollToItem(grdSearch_->item(row, 1), QAbstractItemView::PositionAtTop);
}

// Returns true when the key is dealt with here and false when the box should take it in the usual
// way.
bool frmSearch1::boxKeyPress(QLineEdit* box, QKeyEvent* event) {
    const int box_ = box == txtId_ ? 0 : 1;
    // F2 searches on the text as it stands, which is useful after Backspace or Delete, as these
    // start no search themselves.
    if (event->key() == Qt::Key_F2) {
        Handle(FormName, box_ == 0 ? QStringLiteral("txtID_KeyDown") : QStringLiteral("txtName_KeyDown"),
               OnFailure::LogOnly, [&] { search(box_); });
        return true;
    }
    const QString text = event->text();
    // Keys without a single character, such as Home, and the editing keys go to the box unchanged.
    // A space is typed there too, but the list waits for the next character.
    if (text.size() != 1 || event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Space
        || event->key() == Qt::Key_Tab || event->key() == Qt::Key_Delete)
        return false;
    const QChar c = text.at(0);
    if (c == QLatin1Char('\'') || c == QLatin1Char('"') || (c.unicode() >= 1 && c.unicode() <= 27))
        return true;  // never reaches the box
    if (c.unicode() < 32 || c.unicode() == 127)
        return false;
    Handle(FormName, box_ == 0 ? QStringLiteral("txtId_KeyPress") : QStringLiteral("txtName_KeyPress"),
           OnFailure::LogOnly, [&] {
               // The character is put at the end, in upper case, wherever the caret was: "AB" and
               // a typed "c" give "ABC". The search that follows reads this new text.
               box->setText(box->text() + c.toUpper());
               box->end(false);
           });
    Handle(FormName, box_ == 0 ? QStringLiteral("txtID_KeyDown") : QStringLiteral("txtName_KeyDown"),
           OnFailure::LogOnly, [&] { search(box_); });
    return true;
}

bool frmSearch1::previewKey(QKeyEvent* event) {
    const int key = event->key();
    // Ctrl+K, the Alt access keys of the options and buttons: the usual way.
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
        return ui::Form::previewKey(event);
    // A return inside the lambda leaves just the lambda, so this flag carries the answer out to
    // previewKey.
    bool used = false;
    Handle(FormName, QStringLiteral("Form_KeyDown"), OnFailure::LogOnly, [&] {
        switch (key) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            cmdOk_Click();
            used = true;
            return;
        case Qt::Key_Escape:
            cmdCancel_Click();
            used = true;
            return;
        case Qt::Key_Down:
        case Qt::Key_Up:
        case Qt::Key_PageDown:
        case Qt::Key_PageUp: {
            const int rows = grdSearch_->rowCount();
            // A grid without a current row counts as being on row 0.
            const int current = qMax(0, grdSearch_->currentRow());
            if (rows > 0) {
                // -1 means no move. Down and Up wrap round, so Down on the last row goes to row 0,
                // while Page Down stops short: of 45 rows, row 10 goes to 30, but row 30 stays
                // because 50 lies past the end.
                int next = -1;
                if (key == Qt::Key_Down)
                    next = current + 1 < rows ? current + 1 : 0;
                else if (key == Qt::Key_Up)
                    next = current > 0 ? current - 1 : rows - 1;
                else if (key == Qt::Key_PageDown && current + PageStep < rows)
                    next = current + PageStep;
                else if (key == Qt::Key_PageUp && current > PageStep)
                    next = current - PageStep;
                if (next >= 0)
                    moveTo(next);
            }
            // The caret goes to the end of the box being typed in.
            if (auto* edit = qobject_cast<QLineEdit*>(focusWidget()))
                edit->end(false);
            // The arrow and page keys count as used even on an empty grid, so they do not reach
            // the box or the base class.
            used = true;
            return;
        }
        default:
            break;
        }
    });
    if (used)
        return true;
    // Runs after the window's own keys, so Enter and Escape do not arrive in boxKeyPress as
    // control characters. With the focus elsewhere, on a button for example, the base class
    // decides.
    QWidget* focus = focusWidget();
    if (focus == txtId_ || focus == txtName_)
        return boxKeyPress(static_cast<QLineEdit*>(focus), event);
    return ui::Form::previewKey(event);
}

}  // namespace tervian::masters
