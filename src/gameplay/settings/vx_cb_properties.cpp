/*
 * Reads the ad-placement record, whose three fields are all optional, and caches it through
 * loadOnce. Unknown fields and a negative count are refused.
 */
#include "gameplay/settings/vx_cb_properties.h"

#include "gameplay/settings/record_fields.h"
#include "gameplay/settings/record_loading.h"

namespace gameplay {

namespace {

VX_CBProperties parse(const engine::RecordReader& reader) {
    record::rejectUnknownFields(
        reader, {"showAdsOnMainMenu", "showAdsOnGameOver", "showAdsOnEachGameOver"});
    // An untouched instance supplies the fallbacks, so the default values stand only in the class
    // definition. An empty object {} therefore gives true, true and 3.
    const VX_CBProperties defaults;
    VX_CBProperties p;
    p.showAdsOnMainMenu = reader.flag("showAdsOnMainMenu", defaults.showAdsOnMainMenu);
    p.showAdsOnGameOver = reader.flag("showAdsOnGameOver", defaults.showAdsOnGameOver);
    p.showAdsOnEachGameOver =
        record::count(reader, "showAdsOnEachGameOver", defaults.showAdsOnEachGameOver);
    return p;
}

}  // namespace

const VX_CBProperties& VX_CBProperties::Instance() {
    return record::loadOnce<VX_CBProperties>();
}

VX_CBProperties VX_CBProperties::load(const engine::Resources& resources) {
    return record::load(resources, kResourcePath, parse);
}

}  // namespace gameplay
