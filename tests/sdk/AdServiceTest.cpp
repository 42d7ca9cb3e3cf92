/*
 * Exercises ad loading, showing and closing against an AdService with short, fixed settings. Loads
 * and initialisation finish on the service's worker thread, so the tests poll for those results in
 * real time. Once an ad is shown, its countdown moves through Tick, which lets the tests pass
 * seconds of ad time without waiting. Callbacks are counted in a Recorder that has to be attached
 * before loading starts. The last test posts plain jobs to the worker and checks the order in
 * which they run.
 */
#include "engine/sdk/AdService.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace rb::sdk {
namespace {

// Waits (in real time, briefly) for something the worker thread does.
template <class F>
bool Eventually(F condition) {
    // 400 tries with 5 ms sleeps give the worker at least two seconds. The check after the loop
    // catches a condition that came true during the last sleep.
    for (int i = 0; i < 400; ++i) {
        if (condition()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return condition();
}

// With no load delay and no random failures, a load succeeds as soon as the worker gets to it.
// Tests change single fields of the returned copy before they build the service.
AdServiceSettings Quick() {
    AdServiceSettings s;
    s.loadDelaySeconds = 0.0;
    s.failChance = 0.0;
    s.interstitialSeconds = 2.0;
    s.rewardedSeconds = 5.0;
    return s;
}

// Counts an ad's callbacks. The counters are atomic because the load callbacks run on the worker
// while the test thread polls them; the error text is a string and needs the mutex instead.
struct Recorder {
    std::atomic<int> loaded{0}, failed{0}, opened{0}, rewarded{0}, closed{0}, failedToShow{0};
    std::atomic<bool> loadedOnWorker{false};
    std::string lastError;
    std::mutex mutex;

    // The callbacks capture this recorder by pointer, so it must still exist whenever one of them
    // runs. The calling thread is remembered as the main one, so Attach belongs on the test
    // thread.
    void Attach(FullScreenAd& ad) {
        auto main = std::this_thread::get_id();
        ad.onAdLoaded = [this, main] {
            // Stored before the counter goes up, so a test that has seen loaded change also reads
            // the right flag.
            loadedOnWorker = std::this_thread::get_id() != main;
            loaded++;
        };
        ad.onAdFailedToLoad = [this](const std::string& e) {
            std::lock_guard lock(mutex);
            // The text is written before failed is raised, so a waiter that sees the count will
            // find the error in place.
            lastError = e;
            failed++;
        };
        ad.onAdOpening = [this] { opened++; };
        ad.onUserEarnedReward = [this] { rewarded++; };
        ad.onAdClosed = [this] { closed++; };
        ad.onAdFailedToShow = [this](const std::string&) { failedToShow++; };
    }
};

// Attaches the recorder, starts the load and waits until it has ended either way. The returned ad
// may therefore be one that failed to load, and callers that expect failure rely on that.
std::shared_ptr<FullScreenAd> LoadedAd(AdService& service, AdKind kind, Recorder& rec) {
    auto ad = std::make_shared<FullScreenAd>(service, kind, "unit");
    rec.Attach(*ad);
    ad->Load({{"game"}});
    EXPECT_TRUE(Eventually([&] { return rec.loaded + rec.failed > 0; }));
    return ad;
}

TEST(AdService, LoadsOnItsWorkerThreadAfterItsDelay) {
    AdServiceSettings s = Quick();
    s.loadDelaySeconds = 0.05;
    AdService service(s);
    Recorder rec;
    auto ad = std::make_shared<FullScreenAd>(service, AdKind::Rewarded, "unit");
    rec.Attach(*ad);
    // The clock is read before Load, so the measured time includes the whole delay. The bound of
    // 45 ms sits a little under the configured 50 ms.
    auto start = std::chrono::steady_clock::now();
    ad->Load({});
    EXPECT_FALSE(ad->IsLoaded());
    ASSERT_TRUE(Eventually([&] { return rec.loaded == 1; }));
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(45));
    EXPECT_TRUE(rec.loadedOnWorker);
    EXPECT_TRUE(ad->IsLoaded());
}

TEST(AdService, LoadsFailWhenOfflineOrUnfilled) {
    struct Case {
        const char* what;
        bool online;
        int failNext;
        double failChance;
        bool loads;
        const char* error;
    };
    // A forced failure and a fail chance of 1.0 both report "no fill", while being offline has its
    // own error. In the forced case the chance is 0, so the failure can come only from
    // FailNextLoads.
    const Case cases[] = {
        {"filled", true, 0, 0.0, true, ""},
        {"offline", false, 0, 0.0, false, "network error"},
        {"forced failure", true, 1, 0.0, false, "no fill"},
        {"never fills", true, 0, 1.0, false, "no fill"},
    };
    for (const Case& c : cases) {
        AdServiceSettings s = Quick();
        s.failChance = c.failChance;
        AdService service(s);
        service.SetOnline(c.online);
        service.FailNextLoads(c.failNext);
        Recorder rec;
        auto ad = LoadedAd(service, AdKind::Interstitial, rec);
        EXPECT_EQ(ad->IsLoaded(), c.loads) << c.what;
        std::lock_guard lock(rec.mutex);
        EXPECT_EQ(rec.lastError, c.error) << c.what;
    }
}

TEST(AdService, SomeLoadsFailAtTheConfiguredChance) {
    AdServiceSettings s = Quick();
    s.failChance = 0.3;
    AdService service(s);
    int failures = 0;
    // Asks for the outcome directly, without a worker or any waiting; a non-empty text is a
    // failure. With 1000 draws at 0.3 the expected count is 300 and the standard deviation about
    // 14.5, so a margin of 60 is roughly four deviations.
    for (int i = 0; i < 1000; ++i) failures += !service.DrawLoadOutcome().empty();
    EXPECT_NEAR(failures, 300, 60);
}

TEST(AdService, RewardedPaysOnlyWhenWatchedToTheEnd) {
    // Both passes tick to one second before the end. One then finishes the countdown and gets the
    // reward; the other closes the card early and gets none.
    for (bool watched : {true, false}) {
        AdService service(Quick());
        Recorder rec;
        auto ad = LoadedAd(service, AdKind::Rewarded, rec);
        ad->Show();
        EXPECT_EQ(rec.opened, 1);
        EXPECT_FALSE(ad->IsLoaded()) << "a shown ad is used up";
        AdCardState card = service.card();
        EXPECT_TRUE(card.showing);
        EXPECT_TRUE(card.canClose);
        EXPECT_DOUBLE_EQ(card.secondsLeft, 5.0);
        service.Tick(4.0);
        EXPECT_DOUBLE_EQ(service.card().secondsLeft, 1.0);
        if (watched) {
            service.Tick(1.0);  // ends the countdown; the card closes by itself
        } else {
            EXPECT_TRUE(service.CloseCard());
        }
        EXPECT_EQ(rec.rewarded, watched ? 1 : 0);
        EXPECT_EQ(rec.closed, 1);
        EXPECT_FALSE(service.card().showing);
        // More time after closing must not pay a reward, neither a second one nor a late one for
        // the card that was closed early.
        service.Tick(10.0);
        EXPECT_EQ(rec.rewarded, watched ? 1 : 0);
    }
}

TEST(AdService, InterstitialClosesOnlyAfterItsCountdown) {
    AdServiceSettings s = Quick();
    // Keeps the card open after its countdown, so that becoming closable and being closed can be
    // checked as two separate events.
    s.autoClose = false;
    AdService service(s);
    Recorder rec;
    auto ad = LoadedAd(service, AdKind::Interstitial, rec);
    ad->Show();
    EXPECT_FALSE(service.card().canClose);
    // A refused close returns false and must not fire onAdClosed; the count is still 0 after the
    // countdown has ended.
    EXPECT_FALSE(service.CloseCard());
    service.Tick(2.0);
    EXPECT_TRUE(service.card().canClose);
    EXPECT_TRUE(service.card().showing) << "without auto-close the player closes it";
    EXPECT_EQ(rec.closed, 0);
    EXPECT_TRUE(service.CloseCard());
    EXPECT_EQ(rec.closed, 1);
    EXPECT_EQ(rec.rewarded, 0);
}

TEST(AdService, OneCardAtATimeAndNothingAfterDestroy) {
    AdService service(Quick());
    Recorder a, b;
    auto first = LoadedAd(service, AdKind::Rewarded, a);
    auto second = LoadedAd(service, AdKind::Interstitial, b);
    first->Show();
    // The second ad is loaded, so its failure comes from the card already on screen, which stays
    // the rewarded one.
    second->Show();
    EXPECT_EQ(b.failedToShow, 1);
    EXPECT_EQ(service.card().kind, AdKind::Rewarded);
    // Destroying the shown ad takes its card down without a reward or a closed callback. The ten
    // seconds that follow are longer than the five second countdown, so a surviving one would have
    // fired.
    first->Destroy();
    service.Tick(10.0);
    EXPECT_EQ(a.rewarded, 0);
    EXPECT_EQ(a.closed, 0);
    EXPECT_FALSE(service.card().showing);
    Recorder c;
    auto unloaded = std::make_shared<FullScreenAd>(service, AdKind::Rewarded, "unit");
    c.Attach(*unloaded);
    unloaded->Show();
    EXPECT_EQ(c.failedToShow, 1);
}

TEST(AdService, BannerShowsOnlyOnceLoaded) {
    AdService service(Quick());
    auto banner = std::make_shared<BannerView>(service, "b", AdService::AnchoredAdaptiveWidth(1280), 40,
                                               BannerView::Position::Bottom);
    std::atomic<int> loaded{0};
    banner->onAdLoaded = [&] { loaded++; };
    // A Show before loading does not make the banner visible. The test calls Show again after the
    // load and expects it to be visible then.
    banner->Show();
    EXPECT_FALSE(banner->isVisible());
    banner->Load({});
    ASSERT_TRUE(Eventually([&] { return loaded == 1; }));
    banner->Show();
    EXPECT_TRUE(banner->isVisible());
    EXPECT_EQ(banner->width(), 1280);
    banner->Hide();
    EXPECT_FALSE(banner->isVisible());
}

TEST(AdService, InitialisationReportsOnTheWorker) {
    AdService service(Quick());
    // Atomic because the callback sets it on the worker while this thread polls it.
    std::atomic<bool> done{false};
    service.SetMediationPrivacy(true, true);
    service.SetChildDirected(false);
    service.Initialize([&] { done = true; });
    ASSERT_TRUE(Eventually([&] { return done.load(); }));
    EXPECT_TRUE(service.initialized());
    EXPECT_TRUE(service.ageRestricted());
    EXPECT_FALSE(service.childDirected());
}

}  // namespace
}  // namespace rb::sdk

