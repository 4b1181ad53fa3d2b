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

namespace {

// A column of the pharmacy's firm and where its value is found, first non-blank first:
// Company Information (lab_Company) keeps the phones in phone and mobile, the company
// master of the laboratory edition in Phoneno and Mobileno, and only the general company
// master (Gen_Company) holds the drug licence and the tax numbers.
// The firm's columns are narrower than the general company master's (VAT 10 against 20):
// a longer value is cut to the column, as the pharmacy's company window would take it,
// and the firm can be edited there.
struct FirmColumn {
    const char* column;
    int width;
    const char* sources[3];  // "table.column", first first; unused ones null
};
const FirmColumn FirmColumns[] = {
    {"Companyname", 60, {"l.Companyname", "g.Companyname"}},
    {"Phy_cmpname", 50, {"l.Phy_cmpname", "g.Phy_cmpname"}},
    {"DLNO", 50, {"l.DLNO", "g.DLNO"}},
    {"VAT", 10, {"l.VAT", "g.VAT"}},
    {"Cst", 10, {"l.Cst", "g.Cst"}},
    {"Doorno", 50, {"l.Doorno", "g.Doorno"}},
    {"Street", 50, {"l.Street", "g.Street"}},
    {"Area", 50, {"l.Area", "g.Area"}},
    {"City", 50, {"l.City", "g.City"}},
    {"State", 50, {"l.State", "g.State"}},
    {"Pincode", 10, {"l.Pincode", "g.Pincode"}},
    {"Phoneno", 30, {"l.phone", "l.Phoneno", "g.Phoneno"}},
    {"Mobileno", 30, {"l.mobile", "l.Mobileno", "g.Mobileno"}},
    {"Email", 30, {"l.Email", "g.Email"}},
    {"Remarks", 100, {"l.Remarks", "g.Remarks"}},
    {"phone", 50, {"l.phone", "l.Phoneno", "g.Phoneno"}},
    {"mobile", 50, {"l.mobile", "l.Mobileno", "g.Mobileno"}},
    {"mobile1", 50, {"l.mobile1"}},
};

}  // namespace

bool fillPharmacyCompany() {
    db::Database& db = dbConn();
    db::Transaction tx(db);
    tx.lockTable(QStringLiteral("Pharma_Company"));
    QStringList columns;
    for (const FirmColumn& firm : FirmColumns)
        columns << QString::fromLatin1(firm.column);
    QSqlQuery own = db.exec(QStringLiteral("SELECT %1 FROM Pharma_Company WHERE Companycode = 1")
                                .arg(columns.join(QStringLiteral(", "))));
    const bool hasRow = own.next();
    const auto blank = [&](int column) { return !hasRow || own.value(column).toString().trimmed().isEmpty(); };
    bool anyBlank = false;
    for (int column = 0; column < columns.size() && !anyBlank; ++column)
        anyBlank = blank(column);
    if (!anyBlank)
        return true;
    // Row 1 of both masters side by side (either may be missing): each column of the firm
    // takes the first of its sources that holds something.
    QStringList sources;
    for (const FirmColumn& firm : FirmColumns)
        for (const char* source : firm.sources)
            if (source)
                sources << QString::fromLatin1(source);
    sources.removeDuplicates();
    QSqlQuery found = db.exec(QStringLiteral("SELECT %1 FROM (SELECT 1 AS Companycode) one "
                                             "LEFT JOIN lab_Company l ON l.Companycode = one.Companycode "
                                             "LEFT JOIN Gen_Company g ON g.Companycode = one.Companycode")
                                  .arg(sources.join(QStringLiteral(", "))));
    if (!found.next())
        return false;
    // Only the firm's blank columns are filled: a value typed in the pharmacy's company
    // window stays whatever the masters hold.
    QStringList filled;
    QVariantList values;
    for (int column = 0; column < columns.size(); ++column) {
        if (!blank(column))
            continue;
        const FirmColumn& firm = FirmColumns[column];
        QString value;
        for (const char* source : firm.sources) {
            if (!source)
                break;
            value = found.value(int(sources.indexOf(QString::fromLatin1(source)))).toString().trimmed();
            if (!value.isEmpty())
                break;
        }
        if (value.isEmpty())
            continue;
        filled << columns[column];
        values << value.left(firm.width);
    }
    const bool named = !blank(0) || filled.contains(columns.first());
    if (!named)
        return false;  // neither master names the hospital yet
    if (hasRow) {
        if (!filled.isEmpty()) {
            QStringList sets;
            for (const QString& column : filled)
                sets << column + QStringLiteral(" = ?");
            db.exec(QStringLiteral("UPDATE Pharma_Company SET %1, Activeflag = 1 WHERE Companycode = 1")
                        .arg(sets.join(QStringLiteral(", "))),
                    values);
        }
    } else {
        values << QDate::currentDate();
        const QStringList marks(filled.size(), QStringLiteral("?"));
        db.exec(QStringLiteral("INSERT INTO Pharma_Company (Companycode, %1, Createdby, Createddt, Activeflag) "
                               "VALUES (1, %2, 1, ?, 1)")
                    .arg(filled.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
                values);
    }
    tx.commit();
    return true;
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
    tx.lockTable(QStringLiteral("Gen_State"));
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
    // The country's states and union territories, by name: a city is saved under its
    // state, and an area under its city, so without them no address could be added from
    // the registration. The code-0 "Not Required" row does not count.
    if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM Gen_State WHERE Statecode <> 0")).toInt() == 0) {
        int code = 0;
        for (const char* state :
             {"Andaman and Nicobar Islands", "Andhra Pradesh", "Arunachal Pradesh", "Assam", "Bihar", "Chandigarh",
              "Chhattisgarh", "Dadra and Nagar Haveli and Daman and Diu", "Delhi", "Goa", "Gujarat", "Haryana",
              "Himachal Pradesh", "Jammu and Kashmir", "Jharkhand", "Karnataka", "Kerala", "Ladakh", "Lakshadweep",
              "Madhya Pradesh", "Maharashtra", "Manipur", "Meghalaya", "Mizoram", "Nagaland", "Odisha", "Puducherry",
              "Punjab", "Rajasthan", "Sikkim", "Tamil Nadu", "Telangana", "Tripura", "Uttar Pradesh", "Uttarakhand",
              "West Bengal"})
            db.exec(QStringLiteral("INSERT INTO Gen_State (Statecode, Statename, Createdby, Createddt) VALUES (?, ?, 1, ?)"),
                    {++code, QString::fromLatin1(state), today});
    }
    tx.commit();
}

}  // namespace tervian::runtime
