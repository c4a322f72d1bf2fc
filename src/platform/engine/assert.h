#pragma once
// CORVANE_ASSERT: a check of a programmer error, active in checked builds
// (the dev preset). A failed check prints one line naming the object and the
// component it is about, then stops the program. Release builds drop it.
//
//   CORVANE_ASSERT(index < wheels.size(), *this, "wheel index out of range");
//
// `where` is a Component or a SceneObject (or a pointer to one, which may be
// null).

#include <string>
#include <string_view>

namespace engine {

class Component;
class SceneObject;

namespace detail {
std::string describe(const Component& component);
std::string describe(const SceneObject& object);
std::string describe(const Component* component);
std::string describe(const SceneObject* object);
[[noreturn]] void assertionFailed(const char* condition, const char* file, int line,
                                  const std::string& where, std::string_view message);
}  // namespace detail

}  // namespace engine

#if CORVANE_CHECKS
#define CORVANE_ASSERT(condition, where, message)                                    \
    ((condition) ? static_cast<void>(0)                                              \
                 : ::engine::detail::assertionFailed(#condition, __FILE__, __LINE__, \
                                                     ::engine::detail::describe(where), message))
#else
#define CORVANE_ASSERT(condition, where, message) static_cast<void>(0)
#endif
