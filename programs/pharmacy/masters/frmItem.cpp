/*
 * Supplies the item form's fields, SQL, checks and stored values to PharmaMasterForm through its
 * overrides. Four look-ups hold the linked codes: a pick sets a code, typing in the box drops it,
 * ownChecks confirms it against its master table and ownValues hands it over for storing.
 * showOwnFields reads a row by the aliases that ownDisplayColumns gives, so the two must change
 * together. suffix_ ties the name to the type: showOwnFields finds it in a stored name,
 * fnAddItemtype replaces it after a type pick and before a save, and clearOwnFields forgets it.
 */
#include "programs/pharmacy/masters/frmItem.h"

#include "kit/forms/ColumnLimit.h"
#include "kit/forms/LookupField.h"
#include "platform/db/Money.h"
#include "platform/ui/Layout.h"
#include "programs/pharmacy/shell/PharmaRoutines.h"
#include "runtime/Conversions.h"
#include "runtime/LoginContext.h"
#include "shared/masters/EntryFields.h"
#include "shared/masters/OnecolSearch.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSqlQuery>

namespace tervian::pharma {

using masters::ColumnValue;
using masters::MasterConfig;
using runtime::textOf;

namespace {

// What a look-up box takes from the keyboard; a pick may show more (a tax with its rate).
constexpr int TypedTypeLimit = 6;
// Applies to the generic, manufacturer and tax boxes; previewKey picks between the two limits.
constexpr int TypedNameLimit = 50;

// The column order matters: showTaxPick takes the description from position 1 and the percentage
// from position 2. The other look-ups read only a code and a name.
const QString TaxRead = QStringLiteral("SELECT Taxcode, Taxdescription, TaxPercentage FROM Phma_Tax WHERE Taxcode = ?");

}  // namespace

MasterConfig frmItem::masterConfig() {
    // Starts from the settings shared by the pharmacy masters, so the assignments below replace or
    // add to those values and whatever is not set here stays as pharmaMasterConfig gave it.
    MasterConfig c = pharmaMasterConfig();
    c.windowName = QStringLiteral("frmItem");
    c.caption = QStringLiteral("Item Master");
    c.table = QStringLiteral("Phma_Item");
    c.codeColumn = QStringLiteral("Itemcode");
    c.nameColumn = QStringLiteral("Itemname");
    c.nameLimit = 50;
    // The name is held to no character list; only the hyphen is kept out as it is typed.
    c.allowedChars = QStringLiteral("!\"#$%&()*+/<=>?@[\\]^{|}");
    c.searchLabel = QStringLiteral("Search by Item Name");
    c.searchTip = QStringLiteral("Enter Item Name to Search");
    c.listTitle = QStringLiteral("Item List");
    c.entryHeading = QStringLiteral("Item Details");
    c.codeLabel = QStringLiteral("Item Code");
    c.codeTip = QStringLiteral("Enter the Item Code");
    c.nameLabel = QStringLiteral("Item Name");
    c.nameTip = QStringLiteral("Enter the Item Name");
    c.viewHeading = QStringLiteral("Item Details");
    c.viewLabel = QStringLiteral("Item Name Stats With");
    c.tips.viewBox = QStringLiteral("Enter Item Name Characters ");
    c.tips.cmdShow = QStringLiteral("Click to View the List Based on Item Name Characters");
    c.tips.btnDelete = QStringLiteral("Click here To Delete The Selected Item");
    c.tips.btnSearch = QStringLiteral("Click Here to Search The Item Details");
    c.searchEmptiesBox = false;
    c.msgInvalidCode = QStringLiteral("Invalid item code");
    c.msgBlankName = QStringLiteral("Item name should not be blank");
    c.msgNameExists = QStringLiteral("Item name already exists ");
    c.msgDeleteQuestion = QStringLiteral("Do you want to Delete this Item");
    // Five expressions stand against six captions and six widths, as the first caption is the
    // serial number. The CASE repeats the levels of cboScheduledlevel, stored as its index plus
    // one, so a new level must be added in both places; a level outside 1 to 3 gives null, there
    // being no ELSE.
    c.viewColumns = {QStringLiteral("i.Itemname"), QStringLiteral("g.Genericname"), QStringLiteral("m.Manufacturername"),
                     QStringLiteral("CASE i.ScheduledLevel WHEN 1 THEN 'Scheduled' WHEN 2 THEN 'Non-Scheduled' "
                                    "WHEN 3 THEN 'Other Items' END"),
                     QStringLiteral("i.Rack || ' / ' || i.Shelf || ' / ' || i.Box")};
    // The aliases i, g and m are what the view columns, the name expression and the order refer
    // to. With inner joins, an item whose generic or manufacturer row is absent does not appear in
    // the list.
    c.viewFrom = QStringLiteral("Phma_Item i INNER JOIN Phma_Generic g ON g.Genericcode = i.Genericcode "
                                "INNER JOIN Phma_Manufacturer m ON m.Manufacturercode = i.Manufacturercode");
    c.viewNameExpression = QStringLiteral("i.Itemname");
    // The code settles the order between equal names, so the list comes out the same way each
    // time.
    c.viewOrder = QStringLiteral("i.Itemname, i.Itemcode");
    c.viewCaptions = QStringLiteral("SL.~Item Name~Generic~Manufacturer~Sche.Level~Location");
    c.viewWidths = QStringLiteral("600~2800~1750~1750~1700~1400");
    c.emptyCaptions = QStringLiteral("Sno~Item name~Generic~Manufacturer~Sch.level~Location");
    c.emptyWidths = QStringLiteral("600~2800~1750~1750~1000~1135");
    c.cellAlignment = Qt::AlignLeft | Qt::AlignBottom;
    c.reportTemplate = QStringLiteral("crpPharmaItemList");
    c.reportQuery = QStringLiteral("SP_Rpt_ItemList");
    return c;
}

// build() is called in this constructor's body, when the base part is complete, because virtual
// calls made during the base constructor would not reach the overrides of this class.
frmItem::frmItem(QWidget* parent) : PharmaMasterForm(masterConfig(), Series::Item, parent) { build(); }

ui::LookupField* frmItem::lookup(const QString& field, const QString& searchButton, const QString& masterButton,
                                 const QString& table, const QString& codeColumn, const QString& nameColumn,
                                 const QString& masterForm, const QString& fieldTip, const QString& searchTip,
                                 const QString& masterTip, const QString& readSql) {
    // The specification takes the name column before the code column, the reverse of this method's
    // own parameters. All of them are strings, so the compiler would not notice a swap.
    auto* lookup = new ui::LookupField({field, searchButton, masterButton, table, nameColumn, codeColumn, masterForm,
                                        fieldTip, searchTip, masterTip, 0, readSql, masters::oneColumnLookup, QString()},
                                       this);
    // The buttons are reached by the mouse or a key in the box, never by Tab.
    lookup->searchButton()->setFocusPolicy(Qt::NoFocus);
    lookup->addButton()->setFocusPolicy(Qt::NoFocus);
    // A search button's pick moves on as Enter's does.
    lookup->setSearchAction([lookup] {
        // Only a completed pick moves on; any other outcome leaves the focus alone. A button
        // without focus policy leaves the focus where it was when clicked, perhaps in another
        // field, so it is first put on this look-up's box.
        if (lookup->runSearch() == ui::LookupField::Outcome::Picked) {
            lookup->nameBox()->setFocus(Qt::OtherFocusReason);
            lookup->moveToNextField();
        }
    });
    // The code follows the text: a typed or cleared name holds no code until a pick.
    connect(lookup->nameBox(), &QLineEdit::textEdited, lookup,
            [box = lookup->nameBox()] { box->setProperty("tag", QString()); });
    return lookup;
}

// Creates the widgets that the other overrides use without a null check, so it has to run before
// any of them. The order of the fields.add calls is the order in which the rows are handed to the
// form.
void frmItem::buildOwnFields(ui::FieldRows& fields) {
    type_ = lookup(QStringLiteral("txtType"), QStringLiteral("cmdType"), QStringLiteral("cmdtypemaster"),
                   QStringLiteral("Phma_TypeofMedicine"), QStringLiteral("Typecode"), QStringLiteral("Typename"),
                   QStringLiteral("frmKOM"), QStringLiteral("Select the Item Type"),
                   QStringLiteral("Click Here To Search Item Type"), QStringLiteral("Click Here to Open Item Type Master"),
                   QStringLiteral("SELECT typecode, typename FROM Phma_TypeofMedicine WHERE typecode = ?"));
    generic_ = lookup(QStringLiteral("txtGeneric"), QStringLiteral("cmdGeneric"), QStringLiteral("cmdGenericmaster"),
                      QStringLiteral("Phma_Generic"), QStringLiteral("Genericcode"), QStringLiteral("Genericname"),
                      QStringLiteral("frmGeneric"), QStringLiteral("Select the Generic"),
                      QStringLiteral("Click Here To Search Generic"), QStringLiteral("Click to Add Generic"),
                      QStringLiteral("SELECT Genericcode, Genericname FROM Phma_Generic WHERE Genericcode = ?"));
    manufacturer_ = lookup(
        QStringLiteral("txtManufacturer"), QStringLiteral("cmdManufacturer"), QStringLiteral("cmdManumaster"),
        QStringLiteral("Phma_Manufacturer"), QStringLiteral("Manufacturercode"), QStringLiteral("Manufacturername"),
        QStringLiteral("frmManufacturer"), QStringLiteral("Enter the Manufacturer"),
        QStringLiteral("Click Here To Search Manufacturer"), QStringLiteral("Click Here to Open Manufacturer"),
        QStringLiteral("SELECT Manufacturercode, Manufacturername FROM Phma_Manufacturer WHERE Manufacturercode = ?"));
    tax_ = lookup(QStringLiteral("txtTax"), QStringLiteral("cmdTax"), QStringLiteral("cmdTaxmaster"),
                  QStringLiteral("Phma_Tax"), QStringLiteral("Taxcode"), QStringLiteral("Taxdescription"),
                  QStringLiteral("frmTax"), QStringLiteral("Select the Tax"), QStringLiteral("Click Here To Search Tax"),
                  QStringLiteral("Click Here to Open Tax Master"), TaxRead);
    // A new type changes the name's suffix at once, while a new tax only rewrites its own box to
    // show the rate.
    connect(type_, &ui::LookupField::picked, this, &frmItem::fnAddItemtype);
    connect(tax_, &ui::LookupField::picked, this, &frmItem::showTaxPick);

    cboScheduledlevel = new QComboBox(this);
    cboScheduledlevel->setObjectName(QStringLiteral("cboScheduledlevel"));
    // The order is part of the stored data: ownValues saves index plus one and showOwnFields takes
    // one off, so entry 0 is level 1. Reordering the entries would change the meaning of stored
    // items.
    cboScheduledlevel->addItems({QStringLiteral("1 - Scheduled"), QStringLiteral("2 - Non Scheduled"),
                                 QStringLiteral("3 - Other Items")});
    cboScheduledlevel->setToolTip(QStringLiteral("Select the Schedule Level"));
    txtRack = masters::entryBox(this, QStringLiteral("txtRack"), 50, QStringLiteral("Enter the Rack No"));
    txtShelf = masters::entryBox(this, QStringLiteral("txtShelf"), 50, QStringLiteral("Enter the Shelf No"));
    txtBox = masters::entryBox(this, QStringLiteral("txtBox"), 50, QStringLiteral("Enter the Box No"));
    txtReorder = masters::entryBox(this, QStringLiteral("txtReorder"), 50, QStringLiteral("Enter the Reorder Quantity"));
    // Takes digits only, with no sign or decimal point, and lets the box be empty. The validator
    // limits the characters and not the size of the number, which ownChecks tests. setValidator
    // does not take ownership, so the box is made its parent.
    txtReorder->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), txtReorder));
    ui::markNotStored({txtReorder});  // a quantity
    // No signal is connected to the tick, so a change shows in the name at the next type pick or
    // when beforeSave runs.
    chkIsAddtype = new QCheckBox(QStringLiteral("Add 3 Chr of Itemtype With Itemname"), this);
    chkIsAddtype->setObjectName(QStringLiteral("chkIsAddtype"));
    txtFormulation = new QPlainTextEdit(this);
    txtFormulation->setObjectName(QStringLiteral("txtFormulation"));
    txtFormulation->setToolTip(QStringLiteral("Enter the Item Formulation"));
    // Tab leaves the box as it does in the single-line fields, instead of putting a tab character
    // in the text.
    txtFormulation->setTabChangesFocus(true);
    txtFormulation->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // There are 1440 twips to the inch, so 900 are 0.625 inch, or 60 pixels at 96 dots per inch.
    txtFormulation->setMaximumHeight(ui::twipsToPixels(900, txtFormulation));

    fields.add(QStringLiteral("Item Type"), type_);
    fields.add(QStringLiteral("Generic"), generic_);
    fields.add(QStringLiteral("Manufacturer"), manufacturer_);
    fields.add(QStringLiteral("Tax"), tax_);
    fields.add(QStringLiteral("Schedule Level"), cboScheduledlevel);
    fields.add(QStringLiteral("Rack No / Shelf No"), ui::sideBySide({txtRack, txtShelf}));
    fields.add(QStringLiteral("Box No / Reorder Qty"), ui::sideBySide({txtBox, txtReorder}));
    fields.addUnlabelled(chkIsAddtype);
    fields.add(QStringLiteral("Item Formulation"), txtFormulation);
}

