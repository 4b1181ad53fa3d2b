// The recipes of the in-patients' clinical notes and discharge summary, and the
// out-patients' consultation windows walked later.
//
// What these programs' windows store of masters, and whether the walk takes them:
//   frmIPDiagnosis, frmIPCasesheet (ClinicalRecords::saveNewEntry, updateEntry): the
//     stay's patient and doctor, the diagnoses of the grid — walked here.
//   frmOPDiagnosis (Save_NewConsultation, Update_Consultation): the visit's patient,
//     doctor and doctor's department, the diagnoses — walked here.
//   frmOPCasesheet (the same): patient, doctor, diagnoses — walked here.
//   frmIPDischargeSmry (DischargeRecords::saveNewSummary): the stay's patient and the
//     template picked in the combo box cboHeader — walked here.
//   frmIPDischargeSmrySetup: a template itself, of no other master — not walked.
//   FrmIPDicharge: closes a stay, stores no master's code — not walked.
//   frmMedicalCertificate: the stay's patient only, read again under the stay's lock by
//     StayRecords::patientOfStay — not walked (the patient cannot go while a stay
//     names him: IP_Admission holds him).
//   frmAppointment: books a slot the doctor's hours made; the doctor is the slot's —
//     not walked.
//   frmPrescriptionProfile: generics and drugs, held by the engine's keys and told in
//     words by the records layer's mapping — not walked.
//   frmIPBillStatus, the report windows, the administration program's menu windows,
//     the gateway and the first start: read or hand over, store no master's code.
//   The masters of the master kit, the combo boxes among them, are walked generically
//     (RemovedMasterWalkTest.cpp).
#include "programs/tests/WalkRecipes.h"

#include "kit/forms/EntryGrid.h"
#include "programs/ip/IpShell.h"
#include "programs/ip/clinical/DiagnosisForm.h"
#include "programs/ip/discharge/frmIPDischargeSmry.h"
#include "programs/op/OpShell.h"
#include "programs/op/consultation/frmOPCasesheet.h"
#include "programs/op/consultation/frmOPDiagnosis.h"
#include "runtime/LoginContext.h"
#include "shared/clinical/DiagnosisGrid.h"
#include "testing/SearchWizard.h"

#include <QApplication>
#include <QComboBox>

namespace tt = tervian::testing;

