#pragma once
// What the end of a run asks of the scene's ad and leaderboard components.
// The run looks them up by these roles when it needs them; a scene without
// one skips that step.

namespace gameplay {

// Shows the loaded interstitial, if any, and requests the next one.
class InterstitialAds {
  public:
    virtual ~InterstitialAds() = default;
    virtual void showAdInter() = 0;
};

// Submits the stored best score to the online leaderboard.
class BestScoreSubmitter {
  public:
    virtual ~BestScoreSubmitter() = default;
    virtual void SubmitleaderBoardScore() = 0;
};

}  // namespace gameplay
