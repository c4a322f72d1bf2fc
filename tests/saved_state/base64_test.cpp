/*
 * Checks the Base64 encoder and decoder against fixed pairs in both directions, then feeds the
 * decoder malformed text. Rejection shows as an empty optional, which keeps it apart from a
 * successful decode to no bytes.
 */
#include "saved_state/base64.h"

#include <gtest/gtest.h>

namespace saved_state {
namespace {

// Converting each char to an unsigned byte maps "\xff" to 255 whether or not char is signed.
std::vector<std::uint8_t> bytesOf(std::string_view text) {
    return {text.begin(), text.end()};
}

TEST(Base64, EncodesAndDecodesTheStandardVectors) {
    const std::pair<std::string_view, std::string_view> vectors[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
        {"\xff\xfe\xfd", "//79"},
        {"\xfb\xef", "++8="},
    };
    for (const auto& [plain, encoded] : vectors) {
        SCOPED_TRACE(std::string(encoded));
        EXPECT_EQ(base64Encode(bytesOf(plain)), encoded);
        const auto decoded = base64Decode(encoded);
        ASSERT_TRUE(decoded.has_value());
        EXPECT_EQ(*decoded, bytesOf(plain));
    }
}

TEST(Base64, RejectsTextThatIsNotPaddedBase64) {
    // Covers missing padding, foreign characters, inner and trailing white space, and "=" anywhere
    // but at the end.
    for (std::string_view bad : {"Zg", "Zg=", "Zm9vY", "Zm9v!A==", "Zm 9v", "=Zm9", "Zm=v",
                                 "Z===", "====", "Zm9v\n", "AA=A"}) {
        SCOPED_TRACE(std::string(bad));
        EXPECT_FALSE(base64Decode(bad).has_value());
    }
}

}  // namespace
}  // namespace saved_state
