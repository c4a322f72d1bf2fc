/*
 * Scores the run. Once the countdown is over, update() turns the car's speed and movement into
 * score, distance, streaks, time left and bomb health, while fixedUpdate() casts rays to detect
 * near misses. The two share the speed and combo state: a near miss restarts the combo timer that
 * update() advances and checks. Time running out, a hard traffic collision and an exploded bomb
 * all end in OnGameOver(), which lets only the first of them through and hands the rest to the
 * run's controller.
 */
#include "gameplay/run/vx_player_handler.h"

#include <algorithm>
#include <glm/geometric.hpp>

#include "effects/scenery/vx_viewport.h"
#include "gameplay/common/number_format.h"
#include "gameplay/run/ui_dashboard_display.h"
#include "gameplay/run/vx_gameplay_handler.h"
#include "gameplay/settings/vx_corvane_properties.h"
#include "platform/engine/animation.h"
#include "platform/engine/physics.h"
#include "platform/engine/ui.h"
#include "platform/vehicle.h"

namespace gameplay {

namespace {
constexpr const char* kNearMissLabel = "VX_Near Miss";

const VX_CorvaneProperties& settings() {
    return VX_CorvaneProperties::Instance();
}

}  // namespace

// False where the scene has no controller, which keeps scoring idle there.
bool VX_PlayerHandler::gameStarted() const {
    auto* controller = VX_GamePlayHandler::Instance();
    return controller && controller->gameStarted;
}

int VX_PlayerHandler::minimumSpeedForGainScore() const {
    return settings()._minimumSpeedForGainScore;
}

int VX_PlayerHandler::minimumSpeedForHighSpeed() const {
    return settings()._minimumSpeedForHighSpeed;
}

void VX_PlayerHandler::awake() {
    engine::time().setTargetFrameRate(60);
    auto* dashboard = engine::runtime().findObjectOfType<UIDashboardDisplay>();
    if (!dashboard) {
        setEnabled(false);  // a display car in the showroom never scores
        return;
    }
    carController_ = getComponentInParent<vehicle::VehicleController>();

    engine::SceneObject* label = engine::runtime().findTemplate(kNearMissLabel);
    if (!label) {
        engine::log(std::string("The near-miss label '") + kNearMissLabel + "' is missing");
        // Scoring carries on without the label: nearMissText_ stays null and registerNearMiss()
        // skips the display.
        return;
    }
    engine::SceneObject& shown = engine::runtime().instantiate(
        *label, engine::Vec3(0.0f), engine::Quat(1.0f, 0.0f, 0.0f, 0.0f));
    shown.transform().setParent(&dashboard->transform(), true);
    shown.transform().setAsFirstSibling();
    // Hidden until the first near miss activates it.
    shown.setActive(false);
    nearMissText_ = &shown;
}

void VX_PlayerHandler::update() {
    if (engine::time().verticalSync())
        engine::time().setVerticalSync(false);
    if (gameOver_ || !gameStarted())
        return;

    const float frameSeconds = engine::time().deltaTime();
    const VX_CorvaneProperties& tuning = settings();
    const VX_GamePlayHandler::Mode mode = VX_GamePlayHandler::currentMode();
    speed = carController_ ? carController_->speed : 0.0f;

    const engine::Vec3 position = transform().position();
    // Adds the length of the path driven, in km, so weaving sideways counts as well as progress
    // along the road.
    distance += glm::length(position - previousPosition_) / 1000.0f;
    previousPosition_ = position;

    if (speed >= static_cast<float>(tuning._minimumSpeedForGainScore)) {
        // A speed of 100 earns 5 points per second; below the threshold nothing is added.
        score += speed * frameSeconds * 0.05f;
    }
    const float highSpeed = static_cast<float>(tuning._minimumSpeedForHighSpeed);
    if (speed >= highSpeed) {
        // The current streak drops to zero as soon as the car slows down, while the total keeps
        // growing through the run.
        highSpeedCurrent += frameSeconds;
        highSpeedTotal += frameSeconds;
    } else {
        highSpeedCurrent = 0.0f;
    }
    // Half the high-speed threshold is enough here. The oncoming side is x at or below 0, and it
    // counts only in two-way mode.
    if (speed >= highSpeed * 0.5f && position.x <= 0.0f &&
        mode == VX_GamePlayHandler::Mode::TwoWay) {
        opposideDirectionCurrent += frameSeconds;
        opposideDirectionTotal += frameSeconds;
    } else {
        opposideDirectionCurrent = 0.0f;
    }
    if (mode == VX_GamePlayHandler::Mode::TimeAttack) {
        timeLeft -= frameSeconds;
        if (timeLeft < 0.0f) {
            // Held at zero so the read-out never shows a negative time. Later frames return early
            // because the game-over flag is set.
            timeLeft = 0.0f;
            OnGameOver(0.0f);
        }
    }
    comboTime_ += frameSeconds;
    if (mode == VX_GamePlayHandler::Mode::Bomb)
        updateBomb(frameSeconds);
    if (comboTime_ >= kComboBreakSeconds)
        combo = 0;
}

// The first frame above the arming speed only arms the bomb. From then on health gains 5 per
// second above that speed and loses 10 per second at or below it, so a full 100 lasts ten seconds
// of slow driving and takes twenty to win back.
void VX_PlayerHandler::updateBomb(float frameSeconds) {
    if (speed > kBombArmingSpeed) {
        if (!bombTriggered) {
            bombTriggered = true;
        } else {
            bombHealth += frameSeconds * 5.0f;
        }
    }
    if (speed <= kBombArmingSpeed && bombTriggered)
        bombHealth -= frameSeconds * 10.0f;
    bombHealth = std::clamp(bombHealth, 0.0f, 100.0f);
    // Also catches health lost in a collision, which onCollisionEnter() subtracts without checking
    // for zero. The game-over flag stops update() from coming here again, so the explosion appears
    // once.
    if (bombHealth <= 0.0f) {
        if (engine::SceneObject* effect = settings().explosionEffect.get()) {
            engine::runtime().instantiate(*effect, transform().position(), transform().rotation());
        }
        makeKinematic();
        OnGameOver(2.0f);
    }
}

void VX_PlayerHandler::fixedUpdate() {
    if (!gameOver_ && gameStarted())
        checkNearMisses();
}

void VX_PlayerHandler::checkNearMisses() {
    const engine::Transform* centre = carController_ ? carController_->centerOfMass.get() : nullptr;
    // The rays start at the centre of mass when the car has one, otherwise at this object's own
    // position.
    const engine::Vec3 origin = centre ? centre->position() : transform().position();
    const engine::Vec3 right = transform().right();
    checkSide(origin, -right, currentTrafficCarNameLeft_, Side::Left);
    checkSide(origin, right, currentTrafficCarNameRight_, Side::Right);

    engine::RaycastHit ahead;
    if (engine::Physics::raycast(origin, transform().forward(), kForwardRayLength,
                                 settings().trafficCarsLayer, ahead)) {
        // High beams act as a signal to the traffic car in front: it gets the message on each
        // physics step while the ray still hits it.
        if (carController_ && carController_->highBeamHeadLightsOn) {
            ahead.sceneObject().sendMessage("ChangeLines");
        }
    }
}

// A near miss counts when a traffic car leaves the side ray, not when it enters. While the ray
// hits, only the name is remembered; the first step without a hit scores it. If another car takes
// over with no gap, its name replaces the old one and the two together count once.
void VX_PlayerHandler::checkSide(const engine::Vec3& origin, const engine::Vec3& direction,
                                 std::string& carName, Side side) {
    engine::RaycastHit hit;
    if (engine::Physics::raycast(origin, direction, kSideRayLength, settings().trafficCarsLayer,
                                 hit)) {
        carName = hit.sceneObject().name();
        return;
    }
    if (!carName.empty() && speed > static_cast<float>(settings()._minimumSpeedForGainScore)) {
        registerNearMiss(side);
    }
    // Cleared whether or not it scored, so one pass cannot count twice and a pass made too slowly
    // is forgotten.
    carName.clear();
}

void VX_PlayerHandler::registerNearMiss(Side side) {
    nearMisses += 1;
    comboTime_ = 0.0f;
    combo += 1;
    if (maxCombo <= combo)
        maxCombo = combo;

    const ClipRef& clip = settings().nearMissAudioClip;
    vehicle::createAudioSource(
        sceneObject(),
        {.name = clip.name(), .clip = clip.get(), .playNow = true, .destroyAfterFinished = true});

    // The first near miss in a row gives 100 points, since 1 / 1.5 is raised to 1. The third gives
    // 200, and from the thirtieth on the reward stays at 2000.
    const float points = std::clamp(static_cast<float>(combo) / 1.5f, 1.0f, 20.0f) * 100.0f;
    score += points;
    if (!nearMissText_)
        return;
    engine::SceneObject& label = *nearMissText_;
    label.setActive(true);
    if (auto* anchor = label.getComponentInChildren<effects::VX_Viewport>(true)) {
        anchor->leftSide = side == Side::Left;
    }
    if (auto* animator = label.getComponentInChildren<engine::Animator>(true))
        animator->playFromStart();
    if (auto* text = label.getComponentInChildren<engine::Text>(true)) {
        text->text = "+ " + formatF0(points);
    }
}

void VX_PlayerHandler::onCollisionEnter(const engine::Collision& collision) {
    // Any contact breaks the combo, even a light touch or one with something other than traffic.
    combo = 0;
    if (gameOver_)
        return;
    const float v = collision.relativeSpeed();
    const VX_CorvaneProperties& tuning = settings();
    // The layer number becomes a mask bit to match trafficCarsLayer. The test is for equality, so
    // that mask must hold exactly one layer for a collision to count.
    const std::uint32_t otherLayer = 1u << collision.sceneObject().layer();
    if (v < static_cast<float>(tuning._minimumCollisionForGameOver) ||
        otherLayer != tuning.trafficCarsLayer) {
        return;
    }
    if (VX_GamePlayHandler::currentMode() == VX_GamePlayHandler::Mode::Bomb) {
        // An impact of 40 costs 20 health. The run does not end here; updateBomb() decides that on
        // the next update.
        bombHealth -= v * 0.5f;
    } else {
        makeKinematic();
        OnGameOver(1.0f);
    }
}

void VX_PlayerHandler::makeKinematic() {
    if (auto* body = getComponentInParent<engine::Rigidbody>())
        body->setKinematic(true);
}

void VX_PlayerHandler::OnGameOver(float delayTime) {
    if (gameOver_)
        return;
    // Set before the controller is looked up, so scoring stops even without one, and a second
    // cause in the same frame cannot start the routine again.
    gameOver_ = true;
    if (auto* controller = VX_GamePlayHandler::Instance())
        controller->startRoutine("OnGameOver", delayTime);
}

}  // namespace gameplay
