#pragma once
// Small peers on the loopback interface for the transport tests: a socket that never
// answers, a port that refuses, an HTTP peer that records what it is sent (it serves as
// the proxy), and an SMTP server that records the conversation.

#include <QByteArray>
#include <QString>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace tervian::testing {

// A port nothing listens on: a connection is refused.
int refusedPort();

// Listens but never accepts or answers: a request waits until its time-out.
class SilentServer {
public:
    SilentServer();
    ~SilentServer();
    int port() const { return port_; }

private:
    int fd_ = -1;
    int port_ = 0;
};

// Base of the recording peers: a loopback listener served by a thread of its own, one
// connection at a time.
class LoopbackPeer {
public:
    virtual ~LoopbackPeer();
    int port() const { return port_; }

protected:
    void start();
    void stop();
    virtual void serve(int connection) = 0;

    std::mutex mutex_;

private:
    void run();

    int fd_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::thread thread_;
};

// Answers every HTTP request with "200 OK" and the given body, recording the request
// as it arrived (request line, headers and body).
class RecordingHttpPeer : public LoopbackPeer {
public:
    explicit RecordingHttpPeer(std::string replyBody);
    ~RecordingHttpPeer() override;
    std::vector<std::string> requests();

protected:
    void serve(int connection) override;

private:
    std::string replyBody_;
    std::vector<std::string> requests_;
};

// A minimal SMTP server: accepts any login and any mail. It offers PLAIN login and,
// when told, STARTTLS (which it then cannot carry out).
class FakeSmtpServer : public LoopbackPeer {
public:
    explicit FakeSmtpServer(bool offerStartTls = false);
    ~FakeSmtpServer() override;

    std::vector<std::string> commands();  // every line outside DATA, as received
    std::vector<std::string> messages();  // the DATA of each mail, dot-unstuffed
    bool sawCommand(const std::string& prefix);

protected:
    void serve(int connection) override;

private:
    bool offerStartTls_;
    std::vector<std::string> commands_;
    std::vector<std::string> messages_;
};

// The decoded body of the MIME part of a received mail that names this file; empty
// when there is none.
QByteArray attachmentOf(const std::string& mail, const QString& fileName);

}  // namespace tervian::testing
