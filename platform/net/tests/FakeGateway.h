#pragma once
// A web server of cpp-httplib on the loopback interface that records every form post
// and answers it: by default "200" and the reply set, per path a status of its own.

#include <QString>

#include <httplib.h>

#include <chrono>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace tervian::testing {

class FakeGateway {
public:
    struct Request {
        std::string path, body, contentType, userAgent;
    };

    FakeGateway() {
        server_.Post(R"(/(.*))", [this](const httplib::Request& request, httplib::Response& response) {
            std::unique_lock<std::mutex> lock(mutex_);
            requests_.push_back({request.path, request.body, request.get_header_value("Content-Type"),
                                 request.get_header_value("User-Agent")});
            if (const auto stall = stall_; stall.count() > 0) {
                lock.unlock();
                std::this_thread::sleep_for(stall);
                lock.lock();
            }
            int code = 0;
            if (const auto status = statuses_.find(request.path); status != statuses_.end())
                code = status->second;
            for (const auto& [needle, status] : bodyStatuses_)
                if (request.body.find(needle) != std::string::npos)
                    code = status;
            if (code != 0) {
                response.status = code;
                response.set_content("<html>error page " + std::to_string(code) + "</html>", "text/html");
            } else {
                response.set_content(reply_, "text/plain; charset=utf-8");
            }
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~FakeGateway() {
        server_.stop();
        thread_.join();
    }
    FakeGateway(const FakeGateway&) = delete;
    FakeGateway& operator=(const FakeGateway&) = delete;

    int port() const { return port_; }
    QString address() const { return QStringLiteral("http://127.0.0.1:%1").arg(port_); }
    QString url(const char* path) const { return address() + QLatin1Char('/') + QLatin1String(path); }

    void setReply(std::string reply) {
        std::lock_guard<std::mutex> lock(mutex_);
        reply_ = std::move(reply);
    }
    // Answers posts to the path ("/missing") with this status and an error page.
    void setStatus(const std::string& path, int status) {
        std::lock_guard<std::mutex> lock(mutex_);
        statuses_[path] = status;
    }
    // Answers posts whose body holds the text ("MOBILENUMBER=98") with this status.
    void setStatusForBody(const std::string& needle, int status) {
        std::lock_guard<std::mutex> lock(mutex_);
        bodyStatuses_[needle] = status;
    }
    // Holds every answer back this long, as a slow or stalled gateway does.
    void setStall(std::chrono::milliseconds stall) {
        std::lock_guard<std::mutex> lock(mutex_);
        stall_ = stall;
    }
    std::vector<Request> requests() {
        std::lock_guard<std::mutex> lock(mutex_);
        return requests_;
    }
    std::vector<std::string> bodies() {
        std::vector<std::string> result;
        for (const Request& request : requests())
            result.push_back(request.body);
        return result;
    }

private:
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    std::mutex mutex_;
    std::string reply_ = "ok";
    std::chrono::milliseconds stall_{0};
    std::map<std::string, int> statuses_;
    std::map<std::string, int> bodyStatuses_;
    std::vector<Request> requests_;
};

}  // namespace tervian::testing
