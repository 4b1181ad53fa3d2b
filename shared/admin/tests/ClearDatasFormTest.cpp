#include "shared/admin/frmClearDatas.h"

#include "runtime/LoginContext.h"
#include "shared/admin/DataClearing.h"
#include "platform/db/Transaction.h"
#include "testing/DatabaseFaults.h"
#include "testing/FormDriver.h"
#include "testing/OtherDesk.h"
#include "testing/ScriptedMessages.h"
#include "testing/TestDatabase.h"
#include "testing/TestMain.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QSqlQuery>

using namespace tervian;
namespace tt = tervian::testing;
using runtime::loginContext;
using Answer = ui::Messages::Answer;
using Icon = ui::Messages::Icon;

namespace {

class ClearDatasTest : public tt::DatabaseTest {
protected:
    void SetUp() override {
        tt::DatabaseTest::SetUp();
        if (IsSkipped())
            return;
        loginContext().UserCode = 1;
        loginContext().ModuleCode = runtime::Module::Administration;
        ui::Messages::setProgramTitle("Tervian Setup");
        // The schema's own first rows give way to the fixture's.
        for (const char* table : {"LAB_SAMPLE", "Acc_Ledger"})
            db().exec(QString("DELETE FROM %1").arg(table));
        addUser(1, "admin", "secret1", {9, 3});
        addUser(5, "clerk", "secret5", {9, 3});
        for (int code : {0, 1, 2}) {
            db().exec("INSERT INTO Gen_State (Statecode, Statename) VALUES (?, ?)", {code, QString("S%1").arg(code)});
            db().exec("INSERT INTO Gen_City (Citycode, Cityname, Statecode) VALUES (?, ?, ?)",
                      {code, QString("C%1").arg(code), code});
            db().exec("INSERT INTO Gen_Title (Titlecode, Titledesc) VALUES (?, ?)", {code, QString("T%1").arg(code)});
        }
        for (int code : {14, 15, 16, 17, 18})
            db().exec("INSERT INTO LAB_SAMPLE (SampleCode, SampleName) VALUES (?, ?)", {code, QString("X%1").arg(code)});
        for (int code : {10, 57, 58, 100})
            db().exec("INSERT INTO Acc_Ledger (Ledgercode, Ledgername) VALUES (?, ?)", {code, QString("L%1").arg(code)});
        // The patient's area and blood group are "none", the code-0 rows every run keeps.
        db().exec("INSERT INTO Gen_Area (Areacode, Areaname, Citycode) VALUES (0, '', 0)");
        db().exec("INSERT INTO Gen_BloodGroup (BloodGroupcode, BloodGroupDesc) VALUES (0, '')");
        db().exec("INSERT INTO Gen_Occupation (Occupationcode, Occupation) VALUES (0, '')");
        db().exec("INSERT INTO Gen_BloodGroup (BloodGroupcode, BloodGroupDesc) VALUES (1, 'O+')");
        db().exec("INSERT INTO Gen_Patient (Patientcode, Patientname, Areacode, BloodGroupCode) VALUES (7, 'Anu', 0, 1)");
        db().exec("INSERT INTO IP_Wardsetup (Wardcode, Wardname) VALUES (1, 'General')");
        for (int bed : {1, 2})
            db().exec("INSERT INTO IP_BedSetup (Bedcode, Bednumber, Wardcode, OccupiedStatus, Patientcode) "
                      "VALUES (?, ?, 1, 1, 7)",
                      {bed, QString("B%1").arg(bed)});
        db().exec("INSERT INTO IP_Admission (CompanyCode, Yearcode, Admission_No, Patientcode) VALUES (1, 1, 1, 7)");
        for (int header : {1, 2}) {
            db().exec("INSERT INTO IP_DischrgSmryhdr (CompanyCode, Yearcode, Headercode) VALUES (1, 1, ?)", {header});
            db().exec("INSERT INTO IP_DischrgSmrydtl (Companycode, Yearcode, Headercode, Sno) VALUES (1, 1, ?, 1)",
                      {header});
        }
        db().exec("INSERT INTO Ins_CmpCategory (Categorycode, CategoryDesc) VALUES (1, 'Gold')");
        db().exec("INSERT INTO Ins_Charges (Chargescode, Categorycode) VALUES (1, 1)");
        db().exec("INSERT INTO OP_Diagnosis (CompanyCode, Yearcode, Entryno) VALUES (1, 1, 1)");
        db().exec("INSERT INTO IP_Diagnosis (CompanyCode, Yearcode, Entryno) VALUES (1, 1, 1)");
        for (int user : {1, 5}) {
            db().exec("INSERT INTO FORMRIGHTS (UserCode, DataFormName, DataAccess) VALUES (?, 'frmState', 1)", {user});
            db().exec("INSERT INTO USERMENURIGHTS (UserCode, MenuCode) VALUES (?, 1)", {user});
        }
    }

