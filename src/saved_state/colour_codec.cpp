/*
 * Packs a colour into its tagged block and unpacks it again. Decoding checks the Base64, then the
 * size, then the tag, and reports the first failure as a phrase meant to follow the key's name.
 */
#include "saved_state/colour_codec.h"

#include <bit>
#include <cstdint>
#include <vector>

#include "saved_state/base64.h"

namespace saved_state {

namespace {

constexpr std::uint8_t kFloatArrayTag = 0;

void appendLittleEndian(std::vector<std::uint8_t>& bytes, float value) {
    // Shifting the bits fixes the byte order whatever the host's own: 1.0f is 0x3F800000, written
    // 00 00 80 3F.
    const auto bits = std::bit_cast<std::uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8) {
        bytes.push_back(static_cast<std::uint8_t>(bits >> shift));
    }
}

float readLittleEndian(const std::vector<std::uint8_t>& bytes, std::size_t at) {
    std::uint32_t bits = 0;
    for (int i = 3; i >= 0; --i)
        bits = (bits << 8) | bytes[at + static_cast<std::size_t>(i)];
    return std::bit_cast<float>(bits);
}

}  // namespace

std::string encodeColour(const Colour& colour) {
    std::vector<std::uint8_t> block;
    block.reserve(kColourBlockBytes);
    block.push_back(kFloatArrayTag);
    for (int i = 0; i < 4; ++i)
        appendLittleEndian(block, colour[i]);
    return base64Encode(block);
}

DecodedColour decodeColour(std::string_view text) {
    const auto block = base64Decode(text);
    if (!block)
        return {std::nullopt, "is not valid Base64"};
    // This must come before the tag is read: a shorter block could have no first byte, and
    // readLittleEndian does no range check.
    if (block->size() != kColourBlockBytes) {
        return {std::nullopt, "holds " + std::to_string(block->size()) + " bytes, not a " +
                                  std::to_string(kColourBlockBytes) + "-byte colour block"};
    }
    if ((*block)[0] != kFloatArrayTag) {
        return {std::nullopt,
                "starts with tag " + std::to_string((*block)[0]) + ", not the float-array tag 0"};
    }
    Colour colour;
    for (std::size_t i = 0; i < 4; ++i) {
        // The floats start at bytes 1, 5, 9 and 13, after the tag.
        colour[static_cast<int>(i)] = readLittleEndian(*block, 1 + 4 * i);
    }
    return {colour, {}};
}

}  // namespace saved_state
