/*
 * Converts between numbers and label text. Formatting works on decimal digits as characters, so
 * rounding and carries are done by hand; parsing strips blanks and separators first and leaves the
 * conversion to strtof.
 */
#include "gameplay/common/number_format.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace gameplay {

// `decimals` must lie in 0..119: the digit after the last kept one is read from 120 printed
// places. The sign is left off until the end. For 5.557f with two decimals, "5" and "55" are kept,
// the next digit is 6, and "556" becomes "5.56".
std::string formatFixed(double value, int decimals) {
    if (std::isnan(value))
        return "NaN";
    if (std::isinf(value))
        return value < 0 ? "-Infinity" : "Infinity";
    // Print the exact binary value with more digits than any float needs,
    // then round the decimal text by hand: printf would round halves to even.
    char exact[400];
    std::snprintf(exact, sizeof exact, "%.120f", std::fabs(value));
    std::string digits(exact);
    const std::size_t point = digits.find('.');
    std::string whole = digits.substr(0, point);
    std::string fraction = digits.substr(point + 1, static_cast<std::size_t>(decimals));
    const bool roundUp = digits[point + 1 + static_cast<std::size_t>(decimals)] >= '5';

    std::string kept = whole + fraction;
    if (roundUp) {
        int i = static_cast<int>(kept.size()) - 1;
        while (i >= 0 && kept[static_cast<std::size_t>(i)] == '9')
            kept[static_cast<std::size_t>(i--)] = '0';
        // All nines carried over: 9.96 with one decimal goes from "99" to "00" to "100", which
        // splits into "10.0".
        if (i < 0) {
            kept.insert(kept.begin(), '1');
        } else {
            ++kept[static_cast<std::size_t>(i)];
        }
    }
    std::string result = kept.substr(0, kept.size() - static_cast<std::size_t>(decimals));
    if (decimals > 0)
        result += "." + kept.substr(kept.size() - static_cast<std::size_t>(decimals));
    // A negative that rounds to zero loses its sign: -0.04 with one decimal gives "0.0".
    const bool allZero = result.find_first_not_of("0.") == std::string::npos;
    if (value < 0 && !allZero)
        result.insert(result.begin(), '-');
    return result;
}

std::optional<float> parseNumber(std::string_view text) {
    std::string cleaned;
    std::size_t i = 0;
    auto isBlank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (i < text.size() && isBlank(text[i]))
        ++i;
    std::size_t end = text.size();
    while (end > i && isBlank(text[end - 1]))
        --end;
    if (i < end && (text[i] == '+' || text[i] == '-'))
        cleaned += text[i++];
    bool digits = false;
    bool point = false;
    // A comma is dropped only after a digit and before the point, whatever the group size:
    // "1,250.5" reads as 1250.5.
    for (; i < end; ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9') {
            cleaned += c;
            digits = true;
        } else if (c == ',' && digits && !point) {
            continue;  // a thousands separator
        } else if (c == '.' && !point) {
            cleaned += c;
            point = true;
        } else {
            return std::nullopt;
        }
    }
    // Rejects blank text, a lone sign and a lone point.
    if (!digits)
        return std::nullopt;
    return std::strtof(cleaned.c_str(), nullptr);
}

}  // namespace gameplay
