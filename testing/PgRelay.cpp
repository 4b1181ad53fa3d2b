/*
 * Runs a background thread that polls a loopback listener, a wake pipe and both sockets of each
 * relayed connection, and passes PostgreSQL messages on whole. The test's threads arm a fault
 * under a mutex; the relay's thread counts the statements going by and carries the fault out when
 * its count runs out. One fault is armed at a time, and arming another replaces it. Sockets and
 * buffers belong to the relay's thread, so a request such as closing every connection is a flag
 * that its loop picks up. The last part swaps the program's connection for a relayed one and back.
 */
#include "testing/PgRelay.h"

#include "platform/db/Database.h"
#include "runtime/LoginContext.h"

#include <QElapsedTimer>
#include <QtEndian>
#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <cctype>
#include <cstring>
#include <functional>
#include <strings.h>
#include <map>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace tervian::testing {

namespace {

// The first message's codes that ask for encryption instead of starting the session.
constexpr quint32 SslRequest = 80877103;
constexpr quint32 GssEncRequest = 80877104;
// How long a connection whose answer is being dropped may wait for the server to be ready again
// before run() closes it anyway.
constexpr qint64 AnswerWaitMs = 5000;

// The protocol sends its integers in network byte order. The caller has to have checked that four
// bytes are there from `at`.
quint32 be32(const std::string& bytes, size_t at) {
    return qFromBigEndian<quint32>(reinterpret_cast<const uchar*>(bytes.data() + at));
}

// The NUL-ended text of a message from `at`, and where the next begins.
std::string cString(const std::string& message, size_t& at) {
    // With no NUL left, the rest of the message is the text and `at` lands on its end, so a
    // further call returns empty text. For "P", four length bytes and "s1\0SELECT 1\0", a call
    // with `at` 5 returns "s1" and leaves `at` at 8, where the SQL begins.
    const size_t end = message.find('\0', at);
    const std::string text = message.substr(at, end == std::string::npos ? std::string::npos : end - at);
    at = end == std::string::npos ? message.size() : end + 1;
    return text;
}

// Looks only at the first word after any white space, in either case: "  commit;" and "END" count,
// "ENDING" does not, nor does a COMMIT that follows another statement in the same text.
bool isCommit(const std::string& sql) {
    size_t i = 0;
    while (i < sql.size() && std::isspace(static_cast<unsigned char>(sql[i])))
        ++i;
    for (const char* word : {"COMMIT", "END"}) {
        const size_t n = std::strlen(word);
        // The length is compared first, so that strncasecmp never reads past the end of the text.
        if (sql.size() - i < n || strncasecmp(sql.data() + i, word, n) != 0)
            continue;
        if (sql.size() - i == n || !std::isalpha(static_cast<unsigned char>(sql[i + n])))
            return true;
    }
    return false;
}

// One send may take only part of the data, so it goes on from where the last one stopped.
// MSG_NOSIGNAL makes a peer that has gone an error here, where SIGPIPE would end the whole test
// process.
bool writeAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        const ssize_t n = ::send(fd, data, size, MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        data += n;
        size -= size_t(n);
    }
    return true;
}

// DropStatementAnswer and StallAfter can fall on any kind of statement; the other faults wait for
// a COMMIT.
enum class Fault { None, DropStatementAnswer, DropCommitAnswer, LoseCommit, CallAtCommit, CallBeforeCommit, StallAfter };

// One program connection and its connection to the server.
struct Pair {
    // -1 stands for no socket. State::close() puts it back, so closing a pair twice does no harm.
    int client = -1;
    int server = -1;
    bool started = false;      // the start-up message went
    std::string fromClient;    // bytes not yet a whole message
    std::string fromServer;
    // An Execute message names only a portal, and a Bind ties that portal to a prepared statement,
    // so both maps are needed to find the SQL being run.
    std::map<std::string, std::string> statementTexts;  // prepared statement -> its text
    std::map<std::string, std::string> portalTexts;
    bool dropping = false;     // the server's answers are swallowed until it is ready again
    QElapsedTimer droppingSince;
    // Marks the pair for removal. run() erases it at the start of its next round, so references to
    // it hold until the current one is over.
    bool closed = false;
};

}  // namespace

