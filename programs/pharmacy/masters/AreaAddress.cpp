/*
 * Shows and holds the area of a master's address, where only the area's code is kept and the city,
 * pincode, state and telephone code follow from it. Those boxes are filled on two paths: from the
 * look-up's own row when the user picks an area, and from the master's query row in show(). The
 * second path needs joins() and displayColumns() in that query, both given the same alias.
 */
#include "programs/pharmacy/masters/AreaAddress.h"

#include "kit/forms/ColumnLimit.h"
#include "kit/forms/LookupField.h"
#include "platform/ui/Layout.h"
#include "runtime/Conversions.h"
#include "shared/masters/EntryFields.h"
#include "shared/masters/OnecolSearch.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>

namespace tervian::pharma {

AreaAddress::AreaAddress(QWidget& form, const ui::LookupSpec& spec) {
    area = new ui::LookupField(spec, &form);
    const auto box = [&form](const char* name, int limit) {
        QLineEdit* edit = masters::entryBox(&form, QString::fromLatin1(name), limit);
        edit->setEnabled(false);
        return edit;
    };
    txtCity = box("txtCity", 50);
    txtPincode = box("txtPincode", 6);
    txtState = box("txtState", 50);
    txtTelephonecode = box("txtTelephonecode", 30);
    txtTelephonecode->hide();
    ui::markNotStored({txtCity, txtPincode, txtState, txtTelephonecode});  // shown from the area picked
    // The handler holds this, so the object must stay where it was built for as long as the
    // look-up can signal.
    QObject::connect(area, &ui::LookupField::picked, &form, [this] {
        masters::showPickedArea(area->row(), *txtCity, *txtTelephonecode, *txtPincode, *txtState);
    });
}

void AreaAddress::addTo(ui::FieldRows& fields, const std::function<void()>& afterArea) {
    fields.add(QStringLiteral("Area Name"), area);
    // Calling an empty std::function throws, hence the test before the call.
    if (afterArea)
        afterArea();
    fields.add(QStringLiteral("City Name"), txtCity);
    fields.add(QStringLiteral("Pincode"), txtPincode);
    fields.add(QStringLiteral("State"), txtState);
    fields.addUnlabelled(txtTelephonecode);
}

// Each join hangs on the one before: the city on the area, the state on the city. The aliases a, c
// and st are taken, so the master's own must differ; "b" gives a.Areacode = b.Areacode.
QString AreaAddress::joins(const QString& alias) {
    return QStringLiteral("LEFT JOIN Gen_Area a ON a.Areacode = %1.Areacode "
                          "LEFT JOIN Gen_City c ON c.Citycode = a.Citycode "
                          "LEFT JOIN Gen_State st ON st.Statecode = c.Statecode")
        .arg(alias);
}

QStringList AreaAddress::displayColumns(const QString& alias) {
    return {QStringLiteral("%1.Areacode AS Areacode").arg(alias), QStringLiteral("a.Areaname AS Areaname"),
            QStringLiteral("c.Cityname AS Cityname"),             QStringLiteral("c.Telephonecode AS Telephonecode"),
            QStringLiteral("a.Pincode AS Pincode"),               QStringLiteral("st.Statename AS Statename")};
}

void AreaAddress::show(const QSqlQuery& row) {
    const auto value = [&row](const char* column) { return runtime::textOf(row.value(QString::fromLatin1(column))); };
    const QVariant code = row.value(QStringLiteral("Areacode"));
    // A null code becomes 0, the state clear() also leaves.
    area->setValue(code.isNull() ? QVariant(0) : code, value("Areaname"));
    txtCity->setText(value("Cityname"));
    txtTelephonecode->setText(value("Telephonecode"));
    txtPincode->setText(value("Pincode"));
    txtState->setText(value("Statename"));
}

void AreaAddress::clear() {
    for (QLineEdit* edit : {txtCity, txtPincode, txtState, txtTelephonecode})
        edit->clear();
    area->setValue(0, QString());
}

qint32 AreaAddress::code() const { return area->code(); }

void AreaAddress::hideSearchButton() { area->searchButton()->hide(); }

}  // namespace tervian::pharma
