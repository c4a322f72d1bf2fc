#include "effects/screen/speed_blur.h"

#include <algorithm>

#include "platform/vehicle.h"
#include "saved_state/saved_game.h"

namespace effects {

namespace {

std::shared_ptr<const image_effects::Shader> blurShader() {
    static const auto shader =
        std::make_shared<const image_effects::Shader>(image_effects::Shader{"speed blur", R"(
uniform sampler2D _MainTex;
uniform float reach;
in vec2 vUv;
out vec4 fragColour;
void main() {
    vec2 out_ = vUv - vec2(0.5, 0.52);
    float edge = smoothstep(0.12, 0.6, length(out_));
    vec4 sum = vec4(0.0);
    for (int i = 0; i < 8; ++i)
        sum += texture(_MainTex, vUv - out_ * (float(i) / 7.0) * reach * edge);
    fragColour = sum / 8.0;
}
)"});
    return shader;
}

}  // namespace

SpeedBlur::SpeedBlur() {
    isSupported = true;
}

float SpeedBlur::strengthAt(float kmh) const {
    if (fullKmh <= startKmh)
        return kmh >= startKmh ? 1.0f : 0.0f;
    return std::clamp((kmh - startKmh) / (fullKmh - startKmh), 0.0f, 1.0f);
}

void SpeedBlur::onEnable() {
    if (!CheckSupport() || !CheckShader(blurShader().get())) {
        setEnabled(false);
        return;
    }
    if (!material_) {
        material_ = std::make_shared<image_effects::Material>(blurShader());
        material_->hideFlags = image_effects::HideFlags::HideAndDontSave;
    }
}

void SpeedBlur::update() {
    const bool switchedOn =
        saved_state::SavedGame::current().option(saved_state::ImageOption::Bloom) == 1;
    const auto* car = switchedOn ? car_.get() : nullptr;
    strength_ = car ? strengthAt(car->speed) : 0.0f;
}

void SpeedBlur::processImage(image_effects::ImageGraphics& graphics,
                             const image_effects::RenderTexture& source,
                             const image_effects::RenderTexture& destination) {
    // Below its speed the chain skips this effect, so with no strength it is
    // called only by the warm-up as a scene loads: the blur at no reach (the
    // same pixels as a copy) then builds its shader there instead of on the
    // first fast frame.
    if (!material_) {
        graphics.copy(source, destination);
        return;
    }
    material_->setFloat("reach", maxReach * strength_);
    graphics.blit(source, destination, *material_);
}

}  // namespace effects
