// The master records: the checks a save and a delete make inside their own transaction,
// whoever calls them, and that a refusal stores nothing.
#include "shared/masters/ChargeSeriesRecords.h"
#include "shared/masters/DoctorRecords.h"
#include "shared/masters/MasterRecords.h"
#include "shared/masters/tests/MasterFixture.h"
#include "testing/TestMain.h"

#include <gtest/gtest.h>

using namespace tervian;
using namespace tervian::masters;
using namespace tervian::masters::testing;

namespace {

// Holds builders for the two arguments the save calls need, a table description and an entry. They
// return by value, so a test can alter its own copy without touching the next case.
class MasterRecordsTest : public MasterTest {
protected:
    // Names only the table and its columns. The rule switches and the reference list stay at their
    // defaults, and a test that needs one sets it on its copy.
    static MasterTable cities() {
        MasterTable table;
        table.table = QStringLiteral("Gen_City");
        table.codeColumn = QStringLiteral("Citycode");
        table.nameColumn = QStringLiteral("Cityname");
        table.defaultColumn = QStringLiteral("Isdefault");
        return table;
    }

    // Builds the entry for a new row; adding is left at its default, which change() turns off. The
    // values list carries the columns that the table description does not name.
    static MasterEntry city(const QString& name, bool isDefault = false) {
        MasterEntry entry;
        entry.name = name;
        entry.isDefault = isDefault ? 1 : 0;
        entry.values = {{QStringLiteral("Statecode"), 1}, {QStringLiteral("Telephonecode"), QStringLiteral("0491")}};
        entry.user = 1;
        entry.today = QDate::currentDate();
        return entry;
    }

    // Sets code and codeShown alike, as for a form that still shows the row it loaded. A case that
    // needs them to differ overwrites codeShown afterwards.
    static MasterEntry change(qint32 code, const QString& name) {
        MasterEntry entry = city(name);
        entry.adding = false;
        entry.code = code;
        entry.codeShown = code;
        return entry;
    }

    // Leaves out the code-0 row, so the count stays comparable with an earlier one even after that
    // row has been deleted.
    int cityRows() { return count("SELECT COUNT(*) FROM Gen_City WHERE Citycode <> 0"); }
};

}  // namespace

TEST_F(MasterRecordsTest, ASaveIsRefusedWholeByEachOfItsRules) {
    TERVIAN_REQUIRE_ENGINE();
    addStateAndCity(true);
    const int before = cityRows();
    struct Case {
        const char* what;
        MasterTable table;
        MasterEntry entry;
        MasterOwnRows ownRows;
        db::SaveOutcome::Kind kind;
        MasterRefusal why;
    };
    MasterTable needsCode = cities();
    needsCode.changeNeedsCode = true;
    MasterEntry goneCode = change(1, "OTTAPALAM");
    // Code 1 is a real city and 77 is not, so this refusal can come only from the code shown, and
    // only with changeNeedsCode on.
    goneCode.codeShown = 77;
    const Case cases[] = {
        {"a name another row holds, in other letters", cities(), city("palakkad"), {}, db::SaveOutcome::Kind::Refused,
         MasterRefusal::NameTaken},
        {"a change to another row's name", cities(), change(0, "PALAKKAD"), {}, db::SaveOutcome::Kind::Refused,
         MasterRefusal::NameTaken},
        {"a change whose code is gone", needsCode, goneCode, {}, db::SaveOutcome::Kind::Refused,
         MasterRefusal::CodeMissing},
        {"own rows that refuse", cities(), city("SHORNUR"), [](qint32) { return false; },
         db::SaveOutcome::Kind::Refused, MasterRefusal::OwnRows},
        {"a change of a row removed meanwhile", cities(), change(55, "CHITTUR"), {}, db::SaveOutcome::Kind::NotFound,
         MasterRefusal::None},
    };
    // The cases share one database and none may store anything, so each starts from the same rows.
    // The last one differs in kind: a missing row 55 gives NotFound with no refusal reason.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const db::SaveOutcome outcome = saveMasterRow(c.table, c.entry, {}, c.ownRows);
        EXPECT_EQ(outcome.kind(), c.kind);
        EXPECT_EQ(outcome.reason<MasterRefusal>(), c.why);
        EXPECT_EQ(cityRows(), before) << "nothing stored";
        // The row count alone would miss a wrongly stored rename: changing city 1 to OTTAPALAM
        // adds no row. This checks that city 1 still has its name.
        EXPECT_EQ(count("SELECT COUNT(*) FROM Gen_City WHERE Cityname = 'PALAKKAD' AND Citycode = 1"), 1);
    }

    // A new row needs the code-0 row: without it nothing is stored.
    db().exec("DELETE FROM Gen_Area WHERE Areacode = 0");
    db().exec("DELETE FROM Gen_City WHERE Citycode = 0");
    // SHORNUR is a free name here, so the refusal cannot come from the name rule.
    const db::SaveOutcome missing = saveMasterRow(cities(), city("SHORNUR"), {}, {});
    EXPECT_EQ(missing.reason<MasterRefusal>(), MasterRefusal::CodeMissing);
    EXPECT_EQ(cityRows(), before);
}

