#pragma once
// The stored form of a colour: Base64 of a 17-byte block, a tag byte 0 (an
// array of floats) and then red, green, blue and alpha as IEEE-754 singles,
// least significant byte first. Components are stored as they are, outside
// 0..1 too (the garage's orange has alpha 1.5).

#include <glm/vec4.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace saved_state {

// Red, green, blue, alpha.
using Colour = glm::vec4;

inline constexpr std::size_t kColourBlockBytes = 17;

// Always 24 characters.
std::string encodeColour(const Colour& colour);

struct DecodedColour {
    std::optional<Colour> colour;
    // Why the text holds no colour, when it does not.
    std::string problem;
};
DecodedColour decodeColour(std::string_view text);

}  // namespace saved_state
