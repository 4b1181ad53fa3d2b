#include "runtime/IniFile.h"

#include "runtime/Errors.h"
#include "runtime/LoginContext.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace tervian::runtime {

QString Read_IniKey(const QString& path, const QString& section, const QString& key) {
    const QString sectionLine = QLatin1Char('[') + section.toLower() + QLatin1Char(']');
    const QString keyPrefix = key.toLower() + QLatin1Char('=');

    QFile file(path);
    if (!file.exists()) {
        if (!file.open(QIODevice::WriteOnly))
            throw AppError(75, QStringLiteral("Path/File access error: %1").arg(path));
        file.close();
    }
    // A file left read-only for its owner is made writable again, as on every read.
    const QFile::Permissions permissions = file.permissions();
    if (!(permissions & QFile::WriteOwner))
        file.setPermissions(permissions | QFile::WriteOwner);

    if (!file.open(QIODevice::ReadOnly))
        throw AppError(75, QStringLiteral("Path/File access error: %1").arg(path));
    bool inSection = false;
    while (!file.atEnd()) {
        QString line = QString::fromUtf8(file.readLine());
        while (line.endsWith(QLatin1Char('\n')) || line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        const QString lower = line.toLower();
        if (lower == sectionLine) {
            inSection = true;
            continue;
        }
        if (lower.contains(QLatin1Char('['))) {
            inSection = false;
            continue;
        }
        if (inSection && lower.startsWith(keyPrefix))
            return line.mid(keyPrefix.size());
    }
    return {};
}

void Get_IniValue(const QString& fileName) {
    LoginContext& ctx = loginContext();
    const QString path = QDir(programFolder()).filePath(fileName);
    const QString section = QStringLiteral("Default");
    Handle(QStringLiteral("Public_Dec"), QStringLiteral("Get_IniValue"), OnFailure::LogOnly, [&] {
        ctx.DbServer = Read_IniKey(path, section, QStringLiteral("SERVER"));
        ctx.DbName = Read_IniKey(path, section, QStringLiteral("DATABASE"));
        ctx.DbUser = Read_IniKey(path, section, QStringLiteral("USERNAME"));
        ctx.DbPassword = Read_IniKey(path, section, QStringLiteral("PASSWORD"));
        ctx.DbProvider = Read_IniKey(path, section, QStringLiteral("PROVIDER"));
    });
}

}  // namespace tervian::runtime
