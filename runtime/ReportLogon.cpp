/*
 * Prepares one report and sends it out. runReport takes the template and makes it the current
 * report; Get_ReportConnectionString then fetches it from there and ties it to the program's open
 * connection. Parameters, row selection and section heights follow, and only then is the report
 * delivered, printed or previewed. Small helpers beside the run read captions from a text print
 * format and turn zero or empty values into the empty parameter value.
 */
#include "runtime/ReportLogon.h"

#include "platform/report/ReportViewer.h"
#include "platform/ui/Messages.h"
#include "runtime/Errors.h"
#include "runtime/LoginContext.h"

#include <QFileInfo>
#include <QSqlQuery>

namespace tervian::runtime {

using report::Report;

void installReportErrorLog() {
    // The static's initialiser runs once per program, so every entry point may call this freely
    // and the handler is set a single time.
    static const bool installed = [] {
        report::setErrorLog([](const QString& form, const QString& procedure, const std::exception& e) {
            Log_Error(form, procedure, ErrorInfo::from(e));
        });
        return true;
    }();
    (void)installed;
}

void Get_ReportConnectionString() {
    installReportErrorLog();
    try {
        const std::shared_ptr<Report> current = report::currentReport();
        // Thrown only to reach the catch below, which logs it like any other failure.
        if (!current)
            throw AppError(AppError::InvalidCall, QStringLiteral("No report has been prepared"));
        const LoginContext& ctx = loginContext();
        report::ReportTable& table = current->table(1);
        table.setConnectionProperty(QStringLiteral("Data source"), ctx.DbServer);
        table.setConnectionProperty(QStringLiteral("User ID"), ctx.DbUser);
        table.setConnectionProperty(QStringLiteral("Initial catalog"), ctx.DbName);
        table.setConnection(&dbConn());
        current->discardSavedData();
    } catch (...) {
        // The failure stops here: runReport is not told of it and carries on with its next step.
        Log_Error(QString(), QStringLiteral("Get_ReportConnectionString"), ErrorInfo::current());
    }
}

// For the body "[Name,10]" and position 0 the comma is found at 5, so the four characters from 1
// on, "Name", come back.
QString placeholderCaption(const QString& body, int position) {
    if (body.trimmed().isEmpty())
        return {};
    const int comma = body.indexOf(QLatin1Char(','), position);
    if (comma < 0)
        return {};
    return body.mid(position + 1, comma - position - 1);
}

// The captions are thrown away, so a "[" without a comma after it still counts as passed; only an
// exception gives false.
bool Data_Check_Preformat(const QString& body) {
    try {
        for (int i = 0; i < body.size(); ++i)
            if (body[i] == QLatin1Char('['))
                (void)placeholderCaption(body, i);
        return true;
    } catch (...) {
        Log_Error(QStringLiteral("Public_Dec"), QStringLiteral("Data_Check_Preformat"), ErrorInfo::current());
        return false;
    }
}

QVariant reportValue(const QVariant& value) {
    if (!value.isValid() || value.isNull())
        return {};
    // Text is judged by the number it spells: "0.00" becomes the empty value, while "A12" does not
    // parse and is kept as it is.
    if (value.metaType().id() == QMetaType::QString) {
        const QString text = value.toString();
        if (text.isEmpty())
            return {};
        bool ok = false;
        const double number = text.trimmed().toDouble(&ok);
        return ok && number == 0 ? QVariant() : value;
    }
    // A type with no numeric form, such as a date, leaves ok false and passes through unchanged.
    bool ok = false;
    const double number = value.toDouble(&ok);
    return ok && number == 0 ? QVariant() : value;
}

namespace {

// A NULL column reads as empty text, which does not parse, so it throws just as a wrong word
// would.
double sizeValue(const QVariant& value, const char* column) {
    bool ok = false;
    const double size = value.toString().trimmed().toDouble(&ok);
    if (!ok)
        throw AppError(AppError::TypeMismatch, QStringLiteral("Type mismatch: %1").arg(QLatin1String(column)));
    return size;
}

}  // namespace

bool runReport(bool printNow, const ReportRun& run) {
    installReportErrorLog();
    if (!run.refusal.isEmpty()) {
        ui::Messages::show(run.refusal, loginContext().MsgTitle, ui::Messages::Icon::None);
        return false;
    }
    try {
        std::shared_ptr<Report> report;
        if (run.reportFromFile) {
            if (run.reportFileName.isEmpty() || !QFileInfo(run.reportFileName).isFile()) {
                ui::Messages::information(QStringLiteral("File  Not found"), run.formCaption);
                return false;
            }
            report = Report::fromFile(run.reportFileName);
        } else {
            if (!run.builtin)
                throw AppError(AppError::InvalidCall, QStringLiteral("The form has no report template"));
            report = run.builtin();
        }
        // Must come before the logon, which takes its report from currentReport().
        report::setCurrentReport(report);

        Get_ReportConnectionString();
        report->table(1).setLocation(loginContext().DbName + QStringLiteral(".dbo.") + run.procedure);

        // A built-in template is reused by later runs, so values left from the previous one have
        // to go first.
        for (int i = 1; i <= report->parameterFieldCount(); ++i)
            report->parameterField(i).clearCurrentValueAndRange();
        for (int i = 1; i <= report->parameterFieldCount(); ++i) {
            const QString name = report->parameterField(i).name();
            for (const ReportParameter& entry : run.parameters)
                if (entry.formulaName == name)
                    report->parameterFieldByName(entry.shortName).addCurrentValue(entry.value);
        }
        report->setParameterPrompting(false);
        report->setRecordSelectionFormula(run.selectionFormula);

        // Templates from a file keep their own heights, and so does a built-in one without a
        // settings row.
        if (!run.reportFromFile && run.printCode) {
            QSqlQuery row = dbConn().exec(
                QStringLiteral("SELECT PageHeaderSize, PageFooterSize FROM PRINTSETTINGS WHERE PrintFormCode = ?"),
                {int(*run.printCode)});
            if (row.next()) {
                // Both sizes are read before either height changes, so a bad footer size ends the
                // run with the header untouched. A size of 1.25 gives a height of 250.
                const double header = sizeValue(row.value(0), "PageHeaderSize");
                const double footer = sizeValue(row.value(1), "PageFooterSize");
                // A size of 0 (the print settings' default) keeps the template's own height,
                // which holds the document's heading.
                if (header > 0)
                    report->section(QStringLiteral("TervianHeader")).height = qRound(header * 200);
                if (footer > 0)
                    report->section(QStringLiteral("TervianFooter")).height = qRound(footer * 200);
            }
        }

        // Runs after the heights are set, so the form has the last word on the sections.
        if (run.adjust)
            run.adjust(*report);
        // Takes precedence over printNow, which is then ignored.
        if (run.deliver)
            return run.deliver();
        // A print the service refused has been told and logged by the print itself; it
        // is a failure for the caller, who must not take it as printed.
        if (printNow)
            return report->printOut(false, 1, false);
        // A preview the user cancelled before its first page showed did not happen.
        return report::showReportViewer(run.parent);
    } catch (...) {
        // A fault claimed by this call skips the log entry and the message box below.
        if (isCurrentDatabaseFault(FaultAt::Action, run.tellFailures))
            return false;
        const ErrorInfo error = ErrorInfo::current();
        Log_Error(run.formName, run.procedureName, error);
        if (run.tellFailures)
            ui::Messages::information(withoutSecrets(error.description), loginContext().MsgTitle);
        return false;
    }
}

}  // namespace tervian::runtime
