#pragma once

#include <QByteArray>
#include <QColor>
#include <QFont>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <exception>
#include <memory>

class QIODevice;

namespace tervian::report {

// Thrown when a page holds what the direct writer does not place itself (a font with no
// TrueType or CFF outlines to embed); the export then goes through Qt's PDF engine instead.
struct PdfUnsupported : std::exception {
    const char* what() const noexcept override { return "not written directly"; }
};

// A PDF written straight from a report's pages: each value one string in an embedded font,
// positioned once, and ruled lines. Qt's engine positions every glyph on its own, which
// makes a long list several times slower to write and larger. Each font is embedded as a
// subset of the glyphs the pages use, with its text map: TrueType outlines as they are, an
// OpenType font's CFF outlines as its CFF program.
//
// A value in a script whose letters are shaped (the Indian scripts) is shaped with
// HarfBuzz as Qt shapes it, in the face Qt falls back to for the script (split where that
// face lacks a character, which is drawn in a face that has it; a face that lacks only
// some letters of a run keeps the others), and carries its characters beside its glyphs:
// the characters of a word are shared out over its glyphs in their order, every glyph in
// a text map of its font standing for one character or more (a conjunct, a vowel sign
// drawn before its consonant, a ligature), a glyph that stands for other characters
// elsewhere in a font of its own over the same embedded program; a mark placed back over
// its letter, and a glyph beyond a word's characters, is drawn as its outline and stands
// for no text, so no text map entry is empty and no gap opens inside a word for a reader
// that measures glyphs by their own advances. A value whose glyphs do not stand one for
// one for its characters is a span with its text as well. So a reader that takes the
// spans, and one that reads the text maps alone, give back the characters stored.
//
// Values placed straight from a font's map are kerned as Qt kerns them. A face without
// the bold or italic its font asks for (the Indian scripts' faces have none) is
// emboldened and slanted as Qt's drawing on the screen does it.
//
// Coordinates are device pixels at the resolution given, from the page's top-left corner,
// as the report's layout draws them on a painter.
class PdfWriter {
public:
    PdfWriter(QIODevice& out, double dpi);
    ~PdfWriter();
    PdfWriter(const PdfWriter&) = delete;
    PdfWriter& operator=(const PdfWriter&) = delete;

    void setTitle(const QString& title) { title_ = title; }
    void setCreator(const QString& creator) { creator_ = creator; }

    // The font's number for the calls below. Throws PdfUnsupported for a font that cannot
    // be embedded.
    int font(const QFont& font);
    // The width of a value in device pixels, as text() writes it.
    double width(int font, const QString& text);

    void beginPage(const QSizeF& pointSize);
    // A value on one line; a control character in it (a line break, a tab) is a space. A
    // face without the bold or italic its font asks for is emboldened or slanted.
    void text(int font, const QPointF& baseline, const QString& text);
    // The colour of the text and lines that follow on the page (black where it starts; a
    // clip's end gives back the colour it began with).
    void setColor(const QColor& color);
    void line(const QPointF& from, const QPointF& to, double width);
    void clip(const QRectF& box);  // until unclip()
    void unclip();
    void endPage();
    // Writes the fonts, the page tree and the cross-reference table.
    void finish();

private:
    struct Shaped;
    struct Face;
    struct Impl;
    std::unique_ptr<Impl> d;
    QString title_, creator_;
};

}  // namespace tervian::report
