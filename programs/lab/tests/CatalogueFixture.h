/*
 * Gives the catalogue tests a signed-in database, windows opened by their registered names, and
 * scripted answers for messages and dialogs. A test usually adds its rows with the add helpers,
 * opens a window, drives it through a FormDriver and checks the tables with value, count and
 * counter. The laboratory context and the login context are shared by the whole process, so SetUp
 * fills them again for each test and must run before a window opens.
 */
#pragma once

#include "programs/lab/catalogue/LabMaster.h"
#include "programs/lab/vocabulary/VocabularyMasters.h"
#include "platform/ui/FormRegistry.h"
#include "shared/lab/LabRoutines.h"
#include "runtime/LoginContext.h"
#include "testing/FormDriver.h"
#include "testing/ScriptedMessages.h"
#include "testing/TestDatabase.h"

#include <QTableWidget>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <memory>

namespace tervian::lab::testing {

namespace tt = tervian::testing;

// A fresh database signed in as user 1 of year 24, the catalogue's windows registered.
class CatalogueTest : public tt::DatabaseTest {
protected:
    void SetUp() override {
        tt::DatabaseTest::SetUp();
        // A skip in the base set-up returns from that function alone, so it is checked here before
        // anything more is prepared.
        if (IsSkipped())
            return;
        resetLabContext();
        labContext().CreatedByText = "3";
        runtime::LoginContext& ctx = runtime::loginContext();
        ctx.CompanyCode = 1;
        ctx.YearCode = 24;
        ctx.UserCode = 1;
        ctx.MsgTitle = "Laboratory";
        registerCatalogueForms();
        registerVocabularyForms();  // the test master opens the method master
    }
    void TearDown() override {
        resetLabContext();
        tt::DatabaseTest::TearDown();
    }

    // Returns null when the registered window is no MasterForm, after deleting it so that it does
    // not leak; callers can assert on the result. Otherwise the caller owns the window.
    std::unique_ptr<masters::MasterForm> open(const QString& window) {
        QWidget* form = ui::FormRegistry::create(window);
        auto* master = qobject_cast<masters::MasterForm*>(form);
        if (!master)
            delete form;
        return std::unique_ptr<masters::MasterForm>(master);
    }
    QVariant value(const QString& sql, const QVariantList& values = {}) { return db().scalar(sql, values); }
    int count(const QString& sql, const QVariantList& values = {}) { return value(sql, values).toInt(); }
    // The last number the series of a form has given out in year 24, the year SetUp signs in to; 0
    // while the series has no row.
    int counter(int formId) {
        return count("SELECT COALESCE(MAX(Currentvalue), 0) FROM Lab_Serialkey WHERE Yearcode = 24 AND Formid = ?",
                     {formId});
    }

    // Writes the row directly with the code given, past the window's checks and its number series.
    // The other add helpers do the same.
    void addDept(int code, const QString& name, int type = 1) {
        db().exec("INSERT INTO LAB_depart (DeptCode, DeptName, DeptType) VALUES (?, ?, ?)", {code, name, type});
    }
    void addSample(int code, const QString& name) {
        db().exec("INSERT INTO LAB_SAMPLE (SampleCode, SampleName, Remarks) VALUES (?, ?, '')", {code, name});
    }
    void addTest(int code, const QString& name, int dept = 1, int sample = 1) {
        db().exec("INSERT INTO LAB_TestMaster (TestCode, TestName, Rate1, DeptNo, SampleNo, InputType) "
                  "VALUES (?, ?, 100, ?, ?, 'Only Numbers')",
                  {code, name, dept, sample});
    }

    // Shows the row of a code through a click on its line of the search list.
    static void display(tt::FormDriver& form, const QString& code) {
        // Setting the current item does not emit itemClicked, so the signal is sent by hand after
        // it. A code that is not listed fails the test but does not stop it.
        auto& list = form.find<QTreeWidget>("flgSearch");
        for (int i = 0; i < list.topLevelItemCount(); ++i) {
            if (list.topLevelItem(i)->text(0) == code) {
                list.setCurrentItem(list.topLevelItem(i));
                emit list.itemClicked(list.topLevelItem(i), 0);
                return;
            }
        }
        ADD_FAILURE() << "code " << code.toStdString() << " is not listed";
    }
    static QStringList listed(tt::FormDriver& form, int column = 0) {
        auto& list = form.find<QTreeWidget>("flgSearch");
        QStringList out;
        for (int i = 0; i < list.topLevelItemCount(); ++i)
            out << list.topLevelItem(i)->text(column);
        return out;
    }
    // Answers the one-column search by picking the row of the code.
    void pickWith(const QString& code) {
        // The handler runs later, when the search dialog opens, so it holds its own copy of the
        // code. The row is made current before Return is pressed, since Return picks the current
        // row.
        modals.setHandler([code](QDialog& window) {
            tt::FormDriver search(window);
            auto& list = search.find<QTreeWidget>("lstSearch");
            for (int i = 0; i < list.topLevelItemCount(); ++i)
                if (list.topLevelItem(i)->text(0) == code)
                    list.setCurrentItem(list.topLevelItem(i));
            search.focus("lstSearch");
            search.press(Qt::Key_Return);
            return window.result();
        });
    }
    // A cell without an item reads as empty text, so a test compares it like a blank one.
    static QString cell(tt::FormDriver& form, const QString& grid, int row, int column) {
        QTableWidgetItem* item = form.find<QTableWidget>(grid).item(row, column);
        return item ? item->text() : QString();
    }

    tt::ScriptedMessages messages;
    tt::ScriptedModals modals;
};

}  // namespace tervian::lab::testing