    int count(const QString& table, const QString& condition = "1 = 1") {
        return db().scalar(QString("SELECT COUNT(*) FROM %1 WHERE %2").arg(table, condition)).toInt();
    }
    QStringList codes(const QString& sql) {
        QStringList found;
        QSqlQuery q = db().exec(sql);
        while (q.next())
            found << q.value(0).toString();
        return found;
    }
    // Every seeded table's row count, to show that a run changed nothing.
    QStringList snapshot() {
        QStringList counts;
        for (const char* table : {"Gen_State", "Gen_City", "Gen_Title", "LAB_SAMPLE", "Acc_Ledger", "Gen_Patient",
                                  "IP_BedSetup", "IP_Admission", "IP_DischrgSmrydtl", "Ins_CmpCategory", "Ins_Charges",
                                  "OP_Diagnosis", "IP_Diagnosis", "Adm_user", "Adm_userModule", "FORMRIGHTS"})
            counts << QString("%1=%2").arg(table).arg(count(table));
        counts << QString("occupied=%1").arg(count("IP_BedSetup", "OccupiedStatus = 1"));
        return counts;
    }
    void tick(tt::FormDriver& drive, std::initializer_list<const char*> boxes) {
        for (const char* box : boxes)
            drive.find<QCheckBox>(box).setChecked(true);
    }

    tt::ScriptedMessages messages;
};

}  // namespace

TEST_F(ClearDatasTest, EveryChoiceKeepsItsOwnRowsAndNewUnticksAllButTheAccounts) {
    admin::frmClearDatas form;
    tt::FormDriver drive(form);
    drive.click("chkMasterSelectAll");
    drive.click("chkTranscationSelectAll");
    EXPECT_TRUE(drive.find<QCheckBox>("chkGroupMaster").isChecked());
    EXPECT_TRUE(drive.find<QCheckBox>("chkPrescription").isChecked());
    drive.press(Qt::Key_F5);

    ASSERT_EQ(messages.texts(), QStringList({"Are You Sure To Delete This Record", "Deleted Successfully"}));
    EXPECT_EQ(messages.shown()[0].title, "Tervian Setup");
    EXPECT_EQ(messages.shown()[0].defaultAnswer, Answer::Yes);
    EXPECT_EQ(messages.shown()[1].title, "Clear Datas");
    EXPECT_FALSE(drive.find<QLabel>("lblDeletetableDisplay").isVisibleTo(&form));

    EXPECT_EQ(codes("SELECT Statecode FROM Gen_State"), QStringList{"0"});
    EXPECT_EQ(codes("SELECT Citycode FROM Gen_City"), QStringList{"0"});
    EXPECT_EQ(codes("SELECT Areacode FROM Gen_Area"), QStringList{"0"});
    EXPECT_EQ(codes("SELECT BloodGroupcode FROM Gen_BloodGroup"), QStringList{"0"});
    EXPECT_EQ(count("Gen_Title"), 0) << "titles keep no code-0 row";
    EXPECT_EQ(codes("SELECT SampleCode FROM LAB_SAMPLE ORDER BY SampleCode"), QStringList({"15", "16", "17"}));
    EXPECT_EQ(codes("SELECT Ledgercode FROM Acc_Ledger ORDER BY Ledgercode"), QStringList({"10", "57"}));
    EXPECT_EQ(codes("SELECT Headercode FROM IP_DischrgSmrydtl"), QStringList{"1"});
    EXPECT_EQ(codes("SELECT Headercode FROM IP_DischrgSmryhdr"), QStringList{"1"});
    EXPECT_EQ(count("IP_BedSetup") + count("IP_Wardsetup") + count("IP_Admission") + count("Gen_Patient"), 0);
    EXPECT_EQ(count("Ins_Charges") + count("Ins_CmpCategory"), 0) << "the charges go before their categories";
    EXPECT_EQ(codes("SELECT Usercode FROM Adm_user"), QStringList{"1"});
    EXPECT_EQ(count("Adm_userModule", "UserCode = 1"), 2);
    EXPECT_EQ(count("Adm_userModule"), 2);
    EXPECT_EQ(count("FORMRIGHTS"), 0);
    EXPECT_EQ(codes("SELECT UserCode FROM USERMENURIGHTS"), QStringList{"1"}) << "a freed user code inherits nothing";

    // New leaves the accounts' three boxes and the Select All boxes as they were.
    QStringList stillTicked;
    for (QCheckBox* box : form.findChildren<QCheckBox*>())
        if (box->isChecked())
            stillTicked << box->objectName();
    stillTicked.sort();
    EXPECT_EQ(stillTicked, QStringList({"chkAccountEntry", "chkGroupMaster", "chkLedgerMaster", "chkMasterSelectAll",
                                        "chkTranscationSelectAll"}));
}

