#pragma once

// The pharmacy program's general module: its set-up, its part of the login context and
// the few routines only its forms use. Everything else its forms call is the runtime's
// (StartUp.h, Numbering.h, Rights.h, Errors.h, FocusColour.h, FormHelpers.h, Vouchers.h).

#include "platform/db/Money.h"
#include "runtime/Vouchers.h"

#include <QDate>
#include <QString>
#include <QVariant>
#include <array>

namespace tervian::pharma {

// The series of Phma_Serialkey the pharmacy keeps, by form id.
namespace Series {
constexpr qint32 Bank = 13;
constexpr qint32 SalesReservation = 101;
constexpr qint32 Item = 401;
constexpr qint32 Generic = 402;
constexpr qint32 Manufacturer = 403;
constexpr qint32 TypeOfMedicine = 404;
constexpr qint32 Supplier = 405;
constexpr qint32 Tax = 407;
constexpr qint32 Company = 802;
}  // namespace Series

// The four administrator flags, in the order of AdminRightFlags.
enum AdminRight { AdminAdd = 0, AdminEdit = 1, AdminDelete = 2, AdminView = 3 };

// What the pharmacy program keeps beside the runtime's login context; one per process.
// The report number the report form runs is the runtime's programState().ReportType.
struct PharmaContext {
    bool StandaloneMode = false;  // the splash turns it on; nothing turns it off
    QString MainFormName = QStringLiteral("frmMainPHARMA");
    QString SplashFormName = QStringLiteral("frmSplashPHARMA");
    QString CreatedByText;  // the signed-in user's code as text, stored as creator and modifier
    std::array<bool, 4> AdminRightFlags{};
    QString PurchaseKind;  // "Direct" or "PO", for the purchase report and return forms
};

PharmaContext& pharmaContext();
void resetPharmaContext();

// The pharmacy set-up: dbconfig.ini, the one connection (and the schema), company 1,
// the active year, the message title "Pharmacy", the focus colour and discount
// options of Phma_property, the reports folder and the date pattern. Failures reach
// the caller.
void Open_Connection();

// Reads the two options of Phma_property into the login context: "Focusin" (empty
// when it has no row or no value) and the discount switch (true only for "Yes" exactly).
// Both names are compared in capitals, as the settings form writes "FocusIn".
void Load_PharmaProperties();

// The value of a Phma_property option found by its name in capitals: invalid without a
// row, empty text for a row without a value.
QVariant Read_PharmaProperty(const QString& name);

// Stores an option's value: the row found by its name in capitals keeps its spelling,
// a missing row is inserted under the name as given. Runs in the caller's transaction.
void Write_PharmaProperty(const QString& name, const QString& value);

// Sets the creator text of the signed-in user (the user's code as text) on either road
// in: the login window or the launcher's hand-over.
void Set_CreatedByText();

// The database server's date, the day the main window's counters count. The SQLite
// file's server is this machine.
QDate serverToday();

// Sets the four administrator flags: all true for user 1 and for a user whose stored
// type is 0, all false otherwise. The form id is not read.
void Set_AdminRights(qint32 formId = 0);

// The key filter of amount and quantity boxes: a digit, Backspace (8), or a point (46)
// while the text holds none yet.
bool Check_DecimalKey(int keyCode, const QString& text);

// The next value of a pharmacy series in the current year (Currentvalue plus one), read
// under the table lock of the caller's transaction; nothing is written for a row that
// exists, the caller stores the number it used with Update_SerialKey. A year without
// its row gets the row (at 0) under the same lock, so the first number is 1.
qint32 Get_SerialKey(qint32 formId);

// A voucher of the login's company and year numbered over the whole table, as every
// pharmacy document posts them (as its save's last work, through
// runtime::Post_DocumentVoucher).
runtime::Voucher pharmaVoucher(const QString& type, const QString& narration, db::Money amount);

}  // namespace tervian::pharma