// What the relay's thread and the test's threads share. The host, port and descriptors are set
// before the thread starts and stay as they are until it has ended, so they are read without the
// mutex.
struct PgRelay::State {
    std::string targetHost;
    quint16 targetPort = 0;
    int listener = -1;
    // A pipe: poke() writes to the second end and run() polls the first, which ends its poll
    // early.
    int wake[2] = {-1, -1};
    quint16 port = 0;
    std::thread thread;
    // Atomic because the destructor sets it without taking the mutex.
    std::atomic<bool> stop{false};

    std::mutex mutex;  // guards what follows
    Fault fault = Fault::None;
    // Counting statements left until the fault strikes; 1 means the next one.
    int countdown = 0;
    std::string holding;  // a statement's text the armed fault counts only statements holding
    bool stalled = false;
    bool refusing = false;
    // Set by PgRelay::closeAll() and cleared by the relay's thread, which is how the caller learns
    // that the closing is done.
    bool closeAll = false;
    int done = 0;
    int commits = 0;  // COMMITs that reached the server
    // CallBeforeCommit runs it too; the two faults share this one slot.
    std::function<void()> atCommit;  // what CallAtCommit runs

    std::vector<Pair> pairs;  // the relay's thread only

    void poke() const {
        const char c = 1;
        [[maybe_unused]] const ssize_t n = ::write(wake[1], &c, 1);
    }

    static void close(Pair& pair) {
        // The server's side first: it takes an open transaction back on seeing it end.
        for (int* fd : {&pair.server, &pair.client})
            if (*fd >= 0) {
                ::shutdown(*fd, SHUT_RDWR);
                ::close(*fd);
                *fd = -1;
            }
        pair.closed = true;
    }

    // Returns a connected socket, or -1 with nothing left open. targetHost is already a numeric
    // address, so no name is looked up for each connection.
    int connectToServer() const {
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(targetPort);
        if (::inet_pton(AF_INET, targetHost.c_str(), &address.sin_addr) != 1
            || ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
            ::close(fd);
            return -1;
        }
        // Messages are sent on one by one; without this the system could hold small ones back to
        // gather more.
        const int one = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        return fd;
    }

    void accept() {
        const int client = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0)
            return;
        bool refuse;
        {
            // The flag is copied and the lock let go, because connecting to the server may block
            // and the test's threads need the mutex meanwhile.
            std::lock_guard lock(mutex);
            refuse = refusing;
        }
        // The server's side is opened first, so a pair always starts with both sockets. When the
        // server cannot be reached, the program sees its connection closed, just as when new ones
        // are refused.
        const int server = refuse ? -1 : connectToServer();
        if (server < 0) {
            ::close(client);
            return;
        }
        const int one = 1;
        ::setsockopt(client, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        Pair pair;
        pair.client = client;
        pair.server = server;
        pairs.push_back(std::move(pair));
    }

    // What the armed fault makes of a statement passing: none, or the fault carried out now.
    Fault strikes(bool commit, const std::string& text) {
        std::lock_guard lock(mutex);
        const bool counts = ((fault == Fault::DropStatementAnswer || fault == Fault::StallAfter)
                             && (holding.empty() || text.find(holding) != std::string::npos))
                            || (commit && fault != Fault::None);
        // A statement that does not count leaves the countdown alone. Armed with 3, the countdown
        // goes to 2 and then 1 while two statements pass, and the third brings it to 0 and is
        // struck.
        if (!counts || --countdown > 0)
            return Fault::None;
        // Disarmed as it strikes, so arming once gives one fault.
        const Fault struck = std::exchange(fault, Fault::None);
        ++done;
        return struck;
    }

    // The test's step armed for a COMMIT, run once, outside the lock.
    void runAtCommit() {
        std::function<void()> then;
        {
            std::lock_guard lock(mutex);
            // Taken out under the lock but run without it, since the step may call stall(),
            // refuseNew() or other methods that lock the same mutex. It runs on the thread that
            // serves closeAll(), so a closeAll() made from inside it is carried out only after the
            // step returns.
            then = std::exchange(atCommit, {});
        }
        if (then)
            then();
    }

