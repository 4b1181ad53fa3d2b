// The consultation records' saves called as a hostile caller would: from a valid call, one
// field the database already holds is changed; the save stores the database's fact or
// refuses in words, and every entry's lines stay with their header after every call.
#include "programs/op/billing/tests/BillingFixture.h"
#include "programs/op/consultation/ConsultationRecords.h"
#include "programs/op/consultation/PrescriptionRecords.h"
#include "shared/billing/tests/HostileCalls.h"
#include "testing/TestMain.h"

#include <functional>
#include <gtest/gtest.h>

using namespace tervian;
using namespace tervian::op;

namespace {

// Adds to the billing fixture the master rows that consultations and prescriptions refer to, valid
// documents to start from, and a check of the stored tables that holds whatever a call tried.
class ConsultationHostileCallerTest : public op::testing::BillingTest {
protected:
    void SetUp() override {
        BillingTest::SetUp();
        // A skip in the base SetUp ends just that function, not this one. Without the check the
        // inserts below would run in a test that is already skipped.
        if (IsSkipped())
            return;
        // The codes here are the ones the valid documents use: department 5, diagnosis 1, generic
        // 1 and item 1. Changing one means changing validEntry or validPrescription too.
        db().exec("INSERT INTO Gen_DrDept (DrDeptcode, DrDeptname) VALUES (5, 'GENERAL')");
        db().exec("INSERT INTO Gen_Diagnosis (Diagnosiscode, Diagnosisname, ICDcode) VALUES (1, 'FEVER', 'R50')");
        db().exec("INSERT INTO Phma_Generic (Genericcode, Genericname) VALUES (1, 'PARACETAMOL')");
        db().exec("INSERT INTO Phma_Item (Itemcode, Itemname, Genericcode) VALUES (1, 'PCM 500', 1)");
    }

    void run(const std::vector<billing::testing::HostileCall>& calls) {
        billing::testing::runHostileCalls(calls, [this] { expectDocumentsHold(); });
    }

    // Every line belongs to a header of its number and carries its header's day; lines
    // are numbered 1, 2, … without a gap.
    void expectDocumentsHold() {
        // Each query counts offending rows and must give 0. The SQL is printed on failure, so the
        // output names the broken rule.
        const auto none = [&](const char* sql) { EXPECT_EQ(db().scalar(sql).toInt(), 0) << sql; };
        // Consultation lines are matched by company and year as well as number, so a header with
        // the same number in another year does not count as theirs.
        none("SELECT COUNT(*) FROM OP_Diagnosisdtl l WHERE NOT EXISTS (SELECT 1 FROM OP_Diagnosis h WHERE "
             "h.Entryno = l.Entryno AND h.CompanyCode = l.Companycode AND h.Yearcode = l.Yearcode)");
        none("SELECT COUNT(*) FROM OP_Diagnosis h WHERE (SELECT COUNT(*) FROM OP_Diagnosisdtl l WHERE l.Entryno = "
             "h.Entryno AND l.Yearcode = h.Yearcode) <> COALESCE((SELECT MAX(l.Sno) FROM OP_Diagnosisdtl l WHERE "
             "l.Entryno = h.Entryno AND l.Yearcode = h.Yearcode), 0)");
        // Prescriptions are matched by number alone, without company or year.
        none("SELECT COUNT(*) FROM Phma_Prescriptiondtl l WHERE NOT EXISTS (SELECT 1 FROM Phma_Prescription h WHERE "
             "h.Entryno = l.Entryno)");
        none("SELECT COUNT(*) FROM Phma_Prescription h WHERE (SELECT COUNT(*) FROM Phma_Prescriptiondtl l WHERE "
             "l.Entryno = h.Entryno) <> COALESCE((SELECT MAX(l.Sno) FROM Phma_Prescriptiondtl l WHERE l.Entryno = "
             "h.Entryno), 0)");
        // Profiles have no header table: the name is repeated on every row of a number. Rows named
        // COLD and FEVER under one number would have the minimum COLD, so the FEVER row is
        // counted.
        none("SELECT COUNT(*) FROM Phma_PrescriptionProfile p WHERE p.Profilename <> (SELECT MIN(q.Profilename) FROM "
             "Phma_PrescriptionProfile q WHERE q.Entryno = p.Entryno)");
    }

