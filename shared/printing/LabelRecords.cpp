/*
 * Stores the label settings and field names, and runs label selections through the LabelPrint flag
 * on Gen_Patient. A run first sets the flags to the patients given, then LabelQuery reads back
 * whoever is flagged, so that column is the state shared between choosing and printing. The
 * functions work on dbConn(), and those that write with several statements hold a transaction that
 * must reach commit().
 */
#include "shared/printing/LabelRecords.h"

#include "platform/db/Transaction.h"
#include "runtime/LoginContext.h"

#include <QSqlQuery>

namespace tervian::printing {

using runtime::dbConn;

namespace {

// Every field of a label, in field-list order, of the patients flagged for labels.
const char* const LabelQuery =
    "SELECT p.Patientcode, p.Patientname, p.Doorno, p.Street, a.Areaname, c.Cityname, s.Statename, p.Phoneno, "
    "p.Mobileno, p.Email FROM Gen_Patient p LEFT JOIN Gen_Area a ON a.Areacode = p.Areacode "
    "LEFT JOIN Gen_City c ON c.Citycode = a.Citycode LEFT JOIN Gen_State s ON s.Statecode = c.Statecode "
    "WHERE p.LabelPrint = 1 ORDER BY p.Patientname, p.Patientcode";
// Must equal the number of columns LabelQuery selects, since labelsOf reads them by position:
// Patientcode is 0 and Email is 9.
constexpr int LabelColumns = 10;

// Opens no transaction of its own, so it is called inside one: between the clearing and the last
// mark the flags are incomplete. An empty list leaves no patient flagged, and a code given twice
// just sets its flag again.
void flagOnly(db::Database& db, const QList<qint32>& patientCodes) {
    db.exec(QStringLiteral("UPDATE Gen_Patient SET LabelPrint = 0"));
    for (const qint32 code : patientCodes)
        markForLabel(code, true);
}

}  // namespace

std::optional<StoredLabelSettings> readLabelSettings() {
    QSqlQuery settings = dbConn().exec(QStringLiteral(
        "SELECT ColumnsPerRow, SpaceBetweenColumns, SpaceBetweenLabelRows, LabelWidth, FontName, FontSize "
        "FROM LABELSETTINGS"));
    if (!settings.next())
        return std::nullopt;
    return StoredLabelSettings{settings.value(0), settings.value(1),           settings.value(2),
                               settings.value(3), settings.value(4).toString(), settings.value(5)};
}

QStringList labelFieldNames() {
    QSqlQuery fields = dbConn().exec(QStringLiteral("SELECT LabelFieldName FROM LABELFIELDS"));
    QStringList names;
    while (fields.next())
        names << fields.value(0).toString();
    return names;
}

void saveLabelSettings(const LabelSettingsEntry& settings) {
    db::Database& db = dbConn();
    db::Transaction transaction(db);
    // Has no WHERE, so whatever rows were there go and the insert leaves exactly one for
    // readLabelSettings.
    db.exec(QStringLiteral("DELETE FROM LABELSETTINGS"));
    db.exec(QStringLiteral("INSERT INTO LABELSETTINGS (ColumnsPerRow, SpaceBetweenColumns, "
                           "SpaceBetweenLabelRows, LabelWidth, FontName, FontSize) VALUES (?, ?, ?, ?, ?, ?)"),
            {settings.columnsPerRow, settings.spaceBetweenColumns, settings.spaceBetweenRows, settings.labelWidth,
             settings.fontName, settings.fontSize});
    db.exec(QStringLiteral("DELETE FROM LABELFIELDS"));
    for (const QString& field : settings.fields)
        db.exec(QStringLiteral("INSERT INTO LABELFIELDS (LabelFieldName) VALUES (?)"), {field});
    transaction.commit();
}

QList<std::pair<qint32, QString>> labelPatients(std::optional<qint32> areaCode) {
    QString sql = QStringLiteral("SELECT Patientcode, Patientname FROM Gen_Patient WHERE Patientcode > 0");
    QVariantList values;
    if (areaCode) {
        // The condition and its value are added together, so placeholders and values stay in step.
        sql += QStringLiteral(" AND Areacode = ?");
        values << *areaCode;
    }
    sql += QStringLiteral(" ORDER BY Patientname, Patientcode");
    QSqlQuery rows = dbConn().exec(sql, values);
    QList<std::pair<qint32, QString>> patients;
    while (rows.next())
        patients.append({rows.value(0).toInt(), rows.value(1).toString()});
    return patients;
}

void markForLabel(qint32 patientCode, bool print) {
    dbConn().exec(QStringLiteral("UPDATE Gen_Patient SET LabelPrint = ? WHERE Patientcode = ?"),
                  {print ? 1 : 0, patientCode});
}

void markOnlyForLabels(const QList<qint32>& patientCodes) {
    db::Database& db = dbConn();
    db::Transaction transaction(db);
    flagOnly(db, patientCodes);
    transaction.commit();
}

QVector<QVariantList> labelsOf(const QList<qint32>& patientCodes) {
    db::Database& db = dbConn();
    db::Transaction transaction(db);
    flagOnly(db, patientCodes);
    QVector<QVariantList> labels;
    // Sees the flags set just above, as it runs in the same transaction. The LEFT JOINs keep a
    // patient without an area, whose area, city and state then come out NULL.
    QSqlQuery rows = db.exec(QLatin1String(LabelQuery));
    while (rows.next()) {
        QVariantList label;
        for (int column = 0; column < LabelColumns; ++column)
            label << rows.value(column);
        labels << label;
    }
    transaction.commit();
    return labels;
}

}  // namespace tervian::printing
