/*
 * Works on the accelerometer's sideways angle, measured in the x-z plane. The neutral angle and
 * the sensitivity are kept in the saved game, while the sensitivity in use sits in the shared
 * vehicle settings.
 */
#include "gameplay/controls/tilt.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "platform/engine/input/input.h"
#include "platform/vehicle/vehicle_settings.h"
#include "saved_state/saved_game.h"

namespace gameplay::tilt {

// Flat is (0, 0, -1) and gives 0; (0.5, 0, -0.866) gives 30 degrees.
float sidewaysAngle(const glm::vec3& a) {
    return glm::degrees(std::atan2(a.x, -a.z));
}

glm::vec3 recentred(const glm::vec3& a, float neutralDegrees) {
    if (neutralDegrees == 0.0f)
        return a;
    // Keeping this length makes it a pure turn: with 30 degrees as neutral, (0.5, 0, -0.866)
    // becomes (0, 0, -1).
    const float across = std::sqrt(a.x * a.x + a.z * a.z);
    const float angle = std::atan2(a.x, -a.z) - glm::radians(neutralDegrees);
    return {across * std::sin(angle), a.y, -across * std::cos(angle)};
}

glm::vec3 reading() {
    return recentred(engine::input().acceleration(),
                     saved_state::SavedGame::current().tiltNeutral());
}

void recentre() {
    // Measures the raw acceleration; reading() already has the old neutral angle taken out.
    saved_state::SavedGame::current().setTiltNeutral(sidewaysAngle(engine::input().acceleration()));
}

void applyStoredSensitivity() {
    auto& settings = vehicle::VehicleSettings::instance();
    settings.gyroSensitivity =
        std::clamp(saved_state::SavedGame::current().tiltSensitivity(settings.gyroSensitivity),
                   kMinSensitivity, kMaxSensitivity);
}

float changeSensitivity(int steps) {
    auto& settings = vehicle::VehicleSettings::instance();
    settings.gyroSensitivity =
        std::clamp(settings.gyroSensitivity + kSensitivityStep * static_cast<float>(steps),
                   kMinSensitivity, kMaxSensitivity);
    saved_state::SavedGame::current().setTiltSensitivity(settings.gyroSensitivity);
    return settings.gyroSensitivity;
}

}  // namespace gameplay::tilt
