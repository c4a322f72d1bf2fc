#pragma once
// The camera's bloom: the bright parts of the frame (brighter than
// `threshold`, faded in over the knee either side of it) are taken down to a fraction of the
// frame's size, blurred there, and added back over the frame, so that lamps and the sun glow into
// what is around them.

#include <memory>

#include "platform/engine/component.h"
#include "platform/image_effects/post_effects_base.h"

namespace image_effects {

class Bloom : public engine::Behaviour<Bloom, PostEffectsBase> {
  public:
    // Brightness (the largest channel, 0..1) where the glow begins.
    float threshold = 0.75f;
    // How far either side of the threshold the glow fades in.
    float softKnee = 0.12f;
    float intensity = 2.0f;
    // Blur rounds (one horizontal and one vertical pass each), at least 1.
    int blurIterations = 2;
    // Spacing of the blur taps in texels of the small image.
    float blurSpread = 1.0f;
    // The small image is the frame's size divided by this (1..8).
    int downsample = 4;

    Bloom();

    void onEnable() override;
    bool drawsIntoWindow() const override { return true; }

    // Sizes of the small images for a frame of this size.
    static int reducedSize(int frameSize, int downsample);

  protected:
    void processImage(ImageGraphics& graphics, const RenderTexture& source,
                      const RenderTexture& destination) override;

  private:
    void createMaterials();

    std::shared_ptr<Material> brightPass_;
    std::shared_ptr<Material> blur_;
    std::shared_ptr<Material> composite_;
};

}  // namespace image_effects
