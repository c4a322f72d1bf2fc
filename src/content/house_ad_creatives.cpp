/*
 * Paints house ads in memory from the car catalog and a short list of modes. subjects() gathers
 * the material once, when houseCreativeMaker() is called, and the returned callback keeps that
 * list and turns a format and a pick into a creative. Still images go through poster() and videos
 * through DrivingClip; both draw with paintScene() on a Canvas whose bytes are then moved into a
 * texture. Cars added or repainted after the maker was created do not change its ads.
 */
#include "content/house_ad_creatives.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "gameplay/common/number_format.h"
#include "gameplay/settings/vx_player_cars.h"
#include "platform/engine/engine.h"
#include "platform/engine/render.h"
#include "platform/engine/scene_object.h"

namespace content {
namespace {

// What one creative advertises.
struct Subject {
    std::string headline;
    std::string caption;
    // These defaults remain when the car has no template, or no material with the expected name.
    glm::vec4 paint{0.9f, 0.5f, 0.1f, 1.0f};
    glm::vec4 accent{0.1f, 0.1f, 0.1f, 1.0f};
    // Set only for modes; it selects the sky's and the disc's colours.
    bool night = false;
};

// The paint and accent of a car template, as its materials name them.
void paintOf(const std::string& carName, Subject& subject) {
    const engine::SceneObject* car = engine::Engine::current().findTemplate(carName);
    if (!car)
        return;
    // If several renderers carry a material named Paint or Accent, the last one visited decides
    // the colour.
    for (const auto* renderer : car->getComponentsInChildren<engine::MeshRenderer>(true)) {
        const auto& material = renderer->sharedMaterial();
        if (!material)
            continue;
        if (material->name() == "Paint")
            subject.paint = material->colour();
        if (material->name() == "Accent")
            subject.accent = material->colour();
    }
}

std::vector<Subject> subjects() {
    std::vector<Subject> all;
    const auto& catalog = gameplay::VX_PlayerCars::Instance().cars;
    for (const auto& entry : catalog) {
        Subject s;
        // Searching backwards from position 0 can only match at the start, so this is a prefix
        // test: VX_Example gives "The Example", and a name without the prefix is used whole.
        const std::string name = entry.playerCar.name();
        // Shown without the catalog's prefix.
        s.headline = "The " + (name.rfind("VX_", 0) == 0 ? name.substr(3) : name);
        s.caption = entry.price > 0 ? "In the garage for " + gameplay::formatFixed(entry.price, 0) +
                                          ". Faster, tighter, yours."
                                    : "Free to drive. Hit the highway now.";
        paintOf(name, s);
        all.push_back(std::move(s));
    }
    const struct {
        const char* headline;
        const char* caption;
        bool night;
    } modes[] = {{"One Way", "Weave through traffic at full speed.", false},
                 {"Two Way", "Oncoming lanes pay double. Dare it.", true},
                 {"Time Attack", "Beat the clock, one near miss at a time.", false},
                 {"Bomb", "Keep the courier fast, or it blows.", true}};
    // A mode borrows its colours from an earlier entry. With four or more cars, mode i takes car
    // i. With two cars the list grows as modes are added: the third mode finds size 4 and reads
    // entry 2, the first mode, which carries car 0's colours, so the cars still alternate.
    for (std::size_t i = 0; i < std::size(modes); ++i) {
        Subject s;
        s.headline = std::string("Corvane: ") + modes[i].headline;
        s.caption = modes[i].caption;
        s.night = modes[i].night;
        // With an empty catalog the first mode keeps the default colours and the later ones copy
        // them from it.
        if (!all.empty()) {
            s.paint = all[i % all.size()].paint;
            s.accent = all[i % all.size()].accent;
        }
        all.push_back(std::move(s));
    }
    return all;
}

// Painting into RGBA rows.
class Canvas {
  public:
    // Four bytes per pixel, row 0 at the top of the picture. The buffer starts zeroed, alpha
    // included, so a pixel turns opaque only once it is painted.
    Canvas(int width, int height) : w_(width), h_(height), rgba_(std::size_t(width) * height * 4) {}
    int width() const { return w_; }
    int height() const { return h_; }

