/*
 * Keeps the race read-out in step with the player's scoring component along two paths. A routine
 * writes the numbers as text at a fixed interval, while the per-frame update slides the panels in
 * and out and switches the mode-specific widgets. Both do nothing until the spawn event has
 * supplied the handler, and both test it again on each pass. The panels' resting places are
 * captured in awake(), before any sliding, because the goals are offsets from them.
 */
#include "gameplay/run/ui_dashboard_display.h"

#include <algorithm>

#include "gameplay/common/number_format.h"
#include "gameplay/run/vx_gameplay_handler.h"
#include "gameplay/run/vx_player_handler.h"
#include "platform/engine/ui.h"

namespace gameplay {

namespace {
// Finds the panel through the text's parents, so the scene needs to assign only the text. A
// missing text or a text without an Image above it gives null, which the functions below accept.
engine::Image* panelOf(const engine::Ref<engine::Text>& text) {
    return text ? text->getComponentInParent<engine::Image>() : nullptr;
}

glm::vec2 restingPlace(const engine::Component* panel) {
    const auto* rect = panel ? panel->getComponent<engine::RectTransform>() : nullptr;
    return rect ? rect->anchoredPosition : glm::vec2(0.0f);
}

// Eases a panel a fraction t of the way towards its goal.
void easeTowards(const engine::Component* panel, glm::vec2 goal, float t) {
    // The cap on t means a long frame lands the panel exactly on its goal instead of overshooting
    // it.
    auto* rect = panel ? panel->getComponent<engine::RectTransform>() : nullptr;
    if (rect)
        rect->anchoredPosition += (goal - rect->anchoredPosition) * std::min(t, 1.0f);
}

void write(const engine::Ref<engine::Text>& widget, const std::string& text) {
    if (widget)
        widget->text = text;
}

// Writes `value` as `format` gives it, unless the widget still shows the
// text it was last given for this very value.
void write(const engine::Ref<engine::Text>& widget, UIDashboardDisplay::Shown& shown, double value,
           std::string (*format)(double)) {
    if (!widget)
        return;
    // The widget's own text is compared too, so a text changed from elsewhere is written again
    // even when the value is the same.
    if (shown.valid && shown.value == value && widget->text == shown.text)
        return;
    shown.value = value;
    shown.text = format(value);
    shown.valid = true;
    widget->text = shown.text;
}

}  // namespace

UIDashboardDisplay::UIDashboardDisplay() {
    onRoutine("LateDisplay", &UIDashboardDisplay::LateDisplay);
}

void UIDashboardDisplay::awake() {
    // The callback holds a Ref, not a bare this, so it can test whether the component still exists
    // before calling it.
    spawnedToken_ = VX_GamePlayHandler::OnPlayerSpawned.subscribe(
        [self = engine::Ref<UIDashboardDisplay>(this)](engine::SceneObject& player) {
            if (self)
                self->OnPlayerSpawned(player);
        });
    comboMImage_ = panelOf(combo);
    highSpeedImage_ = panelOf(highSpeed);
    oppositeDirectionImage_ = panelOf(oppositeDirection);
    timeAttackImage_ = panelOf(timeLeft);
    bombRect_ = bombSlider ? bombSlider->getComponent<engine::RectTransform>() : nullptr;
    comboDefPos_ = restingPlace(comboMImage_.get());
    highSpeedDefPos_ = restingPlace(highSpeedImage_.get());
    oppositeDirectionDefPos_ = restingPlace(oppositeDirectionImage_.get());
    bombDefPos_ = restingPlace(bombRect_.get());
    startRoutine("LateDisplay");
}

void UIDashboardDisplay::onEnable() {
    stopAllRoutines();
    // Stopping first leaves a single refresh loop, whether awake() has just started one or the
    // component is being enabled again.
    startRoutine("LateDisplay");
}

void UIDashboardDisplay::onDestroy() {
    VX_GamePlayHandler::OnPlayerSpawned.unsubscribe(spawnedToken_);
}

void UIDashboardDisplay::OnPlayerSpawned(engine::SceneObject& player) {
    handler = player.getComponent<VX_PlayerHandler>();
}

engine::Routine UIDashboardDisplay::LateDisplay() {
    for (;;) {
        co_await engine::wait(kRefreshSeconds);
        if (!handler)
            continue;
        // Taken afresh after each wait, since the player's car may have gone in the meantime.
        const VX_PlayerHandler& p = *handler;
        write(score, shown_[0], p.score, formatF0);
        write(speed, shown_[1], p.speed, formatF0);
        write(distance, shown_[2], p.distance, formatF2);
        write(highSpeed, shown_[3], p.highSpeedCurrent, formatF1);
        write(oppositeDirection, shown_[4], p.opposideDirectionCurrent, formatF1);
        write(timeLeft, shown_[5], p.timeLeft, formatF1);
        write(combo, std::to_string(p.combo));
        if (bombSlider && VX_GamePlayHandler::currentMode() == VX_GamePlayHandler::Mode::Bomb) {
            // Health runs from 0 to 100 and the slider takes a fraction: 75 gives 0.75.
            bombSlider->setValue(p.bombHealth / 100.0f);
        }
    }
}

void UIDashboardDisplay::update() {
    if (!handler)
        return;
    const VX_PlayerHandler& p = *handler;
    const VX_GamePlayHandler::Mode mode = VX_GamePlayHandler::currentMode();
    // The share of the remaining way covered this frame: about 0.08 at 60 frames per second, and
    // the full way from 0.2 s upwards.
    const float t = engine::time().deltaTime() * kEase;
    const glm::vec2 left(-kOffScreen, 0.0f);
    const glm::vec2 right(kOffScreen, 0.0f);

    // A combo shows from the second near miss on; below that the panel rests 500 units left of its
    // place.
    easeTowards(comboMImage_.get(), p.combo < 2 ? comboDefPos_ + left : comboDefPos_, t);
    easeTowards(highSpeedImage_.get(),
                p.highSpeedCurrent <= 0.1f ? highSpeedDefPos_ + right : highSpeedDefPos_, t);
    easeTowards(oppositeDirectionImage_.get(),
                p.opposideDirectionCurrent <= 0.1f ? oppositeDirectionDefPos_ + left
                                                   : oppositeDirectionDefPos_,
                t);

    if (timeLeft && timeAttackImage_) {
        // The text lies under the panel, so its state in the hierarchy tells whether the panel is
        // showing, and the panel object is what gets switched.
        const bool timeShown = timeLeft->sceneObject().activeInHierarchy();
        if (mode == VX_GamePlayHandler::Mode::TimeAttack && !timeShown) {
            timeAttackImage_->sceneObject().setActive(true);
        } else if (mode != VX_GamePlayHandler::Mode::TimeAttack && timeShown) {
            timeAttackImage_->sceneObject().setActive(false);
        }
    }
    if (bombSlider) {
        const bool bombMode = mode == VX_GamePlayHandler::Mode::Bomb;
        engine::SceneObject& slider = bombSlider->sceneObject();
        if (bombMode != slider.activeSelf())
            slider.setActive(bombMode);
    }
    easeTowards(bombRect_.get(), p.bombTriggered ? bombDefPos_ : bombDefPos_ + left, t);
}

}  // namespace gameplay
