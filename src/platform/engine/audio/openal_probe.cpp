#include "platform/engine/audio/detail/openal_probe.h"

#include <AL/alc.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace engine {

bool defaultDeviceOpensInChildProcess() {
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child < 0)
        return true;  // cannot ask: try the device directly
    if (child == 0) {
        // Drivers complain on the console when no card exists; keep it quiet.
        const int quiet = open("/dev/null", O_WRONLY);
        if (quiet >= 0) {
            dup2(quiet, STDOUT_FILENO);
            dup2(quiet, STDERR_FILENO);
        }
        ALCdevice* device = alcOpenDevice(nullptr);
        _exit(device ? 0 : 1);
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0) {
        if (errno != EINTR)
            return true;
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace engine
