#pragma once

#include <QDialog>

class QLabel;

namespace tervian::clinical {

// The picture window of a case sheet's attachment ("Image details"): one picture control
// `Image1` that stretches the picture it is given to its fixed size.
class frmImageDet : public QDialog {
    Q_OBJECT
public:
    explicit frmImageDet(QWidget* parent = nullptr);
    // Shows the file's picture; false when the file is no picture that can be read.
    bool loadPicture(const QString& path);

private:
    QLabel* Image1 = nullptr;
};

}  // namespace tervian::clinical
