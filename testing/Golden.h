#pragma once
// What a print made, held against its golden file; and the windows a print or preview
// left on the screen.

#include <QApplication>
#include <QByteArray>
#include <QFile>
#include <QString>
#include <QWidget>
#include <gtest/gtest.h>

namespace tervian::testing {

// The bytes equal the golden file at `path`, or the test fails showing them. With
// TERVIAN_WRITE_GOLDEN set the file is written from them first (after a deliberate change
// of the layout), so the test then holds what was made.
inline void expectGolden(const QByteArray& made, const QString& path) {
    QFile golden(path);
    if (qEnvironmentVariableIsSet("TERVIAN_WRITE_GOLDEN") && golden.open(QIODevice::WriteOnly)) {
        golden.write(made);
        golden.close();
    }
    if (!golden.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "no golden file " << path.toStdString() << " (TERVIAN_WRITE_GOLDEN=1 writes it)";
        return;
    }
    EXPECT_EQ(made, golden.readAll()) << path.toStdString() << ":\n" << made.toStdString();
}

// How many windows of the class stand on the screen as windows of their own (a
// preview, say).
template <class Window>
int topLevelsOf() {
    int shown = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        shown += qobject_cast<Window*>(w) != nullptr;
    return shown;
}

// Closes and frees every such window, as a test's tear-down does.
template <class Window>
void deleteTopLevelsOf() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<Window*>(w))
            delete w;
}

}  // namespace tervian::testing
