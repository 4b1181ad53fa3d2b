/*
 * Plays the far end of a connection for the transport tests, on sockets bound to the loopback
 * address. A recording peer owns a listening socket and one thread; the thread takes connections
 * in turn and hands each to the derived class's serve, which reads with readLine, answers with
 * sendAll and then lets run close the connection. What serve records is shared with the test's
 * thread, so both sides go through mutex_ and the test gets copies. Derived constructors call
 * start and derived destructors call stop, because the thread calls a virtual method that needs
 * the derived object alive.
 */
#include "FakePeers.h"

#include <QRegularExpression>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <stdexcept>

namespace tervian::testing {

namespace {

int listenOnLoopback(int* port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0)
        throw std::runtime_error("socket");
    const int yes = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free port, so tests running side by side do not collide;
    // getsockname below reads back which one it was.
    address.sin_port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(fd, 8) != 0) {
        ::close(fd);
        throw std::runtime_error("bind/listen");
    }
    socklen_t length = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    *port = ntohs(address.sin_port);
    return fd;
}

// Loops because send may take only part of the text. MSG_NOSIGNAL turns a write to a closed
// connection into an error return; without it SIGPIPE would end the whole test program.
void sendAll(int fd, const std::string& text) {
    size_t sent = 0;
    while (sent < text.size()) {
        const ssize_t n = ::send(fd, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
        if (n <= 0)
            return;
        sent += size_t(n);
    }
}

// Reads one line (without its CR LF); false when the peer went away.
bool readLine(int fd, std::string& buffer, std::string& line) {
    // The caller keeps the buffer between calls, since one recv may bring half a line or several.
    // With "A\r\nB" in it, line becomes "A" and "B" stays for the next call.
    for (;;) {
        const size_t end = buffer.find("\r\n");
        if (end != std::string::npos) {
            line = buffer.substr(0, end);
            buffer.erase(0, end + 2);
            return true;
        }
        pollfd waiting{fd, POLLIN, 0};
        // Five seconds without data count as a lost peer, so a client that falls silent cannot
        // hold the serving thread, and the join in stop, forever.
        if (::poll(&waiting, 1, 5000) <= 0)
            return false;
        char chunk[4096];
        const ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
        if (n <= 0)
            return false;
        buffer.append(chunk, size_t(n));
    }
}

}  // namespace

// Listens for a moment to learn a free port number, then closes the socket so that connecting to
// it is refused. The number is not reserved afterwards, so use it soon.
int refusedPort() {
    int port = 0;
    const int fd = listenOnLoopback(&port);
    ::close(fd);
    return port;
}

// The system completes connections into the listen backlog without an accept, so a client connects
// and sends, and only its wait for an answer runs out.
SilentServer::SilentServer() { fd_ = listenOnLoopback(&port_); }
SilentServer::~SilentServer() { ::close(fd_); }

// Does not stop the thread: by now the derived part with serve is gone, so each derived destructor
// has to have called stop already.
LoopbackPeer::~LoopbackPeer() = default;

void LoopbackPeer::start() {
    fd_ = listenOnLoopback(&port_);
    thread_ = std::thread([this] { run(); });
}

// The order matters: the flag ends the loop, the join waits for a conversation in progress, and
// only then is the descriptor closed that run still polls. A second call does nothing harmful, as
// the thread is no longer joinable and fd_ is -1.
void LoopbackPeer::stop() {
    stopping_ = true;
    if (thread_.joinable())
        thread_.join();
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
}

void LoopbackPeer::run() {
    while (!stopping_) {
        pollfd waiting{fd_, POLLIN, 0};
        // Waking every 50 ms lets an idle thread notice stopping_; a blocking accept would leave
        // stop waiting in join.
        if (::poll(&waiting, 1, 50) <= 0)
            continue;
        const int connection = ::accept(fd_, nullptr, nullptr);
        if (connection < 0)
            continue;
        serve(connection);
        ::close(connection);
    }
}

RecordingHttpPeer::RecordingHttpPeer(std::string replyBody) : replyBody_(std::move(replyBody)) { start(); }
RecordingHttpPeer::~RecordingHttpPeer() { stop(); }

std::vector<std::string> RecordingHttpPeer::requests() {
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_;
}

