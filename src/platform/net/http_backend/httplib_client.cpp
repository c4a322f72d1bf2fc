// The HTTP module: cpp-httplib with OpenSSL. Built as a shared module that
// the program opens at its first HTTP client (platform/net/http_client.cpp).

#include <httplib.h>

#include "platform/net/http_client.h"

namespace net {
namespace {

class HttplibClient final : public HttpClient {
  public:
    // Everything is configured once here and holds for all requests of this client.
    HttplibClient(const std::string& origin, const HttpSettings& settings) : client_(origin) {
        client_.set_connection_timeout(settings.connectTimeout);
        client_.set_read_timeout(settings.readTimeout);
        client_.set_write_timeout(settings.writeTimeout);
        client_.set_keep_alive(settings.keepAlive);
        // Small requests go out at once instead of waiting to be merged with later data.
        client_.set_tcp_nodelay(true);
        client_.set_follow_location(settings.followRedirects);
        if (!settings.trustedCertificates.empty())
            client_.set_ca_cert_path(settings.trustedCertificates);
        client_.enable_server_certificate_verification(true);
    }

    HttpResponse get(const std::string& path, const HttpReceiver& receive) override {
        if (receive) {
            // Capturing by reference is fine because Get blocks until the transfer ends. A
            // receiver returning false cancels it, which comes back as status 0 with an error.
            return answer(client_.Get(
                path, [&](const char* data, std::size_t length) { return receive(data, length); }));
        }
        return answer(client_.Get(path));
    }

    HttpResponse post(const std::string& path, const HttpHeaders& headers, const std::string& body,
                      const std::string& contentType) override {
        // The library's header type is a multimap, so repeated names all survive.
        httplib::Headers sent(headers.begin(), headers.end());
        return answer(client_.Post(path, sent, body, contentType));
    }

    void stop() override { client_.stop(); }

  private:
    // The result is false just when no response came. A 404 is still an answer, with its status
    // and body and no error text.
    static HttpResponse answer(const httplib::Result& result) {
        if (!result)
            return {0, {}, httplib::to_string(result.error())};
        return {result->status, result->body, {}};
    }

    httplib::Client client_;
};

}  // namespace
}  // namespace net

// C linkage keeps the name unmangled, so the loader can find it by its string. The caller owns the
// returned client.
extern "C" net::HttpClient* corvane_open_http_client(const std::string* origin,
                                                     const net::HttpSettings* settings) {
    return new net::HttplibClient(*origin, *settings);
}
