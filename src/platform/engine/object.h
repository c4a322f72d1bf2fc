#pragma once
// The base of everything the engine owns (scene objects and components), and
// the weak reference the game holds them by.

#include <memory>
#include <type_traits>
#include <utility>

namespace engine {

class EngineObject;

namespace detail {
// Shared between an engine object and every reference to it. The engine clears
// `target` when the object is really destroyed, so references read empty.
struct Life {
    EngineObject* target = nullptr;
};

// Reference fix-ups during a deep copy: while a copy is being made, every
// reference constructed by copying registers itself so that the copier can
// point it at the copy's counterpart afterwards.
using LifeSlot = std::shared_ptr<Life>;
void noteCopiedReference(LifeSlot* slot);
void forgetCopiedReference(LifeSlot* slot);
bool copyInProgress();
}  // namespace detail

class EngineObject {
  public:
    EngineObject() : life_(std::make_shared<detail::Life>(detail::Life{this})) {}
    // A copy is a new object with a new identity.
    EngineObject(const EngineObject&) : life_(std::make_shared<detail::Life>(detail::Life{this})) {}
    EngineObject& operator=(const EngineObject&) = delete;
    virtual ~EngineObject() { life_->target = nullptr; }

    const std::shared_ptr<detail::Life>& life() const { return life_; }

  private:
    std::shared_ptr<detail::Life> life_;
};

// A non-owning reference to a scene object or component. It reads as empty
// once the target has been destroyed; it never keeps the target alive.
// Inside a template or object tree, references to objects of the same tree
// are re-pointed at the counterparts when the tree is copied.
template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : life_(target ? target->life() : nullptr) {}
    Ref(T& target) : life_(target.life()) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : Ref(other.get()) {}

    Ref(const Ref& other) : life_(other.life_) {
        if (detail::copyInProgress())
            detail::noteCopiedReference(&life_);
    }
    Ref(Ref&& other) noexcept : life_(std::move(other.life_)) {
        if (detail::copyInProgress()) {
            detail::forgetCopiedReference(&other.life_);
            detail::noteCopiedReference(&life_);
        }
    }
    Ref& operator=(const Ref& other) {
        life_ = other.life_;
        if (detail::copyInProgress())
            detail::noteCopiedReference(&life_);
        return *this;
    }
    Ref& operator=(Ref&& other) noexcept {
        life_ = std::move(other.life_);
        if (detail::copyInProgress())
            detail::noteCopiedReference(&life_);
        return *this;
    }
    ~Ref() {
        if (detail::copyInProgress())
            detail::forgetCopiedReference(&life_);
    }

    T* get() const { return life_ && life_->target ? static_cast<T*>(life_->target) : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& other) const { return get() == other.get(); }
    bool operator==(const T* other) const { return get() == other; }

  private:
    std::shared_ptr<detail::Life> life_;
};

}  // namespace engine
