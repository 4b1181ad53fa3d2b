#pragma once
// What a report form's run showed: the report's parameter values as the run left them and
// the preview's text, read from the viewer the run opened through the modal hook.

#include "platform/report/Report.h"
#include "platform/report/ReportViewer.h"
#include "testing/FormDriver.h"
#include "testing/ScriptedMessages.h"

#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

namespace tervian::testing {

inline QString pdfText(const report::Report& report) {
    QTemporaryDir dir;
    const QString path = dir.filePath("preview.pdf");
    report.exportToPdf(path);
    QProcess p;
    p.start("pdftotext", {"-layout", path, "-"});
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// "name=[value]" of each parameter field ("[value:type]" with withTypes); "<empty>" for no value.
inline QStringList fieldValues(report::Report& report, bool withTypes = false) {
    QStringList out;
    for (int i = 1; i <= report.parameterFieldCount(); ++i) {
        report::ParameterField& field = report.parameterField(i);
        const QVariantList values = field.currentValues();
        if (values.isEmpty()) {
            out << field.name() + "=<empty>";
            continue;
        }
        const QVariant& v = values.first();
        out << field.name() + "=[" + v.toString() + (withTypes ? QString(":") + v.typeName() : QString()) + "]";
    }
    return out;
}

struct ShownReport {
    QStringList values;
    QString text;
    QStringList modals;
};

// Presses F5 on the form and answers the windows it opens, reading the viewer's report.
inline ShownReport runByF5(FormDriver& form, bool withTypes = false) {
    ShownReport shown;
    ScriptedModals modals([&](QDialog& dialog) {
        shown.modals << dialog.windowTitle();
        if (auto* viewer = dynamic_cast<report::frmReportViewer*>(&dialog)) {
            std::shared_ptr<report::Report> report = viewer->viewer().reportSource();
            shown.values = fieldValues(*report, withTypes);
            shown.text = pdfText(*report);
        }
        return int(QDialog::Accepted);
    });
    form.press(Qt::Key_F5);
    return shown;
}

}  // namespace tervian::testing
