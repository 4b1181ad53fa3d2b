#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <atomic>
#include <chrono>

namespace tervian::net {

// How a request finds its way out.
enum class ProxyMode {
    System = 0,  // the machine's settings (the http_proxy / https_proxy environment)
    Direct = 1,  // no proxy, whatever the machine says
    Named = 3,   // the proxy given below
};

struct Proxy {
    ProxyMode mode = ProxyMode::System;
    QString host;
    int port = 0;
    QString user;      // proxy credentials go to the proxy only
    QString password;  // never logged or shown
};

struct Timeouts {
    std::chrono::milliseconds connect{10000};
    std::chrono::milliseconds total{30000};
};

// Certificates are always checked; an installation (or a test) may trust an extra
// authority from a PEM file.
struct Tls {
    QString caFile;
};

// One form post: "application/x-www-form-urlencoded", HTTP/1.1.
struct FormPost {
    QString url;      // "https://host[:port]/path" or "http://..."
    QByteArray body;  // already form-encoded
    QString userAgent;
    Proxy proxy;
    Timeouts timeouts;
    Tls tls;
};

// The outcome of a request. Only a 2xx answer is a success; anything else carries the
// reason in error, and its body is never to be taken as the answer.
struct HttpReply {
    bool ok = false;
    int status = 0;     // 0 when no answer came
    QByteArray body;    // the answer's body (also kept for an error status)
    QString error;      // why not ok: the transport's reason or the status
};

// Posts the form and waits for the answer on the caller's thread. Only http and https
// are spoken and redirects are not followed. Never throws.
HttpReply postForm(const FormPost& post);

// The form encoding of one value: its UTF-8 bytes, letters and digits kept, a blank as
// "+", every other byte as "%" and two upper-case hexadecimal digits.
QByteArray encodeFormValue(const QString& value);

// How the mail server is reached.
enum class MailSecurity {
    None = 0,      // plain SMTP; a login then travels unprotected (the settings said so)
    StartTls = 1,  // STARTTLS required before anything else is said
    Tls = 2,       // TLS from the first byte (SMTPS)
};

struct MailServer {
    QString host;
    int port = 0;  // 0: 25 without security, 587 with STARTTLS, 465 with TLS
    MailSecurity security = MailSecurity::StartTls;
    QString login;     // empty: no authentication
    QString password;  // never logged or shown
    Timeouts timeouts;
    Tls tls;
};

struct MailAttachment {
    QString path;      // the file sent
    QString fileName;  // the name the recipient sees; empty: the file's own name
};

struct MailMessage {
    QString from;
    QStringList to;  // one address each
    QString subject;
    QString text;
    QList<MailAttachment> attachments;
};

struct MailResult {
    bool ok = false;
    QString error;  // why the mail did not go, with the server's own reply when it refused
    QString reply;  // the server's last reply ("250 2.0.0 Ok: queued as ..."), also on success
};

// One mailbox of an address list: a display name (unquoted, may be empty) and the address.
struct Mailbox {
    QString name;
    QString address;
};

// The mailboxes of a typed list ("Ravi <r@x>, \"Kumar, Ravi\" <k@y>; c@z"): separated by
// commas or semicolons outside quoted names, angle brackets and comments; empty ones dropped.
QList<Mailbox> parseAddresses(const QString& list);

// The same list as one text per mailbox, each as typed but trimmed.
QStringList splitAddresses(const QString& list);

// A mailbox as a header shows it: a name outside ASCII as encoded words, a name with
// special characters quoted, "Name <address>" or the bare address.
QByteArray mailboxHeader(const Mailbox& mailbox);

// Sends the message through the server and waits for its answer. With StartTls a server
// that does not offer it is left before the login or the mail is sent. A stop set (from
// another thread) while it waits abandons the sending within a second ("The sending was
// cancelled."). Never throws.
MailResult sendMail(const MailServer& server, const MailMessage& message, const std::atomic<bool>* stop = nullptr);

}  // namespace tervian::net
