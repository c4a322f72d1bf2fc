#pragma once
// The tint an option control puts on its button's image while it is the
// current choice, and how the controls reach that image.

#include <glm/vec4.hpp>

namespace engine {
class Component;
class Image;
}  // namespace engine

namespace menus {

// Dark enough that the white caption on top stays readable.
inline constexpr glm::vec4 kSelectedOption{0.16f, 0.42f, 0.05f, 1.0f};

// The image of the button on the component's object (its target graphic, else
// the object's own image), or null.
engine::Image* optionImage(const engine::Component& control);

// Gives the control's image the selected tint when `selected`, else `normal`.
void tintOption(const engine::Component& control, bool selected, const glm::vec4& normal);

}  // namespace menus
