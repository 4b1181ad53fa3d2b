#include "programs/op/reports/OpReports.h"

#include <gtest/gtest.h>

using namespace tervian;
using namespace tervian::op;
using namespace tervian::reports;

namespace {

// "name=value" of every parameter; an empty value shows as "name=<empty>".
QStringList values(const CatalogueEntry& e) {
    QStringList out;
    for (const auto& p : e.parameters)
        out << p.formulaName + "=" + (p.value.isValid() ? "[" + p.value.toString() + "]" : QString("<empty>"));
    return out;
}

ReportChoice choice(qint32 code, qint16 shift = 4) {
    ReportChoice c;
    c.shift = shift;
    c.from = QDate(2026, 3, 1);
    c.to = QDate(2026, 3, 31);
    c.chosenCode = code;
    return c;
}

}  // namespace

TEST(ReportShift, TheListTextsMapAndOtherTextsKeepTheLastCode) {
    const struct {
        const char* text;
        qint16 current, code;
    } cases[] = {{"All", 0, 4}, {"General Shift", 4, 0}, {"First Shift", 0, 1}, {"Third Shift", 0, 3},
                 {"all", 2, 2}, {"Night", 3, 3}, {"", 0, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(fnShiftCode(c.text, c.current), c.code) << c.text;
}

TEST(ReportCatalogue, EachTypeGetsItsQueryAndTheValuesByExactName) {
    const QStringList standard = {"{?@Companycode}=[1]", "{?@Shift}=[4]", "{?@Fromdate}=[2026-03-01]",
                                  "{?@Todate}=[2026-03-31]"};
    const struct {
        qint16 type;
        qint32 code;
        const char* procedure;
        QStringList expected;
    } cases[] = {
        {1, 0, "SP_RptOP_RegistrationCollection", standard},
        {4, 0, "SP_RptOP_PatientReg_Areawise", standard + QStringList{"{?@Areacode}=<empty>"}},
        {4, 3, "SP_RptOP_PatientReg_Areawise", standard + QStringList{"{?@Areacode}=[3]"}},
        {7, 3, "SP_RptOP_PatientReg_Areawise", standard + QStringList{"{?@Areacode}=[3]"}},
        {5, 12, "SP_RptOP_PatientReg_Doctorwise", standard + QStringList{"{?@Doctorcode}=[12]"}},
        {19, 0, "SP_Rpt_OPDiagwise",
         {"{?@companycode}=[1]", "{?@Fromdate}=[2026-03-01]", "{?@Todate}=[2026-03-31]", "{?@Diagcode}=<empty>",
          "{?@Shift}=[4]"}},
        {21, 12, "SP_RptOP_Appointment_Datewise",
         {"{?@Fromdate}=[2026-03-01]", "{?@Todate}=[2026-03-31]", "{?@DoctorCode}=[ 12]"}},
        {21, 0, "SP_RptOP_Appointment_Datewise",
         {"{?@Fromdate}=[2026-03-01]", "{?@Todate}=[2026-03-31]", "{?@DoctorCode}=<empty>"}},
        {50, 12, "SP_RptOP_Patient_NextConsulatingDates",
         {"{?@Companycode}=[1]", "{?@Fromdate}=[2026-03-01]", "{?@Todate}=[2026-03-31]", "{?@Doctorcode}=[ 12]",
          "{?@Shift}=[4]"}},
    };
    for (const auto& c : cases) {
        const auto entry = catalogueEntry(c.type, choice(c.code));
        ASSERT_TRUE(entry.has_value()) << c.type;
        EXPECT_EQ(entry->procedure, c.procedure) << c.type;
        EXPECT_EQ(values(*entry), c.expected) << c.type;
    }
    EXPECT_FALSE(catalogueEntry(21, choice(0))->readsShift);
    EXPECT_EQ(catalogueEntry(4, choice(0))->parameters.back().shortName, "@Areacode");
    EXPECT_EQ(values(*catalogueEntry(2, choice(0, 0)))[1], "{?@Shift}=[0]") << "shift 0 is a number, not empty";
    for (const qint16 inPatientOnly : {10, 11, 13, 14, 20, 22, 52, 53, 0})
        EXPECT_FALSE(catalogueEntry(inPatientOnly, choice(0)).has_value()) << inPatientOnly;
}
