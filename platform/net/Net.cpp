#include "platform/net/Net.h"

#include <QDateTime>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>

#include <curl/curl.h>
#include <memory>
#include <mutex>

namespace tervian::net {

namespace {

// Answers larger than this are not what a gateway sends; the read stops there.
constexpr qsizetype MaxReplyBytes = 16 * 1024 * 1024;

void initialiseOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct EasyDeleter {
    void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};
struct ListDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
struct MimeDeleter {
    void operator()(curl_mime* mime) const { curl_mime_free(mime); }
};
using Easy = std::unique_ptr<CURL, EasyDeleter>;
using List = std::unique_ptr<curl_slist, ListDeleter>;
using Mime = std::unique_ptr<curl_mime, MimeDeleter>;

void append(List& list, const QByteArray& line) {
    curl_slist* grown = curl_slist_append(list.get(), line.constData());
    if (grown) {
        (void)list.release();
        list.reset(grown);
    }
}

size_t collect(char* data, size_t size, size_t count, void* target) {
    auto* body = static_cast<QByteArray*>(target);
    const size_t bytes = size * count;
    if (body->size() + qsizetype(bytes) > MaxReplyBytes)
        return 0;  // ends the transfer with a write error
    body->append(data, qsizetype(bytes));
    return bytes;
}

QString transportError(CURLcode code, const char* detail) {
    const QString text = QString::fromUtf8(detail).trimmed();
    return text.isEmpty() ? QString::fromUtf8(curl_easy_strerror(code)) : text;
}

void applyTimeouts(CURL* curl, const Timeouts& timeouts) {
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, long(timeouts.connect.count()));
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, long(timeouts.total.count()));
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
}

void applyTls(CURL* curl, const Tls& tls) {
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!tls.caFile.isEmpty())
        curl_easy_setopt(curl, CURLOPT_CAINFO, tls.caFile.toLocal8Bit().constData());
}

// Returns the reason when the proxy settings cannot be used.
QString applyProxy(CURL* curl, const Proxy& proxy) {
    switch (proxy.mode) {
    case ProxyMode::System:
        return {};  // libcurl reads the machine's proxy variables itself
    case ProxyMode::Direct:
        curl_easy_setopt(curl, CURLOPT_PROXY, "");
        return {};
    case ProxyMode::Named:
        if (proxy.host.trimmed().isEmpty())
            return QStringLiteral("No proxy server is set");
        curl_easy_setopt(curl, CURLOPT_PROXY, proxy.host.trimmed().toUtf8().constData());
        if (proxy.port > 0)
            curl_easy_setopt(curl, CURLOPT_PROXYPORT, long(proxy.port));
        curl_easy_setopt(curl, CURLOPT_NOPROXY, "");
        if (!proxy.user.isEmpty()) {
            curl_easy_setopt(curl, CURLOPT_PROXYUSERNAME, proxy.user.toUtf8().constData());
            curl_easy_setopt(curl, CURLOPT_PROXYPASSWORD, proxy.password.toUtf8().constData());
        }
        return {};
    }
    return QStringLiteral("Proxy type %1 is not supported").arg(int(proxy.mode));
}

bool hasLineBreak(const QString& text) {
    return text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('\n'));
}

// "Name <a@b>" or "a@b" -> "a@b".
QString bareAddress(const QString& address) {
    static const QRegularExpression bracketed(QStringLiteral("<([^<>]*)>"));
    const QRegularExpressionMatch match = bracketed.match(address);
    return (match.hasMatch() ? match.captured(1) : address).trimmed();
}

bool isPlainAscii(const QString& text) {
    for (QChar c : text)
        if (c.unicode() < 0x20 || c.unicode() > 0x7e)
            return false;
    return true;
}

// A header text as encoded words when it is not plain ASCII, each word short enough
// for a header line.
QByteArray headerText(const QString& text) {
    if (isPlainAscii(text))
        return text.toUtf8();
    QByteArray result;
    QByteArray chunk;
    const auto flush = [&] {
        if (chunk.isEmpty())
            return;
        if (!result.isEmpty())
            result += "\r\n ";
        result += "=?UTF-8?B?" + chunk.toBase64() + "?=";
        chunk.clear();
    };
    const QList<uint> codePoints = text.toUcs4();
    for (uint codePoint : codePoints) {
        const QByteArray bytes = QString::fromUcs4(reinterpret_cast<const char32_t*>(&codePoint), 1).toUtf8();
        if (chunk.size() + bytes.size() > 45)
            flush();
        chunk += bytes;
    }
    flush();
    return result;
}

