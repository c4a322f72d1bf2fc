#include "showcase_label.h"

#include "platform/engine/ui/ui_system.h"

namespace showcase {

void ShowcaseLabel::press() {
    ++presses_;
    if (caption) {
        caption->text =
            "Pressed " + std::to_string(presses_) + (presses_ == 1 ? " time" : " times");
    }
    if (box)
        box->colour = kPressedBox;
    if (click)
        click->play();
}

void ShowcaseLabel::onEnable() {
    if (button)
        clickToken_ = button->onClick.subscribe([this] { press(); });
    if (volume) {
        volumeToken_ = volume->onValueChanged.subscribe([this](float level) {
            if (click)
                click->volume = level;
        });
        if (click)
            click->volume = volume->value();
    }
}

void ShowcaseLabel::update() {
    // A press on the slider or on empty space moves the selection; the slider
    // takes no keys, so Enter goes back to the button.
    if (button && engine::ui().selected() != button.get())
        engine::ui().select(button.get());
}

void ShowcaseLabel::onDisable() {
    if (button)
        button->onClick.unsubscribe(clickToken_);
    if (volume)
        volume->onValueChanged.unsubscribe(volumeToken_);
}

}  // namespace showcase
