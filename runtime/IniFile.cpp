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

    // Reading neither creates the file nor changes its mode: a missing or unreadable
    // file is told as such, naming the file and what was to be read from it.
    QFile file(path);
    if (!QFileInfo::exists(path))
        throw AppError(53, QStringLiteral("The file %1 is missing: %2 of section [%3] cannot be read.")
                               .arg(QDir::toNativeSeparators(path), key, section));
    if (QFileInfo(path).isDir() || !file.open(QIODevice::ReadOnly))
        throw AppError(75, QStringLiteral("The file %1 cannot be read: %2")
                               .arg(QDir::toNativeSeparators(path),
                                    QFileInfo(path).isDir() ? QStringLiteral("it is a folder") : file.errorString()));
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

namespace {

QString& lastFailure() {
    static QString text;
    return text;
}

}  // namespace

void Get_IniValue(const QString& fileName) {
    LoginContext& ctx = loginContext();
    const QString path = QDir(programFolder()).filePath(fileName);
    const QString section = QStringLiteral("Default");
    lastFailure().clear();
    Handle(QStringLiteral("Public_Dec"), QStringLiteral("Get_IniValue"), OnFailure::LogOnly, [&] {
        try {
            ctx.DbServer = Read_IniKey(path, section, QStringLiteral("SERVER"));
            ctx.DbName = Read_IniKey(path, section, QStringLiteral("DATABASE"));
            ctx.DbUser = Read_IniKey(path, section, QStringLiteral("USERNAME"));
            ctx.DbPassword = Read_IniKey(path, section, QStringLiteral("PASSWORD"));
            ctx.DbProvider = Read_IniKey(path, section, QStringLiteral("PROVIDER"));
        } catch (const AppError& e) {
            lastFailure() = e.description();
            throw;
        }
    });
}

QString iniReadFailure() { return lastFailure(); }

}  // namespace tervian::runtime
