/*
 * Runs a modal pick list over laboratory tests and profiles. The search box starts from
 * testPick().SearchText, and each change of its text builds a statement with testListStatement(),
 * reads the rows and hands them as plain texts to a TestRows model. A pick turns the current row's
 * texts back into numbers and writes them into testPick(); leaving without a pick clears the
 * answer there instead. That shared record carries both inputs and answer, so the inputs must be
 * filled before the dialog is constructed and the answer read after it closes.
 */
#include "programs/lab/search/frmTestList.h"

#include "platform/db/Money.h"
#include "platform/ui/Layout.h"
#include "programs/lab/search/LabPickDialogs.h"
#include "programs/lab/search/LabPicks.h"
#include "runtime/Conversions.h"
#include "runtime/Errors.h"
#include "shared/lab/LabRoutines.h"
#include "runtime/LoginContext.h"

#include <QApplication>
#include <limits>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSqlQuery>
#include <QTableWidget>
#include <QAbstractTableModel>
#include <QTreeView>
#include <QVBoxLayout>

namespace tervian::lab {

using runtime::Handle;
using runtime::OnFailure;

namespace {

const QString FormName = QStringLiteral("frmTestList");

// "?, ?, ?" for a list of bound values.
QString placeholders(qsizetype count) {
    // A count of 0 gives an empty text, which would make "NOT IN ()", so the callers test for an
    // empty list first.
    QStringList marks;
    for (qsizetype i = 0; i < count; ++i)
        marks << QStringLiteral("?");
    return marks.join(QStringLiteral(", "));
}

QVariantList bound(const QList<qint64>& codes) {
    QVariantList values;
    for (qint64 code : codes)
        values << code;
    return values;
}

// The whole text must be a number: empty text or "12.5" throws just as a value outside 32 bits
// does, so 2147483647 passes and 2147483648 is an Overflow.
qint32 whole(const QString& text) {
    bool ok = false;
    const qint64 value = text.trimmed().toLongLong(&ok);
    if (!ok || value < std::numeric_limits<qint32>::min() || value > std::numeric_limits<qint32>::max())
        throw runtime::AppError(runtime::AppError::Overflow, QStringLiteral("Overflow"));
    return static_cast<qint32>(value);
}

}  // namespace

// The picker's rows as texts, one list a row: the list refills at every keystroke, and
// a plain table of texts costs little to drop and fill again.
class TestRows : public QAbstractTableModel {
public:
    explicit TestRows(QObject* parent) : QAbstractTableModel(parent) {}

    // The order is that of the first nine columns of testListStatement(). data(), the widths in
    // the constructor and pick() address columns by these positions, so a change here must be made
    // in all of them.
    static const QStringList& headers() {
        static const QStringList names{"Testcode",  "Test Name",   "Sample No",  "Sample Name", "Dept No",
                                       "Dept Name", "Test Rate 1", "Test Rate2", "Profile No"};
        return names;
    }
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(rows_.size()); }
    int columnCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : int(headers().size());
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid())
            return {};
        if (role == Qt::DisplayRole)
            return rows_[index.row()][index.column()];
        if (role == Qt::TextAlignmentRole && (index.column() == 6 || index.column() == 7))
            return int(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
            return headers().value(section);
        return {};
    }
    // The reset makes the view drop its current index, so a row has to be made current again
    // afterwards.
    void replace(QList<QStringList> rows) {
        beginResetModel();
        rows_ = std::move(rows);
        endResetModel();
    }
    const QStringList& row(int r) const { return rows_[r]; }

private:
    QList<QStringList> rows_;
};

