/*
 * Checks the rules, the numbering and the saves of the laboratory's doctors against a real
 * database. The fixture seeds one area with its city and state and sets the operator and year the
 * saves work under. One test puts a table of entries to checkLabDoctor; the others go through
 * save, load, update and delete and then read the tables by SQL, so a wrong row cannot hide behind
 * the load. Expected codes start at 1, so a test must find no doctors left by the one before it.
 */
#include "programs/lab/doctor/LabDoctorRecords.h"

#include "platform/db/SaveOutcome.h"

#include "runtime/LoginContext.h"
#include "runtime/MasterRows.h"
#include "testing/TestDatabase.h"
#include "testing/TestMain.h"

#include <gtest/gtest.h>

using namespace tervian;
using namespace tervian::lab;
using tervian::runtime::loginContext;

namespace {

class LabDoctorRecordsTest : public tervian::testing::DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        // A skip in the base SetUp returns from that function alone, so without this check the
        // inserts below would still run.
        if (IsSkipped())
            return;
        // The reset comes before the operator is set, so CreatedByText is "3" when a test starts;
        // the saving test looks for that text in Createdby.
        resetLabContext();
        labContext().CreatedByText = "3";
        loginContext().CompanyCode = 1;
        loginContext().YearCode = 24;
        db().exec("INSERT INTO Gen_State (Statecode, Statename) VALUES (1, 'Kerala')");
        db().exec("INSERT INTO Gen_City (Citycode, Cityname, Telephonecode, Statecode) VALUES (1, 'Kochi', '0484', 1)");
        // Area 4 leads to city 1 and that to state 1, the chain a loaded doctor's Areaname,
        // Cityname, Telephonecode and Statename come from.
        db().exec("INSERT INTO Gen_Area (Areacode, Areaname, Pincode, Citycode) VALUES (4, 'Edappally', '682024', 1)");
    }
    void TearDown() override {
        resetLabContext();
        DatabaseTest::TearDown();
    }
    // Gives a doctor in memory with no code and no area; the charges mix amounts and percentages
    // as text, and a load has to return them in that same form.
    LabDoctor doctor(const QString& name) {
        LabDoctor d;
        d.Doctorname = name;
        d.Charges = {"RS.100", "RS.50", "10%", "5%"};
        return d;
    }
    // Reads the first column of the first row as a number, so it serves for a single code as well
    // as for COUNT(*).
    int count(const char* sql) { return db().scalar(sql).toInt(); }
};

}  // namespace

TEST_F(LabDoctorRecordsTest, TheRulesOfTheEntries) {
    // RAVI is stored before the table runs: the duplicate-name case needs a name to collide with,
    // and the own-name case needs a doctor to exclude from that search.
    LabDoctor saved = doctor("RAVI");
    saveNewLabDoctor(saved);
    struct Case {
        const char* what;
        // One of the cases captures the saved doctor, which a plain function pointer could not
        // hold.
        std::function<void(LabDoctor&)> change;
        bool changing;
        // An empty message together with an empty field means the entries are accepted.
        const char* message;
        const char* field;
    };
    // The refusals quote the offending character: "98x" gives "Invalid phone no: x". The name "
    // ravi " still meets RAVI, so neither the outer blanks nor the case make a name new.
    const Case cases[] = {
        {"a sound new doctor", [](LabDoctor&) {}, false, "", ""},
        {"a blank name", [](LabDoctor& d) { d.Doctorname = "  "; }, false, "Doctor name should not be blank", "txtName"},
        {"a name with a symbol", [](LabDoctor& d) { d.Doctorname = "A & B"; }, false,
         "Doctor name should not contain invalid characters: &", "txtName"},
        {"a name with the allowed marks", [](LabDoctor& d) { d.Doctorname = "K. Nair-Menon, MD"; }, false, "", ""},
        {"an accented name", [](LabDoctor& d) { d.Doctorname = "JOSÉ"; }, false, "", ""},
        {"a department with a slash", [](LabDoctor& d) { d.Department = "ENT/Surgery"; }, false,
         "Department should not contain invalid characters: /", "txtDepartment"},
        {"a phone with letters", [](LabDoctor& d) { d.Phoneno = "98x"; }, false, "Invalid phone no: x", "txtPhoneno"},
        {"a phone with its separators", [](LabDoctor& d) { d.Phoneno = "12-34/5,6 7"; }, false, "", ""},
        {"a mobile with a plus", [](LabDoctor& d) { d.Mobileno = "+9198"; }, false, "Invalid mobile no: +", "txtMobileno"},
        {"an e-mail with its marks", [](LabDoctor& d) { d.Email = "a_b@x.in"; }, false, "", ""},
        {"an e-mail with a hash", [](LabDoctor& d) { d.Email = "a#b@x.in"; }, false,
         "Email should not contain invalid characters: #", "txtEmail"},
        {"another doctor's name in other case", [](LabDoctor& d) { d.Doctorname = " ravi "; }, false,
         "Doctor name already exists", "txtName"},
        {"a doctor saved under its own name", [&](LabDoctor& d) { d = saved; }, true, "", ""},
        {"a change of a doctor that is gone", [](LabDoctor& d) { d.Doctorcode = 99; }, true, "Invalid doctor code",
         "txtcode"},
    };
    for (const Case& c : cases) {
        // A fresh SITA for each case keeps one case's change out of the next.
        LabDoctor d = doctor("SITA");
        c.change(d);
        const DoctorCheck check = checkLabDoctor(d, c.changing);
        EXPECT_EQ(check.message, c.message) << c.what;
        EXPECT_EQ(check.field, c.field) << c.what;
    }
}

