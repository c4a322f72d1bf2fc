/*
 * Builds the menu scene in code and runs it through one StartScreen component on the canvas
 * object. buildStartScreen() lays out the camera, music, labels and buttons, and hands the
 * component its status text and loading bar. A click or a key press both end in
 * StartScreen::Play(), which keeps the load handle in load_. That handle is the screen's only
 * state: it blocks a second load and feeds the bar each frame.
 */
#include "content/start_screen.h"

#include "content/ad_scene_parts.h"
#include "gameplay/settings/vx_corvane_properties.h"
#include "leaderboard/leaderboard_counter.h"
#include "menus/motion/vx_button_sound.h"
#include "platform/engine/audio.h"
#include "platform/engine/input.h"
#include "platform/engine/render.h"
#include "platform/engine/ui.h"
#include "platform/game_services/leaderboard_screen.h"
#include "platform/vehicle.h"

namespace content {

namespace {

// The box is 1.6 times the font size tall, so the 20-point status line gets 32 units. Labels
// ignore raycasts so that their 900-unit width can't catch clicks meant for a button.
engine::Text& label(engine::SceneObject& parent, const std::string& name, const std::string& value,
                    float size, glm::vec2 at, glm::vec4 colour, bool bold) {
    engine::Text& text = engine::createText(parent, name, value, size);
    text.alignment = engine::TextAlign::MiddleCenter;
    text.colour = colour;
    text.bold = bold;
    text.raycastTarget = false;
    auto& rect = *text.getComponent<engine::RectTransform>();
    rect.sizeDelta = {900.0f, size * 1.6f};
    rect.anchoredPosition = at;
    return text;
}

void backdrop(engine::Scene& scene) {
    engine::SceneObject& look = scene.createObject("Render Settings");
    auto& settings = look.addComponent<engine::RenderSettings>();
    settings.skyTop = {0.07f, 0.1f, 0.22f, 1.0f};
    settings.skyHorizon = {0.85f, 0.5f, 0.32f, 1.0f};
    settings.skyGround = {0.1f, 0.1f, 0.12f, 1.0f};

    engine::SceneObject& cameraObject = scene.createObject("Menu Camera");
    cameraObject.transform().setEulerAngles({-8.0f, 0.0f, 0.0f});
    cameraObject.addComponent<engine::Camera>().setMain(true);
    cameraObject.addComponent<engine::AudioListener>();
    const auto& clips = gameplay::VX_CorvaneProperties::Instance().mainMenuClips;
    // With no menu clips configured the menu is simply silent; otherwise only the first clip
    // plays.
    if (!clips.empty()) {
        vehicle::createAudioSource(cameraObject, {.name = "Menu Music",
                                                  .clip = clips.front().get(),
                                                  .volume = 0.4f,
                                                  .loop = true,
                                                  .playNow = true});
    }
}

engine::Button& menuButton(engine::SceneObject& parent, const std::string& name,
                           const std::string& caption, float y) {
    engine::Button& button = engine::createButton(parent, name, caption);
    auto& rect = *button.getComponent<engine::RectTransform>();
    rect.sizeDelta = {260.0f, 64.0f};
    rect.anchoredPosition = {0.0f, y};
    button.targetGraphic = button.getComponent<engine::Image>();
    button.getComponent<engine::Image>()->colour = {1.0f, 0.62f, 0.2f, 1.0f};
    // The caption is a child object found by its name, so its styling depends on createButton()
    // calling it "Text".
    if (auto* text = button.transform().find("Text")) {
        auto* label = text->sceneObject().getComponent<engine::Text>();
        label->fontSize = 30.0f;
        label->bold = true;
    }
    button.sceneObject().addComponent<menus::VX_ButtonSound>();
    return button;
}

}  // namespace

void buildStartScreen(engine::Scene& scene) {
    backdrop(scene);
    // The volume is static and outlives a scene, so a level left behind by an earlier one would
    // carry over without this.
    engine::AudioListener::volume = 1.0f;
    engine::Canvas& canvas = engine::createCanvas("Start Canvas");
    engine::SceneObject& root = canvas.sceneObject();
    auto& screen = root.addComponent<StartScreen>();

    label(root, "Title", "CORVANE", 110.0f, {0.0f, 150.0f}, {1.0f, 1.0f, 1.0f, 1.0f}, true);
    label(root, "Tagline", "weave through the traffic, as fast as you dare", 24.0f, {0.0f, 70.0f},
          {1.0f, 0.85f, 0.65f, 1.0f}, false);

    engine::Button& play = menuButton(root, "Play Button", "PLAY", -40.0f);
    // The handler holds a Ref and tests it on each click, so a click after the component has gone
    // does nothing.
    play.onClick.subscribe([self = engine::Ref<StartScreen>(&screen)] {
        if (self)
            self->Play();
    });

    auto& board = root.addComponent<leaderboard::LeaderBoardCounter>();
    menuButton(root, "Leaderboard Button", "LEADERBOARD", -210.0f)
        .onClick.subscribe([counter = engine::Ref<leaderboard::LeaderBoardCounter>(&board)] {
            if (counter)
                counter->ShowLeaderBoard();
        });

    // Status and bar fit between the two buttons: Play reaches down to -72, the status covers -104
    // to -136, the bar -151 to -169, and the leaderboard button starts at -178.
    screen.status = &label(root, "Status", "Enter or click Play", 20.0f, {0.0f, -120.0f},
                           {0.85f, 0.88f, 0.95f, 1.0f}, false);
    engine::Slider& bar = engine::createSlider(root, "Loading Bar");
    bar.interactable = false;
    auto& barRect = *bar.getComponent<engine::RectTransform>();
    barRect.sizeDelta = {420.0f, 18.0f};
    barRect.anchoredPosition = {0.0f, -160.0f};
    // Hidden until Play() has a load to show.
    bar.sceneObject().setActive(false);
    screen.progressBar = &bar;

    addAdObjects();
    addRewardedOffer(root);

    label(root, "Keys", "Drive: arrows or WASD, gamepad stick and triggers   -   F11 fullscreen",
          16.0f, {0.0f, -300.0f}, {0.7f, 0.72f, 0.8f, 1.0f}, false);
}

void StartScreen::Play() {
    if (load_)
        return;
    load_ = engine::runtime().loadSceneAsync(sceneToLoad);
    // A load that could not start leaves load_ null, so the player can press Play again and the
    // screen still shows its first text.
    if (!load_)
        return;
    if (progressBar)
        progressBar->sceneObject().setActive(true);
    if (status)
        status->text = "Loading the highway...";
}

// The early return also leaves the bar unrefreshed while the leaderboard is up. The load handle is
// kept, so the bar catches up on the next frame that gets past it.
void StartScreen::update() {
    // Keys typed on the leaderboard screen are its own.
    if (engine::runtime().findObjectOfType<game_services::LeaderboardScreen>())
        return;
    const engine::Input& in = engine::input();
    if (in.keyDown(engine::Key::Return) || in.keyDown(engine::Key::KeypadEnter) ||
        in.gamepadButtonDown(engine::GamepadButton::A) ||
        in.gamepadButtonDown(engine::GamepadButton::Start)) {
        Play();
    }
    // Comes after Play() so that a load begun by this frame's key press shows its progress at
    // once.
    if (load_ && progressBar)
        progressBar->setValue(load_->progress());
}

}  // namespace content
