/*
 * Gives typed access to the preference store, through CarSave for one car's keys and SavedGame for
 * the global ones. Accessors go straight to the store on each call, so objects over the same store
 * see each other's writes. Both hold only a pointer to it, so the store must outlive them. Range
 * checks happen on reading, and only for the catalog indices; the setters store what they are
 * given.
 */
#include "saved_state/saved_game.h"

#include "platform/engine.h"
#include "platform/engine/prefs.h"
#include "saved_state/encodings.h"
#include "saved_state/keys.h"
#include "saved_state/stored_counts.h"

namespace saved_state {

namespace {

std::string_view optionKey(ImageOption option) {
    switch (option) {
        case ImageOption::Bloom:
            return keys::kBloom;
        case ImageOption::LensFlare:
            return keys::kLensFlare;
        case ImageOption::HqLights:
            return keys::kHqLights;
    }
    // Reached only by a value that matches no case, such as one cast from an integer.
    return keys::kBloom;
}

std::string_view levelSuffix(Upgrade upgrade) {
    switch (upgrade) {
        case Upgrade::Speed:
            return keys::kSpeedLevel;
        case Upgrade::Handling:
            return keys::kHandlingLevel;
        case Upgrade::Brake:
            return keys::kBrakeLevel;
    }
    return keys::kSpeedLevel;
}

// Unless a caller passes a fallback, an absent key reads as 0, the same as a stored 0.
int readInt(const engine::PreferenceStore& store, std::string_view key, int fallback = 0) {
    return store.getInt(std::string(key), fallback);
}

void writeInt(engine::PreferenceStore& store, std::string_view key, int value) {
    store.setInt(std::string(key), value);
}

}  // namespace

// ---- one car

CarSave::CarSave(engine::PreferenceStore& store, std::string carName)
    : store_(&store), carName_(std::move(carName)) {}

// Returns a fresh string. Passing it directly as a string_view argument works because the
// temporary lives until the call ends; a view kept longer would dangle.
std::string CarSave::key(std::string_view suffix) const {
    return keys::perCar(carName_, suffix);
}

bool CarSave::owned() const {
    return readBool(*store_, key(keys::kOwned), false);
}
void CarSave::setOwned() {
    writeBool(*store_, key(keys::kOwned), true);
}

// The catalog's size comes from the caller, as the save knows only the index; one outside it reads
// as 0.
int CarSave::selectedWheel(int wheelCatalogSize) const {
    return readCatalogIndex(*store_, key(keys::kSelectedWheel), wheelCatalogSize);
}
void CarSave::setSelectedWheel(int wheelIndex) {
    writeInt(*store_, key(keys::kSelectedWheel), wheelIndex);
}

// Unlike the wheel index, the level comes back as stored, with no upper or lower limit applied.
int CarSave::level(Upgrade upgrade) const {
    return readInt(*store_, key(levelSuffix(upgrade)));
}
void CarSave::setLevel(Upgrade upgrade, int level) {
    writeInt(*store_, key(levelSuffix(upgrade)), level);
}

// The default covers only a car with no saved colour; damaged text gives transparent black
// instead.
Colour CarSave::bodyColour(const Colour& defaultColour) const {
    return readColour(*store_, key(keys::kBodyColor), defaultColour);
}
void CarSave::setBodyColour(const Colour& colour) {
    writeColour(*store_, key(keys::kBodyColor), colour);
}

// Bought and attached are separate keys and neither setter touches the other, so callers keep the
// two consistent.
bool CarSave::sirenBought() const {
    return readBool(*store_, key(keys::kSiren), false);
}
void CarSave::setSirenBought(bool bought) {
    writeBool(*store_, key(keys::kSiren), bought);
}
bool CarSave::sirenAttached() const {
    return readBool(*store_, key(keys::kSirenAttached), false);
}
void CarSave::setSirenAttached(bool attached) {
    writeBool(*store_, key(keys::kSirenAttached), attached);
}

std::string CarSave::ownedColourKey(std::string_view colourName) const {
    return keys::ownedColour(carName_, colourName);
}
std::string CarSave::ownedWheelKey(int wheelIndex) const {
    return keys::ownedWheel(carName_, wheelIndex);
}
// Colours and wheels count as owned once their key exists, whatever its value, whereas owned()
// needs a stored 1. Writing 0 would therefore not take one away.
bool CarSave::ownsColour(std::string_view colourName) const {
    return isPresent(*store_, ownedColourKey(colourName));
}
bool CarSave::ownsWheel(int wheelIndex) const {
    return isPresent(*store_, ownedWheelKey(wheelIndex));
}
void CarSave::markColourOwned(std::string_view colourName) {
    markPresent(*store_, ownedColourKey(colourName));
}
void CarSave::markWheelOwned(int wheelIndex) {
    markPresent(*store_, ownedWheelKey(wheelIndex));
}

// ---- global keys

SavedGame SavedGame::current() {
    return SavedGame(engine::prefs());
}

int SavedGame::currency() const {
    return readInt(*store_, keys::kCurrency);
}
void SavedGame::setCurrency(int money) {
    writeInt(*store_, keys::kCurrency, money);
}
void SavedGame::addCurrency(std::int64_t amount) {
    // The sum is made in 64 bits because it may not fit an int: 2,000,000,000 plus 500,000,000 is
    // past the 32-bit limit of 2,147,483,647.
    setCurrency(clampedCount(std::int64_t{currency()} + amount));
}

// Returns false with nothing written when the price is negative, which would otherwise add money,
// or more than the balance. Having exactly the price is enough, and a price of 0 still marks the
// item owned.
bool SavedGame::purchase(int price, const std::function<void()>& markOwned) {
    const int money = currency();
    if (price < 0 || money < price)
        return false;
    // Lives until the function returns, so the payment and whatever markOwned writes to this store
    // fall within one batch.
    const engine::PreferenceStore::Batch together(*store_);
    setCurrency(money - price);
    // Must hold something callable: an empty std::function throws here.
    markOwned();
    return true;
}

int SavedGame::bestScore() const {
    return readInt(*store_, keys::kBestScore);
}
// Stores the score without comparing it with the old one; the caller decides whether it is a best.
void SavedGame::setBestScore(int score) {
    writeInt(*store_, keys::kBestScore, score);
}

int SavedGame::selectedPlayerCarIndex(int carCatalogSize) const {
    return readCatalogIndex(*store_, keys::kSelectedPlayerCarIndex, carCatalogSize);
}
void SavedGame::setSelectedPlayerCarIndex(int carIndex) {
    writeInt(*store_, keys::kSelectedPlayerCarIndex, carIndex);
}

// No catalog size is taken here, so the caller must check the index before using it.
int SavedGame::selectedModeIndex() const {
    return readInt(*store_, keys::kSelectedModeIndex);
}
void SavedGame::setSelectedModeIndex(int modeIndex) {
    writeInt(*store_, keys::kSelectedModeIndex, modeIndex);
}

int SavedGame::totalPlayedCount() const {
    return readInt(*store_, keys::kTotalPlayedCount);
}
void SavedGame::setTotalPlayedCount(int count) {
    writeInt(*store_, keys::kTotalPlayedCount, count);
}

// Sound is on until the player turns it off, while VR starts off.
bool SavedGame::soundOn() const {
    return readBool(*store_, keys::kSound, true);
}
void SavedGame::setSoundOn(bool on) {
    writeBool(*store_, keys::kSound, on);
}

bool SavedGame::vrOn() const {
    return readBool(*store_, keys::kVr, false);
}
void SavedGame::setVrOn(bool on) {
    writeBool(*store_, keys::kVr, on);
}

std::string SavedGame::vrLocation() const {
    return store_->getString(std::string(keys::kVrLocation));
}

// Tells a type never chosen from a stored 0, which controllerType alone cannot.
bool SavedGame::hasControllerType() const {
    return isPresent(*store_, keys::kControllerType);
}
int SavedGame::controllerType() const {
    return readInt(*store_, keys::kControllerType);
}
void SavedGame::setControllerType(int type) {
    writeInt(*store_, keys::kControllerType, type);
}

float SavedGame::tiltNeutral() const {
    return store_->getFloat(std::string(keys::kTiltNeutral), 0.0f);
}
void SavedGame::setTiltNeutral(float degrees) {
    store_->setFloat(std::string(keys::kTiltNeutral), degrees);
}
// The caller supplies the default here, whereas the neutral angle falls back to a fixed 0.
float SavedGame::tiltSensitivity(float fallback) const {
    return store_->getFloat(std::string(keys::kTiltSensitivity), fallback);
}
void SavedGame::setTiltSensitivity(float inputPerG) {
    store_->setFloat(std::string(keys::kTiltSensitivity), inputPerG);
}

bool SavedGame::hasOption(ImageOption option) const {
    return isPresent(*store_, optionKey(option));
}
// Returns the raw integer, 0 when absent; hasOption tells the two apart.
int SavedGame::option(ImageOption option) const {
    return readInt(*store_, optionKey(option));
}
void SavedGame::setOption(ImageOption option, int value) {
    writeInt(*store_, optionKey(option), value);
}
// Writes only when the key is absent, so a choice already saved, even 0, survives later calls.
void SavedGame::storeOptionDefault(ImageOption option, bool on) {
    if (!hasOption(option))
        writeBool(*store_, optionKey(option), on);
}

}  // namespace saved_state