TEST_F(LabDoctorRecordsTest, SavingNumbersFromTheSeriesAndKeepsOneDefault) {
    LabDoctor first = doctor("RAVI");
    first.IsDefault = true;
    first.Areacode = 4;
    saveNewLabDoctor(first);
    LabDoctor second = doctor("SITA");
    second.IsDefault = true;
    saveNewLabDoctor(second);
    // The save writes the number it took back into the doctor passed in.
    EXPECT_EQ(first.Doctorcode, 1);
    EXPECT_EQ(second.Doctorcode, 2);
    // Currentvalue holds the last number given out, not the next one: after codes 1 and 2 it
    // stands at 2.
    EXPECT_EQ(db().scalar("SELECT Currentvalue FROM Lab_Serialkey WHERE Yearcode = 24 AND Formid = 10").toInt(), 2);
    EXPECT_EQ(count("SELECT COUNT(*) FROM lab_Doctor WHERE IsDefault = 1"), 1);
    // Saving SITA as default took the mark from RAVI, so the latest default wins.
    EXPECT_EQ(count("SELECT Doctorcode FROM lab_Doctor WHERE IsDefault = 1"), 2);
    // Remarks was never filled in by the test, yet it must reach the table as text and not as
    // NULL.
    EXPECT_EQ(count("SELECT COUNT(*) FROM lab_Doctor WHERE Remarks IS NULL OR Createdby <> '3'"), 0);

    const auto loaded = loadLabDoctor(1);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->Areaname, "Edappally");
    EXPECT_EQ(loaded->Cityname, "Kochi");
    EXPECT_EQ(loaded->Telephonecode, "0484");
    EXPECT_EQ(loaded->Statename, "Kerala");
    EXPECT_EQ(loaded->Charges, (ICCharges{"RS.100", "RS.50", "10%", "5%"}));
    const auto withoutArea = loadLabDoctor(2);
    ASSERT_TRUE(withoutArea) << "a doctor without an area row still loads";
    EXPECT_TRUE(withoutArea->Areaname.isEmpty());
    // A code that has no row gives an empty result rather than an error.
    EXPECT_FALSE(loadLabDoctor(3));

    // Unticking the default doctor leaves none; the change keeps the creator.
    LabDoctor change = *withoutArea;
    change.IsDefault = false;
    change.Charges.Normal = "RS.150";
    updateLabDoctor(change);
    // The mark does not fall back to doctor 1, who held it before.
    EXPECT_EQ(count("SELECT COUNT(*) FROM lab_Doctor WHERE IsDefault = 1"), 0);
    EXPECT_EQ(loadLabDoctor(2)->Charges.Normal, "RS.150");
    deleteLabDoctor(2);
    EXPECT_FALSE(loadLabDoctor(2));
}

TEST_F(LabDoctorRecordsTest, ASaveFailingAfterItsInsertLeavesNoRowAndNoCounterChange) {
    // With the series at 6 the failing save works on number 7, which makes a lost or kept step
    // visible in the counter.
    db().exec("INSERT INTO Lab_Serialkey (Yearcode, Formid, Currentvalue) VALUES (24, 10, 6)");
    LabDoctor d = doctor("RAVI");
    // The second argument runs after the insert, so the throw comes when both the row and the
    // counter have something to undo.
    EXPECT_THROW(saveNewLabDoctor(d, [] { throw std::runtime_error("the save fails after its insert"); }),
                 std::runtime_error);
    EXPECT_EQ(count("SELECT COUNT(*) FROM lab_Doctor"), 0);
    EXPECT_EQ(db().scalar("SELECT Currentvalue FROM Lab_Serialkey WHERE Yearcode = 24 AND Formid = 10").toInt(), 6);
    // The caller's doctor must not keep the number either, or it would look like one already
    // saved.
    EXPECT_EQ(d.Doctorcode, 0);
    saveNewLabDoctor(d);
    EXPECT_EQ(d.Doctorcode, 7) << "the next save takes the same number again";
}

