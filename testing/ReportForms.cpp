/*
 * Runs a report form once and checks what its viewer was given. A case sets its filters with fill,
 * then expectPreview presses F5 through runByF5, which reads the report's parameter values and PDF
 * text while the viewer is open, and compares them with the expected ones. The sign-in values, the
 * report type and the current report are shared by the whole process, so SetUp must run before a
 * form is driven.
 */
#include "testing/ReportForms.h"

#include "platform/report/ReportViewer.h"
#include "runtime/LoginContext.h"
#include "runtime/ProgramShell.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>

namespace tervian::testing {

// Needs pdftotext on the search path; its "-" argument sends the text to standard output. The PDF
// is deleted with the temporary folder on return.
QString pdfText(const report::Report& report) {
    QTemporaryDir dir;
    const QString path = dir.filePath("preview.pdf");
    report.exportToPdf(path);
    QProcess p;
    p.start("pdftotext", {"-layout", path, "-"});
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

QStringList fieldValues(report::Report& report, bool withTypes) {
    QStringList out;
    // Parameter fields are numbered from 1, so the count itself is the last index.
    for (int i = 1; i <= report.parameterFieldCount(); ++i) {
        report::ParameterField& field = report.parameterField(i);
        const QVariantList values = field.currentValues();
        if (values.isEmpty()) {
            out << field.name() + "=<empty>";
            continue;
        }
        // Reads just the first of a field's values: an int 2 in a field named Shift gives
        // "Shift=[2]", or "Shift=[2:int]" with types.
        const QVariant& v = values.first();
        out << field.name() + "=[" + v.toString() + (withTypes ? QString(":") + v.typeName() : QString()) + "]";
    }
    return out;
}

ShownReport runByF5(FormDriver& form, bool withTypes) {
    ShownReport shown;
    // The report is read inside the handler, while the viewer dialog still exists. Another dialog
    // leaves only its title, which makes expectPreview's check of the titles fail.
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

void chooseListEntry(FormDriver& form, qint32 code) {
    auto& list = form.find<QComboBox>("cboType");
    // An unknown code gives index -1, which clears the selection and fails the check below.
    list.setCurrentIndex(list.findData(code));
    EXPECT_GE(list.currentIndex(), 0) << code;
}

namespace {

// A box's text; a form without the box passes over an empty one.
void setBox(FormDriver& form, const char* name, const QString& text) {
    // An empty text still clears a box the form has, so nothing carries over from an earlier fill.
    if (!text.isEmpty() || form.has(name))
        form.find<QLineEdit>(name).setText(text);
}

}  // namespace

void ReportFormFixture::SetUp() {
    DatabaseTest::SetUp();
    // A skip in the base SetUp returns only from that function, so it is checked again before the
    // engine is needed.
    if (IsSkipped())
        return;
    TERVIAN_REQUIRE_ENGINE();
    runtime::LoginContext& ctx = runtime::loginContext();
    ctx.UserCode = 1;
    ctx.CompanyCode = 1;
    ctx.MsgTitle = m_setting.msgTitle;
    ctx.DbName = "Hospital";
}

void ReportFormFixture::TearDown() {
    runtime::programState().ReportType = 0;
    report::setCurrentReport(nullptr);
    DatabaseTest::TearDown();
}

int ReportFormFixture::previews() {
    return db()
        .scalar("SELECT COUNT(*) FROM USERACTIONS WHERE FormName = ? AND UserAction = 8", {m_setting.formName})
        .toInt();
}

void ReportFormFixture::fill(FormDriver& form, const ReportFilters& f) {
    setBox(form, "txtStart", f.start);
    setBox(form, "txtEnd", f.end);
    setBox(form, "txtStartno", f.startNo);
    setBox(form, "txtEndno", f.endNo);
    if (f.detail)
        form.find<QCheckBox>("chkDetail").setChecked(*f.detail);
    // Each date falls back on its own: a case giving only from runs from that date to the
    // setting's to.
    form.find<QDateEdit>("dtpFromdate").setDate(f.from.isValid() ? f.from : m_setting.from);
    form.find<QDateEdit>("dtpTodate").setDate(f.to.isValid() ? f.to : m_setting.to);
    if (!f.shift.isEmpty())
        form.find<QComboBox>("cboDateShift").setCurrentText(f.shift);
    if (f.code != 0)
        chooseListEntry(form, f.code);
    // Comes after the pick by code, so the typed text is what the list shows when a case gives
    // both.
    if (!f.typed.isEmpty())
        form.find<QComboBox>("cboType").setEditText(f.typed);
}

void ReportFormFixture::expectPreview(FormDriver& form, const ExpectedPreview& expected,
                                      const PreviewReading& reading) {
    // Only the difference counts, so earlier runs in the same test do no harm: 3 before must be 4
    // after.
    const int before = previews();
    const ShownReport shown = runByF5(form, reading.withTypes);
    EXPECT_EQ(shown.modals, QStringList{"Report Viewer"});
    EXPECT_EQ(shown.values, expected.values);
    // Folding turns line breaks into single blanks too, so "Total   12\nCash" is searched as
    // "Total 12 Cash".
    const QString page = reading.foldBlanks ? shown.text.simplified() : shown.text;
    for (const QString& text : expected.shows)
        EXPECT_TRUE(page.contains(text)) << text.toStdString() << "\n" << shown.text.toStdString();
    for (const QString& text : expected.hides)
        EXPECT_FALSE(page.contains(text)) << text.toStdString() << "\n" << shown.text.toStdString();
    if (reading.wholeTexts) {
        EXPECT_FALSE(shown.text.contains(QChar(0x2026))) << "a caption or value cut short\n"
                                                         << shown.text.toStdString();
    }
    EXPECT_EQ(previews(), before + 1) << "the preview is recorded after the viewer closed";
    EXPECT_TRUE(messages.shown().empty()) << messages.texts().join('|').toStdString();
}

}  // namespace tervian::testing