    ConsultationEntry validEntry(bool casesheet) {
        ConsultationEntry e;
        e.entryDate = QDateTime(QDate::currentDate(), QTime(9, 5));
        e.patientCode = 11;
        e.doctorCode = 3;
        // A case sheet goes without a department, a plain consultation with department 5.
        e.drDeptCode = casesheet ? 0 : 5;
        e.isCasesheet = casesheet;
        e.bp = "120/80";
        e.lines.push_back({1, {}, {}});
        return e;
    }
    // Name, sex and age are the ones the test's registered lambda expects for patient 11, so the
    // two must be changed together.
    Prescription validPrescription() {
        Prescription p;
        p.patientCode = 11;
        p.patientName = "ASHA";
        p.sex = "Female";
        p.age = "34";
        p.doctorCode = 3;
        DrugLine drug;
        drug.genericCode = 1;
        drug.itemCode = 1;
        drug.dosage = "1-0-1";
        // Quantity and days must both stay inside their limits. Otherwise a case that varies one
        // of them could be refused because of the other.
        drug.qty = 6;
        drug.days = 3;
        p.lines = {drug};
        return p;
    }
    QVariant value(const QString& sql, const QVariantList& values) { return db().scalar(sql, values); }
};

TEST_F(ConsultationHostileCallerTest, EachSaveKeepsTheDatabasesFactsOrRefuses) {
    TERVIAN_REQUIRE_ENGINE();
    const QDate today = QDate::currentDate();
    // Shared by the cases: call stores the number of the saved document here and stored reads that
    // row, so call has to run first.
    qint32 number = 0;
    // Every case starts from a fresh valid entry, so what it stores or refuses comes down to its
    // own change.
    const auto consultation = [&](bool casesheet, const std::function<void(ConsultationEntry&)>& change) {
        ConsultationEntry e = validEntry(casesheet);
        change(e);
        number = Save_NewConsultation(e);
    };
    const auto entryRow = [&](const char* column) {
        // A column name cannot be bound as a parameter, so it is put into the text; the number is
        // bound.
        return value(QString("SELECT %1 FROM OP_Diagnosis WHERE Entryno = ? AND Yearcode = 1").arg(column), {number});
    };
    ConsultationEntry savedEntry = validEntry(false);
    const qint32 entryNo = Save_NewConsultation(savedEntry);
    // Read back from the table instead of taken from validEntry, so the later comparison is with
    // what the save really stored.
    const QDateTime entryDate = value("SELECT Entrydate FROM OP_Diagnosis WHERE Entryno = ?", {entryNo}).toDateTime();

    const auto prescription = [&](const std::function<void(Prescription&)>& change) {
        Prescription p = validPrescription();
        change(p);
        number = Save_NewPrescription(p);
    };
    const auto prescriptionRow = [&](const char* column, qint32 entry) {
        return value(QString("SELECT %1 FROM Phma_Prescription WHERE Entryno = ?").arg(column), {entry});
    };
    // What must be stored for patient 11, whatever name, sex and age the call sent.
    const auto registered = [&](qint32 entry) {
        EXPECT_EQ(prescriptionRow("Patientname", entry).toString(), "ASHA");
        EXPECT_EQ(prescriptionRow("Sex", entry).toString(), "Female");
        EXPECT_EQ(prescriptionRow("Age", entry).toString(), "34");
    };
    // Saved before the cases run, so that the update cases have an existing prescription to work
    // on.
    Prescription savedPrescription = validPrescription();
    const qint32 prescriptionNo = Save_NewPrescription(savedPrescription);

    run({
        {.entryPoint = "Save_NewConsultation", .field = "entryNo",
         .call = [&] { consultation(false, [](ConsultationEntry& e) { e.entryNo = 90; }); },
         .stored = [&] { EXPECT_LT(number, 90); EXPECT_EQ(entryRow("Patientcode").toInt(), 11); }},
        {.entryPoint = "Save_NewConsultation", .field = "entryNo of a case sheet",
         .call = [&] { consultation(true, [](ConsultationEntry& e) { e.entryNo = 90; }); },
         .stored = [&] { EXPECT_LT(number, 90); EXPECT_EQ(entryRow("IsCasesheet").toInt(), 1); }},
        {.entryPoint = "Update_Consultation", .field = "patientCode, doctorCode, drDeptCode and entryDate",
         .call = [&] {
             // Loaded first, so that everything except the fields changed below matches the stored
             // entry.
             std::optional<ConsultationEntry> e = Load_Consultation(entryNo, 1, false);
             ASSERT_TRUE(e);
             e->patientCode = 12;
             e->doctorCode = 4;
             e->drDeptCode = 6;
             e->entryDate = QDateTime(today.addDays(-3), QTime(1, 1));
             // An allowed change among the refused ones: the update is expected to succeed and
             // still keep patient, doctor, department and date.
             e->nextDays = 7;
             EXPECT_TRUE(Update_Consultation(*e));
         },
         .stored = [&] {
             // entryRow reads by number, which still holds the last new consultation, so it is
             // pointed at the updated one.
             number = entryNo;
             EXPECT_EQ(entryRow("Patientcode").toInt(), 11);
             EXPECT_EQ(entryRow("Doctorcode").toInt(), 3);
             EXPECT_EQ(entryRow("DrDeptcode").toInt(), 5);
             EXPECT_EQ(entryRow("Entrydate").toDateTime(), entryDate);
             // The lines carry the date as well. None may have taken the day three days back that
             // the call sent.
             EXPECT_EQ(value("SELECT COUNT(*) FROM OP_Diagnosisdtl WHERE Entryno = ? AND Entrydate <> ?",
                             {entryNo, entryDate.date()})
                           .toInt(),
                       0);
         }},
        {.entryPoint = "Save_NewPrescription", .field = "patientName, sex and age of a picked patient",
         .call = [&] {
             // The patient code stays 11, so the registered ASHA, Female, 34 must win over the
             // details sent here.
             prescription([](Prescription& p) {
                 p.patientName = "SOMEONE ELSE";
                 p.sex = "Male";
                 p.age = "90";
             });
         },
         .stored = [&] { registered(number); }},
        {.entryPoint = "Save_NewPrescription", .field = "entryNo and entryDate",
         .call = [&] {
             prescription([](Prescription& p) {
                 p.entryNo = 90;
                 p.entryDate = QDate(2020, 1, 1);
             });
         },
         .stored = [&] {
             // The 90 sent is ignored and the next number given, and the date of 2020 gives way to
             // today.
             EXPECT_LT(number, 90);
             EXPECT_EQ(prescriptionRow("Entrydate", number).toDate(), today);
         }},
        {.entryPoint = "Update_Prescription", .field = "patientCode, patientName, sex and age",
         .call = [&] {
             std::optional<Prescription> p = Load_Prescription(prescriptionNo);
             ASSERT_TRUE(p);
             p->patientCode = 12;
             p->patientName = "RAVI";
             p->sex = "Male";
             p->age = "40";
             EXPECT_TRUE(Update_Prescription(*p));
         },
         .stored = [&] {
             // The call sent patient 12 with matching new details; the prescription must stay with
             // patient 11 and the details stored for it.
             EXPECT_EQ(prescriptionRow("Patientcode", prescriptionNo).toInt(), 11);
             registered(prescriptionNo);
         }},
        {.entryPoint = "Save_NewProfile", .field = "entryNo",
         .call = [&] {
             // The first profile saved in this test, hence the expected number 1. The rename case
             // further down needs this FEVER to collide with, so the order of the cases matters.
             PrescriptionProfile profile{90, "FEVER", validPrescription().lines};
             number = Save_NewProfile(profile);
         },
         .stored = [&] {
             EXPECT_EQ(number, 1);
             EXPECT_EQ(value("SELECT COUNT(*) FROM Phma_PrescriptionProfile WHERE Entryno = 90", {}).toInt(), 0);
         }},
        {.entryPoint = "Update_Profile", .field = "entryNo of a profile that is not there",
         .call = [&] { EXPECT_FALSE(Update_Profile({90, "COLD", validPrescription().lines})); },
         .stored = [&] {
             // An update of an unknown number returns false and must not create the profile
             // either.
             EXPECT_EQ(value("SELECT COUNT(*) FROM Phma_PrescriptionProfile WHERE Entryno = 90", {}).toInt(), 0);
         }},
        {.entryPoint = "Update_Profile", .field = "profileName another profile carries",
         .call = [&] {
             PrescriptionProfile cough{0, "COUGH", validPrescription().lines};
             number = Save_NewProfile(cough);
             // Differs from the stored FEVER in case and outer blanks, and must still count as the
             // same name. The result is not checked here; the table decides.
             Update_Profile({number, " fever ", validPrescription().lines});
         },
         .stored = [&] {
             // The count is of rows, not profiles. It is 1 because validPrescription has a single
             // drug line and so FEVER takes one row.
             EXPECT_EQ(value("SELECT COUNT(*) FROM Phma_PrescriptionProfile WHERE UPPER(TRIM(Profilename)) = 'FEVER'",
                             {})
                           .toInt(),
                       1);
         }},
    });

    // A name typed without a pick stays as typed.
    Prescription typed = validPrescription();
    // Code 0 means no patient was picked, so there are no registered details to put in place of
    // the typed name.
    typed.patientCode = 0;
    typed.patientName = "WALK IN";
    const qint32 typedNo = Save_NewPrescription(typed);
    EXPECT_EQ(prescriptionRow("Patientname", typedNo).toString(), "WALK IN");
}

// The days to the next visit and each drug line's quantity and days, tried outside what
// the windows' box and grid cells show: refused at them with nothing stored.
TEST_F(ConsultationHostileCallerTest, EveryCountOutsideItsWindowIsRefusedAndStoresNothing) {
    TERVIAN_REQUIRE_ENGINE();
    using billing::testing::AmountField;
    using billing::testing::AmountTable;
    using db::Money;
    // Turns an amount into a whole count by dropping the fraction: 2.50 is 250 paise and gives 2.
    const auto whole = [](Money v) { return qint32(v.paise() / 100); };
    ConsultationEntry keptEntry = validEntry(false);
    const qint32 entryNo = Save_NewConsultation(keptEntry);
    Prescription keptPrescription = validPrescription();
    const qint32 prescriptionNo = Save_NewPrescription(keptPrescription);
    // The number returned is not kept. The Update_Profile table copies this object and expects the
    // update to succeed, so it relies on the save writing the new number into it.
    PrescriptionProfile keptProfile{0, "COLD", validPrescription().lines};
    Save_NewProfile(keptProfile);
    // Gives each new profile a name of its own, so that a refusal comes from the count and not
    // from a name already taken.
    int profiles = 0;
    using SetLine = std::function<void(DrugLine&, Money)>;
    // Builds the quantity and days cases for one kind of document. The caller's function makes the
    // document, applies the setter to its first line and saves it.
    const auto drugFields = [&](const std::function<void(const SetLine&, Money)>& call) {
        // The outer lambdas copy call and whole, because they are kept in the returned vector and
        // run after this function has ended. Days are capped at 32768, which becomes -32768 in a
        // qint16 and so stays out of range; uncapped, 65537 would wrap to 1 and pass as valid.
        return std::vector<AmountField>{
            {"a line's qty", DrugQuantities,
             [=](Money v) { call([&](DrugLine& l, Money x) { l.qty = whole(x); }, v); }, "sprDetails", false},
            {"a line's days", DrugDays,
             [=](Money v) { call([&](DrugLine& l, Money x) { l.days = qint16(std::min<qint64>(x.paise() / 100, 32768)); }, v); },
             "sprDetails", false},
        };
    };
    const std::vector<AmountTable> tables{
        {.amountsOf = "Save_NewConsultation",
         .fields = {{"nextDays", NextDays,
                     [&](Money v) {
                         ConsultationEntry e = validEntry(false);
                         e.nextDays = v.toDouble();
                         Save_NewConsultation(e);
                     },
                     "txtAfterDays"}}},
        {.amountsOf = "Update_Consultation",
         .fields = {{"nextDays", NextDays,
                     [&](Money v) {
                         ConsultationEntry e = validEntry(false);
                         // Points a freshly built valid entry at the stored consultation, so the
                         // days are the one value under test.
                         e.entryNo = entryNo;
                         e.nextDays = v.toDouble();
                         // A refusal has to come as an exception: a plain false would fail this
                         // expectation.
                         EXPECT_TRUE(Update_Consultation(e));
                     },
                     "txtAfterDays"}}},
        {.amountsOf = "Save_NewPrescription", .fields = drugFields([&](const SetLine& set, Money v) {
             Prescription p = validPrescription();
             set(p.lines[0], v);
             Save_NewPrescription(p);
         })},
        {.amountsOf = "Update_Prescription", .fields = drugFields([&](const SetLine& set, Money v) {
             Prescription p = validPrescription();
             p.entryNo = prescriptionNo;
             set(p.lines[0], v);
             EXPECT_TRUE(Update_Prescription(p));
         })},
        {.amountsOf = "Save_NewProfile", .fields = drugFields([&](const SetLine& set, Money v) {
             PrescriptionProfile p{0, QStringLiteral("PROFILE %1").arg(++profiles), validPrescription().lines};
             set(p.lines[0], v);
             Save_NewProfile(p);
         })},
        {.amountsOf = "Update_Profile", .fields = drugFields([&](const SetLine& set, Money v) {
             // A copy, so the value tried in one case does not carry over into the next.
             PrescriptionProfile p = keptProfile;
             set(p.lines[0], v);
             EXPECT_TRUE(Update_Profile(p));
         })},
    };
    // The contents of all five tables that these saves write to. Comparing them around a refused
    // call shows up a header or a line left behind.
    const auto stored = [&] {
        return billing::testing::rowsOf(db(), {"OP_Diagnosis", "OP_Diagnosisdtl", "Phma_Prescription",
                                               "Phma_Prescriptiondtl", "Phma_PrescriptionProfile"});
    };
    for (const AmountTable& table : tables)
        billing::testing::runAmountTable(table, stored);
    // Values inside the limits do get stored, so the numbering and header rules are checked once
    // more over everything that was saved.
    expectDocumentsHold();
}

}  // namespace