    // Blends a colour over the pixel by its alpha: 0.8 at alpha 0.5 over 0.2 gives 0.5. Points
    // outside the picture are dropped, which lets the shapes run past the edges, as the road and
    // the arriving car do.
    void put(int x, int y, glm::vec4 c) {
        if (x < 0 || y < 0 || x >= w_ || y >= h_)
            return;
        const std::size_t at = (std::size_t(y) * w_ + x) * 4;
        const glm::vec4 old = glm::vec4(rgba_[at], rgba_[at + 1], rgba_[at + 2], 255) / 255.0f;
        const glm::vec4 mixed = old + (c - old) * c.a;
        for (int i = 0; i < 3; ++i)
            rgba_[at + i] = static_cast<std::uint8_t>(std::clamp(mixed[i], 0.0f, 1.0f) * 255.0f);
        rgba_[at + 3] = 255;
    }
    // Covers each pixel the rectangle touches, with no softened edges: from 1.2 to 3.5 it paints
    // columns 1, 2 and 3.
    void fill(float x0, float y0, float x1, float y1, glm::vec4 c) {
        for (int y = int(std::floor(y0)); y < int(std::ceil(y1)); ++y)
            for (int x = int(std::floor(x0)); x < int(std::ceil(x1)); ++x)
                put(x, y, c);
    }
    void disc(float cx, float cy, float r, glm::vec4 c) {
        for (int y = int(cy - r); y <= int(cy + r); ++y)
            for (int x = int(cx - r); x <= int(cx + r); ++x)
                if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r)
                    put(x, y, c);
    }
    // Each row from `top` at the top to `bottom` at the horizon `untilY`.
    void sky(glm::vec4 top, glm::vec4 bottom, int untilY) {
        // The last row stops just short of `bottom`: with four rows the blend runs 0, 0.25, 0.5,
        // 0.75.
        for (int y = 0; y < std::min(untilY, h_); ++y)
            for (int x = 0; x < w_; ++x)
                put(x, y, top + (bottom - top) * (float(y) / float(std::max(1, untilY))));
    }
    // Moves the pixels out, so it must be the last call on a canvas; painting afterwards would
    // write into an emptied buffer.
    std::vector<std::uint8_t> take() { return std::move(rgba_); }

  private:
    int w_, h_;
    std::vector<std::uint8_t> rgba_;
};

// A highway running to the horizon with lane dashes moved on by `travel`
// (0..1 of a dash), and the subject's car seen from the side at `carX`.
void paintScene(Canvas& c, const Subject& s, float travel, float carX, float bob) {
    const float W = float(c.width()), H = float(c.height());
    const int horizon = int(H * 0.45f);
    if (s.night)
        c.sky({0.02f, 0.03f, 0.1f, 1}, {0.15f, 0.12f, 0.3f, 1}, horizon);
    else
        c.sky({0.2f, 0.45f, 0.85f, 1}, {0.95f, 0.7f, 0.45f, 1}, horizon);
    c.disc(W * 0.8f, H * 0.22f, H * 0.09f,
           s.night ? glm::vec4(0.9f, 0.9f, 0.8f, 1) : glm::vec4(1.0f, 0.9f, 0.6f, 1));
    c.fill(0, float(horizon), W, H, {0.2f, 0.32f, 0.18f, 1});
    // The road widens towards the viewer.
    for (int y = horizon; y < int(H); ++y) {
        // t is 0 at the horizon and nearly 1 at the bottom. The road's half width grows from 4% to
        // 64% of the picture, so near the viewer it is wider than the picture and gets clipped.
        const float t = (float(y) - float(horizon)) / (H - float(horizon));
        const float half = W * (0.04f + 0.6f * t);
        c.fill(W * 0.5f - half, float(y), W * 0.5f + half, float(y + 1), {0.22f, 0.23f, 0.25f, 1});
        // Depth falls from 20 at the horizon to about 0.95 at the bottom, which crowds the dashes
        // together in the distance; the 0.05 keeps it finite at t = 0. Raising `travel` moves a
        // dash to a smaller depth, towards the viewer, and a whole step of 1 gives the same
        // pattern again.
        const float depth = 1.0f / (t + 0.05f);
        const bool dash = std::fmod(depth * 0.6f + travel, 1.0f) < 0.5f;
        if (dash) {
            // Two lines at a third of the half width to each side make three lanes; they widen
            // from 2 to 6 pixels towards the viewer.
            for (float lane : {-0.33f, 0.33f})
                c.fill(W * 0.5f + lane * half - 1.0f - 2.0f * t, float(y),
                       W * 0.5f + lane * half + 1.0f + 2.0f * t, float(y + 1),
                       {0.95f, 0.95f, 0.9f, 1});
        }
    }
    // The car: lower body, cabin with glass, a stripe, two wheels; in a wide
    // strip (a banner) it keeps its shape at the right.
    const float len = 0.42f * std::min(W, H * 16.0f / 9.0f), bodyH = 0.147f * len;
    // A 320 by 50 banner gives a car about 37 long, centred near x = 290, so it ends some 11
    // pixels before the right edge. The caller's carX is ignored here.
    if (W > H * 3.0f)
        carX = W - len * 0.8f;
    const float x0 = carX - len * 0.5f, base = H * 0.86f + bob;
    c.fill(x0, base - bodyH, x0 + len, base, s.paint);
    c.fill(x0 + len * 0.04f, base - bodyH * 0.55f, x0 + len * 0.96f, base - bodyH * 0.42f,
           s.accent);
    // Builds the cabin row by row upwards from the body. Both ends move inwards as k goes from 0
    // to 1, and glass fills the rows between 15% and 85%, leaving a painted sill and roof.
    for (int row = 0; row < int(bodyH * 0.9f); ++row) {
        const float k = float(row) / (bodyH * 0.9f);
        const float a = x0 + len * (0.25f + 0.1f * k), b = x0 + len * (0.78f - 0.12f * k);
        c.fill(a, base - bodyH - float(row) - 1.0f, b, base - bodyH - float(row), s.paint);
        c.fill(a + len * 0.03f, base - bodyH - float(row) - 1.0f, b - len * 0.03f,
               base - bodyH - float(row),
               k > 0.15f && k < 0.85f ? glm::vec4(0.55f, 0.7f, 0.85f, 1) : s.paint);
    }
    for (float at : {0.2f, 0.8f}) {
        c.disc(x0 + len * at, base, bodyH * 0.55f, {0.05f, 0.05f, 0.05f, 1});
        c.disc(x0 + len * at, base, bodyH * 0.3f, {0.7f, 0.72f, 0.75f, 1});
    }
    // The headlamp takes the last 3% of the length on the right, as the car drives to the right.
    c.fill(x0 + len * 0.97f, base - bodyH * 0.85f, x0 + len, base - bodyH * 0.6f,
           {1.0f, 0.95f, 0.7f, 1});
}

std::shared_ptr<engine::Texture2D> poster(const Subject& s, int width, int height) {
    Canvas canvas(width, height);
    paintScene(canvas, s, 0.0f, float(width) * 0.5f, 0.0f);
    auto texture = std::make_shared<engine::Texture2D>(width, height);
    texture->setRgba(canvas.take());
    texture->setWrap(engine::TextureWrap::Clamp);
    return texture;
}

// The rewarded video: the car cruising in from the left while the road runs
// under it, painted frame by frame as the clip plays.
class DrivingClip final : public ads::VideoSource {
  public:
    // Six seconds at 15 frames a second: frame numbers run from 0 to 90.
    static constexpr int kWidth = 480, kHeight = 270, kFramesPerSecond = 15;
    static constexpr double kSeconds = 6.0;

