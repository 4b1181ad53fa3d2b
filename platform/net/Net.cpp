#include "platform/net/Net.h"
#include "platform/loader/LateLibrary.h"

#include <QDateTime>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QUuid>

// The calls go through the table below, not the header's checking macros.
#define CURL_DISABLE_TYPECHECK
#include <curl/curl.h>
#include <algorithm>
#include <memory>

namespace tervian::net {

namespace {

// Answers larger than this are not what a gateway sends; the read stops there.
constexpr qsizetype MaxReplyBytes = 16 * 1024 * 1024;

// libcurl is loaded when the first message goes out (loader::lateTable), with the
// twenty-odd libraries it brings. These are the calls the sending makes, resolved by name.
#define TERVIAN_CURL_CALLS(X) \
    X(curl_easy_cleanup) \
    X(curl_easy_getinfo) \
    X(curl_easy_init) \
    X(curl_easy_perform) \
    X(curl_easy_setopt) \
    X(curl_easy_strerror) \
    X(curl_global_init) \
    X(curl_mime_addpart) \
    X(curl_mime_data) \
    X(curl_mime_encoder) \
    X(curl_mime_filedata) \
    X(curl_mime_free) \
    X(curl_mime_headers) \
    X(curl_mime_init) \
    X(curl_mime_type) \
    X(curl_slist_append) \
    X(curl_slist_free_all)

struct CurlApi {
#define TERVIAN_CURL_MEMBER(name) decltype(&::name) name = nullptr;
    TERVIAN_CURL_CALLS(TERVIAN_CURL_MEMBER)
#undef TERVIAN_CURL_MEMBER
    bool loaded = false;
};

const CurlApi& api() {
    return loader::lateTable<CurlApi>(QStringLiteral("curl"), 4, [](CurlApi& table, const auto& resolve) {
#define TERVIAN_CURL_RESOLVE(name) resolve(table.name, #name);
        TERVIAN_CURL_CALLS(TERVIAN_CURL_RESOLVE)
#undef TERVIAN_CURL_RESOLVE
    });
}

// The library, started once, or nothing when it cannot be loaded (the caller says so).
const CurlApi* initialiseOnce() {
    static const bool started = api().loaded && api().curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    return started ? &api() : nullptr;
}

struct EasyDeleter {
    void operator()(CURL* handle) const { api().curl_easy_cleanup(handle); }
};
struct ListDeleter {
    void operator()(curl_slist* list) const { api().curl_slist_free_all(list); }
};
struct MimeDeleter {
    void operator()(curl_mime* mime) const { api().curl_mime_free(mime); }
};
using Easy = std::unique_ptr<CURL, EasyDeleter>;
using List = std::unique_ptr<curl_slist, ListDeleter>;
using Mime = std::unique_ptr<curl_mime, MimeDeleter>;

void append(List& list, const QByteArray& line) {
    curl_slist* grown = api().curl_slist_append(list.get(), line.constData());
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
    return text.isEmpty() ? QString::fromUtf8(api().curl_easy_strerror(code)) : text;
}

void applyTimeouts(CURL* curl, const Timeouts& timeouts) {
    api().curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, long(timeouts.connect.count()));
    api().curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, long(timeouts.total.count()));
    api().curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
}

void applyTls(CURL* curl, const Tls& tls) {
    api().curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    api().curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!tls.caFile.isEmpty())
        api().curl_easy_setopt(curl, CURLOPT_CAINFO, tls.caFile.toLocal8Bit().constData());
}

