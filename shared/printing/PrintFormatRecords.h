#pragma once

#include <QString>
#include <optional>

namespace tervian::db {
class Database;
}

namespace tervian::printing {

// One text print format (PRINTINGPREFORMAT) as the designer writes it.
struct PrintFormat {
    qint32 formatNo = 0;
    QString formatId, formatName;
    QString header, body, footer;  // trimmed templates, never NULL
    qint32 bodyLines = 1;
    QString fontName;
    double fontSize = 0;
    qint32 formatCode = 0;
};

// The next format number: SETTINGS.PreFormatNo + 1 (empty counts as 0), never one a
// stored format holds. Without reserve it only looks. With reserve it must run inside
// the caller's write transaction: SETTINGS stays locked until that transaction ends and
// PreFormatNo takes the number, so two designers never get the same one. 0 when
// SETTINGS has no row: no format may be stored under it.
qint32 PreformatNo_Add(bool reserve = false);
qint32 PreformatNo_Add(db::Database& db, bool reserve);

// Stores a new format under a number taken inside one transaction and returns it; 0
// (nothing stored, and the transaction ended cleanly, so a caller's own goes on) when no
// number can be given. Throws DbError, and the whole unit fails.
qint32 insertFormat(PrintFormat format);
qint32 insertFormat(db::Database& db, const PrintFormat& format);
// Rewrites the stored format of format.formatNo (not its default mark or branch).
void updateFormat(const PrintFormat& format);
// Removes a format; the rows removed.
int deleteFormat(qint32 formatNo);
// Marks the format the default of its kind, clearing the kind's other marks, in one
// transaction; removeDefault clears the kind's mark.
void setDefaultFormat(qint32 formatCode, qint32 formatNo);
void removeDefaultFormat(qint32 formatCode);
// The FormatID of the kind's default format; empty when none.
QString currentDefaultId(qint32 formatCode);
std::optional<PrintFormat> readFormat(qint32 formatNo);

// The first data field caption of a template that the engine does not resolve for the
// kind (FormatCode 1 to 10), as written; empty when every caption resolves or the kind
// has no vocabulary.
QString unresolvedCaption(qint32 formatCode, const QString& templateText);

}  // namespace tervian::printing