void RecordingHttpPeer::serve(int connection) {
    std::string buffer;
    std::string request;
    std::string line;
    size_t contentLength = 0;
    while (readLine(connection, buffer, line)) {
        request += line + "\r\n";
        std::string lower = line;
        for (char& c : lower)
            c = char(std::tolower(static_cast<unsigned char>(c)));
        // The name with its colon is 15 characters, so "Content-Length: 3" leaves " 3", and stoul
        // skips the blank. The lower-case copy serves the comparison only; the request is recorded
        // as sent.
        if (lower.rfind("content-length:", 0) == 0)
            contentLength = std::stoul(line.substr(15));
        if (line.empty())
            break;
    }
    // readLine may have read past the blank line, so the start of the body can already be in
    // buffer; only the rest is fetched.
    while (buffer.size() < contentLength) {
        char chunk[4096];
        const ssize_t n = ::recv(connection, chunk, sizeof chunk, 0);
        if (n <= 0)
            break;
        buffer.append(chunk, size_t(n));
    }
    request += buffer;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        requests_.push_back(request);
    }
    sendAll(connection, "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nConnection: close\r\nContent-Length: "
                            + std::to_string(replyBody_.size()) + "\r\n\r\n" + replyBody_);
}

FakeSmtpServer::FakeSmtpServer(bool offerStartTls) : offerStartTls_(offerStartTls) { start(); }
FakeSmtpServer::~FakeSmtpServer() { stop(); }

std::vector<std::string> FakeSmtpServer::commands() {
    std::lock_guard<std::mutex> lock(mutex_);
    return commands_;
}

std::vector<std::string> FakeSmtpServer::messages() {
    std::lock_guard<std::mutex> lock(mutex_);
    return messages_;
}

// Compares the start of each line without regard to case, so "AUTH" also finds "AUTH PLAIN ...".
bool FakeSmtpServer::sawCommand(const std::string& prefix) {
    for (const std::string& command : commands())
        if (command.size() >= prefix.size()
            && strncasecmp(command.c_str(), prefix.c_str(), prefix.size()) == 0)
            return true;
    return false;
}

void FakeSmtpServer::serve(int connection) {
    std::string buffer;
    std::string line;
    const auto record = [this](const std::string& text) {
        std::lock_guard<std::mutex> lock(mutex_);
        commands_.push_back(text);
    };
    const auto is = [&line](const char* verb) { return strncasecmp(line.c_str(), verb, std::strlen(verb)) == 0; };
    sendAll(connection, "220 fake.test ESMTP\r\n");
    while (readLine(connection, buffer, line)) {
        record(line);
        if (is("EHLO")) {
            sendAll(connection, std::string("250-fake.test\r\n") + (offerStartTls_ ? "250-STARTTLS\r\n" : "")
                                    + "250-AUTH PLAIN\r\n250 8BITMIME\r\n");
        } else if (is("HELO")) {
            sendAll(connection, "250 fake.test\r\n");
        } else if (is("STARTTLS")) {
            // Refusing after the offer keeps the conversation in plain text, which lets a test see
            // whether the client goes on without TLS.
            sendAll(connection, "454 TLS not available\r\n");
        } else if (is("AUTH PLAIN")) {
            // A client may send its credentials on the AUTH line or wait to be asked. A line no
            // longer than the verb and its blank gets the 334 prompt, and the next line is
            // recorded as the credentials.
            if (line.size() <= std::strlen("AUTH PLAIN ")) {
                sendAll(connection, "334 \r\n");
                if (!readLine(connection, buffer, line))
                    return;
                record(line);
            }
            sendAll(connection, "235 accepted\r\n");
        } else if (is("MAIL FROM") || is("RCPT TO") || is("RSET") || is("NOOP")) {
            sendAll(connection, "250 ok\r\n");
        } else if (is("DATA")) {
            sendAll(connection, "354 go on\r\n");
            std::string message;
            // A lone "." ends the mail. A line that starts with ".." was stuffed by the sender and
            // loses one dot, so ".." is stored as ".".
            while (readLine(connection, buffer, line) && line != ".")
                message += (line.rfind("..", 0) == 0 ? line.substr(1) : line) + "\r\n";
            {
                std::lock_guard<std::mutex> lock(mutex_);
                messages_.push_back(message);
            }
            sendAll(connection, "250 queued\r\n");
        } else if (is("QUIT")) {
            sendAll(connection, "221 bye\r\n");
            return;
        } else {
            sendAll(connection, "500 unknown\r\n");
        }
    }
}

// Looks for the name in its plain quoted form, skips to the blank line that ends the part's
// headers (4 is the length of its two line ends) and reads up to the next boundary. "\r\n--"
// cannot occur inside the data, as standard base64 has no hyphen.
QByteArray attachmentOf(const std::string& mail, const QString& fileName) {
    const QString text = QString::fromStdString(mail);
    const qsizetype named = text.indexOf(QStringLiteral("filename=\"%1\"").arg(fileName));
    if (named < 0)
        return {};
    const qsizetype start = text.indexOf(QStringLiteral("\r\n\r\n"), named) + 4;
    QString base64 = text.mid(start, text.indexOf(QStringLiteral("\r\n--"), start) - start);
    base64.remove(QRegularExpression(QStringLiteral("\\s")));
    return QByteArray::fromBase64(base64.toLatin1());
}

}  // namespace tervian::testing
