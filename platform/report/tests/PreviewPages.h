#pragma once
// A report's first page drawn both ways, to compare them: the suite's PDF as poppler
// draws it and the preview's drawing, at one resolution, in colour.

#include "platform/report/Layout.h"
#include "testing/PdfPrinterStandIn.h"

#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QTemporaryDir>
#include <vector>

namespace tervian::testing {

// The resolution the two drawings are compared at.
inline constexpr int ComparedDpi = 150;

// Both drawings are made at the printer's resolution and brought down to the one compared
// at. Qt emboldens a face that has no bold of its own only below 64 pixels, which a page
// at the printer's resolution passes: without the limit the page drawn there shows the
// bold the preview on the screen shows. Set before any font is made.
inline constexpr int PrinterDpi = 600;
inline const bool boldAtEverySize = qputenv("QT_NO_SYNTHESIZED_BOLD_LIMIT", "1");

inline QImage compared(const QImage& page, const QSizeF& twips) {
    return page.scaled(qRound(twips.width() * ComparedDpi / 1440.0), qRound(twips.height() * ComparedDpi / 1440.0),
                       Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
        .convertToFormat(QImage::Format_RGB32);
}

// The preview's drawing of the first page, in colour.
inline QImage previewPage(report::ReportLayout& pages) {
    const QSizeF twips = pages.pageSize();
    QImage image(qRound(twips.width() * PrinterDpi / 1440.0), qRound(twips.height() * PrinterDpi / 1440.0),
                 QImage::Format_RGB32);
    // The rich text is laid out for its device's resolution.
    image.setDotsPerMeterX(qRound(PrinterDpi / 0.0254));
    image.setDotsPerMeterY(qRound(PrinterDpi / 0.0254));
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        pages.drawPage(0, painter, PrinterDpi, PrinterDpi);
    }
    return compared(image, twips);
}

inline QImage pdfColourPage(const QString& path, const QSizeF& twips) {
    QTemporaryDir dir;
    const QString stem = dir.filePath(QStringLiteral("page"));
    runTool(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(PrinterDpi), QStringLiteral("-f"),
                                         QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("1"),
                                         QStringLiteral("-singlefile"), path, stem});
    QImageReader::setAllocationLimit(1024);  // a page at the printer's resolution
    return compared(QImage(stem + QStringLiteral(".ppm")), twips);
}

// The pixels of ink in one drawing that lie farther than `reach` from ink of the same
// colour channel in the other, both ways: a glyph missing, added, moved, emboldened or
// of another colour shows; a shade at an edge does not.
inline std::vector<QPoint> strayPixels(const QImage& a, const QImage& b, int reach = 2) {
    std::vector<QPoint> stray;
    if (std::abs(a.width() - b.width()) > 1 || std::abs(a.height() - b.height()) > 1) {
        stray.emplace_back(0, 0);
        return stray;
    }
    const int w = qMin(a.width(), b.width()), h = qMin(a.height(), b.height());
    std::vector<quint8> marked(size_t(w) * h);
    for (int shift : {16, 8, 0}) {
        const auto inkOf = [&](const QImage& image) {
            std::vector<quint8> ink(size_t(w) * h);
            for (int y = 0; y < h; ++y) {
                const QRgb* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
                for (int x = 0; x < w; ++x)
                    ink[size_t(y) * w + x] = ((row[x] >> shift) & 0xFF) < 128;
            }
            return ink;
        };
        const auto near = [&](const std::vector<quint8>& ink) {
            std::vector<quint8> out(ink.size());
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    if (ink[size_t(y) * w + x])
                        for (int dy = qMax(-reach, -y); dy <= reach && y + dy < h; ++dy)
                            for (int dx = qMax(-reach, -x); dx <= reach && x + dx < w; ++dx)
                                out[size_t(y + dy) * w + x + dx] = 1;
            return out;
        };
        const std::vector<quint8> inkA = inkOf(a), inkB = inkOf(b);
        const std::vector<quint8> nearA = near(inkA), nearB = near(inkB);
        for (size_t i = 0; i < inkA.size(); ++i)
            if ((inkA[i] && !nearB[i]) || (inkB[i] && !nearA[i]))
                marked[i] = 1;
    }
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (marked[size_t(y) * w + x])
                stray.emplace_back(x, y);
    return stray;
}


}  // namespace tervian::testing
