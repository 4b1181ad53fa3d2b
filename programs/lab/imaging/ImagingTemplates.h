#pragma once

#include <QList>
#include <QString>
#include <optional>

namespace tervian::lab {

// The header types of the two kinds of imaging template.
inline const QString ScanHeaderType = QStringLiteral("SCAN");
inline const QString XrayHeaderType = QStringLiteral("X-RAY");

// One paragraph of a report template. `sno` is the line's number for life (0: a line not
// stored yet); `sex` is stored as 'ALL', 'Male' or 'Female'.
struct TemplateLine {
    qint32 sno = 0;
    QString header;
    QString text;
    QString sex = QStringLiteral("ALL");
};

// The template of one imaging test: its active lines in the order the grid shows them.
struct ImagingTemplate {
    qint32 testCode = 0;
    QString headerType;
    QList<TemplateLine> lines;
};

// The sex as the form shows it ("ALL", "Only Male", "Only Female") and as it is stored.
QString storedSex(const QString& shown);
QString shownSex(const QString& stored);

// The test's template, whatever year saved it; nothing when the test has none.
std::optional<ImagingTemplate> loadTemplate(qint32 testCode);

// Writes the template in one transaction; refused (db::SaveRefused, nothing written) without a
// line, with a line whose text is blank, or for a test removed meanwhile (named, at the
// test's box; the test is held to the commit). A test's first save makes its header under the
// login's company and year; later saves keep that header. Lines keep their numbers, new
// lines take the next unused number (written back into `lines`), and lines no longer
// listed stay, marked inactive, for the reports that used them.
void saveTemplate(ImagingTemplate& t);

// Removes the test's template, lines and header, in one transaction.
void deleteTemplate(qint32 testCode);

}  // namespace tervian::lab
