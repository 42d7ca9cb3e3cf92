#pragma once
// Our own simulated advertising service, standing in for a mobile ad network. Loads happen on
// a worker thread after a short delay and may fail; a shown ad is a full-screen card with a
// countdown whose state the interface draws. A rewarded video pays only when its countdown has
// run out; an interstitial can be closed once its countdown has run out. Events are raised on
// the service's own threads (loads) or inside Tick and CloseCard (the card): callers hand them
// to the main thread themselves, as with a real network.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace rb::sdk {

enum class AdKind { Banner, Interstitial, Rewarded };

struct AdServiceSettings {
    double loadDelaySeconds = 0.6;     // s a load takes on the worker thread
    double failChance = 0.1;           // 0..1: share of loads that find no ad
    double interstitialSeconds = 5.0;  // s before an interstitial may be closed
    double rewardedSeconds = 15.0;     // s a rewarded video must be watched to pay
    bool autoClose = true;             // close the card when its countdown ends (no close button yet)
    uint64_t seed = 0x5eedad;          // load failures
};

struct AdCardState {
    bool showing = false;
    AdKind kind = AdKind::Interstitial;
    std::string unitId;
    double secondsLeft = 0.0;  // s of countdown
    bool canClose = false;     // rewarded: always (early closing forfeits the reward)
    bool rewardEarned = false;
};

struct AdRequest {
    std::vector<std::string> keywords;
};

class AdService;

// One interstitial or rewarded ad of the service. Set the events before Load.
class FullScreenAd : public std::enable_shared_from_this<FullScreenAd> {
public:
    FullScreenAd(AdService& service, AdKind kind, std::string unitId);

    std::function<void()> onAdLoaded;
    std::function<void(const std::string& error)> onAdFailedToLoad;
    std::function<void()> onAdOpening;
    std::function<void()> onUserEarnedReward;  // rewarded only
    std::function<void()> onAdClosed;
    std::function<void(const std::string& error)> onAdFailedToShow;

    void Load(const AdRequest& request);
    bool IsLoaded() const;
    // A load has been asked for and has not yet answered.
    bool IsLoading() const;
    // Shows the card; the ad is used up whether or not it is watched.
    void Show();
    // No event fires after this.
    void Destroy();

    AdKind kind() const { return kind_; }
    const std::string& unitId() const { return unitId_; }

private:
    friend class AdService;
    AdService& service_;
    AdKind kind_;
    std::string unitId_;
    mutable std::mutex mutex_;
    bool loaded_ = false;
    bool loading_ = false;
    bool destroyed_ = false;
};

class BannerView : public std::enable_shared_from_this<BannerView> {
public:
    enum class Position { Top, Bottom };
    BannerView(AdService& service, std::string unitId, int widthPx, int heightPx, Position position);

    std::function<void()> onAdLoaded;
    std::function<void(const std::string& error)> onAdFailedToLoad;

    void Load(const AdRequest& request);
    void Show();
    void Hide();
    void Destroy();
    bool isVisible() const;
    int width() const { return width_; }
    int height() const { return height_; }
    Position position() const { return position_; }

private:
    friend class AdService;
    AdService& service_;
    std::string unitId_;
    int width_, height_;
    Position position_;
    mutable std::mutex mutex_;
    bool loaded_ = false, loading_ = false, visible_ = false, destroyed_ = false;
};

class AdService {
public:
    explicit AdService(AdServiceSettings settings = {});
    ~AdService();  // waits for the worker
    AdService(const AdService&) = delete;
    AdService& operator=(const AdService&) = delete;

    static AdService& Instance();

    void Configure(const AdServiceSettings& settings);
    AdServiceSettings settings() const;
    // Loads while offline fail; the caller reads reachability on the main thread.
    void SetOnline(bool online);
    // Makes the next n loads fail whatever the fail chance says (tests, demos).
    void FailNextLoads(int n);

    // Recorded start-up choices (a real network would act on them).
    void SetPauseAppWhileFullScreen(bool pause) { pauseAppWhileFullScreen_ = pause; }
    void SetMediationPrivacy(bool userConsent, bool ageRestricted) { consent_ = userConsent; ageRestricted_ = ageRestricted; }
    void SetChildDirected(bool childDirected) { childDirected_ = childDirected; }
    bool ageRestricted() const { return ageRestricted_; }
    bool childDirected() const { return childDirected_; }
    // onComplete is raised on the worker thread.
    void Initialize(std::function<void()> onComplete);
    bool initialized() const;

    // The card, main thread: the loop calls Tick with real seconds; the interface calls CloseCard.
    void Tick(double realSeconds);
    bool CloseCard();
    AdCardState card() const;
    // Width of an adaptive banner across a screen of this width (px).
    static int AnchoredAdaptiveWidth(int screenWidthPx) { return screenWidthPx; }
    int screenWidthPx = 1280;

    // Used by the ads: runs work on the worker thread after delaySeconds.
    void Post(double delaySeconds, std::function<void()> work);
    // Decides a load's outcome now; empty when it fills, otherwise the error.
    std::string DrawLoadOutcome();
    // Used by the ads: draws a load's outcome and reports it after the load delay, unless the
    // ad was destroyed meanwhile.
    template <class Ad>
    void LoadLater(const std::shared_ptr<Ad>& ad);
    bool OpenCard(const std::shared_ptr<FullScreenAd>& ad);

private:
    struct Job {
        std::chrono::steady_clock::time_point due;
        uint64_t order;
        std::function<void()> work;
    };
    void WorkerLoop();
    void FinishCard(bool closedByUser);

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::vector<Job> jobs_;
    uint64_t nextOrder_ = 0;
    bool stopping_ = false;
    AdServiceSettings settings_;
    uint64_t rng_;
    int failNext_ = 0;
    bool online_ = true;
    bool initialized_ = false;
    bool pauseAppWhileFullScreen_ = false, consent_ = false, ageRestricted_ = false, childDirected_ = false;
    AdCardState card_;
    std::weak_ptr<FullScreenAd> cardAd_;
    std::thread worker_;
};

}  // namespace rb::sdk
