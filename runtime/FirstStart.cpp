#include "runtime/FirstStart.h"

#include "platform/db/Transaction.h"
#include "runtime/Errors.h"
#include "runtime/LoginContext.h"
#include "runtime/Password.h"

#include <QDate>
#include <QSqlQuery>

namespace tervian::runtime {

bool hasAdministrator() {
    return dbConn().scalar(QStringLiteral("SELECT COUNT(*) FROM Adm_user WHERE Usercode = 1")).toInt() > 0;
}

void createAdministrator(const QString& password) {
    if (password.trimmed().isEmpty())
        throw AppError(AppError::InvalidCall, QStringLiteral("The administrator's password must not be empty."));
    const QString stored = Encode_Password(password);
    db::Database& db = dbConn();
    db::Transaction tx(db);
    tx.lockTable(QStringLiteral("Adm_user"));
    if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM Adm_user WHERE Usercode = 1")).toInt() == 0) {
        db.exec(QStringLiteral("INSERT INTO Adm_user (Usercode, Username, Loginname, Password, Usertype, Activeflag, "
                               "Createdby, Createddt) VALUES (1, ?, ?, ?, 1, 1, 1, ?)"),
                {QStringLiteral("ADMIN"), QStringLiteral("ADMIN"), stored, QDate::currentDate()});
        for (int module : {Module::InPatient, Module::OutPatient, Module::Pharmacy, Module::Laboratory,
                           Module::Insurance, Module::Administration})
            db.exec(QStringLiteral("INSERT INTO Adm_UserModule (UserCode, ModuleCode, Activeflag) VALUES (1, ?, 1)"),
                    {module});
    }
    tx.commit();
}

QString takeAdministratorPasswordFromEnvironment() {
    const QString given = qEnvironmentVariable("TERVIAN_ADMIN_PASSWORD");
    qunsetenv("TERVIAN_ADMIN_PASSWORD");
    return given;
}

int financialYearOf(const QDate& day) {
    return day.month() >= 4 ? day.year() : day.year() - 1;
}

void ensureFirstYear(const QDate& today) {
    db::Database& db = dbConn();
    db::Transaction tx(db);
    tx.lockTable(QStringLiteral("Gen_Year"));
    if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM Gen_Year")).toInt() == 0)
        db.exec(QStringLiteral("INSERT INTO Gen_Year (Yearcode, Companycode, Activeflag) VALUES (?, 1, 1)"),
                {financialYearOf(today)});
    tx.commit();
}

bool fillPharmacyCompany() {
    static const QString columns = QStringLiteral(
        "Companyname, Phy_cmpname, DLNO, VAT, Cst, Doorno, Street, Area, City, State, Pincode, Phoneno, Mobileno, "
        "Email, Remarks");
    db::Database& db = dbConn();
    db::Transaction tx(db);
    tx.lockTable(QStringLiteral("Pharma_Company"));
    QSqlQuery own = db.exec(QStringLiteral("SELECT Companyname FROM Pharma_Company WHERE Companycode = 1"));
    const bool hasRow = own.next();
    if (hasRow && !own.value(0).toString().trimmed().isEmpty())
        return true;
    for (const char* table : {"lab_Company", "Gen_Company"}) {
        QSqlQuery source = db.exec(
            QStringLiteral("SELECT %1 FROM %2 WHERE Companycode = 1").arg(columns, QLatin1String(table)));
        if (!source.next() || source.value(0).toString().trimmed().isEmpty())
            continue;
        QVariantList values;
        const int count = int(columns.count(QLatin1Char(',')) + 1);
        for (int i = 0; i < count; ++i)
            values << (source.value(i).isNull() ? QVariant(QString()) : QVariant(source.value(i).toString()));
        if (hasRow) {
            QStringList sets;
            for (const QString& column : columns.split(QStringLiteral(", ")))
                sets << column + QStringLiteral(" = ?");
            db.exec(QStringLiteral("UPDATE Pharma_Company SET %1, Activeflag = 1 WHERE Companycode = 1")
                        .arg(sets.join(QStringLiteral(", "))),
                    values);
        } else {
            values << QDate::currentDate();
            QStringList marks;
            for (int i = 0; i < count; ++i)
                marks << QStringLiteral("?");
            db.exec(QStringLiteral("INSERT INTO Pharma_Company (Companycode, %1, Createdby, Createddt, Activeflag) "
                                   "VALUES (1, %2, 1, ?, 1)")
                        .arg(columns, marks.join(QStringLiteral(", "))),
                    values);
        }
        tx.commit();
        return true;
    }
    return false;
}

