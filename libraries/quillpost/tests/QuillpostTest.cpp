#include "libraries/quillpost/clsQuillpost.h"

#include "FakeGateway.h"
#include "FakePeers.h"

#include <gtest/gtest.h>
#include <cstdlib>

using namespace tervian;
using namespace std::chrono_literals;
using quillpost::clsQuillpost;
using quillpost::SmsReply;
namespace tt = tervian::testing;

namespace {

class QuillpostTest : public ::testing::Test {
protected:
    void SetUp() override {
        ::unsetenv("http_proxy");
        ::unsetenv("https_proxy");
        quillpost::setGatewayAddress(gateway.address());
    }
    void TearDown() override { quillpost::setGatewayAddress({}); }

    // A client with the account set, as every caller makes one.
    clsQuillpost client(const QString& user = "clinic", const QString& password = "pw") {
        clsQuillpost sms;
        sms.UserName(user);
        sms.Passwd(password);
        sms.setTimeouts({500ms, 800ms});
        return sms;
    }
    std::string lastPath() { return gateway.requests().back().path; }
    std::string lastBody() { return gateway.requests().back().body; }

    tt::FakeGateway gateway;
};

}  // namespace

TEST_F(QuillpostTest, BodiesAreExactAndEveryFieldIsEncoded) {
    const QString devanagari = QString::fromUtf8("रक्त जाँच");
    const struct {
        const char* name;
        std::function<SmsReply(clsQuillpost&)> call;
        QString user, password, reserved;
        bool deliveryReport;
        std::string path, body;
    } cases[] = {
        {"plain", [](clsQuillpost& c) { return c.SendSMS("9876543210", "Hello", ""); }, "clinic", "pw", "", false,
         "/WebServiceSMS.aspx", "MOBILENUMBER=9876543210&MESSAGE=Hello&USER=clinic&PASSWD=pw&MTYPE=N"},
        {"sender id, delivery report, reserved body",
         [](clsQuillpost& c) { return c.SendSMS(" 9876543210 ", "  Hb 9.5&x  ", " CLN "); }, "clinic", "pw",
         "&ROUTE=2", true, "/WebServiceSMS.aspx",
         "MOBILENUMBER=9876543210&MESSAGE=Hb+9%2E5%26x&SID=CLN&DR=Y&ROUTE=2&USER=clinic&PASSWD=pw&MTYPE=N"},
        {"sender id of blanks only", [](clsQuillpost& c) { return c.SendSMS("98", "Hi", "   "); }, "clinic", "pw", "",
         false, "/WebServiceSMS.aspx", "MOBILENUMBER=98&MESSAGE=Hi&USER=clinic&PASSWD=pw&MTYPE=N"},
        {"& + = and non-ASCII in every field",
         [&](clsQuillpost& c) { return c.SendSMS("+91 98,97&x=1", devanagari + " a+b=c", QString::fromUtf8("Dr&Ré")); },
         QString::fromUtf8("Ram Kumar&é"), "p&=+ é", QString::fromUtf8("&NOTE=é"), false, "/WebServiceSMS.aspx",
         "MOBILENUMBER=%2B91+98%2C97%26x%3D1"
         "&MESSAGE=%E0%A4%B0%E0%A4%95%E0%A5%8D%E0%A4%A4+%E0%A4%9C%E0%A4%BE%E0%A4%81%E0%A4%9A+a%2Bb%3Dc"
         "&SID=Dr%26R%C3%A9&NOTE=%C3%A9&USER=Ram+Kumar%26%C3%A9&PASSWD=p%26%3D%2B+%C3%A9&MTYPE=N"},
        {"delivery report", [](clsQuillpost& c) { return c.GetDR(-5); }, "clinic", "p w", "&ROUTE=2", false,
         "/SMSCWebService_SMS_GetDR.asp", "SMS_Job_No=-5&ROUTE=2&USER=clinic&PASSWD=p+w"},
        {"balance", [](clsQuillpost& c) { return c.GetBalance(); }, "clinic", "pw", "", false,
         "/Webservicesms_get_userbalance.aspx", "User=clinic&PASSWD=pw"},
        // Every reserved field is its own pair: the gateway must still see the user.
        {"balance with reserved body", [](clsQuillpost& c) { return c.GetBalance(); }, "clinic", "pw",
         QString::fromUtf8("&NOTE=é"), false, "/Webservicesms_get_userbalance.aspx",
         "NOTE=%C3%A9&User=clinic&PASSWD=pw"},
        {"reserved pairs typed without their separators", [](clsQuillpost& c) { return c.SendSMS("98", "Hi"); },
         "clinic", "pw", "ROUTE=2&&TYPE=1&", false, "/WebServiceSMS.aspx",
         "MOBILENUMBER=98&MESSAGE=Hi&ROUTE=2&TYPE=1&USER=clinic&PASSWD=pw&MTYPE=N"},
        {"balance checks no account", [](clsQuillpost& c) { return c.GetBalance(); }, "", "", "", false,
         "/Webservicesms_get_userbalance.aspx", "User=&PASSWD="},
    };
    gateway.setReply("JOB 4711");
    for (const auto& c : cases) {
        clsQuillpost sms = client(c.user, c.password);
        sms.SetReservedBody(c.reserved);
        sms.DRRequired(c.deliveryReport);
        const SmsReply reply = c.call(sms);
        ASSERT_TRUE(reply.ok) << c.name << ": " << reply.error.toStdString();
        EXPECT_EQ(reply.text, "JOB 4711") << c.name;
        EXPECT_EQ(lastPath(), c.path) << c.name;
        EXPECT_EQ(lastBody(), c.body) << c.name;
        EXPECT_EQ(gateway.requests().back().userAgent, "x71x58864");
    }
}