TEST_F(ClearDatasTest, SharedPairsBedsAndUsersFollowTheirOwnChoice) {
    admin::frmClearDatas form;
    tt::FormDriver drive(form);
    const struct {
        const char* box;
        int changes;  // entries of the snapshot
        std::function<void()> check;
    } cases[] = {
        {"chkOPCasesheet", 1, [&] { EXPECT_EQ(count("OP_Diagnosis"), 0); }},
        {"chkFinalDiagnosis", 1, [&] { EXPECT_EQ(count("IP_Diagnosis"), 0); }},
        {"chkIPAdmission", 2,
         [&] {
             EXPECT_EQ(count("IP_Admission"), 0);
             EXPECT_EQ(count("IP_BedSetup", "OccupiedStatus = 0 AND Patientcode = 0"), 2) << "every bed is free";
         }},
        {"chkUserMaster", 3,
         [&] {
             EXPECT_EQ(codes("SELECT UserCode FROM FORMRIGHTS"), QStringList{"1"});
             EXPECT_EQ(count("Adm_userModule", "UserCode = 5"), 0);
         }},
        {"chkTittleMaster", 1, [&] { EXPECT_EQ(count("Gen_Title"), 0); }},
    };
    for (const auto& c : cases) {
        const QStringList before = snapshot();
        tick(drive, {c.box});
        drive.click("btnProcess");
        ASSERT_TRUE(messages.saw("Deleted Successfully")) << c.box;
        messages.clear();
        c.check();
        int changed = 0;
        const QStringList after = snapshot();
        for (int i = 0; i < before.size(); ++i)
            changed += before[i] != after[i];
        EXPECT_EQ(changed, c.changes) << c.box << ": " << after.join(' ').toStdString();
        EXPECT_FALSE(drive.find<QCheckBox>(c.box).isChecked()) << "New ran after " << c.box;
    }
}

TEST_F(ClearDatasTest, AFailingStepUndoesTheWholeRunAndIsNamed) {
    admin::frmClearDatas form;
    tt::FormDriver drive(form);
    db().exec("DELETE FROM Ins_Charges");
    db().exec("INSERT INTO Ins_Charges (Chargescode, Categorycode) VALUES (2, 1)");
    const QStringList before = snapshot();

    // A category that a service charge still refers to.
    tick(drive, {"chkTittleMaster", "chkNewRegistration", "chkCategoryMaster"});
    drive.click("btnProcess");
    ASSERT_EQ(messages.shown().size(), 2u);
    // Used to be told as "UnHandled Error Occured" and logged as a fault of the program.
    EXPECT_TRUE(messages.last().text.startsWith("The step \"Category Master\" failed and nothing was deleted"))
        << messages.last().text.toStdString();
    // The reference is told in the windows' words, not the engine's.
    EXPECT_FALSE(messages.last().text.contains("Put right what the database names")) << messages.last().text.toStdString();
    EXPECT_FALSE(messages.last().text.contains("FOREIGN KEY", Qt::CaseInsensitive)) << messages.last().text.toStdString();
    EXPECT_FALSE(messages.last().text.contains("violates", Qt::CaseInsensitive)) << messages.last().text.toStdString();
    EXPECT_EQ(snapshot(), before);
    EXPECT_TRUE(drive.find<QCheckBox>("chkTittleMaster").isChecked()) << "the boxes keep their state";
    EXPECT_EQ(drive.find<QLabel>("lblDeletetableDisplay").text(), "Category Master");
    EXPECT_EQ(count("ERRENTRY", "FormName = 'frmClearDatas'"), 0);

    // A write the database refuses in the middle of the run.
    drive.find<QCheckBox>("chkCategoryMaster").setChecked(false);
    tt::refuseWrites(db(), "DELETE", "Gen_Title");
    messages.clear();
    drive.click("btnProcess");
    EXPECT_TRUE(messages.last().text.startsWith("The step \"Tittle Master\" failed")) << messages.last().text.toStdString();
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(count("ERRENTRY", "FormName = 'frmClearDatas'"), 0);
    tt::allowWrites(db(), "DELETE", "Gen_Title");

    // With the service charges ticked too, they go first and the run goes through.
    tick(drive, {"chkCategoryMaster", "chkServiceHeads"});
    messages.clear();
    drive.click("btnProcess");
    EXPECT_EQ(messages.texts().last(), "Deleted Successfully");
    EXPECT_EQ(count("Ins_CmpCategory") + count("Ins_Charges") + count("Gen_Title") + count("Gen_Patient"), 0);
}

