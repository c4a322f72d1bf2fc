/*
 * Implements an object's active state, layer, component list and named messages. Changes are
 * stored first and then reported to the engine, if one exists, which is given the state from
 * before where it matters. Messages go through the components in list order and, when broadcast,
 * on down the tree.
 */
#include "platform/engine/scene_object.h"

#include <algorithm>

#include "platform/engine/engine.h"
#include "platform/engine/scene.h"

namespace engine {

SceneObject::SceneObject(std::string name) : name_(std::move(name)) {
    auto transform = std::make_unique<Transform>();
    // The transform is always component 0 and bypasses attach, so the engine is not told of it.
    // The plain pointer stays valid when the vector grows, as only the unique_ptr moves.
    transform->owner_ = this;
    transform_ = transform.get();
    components_.push_back(std::move(transform));
}

SceneObject::~SceneObject() = default;

bool SceneObject::activeInHierarchy() const {
    for (const SceneObject* o = this; o; o = o->parent_) {
        if (!o->activeSelf_)
            return false;
    }
    return true;
}

bool SceneObject::isLiveAndActive() const {
    return scene_ && scene_->isLive() && activeInHierarchy();
}

void SceneObject::setActive(bool active) {
    if (activeSelf_ == active)
        return;
    // Must be read before the flag changes. Under an inactive parent it is false whichever way the
    // flag goes.
    const bool wasActive = isLiveAndActive();
    activeSelf_ = active;
    if (Engine::exists())
        Engine::current().objectActiveChanged(*this, wasActive);
}

void SceneObject::setLayer(int layer) {
    const int clamped = std::clamp(layer, 0, 31);
    // Compared after clamping, so asking for layer 40 on an object already at 31 notifies nobody.
    if (clamped == layer_)
        return;
    layer_ = clamped;
    for (TransformWatcher* watcher : transform_->watching_.own)
        watcher->layerChanged();
}

void SceneObject::attach(std::unique_ptr<Component> component) {
    Component& added = *component;
    added.owner_ = this;
    components_.push_back(std::move(component));
    ++Component::listenerChanges_;
    if (Engine::exists())
        Engine::current().componentAttached(added);
}

void SceneObject::setSceneRecursive(Scene* scene) {
    scene_ = scene;
    for (auto& child : children_)
        child->setSceneRecursive(scene);
}

void SceneObject::sendMessage(const std::string& name, const Value& argument) {
    // Checked once: a handler that deactivates the object does not keep the message from the
    // remaining components.
    if (!activeInHierarchy())
        return;
    // By index: a handler may add components.
    for (std::size_t i = 0; i < components_.size(); ++i) {
        components_[i]->receiveMessage(name, argument);
    }
}

void SceneObject::broadcastMessage(const std::string& name, const Value& argument) {
    if (!activeInHierarchy())
        return;
    sendMessage(name, argument);
    // Handlers may add or destroy children, so the loop runs over a copy. Destroyed ones test
    // false and are skipped; ones added meanwhile are not visited.
    std::vector<Ref<SceneObject>> children;
    children.reserve(children_.size());
    for (auto& child : children_)
        children.emplace_back(child.get());
    for (auto& child : children) {
        if (child)
            child->broadcastMessage(name, argument);
    }
}

}  // namespace engine
