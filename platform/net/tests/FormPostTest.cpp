/*
 * Sends real requests through net::postForm to loopback peers and checks both the reply the caller
 * gets and what the peers recorded. Comparing the records of the gateway and of the proxy shows
 * which way a request went. The proxy modes depend on environment variables, which ScopedEnv sets
 * for one test and puts back afterwards. The form encoding is checked last, without any network.
 */
#include "platform/net/Net.h"
#include "FakeGateway.h"
#include "FakePeers.h"

#include <gtest/gtest.h>
#include <cstdlib>
#include <thread>

using namespace tervian;
using namespace std::chrono_literals;
namespace tt = tervian::testing;
using tt::FakeGateway;

namespace {

// Sets (or clears) an environment variable for the life of the object.
class ScopedEnv {
public:
    // A null value removes the variable. The old value is copied, because the pointer from getenv
    // may not survive the setenv below; name is kept as a pointer and must outlive the object, as
    // a string literal does.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) {
            had_ = true;
            old_ = old;
        }
        value ? ::setenv(name, value, 1) : ::unsetenv(name);
    }
    // A variable that was not set before is removed again rather than left empty, since the two
    // can mean different things to a reader of the environment.
    ~ScopedEnv() { had_ ? ::setenv(name_, old_.c_str(), 1) : ::unsetenv(name_); }

private:
    const char* name_;
    bool had_ = false;
    std::string old_;
};

// Direct is chosen so that a proxy set on the machine running the tests cannot catch loopback
// requests; a test about proxies overrides it. The limits are 2 s to connect and 3 s in total.
net::FormPost postTo(const QString& url, const QByteArray& body = "A=1") {
    net::FormPost post;
    post.url = url;
    post.body = body;
    post.proxy.mode = net::ProxyMode::Direct;
    post.timeouts = {2000ms, 3000ms};
    return post;
}

}  // namespace

TEST(FormPost, SendsTheBodyAsAFormAndReturnsTheWholeAnswer) {
    FakeGateway gateway;
    const std::string longReply(5000, 'x');  // arrives in several reads
    // The mark at the end shows that the tail of the 5,003 characters was not lost.
    gateway.setReply(longReply + "END");
    net::FormPost post = postTo(gateway.url("WebServiceSMS.aspx"), "MOBILENUMBER=%2B91&MESSAGE=Hb+9%2E5");
    post.userAgent = "tervian-test";

    const net::HttpReply reply = net::postForm(post);

    ASSERT_TRUE(reply.ok) << reply.error.toStdString();
    EXPECT_EQ(reply.status, 200);
    EXPECT_EQ(reply.body.toStdString(), longReply + "END");
    // An ASSERT, because the lines below index the first element and would read past an empty
    // list.
    ASSERT_EQ(gateway.bodies().size(), 1u);
    EXPECT_EQ(gateway.bodies()[0], "MOBILENUMBER=%2B91&MESSAGE=Hb+9%2E5");
    EXPECT_EQ(gateway.requests()[0].path, "/WebServiceSMS.aspx");
    EXPECT_EQ(gateway.requests()[0].contentType, "application/x-www-form-urlencoded");
    EXPECT_EQ(gateway.requests()[0].userAgent, "tervian-test");
}

TEST(FormPost, ErrorStatusesTimeOutsAndRefusalsAreFailures) {
    FakeGateway gateway;
    gateway.setStatus("/missing", 404);
    gateway.setStatus("/broken", 500);
    tt::SilentServer silent;
    // A status of 0 marks the cases in which no HTTP answer arrives: the time-out, the refused
    // connection and the scheme that is not spoken.
    const struct {
        const char* name;
        QString url;
        int status;
    } cases[] = {
        {"404", gateway.url("missing"), 404},
        {"500", gateway.url("broken"), 500},
        {"silent server", QStringLiteral("http://127.0.0.1:%1/WebServiceSMS.aspx").arg(silent.port()), 0},
        {"refused port", QStringLiteral("http://127.0.0.1:%1/WebServiceSMS.aspx").arg(tt::refusedPort()), 0},
        {"not http", QStringLiteral("file:///etc/passwd"), 0},
    };
    for (const auto& c : cases) {
        net::FormPost post = postTo(c.url);
        // Short limits keep the silent server case quick: it connects at once and then runs into
        // the 700 ms total. The 3 s bound below leaves room for a slow machine.
        post.timeouts = {500ms, 700ms};
        const auto started = std::chrono::steady_clock::now();
        const net::HttpReply reply = net::postForm(post);
        EXPECT_FALSE(reply.ok) << c.name;
        EXPECT_EQ(reply.status, c.status) << c.name;
        EXPECT_FALSE(reply.error.isEmpty()) << c.name;
        EXPECT_LT(std::chrono::steady_clock::now() - started, 3s) << c.name << ": the time-out holds";
    }
}

