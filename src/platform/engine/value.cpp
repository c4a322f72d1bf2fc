/*
 * Reads the variant by the type it holds, converting only between int and float; a bool does not
 * count as a number, and text is returned only if text is stored.
 */
#include "platform/engine/value.h"

namespace engine {

float Value::asFloat(float fallback) const {
    if (auto f = std::get_if<float>(&data_))
        return *f;
    if (auto i = std::get_if<int>(&data_))
        return static_cast<float>(*i);
    return fallback;
}

int Value::asInt(int fallback) const {
    if (auto i = std::get_if<int>(&data_))
        return *i;
    // The cast cuts towards zero: 2.9 gives 2 and -2.9 gives -2.
    if (auto f = std::get_if<float>(&data_))
        return static_cast<int>(*f);
    return fallback;
}

bool Value::asBool(bool fallback) const {
    if (auto b = std::get_if<bool>(&data_))
        return *b;
    return fallback;
}

std::string Value::asString() const {
    if (auto s = std::get_if<std::string>(&data_))
        return *s;
    return {};
}

}  // namespace engine
