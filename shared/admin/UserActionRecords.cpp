#include "shared/admin/UserActionRecords.h"

#include "platform/db/Transaction.h"
#include "runtime/LoginContext.h"

namespace tervian::admin {

using runtime::dbConn;

namespace {

QString condition(const UserActionFilter& filter, QVariantList& values, bool forDeletion) {
    const QString format = QStringLiteral("yyyy-MM-dd");
    QString where = QStringLiteral("ActionDateTime BETWEEN ? AND ?");
    values << filter.from.toString(format) + QStringLiteral(" 00:00:00")
           << filter.to.toString(format) + QStringLiteral(" 23:59:59");
    if (filter.userCode != 0) {
        where += QStringLiteral(" AND UserCode = ?");
        values << filter.userCode;
    }
    if (filter.action != 0) {
        where += QStringLiteral(" AND UserAction = ?");
        values << filter.action;
    }
    if (forDeletion && filter.formCode != 0) {
        where += QStringLiteral(
            " AND UPPER(FormName) = (SELECT UPPER(f.FormName) FROM FORMMASTER f WHERE f.FormCode = ?)");
        values << filter.formCode;
    } else if (!forDeletion && !filter.formDescription.isEmpty()) {
        where += QStringLiteral(" AND FormDescription = ?");
        values << filter.formDescription;
    }
    return where;
}

}  // namespace

QSqlQuery userActions(const UserActionFilter& filter) {
    QVariantList values;
    const QString where = condition(filter, values, false);
    return dbConn().exec(QStringLiteral("SELECT ActionDateTime, LoginName, FormDescription, RefNumber, UserAction "
                                        "FROM vw_UserActions WHERE ")
                             + where + QStringLiteral(" ORDER BY ActionDateTime"),
                         values);
}

void deleteUserActions(const UserActionFilter& filter, bool complete) {
    db::Database& db = dbConn();
    db::Transaction tx(db);
    if (complete) {
        db.exec(QStringLiteral("DELETE FROM USERACTIONS"));
    } else {
        QVariantList values;
        const QString where = condition(filter, values, true);
        db.exec(QStringLiteral("DELETE FROM USERACTIONS WHERE ") + where, values);
    }
    tx.commit();
}

}  // namespace tervian::admin
