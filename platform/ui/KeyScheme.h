#pragma once

#include <QObject>

namespace tervian::ui {

// One application-wide filter that hands every key press to the form holding the
// focused control before the control sees it, and tells forms of focus changes.
class KeyScheme : public QObject {
    Q_OBJECT
public:
    static void install();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using QObject::QObject;
};

}  // namespace tervian::ui
