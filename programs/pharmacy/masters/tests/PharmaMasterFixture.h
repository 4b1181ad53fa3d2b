/*
 * Gives the tests of the pharmacy masters a signed-in context, direct inserts and reads on the
 * test database, and scripted message boxes and modal windows. A test adds its rows, gets a form
 * from open(), works it through a FormDriver and compares messages and tables. Answers and modal
 * handlers must be set before the click or key that brings up the window, because that call
 * returns only after the window has closed. Rows an item refers to must exist before addItem().
 */
#pragma once

#include "platform/ui/FormRegistry.h"
#include "programs/pharmacy/masters/PharmaMaster.h"
#include "programs/pharmacy/shell/PharmaRoutines.h"
#include "runtime/LoginContext.h"
#include "testing/FormDriver.h"
#include "testing/ScriptedMessages.h"
#include "testing/TestDatabase.h"

#include <QDialog>
#include <QTableWidget>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <memory>

namespace tervian::pharma::testing {

namespace tt = tervian::testing;

// A fresh database signed in to the pharmacy as user 1 of year 24 (creator text "7"),
// the item masters registered and the year's series rows of the five in place.
class PharmaMasterTest : public tt::DatabaseTest {
protected:
    void SetUp() override {
        tt::DatabaseTest::SetUp();
        if (IsSkipped())
            return;
        // The contexts are shared by the whole process, so they are reset before the values are
        // set, and again in TearDown() for the next test.
        resetPharmaContext();
        pharmaContext().CreatedByText = "7";
        runtime::LoginContext& ctx = runtime::loginContext();
        ctx.CompanyCode = 1;
        ctx.YearCode = 24;
        ctx.UserCode = 1;
        ctx.MsgTitle = "Pharmacy";
        // Series 401 is the item, 402 the generic, 403 the manufacturer, 404 the type and 407 the
        // tax. They start at 0 for year 24, the year serial() reads.
        for (int formId : {401, 402, 403, 404, 407})
            db().exec("INSERT INTO Phma_Serialkey (Yearcode, Formid, Currentvalue) VALUES (24, ?, 0)", {formId});
        // open() creates forms by name from the registry, so they have to be registered first.
        registerItemMasters();
    }
    void TearDown() override {
        resetPharmaContext();
        tt::DatabaseTest::TearDown();
    }

    // The caller owns the form. A window that is no MasterForm is deleted and null is returned,
    // which is why the tests assert the result before using it.
    std::unique_ptr<masters::MasterForm> open(const QString& window) {
        QWidget* form = ui::FormRegistry::create(window);
        auto* master = qobject_cast<masters::MasterForm*>(form);
        if (!master)
            delete form;
        return std::unique_ptr<masters::MasterForm>(master);
    }
    QVariant value(const QString& sql, const QVariantList& values = {}) { return db().scalar(sql, values); }
    // NULL turns into 0 here, so a 0 does not tell a missing value from a real zero.
    int count(const QString& sql, const QVariantList& values = {}) { return value(sql, values).toInt(); }
    int serial(int formId) {
        return count("SELECT Currentvalue FROM Phma_Serialkey WHERE Yearcode = 24 AND Formid = ?", {formId});
    }
    int errors() { return count("SELECT COUNT(*) FROM ERRENTRY"); }

    // The add methods write straight to the tables, past the forms' checks, and the caller chooses
    // the code.
    void addType(int code, const QString& name, int isDefault = 0) {
        db().exec("INSERT INTO Phma_TypeofMedicine (typecode, typename, remarks, IsDefault) VALUES (?, ?, '', ?)",
                  {code, name, isDefault});
    }
    void addGeneric(int code, const QString& name) {
        db().exec("INSERT INTO Phma_Generic (Genericcode, Genericname) VALUES (?, ?)", {code, name});
    }
    void addManufacturer(int code, const QString& name) {
        db().exec("INSERT INTO Phma_Manufacturer (Manufacturercode, Manufacturername) VALUES (?, ?)", {code, name});
    }
    void addTax(int code, const QString& name, const QString& percentage = "5", int isDefault = 0) {
        db().exec("INSERT INTO Phma_Tax (Taxcode, TaxDescription, TaxPercentage, IsDefault) VALUES (?, ?, ?, ?)",
                  {code, name, percentage, isDefault});
    }
    // One row in each of the item's four masters, code 1.
    void addItemMasters() {
        addType(1, "TABLET");
        addGeneric(1, "PARACETAMOL");
        addManufacturer(1, "CIPLA");
        addTax(1, "VAT", "12.5");
    }
    // The item names code 1 in all four masters and gets schedule level 1.
    void addItem(int code, const QString& name) {
        db().exec("INSERT INTO Phma_Item (Itemcode, Itemname, Typecode, Genericcode, Manufacturercode, Taxcode, "
                  "ScheduledLevel) VALUES (?, ?, 1, 1, 1, 1, 1)",
                  {code, name});
    }

    // Shows the row of a code through a click on its line of the search list.
    static void display(tt::FormDriver& form, const QString& code) {
        auto& list = form.find<QTreeWidget>("lvwSearch");
        for (int i = 0; i < list.topLevelItemCount(); ++i) {
            if (list.topLevelItem(i)->text(0) == code) {
                list.setCurrentItem(list.topLevelItem(i));
                // setCurrentItem() does not emit itemClicked, so the click is signalled by hand.
                emit list.itemClicked(list.topLevelItem(i), 0);
                return;
            }
        }
        // This marks the test as failed but does not stop it; the form stays as it was.
        ADD_FAILURE() << "code " << code.toStdString() << " is not listed";
    }
    // Answers the next one-column searches by picking the row of the code.
    void pickWith(const QString& code) {
        // The code is captured by value because the handler runs later, when a search opens.
        modals.setHandler([code](QDialog& window) {
            tt::FormDriver search(window);
            auto& list = search.find<QTreeWidget>("lstSearch");
            for (int i = 0; i < list.topLevelItemCount(); ++i)
                if (list.topLevelItem(i)->text(0) == code)
                    list.setCurrentItem(list.topLevelItem(i));
            search.focus("lstSearch");
            // Return takes the current row. If the code was not listed, that is whatever row the
            // search had selected.
            search.press(Qt::Key_Return);
            return window.result();
        });
    }
    // Picks the row of the code in a look-up field through its search button.
    void pick(tt::FormDriver& form, const QString& searchButton, const QString& code) {
        pickWith(code);
        form.click(searchButton);
        // Removes the handler, so that a later modal window is not answered as if it were a
        // search.
        modals.setHandler({});
    }
    static QString cell(tt::FormDriver& form, int row, int column) {
        // A cell that was never filled has no item; it reads as empty text, just like a blank one.
        QTableWidgetItem* item = form.find<QTableWidget>("flgView").item(row, column);
        return item ? item->text() : QString();
    }

    tt::ScriptedMessages messages;
    tt::ScriptedModals modals;
};

}  // namespace tervian::pharma::testing
