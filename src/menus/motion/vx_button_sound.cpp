/*
 * Answers each click on its element by handing the click clip from VX_CorvaneProperties to
 * playOnMainCamera.
 */
#include "menus/motion/vx_button_sound.h"

#include "gameplay/settings/vx_corvane_properties.h"
#include "menus/motion/shared_sound.h"

namespace menus {

void VX_ButtonSound::onPointerClick(const engine::PointerEvent&) {
    playOnMainCamera(gameplay::VX_CorvaneProperties::Instance().buttonClickAudioClip);
}

}  // namespace menus
