#pragma once

#include "platform/db/TypedAmount.h"

#include <QString>
#include <functional>

class QLineEdit;
class QTableWidget;
class QWidget;

namespace tervian::ui {

// How an amount box takes what is typed.
struct AmountRule {
    bool negativeAllowed = false;  // a minus sign may lead
    bool required = false;         // an empty box is refused instead of read as 0
    QString tooLarge;              // the words beyond the range; empty: Money::tooLargeMessage()
    QString notAnAmount;           // the window's own words for a text that is no amount
    // The window's own words worded from the refused text (naming its characters, as the
    // window's other checks do); before notAnAmount when set.
    std::function<QString(const QString& text)> notAnAmountOf;
};

// Makes a text box an amount box: typed or pasted keys other than digits and "." (a
// leading "-" where negatives are taken) are dropped, the figures are right-aligned, and
// the box is read by the one reader below. Its text is checked with the form's other
// fields before a save (Form::refuseControlCharacters). Calling it again changes the rule.
void makeAmountBox(QLineEdit& box, const AmountRule& rule = {});
bool isAmountBox(const QLineEdit& box);

// What the box holds read as typed (db::readTypedAmount under the box's rule).
db::TypedAmount readAmountBox(const QLineEdit& box);
// The amount the box holds, 0 while it holds none: for the figures worked out as the
// user types; the save refuses such a text before it reads the box.
db::Money amountIn(const QLineEdit& box);

// The first editable amount box under the widget whose text is refused, with its words.
QLineEdit* refusedAmountBox(const QWidget& root, QString* refusal);

// Marks a column of a grid as one whose cells the user types amounts (numbers) into:
// they are read by the one reader, and the form's check before a save refuses a cell
// that holds no amount (refusedAmountCell).
void markAmountColumn(QTableWidget& grid, int column, bool negativeAllowed);
// The first cell of a marked column of a shown grid under the widget whose text the
// reader refuses, with its words; grid is nullptr for none.
struct RefusedCell {
    QTableWidget* grid = nullptr;
    int row = -1;
    int column = -1;
    QString refusal;
};
RefusedCell refusedAmountCell(const QWidget& root);

}  // namespace tervian::ui
