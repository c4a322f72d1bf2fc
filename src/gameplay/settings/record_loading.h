#pragma once
// How each settings record is loaded: from its resource path, once, into a
// cache the running engine keeps (a new engine loads it again).

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/engine.h"
#include "platform/engine/resources.h"

namespace gameplay::record {

// Parses the record at `resourcePath` with `parse(const RecordReader&)`.
template <class Parse>
auto load(const engine::Resources& resources, const std::string& resourcePath, Parse parse) {
    const nlohmann::json json = resources.loadJson(resourcePath);
    const std::string file = resources.fileFor(resourcePath).string();
    const engine::RecordReader reader(file, json);
    try {
        return parse(reader);
    } catch (const nlohmann::json::exception& problem) {
        // The readers check types before they convert; this is the net under them.
        throw engine::ResourceError(file, "", problem.what());
    }
}

// The record, loaded through the running engine's resources on first use. A
// load that throws leaves the cache empty, so the next use tries again.
template <class Record>
const Record& loadOnce() {
    auto& instance = engine::service<std::unique_ptr<Record>>();
    if (!instance)
        instance = std::make_unique<Record>(Record::load(engine::resources()));
    return *instance;
}

}  // namespace gameplay::record
