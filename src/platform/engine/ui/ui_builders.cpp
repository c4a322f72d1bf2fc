/*
 * Each builder creates the object, gives it a RectTransform, adds graphics and child objects, and
 * adds the widget component last. The widget is then linked to the parts it drives, and its
 * current value is applied once more so that those parts show it from the start. All objects below
 * a canvas come from the child helper, which keeps them in the parent's scene and on its layer.
 */
#include "platform/engine/ui/ui_builders.h"

#include "platform/engine/engine.h"
#include "platform/engine/scene_object.h"

namespace engine {
namespace {

constexpr glm::vec2 kWidgetSize{160.0f, 30.0f};
constexpr glm::vec4 kPanelGrey{0.85f, 0.85f, 0.85f, 1.0f};
constexpr glm::vec4 kTrackGrey{0.55f, 0.55f, 0.55f, 1.0f};
constexpr glm::vec4 kFillBlue{0.25f, 0.55f, 0.95f, 1.0f};
constexpr glm::vec4 kInk{0.196f, 0.196f, 0.196f, 1.0f};

SceneObject& child(SceneObject& parent, std::string name) {
    SceneObject& object = parent.scene()->createObject(std::move(name), &parent.transform());
    object.setLayer(parent.layer());
    return object;
}

RectTransform& stretched(SceneObject& object) {
    auto& rt = object.addComponent<RectTransform>();
    rt.stretch();
    return rt;
}

}  // namespace

Canvas& createCanvas(std::string name) {
    SceneObject& object = Engine::current().createObject(std::move(name));
    // The canvas object gets its RectTransform before the Canvas component is added.
    object.addComponent<RectTransform>();
    return object.addComponent<Canvas>();
}

RectTransform& createElement(SceneObject& parent, std::string name) {
    auto& rt = child(parent, std::move(name)).addComponent<RectTransform>();
    rt.sizeDelta = kWidgetSize;
    return rt;
}

Image& createImage(SceneObject& parent, std::string name, glm::vec4 colour) {
    auto& image = createElement(parent, std::move(name)).sceneObject().addComponent<Image>();
    image.colour = colour;
    return image;
}

Text& createText(SceneObject& parent, std::string name, std::string text, float fontSize) {
    auto& label = createElement(parent, std::move(name)).sceneObject().addComponent<Text>();
    label.text = std::move(text);
    label.fontSize = fontSize;
    return label;
}

Button& createButton(SceneObject& parent, std::string name, std::string label) {
    SceneObject& object = createImage(parent, std::move(name), kPanelGrey).sceneObject();
    SceneObject& caption = child(object, "Text");
    // The caption covers the whole button; a pointer that hits the text still reaches the button,
    // because hit testing walks up to the nearest widget.
    stretched(caption);
    auto& text = caption.addComponent<Text>();
    text.text = std::move(label);
    text.fontSize = 18.0f;
    text.alignment = TextAlign::MiddleCenter;
    text.colour = kInk;
    return object.addComponent<Button>();
}

Toggle& createToggle(SceneObject& parent, std::string name, std::string label) {
    // The box is the object itself, on the left; the label runs to its right.
    RectTransform& rt = createElement(parent, std::move(name));
    // Height used for both sides makes the box a 30 by 30 square.
    rt.sizeDelta = glm::vec2(kWidgetSize.y);
    SceneObject& object = rt.sceneObject();
    object.addComponent<Image>().colour = kPanelGrey;

    SceneObject& check = child(object, "Checkmark");
    auto& checkRect = stretched(check);
    // A negative delta shrinks the stretched mark: 30 - 8 = 22 units, centred, which leaves a
    // margin of 4 on each side.
    checkRect.sizeDelta = glm::vec2(-8.0f);
    check.addComponent<Image>().colour = kFillBlue;

    SceneObject& caption = child(object, "Label");
    auto& captionRect = caption.addComponent<RectTransform>();
    // Both x anchors sit on the box's right edge and the pivot on the label's left edge, so the
    // label starts 8 units right of the box, as tall as the box and 160 wide.
    captionRect.anchorMin = glm::vec2(1.0f, 0.0f);
    captionRect.anchorMax = glm::vec2(1.0f, 1.0f);
    captionRect.pivot = glm::vec2(0.0f, 0.5f);
    captionRect.anchoredPosition = glm::vec2(8.0f, 0.0f);
    captionRect.sizeDelta = glm::vec2(kWidgetSize.x, 0.0f);
    auto& text = caption.addComponent<Text>();
    text.text = std::move(label);
    text.fontSize = 18.0f;
    text.alignment = TextAlign::MiddleLeft;
    text.colour = kInk;

    auto& toggle = object.addComponent<Toggle>();
    toggle.checkGraphic = check.getComponent<Image>();
    // The check graphic was linked after the component was added, so the current value is applied
    // to it here, without an event.
    toggle.setIsOnWithoutNotify(toggle.isOn());
    return toggle;
}

Slider& createSlider(SceneObject& parent, std::string name) {
    RectTransform& rt = createElement(parent, std::move(name));
    rt.sizeDelta = glm::vec2(kWidgetSize.x, 20.0f);
    SceneObject& object = rt.sceneObject();

    SceneObject& background = child(object, "Background");
    // 20 - 10 leaves a bar 10 units high, centred in the slider; the fill area below uses the same
    // inset so that the two line up.
    stretched(background).sizeDelta = glm::vec2(0.0f, -10.0f);
    background.addComponent<Image>().colour = kTrackGrey;

    SceneObject& fillArea = child(object, "Fill Area");
    stretched(fillArea).sizeDelta = glm::vec2(0.0f, -10.0f);
    SceneObject& fill = child(fillArea, "Fill");
    // With no extra size, the fill's width is exactly the fraction that the slider writes to
    // anchorMax.x.
    auto& fillRect = stretched(fill);
    fill.addComponent<Image>().colour = kFillBlue;

    SceneObject& handleArea = child(object, "Handle Slide Area");
    stretched(handleArea);
    SceneObject& handle = child(handleArea, "Handle");
    auto& handleRect = handle.addComponent<RectTransform>();
    // Equal x anchors keep the handle 16 units wide while the slider moves them together. At value
    // 0 it spans -8 to 8, so half of it hangs over the end of the track.
    handleRect.anchorMin = glm::vec2(0.0f, 0.0f);
    handleRect.anchorMax = glm::vec2(0.0f, 1.0f);
    handleRect.sizeDelta = glm::vec2(16.0f, 0.0f);
    auto& handleImage = handle.addComponent<Image>();
    handleImage.colour = glm::vec4(1.0f);

    auto& slider = object.addComponent<Slider>();
    slider.fillRect = &fillRect;
    slider.handleRect = &handleRect;
    // The slider's own object has no graphic to fall back on, so the handle is named as the one to
    // tint.
    slider.targetGraphic = &handleImage;
    slider.setValueWithoutNotify(slider.value());
    return slider;
}

}  // namespace engine
