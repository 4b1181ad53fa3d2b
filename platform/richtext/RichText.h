#pragma once

#include <QString>

class QTextDocument;

namespace tervian::richtext {

// Rich-text boxes are stored as RTF. The editors write a small subset: a font table, a colour
// table, bold, italic, underline, strike-out, size, colour, paragraphs with their alignment,
// tabs and line breaks, and characters outside ASCII as \uN with a one-character fallback.
// Anything else an older editor left in a stored value is read tolerantly: unknown control
// words are ignored, ignorable destinations ("\*"), pictures, objects and tables of styles are
// skipped, and the text is kept. Unbalanced braces never stop the reading.

// Replaces the document's content with the RTF's. Text that is not RTF at all (no "{\rtf"
// at its start) is taken as plain text, so values typed before the box was rich still show.
void readRtf(const QString& rtf, QTextDocument& document);

// The document as RTF, readable by readRtf and by other RTF readers.
QString toRtf(const QTextDocument& document);

// The RTF's text without its formatting, paragraphs joined by "\n".
QString plainText(const QString& rtf);

// True when the RTF holds no visible text (only blanks, tabs and empty paragraphs).
bool isBlank(const QString& rtf);

}  // namespace tervian::richtext