// Returns the reason when the proxy settings cannot be used.
QString applyProxy(CURL* curl, const Proxy& proxy) {
    switch (proxy.mode) {
    case ProxyMode::System:
        return {};  // libcurl reads the machine's proxy variables itself
    case ProxyMode::Direct:
        api().curl_easy_setopt(curl, CURLOPT_PROXY, "");
        return {};
    case ProxyMode::Named:
        if (proxy.host.trimmed().isEmpty())
            return QStringLiteral("No proxy server is set");
        api().curl_easy_setopt(curl, CURLOPT_PROXY, proxy.host.trimmed().toUtf8().constData());
        if (proxy.port > 0)
            api().curl_easy_setopt(curl, CURLOPT_PROXYPORT, long(proxy.port));
        api().curl_easy_setopt(curl, CURLOPT_NOPROXY, "");
        if (!proxy.user.isEmpty()) {
            api().curl_easy_setopt(curl, CURLOPT_PROXYUSERNAME, proxy.user.toUtf8().constData());
            api().curl_easy_setopt(curl, CURLOPT_PROXYPASSWORD, proxy.password.toUtf8().constData());
        }
        return {};
    }
    return QStringLiteral("Proxy type %1 is not supported").arg(int(proxy.mode));
}

bool hasLineBreak(const QString& text) {
    return text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('\n'));
}

// "Name <a@b>" or "a@b" -> "a@b".
QString bareAddress(const QString& mailbox) { return parseAddresses(mailbox).value(0).address; }

bool isPlainAscii(const QString& text) {
    for (QChar c : text)
        if (c.unicode() < 0x20 || c.unicode() > 0x7e)
            return false;
    return true;
}

// A header line is kept to 78 characters (a server refuses one past 998): a header is
// folded, a line break and a blank put before a blank of its text, which a reader removes.
constexpr qsizetype HeaderLineLimit = 78;

// The text as encoded words, one a line: 42 bytes of UTF-8 make a word of 68 characters,
// which fits after the longest header name written here ("Subject: ").
QByteArray encodedWords(const QString& text) {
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
        if (chunk.size() + bytes.size() > 42)
            flush();
        chunk += bytes;
    }
    flush();
    return result;
}

// Plain ASCII text folded before its blanks so that no line passes the limit, the first
// line starting `used` characters in; empty when a word is too long for a line of its own.
QByteArray foldedAscii(const QString& text, qsizetype used) {
    const QList<QByteArray> words = text.toLatin1().split(' ');
    QByteArray result = words.first();
    qsizetype line = used + result.size();
    if (line > HeaderLineLimit)
        return {};
    for (qsizetype i = 1; i < words.size(); ++i) {
        const QByteArray& word = words[i];
        if (1 + word.size() > HeaderLineLimit)
            return {};
        // A blank line is no header line: a run of blanks stays on its line.
        if (!word.isEmpty() && line + 1 + word.size() > HeaderLineLimit) {
            result += "\r\n";
            line = 0;
        }
        result += ' ' + word;
        line += 1 + word.size();
    }
    return result;
}

