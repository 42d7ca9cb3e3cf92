/*
 * Lets the game show interstitials, rewarded videos and a banner through the ad service, and
 * reports each outcome through a callback. Service events pass through a shared Relay, which
 * queues them for the main thread and drops them once the client is gone. The two full-screen
 * kinds share one callback slot, so a new show is refused while an ad is up; the banner has a slot
 * of its own. A full-screen ad is replaced by a fresh load after it closes or fails to show, and
 * the IsLoaded queries start a load when none is ready or under way.
 */
#include "game/services/SdkAdClient.h"

#include <mutex>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/sdk/AdService.h"
#include "engine/platform/Device.h"

namespace rb::game {

// Carries service events to the main thread. The client cuts it loose when it goes, so an event
// that arrives late finds nobody and is dropped.
struct SdkAdClient::Relay {
    // Guards queue, which Post reads on whatever thread an event arrives. The client pointer is
    // read in work that has already reached the main thread.
    std::mutex mutex;
    MainThreadQueue* queue = nullptr;
    SdkAdClient* client = nullptr;

};

namespace {
// Any thread. The queued work keeps the relay alive and runs only while the client exists.
template <class F>
void Post(const std::shared_ptr<SdkAdClient::Relay>& relay, F work) {
    // Holding the lock across the Post below keeps the destructor from clearing the queue between
    // the check and its use.
    std::lock_guard lock(relay->mutex);
    if (!relay->queue) return;
    relay->queue->Post([relay, work]() mutable {
        if (relay->client) work(*relay->client);
    });
}
}  // namespace

namespace {
// Both parameters are taken by value so that they live in the coroutine's frame; a reference could
// dangle by the time the wait ends.
Routine AfterRealSeconds(double seconds, std::function<void()> then) {
    co_await WaitForSecondsRealtime(static_cast<float>(seconds));
    then();
}
}  // namespace

SdkAdClient::SdkAdClient(Engine& engine, sdk::AdService& service, AdUnitIds units)
    : engine_(engine), service_(service), units_(std::move(units)), relay_(std::make_shared<Relay>()) {
    relay_->queue = &engine.mainThread();
    relay_->client = this;
}

// The order matters: clearing queue stops new work, clearing client turns work already queued into
// a no-op, and only then are the ads destroyed, so events raised by Destroy find nobody. Belongs
// on the main thread, as client is cleared outside the lock.
SdkAdClient::~SdkAdClient() {
    {
        std::lock_guard lock(relay_->mutex);
        relay_->queue = nullptr;
    }
    relay_->client = nullptr;
    if (interstitial_) interstitial_->Destroy();
    if (rewarded_) rewarded_->Destroy();
    if (banner_) banner_->Destroy();
}

void SdkAdClient::Initialized() {
    service_.SetPauseAppWhileFullScreen(true);
    service_.SetMediationPrivacy(/*userConsent=*/true, /*ageRestricted=*/true);
    service_.SetChildDirected(false);
    // Handlers held by the service or an ad keep just a weak reference, so they do not prolong the
    // relay's life; work in the queue holds a strong one.
    std::weak_ptr<Relay> relay = relay_;
    service_.Initialize([relay] {
        if (auto r = relay.lock())
            Post(r, [](SdkAdClient& c) {
                c.LoadInterstitial();
                c.LoadRewarded();
            });
    });
}

void SdkAdClient::LoadInterstitial() {
    if (interstitial_) interstitial_->Destroy();
    interstitial_ = std::make_shared<sdk::FullScreenAd>(service_, sdk::AdKind::Interstitial, units_.interstitial);
    std::weak_ptr<Relay> relay = relay_;
    // A failed load is not retried here; a later IsInterstitialLoaded call starts the next one.
    interstitial_->onAdFailedToLoad = [](const std::string& error) { Log::Info("Interstitial failed to load: " + error); };
    interstitial_->onAdClosed = [relay] {
        if (auto r = relay.lock())
            Post(r, [](SdkAdClient& c) {
                c.RunAdCallback(true);
                c.LoadInterstitial();
            });
    };
    interstitial_->onAdFailedToShow = [relay](const std::string&) {
        if (auto r = relay.lock())
            Post(r, [](SdkAdClient& c) {
                c.RunAdCallback(false);
                c.LoadInterstitial();
            });
    };
    service_.SetOnline(platform::Device::IsOnline());
    interstitial_->Load({{units_.keyword}});
}

void SdkAdClient::LoadRewarded() {
    if (rewarded_) rewarded_->Destroy();
    rewarded_ = std::make_shared<sdk::FullScreenAd>(service_, sdk::AdKind::Rewarded, units_.rewarded);
    std::weak_ptr<Relay> relay = relay_;
    rewarded_->onAdFailedToLoad = [](const std::string& error) { Log::Info("Rewarded video failed to load: " + error); };
    // The same callback can run twice for one video: true when the reward is earned, then false
    // 0.4 s after the close is handled. Callers must not take that late false as cancelling the
    // reward.
    rewarded_->onUserEarnedReward = [relay] {
        if (auto r = relay.lock()) Post(r, [](SdkAdClient& c) { c.RunAdCallback(true); });
    };
    auto closed = [relay] {
        if (auto r = relay.lock())
            Post(r, [](SdkAdClient& c) {
                // The close belongs to this video's caller, whatever is shown in the meantime.
                Result cb = c._adCallback;
                // The client may be destroyed during the delay, so the routine holds a weak relay
                // and checks client again before touching it.
                std::weak_ptr<Relay> again = c.relay_;
                c.engine_.routines().Start(nullptr, AfterRealSeconds(kCloseReportDelaySeconds, [again, cb] {
                    auto rr = again.lock();
                    if (!rr || !rr->client) return;
                    if (cb) cb(false);
                    rr->client->LoadRewarded();
                }));
            });
    };
    rewarded_->onAdClosed = closed;
    // A video that could not be shown takes the same path as a close: delayed false, then a new
    // load.
    rewarded_->onAdFailedToShow = [closed](const std::string&) { closed(); };
    service_.SetOnline(platform::Device::IsOnline());
    rewarded_->Load({{units_.keyword}});
}

bool SdkAdClient::OnScreen(sdk::AdKind kind) const {
    sdk::AdCardState card = service_.card();
    return card.showing && card.kind == kind;
}

void SdkAdClient::RunAdCallback(bool value) {
    if (_adCallback) {
        // The slot keeps its callback after the call, because the close of a rewarded video reads
        // it again after the reward has been reported.
        Result cb = _adCallback;  // the callback may start another ad and replace the slot
        cb(value);
    }
}

// Not a pure query: a false answer may have started a load, so it can be polled until it turns
// true.
bool SdkAdClient::IsRewardVideoLoaded() {
    if (rewarded_ && rewarded_->IsLoaded()) return true;
    // Asking again while a load is under way must not throw it away and start over.
    if (rewarded_ && rewarded_->IsLoading()) return false;
    // A new load would destroy the video on screen, and with it the close its caller waits for.
    if (OnScreen(sdk::AdKind::Rewarded)) return false;
    LoadRewarded();
    return false;
}

bool SdkAdClient::IsInterstitialLoaded() {
    if (interstitial_ && interstitial_->IsLoaded()) return true;
    if (interstitial_ && interstitial_->IsLoading()) return false;
    if (OnScreen(sdk::AdKind::Interstitial)) return false;
    LoadInterstitial();
    return false;
}

void SdkAdClient::ShowRewardVideo(Result actionFinishAd) {
    if (service_.card().showing) {
        // A second tap while a video is up must not take over the first one's callback.
        if (actionFinishAd) Post(relay_, [actionFinishAd](SdkAdClient&) { actionFinishAd(false); });
        return;
    }
    _adCallback = std::move(actionFinishAd);
    if (rewarded_) rewarded_->Show();
}

void SdkAdClient::ShowInterstitial(Result actionFinishAd) {
    if (service_.card().showing) {
        if (actionFinishAd) Post(relay_, [actionFinishAd](SdkAdClient&) { actionFinishAd(false); });
        return;
    }
    _adCallback = std::move(actionFinishAd);
    if (interstitial_) interstitial_->Show();
}

void SdkAdClient::ShowBannerAd(Result actionFinishAd) {
    if (banner_) banner_->Destroy();
    banner_ = std::make_shared<sdk::BannerView>(service_, units_.banner, sdk::AdService::AnchoredAdaptiveWidth(service_.screenWidthPx),
                                                kBannerHeightPx, sdk::BannerView::Position::Bottom);
    _bannerCallback = std::move(actionFinishAd);
    std::weak_ptr<Relay> relay = relay_;
    // Weak, because a handler stored in the banner that owned the banner would keep it alive
    // forever.
    std::weak_ptr<sdk::BannerView> view = banner_;
    banner_->onAdLoaded = [relay, view] {
        if (auto r = relay.lock())
            Post(r, [view](SdkAdClient& c) {
                // A banner replaced while its load event was queued must not appear; just the
                // current one is shown.
                if (auto v = view.lock(); v && v == c.banner_) v->Show();
                auto cb = std::move(c._bannerCallback);
                // The slot is emptied before the call, so a callback that asks for another banner
                // does not have its new entry wiped. The explicit null is needed since a
                // moved-from std::function has no specified content.
                c._bannerCallback = nullptr;
                if (cb) cb(true);
            });
    };
    banner_->onAdFailedToLoad = [relay](const std::string&) {
        if (auto r = relay.lock())
            Post(r, [](SdkAdClient& c) {
                auto cb = std::move(c._bannerCallback);
                c._bannerCallback = nullptr;
                if (cb) cb(false);
            });
    };
    service_.SetOnline(platform::Device::IsOnline());
    banner_->Load({{units_.keyword}});
}

void SdkAdClient::HideBannerAd() {
    if (banner_) banner_->Hide();
}

AdCard SdkAdClient::Card() const {
    sdk::AdCardState card = service_.card();
    return {card.showing, card.kind == sdk::AdKind::Rewarded, card.secondsLeft, card.canClose, card.rewardEarned};
}

bool SdkAdClient::CloseCard() { return service_.CloseCard(); }

void SdkAdClient::Tick(double realSeconds) { service_.Tick(realSeconds); }

}  // namespace rb::game