void ensureSettingsRow() {
    db::Database& db = dbConn();
    db::Transaction tx(db);
    tx.lockTable(QStringLiteral("SETTINGS"));
    // The colour number of light yellow, RGB(255, 255, 128).
    const QString lightYellow = QString::number(255 + 255 * 256 + 128 * 65536);
    if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM SETTINGS")).toInt() == 0)
        db.exec(QStringLiteral("INSERT INTO SETTINGS (FocusColor, DiscountRequired, SMSSettings, SMSRequired) "
                               "VALUES (?, 0, 0, 0)"),
                {lightYellow});
    tx.commit();
}

void seedPatientMasters() {
    db::Database& db = dbConn();
    const QDate today = QDate::currentDate();
    db::Transaction tx(db);
    tx.lockTable(QStringLiteral("Gen_Title"));
    tx.lockTable(QStringLiteral("Gen_BloodGroup"));
    tx.lockTable(QStringLiteral("Gen_Occupation"));
    if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM Gen_Title")).toInt() == 0) {
        // The remark says which sex the registration gives the title.
        static const std::pair<const char*, const char*> titles[] = {
            {"Mr.", "Male"}, {"Mrs.", "Female"}, {"Miss", "Female"}, {"Ms.", "Female"},
            {"Master", "Male"}, {"Baby", "Male or female"}, {"Dr.", "Male or female"},
        };
        int code = 0;
        for (const auto& [title, sex] : titles) {
            ++code;
            db.exec(QStringLiteral("INSERT INTO Gen_Title (Titlecode, Titledesc, Remarks, IsDefault, Createdby, Createddt) "
                                   "VALUES (?, ?, ?, ?, 1, ?)"),
                    {code, QString::fromLatin1(title), QString::fromLatin1(sex), code == 1 ? 1 : 0, today});
        }
    }
    // The code-0 "Not Required" row alone does not count: it cannot be picked as a group.
    if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM Gen_BloodGroup WHERE BloodGroupcode <> 0")).toInt() == 0) {
        int code = 0;
        for (const char* group : {"A+", "A-", "B+", "B-", "AB+", "AB-", "O+", "O-"})
            db.exec(QStringLiteral("INSERT INTO Gen_BloodGroup (BloodGroupcode, BloodGroupDesc, IsDefault, Createdby, "
                                   "Createddt) VALUES (?, ?, 0, 1, ?)"),
                    {++code, QString::fromLatin1(group), today});
    }
    // As with the blood groups, the code-0 "Not Required" row does not count. None is the
    // default: the registration then asks for the patient's.
    if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM Gen_Occupation WHERE Occupationcode <> 0")).toInt() == 0) {
        int code = 0;
        for (const char* occupation :
             {"Agriculturist", "Business", "Daily Wage Labourer", "Doctor", "Driver", "Engineer", "Government Employee",
              "Home Maker", "Lawyer", "Nurse", "Private Employee", "Retired", "Self Employed", "Student", "Teacher",
              "Unemployed", "Others"})
            db.exec(QStringLiteral("INSERT INTO Gen_Occupation (Occupationcode, Occupation, IsDefault, Createdby, "
                                   "Createddt) VALUES (?, ?, 0, 1, ?)"),
                    {++code, QString::fromLatin1(occupation), today});
    }
    tx.commit();
}

}  // namespace tervian::runtime
