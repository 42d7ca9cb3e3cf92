#pragma once
// The development client: every ad is ready and "watched" at once.
#include "game/services/IAdClient.h"

namespace rb::game {

class EditorAdClient final : public IAdClient {
public:
    void Initialized() override;
    void OnApplicationPause(bool) override {}
    bool IsRewardVideoLoaded() override { return true; }
    void ShowRewardVideo(Result actionFinishAd) override;
    bool IsInterstitialLoaded() override { return true; }
    void ShowInterstitial(Result actionFinishAd) override;
    void ShowBannerAd(Result actionFinishAd) override;
    void HideBannerAd() override;
};

}  // namespace rb::game
