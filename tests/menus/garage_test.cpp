// The garage: paint, wheels and upgrades bought per car, their labels, the
// money check, the siren switch and the stat bars.

#include <gtest/gtest.h>

#include "gameplay/settings/vx_wheels.h"
#include "menu_fixture.h"
#include "menus/garage/vx_mod_handler.h"
#include "menus/garage/vx_modification_color.h"
#include "menus/garage/vx_modification_upgrade.h"
#include "menus/garage/vx_modification_wheel.h"
#include "menus/mods/vx_mod_applier.h"

namespace menus_test {
namespace {

using menus::VX_ModificationColor;
using menus::VX_ModificationUpgrade;
using menus::VX_ModificationWheel;

// Checks what the garage sells, through the buttons of the real menu scene. Each test opens the
// customization panel, presses an offer or calls its click handler, lets a frame pass so labels
// and flags catch up, and then compares three places: the saved prefs, the applier of the
// displayed car and the text on the widgets. Ownership lives under keys that begin with the car's
// object name, which is why some tests move on to the next car and look again.
class Garage : public MenuFixture {
  protected:
    // Car 1 is marked as owned before the menu opens, so the menu starts with that save in place.
    // The closing step gives the newly enabled panel a frame before a test reads its labels.
    void SetUp() override {
        MenuFixture::SetUp();
        saved().car(carName(1)).setOwned();
        menu = &openMenu();
        menu->EnableMenu(menu->CustomizationPanel.get());
        step();
    }
    void showTab(const char* tab) {
        press(std::string(tab) + " Tab Button");
        step();
    }
    // Follows the path "Price Tag/Price" below the named offer, so it reads that offer's own label
    // and not one of the same name elsewhere. The text is copied, so a caller must ask again after
    // a frame to see a change.
    std::string priceText(const std::string& offer) {
        return object(offer)
            .transform()
            .find("Price Tag/Price")
            ->sceneObject()
            .getComponent<engine::Text>()
            ->text;
    }
    // Looked up on each call instead of being kept in the fixture, because the tests change which
    // car is displayed.
    menus::VX_ModApplier& applier() { return *menus::displayedApplier(); }

