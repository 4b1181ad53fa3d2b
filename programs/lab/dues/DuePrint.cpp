#include "programs/lab/dues/DuePrint.h"

#include "platform/report/ReportDefinition.h"
#include "kit/textprint/PrintJob.h"
#include "platform/ui/Messages.h"
#include "runtime/DocumentPrint.h"
#include "runtime/LoginContext.h"
#include "runtime/Rights.h"

#include <QWidget>

namespace tervian::lab {

using ui::Messages;

QString dueEntryTemplate() {
    return QStringLiteral(R"([Report]
Title = Due Receipt
Source = Rpt_dueEntry
Parameter = {?@Companycode}, number
Parameter = {?@Yearcode}, number
Parameter = {?@EntryNo}, number
Paper = A5
Orientation = landscape
Font = DejaVu Sans, 10

[PageHeader]
Name = TervianHeader
Height = 900
Field = 0, 0, 10466, 400, CompanyName; font = DejaVu Sans, 13, bold; align = center
Text = 0, 450, 10466, 350, "DUE RECEIPT"; font = DejaVu Sans, 11, bold; align = center

[Detail]
Height = 2700
Text = 0, 0, 1800, 300, "Receipt No"
Field = 1900, 0, 2500, 300, EntryNo; format = 0
Text = 5400, 0, 1800, 300, "Date"
Field = 7300, 0, 2500, 300, EntryDate; format = dd/MM/yyyy
Text = 0, 400, 1800, 300, "Invoice No"
Field = 1900, 400, 2500, 300, InvoiceNo; format = 0
Text = 5400, 400, 1800, 300, "Invoice Date"
Field = 7300, 400, 2500, 300, InvoiceDate; format = dd/MM/yyyy
Text = 0, 800, 1800, 300, "Patient"
Field = 1900, 800, 8000, 300, PatientName
Text = 0, 1200, 1800, 300, "Due Amount"
Field = 1900, 1200, 2500, 300, DueAmount; format = #,##0.00; align = right
Text = 0, 1600, 1800, 300, "Concession"
Field = 1900, 1600, 2500, 300, TotalConcession; format = #,##0.00; align = right
Text = 0, 2000, 1800, 300, "Received"
Field = 1900, 2000, 2500, 300, RcvdAmount; format = #,##0.00; align = right; font = DejaVu Sans, 10, bold
Text = 5400, 2000, 1800, 300, "Paid by"
Field = 7300, 2000, 2500, 300, PayMode
Text = 0, 2400, 1800, 300, "Balance"
Field = 1900, 2400, 2500, 300, BillDue; format = #,##0.00; align = right

[PageFooter]
Name = TervianFooter
Height = 500
Text = 7000, 100, 3400, 300, "Signature"; align = right

[NoData]
Height = 400
Text = 0, 50, 10466, 300, "No Records Found"; align = center
)");
}

std::shared_ptr<report::Report> crpDueEntry() {
    static const auto made = std::make_shared<report::Report>(report::parseTemplate(dueEntryTemplate()));
    return made;
}

runtime::ReportRun dueReceiptRun(qint16 receiptYear, qint32 entryNo) {
    const qint16 company = runtime::loginContext().CompanyCode;
    runtime::ReportRun run;
    run.procedure = QStringLiteral("Rpt_dueEntry");
    run.builtin = [] { return crpDueEntry(); };
    run.parameters = {{QStringLiteral("{?@Companycode}"), QStringLiteral("@Companycode"), int(company)},
                      {QStringLiteral("{?@Yearcode}"), QStringLiteral("@Yearcode"), int(receiptYear)},
                      {QStringLiteral("{?@EntryNo}"), QStringLiteral("@EntryNo"), entryNo}};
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
    const QString caption = parent ? parent->windowTitle() : QString();
    if (!runtime::Get_UserRights(formName, right)) {
        Messages::show(runtime::AccessDenied, caption, Messages::Icon::Critical);
        return ReceiptPrint::Refused;
    }
    const runtime::PrintSettingsRow settings = runtime::Read_PrintSettings(DueReceiptPrintCode);
    bool done = false;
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
        run.reportFromFile = settings.printType == 3;
        if (run.reportFromFile)
            run.reportFileName = settings.formatFileName.trimmed();
        done = runtime::runReport(toPrinter, run);
    } else {
        Messages::information(runtime::NoPrintType, caption);
    }
    if (!done)
        return ReceiptPrint::Nothing;
    runtime::Record_Action(formName, right, entryNo);
    return ReceiptPrint::Done;
}

}  // namespace tervian::lab
