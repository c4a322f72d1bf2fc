/*
 * Loads an optional shared library and looks up one symbol in it, leaving the library open because
 * the returned address points into it.
 */
#include "platform/engine/module_loader.h"

#include <dlfcn.h>

#include "platform/engine/resources.h"

namespace engine {

void* loadModuleEntry(const std::filesystem::path& installed, const std::filesystem::path& built,
                      const char* entry, std::string& problem) {
    void* handle = nullptr;
    // The first candidate that exists decides: if it fails to load, the next one is not tried.
    for (const std::filesystem::path& candidate : {programFolder() / ".." / installed, built}) {
        std::error_code missing;
        if (!std::filesystem::exists(candidate, missing))
            continue;
        // RTLD_NOW makes unresolved functions fail here rather than at a later call.
        handle = dlopen(candidate.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            problem = dlerror();
            return nullptr;
        }
        break;
    }
    if (!handle) {
        problem = "the module " + built.filename().string() + " is not installed";
        return nullptr;
    }
    void* address = dlsym(handle, entry);
    if (!address)
        problem = built.filename().string() + " has no " + entry;
    return address;
}

}  // namespace engine
