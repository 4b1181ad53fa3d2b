/*
 * Small helpers for entry windows: they build text boxes, filter typed keys, read numbers from
 * text, show an address row and fill an empty grid with a notice. They keep no state between calls
 * and work on the widgets handed in.
 */
#include "shared/masters/EntryFields.h"

#include "kit/forms/LookupField.h"
#include "runtime/Conversions.h"
#include "runtime/FormHelpers.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSqlQuery>
#include <QStyle>
#include <QTableWidget>
#include <algorithm>
#include <cmath>

namespace tervian::masters {

QLineEdit* entryBox(QWidget* parent, const QString& name, int limit, const QString& tip) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    // With 0 the box keeps QLineEdit's own default maximum.
    if (limit > 0)
        box->setMaxLength(limit);
    if (!tip.isEmpty())
        box->setToolTip(tip);
    return box;
}

bool phoneKeyPasses(const QKeyEvent& event) {
    // Keys such as the arrows carry no text, and Backspace carries a control character that is not
    // printable; both pass, so the box can still be edited.
    if (event.text().isEmpty())
        return true;
    const QChar typed = event.text().at(0);
    return !typed.isPrint() || typed.isDigit() || typed == QLatin1Char('-') || typed == QLatin1Char(' ');
}

bool apostropheAsBackquote(const QKeyEvent& event, QWidget* focus) {
    if (event.text() != QLatin1String("'"))
        return false;
    // insert replaces any selected text and respects the maximum length. With a read-only box or
    // another widget in focus nothing is inserted, yet the key still counts as handled.
    if (auto* box = qobject_cast<QLineEdit*>(focus); box && !box->isReadOnly())
        box->insert(QStringLiteral("`"));
    return true;
}

QFont fittingFont(QFont font, const QString& text, int room) {
    // A 12 point font that is too wide goes to 11, 10, 9 and stops at 8 even if the text is still
    // cut. A font sized in pixels reports -1 and comes back unchanged.
    while (font.pointSize() > 8 && QFontMetrics(font).horizontalAdvance(text) > room)
        font.setPointSize(font.pointSize() - 1);
    return font;
}

void showNoRecords(QTableWidget& grid, int fontSize) {
    grid.setUpdatesEnabled(false);
    grid.setRowCount(1);
    const QString text = QStringLiteral("No Records to display");
    // The row spans the shown columns: its font is made smaller where the text would be cut.
    int room = 0;
    for (int column = 0; column < grid.columnCount(); ++column)
        if (!grid.isColumnHidden(column))
            room += grid.columnWidth(column);
    // Takes off the cell's text margin on both sides: shown columns of 100 and 150 with a frame
    // margin of 2 leave 250 - 2 * 3 = 244 pixels.
    room -= 2 * (grid.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &grid) + 1);
    QFont font = grid.font();
    font.setBold(true);
    font.setPointSize(fontSize);
    if (room > 0)
        font = fittingFont(font, text, room);
    // In every cell, so the row reads the same whichever column shows it (a hidden first
    // column carries the span).
    for (int column = 0; column < std::max(grid.columnCount(), 1); ++column) {
        auto* item = new QTableWidgetItem(text);
        item->setFont(font);
        item->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        grid.setItem(0, column, item);
    }
    // A single column already fills the row, so it needs no span.
    if (grid.columnCount() > 1)
        grid.setSpan(0, 0, 1, grid.columnCount());
    grid.setRowHeight(0, grid.viewport()->height());
    grid.setUpdatesEnabled(true);
}

qint32 numberOf(const QString& text) {
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    // The range is tested before the cast, as a larger double would not fit qint32. Halves round
    // away from zero: "2.5" gives 3 and "-2.5" gives -3. "1,234" does not parse and gives 0, as
    // does 2147483647 itself.
    return ok && std::isfinite(value) && std::fabs(value) < 2147483647.0 ? qint32(std::lround(value)) : 0;
}

// The query must stand on a record, and all the box pointers must be set, since each is used
// unchecked.
void showAddress(const AddressBoxes& boxes, const QSqlQuery& row) {
    const auto value = [&row](const char* column) { return runtime::textOf(row.value(QString::fromLatin1(column))); };
    boxes.doorNo->setText(value("Doorno"));
    boxes.street->setText(value("Street"));
    const QVariant areaCode = row.value(QStringLiteral("Areacode"));
    boxes.area->setValue(areaCode.isNull() ? QVariant(0) : areaCode, value("Areaname"));
    boxes.city->setText(value("Cityname"));
    boxes.telephoneCode->setText(value("Telephonecode"));
    boxes.pincode->setText(value("Pincode"));
    boxes.state->setText(value("Statename"));
    boxes.phone->setText(value("Phoneno"));
    boxes.mobile->setText(value("Mobileno"));
    boxes.email->setText(value("Email"));
}

}  // namespace tervian::masters
