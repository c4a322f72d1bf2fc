// Keeps Mesa's GL driver mapped for the life of the test process. EGL unloads
// it when the last display closes; allocations it never freed would then be
// reported from an unnamed module, and tests/lsan.supp could not tell them
// from ours. Pinned, they carry the driver's name and are suppressed by it.

#include <dlfcn.h>

#include <initializer_list>

namespace {

struct PinnedDriver {
    PinnedDriver() {
        for (const char* library :
             {"libEGL_mesa.so.0", "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"}) {
            // A missing library is fine: then it is not the driver in use.
            dlopen(library, RTLD_NOW | RTLD_NODELETE);
        }
    }
};

const PinnedDriver pinned;

}  // namespace
