#pragma once
// What the menus and the pause panel ask of components that other parts of
// the game provide: the ad facade's banner, the video-ad service and the
// stereo view's flat pause canvas. The menus find
// them by these roles in the loaded scene when they need them; a scene
// without one skips that step (the video offer then says no video is there).

#include <functional>
#include <string>

namespace menus {

// The ad facade's banner.
class BannerAds {
  public:
    virtual ~BannerAds() = default;
    virtual void ShowAdBanner() = 0;
    virtual void HideAdBanner() = 0;
};

// How a rewarded video ended.
enum class VideoResult : int { Failed = 0, Skipped = 1, Finished = 2 };

// The video-ad service: the result callback runs on the main thread.
class VideoAdService {
  public:
    virtual ~VideoAdService() = default;
    virtual void Initialize(const std::string& gameId) = 0;
    virtual bool IsReady(const std::string& placement) = 0;
    virtual void Show(const std::string& placement,
                      std::function<void(VideoResult)> resultCallback) = 0;
};

// The stereo view's request for the flat canvas while paused.
class PauseCanvasSwitch {
  public:
    virtual ~PauseCanvasSwitch() = default;
    virtual void setNormalCanvasonPause(bool paused) = 0;
};

}  // namespace menus
