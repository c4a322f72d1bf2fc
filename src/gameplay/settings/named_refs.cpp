/*
 * Resolves authored names to templates and sound clips at the moment of use. A template is kept
 * once found, while a clip is looked up afresh on each call. Both log a missing name once per
 * reference object and go on trying afterwards.
 */
#include "gameplay/settings/named_refs.h"

#include "platform/engine.h"
#include "platform/engine/asset_registry.h"
#include "platform/engine/log.h"
#include "platform/engine/scene_object.h"

namespace gameplay {

TemplateRef::TemplateRef(std::string name, std::string field)
    : name_(std::move(name)), field_(std::move(field)) {}

engine::SceneObject* TemplateRef::get() const {
    // Without an engine there is no registry to ask, so the miss is not logged and a later call
    // can still report it.
    if (found_ || !engine::Engine::exists())
        return found_.get();
    found_ = engine::Engine::current().findTemplate(name_);
    if (!found_ && !reported_) {
        engine::log("No template \"" + name_ + "\" is registered (" + field_ + ")");
        reported_ = true;
    }
    return found_.get();
}

ClipRef::ClipRef(std::string name, std::string field)
    : name_(std::move(name)), field_(std::move(field)) {}

std::shared_ptr<engine::AudioClip> ClipRef::get() const {
    auto clip = engine::assets<engine::AudioClip>().find(name_);
    if (!clip && !reported_) {
        engine::log("No sound clip \"" + name_ + "\" is registered (" + field_ + ")");
        reported_ = true;
    }
    return clip;
}

}  // namespace gameplay