// Builds the text and the value list side by side. The placeholders are positional, so values must
// be appended in the order their marks have in the final text: joins, test search, excluded tests,
// profile search, excluded profiles. Moving a clause without its values would bind them to the
// wrong marks.
db::Condition testListStatement(const TestListInput& input) {
    QVariantList values;
    const bool insured = input.insured;
    const bool outside = input.standAloneLab && input.outsideLabCode > 0;
    QString rates = QStringLiteral("t.Rate1, t.Rate2");
    QString joins;
    if (insured) {
        joins += QStringLiteral(" INNER JOIN Ins_TestMaster it ON it.Testcode = t.TestCode AND it.Categorycode = ?");
        values << input.categoryCode;
        rates = QStringLiteral("it.Testrate, it.Testrate");
    }
    // With insurance as well, both joins apply and the insurance rate stays: a test at 80 outside
    // and 90 in the category is listed at 90, and one missing from either table is left out.
    if (outside) {
        joins += QStringLiteral(" INNER JOIN Lab_OLTest ol ON ol.Testcode = t.TestCode AND ol.OLabcode = ? AND %1 > 0")
                     .arg(db::MoneySql::paise(QStringLiteral("ol.TestRate")));
        values << input.outsideLabCode;
        if (!insured)
            rates = QStringLiteral("ol.TestRate, ol.TestRate");
    }
    // The last two columns only order the rows. hasorder is 0 for a Null temp_testcode and 1
    // otherwise, so it does not matter where the database sorts Null; a temp_testcode of 0 sorts
    // as 1000, the key the profiles have. Orders Null, 5, 0 and 2000 thus come out in that
    // sequence, with the profiles among the zeros by name. The left joins keep a test whose sample
    // or department has no row.
    QString tests = QStringLiteral(
                        "SELECT t.TestCode AS code, %1 AS name, t.SampleNo AS sampleno, COALESCE(sm.SampleName, '') "
                        "AS samplename, t.DeptNo AS deptno, COALESCE(dp.DeptName, '') AS deptname, %2, 0 AS profileno, "
                        "CASE WHEN t.temp_testcode IS NULL THEN 0 ELSE 1 END AS hasorder, "
                        "CASE WHEN t.temp_testcode = 0 THEN 1000 ELSE t.temp_testcode END AS sortkey "
                        "FROM LAB_TestMaster t%3 "
                        "LEFT JOIN LAB_SAMPLE sm ON sm.SampleCode = t.SampleNo "
                        "LEFT JOIN LAB_depart dp ON dp.DeptCode = t.DeptNo "
                        "WHERE t.Activeflag <> 0")
                        .arg(db::Dialect::caseKey(QStringLiteral("t.TestName")), rates, joins);
    if (!input.searchText.isEmpty()) {
        const db::Condition match = beginsWith(QStringLiteral("t.TestName"), input.searchText);
        tests += QStringLiteral(" AND ") + match.sql;
        values += match.values;
    }
    if (!input.excludedTests.isEmpty()) {
        tests += QStringLiteral(" AND t.TestCode NOT IN (%1)").arg(placeholders(input.excludedTests.size()));
        values += bound(input.excludedTests);
    }

    // Profiles keep their own rate; the second is their Rate2 only beside tests at
    // their own two rates.
    QString profiles =
        QStringLiteral("SELECT 0, %1, 0, '', 0, '', p.Rate1, %2, p.ProfileNo, 1, 1000 FROM LAB_PROFILE p "
                       "WHERE p.Activeflag <> 0")
            .arg(db::Dialect::caseKey(QStringLiteral("p.ProfileName")),
                 insured || outside ? QStringLiteral("p.Rate1") : QStringLiteral("p.Rate2"));
    if (!input.searchText.isEmpty()) {
        const db::Condition match = beginsWith(QStringLiteral("p.ProfileName"), input.searchText);
        profiles += QStringLiteral(" AND ") + match.sql;
        values += match.values;
    }
    if (!input.excludedProfiles.isEmpty()) {
        profiles += QStringLiteral(" AND p.ProfileNo NOT IN (%1)").arg(placeholders(input.excludedProfiles.size()));
        values += bound(input.excludedProfiles);
    }
    // A test without display order (Null) comes first; code and profile number last
    // keep equal names in one order.
    return {QStringLiteral("SELECT * FROM (%1 UNION ALL %2) u ORDER BY hasorder, sortkey, name, profileno, code")
                .arg(tests, profiles),
            values};
}

// A row whose cell is absent, empty or not a whole number is skipped, since ok stays false; "0"
// and repeated codes are kept, which a NOT IN list bears.
QList<qint64> invoiceGridCodes(const QTableWidget& grid, int column) {
    QList<qint64> codes;
    for (int row = 0; row < grid.rowCount(); ++row) {
        const QTableWidgetItem* item = grid.item(row, column);
        bool ok = false;
        const qint64 code = item ? item->text().trimmed().toLongLong(&ok) : 0;
        if (ok)
            codes << code;
    }
    return codes;
}

