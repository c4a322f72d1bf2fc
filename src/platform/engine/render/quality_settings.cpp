/*
 * Holds the current quality level with the light count and render scale that go with it, in one
 * State fetched through service(). setLevel() overwrites all three from the table, while the two
 * single setters change their own value and leave the level number as it was. Input out of range
 * throws before anything is changed.
 */
#include "platform/engine/render/quality_settings.h"

#include <stdexcept>

#include "platform/engine/engine.h"

namespace engine {
namespace {

struct Level {
    const char* name;
    int pixelLights;
    float renderScale;
};

// Indexed by level number, so the order of the rows matters. A row too few would still compile, as
// zeros with a null name.
constexpr Level kLevels[QualitySettings::kLevelCount] = {
    {"Fastest", 0, 0.5f}, {"Fast", 0, 0.75f},     {"Simple", 1, 1.0f},
    {"Good", 2, 1.0f},    {"Beautiful", 3, 1.0f}, {"Fantastic", 4, 1.0f},
};

struct State {
    int level = QualitySettings::kDefaultLevel;
    int pixelLights = kLevels[QualitySettings::kDefaultLevel].pixelLights;
    float renderScale = kLevels[QualitySettings::kDefaultLevel].renderScale;
};

State& state() {
    return service<State>();
}

void checkLevel(int level) {
    if (level < 0 || level >= QualitySettings::kLevelCount) {
        // The upper bound in this text is written out and has to follow kLevelCount.
        throw std::invalid_argument("quality level " + std::to_string(level) + " outside 0..5");
    }
}

}  // namespace

int QualitySettings::level() {
    return state().level;
}

void QualitySettings::setLevel(int level) {
    checkLevel(level);
    // Choosing level 1 after setting 5 lights by hand gives 0 lights and a scale of 0.75.
    state() = {level, kLevels[level].pixelLights, kLevels[level].renderScale};
}

std::string QualitySettings::levelName(int level) {
    checkLevel(level);
    return kLevels[level].name;
}

int QualitySettings::pixelLightCount() {
    return state().pixelLights;
}

void QualitySettings::setPixelLightCount(int count) {
    if (count < 0 || count > kMaxPixelLights) {
        throw std::invalid_argument("pixel light count " + std::to_string(count) + " outside 0.." +
                                    std::to_string(kMaxPixelLights));
    }
    state().pixelLights = count;
}

float QualitySettings::renderScale() {
    return state().renderScale;
}

void QualitySettings::setRenderScale(float scale) {
    // Negated so that NaN is refused too.
    if (!(scale >= 0.25f && scale <= 1.0f)) {
        throw std::invalid_argument("render scale " + std::to_string(scale) + " outside 0.25..1");
    }
    state().renderScale = scale;
}

}  // namespace engine
