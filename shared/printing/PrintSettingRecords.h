#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

namespace tervian::printing {

// How each printed form prints (PRINTSETTINGS, one row a form code of branch 0): its
// type (1 pre-printed, 2 standard, 3 specially designed), printer (1 dot matrix, 2
// others), pre-printed design, file and the header and footer sizes. Each row carries a
// version, so that a save never overwrites a row changed at another station since it was
// read.

struct StoredPrintSetting {
    int type = 0;
    int printer = 0;
    int design = 0;
    QString path;
    QVariant header;  // as stored (NULL possible)
    QVariant footer;
    int version = 0;
    QString designName;  // the pre-printed design's name, for type 1 of a form with designs
};
// The form code's row; `family` is its pre-printed designs' format code (0: none).
std::optional<StoredPrintSetting> readPrintSetting(int code, int family);

// The pre-printed designs of a format code: number and name, by name.
QList<std::pair<int, QString>> preprintDesigns(int family);

// One row as the window would store it, with the version it was read at (none: it was
// not stored when read).
struct PrintSettingEntry {
    int code = 0;
    QString formatName;
    QString formName;
    int type = 0;
    int printer = 0;
    int design = 0;
    QString path;
    double header = 0;
    double footer = 0;
    std::optional<int> version;
    QString designName;  // the pre-printed design's name as the window shows it
};
// Stores the rows together: a row still at its version is changed, a row not stored when
// read is added. A pre-printed row's design is held until the commit; one removed
// meanwhile is refused (db::SaveRefused at "cmbPrefromatName") and nothing is stored.
// When any row was changed or added at another station meanwhile, nothing is stored and
// their format names come back; else nothing comes back.
QStringList savePrintSettings(const QList<PrintSettingEntry>& rows);
// The stored rows' versions by form code.
QMap<int, int> printSettingVersions();

}  // namespace tervian::printing
