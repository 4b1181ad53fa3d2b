#pragma once

#include "testing/OtherDesk.h"

#include "platform/db/Transaction.h"
#include "platform/report/Layout.h"
#include "platform/report/ReportViewer.h"
#include "platform/ui/FormRegistry.h"
#include "runtime/LoginContext.h"
#include "runtime/StartUp.h"
#include "shared/masters/ClinicalMasters.h"
#include "shared/masters/MasterForm.h"
#include "testing/FormDriver.h"
#include "testing/ScriptedMessages.h"
#include "testing/TestDatabase.h"

#include <QCheckBox>
#include <QDate>
#include <QLineEdit>
#include <QTableWidget>
#include <QTreeWidget>
#include <functional>
#include <memory>
#include <string>

namespace tervian::masters::testing {

using tervian::testing::FormDriver;
using tervian::testing::ScriptedMessages;
using tervian::testing::ScriptedModals;

// What the shared tests need to know of one master.
struct MasterCase {
    QString window;
    QString table, code, name;
    QString codeBox, nameBox, viewBox, pageBox;
    bool zeroRow = true;
    QString defaultColumn;  // empty: no Default box
    QString blank, invalid, exists, saved, updated, question, ignored;
    QString reportTitle;
    // Inserts a row straight into the table (a city under state 1, an area in city 1).
    QString insertSql;
    // Fills the fields a new row needs besides its name.
    std::function<void(FormDriver&, ScriptedModals&)> fillOwn;
    // The page buttons follow the page both ways (else Next from page 1 leaves Prev off).
    bool pagingBothWays = false;
};

inline void PrintTo(const MasterCase& c, std::ostream* os) { *os << c.window.toStdString(); }

const QList<MasterCase>& masterCases();

// What the report viewer showed of a preview.
struct PreviewSeen {
    int pages = 0;
    int rowsRead = -1;
};

// Answers the report viewer of a preview, noting its pages and the rows it read.
inline ScriptedModals::Handler readPreview(PreviewSeen& seen) {
    return [&seen](QDialog& dialog) {
        auto& viewer = static_cast<report::frmReportViewer&>(dialog).viewer();
        seen.pages = viewer.pagesKnown();
        EXPECT_FALSE(viewer.pageImage().isNull());
        auto layout = viewer.reportSource()->layout();
        layout->pageCount();
        seen.rowsRead = layout->rowsRead();
        return 0;
    };
}

// Another desk adding a row at the same time: its own connection takes the numbering
// lock of the table, adds a row under the next code and keeps the lock a while, so the
// form's save waits for it. The constructor returns once the lock is held.
class OtherDesk : public tervian::testing::OtherDesk {
public:
    OtherDesk(const tervian::testing::FreshDatabase& database, const QString& table, const QString& codeColumn,
              const QString& insertSql)
        : tervian::testing::OtherDesk(database, {table}, [=](db::Database& connection) {
              const int code =
                  connection.scalar(QStringLiteral("SELECT COALESCE(MAX(%1), 0) + 1 FROM %2").arg(codeColumn, table))
                      .toInt();
              connection.exec(insertSql, {code});
          }) {}
};

// A fresh database with the start-up rows, state 1 and its city 1, signed in as user 1.
class MasterTest : public tervian::testing::DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        if (IsSkipped())
            return;
        runtime::LoginContext& ctx = runtime::loginContext();
        ctx.UserCode = 1;
        ctx.MsgTitle = QStringLiteral("Tervian");
        ctx.DbName = QStringLiteral("Hospital");
        runtime::Create_DefaultMasters();
        db().exec("INSERT INTO Gen_Company (Companycode, Companyname) VALUES (1, 'CITY HOSPITAL')");
        registerPatientMasters();
        registerClinicalMasters();
    }

    // State 1, and city 1 in it: what a city and an area need to be saved under.
    void addStateAndCity(bool withCity) {
        db().exec("INSERT INTO Gen_State (Statecode, Statename) VALUES (1, 'KERALA')");
        if (withCity)
            db().exec("INSERT INTO Gen_City (Citycode, Cityname, Telephonecode, Statecode, Isdefault) "
                      "VALUES (1, 'PALAKKAD', '0491', 1, 0)");
    }

    std::unique_ptr<MasterForm> open(const QString& window) {
        QWidget* form = ui::FormRegistry::create(window);
        auto* master = qobject_cast<MasterForm*>(form);
        if (!master)
            delete form;
        return std::unique_ptr<MasterForm>(master);
    }

    int count(const QString& sql, const QVariantList& values = {}) { return db().scalar(sql, values).toInt(); }
    int rows(const QString& table) { return count(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)); }
    int errors() { return rows(QStringLiteral("ERRENTRY")); }
    int actions(const QString& window, int action) {
        return count("SELECT COUNT(*) FROM USERACTIONS WHERE FormName = ? AND UserAction = ?", {window, action});
    }

    // The codes the search list shows, in its order.
    static QStringList listed(FormDriver& form) {
        auto& list = form.find<QTreeWidget>("lvwSearch");
        QStringList codes;
        for (int i = 0; i < list.topLevelItemCount(); ++i)
            codes << list.topLevelItem(i)->text(0);
        return codes;
    }

    // Shows the row of a code through a click on its line of the search list.
    static void display(FormDriver& form, const QString& code) { form.pickListed("lvwSearch", code); }

    // New, the own fields, then the name typed last so it keeps its letter case.
    static void enterNew(const MasterCase& c, FormDriver& form, ScriptedModals& modals, const QString& name) {
        form.click("btnNew");
        if (c.fillOwn)
            c.fillOwn(form, modals);
        form.type(c.nameBox, name);
    }

    static QString cell(FormDriver& form, int row, int column) {
        QTableWidgetItem* item = form.find<QTableWidget>("flgView").item(row, column);
        return item ? item->text() : QString();
    }
};

}  // namespace tervian::masters::testing