namespace tervian::testing::walk {

namespace {

QDate workingDate() { return QDate::fromString(runtime::loginContext().ShiftDate, "dd/MM/yyyy"); }

// Diagnosis 1 of the diagnoses master, for a grid's first line.
void seedDiagnosis(db::Database& db) {
    db.exec("INSERT INTO Gen_Diagnosis (Diagnosiscode, Diagnosisname, ICDcode) VALUES (1, 'TYPHOID', 'A01')");
}

// The stay of seedStay, with diagnosis 1 to pick.
void seedStayToDiagnose(db::Database& db) {
    seedStay(db);
    seedDiagnosis(db);
}

// Patient 11 visiting doctor 3 of department 5 on the working date, with diagnosis 1.
void seedVisit(db::Database& db) {
    db.exec("INSERT INTO Gen_Doctor (Doctorcode, Doctorname) VALUES (3, 'DR. MEENA')");
    db.exec("INSERT INTO Gen_DrDept (DrDeptcode, DrDeptname) VALUES (5, 'GENERAL')");
    db.exec("INSERT INTO Gen_Patient (Patientcode, Patientname, Age, Gender, Activeflag, Areacode, "
            "Occupationcode, Father_SpouseOccupation, BloodGroupCode) VALUES "
            "(11, 'ASHA', '34', 'Female', 1, NULL, NULL, NULL, NULL)");
    db.exec("INSERT INTO Gtr_Registration (Companycode, Yearcode, Billno, Patientcode, Regndate, Doctorcode, "
            "DrDeptcode) VALUES (1, 1, 1, 11, ?, 3, 5)",
            {workingDate()});
    seedDiagnosis(db);
}

// The patient's code typed and left with Enter, diagnosis 1 on the grid's first line.
void diagnose(tt::FormDriver& driver, const char* patient) {
    driver.type("txtcode", patient);
    driver.press(Qt::Key_Return);
    QApplication::processEvents();
    auto& grid = driver.find<ui::EntryGrid>("sprDetails");
    grid.setText(0, clinical::DiagColumn::Code, QStringLiteral("1"));
    grid.setText(0, clinical::DiagColumn::Name, QStringLiteral("TYPHOID"));
}

template <typename Form>
Form* formOf(tt::FormDriver& driver) {
    return qobject_cast<Form*>(driver.find<QWidget>("txtcode").window());
}

// The in-patient's clinical note `window`, of the stay of seedStay.
Recipe clinicalNote(const char* window) {
    return {window, ip::registerIpForms, seedStayToDiagnose,
            [](tt::FormDriver& driver, tt::ScriptedModals&) { diagnose(driver, "21"); }, 0, "IP_Diagnosis",
            {{"Gen_Diagnosis", "Diagnosiscode", 1, "Diagnosisname"},
             {"Gen_Doctor", "Doctorcode", 4, "Doctorname"},
             {"Gen_Patient", "Patientcode", 21, "Patientname"}},
            [](tt::FormDriver& driver, tt::ScriptedModals&) {
                if (auto* form = formOf<ip::DiagnosisForm>(driver))
                    form->fnDisplayDetails(1, runtime::loginContext().YearCode);
            }};
}

}  // namespace

std::vector<Recipe> clinicalRecipes() {
    return {
        // A final diagnosis and a case sheet of one diagnosis for the admitted stay.
        clinicalNote("frmIPDiagnosis"),
        clinicalNote("frmIPCasesheet"),
        // A diagnosis of one line for a visit of the working date.
        {"frmOPDiagnosis", op::registerOpForms, seedVisit,
         [](tt::FormDriver& driver, tt::ScriptedModals&) { diagnose(driver, "11"); }, Qt::Key_F10, "OP_Diagnosis",
         {{"Gen_Diagnosis", "Diagnosiscode", 1, "Diagnosisname"},
          {"Gen_Doctor", "Doctorcode", 3, "Doctorname"},
          {"Gen_DrDept", "DrDeptcode", 5, "DrDeptname"},
          {"Gen_Patient", "Patientcode", 11, "Patientname"}},
         [](tt::FormDriver& driver, tt::ScriptedModals&) {
             if (auto* form = formOf<op::frmOPDiagnosis>(driver))
                 form->fnDisplayDetails(1, runtime::loginContext().YearCode);
         }},
        // A case sheet of one diagnosis for a visit of the working date.
        {"frmOPCasesheet", op::registerOpForms, seedVisit,
         [](tt::FormDriver& driver, tt::ScriptedModals&) {
             diagnose(driver, "11");
             driver.type("txtBP", "120/80");
         },
         Qt::Key_F10, "OP_Diagnosis",
         {{"Gen_Diagnosis", "Diagnosiscode", 1, "Diagnosisname"},
          {"Gen_Doctor", "Doctorcode", 3, "Doctorname"},
          {"Gen_Patient", "Patientcode", 11, "Patientname"}},
         [](tt::FormDriver& driver, tt::ScriptedModals&) {
             if (auto* form = formOf<op::frmOPCasesheet>(driver))
                 form->fnDisplayDetails(1, runtime::loginContext().YearCode);
         }},
        // The discharge summary of the admitted stay on a template of no lines, the one
        // its combo box offers.
        {"frmIPDischargeSmry", ip::registerIpForms,
         [](db::Database& db) {
             seedStay(db);
             db.exec("INSERT INTO IP_DischrgSmryhdr (CompanyCode, Yearcode, Headercode, HeaderType, Activeflag) "
                     "VALUES (1, 1, 1, 'GENERAL', 1)");
         },
         [](tt::FormDriver& driver, tt::ScriptedModals&) {
             driver.type("txtcode", "21");
             driver.press(Qt::Key_Tab);
             QApplication::processEvents();
             driver.find<QComboBox>("cboHeader").setCurrentIndex(0);
         },
         0, "IP_DShdr",
         {{"IP_DischrgSmryhdr", "Headercode", 1, "HeaderType"}, {"Gen_Patient", "Patientcode", 21, "Patientname"}},
         [](tt::FormDriver& driver, tt::ScriptedModals&) {
             if (auto* form = formOf<ip::frmIPDischargeSmry>(driver))
                 form->fnDisplay(1, runtime::loginContext().YearCode);
         }},
    };
}

}  // namespace tervian::testing::walk