// A header text, `used` characters into its first line: folded plain ASCII when it is
// that and its words fit a line, else encoded words.
QByteArray headerText(const QString& text, qsizetype used) {
    if (isPlainAscii(text))
        if (const QByteArray folded = foldedAscii(text, used); !folded.isEmpty() || text.isEmpty())
            return folded;
    return encodedWords(text);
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

// A Message-ID unique to this message, under the sender's domain.
QByteArray messageId(const QString& sender) {
    QString domain = sender.section(QLatin1Char('@'), -1).trimmed();
    static const QRegularExpression usable(QStringLiteral("^[A-Za-z0-9.-]+$"));
    if (!sender.contains(QLatin1Char('@')) || !usable.match(domain).hasMatch())
        domain = QStringLiteral("localhost");
    return '<' + QUuid::createUuid().toString(QUuid::WithoutBraces).toLatin1() + '@' + domain.toLatin1() + '>';
}

// Every line break of the text as CRLF, so the quoted-printable body keeps its lines.
QByteArray crlfLines(QString text) {
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text.toUtf8().replace("\n", "\r\n");
}

// The attachment's Content-Disposition, its name as an extended parameter (UTF-8,
// percent-encoded) when it is not plain ASCII without quotes.
// A name too long for one header line goes in numbered sections, one a line.
QByteArray attachmentDisposition(const QString& fileName) {
    const QByteArray plain = "Content-Disposition: attachment; filename=\"" + fileName.toLatin1() + '"';
    if (isPlainAscii(fileName) && !fileName.contains(QLatin1Char('"')) && !fileName.contains(QLatin1Char('\\'))
        && plain.size() <= HeaderLineLimit)
        return plain;
    static const char hex[] = "0123456789ABCDEF";
    static const QByteArray kept("!#$&+-.^_`|~");
    QByteArray encoded;
    for (const char byte : fileName.toUtf8()) {
        const unsigned char c = static_cast<unsigned char>(byte);
        if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || kept.contains(char(c))) {
            encoded += char(c);
        } else {
            encoded += '%';
            encoded += hex[c >> 4];
            encoded += hex[c & 0x0f];
        }
    }
    const QByteArray whole = "Content-Disposition: attachment; filename*=UTF-8''" + encoded;
    if (whole.size() <= HeaderLineLimit)
        return whole;
    QByteArray sections = "Content-Disposition: attachment";
    for (qsizetype at = 0, section = 0; at < encoded.size(); ++section) {
        const QByteArray head = " filename*" + QByteArray::number(section) + "*=" + (section == 0 ? "UTF-8''" : "");
        qsizetype take = std::min(HeaderLineLimit - head.size() - 1, encoded.size() - at);  // 1: the ";"
        // A "%XX" stays whole in one section.
        if (at + take < encoded.size()) {
            if (encoded.at(at + take - 1) == '%')
                take -= 1;
            else if (encoded.at(at + take - 2) == '%')
                take -= 2;
        }
        sections += ";\r\n" + head + encoded.mid(at, take);
        at += take;
    }
    return sections;
}

// Keeps the server's last complete reply (all lines of a multi-line one). Only what the
// server says is seen here, never what is sent, so no login reaches it.
struct ServerReplies {
    QStringList current;
    bool complete = false;
    QString refusal;  // the last reply that refused something (4xx, 5xx)

    void add(const QByteArray& data) {
        for (const QByteArray& raw : data.split('\n')) {
            const QString line = QString::fromUtf8(raw).trimmed();
            if (line.isEmpty())
                continue;
            if (complete) {
                current.clear();
                complete = false;
            }
            current << line;
            complete = line.size() < 4 || line.at(3) != QLatin1Char('-');
            if (complete && (line.startsWith(QLatin1Char('4')) || line.startsWith(QLatin1Char('5'))))
                refusal = last();
        }
    }
    QString last() const { return current.join(QLatin1Char(' ')); }
};

int recordServerReply(CURL*, curl_infotype type, char* data, size_t size, void* target) {
    if (type == CURLINFO_HEADER_IN)
        static_cast<ServerReplies*>(target)->add(QByteArray(data, qsizetype(size)));
    return 0;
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
    const CurlApi* library = initialiseOnce();
    Easy curl(library ? library->curl_easy_init() : nullptr);
    if (!curl) {
        reply.error = QStringLiteral("The network library could not be started");
        return reply;
    }
    CURL* c = curl.get();
    char detail[CURL_ERROR_SIZE] = {};
    const QByteArray url = post.url.toUtf8();
    api().curl_easy_setopt(c, CURLOPT_ERRORBUFFER, detail);
    api().curl_easy_setopt(c, CURLOPT_URL, url.constData());
    api().curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    api().curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);
    api().curl_easy_setopt(c, CURLOPT_HTTP_VERSION, long(CURL_HTTP_VERSION_1_1));
    api().curl_easy_setopt(c, CURLOPT_POST, 1L);
    api().curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE, long(post.body.size()));
    api().curl_easy_setopt(c, CURLOPT_POSTFIELDS, post.body.constData());
    const QByteArray agent = post.userAgent.toUtf8();
    if (!agent.isEmpty())
        api().curl_easy_setopt(c, CURLOPT_USERAGENT, agent.constData());
    List headers;
    append(headers, "Content-Type: application/x-www-form-urlencoded");
    append(headers, "Expect:");
    api().curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers.get());
    applyTimeouts(c, post.timeouts);
    applyTls(c, post.tls);
    if (const QString refused = applyProxy(c, post.proxy); !refused.isEmpty()) {
        reply.error = refused;
        return reply;
    }
    api().curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, collect);
    api().curl_easy_setopt(c, CURLOPT_WRITEDATA, &reply.body);

    const CURLcode code = api().curl_easy_perform(c);
    long status = 0;
    api().curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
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

