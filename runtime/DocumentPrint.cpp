#include "runtime/DocumentPrint.h"

#include "platform/ui/Messages.h"
#include "runtime/LoginContext.h"
#include "runtime/Rights.h"

#include <QSqlQuery>

namespace tervian::runtime {

namespace {

// Said when Print or Preview finds nothing to print with, so that nobody takes a
// silent button for a printed document.
void tellNotPrinted(const QString& text, const ReportRun& run) { ui::Messages::information(text, run.formCaption); }

TextPrintFormat& textBranch() {
    static TextPrintFormat branch;
    return branch;
}

}  // namespace

PrintSettingsRow Read_PrintSettings(qint16 printCode) {
    PrintSettingsRow row;
    QSqlQuery query = dbConn().exec(QStringLiteral("SELECT PrintType, PrintDesignCode, PrintFormatFileName, PrinterType "
                                                   "FROM PRINTSETTINGS WHERE PrintFormCode = ?"),
                                    {printCode});
    if (!query.next())
        return row;
    row.found = true;
    row.printType = query.value(0).toInt();
    row.designCode = query.value(1).isNull() ? QString() : query.value(1).toString();
    row.formatFileName = query.value(2).isNull() ? QString() : query.value(2).toString();
    row.printerType = query.value(3).toInt();
    return row;
}

void setTextPrintFormat(TextPrintFormat branch) { textBranch() = std::move(branch); }

bool Print_Document(bool toPrinter, ReportRun run, std::optional<TextPrintRequest> text) {
    const int right = toPrinter ? RightPrint : RightPreview;
    if (!Get_UserRights(run.formName, right)) {
        ui::Messages::show(AccessDenied, run.formCaption, ui::Messages::Icon::Critical);
        return false;
    }
    // The action is the print or preview made, or the press of the button of a form that
    // has no print: one that did not happen (no print settings, refused by the print
    // service, a missing file, a failure) is not recorded as printed or shown.
    bool done = false;
    if (run.printCode) {
        const PrintSettingsRow settings = Read_PrintSettings(*run.printCode);
        if (!settings.found) {
            tellNotPrinted(NoPrintSettings, run);
        } else {
            switch (settings.printType) {
            case 1:
                if (text && textBranch()) {
                    text->formName = run.formName;
                    text->parent = run.parent;
                    text->toPrinter = toPrinter;
                    text->settings = settings;
                    done = textBranch()(*text);
                } else {
                    tellNotPrinted(NoTextPrintFormat, run);
                }
                break;
            case 2:
                run.reportFromFile = false;
                run.reportFileName.clear();
                done = runReport(toPrinter, run);
                break;
            case 3:
                run.reportFromFile = true;
                run.reportFileName = settings.formatFileName.trimmed();
                done = runReport(toPrinter, run);
                break;
            default:
                tellNotPrinted(NoPrintType, run);
                break;
            }
        }
    }
    if (!run.printCode || done)
        Record_Action(run.formName, right, 0);
    return true;
}

}  // namespace tervian::runtime
