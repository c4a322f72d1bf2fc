/*
 * Each AssetFolder copies the records in kRecordNames into a new directory under the system's
 * temporary path and removes it on destruction. read, write and writeText go through file(), so
 * edits land in that copy while shipped() still points at the source. A loader sees the edits when
 * its resources root is root().
 */
#pragma once
// A temporary assets folder holding copies of the shipped records, which a
// test may then edit or break.

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

namespace gameplay::testing {

inline const char* const kRecordNames[] = {"VX_CorvaneProperties", "VX_PlayerCars", "VX_Wheels",
                                           "VX_CBProperties"};

class AssetFolder {
  public:
    AssetFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "corvane-assets-XXXXXX").string();
        // mkdtemp fills in the XXXXXX in place, so the pattern has to be a writable string.
        root_ = mkdtemp(pattern.data());
        std::filesystem::create_directories(root_ / "VX_Assets");
        for (const char* name : kRecordNames) {
            std::filesystem::copy_file(shipped(name), file(name));
        }
    }
    ~AssetFolder() { std::filesystem::remove_all(root_); }
    // A copy would share the directory, and whichever object died first would delete it under the
    // other.
    AssetFolder(const AssetFolder&) = delete;

    const std::filesystem::path& root() const { return root_; }
    std::filesystem::path file(const std::string& record) const {
        return root_ / "VX_Assets" / (record + ".json");
    }
    static std::filesystem::path shipped(const std::string& record) {
        return std::filesystem::path(SHIPPED_ASSETS) / "VX_Assets" / (record + ".json");
    }

    nlohmann::json read(const std::string& record) const {
        std::ifstream in(file(record));
        return nlohmann::json::parse(in);
    }
    void write(const std::string& record, const nlohmann::json& json) const {
        writeText(record, json.dump(2));
    }
    void writeText(const std::string& record, const std::string& text) const {
        std::ofstream(file(record)) << text;
    }

  private:
    std::filesystem::path root_;
};

}  // namespace gameplay::testing
