/*
 * Maintains Gen_Department through MasterForm, with a person in charge, a contact person, a
 * contact number and remarks beside the code and name. MasterForm drives the work, while the
 * overrides here move the four extra values between row, fields and stored columns. Input is
 * guarded in two stages: previewKey() filters or replaces keys as they are typed, and ownChecks()
 * tests the finished texts of the person and number fields. The remarks field limits its own
 * length each time its text changes.
 */
#include "shared/masters/frmDepartment.h"

#include "platform/ui/Layout.h"

#include "runtime/Conversions.h"
#include "runtime/FormHelpers.h"
#include "shared/masters/reports/ClinicalListReports.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSqlQuery>
#include <QTextCursor>

namespace tervian::masters {

using namespace tervian::runtime;

namespace {

// Needed as a constant because QPlainTextEdit has no maximum length of its own, unlike the line
// edits, which get theirs through makeField().
constexpr int RemarksLimit = 50;

// The parent owns the returned box and deletes it, so the members that keep these pointers never
// free them.
QLineEdit* makeField(QWidget* parent, const char* name, int limit) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setMaxLength(limit);
    return box;
}


}  // namespace

MasterConfig frmDepartment::masterConfig() {
    MasterConfig c;
    c.windowName = QStringLiteral("frmDepartment");
    c.caption = QStringLiteral("Department");
    c.table = QStringLiteral("Gen_Department");
    c.codeColumn = QStringLiteral("Departmentcode");
    c.nameColumn = QStringLiteral("Departmentname");
    c.nameLimit = 30;
    c.hasNotRequiredRow = false;
    // Allows a hyphen in the department name in addition to the characters accepted by default.
    c.allowedChars = QStringLiteral("-");
    c.searchLabel = QStringLiteral("Search by Department Name");
    c.listTitle = QStringLiteral("Department List");
    c.entryHeading = QStringLiteral("Department Details");
    c.codeLabel = QStringLiteral("Department Code");
    c.nameLabel = QStringLiteral("Department Name");
    c.viewHeading = QStringLiteral("Department Details");
    c.viewLabel = QStringLiteral("Department Starts With ");
    c.msgBlankName = QStringLiteral("Department name should not be blank");
    c.msgInvalidChars = QStringLiteral("Department name should not contain invalid characters");
    c.msgNameExists = QStringLiteral("Department name already exists");
    c.msgSaved = QStringLiteral("Data Saved Successfullty");
    c.msgDeleteQuestion = QStringLiteral("Are you Sure To Delete This Deapartment");
    c.codeBoxEnterDisplays = true;
    c.pageButtonsFollowPage = true;
    c.viewColumns = {QStringLiteral("Departmentname"), QStringLiteral("Contactperson"), QStringLiteral("Contactno")};
    // Three columns take four captions and four widths, since the running number comes first. The
    // department code is not among the columns of this view.
    c.viewCaptions = QStringLiteral("SL.~Department Name~Contact Person~Contact No");
    c.viewWidths = QStringLiteral("600~3200~3200~2035");
    c.emptyCaptions = QStringLiteral("Sno~Department name~Contact person~Contact no.");
    c.emptyWidths = c.viewWidths;
    c.reportTemplate = QStringLiteral("crpDepartmentlistReport");
    c.reportQuery = QStringLiteral("SP_Rpt_DepartmentList");
    return c;
}

frmDepartment::frmDepartment(QWidget* parent) : MasterForm(masterConfig(), parent) { build(); }

void frmDepartment::buildOwnFields(ui::FieldRows& fields) {
    txtIncharge = makeField(this, "txtIncharge", 30);
    txtContactperson = makeField(this, "txtContactperson", 30);
    txtContactno = makeField(this, "txtContactno", 30);
    txtRemarks = new QPlainTextEdit(this);
    txtRemarks->setObjectName(QStringLiteral("txtRemarks"));
    txtRemarks->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Otherwise Tab would insert a tab character into the remarks and the keyboard user could not
    // leave the field with it.
    txtRemarks->setTabChangesFocus(true);
    txtRemarks->setFixedHeight(txtRemarks->fontMetrics().lineSpacing() * 4);
    // The remarks column holds 50 characters; what goes beyond is cut off as it is typed.
    connect(txtRemarks, &QPlainTextEdit::textChanged, this, [this] {
        const QString text = txtRemarks->toPlainText();
        // This test also ends the recursion: setPlainText() below raises textChanged again, and
        // that nested call finds exactly 50 characters and returns. Pasting 53 characters into an
        // empty field therefore costs one extra pass and drops the last three.
        if (text.size() <= RemarksLimit)
            return;
        txtRemarks->setPlainText(text.left(RemarksLimit));
        // setPlainText() puts the cursor back at the start; without this move the next typed
        // character would land in front of the text.
        txtRemarks->moveCursor(QTextCursor::End);
    });
    fields.add(QStringLiteral("Department Incharge"), txtIncharge);
    fields.add(QStringLiteral("Contact Person"), txtContactperson);
    fields.add(QStringLiteral("Contact No"), txtContactno);
    fields.add(QStringLiteral("Remarks"), txtRemarks);
}

