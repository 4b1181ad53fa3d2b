#pragma once

#include <QFont>
#include <QString>

namespace tervian::runtime {

// The face and size every window of the suite is drawn in, whatever faces the machine has
// and whichever one its font configuration prefers: the windows were laid out with DejaVu
// Sans at 9 points (the install brings it), and a machine whose configuration prefers a
// wider face for "sans-serif" would push their buttons out of sight. Section [Interface] of
// dbconfig.ini in the program folder may name another: FONT (the family) and FONTSIZE (in
// points); a value left out or unreadable keeps the default. Text in a script the face
// lacks (Devanagari, Tamil, ...) is drawn in that script's own face, as before.
QFont interfaceFont();

// Makes interfaceFont() the application's font, also of the windows that name the face
// they were designed with when the machine lacks it (Verdana, MS Sans Serif): they take it
// rather than what the configuration would choose. Called once the application exists
// and before any window is built.
void useInterfaceFont();

}  // namespace tervian::runtime
