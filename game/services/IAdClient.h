#pragma once
// What AdManager needs of an advertising back end. Callbacks may be null.
#include <functional>

namespace rb::game {

// The full-screen card of the advertisement on screen, as the player sees it.
struct AdCard {
    bool showing = false;
    bool rewarded = false;     // a rewarded video; otherwise an interstitial
    double secondsLeft = 0;    // s of real time until it pays (rewarded) or may be skipped
    bool canClose = false;     // a rewarded video may be closed at any time, forfeiting the reward
    bool rewardEarned = false;
};

class IAdClient {
public:
    using Result = std::function<void(bool)>;
    virtual ~IAdClient() = default;

    virtual void Initialized() = 0;
    virtual void OnApplicationPause(bool isPause) = 0;
    // False also starts loading a new one.
    virtual bool IsRewardVideoLoaded() = 0;
    // actionFinishAd(true) when the reward is earned, (false) when the video closes.
    virtual void ShowRewardVideo(Result actionFinishAd) = 0;
    virtual bool IsInterstitialLoaded() = 0;
    // actionFinishAd(shown) once the interstitial is gone.
    virtual void ShowInterstitial(Result actionFinishAd) = 0;
    // actionFinishAd(loaded).
    virtual void ShowBannerAd(Result actionFinishAd) = 0;
    virtual void HideBannerAd() = 0;

    // The card the player is looking at; the interface draws it and its close button calls
    // CloseCard. Tick runs every frame with real seconds.
    virtual AdCard Card() const { return {}; }
    virtual bool CloseCard() { return false; }
    virtual void Tick(double /*realSeconds*/) {}
};

}  // namespace rb::game
