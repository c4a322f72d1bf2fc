/*
 * Performs one GET and returns either the body of a 200 response or an error text ending in the
 * URL. The URL is first cut in two, because the client is opened for an origin and then asked for
 * a path.
 */
#include "platform/ads/http_fetch.h"

#include "platform/net/http_client.h"

namespace ads {
namespace {

struct SplitUrl {
    std::string origin;  // scheme://host[:port]
    std::string path;    // /path?query
};

bool splitUrl(const std::string& url, SplitUrl& out) {
    const auto scheme = url.find("://");
    if (scheme == std::string::npos)
        return false;
    const std::string name = url.substr(0, scheme);
    if (name != "http" && name != "https")
        return false;
    // The search starts past the slashes of the scheme. A tail such as /a?b=1 becomes the path;
    // with no slash after the host, the whole URL is the origin and the path is "/".
    const auto pathStart = url.find('/', scheme + 3);
    out.origin = url.substr(0, pathStart);
    out.path = pathStart == std::string::npos ? "/" : url.substr(pathStart);
    // An origin no longer than the scheme and its separator has no host, so the URL is refused.
    return out.origin.size() > scheme + 3;
}

}  // namespace

HttpResult httpGet(const std::string& url, const HttpLimits& limits) {
    HttpResult result;
    SplitUrl parts;
    if (!splitUrl(url, parts)) {
        result.error = "not an http(s) URL: " + url;
        return result;
    }
    net::HttpSettings settings;
    settings.connectTimeout = settings.readTimeout = settings.writeTimeout =
        std::chrono::seconds(limits.timeoutSeconds);
    settings.followRedirects = true;
    std::unique_ptr<net::HttpClient> client =
        net::openHttpClient(parts.origin, settings, result.error);
    if (!client) {
        result.error += ": " + url;
        return result;
    }
    bool tooLarge = false;
    const net::HttpResponse response =
        client->get(parts.path, [&](const char* data, std::size_t length) {
            // Tested before appending, so the body never grows past the limit. The flag is looked
            // at first below, which makes the size the reported reason whatever status the stopped
            // transfer leaves.
            if (result.body.size() + length > limits.maxBytes) {
                tooLarge = true;
                return false;
            }
            result.body.append(data, length);
            return true;
        });
    if (tooLarge) {
        result.error = "larger than " + std::to_string(limits.maxBytes) + " bytes: " + url;
    } else if (response.status == 0) {
        result.error = response.error + ": " + url;
    } else if (response.status != 200) {
        result.error = "HTTP " + std::to_string(response.status) + ": " + url;
    } else {
        result.ok = true;
    }
    // Callers get no partial data or error page along with a failure.
    if (!result.ok)
        result.body.clear();
    return result;
}

}  // namespace ads
