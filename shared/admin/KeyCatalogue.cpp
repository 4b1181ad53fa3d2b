/*
 * Two fixed tables tie form names to the shortcut rows shown for them, and one search serves both.
 * The rows are constants that the tables copy, so one text can stand in many sets. A table is
 * built on the first call of its function, from constants set up during program start, so that
 * call must not come from another source file's static initialiser. Both tables then live until
 * the program ends, which keeps the pointers handed out by the search valid.
 */
#include "shared/admin/KeyCatalogue.h"

namespace tervian::admin {

namespace {

// The texts are shown as they stand, the trailing blank of "F6 " included.
const KeyRow F2PickList{QStringLiteral("F2"), QStringLiteral("Pick List")};
const KeyRow F3New{QStringLiteral("F3"), QStringLiteral("New")};
const KeyRow F4Exit{QStringLiteral("F4"), QStringLiteral("Exit")};
// F5 means something different from form to form, hence one constant per meaning; a set takes at
// most one of them.
const KeyRow F5Process{QStringLiteral("F5"), QStringLiteral("Process")};
const KeyRow F5Execute{QStringLiteral("F5"), QStringLiteral("Execute")};
const KeyRow F5Discharge{QStringLiteral("F5"), QStringLiteral("Discharge")};
const KeyRow F5SendEmail{QStringLiteral("F5"), QStringLiteral("Send Email")};
const KeyRow F6Master{QStringLiteral("F6 "), QStringLiteral("Open Master Form Corresponding to ID")};
// Differs from F6Master in the small "m" of the text as well as in its name, so swapping the two
// changes what the window shows.
const KeyRow F6master{QStringLiteral("F6 "), QStringLiteral("Open master Form Corresponding to ID")};
const KeyRow F7Search{QStringLiteral("F7"), QStringLiteral("Search")};
const KeyRow F8Sms{QStringLiteral("F8"), QStringLiteral("Send SMS")};
const KeyRow F9Email{QStringLiteral("F9"), QStringLiteral("Email")};
const KeyRow F10Save{QStringLiteral("F10"), QStringLiteral("Save/Update")};
const KeyRow F11Preview{QStringLiteral("F11"), QStringLiteral("Preview")};
const KeyRow F12Print{QStringLiteral("F12"), QStringLiteral("Print")};
// frmResultEntry has SMS on F12, while frmIPDischargeSmry and frmInvoice have it on F8 and print
// with F12.
const KeyRow F12Sms{QStringLiteral("F12"), QStringLiteral("Send SMS")};
const KeyRow PageDownResult{QStringLiteral("PageDown"), QStringLiteral("Result Entry")};
const KeyRow PageUpScanResult{QStringLiteral("PageUP"), QStringLiteral("ScanResult Entry")};

}  // namespace

const QList<KeySet>& firstKeyCatalogue() {
    // The order inside a set is the order on screen. The set of frmDiagnosis and FrmTestCreate has
    // the same keys as the one before it but lists F7 ahead of F6, so merging the two would
    // reorder their help.
    static const QList<KeySet> catalogue{
        {{"frmAdmCompany", "frmLabCompany", "frmPharmaCompany"}, {F4Exit, F6Master, F7Search, F10Save}},
        {{"frmChargesSetup", "frmDoctor", "frmPrescriptionProfile", "frmTitle", "frmState", "frmCity", "frmArea",
          "frmOccupation", "frmDepartment", "frmDoctorDept", "frmBloodGroup", "frmWardsetup", "frmBed",
          "frmIPDischargeSmrySetup", "frmProfile", "frmdescription", "frmpicklist", "frmTestMethod"},
         {F3New, F4Exit, F6Master, F7Search, F10Save, F11Preview}},
        {{"frmDiagnosis", "FrmTestCreate"}, {F3New, F4Exit, F7Search, F6Master, F10Save, F11Preview}},
        {{"FrmRegistration", "frmOPDiagnosis", "frmOPCasesheet", "frmPrescription", "frmOPBilling", "frmOPDue",
          "FrmIPAdmission", "frmIPReceipt", "frmIPChargesEntry", "frmIPBedTransfer", "frmIPFinalBill",
          "frmIPFinalBillCollection", "frmIPCasesheet", "frmIPDiagnosis", "frmMedicalCertificate"},
         {F3New, F4Exit, F6Master, F7Search, F10Save, F11Preview, F12Print}},
        {{"FrmOPEnquiry"}, {F4Exit, F7Search}},
        {{"frmGenerateApp"}, {F4Exit, F5Process, F6Master}},
        {{"frmReports"}, {F4Exit, F5Process}},
        {{"frmIPDischargeSmry"},
         {F3New, F4Exit, F6Master, F7Search, F8Sms, F9Email, F10Save, F11Preview, F12Print}},
        {{"frmIPBillStatus"}, {F3New, F4Exit, F11Preview, F12Print}},
        {{"frmIPFinalBillDue", "frmDueEntry", "frmScanResult", "frmXrayResult"},
         {F3New, F4Exit, F7Search, F10Save, F11Preview, F12Print}},
        {{"FrmIPDicharge"}, {F3New, F4Exit, F5Discharge, F6Master, F7Search}},
        {{"frmTestDept", "frmSample", "frmInsCmpCategory", "frmInsCompany"},
         {F3New, F4Exit, F7Search, F10Save, F11Preview}},
        {{"frmXraysetup", "frmScansetup", "frmInsChargesSetup", "frmInsTestmaster"},
         {F3New, F4Exit, F7Search, F10Save}},
        {{"frmInvoice"},
         {F3New, F4Exit, F6Master, F7Search, F8Sms, F9Email, F10Save, F11Preview, F12Print, PageDownResult,
          PageUpScanResult}},
        {{"frmResultEntry"}, {F2PickList, F3New, F4Exit, F7Search, F9Email, F10Save, F11Preview, F12Sms}},
        {{"frmLabReports"}, {F4Exit, F5Execute}},
    };
    return catalogue;
}

const QList<KeySet>& secondKeyCatalogue() {
    // The frmSales rows equal those of the FrmRegistration set in the first catalogue, yet the set
    // can't move there: its forms would lose the closing row. A name entered in both catalogues
    // would be answered from the first, which the help window asks first.
    static const QList<KeySet> catalogue{
        {{"frmItem", "frmGeneric", "frmManufacturer"}, {F3New, F4Exit, F6Master, F7Search, F10Save, F11Preview}},
        {{"frmKOM", "frmSupplier", "frmTax", "frmBank"}, {F3New, F4Exit, F6master, F7Search, F10Save, F11Preview}},
        {{"frmOpeningStock"}, {F3New, F4Exit, F6Master, F10Save}},
        {{"frmSales"}, {F3New, F4Exit, F6Master, F7Search, F10Save, F11Preview, F12Print}},
        {{"frmSalesReturn", "frmPurchase", "frmPurchaseRet", "frmPayment", "frmReceipt"},
         {F3New, F4Exit, F6Master, F7Search, F10Save}},
        {{"frmPharmaReports"}, {F4Exit, F5Execute}},
        {{"frmEmail"}, {F3New, F4Exit, F5SendEmail}},
        {{"frmLabPayment"}, {F3New, F4Exit, F6Master, F7Search, F10Save}},
        {{"frmOLResult", "frmOLTestLoad"}, {F4Exit, F10Save}},
        {{"frmFormMaster", "frmFormRights"}, {F3New, F4Exit, F10Save}},
    };
    return catalogue;
}

// The result points into the catalogue passed in and is valid no longer than that list, so don't
// pass a temporary. Sets are tried from the top, and a form named twice gets the earlier rows.
const QList<KeyRow>* findKeyRows(const QList<KeySet>& catalogue, const QString& formName) {
    // Upper-casing both sides makes "FRMINVOICE" find "frmInvoice", while "frmIPDiagnosis" doesn't
    // match "frmDiagnosis" because whole names are compared.
    const QString wanted = formName.toUpper();
    for (const KeySet& set : catalogue)
        for (const QString& form : set.forms)
            if (form.toUpper() == wanted)
                return &set.rows;
    // Null tells the caller that no set names the form, which is its cue to try elsewhere or add
    // nothing.
    return nullptr;
}

}  // namespace tervian::admin
