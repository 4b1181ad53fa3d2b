/*
 * Reads, checks and writes company rows in tables of one shape, with a CompanyBook carrying what
 * differs between them. Both saves follow the same path: open a transaction, take a lock, run
 * companyRefusal under it, write, then commit; a refusal returns before anything is written. The
 * column list, the stored values and the reading by position share one order and have to change
 * together.
 */
#include "shared/masters/CompanyRecords.h"

#include "platform/db/Transaction.h"
#include "runtime/LoginContext.h"
#include "runtime/Numbering.h"
#include "shared/masters/EntryTexts.h"

#include <QDate>
#include <QDateTime>
#include <QSqlQuery>

namespace tervian::masters {

using runtime::dbConn;
using runtime::loginContext;

namespace {

// The series a new company's code is kept in.
constexpr qint32 CompanySeries = 802;

// storedTexts and readCompany follow this order, and changeCompany splits the text at a comma and
// one blank, so the separator must stay exactly that. A column added here also needs a placeholder
// in the INSERT of addCompany.
const QString EntryColumns = QStringLiteral("Companyname, Phy_cmpname, DLNO, VAT, Cst, Doorno, Street, Area, City, "
                                            "State, Pincode, Phoneno, Mobileno, Email, Remarks");

QString textOf(const QVariant& value) { return value.isNull() ? QString() : value.toString(); }

QVariantList storedTexts(const CompanyEntry& entry) {
    return {storedText(entry.name),    storedText(entry.phyName), storedText(entry.dlNo),    storedText(entry.vat),
            storedText(entry.cst),     storedText(entry.doorNo),  storedText(entry.street),  storedText(entry.area),
            storedText(entry.city),    storedText(entry.state),   storedText(entry.pincode), storedText(entry.phone),
            storedText(entry.mobile),  storedText(entry.email),   storedText(entry.remarks)};
}

QVariant today(const CompanyBook& book) {
    return book.stampsWithTime ? QVariant(QDateTime(QDate::currentDate(), QTime(0, 0))) : QVariant(QDate::currentDate());
}

}  // namespace

// The three flags follow the field order of CompanyBook: name trimmed, midnight stamp, modifier as
// text.
CompanyBook hospitalCompanies() {
    return {QStringLiteral("Gen_Company"), QStringLiteral("A company of this name already exists"), true, false, false};
}

CompanyBook companiesOf(const QString& table) {
    // The column also holds the company information's user names.
    return {table, QStringLiteral("Insurance company already exists"), false, true, true};
}

// A table name cannot be bound as a value, so it is put into the SQL text itself; it must come
// from the program, not from typed input.
std::optional<CompanyEntry> readCompany(const QString& table, qint32 code) {
    QSqlQuery row = dbConn().exec(
        QStringLiteral("SELECT Companycode, %1 FROM %2 WHERE Companycode = ?").arg(EntryColumns, table), {code});
    if (!row.next())
        return std::nullopt;
    // Column 0 is the code, so the texts run from 1 (Companyname) to 15 (Remarks).
    const auto text = [&](int column) { return textOf(row.value(column)); };
    return CompanyEntry{row.value(0).toInt(), text(1), text(2),  text(3),  text(4),  text(5),  text(6),  text(7),
                        text(8),              text(9), text(10), text(11), text(12), text(13), text(14), text(15)};
}

bool firmSaved(const QString& table) {
    const std::optional<CompanyEntry> own = readCompany(table, 1);
    return own && !own->name.trimmed().isEmpty();
}

std::optional<CompanyEntry> firmHeldElsewhere(const QString& ownTable) {
    for (const QString& table : {QStringLiteral("lab_Company"), QStringLiteral("Gen_Company"),
                                QStringLiteral("Pharma_Company")}) {
        // Case is ignored so that the own table is passed over however the caller spells it. For
        // Pharma_Company, lab_Company is tried first and then Gen_Company.
        if (table.compare(ownTable, Qt::CaseInsensitive) == 0)
            continue;
        if (std::optional<CompanyEntry> firm = readCompany(table, 1); firm && !firm->name.trimmed().isEmpty())
            return firm;
    }
    return std::nullopt;
}

// The rules run in a fixed order and the first one broken is returned, so an entry with several
// faults reports them one save at a time.
std::optional<db::SaveOutcome> companyRefusal(const CompanyBook& book, const CompanyEntry& entry, bool changing) {
    db::Database& db = dbConn();
    if (changing
        && !runtime::Record_Exists(QStringLiteral("SELECT Companycode FROM %1 WHERE Companycode = ?").arg(book.table),
                                   {entry.code}))
        return db::SaveOutcome::refused(QStringLiteral("Invalid Company code"), CompanyFields::Code);
    const QString name = entry.name.trimmed();
    if (name.isEmpty())
        return db::SaveOutcome::refused(QStringLiteral("Company should not be blank"), CompanyFields::Name);
    if (const auto fault = contactFault(entry.phone, entry.mobile, entry.email)) {
        // The array is indexed by the field number contactFault returns, so its order must match
        // that numbering.
        const QString fields[] = {CompanyFields::Phone, CompanyFields::Mobile, CompanyFields::Email};
        return db::SaveOutcome::refused(fault->message, fields[fault->field]);
    }
    const QString stored = book.nameTrimmedInDuplicate ? QStringLiteral("TRIM(Companyname)") : QStringLiteral("Companyname");
    // A changed company leaves its own row out: company 5 may keep its name, but not take that of
    // company 7. An addition binds 0 instead of entry.code, so a code left in the entry excludes
    // no other row. The dialect's comparison supplies the second placeholder, for the name.
    if (runtime::Record_Exists(QStringLiteral("SELECT Companycode FROM %1 WHERE Companycode <> ? AND %2")
                                   .arg(book.table, db.dialect().equalsIgnoringCase(stored)),
                               {changing ? entry.code : 0, name}))
        return db::SaveOutcome::refused(book.duplicateText, CompanyFields::Name);
    return std::nullopt;
}

db::SaveOutcome addCompany(const CompanyBook& book, const CompanyEntry& entry) {
    db::Database& db = dbConn();
    db::Transaction unit(db);
    // Under the numbering's lock, so two desks adding the same name cannot both pass.
    const qint32 code = runtime::Get_MaxNo(book.table, QStringLiteral("Companycode"), runtime::WholeTable);
    if (auto refused = companyRefusal(book, entry, false))
        return *refused;
    // The values run in column order: the code, the fifteen texts, the creating user and the day;
    // Activeflag is the literal 1.
    db.exec(QStringLiteral("INSERT INTO %1 (Companycode, %2, Createdby, Createddt, Activeflag) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 1)")
                .arg(book.table, EntryColumns),
            QVariantList{code} + storedTexts(entry) + QVariantList{loginContext().UserCode, today(book)});
    // Done before the commit, so that the series and the new row are kept together.
    runtime::Update_SerialKey(CompanySeries, code);
    unit.commit();
    return db::SaveOutcome::saved(code);
}

db::SaveOutcome changeCompany(const CompanyBook& book, const CompanyEntry& entry, const QList<CompanyCopy>& copies,
                              QStringList* missing) {
    db::Database& db = dbConn();
    db::Transaction unit(db);
    // The lock comes before the check, so that no other save can take the name between the check
    // and the update.
    unit.lockTable(book.table);
    if (auto refused = companyRefusal(book, entry, true))
        return *refused;
    QStringList sets;
    for (const QString& column : EntryColumns.split(QStringLiteral(", ")))
        sets << column + QStringLiteral(" = ?");
    const QVariant modifier = book.modifierAsText ? QVariant(QString::number(loginContext().UserCode))
                                                  : QVariant(loginContext().UserCode);
    // One list serves the main table and the copies, so a copy gets the modifier and the day in
    // the form of the main book. The code comes last because it fills the WHERE.
    const QVariantList values = storedTexts(entry) + QVariantList{modifier, today(book), entry.code};
    const auto update = [&](const QString& table) {
        return db.execute(QStringLiteral("UPDATE %1 SET %2, Modifiedby = ?, Modifieddt = ? WHERE Companycode = ?")
                              .arg(table, sets.join(QStringLiteral(", "))),
                          values);
    };
    // The company's own row has to be there, or the change ends without a commit; a copy without
    // the row is merely noted.
    if (update(book.table) == 0)
        return db::SaveOutcome::notFound();
    // Labels are appended to missing without emptying it first; with a null pointer the absent
    // copies go unreported.
    for (const CompanyCopy& copy : copies)
        if (update(copy.table) == 0 && missing)
            *missing << copy.label;
    unit.commit();
    return db::SaveOutcome::saved(entry.code);
}

}  // namespace tervian::masters
