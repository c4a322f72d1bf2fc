/*
 * Builds the main menu: a lit showroom, a flat canvas with one panel per step, dialogs, navigation
 * and a smaller stereo menu for the headset. The builders write widgets straight into the menu
 * handler and the garage, and panel roots into a local Panels that buildMainMenu copies to the
 * handler afterwards. Buttons look up their target panel through the handler at click time, so
 * most panels can be built in any order; viewToggles and navigation need finished panels. Several
 * steps find objects by name, so those names are part of the wiring. ShowroomCarLabel polls the
 * handler and the saved game to caption the car in both views.
 */
#include "content/main_menu_scene.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <functional>
#include <string>

#include "ads/ad_identifiers.h"
#include "content/ad_scene_parts.h"
#include "content/content.h"
#include "content/options_panel.h"
#include "content/palette.h"
#include "content/showroom_camera.h"
#include "content/stereo_view.h"
#include "content/studio_reflections.h"
#include "content/ui_kit.h"
#include "gameplay/run/vx_player_handler.h"
#include "gameplay/settings/catalog_choices.h"
#include "gameplay/settings/game_layers.h"
#include "gameplay/settings/vx_player_cars.h"
#include "gameplay/settings/vx_wheels.h"
#include "leaderboard/leaderboard_counter.h"
#include "menus/common/menu_navigation.h"
#include "menus/garage/vx_mod_handler.h"
#include "menus/garage/vx_modification_color.h"
#include "menus/garage/vx_modification_upgrade.h"
#include "menus/garage/vx_modification_wheel.h"
#include "menus/motion/vx_button_slide_animation.h"
#include "menus/motion/vx_button_sound.h"
#include "menus/options/vx_image_effects.h"
#include "menus/showroom/vx_main_menu_handler.h"
#include "platform/engine/audio.h"
#include "platform/engine/physics.h"
#include "platform/engine/render.h"
#include "platform/game_services/leaderboard_screen.h"
#include "platform/vr.h"
#include "saved_state/keys.h"
#include "saved_state/saved_game.h"
#include "vr/vr_toggle.h"

