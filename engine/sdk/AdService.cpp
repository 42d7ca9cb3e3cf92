/*
 * Simulates an ad network with one worker thread for loads and one full-screen card driven by
 * Tick. A load draws its outcome at once and posts a job that reports it after the delay; Show
 * then uses up the loaded ad and opens the card, which ends through Tick or CloseCard, both by way
 * of FinishCard. The service and each ad have their own mutex, the two are not held together, and
 * callbacks run with neither held, so a handler may call back into the service or the ad.
 */
#include "engine/sdk/AdService.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace rb::sdk {

template <class Ad>
void AdService::LoadLater(const std::shared_ptr<Ad>& ad) {
    // Drawn when the load is requested, so going offline or changing the fail chance during the
    // delay does not alter this load.
    std::string outcome = DrawLoadOutcome();
    {
        std::lock_guard lock(ad->mutex_);
        ad->loading_ = true;
    }
    // The queued job must not keep the ad alive: if its owner drops it before the delay ends,
    // lock() yields null and nothing is reported.
    std::weak_ptr<Ad> weak = ad;
    Post(settings().loadDelaySeconds, [weak, outcome] {
        auto self = weak.lock();
        if (!self) return;
        {
            std::lock_guard lock(self->mutex_);
            self->loading_ = false;
            if (self->destroyed_) return;
            self->loaded_ = outcome.empty();
        }
        if (outcome.empty()) {
            if (self->onAdLoaded) self->onAdLoaded();
        } else if (self->onAdFailedToLoad) {
            self->onAdFailedToLoad(outcome);
        }
    });
}

// --- FullScreenAd ---

FullScreenAd::FullScreenAd(AdService& service, AdKind kind, std::string unitId)
    : service_(service), kind_(kind), unitId_(std::move(unitId)) {}

void FullScreenAd::Load(const AdRequest&) {
    service_.LoadLater(shared_from_this());
}

bool FullScreenAd::IsLoaded() const {
    std::lock_guard lock(mutex_);
    return loaded_ && !destroyed_;
}

bool FullScreenAd::IsLoading() const {
    std::lock_guard lock(mutex_);
    return loading_ && !destroyed_;
}

void FullScreenAd::Show() {
    bool ready;
    {
        std::lock_guard lock(mutex_);
        ready = loaded_ && !destroyed_;
        loaded_ = false;  // an ad is shown once
    }
    if (!ready) {
        if (onAdFailedToShow) onAdFailedToShow("the ad is not loaded");
        return;
    }
    // A refusal here has already cleared loaded_, so the ad needs another Load before it can be
    // shown.
    if (!service_.OpenCard(shared_from_this())) {
        if (onAdFailedToShow) onAdFailedToShow("another ad is on screen");
        return;
    }
    if (onAdOpening) onAdOpening();
}

// An open card is left running; Tick and FinishCard read destroyed_ before they raise the reward
// and closed events.
void FullScreenAd::Destroy() {
    std::lock_guard lock(mutex_);
    destroyed_ = true;
    loaded_ = false;
}

// --- BannerView ---

BannerView::BannerView(AdService& service, std::string unitId, int widthPx, int heightPx, Position position)
    : service_(service), unitId_(std::move(unitId)), width_(widthPx), height_(heightPx), position_(position) {}

void BannerView::Load(const AdRequest&) {
    service_.LoadLater(shared_from_this());
}

void BannerView::Show() {
    std::lock_guard lock(mutex_);
    // Takes effect only if the load has already succeeded. A Show made earlier is not remembered,
    // so it has to be repeated once onAdLoaded has fired.
    visible_ = loaded_ && !destroyed_;
}

void BannerView::Hide() {
    std::lock_guard lock(mutex_);
    visible_ = false;
}

void BannerView::Destroy() {
    std::lock_guard lock(mutex_);
    destroyed_ = true;
    visible_ = false;
}

bool BannerView::isVisible() const {
    std::lock_guard lock(mutex_);
    return visible_;
}

// --- AdService ---

AdService::AdService(AdServiceSettings settings) : settings_(settings), rng_(settings.seed | 1u) {
    // Setting the lowest bit keeps the generator state from being zero, where xorshift would stay
    // for good. Seeds 4 and 5 therefore give the same sequence. The thread starts in the body,
    // once the members it uses are built.
    worker_ = std::thread([this] { WorkerLoop(); });
}

// Jobs still queued are discarded, but one already running is waited for. This must not run on the
// worker itself, since a thread cannot join itself.
AdService::~AdService() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    worker_.join();
}

AdService& AdService::Instance() {
    static AdService service;
    return service;
}

// Restarts the failure sequence from the seed. Jobs already queued keep their due time and an open
// card keeps its countdown, though autoClose is read when the countdown ends.
void AdService::Configure(const AdServiceSettings& settings) {
    std::lock_guard lock(mutex_);
    settings_ = settings;
    settings_.failChance = std::clamp(settings_.failChance, 0.0, 1.0);
    settings_.loadDelaySeconds = std::clamp(settings_.loadDelaySeconds, 0.0, 60.0);
    rng_ = settings.seed | 1u;
}

AdServiceSettings AdService::settings() const {
    std::lock_guard lock(mutex_);
    return settings_;
}

void AdService::SetOnline(bool online) {
    std::lock_guard lock(mutex_);
    online_ = online;
}

void AdService::FailNextLoads(int n) {
    std::lock_guard lock(mutex_);
    failNext_ = std::max(0, n);
}

