/*
 * Shows one picture file in a dialog whose label has a fixed size, so the picture is fitted to the
 * label and its proportions may change.
 */
#include "shared/clinical/ImageWindow.h"

#include "platform/ui/Layout.h"

#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>

namespace tervian::clinical {

frmImageDet::frmImageDet(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmImageDet"));
    setWindowTitle(QStringLiteral("Image details"));
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setScaledContents(true);
    Image1->setFixedSize(ui::twipsSize(9000, 7000, this));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Image1);
}

bool frmImageDet::loadPicture(const QString& path) {
    QPixmap picture;
    // A failed load returns before the label is touched, so it keeps the picture it had.
    if (!picture.load(path))
        return false;
    Image1->setPixmap(picture);
    return true;
}

}  // namespace tervian::clinical