namespace {

// Splits at commas and semicolons that stand outside quotes, angle brackets and comments.
QStringList splitMailboxes(const QString& list) {
    QStringList pieces;
    QString piece;
    bool quoted = false;
    int angle = 0, comment = 0;
    for (qsizetype i = 0; i < list.size(); ++i) {
        const QChar c = list.at(i);
        if (c == QLatin1Char('\\') && (quoted || comment > 0) && i + 1 < list.size()) {
            piece += c;
            piece += list.at(++i);
            continue;
        }
        if (c == QLatin1Char('"') && comment == 0)
            quoted = !quoted;
        else if (!quoted && c == QLatin1Char('('))
            ++comment;
        else if (!quoted && c == QLatin1Char(')') && comment > 0)
            --comment;
        else if (!quoted && comment == 0 && c == QLatin1Char('<'))
            ++angle;
        else if (!quoted && comment == 0 && c == QLatin1Char('>') && angle > 0)
            --angle;
        else if (!quoted && comment == 0 && angle == 0 && (c == QLatin1Char(',') || c == QLatin1Char(';'))) {
            pieces << piece.trimmed();
            piece.clear();
            continue;
        }
        piece += c;
    }
    pieces << piece.trimmed();
    pieces.removeAll(QString());
    return pieces;
}

// One mailbox's text: the quoted parts unquoted, comments set apart from the rest.
Mailbox parseMailbox(const QString& text) {
    QString outside, comments, inAngles;
    bool quoted = false, angled = false, sawAngle = false;
    int comment = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\\') && (quoted || comment > 0) && i + 1 < text.size()) {
            (comment > 0 ? comments : angled ? inAngles : outside) += text.at(++i);
        } else if (c == QLatin1Char('"') && comment == 0) {
            quoted = !quoted;
        } else if (!quoted && c == QLatin1Char('(')) {
            if (comment++ > 0)
                comments += c;
        } else if (!quoted && c == QLatin1Char(')') && comment > 0) {
            if (--comment > 0)
                comments += c;
            else
                comments += QLatin1Char(' ');
        } else if (comment > 0) {
            comments += c;
        } else if (!quoted && c == QLatin1Char('<') && !sawAngle) {
            angled = sawAngle = true;
        } else if (!quoted && c == QLatin1Char('>') && angled) {
            angled = false;
        } else {
            (angled ? inAngles : outside) += c;
        }
    }
    Mailbox mailbox;
    if (sawAngle) {
        mailbox.address = inAngles.trimmed();
        mailbox.name = outside.simplified();
    } else {
        mailbox.address = outside.trimmed();
        mailbox.name = comments.simplified();
    }
    return mailbox;
}

bool needsQuotes(const QString& name) {
    static const QString specials = QStringLiteral("()<>[]:;@\\,.\"");
    for (const QChar c : name)
        if (specials.contains(c))
            return true;
    return false;
}

}  // namespace

QList<Mailbox> parseAddresses(const QString& list) {
    QList<Mailbox> mailboxes;
    for (const QString& piece : splitMailboxes(list)) {
        const Mailbox mailbox = parseMailbox(piece);
        if (!mailbox.address.isEmpty())
            mailboxes << mailbox;
    }
    return mailboxes;
}

QStringList splitAddresses(const QString& list) { return splitMailboxes(list); }