    // Passes the program's whole messages to the server, carrying out the fault armed.
    void fromClient(Pair& pair) {
        std::string& in = pair.fromClient;
        // `at` moves over the messages handled. They are erased together at the end, and an
        // unfinished message stays in the buffer for the next read.
        size_t at = 0;
        while (!pair.closed) {
            if (!pair.started) {
                // The start-up message has no type byte: four bytes of length, which count
                // themselves, then a four-byte code.
                if (in.size() - at < 8)
                    break;
                const quint32 length = be32(in, at);
                if (in.size() - at < length)
                    break;
                const quint32 code = be32(in, at + 4);
                // `started` stays false after a refusal, because the program then sends its real
                // start-up message on the same connection.
                if (code == SslRequest || code == GssEncRequest) {
                    // Declined, as a server without encryption declines.
                    if (!writeAll(pair.client, "N", 1))
                        close(pair);
                } else {
                    pair.started = true;
                    if (!writeAll(pair.server, in.data() + at, length))
                        close(pair);
                }
                at += length;
                continue;
            }
            if (in.size() - at < 5)
                break;
            // The length counts itself but not the type byte before it. A Sync message carries
            // length 4 and takes 5 bytes.
            const size_t length = 1 + be32(in, at + 1);
            if (in.size() - at < length)
                break;
            const std::string message = in.substr(at, length);
            at += length;
            bool statement = false;
            std::string text;
            size_t p = 5;
            // Only a simple query ('Q') and an Execute ('E') count as statements; Parse ('P') and
            // Bind ('B') just record texts. After a Parse of "s1" as COMMIT and a Bind of the
            // unnamed portal to "s1", an Execute of the unnamed portal is seen as a COMMIT. A name
            // not recorded gives empty text, which is no COMMIT.
            switch (message[0]) {
            case 'Q':
                statement = true;
                text = cString(message, p);
                break;
            case 'P': {
                const std::string name = cString(message, p);
                pair.statementTexts[name] = cString(message, p);
                break;
            }
            case 'B': {
                const std::string portal = cString(message, p);
                pair.portalTexts[portal] = pair.statementTexts[cString(message, p)];
                break;
            }
            case 'E':
                statement = true;
                text = pair.portalTexts[cString(message, p)];
                break;
            default:
                break;
            }
            const bool commit = statement && isCommit(text);
            const Fault struck = statement ? strikes(commit, text) : Fault::None;
            // Closed before the write below, so the COMMIT stays behind while the messages before
            // it have already gone.
            if (struck == Fault::LoseCommit) {
                close(pair);
                break;
            }
            // The server's connection is still open while the step runs, so the step meets the
            // transaction uncommitted. Closing first would let the server roll it back too early.
            if (struck == Fault::CallBeforeCommit) {
                runAtCommit();
                close(pair);
                break;
            }
            if (!writeAll(pair.server, message.data(), message.size())) {
                close(pair);
                break;
            }
            // Counted once the write has succeeded: a COMMIT whose answer is later dropped is
            // included, a lost one is not.
            if (commit) {
                std::lock_guard lock(mutex);
                ++commits;
            }
            if (struck == Fault::CallAtCommit) {
                runAtCommit();
                continue;
            }
            // run() reads this flag at the start of its next round and then leaves the pairs out
            // of its poll.
            if (struck == Fault::StallAfter) {
                std::lock_guard lock(mutex);
                stalled = true;
                continue;
            }
            // Only the two faults that drop an answer get here. Later messages still go to the
            // server, so the Sync behind an Execute arrives and brings the 'Z' that fromServer()
            // waits for.
            if (struck != Fault::None) {
                pair.dropping = true;
                pair.droppingSince.start();
            }
        }
        in.erase(0, at);
    }

    // Passes the server's whole messages to the program, or swallows them while the
    // answer is being dropped, closing the connection once the server is ready again.
    void fromServer(Pair& pair) {
        std::string& in = pair.fromServer;
        size_t at = 0;
        while (!pair.closed && in.size() - at >= 5) {
            // Every message here has a type byte, since the relay answers encryption requests
            // itself and the server never sends its one-byte reply to them.
            const size_t length = 1 + be32(in, at + 1);
            if (in.size() - at < length)
                break;
            if (pair.dropping) {
                // 'Z' says the server has finished and is ready for the next query, so closing now
                // loses the answer but not the work.
                if (in[at] == 'Z')
                    close(pair);
            } else if (!writeAll(pair.client, in.data() + at, length)) {
                close(pair);
            }
            at += length;
        }
        in.erase(0, at);
    }

