#include "platform/net/Net.h"
#include "FakePeers.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tervian;
using namespace std::chrono_literals;
namespace tt = tervian::testing;

namespace {

net::MailServer serverAt(int port, net::MailSecurity security) {
    net::MailServer server;
    server.host = QStringLiteral("127.0.0.1");
    server.port = port;
    server.security = security;
    server.login = QStringLiteral("clinic");
    server.password = QStringLiteral("m4il-secret");
    server.timeouts = {2000ms, 5000ms};
    return server;
}

}  // namespace

TEST(Mail, ArrivesWithRecipientsSubjectTextAndAttachment) {
    tt::FakeSmtpServer smtp;
    QTemporaryDir folder;
    const QString path = folder.filePath("report.pdf");
    QByteArray pdf("%PDF-1.4\n");
    for (int i = 0; i < 300; ++i)
        pdf += char(i % 256);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(pdf);
    file.close();

    net::MailMessage message;
    message.from = QStringLiteral("Lab <lab@clinic.test>");
    message.to = net::splitAddresses(QStringLiteral(" a@patient.test ,, b@patient.test; "));
    message.subject = QString::fromUtf8("Result 12 – रिपोर्ट");
    message.text = QStringLiteral("Dear patient,\n.\nyour result is attached.");
    message.attachments = {{path, QStringLiteral("Result - 12.pdf")}};

    const net::MailResult result = net::sendMail(serverAt(smtp.port(), net::MailSecurity::None), message);

    ASSERT_TRUE(result.ok) << result.error.toStdString();
    EXPECT_EQ(message.to, QStringList({"a@patient.test", "b@patient.test"}));
    EXPECT_TRUE(smtp.sawCommand("AUTH PLAIN")) << "no security was asked for: the login goes plain";
    EXPECT_TRUE(smtp.sawCommand("MAIL FROM:<lab@clinic.test>"));
    EXPECT_TRUE(smtp.sawCommand("RCPT TO:<a@patient.test>"));
    EXPECT_TRUE(smtp.sawCommand("RCPT TO:<b@patient.test>"));
    ASSERT_EQ(smtp.messages().size(), 1u);
    const std::string mail = smtp.messages()[0];
    EXPECT_NE(mail.find("To: a@patient.test, b@patient.test\r\n"), std::string::npos) << mail;
    EXPECT_NE(mail.find("From: Lab <lab@clinic.test>\r\n"), std::string::npos);
    EXPECT_NE(mail.find("Subject: =?UTF-8?B?"), std::string::npos) << "a non-ASCII subject is encoded";
    EXPECT_NE(mail.find("your result is attached."), std::string::npos);
    EXPECT_EQ(tt::attachmentOf(mail, "Result - 12.pdf"), pdf);
}

TEST(Mail, WithTlsRequiredAServerWithoutItGetsNoPasswordAndNoMail) {
    for (const bool offers : {false, true}) {  // not offered, or offered and then refused
        tt::FakeSmtpServer smtp(offers);
        net::MailMessage message{QStringLiteral("lab@clinic.test"), {QStringLiteral("a@patient.test")},
                                 QStringLiteral("Result"), QStringLiteral("text"), {}};
        const net::MailResult result = net::sendMail(serverAt(smtp.port(), net::MailSecurity::StartTls), message);
        EXPECT_FALSE(result.ok) << offers;
        EXPECT_FALSE(result.error.isEmpty());
        EXPECT_FALSE(smtp.sawCommand("AUTH")) << offers;
        EXPECT_FALSE(smtp.sawCommand("MAIL FROM")) << offers;
        EXPECT_TRUE(smtp.messages().empty());
        for (const std::string& command : smtp.commands())
            EXPECT_EQ(command.find("m4il-secret"), std::string::npos);
    }
}

TEST(Mail, RefusesWhatItCannotSendSafely) {
    tt::FakeSmtpServer smtp;
    const net::MailServer server = serverAt(smtp.port(), net::MailSecurity::None);
    const net::MailMessage good{QStringLiteral("lab@clinic.test"), {QStringLiteral("a@patient.test")},
                                QStringLiteral("Result"), QStringLiteral("text"), {}};
    const struct {
        const char* name;
        net::MailMessage message;
        net::MailServer server;
    } cases[] = {
        {"header in the subject", {good.from, good.to, "Result\r\nBcc: x@evil.test", good.text, {}}, server},
        {"header in a recipient", {good.from, {"a@patient.test\nBcc: x@evil.test"}, good.subject, good.text, {}}, server},
        {"no recipient", {good.from, {}, good.subject, good.text, {}}, server},
        {"no sender", {"", good.to, good.subject, good.text, {}}, server},
        {"unreadable attachment", {good.from, good.to, good.subject, good.text, {{"/no/such/file.pdf", {}}}}, server},
        {"no server", good, net::MailServer{}},
        {"refused port", good, serverAt(tt::refusedPort(), net::MailSecurity::None)},
    };
    for (const auto& c : cases) {
        const net::MailResult result = net::sendMail(c.server, c.message);
        EXPECT_FALSE(result.ok) << c.name;
        EXPECT_FALSE(result.error.isEmpty()) << c.name;
    }
    EXPECT_TRUE(smtp.messages().empty());
    EXPECT_TRUE(smtp.commands().empty()) << "refused before a connection was made";

    // Without an attachment the mail goes all the same.
    EXPECT_TRUE(net::sendMail(server, good).ok);
    EXPECT_EQ(smtp.messages().size(), 1u);
}