QByteArray mailboxHeader(const Mailbox& mailbox) {
    const QByteArray address = mailbox.address.toUtf8();
    if (mailbox.name.isEmpty())
        return address;
    QByteArray name;
    if (isPlainAscii(mailbox.name) && !needsQuotes(mailbox.name)) {
        name = mailbox.name.toLatin1();
    } else if (isPlainAscii(mailbox.name)) {
        name = mailbox.name.toLatin1();
        name.replace("\\", "\\\\").replace("\"", "\\\"");
        name = '"' + name + '"';
    }
    // A name too long for a header line (after "From: ") is folded at its blanks (inside
    // the quotes too), else it goes as encoded words; the address takes a line of its own
    // when need be.
    if (!name.isEmpty() && 6 + name.size() > HeaderLineLimit)
        name = foldedAscii(QString::fromLatin1(name), 6);
    if (name.isEmpty())
        name = encodedWords(mailbox.name);
    const qsizetype lastLine = name.size() - (name.lastIndexOf('\n') + 1);
    const bool ownLine = name.contains('\n') ? lastLine + 2 + address.size() + 1 > HeaderLineLimit
                                             : 6 + name.size() + 2 + address.size() + 1 > HeaderLineLimit;
    return name + (ownLine ? "\r\n <" : " <") + address + '>';
}

namespace {

// Mailboxes joined by commas, a new header line begun where a line would grow long.
QByteArray foldedList(const QList<QByteArray>& items) {
    QByteArray text;
    qsizetype lineLength = 4;  // "To: "
    for (const QByteArray& item : items) {
        if (!text.isEmpty()) {
            const bool fold = lineLength + 2 + item.size() > 76;
            text += fold ? ",\r\n " : ", ";
            lineLength = fold ? 1 : lineLength + 2;
        }
        text += item;
        const qsizetype lastBreak = item.lastIndexOf('\n');
        lineLength = lastBreak < 0 ? lineLength + item.size() : item.size() - lastBreak - 1;
    }
    return text;
}

// local@domain without blanks, brackets or list separators (a quote left open, say).
bool isUsableAddress(const QString& address) {
    static const QRegularExpression usable(QStringLiteral("^[^\\s<>()\\[\\],;:\"@]+@[^\\s<>()\\[\\],;:\"@]+$"));
    return usable.match(address).hasMatch();
}

QList<Mailbox> recipientsOf(const MailMessage& message) {
    QList<Mailbox> recipients;
    for (const QString& to : message.to)
        recipients << parseAddresses(to);
    return recipients;
}

}  // namespace

namespace {

// Asked by the library about once a second and at every step: non-zero abandons the transfer.
int stopWhenAsked(void* stop, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<const std::atomic<bool>*>(stop)->load() ? 1 : 0;
}

}  // namespace

