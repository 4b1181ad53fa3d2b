/*
 * Finds the text of a report template or part by file name and builds reports from it. Each lookup
 * asks for the Reports folder under a lock, tries the file there, then falls back to the
 * compiled-in resource; builtinTemplate and builtinReport add the parsing on top. Failures surface
 * as ReportError.
 */
#include "platform/report/Templates.h"

#include <QDir>
#include <QFile>
#include <QMutex>
#include <QStringConverter>
#include <QTextStream>

namespace tervian::report {

namespace {

// Guards folderName, which is reached just through the setter and getter below.
QMutex folderLock;
QString folderName;

// The file must already be open; the text is decoded as UTF-8 whatever the system's locale.
QString readText(QFile& file) {
    QTextStream in(&file);
    in.setEncoding(QStringConverter::Utf8);
    return in.readAll();
}

}  // namespace

void setReportsFolder(const QString& folder) {
    QMutexLocker lock(&folderLock);
    folderName = folder;
}

QString reportsFolder() {
    QMutexLocker lock(&folderLock);
    return folderName;
}

QString templateFileText(const QString& fileName) {
    // Only a plain file name: a part's name cannot reach outside the two places.
    if (fileName.isEmpty() || fileName.contains(QLatin1Char('/')) || fileName.contains(QLatin1Char('\\'))
        || fileName.startsWith(QLatin1Char('.')))
        throw ReportError(QStringLiteral("\"%1\" is not the name of a report template").arg(fileName));
    // Read once, so a change of folder meanwhile cannot affect this lookup.
    const QString folder = reportsFolder();
    if (!folder.isEmpty()) {
        QFile own(QDir(folder).filePath(fileName));
        // A copy that exists but cannot be opened is an error and does not fall back to the
        // built-in file.
        if (own.exists()) {
            if (!own.open(QIODevice::ReadOnly | QIODevice::Text))
                throw ReportError(QStringLiteral("The report template %1 cannot be read: %2")
                                      .arg(own.fileName(), own.errorString()));
            return readText(own);
        }
    }
    QFile builtin(QStringLiteral(":/templates/") + fileName);
    if (!builtin.open(QIODevice::ReadOnly | QIODevice::Text))
        throw ReportError(QStringLiteral("The program carries no report template %1").arg(fileName));
    return readText(builtin);
}

QString partText(const QString& name) { return templateFileText(name + QStringLiteral(".tvp")); }

ReportDefinition builtinTemplate(const QString& name) {
    return parseTemplate(templateFileText(name + QStringLiteral(".tvr")));
}

// Parses again and makes a new Report on each call; sharing one is left to the caller.
std::shared_ptr<Report> builtinReport(const QString& name) { return std::make_shared<Report>(builtinTemplate(name)); }

}  // namespace tervian::report
