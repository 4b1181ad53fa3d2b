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
//   frmMedicalCertificate (ClinicalRecords::saveNewCertificate): the stay's patient —
//     walked here.
//   frmAppointment: books or frees a slot the doctor's hours made, storing a name and a
//     number typed; the doctor is the slot's — not walked (frmGenerateApp is).
//   frmPrescriptionProfile (Save_NewProfile): generics and drugs, held by the engine's
//     keys and told in words by the records layer's mapping — walked here.
//   frmIPBillStatus, the report windows, the administration program's own windows (its
//     menu, login and settings windows hand over to the kit's and administration
//     windows), the gateway and the first start: read or hand over, store no master's
//     code — not walked.
//   The masters of the master kit are walked generically by their look-ups
//     (RemovedMasterWalkTest.cpp); those that pick a master in a combo box (a city's
//     state, a doctor's blood group, an insurance company's category) here. The
//     doctor's departments, picked in a grid, are not: the generic walk owns every
//     finding of the doctor master.
#include "programs/tests/WalkRecipes.h"

#include "kit/forms/EntryGrid.h"
#include "programs/ip/IpShell.h"
#include "programs/ip/clinical/DiagnosisForm.h"
#include "programs/ip/clinical/frmMedicalCertificate.h"
#include "programs/ip/discharge/DischargeRecords.h"
#include "programs/ip/discharge/frmIPDischargeSmry.h"
#include "programs/ip/discharge/frmIPDischargeSmrySetup.h"
#include "programs/op/OpShell.h"
#include "programs/op/consultation/frmOPCasesheet.h"
#include "programs/op/consultation/frmOPDiagnosis.h"
#include "programs/op/consultation/frmPrescriptionProfile.h"
#include "runtime/LoginContext.h"
#include "runtime/StartUp.h"
#include "shared/clinical/DiagnosisGrid.h"
#include "testing/SearchWizard.h"

#include <QApplication>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QTextEdit>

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

// A master of the kit shown again by its name searched and clicked in its list.
void reopenMaster(tt::FormDriver& driver, const QString& name, const char* list = "lvwSearch") {
    driver.type("txtSearch", name);
    driver.pickListed(list, name, 1);
}

