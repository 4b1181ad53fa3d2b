/*
 * Sends mail through net::sendMail to two kinds of loopback server and compares what arrived with
 * what was given. FakeSmtpServer runs inside the test program without TLS and shows the commands
 * and the raw mail. IndependentSmtpServer runs a Python script as a process of its own for the TLS
 * cases; it reports its port on standard output and shares a temporary folder with the test, where
 * the authority's certificate and the received mails are found. The same script then decodes a
 * mail, so the headers are read by code other than the sender's. The last test checks the address
 * parser and the header writer directly.
 */
#include "platform/net/Net.h"
#include "FakePeers.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tervian;
using namespace std::chrono_literals;
namespace tt = tervian::testing;

namespace {

// The login is filled in even for plain SMTP, so a test can see whether it was sent. The password
// is a distinctive text that tests search for in recorded commands and error messages.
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
    // 300 bytes run through the values 0 to 255 and begin again, so zero bytes, line ends and
    // bytes above 127 must survive the encoding. With the 9 bytes of the first line the file has
    // 309.
    for (int i = 0; i < 300; ++i)
        pdf += char(i % 256);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(pdf);
    // Closing writes out what is still buffered; sendMail opens the file by its path and would
    // otherwise find it incomplete.
    file.close();

    net::MailMessage message;
    message.from = QStringLiteral("Lab <lab@clinic.test>");
    // The doubled comma and the trailing semicolon leave empty entries, which are dropped, so two
    // recipients remain.
    message.to = net::splitAddresses(QStringLiteral(" a@patient.test ,, b@patient.test; "));
    message.subject = QString::fromUtf8("Result 12 – रिपोर्ट");
    // The line with only a dot would end the mail early if it were sent as it stands. Finding the
    // sentence after it in the received mail shows that it was escaped.
    message.text = QStringLiteral("Dear patient,\n.\nyour result is attached.");
    message.attachments = {{path, QStringLiteral("Result - 12.pdf")}};

    const net::MailResult result = net::sendMail(serverAt(smtp.port(), net::MailSecurity::None), message);

    ASSERT_TRUE(result.ok) << result.error.toStdString();
    EXPECT_EQ(message.to, QStringList({"a@patient.test", "b@patient.test"}));
    EXPECT_TRUE(smtp.sawCommand("AUTH PLAIN")) << "no security was asked for: the login goes plain";
    // The envelope takes the bare address, while the From header checked below keeps the display
    // name.
    EXPECT_TRUE(smtp.sawCommand("MAIL FROM:<lab@clinic.test>"));
    EXPECT_TRUE(smtp.sawCommand("RCPT TO:<a@patient.test>"));
    EXPECT_TRUE(smtp.sawCommand("RCPT TO:<b@patient.test>"));
    // One mail for two recipients: both RCPT commands belong to the same transaction.
    ASSERT_EQ(smtp.messages().size(), 1u);
    const std::string mail = smtp.messages()[0];
    EXPECT_NE(mail.find("To: a@patient.test, b@patient.test\r\n"), std::string::npos) << mail;
    EXPECT_NE(mail.find("From: Lab <lab@clinic.test>\r\n"), std::string::npos);
    EXPECT_NE(mail.find("Subject: =?UTF-8?B?"), std::string::npos) << "a non-ASCII subject is encoded";
    EXPECT_NE(mail.find("your result is attached."), std::string::npos);
    EXPECT_EQ(tt::attachmentOf(mail, "Result - 12.pdf"), pdf);
}

TEST(Mail, WithTlsRequiredAServerWithoutItGetsNoPasswordAndNoMail) {
    // The first pass leaves STARTTLS out of the EHLO answer; in the second it is offered and the
    // command then gets a 454. In both the client has to leave before AUTH and MAIL FROM.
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
        // A PLAIN login travels in base64, which the AUTH check above covers; this one looks for
        // the password sent as readable text, in whichever command.
        for (const std::string& command : smtp.commands())
            EXPECT_EQ(command.find("m4il-secret"), std::string::npos);
    }
}

