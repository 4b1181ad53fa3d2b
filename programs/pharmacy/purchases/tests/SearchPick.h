#pragma once
// The purchase windows' searches answered in their tests.
#include "testing/FormDriver.h"
#include "testing/ScriptedMessages.h"

#include <QDialog>
#include <QTreeWidget>

namespace tervian::pharma::testing {

// The one-column searches opened next pick the row whose code is given.
inline void pickInSearch(tervian::testing::ScriptedModals& modals, const QString& code) {
    modals.setHandler([code](QDialog& window) {
        tervian::testing::FormDriver dialog(window);
        auto& list = dialog.find<QTreeWidget>("lstSearch");
        for (int i = 0; i < list.topLevelItemCount(); ++i)
            if (list.topLevelItem(i)->text(0) == code)
                list.setCurrentItem(list.topLevelItem(i));
        list.setFocus();
        dialog.press(Qt::Key_Return);
        return window.result();
    });
}

}  // namespace tervian::pharma::testing
