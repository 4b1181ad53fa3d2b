#pragma once

#include "platform/report/Report.h"

#include <QImage>
#include <QRectF>
#include <QSizeF>
#include <functional>
#include <memory>
#include <vector>

class QPainter;
class QPagedPaintDevice;

namespace tervian::report {

class PdfWriter;

// An item of a page where it is drawn: its box on a device of the resolution asked for
// (a wrapping field's and a rich text's as far as their text reaches on this page; never
// past the page's margins, nor a body's item over the page footer), and the box of each
// line of its text as the page draws it (as wide as the line measures, as high as its
// font; cut at the item's box where the drawing is cut).
struct PlacedItem {
    const ReportItem* item;
    QRectF box;
    std::vector<QRectF> lines;
};

// The pages of one reading of a report. Rows are read from the query as the pages
// need them and kept once (values, not layout); for each page only where it starts is
// kept (the next row, the open groups and their running totals), so a page is drawn by
// replaying its rows from there. The first page shows after reading its own rows.
class ReportLayout {
public:
    // Runs the report's query. Throws ReportError or DbError.
    explicit ReportLayout(const Report& report);
    ~ReportLayout();

    // The paper, in twips.
    QSizeF pageSize() const;
    // Lays out pages up to and including the index (from 0); false past the last page.
    bool hasPage(int index);
    // Lays out every page and counts them.
    int pageCount();
    // True when the pages tell their count ("Page 1 of 2,001"): the first page is drawn
    // only once every page is laid out.
    bool needsPageCount() const;
    // Lays out up to `pages` further pages; true when every page is laid out.
    bool layoutMore(int pages);
    bool isComplete() const;
    // The pages laid out so far.
    int pagesKnown() const;
    // Rows read from the query so far (after the selection formula).
    int rowsRead() const;

    // Draws a page onto a painter whose device has the given resolution; the page's
    // top-left corner is the device's origin.
    void drawPage(int index, QPainter& painter, double dpiX, double dpiY);
    // The page as an image at a resolution (96 dots an inch is 100 per cent on screen).
    QImage renderPage(int index, double dpi);
    // Where the page's items are drawn at a resolution, in the order they are drawn.
    std::vector<PlacedItem> placedItems(int index, double dpi);
    // Told after each page drawn (from 1); false stops the output there.
    using PageDrawn = std::function<bool(int page)>;
    // Draws pages first..last (from 1; 0 = all) onto a paged device, one copy; false
    // when the page callback stopped it.
    bool paint(QPagedPaintDevice& device, double dpi, int firstPage = 0, int lastPage = 0,
               const PageDrawn& pageDrawn = {});
    // Writes pages first..last (from 1; 0 = all) to the direct PDF writer at a
    // resolution; false when the page callback stopped it. Throws PdfUnsupported for a
    // page it cannot write.
    bool writePdf(PdfWriter& pdf, double dpi, const PageDrawn& pageDrawn = {}, int firstPage = 0, int lastPage = 0);

    struct State;
    struct Impl;

private:
    std::unique_ptr<Impl> d;
};

}  // namespace tervian::report
