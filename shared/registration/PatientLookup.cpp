/*
 * Turns a description of which patients to list into a name search: it builds the SQL, shows the
 * modal search window and hands back the picked value. The window gets a function instead of a
 * finished statement, so each filling of the list uses the current shared search text. The pick
 * comes back through state shared with the search window. Headings and selected columns are built
 * apart and must stay in the same order after the return column: name, title, number.
 */
#include "shared/registration/PatientLookup.h"

#include "platform/db/Dialect.h"
#include "platform/ui/Modal.h"
#include "platform/ui/TypedLookup.h"
#include "runtime/Conversions.h"
#include "runtime/Errors.h"
#include "runtime/LoginContext.h"
#include "runtime/SearchSettings.h"
#include "shared/registration/RegistrationPrint.h"

namespace tervian::registration {

namespace {

// The longest whole name: first (50), middle (50) and last name (30) with their blanks.
constexpr int PatientNameLength = 132;

}  // namespace

PatientLookup admittedPatients() {
    PatientLookup lookup;
    lookup.from = QStringLiteral("IP_Admission a INNER JOIN Gen_Patient p ON p.Patientcode = a.PatientCode "
                                 "AND a.AdmissionStatus = 1");
    // The IP number is both the value returned and the number shown; the status test sits in the
    // join, so no condition or bound value is needed.
    lookup.returnColumn = lookup.numberColumn = QStringLiteral("a.IPNo");
    return lookup;
}

PatientLookup todaysOutPatients(const QDate& day) {
    PatientLookup lookup;
    lookup.from = QStringLiteral("Gtr_Registration r INNER JOIN Gen_Patient p ON p.Patientcode = r.Patientcode");
    // With numberColumn left empty, the list shows the patient's code under the "Patient No"
    // heading.
    lookup.returnColumn = QStringLiteral("r.Patientcode");
    lookup.condition = QStringLiteral(" AND p.Activeflag = 1 AND r.Regndate = ? AND NOT EXISTS (SELECT 1 FROM "
                                      "IP_Admission a WHERE a.PatientCode = r.Patientcode AND a.AdmissionStatus = 1)");
    lookup.values = {day};
    return lookup;
}

QString wholePatientName(qint32 patientCode) {
    return runtime::textOf(runtime::dbConn().readValue(
        QStringLiteral("SELECT %1 FROM Gen_Patient p WHERE p.Patientcode = ?").arg(patientNameSql(QStringLiteral("p"))),
        {patientCode}));
}

QStringList patientLookupHeaders(const PatientLookup& lookup) {
    // The name first, as every one-column search lists its entries.
    return {QStringLiteral("Name"), QStringLiteral("Title"),
            lookup.numberColumn.isEmpty() ? QStringLiteral("Patient No") : lookup.numberHeading};
}

db::Condition patientLookupStatement(const db::Database& db, const PatientLookup& lookup, const QString& typed) {
    const QString& p = lookup.patient;
    // These texts are spliced into the SQL and cannot be bound, so they are checked first. Values
    // bind by position, so the condition needs one value for each "?": the out-patient look-up has
    // one of each, the day.
    if (!db::Dialect::isIdentifier(p) || !db::Dialect::isColumnReference(lookup.returnColumn)
        || (!lookup.numberColumn.isEmpty() && !db::Dialect::isColumnReference(lookup.numberColumn))
        || !db::Dialect::isSingleClause(lookup.from) || !db::Dialect::isSingleClause(lookup.condition)
        || lookup.condition.count(QLatin1Char('?')) != lookup.values.size())
        throw runtime::AppError(runtime::AppError::InvalidCall, QStringLiteral("The patient look-up is not usable."));
    const QString name = patientNameSql(p);
    const QString number = lookup.numberColumn.isEmpty() ? p + QStringLiteral(".Patientcode") : lookup.numberColumn;
    // The range on the first name's key narrows the rows by its index before the whole
    // name is compared.
    const QString firstWord = typed.section(QLatin1Char(' '), 0, 0, QString::SectionSkipEmpty);
    // For "Anna Mar" this tests the first name against "Anna" and the next line the whole name
    // against "Anna Mar".
    const db::Condition first = db.dialect().startsWith(p + QStringLiteral(".Patientname"), firstWord);
    const db::Condition whole = db.dialect().startsWith(name, typed);
    db::Condition statement;
    // The left join keeps patients whose title has no row; their title shows empty.
    statement.sql = QStringLiteral("SELECT %1, %3, COALESCE(lookupTitle.Titledesc, ''), %2 FROM %4 "
                                   "LEFT JOIN Gen_Title lookupTitle ON lookupTitle.Titlecode = %5.Titlecode "
                                   "WHERE %6 AND %7%8 ORDER BY %9, %10, %1")
                        .arg(lookup.returnColumn, number, name, lookup.from, p, first.sql, whole.sql, lookup.condition,
                             db::Dialect::caseKey(p + QStringLiteral(".Patientname")), db::Dialect::caseKey(name));
    // The values must follow the order of the placeholders in the text: first name, whole name,
    // then the look-up's condition.
    statement.values = first.values + whole.values + lookup.values;
    return statement;
}

std::optional<QString> pickPatient(const PatientLookup& lookup, const QString& typed, masters::SearchWindowConfig window) {
    masters::OnecolSearchState& state = masters::onecolSearchState();
    // Reset first, or a window closed without a pick could return the value of an earlier search.
    state.returnStatus = false;
    state.returnValue = QStringLiteral("0");
    // The window starts from the text typed and keeps what is typed in it in the
    // program's search text, which the statement reads each time the list is filled.
    runtime::searchSettings().searchText = typed.isEmpty() ? ui::typedLookupText() : typed;
    window.headers = patientLookupHeaders(lookup);
    window.searchLength = PatientNameLength;
    // The look-up is captured by copy, so the function does not depend on the caller's object.
    window.statement = [lookup] {
        return patientLookupStatement(runtime::dbConn(), lookup, runtime::searchSettings().searchText);
    };
    masters::frmSearch dialog(std::move(window));
    ui::Modal::exec(dialog);
    if (!state.returnStatus || state.returnValue == QLatin1String("0"))
        return std::nullopt;
    return state.returnValue;
}

}  // namespace tervian::registration
