#pragma once

#include <QString>
#include <functional>

namespace tervian::textprint {

// The reading of the template mark-up: [Caption,width,align] data fields, {Text,width,
// align} text fields, $expression,width,align totals fields, <BR> line ends and the
// section tags; everything else is ignored text. Positions are 0-based here.
//
// An amount field is a data field whose caption begins with the amount mark "#":
// [#Net Amount,15,R] prints its value with two decimals ("150.00", "2.50", "-0.25"),
// rounded halves away from zero; a value that is no number prints as written, and the
// rest of the field (width, letter, suffix) reads as in any data field. The caption is
// looked up without the mark. No caption of any kind begins with "#", so a format
// written without the mark prints exactly as before.

// The mark that opens the caption of an amount field.
inline constexpr QChar AmountMark = QLatin1Char('#');

// The caption a data field's content names, without the amount mark; `amount` (when
// given) tells whether the mark was there.
QString captionOf(const QString& content, bool* amount = nullptr);

// The text an amount field prints for a value: the number with exactly two decimals,
// or the value itself when it is no number (blank, a word, a date).
QString amountText(const QString& value);

// The content of the field opened at the position: the text after it up to the first
// comma at or after it; empty for a blank text or when no comma follows.
QString Get_Field(qsizetype position, const QString& text);

// The value fitted to the width: cut when longer; else padded after it (0, left),
// before it (2, right) or by half the slack on each side, an odd blank after it (1,
// centre), so a centred value is exactly as wide as its field.
// Another code gives an empty text for a value that fits. A negative width is a
// failure: logged, and the result is empty.
QString Arange(const QString& value, qint16 width, qint32 alignCode);

// The format suffix after a field's alignment letter (position of the character after
// the letter): "B" bold, "N" normal or "False"; the size number, 0 when none, goes to
// PrintJobState::FieldSizeCode.
QString Get_FontBold(const QString& templateText, qsizetype position);

// The number a width text begins with, blanks skipped, rounded halves to even; 0 for
// no number. Throws AppError (overflow) beyond a 16-bit count.
qint16 readWidth(const QString& text);

// The printer control codes in front of a field on the port.
QString controlCodes(int fieldSize, bool bold, bool firstFieldOfLine);

// The shortest plain decimal text of a number, as totals print.
QString shortestDecimal(double value);

// How a section is laid out.
enum class SectionMode {
    Port,     // control codes in front of every field
    Printer,  // bold and size per line for the system printer
    Preview,  // plain text; mark-up errors close the output
};

struct SectionSink {
    std::function<QString(const QString& caption)> dataField;         // Get_DBField
    std::function<QString(const QString& totalsText)> totalsField;   // the value text
    std::function<void(const QString& line, bool bold, int size)> line;
    std::function<void()> closeOutput;  // after the mark-up errors that close it
};

// Lays out one section template: every finished line goes to the sink. A mark-up error
// shows its message and ends the section (the line being built is not printed). Other
// failures are thrown (AppError).
void layoutSection(const QString& templateText, SectionMode mode, qint16 sectionFontSize, const SectionSink& sink);

// The blank body row: data fields blanked to their width, text fields kept only where
// they draw "|"; empty when nothing but blanks remains. A bad alignment letter shows
// "Error in Codings" and gives the empty text.
QString emptyLineOf(const QString& templateText);

// The lines one body row takes: one more than the "<BR>" tags within the template's
// trimmed length; 0 for an empty template.
qint16 brCountOf(const QString& templateText);

// The sample page of a format being designed: every data field a row of X as wide as
// the field, text fields as they print, totals fields not read.
enum class SampleMode { Preview, TestPrint };
enum class SampleSection { Header, Body, Footer };

// Lays out one pass of a template with sample values. The line carries over between
// passes while it holds only blanks. False when a mark-up error ended the sample.
bool layoutSample(const QString& templateText, SampleMode mode, SampleSection section, QString& line,
                  const std::function<void(const QString&)>& writeLine);

}  // namespace tervian::textprint
