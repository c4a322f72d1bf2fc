// The showroom: browsing, buying, selecting, the panels, the sound switch
// and the rewarded-video offer.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "menu_fixture.h"
#include "menus/mods/vx_mod_applier.h"
#include "menus/roles/menu_roles.h"
#include "platform/ads.h"
#include "platform/engine/audio.h"

namespace menus_test {
namespace {

using menus::VX_MainMenuHandler;

// Everything shared comes from MenuFixture, so the cases below differ just in what they store
// before openMenu() and what they press afterwards.
class Showroom : public MenuFixture {};

// Stands in for the ad facade: counts its banner calls.
class CountingBanner : public engine::Behaviour<CountingBanner>, public menus::BannerAds {
  public:
    int shown = 0, hidden = 0;
    void ShowAdBanner() override { ++shown; }
    void HideAdBanner() override { ++hidden; }
};

// Walks the index over both ends of the catalog. With N cars, previous from 0 must give N - 1 and
// next from there must give 0 again, so neither step may leave the range 0 to N - 1.
TEST_F(Showroom, BrowsingWrapsAroundWithOneCarAndWithSeveral) {
    VX_MainMenuHandler& menu = openMenu();
    const int cars = static_cast<int>(menu.cars.size());
    ASSERT_GE(cars, 2);
    ASSERT_EQ(menu.carIndex, 0);
    menu.NegativeCarIndex();
    EXPECT_EQ(menu.carIndex, cars - 1) << "previous from the first is the last";
    menu.PositiveCarIndex();
    EXPECT_EQ(menu.carIndex, 0) << "next from the last is the first";
    menu.PositiveCarIndex();
    EXPECT_EQ(menu.carIndex, 1);
    int shown = 0;
    // Adding up the active flags catches a car left standing from an earlier step, which a look at
    // cars[1] alone would miss.
    for (const auto& car : menu.cars)
        shown += car->activeSelf();
    EXPECT_EQ(shown, 1) << "exactly one car on display";
    EXPECT_TRUE(menu.cars[1]->activeSelf());

    // A catalog of one: both ways stay on it and show it again.
    menu.carIndex = 0;
    // The index goes back to 0 before the list shrinks, because the 1 left by the steps above
    // would lie outside a list of one.
    menu.cars.resize(1);
    menu.PositiveCarIndex();
    EXPECT_EQ(menu.carIndex, 0);
    menu.NegativeCarIndex();
    EXPECT_EQ(menu.carIndex, 0);
    EXPECT_TRUE(menu.cars[0]->activeSelf());
}

// Both indices are stored before the menu opens, so it is the opening itself that has to cope with
// them and fall back to entry 0.
TEST_F(Showroom, StoredIndicesOutsideTheCatalogsShowTheFirstEntries) {
    saved().setSelectedPlayerCarIndex(99);
    saved().car(carName(0)).setSelectedWheel(42);
    VX_MainMenuHandler& menu = openMenu();
    EXPECT_EQ(menu.carIndex, 0);
    EXPECT_TRUE(menu.cars[0]->activeSelf());
    EXPECT_EQ(menu.currentModAppliers[0]->wheelIndex, 0);
    // A corrected index is not enough: the wheel object belonging to it must have been found as
    // well.
    EXPECT_NE(menu.currentModAppliers[0]->selectedWheel.get(), nullptr);
}

TEST_F(Showroom, AFreeCarShowsAsOwnedAndABoughtOneTooWhileMoneyNeverGoesBelowZero) {
    VX_MainMenuHandler& menu = openMenu();
    // Nothing was bought here. Showing the free car is what writes its key, and the buttons then
    // treat it like a bought one.
    EXPECT_TRUE(saved().car(carName(0)).owned()) << "the free car's key is written when shown";
    EXPECT_TRUE(menu.selectCarButton->activeSelf());
    EXPECT_TRUE(menu.modCarPanel->activeSelf());
    EXPECT_FALSE(menu.buyCarButton->activeSelf());

    // The price is read from the catalog, so the two amounts below stay one unit apart around the
    // limit whatever the car costs.
    const int price = gameplay::VX_PlayerCars::Instance().cars[1].price;
    struct Case {
        int money;
        bool buys;
    };
    // The refused round runs with one unit too little and must leave the money as it was; the
    // other has exactly the price and must end at 0, which shows that the limit itself still buys.
    for (const Case c : {Case{price - 1, false}, Case{price, true}}) {
        SCOPED_TRACE(c.money);
        saved().setCurrency(c.money);
        // Each round has to begin with the car not owned, and the dialog closed on the next line,
        // or the state left by one round would decide the checks of the other.
        engine.prefs().deleteKey(carName(1) + "Owned");
        menu.InsuffDialog->setActive(false);
        menu.carIndex = 1;
        // The index is written directly here, without the browsing methods, so SpawnCar has to
        // follow to put car 1 on display with the buttons that fit its ownership.
        menu.SpawnCar();
        EXPECT_TRUE(menu.buyCarButton->activeSelf());
        EXPECT_EQ(menu.buyCarButton->getComponentInChildren<engine::Text>(true)->text,
                  std::to_string(price));
        menu.BuyCar();
        EXPECT_EQ(saved().car(carName(1)).owned(), c.buys);
        EXPECT_EQ(saved().currency(), c.buys ? 0 : c.money);
        EXPECT_EQ(menu.InsuffDialog->activeSelf(), !c.buys);
        EXPECT_EQ(menu.selectCarButton->activeSelf(), c.buys);
        // After the buying round the balance is already 0, so charging a second time would take it
        // to minus the price.
        menu.BuyCar();
        EXPECT_GE(saved().currency(), 0) << "a second click pays nothing more";
    }
    // The label is read after a frame has run, which gives it the chance to take up the last
    // balance, 0.
    step();
    EXPECT_EQ(menu.currency->text, "0$");
}

// Checks that payment and ownership are stored together or not at all, by ending a real process in
// the middle of a purchase and reading its file afterwards.
TEST_F(Showroom, APurchaseKilledBeforeItsEndKeepsNeitherTheMoneyNorTheCar) {
    const auto store = temp / "kill.sqlite";
    {
        // The inner scope closes this store before the fork. An open SQLite connection must not be
        // carried into a child process, so parent and child open the file separately.
        engine::PreferenceStore before(store);
        before.setInt("Currency", 20000);
    }
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        engine::PreferenceStore open(store);
        saved_state::SavedGame game(open);
        // The callback runs inside purchase(), and _exit ends the process there without running
        // destructors, so no C++ cleanup can complete or undo the writes. Status 0 tells the
        // parent that this point was reached.
        game.purchase(12000, [&] {
            game.car("VX_Linnet(Clone)").setOwned();
            _exit(0);  // killed between the writes and their end
        });
        // Reached if purchase() returns, for instance because it refused and never ran the
        // callback. Status 1 then fails the parent's check instead of letting the test pass
        // without a kill.
        _exit(1);
    }
    int status = 0;
    // The parent waits for the child's end before it opens the file, so it reads what the dead
    // process left behind and not a purchase still under way.
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    engine::PreferenceStore after(store);
    EXPECT_EQ(after.getInt("Currency"), 20000);
    EXPECT_FALSE(after.hasKey("VX_Linnet(Clone)Owned"));

