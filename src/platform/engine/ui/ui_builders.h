#pragma once
// Ready-made widget trees for scenes, templates, examples and tests. Each
// builder adds a child object with a RectTransform (centred in its parent,
// 160x30 unless said otherwise) under `parent` and returns the widget; the
// caller then places it through its RectTransform.
//
//   Button  Image + Button, with a "Text" child filling it
//   Toggle  Image (the box) + Toggle, with a "Checkmark" image inside the box
//           and a "Label" text to its right
//   Slider  Slider, with a "Background" image filling it, a "Fill Area"
//           holding the "Fill" image and a "Handle Slide Area" holding the
//           "Handle" image

#include <string>

#include <glm/vec4.hpp>

#include "platform/engine/ui/button.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/graphic.h"
#include "platform/engine/ui/slider.h"
#include "platform/engine/ui/toggle.h"

namespace engine {

class SceneObject;

// A screen canvas at the root of the scene being built or played.
Canvas& createCanvas(std::string name);
// A plain element with a RectTransform.
RectTransform& createElement(SceneObject& parent, std::string name);
Image& createImage(SceneObject& parent, std::string name, glm::vec4 colour);
Text& createText(SceneObject& parent, std::string name, std::string text, float fontSize = 24.0f);
Button& createButton(SceneObject& parent, std::string name, std::string label);
Toggle& createToggle(SceneObject& parent, std::string name, std::string label);
Slider& createSlider(SceneObject& parent, std::string name);

}  // namespace engine