// The combo box's item of the text picked.
void choose(tt::FormDriver& driver, const char* combo, const QString& text) {
    auto& box = driver.find<QComboBox>(combo);
    box.setCurrentIndex(box.findText(text));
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
        // A discharge summary template of one heading: it names no other master, so only
        // the walks that need none (the faults) take it.
        {"frmIPDischargeSmrySetup", ip::registerIpForms, [](db::Database&) {},
         [](tt::FormDriver& driver, tt::ScriptedModals&) {
             driver.type("txtType", "GENERAL");
             driver.type("txtName", "DIAGNOSIS");
             driver.find<QTextEdit>("rtxtDetails").setPlainText("Typhoid fever");
             driver.click("cmdAdd");
         },
         0, "IP_DischrgSmryhdr", {},
         [](tt::FormDriver& driver, tt::ScriptedModals&) {
             if (auto* form = formOf<ip::frmIPDischargeSmrySetup>(driver))
                 form->fnDisplayDetails(1);
         }},
        // The medical certificate of the stay, finally billed and discharged the day after
        // its admission.
        {"frmMedicalCertificate", ip::registerIpForms,
         [](db::Database& db) {
             seedStay(db);
             const QString ipNo = db.scalar("SELECT IPNo FROM IP_Admission WHERE PatientCode = 21").toString();
             db.exec("INSERT INTO IP_FinalBill (CompanyCode, Yearcode, Billno, IPno, Activeflag) VALUES (1, 1, 1, ?, 1)",
                     {ipNo});
             ip::DischargeRecords::discharge(ipNo, 21, QDateTime(workingDate().addDays(1), {11, 0}));
         },
         [](tt::FormDriver& driver, tt::ScriptedModals&) {
             driver.type("txtcode", "21");
             driver.press(Qt::Key_Return);
             QApplication::processEvents();
             driver.find<QPlainTextEdit>("txtDetails1").setPlainText("fever");
             driver.find<QPlainTextEdit>("txtDetails2").setPlainText("treatment");
             driver.click("cmdGenerate");
         },
         0, "IP_MedicalCertificate", {{"Gen_Patient", "Patientcode", 21, "Patientname"}},
         [](tt::FormDriver& driver, tt::ScriptedModals&) {
             if (auto* form = formOf<ip::frmMedicalCertificate>(driver))
                 form->fnDisplayDetails(1);
         }},
        // A prescription profile of one drug.
        {"frmPrescriptionProfile", op::registerOpForms,
         [](db::Database& db) {
             db.exec("INSERT INTO Phma_Generic (Genericcode, Genericname) VALUES (1, 'PARACETAMOL')");
             db.exec("INSERT INTO Phma_Item (Itemcode, Itemname, Genericcode) VALUES (1, 'PCM 500', 1)");
         },
         [](tt::FormDriver& driver, tt::ScriptedModals&) {
             driver.type("txtname", "FEVER");
             namespace Col = op::DrugColumn;
             auto& grid = driver.find<ui::EntryGrid>("sprDetails");
             grid.setText(0, Col::GenericCode, "1");
             grid.setText(0, Col::Generic, "PARACETAMOL");
             grid.setText(0, Col::ItemCode, "1");
             grid.setText(0, Col::Item, "PCM 500");
             grid.setText(0, Col::Qty, "6");
             grid.setText(0, Col::Days, "3");
         },
         Qt::Key_F10, "Phma_PrescriptionProfile",
         {{"Phma_Generic", "Genericcode", 1, "Genericname"}, {"Phma_Item", "Itemcode", 1, "Itemname"}},
         [](tt::FormDriver& driver, tt::ScriptedModals&) {
             if (auto* form = qobject_cast<op::frmPrescriptionProfile*>(driver.find<QWidget>("txtname").window()))
                 form->fnLoadDetail(1);
         }},
        // The masters of the kit that pick another master in a combo box: a city in its
        // state, a doctor of a blood group, an insurance company of a category.
        {"frmCity", op::registerOpForms,
         [](db::Database& db) {
             runtime::Create_DefaultMasters();
             db.exec("INSERT INTO Gen_State (Statecode, Statename) VALUES (1, 'KERALA')");
         },
         [](tt::FormDriver& driver, tt::ScriptedModals&) {
             driver.click("btnNew");
             choose(driver, "cboState", "KERALA");
             driver.type("txtname", "PALAKKAD");
         },
         0, "Gen_City", {{"Gen_State", "Statecode", 1, "Statename"}},
         [](tt::FormDriver& driver, tt::ScriptedModals&) { reopenMaster(driver, "PALAKKAD"); }},
        {"frmdoctor", op::registerOpForms,
         [](db::Database& db) {
             db.exec("INSERT INTO Gen_BloodGroup (BloodGroupcode, BloodGroupDesc, IsDefault) VALUES (1, 'A+', 0)");
         },
         [](tt::FormDriver& driver, tt::ScriptedModals&) {
             driver.click("btnNew");
             driver.type("txtname", "DR. ANITA");
             choose(driver, "cboBloodGrp", "A+");
         },
         0, "Gen_Doctor", {{"Gen_BloodGroup", "BloodGroupcode", 1, "BloodGroupDesc"}},
         [](tt::FormDriver& driver, tt::ScriptedModals&) { reopenMaster(driver, "DR. ANITA"); }},
        {"frmInsCompany", op::registerOpForms,
         [](db::Database& db) {
             db.exec("INSERT INTO Ins_CmpCategory (Categorycode, CategoryDesc) VALUES (1, 'CORPORATE')");
         },
         [](tt::FormDriver& driver, tt::ScriptedModals&) {
             driver.click("btnNew");
             driver.type("txtname", "SAFE CARE");
             choose(driver, "cboCategory", "CORPORATE");
             driver.type("txtContactperson", "MR. NAIR");
         },
         0, "Ins_Company", {{"Ins_CmpCategory", "Categorycode", 1, "CategoryDesc"}},
         [](tt::FormDriver& driver, tt::ScriptedModals&) { reopenMaster(driver, "SAFE CARE", "flgSearch"); }},
    };
}

}  // namespace tervian::testing::walk
