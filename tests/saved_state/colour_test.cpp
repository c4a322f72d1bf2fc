/*
 * Checks the text form of a colour, first through the codec alone and then through a preference
 * store. A shared table of ordinary and extreme colours goes through the codec and through a
 * separate Python encoder, and the results are compared bit for bit. The stored tests use a
 * temporary store and its captured log to tell an absent key, which silently gives the default,
 * from a damaged value, which gives transparent black and one log line.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "saved_state/colour_codec.h"
#include "saved_state/encodings.h"
#include "temp_store.h"

namespace saved_state {
namespace {

// Compared bit for bit, so that -0 and 0 differ.
void expectSameBits(const Colour& actual, const Colour& expected) {
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(std::bit_cast<std::uint32_t>(actual[i]),
                  std::bit_cast<std::uint32_t>(expected[i]))
            << "component " << i << ": " << actual[i] << " vs " << expected[i];
    }
}

// Includes negative zero, the smallest denormal, the largest float and both infinities, which a
// codec that went through decimal text or clamped to 0..1 would damage. NaN is left out.
const std::vector<Colour>& colourTable() {
    static const std::vector<Colour> table = {
        {1.0f, 0.0f, 0.0f, 1.0f},
        {1.0f, 1.0f, 1.0f, 1.0f},
        {0.0f, 0.0f, 0.0f, 0.0f},
        {1.0f, 0.5f, 0.0f, 1.5f},  // the garage's orange
        {-1.0f, -0.25f, -0.0f, -3.75f},
        {0.1f, 0.2f, 0.3f, 0.4f},
        {std::numeric_limits<float>::max(), std::numeric_limits<float>::denorm_min(),
         -std::numeric_limits<float>::min(), 1e-7f},
        {std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(), 255.0f,
         65535.5f},
    };
    return table;
}

TEST(ColourCodec, OpaqueRedAndWhiteHaveTheirExactTexts) {
    EXPECT_EQ(encodeColour({1.0f, 0.0f, 0.0f, 1.0f}), "AAAAgD8AAAAAAAAAAAAAgD8=");
    EXPECT_EQ(encodeColour({1.0f, 1.0f, 1.0f, 1.0f}), "AAAAgD8AAIA/AACAPwAAgD8=");
}

TEST(ColourCodec, EveryColourRoundTripsExactlyIn24Characters) {
    for (const Colour& colour : colourTable()) {
        const std::string text = encodeColour(colour);
        SCOPED_TRACE(text);
        // 24 characters follow from 17 bytes, a tag and four 4-byte floats: Base64 turns each
        // started group of 3 bytes into 4 characters, and 17 bytes make 6 groups.
        EXPECT_EQ(text.size(), 24u);
        const DecodedColour decoded = decodeColour(text);
        ASSERT_TRUE(decoded.colour.has_value()) << decoded.problem;
        expectSameBits(*decoded.colour, colour);
    }
}

// Hexadecimal notation writes the float exactly, so the script starts from the same value; decimal
// text with too few digits could round it. Widening to double loses nothing.
std::string hexFloat(float value) {
    char text[64];
    std::snprintf(text, sizeof text, "%a", static_cast<double>(value));
    return text;
}

// Runs the independent encoder over the table; one text per colour.
std::vector<std::string> encodeWithPython(const std::vector<Colour>& colours) {
    // The quotes keep a script path with spaces in one piece. Each colour becomes one argument of
    // four numbers joined by commas.
    std::string command = std::string("python3 '") + COLOUR_ENCODER_SCRIPT + "'";
    for (const Colour& c : colours) {
        command +=
            " " + hexFloat(c.r) + "," + hexFloat(c.g) + "," + hexFloat(c.b) + "," + hexFloat(c.a);
    }
    std::vector<std::string> texts;
    // If the pipe cannot be opened the list stays empty, which the caller notices by its size.
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return texts;
    char line[128];
    while (std::fgets(line, sizeof line, pipe)) {
        std::string text(line);
        // fgets keeps the line ending, which would make the comparison with encodeColour() fail.
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
            text.pop_back();
        texts.push_back(text);
    }
    // pclose() also waits for the script. A non-zero exit status fails the test, though the lines
    // read so far are still returned.
    EXPECT_EQ(pclose(pipe), 0) << command;
    return texts;
}

TEST(ColourCodec, AgreesWithAnIndependentEncoder) {
    // Without Python there is nothing to compare with, so the test is skipped instead of failing.
    if (std::system("python3 -c pass >/dev/null 2>&1") != 0) {
        GTEST_SKIP() << "python3 is not installed";
    }
    const auto& colours = colourTable();
    const auto texts = encodeWithPython(colours);
    // The loop indexes both lists with the same i, so a short list has to stop the test here.
    ASSERT_EQ(texts.size(), colours.size());
    for (std::size_t i = 0; i < colours.size(); ++i) {
        SCOPED_TRACE(texts[i]);
        EXPECT_EQ(encodeColour(colours[i]), texts[i]);
        const DecodedColour decoded = decodeColour(texts[i]);
        ASSERT_TRUE(decoded.colour.has_value()) << decoded.problem;
        expectSameBits(*decoded.colour, colours[i]);
    }
}

using StoredColour = testing::TempStoreTest;

TEST_F(StoredColour, WhiteIsStoredAsItsTextAndReadsBackExactly) {
    writeColour(store(), "CarBodyColor", {1.0f, 1.0f, 1.0f, 1.0f});
    EXPECT_EQ(store().getString("CarBodyColor"), "AAAAgD8AAIA/AACAPwAAgD8=");
    // Reopening the store makes the value come from the file.
    restart();
    // The grey default differs from the stored white, so falling back to it would show.
    expectSameBits(readColour(store(), "CarBodyColor", {0.5f, 0.5f, 0.5f, 0.5f}),
                   {1.0f, 1.0f, 1.0f, 1.0f});
    EXPECT_TRUE(log_.lines().empty());
}

TEST_F(StoredColour, AbsentKeyGivesTheDefaultSilently) {
    expectSameBits(readColour(store(), "CarBodyColor", {0.2f, 0.4f, 0.6f, 0.8f}),
                   {0.2f, 0.4f, 0.6f, 0.8f});
    EXPECT_TRUE(log_.lines().empty());
}

TEST_F(StoredColour, TextThatIsNotAColourBlockReadsTransparentBlackWithOneErrorLine) {
    // The 16-byte text is also 24 characters long, so text length alone cannot tell it from a
    // valid colour. The 21 bytes are the valid 17 plus one more float, and the single float is 5
    // bytes with its tag.
    const std::pair<const char*, const char*> cases[] = {
        {"not Base64 at all", "%%%%not base64%%%%"},
        {"unpadded Base64", "AAAAgD8AAIA/AACAPwAAgD8"},
        {"16 bytes", "AACAPwAAgD8AAIA/AACAPw=="},
        {"21 bytes", "AAAAgD8AAIA/AACAPwAAgD8AAIA/"},
        {"a single float", "AAAAgD8="},
        {"empty text", ""},
        {"tag 1 instead of 0", "AQAAgD8AAIA/AACAPwAAgD8="},
    };
    for (const auto& [what, text] : cases) {
        SCOPED_TRACE(what);
        // The lines are counted per case, so those of the previous case have to go first.
        log_.clear();
        store().setString("CarBodyColor", text);
        // White is passed as the default, so the expected transparent black proves that a damaged
        // value is not treated like an absent one.
        expectSameBits(readColour(store(), "CarBodyColor", {1.0f, 1.0f, 1.0f, 1.0f}),
                       {0.0f, 0.0f, 0.0f, 0.0f});
        ASSERT_EQ(log_.lines().size(), 1u);
        // The log line has to name the key, in quotes, so that the damaged entry can be found.
        EXPECT_NE(log_.lines()[0].find("\"CarBodyColor\""), std::string::npos) << log_.lines()[0];
    }
}

}  // namespace
}  // namespace saved_state
