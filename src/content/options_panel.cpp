/*
 * Lays out the option rows as captions and buttons, and gives each button a component that says
 * which setting it stands for. The choice rows store a value in that component, while for the
 * effect buttons the component's type alone tells them apart. No click handler is attached here,
 * so the reaction to a press is left to those components.
 */
#include "content/options_panel.h"

#include <string>

#include "content/ui_kit.h"
#include "menus/options/vx_controller_type.h"
#include "menus/options/vx_graphics_level.h"
#include "menus/options/vx_image_effects.h"

namespace content {

namespace {

constexpr float kRowHeight = 70.0f;
constexpr glm::vec2 kChoiceSize{170.0f, 48.0f};

void rowCaption(engine::SceneObject& parent, const std::string& caption, float y) {
    engine::Text& label = ui::text(parent, caption + " Caption", caption, 20.0f,
                                   engine::TextAlign::MiddleLeft, ui::kSoft, true);
    auto& rect = ui::rectOf(label);
    rect.sizeDelta = {200.0f, 40.0f};
    rect.anchoredPosition = {-290.0f, y};
}

// One button per choice, left to right. The member pointer lets the same code fill the differently
// named field of each control type, and the caption is part of the object's name, as in "GRAPHICS
// LOW".
template <class Control, class Choice>
void choiceRow(engine::SceneObject& parent, const std::string& caption, float y,
               std::initializer_list<std::pair<const char*, Choice>> choices,
               Choice Control::*field) {
    rowCaption(parent, caption, y);
    float x = -140.0f;
    for (const auto& [label, value] : choices) {
        engine::Button& button = ui::button(parent, caption + " " + label, label, kChoiceSize,
                                            {x, y}, ui::kButton, 18.0f);
        button.sceneObject().addComponent<Control>().*field = value;
        // A step of 184 units puts the buttons at x -140, 44 and 228. The effect buttons below
        // repeat these numbers by hand, so a change of size or gap has to be made there too.
        x += kChoiceSize.x + 14.0f;
    }
}

template <class Toggle>
void effectButton(engine::SceneObject& parent, const char* label, float x, float y) {
    engine::Button& button = ui::button(parent, std::string(label) + " Toggle", label, kChoiceSize,
                                        {x, y}, ui::kButton, 18.0f);
    button.sceneObject().addComponent<Toggle>();
}

}  // namespace

// Rows go down from `top` by kRowHeight: a top of 70 puts them at 70, 0 and -70. The parent must
// leave room for all three.
void buildOptionControls(engine::SceneObject& parent, float top) {
    using Level = menus::VX_GraphicsLevel::graphicsLevel;
    using Steering = menus::VX_Controller_Type::controllerType;
    choiceRow<menus::VX_GraphicsLevel, Level>(
        parent, "GRAPHICS", top,
        {{"LOW", Level::Low}, {"MEDIUM", Level::Medium}, {"HIGH", Level::High}},
        &menus::VX_GraphicsLevel::_graphicsLevel);
    choiceRow<menus::VX_Controller_Type, Steering>(
        parent, "STEERING", top - kRowHeight,
        {{"KEYS", Steering::keypad}, {"TILT", Steering::accelerometer}},
        &menus::VX_Controller_Type::_controllerType);
    const float effects = top - 2.0f * kRowHeight;
    rowCaption(parent, "EFFECTS", effects);
    effectButton<menus::VX_ImageEffects_Bloom>(parent, "BLOOM", -140.0f, effects);
    effectButton<menus::VX_ImageEffects_LensFlare>(parent, "LENS FLARES", 44.0f, effects);
    effectButton<menus::VX_ImageEffects_Lights>(parent, "HQ LIGHTS", 228.0f, effects);
}

}  // namespace content
