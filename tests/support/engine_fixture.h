#pragma once
// A headless engine for one test: a fresh engine with a private preference
// store in a temporary folder, a fixed-frame-time runner and a log capture.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/engine.h"

namespace testing_support {

// A folder that is removed with everything in it when the object goes.
class TempDir {
  public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

  private:
    std::filesystem::path path_;
};

class EngineFixture : public ::testing::Test {
  protected:
    EngineFixture();

    // A new active object at the root of the active scene.
    engine::SceneObject& make(const std::string& name) { return engine.createObject(name); }
    void step(int frames = 1) { runner.step(frames); }
    void runFor(float seconds) { runner.run(seconds); }

    TempDir temp;
    engine::LogCapture logs;
    engine::Engine engine;
    engine::HeadlessRunner runner;
};

}  // namespace testing_support