    // False means the other side ended or the read failed, and the caller closes the pair for
    // either. Bytes beyond one buffer stay in the socket, and the next poll reports them again.
    static bool readInto(int fd, std::string& into) {
        char buffer[65536];
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0)
            return false;
        into.append(buffer, size_t(n));
        return true;
    }

    void run() {
        while (!stop) {
            bool stalledNow;
            {
                std::lock_guard lock(mutex);
                // Read once a round, so that the list of polled sockets and the handling after it
                // agree.
                stalledNow = stalled;
                // Cleared under the same lock that covers the closing, so whoever sees it false
                // again knows the pairs are closed.
                if (std::exchange(closeAll, false))
                    for (Pair& pair : pairs)
                        close(pair);
            }
            // Done before the poll list is built, because pair i must match entries 2 + 2i and 3 +
            // 2i of that list.
            std::erase_if(pairs, [](const Pair& pair) { return pair.closed; });
            std::vector<pollfd> fds{{listener, POLLIN, 0}, {wake[0], POLLIN, 0}};
            // While stalled, the bytes wait unread in the system's buffers, and an end of either
            // side goes unnoticed too.
            if (!stalledNow)
                for (const Pair& pair : pairs) {
                    fds.push_back({pair.client, POLLIN, 0});
                    fds.push_back({pair.server, POLLIN, 0});
                }
            // The 50 ms limit lets flags set without poke(), and the wait for a dropped answer, be
            // looked at even when no bytes arrive.
            if (::poll(fds.data(), nfds_t(fds.size()), 50) < 0)
                continue;
            if (fds[1].revents & POLLIN) {
                // Emptied, or the pipe would stay readable and every later poll would return at
                // once.
                char drained[64];
                [[maybe_unused]] const ssize_t n = ::read(wake[0], drained, sizeof drained);
            }
            if (fds[0].revents & POLLIN)
                accept();
            if (stalledNow)
                continue;
            // accept() may just have added a pair that was not polled. With one polled pair the
            // list has 4 entries, so i = 1 would need entry 5 and the loop stops there.
            for (size_t i = 0; i < pairs.size() && 2 + 2 * i + 1 < fds.size(); ++i) {
                Pair& pair = pairs[i];
                const short fromClientEvents = fds[2 + 2 * i].revents;
                const short fromServerEvents = fds[2 + 2 * i + 1].revents;
                if (!pair.closed && (fromServerEvents & (POLLIN | POLLHUP | POLLERR))) {
                    if (readInto(pair.server, pair.fromServer))
                        fromServer(pair);
                    else
                        close(pair);
                }
                if (!pair.closed && (fromClientEvents & (POLLIN | POLLHUP | POLLERR))) {
                    if (readInto(pair.client, pair.fromClient))
                        fromClient(pair);
                    else
                        close(pair);
                }
                // Covers a server that never gets as far as 'Z', for example because it was
                // stopped.
                if (!pair.closed && pair.dropping && pair.droppingSince.elapsed() > AnswerWaitMs)
                    close(pair);
            }
        }
        for (Pair& pair : pairs)
            close(pair);
    }

    // Replaces whatever was armed, along with its count and text. Counts below 1 are taken as 1,
    // and empty text lets every statement count.
    void arm(Fault kind, int n, std::string holdingText = {}) {
        std::lock_guard lock(mutex);
        fault = kind;
        countdown = n < 1 ? 1 : n;
        holding = std::move(holdingText);
    }
};

