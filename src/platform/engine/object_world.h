#pragma once
// The object world: the live objects and their callbacks. It keeps a
// dispatch list of the enabled components for each frame callback, runs
// awake/onEnable/start/onDisable/ onDestroy as objects and components come and go, makes deep
// copies, destroys at the end of the frame (or at once) and finds objects.

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/scene_manager.h"

namespace engine {

class Scheduler;
namespace detail {
class CopyContext;
}

class ObjectWorld {
  public:
    ObjectWorld(Scheduler& scheduler, SceneManager& scenes);
    ObjectWorld(const ObjectWorld&) = delete;

    // ---- the frame's callbacks, for every started, enabled component
    void runPendingStarts();
    void fixedUpdate();
    void update();
    void lateUpdate();
    // End of frame: what was destroyed during the frame goes.
    void flushDestroyed();

    // ---- objects
    SceneObject& createObject(std::string name);
    // Deep copies, named "<original>(Clone)"; see Engine::instantiate.
    SceneObject& instantiate(const SceneObject& original, Transform* parent, const Vec3* position,
                             const Quat* rotation, bool keepWorldPlacement);
    void destroy(SceneObject& object);
    void destroy(Component& component);
    void destroyImmediate(SceneObject& object);
    void destroyImmediate(Component& component);
    // Scene loads: every root of a scene goes / a new scene's roots wake.
    void destroyAllIn(Scene& scene);
    void activateRoots(Scene& scene);

    // ---- finding (active objects of the active scene and the persistent set)
    SceneObject* findObject(std::string_view name) const;
    template <class T>
    T* findObjectOfType() const {
        for (Scene* scene : scenes_.searchOrder()) {
            for (const auto& root : scene->roots()) {
                if (auto* found = root->getComponentInChildren<T>())
                    return found;
            }
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> findObjectsOfType() const {
        std::vector<T*> all;
        for (Scene* scene : scenes_.searchOrder()) {
            for (const auto& root : scene->roots()) {
                auto found = root->getComponentsInChildren<T>();
                all.insert(all.end(), found.begin(), found.end());
            }
        }
        return all;
    }

    // ---- notifications from objects and components
    void componentEnabledChanged(Component& component);
    void componentAttached(Component& component);
    void objectActiveChanged(SceneObject& object, bool wasLiveAndActive);

    // One line per broken invariant; see Engine::validate.
    std::vector<std::string> validate() const;

  private:
    // The frame callbacks, in the order of their OverriddenCallback bits.
    enum FrameCallback : std::size_t { kFixedUpdate, kUpdate, kLateUpdate, kFrameCallbackCount };
    template <void (Component::*Callback)(), FrameCallback Which>
    void dispatch(const char* name);
    void activateTree(SceneObject& object);
    void deactivateTree(SceneObject& object);
    void enterLive(Component& component);
    void leaveLive(Component& component);
    void destroyObjectNow(SceneObject& object);
    void destroyComponentNow(Component& component);
    void callDestroy(SceneObject& object);
    static std::unique_ptr<SceneObject> cloneObject(const SceneObject& original,
                                                    SceneObject* parent, detail::CopyContext& copy);
    using EnabledCounts = std::array<std::size_t, kFrameCallbackCount>;  // per dispatch list
    void validateTree(const SceneObject& object, const Scene* scene, const SceneObject* parent,
                      EnabledCounts& enabledCount, std::vector<std::string>& problems) const;

    Scheduler& scheduler_;
    SceneManager& scenes_;
    // The enabled components that take one frame callback, in the order they
    // were enabled; one that leaves leaves a hole until the frame ends.
    struct DispatchList {
        std::vector<Component*> components;
        std::size_t holes = 0;
    };
    std::array<DispatchList, kFrameCallbackCount> dispatch_;
    std::vector<Ref<Component>> pendingStarts_;
    std::vector<Ref<SceneObject>> destroyObjects_;
    std::vector<Ref<Component>> destroyComponents_;
};

}  // namespace engine
