/*
 * Runs once at start: takes the cube from the active render settings and writes it, with the
 * intensity, into each listed material, skipping empty entries.
 */
#include "effects/scenery/vx_reflective_shader_switcher.h"

#include "platform/engine/render.h"

namespace effects {

void VX_ReflectiveShaderSwitcher::start() {
    reflectiveCube_ = engine::RenderSettings::active().reflectionCube;
    const float i = reflectionIntensity;
    for (const auto& material : reflectiveMaterials) {
        if (!material)
            continue;
        material->setCubemap("_Cube", reflectiveCube_);
        material->setColour("_ReflectColor", engine::Vec4(i, i, i, i));
    }
}

}  // namespace effects
