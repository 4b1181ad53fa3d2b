#pragma once

#include <QColor>
#include <QWidget>

namespace tervian::runtime {

// Colours an entry field: flag -1 (got the focus) takes SETTINGS.FocusColor, read anew
// each time; any other flag turns it white, or back to the colour its form gave it. A
// negative colour (a system colour) leaves the field in its normal colour.
// Throws when no colour is stored.
void Set_FocusColor(QWidget& control, qint16 gotFocus);

// A colour stored as a decimal colour number (red + green*256 + blue*65536).
QColor colourFromNumber(qint64 number);
// The decimal colour number of a colour, as colourFromNumber reads it.
qint64 colourNumber(const QColor& colour);

// The colour number of the system's window colour, which the general settings store
// until a colour is chosen: negative, as every system colour is.
constexpr qint64 SystemWindowColour = -2147483643;

// Makes every form colour its fields this way, logging failures under the form's name.
void installFocusColouring();

}  // namespace tervian::runtime
