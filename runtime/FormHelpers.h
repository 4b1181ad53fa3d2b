#pragma once

#include <QString>
#include <QVariantList>
#include <functional>

class QComboBox;
class QLineEdit;
class QTableWidget;

namespace tervian::runtime {

// True when the text holds a special character (! " # $ % & ( ) * + / < = > ? @ [ \ ] ^
// { | }) that is not in the allowed list. Letters of every script are ordinary. Every
// character of the list is allowed, commas included.
bool Check_SpecialChars(const QString& text, const QString& allowed);
// The special characters Check_SpecialChars refuses in the text, each once, in their order.
QString refusedSpecialChars(const QString& text, const QString& allowed);
// A refusal of invalid characters that names them: the message, then the characters
// found ("Tax desc should not contain invalid characters: %"). Every refusal of
// Check_SpecialChars is worded through it.
QString namingRefusedChars(const QString& message, const QString& text, const QString& allowed);

// True when the text holds a character that is neither a digit 0-9 nor in the allowed list.
bool Check_Digits(const QString& text, const QString& allowed);
// The refusal of Check_Digits that names what it refused: the message, then the characters
// that are neither digits nor allowed ("Invalid phone no: a b"); a blank is named "blank".
QString namingRefusedDigits(const QString& message, const QString& text, const QString& allowed);

// Both run their statement as a window's read (db::Database::read): a write is refused by
// the engine and told like any other failure.
// Fills a text box from the first row of a select statement: its "tag" property takes
// the first column, its text the second (Null gives empty text). No row leaves the text
// empty and the tag as it was. A failure is shown in a box titled MsgTitle.
void Fill_TextBox(const QString& sql, QLineEdit& box, const QVariantList& values = {});

// Fills a combo box from every row: the second column as the item's text, the first (a
// 32-bit code) as its data; the first item is selected. A failure is shown in a box
// titled MsgTitle; the items added before it stay.
void Fill_Combo(const QString& sql, QComboBox& combo, const QVariantList& values = {});

// Lays out a list grid: one column per caption of the "~"-separated list, in the grid's
// header, bold and centred, each as wide as the matching entry of the width list in
// twips (15 twips a pixel; 0 hides the column). The grid is emptied of rows. A failure
// (fewer widths than captions) is shown in a box titled MsgTitle; the columns laid out
// so far stay.
void Set_GridHeader(const QString& captions, const QString& widths, QTableWidget& grid);

// Turns a text box's text into capitals. When the capitals no longer fit the box's
// length ("ß" becomes "SS"), the text stays as typed and the user is told in a box
// titled MsgTitle; it is never cut. True when the box now holds the capitals.
bool upperCaseBox(QLineEdit& box);

// The pixels of a width in twips (ui::twipsToPixels on the primary screen).
int twipsToPixels(double twips);

// Prints one line of text printing: flag -1 writes the text and a line end to the
// print file of that number; any other flag prints it on the default printer's page.
// A failure is logged and the line is lost.
void PrintLine(qint16 toFile, qint32 fileNumber, const QString& text);

// The print files PrintLine writes to, opened and closed by the text printer. Lines
// are written in the printers' single-byte code page, ending in CR LF. A file is written
// whole (files::WholeFile): it stands at its path once closePrintFile answers true.
bool openPrintFile(qint32 fileNumber, const QString& path);
bool closePrintFile(qint32 fileNumber);

// Where lines for the default printer go while a page is open; an empty sink closes it.
void setPrinterPage(std::function<void(const QString&)> sink);

// Tells that no bank ledger was found and the entry is posted as cash.
void tellNoBankLedger();
// After a save that works its bank ledger out itself (Hold_BankLedger): tells it when the
// window's check before it found `foundBefore`, a bank ledger, and the save posted to
// `postedTo`, cash, that ledger removed at another counter meanwhile. Where the check
// found none it has told so already.
void tellPostedAsCash(qint32 foundBefore, qint32 postedTo);
// The ledger a window posts a non-cash payment to: the bank ledger of the voucher service
// (Find_BankLedger), or, after telling the user so, the cash ledger 8. It shows a box:
// call it before the saving transaction takes its locks.
qint32 Get_BankLedger();

}  // namespace tervian::runtime