MailResult sendMail(const MailServer& server, const MailMessage& message, const std::atomic<bool>* stop) {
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
    if (recipientsOf(message).isEmpty()) {
        result.error = QStringLiteral("No recipient address");
        return result;
    }
    QList<Mailbox> everyone = recipientsOf(message);
    everyone << parseAddresses(message.from).value(0);
    for (const Mailbox& mailbox : everyone)
        if (!isUsableAddress(mailbox.address)) {
            result.error = QStringLiteral("The address cannot be used: %1").arg(mailbox.address);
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

    const CurlApi* library = initialiseOnce();
    Easy curl(library ? library->curl_easy_init() : nullptr);
    if (!curl) {
        result.error = QStringLiteral("The network library could not be started");
        return result;
    }
    CURL* c = curl.get();
    char detail[CURL_ERROR_SIZE] = {};
    api().curl_easy_setopt(c, CURLOPT_ERRORBUFFER, detail);

    const int port = server.port > 0 ? server.port : defaultPort(server.security);
    const QString shownHost = host.contains(QLatin1Char(':')) ? QLatin1Char('[') + host + QLatin1Char(']') : host;
    const QByteArray url = (QString::fromLatin1(server.security == MailSecurity::Tls ? "smtps://" : "smtp://")
                            + shownHost + QLatin1Char(':') + QString::number(port))
                               .toUtf8();
    api().curl_easy_setopt(c, CURLOPT_URL, url.constData());
    api().curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
    api().curl_easy_setopt(c, CURLOPT_USE_SSL,
                     long(server.security == MailSecurity::None ? CURLUSESSL_NONE : CURLUSESSL_ALL));
    applyTimeouts(c, server.timeouts);
    applyTls(c, server.tls);
    api().curl_easy_setopt(c, CURLOPT_PROXY, "");

    const QByteArray login = server.login.toUtf8();
    const QByteArray password = server.password.toUtf8();
    if (!login.isEmpty()) {
        api().curl_easy_setopt(c, CURLOPT_USERNAME, login.constData());
        api().curl_easy_setopt(c, CURLOPT_PASSWORD, password.constData());
    }

    const Mailbox sender = parseAddresses(message.from).value(0);
    const QByteArray from = '<' + sender.address.toUtf8() + '>';
    api().curl_easy_setopt(c, CURLOPT_MAIL_FROM, from.constData());
    List recipients;
    QList<QByteArray> shownRecipients;
    for (const Mailbox& to : recipientsOf(message)) {
        append(recipients, '<' + to.address.toUtf8() + '>');
        shownRecipients << mailboxHeader(to);
    }
    api().curl_easy_setopt(c, CURLOPT_MAIL_RCPT, recipients.get());

    List headers;
    append(headers, "Date: " + mailDate());
    append(headers, "Message-ID: " + messageId(sender.address));
    append(headers, "From: " + mailboxHeader(sender));
    append(headers, "To: " + foldedList(shownRecipients));
    append(headers, "Subject: " + headerText(message.subject, 9));
    api().curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers.get());

    ServerReplies replies;
    api().curl_easy_setopt(c, CURLOPT_DEBUGFUNCTION, recordServerReply);
    api().curl_easy_setopt(c, CURLOPT_DEBUGDATA, &replies);
    api().curl_easy_setopt(c, CURLOPT_VERBOSE, 1L);
    if (stop) {
        api().curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, stopWhenAsked);
        api().curl_easy_setopt(c, CURLOPT_XFERINFODATA, const_cast<std::atomic<bool>*>(stop));
        api().curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    }

    Mime mime(api().curl_mime_init(c));
    curl_mimepart* text = api().curl_mime_addpart(mime.get());
    const QByteArray body = crlfLines(message.text);
    api().curl_mime_data(text, body.constData(), size_t(body.size()));
    api().curl_mime_type(text, "text/plain; charset=utf-8");
    api().curl_mime_encoder(text, "quoted-printable");
    for (const MailAttachment& attachment : message.attachments) {
        curl_mimepart* part = api().curl_mime_addpart(mime.get());
        const QString shownName =
            attachment.fileName.isEmpty() ? QFileInfo(attachment.path).fileName() : attachment.fileName;
        api().curl_mime_filedata(part, attachment.path.toLocal8Bit().constData());
        // The part's own disposition replaces the one the library would write from the
        // file's name, which would carry the raw bytes of a name outside ASCII.
        List partHeaders;
        append(partHeaders, attachmentDisposition(shownName));
        api().curl_mime_headers(part, partHeaders.release(), 1);
        api().curl_mime_type(part, mimeTypeOf(shownName).toUtf8().constData());
        api().curl_mime_encoder(part, "base64");
    }
    api().curl_easy_setopt(c, CURLOPT_MIMEPOST, mime.get());

    const CURLcode code = api().curl_easy_perform(c);
    // The connection's close (QUIT) comes after the replies are gone.
    api().curl_easy_setopt(c, CURLOPT_VERBOSE, 0L);
    api().curl_easy_setopt(c, CURLOPT_DEBUGFUNCTION, nullptr);
    result.reply = replies.last();
    if (code == CURLE_ABORTED_BY_CALLBACK && stop && stop->load()) {
        result.error = QStringLiteral("The sending was cancelled.");
        return result;
    }
    if (code != CURLE_OK) {
        result.error = transportError(code, detail);
        if (!replies.refusal.isEmpty())
            result.error += QStringLiteral(" (the server answered: %1)").arg(replies.refusal);
        return result;
    }
    result.ok = true;
    return result;
}

}  // namespace tervian::net
