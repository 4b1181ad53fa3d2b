#pragma once

#include <QList>
#include <QString>
#include <array>
#include <optional>

namespace tervian::admin {

// One FORMMASTER row: a window to which rights are given.
struct FormEntry {
    qint32 code = 0;
    QString formName;     // the name the window asks its rights under
    QString description;  // the display name
    qint16 formType = 1;  // 1 "Master", 2 "TranscationEntries", 3 "Reports"
    qint32 moduleType = 0;
};

// Every form, by form name then code.
QList<FormEntry> allForms();
// The forms of a module, by display name then code.
QList<FormEntry> formsOfModule(qint32 moduleCode);
std::optional<FormEntry> loadForm(qint32 code);

// Adds the form with the next code (taken inside the transaction); returns the code.
qint32 insertForm(const FormEntry& form);
// Changes the row of the entry's code only; false (nothing written) for code 0 or a
// vanished row.
bool updateForm(const FormEntry& form);
// Deletes the row and, in the same transaction, every rights row that grants it, so no
// grant outlives the form or passes to a form that later takes its code. False for code 0
// or a vanished row.
bool deleteForm(qint32 code);

// The twelve rights of one form in the order of the rights grid: access, save, update,
// delete, preview, print, process, export, SMS, e-mail, cancel, authorise.
constexpr int RightsColumns = 12;
using RightsFlags = std::array<bool, RightsColumns>;
// The FORMRIGHTS column of each grid position.
extern const std::array<const char*, RightsColumns> RightsColumnNames;

// One line of the rights grid.
struct FormRightsLine {
    qint32 formCode = 0;
    QString formName;
    QString description;
    RightsFlags rights{};
};

// The forms of the module, every right cleared.
QList<FormRightsLine> blankRights(qint32 moduleCode);
// The user's stored rights of the forms that now belong to the module, by display name;
// empty when the user has none there.
QList<FormRightsLine> storedRights(qint32 userCode, qint32 moduleCode);

// Replaces the user's rights of the module by the lines, in one transaction: the rows
// saved under the module and the rows of the listed forms go, one row per line comes.
// No lines: nothing is removed and false comes back. Throws on failure (nothing changed).
bool saveRights(qint32 userCode, qint32 moduleCode, const QList<FormRightsLine>& lines);
// Removes the user's rights of the module (rows saved under it and rows of its forms).
void deleteRights(qint32 userCode, qint32 moduleCode);

}  // namespace tervian::admin
