#pragma once

#include <QByteArray>
#include <QString>

// The lines of the text documents laid out in code (the bills and receipts whose layout
// is the program's own, not a text print format), and the printer control codes they use.
namespace tervian::textprint {

// Dot-matrix control codes: condensed print (DC1 SI), bold on and off, double width on
// and off.
extern const QString Condensed;
extern const QString BoldOn;
extern const QString BoldOff;
extern const QString WideOn;
extern const QString WideOff;

// That many blanks; none for a count below 1.
QString blanks(int count);

// A document's lines, each ended by CR LF, written in Latin-1 as the printer reads them.
// Pieces go onto the line under way; end() finishes it.
class TextLines {
public:
    void add(const QString& text) { line_ += text; }
    void end();
    // A whole line: the line under way with the text, finished.
    void line(const QString& text) {
        add(text);
        end();
    }
    // Fills the line to column n (from 1); a line already past it ends, and the next one
    // begins at that column.
    void fillTo(int column);
    QByteArray bytes() const { return out_; }

private:
    QString line_;
    QByteArray out_;
};

}  // namespace tervian::textprint
