/*
 * Decides whether an ad may be shown, hands it to the client chosen in Start, and makes sure the
 * caller hears how it ended. Checks run before the client is asked, and a refusal is answered at
 * once through the caller's callback. Callbacks that outlive the call are kept in shared state and
 * emptied when used, because a client may report more than once. The interstitial cooldown is
 * shared: an earned rewarded video restarts it too.
 */
#include "game/services/AdManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/platform/Device.h"
#include "engine/sdk/AdService.h"
#include "game/data/GameDataManager.h"
#include "game/services/EditorAdClient.h"
#include "game/services/LogEventManager.h"
#include "game/services/PopupController.h"
#include "game/services/SdkAdClient.h"

namespace rb::game {

void AdManager::Awake() { ClaimInstance(); }

void AdManager::OnDestroy() { ReleaseInstance(); }

void AdManager::Start() {
    // The factory wins over clientKind. It may return null, which is why the other methods test
    // _adClient before using it.
    if (clientFactory) {
        _adClient = clientFactory();
    } else if (clientKind == AdClientKind::Editor) {
        _adClient = std::make_unique<EditorAdClient>();
    } else {
        _adClient = std::make_unique<SdkAdClient>(scene()->engine(), sdk::AdService::Instance());
    }
    if (_adClient) _adClient->Initialized();
}

void AdManager::Update() {
    // The card counts down in real time: an ad keeps playing while the game is paused.
    if (_adClient) _adClient->Tick(Time::unscaledDeltaTime());
}

// Reads the engine's clock, the same one for stamping an ad and for measuring the cooldown.
DateTime AdManager::Now() const { return DateTime::Now(scene()->engine().clock()); }

bool AdManager::Online() const { return isOnline ? isOnline() : platform::Device::IsOnline(); }

void AdManager::LogEvent(const std::string& name, const EventParams& params) {
    if (logEvent) {
        logEvent(name, params);
        return;
    }
    if (LogEventManager* analytics = LogEventManager::Instance()) {
        LogParameters typed;
        for (const auto& [k, v] : params) typed.emplace_back(k, LogValue(v));
        analytics->LogEvent(name, typed);
        return;
    }
    std::string line = "Analytics event " + name;
    for (const auto& [k, v] : params) line += " " + k + "=" + v;
    Log::Info(line);
}

void AdManager::ShowBanner(std::function<void(bool)> result) {
    GameDataManager* data = GameDataManager::Instance();
    // Without game data nothing counts as blocked here, whereas an interstitial is refused in that
    // case.
    bool blocked = data && (data->cheated || data->IsPurchaseBlockAd());
    if (!blocked && _adClient) {
        _adClient->ShowBannerAd(std::move(result));
        return;
    }
    if (result) result(false);
}

void AdManager::HideBanner() {
    if (_adClient) _adClient->HideBannerAd();
}

bool AdManager::IsInterstitialAvailableToShow() {
    GameDataManager* data = GameDataManager::Instance();
    if (!data) return false;  // no rules to go by: show nothing
    // With a blockAdTime of 60, an ad 45 seconds ago refuses and one exactly 60 seconds ago
    // passes. The stamp starts at MinValue, so the first request is not held back by the cooldown.
    if ((Now() - _lastTimeInterstitialShow).TotalSeconds() < data->blockAdTime) return false;
    // _countLevel counts the interstitials this object has started, not levels played.
    return data->CanShowInterstitialAd(_countLevel);
}

void AdManager::ShowInterstitialAd(std::function<void()> adResult) {
    GameDataManager* data = GameDataManager::Instance();
    bool cheated = data && data->cheated;
    if (Online() && !cheated && _adClient && _adClient->IsInterstitialLoaded() && IsInterstitialAvailableToShow()) {
        // Stamped and counted before the client answers, so a show that fails uses up the cooldown
        // as well.
        _lastTimeInterstitialShow = Now();
        _countLevel++;
        // Shared, so every copy of the callback sees the same function and a second report finds
        // it already spent.
        auto once = std::make_shared<std::function<void()>>(std::move(adResult));
        WeakRef<AdManager> self(this);
        _adClient->ShowInterstitial([self, once](bool shown) {
            if (shown && self) self->LogEvent("ads_interstitial");
            // Moved out and cleared before the call, so a repeated report, even one made from
            // inside the continuation, cannot run it again. It runs without a check on `self`: the
            // caller goes on even if the manager is gone.
            auto continuation = std::move(*once);
            *once = nullptr;
            if (continuation) continuation();
        });
        return;
    }
    if (adResult) adResult();
}

void AdManager::ShowRewardedAd(const std::string& location, std::function<void()> adResult,
                               std::function<void()> noReward) {
    GameDataManager* data = GameDataManager::Instance();
    if (data && data->cheated) {
        // The tester flag pays at once, with no video and no analytics events.
        if (adResult) adResult();
        return;
    }
    // Captures noReward by reference, so it is only for the immediate refusals below, before
    // noReward is moved away.
    auto ended = [&noReward] {
        if (noReward) noReward();
    };
    // A second tap while a video is on its way or up: the first one keeps the screen and the reward.
    if (_rewardedInProgress || (_adClient && _adClient->Card().showing)) {
        // The flag covers the time from the request to its outcome; the card check covers a video
        // still on screen after its reward was reported, and an interstitial. Such a tap is not
        // logged as a click.
        ended();
        return;
    }
    LogEvent("ads_reward_click", {{"reward_for", location}});
    if (!Online()) {
        if (showNoInternet) showNoInternet();
        else if (PopupController* popups = PopupController::Instance()) popups->ShowNoInternet();
        else Log::Info("No internet: the no-internet popup would open");
        LogEvent("ads_reward_fail", {{"cause", "no_internet"}});
        ended();
        return;
    }
    if (!_adClient || !_adClient->IsRewardVideoLoaded()) {
        ShowToast(kNoAdToast);
        LogEvent("ads_reward_fail", {{"cause", "no_ad"}});
        ended();
        return;
    }
    // One outcome per shown video: the client reports a watched one twice (earned, then closed),
    // and only the first report counts.
    auto pending = std::make_shared<std::function<void()>>(std::move(adResult));
    auto unpaid = std::make_shared<std::function<void()>>(std::move(noReward));
    auto settled = std::make_shared<bool>(false);
    // Set before the client is called: if it reported at once, setting the flag afterwards would
    // leave it on and refuse every later request.
    _rewardedInProgress = true;
    WeakRef<AdManager> self(this);
    _adClient->ShowRewardVideo([self, pending, unpaid, settled](bool rewarded) {
        // When the manager is gone, neither callback runs.
        if (*settled || !self) return;
        *settled = true;
        self->_rewardedInProgress = false;
        if (rewarded) {
            auto reward = std::move(*pending);
            *pending = nullptr;
            // Restarts the interstitial cooldown, so an interstitial does not follow right after a
            // video the player chose to watch. _countLevel stays as it was.
            self->_lastTimeInterstitialShow = self->Now();
            if (reward) reward();
            // Checked again because the reward callback may itself have destroyed the manager.
            if (self) self->LogEvent("ads_reward_complete");
        } else {
            self->ShowToast(kClosedEarlyToast);
            self->LogEvent("ads_reward_fail", {{"cause", "not_complete"}});
            if (auto stop = std::move(*unpaid)) stop();
        }
    });
}

void AdManager::ShowToast(const std::string& text) {
    if (showToast) showToast(text);
    else if (PopupController* popups = PopupController::Instance()) popups->ShowToast(text);
    else Log::Info("Toast: " + text);
}

}  // namespace rb::game
