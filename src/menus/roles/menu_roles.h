#pragma once
// What the menus and the pause panel ask of components that other parts of
// the game provide: the ad facade's banner and the stereo view's flat pause
// canvas. The menus find them by these roles in the loaded scene when they
// need them; a scene without one skips that step.

namespace menus {

// The ad facade's banner.
class BannerAds {
  public:
    virtual ~BannerAds() = default;
    virtual void ShowAdBanner() = 0;
    virtual void HideAdBanner() = 0;
};

// The stereo view's request for the flat canvas while paused.
class PauseCanvasSwitch {
  public:
    virtual ~PauseCanvasSwitch() = default;
    virtual void setNormalCanvasonPause(bool paused) = 0;
};

}  // namespace menus
