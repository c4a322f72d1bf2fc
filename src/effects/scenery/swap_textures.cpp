/*
 * Polls the space key each frame and switches between two scene objects by their active state. The
 * hint is drawn by an overlay source that is registered on enable and removed by its token on
 * disable.
 */
#include "effects/scenery/swap_textures.h"

#include "platform/engine/input.h"
#include "platform/engine/overlay.h"

namespace effects {

SwapTextures::Box SwapTextures::hintBox(int screenWidth) {
    // The halving is done on integers: a width of 1281 gives 640 - 150 = 490 for the left edge.
    return {{static_cast<float>(screenWidth / 2 - 150), 5.0f}, {300.0f, 25.0f}};
}

void SwapTextures::update() {
    if (!engine::input().keyDown(engine::Key::Space))
        return;
    const auto swap = [](engine::SceneObject& off, engine::SceneObject* on) {
        off.setActive(false);
        if (on)
            on->setActive(true);
    };
    // The clean object is tested first, so with both active the dirty one stays on; with neither
    // active the key does nothing.
    if (m_CleanTexAuto && m_CleanTexAuto->activeSelf())
        swap(*m_CleanTexAuto, m_DirtyTexAuto.get());
    else if (m_DirtyTexAuto && m_DirtyTexAuto->activeSelf())
        swap(*m_DirtyTexAuto, m_CleanTexAuto.get());
}

void SwapTextures::onEnable() {
    overlayToken_ = engine::runtime().subsystem<engine::Overlay>().addSource(
        [](engine::Overlay& overlay, glm::vec2 screen) {
            const Box box = hintBox(static_cast<int>(screen.x));
            const glm::vec2 max = box.min + box.size;
            overlay.rect(box.min, max, {0.0f, 0.0f, 0.0f, 0.6f});
            overlay.text(kHint, box.min, max, 15.0f, glm::vec4(1.0f),
                         engine::TextAlign::MiddleCenter);
        });
}

void SwapTextures::onDisable() {
    if (auto* overlay = engine::runtime().findSubsystem<engine::Overlay>())
        overlay->removeSource(overlayToken_);
}

}  // namespace effects
