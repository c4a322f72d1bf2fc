/*
 * Converts bytes to Base64 and back by way of 24-bit groups, three bytes to four digits. The
 * decoding table is computed from the encoding alphabet at compile time, so the two directions
 * cannot drift apart.
 */
#include "saved_state/base64.h"

#include <array>

namespace saved_state {

namespace {

constexpr std::string_view kAlphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

constexpr int kInvalidDigit = -1;

// With 256 entries every byte value has a slot; those outside the alphabet, "=" included, stay
// invalid.
constexpr std::array<int, 256> makeDigitTable() {
    std::array<int, 256> table{};
    table.fill(kInvalidDigit);
    for (std::size_t i = 0; i < kAlphabet.size(); ++i) {
        // The cast matters where char is signed: a negative value would index outside the table.
        table[static_cast<unsigned char>(kAlphabet[i])] = static_cast<int>(i);
    }
    return table;
}

constexpr std::array<int, 256> kDigitOf = makeDigitTable();

}  // namespace

std::string base64Encode(const std::vector<std::uint8_t>& bytes) {
    std::string text;
    // Rounds up to whole groups: 17 bytes need 6 groups, 24 characters.
    text.reserve((bytes.size() + 2) / 3 * 4);
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        const std::size_t left = bytes.size() - i;
        // Absent bytes stay zero. A lone 0xFF gives digits 63 and 48, then padding: "/w==".
        std::uint32_t group = std::uint32_t{bytes[i]} << 16;
        if (left > 1)
            group |= std::uint32_t{bytes[i + 1]} << 8;
        if (left > 2)
            group |= bytes[i + 2];
        text += kAlphabet[(group >> 18) & 63];
        text += kAlphabet[(group >> 12) & 63];
        text += left > 1 ? kAlphabet[(group >> 6) & 63] : '=';
        text += left > 2 ? kAlphabet[group & 63] : '=';
    }
    return text;
}

std::optional<std::vector<std::uint8_t>> base64Decode(std::string_view text) {
    if (text.size() % 4 != 0)
        return std::nullopt;
    // Counts two "=" at most; one further forward is looked up as a digit and rejected.
    std::size_t padding = 0;
    if (!text.empty() && text.back() == '=') {
        ++padding;
        if (text.size() > 1 && text[text.size() - 2] == '=')
            ++padding;
    }

    std::vector<std::uint8_t> bytes;
    bytes.reserve(text.size() / 4 * 3);
    const std::size_t digits = text.size() - padding;
    for (std::size_t i = 0; i < text.size(); i += 4) {
        std::uint32_t group = 0;
        for (std::size_t k = 0; k < 4; ++k) {
            const std::size_t at = i + k;
            int digit = 0;
            if (at < digits) {
                digit = kDigitOf[static_cast<unsigned char>(text[at])];
                if (digit == kInvalidDigit)
                    return std::nullopt;
            }
            group = (group << 6) | static_cast<std::uint32_t>(digit);
        }
        bytes.push_back(static_cast<std::uint8_t>(group >> 16));
        bytes.push_back(static_cast<std::uint8_t>(group >> 8));
        bytes.push_back(static_cast<std::uint8_t>(group));
    }
    // Padding was decoded as zero bits, so "/w==" yields three bytes and the last two are dropped
    // here.
    bytes.resize(bytes.size() - padding);
    return bytes;
}

}  // namespace saved_state
