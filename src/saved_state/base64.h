#pragma once
// Standard Base64 (RFC 4648 alphabet, "=" padding), as the colour keys store it.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace saved_state {

std::string base64Encode(const std::vector<std::uint8_t>& bytes);
// Empty when the text is not padded Base64: a length that is not a multiple
// of 4, a character outside the alphabet, or "=" anywhere but the last two.
std::optional<std::vector<std::uint8_t>> base64Decode(std::string_view text);

}  // namespace saved_state
