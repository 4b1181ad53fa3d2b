/*
 * Lays out one label and one value box for each table cell and reads the boxes back into a grid of
 * the same shape. The host hands over captions, data and the text to replace first; build() then
 * walks the captions row by row and creates the boxes from them. The running box number k is what
 * ties everything together: getData() counts through the captions in the same order, so the
 * captions must not change between the two. showSideways() later shifts the inner area by the
 * places build() gave the boxes.
 */
#include "libraries/resultcontrols/TableObject.h"

#include <QLabel>
#include <QLineEdit>

namespace tervian::resultcontrols {

namespace {
constexpr int OuterWidth = 8895;  // twips
}

const QString TervianTable::ProgramId = QStringLiteral("TervianTableObject.TervianTable");

TervianTable::TervianTable(QWidget* parent) : PropertyControl(QStringLiteral("TervianTable"), parent) {
    setObjectName(QStringLiteral("TervianTable"));
    placeTwips(this, QRect(0, 0, 9135, 5310));
    QFont body = font();
    body.setFamily(QStringLiteral("Verdana"));
    body.setPointSizeF(8.25);
    setFont(body);
    QFont title = body;
    title.setPointSizeF(9.75);
    title.setBold(true);
    lblTestName->setFont(title);
    lblTestName->setText(QStringLiteral("Test Name"));
    placeTwips(lblTestName, QRect(120, 45, 9015, 360));
    placeTwips(outerContainer, QRect(120, 480, OuterWidth, 4695));
    setInnerSizeTwips(QSize(OuterWidth, 4695));
}

void TervianTable::setCaption(const Grid& captionList) { captions_ = captionList; }
void TervianTable::setData(const Grid& dataList) { data_ = dataList; }
void TervianTable::setReplacHdreData(const QString& replaceString_, const QString& replaceValue_) {
    find_ = replaceString_;
    replacement_ = replaceValue_;
}

QString TervianTable::shown(const QString& caption) const {
    // An empty search text matches at every position, so replace() would put the replacement
    // between all the characters.
    if (find_.isEmpty())
        return caption;
    return QString(caption).replace(find_, replacement_, Qt::CaseSensitive);
}

QString TervianTable::eventCaption(int k) const {
    const QLabel* label = labels_.value(k);
    return label ? label->text() : QString();
}

TervianTable::Grid TervianTable::getData() {
    int k = 0;
    // The last row, and below the last cell of each row, are spare: they have no box and keep what
    // the data list holds.
    const int rows = int(captions_.size()) - 1;
    for (int r = 0; r < rows; ++r) {
        const int cells = int(captions_[r].size()) - 1;
        while (data_.size() <= r)
            data_.append(QStringList());
        for (int c = 0; c < cells; ++c, ++k) {
            while (data_[r].size() <= c)
                data_[r].append(QString());
            // Before the boxes are built boxCount() is 0, and the data comes back as it was set.
            if (k < boxCount())
                data_[r][c] = box(k)->text();
        }
    }
    return data_;
}

void TervianTable::build() {
    rowCount_ = std::max(0, int(captions_.size()) - 1);
    formulaNames = QStringList();
    for (int i = 0; i < formulas_.size(); ++i)
        formulaNames.append(QString());
    int first = 0;  // the box of the row's first cell
    int right = OuterWidth;
    for (int r = 0; r < rowCount_; ++r) {
        const int cells = std::max(0, int(captions_[r].size()) - 1);
        for (int c = 0; c < cells; ++c) {
            const int k = boxCount();
            QRect label, field;
            // A row without cells adds no box, so k == 0 can also be the first cell of a later
            // row.
            if (k == 0) {
                label = QRect(120, 75, 2175, 330);
                field = QRect(2430, 60, 1215, 330);
            } else if (c > 0) {
                // The label starts where the box before it ends: 2430 + 1215 = 3645, and its box
                // follows at 3645 + 2175 + 50 = 5870.
                const QRect before = boxTwips(k - 1);
                label = QRect(before.x() + before.width(), labelTwips(k - 1).y(), 2175, 330);
                field = QRect(label.x() + label.width() + 50, before.y(), 1215, 330);
            } else {
                label = labelTwips(first).translated(0, 550);
                field = boxTwips(first).translated(0, 550);
            }
            if (c == 0)
                first = k;
            const QString caption = captions_[r][c];
            while (formulaNames.size() <= k)
                formulaNames.append(QString());
            // Formulas name a cell by the caption as handed over; only the label gets the replaced
            // text.
            formulaNames[k] = caption;
            addPair(label, field, shown(caption), data_.value(r).value(c));
            rows_.append(r);
            right = std::max(right, field.x() + field.width() + 120);
        }
        setInnerSizeTwips(innerSizeTwips() + QSize(0, 550));
    }
    setInnerSizeTwips(QSize(right, innerSizeTwips().height()));
    finishLayout();
}

void TervianTable::showSideways(int k) {
    const QRect label = labelTwips(k), field = boxTwips(k);
    QPoint at = innerTwips();
    // A third column's box ends at 9310 + 1215 = 10525, so the area moves to 8895 - 10525 - 60 =
    // -1690.
    if (field.x() + field.width() + at.x() > OuterWidth)
        at.setX(OuterWidth - field.x() - field.width() - 60);
    // Coming back to the first column, the label at 120 - 1690 is off the left edge, and min(0,
    // 120 - 120) returns the area to 0.
    if (label.x() + at.x() < 0)
        at.setX(std::min(0, 120 - label.x()));
    if (at != innerTwips())
        setInnerTwips(at);
}

}  // namespace tervian::resultcontrols
