#pragma once

#include "programs/insurance/masters/InsuranceMasters.h"
#include "runtime/LoginContext.h"
#include "runtime/Rights.h"
#include "shared/masters/tests/MasterFixture.h"

#include <QComboBox>

namespace tervian::ins::testing {

using masters::testing::MasterTest;
using tervian::testing::FormDriver;
using tervian::testing::ScriptedMessages;
using tervian::testing::ScriptedModals;
using Answer = ui::Messages::Answer;
using Icon = ui::Messages::Icon;

// The masters of the insurance program on a fresh database, signed in as user 1 (every
// right); clerk 2 holds only the rights a test grants.
class InsuranceTest : public MasterTest {
protected:
    void SetUp() override {
        MasterTest::SetUp();
        if (IsSkipped())
            return;
        registerInsuranceMasters();
        runtime::LoginContext& ctx = runtime::loginContext();
        ctx.ShiftCode = 1;
        ctx.YearCode = 1;
        ctx.ShiftDate = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
    }

    void addCategory(int code, const QString& name, int isDefault = 0) {
        db().exec("INSERT INTO Ins_CmpCategory (Categorycode, CategoryDesc, IsDefault) VALUES (?, ?, ?)",
                  {code, name, isDefault});
    }

    // Clerk 2 signed in, with access and the rights listed ("DataSave", "DataPreview" ...).
    void signInClerk(const QString& window, const QStringList& rights = {}) {
        addUser(2, "clerk", "secret", {runtime::Module::Insurance});
        runtime::loginContext().UserCode = 2;
        db().exec("INSERT INTO FORMRIGHTS (UserCode, DataFormName, DataAccess) VALUES (2, ?, 1)", {window});
        for (const QString& right : rights)
            db().exec(QStringLiteral("UPDATE FORMRIGHTS SET %1 = 1 WHERE UserCode = 2").arg(right));
    }

    static void choose(FormDriver& form, const QString& combo, const QString& text) {
        auto& box = form.find<QComboBox>(combo);
        box.setCurrentIndex(box.findText(text));
    }

    // The search list's lines as "code:name" (and ":category" where it shows one).
    static QStringList lines(FormDriver& form) {
        auto& list = form.find<QTreeWidget>("lvwSearch");
        QStringList shown;
        for (int i = 0; i < list.topLevelItemCount(); ++i) {
            QStringList cells;
            for (int column = 0; column < list.columnCount(); ++column)
                cells << list.topLevelItem(i)->text(column);
            shown << cells.join(':');
        }
        return shown;
    }

    // Shows the row of a code through a click on its line of the search list.
    static void pick(FormDriver& form, const QString& code, const QString& listName = "lvwSearch") {
        auto& list = form.find<QTreeWidget>(listName);
        for (int i = 0; i < list.topLevelItemCount(); ++i) {
            if (list.topLevelItem(i)->text(0) == code) {
                list.setCurrentItem(list.topLevelItem(i));
                emit list.itemClicked(list.topLevelItem(i), 0);
                return;
            }
        }
        ADD_FAILURE() << "code " << code.toStdString() << " is not listed";
    }

    // Clicks the line of the search list at the position.
    static void clickLine(FormDriver& form, int index, const QString& listName = "lvwSearch") {
        auto& list = form.find<QTreeWidget>(listName);
        QTreeWidgetItem* item = list.topLevelItem(index);
        ASSERT_NE(item, nullptr);
        list.setCurrentItem(item);
        emit list.itemClicked(item, 0);
    }
};

}  // namespace tervian::ins::testing