    explicit DrivingClip(Subject subject) : subject_(std::move(subject)) {}
    int width() const override { return kWidth; }
    int height() const override { return kHeight; }
    double durationSeconds() const override { return kSeconds; }
    void present(double seconds, engine::Texture2D& into) override {
        const int frame = static_cast<int>(std::min(seconds, kSeconds) * kFramesPerSecond);
        // Skips repainting while the frame number is unchanged; at 60 calls a second, four calls
        // share one picture. This relies on the caller passing the same texture each time, since
        // the last frame is expected to be in it still.
        if (frame == shown_)
            return;
        shown_ = frame;
        into.setRgba(paint(static_cast<float>(frame) / kFramesPerSecond));
    }
    std::vector<std::uint8_t> paint(float t) const {
        Canvas canvas(kWidth, kHeight);
        // The car eases in over two seconds, fast at first: its centre goes from x = -144, wholly
        // out of view, through 144 after one second to 240, the middle.
        const float arrive = std::min(1.0f, t / 2.0f);
        const float x = kWidth * (-0.3f + 0.8f * (1.0f - (1.0f - arrive) * (1.0f - arrive)));
        paintScene(canvas, subject_, t * 2.5f, x, std::sin(t * 9.0f) * 0.8f);
        return canvas.take();
    }

  private:
    Subject subject_;
    // -1 matches no frame, so the first call to present paints.
    int shown_ = -1;
};

}  // namespace

ads::HouseCreativeMaker houseCreativeMaker() {
    return [all = subjects()](ads::AdFormat format, float pick) -> std::shared_ptr<ads::Creative> {
        // size() - 1 below would wrap round on an empty list, although subjects() adds the four
        // modes even with no cars.
        if (all.empty())
            return nullptr;
        // Scales a pick from 0 to 1 to an index; it must not be negative. With eight entries 0.5
        // gives 4, and a pick of exactly 1 would give 8 and is held at 7.
        const auto index = std::min(all.size() - 1, static_cast<std::size_t>(pick * all.size()));
        const Subject& subject = all[index];
        auto creative = std::make_shared<ads::Creative>();
        creative->headline = subject.headline;
        creative->caption = subject.caption;
        switch (format) {
            case ads::AdFormat::Banner:
                creative->image = poster(subject, 320, 50);
                break;
            case ads::AdFormat::Interstitial:
                creative->image = poster(subject, 480, 270);
                break;
            case ads::AdFormat::RewardedVideo: {
                auto clip = std::make_shared<DrivingClip>(subject);
                creative->image =
                    std::make_shared<engine::Texture2D>(DrivingClip::kWidth, DrivingClip::kHeight);
                // The first frame goes in ahead of playback so that the texture is not blank.
                // paint() leaves the clip's frame counter alone, and it has to run before the clip
                // is moved into the creative.
                creative->image->setRgba(clip->paint(0.0f));
                creative->durationSeconds = DrivingClip::kSeconds;
                creative->video = std::move(clip);
                break;
            }
        }
        return creative;
    };
}

}  // namespace content
