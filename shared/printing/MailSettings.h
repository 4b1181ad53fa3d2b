#pragma once

#include "platform/net/Net.h"

#include <QString>

namespace tervian::printing {

// The installation's mail server: the first MAILSETTINGS row, with what stays on each
// machine from section Mail of dbconfig.ini: the login's password (PASSWORD) and the PEM
// file of a private certificate authority the server's certificate is checked against
// (CAFILE; empty: the machine's authorities). Without a row the host is empty.
struct MailSettings {
    net::MailServer server;
    QString sender;  // the default sender address
};

// The dbconfig.ini of the program folder, which holds section Mail.
QString mailIniFile();

// Fills the server's password (when it has a login) and authority file from this
// machine's dbconfig.ini.
void readMachineMailKeys(net::MailServer& server);

// Reads the settings; a database failure is thrown to the caller's handler.
MailSettings readMailSettings();

}  // namespace tervian::printing
