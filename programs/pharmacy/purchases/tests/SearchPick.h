#pragma once
// The purchase windows' searches answered in their tests.
#include "testing/FormDriver.h"
#include "testing/ScriptedMessages.h"

#include <QDialog>
#include <QTableView>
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

// The search wizard opened next picks the row whose first cell is given; closed without
// a pick when no row has it.
inline void pickInWizard(tervian::testing::ScriptedModals& modals, const QString& first) {
    modals.setHandler([first](QDialog& window) {
        tervian::testing::FormDriver wizard(window);
        auto& list = wizard.find<QTableView>("FpsList");
        for (int r = 0; r < list.model()->rowCount(); ++r)
            if (list.model()->index(r, 0).data().toString().trimmed() == first) {
                list.setCurrentIndex(list.model()->index(r, 0));
                wizard.focus("FpsList");
                wizard.press(Qt::Key_Return);
                return window.result();
            }
        return int(QDialog::Rejected);
    });
}

}  // namespace tervian::pharma::testing
