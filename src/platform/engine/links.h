#pragma once
// Opening a link in the system's browser or store app. The windowed runner
// installs the desktop's opener; without one (headless, tests) the link is
// only logged, as "Open link: <url>".

#include <functional>
#include <string>

namespace engine {

using LinkOpener = std::function<bool(const std::string& url)>;

// Returns false when the link could not be handed on (one log line says so).
bool openLink(const std::string& url);
// An empty opener goes back to logging.
void setLinkOpener(LinkOpener opener);

}  // namespace engine