namespace rb::sdk {

// The worker sleeps until its earliest job is due while others keep posting; the job list may
// move under it then. Every job still runs once, in order of when it is due.
TEST(AdService, JobsPostedWhileTheWorkerWaitsAllRunInDueOrder) {
    // The list and its mutex are declared outside the inner block because the jobs refer to them.
    // The service goes out of scope first, before the final checks read the list.
    std::vector<int> ran;
    std::mutex m;
    {
        AdService service;
        service.Post(0.30, [&] { std::lock_guard l(m); ran.push_back(1000); });
        std::this_thread::sleep_for(std::chrono::milliseconds(20));  // the worker is now waiting on it
        // These fall due after 0.05 s, ahead of the 0.30 s job that was posted first, so the
        // worker has to shorten its wait. They share one delay and are posted in turn, so due
        // order is also posting order.
        for (int i = 0; i < 200; ++i) service.Post(0.05, [&, i] { std::lock_guard l(m); ran.push_back(i); });
        // Polls for at least a second, well past the 0.30 s job. The lock is released before each
        // sleep, since the jobs need it to record themselves.
        for (int tries = 0; tries < 200; ++tries) {
            {
                std::lock_guard l(m);
                if (ran.size() == 201) break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    std::lock_guard l(m);
    ASSERT_EQ(ran.size(), 201u);
    for (int i = 0; i < 200; ++i) EXPECT_EQ(ran[static_cast<size_t>(i)], i);
    EXPECT_EQ(ran.back(), 1000);
}

}  // namespace rb::sdk
