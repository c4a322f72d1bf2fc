#pragma once
// Internal to the engine: the bookkeeping of one deep copy. While it exists,
// references copied into the new tree register their slots; afterwards every
// slot that points into the original tree is re-pointed at the copy.

#include "platform/engine/detail/internal_only.h"

#include <unordered_map>
#include <unordered_set>

#include "platform/engine/object.h"

namespace engine::detail {

class CopyContext {
  public:
    CopyContext();
    ~CopyContext();
    CopyContext(const CopyContext&) = delete;

    void map(const EngineObject& original, const EngineObject& copy);
    void remapReferences();

  private:
    friend void noteCopiedReference(LifeSlot* slot);
    friend void forgetCopiedReference(LifeSlot* slot);
    CopyContext* previous_;
    std::unordered_set<LifeSlot*> slots_;
    std::unordered_map<const Life*, std::shared_ptr<Life>> counterparts_;
};

}  // namespace engine::detail