TEST_F(MasterRecordsTest, ASaveTakesTheNextCodeKeepsOneDefaultAndWritesItsOwnRowsInside) {
    TERVIAN_REQUIRE_ENGINE();
    addStateAndCity(true);
    // Gives the save a default to take over: city 1 holds the flag until the new city is stored
    // with its own.
    db().exec("UPDATE Gen_City SET Isdefault = 1 WHERE Citycode = 1");
    // Starts at a code no row has, so a callback that was not run would show up in the check
    // below.
    qint32 ownCode = -1;
    const db::SaveOutcome saved = saveMasterRow(cities(), city("SHORNUR", true), {}, [&](qint32 code) {
        ownCode = code;
        return true;
    });
    ASSERT_TRUE(saved.isSaved());
    EXPECT_EQ(saved.number(), 2);
    // The callback gets the code the new row is stored under: city 1 exists, so both it and
    // number() give 2.
    EXPECT_EQ(ownCode, 2);
    EXPECT_EQ(count("SELECT Isdefault FROM Gen_City WHERE Citycode = 1"), 0) << "one default";
    EXPECT_EQ(count("SELECT Isdefault FROM Gen_City WHERE Citycode = 2"), 1);
    EXPECT_EQ(count("SELECT Createdby FROM Gen_City WHERE Citycode = 2"), 1);

    // A change keeps its own name and its code; the numbering the master keeps itself is used.
    EXPECT_TRUE(saveMasterRow(cities(), change(2, "Shornur"), {}, {}).isSaved());
    // The row held SHORNUR before. The name rule ignores case, so it has to pass over the row
    // being changed, or this respelling would be refused as taken.
    EXPECT_EQ(db().scalar("SELECT Cityname FROM Gen_City WHERE Citycode = 2").toString(), "Shornur");
    // The third argument supplies the code. The highest code is 2, so 40 can come only from that
    // function.
    const db::SaveOutcome own = saveMasterRow(cities(), city("CHITTUR"), [] { return 40; }, {});
    EXPECT_EQ(own.number(), 40);
}

