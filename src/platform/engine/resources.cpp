#include "platform/engine/resources.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <system_error>

namespace engine {

namespace {
std::filesystem::path programFolder() {
    std::error_code error;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path() : exe.parent_path();
}

std::string typeName(const nlohmann::json& value) {
    return value.is_null() ? "nothing" : value.type_name();
}
}  // namespace

ResourceError::ResourceError(const std::string& file, const std::string& field,
                             const std::string& problem)
    : std::runtime_error(file + (field.empty() ? "" : ": field '" + field + "'") + ": " + problem),
      file_(file),
      field_(field) {}

Resources::Resources() {
    if (const char* configured = std::getenv("CORVANE_ASSETS"); configured && configured[0]) {
        root_ = configured;
        return;
    }
    const auto program = programFolder();
    for (const auto& candidate :
         {program / "assets", program / ".." / "share" / "corvane" / "assets"}) {
        std::error_code error;
        if (!program.empty() && std::filesystem::is_directory(candidate, error)) {
            root_ = candidate;
            return;
        }
    }
    root_ = CORVANE_ASSET_DIR;
}

std::filesystem::path Resources::fileFor(const std::string& resourcePath) const {
    return root_ / (resourcePath + ".json");
}

nlohmann::json Resources::loadJson(const std::string& resourcePath) const {
    const auto file = fileFor(resourcePath);
    std::ifstream in(file);
    if (!in)
        throw ResourceError(file.string(), "", "the file is missing or unreadable");
    try {
        return nlohmann::json::parse(in);
    } catch (const nlohmann::json::parse_error& error) {
        throw ResourceError(file.string(), "", std::string("not valid JSON: ") + error.what());
    }
}

void RecordReader::fail(const std::string& field, const std::string& expected) const {
    const nlohmann::json* value = record_.contains(field) ? &record_.at(field) : nullptr;
    throw ResourceError(
        file_, field, "expected " + expected + ", found " + (value ? typeName(*value) : "nothing"));
}

const nlohmann::json* RecordReader::get(const std::string& field, bool required) const {
    if (!record_.is_object())
        throw ResourceError(file_, "", "expected an object of fields");
    auto it = record_.find(field);
    if (it == record_.end() || it->is_null()) {
        if (required)
            throw ResourceError(file_, field, "the field is missing");
        return nullptr;
    }
    return &*it;
}

float RecordReader::number(const std::string& field) const {
    const auto* value = get(field, true);
    if (!value->is_number())
        fail(field, "a number");
    return value->get<float>();
}

int RecordReader::integer(const std::string& field) const {
    const auto* value = get(field, true);
    if (!value->is_number_integer())
        fail(field, "a whole number");
    return value->get<int>();
}

bool RecordReader::flag(const std::string& field) const {
    const auto* value = get(field, true);
    if (!value->is_boolean())
        fail(field, "true or false");
    return value->get<bool>();
}

std::string RecordReader::text(const std::string& field) const {
    const auto* value = get(field, true);
    if (!value->is_string())
        fail(field, "a text");
    return value->get<std::string>();
}

float RecordReader::number(const std::string& field, float fallback) const {
    return get(field, false) ? number(field) : fallback;
}

int RecordReader::integer(const std::string& field, int fallback) const {
    return get(field, false) ? integer(field) : fallback;
}

bool RecordReader::flag(const std::string& field, bool fallback) const {
    return get(field, false) ? flag(field) : fallback;
}

std::string RecordReader::text(const std::string& field, const std::string& fallback) const {
    return get(field, false) ? text(field) : fallback;
}

}  // namespace engine