// Joins the picked description and rate: "Sales" with a rate shown as 5 reads "Sales - 5%". Both
// values go to one arg call, so a "%2" inside a description is not taken for a placeholder.
// setText does not emit textEdited, so the handler that drops the code on typing does not run
// here.
void frmItem::showTaxPick() {
    const QVariantList& row = tax_->row();
    tax_->nameBox()->setText(
        QStringLiteral("%1 - %2%").arg(textOf(row.value(1)), numberText(row.value(2))));
    // Brings the start of the text into view when it is longer than the box.
    tax_->nameBox()->setCursorPosition(0);
}

void frmItem::fnAddItemtype() {
    QString name = txtname->text();
    // With no name there is nothing to carry a suffix, and a lone " - TAB" would otherwise become
    // the name.
    if (name.trimmed().isEmpty())
        return;
    // Only the remembered suffix is removed, whatever its letter case, so a hyphenated ending that
    // belongs to the drug's own name stays. If the user has already deleted the suffix, nothing is
    // cut.
    if (!suffix_.isEmpty() && name.endsWith(suffix_, Qt::CaseInsensitive))
        name.chop(suffix_.size());
    name = name.trimmed();
    // Forgotten before the tick is tested, so that with the box unticked no later run cuts
    // anything from the name.
    suffix_.clear();
    if (chkIsAddtype->isChecked()) {
        // With suffix_ " - TAB" and the type changed to "Capsule", "Crocin - TAB" is cut to
        // "Crocin" and becomes "Crocin - Cap". Running again gives the same name, which lets both
        // a type pick and the save call this. A type name shorter than three characters is used
        // whole.
        suffix_ = QStringLiteral(" - ") + type_->nameBox()->text().trimmed().left(3);
        name += suffix_;
    }
    txtname->setText(name);
}

