#include "shared/admin/DataClearing.h"

#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/Transaction.h"
#include "runtime/Errors.h"

#include <QHash>
#include <QMap>

namespace tervian::admin {

namespace {

using Kind = ClearingStatement::Kind;

ClearingStatement empty(const char* table) { return {Kind::Empty, QString::fromLatin1(table), {}, {}}; }

ClearingStatement removeAll(const char* table) { return {Kind::Delete, QString::fromLatin1(table), {}, {}}; }

ClearingStatement removeWhere(const char* table, const char* condition, QVariantList values) {
    return {Kind::Delete, QString::fromLatin1(table), QString::fromLatin1(condition), std::move(values)};
}

// Every row but the code-0 one, which the masters keep as "none".
ClearingStatement removeButZero(const char* table, const char* codeColumn) {
    return removeWhere(table, (QByteArray(codeColumn) + " <> ?").constData(), {0});
}

ClearingStep step(const char* box, const char* progress, std::vector<ClearingStatement> statements) {
    return {QString::fromLatin1(box), QString::fromLatin1(progress), std::move(statements)};
}

std::vector<ClearingStep> build() {
    const std::vector<ClearingStatement> opDiagnoses = {empty("OP_Diagnosisdtl"), empty("OP_Diagnosis")};
    const std::vector<ClearingStatement> ipDiagnoses = {empty("IP_Diagnosisdtl"), empty("IP_Diagnosis")};
    const std::vector<ClearingStatement> imagingTemplates = {empty("lab_xrayscansetupdtl"), empty("lab_xrayscansetup")};
    const std::vector<ClearingStatement> prescriptions = {empty("Phma_Prescriptiondtl"), empty("Phma_Prescription")};
    std::vector<ClearingStatement> pharmacy = {
        empty("Phtr_SalesReturnDetail"),    empty("Phtr_SalesReturnMaster"),    empty("Phtr_ReceiptDetail"),
        empty("Phtr_ReceiptMaster"),        empty("Phtr_PaymentDetail"),        empty("Phtr_Paymentmaster"),
        empty("Phtr_PurchaseReturnDetail"), empty("Phtr_PurchaseReturnMaster"), empty("Phtr_PurchaseDetail"),
        empty("Phtr_PurchaseMaster"),       empty("Phtr_POPurchaseDetail"),     empty("Phtr_POPurchaseMaster"),
        empty("Phtr_PurchaseOrderDtl"),     empty("Phtr_PurchaseOrder"),
    };
    pharmacy.insert(pharmacy.end(), prescriptions.begin(), prescriptions.end());
    // The batch stock follows the purchases and sales that raised and lowered it.
    for (const char* table : {"Phtr_SalesDtl", "Phtr_Sales", "tmp_stock", "Phtr_Stock"})
        pharmacy.push_back(empty(table));

    return {
        step("chkNewRegistration", "New Registration", {empty("Gtr_Registration"), empty("Gen_Patient")}),
        step("chkGroupMaster", "", {removeWhere("Acc_Group", "GroupCode > ?", {30})}),
        step("chkLedgerMaster", "", {removeWhere("Acc_Ledger", "LedgerCode > ?", {57})}),
        step("chkAccountEntry", "", {removeAll("Acc_Voucherdtl"), removeAll("Acc_Voucher")}),
        step("chkOPDiagnosis", "OP Diagnosis", opDiagnoses),
        step("chkOPCasesheet", "OP Casesheet", opDiagnoses),
        step("chkOPBilling", "OP Billing", {empty("OP_Billingdtl"), empty("OP_Billing")}),
        step("chkOPDueEntry", "OP Due Entry", {empty("OP_BillDueColl")}),
        step("chkAppiontment", "Appiontment", {empty("Gen_Appointment")}),
        // The advance receipts' vouchers stay; "Account Entry" removes every voucher.
        step("chkAdvanceReceipt", "Advance Receipt", {empty("IP_Receipt")}),
        step("chkChargesEntry", "Charges Entry", {empty("IP_Chargesdtl"), empty("IP_Charges")}),
        step("chkBedTransfer", "Bed Transfer", {empty("IP_BedTransfer")}),
        step("chkFinalBillCollection", "Final Bill Collection", {empty("IP_FinalBilldtl"), empty("IP_FinalBill")}),
        step("chkMedicalCertificate", "Medical Certificate", {empty("IP_MedicalCertificate")}),
        step("chkIPAdmission", "IP Admission",
             {removeAll("IP_Admission"), {Kind::FreeBeds, QStringLiteral("IP_BedSetup"), {}, {}}}),
        step("chkDueCollection", "Due Collection", {empty("IP_FinalBillDueColl")}),
        step("chkDischargeSummaryEntry", "Dis Summary Entry", {empty("IP_DSdtl"), empty("IP_DShdr")}),
        step("chkCaseSheet", "Case Sheet", ipDiagnoses),
        step("chkFinalDiagnosis", "Final Diagnosis", ipDiagnoses),
        step("chkInvoiceEnrtry", "Invoice  Enrtry", {empty("labInvoiceDtl"), empty("LABInvoice"), empty("LAB_DELIVERYDTL")}),
        step("chkDueEntry", "Due Entry", {empty("LABDUEENTY")}),
        step("chkResultEntry", "Result Entry",
             {empty("lab_TableTestResult"), empty("lab_ResultEntryDtl"), empty("lab_ResultEntry")}),
        step("chkPharmacyEntry", "Pharmacy Entry", pharmacy),
        step("chkPrescription", "Prescription ", prescriptions),
        step("chkOPChargesMaster", "OP Charges Master", {removeButZero("Gen_Charges", "ChargesCode")}),
        step("chkDoctorMaster", "Doctor Master",
             {empty("Gen_DrVisitingdays"), empty("Gen_Doctor_Dept"), empty("Gen_Doctor")}),
        step("chkDiagnosisMaster", "Diagnosis Master", {removeAll("Gen_Diagnosis")}),
        step("chkPrescriptionProfile", "Prescription Profile", {empty("Phma_PrescriptionProfile")}),
        step("chkTittleMaster", "Tittle Master", {empty("Gen_Title")}),
        step("chkSupplierMaster", "Supplier Master", {removeAll("Phma_Supplier")}),
        step("chkBankMaster", "Bank Master", {removeButZero("Phma_Bank", "Bankcode")}),
        step("chkAreaMaster", "Area Master", {removeButZero("Gen_Area", "Areacode")}),
        step("chkCityMaster", "City Master", {removeButZero("Gen_City", "Citycode")}),
        step("chkStateMaster", "State Master", {removeButZero("Gen_State", "Statecode")}),
        step("chkOccuapationMaster", "Occupation Master", {removeButZero("Gen_Occupation", "Occupationcode")}),
        step("chkDepartmentMaster", "Department Master", {empty("Gen_Department")}),
        step("chkDoctorDepartment", "Doctor Department", {removeAll("Gen_DrDept")}),
        step("chkBloodGroupMaster", "Blood Group Master", {removeButZero("Gen_BloodGroup", "BloodGroupcode")}),
        step("chkBedMaster", "Bed Master", {removeAll("IP_BedSetup")}),
        step("chkWardMaster", "Ward Master", {removeAll("IP_Wardsetup")}),
        step("chkDischargeSummary", "Discharge Summary",
             {removeWhere("IP_DischrgSmrydtl", "HeaderCode <> ?", {1}),
              removeWhere("IP_DischrgSmryhdr", "HeaderCode <> ?", {1})}),
        // The service charges, the companies and the test rates refer to the categories.
        step("chkServiceHeads", "Service Heads", {empty("Ins_Charges")}),
        step("chkCompanyMaster", "Company Master", {empty("Ins_Company")}),
        step("chkINTestMaster", "Test Master", {empty("Ins_TestMaster")}),
        step("chkCategoryMaster", "Category Master", {empty("Ins_CmpCategory")}),
        step("chkUserRights", "User Rights", {empty("FORMRIGHTS")}),
        step("chkUserActions", "User Actions", {empty("USERACTIONS")}),
        // A new user takes a freed code and must not inherit a removed user's rights.
        step("chkUserMaster", "User Master",
             {removeWhere("Adm_userModule", "UserCode <> ?", {1}), removeWhere("Adm_user", "UserCode <> ?", {1}),
              removeWhere("FORMRIGHTS", "UserCode <> ?", {1}), removeWhere("USERMENURIGHTS", "UserCode <> ?", {1})}),
        // The payments refer to the outside laboratories.
        step("chkLabPayment", "", {empty("Lab_PaymentDetail"), empty("Lab_PaymentMaster")}),
        step("chkOtherLab", "Other Lab Master", {empty("Lab_OLTest"), empty("LAB_OtherLab")}),
        step("chkProfileMaster", "Profile Master", {empty("LAB_PROFILEDETAIL"), empty("LAB_PROFILE")}),
        step("chkPickListMaster", "Pick List Master", {empty("LAB_PickListDtl")}),
        step("chkPickListDescriptions", "Pick List Descriptions", {empty("LAB_PropertyList")}),
        step("chkXrayMaster", "Xray Master", imagingTemplates),
        step("chkScanMaster", "Scan Master", imagingTemplates),
        step("chkTestMaster", "Test Master", {empty("LAB_SubTest"), removeAll("LAB_TestMaster")}),
        step("chkTestDeptMaster", "Test Dept Master", {removeAll("lab_depart")}),
        step("chkTestMethod", "Test Method", {removeButZero("LAB_TestMethod", "MethodCode")}),
        step("chkTestSampleMaster", "Test Sample Master",
             {removeWhere("lab_Sample", "SampleCode NOT IN (?, ?, ?)", {15, 16, 17})}),
        step("chkItemDrugMaster", "Item/Drug Master", {removeAll("Phma_Item")}),
        step("chkGenericMaster", "Generic Master", {removeAll("Phma_Generic")}),
        step("chkManufacturerMaster", "Manufacturer Master", {removeAll("Phma_Manufacturer")}),
        step("chkMedicine", "Medicine Type ", {removeAll("Phma_TypeofMedicine")}),
        step("chkTaxMaster", "Tax Master", {removeAll("Phma_Tax")}),
    };
}

// The order a run takes the tables it changes in, every one of them before its first
// delete: the suite's lock order (docs/forms.md), so that no save holding one of them
// waits for another that the run holds. A document's own tables come first (a collection
// or a return before the bills it settles, a header before its lines); then a stay's
// admission and its beds, the final bill, the pharmacy's returns and receipts, its bills
// and lines, payments, purchases and orders, the batch stock; then the masters that the
// saves' rows refer to (a row that refers before the one it names, a master's header
// before its own rows); the vouchers last.
const QStringList& lockOrder() {
    static const QStringList order = {
        "Gen_Patient", "Gtr_Registration", "Gen_Appointment", "OP_Diagnosis", "OP_Diagnosisdtl", "OP_BillDueColl",
        "OP_Billing", "OP_Billingdtl", "IP_BedTransfer", "IP_Receipt", "IP_Charges", "IP_Chargesdtl",
        "IP_MedicalCertificate", "IP_DShdr", "IP_DSdtl", "IP_Diagnosis", "IP_Diagnosisdtl", "IP_FinalBillDueColl",
        "LABDUEENTY", "lab_ResultEntry", "lab_ResultEntryDtl", "lab_TableTestResult", "LABInvoice", "labInvoiceDtl",
        "LAB_DELIVERYDTL", "Lab_PaymentMaster", "Lab_PaymentDetail", "Phma_Prescription", "Phma_Prescriptiondtl",
        // A stay, its beds and its final bill.
        "IP_Admission", "IP_BedSetup", "IP_FinalBill", "IP_FinalBilldtl",
        // The pharmacy's documents and its stock.
        "Phtr_SalesReturnMaster", "Phtr_SalesReturnDetail", "Phtr_ReceiptMaster", "Phtr_ReceiptDetail", "Phtr_Sales",
        "Phtr_SalesDtl", "Phtr_Paymentmaster", "Phtr_PaymentDetail", "Phtr_PurchaseReturnMaster",
        "Phtr_PurchaseReturnDetail", "Phtr_PurchaseMaster", "Phtr_PurchaseDetail", "Phtr_POPurchaseMaster",
        "Phtr_POPurchaseDetail", "Phtr_PurchaseOrder", "Phtr_PurchaseOrderDtl", "Phtr_Stock", "tmp_stock",
        // The masters.
        "Gen_Charges", "Gen_Doctor", "Gen_Doctor_Dept", "Gen_DrVisitingdays", "Gen_Diagnosis",
        "Phma_PrescriptionProfile", "Gen_Title", "Gen_Area", "Gen_City", "Gen_State", "Gen_Occupation",
        "Gen_Department", "Gen_DrDept", "Gen_BloodGroup", "IP_Wardsetup", "IP_DischrgSmryhdr", "IP_DischrgSmrydtl",
        "Ins_Charges", "Ins_Company", "Ins_TestMaster", "Ins_CmpCategory", "Adm_user", "Adm_userModule",
        "FORMRIGHTS", "USERMENURIGHTS", "USERACTIONS", "LAB_PROFILE", "LAB_PROFILEDETAIL", "LAB_PickListDtl",
        "LAB_PropertyList", "lab_xrayscansetup", "lab_xrayscansetupdtl", "LAB_OtherLab", "Lab_OLTest",
        "LAB_TestMaster", "LAB_SubTest", "lab_depart", "LAB_TestMethod", "lab_Sample", "Phma_Supplier", "Phma_Bank",
        "Phma_Item", "Phma_Generic", "Phma_Manufacturer", "Phma_TypeofMedicine", "Phma_Tax", "Acc_Group",
        "Acc_Ledger",
        // The vouchers, which every billing counter takes as its save's last work.
        "Acc_Voucher", "Acc_Voucherdtl",
    };
    return order;
}

// A table's place in the lock order, its name matched case-blind; -1 when it has none.
qsizetype lockRank(const QString& table) {
    static const QHash<QString, qsizetype> ranks = [] {
        QHash<QString, qsizetype> byName;
        for (qsizetype i = 0; i < lockOrder().size(); ++i)
            byName.insert(lockOrder().at(i).toLower(), i);
        return byName;
    }();
    return ranks.value(table.toLower(), -1);
}

// The tables the ticked steps change that the schema has, in the lock order.
QStringList tablesToTake(const db::Database& db, const QSet<QString>& tickedBoxes) {
    QMap<qsizetype, QString> ranked;
    for (const ClearingStep& step : clearingSteps()) {
        if (!tickedBoxes.contains(step.box))
            continue;
        for (const ClearingStatement& statement : step.statements) {
            const qsizetype rank = lockRank(statement.table);
            if (rank < 0)
                // A fault of the program: every table a step empties is in the lock order.
                throw runtime::AppError(runtime::AppError::InvalidCall,
                                        QStringLiteral("%1 has no place in the lock order").arg(statement.table));
            if (!ranked.contains(rank) && db.hasTable(statement.table))
                ranked.insert(rank, lockOrder().at(rank));
        }
    }
    return ranked.values();
}

void run(const db::Database& db, const ClearingStatement& statement) {
    switch (statement.kind) {
    case Kind::Empty:
        db.emptyTable(statement.table);
        return;
    case Kind::Delete: {
        QString sql = QStringLiteral("DELETE FROM ") + statement.table;
        if (!statement.condition.isEmpty())
            sql += QStringLiteral(" WHERE ") + statement.condition;
        db.exec(sql, statement.values);
        return;
    }
    case Kind::FreeBeds:
        db.exec(QStringLiteral("UPDATE ") + statement.table + QStringLiteral(" SET OccupiedStatus = 0, Patientcode = 0"));
        return;
    }
}

}  // namespace

const std::vector<ClearingStep>& clearingSteps() {
    static const std::vector<ClearingStep> steps = build();
    return steps;
}

ClearingFailed::ClearingFailed(QString step, QString reason, bool inWords)
    : std::runtime_error(reason.toStdString()), step_(std::move(step)), reason_(std::move(reason)), inWords_(inWords) {}

namespace {

// The failure of a step, told in the suite's words where it has any.
ClearingFailed failedAt(const QString& step, const db::DbError& e) {
    if (const std::optional<QString> fault = runtime::databaseFaultText(e, runtime::FaultAt::Action))
        return ClearingFailed(step, *fault, true);
    if (const std::optional<QString> refusal = runtime::constraintRefusalText(e))
        return ClearingFailed(step, *refusal, true);
    return ClearingFailed(step, e.description());
}

}  // namespace

void clearData(db::Database& db, const QSet<QString>& tickedBoxes,
               const std::function<void(const ClearingStep&)>& progress) {
    db::Transaction transaction(db);
    const QStringList tables = tablesToTake(db, tickedBoxes);
    try {
        for (const QString& table : tables)
            transaction.lockTable(table);
    } catch (const db::DbError& e) {
        throw failedAt({}, e);
    }
    for (const ClearingStep& step : clearingSteps()) {
        if (!tickedBoxes.contains(step.box))
            continue;
        if (progress)
            progress(step);
        try {
            for (const ClearingStatement& statement : step.statements)
                if (db.hasTable(statement.table))
                    run(db, statement);
        } catch (const db::DbError& e) {
            throw failedAt(step.box, e);
        }
    }
    try {
        transaction.commit();
    } catch (const db::DbError& e) {
        throw failedAt({}, e);
    }
}

}  // namespace tervian::admin
