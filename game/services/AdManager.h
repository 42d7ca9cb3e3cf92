#pragma once
// The one advertising facade of the game: banner, interstitial and rewarded video under the
// game's rules (internet, cooldown, level gate, tester flag, ads removed), with the ad analytics
// events and the player's messages. It grants nothing itself: a rewarded caller's callback
// runs only once the video was watched to its end.
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/DateTime.h"
#include "engine/core/InstanceSlot.h"
#include "game/services/IAdClient.h"

namespace rb::game {

enum class AdClientKind { Sdk, Editor };

class AdManager final : public Component, public SingleInstance<AdManager> {
public:
    using EventParams = std::vector<std::pair<std::string, std::string>>;

    // Picked once per run from the command line ("--ads editor|sdk").
    static inline AdClientKind clientKind = AdClientKind::Sdk;
    // Replaces the client made at Start (tests).
    static inline std::function<std::unique_ptr<IAdClient>()> clientFactory;

    // Where the facade reaches the rest of the game. Unset ones go to the scene's PopupController
    // and the LogEventManager, and to a log line when those do not exist.
    std::function<bool()> isOnline;                        // default: the device's reachability
    std::function<void()> showNoInternet;                  // PopupController.ShowNoInternet
    std::function<void(const std::string&)> showToast;     // PopupController.ShowToast
    std::function<void(const std::string&, const EventParams&)> logEvent;  // LogEventManager.LogEvent

    static constexpr const char* kNoAdToast = "Ads is still coming. Please try again later.";
    static constexpr const char* kClosedEarlyToast = "The video was closed early: no reward.";

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void ShowBanner(std::function<void(bool)> result);
    void HideBanner();
    // adResult runs exactly once: after the interstitial, or at once when none is shown.
    void ShowInterstitialAd(std::function<void()> adResult);
    bool IsInterstitialAvailableToShow();
    // adResult runs only when the reward is earned, and at most once per request. While a video
    // is on its way or on screen a further request starts nothing. noReward, when set, runs once
    // instead when the request ends without a reward (refused, no internet, no video ready, the
    // video closed early), so a caller that waits for the outcome can stop waiting.
    void ShowRewardedAd(const std::string& location, std::function<void()> adResult,
                        std::function<void()> noReward = {});

    IAdClient* client() const { return _adClient.get(); }
    bool rewardedInProgress() const { return _rewardedInProgress; }
    int countLevel() const { return _countLevel; }
    const DateTime& lastTimeInterstitialShow() const { return _lastTimeInterstitialShow; }

private:
    bool Online() const;
    void LogEvent(const std::string& name, const EventParams& params = {});
    void ShowToast(const std::string& text);
    DateTime Now() const;

    std::unique_ptr<IAdClient> _adClient;
    bool _rewardedInProgress = false;  // from the show until its one outcome
    DateTime _lastTimeInterstitialShow = DateTime::MinValue();
    int _countLevel = 0;
};

}  // namespace rb::game