    saved_state::SavedGame game(after);
    // The same purchase now runs to its end: 20000 - 12000 = 8000. It also shows that the kill
    // left the file usable and not locked.
    ASSERT_TRUE(game.purchase(12000, [&] { game.car("VX_Linnet(Clone)").setOwned(); }));
    // A second store reads the result from the file, so values held just in the memory of the
    // first would not pass.
    engine::PreferenceStore reopened(store);
    EXPECT_EQ(reopened.getInt("Currency"), 8000);
    EXPECT_TRUE(reopened.hasKey("VX_Linnet(Clone)Owned"));
}

TEST_F(Showroom, PanelsOpenOneAtATimeAndASecondPressClosesIt) {
    VX_MainMenuHandler& menu = openMenu();
    // The scene's own facade makes way for one that counts.
    engine.destroyImmediate(*engine.findObject("AdsController"));
    auto& banner = make("Ads").addComponent<CountingBanner>();
    menu.EnableMenu(menu.creditsMenu.get());
    EXPECT_TRUE(menu.creditsMenu->activeSelf());
    EXPECT_FALSE(menu.mainMenu->activeSelf());
    EXPECT_FALSE(menu.Logo->activeSelf());
    // Passing the panel that is already open closes it. The main menu does not come back by
    // itself, so from here until the next call no panel is expected.
    menu.EnableMenu(menu.creditsMenu.get());
    EXPECT_FALSE(menu.creditsMenu->activeSelf()) << "the second press closes it";
    EXPECT_FALSE(menu.mainMenu->activeSelf()) << "and opens nothing else";

    menu.EnableMenu(menu.carSelection.get());
    EXPECT_TRUE(menu.upgradeStats->activeSelf()) << "the stats come with the car selection";
    menu.EnableMenu(menu.mainMenu.get());
    EXPECT_TRUE(menu.Logo->activeSelf());
    EXPECT_FALSE(menu.upgradeStats->activeSelf());
    // Four EnableMenu calls have been made by now, and the one for the main panel is the only one
    // that may have hidden the banner.
    EXPECT_EQ(banner.hidden, 1) << "the main panel hides the banner";

    // Remembers which panels are open, with the main one showing, so that the loop can tell a
    // number that does nothing from one that closes or opens something.
    const std::vector<bool> before = {menu.mainMenu->activeSelf(), menu.optionsMenu->activeSelf(),
                                      menu.carSelectionMenu->activeSelf()};
    for (int unused : {4, 5, 7, -1}) {
        menu.EnableMenu2(unused);
        EXPECT_EQ((std::vector<bool>{menu.mainMenu->activeSelf(), menu.optionsMenu->activeSelf(),
                                     menu.carSelectionMenu->activeSelf()}),
                  before)
            << unused;
    }
    menu.EnableMenu2(3);
    EXPECT_TRUE(menu.optionsMenu->activeSelf());
    EXPECT_FALSE(menu.mainMenu->activeSelf());
    // Number 6 opens a link instead of a panel, and the log line is the trace of it that the test
    // can read.
    menu.EnableMenu2(6);
    EXPECT_TRUE(logs.contains("Open link: " + menu.storePageLink));
}

TEST_F(Showroom, TheSoundSwitchIsStoredAndApplied) {
    // Stored before the menu opens: the switch must take its position from the saved value, and
    // the listener must be silent without a press.
    saved().setSoundOn(false);
    VX_MainMenuHandler& menu = openMenu();
    EXPECT_FALSE(menu.soundbtn->isOn());
    EXPECT_EQ(engine::AudioListener::volume, 0.0f);
    menu.soundbtn->setIsOn(true);
    EXPECT_TRUE(saved().soundOn());
    EXPECT_EQ(engine::AudioListener::volume, 1.0f);
    menu.soundbtn->setIsOn(false);
    // Reads the raw key with -1 as the default, so 0 proves that "off" was written and not that
    // the key is missing.
    EXPECT_EQ(engine.prefs().getInt("sound", -1), 0);
    EXPECT_EQ(engine::AudioListener::volume, 0.0f);
}

// Shows the dialogs one by one and asks the UI what a pointer at the centre of the offer button
// would meet. If that were the button, it could still be pressed behind an open dialog.
TEST_F(Showroom, EveryDialogsDimLayerCoversTheVideoOfferButton) {
    VX_MainMenuHandler& menu = openMenu();
    const auto offer = object("Offer Button").getComponent<engine::RectTransform>()->screenRect();
    ASSERT_TRUE(offer);
    for (const auto& dialog : {menu.InsuffDialog, menu.rewardedInfoDial, menu.rewardedFailDialog,
                               menu.rewardedSuccessDial}) {
        dialog->setActive(true);
        step();
        const auto hit = engine::ui().raycast(offer->centre());
        ASSERT_TRUE(hit);
        // The dialog's own graphic counts as well as anything below it, since either one keeps the
        // pointer from the button.
        EXPECT_TRUE(hit->graphic->transform().isChildOf(dialog->transform()) ||
                    hit->graphic == dialog.get())
            << dialog->name() << ": the pointer over the offer meets " << hit->graphic->name();
        // Closed again before the next round; otherwise this dialog could cover the button on
        // behalf of one that does not.
        dialog->setActive(false);
    }
}

TEST_F(Showroom, TheVideoOfferPaysOnlyForAFinishedVideo) {
    VX_MainMenuHandler& menu = openMenu();
    saved().setCurrency(500);
    ads::AdSettings off;
    // With the network switched off no video can be shown, which forces the path that ends in the
    // failure dialog.
    off.enabled = false;
    ads::network().configure(off);
    menu.showRewardedInfoDialog(menu.InsuffDialog.get());
    EXPECT_TRUE(menu.rewardedInfoDial->activeSelf());
    EXPECT_FALSE(menu.InsuffDialog->activeSelf());
    menu.watchRewardedvideo();
    EXPECT_FALSE(menu.rewardedInfoDial->activeSelf());
    EXPECT_TRUE(menu.rewardedFailDialog->activeSelf()) << "no video: it says so";
    for (const auto& [result, line] : {std::pair{ads::ShowResult::Skipped, "Ad Skipped"},
                                       std::pair{ads::ShowResult::Failed, "Ad failed"}}) {
        // The handler is called directly with the two unfinished results, so both are covered
        // without having to bring a real video to such an end.
        menu.VideoResultHandler(result);
        EXPECT_TRUE(logs.contains(line));
    }
    EXPECT_EQ(saved().currency(), 500) << "nothing for a video not watched to its end";
    EXPECT_FALSE(menu.rewardedSuccessDial->activeSelf());

    // Closed by hand so that the check at the end means something: if it is open then, the
    // finished video opened it.
    menu.rewardedFailDialog->setActive(false);
    // Default settings replace the disabled ones, and the service is then initialized with the
    // menu's own id before the wait for a video.
    ads::network().configure(ads::AdSettings{});
    ads::VideoAdService& service = ads::VideoAdService::instance();
    service.initialize(menu.videoAdGameId);
    ASSERT_TRUE(runner.runUntil([&] { return service.isReady("rewardedVideo"); }, 600));
    menu.watchRewardedvideo();
    // Waits for any change of the balance, with a bound so that a missing reward fails instead of
    // hanging. The next check fixes the amount: 500 + 1000 = 1500.
    ASSERT_TRUE(runner.runUntil([&] { return saved().currency() != 500; }, 6000));
    EXPECT_EQ(saved().currency(), 1500);
    EXPECT_TRUE(logs.contains("Ad Finished. Rewarding player..."));
    EXPECT_TRUE(menu.rewardedSuccessDial->activeSelf());
    EXPECT_FALSE(menu.rewardedFailDialog->activeSelf());
    step();
    EXPECT_EQ(menu.currency->text, "1500$");
}

}  // namespace
}  // namespace menus_test
