#pragma once
// One bounded HTTP(S) GET: a size limit, short time-outs, redirects followed.

#include <cstddef>
#include <string>

namespace ads {

struct HttpLimits {
    std::size_t maxBytes = 256 * 1024;
    int timeoutSeconds = 3;
};

struct HttpResult {
    bool ok = false;
    std::string body;
    std::string error;  // set when !ok: what went wrong, for one log line
};

HttpResult httpGet(const std::string& url, const HttpLimits& limits);

}  // namespace ads
