/*
 * Turns the ad settings JSON into AdIdentifiers. load hands the record to parse, which reads the
 * plain fields itself and passes each slot's object of ids to readUnits.
 */
#include "ads/ad_identifiers.h"

#include <nlohmann/json.hpp>

#include "gameplay/settings/record_fields.h"
#include "gameplay/settings/record_loading.h"
#include "platform/engine/engine.h"
#include "platform/engine/resources.h"

namespace adverts {
namespace {

AdUnitIds readUnits(const engine::RecordReader& record, const std::string& field) {
    // Checked first, so that a missing or mistyped slot is reported under its own name, such as
    // "banner".
    if (!record.json().contains(field) || !record.json()[field].is_object())
        throw engine::ResourceError(record.file(), field, "an object of ad-unit ids");
    const engine::RecordReader units(record.file(), record.json()[field]);
    gameplay::record::rejectUnknownFields(units, {"android", "ios", "altStore", "desktop"});
    // Filled by position: the order must stay that of AdUnitIds' members, since all four are
    // strings and a swap would still compile.
    return {units.text("android"), units.text("ios"), units.text("altStore"),
            units.text("desktop")};
}

AdIdentifiers parse(const engine::RecordReader& record) {
    gameplay::record::rejectUnknownFields(record, {"adsEnabled", "adServer", "videoAdGameId",
                                                   "banner", "interstitial", "rewardedVideo"});
    AdIdentifiers ids;
    ids.adsEnabled = record.flag("adsEnabled");
    // Read with an empty fallback, so a record may leave it out.
    ids.adServer = record.text("adServer", "");
    ids.videoAdGameId = record.text("videoAdGameId");
    ids.banner = readUnits(record, "banner");
    ids.interstitial = readUnits(record, "interstitial");
    ids.rewardedVideo = record.text("rewardedVideo");
    return ids;
}

}  // namespace

const AdIdentifiers& AdIdentifiers::Instance() {
    return gameplay::record::loadOnce<AdIdentifiers>();
}

AdIdentifiers AdIdentifiers::load(const engine::Resources& resources) {
    return gameplay::record::load(resources, kResourcePath, parse);
}

}  // namespace adverts