QByteArray mailDate() {
    const QDateTime now = QDateTime::currentDateTime();
    const int offset = now.offsetFromUtc() / 60;
    const QString zone = QStringLiteral("%1%2%3")
                             .arg(offset < 0 ? QLatin1Char('-') : QLatin1Char('+'))
                             .arg(qAbs(offset) / 60, 2, 10, QLatin1Char('0'))
                             .arg(qAbs(offset) % 60, 2, 10, QLatin1Char('0'));
    return (QLocale::c().toString(now, QStringLiteral("ddd, dd MMM yyyy hh:mm:ss")) + QLatin1Char(' ') + zone)
        .toUtf8();
}

QString mimeTypeOf(const QString& fileName) {
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    if (suffix == QLatin1String("pdf"))
        return QStringLiteral("application/pdf");
    if (suffix == QLatin1String("txt"))
        return QStringLiteral("text/plain");
    return QStringLiteral("application/octet-stream");
}

int defaultPort(MailSecurity security) {
    switch (security) {
    case MailSecurity::None:
        return 25;
    case MailSecurity::StartTls:
        return 587;
    case MailSecurity::Tls:
        return 465;
    }
    return 25;
}

}  // namespace

QByteArray encodeFormValue(const QString& value) {
    static const char hex[] = "0123456789ABCDEF";
    QByteArray encoded;
    for (const char byte : value.toUtf8()) {
        const unsigned char c = static_cast<unsigned char>(byte);
        if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) {
            encoded += char(c);
        } else if (c == ' ') {
            encoded += '+';
        } else {
            encoded += '%';
            encoded += hex[c >> 4];
            encoded += hex[c & 0x0f];
        }
    }
    return encoded;
}

HttpReply postForm(const FormPost& post) {
    HttpReply reply;
    initialiseOnce();
    Easy curl(curl_easy_init());
    if (!curl) {
        reply.error = QStringLiteral("The network library could not be started");
        return reply;
    }
    CURL* c = curl.get();
    char detail[CURL_ERROR_SIZE] = {};
    const QByteArray url = post.url.toUtf8();
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, detail);
    curl_easy_setopt(c, CURLOPT_URL, url.constData());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(c, CURLOPT_HTTP_VERSION, long(CURL_HTTP_VERSION_1_1));
    curl_easy_setopt(c, CURLOPT_POST, 1L);
    curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE, long(post.body.size()));
    curl_easy_setopt(c, CURLOPT_POSTFIELDS, post.body.constData());
    const QByteArray agent = post.userAgent.toUtf8();
    if (!agent.isEmpty())
        curl_easy_setopt(c, CURLOPT_USERAGENT, agent.constData());
    List headers;
    append(headers, "Content-Type: application/x-www-form-urlencoded");
    append(headers, "Expect:");
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers.get());
    applyTimeouts(c, post.timeouts);
    applyTls(c, post.tls);
    if (const QString refused = applyProxy(c, post.proxy); !refused.isEmpty()) {
        reply.error = refused;
        return reply;
    }
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, collect);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &reply.body);

    const CURLcode code = curl_easy_perform(c);
    long status = 0;
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
    reply.status = int(status);
    if (code != CURLE_OK) {
        reply.error = transportError(code, detail);
        return reply;
    }
    if (status < 200 || status > 299) {
        reply.error = QStringLiteral("The server answered with status %1").arg(status);
        return reply;
    }
    reply.ok = true;
    return reply;
}

QStringList splitAddresses(const QString& list) {
    QStringList addresses;
    for (const QString& piece : list.split(QRegularExpression(QStringLiteral("[,;]")))) {
        const QString address = piece.trimmed();
        if (!address.isEmpty())
            addresses << address;
    }
    return addresses;
}