QString frmItem::displayFrom() const {
    // The four masters are joined so that one read brings the names along with the codes. Being
    // inner joins, they return no row for an item that lacks any of the four.
    return QStringLiteral("Phma_Item i INNER JOIN Phma_TypeofMedicine t ON t.typecode = i.Typecode "
                          "INNER JOIN Phma_Generic g ON g.Genericcode = i.Genericcode "
                          "INNER JOIN Phma_Manufacturer m ON m.Manufacturercode = i.Manufacturercode "
                          "INNER JOIN Phma_Tax x ON x.Taxcode = i.Taxcode");
}

// Typecode, Genericcode, Manufacturercode and Taxcode exist in the item table and in a joined one,
// so a bare column name could be ambiguous in this query.
QString frmItem::qualified(const QString& column) const { return QStringLiteral("i.") + column; }

QStringList frmItem::ownDisplayColumns() const {
    return {QStringLiteral("t.typecode AS Typecode"),
            QStringLiteral("t.typename AS Typename"),
            QStringLiteral("g.Genericcode AS Genericcode"),
            QStringLiteral("g.Genericname AS Genericname"),
            QStringLiteral("m.Manufacturercode AS Manufacturercode"),
            QStringLiteral("m.Manufacturername AS Manufacturername"),
            QStringLiteral("x.Taxcode AS Taxcode"),
            QStringLiteral("x.TaxDescription AS Taxdescription"),
            QStringLiteral("i.ScheduledLevel AS ScheduledLevel"),
            QStringLiteral("i.Rack AS Rack"),
            QStringLiteral("i.Shelf AS Shelf"),
            QStringLiteral("i.Box AS Box"),
            QStringLiteral("i.Reorderlevel AS Reorderlevel"),
            QStringLiteral("i.AddItemtype AS AddItemtype"),
            QStringLiteral("i.Formulation AS Formulation")};
}

