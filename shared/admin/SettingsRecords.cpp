/*
 * Holds the database side of the settings windows: company data, registration options, pharmacy
 * options, report settings and the order of the tests. Each save opens a transaction and commits
 * at its end, and those that may add a missing row lock the table before looking for it. Refused
 * input comes back as a result, not as an exception; savePharmacyOptions alone stores part of its
 * data despite a refusal. Registration options are matched by position as well as by name, so
 * their list must keep its order between loading and saving.
 */
#include "shared/admin/SettingsRecords.h"

#include "platform/db/Transaction.h"
#include "runtime/LoginContext.h"
#include "shared/masters/EntryTexts.h"

#include <QDate>
#include <QSqlQuery>
#include <iterator>

namespace tervian::admin {

using db::Money;
using db::SaveOutcome;
using masters::storedText;
using runtime::dbConn;
using runtime::loginContext;

namespace {

constexpr int CompanyCode = 1;

// createdWith is the Option_Value a missing row is inserted with: Barcode starts off, the other
// options start on. RegistrationFeeOption is compared with the position in the list below, so
// moving the entries means adjusting that constant too.
struct OptionDefault {
    const char* name;
    qint16 createdWith;
};
// In the order they are read and written.
constexpr OptionDefault RegistrationOptions[] = {{"BloodGroup", 1}, {"Occupation", 1}, {"Occupation_Father", 1},
                                                 {"IsFree", 1},     {"RegFees", 1},    {"Barcode", 0}};

// Updates first and inserts only when no row matched. The two steps are not one, so the caller
// must hold the lock on Phma_property, or two saves could both add the name.
void writePharmacyProperty(db::Database& db, const QString& name, const QString& text) {
    // No type ticked is stored as empty text, not as a missing value.
    const QString value = storedText(text);
    // An existing row keeps the letter case of its stored name.
    if (db.execute(QStringLiteral("UPDATE Phma_property SET Propertyvalue = ? WHERE UPPER(Propertyname) = UPPER(?)"),
                   {value, name})
        == 0)
        db.exec(QStringLiteral("INSERT INTO Phma_property (Propertyname, Propertyvalue) VALUES (?, ?)"), {name, value});
}

}  // namespace

std::optional<CompanyInformation> readCompanyInformation() {
    QSqlQuery row = dbConn().exec(QStringLiteral("SELECT Companyname, Doorno, Street, Area, City, State, Pincode, "
                                                 "phone, mobile, mobile1 FROM lab_Company WHERE Companycode = ?"),
                                  {CompanyCode});
    // No row is told apart from a row with empty columns, which gives a structure of empty texts.
    if (!row.next())
        return std::nullopt;
    // The texts fill CompanyInformation by position, so the SELECT's columns and the structure's
    // members must stay in the same order.
    const auto text = [&](int column) { return row.value(column).toString(); };
    return CompanyInformation{text(0), text(1), text(2), text(3), text(4),
                              text(5), text(6), text(7), text(8), text(9)};
}

SaveOutcome saveCompanyInformation(const CompanyInformation& company) {
    // Checked before the transaction starts, so a refusal writes nothing; the second argument
    // names the field at fault. Blanks alone count as no name.
    if (company.name.trimmed().isEmpty())
        return SaveOutcome::refused(CompanyNameMandatory, QStringLiteral("TxtCompName"));
    db::Database& db = dbConn();
    // Only an existing row is changed. Without one the UPDATE matches nothing, no row is added,
    // and savedIf receives false.
    db::Transaction transaction(db);
    // The name too is stored as typed, blanks around it included.
    const bool found =
        db.execute(QStringLiteral("UPDATE lab_Company SET Companyname = ?, Doorno = ?, Street = ?, Area = ?, "
                                  "City = ?, State = ?, Pincode = ?, phone = ?, mobile = ?, mobile1 = ?, "
                                  "Modifiedby = ?, Modifieddt = ? WHERE Companycode = ?"),
                   {storedText(company.name), storedText(company.doorNo), storedText(company.street),
                    storedText(company.area), storedText(company.city), storedText(company.state),
                    storedText(company.pincode), storedText(company.phone), storedText(company.mobile),
                    storedText(company.mobile1), storedText(loginContext().UserName), QDate::currentDate(),
                    CompanyCode})
        > 0;
    transaction.commit();
    return SaveOutcome::savedIf(found);
}

QList<RegistrationOption> loadRegistrationOptions() {
    db::Database& db = dbConn();
    // The missing options are created under the table's lock, as at start-up.
    db::Transaction tx(db);
    // Locked before the first SELECT: otherwise two programs could both find an option missing and
    // both insert it.
    tx.lockTable(QStringLiteral("Gen_RegConfig"));
    QList<RegistrationOption> options;
    for (int i = 0; i < int(std::size(RegistrationOptions)); ++i) {
        const QString name = QString::fromLatin1(RegistrationOptions[i].name);
        QSqlQuery row = db.exec(
            QStringLiteral("SELECT Option_Value, RegistrationFees FROM Gen_RegConfig WHERE Option_desc = ?"), {name});
        RegistrationOption option{name, false, std::nullopt};
        if (!row.next()) {
            // RegistrationFees is not filled here, so a freshly created RegFees option is on but
            // comes back without a fee.
            db.exec(QStringLiteral("INSERT INTO Gen_RegConfig (Option_desc, Option_Value) VALUES (?, ?)"),
                    {name, RegistrationOptions[i].createdWith});
            option.on = RegistrationOptions[i].createdWith == 1;
        } else {
            // Only 1 means on; NULL and other numbers read as off.
            option.on = row.value(0).toInt() == 1;
            // The fee is read only for the fee option, and only while it is on; otherwise it stays
            // unset.
            if (i == RegistrationFeeOption && option.on)
                option.fee = Money::fromVariant(row.value(1));
        }
        options.append(option);
    }
    tx.commit();
    return options;
}

void saveRegistrationOptions(const QList<RegistrationOption>& options) {
    db::Database& db = dbConn();
    db::Transaction tx(db);
    for (int i = 0; i < options.size(); ++i) {
        const RegistrationOption& option = options.at(i);
        // i is the position in the caller's list, so the options must come in the order
        // loadRegistrationOptions gave them. All the others, and a fee option without a fee, get a
        // default Money.
        const Money fee = i == RegistrationFeeOption && option.fee ? *option.fee : Money();
        // Changes existing rows only; loadRegistrationOptions has created the missing ones before.
        db.exec(QStringLiteral("UPDATE Gen_RegConfig SET Option_desc = ?, Option_Value = ?, RegistrationFees = ? "
                               "WHERE Option_desc = ?"),
                {option.name, option.on ? 1 : 0, fee.toVariant(), option.name});
    }
    tx.commit();
}

QVariant pharmacyProperty(const QString& name) {
    QSqlQuery row = dbConn().exec(
        QStringLiteral("SELECT Propertyvalue FROM Phma_property WHERE UPPER(Propertyname) = UPPER(?)"), {name});
    if (!row.next())
        return {};
    // Callers can tell the two cases apart: a missing row gives an invalid QVariant, a NULL value
    // a valid one holding a null string.
    return row.value(0).isNull() ? QVariant(QString()) : row.value(0);
}

QString savePharmacyOptions(const PharmacyOptions& options) {
    // The default must be among the ticked types.
    QString refusal;
    // With IP and General ticked and OP as the default, the second test matches and the refusal
    // for OP is returned.
    if (options.defaultType == QLatin1String("IP") && !options.ip)
        refusal = QStringLiteral(" IP - Cannot be a default option, as it is not select in patient type");
    else if (options.defaultType == QLatin1String("OP") && !options.op)
        refusal = QStringLiteral(" OP - Cannot be a default option, as it is not select in patient type");
    else if (options.defaultType == QLatin1String("General") && !options.general)
        refusal = QStringLiteral(" General - Cannot be a default option, as it is not select in patient type");
    // The comma belongs to IP and OP themselves, so it can end the text: IP alone gives "IP,", IP
    // and General "IP,General", all three "IP,OP,General". A reader of the list must cope with the
    // trailing comma.
    QString types;
    if (options.ip)
        types += QStringLiteral("IP,");
    if (options.op)
        types += QStringLiteral("OP,");
    if (options.general)
        types += QStringLiteral("General");

    // One transaction: the rows are stored together or not at all. A refused default
    // still stores the other three rows, and the stored default stays as it was.
    db::Database& db = dbConn();
    db::Transaction tx(db);
    // Needed by writePharmacyProperty, whose update and insert must not interleave with another
    // save.
    tx.lockTable(QStringLiteral("Phma_property"));
    writePharmacyProperty(db, PharmacyFocusIn, options.focusColour);
    writePharmacyProperty(db, PharmacyDiscount, options.discount ? QStringLiteral("Yes") : QStringLiteral("No"));
    writePharmacyProperty(db, PharmacyPatientType, types);
    if (refusal.isEmpty())
        writePharmacyProperty(db, PharmacyDefaultPatientType, options.defaultType);
    tx.commit();
    return refusal;
}

SaveOutcome saveReportSettings(const ReportSettings& settings) {
    // Readers take the first 2000 characters: a longer footer would come back cut.
    const struct {
        // Refers to the text inside settings, which outlives this list, so the footers are not
        // copied for the check.
        const QString& text;
        QString name, field;
    } footers[] = {{settings.reportFooter, QStringLiteral("Report Footer"), QStringLiteral("txtreportFooter")},
                   {settings.invoiceFooter, QStringLiteral("Invoice Footer"), QStringLiteral("txtInvoiceFooter")}};
    // The length is measured before trimming, so blanks at the ends count: 2000 characters pass,
    // 2001 are refused. The first footer that is too long is reported, before anything is written.
    for (const auto& footer : footers)
        if (footer.text.size() > options::ValueLength)
            return SaveOutcome::refused(
                footer.name + QStringLiteral(" can hold at most %1 characters").arg(options::ValueLength),
                footer.field);
    db::Database& db = dbConn();
    db::Transaction transaction(db);
    // Joins the transaction opened above, so the options, the method switch and the invoice footer
    // are stored together. The report footer was only measured here; it reaches lab_property only
    // as a row of this list.
    options::storeOptions(db, settings.options);
    // There is no WHERE: every existing result entry takes the switch, not just the newest.
    db.exec(QStringLiteral("UPDATE lab_ResultEntry SET MethodTypeRequired = ?"), {settings.methodType ? 1 : 0});
    db.exec(QStringLiteral("UPDATE SETTINGS SET LabInvioceFooterMsg = ?"), {options::trimBlanks(settings.invoiceFooter)});
    transaction.commit();
    return SaveOutcome::saved();
}

bool latestEntryPrintsMethod() {
    db::Database& db = dbConn();
    QSqlQuery latest = db.exec(QStringLiteral("SELECT MethodTypeRequired FROM lab_ResultEntry "
                                              "ORDER BY Yearcode DESC, EntryNo DESC, CompanyCode DESC ")
                               + db.dialect().limit(1));
    // Without entries, or with NULL in the newest one, the answer is no.
    return latest.next() && !latest.value(0).isNull() && latest.value(0).toInt() == 1;
}

// A NULL temp_testcode counts as 0 in the filter and stays in the list, while negative numbers are
// left out. Values of 3, NULL, -1 and 1 come back as NULL, 1, 3.
QList<OrderedTest> testsInOrder() {
    // Tests never ordered first on both engines (their NULLs sort apart), then by number,
    // code and department.
    QSqlQuery query = dbConn().exec(QStringLiteral(
        "SELECT t.TestName, d.DeptName, t.TestCode FROM LAB_TestMaster t "
        "INNER JOIN LAB_depart d ON t.DeptNo = d.DeptCode WHERE COALESCE(t.temp_testcode, 0) >= 0 "
        "ORDER BY CASE WHEN t.temp_testcode IS NULL THEN 0 ELSE 1 END, t.temp_testcode, t.TestCode, t.DeptNo"));
    QList<OrderedTest> tests;
    while (query.next())
        tests.append({query.value(0).toString(), query.value(1).toString(), query.value(2).toInt()});
    return tests;
}

void saveTestOrder(const QList<qint32>& codes) {
    db::Database& db = dbConn();
    db::Transaction transaction(db);
    // Whole first: the invoices naming the tests hold it.
    transaction.lockTable(QStringLiteral("LAB_TestMaster"));
    // Places count from 1: the codes 40, 12 give test 40 the number 1 and test 12 the number 2.
    // Tests not in the list keep their old number.
    for (int place = 0; place < codes.size(); ++place)
        db.exec(QStringLiteral("UPDATE LAB_TestMaster SET temp_testcode = ? WHERE TestCode = ?"),
                {place + 1, codes.at(place)});
    transaction.commit();
}

}  // namespace tervian::admin
