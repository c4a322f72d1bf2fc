#pragma once
// Typed access to everything the game keeps in the preference store: one
// accessor per key, with the key's type, default and encoding. Every write
// goes to the store at once.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "saved_state/colour_codec.h"

namespace engine {
class PreferenceStore;
}

namespace saved_state {

// The image-effect options of the options screen. Each is stored as 1 (on)
// or 0 (off); the options screen leaves its effect alone for any other value,
// so these are read as the raw integer.
enum class ImageOption { Bloom, LensFlare, HqLights };

// Upgrade levels bought in the garage, normally 0-5.
enum class Upgrade { Speed, Handling, Brake };

// The keys of one car, named after the car object ("VX_Pipit(Clone)").
class CarSave {
  public:
    CarSave(engine::PreferenceStore& store, std::string carName);

    const std::string& carName() const { return carName_; }

    bool owned() const;
    void setOwned();

    // Index into the wheel catalog of `wheelCatalogSize` entries; see
    // readCatalogIndex for a stored index outside it.
    int selectedWheel(int wheelCatalogSize) const;
    void setSelectedWheel(int wheelIndex);

    int level(Upgrade upgrade) const;
    void setLevel(Upgrade upgrade, int level);

    // The settings' default body colour is the fallback while none is stored.
    Colour bodyColour(const Colour& defaultColour) const;
    void setBodyColour(const Colour& colour);

    bool sirenBought() const;
    void setSirenBought(bool bought);
    bool sirenAttached() const;
    void setSirenAttached(bool attached);

    // Garage ownership of a paint colour (by its garage name) and of a wheel
    // set (by its catalog index). The keys are exposed for the garage's
    // generic purchase, which takes the key to mark.
    std::string ownedColourKey(std::string_view colourName) const;
    std::string ownedWheelKey(int wheelIndex) const;
    bool ownsColour(std::string_view colourName) const;
    bool ownsWheel(int wheelIndex) const;
    void markColourOwned(std::string_view colourName);
    void markWheelOwned(int wheelIndex);

  private:
    std::string key(std::string_view suffix) const;

    engine::PreferenceStore* store_;
    std::string carName_;
};

class SavedGame {
  public:
    explicit SavedGame(engine::PreferenceStore& store) : store_(&store) {}
    // Over the running engine's store.
    static SavedGame current();

    engine::PreferenceStore& store() const { return *store_; }

    // The player's money.
    int currency() const;
    void setCurrency(int money);
    // Adds (or with a negative amount takes away) money in 64 bits; the
    // stored sum is clamped to 0 .. 2^31 - 1.
    void addCurrency(std::int64_t amount);
    // Pays `price` and makes `markOwned`'s writes in one transaction, so a
    // kill keeps both or neither; refused (false, nothing written) when the
    // money does not cover the price or the price is negative, so money never
    // goes below zero.
    bool purchase(int price, const std::function<void()>& markOwned);

    int bestScore() const;
    void setBestScore(int score);

    // Index into the car catalog of `carCatalogSize` entries; see
    // readCatalogIndex for a stored index outside it.
    int selectedPlayerCarIndex(int carCatalogSize) const;
    void setSelectedPlayerCarIndex(int carIndex);

    // The raw stored mode; the race leaves a value outside its modes alone.
    int selectedModeIndex() const;
    void setSelectedModeIndex(int modeIndex);

    int totalPlayedCount() const;
    void setTotalPlayedCount(int count);

    // On while nothing is stored.
    bool soundOn() const;
    void setSoundOn(bool on);

    // The phone-in-headset stereo view.
    bool vrOn() const;
    void setVrOn(bool on);

    // Empty while nothing is stored; nothing in the game writes it.
    std::string vrLocation() const;

    // 0 = on-screen buttons, 1 = tilt.
    bool hasControllerType() const;
    int controllerType() const;
    void setControllerType(int type);

    // Degrees of sideways tilt that count as straight; 0 while nothing is stored.
    float tiltNeutral() const;
    void setTiltNeutral(float degrees);
    // Steering input per g of sideways tilt; `fallback` while nothing is stored.
    float tiltSensitivity(float fallback) const;
    void setTiltSensitivity(float inputPerG);

    bool hasOption(ImageOption option) const;
    int option(ImageOption option) const;
    void setOption(ImageOption option, int value);
    // Stores the default (1 or 0) only while the option is absent.
    void storeOptionDefault(ImageOption option, bool on);

    CarSave car(std::string carName) const { return CarSave(*store_, std::move(carName)); }

  private:
    engine::PreferenceStore* store_;
};

}  // namespace saved_state