// The suffix is worked out from txtname, so the stored name must already be in that box when this
// runs.
void frmItem::showOwnFields(const QSqlQuery& row) {
    auto value = [&row](const char* column) { return row.value(QLatin1String(column)); };
    type_->setValue(value("Typecode"), textOf(value("Typename")));
    generic_->setValue(value("Genericcode"), textOf(value("Genericname")));
    manufacturer_->setValue(value("Manufacturercode"), textOf(value("Manufacturername")));
    tax_->setValue(value("Taxcode"), textOf(value("Taxdescription")));
    const int level = value("ScheduledLevel").toInt();
    // Level 2 selects index 1. A null reads as 0 and, like any level outside the list, falls back
    // to the first entry.
    cboScheduledlevel->setCurrentIndex(level >= 1 && level <= cboScheduledlevel->count() ? level - 1 : 0);
    txtRack->setText(textOf(value("Rack")));
    txtShelf->setText(textOf(value("Shelf")));
    txtBox->setText(textOf(value("Box")));
    txtReorder->setText(numberText(value("Reorderlevel")));
    const bool suffixed = value("AddItemtype").toInt() == 1;
    chkIsAddtype->setChecked(suffixed);
    txtFormulation->setPlainText(textOf(value("Formulation")));
    // The suffix a stored name carries is the one a later save replaces.
    suffix_.clear();
    const QString name = txtname->text();
    const qsizetype dash = name.lastIndexOf(QStringLiteral(" - "));
    // At most three characters may follow the last " - ", and the item must have been stored with
    // the tick. "Crocin - TAB" has 12 characters with the dash at 6, leaving 3, so " - TAB" is
    // remembered; "Cream - Large" leaves 5 and is kept as a plain name.
    if (suffixed && dash >= 0 && name.size() - dash - 3 <= 3)
        suffix_ = name.mid(dash);
}

