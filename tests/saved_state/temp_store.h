#pragma once
// A preference store on a fresh temporary file, removed afterwards.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/engine/log.h"
#include "platform/engine/prefs.h"

namespace saved_state::testing {

class TempStoreTest : public ::testing::Test {
  protected:
    TempStoreTest() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "corvane-saved-XXXXXX").string();
        folder_ = mkdtemp(pattern.data());
        store_ = std::make_unique<engine::PreferenceStore>(path());
    }
    ~TempStoreTest() override {
        store_.reset();
        std::filesystem::remove_all(folder_);
    }

    std::filesystem::path path() const { return folder_ / "prefs.sqlite"; }
    engine::PreferenceStore& store() { return *store_; }
    // Closes and reopens the store, as a restart of the game would.
    void restart() {
        store_.reset();
        store_ = std::make_unique<engine::PreferenceStore>(path());
    }

    engine::LogCapture log_;

  private:
    std::filesystem::path folder_;
    std::unique_ptr<engine::PreferenceStore> store_;
};

}  // namespace saved_state::testing
