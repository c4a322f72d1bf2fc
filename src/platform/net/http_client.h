#pragma once
// An HTTP(S) client for one server. The client library and TLS are a module
// of their own (http_backend/), loaded when the first client opens: a game
// without an ad server or a leaderboard server never links them.

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace net {

struct HttpSettings {
    std::chrono::milliseconds connectTimeout{3000};
    std::chrono::milliseconds readTimeout{3000};
    std::chrono::milliseconds writeTimeout{3000};
    bool keepAlive = false;
    bool followRedirects = false;
    std::string trustedCertificates;  // a CA bundle file; empty: the system's
};

using HttpHeaders = std::vector<std::pair<std::string, std::string>>;
// Takes the body as it arrives; false stops the transfer.
using HttpReceiver = std::function<bool(const char* data, std::size_t length)>;

struct HttpResponse {
    int status = 0;     // 0: no answer (the transfer failed or was stopped)
    std::string body;   // left empty when a receiver took it
    std::string error;  // why there was no answer
};

class HttpClient {
  public:
    virtual ~HttpClient() = default;
    virtual HttpResponse get(const std::string& path, const HttpReceiver& receive) = 0;
    virtual HttpResponse post(const std::string& path, const HttpHeaders& headers,
                              const std::string& body, const std::string& contentType) = 0;
    // Ends a transfer under way on another thread.
    virtual void stop() = 0;
};

// A client for `origin` (scheme://host[:port]); none, with the reason in
// `error`, when the module does not load.
std::unique_ptr<HttpClient> openHttpClient(const std::string& origin, const HttpSettings& settings,
                                           std::string& error);

// The module's one entry point, looked up by this name.
using OpenHttpClientEntry = HttpClient* (*)(const std::string* origin,
                                            const HttpSettings* settings);
inline constexpr const char* kOpenHttpClientEntry = "corvane_open_http_client";

}  // namespace net
