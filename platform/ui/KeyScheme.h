#pragma once

#include <QObject>
#include <QString>

namespace tervian::ui {

// One application-wide filter that hands every key press to the form holding the
// focused control before the control sees it, and tells forms of focus changes.
class KeyScheme : public QObject {
    Q_OBJECT
public:
    static void install();
    // The status-bar text of a key of the scheme: "F10 - Save", "F1 - Help", "F5 - Process",
    // "F6 - Open Master Form"; empty for a key the scheme does not know.
    static QString keyLabel(int key);
    // The same key under another name of its function ("F10 - Update").
    static QString keyLabel(int key, const QString& function);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using QObject::QObject;
};

}  // namespace tervian::ui