std::string AdService::DrawLoadOutcome() {
    std::lock_guard lock(mutex_);
    // Being offline is tested first, so such a load neither uses up a forced failure nor advances
    // the random sequence.
    if (!online_) return "network error";
    if (failNext_ > 0) {
        failNext_--;
        return "no fill";
    }
    // xorshift64: the same seed gives the same run of failures.
    rng_ ^= rng_ << 13;
    rng_ ^= rng_ >> 7;
    rng_ ^= rng_ << 17;
    // The top 53 bits fit a double exactly and give a draw from 0 up to but not including 1, so a
    // chance of 0 never fails and a chance of 1 always does.
    double draw = static_cast<double>(rng_ >> 11) / static_cast<double>(1ull << 53);
    return draw < settings_.failChance ? "no fill" : "";
}

void AdService::Initialize(std::function<void()> onComplete) {
    double delay = settings().loadDelaySeconds;
    Post(delay, [this, done = std::move(onComplete)] {
        {
            std::lock_guard lock(mutex_);
            initialized_ = true;
        }
        if (done) done();
    });
}

bool AdService::initialized() const {
    std::lock_guard lock(mutex_);
    return initialized_;
}

void AdService::Post(double delaySeconds, std::function<void()> work) {
    {
        std::lock_guard lock(mutex_);
        auto due = std::chrono::steady_clock::now() +
                   std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(delaySeconds));
        jobs_.push_back({due, nextOrder_++, std::move(work)});
    }
    // The worker may be sleeping until a later job is due; waking it makes it pick the earliest
    // one again.
    wake_.notify_all();
}

void AdService::WorkerLoop() {
    std::unique_lock lock(mutex_);
    while (true) {
        if (stopping_) return;
        if (jobs_.empty()) {
            wake_.wait(lock);
            continue;
        }
        // The order number breaks ties, so jobs with the same due time run in the order they were
        // posted.
        auto next = std::min_element(jobs_.begin(), jobs_.end(), [](const Job& a, const Job& b) {
            return a.due != b.due ? a.due < b.due : a.order < b.order;
        });
        if (next->due > std::chrono::steady_clock::now()) {
            // A copy: the wait lets go of the lock, and a Post meanwhile may move the job list.
            const auto due = next->due;
            wake_.wait_until(lock, due);
            continue;
        }
        auto work = std::move(next->work);
        jobs_.erase(next);
        // The job is moved out and erased first, then run unlocked, because its callback may call
        // Post, which takes this mutex. Jobs run one at a time, so a slow callback delays the ones
        // behind it.
        lock.unlock();
        work();
        lock.lock();
    }
}

bool AdService::OpenCard(const std::shared_ptr<FullScreenAd>& ad) {
    std::lock_guard lock(mutex_);
    if (card_.showing) return false;
    card_ = AdCardState{};
    card_.showing = true;
    card_.kind = ad->kind();
    card_.unitId = ad->unitId();
    card_.secondsLeft = ad->kind() == AdKind::Rewarded ? settings_.rewardedSeconds : settings_.interstitialSeconds;
    // A rewarded card can be closed from the start, at the price of the reward; an interstitial
    // has to wait for Tick to allow it.
    card_.canClose = ad->kind() == AdKind::Rewarded;
    cardAd_ = ad;
    return true;
}

AdCardState AdService::card() const {
    std::lock_guard lock(mutex_);
    return card_;
}

void AdService::Tick(double realSeconds) {
    bool earned = false, finished = false;
    std::shared_ptr<FullScreenAd> ad;
    {
        std::lock_guard lock(mutex_);
        if (!card_.showing || realSeconds <= 0) return;
        // With 5 seconds left and ticks of 2, the countdown goes 3, 1, 0 and ends on the third
        // tick.
        card_.secondsLeft = std::max(0.0, card_.secondsLeft - realSeconds);
        if (card_.secondsLeft > 0) return;
        ad = cardAd_.lock();
        card_.canClose = true;
        // With autoClose off the card stays up at zero and later ticks get here again; the flag
        // makes the reward fire once.
        if (card_.kind == AdKind::Rewarded && !card_.rewardEarned) {
            card_.rewardEarned = true;
            earned = true;
        }
        finished = settings_.autoClose;
    }
    if (earned && ad && ad->onUserEarnedReward) {
        bool alive;
        {
            std::lock_guard lock(ad->mutex_);
            alive = !ad->destroyed_;
        }
        if (alive) ad->onUserEarnedReward();
    }
    // Comes after the reward, so a handler sees onUserEarnedReward before onAdClosed.
    if (finished) FinishCard(false);
}

bool AdService::CloseCard() {
    {
        std::lock_guard lock(mutex_);
        if (!card_.showing || !card_.canClose) return false;
    }
    FinishCard(true);
    return true;
}

void AdService::FinishCard(bool) {
    std::shared_ptr<FullScreenAd> ad;
    {
        std::lock_guard lock(mutex_);
        if (!card_.showing) return;
        ad = cardAd_.lock();
        // The card is cleared before onAdClosed is raised, so the handler can show another ad
        // straight away.
        card_ = AdCardState{};
        cardAd_.reset();
    }
    if (ad) {
        bool alive;
        {
            std::lock_guard lock(ad->mutex_);
            alive = !ad->destroyed_;
        }
        if (alive && ad->onAdClosed) ad->onAdClosed();
    }
}

}  // namespace rb::sdk
