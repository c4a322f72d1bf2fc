#pragma once
// The fixed-point number formats of the game's labels: "F0", "F1", "F2".
// Rounding is to nearest with halves away from zero, on the exact value of
// the float (5.557f is 5.5569996..., so it shows as "5.56"); the decimal
// separator is always ".".

#include <optional>
#include <string>
#include <string_view>

namespace gameplay {

std::string formatFixed(double value, int decimals);
inline std::string formatF0(double value) {
    return formatFixed(value, 0);
}
inline std::string formatF1(double value) {
    return formatFixed(value, 1);
}
inline std::string formatF2(double value) {
    return formatFixed(value, 2);
}

// Reads a label's number: optional blanks and sign, digits with optional
// thousands separators (","), an optional decimal part. Empty on anything else.
std::optional<float> parseNumber(std::string_view text);

}  // namespace gameplay
