#pragma once
// Components: the game's behaviour, attached to scene objects.
//
// Lifecycle, as the engine calls it:
//   awake      once, when the object is first active in the hierarchy of a
//              live scene (during the copy of an active template, at scene
//              load for scene objects, at first activation otherwise);
//   onEnable   right after awake, and each time the component becomes
//              enabled and active again;
//   start      once, before the component's first fixedUpdate/update;
//   fixedUpdate, update, lateUpdate   per physics step / frame / after all
//              frame updates and routines;
//   onDisable  when disabled or deactivated (also before destruction);
//   onDestroy  when destroyed (only if awake ran).
// Collision and trigger callbacks come from the physics world, pointer
// clicks from the UI.
//
// Every component type derives from Behaviour<Self> (or Behaviour<Self, Base>)
// so that the engine can copy it. Components refer to other objects only
// through Ref<T>: references into the copied tree are re-pointed by a copy.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/engine/object.h"
#include "platform/engine/routine.h"
#include "platform/engine/value.h"

namespace engine {

class SceneObject;
class Transform;
class Collider;
struct Collision;
struct PointerEvent;

class Component : public EngineObject {
  public:
    Component() = default;
    Component(const Component& other);
    ~Component() override;

    virtual std::unique_ptr<Component> clone() const = 0;

    SceneObject& sceneObject() const { return *owner_; }
    Transform& transform() const;
    const std::string& name() const;
    // The component's class, as written in code ("VX_PlayerHandler").
    std::string typeName() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    // Enabled, on an object active in the hierarchy of a live scene.
    bool isActiveAndEnabled() const { return enabledState_; }

    // Shortcuts to the owning object's lookups.
    template <class T>
    T* getComponent() const;
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* getComponentInParent() const;

    // Lifecycle callbacks (see top of file).
    virtual void awake() {}
    virtual void onEnable() {}
    virtual void start() {}
    virtual void fixedUpdate() {}
    virtual void update() {}
    virtual void lateUpdate() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}
    virtual void onCollisionEnter(const Collision&) {}
    virtual void onTriggerStay(Collider&) {}
    virtual void onTriggerExit(Collider&) {}
    virtual void onPointerClick(const PointerEvent&) {}

    // The frame, step and contact callbacks above that the component's class
    // overrides, as OverriddenCallback bits: the engine calls no others.
    virtual unsigned overriddenCallbacks() const = 0;
    // The same, known from the component's first enabling on (none before).
    bool overridesAny(unsigned callbacks) const { return (callbacks_ & callbacks) != 0; }
    // Counts changes to any object's component list or any component's
    // enabled state: a cache of the components that take a callback holds
    // while this stays the same.
    static std::uint64_t listenerChanges() { return listenerChanges_; }

    // Named messages. Returns false when this component has no handler.
    bool receiveMessage(const std::string& name, const Value& argument);

    // Timed routines. Starting one on an inactive object logs a line and
    // returns 0. The routine runs at once up to its first suspension.
    RoutineId startRoutine(Routine routine);
    RoutineId startRoutine(const std::string& name, const Value& argument = {});
    void stopRoutine(RoutineId id);
    void stopAllRoutines();

    // Repeating timers in game time: call the named message handler after
    // `firstDelay` seconds and then every `interval` seconds (interval <= 0:
    // once). They end with the component or with cancelInvoke.
    void invokeRepeating(const std::string& name, float firstDelay, float interval);
    void invoke(const std::string& name, float delay) { invokeRepeating(name, delay, 0.0f); }
    void cancelInvoke(const std::string& name);
    void cancelInvoke();
    bool isInvoking(const std::string& name) const;

