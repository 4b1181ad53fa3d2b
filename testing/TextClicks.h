#pragma once

#include <QLineEdit>
#include <QPoint>
#include <algorithm>

namespace tervian::testing {

// The point a click lands on to put the cursor beside the character at the position (after
// it), as a user's click into that part of the text does.
inline QPoint pointOverCharacter(QLineEdit& text, int position) {
    const int y = text.height() / 2;
    for (int x = 0; x < text.width(); ++x)
        if (text.cursorPositionAt(QPoint(x, y)) == position + 1)
            return QPoint(std::max(0, x - 2), y);
    return QPoint(4, y);
}

}  // namespace tervian::testing
