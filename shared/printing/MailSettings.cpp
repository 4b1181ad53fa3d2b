/*
 * Combines the mail server stored in the database with the password and authority file kept on
 * this machine. readMailSettings takes the database part first and then calls readMachineMailKeys,
 * which depends on the login already filled in. Without a row it returns the defaults and leaves
 * the ini file unread.
 */
#include "shared/printing/MailSettings.h"

#include "runtime/IniFile.h"
#include "runtime/LoginContext.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlQuery>

namespace tervian::printing {

QString mailIniFile() { return QDir(runtime::programFolder()).filePath(QStringLiteral("dbconfig.ini")); }

void readMachineMailKeys(net::MailServer& server) {
    const QString ini = mailIniFile();
    // Without a settings file the machine keeps no mail password or certificate file.
    if (!QFileInfo::exists(ini))
        return;
    server.password = server.login.isEmpty()
                          ? QString()
                          : runtime::Read_IniKey(ini, QStringLiteral("Mail"), QStringLiteral("PASSWORD"));
    server.tls.caFile = runtime::Read_IniKey(ini, QStringLiteral("Mail"), QStringLiteral("CAFILE")).trimmed();
}

MailSettings readMailSettings() {
    MailSettings settings;
    QSqlQuery query = runtime::dbConn().exec(
        QStringLiteral("SELECT SmtpHost, SmtpPort, SmtpSecurity, SmtpLogin, SmtpSender FROM MAILSETTINGS"));
    if (!query.next())
        return settings;
    settings.server.host = query.value(0).toString().trimmed();
    settings.server.port = query.value(1).toInt();
    const int security = query.value(2).toInt();
    // 0 gives None, 2 gives Tls, and any other number, such as 1 or 7, gives StartTls.
    settings.server.security = security == 0   ? net::MailSecurity::None
                               : security == 2 ? net::MailSecurity::Tls
                                               : net::MailSecurity::StartTls;
    settings.server.login = query.value(3).toString().trimmed();
    settings.sender = query.value(4).toString().trimmed();
    // Must follow the login: with an empty login the password is cleared, not read.
    readMachineMailKeys(settings.server);
    return settings;
}

}  // namespace tervian::printing
