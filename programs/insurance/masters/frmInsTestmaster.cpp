/*
 * Keeps the test rates of the insurance categories, adding a rate box and a category box to the
 * shared master form. The shared form drives the work and calls the overrides here to read, check,
 * compare and store those two fields. Since one test code can occur in several categories, a code
 * alone does not identify a row: the category of the row shown is remembered and narrows each
 * change or delete. New codes are taken jointly from this table and the laboratory's series.
 */
#include "programs/insurance/masters/frmInsTestmaster.h"

#include "platform/ui/AmountBox.h"
#include "platform/db/Money.h"
#include "platform/ui/Layout.h"
#include "runtime/Conversions.h"
#include "runtime/Numbering.h"
#include "shared/lab/LabNumbering.h"
#include "shared/masters/EntryFields.h"
#include "shared/masters/InsuranceMasters.h"
#include "shared/masters/AmountText.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTreeWidget>

namespace tervian::ins {

using db::Money;
using masters::ColumnValue;

namespace {

// The laboratory's test series: a test added here takes its code from it, so that no
// later laboratory test gets a code that billing already prices.
constexpr qint32 LabTestSeries = 14;

// Keys without text, such as the arrows, and control characters, such as Backspace, pass, so the
// box can still be edited and left. Comparing with '0' to '9' keeps out the digits of other
// scripts, which a general digit test would accept.
bool digitKeyPasses(const QKeyEvent& event) {
    if (event.text().isEmpty())
        return true;
    const QChar typed = event.text().at(0);
    return !typed.isPrint() || (typed >= QLatin1Char('0') && typed <= QLatin1Char('9'));
}

}  // namespace

masters::MasterConfig frmInsTestmaster::masterConfig() {
    masters::MasterConfig c = masters::insuranceMasterConfig();
    c.windowName = QStringLiteral("frmInsTestmaster");
    c.caption = QStringLiteral("Test Master Details");
    c.table = QStringLiteral("Ins_TestMaster");
    c.codeColumn = QStringLiteral("Testcode");
    c.nameColumn = QStringLiteral("Testname");
    c.nameLimit = 75;
    c.changeNeedsCode = true;
    c.searchLabel = QStringLiteral("Search By Test Name");
    c.searchTip = QStringLiteral("Enter the Test Name to Search");
    c.listTitle = QStringLiteral("Test List");
    c.searchHeaders = {QStringLiteral("Code"), QStringLiteral("Description"), QStringLiteral("CategoryCode")};
    // Fills the third column of the search list, which rowScope reads back as text(2); the two
    // have to stay in step.
    c.searchExtraColumn = QStringLiteral("Categorycode");
    c.entryHeading = QStringLiteral("Test Master Details");
    c.codeLabel = QStringLiteral("Test Code");
    c.codeTip = QStringLiteral("Enter Test Code Number");
    c.nameLabel = QStringLiteral("Test Name");
    c.nameTip = QStringLiteral("Enter Test Name");
    c.viewHeading = QStringLiteral("Test Details");
    c.viewLabel = QStringLiteral("Test Name Starts With ");
    c.tips.viewBox = QStringLiteral("Enter Test Name Start Character");
    c.tips.cmdShow = QStringLiteral("Click Here to View the List Based On the Test Name Start Character");
    c.tips.btnDelete = QStringLiteral("Click here To Delete The Selected Test Name");
    c.tips.btnSearch = QStringLiteral("Click Here to Search The Test Name Details");
    c.msgInvalidCode = QStringLiteral("Invalid Test code");
    c.msgBlankName = QStringLiteral("Test name should not be blank");
    c.msgInvalidChars = QStringLiteral("Test name should not contain invalid characters");
    c.msgNameExists = QStringLiteral("Test name already exists for this state");
    c.msgSaveReferenced = QStringLiteral("This record is referred in some other place");
    c.msgDeleteQuestion = QStringLiteral("Are You Sure To Delete This Ins Test Details");
    c.previewRecordsOnly = true;
    c.statusClock = true;
    c.previewNeedsRow = true;
    c.viewColumns = {QStringLiteral("Testcode"), QStringLiteral("Testname"), QStringLiteral("Testrate")};
    // The same name may occur in several categories, so code and category settle the order of
    // equal names.
    c.viewOrder = QStringLiteral("Testname, Testcode, Categorycode");
    c.viewCaptions = QStringLiteral("SL.~Test Code~Test Name~Test Rate");
    c.viewWidths = QStringLiteral("600~1500~5435~1500");
    c.emptyCaptions = QStringLiteral("Sno~Test Code~Test Name~Test Rate");
    c.emptyWidths = c.viewWidths;
    return c;
}

frmInsTestmaster::frmInsTestmaster(QWidget* parent) : MasterForm(masterConfig(), parent) {
    build();
    btnPreview->hide();  // no report of the rates; F11 still asks and records the preview right
}

void frmInsTestmaster::buildOwnFields(ui::FieldRows& fields) {
    txtTestRate = masters::entryBox(this, QStringLiteral("txtTestRate"), 50, QStringLiteral("Enter the Rate"));
    ui::makeAmountBox(*txtTestRate);
    cboCategory = new QComboBox(this);
    cboCategory->setObjectName(QStringLiteral("cboCategory"));
    cboCategory->setToolTip(QStringLiteral("Select the Comapny Category"));
    fields.add(QStringLiteral("Rate"), txtTestRate);
    fields.add(QStringLiteral("Company Category"), cboCategory);
    // The pairs are chained, the second starting where the first ends, which gives name, rate,
    // category.
    setTabOrder(txtname, txtTestRate);
    setTabOrder(txtTestRate, cboCategory);
}

void frmInsTestmaster::formLoaded() { masters::fillCategories(*cboCategory); }

// The left join keeps a test whose category row is gone; its CategoryDesc then comes back as NULL.
QString frmInsTestmaster::displayFrom() const {
    return QStringLiteral("Ins_TestMaster t LEFT JOIN Ins_CmpCategory g ON g.Categorycode = t.Categorycode");
}

// Both joined tables have a Categorycode, so a column without the alias would be ambiguous in the
// query.
QString frmInsTestmaster::qualified(const QString& column) const { return QStringLiteral("t.") + column; }

QStringList frmInsTestmaster::ownDisplayColumns() const {
    return {QStringLiteral("t.Testrate AS Testrate"), QStringLiteral("t.Categorycode AS Categorycode"),
            QStringLiteral("g.CategoryDesc AS CategoryDesc")};
}

void frmInsTestmaster::showOwnFields(const QSqlQuery& row) {
    const QVariant rate = row.value(QStringLiteral("Testrate"));
    // A NULL rate shows as an empty box, so it can be told from a stored rate of zero.
    txtTestRate->setText(rate.isNull() ? QString() : masters::plainAmountText(Money::fromVariant(rate)));
    // Kept as read from the row and not from the box, since rowScope needs the category under
    // which the row is stored.
    shownCategory_ = row.value(QStringLiteral("Categorycode"));
    masters::showCategory(*cboCategory, shownCategory_, runtime::textOf(row.value(QStringLiteral("CategoryDesc"))));
    // The row shown is changed in its own category only.
    cboCategory->setEnabled(false);
}

// Undoes what showOwnFields set: the remembered category is dropped and the box unlocked, so a new
// row can go into another category. With no categories the index stays at -1, which ownChecks
// refuses.
void frmInsTestmaster::clearOwnFields() {
    txtTestRate->clear();
    shownCategory_ = QVariant();
    cboCategory->setEnabled(true);
    if (cboCategory->count() > 0)
        cboCategory->setCurrentIndex(0);
}

masters::MasterForm::CheckResult frmInsTestmaster::ownChecks() {
    if (cboCategory->currentIndex() < 0) {
        failCheck(QStringLiteral("Category should not be blank"), *cboCategory);
        return CheckResult::Fail;
    }
    // No amount here means one too large to store. ownValues parses the same text again and would
    // put a default amount in its place, so the save has to be stopped at this point.
    if (!masters::leadingAmount(txtTestRate->text())) {
        failCheck(Money::tooLargeMessage(), *txtTestRate);
        return CheckResult::Fail;
    }
    return CheckResult::Pass;
}

// A name is unique within its category.
db::Condition frmInsTestmaster::duplicateScope() const {
    // HB may stand once in category 1 and once in category 2, but a second HB in category 2 is
    // refused. The box's choice is used because a new row has no shown category yet.
    return {QStringLiteral("Categorycode = ?"), {masters::selectedCategory(*cboCategory)}};
}

// The row to show is the list line's, in that line's category; the row a change or a
// delete acts on is the row shown.
db::Condition frmInsTestmaster::rowScope(RowUse use) const {
    // A change works on the bare table, so the column has no alias here; the lookup below runs on
    // the join and needs "t.".
    if (use == RowUse::Change)
        return {QStringLiteral("Categorycode = ?"), {shownCategory_.isNull() ? QVariant(0) : shownCategory_}};
    // Test 5 priced in categories 1 and 2 gives two lines with the same code, and the line's
    // category tells which was picked. Without a current line the scope is category 0.
    QTreeWidgetItem* line = lvwSearch->currentItem();
    return {QStringLiteral("t.Categorycode = ?"), {line ? masters::numberOf(line->text(2)) : 0}};
}

void frmInsTestmaster::trimOwnFields() { txtTestRate->setText(txtTestRate->text().trimmed()); }

QList<ColumnValue> frmInsTestmaster::ownValues() const {
    return {{QStringLiteral("Testrate"), masters::leadingAmount(txtTestRate->text()).value_or(Money()).toVariant()},
            {QStringLiteral("Categorycode"), masters::selectedCategory(*cboCategory)}};
}

// The category picked is held by the save, new or changed; one removed meanwhile is told
// at its box.
QList<masters::MasterLink> frmInsTestmaster::ownLinks() const { return masters::categoryLink(*cboCategory); }

// Inside the insert's transaction, under the table's lock: above every code of the
// table and the laboratory's series, which moves on to the code given.
qint32 frmInsTestmaster::nextCode() {
    const qint32 largest = MasterForm::nextCode();
    // The larger of the two proposals is free in both places: with 41 from the table and 57 from
    // the series the code is 57; with 60 and 57 it is 60, and the series jumps to 60. Leaving out
    // the update would let the laboratory hand out the same code later.
    const qint32 code = std::max(largest, lab::Take_SerialKey(LabTestSeries));
    lab::Update_SerialKey(LabTestSeries, code);
    return code;
}

bool frmInsTestmaster::previewKey(QKeyEvent* event) {
    QWidget* focus = focusWidget();
    // Returning true swallows the key before the shared form or the box sees it. Function keys
    // carry no text, so they still reach the shared handling from these two boxes.
    if ((focus == txtcode || focus == txtTestRate) && !digitKeyPasses(*event))
        return true;
    return MasterForm::previewKey(event);
}

}  // namespace tervian::ins
