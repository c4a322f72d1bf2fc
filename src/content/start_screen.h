#pragma once
// The start screen at build index 0: the title, a Play button (Enter or the
// gamepad's A or Start too) that loads the highway in the background with a
// progress bar.

#include <memory>

#include "platform/engine.h"

namespace engine {
class Slider;
class Text;
}  // namespace engine

namespace content {

void buildStartScreen(engine::Scene& scene);

class StartScreen : public engine::Behaviour<StartScreen> {
  public:
    int sceneToLoad = 1;
    engine::Ref<engine::Slider> progressBar;
    engine::Ref<engine::Text> status;

    // Starts the background load (once).
    void Play();

    void update() override;

    bool loading() const { return load_ != nullptr; }

  private:
    std::shared_ptr<engine::SceneLoad> load_;
};

}  // namespace content
