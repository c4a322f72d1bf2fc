/*
 * Gives each test an engine of its own, with preferences in a folder named by process and instance
 * and a fixed random seed.
 */
#include "support/engine_fixture.h"

#include <unistd.h>
#include <atomic>

namespace testing_support {

TempDir::TempDir() {
    static std::atomic<int> counter{0};
    path_ = std::filesystem::temp_directory_path() /
            ("corvane-test-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
    // The error code keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

EngineFixture::EngineFixture() : runner(engine, 1.0f / 60.0f) {
    engine.setPreferencesPath(temp / "prefs.sqlite");
    engine.random().seed(1234);
}

}  // namespace testing_support
