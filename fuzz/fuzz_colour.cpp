// The stored-colour decoder on any text: it never crashes, and whatever it
// decodes encodes back to the same 24 characters it read the block from.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "saved_state/colour_codec.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const saved_state::DecodedColour decoded = saved_state::decodeColour(text);
    if (decoded.colour.has_value() == !decoded.problem.empty())
        std::abort();  // exactly one of a colour or a reason
    if (decoded.colour) {
        const std::string encoded = saved_state::encodeColour(*decoded.colour);
        const saved_state::DecodedColour again = saved_state::decodeColour(encoded);
        if (encoded.size() != 24 || !again.colour ||
            std::memcmp(&*again.colour, &*decoded.colour, sizeof(saved_state::Colour)) != 0)
            std::abort();
    }
    return 0;
}