// Each row takes a mail that would go through and changes one thing about it or about the server.
// A line break in the subject or in a recipient would begin a header of its own, here a Bcc, so
// such a mail must be refused rather than repaired.
TEST(Mail, RefusesWhatItCannotSendSafely) {
    tt::FakeSmtpServer smtp;
    const net::MailServer server = serverAt(smtp.port(), net::MailSecurity::None);
    const net::MailMessage good{QStringLiteral("lab@clinic.test"), {QStringLiteral("a@patient.test")},
                                QStringLiteral("Result"), QStringLiteral("text"), {}};
    const struct {
        const char* name;
        net::MailMessage message;
        // The server is part of the row because the last two cases keep the good mail and change
        // the server: one has an empty host, the other a port that refuses.
        net::MailServer server;
    } cases[] = {
        {"header in the subject", {good.from, good.to, "Result\r\nBcc: x@evil.test", good.text, {}}, server},
        {"header in a recipient", {good.from, {"a@patient.test\nBcc: x@evil.test"}, good.subject, good.text, {}}, server},
        {"no recipient", {good.from, {}, good.subject, good.text, {}}, server},
        {"a quote left open", {good.from, {"\"Kumar, Ravi <r@x.test>"}, good.subject, good.text, {}}, server},
        {"no domain", {good.from, {"ravi"}, good.subject, good.text, {}}, server},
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
    // The shared server must have seen nothing: the refused port is a different one, and the
    // faulty mails must fail before the client connects. Even an EHLO would show up in commands.
    EXPECT_TRUE(smtp.messages().empty());
    EXPECT_TRUE(smtp.commands().empty()) << "refused before a connection was made";

    // Without an attachment the mail goes all the same.
    EXPECT_TRUE(net::sendMail(server, good).ok);
    // The count of exactly one shows that the server was working all along, so the refusals above
    // came from the client.
    EXPECT_EQ(smtp.messages().size(), 1u);
}

namespace {

// A file of the size in the folder, to attach.
QString writtenFile(const QTemporaryDir& folder, const QString& name, int size) {
    // The path is returned even when the file could not be written; the failure then shows when
    // the mail with this attachment is sent.
    const QString path = folder.filePath(name);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(QByteArray(size, 'p'));
    return path;
}

// The loopback SMTP server of mail_peer.py: a program we did not write, speaking TLS with a
// certificate of a test authority and requiring a login.
class IndependentSmtpServer {
public:
    // Starts the script and waits for its first line, at most 300 rounds of 100 ms, about 30
    // seconds. "PORT 40123\n" gives port 40123. Any other output leaves the port at 0 and goes
    // into failure_ with the error stream, so a test checks the port first and prints failure when
    // it is not above 0.
    explicit IndependentSmtpServer(const QString& mode) {
        // The error stream is kept apart so that a warning from Python cannot end up in front of
        // the "PORT " line.
        process_.setProcessChannelMode(QProcess::SeparateChannels);
        process_.start("/usr/bin/python3", {MAIL_PEER_SCRIPT, mode, folder_.path()});
        QByteArray out;
        for (int i = 0; i < 300 && !out.contains('\n'); ++i) {
            // Reading by rounds is needed because the line may arrive in pieces; the loop goes on
            // until a line feed has been seen.
            process_.waitForReadyRead(100);
            out += process_.readAllStandardOutput();
        }
        if (out.startsWith("PORT "))
            port_ = out.mid(5).trimmed().toInt();
        else
            failure_ = QString::fromUtf8(out + process_.readAllStandardError());
    }
    ~IndependentSmtpServer() {
        // Closing the script's standard input comes first and gives it up to 10 seconds to end by
        // itself; it is killed only when it does not.
        process_.closeWriteChannel();
        if (!process_.waitForFinished(10000))
            process_.kill();
    }
    int port() const { return port_; }
    QString failure() const { return failure_; }
    QString authority() const { return folder_.filePath("ca.pem"); }
    // Sorted by name, so that indexes into the list are stable between calls. The test that sends
    // several mails relies on this order matching the order of sending.
    QStringList received() const { return QDir(folder_.path()).entryList({"*.eml"}, QDir::Files, QDir::Name); }

    // The received message as Python's email package decodes it, one line a field.
    QStringList decoded(const QString& name) const {
        QProcess python;
        python.start("/usr/bin/python3", {MAIL_PEER_SCRIPT, "decode", folder_.filePath(name)});
        python.waitForFinished(30000);
        // The error stream is appended so that a Python failure appears in the message of the
        // expectation that then fails.
        return QString::fromUtf8(python.readAllStandardOutput() + python.readAllStandardError())
            .split('\n', Qt::SkipEmptyParts);
    }

private:
    // Declared before process_ and therefore destroyed after it: the folder is removed only once
    // the process object is gone.
    QTemporaryDir folder_;
    QProcess process_;
    int port_ = 0;
    QString failure_;
};

}  // namespace

// Display names outside ASCII, quoted names with commas, line breaks of the text, the
// attachment's name: as another mail reader decodes them, over STARTTLS and over TLS.
TEST(Mail, AnIndependentServerReceivesItOverTlsWithALoginAndItsHeadersDecode) {
    QTemporaryDir files;
    const QString path = writtenFile(files, "r.pdf", 1000);

    // The two modes differ in when TLS begins: after a plain greeting and the STARTTLS command, or
    // with the first byte. Each pass starts a server of its own, so the queue number in the reply
    // is T001 both times.
    for (const auto& [mode, security] : {std::pair{"starttls", net::MailSecurity::StartTls},
                                         std::pair{"tls", net::MailSecurity::Tls}}) {
        SCOPED_TRACE(mode);
        IndependentSmtpServer smtp(mode);
        ASSERT_GT(smtp.port(), 0) << smtp.failure().toStdString();
        net::MailServer server = serverAt(smtp.port(), security);
        server.timeouts = {5000ms, 30000ms};
        // The certificate is signed by a test authority that the machine does not know, so without
        // this file the connection is refused, as a later test shows.
        server.tls.caFile = smtp.authority();

        net::MailMessage message;
        message.from = QString::fromUtf8("श्याम Lab <lab@clinic.test>");
        message.to = net::splitAddresses(QString::fromUtf8("\"Kumar, Ravi\" <ravi@patient.test>; Zoë Ferns <zoe@patient.test>"));
        message.subject = QString::fromUtf8("Result – रिपोर्ट");
        // Holds the three kinds of line end, "\n", "\r\n" and a lone "\r". The decoded body must
        // show one "\n" for each, with no line doubled or joined.
        message.text = QStringLiteral("Dear patient,\nline two\r\nline three\rend");
        message.attachments = {{path, QString::fromUtf8("रिपोर्ट 12.pdf")}};
        const net::MailResult result = net::sendMail(server, message);
        ASSERT_TRUE(result.ok) << result.error.toStdString();
        EXPECT_TRUE(result.reply.startsWith("250 2.0.0 Ok: queued as T001")) << result.reply.toStdString();

        ASSERT_EQ(smtp.received().size(), 1);
        const QStringList decoded = smtp.decoded(smtp.received().first());
        const QString all = decoded.join('\n');
        // Each text must equal a whole line of the decoder's output, not just occur in it. The
        // body is printed as a quoted Python string, hence the doubled backslashes.
        for (const QString& expected : {QString::fromUtf8("from: श्याम Lab | lab@clinic.test"),
                                        QString("to: Kumar, Ravi | ravi@patient.test"),
                                        QString::fromUtf8("to: Zoë Ferns | zoe@patient.test"),
                                        QString::fromUtf8("subject: Result – रिपोर्ट"), QString("dated: True"),
                                        QString("body: 'Dear patient,\\nline two\\nline three\\nend'"),
                                        QString("escaped line feeds: False"),
                                        QString::fromUtf8("attachment: रिपोर्ट 12.pdf 1000")})
            EXPECT_TRUE(decoded.contains(expected)) << expected.toStdString() << "\n" << all.toStdString();
        // The part before the @ is 36 hexadecimal digits and hyphens, the length of a UUID in text
        // form, and the domain is the one of the sender's address.
        EXPECT_TRUE(all.contains(QRegularExpression("message-id: <[0-9a-f-]{36}@clinic\\.test>"))) << all.toStdString();
    }
}

// Every header is folded to lines of 78 characters: an ASCII subject used to go as one line,
// which a server refuses past 998 ("500 Line too long").
TEST(Mail, LongHeadersAreFoldedAndDecodeAsTheyWere) {
    QTemporaryDir files;
    const QString path = writtenFile(files, "r.pdf", 300);
    // One server takes the three mails below, so their number and order in its folder can be
    // compared with the table.
    IndependentSmtpServer smtp("starttls");
    ASSERT_GT(smtp.port(), 0) << smtp.failure().toStdString();
    net::MailServer server = serverAt(smtp.port(), net::MailSecurity::StartTls);
    server.timeouts = {5000ms, 30000ms};
    server.tls.caFile = smtp.authority();

    QStringList words;
    for (int i = 0; i < 150; ++i)
        words << QStringLiteral("Result%1").arg(i);
    // 97 characters, more than one folded line holds, and with a comma, so the name has to be
    // quoted and folded at the same time and still decode unchanged.
    const QString longName = QString("Laboratory of the Clinic, ") + QString(60, 'x') + " Department";
    // The rows fold in different ways: many short words with blanks to break at; a run of 120
    // letters with no blank, followed by double blanks that must not shrink to one; and text
    // outside ASCII, which needs several encoded words. The attachment names vary likewise between
    // long ASCII, long non-ASCII and short.
    const struct {
        QString subject;
        QString attachment;
    } mails[] = {
        {words.join(' '), QString(180, 'r') + ".pdf"},                             // 1,339 characters
        {"Ref " + QString(120, 'Z') + "  two  blanks", QString::fromUtf8("रिपोर्ट ").repeated(12) + "12.pdf"},
        {QString::fromUtf8("रिपोर्ट ").repeated(40), "short.pdf"},
    };
    for (const auto& mail : mails) {
        SCOPED_TRACE(mail.subject.left(20).toStdString());
        net::MailMessage message;
        message.from = "\"" + longName + "\" <laboratory.reports.department@clinic.test>";
        message.to = {QString(70, 'k') + " <ravi@patient.test>", "zoe@patient.test"};
        message.subject = mail.subject;
        message.text = QStringLiteral("Dear patient");
        message.attachments = {{path, mail.attachment}};
        const net::MailResult result = net::sendMail(server, message);
        ASSERT_TRUE(result.ok) << result.error.toStdString();
    }
    // Stops here when a mail is missing, since the loop below indexes the list up to 2.
    ASSERT_EQ(smtp.received().size(), 3);
    for (int i = 0; i < 3; ++i) {
        const QStringList decoded = smtp.decoded(smtp.received()[i]);
        const QString all = decoded.join('\n');
        for (const QString& expected : {"subject: " + mails[i].subject, "from: " + longName + " | laboratory.reports.department@clinic.test",
                                        "to: " + QString(70, 'k') + " | ravi@patient.test",
                                        QString("to:  | zoe@patient.test"), "attachment: " + mails[i].attachment + " 300"})
            EXPECT_TRUE(decoded.contains(expected)) << i << " " << expected.toStdString() << "\n" << all.toStdString();
        // The decoder reports a line such as "longest line: 76"; split at blanks, field 2 counted
        // from zero is the number.
        const QString longest = decoded.filter("longest line: ").value(0);
        EXPECT_LE(longest.section(' ', 2, 2).toInt(), 78) << i << " " << longest.toStdString();
        EXPECT_TRUE(decoded.contains("any line within 998: True")) << all.toStdString();
    }
}

// Uses one server for two attempts. The first has no authority file and must fail at the
// certificate; the second knows the authority, gets as far as the recipient and must pass on the
// server's refusal word for word.
TEST(Mail, ARefusedRecipientShowsTheServersReplyAndAnUnknownAuthorityIsRefused) {
    IndependentSmtpServer smtp("starttls");
    ASSERT_GT(smtp.port(), 0) << smtp.failure().toStdString();
    net::MailServer server = serverAt(smtp.port(), net::MailSecurity::StartTls);
    server.timeouts = {5000ms, 30000ms};
    const net::MailMessage message{QStringLiteral("lab@clinic.test"), {QStringLiteral("nobody@patient.test")},
                                   QStringLiteral("Result"), QStringLiteral("text"), {}};

    net::MailResult result = net::sendMail(server, message);
    EXPECT_FALSE(result.ok) << "the machine's authorities do not know the test authority";
    EXPECT_FALSE(result.error.isEmpty());

    server.tls.caFile = smtp.authority();
    result = net::sendMail(server, message);
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(result.error.contains("550 5.1.1 <nobody@patient.test>: Recipient address rejected: User unknown"))
        << result.error.toStdString();
    // The login has been sent by this point, so the error text is checked for the password as
    // well.
    EXPECT_FALSE(result.error.contains("m4il-secret"));
    // Covers both attempts: neither may leave a mail behind.
    EXPECT_TRUE(smtp.received().isEmpty());
}

TEST(Mail, AddressListsAreParsedAsMailboxes) {
    const struct {
        const char* list;
        // The two lists run in parallel, one entry per mailbox; a mailbox without a display name
        // has an empty name, so the lists stay equally long.
        QStringList names, addresses;
    } cases[] = {
        {"\"Kumar, Ravi\" <ravi@x.test>, b@y.test", {"Kumar, Ravi", ""}, {"ravi@x.test", "b@y.test"}},
        {" a@x.test ;; b@y.test; ", {"", ""}, {"a@x.test", "b@y.test"}},
        {"Ravi Kumar <r@x.test>; \"A \\\"Q\\\" B\" <q@y.test>", {"Ravi Kumar", "A \"Q\" B"}, {"r@x.test", "q@y.test"}},
        {"r@x.test (Ravi, ward 3), <s@y.test>", {"Ravi, ward 3", ""}, {"r@x.test", "s@y.test"}},
        {"<odd,one@x.test>", {""}, {"odd,one@x.test"}},
        {"\"\" <>, ,", {}, {}},
    };
    // The rows cover separators that do not separate: a comma in quotes, in a comment or in angle
    // brackets stays part of its mailbox. Quotes and the backslashes before inner quotes are
    // removed from a name, a comment after a bare address serves as its name, and entries without
    // an address vanish.
    for (const auto& c : cases) {
        QStringList names, addresses;
        for (const net::Mailbox& m : net::parseAddresses(QString::fromUtf8(c.list))) {
            names << m.name;
            addresses << m.address;
        }
        EXPECT_EQ(names, c.names) << c.list;
        EXPECT_EQ(addresses, c.addresses) << c.list;
    }
    // The comma forces the quotes, since without them a reader would see two mailboxes; the plain
    // name on the next line goes without.
    EXPECT_EQ(net::mailboxHeader({"Kumar, Ravi", "r@x.test"}), "\"Kumar, Ravi\" <r@x.test>");
    EXPECT_EQ(net::mailboxHeader({"Ravi", "r@x.test"}), "Ravi <r@x.test>");
    EXPECT_EQ(net::mailboxHeader({"", "r@x.test"}), "r@x.test");
    // The name is the UTF-8 bytes 5A 6F C3 AB, which base64 writes as "Wm/Dqw==". Only the name is
    // encoded; the address stays readable.
    EXPECT_EQ(net::mailboxHeader({QString::fromUtf8("Zoë"), "z@x.test"}), "=?UTF-8?B?Wm/Dqw==?= <z@x.test>");
}
