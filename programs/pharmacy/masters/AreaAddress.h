#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

class QLineEdit;
class QSqlQuery;
class QWidget;

namespace tervian::ui {
class FieldRows;
class LookupField;
struct LookupSpec;
}  // namespace tervian::ui

namespace tervian::pharma {

// The area of an address as the supplier and bank masters keep it: the area look-up
// (the code held with the name box) and the area's city, pincode, state and telephone
// code shown beside it, disabled. Only the area's code is stored with the row.
class AreaAddress {
public:
    // The look-up and the four boxes, made inside the form; a pick fills the boxes.
    AreaAddress(QWidget& form, const ui::LookupSpec& spec);

    // Lays out the area, then what `afterArea` adds, then city, pincode, state and the
    // hidden telephone code.
    void addTo(ui::FieldRows& fields, const std::function<void()>& afterArea = {});

    // The join of the area's rows on the master's table alias, left joins so that a row
    // without an area, or whose city or state has gone, is still shown.
    static QString joins(const QString& alias);
    // The select-list entries show() reads, the area code taken from the master's alias.
    static QStringList displayColumns(const QString& alias);
    void show(const QSqlQuery& row);
    // Empties the boxes and holds area code 0.
    void clear();
    qint32 code() const;
    void hideSearchButton();

    ui::LookupField* area = nullptr;
    QLineEdit* txtCity = nullptr;
    QLineEdit* txtPincode = nullptr;
    QLineEdit* txtState = nullptr;
    QLineEdit* txtTelephonecode = nullptr;
};

}  // namespace tervian::pharma