QString testRateText(const QVariant& rate) {
    // Built by hand: the list formats two rates a row at every keystroke.
    const std::int64_t paise = db::Money::fromVariant(rate).paise();
    // The sign is written separately because the division would lose it: -50 paise has a whole
    // part of 0 and must read "-0.50". 1205 splits into 12 and 5 and reads "12.05".
    const std::int64_t magnitude = paise < 0 ? -paise : paise;
    QString text;
    text.reserve(16);
    if (paise < 0)
        text += QLatin1Char('-');
    text += QString::number(magnitude / 100);  // "0.50": the bills' amounts keep their zero too
    const int cents = int(magnitude % 100);
    text += QLatin1Char('.');
    text += QLatin1Char(char('0' + cents / 10));
    text += QLatin1Char(char('0' + cents % 10));
    return text;
}

frmTestList::frmTestList(QList<qint64> testsOnInvoice, QList<qint64> profilesOnInvoice, QWidget* parent)
    : QDialog(parent), tests_(std::move(testsOnInvoice)), profiles_(std::move(profilesOnInvoice)) {
    setObjectName(FormName);
    setWindowTitle(QStringLiteral("Test List"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor(241, 241, 241));
    setPalette(palette);
    setAutoFillBackground(true);

    txtName_ = new QLineEdit(this);
    txtName_->setObjectName(QStringLiteral("txtName"));
    list_ = new QTreeView(this);
    list_->setObjectName(QStringLiteral("lvwLabInvoiceList"));
    list_->setToolTip(QStringLiteral("Select The Test"));
    list_->setRootIsDecorated(false);
    list_->setUniformRowHeights(true);
    list_->setAllColumnsShowFocus(true);
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list_->setSelectionBehavior(QAbstractItemView::SelectRows);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    // Owned by the list through its parent. The model has to be set before the widths below, as
    // the header has no columns without it.
    rows_ = new TestRows(list_);
    list_->setModel(rows_);
    // A width of 0 hides the column but not its data: pick() still reads the test code, the sample
    // and department numbers and the second rate from the hidden cells.
    const int widths[] = {0, 4300, 0, 1600, 0, 2500, 1500, 0, 1200};
    for (int i = 0; i < int(std::size(widths)); ++i) {
        list_->setColumnWidth(i, ui::twipsToPixels(widths[i]));
        list_->setColumnHidden(i, widths[i] == 0);
    }
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(txtName_);
    layout->addWidget(list_, 1);
    resize(ui::twipsSize(12300, 5040));
    txtName_->installEventFilter(this);
    list_->installEventFilter(this);
    connect(list_, &QTreeView::doubleClicked, this, [this](const QModelIndex& index) {
        Handle(FormName, QStringLiteral("lvwlabinvoiceList_dblClick"), OnFailure::LogOnly, [&] {
            list_->setCurrentIndex(index);
            pick();
        });
    });

    Handle(FormName, QStringLiteral("Form_Load"), OnFailure::LogOnly, [this] {
        Center_Form(*this);
        txtName_->setText(testPick().SearchText);
        txtName_->setCursorPosition(int(txtName_->text().size()));
        FetchPatientList();
        // Takes off an override cursor set before the dialog opened; Qt ignores the call when
        // there is none.
        QApplication::restoreOverrideCursor();
        txtName_->setFocus(Qt::OtherFocusReason);
    });
    // Connected after the first setText(), which would otherwise fetch the list a second time.
    connect(txtName_, &QLineEdit::textChanged, this, [this] {
        Handle(FormName, QStringLiteral("txtName_Change"), OnFailure::LogOnly, [this] { FetchPatientList(); });
    });
}

void frmTestList::FetchPatientList() {
    // The list is made again once, from the rows read; a failed read is told, never shown
    // as a list of no tests, and leaves no row of the text before it to pick.
    const bool read = Handle(FormName, QStringLiteral("FetchPatientList"), OnFailure::Tell, [this] {
        const TestPick& in = testPick();
        TestListInput input{txtName_->text(), tests_,       profiles_, in.IsInsured == 1, in.CategoryCode,
                            labContext().StandAloneLab, in.OutsideLabCode};
        const db::Condition statement = testListStatement(input);
        QSqlQuery query = runtime::dbConn().read(statement.sql, statement.values);
        QList<QStringList> rows;
        while (query.next()) {
            QStringList texts;
            texts.reserve(9);
            for (int i = 0; i < 9; ++i)
                texts << (i == 6 || i == 7 ? testRateText(query.value(i)) : runtime::textOf(query.value(i)));
            rows << std::move(texts);
        }
        rows_->replace(std::move(rows));
        // The top row becomes current so that Enter in the search box picks it at once. Column 1
        // is used because column 0 is hidden.
        if (rows_->rowCount() > 0)
            list_->setCurrentIndex(rows_->index(0, 1));
    });
    if (!read)
        rows_->replace({});
}

// A picked test has profile number 0 and a picked profile has test code 0; both at 0 mean no pick.
// The inputs, such as SearchText and the insurance settings, stay as they are.
void frmTestList::nothingPicked() {
    TestPick& out = testPick();
    out.TestCode = 0;
    out.ProfileNo = 0;
    out.DeptNo = 0;
    out.Rate1 = {};
    out.TestName.clear();
    out.DeptName.clear();
}

// Closes with Accepted even on an empty list, so the codes in the record, not the dialog's result,
// tell whether something was chosen. When whole() throws, the lines after it do not run: the
// dialog stays open and closed_ stays false.
void frmTestList::pick() {
    const QModelIndex current = list_->currentIndex();
    if (rows_->rowCount() == 0 || !current.isValid()) {
        nothingPicked();
    } else {
        const QStringList& row = rows_->row(current.row());
        // Read every number first: a row that does not fit leaves the record as it was.
        const qint32 code = whole(row[0]);
        const qint32 sample = whole(row[2]);
        const qint32 dept = whole(row[4]);
        const qint32 profile = whole(row[8]);
        TestPick& out = testPick();
        out.TestCode = code;
        out.TestName = row[1];
        out.SampleNo = sample;
        out.DeptNo = dept;
        out.DeptName = row[5];
        out.Rate1 = db::Money::fromString(row[6]);
        out.Rate2 = db::Money::fromString(row[7]);
        out.ProfileNo = profile;
    }
    closed_ = true;
    accept();
}

// closed_ keeps a close that follows a pick from wiping the record just written.
void frmTestList::reject() {
    // Esc and the window's own close command alike: nothing picked.
    if (!closed_)
        nothingPicked();
    closed_ = true;
    QDialog::reject();
}

// Sees the keys of the search box and the list before they do; true keeps a key from them, false
// lets it through to its usual handling.
bool frmTestList::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease)
        return false;
    const int key = static_cast<QKeyEvent*>(event)->key();
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    bool used = false;
    if (type == QEvent::KeyPress && key == Qt::Key_Escape) {
        Handle(FormName, QStringLiteral("Form_KeyDown"), OnFailure::LogOnly, [this] { reject(); });
        return true;
    }
    if (watched == txtName_) {
        // Enter picks on the press here, so the release of an Enter that was pressed in another
        // window does nothing in the box.
        if (type == QEvent::KeyPress && enter) {
            Handle(FormName, QStringLiteral("txtName_KeyDown"), OnFailure::LogOnly, [this] { pick(); });
            return true;
        }
        if (type == QEvent::KeyRelease && key == Qt::Key_Down) {
            Handle(FormName, QStringLiteral("txtName_KeyUp"), OnFailure::LogOnly,
                   [this] { list_->setFocus(Qt::OtherFocusReason); });
            return true;
        }
        return false;
    }
    if (watched == list_) {
        if (type == QEvent::KeyPress && enter)
            return true;  // the pick comes on the key's release
        // A release comes after the list has handled the press and moved its current row. Up from
        // the second row therefore first lands on row 0, and the release then hands the focus to
        // the search box.
        if (type == QEvent::KeyRelease) {
            Handle(FormName, QStringLiteral("lvwlabinvoiceList_KeyUp"), OnFailure::LogOnly, [&] {
                if (enter) {
                    pick();
                    used = true;
                } else if (key == Qt::Key_Up && list_->currentIndex().isValid()
                           && list_->currentIndex().row() == 0) {
                    txtName_->setFocus(Qt::OtherFocusReason);
                    used = true;
                }
            });
        }
    }
    return used;
}

}  // namespace tervian::lab
