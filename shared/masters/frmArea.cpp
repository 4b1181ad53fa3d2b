/*
 * Maintains areas, each saved under a city, by plugging its own boxes, queries and checks into
 * MasterForm. The state that matters is cityCode_: a pick, an added city or a loaded row sets it
 * through setCity, while typing in the city box or clearing the form puts it back to 0. ownChecks
 * refuses a save at 0, and both duplicateScope and ownValues then use the code rather than the
 * city text. Telephone code and state are shown for the chosen city but are not among the saved
 * values.
 */
#include "shared/masters/frmArea.h"

#include "platform/ui/Layout.h"
#include "kit/forms/LookupField.h"
#include "platform/ui/TextNumbers.h"

#include "runtime/Conversions.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Modal.h"
#include "runtime/Errors.h"
#include "runtime/FormHelpers.h"
#include "runtime/LoginContext.h"
#include "shared/masters/OnecolSearch.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>

namespace tervian::masters {

using namespace tervian::runtime;
using ui::Messages;

// Static because the constructor hands the result to MasterForm before any member of frmArea
// exists.
MasterConfig frmArea::masterConfig() {
    MasterConfig c;
    c.windowName = QStringLiteral("frmArea");
    c.caption = QStringLiteral("Area Details");
    c.table = QStringLiteral("Gen_Area");
    c.codeColumn = QStringLiteral("Areacode");
    c.nameColumn = QStringLiteral("Areaname");
    c.nameLimit = 50;
    c.defaultColumn = QStringLiteral("IsDefault");
    c.searchLabel = QStringLiteral("Search by Area Name");
    c.listTitle = QStringLiteral("Area Name");
    c.entryHeading = QStringLiteral("Area Details");
    c.codeLabel = QStringLiteral("Area Code");
    c.nameLabel = QStringLiteral("Area Name");
    c.viewHeading = QStringLiteral("Area details");
    c.viewLabel = QStringLiteral("Area Name Starts With ");
    c.msgInvalidCode = QStringLiteral("Invalid Area code");
    c.msgBlankName = QStringLiteral("Area name should not be blank");
    c.msgInvalidChars = QStringLiteral("Area name should not contain invalid characters");
    c.msgNameExists = QStringLiteral("Area name already exists for this city");
    c.msgDeleteQuestion = QStringLiteral("Are You Sure To Delete This Area");
    c.msgDeleteIgnored = QStringLiteral("Deleted Ignored");
    c.newAfterRefusedSave = false;
    // Four columns here face five captions and five widths below, the extra first one being Sno at
    // 600. Adding a column means extending the captions and widths in the same position. The a and
    // c prefixes are the aliases declared in viewFrom.
    c.viewColumns = {QStringLiteral("a.Areaname"), QStringLiteral("a.Pincode"), QStringLiteral("c.Cityname"),
                     QStringLiteral("c.Telephonecode")};
    c.viewFrom = QStringLiteral("Gen_Area a INNER JOIN Gen_City c ON c.Citycode = a.Citycode");
    c.viewNameExpression = QStringLiteral("a.Areaname");
    c.viewCaptions = QStringLiteral("Sno~Area Name~PinCode~City Name~Tele Code");
    c.viewWidths = QStringLiteral("600~3000~1400~2700~1335");
    c.emptyCaptions = QStringLiteral("Sno~Area name~Pincode~City name~Tele. Code");
    // Has to follow the viewWidths assignment, as it copies the value held at that moment.
    c.emptyWidths = c.viewWidths;
    c.reportTemplate = QStringLiteral("crpArealistReport");
    c.reportQuery = QStringLiteral("SP_Rpt_AreaList");
    return c;
}

// build() is called here and not left to the base constructor, because virtual calls made while
// the base is being constructed would not reach the overrides of this class.
frmArea::frmArea(QWidget* parent) : MasterForm(masterConfig(), parent) { build(); }

void frmArea::buildOwnFields(ui::FieldRows& fields) {
    txtPincode = new QLineEdit(this);
    txtPincode->setObjectName(QStringLiteral("txtPincode"));
    txtPincode->setMaxLength(6);
    // The column order of this SELECT matters: showPickedCity reads Telephonecode at position 2
    // and Statename at position 3. The inner join gives no row for a city whose state is missing.
    city_ = new ui::LookupField(
        {QStringLiteral("txtCity"), QStringLiteral("cmdCity"), QStringLiteral("btnCity"), QStringLiteral("Gen_City"),
         QStringLiteral("Cityname"), QStringLiteral("Citycode"), QStringLiteral("frmCity"), QString(),
         QStringLiteral("Click Here To Search City Name"), QStringLiteral("Click Here To Add City Name"), 50,
         QStringLiteral("SELECT c.Citycode, c.Cityname, c.Telephonecode, s.Statename FROM Gen_City c "
                        "INNER JOIN Gen_State s ON s.Statecode = c.Statecode WHERE c.Citycode = ?"),
         oneColumnLookup, QString()},
        this);
    txtCity = city_->nameBox();
    cmdCity = city_->searchButton();
    btnCity = city_->addButton();
    // The buttons are reached by the mouse or a key in the city box, never by Tab.
    cmdCity->setFocusPolicy(Qt::NoFocus);
    btnCity->setFocusPolicy(Qt::NoFocus);
    city_->setSearchAction([this] { cmdCity_Click(); });
    city_->setAddAction([this] { btnCity_Click(); });
    connect(city_, &ui::LookupField::picked, this, [this] { showPickedCity(); });  // a city added on the spot
    txtTelephonecode = new QLineEdit(this);
    txtTelephonecode->setObjectName(QStringLiteral("txtTelephonecode"));
    txtTelephonecode->setReadOnly(true);
    txtState = new QLineEdit(this);
    txtState->setObjectName(QStringLiteral("txtState"));
    txtState->setReadOnly(true);

    fields.add(QStringLiteral("Pincode"), txtPincode);
    fields.add(QStringLiteral("City Name"), city_);
    fields.add(QStringLiteral("Telephone Code"), txtTelephonecode);
    fields.add(QStringLiteral("State Name"), txtState);

    // The area is saved under the city on the screen: typing another city drops the
    // chosen one until the look-up picks again.
    connect(txtCity, &QLineEdit::textEdited, this, [this] {
        cityCode_ = 0;
        txtCity->setProperty("tag", 0);
        txtTelephonecode->clear();
        txtState->clear();
    });
    // Lets eventFilter see the city box gain focus, which is what brings the search button back
    // after beforeSave has hidden it.
    txtCity->installEventFilter(this);
}

// Both joins are inner, so an area whose city or state row is missing is not returned. The aliases
// a, c and s are relied on by qualified and ownDisplayColumns.
QString frmArea::displayFrom() const {
    return QStringLiteral("Gen_Area a INNER JOIN Gen_City c ON c.Citycode = a.Citycode "
                          "INNER JOIN Gen_State s ON s.Statecode = c.Statecode");
}

// Gen_Area and Gen_City both have a Citycode, so a bare column name could be ambiguous in the
// joined query.
QString frmArea::qualified(const QString& column) const { return QStringLiteral("a.") + column; }

// showOwnFields looks the values up by these AS names, so a renamed alias must be changed there
// too.
QStringList frmArea::ownDisplayColumns() const {
    return {QStringLiteral("a.Pincode AS Pincode"), QStringLiteral("c.Citycode AS Citycode"),
            QStringLiteral("c.Cityname AS Cityname"), QStringLiteral("c.Telephonecode AS Telephonecode"),
            QStringLiteral("s.Statename AS Statename")};
}

namespace {
}  // namespace

// setText does not emit textEdited, so filling the city box here does not trigger the handler that
// drops the chosen city. A null Citycode becomes 0, which ownChecks treats as no city chosen.
void frmArea::showOwnFields(const QSqlQuery& row) {
    txtPincode->setText(textOf(row.value(QStringLiteral("Pincode"))));
    txtCity->setText(textOf(row.value(QStringLiteral("Cityname"))));
    txtTelephonecode->setText(textOf(row.value(QStringLiteral("Telephonecode"))));
    txtState->setText(textOf(row.value(QStringLiteral("Statename"))));
    setCity(row.value(QStringLiteral("Citycode")).toInt());
}

// Keeps the member and the box's "tag" property equal; the typing handler in buildOwnFields resets
// the same pair.
void frmArea::setCity(qint32 code) {
    cityCode_ = code;
    txtCity->setProperty("tag", code);
}

void frmArea::clearOwnFields() {
    txtPincode->clear();
    txtCity->clear();
    txtTelephonecode->clear();
    txtState->clear();
    // Needed explicitly: clear() on the city box does not emit textEdited, so without this the
    // previous city's code would stay behind an empty box.
    setCity(0);
}

// The pincode and the city as typed, checked in the window before the save.
MasterForm::CheckResult frmArea::ownChecks() {
    // A true result means refused. previewKey sees single keystrokes only, so pasted text is first
    // tested here.
    if (Check_Digits(txtPincode->text(), QString())) {
        failCheck(namingRefusedDigits(QStringLiteral("Pincode should not contain invalid characters"), txtPincode->text(),
                                      QString()),
                  *txtPincode);
        return CheckResult::Fail;
    }
    if (txtCity->text().trimmed().isEmpty()) {
        failCheck(QStringLiteral("City should not be blank"), *txtCity);
        return CheckResult::Fail;
    }
    // Text alone is not enough. If city 12 was picked and a letter is then typed, the box is
    // filled but the code is 0, and the save stops here.
    if (cityCode_ == 0) {
        failCheck(QStringLiteral("Select valid city"), *txtCity);
        return CheckResult::Fail;
    }
    return CheckResult::Pass;
}

// Limits the duplicate test to the chosen city, so the same area name may exist under city 3 and
// again under city 7.
db::Condition frmArea::duplicateScope() const { return {QStringLiteral("Citycode = ?"), {cityCode_}}; }

QList<ColumnValue> frmArea::ownValues() const {
    // The pincode goes out exactly as the box holds it; surrounding spaces are gone only once
    // trimOwnFields has run.
    return {{QStringLiteral("Pincode"), txtPincode->text()}, {QStringLiteral("Citycode"), cityCode_}};
}

void frmArea::trimOwnFields() { txtPincode->setText(txtPincode->text().trimmed()); }

void frmArea::beforeSave() { cmdCity->hide(); }

// The city look-up.
void frmArea::cmdCity_Click() {
    Handle(config().windowName, QStringLiteral("cmdCity_Click"), OnFailure::LogOnly, [&] {
        // Three outcomes: no value returns the focus to the city box, "0" leaves everything as it
        // was, and other text is read as a city code.
        const std::optional<QString> picked = city_->spec().search(city_->spec(), txtCity->text());
        if (!picked) {
            txtCity->setEnabled(true);
            txtCity->setFocus(Qt::OtherFocusReason);
            return;
        }
        if (*picked == QLatin1String("0"))
            return;
        if (!city_->showCode(ui::leadingWholeNumber(*picked))) {
            Messages::show(QStringLiteral("Invalid code"), messageTitle(), Messages::Icon::Information);
            return;
        }
        showPickedCity();
        // Comes after showPickedCity, which puts the focus on the city box; in the reverse order
        // the focus would end up back there.
        city_->moveToNextField();
    });
}

void frmArea::showPickedCity() {
    setCity(city_->code());
    txtTelephonecode->setText(textOf(city_->row().value(2)));
    txtState->setText(textOf(city_->row().value(3)));
    txtCity->setFocus(Qt::OtherFocusReason);
}

// A city added on the spot (with the city master's right 1); the look-up then picks it.
void frmArea::btnCity_Click() {
    Handle(config().windowName, QStringLiteral("btnCity_Click"), OnFailure::LogOnly, [&] { city_->quickAdd(); });
}

bool frmArea::previewKey(QKeyEvent* event) {
    QWidget* focus = focusWidget();
    const int key = event->key();
    // Keypad keys carry KeypadModifier, so dropping it lets the keypad's Enter and digits count as
    // unmodified keys.
    const auto mods = event->modifiers() & ~Qt::KeypadModifier;
    if (focus == txtCity && mods == Qt::NoModifier) {
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_F2) {
            cmdCity_Click();
            return true;
        }
        if (key == Qt::Key_F3) {
            // The base's answer is ignored, so the city is added whether or not the base reports
            // the key as handled.
            MasterForm::previewKey(event);  // a new entry first
            btnCity_Click();
            return true;
        }
        if (key == Qt::Key_F6) {
            btnCity_Click();
            return true;
        }
    }
    // The pin code takes digits only.
    if (focus == txtPincode && mods == Qt::NoModifier && !event->text().isEmpty()) {
        const QChar typed = event->text().at(0);
        // Only printable characters are refused, so control characters such as Backspace go on to
        // the base. Comparing with '0' to '9' also keeps out digits of other scripts, which
        // isDigit would accept.
        if (typed.isPrint() && !(typed >= QLatin1Char('0') && typed <= QLatin1Char('9')))
            return true;
    }
    return MasterForm::previewKey(event);
}

bool frmArea::eventFilter(QObject* watched, QEvent* event) {
    if (watched == txtCity && event->type() == QEvent::FocusIn)
        cmdCity->show();
    // The event is passed on after the button is shown, so the base still handles the focus
    // change.
    return MasterForm::eventFilter(watched, event);
}

}  // namespace tervian::masters
