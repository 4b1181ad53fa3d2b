#pragma once

#include "shared/masters/EntryTexts.h"

#include <QFont>
#include <QString>
#include <optional>

class QKeyEvent;
class QLineEdit;
class QSqlQuery;
class QTableWidget;
class QWidget;

namespace tervian::ui {
class LookupField;
}

namespace tervian::masters {

// The address boxes of a master that keeps an address of its own (a doctor, an outside
// laboratory): door and street typed, the area picked and, shown from it, city, telephone
// code, pincode and state; then phone, mobile and e-mail.
struct AddressBoxes {
    QLineEdit* doorNo;
    QLineEdit* street;
    ui::LookupField* area;
    QLineEdit* city;
    QLineEdit* telephoneCode;
    QLineEdit* pincode;
    QLineEdit* state;
    QLineEdit* phone;
    QLineEdit* mobile;
    QLineEdit* email;
};
// Shows a master's row in its address boxes, from the columns Doorno, Street, Areacode,
// Areaname, Cityname, Telephonecode, Pincode, Statename, Phoneno, Mobileno and Email; a row
// without an area holds area 0.
void showAddress(const AddressBoxes& boxes, const QSqlQuery& row);

// A text box named as the window names it, with its length limit (0: none) and tip.
QLineEdit* entryBox(QWidget* parent, const QString& name, int limit, const QString& tip = {});

// True when a typed key may reach a phone or mobile box: digits, "-", blank and the
// editing keys.
bool phoneKeyPasses(const QKeyEvent& event);

// Turns a typed apostrophe into a backquote in the focused text box; true when the key
// was an apostrophe (the box then must not see it).
bool apostropheAsBackquote(const QKeyEvent& event, QWidget* focus);

// The font made smaller, point by point down to 8, until the text fits the room (pixels).
QFont fittingFont(QFont font, const QString& text, int room);

// One bold row across the grid, as high as the grid, saying "No Records to display" in
// the size given, or smaller where the grid's shown columns are too narrow for it.
void showNoRecords(QTableWidget& grid, int fontSize);

// The numeric value of a box's text, as the checks read it: 0 for empty or other text.
qint32 numberOf(const QString& text);

}  // namespace tervian::masters
