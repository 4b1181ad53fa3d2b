#pragma once

// The laboratory pick dialog: a row of filter boxes (number, name, an optional doctor
// box, an optional invoice-date range) above a list that every edit refills. Each of
// the laboratory's invoice, due, pending-result and result searches is one
// configuration of it: its controls' names and texts, the list's columns, one
// statement per filter event, and what a pick and a cancel write into the pick
// records. The dialogs write nothing to the database.

#include "platform/db/Database.h"

#include <QDate>
#include <QDialog>
#include <QSize>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QTreeWidget;

namespace tervian::lab {

// What caused a refill: the opening, an edit of one of the boxes, or a date change.
enum class PickFilter { Opening, Number, Name, Doctor, Dates };

// The filter row as it stands when a filter event runs.
struct PickFilterInput {
    PickFilter event = PickFilter::Opening;
    QString number;
    QString name;
    QString doctor;
    bool dateSearch = false;  // the "Date Search" box is ticked
    QDate from;
    QDate to;
};

// A filter box with its caption label.
struct PickBox {
    QString name;
    QString label;
    QString labelName;
    QString tooltip;
    int widthTwips = 1500;
};

// A list column: its header, its width (0 hides it) and how its value is shown.
struct PickColumn {
    enum Kind { Text, Date, Amount };
    QString header;
    int widthTwips = 1000;
    Kind kind = Text;
};

// A field of the pick records a list column goes into or a cancel clears.
enum class PickField {
    None,  // a column no field takes
    InvoiceNo, PatientName, InvoiceDate, PatientAge, PatientSex, DoctorName, MobileNo, EntryNo, EntryDate,
    YearCode, RefInvoiceYearCode,  // of labPick()
    ImagingInvoiceNo, ImagingTestName, ImagingPatientName, ImagingInvoiceDate, ImagingPatientSex, ImagingPatientAge,
    ImagingDoctorName, ImagingTestCode, ImagingInvoiceLineNo, ImagingSampleNo,  // of imagingPick()
};

// Writes a list cell's text into the field (dates and years converted); an empty text
// with the null date and year 0 is the field cleared.
void setPickField(PickField field, const QString& text);

// Which focus colour the boxes take: the laboratory's FocusIn colour or fixed yellow.
enum class PickFocus { LabFocusIn, Yellow };

struct PickDialogConfig {
    QString formName;
    QString caption;
    QSize clientTwips;
    PickFocus focus = PickFocus::Yellow;
    // The invoice-search design: Right moves on as Tab does, and the date pickers take
    // Enter and Down as the boxes do.
    bool invoiceDesign = false;
    PickBox number;
    PickBox name;
    std::optional<PickBox> doctor;
    bool digitsOnlyNumber = false;  // the number box takes digits, Backspace and Enter only
    bool dateSearch = true;
    bool todayOnTick = false;  // ticking "Date Search" puts both pickers on today
    QString checkName = QStringLiteral("chkDateSearch");
    PickBox from;  // the From picker and its label
    PickBox to;
    QString listName = QStringLiteral("lvwInvoiceList");
    QString listTip;
    std::vector<PickColumn> columns;
    // The statement of a filter event; its columns are the list's columns in order.
    std::function<db::Condition(const db::Database&, const PickFilterInput&)> statement;
    // The field each list column is picked into, in column order; the fields an empty
    // pick clears, and those Esc (and the window's close command) clears.
    std::vector<PickField> pick;
    std::vector<PickField> clearEmpty;
    std::vector<PickField> clearEscape;
    // Said under the list while it is empty, so that an empty list is never left without
    // a word (what the list holds and how to find another row).
    QString emptyText = QStringLiteral("Nothing to pick: no row matches what is typed and chosen above.");
};

// The key filter of digit-only number boxes: the key code when it is a digit,
// Backspace (8) or Enter (13); 0 (the key is dropped) for any other.
qint16 CheckNumber(int keyAscii);

class LabPickDialog : public QDialog {
    Q_OBJECT
public:
    explicit LabPickDialog(PickDialogConfig config, QWidget* parent = nullptr);

    // Runs the current statement and refills the list; an empty result disables it.
    void FetchInvoiceList();
    // The statement the list shows now.
    const db::Condition& currentStatement() const { return statement_; }
    // True once a pick (or an empty pick) closed the dialog.
    bool picked() const { return picked_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void reject() override;
    void closeEvent(QCloseEvent* event) override;

private:
    void filter(PickFilter event);
    void pick();
    void cancel();
    bool boxKey(QWidget* box, int key);
    void paint(QWidget& box, bool gotFocus);

    PickDialogConfig config_;
    QLineEdit* number_ = nullptr;
    QLineEdit* name_ = nullptr;
    QLineEdit* doctor_ = nullptr;
    QCheckBox* check_ = nullptr;
    QDateEdit* from_ = nullptr;
    QDateEdit* to_ = nullptr;
    QLabel* fromLabel_ = nullptr;
    QLabel* toLabel_ = nullptr;
    QTreeWidget* list_ = nullptr;
    QLabel* emptyLabel_ = nullptr;  // "lblEmpty", shown while the list is empty
    QWidget* returnBox_ = nullptr;  // where Down last left for the list
    db::Condition statement_;
    bool picked_ = false;
    bool closed_ = false;
};

// A value from the database as a pick list shows it: dates as "dd/MM/yyyy", amounts with
// two decimals, Null as empty text.
QString pickText(const QVariant& value, PickColumn::Kind kind);

// The date a list cell shows, or the null date.
QDate pickDate(const QString& text);

}  // namespace tervian::lab
