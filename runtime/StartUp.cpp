#include "runtime/StartUp.h"

#include "platform/db/Transaction.h"
#include "platform/report/Templates.h"
#include "platform/ui/Messages.h"
#include "runtime/Dates.h"
#include "runtime/Errors.h"
#include "runtime/IniFile.h"
#include "runtime/LoginContext.h"
#include "runtime/Numbering.h"
#include "schema/Schema.h"

#include <QDate>
#include <QDir>
#include <algorithm>
#include <iterator>

namespace tervian::runtime {

using db::Database;
using ui::Messages;

db::ConnectionSettings connectionSettingsFromContext() {
    const LoginContext& ctx = loginContext();
    // Without its settings file the connection would fail for want of a database name;
    // the user is told the cause instead.
    if (!iniReadFailure().isEmpty())
        throw db::DbError(db::DbError::Kind::OpenFailed, iniReadFailure());
    db::ConnectionSettings settings;
    const QString provider = ctx.DbProvider.trimmed().toLower();
    if (provider.isEmpty() || provider == QLatin1String("sqlite"))
        settings.engine = db::Engine::Sqlite;
    else if (provider == QLatin1String("postgres") || provider == QLatin1String("postgresql"))
        settings.engine = db::Engine::Postgres;
    else
        throw db::DbError(db::DbError::Kind::OpenFailed,
                          QStringLiteral("dbconfig.ini names an unknown PROVIDER \"%1\" (use sqlite or postgres).")
                              .arg(ctx.DbProvider.trimmed()));
    settings.server = ctx.DbServer;
    settings.database = ctx.DbName;
    settings.user = ctx.DbUser;
    settings.password = ctx.DbPassword;
    settings.programFolder = programFolder();
    return settings;
}

namespace {

// The registration options a database holds from its first start, with their first values.
struct RegOption {
    const char* name;
    qint16 value;
};
constexpr RegOption RegOptions[] = {
    {"BloodGroup", 1}, {"Occupation", 1}, {"Occupation_Father", 1}, {"IsFree", 1}, {"RegFees", 1}, {"Barcode", 0},
};

bool hasRegConfig(const char* option) {
    return dbConn()
        .exec(QStringLiteral("SELECT Option_desc, Option_Value FROM Gen_RegConfig WHERE Option_desc = ?"),
              {QString::fromLatin1(option)})
        .next();
}

// The code-0 "Not Required" rows: how to find each, and how to insert it with the text,
// the creating user and the day.
struct DefaultRow {
    const char* lookup;
    const char* insert;
};
constexpr DefaultRow DefaultRows[] = {
    {"SELECT COUNT(*) FROM Gen_BloodGroup WHERE BloodGroupCode = 0",
     "INSERT INTO Gen_BloodGroup (BloodGroupcode, BloodGroupDesc, IsDefault, Createdby, Createddt) "
     "VALUES (0, ?, 0, ?, ?)"},
    {"SELECT COUNT(*) FROM Gen_Occupation WHERE OccupationCode = 0",
     "INSERT INTO Gen_Occupation (Occupationcode, Occupation, IsDefault, Createdby, Createddt) "
     "VALUES (0, ?, 0, ?, ?)"},
    {"SELECT COUNT(*) FROM Gen_State WHERE statecode = 0",
     "INSERT INTO Gen_State (Statecode, Statename, Createdby, Createddt) VALUES (0, ?, ?, ?)"},
    {"SELECT COUNT(*) FROM Gen_City WHERE Citycode = 0",
     "INSERT INTO Gen_City (Citycode, Cityname, Statecode, IsDefault, Createdby, Createddt) "
     "VALUES (0, ?, 0, 0, ?, ?)"},
    {"SELECT COUNT(*) FROM Gen_Area WHERE Areacode = 0",
     "INSERT INTO Gen_Area (Areacode, Areaname, Pincode, Citycode, IsDefault, Createdby, Createddt) "
     "VALUES (0, ?, '0', 0, 0, ?, ?)"},
};

bool isMissing(const DefaultRow& row) { return dbConn().scalar(QString::fromLatin1(row.lookup)).toInt() == 0; }

// Whether every option and code-0 row is there already, as at every start but the first.
bool defaultsInPlace() {
    return std::all_of(std::begin(RegOptions), std::end(RegOptions),
                       [](const RegOption& option) { return hasRegConfig(option.name); })
           && std::none_of(std::begin(DefaultRows), std::end(DefaultRows), isMissing);
}

void readOptions() {
    LoginContext& ctx = loginContext();
    Database& db = dbConn();
    // Names compare case-blind, as the options form writes "FocusIn".
    ctx.FocusIn = db.scalar(QStringLiteral("SELECT Propertyvalue FROM Phma_property WHERE UPPER(Propertyname) = ?"),
                            {QStringLiteral("FOCUSIN")})
                      .toString();
    QSqlQuery discount = db.exec(
        QStringLiteral("SELECT Propertyvalue FROM Phma_property WHERE UPPER(Propertyname) = ?"),
        {QStringLiteral("DISCOUNT")});
    ctx.DiscountAllowed = discount.next() && discount.value(0).toString() == QLatin1String("Yes");
}

void readBarcodeOption() {
    QSqlQuery query = dbConn().exec(
        QStringLiteral("SELECT Option_desc, Option_Value FROM Gen_RegConfig WHERE Option_desc = ?"),
        {QStringLiteral("Barcode")});
    if (query.next())
        loginContext().BarcodeEnabled = query.value(1).toInt() == 1;
}

}  // namespace

void Open_Database() {
    LoginContext& ctx = loginContext();
    Get_IniValue(QStringLiteral("dbconfig.ini"));
    ctx.DbConn = std::make_unique<Database>(connectionSettingsFromContext());
    ctx.DbConn->open();
    schema::upgrade(*ctx.DbConn);
    ctx.CompanyCode = 1;
}

void Set_ReportsFolderAndDates() {
    LoginContext& ctx = loginContext();
    ctx.ReportPath = QDir(programFolder()).filePath(QStringLiteral("Reports"));
    report::setReportsFolder(ctx.ReportPath);
    Set_DateFormat(QStringLiteral("dd/MM/yyyy"));
}

void Open_Connection() {
    LoginContext& ctx = loginContext();
    Open_Database();
    // Set before the year is read, so that its message carries the title.
    ctx.MsgTitle = QStringLiteral("Tervian");
    Get_CurrentYear();
    ctx.UserName = QStringLiteral("1");
    readOptions();
    Set_ReportsFolderAndDates();

    // Two programs starting at once on a fresh database must not both insert the
    // defaults: the check and the insert happen under one lock. A start that finds them
    // all in place only looks, and waits for no save another program holds open.
    if (!defaultsInPlace()) {
        db::Transaction tx(*ctx.DbConn);
        tx.lockTable(QStringLiteral("Gen_RegConfig"));
        Get_RegConfig();
        Create_DefaultMasters();
        tx.commit();
    }
    readBarcodeOption();
}

void Get_CurrentYear() {
    LoginContext& ctx = loginContext();
    QSqlQuery query = dbConn().exec(
        QStringLiteral("SELECT Yearcode FROM Gen_Year WHERE Companycode = ? AND Activeflag = 1"), {ctx.CompanyCode});
    if (!query.next()) {
        Messages::show(QStringLiteral("Current year is not set \r\nContact software group"), ctx.MsgTitle,
                       Messages::Icon::Information);
        return;
    }
    ctx.YearCode = static_cast<qint16>(query.value(0).toInt());
}

void Add_RegConfig(const QString& optionName, qint16 value) {
    dbConn().exec(QStringLiteral("INSERT INTO Gen_RegConfig (Option_desc, Option_Value) VALUES (?, ?)"),
                  {optionName, value});
}

void Get_RegConfig() {
    for (const RegOption& option : RegOptions)
        if (!hasRegConfig(option.name))
            Add_RegConfig(QString::fromLatin1(option.name), option.value);
}

void Create_DefaultMasters() {
    Database& db = dbConn();
    const QVariantList values = {QStringLiteral("Not Required"), loginContext().UserCode, QDate::currentDate()};
    for (const DefaultRow& row : DefaultRows)
        if (isMissing(row))
            db.exec(QString::fromLatin1(row.insert), values);
}

}  // namespace tervian::runtime
