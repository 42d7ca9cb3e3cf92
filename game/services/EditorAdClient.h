#pragma once
// The development client: every ad is ready at once and shown as a short card, so a tester
// sees where an ad would play without waiting out a real one.
#include "game/services/IAdClient.h"

namespace rb::game {

class EditorAdClient final : public IAdClient {
public:
    double interstitialSeconds = 2.0;  // s of real time before the card goes
    double rewardedSeconds = 3.0;      // s of real time a video must run to pay

    void Initialized() override;
    void OnApplicationPause(bool) override {}
    bool IsRewardVideoLoaded() override { return true; }
    void ShowRewardVideo(Result actionFinishAd) override;
    bool IsInterstitialLoaded() override { return true; }
    void ShowInterstitial(Result actionFinishAd) override;
    void ShowBannerAd(Result actionFinishAd) override;
    void HideBannerAd() override;
    AdCard Card() const override { return _card; }
    bool CloseCard() override;
    void Tick(double realSeconds) override;

private:
    void Open(bool rewarded, Result actionFinishAd);
    void Finish(bool outcome);

    AdCard _card;
    Result _adCallback;
};

}  // namespace rb::game
