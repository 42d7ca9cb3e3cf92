#pragma once
// The device client, over our simulated ad service. Every service event is handed to the main
// thread before the game hears of it; the close of a rewarded video is reported 400 ms later.
#include <memory>
#include <string>

#include "game/services/IAdClient.h"

namespace rb {
class Engine;
namespace sdk {
class AdService;
enum class AdKind;
class FullScreenAd;
class BannerView;
}  // namespace sdk
}  // namespace rb

namespace rb::game {

struct AdUnitIds {
    std::string banner = "rollbound-banner-1";
    std::string interstitial = "rollbound-interstitial-1";
    std::string rewarded = "rollbound-rewarded-1";
    std::string keyword = "game";  // sent with every request
};

class SdkAdClient final : public IAdClient {
public:
    static constexpr double kCloseReportDelaySeconds = 0.4;  // real time
    static constexpr int kBannerHeightPx = 40;

    SdkAdClient(Engine& engine, sdk::AdService& service, AdUnitIds units = {});
    ~SdkAdClient() override;

    void Initialized() override;
    void OnApplicationPause(bool) override {}
    bool IsRewardVideoLoaded() override;
    void ShowRewardVideo(Result actionFinishAd) override;
    bool IsInterstitialLoaded() override;
    void ShowInterstitial(Result actionFinishAd) override;
    void ShowBannerAd(Result actionFinishAd) override;
    void HideBannerAd() override;
    AdCard Card() const override;
    bool CloseCard() override;
    void Tick(double realSeconds) override;

    const std::shared_ptr<sdk::BannerView>& banner() const { return banner_; }

    struct Relay;

private:
    void LoadInterstitial();
    void LoadRewarded();
    void RunAdCallback(bool value);
    bool OnScreen(sdk::AdKind kind) const;

    Engine& engine_;
    sdk::AdService& service_;
    AdUnitIds units_;
    std::shared_ptr<Relay> relay_;
    std::shared_ptr<sdk::FullScreenAd> interstitial_;
    std::shared_ptr<sdk::FullScreenAd> rewarded_;
    std::shared_ptr<sdk::BannerView> banner_;
    Result _adCallback;
    Result _bannerCallback;
};

}  // namespace rb::game
