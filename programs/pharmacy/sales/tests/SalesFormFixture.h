#pragma once
// The sales bill window opened on the sales test database by the administrator, driven
// by its control names.

#include "programs/pharmacy/sales/frmSales.h"
#include "programs/pharmacy/sales/tests/SalesFixture.h"

#include "platform/ui/FormRegistry.h"
#include "testing/FormDriver.h"

#include <QApplication>
#include <memory>

namespace tervian::pharma::testing {

// The window over a sales database fixture (SalesTest or one built on it).
template <class Base>
class SalesWindowOver : public Base {
protected:
    void SetUp() override {
        Base::SetUp();
        if (Base::IsSkipped())
            return;
        runtime::loginContext().UserCode = 1;
    }
    void TearDown() override {
        driver.reset();
        form.reset();
        ui::FormRegistry::clear();
        Base::TearDown();
    }
    void open() {
        driver.reset();
        form = std::make_unique<frmSales>();
        driver = std::make_unique<tervian::testing::FormDriver>(*form);
        form->show();
        QApplication::processEvents();
    }
    // Types the drug's name, takes the first drug and the first batch listed for the units.
    void sellThrough(const QString& drug, const QString& units) {
        driver->type("txtItemName", drug);
        driver->press(Qt::Key_Return);
        driver->press(Qt::Key_Return);
        driver->type("txtQty", units);
        driver->press(Qt::Key_Return);
        driver->press(Qt::Key_Return);
    }

    tervian::testing::ScriptedModals modals;
    std::unique_ptr<frmSales> form;
    std::unique_ptr<tervian::testing::FormDriver> driver;
};

class SalesFormTest : public SalesWindowOver<SalesTest> {};

}  // namespace tervian::pharma::testing
