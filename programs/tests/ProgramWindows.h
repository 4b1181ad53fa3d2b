#pragma once

#include "testing/ScriptedMessages.h"
#include "testing/TestDatabase.h"

#include <QString>
#include <QWidget>
#include <functional>

namespace tervian::testing {

// A test over every window: a database of its own, a user who holds every right signed
// in to company 1, year 1, and the messages and modal windows scripted.
class ProgramWindowsTest : public DatabaseTest {
protected:
    void SetUp() override;
    void TearDown() override;
    ScriptedMessages messages;
    ScriptedModals modals;
};

// Every window of every program, opened in turn the way its program opens it: the
// program's windows are registered (the laboratory program twice, as the suite's and as
// the stand-alone one), each is made as a window of a main window "frmMain", handed to
// `visit` and then closed without the close question and deleted. A name already visited
// under another program is passed over when `onceByName` is set.
using WindowVisit = std::function<void(const char* program, const QString& name, QWidget& window)>;
void forEachProgramWindow(const WindowVisit& visit, bool onceByName = false);

// The names of every program's windows, as their programs register them (none opened).
QStringList programWindowNames();

// Makes the control one the user can reach, as the window makes it when its entry calls
// for it (a box enabled by New, a cheque's date shown for a cheque): it and every widget
// between it and the window enabled and shown.
void reach(QWidget& window, QWidget& control);

}  // namespace tervian::testing
