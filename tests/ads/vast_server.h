#pragma once
// A small ad server on 127.0.0.1 for one test: fixed answers by path, and a
// count of every request it has seen.

#include <httplib.h>

#include <map>
#include <mutex>
#include <string>
#include <thread>

namespace ads_test {

class VastServer {
  public:
    VastServer() {
        port_ = server_.bind_to_any_port("127.0.0.1");
        server_.Get(".*", [this](const httplib::Request& request, httplib::Response& response) {
            std::lock_guard lock(mutex_);
            ++hits_[request.path];
            if (request.has_param("code"))
                lastCodes_[request.path] = request.get_param_value("code");
            auto it = answers_.find(request.path);
            if (it == answers_.end()) {
                response.status = 404;
                return;
            }
            response.set_content(it->second.body, it->second.type);
        });
        // Bound and listening already: requests wait for the loop to start.
        thread_ = std::thread([this] { server_.listen_after_bind(); });
    }
    ~VastServer() {
        server_.stop();
        thread_.join();
    }

    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    void answer(const std::string& path, std::string body, std::string type = "application/xml") {
        std::lock_guard lock(mutex_);
        answers_[path] = {std::move(body), std::move(type)};
    }
    int hits(const std::string& path) {
        std::lock_guard lock(mutex_);
        return hits_[path];
    }

    // The "code" query parameter of the last request to `path`.
    std::string lastCode(const std::string& path) {
        std::lock_guard lock(mutex_);
        return lastCodes_[path];
    }

  private:
    struct Answer {
        std::string body;
        std::string type;
    };
    httplib::Server server_;
    int port_ = 0;
    std::mutex mutex_;
    std::map<std::string, Answer> answers_;
    std::map<std::string, int> hits_;
    std::map<std::string, std::string> lastCodes_;
    std::thread thread_;
};

}  // namespace ads_test
