/*
 * Turns a tree of UI elements into screen rectangles in two stages. ElementPlacement::child
 * carries rectangle, scale and offset down one level in canvas units; CanvasProjection then maps
 * the result to pixels, by scale and a y flip for a screen canvas or through the main camera for a
 * world canvas. layOutCanvas walks the whole tree and screenRectOf a single chain, but both use
 * these same two steps, so their rectangles agree.
 */
#include "platform/engine/ui/detail/layout.h"

#include <algorithm>
#include <vector>

#include "platform/engine/scene_object.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/world_view.h"

namespace engine {
namespace {

// A world canvas without a RectTransform is this big.
constexpr glm::vec2 kDefaultWorldCanvasSize{100.0f, 100.0f};

// An element that cannot be projected is not visited, yet its children still are, since they may
// lie elsewhere.
void visitBelow(SceneObject& object, const ElementPlacement& placement,
                const CanvasProjection& projection, const Canvas& canvas,
                const std::function<void(const LaidOutElement&)>& visit) {
    const UiRect inCanvas = placement.inCanvas();
    if (auto screen = projection.toScreen(inCanvas)) {
        // The ratio is measured per element because perspective makes it vary across a world
        // canvas. A height of 0 falls back to the canvas's own ratio.
        const float height = inCanvas.size().y;
        const float pixelsPerUnit =
            height > 0.0f ? screen->size().y / height : projection.pixelsPerUnit();
        visit({&object, &canvas, *screen, pixelsPerUnit * placement.scale.y});
    }
    for (const auto& child : object.children()) {
        // The element's own flag is enough, as the walk never goes below an inactive child.
        if (child->activeSelf()) {
            visitBelow(*child, placement.child(*child), projection, canvas, visit);
        }
    }
}

}  // namespace

// The offset keeps the pivot still. With a parent scale of 1, offset 0, a rectangle from 0 to 100,
// its pivot at 50 and an own scale of 2, the offset is -50 and the edges land at -50 and 150.
// Without a RectTransform the object's local scale is ignored.
ElementPlacement ElementPlacement::child(const SceneObject& object) const {
    const RectTransform* rt = object.getComponent<RectTransform>();
    ElementPlacement next;
    next.local = rt ? rt->rectIn(local) : local;
    const glm::vec2 own = rt ? glm::vec2(object.transform().localScale()) : glm::vec2(1.0f);
    const glm::vec2 pivot =
        rt ? next.local.min + next.local.size() * rt->pivot : next.local.centre();
    // Scaling about the pivot, inside the parent's own scaling.
    next.offset = offset + scale * pivot * (glm::vec2(1.0f) - own);
    next.scale = scale * own;
    return next;
}

std::optional<CanvasProjection> CanvasProjection::of(const Canvas& canvas, glm::vec2 screenPixels) {
    CanvasProjection p;
    // Only a pointer is kept, so the canvas must outlive the projection.
    p.canvas_ = &canvas;
    p.screen_ = screenPixels;
    if (canvas.mode == CanvasMode::ScreenSpace) {
        p.scale_ = canvas.scaleFactor(screenPixels);
        // A 1920 by 1080 screen at scale 1.5 gives a canvas of 1280 by 720 units.
        p.canvasRect_ = {glm::vec2(0.0f), screenPixels / p.scale_};
        p.pixelsPerUnit_ = p.scale_;
        return p;
    }
    if (!currentWorldView().camera)
        return std::nullopt;
    const auto* rt = canvas.getComponent<RectTransform>();
    // Must be set before toScreen is called below, which takes the pivot from this rectangle's
    // size.
    p.canvasRect_ = {glm::vec2(0.0f), rt ? rt->sizeDelta : kDefaultWorldCanvasSize};
    const auto whole = p.toScreen(p.canvasRect_);
    if (!whole)
        return std::nullopt;
    const float height = p.canvasRect_.size().y;
    p.pixelsPerUnit_ = height > 0.0f ? whole->size().y / height : 1.0f;
    return p;
}

std::optional<UiRect> CanvasProjection::toScreen(const UiRect& r) const {
    if (canvas_->mode == CanvasMode::ScreenSpace) {
        // Canvas y runs up from the bottom; screen y runs down from the top.
        return UiRect{{r.min.x * scale_, screen_.y - r.max.y * scale_},
                      {r.max.x * scale_, screen_.y - r.min.y * scale_}};
    }
    const WorldView view = currentWorldView();
    if (!view.camera)
        return std::nullopt;
    const auto* rt = canvas_->getComponent<RectTransform>();
    // The canvas object's position marks the pivot, so corners are measured from there.
    const glm::vec2 pivot = (rt ? rt->pivot : glm::vec2(0.5f)) * canvasRect_.size();
    const Transform& placement = canvas_->transform();
    // Starts inside out, so the first corner sets both ends.
    UiRect bounds{glm::vec2(1e30f), glm::vec2(-1e30f)};
    // A turned canvas can have its extremes at any corner, so all four are projected; the result
    // is the upright box around them.
    for (glm::vec2 corner :
         {r.min, r.max, glm::vec2(r.min.x, r.max.y), glm::vec2(r.max.x, r.min.y)}) {
        const Vec3 world = placement.transformPoint(Vec3(corner - pivot, 0.0f));
        const Vec3 seen = view.project(world, screen_);
        // One corner behind the camera empties the whole rectangle, as its projection would be
        // meaningless.
        if (seen.z <= 0.0f)
            return std::nullopt;
        const glm::vec2 pixel(seen.x, seen.y);
        bounds.min = glm::min(bounds.min, pixel);
        bounds.max = glm::max(bounds.max, pixel);
    }
    return bounds;
}

void layOutCanvas(const Canvas& canvas, glm::vec2 screenPixels,
                  const std::function<void(const LaidOutElement&)>& visit) {
    const auto projection = CanvasProjection::of(canvas, screenPixels);
    if (!projection)
        return;
    // The canvas object itself fills the canvas rectangle; its anchors and local scale are not
    // applied at this stage.
    ElementPlacement root;
    root.local = projection->canvasRect();
    visitBelow(canvas.sceneObject(), root, *projection, canvas, visit);
}

std::optional<UiRect> screenRectOf(const SceneObject& element, glm::vec2 screenPixels) {
    // The chain from the root canvas down to the element.
    std::vector<const SceneObject*> chain;
    const Canvas* root = nullptr;
    // Climbs to the top without stopping, so the last enabled canvas met, the outermost, wins.
    for (const SceneObject* o = &element; o; o = o->parent()) {
        chain.push_back(o);
        if (const Canvas* c = o->getComponent<Canvas>(); c && c->isActiveAndEnabled())
            root = c;
    }
    if (!root || !element.activeInHierarchy())
        return std::nullopt;
    // Drops the objects above the root canvas, which have no part in the layout.
    while (chain.back() != &root->sceneObject())
        chain.pop_back();
    const auto projection = CanvasProjection::of(*root, screenPixels);
    if (!projection)
        return std::nullopt;
    ElementPlacement placement;
    placement.local = projection->canvasRect();
    // Skips the root canvas, whose rectangle is already the starting placement. If the element is
    // that canvas, the loop does not run.
    for (auto it = chain.rbegin() + 1; it != chain.rend(); ++it)
        placement = placement.child(**it);
    return projection->toScreen(placement.inCanvas());
}

}  // namespace engine
