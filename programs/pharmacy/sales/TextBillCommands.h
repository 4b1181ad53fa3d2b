#pragma once

// The two text bill commands of the sales bill window: "&Preview" asks " Print bill "
// and prints the layout with the batches' expiry (right 8, recorded as action 8);
// "PRINT" prints the layout without it at once (right 6, no action).

#include <QtGlobal>
#include <functional>

class QPushButton;
class QWidget;

namespace tervian::pharma {

// The bill the commands print: the one the window shows, and its year.
struct ShownBill {
    qint32 salesCode = 0;
    qint16 yearCode = 0;
};

struct TextBillCommands {
    QPushButton* cmdTextBill = nullptr;
    QPushButton* cmdPrint = nullptr;
    // What "PRINT" does, also for a key that prints while the button is disabled.
    std::function<void()> printText;
};

// Adds the two buttons to the window's command row (a widget with a layout); failures
// are logged under the form's name and the command's.
TextBillCommands addTextBillCommands(QWidget& form, QWidget& commandRow, const QString& formName,
                                     std::function<ShownBill()> shownBill);

}  // namespace tervian::pharma