  protected:
    // Handlers are member functions, so that a copied component calls its
    // own copy: register them in the constructor.
    template <class C>
    void onMessage(std::string name, void (C::*handler)()) {
        addMessage(std::move(name), [handler](Component& self, const Value&) {
            (static_cast<C&>(self).*handler)();
        });
    }
    template <class C, class A>
    void onMessage(std::string name, void (C::*handler)(A)) {
        addMessage(std::move(name), [handler](Component& self, const Value& value) {
            (static_cast<C&>(self).*handler)(convert<std::decay_t<A>>(value));
        });
    }
    template <class C>
    void onRoutine(std::string name, Routine (C::*routine)()) {
        addRoutine(std::move(name), [routine](Component& self, const Value&) {
            return (static_cast<C&>(self).*routine)();
        });
    }
    template <class C, class A>
    void onRoutine(std::string name, Routine (C::*routine)(A)) {
        addRoutine(std::move(name), [routine](Component& self, const Value& value) {
            return (static_cast<C&>(self).*routine)(convert<std::decay_t<A>>(value));
        });
    }

  private:
    friend class SceneObject;
    friend class Engine;
    friend class ObjectWorld;

    template <class A>
    static A convert(const Value& value) {
        if constexpr (std::is_same_v<A, Value>)
            return value;
        else if constexpr (std::is_same_v<A, float>)
            return value.asFloat();
        else if constexpr (std::is_same_v<A, int>)
            return value.asInt();
        else if constexpr (std::is_same_v<A, bool>)
            return value.asBool();
        else
            return value.asString();
    }
    using MessageFn = std::function<void(Component&, const Value&)>;
    using RoutineFn = std::function<Routine(Component&, const Value&)>;
    void addMessage(std::string name, MessageFn fn);
    void addRoutine(std::string name, RoutineFn fn);

    SceneObject* owner_ = nullptr;
    bool enabled_ = true;
    // Engine bookkeeping, reset in copies.
    bool awoken_ = false;
    bool started_ = false;
    bool enabledState_ = false;  // onEnable ran without a matching onDisable
    // Slots in the engine's dispatch lists of fixedUpdate, update and
    // lateUpdate; -1 where not listed.
    std::array<int, 3> dispatchSlots_{-1, -1, -1};
    unsigned callbacks_ = 0;  // overriddenCallbacks(), kept while live
    static inline std::uint64_t listenerChanges_ = 0;
    std::vector<std::pair<std::string, MessageFn>> messages_;
    std::vector<std::pair<std::string, RoutineFn>> routines_;
};

enum OverriddenCallback : unsigned {
    kOverridesFixedUpdate = 1u << 0,
    kOverridesUpdate = 1u << 1,
    kOverridesLateUpdate = 1u << 2,
    kOverridesCollisionEnter = 1u << 3,
    kOverridesTriggerStay = 1u << 4,
    kOverridesTriggerExit = 1u << 5,
};

namespace detail {
// Whether T or a class between it and Component overrides a callback: only
// then does naming it through T give a member of another class.
template <class T>
constexpr unsigned callbacksOverriddenBy() {
    const auto bit = [](bool overridden, unsigned bit) { return overridden ? bit : 0u; };
    using Frame = void (Component::*)();
    return bit(!std::is_same_v<decltype(&T::fixedUpdate), Frame>, kOverridesFixedUpdate) |
           bit(!std::is_same_v<decltype(&T::update), Frame>, kOverridesUpdate) |
           bit(!std::is_same_v<decltype(&T::lateUpdate), Frame>, kOverridesLateUpdate) |
           bit(!std::is_same_v<decltype(&T::onCollisionEnter),
                               void (Component::*)(const Collision&)>,
               kOverridesCollisionEnter) |
           bit(!std::is_same_v<decltype(&T::onTriggerStay), void (Component::*)(Collider&)>,
               kOverridesTriggerStay) |
           bit(!std::is_same_v<decltype(&T::onTriggerExit), void (Component::*)(Collider&)>,
               kOverridesTriggerExit);
}
}  // namespace detail

// The base every concrete component derives from; gives it its copy.
template <class Self, class Base = Component>
class Behaviour : public Base {
  public:
    using Base::Base;
    std::unique_ptr<Component> clone() const override {
        return std::make_unique<Self>(static_cast<const Self&>(*this));
    }
    unsigned overriddenCallbacks() const override { return detail::callbacksOverriddenBy<Self>(); }
};

}  // namespace engine
