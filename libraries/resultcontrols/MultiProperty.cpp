#include "libraries/resultcontrols/MultiProperty.h"

#include <QLabel>
#include <QLineEdit>

namespace tervian::resultcontrols {

const QString MultiProperty::ProgramId = QStringLiteral("TervianMultiProperty.Multiproperty");

MultiProperty::MultiProperty(QWidget* parent) : PropertyControl(QStringLiteral("MultiProperty"), parent) {
    setObjectName(QStringLiteral("MultiProperty"));
    placeTwips(this, QRect(0, 0, 8460, 5475));
    QFont title = lblTestName->font();
    title.setFamily(QStringLiteral("Arial"));
    title.setPointSizeF(9.75);
    title.setBold(true);
    lblTestName->setFont(title);
    lblTestName->setText(QStringLiteral("Label1"));
    placeTwips(lblTestName, QRect(240, 120, 8055, 375));
    placeTwips(outerContainer, QRect(240, 600, 8055, 4695));
    setInnerSizeTwips(QSize(7935, 4695));
}

void MultiProperty::setCaption(const QStringList& captionList) { captions_ = captionList; }
void MultiProperty::setData(const QStringList& dataList) { data_ = dataList; }
void MultiProperty::setCheckingString(const QStringList& checkingList_) { checking_ = checkingList_; }

QStringList MultiProperty::getData() {
    const int n = std::max(0, int(captions_.size()) - 1);
    while (data_.size() < n)
        data_.append(QString());
    for (int i = 0; i < n && i < boxCount(); ++i)
        data_[i] = box(i)->text();
    return data_;
}

void MultiProperty::build() {
    const int n = int(captions_.size()) - 1;  // the spare element is not laid out
    formulaNames = captions_;
    for (int i = 0; i < n; ++i) {
        addPair(QRect(-120, 120 + 550 * i, 3495, 375), QRect(3360, 60 + 550 * i, 4215, 495), captions_[i],
                data_.value(i));
        if (i > 0)
            setInnerSizeTwips(innerSizeTwips() + QSize(0, 550));
    }
    finishLayout();
}

bool MultiProperty::checkingString(int k) {
    const QString typed = box(k)->text().toUpper();
    for (int i = 0; i + 1 < checking_.size(); ++i) {
        if (typed != checking_[i])
            continue;
        complete();
        return true;
    }
    return false;
}

}  // namespace tervian::resultcontrols
