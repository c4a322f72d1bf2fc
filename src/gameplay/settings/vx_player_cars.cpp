/*
 * Turns the stored car record into a typed catalog. load hands parse to the shared record loader,
 * parse reads the bomb vehicle and then the list, and parseEntry fills one car per list entry in
 * the record's order.
 */
#include "gameplay/settings/vx_player_cars.h"

#include "gameplay/settings/record_fields.h"
#include "gameplay/settings/record_loading.h"

namespace gameplay {

namespace {

Cars parseEntry(const engine::RecordReader& reader, const std::string& owner) {
    using namespace record;
    rejectUnknownFields(
        reader, {"playerCar", "maxSpeed", "maxHandling", "maxBraking", "unlocked", "price"});
    // A default-built entry supplies the fallbacks, so the struct's initialisers stay their single
    // source: an entry without a price costs 25000.
    const Cars defaults;
    Cars car;
    car.playerCar = templateNamed(reader, "playerCar", owner);
    car.maxSpeed = reader.number("maxSpeed", defaults.maxSpeed);
    car.maxHandling = reader.number("maxHandling", defaults.maxHandling);
    car.maxBraking = reader.number("maxBraking", defaults.maxBraking);
    car.unlocked = reader.flag("unlocked", defaults.unlocked);
    car.price = count(reader, "price", defaults.price);
    return car;
}

VX_PlayerCars parse(const engine::RecordReader& reader) {
    using namespace record;
    rejectUnknownFields(reader, {"bombedVehicleForBombMode", "cars"});
    const std::string owner = "VX_PlayerCars";
    VX_PlayerCars catalog;
    catalog.bombedVehicleForBombMode = templateNamed(reader, "bombedVehicleForBombMode", owner);
    // The entry's path is joined to the catalog name, so parseEntry's owner text identifies the
    // exact entry. Keep the order, since stored selections are indexes.
    forEachEntry(reader, "cars", [&](const engine::RecordReader& entry, const std::string& path) {
        catalog.cars.push_back(parseEntry(entry, owner + "." + path));
    });
    return catalog;
}

}  // namespace

const VX_PlayerCars& VX_PlayerCars::Instance() {
    return record::loadOnce<VX_PlayerCars>();
}

VX_PlayerCars VX_PlayerCars::load(const engine::Resources& resources) {
    return record::load(resources, kResourcePath, parse);
}

}  // namespace gameplay
