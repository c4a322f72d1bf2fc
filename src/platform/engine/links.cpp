/*
 * Passes links to an installed opener function, or logs them and reports success when none is
 * installed.
 */
#include "platform/engine/links.h"

#include "platform/engine/log.h"

namespace engine {

namespace {
LinkOpener& opener() {
    // Built on first use, so an opener can be installed even during static initialization.
    static LinkOpener installed;
    return installed;
}
}  // namespace

bool openLink(const std::string& url) {
    if (!opener()) {
        log("Open link: " + url);
        return true;
    }
    if (opener()(url))
        return true;
    log("The link " + url + " could not be opened");
    return false;
}

void setLinkOpener(LinkOpener opener_) {
    opener() = std::move(opener_);
}

}  // namespace engine
