#pragma once
// Every key the game keeps in the preference store. Game code names keys only
// through these constants and builders (or, better, the typed accessors of
// saved_game.h), never as string literals of its own.

#include <string>
#include <string_view>

namespace saved_state::keys {

// Global keys.
inline constexpr std::string_view kCurrency = "Currency";
inline constexpr std::string_view kBestScore = "bestScoreOneWay";
inline constexpr std::string_view kSelectedPlayerCarIndex = "SelectedPlayerCarIndex";
inline constexpr std::string_view kSelectedModeIndex = "SelectedModeIndex";
inline constexpr std::string_view kTotalPlayedCount = "TotalPlayedCount";
inline constexpr std::string_view kSound = "sound";
inline constexpr std::string_view kVr = "VR";
inline constexpr std::string_view kVrLocation = "VRLocation";
inline constexpr std::string_view kControllerType = "ControllerType";
inline constexpr std::string_view kBloom = "Bloom";
inline constexpr std::string_view kLensFlare = "LensFlare";
inline constexpr std::string_view kHqLights = "HQLights";
// Tilt steering: the sideways angle the player set as straight (degrees) and
// the steering input per g of sideways tilt.
inline constexpr std::string_view kTiltNeutral = "TiltNeutral";
inline constexpr std::string_view kTiltSensitivity = "TiltSensitivity";

// Per-car suffixes: a per-car key is the car object's name followed directly
// by one of these, with no separator.
inline constexpr std::string_view kOwned = "Owned";
inline constexpr std::string_view kSelectedWheel = "SelectedWheel";
inline constexpr std::string_view kSpeedLevel = "SpeedLevel";
inline constexpr std::string_view kHandlingLevel = "HandlingLevel";
inline constexpr std::string_view kBrakeLevel = "BrakeLevel";
inline constexpr std::string_view kBodyColor = "BodyColor";
inline constexpr std::string_view kSiren = "Siren";
inline constexpr std::string_view kSirenAttached = "SirenAttached";
inline constexpr std::string_view kOwnedColor = "OwnedColor";
inline constexpr std::string_view kOwnedWheel = "OwnedWheel";

std::string perCar(std::string_view carName, std::string_view suffix);
// carName + "OwnedColor" + the colour's name as the garage spells it ("Red").
std::string ownedColour(std::string_view carName, std::string_view colourName);
// carName + "OwnedWheel" + the wheel's catalog index in plain decimal ("3").
std::string ownedWheel(std::string_view carName, int wheelIndex);

}  // namespace saved_state::keys
