/*
 * Opens clients through the HTTP module's entry point, which is looked up on the first call and
 * kept.
 */
#include "platform/net/http_client.h"

#include "platform/engine/module_loader.h"

namespace net {

std::unique_ptr<HttpClient> openHttpClient(const std::string& origin, const HttpSettings& settings,
                                           std::string& error) {
    // Both statics are set once, so a failed load is not tried again and later calls repeat its
    // reason.
    static std::string problem;
    static const auto open = reinterpret_cast<OpenHttpClientEntry>(engine::loadModuleEntry(
        CORVANE_HTTP_MODULE_INSTALLED, CORVANE_HTTP_MODULE_BUILT, kOpenHttpClientEntry, problem));
    if (!open) {
        error = "no HTTP client: " + problem;
        return nullptr;
    }
    error.clear();
    return std::unique_ptr<HttpClient>(open(&origin, &settings));
}

}  // namespace net
