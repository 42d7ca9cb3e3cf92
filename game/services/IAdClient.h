#pragma once
// What AdManager needs of an advertising back end. Callbacks may be null.
#include <functional>

namespace rb::game {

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
};

}  // namespace rb::game
