/*
 * Writes small JSON files into a temporary directory, loads them through Resources by a path
 * without the extension, and reads fields through a RecordReader. Failures arrive as
 * ResourceError, whose text is searched for the file, the field and the reason.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "support/engine_fixture.h"

using engine::RecordReader;
using engine::ResourceError;
using engine::Resources;
using testing_support::TempDir;

namespace {

// Turns a thrown ResourceError into its text. "no error" contains none of the fragments searched
// for below, so an action that fails to throw fails its check.
std::string failureOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const ResourceError& error) {
        return error.what();
    }
    return "no error";
}

TEST(ResourcesTest, RecordsLoadByResourcePathAndErrorsNameFileFieldAndExpectation) {
    TempDir dir;
    std::filesystem::create_directories(dir / "VX_Assets");
    // The temporary stream closes at the end of the statement, so the file is complete before it
    // is loaded.
    std::ofstream(dir / "VX_Assets" / "Good.json")
        << R"({"price": 25000, "ratio": 0.5, "name": "x"})";
    std::ofstream(dir / "VX_Assets" / "Broken.json") << R"({"price": )";
    Resources resources(dir.path());

    const auto json = resources.loadJson("VX_Assets/Good");
    RecordReader record((dir / "VX_Assets" / "Good.json").string(), json);
    EXPECT_EQ(record.integer("price"), 25000);
    EXPECT_FLOAT_EQ(record.number("ratio"), 0.5f);
    // A whole number may be read as a float, but the reverse is refused: 0.5 read as an integer is
    // an error further down, not a 0.
    EXPECT_FLOAT_EQ(record.number("price"), 25000.0f);
    EXPECT_EQ(record.text("missing", "fallback"), "fallback");

    const std::string wrongType = failureOf([&] { record.integer("name"); });
    EXPECT_NE(wrongType.find("Good.json"), std::string::npos);
    EXPECT_NE(wrongType.find("'name'"), std::string::npos);
    EXPECT_NE(wrongType.find("expected a whole number, found string"), std::string::npos);
    EXPECT_NE(failureOf([&] { record.flag("absent"); }).find("'absent': the field is missing"),
              std::string::npos);
    EXPECT_NE(failureOf([&] { record.integer("ratio"); }).find("found number"), std::string::npos);
    EXPECT_NE(failureOf([&] { resources.loadJson("VX_Assets/Broken"); }).find("not valid JSON"),
              std::string::npos);
    EXPECT_NE(failureOf([&] {
                  resources.loadJson("VX_Assets/None");
              }).find("None.json: the file is missing"),
              std::string::npos);
}

}  // namespace
