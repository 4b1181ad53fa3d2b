#pragma once

#include "libraries/resultcontrols/PropertyControl.h"

namespace tervian::resultcontrols {

// The property control: one label and one value box per property of a test, in one
// column. A checking string typed into any box completes the entry at once.
class MultiProperty : public PropertyControl {
    Q_OBJECT
public:
    // The identifier the host adds it by.
    static const QString ProgramId;  // "TervianMultiProperty.Multiproperty"

    explicit MultiProperty(QWidget* parent = nullptr);

    void setCaption(const QStringList& captionList);
    void setData(const QStringList& dataList);
    void setCheckingString(const QStringList& checkingList_);
    QStringList getCaption() const { return captions_; }
    // The text of every box, in the data list's shape.
    QStringList getData();

protected:
    void build() override;
    QString eventCaption(int k) const override { return captions_.value(k); }
    QString formulaName(int k) const override { return formulaNames.value(k); }
    int scrollUnit(int k) const override { return k; }
    int scrollUnits() const override { return boxCount(); }
    bool checkingString(int k) override;

private:
    QStringList captions_;
    QStringList data_;
    QStringList checking_;
};

}  // namespace tervian::resultcontrols
