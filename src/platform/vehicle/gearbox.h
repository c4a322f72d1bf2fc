#pragma once
// The automatic gearbox: forward gears counted from 0 (the first gear),
// shifting up and down by engine revolutions, and reverse engaged by braking
// at a standstill (left again by pressing the throttle at a standstill).
// While a gear changes the engine drives nothing.

#include <vector>

namespace vehicle {

struct GearboxSettings {
    std::vector<float> ratios{3.3f, 2.2f, 1.62f, 1.27f, 1.03f, 0.85f};
    float reverseRatio = 3.2f;
    float finalDrive = 3.5f;
    float upshiftRpm = 6500.0f;
    float downshiftRpm = 3200.0f;
    float shiftSeconds = 0.15f;
    // Below this speed (km/h, either way) the car counts as standing.
    float standstillSpeed = 3.0f;
};

// What the gearbox decides from, each update.
struct GearboxInputs {
    float speed = 0.0f;     // km/h along the car's forward axis (negative backwards)
    float wheelRpm = 0.0f;  // driven wheels, positive rolling forwards
    float gas = 0.0f;       // 0..1
    float brake = 0.0f;     // 0..1
};

class Gearbox {
  public:
    // Throws std::invalid_argument for no forward gear, a ratio that is not
    // positive, or a downshift point that an upshift would land below.
    explicit Gearbox(GearboxSettings settings = {});

    void update(const GearboxInputs& in, float seconds);

    const GearboxSettings& settings() const { return settings_; }
    int gear() const { return gear_; }
    int gearCount() const { return static_cast<int>(settings_.ratios.size()); }
    bool reversing() const { return reversing_; }
    bool shifting() const { return shiftLeft_ > 0.0f; }
    // Engine revolutions per wheel revolution in the engaged gear; negative in
    // reverse.
    float totalRatio() const;
    // Engine rpm the wheels would turn the engine at in a gear.
    float engineRpmInGear(float wheelRpm, int gear) const;

  private:
    void shiftTo(int gear);

    GearboxSettings settings_;
    int gear_ = 0;
    bool reversing_ = false;
    float shiftLeft_ = 0.0f;
};

}  // namespace vehicle
