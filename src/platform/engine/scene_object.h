#pragma once
// Scene objects: a name, an active flag, a physics layer, a transform and an
// ordered list of components. An object owns its children; a scene (or the
// template registry) owns the root objects.

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/transform.h"
#include "platform/engine/value.h"

namespace engine {

class Scene;

class SceneObject final : public EngineObject {
  public:
    explicit SceneObject(std::string name = "Object");
    ~SceneObject() override;
    SceneObject(const SceneObject&) = delete;

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    // Active in the hierarchy of a live scene: its components get callbacks.
    bool isLiveAndActive() const;
    // Activating calls awake/onEnable below it (in a live scene); deactivating
    // calls onDisable and stops the routines of everything below it.
    void setActive(bool active);

    int layer() const { return layer_; }
    void setLayer(int layer);
    bool isStatic() const { return static_; }
    void setStatic(bool isStatic) { static_ = isStatic; }

    Transform& transform() const { return *transform_; }
    SceneObject* parent() const { return parent_; }
    const std::vector<std::unique_ptr<SceneObject>>& children() const { return children_; }
    // The scene, persistent set or template registry the object lives in.
    Scene* scene() const { return scene_; }

    // Adds a component at the end of the list. On an active object of a live
    // scene its awake and onEnable run before this returns.
    template <class T, class... Args>
    T& addComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *component;
        attach(std::move(component));
        return ref;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    template <class T>
    T* getComponent() const {
        for (const auto& c : components_) {
            if (auto* typed = dynamic_cast<T*>(c.get()))
                return typed;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> getComponents() const {
        std::vector<T*> found;
        for (const auto& c : components_) {
            if (auto* typed = dynamic_cast<T*>(c.get()))
                found.push_back(typed);
        }
        return found;
    }
    // Depth first, this object included; inactive objects only on request.
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy())
            return nullptr;
        if (auto* own = getComponent<T>())
            return own;
        for (const auto& child : children_) {
            if (auto* found = child->getComponentInChildren<T>(includeInactive))
                return found;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> getComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> found;
        collectInChildren(found, includeInactive);
        return found;
    }
    // This object first, then its ancestors.
    template <class T>
    T* getComponentInParent() const {
        for (const SceneObject* o = this; o; o = o->parent_) {
            if (auto* found = o->getComponent<T>())
                return found;
        }
        return nullptr;
    }

    // Named messages to the components of this object (and, broadcast, of
    // every object below it). Inactive objects receive nothing.
    void sendMessage(const std::string& name, const Value& argument = {});
    void broadcastMessage(const std::string& name, const Value& argument = {});

  private:
    friend class Transform;
    friend class Engine;
    friend class ObjectWorld;
    friend class Scene;

    template <class T>
    void collectInChildren(std::vector<T*>& found, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy())
            return;
        for (const auto& c : components_) {
            if (auto* typed = dynamic_cast<T*>(c.get()))
                found.push_back(typed);
        }
        for (const auto& child : children_)
            child->collectInChildren(found, includeInactive);
    }
    void attach(std::unique_ptr<Component> component);
    void setSceneRecursive(Scene* scene);

    std::string name_;
    bool activeSelf_ = true;
    bool static_ = false;
    int layer_ = 0;
    Transform* transform_ = nullptr;
    SceneObject* parent_ = nullptr;
    Scene* scene_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
    std::vector<std::unique_ptr<SceneObject>> children_;
};

template <class T>
T* Component::getComponent() const {
    return owner_->getComponent<T>();
}
template <class T>
T* Component::getComponentInChildren(bool includeInactive) const {
    return owner_->getComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::getComponentInParent() const {
    return owner_->getComponentInParent<T>();
}

}  // namespace engine
