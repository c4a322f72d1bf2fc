/*
 * Builds the wheel catalog from its record, with parse passed to the shared loader and one Wheels
 * appended per list entry.
 */
#include "gameplay/settings/vx_wheels.h"

#include "gameplay/settings/record_fields.h"
#include "gameplay/settings/record_loading.h"

namespace gameplay {

namespace {

VX_Wheels parse(const engine::RecordReader& reader) {
    using namespace record;
    rejectUnknownFields(reader, {"wheels"});
    VX_Wheels catalog;
    // Entries are appended in record order, which stored wheel indexes depend on; reordering the
    // record would change which wheels a saved index selects.
    forEachEntry(reader, "wheels", [&](const engine::RecordReader& entry, const std::string& path) {
        rejectUnknownFields(entry, {"wheel", "unlocked", "price"});
        Wheels wheels;
        wheels.wheel = templateNamed(entry, "wheel", "VX_Wheels." + path);
        wheels.unlocked = entry.flag("unlocked");
        wheels.price = count(entry, "price");
        catalog.wheels.push_back(std::move(wheels));
    });
    return catalog;
}

}  // namespace

const VX_Wheels& VX_Wheels::Instance() {
    return record::loadOnce<VX_Wheels>();
}

VX_Wheels VX_Wheels::load(const engine::Resources& resources) {
    return record::load(resources, kResourcePath, parse);
}

}  // namespace gameplay
