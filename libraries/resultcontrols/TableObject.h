#pragma once

#include "libraries/resultcontrols/PropertyControl.h"

#include <QVector>

namespace tervian::resultcontrols {

// The table control: a table test's cells as label and value-box pairs, row by row.
// Captions and data are rows of cells; every other list is one element per box in
// that order. It follows the focus sideways, so every cell can be reached and seen.
class TervianTable : public PropertyControl {
    Q_OBJECT
public:
    static const QString ProgramId;  // "TervianTableObject.TervianTable"

    explicit TervianTable(QWidget* parent = nullptr);

    using Grid = QVector<QStringList>;
    void setCaption(const Grid& captionList);
    void setData(const Grid& dataList);
    Grid getCaption() const { return captions_; }
    // The text of every box, in the data list's shape.
    Grid getData();
    // The text to find in captions and what the labels show in its place.
    void setReplacHdreData(const QString& replaceString_, const QString& replaceValue_);
    // The table row of box k.
    int rowOf(int k) const { return rows_.value(k); }

protected:
    void build() override;
    QString eventCaption(int k) const override;
    QString formulaName(int k) const override { return formulaNames.value(k).trimmed(); }
    int scrollUnit(int k) const override { return rows_.value(k); }
    int scrollUnits() const override { return rowCount_; }
    void showSideways(int k) override;

private:
    QString shown(const QString& caption) const;

    Grid captions_;
    Grid data_;
    QString find_;
    QString replacement_;
    QVector<int> rows_;
    int rowCount_ = 0;
};

}  // namespace tervian::resultcontrols
