/*
 * Chooses the platform at compile time from predefined macros, testing Android ahead of Linux
 * because Android compilers define __linux__ too.
 */
#include "platform/engine/platform_info.h"

namespace engine {

RuntimePlatform runningPlatform() {
#if defined(__ANDROID__)
    return RuntimePlatform::Android;
#elif defined(__APPLE__) && defined(__IPHONE_OS_VERSION_MIN_REQUIRED)
    return RuntimePlatform::IPhonePlayer;
#elif defined(__linux__)
    return RuntimePlatform::LinuxPlayer;
#else
    return RuntimePlatform::OtherPlayer;
#endif
}

}  // namespace engine
