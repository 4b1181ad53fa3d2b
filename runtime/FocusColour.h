#pragma once

#include <QColor>
#include <QWidget>

namespace tervian::runtime {

// Colours an entry field: flag -1 (got the focus) takes SETTINGS.FocusColor, read anew
// each time; any other flag turns it white, or back to the colour its form gave it.
// Throws when no colour is stored.
void Set_FocusColor(QWidget& control, qint16 gotFocus);

// A colour stored as a decimal colour number (red + green*256 + blue*65536).
QColor colourFromNumber(qint64 number);

// Makes every form colour its fields this way, logging failures under the form's name.
void installFocusColouring();

}  // namespace tervian::runtime
