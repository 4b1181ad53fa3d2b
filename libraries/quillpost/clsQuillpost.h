#pragma once

#include "libraries/quillpost/QuillpostExport.h"
#include "platform/net/Net.h"

#include <QList>
#include <QString>
#include <functional>

namespace tervian::quillpost {

// How a request reaches the gateway (the values the callers pass to ProxySettings).
enum ConnectionType {
    INTERNET_OPEN_TYPE_PRECONFIG = 0,  // the machine's proxy settings
    INTERNET_OPEN_TYPE_DIRECT = 1,     // no proxy
    INTERNET_OPEN_TYPE_PROXY = 3,      // the proxy given to ProxySettings
};

// The gateway's web server that every new client posts to: "https://host[:port]" or,
// only when the installation says so, "http://host[:port]"; a bare host means https.
TERVIAN_QUILLPOST_EXPORT void setGatewayAddress(const QString& address);
TERVIAN_QUILLPOST_EXPORT QString gatewayAddress();

// The outcome of a request. ok only when the gateway answered with a 2xx status; then
// text is its reply as sent. Otherwise error says why: a refusal of the checks, the
// gateway's error status, a time-out or the transport's reason.
struct SmsReply {
    bool ok = false;
    QString text;
    QString error;
    // What a form shows: the reply, or the reason it did not come.
    QString shown() const { return ok ? text : error; }
};

// The client of the SMS gateway: sends SMS, asks for delivery reports and the balance.
// Create one where it is needed, set UserName and Passwd, call SendSMS or GetBalance.
// It never throws; everything comes back as an SmsReply.
class TERVIAN_QUILLPOST_EXPORT clsQuillpost {
public:
    // Takes the configured gateway address; puts the calling thread's proxy type back to
    // INTERNET_OPEN_TYPE_PRECONFIG (the proxy's other fields stay).
    clsQuillpost();

    void UserName(const QString& strUserName);  // stored trimmed
    void Passwd(const QString& strPasswd);      // stored trimmed; never logged or shown
    void DRRequired(bool blnDRReq);
    // True skips the user-name and password checks of SendSMS and GetDR; nothing else.
    void IsHTTPs(bool blnIsHTTPs);
    // Extra form fields ("&ROUTE=2") put into every body, each name=value pair its own field.
    void SetReservedBody(const QString& strReservedBody);

    // Proxy settings for every client of the calling thread and every later request.
    // False (the type unchanged, the other four stored) for a type outside 0 to 255.
    static bool ProxySettings(int ProxyType, const QString& HostName, qint32 Port, const QString& UserName,
                              const QString& Passwd);

    // The question asked before a message longer than 160 characters goes: given the
    // text and title of the question, true to send. Without one such a message is not sent.
    using LongMessageQuestion = std::function<bool(const QString& text, const QString& title)>;
    void setLongMessageQuestion(LongMessageQuestion question) { longMessageQuestion_ = std::move(question); }
    void setTimeouts(net::Timeouts timeouts) { timeouts_ = timeouts; }

    SmsReply SendSMS(const QString& MobileNumbers, const QString& Message, const QString& SenderID = {});
    SmsReply GetDR(qint32 SMS_Job_No);
    SmsReply GetBalance();

private:
    QByteArray EncodeFormValue(const QString& value) const;
    QList<QByteArray> reservedFields() const;
    QString refusalOfAccount() const;
    SmsReply post(const char* path, const QByteArray& body) const;

    QString userName_;
    QString password_;
    bool deliveryReport_ = false;
    bool isHttps_ = false;
    QString reservedBody_;
    QString gateway_;
    net::Timeouts timeouts_;
    LongMessageQuestion longMessageQuestion_;
};

}  // namespace tervian::quillpost