TEST(FormPost, ProxyModes) {
    FakeGateway gateway;
    tt::RecordingHttpPeer proxy("via proxy");
    const QString proxyUrl = QStringLiteral("http://127.0.0.1:%1").arg(proxy.port());
    ScopedEnv noProxy("no_proxy", nullptr), noProxyUpper("NO_PROXY", nullptr);
    ScopedEnv machineProxy("http_proxy", proxyUrl.toUtf8().constData());
    const QString target = gateway.url("WebServiceSMS.aspx");

    // The named proxy gets the request and, alone, its credentials.
    net::FormPost named = postTo(target, "B=2");
    named.proxy = {net::ProxyMode::Named, QStringLiteral("127.0.0.1"), proxy.port(), QStringLiteral("proxyuser"),
                   QStringLiteral("pr0xy")};
    net::HttpReply reply = net::postForm(named);
    ASSERT_TRUE(reply.ok) << reply.error.toStdString();
    EXPECT_EQ(reply.body, "via proxy");
    ASSERT_EQ(proxy.requests().size(), 1u);
    const std::string seen = proxy.requests()[0];
    // A request to an HTTP proxy carries the full URL in its first line, where a direct one
    // carries only the path.
    EXPECT_EQ(seen.rfind("POST " + target.toStdString() + " HTTP/1.1\r\n", 0), 0u) << seen;
    EXPECT_NE(seen.find("Proxy-Authorization: Basic " + QByteArray("proxyuser:pr0xy").toBase64().toStdString()),
              std::string::npos)
        << seen;
    // The leading line break ties the match to the start of a header; a bare "Authorization:"
    // would also be found inside "Proxy-Authorization:".
    EXPECT_EQ(seen.find("\r\nAuthorization:"), std::string::npos) << "no credentials meant for the server";
    EXPECT_TRUE(seen.ends_with("\r\n\r\nB=2")) << seen;

    // The machine's settings send it through the machine's proxy.
    net::FormPost system = postTo(target, "C=3");
    system.proxy.mode = net::ProxyMode::System;
    reply = net::postForm(system);
    ASSERT_TRUE(reply.ok) << reply.error.toStdString();
    // The proxy answers by itself and forwards nothing, so its count rises from 1 to 2 while the
    // gateway still has no post.
    EXPECT_EQ(proxy.requests().size(), 2u);
    EXPECT_TRUE(gateway.bodies().empty());

    // Direct ignores the machine's proxy and the named proxy's fields.
    net::FormPost direct = postTo(target, "D=4");
    // The proxy fields are filled in on purpose: the count staying at 2 shows that the mode
    // decides, not the presence of a host.
    direct.proxy = {net::ProxyMode::Direct, QStringLiteral("127.0.0.1"), proxy.port(), QStringLiteral("u"),
                    QStringLiteral("p")};
    reply = net::postForm(direct);
    ASSERT_TRUE(reply.ok) << reply.error.toStdString();
    EXPECT_EQ(reply.body, "ok");
    EXPECT_EQ(proxy.requests().size(), 2u);
    ASSERT_EQ(gateway.bodies().size(), 1u);
    EXPECT_EQ(gateway.bodies()[0], "D=4");

    // A proxy type without a meaning is refused, not guessed.
    net::FormPost unknown = postTo(target);
    // 7 matches no enumerator, as a number read from stored settings might. The cast itself is
    // well defined, since an enum class has int as its underlying type.
    unknown.proxy.mode = static_cast<net::ProxyMode>(7);
    EXPECT_FALSE(net::postForm(unknown).ok);
}

TEST(FormPost, HttpsDoesNotFallBackToPlainText) {
    // A peer that speaks no TLS fails the handshake; nothing is sent in the clear.
    FakeGateway gateway;
    net::FormPost post = postTo(QStringLiteral("https://127.0.0.1:%1/WebServiceSMS.aspx").arg(gateway.port()));
    const net::HttpReply reply = net::postForm(post);
    EXPECT_FALSE(reply.ok);
    // The gateway records a post only after parsing it as plain HTTP, so an empty list shows that
    // none reached it in that form.
    EXPECT_TRUE(gateway.bodies().empty());
}

// Characters outside ASCII are escaped byte by byte: "é" is two UTF-8 bytes and gives two escapes,
// and the three Devanagari characters of three bytes each give nine. The dot is escaped too, so
// "9.5" becomes "9%2E5".
TEST(FormPost, FormEncoding) {
    const struct {
        QString value;
        QByteArray encoded;
    } cases[] = {
        {"", ""},
        {"Hb 9.5&x", "Hb+9%2E5%26x"},
        {"+91,98", "%2B91%2C98"},
        {"a=b", "a%3Db"},
        {QString::fromUtf8("é"), "%C3%A9"},
        {QString::fromUtf8("राम"), "%E0%A4%B0%E0%A4%BE%E0%A4%AE"},
        {"AZaz09", "AZaz09"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(net::encodeFormValue(c.value), c.encoded) << c.value.toStdString();
}
