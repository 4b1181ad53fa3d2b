/*
 * Takes one due receipt from the user's right, through the print settings, to one of two printing
 * routes, and logs the action if that route succeeds. The text format is handed the entry number
 * directly, while the report route gets a run built for that receipt, which the print function
 * then completes with the form's details. Each exit maps to a result that tells the caller whether
 * the right was refused, nothing came out or the receipt was produced.
 */
#include "programs/lab/dues/DuePrint.h"

#include "platform/report/ReportDefinition.h"
#include "platform/report/Templates.h"
#include "kit/textprint/PrintJob.h"
#include "platform/ui/Messages.h"
#include "runtime/DocumentPrint.h"
#include "runtime/LoginContext.h"
#include "runtime/Rights.h"

#include <QWidget>

namespace tervian::lab {

using ui::Messages;

QString dueEntryTemplate() { return report::templateFileText(QStringLiteral("LabDueReceipt.tvr")); }

// The static local is made on the first call and kept, so every caller shares one report object
// and a change made through the pointer shows in later runs.
std::shared_ptr<report::Report> crpDueEntry() {
    static const auto made = report::builtinReport(QStringLiteral("LabDueReceipt"));
    return made;
}

// The company comes from the login, while the year is the receipt's own, which can differ from the
// year of the invoice it pays.
runtime::ReportRun dueReceiptRun(qint16 receiptYear, qint32 entryNo) {
    const qint16 company = runtime::loginContext().CompanyCode;
    runtime::ReportRun run;
    run.procedure = QStringLiteral("Rpt_dueEntry");
    run.builtin = [] { return crpDueEntry(); };
    run.parameters = {{QStringLiteral("{?@Companycode}"), QStringLiteral("@Companycode"), int(company)},
                      {QStringLiteral("{?@Yearcode}"), QStringLiteral("@Yearcode"), int(receiptYear)},
                      {QStringLiteral("{?@EntryNo}"), QStringLiteral("@EntryNo"), entryNo}};
    // For company 1, year 5 and entry 42 this reads CompanyCode = 1 And Yearcode = 5 And EntryNo =
    // 42, naming the same receipt as the parameters above.
    run.selectionFormula = QStringLiteral("{Rpt_dueEntry.CompanyCode} = %1 And {Rpt_dueEntry.Yearcode} = %2 "
                                          "And {Rpt_dueEntry.EntryNo} = %3")
                               .arg(company)
                               .arg(receiptYear)
                               .arg(entryNo);
    run.printCode = DueReceiptPrintCode;
    return run;
}

ReceiptPrint printDueReceipt(bool toPrinter, qint16 receiptYear, qint32 entryNo, const QString& formName,
                             QWidget* parent) {
    const int right = toPrinter ? runtime::RightPrint : runtime::RightPreview;
    // The parent may be null; messages then carry an empty caption.
    const QString caption = parent ? parent->windowTitle() : QString();
    if (!runtime::Get_UserRights(formName, right)) {
        Messages::show(runtime::AccessDenied, caption, Messages::Icon::Critical);
        return ReceiptPrint::Refused;
    }
    const runtime::PrintSettingsRow settings = runtime::Read_PrintSettings(DueReceiptPrintCode);
    bool done = false;
    // Must come before the type tests, so that a missing settings row gets its own message and not
    // the one for an unknown type.
    if (!settings.found) {
        Messages::information(runtime::NoPrintSettings, caption);
    } else if (settings.printType == 1) {
        done = textprint::printThroughFormat(DueReceiptPrintCode, QString::number(entryNo),
                                             QStringLiteral("LAB Receipt"), QString(), !toPrinter);
    } else if (settings.printType == 2 || settings.printType == 3) {
        runtime::ReportRun run = dueReceiptRun(receiptYear, entryNo);
        run.formName = formName;
        run.procedureName = QStringLiteral("fnReceiptReport");
        run.formCaption = caption;
        run.parent = parent;
        // Type 2 leaves this false and sets no file name; type 3 takes the name from the settings
        // with outer blanks removed.
        run.reportFromFile = settings.printType == 3;
        if (run.reportFromFile)
            run.reportFileName = settings.formatFileName.trimmed();
        done = runtime::runReport(toPrinter, run);
    } else {
        Messages::information(runtime::NoPrintType, caption);
    }
    // Still false after a missing settings row or an unknown type, as well as when the chosen
    // route reports failure.
    if (!done)
        return ReceiptPrint::Nothing;
    // The code checked as the right is also the action recorded, so a preview is logged as a
    // preview, against the entry number.
    runtime::Record_Action(formName, right, entryNo);
    return ReceiptPrint::Done;
}

}  // namespace tervian::lab