TEST_F(QuillpostTest, ChecksRefuseBeforeAnythingIsSent) {
    const struct {
        const char* name;
        QString user, password;
        bool https;
        QString numbers, message;
        QString refusal;
    } cases[] = {
        {"no user", "  ", "pw", false, "98", "Hi", "User Name not set"},
        {"no password", "clinic", " ", false, "98", "Hi", "Password not set"},
        {"no number", "clinic", "pw", false, "   ", "Hi", "Mobile Number Should Not Be Empty!!!"},
        {"no message", "clinic", "pw", false, "98", "  ", "Message Should Not Be Empty"},
        {"no number, secure flag", "", "", true, "", "Hi", "Mobile Number Should Not Be Empty!!!"},
    };
    for (const auto& c : cases) {
        clsQuillpost sms = client(c.user, c.password);
        sms.IsHTTPs(c.https);
        const SmsReply reply = sms.SendSMS(c.numbers, c.message);
        EXPECT_FALSE(reply.ok) << c.name;
        EXPECT_EQ(reply.error, c.refusal) << c.name;
        EXPECT_EQ(reply.shown(), c.refusal) << c.name;
    }
    clsQuillpost noAccount = client("", "");
    EXPECT_EQ(noAccount.GetDR(1).error, "User Name not set");
    EXPECT_TRUE(gateway.requests().empty());

    // The secure flag only skips the account checks.
    noAccount.IsHTTPs(true);
    EXPECT_TRUE(noAccount.SendSMS("98", "Hi").ok);
    EXPECT_EQ(lastBody(), "MOBILENUMBER=98&MESSAGE=Hi&USER=&PASSWD=&MTYPE=N");
    EXPECT_TRUE(noAccount.GetDR(7).ok);
}

