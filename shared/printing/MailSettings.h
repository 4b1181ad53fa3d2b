#pragma once

#include "platform/net/Net.h"

#include <QString>

namespace tervian::printing {

// The installation's mail server: the first MAILSETTINGS row, with the login's
// password from section Mail of dbconfig.ini. Without a row the host is empty.
struct MailSettings {
    net::MailServer server;
    QString sender;  // the default sender address
};

// Reads the settings; a database failure is thrown to the caller's handler.
MailSettings readMailSettings();

}  // namespace tervian::printing
