#include "showcase_label.h"

#include "platform/engine/audio.h"
#include "platform/engine/input.h"
#include "platform/engine/overlay.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_object.h"

namespace showcase {

void ShowcaseLabel::press() {
    ++presses_;
    text_ = "Enter pressed " + std::to_string(presses_) + (presses_ == 1 ? " time" : " times");
    if (auto* click = getComponent<engine::AudioSource>())
        click->play();
}

void ShowcaseLabel::update() {
    const auto& input = engine::Engine::current().subsystem<engine::Input>();
    if (input.keyDown(engine::Key::Return) || input.keyDown(engine::Key::KeypadEnter))
        press();
}

void ShowcaseLabel::onEnable() {
    overlayToken_ = engine::Engine::current().subsystem<engine::Overlay>().addSource(
        [this](engine::Overlay& overlay, glm::vec2) {
            // Slate until the first press, then green.
            const glm::vec4 box = presses_ == 0 ? glm::vec4(0.08f, 0.1f, 0.14f, 0.85f)
                                                : glm::vec4(0.1f, 0.5f, 0.25f, 0.9f);
            overlay.rect({kLeft, kTop}, {kRight, kBottom}, box);
            overlay.text(text_, {kLeft + 16.0f, kTop}, {kRight - 16.0f, kBottom}, 28.0f,
                         glm::vec4(1.0f), engine::TextAlign::MiddleLeft, true);
        });
}

void ShowcaseLabel::onDisable() {
    if (auto* overlay = engine::Engine::current().findSubsystem<engine::Overlay>()) {
        overlay->removeSource(overlayToken_);
    }
}

}  // namespace showcase
