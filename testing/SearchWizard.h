#pragma once
// The search wizard (libraries/simplesearch) answered in a test.

#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QTableView>
#include <functional>

namespace tervian::testing {

// A search wizard that accepts the row whose first column is given.
inline std::function<int(QDialog&)> wizardPicking(const QString& first) {
    return [first](QDialog& dialog) {
        dialog.show();
        QApplication::processEvents();
        auto* list = dialog.findChild<QTableView*>("FpsList");
        for (int r = 0; r < list->model()->rowCount(); ++r)
            if (list->model()->index(r, 0).data().toString() == first)
                list->setCurrentIndex(list->model()->index(r, 0));
        dialog.findChild<QPushButton*>("CmbSelect")->click();
        return dialog.result();
    };
}

}  // namespace tervian::testing
