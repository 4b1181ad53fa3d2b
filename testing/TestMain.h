#pragma once
// Tests that build widgets need an application object; gtest_main gives none, so each
// such test file creates one through this environment.

#include "runtime/Application.h"
#include "runtime/InterfaceFont.h"

#include <QApplication>
#include <gtest/gtest.h>

namespace tervian::testing {

class ApplicationEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        if (!QApplication::instance()) {
            static int argc = 1;
            static char name[] = "tervian-tests";
            static char* argv[] = {name, nullptr};
            // The programs' own application: its guard at the event loop catches what a
            // window under test lets escape, as it would in a program.
            app_ = new runtime::Application(argc, argv);
            // The windows under test are drawn as the programs draw them.
            runtime::useInterfaceFont();
        }
    }

private:
    QApplication* app_ = nullptr;
};

// Registers the application environment once per test program.
inline const bool applicationRegistered =
    (::testing::AddGlobalTestEnvironment(new ApplicationEnvironment), true);

}  // namespace tervian::testing
