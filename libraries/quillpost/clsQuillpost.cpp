#include "libraries/quillpost/clsQuillpost.h"

#include <QUrl>
#include <exception>
#include <mutex>

namespace tervian::quillpost {

namespace {

constexpr int LongMessage = 160;
// The gateway knows its clients by this agent text.
const char* const Agent = "x71x58864";

std::mutex gatewayMutex;
QString configuredGateway;

// The proxy settings of one thread, shared by every client on it.
struct ProxyRecord {
    quint8 type = INTERNET_OPEN_TYPE_PRECONFIG;
    QString host;
    qint32 port = 0;
    QString user;
    QString password;
};
thread_local ProxyRecord proxyRecord;

SmsReply refused(const QString& text) {
    SmsReply reply;
    reply.error = text;
    return reply;
}

net::Proxy proxyOfThread() {
    net::Proxy proxy;
    proxy.mode = static_cast<net::ProxyMode>(proxyRecord.type);
    if (proxyRecord.type == INTERNET_OPEN_TYPE_PROXY) {
        proxy.host = proxyRecord.host;
        proxy.port = proxyRecord.port;
        proxy.user = proxyRecord.user;
        proxy.password = proxyRecord.password;
    }
    return proxy;
}

// The address of a gateway page, or empty when the address cannot be used.
QString pageUrl(QString gateway, const char* path) {
    gateway = gateway.trimmed();
    if (gateway.isEmpty())
        return {};
    if (!gateway.contains(QStringLiteral("://")))
        gateway.prepend(QStringLiteral("https://"));
    const QUrl base(gateway);
    const QString scheme = base.scheme().toLower();
    if (!base.isValid() || base.host().isEmpty() || !base.userInfo().isEmpty()
        || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return {};
    while (gateway.endsWith(QLatin1Char('/')))
        gateway.chop(1);
    return gateway + QLatin1Char('/') + QLatin1String(path);
}

}  // namespace

void setGatewayAddress(const QString& address) {
    std::lock_guard<std::mutex> lock(gatewayMutex);
    configuredGateway = address.trimmed();
}

QString gatewayAddress() {
    std::lock_guard<std::mutex> lock(gatewayMutex);
    return configuredGateway;
}

clsQuillpost::clsQuillpost() : gateway_(gatewayAddress()) { proxyRecord.type = INTERNET_OPEN_TYPE_PRECONFIG; }

void clsQuillpost::UserName(const QString& strUserName) { userName_ = strUserName.trimmed(); }
void clsQuillpost::Passwd(const QString& strPasswd) { password_ = strPasswd.trimmed(); }
void clsQuillpost::DRRequired(bool blnDRReq) { deliveryReport_ = blnDRReq; }
void clsQuillpost::IsHTTPs(bool blnIsHTTPs) { isHttps_ = blnIsHTTPs; }
void clsQuillpost::SetReservedBody(const QString& strReservedBody) { reservedBody_ = strReservedBody; }

bool clsQuillpost::ProxySettings(int ProxyType, const QString& HostName, qint32 Port, const QString& UserName,
                                 const QString& Passwd) {
    proxyRecord.host = HostName;
    proxyRecord.port = Port;
    proxyRecord.user = UserName;
    proxyRecord.password = Passwd;
    if (ProxyType < 0 || ProxyType > 255)
        return false;
    proxyRecord.type = quint8(ProxyType);
    return true;
}

QByteArray clsQuillpost::EncodeFormValue(const QString& value) const { return net::encodeFormValue(value); }

// The reserved body is form text already; only what a form body cannot carry as it
// stands (blanks, control characters, non-ASCII) is encoded. Each of its name=value pairs
// becomes a field of its own, whatever separators it was typed with.
QList<QByteArray> clsQuillpost::reservedFields() const {
    static const char hex[] = "0123456789ABCDEF";
    QByteArray text;
    for (const char byte : reservedBody_.trimmed().toUtf8()) {
        const unsigned char c = static_cast<unsigned char>(byte);
        if (c == ' ') {
            text += '+';
        } else if (c < 0x20 || c >= 0x7f) {
            text += '%';
            text += hex[c >> 4];
            text += hex[c & 0x0f];
        } else {
            text += char(c);
        }
    }
    QList<QByteArray> fields;
    for (const QByteArray& field : text.split('&'))
        if (!field.isEmpty())
            fields << field;
    return fields;
}

QString clsQuillpost::refusalOfAccount() const {
    if (isHttps_)
        return {};
    if (userName_.isEmpty())
        return QStringLiteral("User Name not set");
    if (password_.isEmpty())
        return QStringLiteral("Password not set");
    return {};
}

SmsReply clsQuillpost::SendSMS(const QString& MobileNumbers, const QString& Message, const QString& SenderID) {
    try {
        if (const QString refusal = refusalOfAccount(); !refusal.isEmpty())
            return refused(refusal);
        const QString numbers = MobileNumbers.trimmed();
        if (numbers.isEmpty())
            return refused(QStringLiteral("Mobile Number Should Not Be Empty!!!"));
        const QString message = Message.trimmed();
        if (message.isEmpty())
            return refused(QStringLiteral("Message Should Not Be Empty"));
        if (message.toUcs4().size() > LongMessage) {
            const QString question =
                QStringLiteral("Message Length is more then 160 characters.\nDo You Want To Proceed?");
            if (!longMessageQuestion_ || !longMessageQuestion_(question, QStringLiteral("SMS Application")))
                return refused(QStringLiteral("Message Cancelled!!!"));
        }
        QList<QByteArray> fields{"MOBILENUMBER=" + EncodeFormValue(numbers), "MESSAGE=" + EncodeFormValue(message)};
        const QString sender = SenderID.trimmed();
        if (!sender.isEmpty())
            fields << "SID=" + EncodeFormValue(sender);
        if (deliveryReport_)
            fields << "DR=Y";
        fields << reservedFields();
        fields << "USER=" + EncodeFormValue(userName_) << "PASSWD=" + EncodeFormValue(password_) << "MTYPE=N";
        const QByteArray body = fields.join('&');
        return post("WebServiceSMS.aspx", body);
    } catch (const std::exception& e) {
        return refused(QString::fromUtf8(e.what()));
    }
}

SmsReply clsQuillpost::GetDR(qint32 SMS_Job_No) {
    try {
        if (const QString refusal = refusalOfAccount(); !refusal.isEmpty())
            return refused(refusal);
        QList<QByteArray> fields{"SMS_Job_No=" + QByteArray::number(SMS_Job_No)};
        fields << reservedFields();
        fields << "USER=" + EncodeFormValue(userName_) << "PASSWD=" + EncodeFormValue(password_);
        const QByteArray body = fields.join('&');
        return post("SMSCWebService_SMS_GetDR.asp", body);
    } catch (const std::exception& e) {
        return refused(QString::fromUtf8(e.what()));
    }
}

SmsReply clsQuillpost::GetBalance() {
    try {
        // The gateway's balance page names the user "User=".
        QList<QByteArray> fields = reservedFields();
        fields << "User=" + EncodeFormValue(userName_) << "PASSWD=" + EncodeFormValue(password_);
        const QByteArray body = fields.join('&');
        return post("Webservicesms_get_userbalance.aspx", body);
    } catch (const std::exception& e) {
        return refused(QString::fromUtf8(e.what()));
    }
}

SmsReply clsQuillpost::post(const char* path, const QByteArray& body) const {
    net::FormPost request;
    request.url = pageUrl(gateway_, path);
    if (request.url.isEmpty())
        return refused(gateway_.isEmpty() ? QStringLiteral("The SMS gateway address is not set")
                                          : QStringLiteral("The SMS gateway address cannot be used: %1").arg(gateway_));
    request.body = body;
    request.userAgent = QString::fromLatin1(Agent);
    request.proxy = proxyOfThread();
    request.timeouts = timeouts_;
    const net::HttpReply answer = net::postForm(request);
    SmsReply reply;
    reply.ok = answer.ok;
    if (answer.ok)
        reply.text = QString::fromUtf8(answer.body);
    else
        reply.error = answer.error;
    return reply;
}

}  // namespace tervian::quillpost
