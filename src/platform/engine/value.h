#pragma once
// The one optional argument that named messages and named routines carry.

#include <string>
#include <variant>

namespace engine {

class Value {
  public:
    Value() = default;
    Value(bool v) : data_(v) {}
    Value(int v) : data_(v) {}
    Value(float v) : data_(v) {}
    Value(double v) : data_(static_cast<float>(v)) {}
    Value(std::string v) : data_(std::move(v)) {}
    Value(const char* v) : data_(std::string(v)) {}

    bool empty() const { return std::holds_alternative<std::monostate>(data_); }
    // Numbers convert between int and float; anything else gives the fallback.
    float asFloat(float fallback = 0.0f) const;
    int asInt(int fallback = 0) const;
    bool asBool(bool fallback = false) const;
    std::string asString() const;

  private:
    std::variant<std::monostate, bool, int, float, std::string> data_;
};

}  // namespace engine