// The save checks the entries itself, whoever calls it: a broken rule refuses it with the
// window's words and field, and nothing is kept (no row, no number taken).
TEST_F(LabDoctorRecordsTest, TheSaveChecksTheRulesItselfAndARefusalKeepsNothing) {
    LabDoctor ravi = doctor("RAVI");
    saveNewLabDoctor(ravi);
    // Turns a save into text, the refusal's words and its field or "saved"; an exception of
    // another type passes through and fails the test.
    const auto refusal = [](const std::function<void()>& save) -> QString {
        try {
            save();
        } catch (const db::SaveRefused& refused) {
            return refused.text() + " @" + refused.field();
        }
        return "saved";
    };
    LabDoctor twin = doctor(" ravi ");
    EXPECT_EQ(refusal([&] { saveNewLabDoctor(twin); }), "Doctor name already exists @txtName");
    LabDoctor blank = doctor(" ");
    EXPECT_EQ(refusal([&] { saveNewLabDoctor(blank); }), "Doctor name should not be blank @txtName");
    EXPECT_EQ(count("SELECT COUNT(*) FROM lab_Doctor"), 1);
    // RAVI took number 1; the two refused saves must not have moved the counter.
    EXPECT_EQ(db().scalar("SELECT Currentvalue FROM Lab_Serialkey WHERE Yearcode = 24 AND Formid = 10").toInt(), 1);

    LabDoctor sita = doctor("SITA");
    saveNewLabDoctor(sita);
    sita.Doctorname = "RAVI";
    EXPECT_EQ(refusal([&] { updateLabDoctor(sita); }), "Doctor name already exists @txtName");
    LabDoctor gone = doctor("GOPI");
    gone.Doctorcode = 99;
    EXPECT_EQ(refusal([&] { updateLabDoctor(gone); }), "Invalid doctor code @txtcode");
    // The struct in memory says RAVI by now, so the stored name has to be read back.
    EXPECT_EQ(loadLabDoctor(2)->Doctorname, "SITA");
    EXPECT_EQ(count("SELECT COUNT(*) FROM lab_Doctor"), 2);
}

// The area picked is held by the save: a new doctor, or a changed one moved to an area,
// whose area was removed meanwhile is refused naming it at its box; a doctor whose area
// went earlier keeps it and can still be corrected.
TEST_F(LabDoctorRecordsTest, AnAreaRemovedMeanwhileIsToldByNameAndAnAreaGoneEarlierIsKept) {
    const auto refusal = [](const std::function<void()>& save) -> QString {
        try {
            save();
        } catch (const db::SaveRefused& refused) {
            return refused.text() + " @" + refused.field();
        }
        return "saved";
    };
    const QString removed = runtime::removedMasterText("Gen_Area", "Palarivattom") + " @txtArea";
    // No area 5 was ever inserted, which to the save is the same as one removed; the name it
    // reports can then come from nowhere but the caller's Areaname.
    LabDoctor ravi = doctor("RAVI");
    ravi.Areacode = 5;
    ravi.Areaname = "Palarivattom";
    EXPECT_EQ(refusal([&] { saveNewLabDoctor(ravi); }), removed);
    EXPECT_EQ(count("SELECT COUNT(*) FROM lab_Doctor"), 0);

    // Areaname still says Palarivattom here: the save goes by the code.
    ravi.Areacode = 4;
    ASSERT_EQ(refusal([&] { saveNewLabDoctor(ravi); }), "saved");
    db().exec("DELETE FROM Gen_Area WHERE Areacode = 4");
    ravi.Areaname.clear();
    ravi.Mobileno = "9847012345";
    // Area 4 has no row any more, but the code equals the one stored, so the change is not held up
    // by it.
    EXPECT_EQ(refusal([&] { updateLabDoctor(ravi); }), "saved") << "the area stored stays as it was";
    ravi.Areacode = 5;
    ravi.Areaname = "Palarivattom";
    EXPECT_EQ(refusal([&] { updateLabDoctor(ravi); }), removed);
    // There is a single doctor, so no WHERE is needed; the refused move must leave 4 and not 5.
    EXPECT_EQ(count("SELECT Areacode FROM lab_Doctor"), 4);
    EXPECT_EQ(loadLabDoctor(ravi.Doctorcode)->Mobileno, "9847012345");
}