    menus::VX_MainMenuHandler* menu = nullptr;
};

TEST_F(Garage, AColourIsBoughtForOneCarAndPaintsOnlyOnTheNextClick) {
    auto& red = *object("Red Paint").getComponent<VX_ModificationColor>();
    const int price = red.colorPrice;
    ASSERT_GT(price, 0);
    EXPECT_EQ(priceText("Red Paint"), std::to_string(price));
    EXPECT_EQ(priceText("Orange Paint"), "UNLOCKED") << "a free colour from the first frame";
    // A free colour still gets an ownership key for car 0, unlike a wheel unlocked in the catalog,
    // which the wheel test expects to have none.
    EXPECT_TRUE(engine.prefs().hasKey(carName(0) + "OwnedColorOrange"));

    // Exactly the price, so the purchase must succeed at the boundary and leave 0.
    saved().setCurrency(price);
    // A copy, not a reference: it has to keep the old colour for the comparison after the
    // purchase.
    const glm::vec4 before = applier().bodyColor;
    press("Red Paint");
    EXPECT_EQ(saved().currency(), 0);
    EXPECT_TRUE(engine.prefs().hasKey(carName(0) + "OwnedColorRed"));
    EXPECT_EQ(applier().bodyColor, before) << "buying does not paint";
    step();
    EXPECT_EQ(priceText("Red Paint"), "UNLOCKED");
    press("Red Paint");
    EXPECT_EQ(applier().bodyColor, glm::vec4(1.0f, 0.0f, 0.0f, 1.0f));
    // The zero vector passed in differs from red, so it could not be mistaken for the stored
    // colour.
    EXPECT_EQ(saved().car(carName(0)).bodyColour(glm::vec4(0.0f)), glm::vec4(1, 0, 0, 1));
    press("Orange Paint");
    EXPECT_EQ(applier().bodyColor, glm::vec4(1.0f, 0.5f, 0.0f, 1.5f));

    // The next car owns neither colour: ownership is per car.
    menu->PositiveCarIndex();
    step(2);
    EXPECT_EQ(priceText("Red Paint"), std::to_string(price));
    EXPECT_FALSE(engine.prefs().hasKey(carName(1) + "OwnedColorRed"));
    // The balance has been 0 since the red paint was bought for the first car, so this press can
    // only end in the dialog.
    press("Red Paint");
    EXPECT_TRUE(menu->InsuffDialog->activeSelf()) << "no money left for the second car";
}

TEST_F(Garage, WheelsAreOwnedPerCarAndACatalogUnlockNeedsNoKey) {
    showTab("WHEELS");
    const auto& wheels = gameplay::VX_Wheels::Instance().wheels;
    // The catalog must offer wheel 0 unlocked, or the checks for a missing key below would prove
    // nothing.
    ASSERT_TRUE(wheels[0].unlocked);
    const auto buttons = engine.findObjectsOfType<VX_ModificationWheel>();
    ASSERT_EQ(buttons.size(), wheels.size());
    EXPECT_TRUE(buttons[0]->unlocked);
    EXPECT_EQ(priceText(buttons[0]->sceneObject().name()), "UNLOCKED");
    EXPECT_FALSE(engine.prefs().hasKey(carName(0) + "OwnedWheel0"))
        << "unlocked in the catalog, no key";

    VX_ModificationWheel& second = *buttons[1];
    // One below the price, then exactly the price further down: the two sides of the money check.
    saved().setCurrency(second.wheelPrice() - 1);
    second.OnClick();
    EXPECT_FALSE(menu->InsuffDialog->activeSelf()) << "a wheel says nothing when money is short";
    EXPECT_FALSE(engine.prefs().hasKey(carName(0) + "OwnedWheel1"));
    saved().setCurrency(second.wheelPrice());
    second.OnClick();
    EXPECT_EQ(saved().currency(), 0);
    // OnClick is called directly here, without the frame that press adds, so the button needs this
    // step before its unlocked flag is read.
    step();
    EXPECT_TRUE(second.unlocked);
    // The second click fits the wheel, as it does with paint; the first one only paid for it.
    second.OnClick();
    EXPECT_EQ(applier().wheelIndex, 1);
    EXPECT_EQ(engine.prefs().getInt(carName(0) + "SelectedWheel"), 1);

    menu->PositiveCarIndex();
    step(2);
    EXPECT_FALSE(second.unlocked) << "the next car has not bought it";
}

TEST_F(Garage, UpgradesStepToFiveThenCheckTheMoneyBeforeTheFullLevel) {
    showTab("UPGRADES");
    auto& speed = *object("TOP SPEED Upgrade").getComponent<VX_ModificationUpgrade>();
    const int price = speed.upgradePrice;
    // Pays for exactly five levels: each press takes one price, so the balance falls from 5 to 0
    // prices as the level climbs from 1 to 5.
    saved().setCurrency(price * 5);
    for (int step_ = 1; step_ <= 5; ++step_) {
        press("TOP SPEED Upgrade");
        EXPECT_EQ(applier().speedLevel(), step_);
    }
    EXPECT_EQ(saved().currency(), 0);
    EXPECT_EQ(saved().car(carName(0)).level(saved_state::Upgrade::Speed), 5);
    step();
    EXPECT_EQ(priceText("TOP SPEED Upgrade"), "UPGRADED");
    EXPECT_EQ(object("TOP SPEED Level").getComponent<engine::Text>()->text, "5");

    // The level is already 5 and the balance 0. The dialog shows that the money is compared before
    // the level, even though nothing is left to buy.
    press("TOP SPEED Upgrade");
    EXPECT_TRUE(menu->InsuffDialog->activeSelf()) << "too little money: the dialog first";
    // Closed by hand, so that the check after the next press reports on that press alone.
    menu->InsuffDialog->setActive(false);
    saved().setCurrency(price);
    press("TOP SPEED Upgrade");
    EXPECT_FALSE(menu->InsuffDialog->activeSelf());
    EXPECT_EQ(saved().currency(), price) << "a full upgrade costs nothing more";
    EXPECT_EQ(applier().speedLevel(), 5);
}

TEST_F(Garage, TheBoughtSirenSwitchesOnAndOffWithoutChargingAgain) {
    showTab("UPGRADES");
    auto& siren = *object("SIREN Upgrade").getComponent<VX_ModificationUpgrade>();
    // The extra 100 makes the charge visible: one price is taken and 100 stays. That remainder is
    // then too little for the money check on the next press.
    saved().setCurrency(siren.upgradePrice + 100);
    press("SIREN Upgrade");
    EXPECT_EQ(saved().currency(), 100);
    EXPECT_TRUE(applier().isSirenPurchased);
    step();
    // Finds the label again on every call, so each check sees the text of the latest frame.
    auto level = [&] { return object("SIREN Level").getComponent<engine::Text>()->text; };
    EXPECT_EQ(level(), "ON");
    EXPECT_EQ(priceText("SIREN Upgrade"), "UPGRADED");
    // Toggles the siren first and checks the money afterwards, so it goes off and the dialog still
    // opens.
    press("SIREN Upgrade");
    step();
    EXPECT_EQ(level(), "OFF");
    // The fallback of -1 tells a stored 0 apart from a key that was never written.
    EXPECT_EQ(engine.prefs().getInt(carName(0) + "SirenAttached", -1), 0);
    EXPECT_TRUE(menu->InsuffDialog->activeSelf()) << "switched, then short of the price";
    menu->InsuffDialog->setActive(false);
    saved().setCurrency(siren.upgradePrice);
    press("SIREN Upgrade");
    step();
    EXPECT_EQ(level(), "ON");
    EXPECT_EQ(saved().currency(), siren.upgradePrice);
}

TEST_F(Garage, BarsEaseTowardsTheDisplayedCarAndTabsSwitchTheStats) {
    showTab("UPGRADES");
    EXPECT_TRUE(menu->upgradeStats->activeSelf());
    auto& garage = *menus::VX_ModHandler::Instance();
    const float target = applier().controller()->maxSpeed / menus::VX_ModHandler::kFullSpeed;
    // Starting from 0 makes the first frame easy to predict: a tenth of the remaining distance is
    // simply a tenth of the target.
    garage.speedBar->setValue(0.0f);
    step();
    const float first = garage.speedBar->value();
    EXPECT_NEAR(first, target * 0.1f, 1e-4f) << "a fifth of the way per 0.2 s at 0.02 s frames";
    // 3 s are 150 frames of 0.02 s. If each closes a tenth of the gap, about 0.9^150 of it is
    // left, far below the tolerance of 0.001.
    runFor(3.0f);
    EXPECT_NEAR(garage.speedBar->value(), target, 1e-3f);
    showTab("PAINT");
    EXPECT_FALSE(menu->upgradeStats->activeSelf());
}

}  // namespace
}  // namespace menus_test
