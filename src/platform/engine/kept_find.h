#pragma once
// The first active component of a type, found once and kept while it lives
// and stays active: for a component that needs the same object every frame
// (the player's car) where a search would walk every object each time. A
// second one appearing while the kept one stays active is not picked up.

#include "platform/engine/engine.h"
#include "platform/engine/object.h"
#include "platform/engine/scene_object.h"

namespace engine {

template <class T>
class KeptFind {
  public:
    T* get() {
        if (!found_ || !found_->sceneObject().activeInHierarchy())
            found_ = runtime().findObjectOfType<T>();
        return found_.get();
    }

  private:
    Ref<T> found_;
};

}  // namespace engine
