#include "shared/admin/FormRecords.h"

#include "platform/db/Transaction.h"
#include "runtime/Conversions.h"
#include "runtime/LoginContext.h"
#include "runtime/Numbering.h"

#include <QDateTime>
#include <QSqlQuery>
#include <QStringList>

namespace tervian::admin {

using runtime::dbConn;
using runtime::toWholeNumber;

const std::array<const char*, RightsColumns> RightsColumnNames = {
    "DataAccess", "DataSave",    "DataUpdate", "DataDelete", "DataPreview", "DataPrint",
    "DataProcess", "DataExport", "DataSMS",    "DataEmail",  "DataCancel",  "DataAuthorise"};

namespace {

const QString FormColumns = QStringLiteral("FormCode, FormName, FormDescription, FormType, ModuleType");

QString textOf(const QVariant& value) { return value.isNull() ? QString() : value.toString(); }

// Empty text is stored as '', never as Null.
QString stored(const QString& text) { return text.isNull() ? QStringLiteral("") : text; }

FormEntry formOf(const QSqlQuery& row) {
    FormEntry form;
    form.code = toWholeNumber<qint32>(row.value(0));
    form.formName = textOf(row.value(1));
    form.description = textOf(row.value(2));
    form.formType = row.value(3).isNull() ? qint16(0) : toWholeNumber<qint16>(row.value(3));
    form.moduleType = row.value(4).isNull() ? 0 : toWholeNumber<qint32>(row.value(4));
    return form;
}

QList<FormEntry> forms(const QString& tail, const QVariantList& values) {
    QList<FormEntry> result;
    QSqlQuery rows = dbConn().exec(QStringLiteral("SELECT %1 FROM FORMMASTER %2").arg(FormColumns, tail), values);
    while (rows.next())
        result.append(formOf(rows));
    return result;
}

// The rows of the user that belong to the module: saved under it, or of one of its forms.
const QString RightsOfModule = QStringLiteral(
    "UserCode = ? AND (ModuleCode = ? OR FormCode IN (SELECT FormCode FROM FORMMASTER WHERE ModuleType = ?))");

}  // namespace

QList<FormEntry> allForms() { return forms(QStringLiteral("ORDER BY FormName, FormCode"), {}); }

QList<FormEntry> formsOfModule(qint32 moduleCode) {
    return forms(QStringLiteral("WHERE ModuleType = ? ORDER BY FormDescription, FormCode"), {moduleCode});
}

std::optional<FormEntry> loadForm(qint32 code) {
    const QList<FormEntry> found = forms(QStringLiteral("WHERE FormCode = ?"), {code});
    if (found.isEmpty())
        return std::nullopt;
    return found.first();
}

qint32 insertForm(const FormEntry& form) {
    db::Database& db = dbConn();
    const qint32 user = runtime::loginContext().UserCode;
    const QDateTime now = QDateTime::currentDateTime();
    db::Transaction tx(db);
    const qint32 code = runtime::Get_MaxNo(QStringLiteral("FORMMASTER"), QStringLiteral("FormCode"), runtime::WholeTable);
    db.exec(QStringLiteral("INSERT INTO FORMMASTER (FormCode, FormName, FormDescription, FormType, CreatedUserCode, "
                           "CreatedDateTime, ModifiedUserCode, ModifiedDateTime, Approved, ApprovedBy, ActiveStatus, "
                           "StatusDoneBy, ModuleType, ModuleCode) VALUES (?, ?, ?, ?, ?, ?, 0, ?, 1, ?, 1, ?, ?, ?)"),
            {code, stored(form.formName), stored(form.description), form.formType, user, now, now, user, user, form.moduleType,
             form.moduleType});
    tx.commit();
    return code;
}

bool updateForm(const FormEntry& form) {
    if (form.code == 0)
        return false;
    db::Database& db = dbConn();
    db::Transaction tx(db);
    const int changed = db.execute(
        QStringLiteral("UPDATE FORMMASTER SET FormName = ?, FormDescription = ?, ModifiedUserCode = ?, "
                       "ModifiedDateTime = ?, Approved = 1, FormType = ?, ModuleType = ?, ModuleCode = ? "
                       "WHERE FormCode = ?"),
        {stored(form.formName), stored(form.description), runtime::loginContext().UserCode, QDateTime::currentDateTime(),
         form.formType, form.moduleType, form.moduleType, form.code});
    tx.commit();
    return changed > 0;
}

bool deleteForm(qint32 code) {
    if (code == 0)
        return false;
    db::Database& db = dbConn();
    db::Transaction tx(db);
    const QVariant name = db.scalar(QStringLiteral("SELECT FormName FROM FORMMASTER WHERE FormCode = ?"), {code});
    if (!name.isValid())
        return false;
    db.exec(QStringLiteral("DELETE FROM FORMRIGHTS WHERE FormCode = ?"), {code});
    db.exec(QStringLiteral("DELETE FROM FORMMASTER WHERE FormCode = ?"), {code});
    // Rows kept before rights carried the form's code name the form only; they go with
    // the last entry of that name.
    db.exec(QStringLiteral("DELETE FROM FORMRIGHTS WHERE FormCode IS NULL AND UPPER(DataFormName) = UPPER(?) AND NOT "
                           "EXISTS (SELECT 1 FROM FORMMASTER WHERE UPPER(FormName) = UPPER(?))"),
            {name, name});
    tx.commit();
    return true;
}

QList<FormRightsLine> blankRights(qint32 moduleCode) {
    QList<FormRightsLine> lines;
    for (const FormEntry& form : formsOfModule(moduleCode))
        lines.append({form.code, form.formName, form.description, {}});
    return lines;
}

QList<FormRightsLine> storedRights(qint32 userCode, qint32 moduleCode) {
    QStringList columns;
    for (const char* column : RightsColumnNames)
        columns << QStringLiteral("r.") + QString::fromLatin1(column);
    QSqlQuery rows = dbConn().exec(
        QStringLiteral("SELECT f.FormCode, f.FormName, f.FormDescription, %1 FROM FORMRIGHTS r "
                       "INNER JOIN FORMMASTER f ON f.FormCode = r.FormCode "
                       "WHERE r.UserCode = ? AND f.ModuleType = ? ORDER BY f.FormDescription, f.FormCode, r.ModuleCode")
            .arg(columns.join(QStringLiteral(", "))),
        {userCode, moduleCode});
    QList<FormRightsLine> lines;
    while (rows.next()) {
        FormRightsLine line{toWholeNumber<qint32>(rows.value(0)), textOf(rows.value(1)), textOf(rows.value(2)), {}};
        // A form saved under two modules shows once.
        if (!lines.isEmpty() && lines.last().formCode == line.formCode)
            continue;
        for (int i = 0; i < RightsColumns; ++i)
            line.rights[i] = !rows.value(3 + i).isNull() && rows.value(3 + i).toInt() == 1;
        lines.append(line);
    }
    return lines;
}

bool saveRights(qint32 userCode, qint32 moduleCode, const QList<FormRightsLine>& lines) {
    if (lines.isEmpty())
        return false;
    QStringList columns;
    for (const char* column : RightsColumnNames)
        columns << QString::fromLatin1(column);
    const QString insert =
        QStringLiteral("INSERT INTO FORMRIGHTS (UserCode, FormCode, DataFormName, %1, ModuleCode) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
            .arg(columns.join(QStringLiteral(", ")));
    db::Database& db = dbConn();
    db::Transaction tx(db);
    db.exec(QStringLiteral("DELETE FROM FORMRIGHTS WHERE ") + RightsOfModule, {userCode, moduleCode, moduleCode});
    for (const FormRightsLine& line : lines) {
        QVariantList values{userCode, line.formCode, stored(line.formName)};
        for (bool right : line.rights)
            values << (right ? 1 : 0);
        values << moduleCode;
        db.exec(insert, values);
    }
    tx.commit();
    return true;
}

void deleteRights(qint32 userCode, qint32 moduleCode) {
    db::Database& db = dbConn();
    db::Transaction tx(db);
    db.exec(QStringLiteral("DELETE FROM FORMRIGHTS WHERE ") + RightsOfModule, {userCode, moduleCode, moduleCode});
    tx.commit();
}

}  // namespace tervian::admin
