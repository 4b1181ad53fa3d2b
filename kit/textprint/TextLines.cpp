/*
 * Text gathers in line_ and reaches out_ only through end(), so bytes() lacks a line not yet
 * ended.
 */
#include "kit/textprint/TextLines.h"

namespace tervian::textprint {

const QString Condensed = QStringLiteral("\x11\x0f");
// The literal is split because E is a hex digit and would otherwise be read into the \x1b escape.
const QString BoldOn = QStringLiteral("\x1b" "E");
const QString BoldOff = QStringLiteral("\x1b" "F");
const QString WideOn = QStringLiteral("\x1b\x0e");
const QString WideOff = QStringLiteral("\x14");

QString blanks(int count) { return count < 1 ? QString() : QString(count, QLatin1Char(' ')); }

void TextLines::end() {
    out_ += line_.toLatin1();
    out_ += "\r\n";
    line_.clear();
}

void TextLines::fillTo(int column) {
    // For column 10 this is 9: a line of 4 gets 5 blanks, one of 9 stays, one of 12 ends.
    const int want = column - 1;
    if (line_.size() < want) {
        line_ += blanks(want - int(line_.size()));
    } else if (line_.size() > want) {
        end();
        line_ = blanks(want);
    }
}

}  // namespace tervian::textprint
