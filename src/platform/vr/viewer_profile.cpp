/*
 * Turns JSON records into range-checked viewer profiles and holds the one in use. Text and the
 * built-in file both end in read, so the same limits apply to each.
 */
#include "platform/vr/viewer_profile.h"

#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>

#include "platform/engine/resources.h"

namespace vr {
namespace {

constexpr const char* kRecord = "VR/ViewerProfile";

ViewerProfile read(const engine::RecordReader& record) {
    ViewerProfile p;
    // The struct's defaults serve as fallbacks and pass the same check; the bounds themselves are
    // accepted.
    const auto within = [&](const char* field, float fallback, float low, float high) {
        const float value = record.number(field, fallback);
        if (value < low || value > high) {
            record.fail(field,
                        "a number from " + std::to_string(low) + " to " + std::to_string(high));
        }
        return value;
    };
    p.ipd = within("ipd", p.ipd, 0.04f, 0.09f);
    p.fieldOfView = within("fieldOfView", p.fieldOfView, 30.0f, 120.0f);
    p.lensCentreShift = within("lensCentreShift", p.lensCentreShift, -0.5f, 0.5f);
    p.k1 = within("k1", p.k1, -1.0f, 2.0f);
    p.k2 = within("k2", p.k2, -1.0f, 2.0f);
    p.fitRadius = within("fitRadius", p.fitRadius, 0.2f, 2.0f);
    p.chromaticAberration = within("chromaticAberration", p.chromaticAberration, 0.0f, 0.1f);
    p.reticleRadius = within("reticleRadius", p.reticleRadius, 0.005f, 0.1f);
    return p;
}

// An empty optional means nothing has been loaded yet, which differs from a loaded profile that
// holds only defaults.
std::optional<ViewerProfile>& running() {
    static std::optional<ViewerProfile> profile;
    return profile;
}

}  // namespace

ViewerProfile ViewerProfile::fromRecord(const std::string& file, const std::string& jsonText) {
    nlohmann::json json;
    try {
        json = nlohmann::json::parse(jsonText);
    } catch (const nlohmann::json::parse_error& e) {
        throw engine::ResourceError(file, "", std::string("not valid JSON: ") + e.what());
    }
    // Text such as [1] is valid JSON but has no named fields to read.
    if (!json.is_object())
        throw engine::ResourceError(file, "", "the record is not a JSON object");
    return read(engine::RecordReader(file, json));
}

ViewerProfile ViewerProfile::builtIn() {
    const engine::Resources resources;
    const std::filesystem::path file = resources.fileFor(kRecord);
    // A missing file is normal and gives the defaults; an existing one must pass the checks.
    if (!std::filesystem::exists(file))
        return {};
    const nlohmann::json json = resources.loadJson(kRecord);
    return read(engine::RecordReader(file.string(), json));
}

// The reference stays bound to the stored profile, so a later setCurrent shows through it. If
// loading throws, nothing is stored and the next call tries again.
const ViewerProfile& ViewerProfile::current() {
    if (!running())
        running() = builtIn();
    return *running();
}

void ViewerProfile::setCurrent(const ViewerProfile& profile) {
    running() = profile;
}

}  // namespace vr