void frmItem::clearOwnFields() {
    for (ui::LookupField* field : {type_, generic_, manufacturer_, tax_})
        field->clear();
    cboScheduledlevel->setCurrentIndex(0);
    txtRack->clear();
    txtShelf->clear();
    txtBox->clear();
    txtReorder->clear();
    chkIsAddtype->setChecked(false);
    txtFormulation->clear();
    // A suffix left over from the previous item could otherwise be cut from the end of the next
    // name entered.
    suffix_.clear();
}

// Stops at the first failure, in the order type, generic, manufacturer, tax, reorder quantity, and
// passes the box concerned to failCheck with the message. An empty box and a text without a valid
// code get different messages.
masters::MasterForm::CheckResult frmItem::ownChecks() {
    struct Pick {
        ui::LookupField* field;
        const char* blank;
        const char* invalid;
    };
    const Pick picks[] = {
        {type_, "Item type should not be blank", "Select valid item type"},
        {generic_, "Generic should not be blank", "Select valid generic name"},
        {manufacturer_, "Manufacturer should not be blank", "Select valid manufacturer"},
        {tax_, "Tax should not be blank", "Select valid tax"},
    };
    for (const Pick& pick : picks) {
        QLineEdit& box = *pick.field->nameBox();
        if (box.text().trimmed().isEmpty()) {
            failCheck(QString::fromLatin1(pick.blank), box);
            return CheckResult::Fail;
        }
        // A row removed from its master since it was picked is no valid pick either (the
        // item's save would meet the database's reference to it).
        const ui::LookupSpec& spec = pick.field->spec();
        // Code 0 means that nothing was picked, as after typing over a name, and it fails without
        // a query. Table and column names cannot be bound as parameters, so they are put into the
        // statement from the look-up's specification, while the code itself is bound.
        if (pick.field->code() == 0 ||
            runtime::dbConn()
                    .readValue(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ?").arg(spec.table, spec.codeColumn),
                            {pick.field->code()})
                    .toInt() == 0) {
            failCheck(QString::fromLatin1(pick.invalid), box);
            return CheckResult::Fail;
        }
    }
    // The digits-only box accepts up to 50 digits, so the size is tested here before ownValues
    // turns the text into Money.
    if (db::Money::tooLarge(txtReorder->text().trimmed())) {
        failCheck(db::Money::tooLargeMessage(), *txtReorder);
        return CheckResult::Fail;
    }
    return CheckResult::Pass;
}

