#pragma once
// The one-column search window (frmSearch) answered in a test as a user at the keyboard.

#include "testing/FormDriver.h"

#include <QDialog>
#include <QStringList>
#include <QTreeWidget>
#include <functional>

namespace tervian::testing {

// What the search showed when it opened: the text in its box and the entries listed.
struct SearchAsOpened {
    QString typed;
    QStringList listed;
};

// Enter in the box: the entry the list opened on is picked; what the window showed at
// opening is kept in `seen`.
inline std::function<int(QDialog&)> takingWhatTheSearchOpensOn(SearchAsOpened& seen) {
    return [&seen](QDialog& window) {
        FormDriver dialog(window);
        seen.typed = dialog.text("txtSearch");
        seen.listed.clear();
        auto& list = dialog.find<QTreeWidget>("lstSearch");
        for (int i = 0; i < list.topLevelItemCount(); ++i)
            seen.listed << list.topLevelItem(i)->text(1);
        dialog.press(Qt::Key_Return);
        return window.result();
    };
}

}  // namespace tervian::testing
