/*
 * Holds one scene's tree of objects and moves whole root subtrees in and out of it. Ownership runs
 * downwards through unique_ptr, from the scene to its roots and from each object to its children,
 * while parent_ and scene_ are plain pointers back up. Whoever hangs an object elsewhere has to
 * set those pointers along with the move.
 */
#include "platform/engine/scene.h"

#include <algorithm>

#include "platform/engine/engine.h"

namespace engine {

Scene::Scene(std::string name, int buildIndex, Kind kind)
    : name_(std::move(name)), buildIndex_(buildIndex), kind_(kind) {}

Scene::~Scene() = default;

SceneObject& Scene::createObject(std::string name, Transform* parent) {
    auto object = std::make_unique<SceneObject>(std::move(name));
    SceneObject& created = *object;
    created.scene_ = this;
    if (parent) {
        SceneObject& parentObject = parent->sceneObject();
        created.parent_ = &parentObject;
        // The parent's scene wins over the one this was called on.
        created.setSceneRecursive(parentObject.scene());
        parentObject.children_.push_back(std::move(object));
    } else {
        roots_.push_back(std::move(object));
    }
    if (Engine::exists())
        Engine::current().objectActiveChanged(created, false);
    return created;
}

SceneObject* Scene::find(std::string_view name, bool includeInactive) const {
    // Depth first: the first match in hierarchy order.
    struct Search {
        static SceneObject* in(SceneObject& o, std::string_view name, bool includeInactive) {
            // An inactive object hides its whole subtree, active children included.
            if (!includeInactive && !o.activeSelf())
                return nullptr;
            if (o.name() == name)
                return &o;
            for (const auto& child : o.children()) {
                if (auto* found = in(*child, name, includeInactive))
                    return found;
            }
            return nullptr;
        }
    };
    for (const auto& root : roots_) {
        if (auto* found = Search::in(*root, name, includeInactive))
            return found;
    }
    return nullptr;
}

void Scene::adopt(std::unique_ptr<SceneObject> object, int index) {
    object->parent_ = nullptr;
    object->setSceneRecursive(this);
    // With three roots, index 1 inserts before the second, while -1 or 3 appends.
    if (index < 0 || index >= static_cast<int>(roots_.size())) {
        roots_.push_back(std::move(object));
    } else {
        roots_.insert(roots_.begin() + index, std::move(object));
    }
}

std::unique_ptr<SceneObject> Scene::release(SceneObject& root) {
    auto it =
        std::find_if(roots_.begin(), roots_.end(), [&](const auto& r) { return r.get() == &root; });
    if (it == roots_.end())
        return nullptr;
    // Taken out before the erase, which would otherwise destroy the object.
    auto owned = std::move(*it);
    roots_.erase(it);
    return owned;
}

}  // namespace engine