// showOwnFields() reads the row by these same names, so a column renamed here has to be renamed
// there too.
QStringList frmDepartment::ownDisplayColumns() const {
    return {QStringLiteral("Incharge"), QStringLiteral("Contactperson"), QStringLiteral("Contactno"),
            QStringLiteral("Remarks")};
}

void frmDepartment::showOwnFields(const QSqlQuery& row) {
    txtIncharge->setText(textOf(row.value(QStringLiteral("Incharge"))));
    txtContactperson->setText(textOf(row.value(QStringLiteral("Contactperson"))));
    txtContactno->setText(textOf(row.value(QStringLiteral("Contactno"))));
    // Setting the text raises textChanged too, so a remark is held to the limit when it is loaded
    // as well as when it is typed.
    txtRemarks->setPlainText(textOf(row.value(QStringLiteral("Remarks"))));
}

void frmDepartment::clearOwnFields() {
    txtIncharge->clear();
    txtContactperson->clear();
    txtContactno->clear();
    txtRemarks->clear();
}

// Tests the fields from top to bottom and stops at the first refusal, so one message appears at a
// time. An empty field passes, which makes all three optional. Both names may contain a full stop,
// as in "Dr.".
MasterForm::CheckResult frmDepartment::ownChecks() {
    if (!txtIncharge->text().isEmpty() && Check_SpecialChars(txtIncharge->text(), QStringLiteral("."))) {
        failCheck(namingRefusedChars(QStringLiteral("Department incharge should not contain invalid characters"),
                                     txtIncharge->text(), QStringLiteral(".")),
                  *txtIncharge);
        return CheckResult::Fail;
    }
    if (!txtContactperson->text().isEmpty() && Check_SpecialChars(txtContactperson->text(), QStringLiteral("."))) {
        failCheck(namingRefusedChars(QStringLiteral("Contact person should not contain invalid characters"),
                                     txtContactperson->text(), QStringLiteral(".")),
                  *txtContactperson);
        return CheckResult::Fail;
    }
    // Digits, blanks, commas, hyphens and slashes: "0491-2500 / 2501".
    if (!txtContactno->text().isEmpty() && Check_Digits(txtContactno->text(), QStringLiteral(" ,-,/"))) {
        // The list of extra characters is the one given to the check above; keep the two alike, so
        // that the message names just what the check refused.
        failCheck(namingRefusedDigits(QStringLiteral("Invalid contact no"), txtContactno->text(), QStringLiteral(" ,-,/")),
                  *txtContactno);
        return CheckResult::Fail;
    }
    return CheckResult::Pass;
}

// The texts go out as they stand in the fields; this class does not override trimOwnFields().
QList<ColumnValue> frmDepartment::ownValues() const {
    return {{QStringLiteral("Incharge"), txtIncharge->text()},
            {QStringLiteral("Contactperson"), txtContactperson->text()},
            {QStringLiteral("Contactno"), txtContactno->text()},
            {QStringLiteral("Remarks"), txtRemarks->toPlainText()}};
}

// The report is chosen by the template name set in masterConfig(), so that name has to be one
// clinicalListReport() knows.
std::shared_ptr<report::Report> frmDepartment::listReport() const {
    return clinicalListReport(config().reportTemplate);
}

bool frmDepartment::previewKey(QKeyEvent* event) {
    QWidget* focus = focusWidget();
    const int key = event->key();
    // Enter on the number pad arrives with KeypadModifier set; without the mask it would miss the
    // contact number branch below.
    const auto mods = event->modifiers() & ~Qt::KeypadModifier;
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    // Compares the typed text and not a key code, so it works wherever the keyboard layout puts
    // the apostrophe. A backquote is inserted in its place, replacing any selected text, and the
    // original key is consumed.
    if (focus == txtRemarks && event->text() == QLatin1String("'")) {
        txtRemarks->insertPlainText(QStringLiteral("`"));
        return true;
    }
    if (focus == txtContactno && mods == Qt::NoModifier) {
        if (enter) {
            focusNextChild();  // on to the next field, its text left as it is
            return true;
        }
        // From the keyboard the number takes digits, hyphens and blanks only.
        if (!event->text().isEmpty() && key != Qt::Key_Backspace && key != Qt::Key_Escape && key != Qt::Key_Tab) {
            // Stricter than ownChecks(), which also accepts commas and slashes: a number such as
            // "2500/2501" can be pasted or loaded from a row and still passes the check there.
            const QChar typed = event->text().at(0);
            if (typed.isPrint() && !(typed >= QLatin1Char('0') && typed <= QLatin1Char('9'))
                && typed != QLatin1Char('-') && typed != QLatin1Char(' '))
                return true;
        }
    }
    return MasterForm::previewKey(event);
}

}  // namespace tervian::masters
