#pragma once

#include <QDialog>
#include <functional>

namespace tervian::ui {

// Every modal window is shown through here, so a test can drive it instead of blocking.
class Modal {
public:
    using Handler = std::function<int(QDialog&)>;

    // Shows the dialog modally (or hands it to the test's handler) and returns its result;
    // the dialog is kept whole on the screen that shows its parent.
    static int exec(QDialog& dialog);
    // Replaces the modal loop (tests); an empty handler restores it.
    static void setHandler(Handler handler);
};

}  // namespace tervian::ui
