/*
 * Overwrites the car's inputs every frame until the run starts, then disables itself.
 */
#include "content/rolling_start.h"

#include <algorithm>

#include "gameplay/run/vx_gameplay_handler.h"
#include "platform/vehicle.h"

namespace content {

void RollingStart::update() {
    auto* run = gameplay::VX_GamePlayHandler::Instance();
    auto* car = getComponent<vehicle::VehicleController>();
    if (!car || !run || run->gameStarted) {
        setEnabled(false);
        return;
    }
    // At the target speed the gas is 0.4; 3 km/h too slow gives full gas, 2 too fast none.
    car->gasInput = std::clamp(0.4f + 0.2f * (rollingSpeed - car->speed), 0.0f, 1.0f);
    car->brakeInput = 0.0f;
    car->handbrakeInput = 0.0f;
    car->steerInput = 0.0f;
    car->boostInput = 1.0f;
}

}  // namespace content