// A database that takes no writes, or a disk that takes no more, under the run: told in
// the fault's words (at a step, or before the first), whole or nothing.
TEST_F(ClearDatasTest, AClearingTheDatabaseCannotTakeIsToldInItsWords) {
    admin::frmClearDatas form;
    tt::FormDriver drive(form);
    const QStringList before = snapshot();
    tick(drive, {"chkTittleMaster", "chkNewRegistration"});
    const struct {
        tt::DatabaseFault::Kind kind;
        const char* words;
    } faults[] = {{tt::DatabaseFault::Kind::DiskFull, "The disk holding the database is full"},
                  {tt::DatabaseFault::Kind::ReadOnly, "The database takes no changes at present"}};
    int played = 0;
    for (const auto& fault : faults) {
        if (!tt::DatabaseFault::possible(db(), fault.kind))
            continue;
        SCOPED_TRACE(tt::DatabaseFault::name(fault.kind).toStdString());
        ++played;
        messages.clear();
        {
            tt::DatabaseFault held(db(), fault.kind);
            drive.click("btnProcess");
        }
        ASSERT_FALSE(messages.shown().empty());
        const QString told = messages.last().text;
        EXPECT_TRUE(told.contains(QLatin1String(fault.words))) << told.toStdString();
        for (const char* engine : {"readonly", "read-only transaction", "disk is full", "UnHandled",
                                   "Put right what the database names"})
            EXPECT_FALSE(told.contains(QLatin1String(engine), Qt::CaseInsensitive)) << told.toStdString();
        EXPECT_EQ(snapshot(), before);
        EXPECT_EQ(count("ERRENTRY"), 0);
    }
    ASSERT_GT(played, 0);

    // The fault lifted, the same run goes through.
    messages.clear();
    drive.click("btnProcess");
    EXPECT_EQ(messages.texts().last(), "Deleted Successfully");
}

TEST_F(ClearDatasTest, NoOrARefusedRightChangesNothing) {
    admin::frmClearDatas form;
    tt::FormDriver drive(form);
    drive.click("chkMasterSelectAll");
    const QStringList before = snapshot();
    messages.answer(Answer::No);
    drive.click("btnProcess");
    EXPECT_EQ(messages.texts(), QStringList({"Are You Sure To Delete This Record", "Deletion Ignored"}));
    EXPECT_EQ(messages.last().icon, Icon::Critical);
    EXPECT_TRUE(drive.find<QCheckBox>("chkTittleMaster").isChecked());

    loginContext().UserCode = 5;
    messages.clear();
    drive.click("btnProcess");
    EXPECT_EQ(messages.texts(), QStringList{"Access Deneid"});
    EXPECT_EQ(messages.last().title, "Clear Datas");
    EXPECT_EQ(snapshot(), before);
}

TEST_F(ClearDatasTest, EachProgramSeesItsOwnFramesAndTheAccounts) {
    const QStringList frames = {"Frame1", "Frame2", "Frame3", "Setup", "Frame4", "Frame5",
                                "Frame6", "Frame7", "Frame8", "Frame9", "Frame10", "Frame11"};
    const struct {
        int module;
        QStringList shown;
    } cases[] = {
        {runtime::Module::Administration, frames + QStringList{"chkMasterSelectAll", "chkTranscationSelectAll"}},
        {runtime::Module::OutPatient, frames + QStringList{"chkMasterSelectAll", "chkTranscationSelectAll"}},
        {runtime::Module::Pharmacy, {"Frame5", "Frame9", "Frame10", "Frame11"}},
        {runtime::Module::Laboratory, {"Frame4", "Frame8", "Frame10", "Frame11"}},
    };
    for (const auto& c : cases) {
        loginContext().ModuleCode = c.module;
        admin::frmClearDatas form;
        QStringList shown;
        for (QWidget* w : form.findChildren<QWidget*>())
            if ((qobject_cast<QGroupBox*>(w) || w->objectName().endsWith("SelectAll")) && !w->isHidden())
                shown << w->objectName();
        shown.sort();
        QStringList expected = c.shown;
        expected.sort();
        EXPECT_EQ(shown, expected) << "module " << c.module;
        EXPECT_EQ(form.findChildren<QCheckBox*>().size(), 66);
        const QSize size = form.sizeHint();
        EXPECT_LE(size.width(), 1366) << "module " << c.module;
        EXPECT_LE(size.height(), 700) << "module " << c.module;
    }
}