TEST_F(MasterRecordsTest, ADeleteIsRefusedWhileRowsNameTheCodeAndTakesItsOwnRowsWithIt) {
    TERVIAN_REQUIRE_ENGINE();
    addStateAndCity(true);
    MasterTable states;
    states.table = QStringLiteral("Gen_State");
    states.codeColumn = QStringLiteral("Statecode");
    states.nameColumn = QStringLiteral("Statename");
    // The second reference names a table that does not exist. It must count as no reference: the
    // later delete of state 2 goes through with this same list.
    states.references = {{QStringLiteral("Gen_City"), QStringLiteral("Statecode")},
                         {QStringLiteral("No_Such_Table"), QStringLiteral("Statecode")}};
    EXPECT_TRUE(masterReferenced(states, 1));

    // The master's own look first, then the database's.
    db::SaveOutcome outcome = deleteMasterRow(states, 1, {}, {}, {});
    EXPECT_EQ(outcome.reason<MasterRefusal>(), MasterRefusal::Referenced);
    MasterTable unlooked = states;
    // With no references listed, the look finds nothing and the delete reaches the database, whose
    // own refusal comes back as ReferencedRow instead of Referenced.
    unlooked.references.clear();
    outcome = deleteMasterRow(unlooked, 1, {}, {}, {});
    EXPECT_EQ(outcome.reason<MasterRefusal>(), MasterRefusal::ReferencedRow);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Gen_State WHERE Statecode = 1"), 1);

    // The master's own look replaces the table's; own rows that refuse keep the row.
    db().exec("INSERT INTO Gen_State (Statecode, Statename) VALUES (2, 'GOA')");
    // No city names state 2, so the list would let it go; the refusal comes from the callback
    // alone.
    outcome = deleteMasterRow(states, 2, {}, [](qint32 code) { return code == 2; }, {});
    EXPECT_EQ(outcome.reason<MasterRefusal>(), MasterRefusal::Referenced);
    // Here the look reports no use, so the delete gets as far as the own rows, and their false
    // must leave the state in place.
    outcome = deleteMasterRow(states, 2, {}, [](qint32) { return false; }, [](qint32) { return false; });
    EXPECT_EQ(outcome.reason<MasterRefusal>(), MasterRefusal::OwnRows);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Gen_State WHERE Statecode = 2"), 1);
    bool ownRan = false;
    // The assignment is also the return value, so the callback records its run and agrees to the
    // delete at once.
    outcome = deleteMasterRow(states, 2, {}, {}, [&](qint32) { return ownRan = true; });
    EXPECT_TRUE(outcome.isSaved());
    EXPECT_TRUE(ownRan);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Gen_State WHERE Statecode = 2"), 0);

    // A row already gone: not found where the master needs its row, else a delete.
    states.references.clear();
    EXPECT_TRUE(deleteMasterRow(states, 9, {}, {}, {}).isSaved());
    // The same call on the missing state 9 now gives another result, so this switch alone decides
    // whether a missing row counts as deleted.
    states.deleteNeedsRow = true;
    EXPECT_EQ(deleteMasterRow(states, 9, {}, {}, {}).kind(), db::SaveOutcome::Kind::NotFound);
}

TEST_F(MasterRecordsTest, DoctorRowsAndTheChargesSeries) {
    TERVIAN_REQUIRE_ENGINE();
    // The record functions below run inside this transaction, which the test opens itself.
    db::Transaction unit(db());
    // The second line has department 0 and no fees; it gives no active row, so the count below is
    // 1.
    saveDoctorDepartments(5, {{1, db::Money::fromString("100"), db::Money::fromString("50"), {}}, {0, {}, {}, {}}});
    saveVisitingPeriods(5, {{1, "09:00:00", "12:00:00"}, {3, "10:00:00", "11:00:00"}});
    EXPECT_EQ(count("SELECT COUNT(*) FROM Gen_Doctor_Dept WHERE Doctorcode = 5 AND Activeflag = 1"), 1);
    // Sno counts the periods and is not the day: days 1 and 3 are numbered 1 and 2.
    EXPECT_EQ(count("SELECT MAX(Sno) FROM Gen_DrVisitingdays WHERE Doctorcode = 5"), 2);
    // An empty list does not delete the department row but sets its Activeflag to 0;
    // deleteDoctorRows() is what removes it.
    saveDoctorDepartments(5, {});
    EXPECT_EQ(count("SELECT COUNT(*) FROM Gen_Doctor_Dept WHERE Doctorcode = 5 AND Activeflag = 0"), 1)
        << "kept with its last fees";
    deleteDoctorRows(5);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Gen_Doctor_Dept WHERE Doctorcode = 5"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Gen_DrVisitingdays WHERE Doctorcode = 5"), 0);

    // The order of the two calls matters: 3 is free and is given as asked, then the lower 2 is
    // answered with 4.
    EXPECT_EQ(takeChargesCode(3), 3);
    EXPECT_EQ(takeChargesCode(2), 4) << "past the last code ever given";
    unit.commit();
}