TEST_F(QuillpostTest, LongMessagesAskTheCaller) {
    const QString exact = QString(158, QLatin1Char('x')) + QString::fromUtf8("é") + QLatin1Char('z');  // 160
    const QString longer = exact + QLatin1Char('!');
    int asked = 0;
    QString question, title;
    bool answer = false;
    const auto ask = [&](const QString& text, const QString& caption) {
        ++asked;
        question = text;
        title = caption;
        return answer;
    };
    const struct {
        QString message;
        bool answer;
        int asks;
        bool sent;
    } cases[] = {
        {"  " + exact + "  ", false, 0, true},
        {longer, false, 1, false},
        {longer, true, 1, true},
    };
    for (const auto& c : cases) {
        const size_t before = gateway.requests().size();
        clsQuillpost sms = client();
        sms.setLongMessageQuestion(ask);
        asked = 0;
        answer = c.answer;
        const SmsReply reply = sms.SendSMS("98", c.message);
        EXPECT_EQ(asked, c.asks) << c.message.size();
        EXPECT_EQ(reply.ok, c.sent);
        EXPECT_EQ(gateway.requests().size() - before, c.sent ? 1u : 0u);
        if (!c.sent) {
            EXPECT_EQ(reply.error, "Message Cancelled!!!");
        }
    }
    EXPECT_EQ(question, "Message Length is more then 160 characters.\nDo You Want To Proceed?");
    EXPECT_EQ(title, "SMS Application");

    // A caller that gives no question cannot send a long message by accident.
    clsQuillpost silent = client();
    EXPECT_EQ(silent.SendSMS("98", longer).error, "Message Cancelled!!!");
}

TEST_F(QuillpostTest, NoErrorPassesAsAReply) {
    tt::SilentServer silent;
    gateway.setStatus("/WebServiceSMS.aspx", 404);
    gateway.setStatus("/Webservicesms_get_userbalance.aspx", 500);
    const struct {
        const char* name;
        QString address;
        bool balance;
    } cases[] = {
        {"404", gateway.address(), false},
        {"500", gateway.address(), true},
        {"silent server", QStringLiteral("http://127.0.0.1:%1").arg(silent.port()), false},
        {"refused port", QStringLiteral("http://127.0.0.1:%1").arg(tt::refusedPort()), false},
        {"no address", QString(), false},
        {"credentials in the address", QStringLiteral("http://u:p@127.0.0.1:%1").arg(gateway.port()), false},
    };
    for (const auto& c : cases) {
        quillpost::setGatewayAddress(c.address);
        clsQuillpost sms = client();
        const SmsReply reply = c.balance ? sms.GetBalance() : sms.SendSMS("98", "Hi");
        EXPECT_FALSE(reply.ok) << c.name;
        EXPECT_TRUE(reply.text.isEmpty()) << c.name;
        EXPECT_FALSE(reply.error.isEmpty()) << c.name;
        EXPECT_FALSE(reply.error.contains("error page")) << c.name << ": the error page is no reply";
    }
}

TEST_F(QuillpostTest, ABareGatewayAddressIsSpokenToOverTls) {
    quillpost::setGatewayAddress(QStringLiteral("127.0.0.1:%1").arg(gateway.port()));
    clsQuillpost sms = client();
    EXPECT_FALSE(sms.SendSMS("98", "Hi").ok);
    EXPECT_TRUE(gateway.requests().empty()) << "the password never went in the clear";
}

TEST_F(QuillpostTest, ProxySettingsAreSharedByTheThreadUntilTheNextClient) {
    tt::RecordingHttpPeer proxy("via proxy");
    clsQuillpost first = client();
    EXPECT_TRUE(clsQuillpost::ProxySettings(quillpost::INTERNET_OPEN_TYPE_PROXY, "127.0.0.1", proxy.port(), "pu", "pp"));
    EXPECT_FALSE(clsQuillpost::ProxySettings(300, "127.0.0.1", proxy.port(), "pu", "pp")) << "the type stays";

    SmsReply reply = first.GetBalance();
    ASSERT_TRUE(reply.ok) << reply.error.toStdString();
    EXPECT_EQ(reply.text, "via proxy");
    ASSERT_EQ(proxy.requests().size(), 1u);
    EXPECT_NE(proxy.requests()[0].find("Proxy-Authorization: Basic " + QByteArray("pu:pp").toBase64().toStdString()),
              std::string::npos);
    EXPECT_TRUE(gateway.requests().empty());

    // A new client puts the thread back on the machine's settings (here: none).
    clsQuillpost second = client();
    reply = first.GetBalance();
    ASSERT_TRUE(reply.ok) << reply.error.toStdString();
    EXPECT_EQ(reply.text, "ok");
    EXPECT_EQ(proxy.requests().size(), 1u);
    EXPECT_EQ(gateway.requests().size(), 1u);
}
