#pragma once

class QPlainTextEdit;
class QTextEdit;

namespace tervian::ui {

// The property a box of several lines carries with the most characters it holds (set by
// kit/forms' limitToColumn from its column); none or 0 for a box of no such limit.
inline constexpr char LineBoxLimitProperty[] = "tervianColumnLimit";

// The most characters one paste puts into a box of several lines that has no limit of its
// own: pages of text, beyond what one entry holds (a case sheet, a report's setting, a
// query), and few enough that the box lays them out at once (a box takes about 15 ms a
// thousand characters of one word to lay out).
inline constexpr int MaxPastedCharacters = 10000;

// Cuts a paste (Ctrl+V, Shift+Insert) into the box to the room it has left (its limit, or
// MaxPastedCharacters for one paste where it has none) before the box takes it, and tells
// what was left out. A box lays out what it takes at once: a megabyte of one word froze the
// window for half a minute. Safe to call more than once.
void boundPastes(QPlainTextEdit& box);
void boundPastes(QTextEdit& box);

}  // namespace tervian::ui
