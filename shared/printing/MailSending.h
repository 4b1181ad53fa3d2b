#pragma once

#include "platform/net/Net.h"

#include <QString>

class QWidget;

namespace tervian::printing {

// Sends a mail beside the interface's thread, so a stalled server does not freeze the
// windows: a window over the form ("dlgMailProgress", window-modal; over every window
// without a form) says what is under way ("lblProgress", the text given) and its Cancel
// ("cmdCancel"), Esc or close box stops the sending ("The sending was cancelled."). The
// window stays until the sending has ended, then goes; the focus returns where it was.
net::MailResult sendMailBeside(QWidget* form, const net::MailServer& server, const net::MailMessage& mail,
                               const QString& underWay);

}  // namespace tervian::printing