TEST_F(ClearDatasTest, EveryStepHasItsBoxAndEmptiesATableBeforeTheTablesItRefersTo) {
    admin::frmClearDatas form;
    QSet<QString> boxes;
    for (QCheckBox* box : form.findChildren<QCheckBox*>())
        if (!box->objectName().endsWith("SelectAll"))
            boxes.insert(box->objectName());
    EXPECT_EQ(boxes.size(), 64);
    // Where each table is emptied: the first statement that does it, and each step's own.
    QHash<QString, int> firstRemoval;
    QHash<QPair<int, QString>, int> inStep;
    int position = 0;
    int stepNumber = 0;
    for (const admin::ClearingStep& step : admin::clearingSteps()) {
        ++stepNumber;
        EXPECT_TRUE(boxes.remove(step.box)) << step.box.toStdString() << " has no box, or two steps";
        for (const admin::ClearingStatement& statement : step.statements)
            if (statement.kind != admin::ClearingStatement::Kind::FreeBeds) {
                const QString table = statement.table.toLower();
                inStep[{stepNumber, table}] = ++position;
                if (!firstRemoval.contains(table))
                    firstRemoval[table] = position;
            }
    }
    EXPECT_TRUE(boxes.isEmpty()) << boxes.values().join(' ').toStdString();

    // Every reference between two tables of the run, as the schema declares it.
    const QString references =
        db().engine() == db::Engine::Sqlite
            ? "SELECT m.name, f.\"table\" FROM sqlite_master m, pragma_foreign_key_list(m.name) f "
              "WHERE m.type = 'table'"
            : "SELECT c.conrelid::regclass::text, c.confrelid::regclass::text FROM pg_constraint c "
              "WHERE c.contype = 'f' AND c.connamespace = current_schema()::regnamespace";
    QSqlQuery q = db().exec(references);
    int checked = 0;
    while (q.next()) {
        const QString child = q.value(0).toString().toLower();
        const QString parent = q.value(1).toString().toLower();
        if (child == parent || !firstRemoval.contains(child) || !firstRemoval.contains(parent))
            continue;
        ++checked;
        EXPECT_LT(firstRemoval[child], firstRemoval[parent]) << child.toStdString() << " refers to " << parent.toStdString();
        for (int n = 1; n <= stepNumber; ++n) {
            const QPair<int, QString> childInStep(n, child);
            const QPair<int, QString> parentInStep(n, parent);
            if (inStep.contains(childInStep) && inStep.contains(parentInStep)) {
                EXPECT_LT(inStep[childInStep], inStep[parentInStep]) << child.toStdString() << " in step " << n;
            }
        }
    }
    EXPECT_GT(checked, 10);
}

// A run used to empty the vouchers before it reached the bills: a counter that held its
// bill's numbering then waited for the vouchers the run held, while the run waited for the
// bill, and the server ended one of the two. Now the run takes every table first, the
// bills before the vouchers, and waits for the counter's save.
TEST_F(ClearDatasTest, ARunTakesItsTablesFirstAndWaitsForACounterSavingABill) {
    TERVIAN_REQUIRE_CONCURRENT_SAVERS();
    tt::OtherDesk counter(
        database(), {"OP_Billing"},
        [](db::Database& c) {
            c.exec("INSERT INTO OP_Billing (CompanyCode, Yearcode, Billno, Vchno) VALUES (1, 1, 1, 0)");
        },
        300,
        [](db::Database& c) {
            // The bill's voucher, its save's last work.
            db::Transaction voucher(c);
            voucher.lockTable("Acc_Voucher");
            c.exec("INSERT INTO Acc_Voucher (CompanyCode, Yearcode, VchNo, Amount) VALUES (1, 1, 1, 100)");
            c.exec("UPDATE OP_Billing SET Vchno = 1 WHERE Billno = 1");
            voucher.commit();
        });
    admin::clearData(db(), {"chkOPBilling", "chkAccountEntry"});
    EXPECT_EQ(counter.finish(), "");
    EXPECT_EQ(count("OP_Billing"), 0);
    EXPECT_EQ(count("Acc_Voucher"), 0) << "no voucher is left without its bill";
}
