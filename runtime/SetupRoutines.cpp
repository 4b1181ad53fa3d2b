/*
 * Reads single master rows by key and puts entry windows into new or edit mode. Both look-ups run
 * through one helper that checks the names, queries the database and fills the shared search
 * result, which the window must read before another look-up overwrites it. The look-ups and the
 * mode switch run inside Handle with LogOnly, so a failure ends in the log and not at the caller.
 * The key filter keeps no state.
 */
#include "runtime/SetupRoutines.h"

#include "runtime/Conversions.h"
#include "runtime/Errors.h"
#include "runtime/LoginContext.h"

#include <QAbstractButton>
#include <QWidget>

namespace tervian::runtime {

namespace {

// Names are pasted into the SQL text, since placeholders can carry only values; each must pass
// here before the statement is built.
void requireIdentifier(const QString& name) {
    if (!db::Dialect::isIdentifier(name))
        // A fault of the program.
        throw AppError(AppError::InvalidCall, QStringLiteral("\"%1\" is not a name of the database.").arg(name));
}

// Both look-ups: the code, then the name, then the ID text, set one after the other.
bool lookUp(const QString& procedure, const QString& table, const QString& keyColumn, qint32 number,
            const QString& text, const LookupColumns& columns, bool idFromCode) {
    // Turns true only at the end of the body, so no row and a logged failure both come back as
    // false.
    bool found = false;
    Handle(QStringLiteral("Public_Dec"), procedure, OnFailure::LogOnly, [&] {
        const QString tableName = table.trimmed();
        const QString key = keyColumn.trimmed();
        const QString code = columns.code.trimmed();
        const QString name = columns.name.trimmed();
        // With idFromCode the code column is selected twice and columns.id is not read, so it may
        // stay empty.
        const QString id = idFromCode ? code : columns.id.trimmed();
        for (const QString& n : {tableName, key, code, name, id})
            requireIdentifier(n);
        db::Database& db = dbConn();
        // Number 12 binds 12 and ignores the text; number 0 binds the text, so a key of 0 cannot
        // be asked for by number.
        QSqlQuery row = db.exec(QStringLiteral("SELECT %1, %2, %3 FROM %4 WHERE %5 = ? ORDER BY %1")
                                        .arg(code, name, id, tableName, key)
                                    + db.dialect().limit(1),
                                {number != 0 ? QVariant(number) : QVariant(text)});
        if (!row.next())
            return;
        SearchResult& result = searchResult();
        // Written before the name is checked: a Null name leaves the new Code beside the earlier
        // texts, so callers go by the return value.
        result.Code = toWholeNumber<qint32>(row.value(0));
        if (row.value(1).isNull())
            // A fault of the program.
            throw AppError(AppError::InvalidUseOfNull, QStringLiteral("Invalid use of Null"));
        result.NameText = row.value(1).toString();
        result.IdText = idFromCode ? QString::number(result.Code)
                                   : (row.value(2).isNull() ? QString() : row.value(2).toString());
        found = true;
    });
    return found;
}

}  // namespace

SearchResult& searchResult() {
    static SearchResult result;
    return result;
}

bool GetData(const QString& table, const QString& keyColumn, qint32 number, const QString& text,
             const LookupColumns& columns) {
    return lookUp(QStringLiteral("GetData"), table, keyColumn, number, text, columns, false);
}

bool GetData1(const QString& table, const QString& keyColumn, qint32 number, const QString& text,
              const LookupColumns& columns) {
    return lookUp(QStringLiteral("GetData1"), table, keyColumn, number, text, columns, true);
}

qint16 Check_Numeric(qint16 keyCode) {
    const bool digit = keyCode >= '0' && keyCode <= '9';
    // 8 is Backspace. "7" (55) comes back as 55, "A" (65) as 0.
    return digit || keyCode == '.' || keyCode == 8 ? keyCode : qint16(0);
}

void Form_ModeSettings(qint16 mode, QWidget& form, const QString& caption) {
    Handle(QStringLiteral("modCommon"), QStringLiteral("Form_ModeSettings"), OnFailure::LogOnly, [&] {
        if (mode != 1 && mode != 2)
            return;
        const auto button = [&](const char* name) {
            auto* found = form.findChild<QAbstractButton*>(QString::fromLatin1(name));
            if (!found)
                // A fault of the program: every window built has the three buttons.
                throw AppError(AppError::InvalidCall,
                               QStringLiteral("The window has no button %1.").arg(QString::fromLatin1(name)));
            return found;
        };
        // All three are fetched before the first change, so a missing one throws while the window
        // is still untouched.
        QAbstractButton* save = button("cmdSave");
        QAbstractButton* remove = button("cmdDelete");
        QAbstractButton* fresh = button("cmdNew");
        form.setProperty("Tag", mode == 1 ? QStringLiteral("1") : QStringLiteral("2"));
        save->setEnabled(true);
        // New mode leaves cmdNew as it was; only edit mode enables it. The caption "Area" becomes
        // "Area-New Mode".
        if (mode == 1) {
            remove->setEnabled(false);
            save->setText(QStringLiteral("&Save"));
            form.setWindowTitle(caption + QStringLiteral("-New Mode"));
        } else {
            save->setText(QStringLiteral("&Update"));
            remove->setEnabled(true);
            fresh->setEnabled(true);
            form.setWindowTitle(caption + QStringLiteral("-Edit Mode"));
        }
    });
}

}  // namespace tervian::runtime