namespace content {

namespace {

using engine::TextAlign;
using glm::vec2;
using glm::vec4;
using menus::VX_MainMenuHandler;
using ui::rectOf;

// Where whoever publishes the game points its store page.
constexpr const char* kStorePageLink = "https://corvane.example/more-games";

using Action = std::function<void(VX_MainMenuHandler&)>;

// The first object of that name below `root`, depth first.
engine::Transform* findBelow(engine::SceneObject& root, std::string_view name) {
    // The root's own name is not tested. A child's whole subtree is searched before the next
    // child, so among equal names the one in the earlier branch wins; null means no match.
    for (const auto& child : root.children()) {
        if (child->name() == name)
            return &child->transform();
        if (engine::Transform* found = findBelow(*child, name))
            return found;
    }
    return nullptr;
}

// Runs `action` on the scene's menu handler when the button is clicked.
void onClick(engine::Button& button, VX_MainMenuHandler& handler, Action action) {
    // The handler is held through a Ref and tested at each click, so a button that outlives it
    // does nothing. The action is copied into the subscription, so callers can pass a temporary
    // lambda.
    button.onClick.subscribe([self = engine::Ref<VX_MainMenuHandler>(&handler), action] {
        if (self)
            action(*self);
    });
}

// Makes a full-size panel that slides in from the given side whenever it is enabled. It is
// returned inactive, so a new panel stays hidden until something activates it.
engine::SceneObject& panelRoot(engine::SceneObject& parent, const std::string& name,
                               menus::VX_ButtonSlideAnimation::SlideFrom from) {
    engine::RectTransform& rect = engine::createElement(parent, name);
    rect.stretch();
    auto& slide = rect.sceneObject().addComponent<menus::VX_ButtonSlideAnimation>();
    slide.slideFrom = from;
    slide.actWhenEnabled = true;
    rect.sceneObject().setActive(false);
    return rect.sceneObject();
}

// The object is named after its text, "GARAGE" becoming "GARAGE Title", so changing a heading also
// changes the name it can be found by.
engine::Text& title(engine::SceneObject& parent, const std::string& value, vec2 at) {
    engine::Text& t =
        ui::text(parent, value + " Title", value, 34.0f, TextAlign::MiddleCenter, ui::kGold, true);
    rectOf(t).sizeDelta = {700.0f, 50.0f};
    rectOf(t).anchoredPosition = at;
    return t;
}

// The lit stage: a dark floor, a turntable podium, three lamps above it.
engine::Transform& stage(engine::Scene& scene) {
    engine::SceneObject& look = scene.createObject("Render Settings");
    auto& settings = look.addComponent<engine::RenderSettings>();
    settings.skyTop = {0.03f, 0.04f, 0.08f, 1.0f};
    settings.skyHorizon = {0.16f, 0.12f, 0.2f, 1.0f};
    settings.skyGround = {0.02f, 0.02f, 0.03f, 1.0f};
    // The reflections are made from the three sky colours, so these must be set before this line.
    settings.reflectionCube =
        studioReflections(settings.skyTop, settings.skyHorizon, settings.skyGround);
    settings.ambientLight = {0.3f, 0.3f, 0.36f, 1.0f};

    // The lookup is dereferenced directly, so a layer named Road must be registered. The floor and
    // podium are put on it like a road surface, as the display car's wheels look for ground there.
    const int road = *gameplay::gameLayerIndex("Road");
    auto solid = [&](const char* name, std::shared_ptr<engine::Mesh> mesh, vec4 colour, float y) {
        engine::SceneObject& object = scene.createObject(name);
        object.setLayer(road);
        object.transform().setPosition({0.0f, y, 0.0f});
        object.addComponent<engine::MeshFilter>().setMesh(mesh);
        object.addComponent<engine::MeshRenderer>().setSharedMaterial(
            litMaterial(name, colour, 30.0f));
        return &object;
    };
    solid("Showroom Floor", engine::makeCylinder(30.0f, 0.1f, 40), {0.09f, 0.09f, 0.11f, 1.0f},
          -0.05f);
    // The rim is wider than the podium but thinner: around the same centre height of 0.1, its top
    // is at 0.21 and the podium's at 0.25, which leaves a visible step.
    solid("Podium Rim", engine::makeCylinder(3.3f, 0.22f, 48), {0.8f, 0.45f, 0.12f, 1.0f}, 0.1f);
    engine::SceneObject* top =
        solid("Podium", engine::makeCylinder(3.1f, 0.3f, 48), {0.22f, 0.23f, 0.27f, 1.0f}, 0.1f);
    // The podium's top holds the display car up (its wheels find it).
    auto& collider = top->addComponent<engine::BoxCollider>();
    // Matches the podium's diameter (twice 3.1) and thickness. Centred at y = 0.1 and 0.3 thick,
    // its top lies at 0.25, the height of Car Spawn below, so these numbers have to change
    // together.
    collider.setSize({6.2f, 0.3f, 6.2f});

    // The second number of `xz` is the depth, not the height; the lamps all hang at 5.5.
    auto lamp = [&](const char* name, vec2 xz, vec4 colour, float intensity) {
        engine::SceneObject& object = scene.createObject(name);
        object.transform().setPosition({xz.x, 5.5f, xz.y});
        auto& light = object.addComponent<engine::Light>();
        light.setType(engine::LightType::Point);
        light.setColour(colour);
        light.setIntensity(intensity);
        light.setRange(16.0f);
    };
    lamp("Key Lamp", {4.0f, 3.0f}, {1.0f, 0.92f, 0.82f, 1.0f}, 1.6f);
    lamp("Fill Lamp", {-4.5f, 1.5f}, {0.6f, 0.7f, 1.0f, 1.0f}, 1.0f);
    lamp("Back Lamp", {0.0f, -5.0f}, {1.0f, 0.55f, 0.3f, 1.0f}, 1.2f);
    engine::SceneObject& sun = scene.createObject("Stage Light");
    sun.transform().setEulerAngles({55.0f, 140.0f, 0.0f});
    auto& light = sun.addComponent<engine::Light>();
    light.setType(engine::LightType::Directional);
    light.setColour({0.9f, 0.9f, 1.0f, 1.0f});
    light.setIntensity(0.55f);

    engine::SceneObject& spawn = scene.createObject("Car Spawn");
    spawn.transform().setPosition({0.0f, 0.25f, 0.0f});
    spawn.transform().setEulerAngles({0.0f, 0.0f, 0.0f});

    // stereoMenu finds this camera by its name among the scene's roots, so the name must stay the
    // same in both places and the camera must stay without a parent.
    engine::SceneObject& camera = scene.createObject("Menu Camera");
    auto& view = camera.addComponent<engine::Camera>();
    view.setMain(true);
    view.setFieldOfView(45.0f);
    view.setClipPlanes(0.3f, 200.0f);
    camera.addComponent<engine::AudioListener>();
    camera.addComponent<engine::FlareLayer>();
    camera.addComponent<menus::VX_ImageEffects>();
    // Positions the camera during the build, without waiting for the component's first update.
    camera.addComponent<ShowroomCamera>().place();
    return spawn.transform();
}

// A dialog over everything: a dim backdrop that catches the pointer, a box
// with a message and buttons.
engine::SceneObject& dialog(engine::SceneObject& root, const std::string& name,
                            const std::string& heading, const std::string& message) {
    // The backdrop is the dialog's outer object and the box its child. The box is returned because
    // the callers add their buttons to it; what is shown and hidden is the backdrop, which
    // dialogOf gets from the box.
    engine::Image& dim = engine::createImage(root, name, {0.0f, 0.0f, 0.0f, 0.55f});
    rectOf(dim).stretch();
    engine::SceneObject& box =
        ui::panel(dim.sceneObject(), name + " Box", {0.5f, 0.5f}, {560.0f, 280.0f}, {0.0f, 0.0f},
                  {0.07f, 0.08f, 0.12f, 0.97f})
            .sceneObject();
    title(box, heading, {0.0f, 90.0f});
    engine::Text& line =
        ui::text(box, name + " Message", message, 20.0f, TextAlign::MiddleCenter, ui::kSoft);
    rectOf(line).sizeDelta = {500.0f, 70.0f};
    rectOf(line).anchoredPosition = {0.0f, 20.0f};
    dim.sceneObject().setActive(false);
    return box;
}

// Relies on dialog() placing the box directly under the backdrop. Storing the backdrop in the
// handler means one switch hides the dim layer, box and buttons together.
engine::SceneObject& dialogOf(engine::SceneObject& box) {
    return *box.parent();
}

// An offer of the garage: its look (a swatch or a plate), the price tag at
// its foot and, above the tag, its name.
engine::Button& offer(engine::SceneObject& parent, const std::string& name, vec2 size, vec2 at,
                      vec4 colour, const std::string& caption) {
    engine::RectTransform& rect = engine::createElement(parent, name);
    rect.sizeDelta = size;
    rect.anchoredPosition = at;
    engine::SceneObject& object = rect.sceneObject();
    auto& image = object.addComponent<engine::Image>();
    image.colour = colour;
    auto& button = object.addComponent<engine::Button>();
    button.targetGraphic = &image;
    button.colours.highlighted = {1.5f, 1.35f, 0.7f, 1.0f};
    engine::Image& tag = engine::createImage(object, "Price Tag", {0.05f, 0.05f, 0.07f, 0.85f});
    // The tag lies over the button's foot and must not catch the pointer, or clicks there would
    // miss the button.
    tag.raycastTarget = false;
    rectOf(tag).anchorAt({0.5f, 0.0f}, {size.x, 26.0f});
    // The price starts empty and is filled in by the offer's own component. garagePanel looks this
    // text up as "Price Tag/Price", so neither name can change alone.
    engine::Text& price =
        ui::text(tag.sceneObject(), "Price", "", 16.0f, TextAlign::MiddleCenter, ui::kGold, true);
    rectOf(price).stretch();
    // Paint swatches pass an empty caption and show only their colour and price.
    if (!caption.empty()) {
        engine::Text& label =
            ui::text(object, "Name", caption, 15.0f, TextAlign::MiddleCenter, ui::kWhite, true);
        rectOf(label).stretch();
        // Raised by 12, about half the tag's height of 26, so that the name is centred in the
        // space above the tag.
        rectOf(label).anchoredPosition = {0.0f, 12.0f};
    }
    object.addComponent<menus::VX_ButtonSound>();
    return button;
}

// Holds the panel roots while the menu is being built. A pointer is null until its builder has
// run, which matters to viewToggles and navigation, as they use the panels directly. It does not
// own the panels.
struct Panels {
    engine::SceneObject* main = nullptr;
    engine::SceneObject* carSelection = nullptr;
    engine::SceneObject* carSelectionMenu = nullptr;
    engine::SceneObject* garage = nullptr;
    engine::SceneObject* modes = nullptr;
    engine::SceneObject* scenes = nullptr;
    engine::SceneObject* options = nullptr;
    engine::SceneObject* credits = nullptr;
    engine::SceneObject* coins = nullptr;
    engine::SceneObject* loading = nullptr;
};

// Into the showroom: the car's plate and stats, and the browsing controls.
void openShowroom(VX_MainMenuHandler& menu) {
    // PLAY, the back buttons of the garage and the mode panel, and their back routes share this
    // function, so the showroom is entered the same way from each of them.
    menu.EnableMenu(menu.carSelection.get());
    menu.EnableMenu2(0);
}

// Builds the money and best-score panels and gives their texts to the handler. Money sits 246 to
// the right of Best: the width of 230 plus a gap of 16.
void topBar(engine::SceneObject& root, VX_MainMenuHandler& menu) {
    engine::Image& money =
        ui::panel(root, "Money Panel", {0.0f, 1.0f}, {230.0f, 54.0f}, {266.0f, -16.0f});
    engine::Text& moneyText = ui::text(money.sceneObject(), "Money", "0$", 28.0f,
                                       TextAlign::MiddleRight, ui::kGold, true);
    rectOf(moneyText).stretch();
    // On a stretched element the size is relative to the parent, so -24 leaves a margin of 12 on
    // each side.
    rectOf(moneyText).sizeDelta = {-24.0f, 0.0f};
    menu.currency = &moneyText;
    engine::Image& best =
        ui::panel(root, "Best Panel", {0.0f, 1.0f}, {230.0f, 54.0f}, {20.0f, -16.0f});
    engine::Text& caption = ui::text(best.sceneObject(), "Best Caption", "BEST", 16.0f,
                                     TextAlign::MiddleLeft, ui::kSoft, true);
    rectOf(caption).stretch();
    rectOf(caption).sizeDelta = {-24.0f, 0.0f};
    engine::Text& score = ui::text(best.sceneObject(), "Best Score", "0", 26.0f,
                                   TextAlign::MiddleRight, ui::kWhite, true);
    rectOf(score).stretch();
    rectOf(score).sizeDelta = {-24.0f, 0.0f};
    menu.HighScore = &score;
}

void mainPanel(engine::SceneObject& root, VX_MainMenuHandler& menu, Panels& p) {
    // The logo hangs on the canvas root and not on the main panel, so it does not slide with it;
    // the handler gets its own reference to it.
    engine::Text& logo =
        ui::text(root, "Logo", "CORVANE", 96.0f, TextAlign::MiddleLeft, ui::kWhite, true);
    rectOf(logo).anchorAt({0.0f, 1.0f}, {700.0f, 120.0f});
    rectOf(logo).anchoredPosition = {60.0f, -118.0f};
    engine::Text& tagline =
        ui::text(logo.sceneObject(), "Tagline", "weave through the traffic, as fast as you dare",
                 22.0f, TextAlign::MiddleLeft, {1.0f, 0.75f, 0.45f, 1.0f});
    rectOf(tagline).stretch();
    rectOf(tagline).anchoredPosition = {4.0f, -64.0f};
    menu.Logo = &logo.sceneObject();

    p.main = &panelRoot(root, "Main Menu Panel", menus::VX_ButtonSlideAnimation::SlideFrom::Left);
    struct Entry {
        const char* label;
        Action action;
    };
    // The actions run only on a click. Panels such as coinsMenu are still unset in the handler at
    // this point and are filled in at the end of buildMainMenu.
    const Entry entries[] = {
        {"PLAY", openShowroom},
        {"GARAGE",
         [](VX_MainMenuHandler& m) {
             // modCarPanel is the showroom's garage button. Its own active flag, which is readable
             // even while the showroom is hidden, decides between going straight to the garage and
             // opening the showroom first.
             if (m.modCarPanel && m.modCarPanel->activeSelf())
                 m.EnableMenu(m.CustomizationPanel.get());
             else
                 openShowroom(m);
         }},
        {"OPTIONS", [](VX_MainMenuHandler& m) { m.EnableMenu2(3); }},
        {"COINS", [](VX_MainMenuHandler& m) { m.EnableMenu(m.coinsMenu.get()); }},
        {"LEADERBOARD",
         [](VX_MainMenuHandler&) {
             // Searched for at click time because the leaderboard object is created later in the
             // build; if there is none, the click does nothing.
             if (auto* board =
                     engine::runtime().findObjectOfType<leaderboard::LeaderBoardCounter>())
                 board->ShowLeaderBoard();
         }},
        {"CREDITS", [](VX_MainMenuHandler& m) { m.EnableMenu(m.creditsMenu.get()); }},
        {"QUIT", [](VX_MainMenuHandler& m) { m.QuitGame(); }},
    };
    // Seven buttons, each 54 high and 62 apart, run from y = 70 down to -302 with gaps of 8.
    float y = 70.0f;
    for (const Entry& entry : entries) {
        // The object is called after its label, as in "PLAY Button", and navigation looks for that
        // name.
        engine::Button& button = ui::button(
            *p.main, std::string(entry.label) + " Button", entry.label, {300.0f, 54.0f}, {0.0f, y},
            std::string(entry.label) == "PLAY" ? ui::kAccentButton : ui::kButton, 24.0f);
        auto& rect = rectOf(button);
        // Re-anchors the button to the left edge's middle, replacing the placement passed to
        // ui::button above.
        rect.anchorAt({0.0f, 0.5f}, {300.0f, 54.0f});
        rect.anchoredPosition = {60.0f, y};
        onClick(button, menu, entry.action);
        y -= 62.0f;
    }
    // The one panel from panelRoot that the build itself switches on, so the menu opens with it.
    p.main->setActive(true);
}

void statBars(engine::SceneObject& root, VX_MainMenuHandler& menu, menus::VX_ModHandler& garage) {
    engine::Image& box =
        ui::panel(root, "Upgrade Stats", {1.0f, 1.0f}, {330.0f, 190.0f}, {-24.0f, -96.0f});
    menu.upgradeStats = &box.sceneObject();
    // Each row points at the garage's own references, so the loop can fill the members in place.
    struct Row {
        const char* caption;
        engine::Ref<engine::Slider>* bar;
        engine::Ref<engine::Slider>* max;
    };
    const Row rows[] = {{"SPEED", &garage.speedBar, &garage.maxSpeedBar},
                        {"HANDLING", &garage.handlingBar, &garage.maxHandlingBar},
                        {"BRAKES", &garage.brakeBar, &garage.maxBrakeBar}};
    float y = 55.0f;
    for (const Row& row : rows) {
        engine::Text& caption =
            ui::text(box.sceneObject(), std::string(row.caption) + " Caption", row.caption, 16.0f,
                     TextAlign::MiddleLeft, ui::kSoft, true);
        rectOf(caption).sizeDelta = {290.0f, 22.0f};
        rectOf(caption).anchoredPosition = {0.0f, y + 16.0f};
        // The max slider comes first and the current value second at the same position, so the
        // solid bar is drawn over the faint one and the rest of the faint bar shows what upgrades
        // can still add.
        for (auto* target : {row.max, row.bar}) {
            engine::Slider& slider =
                engine::createSlider(box.sceneObject(), std::string(row.caption) +
                                                            (target == row.max ? " Max" : " Bar"));
            // The sliders only display values, so dragging is off and the handle is hidden below.
            slider.interactable = false;
            rectOf(slider).sizeDelta = {290.0f, 14.0f};
            rectOf(slider).anchoredPosition = {0.0f, y - 6.0f};
            const bool isMax = target == row.max;
            if (auto* fill = slider.fillRect.get()) {
                fill->getComponent<engine::Image>()->colour =
                    isMax ? vec4(1.0f, 0.8f, 0.25f, 0.35f) : vec4(1.0f, 0.55f, 0.15f, 1.0f);
            }
            if (auto* handle = slider.handleRect.get())
                handle->sceneObject().setActive(false);
            // The upper slider's background would cover the max bar underneath, so only the lower
            // one keeps its background.
            if (!isMax) {
                if (auto* background = slider.transform().find("Background"))
                    background->sceneObject().setActive(false);
            }
            *target = &slider;
        }
        // Gives rows at 55, 3 and -49 within a box 190 high.
        y -= 52.0f;
    }
    // Built hidden; the handler holds it as upgradeStats and can show it when it is wanted.
    box.sceneObject().setActive(false);
}

// Builds the showroom as two panels that the handler holds separately: the plate with the car's
// name and state, and the browsing controls with the arrows and the buy, select, garage and back
// buttons.
void showroomPanels(engine::SceneObject& root, VX_MainMenuHandler& menu, Panels& p) {
    using Slide = menus::VX_ButtonSlideAnimation::SlideFrom;
    p.carSelection = &panelRoot(root, "Car Selection", Slide::Buttom);
    engine::Image& plate =
        ui::panel(*p.carSelection, "Car Plate", {0.5f, 0.0f}, {420.0f, 86.0f}, {0.0f, 104.0f});
    auto& label = plate.sceneObject().addComponent<ShowroomCarLabel>();
    // Both texts start empty, as the label component rewrites them on each update.
    label.name = &ui::text(plate.sceneObject(), "Car Name", "", 32.0f, TextAlign::UpperCenter,
                           ui::kWhite, true);
    rectOf(*label.name).stretch();
    rectOf(*label.name).anchoredPosition = {0.0f, -8.0f};
    label.state = &ui::text(plate.sceneObject(), "Car State", "", 20.0f, TextAlign::LowerCenter,
                            ui::kGold, true);
    rectOf(*label.state).stretch();
    rectOf(*label.state).anchoredPosition = {0.0f, 8.0f};

    p.carSelectionMenu = &panelRoot(root, "Car Selection Menu", Slide::Buttom);
    engine::SceneObject& controls = *p.carSelectionMenu;
    onClick(ui::button(controls, "Previous Car", "<", {70.0f, 90.0f}, {-560.0f, -40.0f},
                       ui::kButton, 40.0f),
            menu, [](VX_MainMenuHandler& m) { m.NegativeCarIndex(); });
    onClick(
        ui::button(controls, "Next Car", ">", {70.0f, 90.0f}, {560.0f, -40.0f}, ui::kButton, 40.0f),
        menu, [](VX_MainMenuHandler& m) { m.PositiveCarIndex(); });

    // The buy button: its first text is the price.
    engine::RectTransform& buy = engine::createElement(controls, "Buy Car");
    // A plain element holds the price and the button, so the handler can show or hide the two
    // together through buyCarButton.
    buy.anchorAt({0.5f, 0.0f}, {240.0f, 56.0f});
    buy.anchoredPosition = {0.0f, 30.0f};
    // Beside the button, on its left.
    engine::Text& price =
        ui::text(buy.sceneObject(), "Price", "", 26.0f, TextAlign::MiddleRight, ui::kGold, true);
    rectOf(price).stretch();
    rectOf(price).anchoredPosition = {-260.0f, 0.0f};
    // Created after the price on purpose: the button carries a text of its own, which would
    // otherwise be the first one found under this element.
    engine::Button& buyButton = ui::button(buy.sceneObject(), "Buy Button", "BUY", {240.0f, 56.0f},
                                           {0.0f, 0.0f}, ui::kAccentButton, 24.0f);
    onClick(buyButton, menu, [](VX_MainMenuHandler& m) { m.BuyCar(); });
    menu.buyCarButton = &buy.sceneObject();

    engine::Button& select = ui::button(controls, "Select Car", "SELECT", {240.0f, 56.0f},
                                        {0.0f, 0.0f}, ui::kAccentButton, 24.0f);
    // Stands at the same place and size as Buy Car, so the two must not be shown together.
    rectOf(select).anchorAt({0.5f, 0.0f}, {240.0f, 56.0f});
    rectOf(select).anchoredPosition = {0.0f, 30.0f};
    // The car is selected before the mode panel opens, so the choice is in place for the steps
    // that follow.
    onClick(select, menu, [](VX_MainMenuHandler& m) {
        m.SelectCar();
        m.EnableMenu(m.modsSelectionMenu.get());
    });
    menu.selectCarButton = &select.sceneObject();

    engine::Button& garage =
        ui::button(controls, "Garage Button", "GARAGE", {200.0f, 56.0f}, {0.0f, 0.0f});
    rectOf(garage).anchorAt({1.0f, 0.0f}, {200.0f, 56.0f});
    rectOf(garage).anchoredPosition = {-40.0f, 30.0f};
    onClick(garage, menu, [](VX_MainMenuHandler& m) { m.EnableMenu(m.CustomizationPanel.get()); });
    // This button doubles as a flag: the main menu's GARAGE entry reads whether it is active.
    menu.modCarPanel = &garage.sceneObject();

    engine::Button& back = ui::button(controls, "Back Button", "BACK", {160.0f, 56.0f}, {});
    rectOf(back).anchorAt({0.0f, 0.0f}, {160.0f, 56.0f});
    rectOf(back).anchoredPosition = {40.0f, 30.0f};
    onClick(back, menu, [](VX_MainMenuHandler& m) { m.EnableMenu(m.mainMenu.get()); });
}

// Builds three pages in one box, paint, wheels and upgrades, and stores the pages and their tab
// buttons in the garage handler, which switches between them. The tab loop has to run first,
// because the offers below are placed on the pages it creates.
void garagePanel(engine::SceneObject& root, VX_MainMenuHandler& menu, menus::VX_ModHandler& garage,
                 Panels& p) {
    p.garage =
        &panelRoot(root, "Customization Panel", menus::VX_ButtonSlideAnimation::SlideFrom::Left);
    engine::SceneObject& panel =
        ui::panel(*p.garage, "Garage Box", {0.0f, 0.5f}, {560.0f, 470.0f}, {24.0f, -20.0f})
            .sceneObject();
    title(panel, "GARAGE", {0.0f, 200.0f});

    // Points at the garage's members for the page and its button, so that one loop can create and
    // assign both.
    struct Tab {
        const char* label;
        engine::Ref<engine::SceneObject>* panel;
        engine::Ref<engine::Button>* button;
    };
    const Tab tabs[] = {{"PAINT", &garage.colorClass, &garage.bodyPaintButton},
                        {"WHEELS", &garage.wheelClass, &garage.rimButton},
                        {"UPGRADES", &garage.upgradesClass, &garage.upgradeButton}};
    float x = -180.0f;
    for (const Tab& tab : tabs) {
        engine::RectTransform& content =
            engine::createElement(panel, std::string(tab.label) + " Tab");
        content.stretch();
        *tab.panel = &content.sceneObject();
        engine::Button& button = ui::button(panel, std::string(tab.label) + " Tab Button",
                                            tab.label, {170.0f, 44.0f}, {x, 145.0f});
        *tab.button = &button;
        // Captures the garage, page and button as Refs by value, since the loop's variables are
        // gone by the time of a click. The page is switched first, then the tab colours follow the
        // pressed button.
        button.onClick.subscribe([g = engine::Ref<menus::VX_ModHandler>(&garage),
                                  page = engine::Ref<engine::SceneObject>(&content.sceneObject()),
                                  self = engine::Ref<engine::Button>(&button)] {
            if (g) {
                g->ChooseClass(page.get());
                g->CheckButtonColors(self.get());
            }
        });
        // Tabs stand at -180, 0 and 180; being 170 wide, they leave gaps of 10.
        x += 180.0f;
    }

    // Paint: ten colours.
    using Colour = menus::VX_ModificationColor;
    // The position in this list is the colour's number in pickedColor, so the order must match
    // that enum. If kColourCount grows, entries without a price become 0, not a compile error.
    const std::array<int, Colour::kColourCount> colourPrices{0,    1000, 1000, 1000, 1500,
                                                             1500, 1500, 2500, 2500, 4000};
    for (int i = 0; i < Colour::kColourCount; ++i) {
        const auto picked = static_cast<Colour::pickedColor>(i);
        vec4 swatch = Colour::paint(picked);
        // The swatch is drawn opaque, whatever alpha the paint has.
        swatch.a = 1.0f;
        // Five to a row: colour 7 falls in column 2 of row 1, at x = -208 + 208 = 0 and y = 60 -
        // 112 = -52.
        engine::Button& button = offer(
            *garage.colorClass, std::string(Colour::colourName(picked)) + " Paint", {96.0f, 96.0f},
            {-208.0f + 104.0f * static_cast<float>(i % 5),
             60.0f - 112.0f * static_cast<float>(i / 5)},
            swatch, "");
        auto& colour = button.sceneObject().addComponent<Colour>();
        colour._pickedColor = picked;
        colour.colorPrice = colourPrices[static_cast<std::size_t>(i)];
    }

    // Wheels: every set of the catalog.
    const auto& wheels = gameplay::VX_Wheels::Instance().wheels;
    for (std::size_t i = 0; i < wheels.size(); ++i) {
        std::string name = wheels[i].wheel.name();
        // Drops the nine characters of the prefix; displayName then makes the rest readable, so
        // VX_Wheel_Star_Five would show as STAR FIVE.
        if (name.rfind("VX_Wheel_", 0) == 0)
            name = name.substr(9);
        // Three to a row: set 4 falls in column 1 of row 1, at x = 0 and y = -52.
        engine::Button& button = offer(*garage.wheelClass, name + " Wheels", {160.0f, 96.0f},
                                       {-170.0f + 170.0f * static_cast<float>(i % 3),
                                        60.0f - 112.0f * static_cast<float>(i / 3)},
                                       {0.16f, 0.19f, 0.26f, 0.95f}, displayName(name));
        // Stores the set's position in the catalog, so this index is only valid against the same
        // catalog order.
        button.sceneObject().addComponent<menus::VX_ModificationWheel>().wheelIndex =
            static_cast<int>(i);
    }

    // Upgrades: three kinds in five steps, and the siren.
    using Upgrade = menus::VX_ModificationUpgrade;
    // Describes one row of the upgrades page; `level` points at the garage's reference for the
    // number shown beside the caption.
    struct Offer {
        const char* caption;
        Upgrade::UpgradeClass kind;
        int price;
        engine::Ref<engine::Text>* level;
    };
    const Offer offers[] = {
        {"TOP SPEED", Upgrade::UpgradeClass::Speed, 2500, &garage.speedUpgradeLevel},
        {"HANDLING", Upgrade::UpgradeClass::Handling, 2000, &garage.handlingUpgradeLevel},
        {"BRAKES", Upgrade::UpgradeClass::Brake, 1500, &garage.brakeUpgradeLevel},
        {"SIREN", Upgrade::UpgradeClass::Siren, 5000, &garage.sirenUpgradeLevel}};
    float y = 80.0f;
    // Rows are 70 apart, from 80 down to -130. The level text is given to the garage and the kind
    // and price to the upgrade component on the button.
    for (const Offer& o : offers) {
        engine::Text& caption = ui::text(*garage.upgradesClass, std::string(o.caption) + " Caption",
                                         o.caption, 20.0f, TextAlign::MiddleLeft, ui::kWhite, true);
        rectOf(caption).sizeDelta = {200.0f, 40.0f};
        rectOf(caption).anchoredPosition = {-150.0f, y};
        engine::Text& level = ui::text(*garage.upgradesClass, std::string(o.caption) + " Level",
                                       "0", 22.0f, TextAlign::MiddleCenter, ui::kGold, true);
        rectOf(level).sizeDelta = {80.0f, 40.0f};
        rectOf(level).anchoredPosition = {-10.0f, y};
        *o.level = &level;
        engine::Button& button =
            offer(*garage.upgradesClass, std::string(o.caption) + " Upgrade", {170.0f, 56.0f},
                  {150.0f, y}, ui::kAccentButton,
                  o.kind == Upgrade::UpgradeClass::Siren ? "BUY / SWITCH" : "UPGRADE");
        auto& upgrade = button.sceneObject().addComponent<Upgrade>();
        upgrade.upgradeClass = o.kind;
        upgrade.upgradePrice = o.price;
        // Found by the path that offer() creates. The result is used directly, so renaming the tag
        // or its text there breaks this line.
        upgrade.priceLabel =
            button.transform().find("Price Tag/Price")->sceneObject().getComponent<engine::Text>();
        y -= 70.0f;
    }
    // The three pages fill the same area, so only paint is left on as the first open tab.
    garage.wheelClass->setActive(false);
    garage.upgradesClass->setActive(false);

    engine::Button& back =
        ui::button(panel, "Garage Back", "BACK", {160.0f, 50.0f}, {0.0f, -200.0f});
    onClick(back, menu, openShowroom);
}

void modePanel(engine::SceneObject& root, VX_MainMenuHandler& menu, Panels& p) {
    p.modes = &panelRoot(root, "Mode Selection", menus::VX_ButtonSlideAnimation::SlideFrom::Right);
    engine::SceneObject& box =
        ui::panel(*p.modes, "Mode Box", {0.5f, 0.5f}, {640.0f, 500.0f}, {0.0f, -20.0f})
            .sceneObject();
    title(box, "CHOOSE A MODE", {0.0f, 205.0f});
    struct Mode {
        const char* label;
        std::string line;
    };
    // Taken from the gameplay constant, so the description follows the speed that arms the bomb;
    // the cast drops a fraction.
    const std::string bombLimit =
        std::to_string(static_cast<int>(gameplay::VX_PlayerHandler::kBombArmingSpeed)) + " km/h";
    const Mode modes[] = {
        {"ONE WAY", "All the traffic goes your way:\nweave through it."},
        {"TWO WAY", "Half the road comes at you:\ntime against it pays double."},
        {"TIME ATTACK", "100 seconds: get as far as you can."},
        {"BOMB", "Over " + bombLimit + " arms the bomb:\nbelow it, the bomb burns down."},
    };
    float y = 120.0f;
    // The position in `modes` is the number passed to SelectMode, so reordering the entries
    // changes which mode each button starts. The bound of 4 has to match the length of the list.
    for (int i = 0; i < 4; ++i) {
        engine::Button& button =
            ui::button(box, std::string(modes[i].label) + " Mode", modes[i].label, {240.0f, 56.0f},
                       {-170.0f, y}, ui::kButton, 22.0f);
        // `i` is captured by value, so each button keeps its own mode number after the loop has
        // moved on.
        onClick(button, menu, [i](VX_MainMenuHandler& m) { m.SelectMode(i); });
        engine::Text& line = ui::text(box, std::string(modes[i].label) + " Line", modes[i].line,
                                      17.0f, TextAlign::MiddleLeft, ui::kSoft);
        rectOf(line).sizeDelta = {330.0f, 56.0f};
        rectOf(line).anchoredPosition = {140.0f, y};
        y -= 72.0f;
    }
    onClick(ui::button(box, "Mode Back", "BACK", {160.0f, 50.0f}, {0.0f, -200.0f}), menu,
            openShowroom);
}

void scenePanel(engine::SceneObject& root, VX_MainMenuHandler& menu, Panels& p) {
    p.scenes =
        &panelRoot(root, "Scene Selection", menus::VX_ButtonSlideAnimation::SlideFrom::Right);
    engine::SceneObject& box =
        ui::panel(*p.scenes, "Scene Box", {0.5f, 0.5f}, {640.0f, 500.0f}, {0.0f, -20.0f})
            .sceneObject();
    title(box, "CHOOSE A HIGHWAY", {0.0f, 205.0f});
    const engine::Engine& world = engine::runtime();
    float y = 120.0f;
    // Runs over both end scenes and relies on the highways having consecutive scene numbers. Their
    // names come from the running engine, so the scenes must be registered before the menu is
    // built.
    for (int index = kHighwayDayScene; index <= kHighwaySnowScene; ++index) {
        std::string name = world.sceneName(index);
        // The character goes in as unsigned char because toupper is undefined for negative values.
        // Only the visible label is put in capitals; the object keeps the scene's own spelling
        // with " Scene" added.
        std::transform(name.begin(), name.end(), name.begin(),
                       [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
        engine::Button& button = ui::button(box, world.sceneName(index) + " Scene", name,
                                            {360.0f, 56.0f}, {0.0f, y}, ui::kButton, 22.0f);
        onClick(button, menu, [index](VX_MainMenuHandler& m) { m.SelectScene(index); });
        y -= 68.0f;
    }
    onClick(ui::button(box, "Scene Back", "BACK", {160.0f, 50.0f}, {0.0f, -200.0f}), menu,
            [](VX_MainMenuHandler& m) { m.EnableMenu(m.modsSelectionMenu.get()); });
}

// The two exclusive view toggles on the options panel, and which loading
// panel the next scene's view shows.
void viewToggles(engine::SceneObject& box, const Panels& p, engine::Scene& scene,
                 VX_MainMenuHandler& menu) {
    // Creates one toggle in the options row and restyles its caption if it has a child named
    // Label.
    auto toggle = [&](const std::string& name, const std::string& label, float x) {
        engine::Toggle& t = engine::createToggle(box, name, label);
        rectOf(t).sizeDelta = {36.0f, 36.0f};
        rectOf(t).anchoredPosition = {x, 110.0f};
        if (auto* caption = t.transform().find("Label")) {
            auto* text = caption->sceneObject().getComponent<engine::Text>();
            text->colour = ui::kWhite;
            text->fontSize = 20.0f;
            text->bold = true;
        }
        return &t;
    };
    // The component sits on an object of its own and not on the options panel, which is inactive
    // while closed.
    auto& views = scene.createObject("View Toggles").addComponent<vr::vrToggle>();
    views.simpleToggleButton = toggle("Flat View Toggle", "FLAT", -120.0f);
    views.vrTogglebtn = toggle("VR View Toggle", "HEADSET", 40.0f);
    // Inside the loading screen: what the coming scene is shown on.
    auto hint = [&](const std::string& name, const std::string& line) {
        // Both hints are children of the loading panel, so infoPanels must have run before. They
        // share one position and are meant to be shown one at a time, as the view toggles choose.
        engine::Text& t =
            ui::text(*p.loading, name, line, 20.0f, TextAlign::MiddleCenter, ui::kSoft);
        rectOf(t).sizeDelta = {700.0f, 40.0f};
        rectOf(t).anchoredPosition = {0.0f, -70.0f};
        return &t.sceneObject();
    };
    onClick(ui::button(box, "Calibrate Headset", "CALIBRATE", {150.0f, 40.0f}, {300.0f, 110.0f}),
            menu,
            [](VX_MainMenuHandler&) { engine::runtime().loadScene(kHeadsetCalibrationScene); });
    views.normLoading = hint("Flat Loading", "On the screen");
    views.vrLoading = hint("VR Loading", "Put the phone in the headset now");
}

// Builds the options panel with the sound switch, the shared option controls and the way back.
// buildMainMenu later finds "Options Box" by name to add the view toggles, so that name must not
// change alone.
void optionsPanel(engine::SceneObject& root, VX_MainMenuHandler& menu, Panels& p) {
    p.options = &panelRoot(root, "Options Menu", menus::VX_ButtonSlideAnimation::SlideFrom::Right);
    engine::SceneObject& box =
        ui::panel(*p.options, "Options Box", {0.5f, 0.5f}, {860.0f, 400.0f}, {0.0f, -95.0f})
            .sceneObject();
    title(box, "OPTIONS", {0.0f, 180.0f});
    engine::Toggle& sound = engine::createToggle(box, "Sound Toggle", "SOUND");
    rectOf(sound).sizeDelta = {36.0f, 36.0f};
    rectOf(sound).anchoredPosition = {-300.0f, 110.0f};
    sound.colours.highlighted = {1.6f, 1.35f, 0.6f, 1.0f};
    if (auto* caption = sound.transform().find("Label")) {
        auto* text = caption->sceneObject().getComponent<engine::Text>();
        text->colour = ui::kWhite;
        text->fontSize = 20.0f;
        text->bold = true;
    }
    // The toggle's new value is not passed on; the handler is given the toggle itself just below.
    sound.onValueChanged.subscribe([m = engine::Ref<VX_MainMenuHandler>(&menu)](bool) {
        if (m)
            m->btnSoundClick();
    });
    menu.soundbtn = &sound;
    buildOptionControls(box, 40.0f);
    onClick(ui::button(box, "Options Back", "BACK", {160.0f, 50.0f}, {0.0f, -170.0f}), menu,
            [](VX_MainMenuHandler& m) { m.EnableMenu2(2); });
}

// Builds the credits, coins and loading panels. The loading panel is used again by viewToggles, so
// this has to run before it.
void infoPanels(engine::SceneObject& root, VX_MainMenuHandler& menu, Panels& p) {
    using Slide = menus::VX_ButtonSlideAnimation::SlideFrom;
    p.credits = &panelRoot(root, "Credits Menu", Slide::Top);
    engine::SceneObject& credits =
        ui::panel(*p.credits, "Credits Box", {0.5f, 0.5f}, {640.0f, 420.0f}, {0.0f, -20.0f})
            .sceneObject();
    title(credits, "CREDITS", {0.0f, 170.0f});
    engine::Text& names = ui::text(credits, "Credits Text",
                                   "Design, code, cars, roads and sound: the Corvane team.\n"
                                   "Every model, clip and tune is made by the game's own code.",
                                   19.0f, TextAlign::MiddleCenter, ui::kSoft);
    rectOf(names).sizeDelta = {580.0f, 150.0f};
    rectOf(names).anchoredPosition = {0.0f, 40.0f};
    onClick(ui::button(credits, "More Games", "MORE GAMES", {220.0f, 50.0f}, {-120.0f, -150.0f}),
            menu, [](VX_MainMenuHandler& m) { m.EnableMenu2(6); });
    onClick(ui::button(credits, "Credits Back", "BACK", {160.0f, 50.0f}, {120.0f, -150.0f}), menu,
            [](VX_MainMenuHandler& m) { m.EnableMenu(m.mainMenu.get()); });

    p.coins = &panelRoot(root, "Coins Menu", Slide::Top);
    engine::SceneObject& coins =
        ui::panel(*p.coins, "Coins Box", {0.5f, 0.5f}, {640.0f, 360.0f}, {0.0f, -20.0f})
            .sceneObject();
    title(coins, "FREE COINS", {0.0f, 140.0f});
    // The amount is plain wording here and is repeated in the dialogs below, so a changed reward
    // has to be reworded in each place.
    engine::Text& offerLine =
        ui::text(coins, "Coins Text", "Watch a short video and get 1000$ for the garage.", 20.0f,
                 TextAlign::MiddleCenter, ui::kSoft);
    rectOf(offerLine).sizeDelta = {580.0f, 80.0f};
    rectOf(offerLine).anchoredPosition = {0.0f, 40.0f};
    // Passes null because no dialog leads here; the not-enough-money dialog passes itself at the
    // same call.
    onClick(ui::button(coins, "Watch Video", "WATCH A VIDEO", {260.0f, 54.0f}, {-120.0f, -100.0f},
                       ui::kAccentButton),
            menu, [](VX_MainMenuHandler& m) { m.showRewardedInfoDialog(nullptr); });
    onClick(ui::button(coins, "Coins Back", "BACK", {160.0f, 50.0f}, {140.0f, -100.0f}), menu,
            [](VX_MainMenuHandler& m) { m.EnableMenu(m.mainMenu.get()); });

    p.loading = &panelRoot(root, "Loading Screen", Slide::Buttom);
    // The backdrop is created before the title and the bar, so that both are drawn in front of it.
    engine::Image& dim =
        engine::createImage(*p.loading, "Loading Backdrop", {0.02f, 0.02f, 0.04f, 0.92f});
    rectOf(dim).stretch();
    title(*p.loading, "LOADING", {0.0f, 40.0f});
    engine::Slider& bar = engine::createSlider(*p.loading, "Loading Bar");
    // The bar shows progress only and takes no input; the handler receives it as loadingBar.
    bar.interactable = false;
    rectOf(bar).sizeDelta = {520.0f, 20.0f};
    rectOf(bar).anchoredPosition = {0.0f, -20.0f};
    if (auto* fill = bar.fillRect.get())
        fill->getComponent<engine::Image>()->colour = ui::kAccentButton;
    menu.loadingBar = &bar;
}

// The money and video dialogs; returns them topmost first.
std::vector<engine::Ref<engine::SceneObject>> dialogs(engine::SceneObject& root,
                                                      VX_MainMenuHandler& menu) {
    engine::SceneObject& insufficient =
        dialog(root, "Insufficient Money", "NOT ENOUGH MONEY",
               "Win more on the highway, or watch a video for 1000$.");
    // The lambda reads InsuffDialog from the handler when clicked, so it does not matter that the
    // member is set a few lines further down.
    onClick(ui::button(insufficient, "Insufficient Video", "WATCH A VIDEO", {240.0f, 50.0f},
                       {-130.0f, -90.0f}, ui::kAccentButton),
            menu, [](VX_MainMenuHandler& m) { m.showRewardedInfoDialog(m.InsuffDialog.get()); });
    onClick(ui::button(insufficient, "Insufficient Close", "OK", {160.0f, 50.0f}, {140.0f, -90.0f}),
            menu, [](VX_MainMenuHandler& m) { m.dismissDialog(m.InsuffDialog.get()); });
    // Stores the backdrop rather than the box, so that dismissing the dialog also removes the dim
    // layer.
    menu.InsuffDialog = &dialogOf(insufficient);

    engine::SceneObject& info = dialog(root, "Rewarded Info", "FREE 1000$",
                                       "Watch a short video to the end and 1000$ are yours.");
    onClick(ui::button(info, "Info Watch", "WATCH", {200.0f, 50.0f}, {-120.0f, -90.0f},
                       ui::kAccentButton),
            menu, [](VX_MainMenuHandler& m) { m.watchRewardedvideo(); });
    onClick(ui::button(info, "Info Close", "NOT NOW", {200.0f, 50.0f}, {120.0f, -90.0f}), menu,
            [](VX_MainMenuHandler& m) { m.dismissDialog(m.rewardedInfoDial.get()); });
    menu.rewardedInfoDial = &dialogOf(info);

    engine::SceneObject& fail = dialog(root, "Rewarded Fail", "NO VIDEO",
                                       "No video is available right now. Try again later.");
    onClick(ui::button(fail, "Fail Close", "OK", {160.0f, 50.0f}, {0.0f, -90.0f}), menu,
            [](VX_MainMenuHandler& m) { m.dismissDialog(m.rewardedFailDialog.get()); });
    menu.rewardedFailDialog = &dialogOf(fail);

    engine::SceneObject& success =
        dialog(root, "Rewarded Success", "+1000$", "Thanks for watching: 1000$ are yours.");
    onClick(ui::button(success, "Success Close", "OK", {160.0f, 50.0f}, {0.0f, -90.0f}), menu,
            [](VX_MainMenuHandler& m) { m.dismissDialog(m.rewardedSuccessDial.get()); });
    menu.rewardedSuccessDial = &dialogOf(success);
    // The order counts: buildMainMenu walks this list backwards to stack the dialogs, and
    // navigation receives it as its list of dialogs.
    return {menu.rewardedSuccessDial, menu.rewardedFailDialog, menu.rewardedInfoDial,
            menu.InsuffDialog};
}

// Sets up key navigation over the finished canvas: which dialogs count, which button is preferred
// on each screen, and where going back leads from each panel. It has to run after the builders,
// because it searches for their buttons by name.
void navigation(engine::SceneObject& root, VX_MainMenuHandler& menu, const Panels& p,
                std::vector<engine::Ref<engine::SceneObject>> open) {
    auto& keys = root.addComponent<menus::MenuNavigation>();
    keys.dialogs = std::move(open);
    // A function and not a value, so the leaderboard screen's state can be asked for whenever it
    // matters.
    keys.standDownWhile = &game_services::LeaderboardScreen::isOpen;
    keys.enterPressesFirstChoice = true;
    const engine::Ref<VX_MainMenuHandler> m(&menu);
    // Pairs a panel with its back action. Each route copies the handler's Ref and the action,
    // since both locals end with this function.
    auto route = [&](engine::SceneObject* panel, Action action) {
        keys.backRoutes.push_back({panel, [m, action] {
                                       if (m)
                                           action(*m);
                                   }});
    };
    // These names must match the ones given in the builders; a name that is not found is skipped
    // silently and its screen loses its preferred button. The dialogs' buttons are listed ahead of
    // the panels' buttons.
    for (const char* name : {"Insufficient Close", "Info Watch", "Fail Close", "Success Close",
                             "PLAY Button", "Select Car", "Buy Button", "ONE WAY Mode",
                             "PAINT Tab Button", "Sound Toggle", "Credits Back", "Watch Video"}) {
        if (engine::Transform* found = findBelow(root, name))
            keys.preferred.push_back(found->sceneObject().getComponent<engine::Selectable>());
    }
    // The first highway of the list.
    if (engine::Transform* scenes = findBelow(root, "Scene Box")) {
        // The box's title has no button and is passed over. The search stops at the first button,
        // as the later ones are the other highways and BACK.
        for (const auto& child : scenes->sceneObject().children()) {
            if (auto* button = child->getComponent<engine::Button>()) {
                keys.preferred.push_back(button);
                break;
            }
        }
    }
    // Each route leads where the panel's own back button leads: scenes to modes, modes and garage
    // to the showroom, options through the same EnableMenu2 call. The main and loading panels get
    // no route here.
    route(p.scenes, [](VX_MainMenuHandler& h) { h.EnableMenu(h.modsSelectionMenu.get()); });
    route(p.modes, openShowroom);
    route(p.garage, openShowroom);
    route(p.options, [](VX_MainMenuHandler& h) { h.EnableMenu2(2); });
    for (engine::SceneObject* panel : {p.carSelectionMenu, p.carSelection, p.credits, p.coins})
        route(panel, [](VX_MainMenuHandler& h) { h.EnableMenu(h.mainMenu.get()); });
}

// The menu in the headset: the car on show with its arrows, a highway to
// drive, and the stereo loading panel while it loads.
void stereoMenu(engine::Scene& scene, engine::Canvas& flatCanvas, VX_MainMenuHandler& menu) {
    // Searches only the scene's top-level objects and relies on stage() having created the camera
    // by that name.
    engine::SceneObject* camera = nullptr;
    for (const auto& object : scene.roots()) {
        if (object->name() == "Menu Camera")
            camera = object.get();
    }
    // Without the camera no headset menu is made; the flat menu is already complete and works by
    // itself.
    if (!camera)
        return;
    const StereoView view = addStereoView(scene, *camera, &flatCanvas.sceneObject());
    engine::SceneObject& root = view.ui->sceneObject();
    engine::SceneObject& box =
        ui::panel(root, "VR Menu", {0.5f, 0.5f}, {620.0f, 300.0f}, {0.0f, -170.0f}).sceneObject();
    title(box, "CORVANE", {0.0f, 110.0f});
    engine::Text& car =
        ui::text(box, "VR Car Name", "", 24.0f, TextAlign::MiddleCenter, ui::kWhite, true);
    rectOf(car).sizeDelta = {360.0f, 40.0f};
    rectOf(car).anchoredPosition = {0.0f, 50.0f};
    engine::Text& state =
        ui::text(box, "VR Car State", "", 18.0f, TextAlign::MiddleCenter, ui::kSoft);
    rectOf(state).sizeDelta = {360.0f, 30.0f};
    rectOf(state).anchoredPosition = {0.0f, 18.0f};
    // The same label component as on the flat plate, with the headset's texts, so both views
    // caption the car by the same rules.
    auto& label = box.addComponent<ShowroomCarLabel>();
    label.name = &car;
    label.state = &state;
    onClick(ui::button(box, "VR Previous Car", "<", {70.0f, 60.0f}, {-250.0f, 40.0f}), menu,
            [](VX_MainMenuHandler& m) { m.NegativeCarIndex(); });
    onClick(ui::button(box, "VR Next Car", ">", {70.0f, 60.0f}, {250.0f, 40.0f}), menu,
            [](VX_MainMenuHandler& m) { m.PositiveCarIndex(); });
    // Created before the highway buttons, because each of them captures it.
    engine::SceneObject& loading =
        stereoDialog(*view.ui, "VR Loading Panel", "LOADING", "Keep the headset on");
    const engine::Engine& world = engine::runtime();
    // Both end scenes count, hence the added one.
    const int highways = kHighwaySnowScene - kHighwayDayScene + 1;
    const float width = 130.0f, gap = 14.0f;
    // Centres the row: three highways would stand at -144, 0 and 144, each 130 wide with gaps of
    // 14.
    float x = -(highways - 1) * (width + gap) * 0.5f;
    for (int index = kHighwayDayScene; index <= kHighwaySnowScene; ++index) {
        std::string name = world.sceneName(index);
        // Drops the eight characters of "Highway " to fit the narrow buttons: "Highway Day" would
        // become DAY. Other names stay whole.
        if (name.rfind("Highway ", 0) == 0)
            name = name.substr(8);
        std::transform(name.begin(), name.end(), name.begin(),
                       [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
        onClick(ui::button(box, "VR " + world.sceneName(index), name, {width, 56.0f}, {x, -70.0f},
                           ui::kAccentButton, 20.0f),
                menu,
                [index, panel = engine::Ref<engine::SceneObject>(&loading)](VX_MainMenuHandler& m) {
                    // The loading panel is shown before the scene is selected, so it is already up
                    // when the loading begins.
                    if (panel)
                        panel->setActive(true);
                    m.SelectScene(index);
                });
        x += width + gap;
    }
}

}  // namespace

// Turns a template's name into a caption: VX_Night_Rider would give NIGHT RIDER. The prefix is
// dropped only at the start of the name, and other underscores become spaces.
std::string displayName(const std::string& templateName) {
    std::string name = templateName.rfind("VX_", 0) == 0 ? templateName.substr(3) : templateName;
    for (char& c : name)
        c = c == '_' ? ' ' : static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return name;
}

// Rewrites the captions on each update from the handler's car index and the saved game, so
// browsing, buying and selecting show up without events. It returns early if there is no handler
// or a text is unset.
void ShowroomCarLabel::update() {
    const VX_MainMenuHandler* menu = VX_MainMenuHandler::Instance();
    if (!menu || !name || !state)
        return;
    const auto& cars = gameplay::VX_PlayerCars::Instance().cars;
    // An index outside the catalog leaves the last captions standing.
    if (menu->carIndex < 0 || menu->carIndex >= static_cast<int>(cars.size()))
        return;
    const auto& entry = cars[static_cast<std::size_t>(menu->carIndex)];
    name->text = displayName(entry.playerCar.name());
    const saved_state::SavedGame saved = saved_state::SavedGame::current();
    // A save without a stored choice reads as 0, so the first car of the catalog counts as
    // selected.
    const bool selected =
        saved.store().getInt(std::string(saved_state::keys::kSelectedPlayerCarIndex), 0) ==
        menu->carIndex;
    // Ownership is tested first, so a car that is not owned shows FOR SALE even if the stored
    // choice points at it.
    state->text = !gameplay::carOwned(saved, menu->carIndex) ? "FOR SALE"
                  : selected                                 ? "OWNED - SELECTED"
                                                             : "OWNED";
}

// Assembles the menu in dependency order: stage, handler and garage, panels and dialogs, then the
// parts that need those finished, and navigation last.
void buildMainMenu(engine::Scene& scene) {
    engine::Transform& spawn = stage(scene);
    engine::Canvas& canvas = engine::createCanvas("Menu Canvas");
    engine::SceneObject& root = canvas.sceneObject();

    engine::SceneObject& controller = scene.createObject("Main Menu Controller");
    auto& menu = controller.addComponent<VX_MainMenuHandler>();
    menu.carSpawnLocation = &spawn;
    menu.storePageLink = kStorePageLink;
    menu.videoAdGameId = adverts::AdIdentifiers::Instance().videoAdGameId;
    // The handler and the garage share one object; the builders fill the members of both.
    auto& garage = controller.addComponent<menus::VX_ModHandler>();

    Panels p;
    topBar(root, menu);
    mainPanel(root, menu, p);
    statBars(root, menu, garage);
    showroomPanels(root, menu, p);
    garagePanel(root, menu, garage, p);
    modePanel(root, menu, p);
    scenePanel(root, menu, p);
    optionsPanel(root, menu, p);
    infoPanels(root, menu, p);
    auto open = dialogs(root, menu);
    // Only here does the handler learn its panels. The buttons' actions read these members on a
    // click, so a panel left out of this list would be unreachable for them.
    menu.mainMenu = p.main;
    menu.carSelection = p.carSelection;
    menu.carSelectionMenu = p.carSelectionMenu;
    menu.CustomizationPanel = p.garage;
    menu.modsSelectionMenu = p.modes;
    menu.sceneSelectionMenu = p.scenes;
    menu.optionsMenu = p.options;
    menu.creditsMenu = p.credits;
    menu.coinsMenu = p.coins;
    menu.loadingScreen = p.loading;
    // Must follow infoPanels, as the toggles put their hints on the loading panel. If the box is
    // not found by name, the view toggles are left out.
    if (engine::Transform* box = findBelow(root, "Options Box"))
        viewToggles(box->sceneObject(), p, scene, menu);
    stereoMenu(scene, canvas, menu);
    addAdObjects();
    // The video offer's dialogs are appended, so in this topmost-first list they rank below the
    // handler's own dialogs.
    for (auto& offerDialog : addRewardedOffer(root))
        open.push_back(std::move(offerDialog));
    // The video offer's button sits over the panels: the dialogs and their dim
    // layers go over it, the topmost last.
    for (auto dialog = open.rbegin(); dialog != open.rend(); ++dialog)
        (*dialog)->transform().setAsLastSibling();
    scene.createObject("LeaderBoard").addComponent<leaderboard::LeaderBoardCounter>();
    // Comes last because it looks up finished buttons by name and takes over the dialog list,
    // which is empty afterwards.
    navigation(root, menu, p, std::move(open));
}

}  // namespace content
