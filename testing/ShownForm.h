#pragma once
// The window a form test drives, for a fixture to inherit beside its database fixture:
// made and shown with a driver over its control names, its modal windows answered by
// the script, hidden and freed at the end.

#include "testing/FormDriver.h"
#include "testing/ScriptedMessages.h"

#include <QApplication>
#include <memory>

namespace tervian::testing {

template <class Form>
class ShownForm {
protected:
    // Makes a new window and shows it, its first-show loading done.
    void showForm() {
        form = std::make_unique<Form>();
        driver = std::make_unique<FormDriver>(*form);
        form->show();
        QApplication::processEvents();
    }
    void closeForm() {
        if (form)
            form->hide();
        driver.reset();
        form.reset();
    }

    ScriptedModals modals;
    std::unique_ptr<Form> form;
    std::unique_ptr<FormDriver> driver;
};

}  // namespace tervian::testing
