// The settings records' readers on any file content: a record either loads
// or fails with one ResourceError naming its file; nothing else escapes.
// The first byte picks the record.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "gameplay/settings/vx_cb_properties.h"
#include "gameplay/settings/vx_corvane_properties.h"
#include "gameplay/settings/vx_player_cars.h"
#include "gameplay/settings/vx_wheels.h"
#include "platform/engine.h"
#include "platform/engine/resources.h"

namespace {

const std::filesystem::path& assetFolder() {
    static const std::filesystem::path folder = [] {
        const auto root = std::filesystem::path("/dev/shm") /
                          ("corvane-fuzz-records-" + std::to_string(getpid()));
        std::filesystem::create_directories(root / "VX_Assets");
        return root;
    }();
    // Registered once the folder exists, so it runs before the folder's
    // name is destroyed.
    static const bool removedAtExit =
        std::atexit([] { std::filesystem::remove_all(assetFolder()); }) == 0;
    (void)removedAtExit;
    return folder;
}

template <class Record>
void load(const std::string& text) {
    const auto file = assetFolder() / (Record::kResourcePath + std::string(".json"));
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
    try {
        Record::load(engine::Resources(assetFolder()));
    } catch (const engine::ResourceError& error) {
        if (error.file() != file.string())
            __builtin_trap();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The records resolve their named clips through the engine's registries.
    static engine::Engine engine;
    if (size == 0)
        return 0;
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    switch (data[0] % 4) {
        case 0:
            load<gameplay::VX_CorvaneProperties>(text);
            break;
        case 1:
            load<gameplay::VX_PlayerCars>(text);
            break;
        case 2:
            load<gameplay::VX_Wheels>(text);
            break;
        default:
            load<gameplay::VX_CBProperties>(text);
    }
    return 0;
}
