/*
 * Maintains Gen_City through MasterForm, adding a telephone code and a state to the usual code and
 * name. Rows are read through a join with Gen_State, so the form can show the state's name while
 * it stores the state's code. The state box keeps that code as the data of each entry, and
 * stateCode() is the one place that reads it for checking, storing and the duplicate test. The
 * state list is refilled when the form loads, after a state was added on the spot, and when the
 * chosen state turns out to be gone.
 */
#include "shared/masters/frmCity.h"

#include "kit/forms/LookupField.h"
#include "platform/ui/FormRegistry.h"
#include "platform/ui/Layout.h"
#include "runtime/Errors.h"
#include "runtime/FormHelpers.h"
#include "runtime/Numbering.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>

namespace tervian::masters {

using namespace tervian::runtime;

MasterConfig frmCity::masterConfig() {
    MasterConfig c;
    c.windowName = QStringLiteral("frmCity");
    c.caption = QStringLiteral("City Details");
    c.table = QStringLiteral("Gen_City");
    c.codeColumn = QStringLiteral("Citycode");
    c.nameColumn = QStringLiteral("Cityname");
    c.nameLimit = 50;
    c.defaultColumn = QStringLiteral("Isdefault");
    c.searchLabel = QStringLiteral("Search by City Name");
    c.listTitle = QStringLiteral("City List");
    c.entryHeading = QStringLiteral("City Details");
    c.codeLabel = QStringLiteral("City Code");
    c.nameLabel = QStringLiteral("City Name");
    c.viewHeading = QStringLiteral("City details");
    c.viewLabel = QStringLiteral("City Name Starts With ");
    c.msgInvalidCode = QStringLiteral("Invalid City code");
    c.msgBlankName = QStringLiteral("City name should not be blank");
    c.msgInvalidChars = QStringLiteral("City name should not contain invalid characters");
    // The wording mentions the state because duplicateScope() limits the search for equal names to
    // the chosen state.
    c.msgNameExists = QStringLiteral("City name already exists for this state");
    c.msgUpdated = QStringLiteral("Data Updated SuccessFully");
    c.msgDeleteQuestion = QStringLiteral("Are You Sure To Delete This City");
    c.msgDeleteIgnored = QStringLiteral("Deleted Ignored");
    c.codeBoxEnterDisplays = true;
    c.viewColumns = {QStringLiteral("c.Citycode"), QStringLiteral("c.Cityname"), QStringLiteral("c.Telephonecode"),
                     QStringLiteral("s.Statename")};
    // The letters c and s are the aliases that viewColumns and viewNameExpression use. As an inner
    // join, it lists a city just when its state row exists.
    c.viewFrom = QStringLiteral("Gen_City c INNER JOIN Gen_State s ON s.Statecode = c.Statecode");
    c.viewNameExpression = QStringLiteral("c.Cityname");
    c.viewCaptions = QStringLiteral("SL.~City Code~City Name~Tele.Code~State Name");
    c.viewWidths = QStringLiteral("600~1500~3000~1500~2435");
    c.emptyCaptions = QStringLiteral("Sno~City code~City name~Tele. Code~State name");
    c.emptyWidths = c.viewWidths;
    c.cellAlignment = Qt::AlignLeft | Qt::AlignBottom;
    c.reportTemplate = QStringLiteral("crpCitylistReport");
    c.reportQuery = QStringLiteral("SP_Rpt_CityList");
    return c;
}

frmCity::frmCity(QWidget* parent) : MasterForm(masterConfig(), parent) { build(); }

void frmCity::buildOwnFields(ui::FieldRows& fields) {
    txtTelephonecode = new QLineEdit(this);
    txtTelephonecode->setObjectName(QStringLiteral("txtTelephonecode"));
    txtTelephonecode->setMaxLength(50);
    cboState = new QComboBox(this);
    cboState->setObjectName(QStringLiteral("cboState"));
    // With no free typing, a state can be chosen only from the entries, so a chosen entry brings
    // its code along.
    cboState->setEditable(false);
    // A state is added on the spot, as every master that picks from another adds to it: a
    // fresh database holds no state a city could be saved under.
    btnState = new QPushButton(QStringLiteral("+"), this);
    btnState->setObjectName(QStringLiteral("btnState"));
    btnState->setToolTip(QStringLiteral("Click Here To Add State Name"));
    // Keeps Enter in a dialog from pressing this button by way of Qt's auto-default behaviour.
    btnState->setAutoDefault(false);
    btnState->setFocusPolicy(Qt::NoFocus);
    btnState->setFixedWidth(26);
    // Asked once, while the form is built, so the state master has to be registered before this
    // form is opened. A program without that master shows the button greyed out.
    btnState->setEnabled(ui::FormRegistry::has(QStringLiteral("frmState")));
    connect(btnState, &QPushButton::clicked, this, [this] {
        Handle(config().windowName, QStringLiteral("btnState_Click"), OnFailure::Tell, [this] { cboState_QuickAdd(); });
    });
    fields.add(QStringLiteral("Telephone Code"), txtTelephonecode);
    fields.add(QStringLiteral("State Name"), ui::sideBySide({cboState, btnState}));
}

// The states on offer: every state but "Not Required", by name.
void frmCity::fillStates() {
    Fill_Combo(QStringLiteral("SELECT Statecode, Statename FROM Gen_State WHERE Statecode > 0 ORDER BY Statename"),
               *cboState);
}

void frmCity::formLoaded() { fillStates(); }

// Uses the same join and aliases as viewFrom in masterConfig(); qualified() and
// ownDisplayColumns() rely on the alias c.
QString frmCity::displayFrom() const {
    return QStringLiteral("Gen_City c INNER JOIN Gen_State s ON s.Statecode = c.Statecode");
}

// Turns "Citycode" into "c.Citycode". Statecode exists in both joined tables, and without the
// prefix the database could not tell which one is meant.
QString frmCity::qualified(const QString& column) const { return QStringLiteral("c.") + column; }

QStringList frmCity::ownDisplayColumns() const {
    return {QStringLiteral("c.Telephonecode AS Telephonecode"), QStringLiteral("s.Statecode AS Statecode"),
            QStringLiteral("s.Statename AS Statename")};
}

// The state box takes the city's state, added to its entries when missing.
void frmCity::showOwnFields(const QSqlQuery& row) {
    const QVariant telephone = row.value(QStringLiteral("Telephonecode"));
    txtTelephonecode->setText(telephone.isNull() ? QString() : telephone.toString());
    const QString state = row.value(QStringLiteral("Statename")).toString().trimmed();
    // The names are compared trimmed, so padding in either the entry or the row does not hide a
    // match.
    for (int i = 0; i < cboState->count(); ++i) {
        if (cboState->itemText(i).trimmed() == state) {
            cboState->setCurrentIndex(i);
            return;
        }
    }
    // Reached, for example, by a city under state code 0, which fillStates() leaves out. The entry
    // gets the code as its data, so stateCode() returns the right state and saving the city
    // unchanged keeps it.
    cboState->addItem(state, row.value(QStringLiteral("Statecode")).toInt());
    cboState->setCurrentIndex(cboState->count() - 1);
}

void frmCity::clearOwnFields() {
    txtTelephonecode->clear();
    // Goes back to the first state by name; with no states at all the index is -1, which
    // ownChecks() refuses as blank.
    cboState->setCurrentIndex(cboState->count() > 0 ? 0 : -1);
}

// Gives an empty QVariant when nothing is chosen, so callers can tell "no state" from a state
// whose code is 0.
QVariant frmCity::stateCode() const {
    return cboState->currentIndex() < 0 ? QVariant() : cboState->currentData();
}

// The state picked must still be there when the city is stored.
SaveResult frmCity::saveOwnRows(qint32 code) {
    // Repeats the existence test of ownChecks(), since the state can be deleted between that check
    // and the storing. The city has no further rows of its own to write, so on success the code is
    // handed back as it came.
    if (!linkedRowExists(QStringLiteral("Gen_State"), QStringLiteral("Statecode"), stateCode()))
        return SaveResult::refused({QStringLiteral("State name not found")}, cboState);
    return SaveResult::saved(code);
}

MasterForm::CheckResult frmCity::ownChecks() {
    // Check_Digits() answers true when the text is to be refused. previewKey() filters typed keys,
    // but pasted text does not pass through it, so the whole text is tested here.
    if (Check_Digits(txtTelephonecode->text(), QString())) {
        failCheck(namingRefusedDigits(QStringLiteral("Telephone code should not contain invalid characters"),
                                      txtTelephonecode->text(), QString()),
                  *txtTelephonecode);
        return CheckResult::Fail;
    }
    // Must come before the lookup below, which needs a state code to look for.
    if (cboState->currentIndex() < 0) {
        failCheck(QStringLiteral("State name should not be blank"), *cboState);
        return CheckResult::Fail;
    }
    if (!linkedRowExists(QStringLiteral("Gen_State"), QStringLiteral("Statecode"), stateCode())) {
        // The state went away meanwhile: offer the states as they are now.
        fillStates();
        failCheck(QStringLiteral("State name not found"), *cboState);
        return CheckResult::FailAndGoOn;
    }
    return CheckResult::Pass;
}

// The same city name may exist under two states: with state 3 chosen, an equal name under state 7
// is no duplicate.
db::Condition frmCity::duplicateScope() const { return {QStringLiteral("Statecode = ?"), {stateCode()}}; }

QList<ColumnValue> frmCity::ownValues() const {
    return {{QStringLiteral("Telephonecode"), txtTelephonecode->text()}, {QStringLiteral("Statecode"), stateCode()}};
}

void frmCity::trimOwnFields() { txtTelephonecode->setText(txtTelephonecode->text().trimmed()); }

// "+" beside the state box, and F3 in it (a new entry first): the state master, and the
// state saved there is chosen; without one the state chosen before stays.
void frmCity::cboState_QuickAdd() {
    // Read before fillStates() rebuilds the entries, because the refill would lose the current
    // choice.
    const QVariant kept = stateCode();
    const QVariant added = ui::addThroughMaster(QStringLiteral("frmState"));
    fillStates();
    // If state 4 was chosen and state 9 has just been saved, 9 is looked up; if the state master
    // was closed without saving, 4 is looked up again. Should the code no longer be listed, the
    // next line falls back to the first state, or to none when the list is empty.
    const int index = cboState->findData(added.isNull() ? kept : added);
    cboState->setCurrentIndex(index >= 0 ? index : (cboState->count() > 0 ? 0 : -1));
    cboState->setFocus(Qt::OtherFocusReason);
}

bool frmCity::previewKey(QKeyEvent* event) {
    QWidget* focus = focusWidget();
    // Keys on the number pad carry KeypadModifier; masking it out lets them count as plain keys in
    // the tests below.
    const auto mods = event->modifiers() & ~Qt::KeypadModifier;
    if (focus == cboState && event->key() == Qt::Key_F3 && mods == Qt::NoModifier) {
        // MasterForm handles F3 first, since starting a new entry resets the state box. Done
        // afterwards, it would throw away the state just added. The focus is then put back on the
        // box because that handling may have moved it.
        MasterForm::previewKey(event);
        cboState->setFocus(Qt::OtherFocusReason);
        cboState_QuickAdd();
        return true;
    }
    // The telephone code takes digits only.
    if (focus == txtTelephonecode && mods == Qt::NoModifier && !event->text().isEmpty()
        && event->key() != Qt::Key_Backspace && event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter
        && event->key() != Qt::Key_Escape && event->key() != Qt::Key_Tab) {
        const QChar typed = event->text().at(0);
        // Returning true swallows the key before the field sees it. Characters that are not
        // printable are let through, so control keys that carry a text still work.
        if (typed.isPrint() && !(typed >= QLatin1Char('0') && typed <= QLatin1Char('9')))
            return true;
    }
    return MasterForm::previewKey(event);
}

}  // namespace tervian::masters