MailResult sendMail(const MailServer& server, const MailMessage& message) {
    MailResult result;
    const QString host = server.host.trimmed();
    if (host.isEmpty()) {
        result.error = QStringLiteral("No mail server is set");
        return result;
    }
    if (bareAddress(message.from).isEmpty()) {
        result.error = QStringLiteral("No sender address");
        return result;
    }
    if (message.to.isEmpty()) {
        result.error = QStringLiteral("No recipient address");
        return result;
    }
    // A line break would let a typed text add headers of its own.
    if (hasLineBreak(message.from) || hasLineBreak(message.subject) || hasLineBreak(message.to.join(QString()))) {
        result.error = QStringLiteral("A line break in the sender, a recipient or the subject");
        return result;
    }
    for (const MailAttachment& attachment : message.attachments) {
        const QFileInfo file(attachment.path);
        if (!file.isFile() || !file.isReadable()) {
            result.error = QStringLiteral("The attachment cannot be read: %1").arg(attachment.path);
            return result;
        }
    }

    initialiseOnce();
    Easy curl(curl_easy_init());
    if (!curl) {
        result.error = QStringLiteral("The network library could not be started");
        return result;
    }
    CURL* c = curl.get();
    char detail[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, detail);

    const int port = server.port > 0 ? server.port : defaultPort(server.security);
    const QString shownHost = host.contains(QLatin1Char(':')) ? QLatin1Char('[') + host + QLatin1Char(']') : host;
    const QByteArray url = (QString::fromLatin1(server.security == MailSecurity::Tls ? "smtps://" : "smtp://")
                            + shownHost + QLatin1Char(':') + QString::number(port))
                               .toUtf8();
    curl_easy_setopt(c, CURLOPT_URL, url.constData());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
    curl_easy_setopt(c, CURLOPT_USE_SSL,
                     long(server.security == MailSecurity::None ? CURLUSESSL_NONE : CURLUSESSL_ALL));
    applyTimeouts(c, server.timeouts);
    applyTls(c, server.tls);
    curl_easy_setopt(c, CURLOPT_PROXY, "");

    const QByteArray login = server.login.toUtf8();
    const QByteArray password = server.password.toUtf8();
    if (!login.isEmpty()) {
        curl_easy_setopt(c, CURLOPT_USERNAME, login.constData());
        curl_easy_setopt(c, CURLOPT_PASSWORD, password.constData());
    }

    const QByteArray from = '<' + bareAddress(message.from).toUtf8() + '>';
    curl_easy_setopt(c, CURLOPT_MAIL_FROM, from.constData());
    List recipients;
    for (const QString& to : message.to)
        append(recipients, '<' + bareAddress(to).toUtf8() + '>');
    curl_easy_setopt(c, CURLOPT_MAIL_RCPT, recipients.get());

    List headers;
    append(headers, "Date: " + mailDate());
    append(headers, "From: " + message.from.trimmed().toUtf8());
    append(headers, "To: " + message.to.join(QStringLiteral(", ")).toUtf8());
    append(headers, "Subject: " + headerText(message.subject));
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers.get());

    Mime mime(curl_mime_init(c));
    curl_mimepart* text = curl_mime_addpart(mime.get());
    const QByteArray body = message.text.toUtf8();
    curl_mime_data(text, body.constData(), size_t(body.size()));
    curl_mime_type(text, "text/plain; charset=utf-8");
    curl_mime_encoder(text, "quoted-printable");
    for (const MailAttachment& attachment : message.attachments) {
        curl_mimepart* part = curl_mime_addpart(mime.get());
        const QString shownName =
            attachment.fileName.isEmpty() ? QFileInfo(attachment.path).fileName() : attachment.fileName;
        curl_mime_filedata(part, attachment.path.toLocal8Bit().constData());
        curl_mime_filename(part, shownName.toUtf8().constData());
        curl_mime_type(part, mimeTypeOf(shownName).toUtf8().constData());
        curl_mime_encoder(part, "base64");
    }
    curl_easy_setopt(c, CURLOPT_MIMEPOST, mime.get());

    const CURLcode code = curl_easy_perform(c);
    if (code != CURLE_OK) {
        result.error = transportError(code, detail);
        return result;
    }
    result.ok = true;
    return result;
}

}  // namespace tervian::net