// Reads the widgets as they stand; the codes can be relied on only after ownChecks has passed. The
// level and the tick are stored in the form showOwnFields reads back: index plus one, and 1 or 0.
// An empty reorder box gives a default Money rather than parsing an empty text.
QList<ColumnValue> frmItem::ownValues() const {
    const QString reorder = txtReorder->text().trimmed();
    return {{QStringLiteral("Typecode"), type_->code()},
            {QStringLiteral("Genericcode"), generic_->code()},
            {QStringLiteral("Manufacturercode"), manufacturer_->code()},
            {QStringLiteral("Taxcode"), tax_->code()},
            {QStringLiteral("ScheduledLevel"), cboScheduledlevel->currentIndex() + 1},
            {QStringLiteral("Rack"), masters::storedText(txtRack->text())},
            {QStringLiteral("Shelf"), masters::storedText(txtShelf->text())},
            {QStringLiteral("Box"), masters::storedText(txtBox->text())},
            {QStringLiteral("Reorderlevel"),
             reorder.isEmpty() ? db::Money().toVariant() : db::Money::fromString(reorder).toVariant()},
            {QStringLiteral("AddItemtype"), chkIsAddtype->isChecked() ? 1 : 0},
            {QStringLiteral("Formulation"), masters::storedText(txtFormulation->toPlainText().trimmed())}};
}

void frmItem::trimOwnFields() {
    txtRack->setText(txtRack->text().trimmed());
    txtReorder->setText(txtReorder->text().trimmed());
}

// Catches what has changed since the last type pick, such as the tick or a retyped name, so that
// the name agrees with the AddItemtype value.
void frmItem::beforeSave() { fnAddItemtype(); }

// Returning true here keeps a key from its box; whatever is not held back goes on to the base
// form's own handling.
bool frmItem::previewKey(QKeyEvent* event) {
    QWidget* focus = focusWidget();
    const QString typed = event->text();
    // Looks only at printable characters, typed plainly, with Shift or on the keypad. Shortcuts
    // with Ctrl or Alt and editing keys such as Backspace skip these rules, so a full box can
    // still be corrected.
    if (!typed.isEmpty() && typed.at(0).isPrint() && (event->modifiers() & ~Qt::ShiftModifier & ~Qt::KeypadModifier) == 0) {
        if (focus == txtname && typed == QLatin1String("-"))
            return true;  // the hyphen belongs to the type suffix alone
        for (ui::LookupField* field : {type_, generic_, manufacturer_, tax_}) {
            QLineEdit* box = field->nameBox();
            const int limit = field == type_ ? TypedTypeLimit : TypedNameLimit;
            // A seventh letter in the type box is refused, but with text selected the key goes
            // through, since it replaces the selection. The limit is tested here and not set on
            // the box because a picked text may be longer; further typing then waits until the
            // text is shortened or selected.
            if (focus == box && !box->hasSelectedText() && box->text().size() >= limit)
                return true;
        }
    }
    return PharmaMasterForm::previewKey(event);
}

}  // namespace tervian::pharma
