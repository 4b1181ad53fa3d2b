#pragma once

// The laboratory programs' general module: their set-up, their part of the login
// context and the small routines their forms share. The error logger, rights, user
// actions, focus colour and numbering are the runtime's own (Errors.h, Rights.h,
// FocusColour.h, Numbering.h).

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <array>

class QComboBox;
class QTableWidget;
class QWidget;

namespace tervian::lab {

// One text per kind of IC charge, as the charges dialog leaves them ("RS.100", "10%").
struct ICCharges {
    QString Normal;
    QString Scan;
    QString Special;
    QString Xray;
    bool operator==(const ICCharges&) const = default;
};

// The IC charges of the doctor in hand: the laboratory's defaults, the texts entered
// in the charges dialog, and whether those are the ones to use.
struct DoctorICCharges {
    ICCharges Defaults;
    ICCharges Current;
    bool ChargesSet = false;

    // What a doctor saved now gets.
    const ICCharges& inUse() const { return ChargesSet ? Current : Defaults; }
    void clearCurrent() {
        Current = {};
        ChargesSet = false;
    }
};

// What the laboratory programs keep beside the runtime's login context; one per process.
struct LabContext {
    bool StandAloneLab = false;  // true in the edition that runs on its own
    QString MainFormName;
    QString SplashFormName;
    QString CreatedByText;
    DoctorICCharges DoctorCharges;
    QString ReportFooterText;
    QStringList CheckingList;
    std::array<bool, 4> AdminRightFlags{};
    qint32 LastRefNumber = 0;
};

LabContext& labContext();
void resetLabContext();

// The laboratory set-up: dbconfig.ini, the one connection (and the schema), company 1,
// the active year, the message title "Laboratory", the creator text "3", the options
// of lab_property, the reports folder and the date pattern. Failures reach the caller.
void Open_Connection();

// Reads the "General" and "Doctor" options: focus colour, discount switch (cleared
// first, so a reload can turn it off) and the default IC charges; the current IC
// charges are emptied. Names and groups are compared exactly.
void Load_LabProperties();

// Reads the "Report" options: the result report's footer and the checking list (n
// rows give n entries and one empty entry after them; no rows, no entries).
void Load_ReportProperties();

// Sets the four administrator flags: all true for user 1, all false otherwise. The
// form number does not change the result.
void Set_AdminRights(qint16 formNumber = 0);

// The value list of an insert statement, built one value at a time: the statement
// text of the list and the values its placeholders bind.
struct SqlValues {
    QString text;
    QVariantList values;
};

// Appends one value to the list: kind "T" text (blank gives one blank), "N" number
// (blank gives 0), "D" a date as "dd/MM/yyyy" (blank or invalid gives NULL), each bound;
// "O" an expression written in code that becomes statement text. Any other kind
// appends nothing. The blank default replaces the caller's value too.
void Add_SqlValue(SqlValues& list, const QString& kind, QString& value, bool first, bool last);

// The first column of the first row as a whole number: -1 without a row, 0 for Null.
// The statement is one select written in code; every compared value goes in values.
qint32 Get_ScalarValue(const QString& sql, const QVariantList& values = {});

// The runtime's grid header with the captions aligned left: the grid keeps its
// header only.
void Set_GridHeader(const QString& captions, const QString& widths, QTableWidget& grid);

// The runtime's combo filler, leaving no item selected.
void Fill_Combo(const QString& sql, QComboBox& combo, const QVariantList& values = {});

// Moves the window to the middle of its screen.
void Center_Form(QWidget& window);

// The amount with its integer part grouped the Indian way (12,34,567.50). An amount
// longer than nine figures comes back as it was; one that is not a number shows the
// error and gives an empty text.
QString Format_Amount(const QVariant& amount);

// Opens the test department master ("DEPATMENT") or the sample master ("SAMPLE")
// modally for a quick add; any other kind opens nothing.
void Open_MasterByType(const QString& kind);

// Writes the day's counters into the main window's three labels: invoices of the
// working date, and the tests of that date with and without results. The working date
// is the sign-in's date, or the launcher's on the command-line path. Failures reach
// the caller; the labels keep what was written.
void Show_DayCounts();

// The working date the day counters count for.
QDate countingDate();

// The one rule of what a laboratory invoice still owes, as a condition over its row
// (`alias`, the table's name or alias, written in code): a balance (BillDue, which every
// save of an invoice writes and a due receipt takes from) of at least a paisa, compared
// in whole paise (db::MoneySql), on an invoice that is not an in-patient's whose
// stay's final bill is made, which took over its due. Every list that offers an invoice
// as owed (the due search, the dues report, an outside laboratory's payment grid) keeps to
// it, as the saves that take money on an invoice refuse a finally billed stay's.
QString owedInvoiceSql(const QString& alias);

// Up or Down in a search box: the grid's first row becomes current and the focus moves
// on to the next control (the grid). Other keys do nothing.
void Grid_KeyHelper(int keyCode, QTableWidget& grid);

}  // namespace tervian::lab