PgRelay::PgRelay(const QString& host, quint16 port) : state_(std::make_unique<State>()) {
    State& s = *state_;
    // The server's IPv4 address (the test server listens on 127.0.0.1).
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    // Stays in use when the name cannot be resolved; otherwise the first IPv4 address found
    // replaces it.
    s.targetHost = "127.0.0.1";
    if (::getaddrinfo(host.toUtf8().constData(), nullptr, &hints, &found) == 0 && found) {
        char text[INET_ADDRSTRLEN] = {};
        if (::inet_ntop(AF_INET, &reinterpret_cast<sockaddr_in*>(found->ai_addr)->sin_addr, text, sizeof text))
            s.targetHost = text;
        ::freeaddrinfo(found);
    }
    s.targetPort = port;
    s.listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    // The port is left at 0, so the system picks a free one and getsockname reads it back into
    // `address`.
    if (::bind(s.listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(s.listener, 64) != 0
        || ::getsockname(s.listener, reinterpret_cast<sockaddr*>(&address), &size) != 0 || ::pipe2(s.wake, O_CLOEXEC) != 0)
        throw std::runtime_error("the relay cannot listen");
    s.port = ntohs(address.sin_port);
    // Started last, because run() reads the listener, the pipe and the target without a lock. The
    // State is on the heap, so the reference outlives this constructor.
    s.thread = std::thread([&s] { s.run(); });
}

PgRelay::PgRelay()
    : PgRelay(qEnvironmentVariable("TERVIAN_TEST_PG_HOST", QStringLiteral("127.0.0.1")),
              quint16(qEnvironmentVariableIntValue("TERVIAN_TEST_PG_PORT"))) {}

// The thread is joined before its descriptors are closed, since it polls them until it ends.
PgRelay::~PgRelay() {
    state_->stop = true;
    state_->poke();
    state_->thread.join();
    ::close(state_->listener);
    ::close(state_->wake[0]);
    ::close(state_->wake[1]);
}

quint16 PgRelay::port() const { return state_->port; }

db::ConnectionSettings PgRelay::through(db::ConnectionSettings settings) const {
    settings.server = QStringLiteral("127.0.0.1:%1").arg(state_->port);
    return settings;
}

void PgRelay::dropAnswerOfStatement(int n) { state_->arm(Fault::DropStatementAnswer, n); }
void PgRelay::dropAnswerOfStatementHolding(const QString& text) {
    state_->arm(Fault::DropStatementAnswer, 1, text.toStdString());
}
void PgRelay::dropAnswerOfCommit(int n) { state_->arm(Fault::DropCommitAnswer, n); }
void PgRelay::loseCommit(int n) { state_->arm(Fault::LoseCommit, n); }

// The step is stored before the fault is armed, so the relay's thread cannot strike with no step
// to run. The lock is let go in between because arm() takes it itself.
void PgRelay::atCommit(std::function<void()> then, int n) {
    {
        std::lock_guard lock(state_->mutex);
        state_->atCommit = std::move(then);
    }
    state_->arm(Fault::CallAtCommit, n);
}

void PgRelay::beforeCommit(std::function<void()> then, int n) {
    {
        std::lock_guard lock(state_->mutex);
        state_->atCommit = std::move(then);
    }
    state_->arm(Fault::CallBeforeCommit, n);
}

void PgRelay::stallAfterStatement(int n) { state_->arm(Fault::StallAfter, n); }

// Takes effect at the relay's next round; bytes already being handled in the current one still
// pass.
void PgRelay::stall() {
    std::lock_guard lock(state_->mutex);
    state_->stalled = true;
}

void PgRelay::closeAll() {
    {
        std::lock_guard lock(state_->mutex);
        state_->closeAll = true;
    }
    state_->poke();
    // Done once the relay's thread has been round its loop.
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        {
            std::lock_guard lock(state_->mutex);
            // The lock is released between looks, since the relay's thread needs it to do the
            // closing. After 2000 ms the wait is given up.
            if (!state_->closeAll)
                break;
        }
        if (waited.elapsed() > 2000)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

void PgRelay::refuseNew(bool refuse) {
    std::lock_guard lock(state_->mutex);
    state_->refusing = refuse;
}

// The counts of faults done and COMMITs passed are kept. The poke starts a round that polls the
// pairs again, so bytes held by a stall move at once.
void PgRelay::heal() {
    {
        std::lock_guard lock(state_->mutex);
        state_->fault = Fault::None;
        state_->atCommit = {};
        state_->holding.clear();
        state_->stalled = false;
        state_->refusing = false;
    }
    state_->poke();
}

int PgRelay::faultsDone() const {
    std::lock_guard lock(state_->mutex);
    return state_->done;
}

int PgRelay::commitsPassed() const {
    std::lock_guard lock(state_->mutex);
    return state_->commits;
}

RelayedDbConn::RelayedDbConn(const db::ConnectionSettings& settings) {
    auto through = std::make_unique<db::Database>(relay_.through(settings));
    // Opened before the swap, so the login context gets a connection on which open() has already
    // returned.
    through->open();
    direct_ = std::exchange(runtime::loginContext().DbConn, std::move(through));
}

// The assignment destroys the relayed connection while relay_ is still running, as members are
// destroyed only after this body.
RelayedDbConn::~RelayedDbConn() { runtime::loginContext().DbConn = std::move(direct_); }

}  // namespace tervian::testing
