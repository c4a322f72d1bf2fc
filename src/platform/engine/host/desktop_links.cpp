/*
 * Installs a link opener that turns SDL_OpenURL's 0 for success into true.
 */
#include "platform/engine/host/detail/desktop_links.h"

#include <SDL.h>

#include "platform/engine/links.h"

namespace engine {

void openLinksInTheDesktopBrowser() {
    setLinkOpener([](const std::string& url) { return SDL_OpenURL(url.c_str()) == 0; });
}

}  // namespace engine
