/*
 * Tracks the innermost deep copy in progress and re-points the references made during it. Copied
 * references register their slots, map pairs each original with its copy, and remapReferences then
 * switches the slots to the copies.
 */
#include "platform/engine/object.h"

#include "platform/engine/detail/copy_context.h"

namespace engine::detail {

namespace {
CopyContext* activeCopy = nullptr;
}

CopyContext::CopyContext() : previous_(activeCopy) {
    activeCopy = this;
}
CopyContext::~CopyContext() {
    activeCopy = previous_;
}

void CopyContext::map(const EngineObject& original, const EngineObject& copy) {
    counterparts_[original.life().get()] = copy.life();
}

void CopyContext::remapReferences() {
    // Stop recording first: rebinding assigns references.
    activeCopy = previous_;
    for (LifeSlot* slot : slots_) {
        if (!*slot)
            continue;
        // A reference to something outside the copied tree has no counterpart and keeps its
        // target.
        auto it = counterparts_.find(slot->get());
        if (it != counterparts_.end())
            *slot = it->second;
    }
    slots_.clear();
    activeCopy = this;
}

bool copyInProgress() {
    return activeCopy != nullptr;
}

// Callers must check copyInProgress first, as activeCopy is null outside a copy.
void noteCopiedReference(LifeSlot* slot) {
    activeCopy->slots_.insert(slot);
}

void forgetCopiedReference(LifeSlot* slot) {
    activeCopy->slots_.erase(slot);
}

}  // namespace engine::detail
