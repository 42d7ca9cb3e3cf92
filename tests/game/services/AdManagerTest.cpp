/*
 * Tests the rules AdManager puts between the game and an ad client: when an interstitial may show,
 * when a reward is paid, and what is logged or told to the player. The fixture installs a factory
 * that hands the manager a FakeAdClient and keeps a raw pointer to it, so a test sets readiness,
 * makes a request and then reports the outcome itself. The manager's events, toasts and
 * no-internet popups are collected through its hooks, and time moves only through the fixture's
 * clock where cooldowns matter. The last test runs EditorAdClient alone, advancing it with Tick.
 */
#include "game/services/AdManager.h"

#include <gtest/gtest.h>

#include "game/data/GameDataFixture.h"
#include "game/services/EditorAdClient.h"
#include "game/services/LogEventManager.h"
#include "engine/core/Log.h"

namespace rb::game {
namespace {

// A client whose readiness and outcomes the test decides.
struct FakeAdClient final : IAdClient {
    // Both kinds are ready unless a test says otherwise.
    bool rewardLoaded = true, interstitialLoaded = true;
    int loadsStarted = 0, interstitialShows = 0, rewardShows = 0, bannerShows = 0, bannerHides = 0;
    // The callback of the latest show, of either kind. It stays after Report, so a test can report
    // the same ad twice.
    Result pending;
    void Initialized() override {}
    void OnApplicationPause(bool) override {}
    bool IsRewardVideoLoaded() override {
        // Asking while nothing is loaded counts as starting a load, which lets a test see that a
        // refused request still asked for the next ad.
        if (!rewardLoaded) loadsStarted++;
        return rewardLoaded;
    }
    void ShowRewardVideo(Result cb) override {
        rewardShows++;
        pending = std::move(cb);
    }
    bool IsInterstitialLoaded() override {
        if (!interstitialLoaded) loadsStarted++;
        return interstitialLoaded;
    }
    void ShowInterstitial(Result cb) override {
        interstitialShows++;
        pending = std::move(cb);
    }
    void ShowBannerAd(Result cb) override {
        bannerShows++;
        // Answers at once, unlike the video and interstitial calls, and accepts a null callback.
        if (cb) cb(true);
    }
    void HideBannerAd() override { bannerHides++; }
    // Plays the client's side of an ad ending. A show must have stored a callback first.
    void Report(bool value) { pending(value); }
};

class AdManagerTest : public test::GameDataFixture {
protected:
    void SetUp() override {
        GameDataFixture::SetUp();
        manager->minLevelShowInterstitial = 1;  // the first level may show one in these tests
        ads = MakeAds();
    }
    void TearDown() override {
        // The factory captures this fixture, so it must not outlive the test.
        AdManager::clientFactory = nullptr;
        GameDataFixture::TearDown();
    }
    // Builds a manager with its own new client and hooks. After a second call, client points to
    // the newest one, and the earlier manager is no longer driven by the test.
    AdManager* MakeAds() {
        AdManager::clientFactory = [this] {
            auto c = std::make_unique<FakeAdClient>();
            // The manager takes ownership; this plain pointer is for looking in and is good only
            // while the manager keeps the client.
            client = c.get();
            return c;
        };
        auto* a = engine.scenes().activeScene()->CreateObject("Ads")->AddComponent<AdManager>();
        a->logEvent = [this](const std::string& name, const AdManager::EventParams& p) {
            std::string line = name;
            // Flattens an event into one comparable line, such as "ads_reward_click
            // reward_for=menu_coin".
            for (const auto& [k, v] : p) line += " " + k + "=" + v;
            events.push_back(line);
        };
        a->showNoInternet = [this] { noInternetPopups++; };
        a->showToast = [this](const std::string& t) { toasts.push_back(t); };
        engine.RunFrames(1);  // Start makes the client
        return a;
    }
    // Whether the interstitial showed; the continuation must run exactly once either way.
    bool RequestInterstitial() {
        // The count is compared before and after, because one client may serve several requests in
        // a test.
        int before = client->interstitialShows;
        int continued = 0;
        ads->ShowInterstitialAd([&] { continued++; });
        bool shown = client->interstitialShows > before;
        if (shown) {
            EXPECT_EQ(continued, 0) << "the caller goes on only when the interstitial closes";
            // Ends the ad the way a real close would, which should release the continuation.
            client->Report(true);
        }
        EXPECT_EQ(continued, 1);
        return shown;
    }

    AdManager* ads = nullptr;
    FakeAdClient* client = nullptr;
    std::vector<std::string> events;
    std::vector<std::string> toasts;
    int noInternetPopups = 0;
};

TEST_F(AdManagerTest, InterstitialGate) {
    struct Case {
        // Each row after the first changes one condition, so a refusal can be traced to it.
        const char* what;
        bool online, cheated, loaded, adsRemoved;
        int minLevel;
        bool shown;
    };
    const Case cases[] = {
        {"all clear", true, false, true, false, 1, true},
        {"offline", false, false, true, false, 1, false},
        {"tester", true, true, true, false, 1, false},
        {"not loaded", true, false, false, false, 1, false},
        {"level 1 below the gate of 2", true, false, true, false, 2, false},
        {"ads removed", true, false, true, true, 1, false},
    };
    for (const Case& c : cases) {
        SetOnline(c.online);
        manager->cheated = c.cheated;
        manager->minLevelShowInterstitial = c.minLevel;
        // Nothing in the loop takes the purchase back, unlike the other settings, so the row that
        // uses it has to stay last.
        if (c.adsRemoved) manager->PurchaseBlockAd();
        // A new manager starts with no cooldown and a count of 0, so a shown ad in one row cannot
        // block the next.
        ads = MakeAds();
        client->interstitialLoaded = c.loaded;
        events.clear();
        EXPECT_EQ(RequestInterstitial(), c.shown) << c.what;
        EXPECT_EQ(events, c.shown ? std::vector<std::string>{"ads_interstitial"} : std::vector<std::string>{}) << c.what;
        EXPECT_EQ(ads->countLevel(), c.shown ? 1 : 0) << c.what;
        if (!c.loaded) {
            EXPECT_EQ(client->loadsStarted, 1) << "a failed check starts the next load";
        }
    }
}

TEST_F(AdManagerTest, CooldownAfterAnInterstitialOrAWatchedVideo) {
    ASSERT_TRUE(RequestInterstitial());
    // The cooldown is 30 seconds with the end included: 20 is refused and 20 + 10 is allowed. The
    // refused request in between does not restart it.
    clock->AdvanceSeconds(20);
    EXPECT_FALSE(RequestInterstitial());
    clock->AdvanceSeconds(10);
    EXPECT_TRUE(RequestInterstitial());

    // Clears the cooldown of the last interstitial, so the refusal after the video can only come
    // from the video.
    clock->AdvanceSeconds(60);
    ads->ShowRewardedAd("menu_coin", [] {});
    client->Report(true);
    clock->AdvanceSeconds(20);
    EXPECT_FALSE(RequestInterstitial());
    clock->AdvanceSeconds(10);
    EXPECT_TRUE(RequestInterstitial());
}

TEST_F(AdManagerTest, EverySecondLevelShowsOnlyTheFirst) {
    // The first request finds a count of 0 and shows, which raises it to 1; from there it stays,
    // so later requests are refused.
    manager->showInterstitialPerLevel = 2;
    EXPECT_TRUE(RequestInterstitial());
    for (int i = 0; i < 3; ++i) {
        // Well past the 30-second cooldown, which leaves the level count as the reason for the
        // refusal.
        clock->AdvanceSeconds(60);
        EXPECT_FALSE(RequestInterstitial());  // the count grows only when one is shown
    }
    EXPECT_EQ(ads->countLevel(), 1);
}

TEST_F(AdManagerTest, WatchedVideoPaysOnceAndLogsOneOutcome) {
    int paid = 0;
    ads->ShowRewardedAd("in_game_revive", [&] {
        paid++;
        // The reward writes into the event list as well, which pins the order: click, reward, then
        // complete.
        events.push_back("reward");
    });
    EXPECT_EQ(paid, 0);
    client->Report(true);
    client->Report(true);  // a client that repeats itself must not pay twice
    client->Report(false);  // the close that follows a watched video is no second outcome
    EXPECT_EQ(paid, 1);
    EXPECT_EQ(events, (std::vector<std::string>{"ads_reward_click reward_for=in_game_revive", "reward",
                                                "ads_reward_complete"}));
    EXPECT_TRUE(toasts.empty());
}

TEST_F(AdManagerTest, ASecondTapWhileAVideoIsUpStartsNothing) {
    int first = 0, second = 0;
    ads->ShowRewardedAd("menu_coin", [&] { first++; });
    // The second request is dropped whole: its callback never runs and no click is logged for it.
    ads->ShowRewardedAd("menu_coin", [&] { second++; });
    EXPECT_EQ(client->rewardShows, 1);
    client->Report(true);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
    EXPECT_EQ(events, (std::vector<std::string>{"ads_reward_click reward_for=menu_coin", "ads_reward_complete"}));
    // The first video's report frees the manager for a new request.
    ads->ShowRewardedAd("menu_coin", [&] { second++; });  // once it is over, a new tap plays again
    EXPECT_EQ(client->rewardShows, 2);
}

TEST_F(AdManagerTest, RewardedFailuresPayNothing) {
    struct Case {
        const char* what;
        bool online, loaded;
        bool closedEarly;
        std::vector<std::string> events;
        int popups;
        std::vector<std::string> toasts;
    };
    const Case cases[] = {
        {"no internet", false, true, false, {"ads_reward_click reward_for=menu_life", "ads_reward_fail cause=no_internet"}, 1, {}},
        {"no video", true, false, false, {"ads_reward_click reward_for=menu_life", "ads_reward_fail cause=no_ad"}, 0,
         {"Ads is still coming. Please try again later."}},
        {"closed early", true, true, true, {"ads_reward_click reward_for=menu_life", "ads_reward_fail cause=not_complete"}, 0,
         {"The video was closed early: no reward."}},
    };
    for (const Case& c : cases) {
        SetOnline(c.online);
        // Each case gets its own manager and client, so an outcome cannot carry over.
        ads = MakeAds();
        client->rewardLoaded = c.loaded;
        events.clear();
        toasts.clear();
        noInternetPopups = 0;
        int paid = 0;
        ads->ShowRewardedAd("menu_life", [&] { paid++; });
        // Only this case reaches the client. In the other two the request is refused earlier, so
        // there is no stored callback to report to.
        if (c.closedEarly) client->Report(false);
        EXPECT_EQ(paid, 0) << c.what;
        EXPECT_EQ(events, c.events) << c.what;
        EXPECT_EQ(noInternetPopups, c.popups) << c.what;
        EXPECT_EQ(toasts, c.toasts) << c.what;
        // A video that was not watched to its end must not start the interstitial cooldown, so the
        // time stays at its initial value.
        EXPECT_EQ(ads->lastTimeInterstitialShow(), DateTime::MinValue()) << c.what;
    }
}

TEST_F(AdManagerTest, TesterGetsRewardsAtOnceAndNoBanner) {
    manager->cheated = true;
    int paid = 0;
    ads->ShowRewardedAd("shop_coin", [&] { paid++; });
    // Paid without a Report: the reward runs inside the call and the client is not asked to show
    // anything.
    EXPECT_EQ(paid, 1);
    EXPECT_EQ(client->rewardShows, 0);
    EXPECT_TRUE(events.empty());
    // An optional tells a callback that said false from one that never ran.
    std::optional<bool> banner;
    ads->ShowBanner([&](bool ok) { banner = ok; });
    EXPECT_EQ(banner, false);
    EXPECT_EQ(client->bannerShows, 0);
    ads->ShowBanner(nullptr);  // a null result is allowed
}

TEST_F(AdManagerTest, AdsRemovedStillPlaysRewardedVideos) {
    manager->PurchaseBlockAd();
    std::optional<bool> banner;
    ads->ShowBanner([&](bool ok) { banner = ok; });
    EXPECT_EQ(banner, false);
    // The purchase stops banners and interstitials, while rewarded videos below still play and
    // pay.
    EXPECT_FALSE(RequestInterstitial());
    int paid = 0;
    ads->ShowRewardedAd("Rewarded_Spin", [&] { paid++; });
    client->Report(true);
    EXPECT_EQ(paid, 1);
}

TEST_F(AdManagerTest, BannerShowsAndHidesThroughTheClient) {
    std::optional<bool> banner;
    ads->ShowBanner([&](bool ok) { banner = ok; });
    EXPECT_EQ(banner, true);
    ads->HideBanner();
    EXPECT_EQ(client->bannerHides, 1);
}

// Writes events into a list the test owns, in the same "name key=value" form the fixture's
// logEvent hook uses, so both routes can be compared alike.
struct RecordingLogService final : ILogService {
    std::vector<std::string>* lines;
    explicit RecordingLogService(std::vector<std::string>* l) : lines(l) {}
    void Init() override {}
    void LogEvent(const std::string& name) override { lines->push_back(name); }
    void LogEvent(const std::string& name, const LogParameters& p) override {
        std::string line = name;
        for (const auto& [k, v] : p) line += " " + k + "=" + v.Text();
        lines->push_back(line);
    }
    void LogUSerProperties(const std::string&, const std::string&) override {}
};

TEST_F(AdManagerTest, UnwiredEventsGoToTheAnalyticsFacade) {
    std::vector<std::string> sent;
    auto* analytics = engine.scenes().activeScene()->CreateObject("Analytics")->AddComponent<LogEventManager>();
    analytics->SetService(std::make_unique<RecordingLogService>(&sent));
    engine.RunFrames(1);
    // Without the hook, the manager sends its events to the LogEventManager in the scene.
    ads->logEvent = nullptr;
    // A video that is not loaded yields a click and a failure in one call, so no Report is needed.
    client->rewardLoaded = false;
    ads->ShowRewardedAd("lottery_open", [] {});
    EXPECT_EQ(sent, (std::vector<std::string>{"ads_reward_click reward_for=lottery_open", "ads_reward_fail cause=no_ad"}));
}

TEST(EditorAdClient, ShowsAShortCardThatPaysOnlyWhenItRunsOut) {
    ScopedLogCapture log;
    // Lowered so that debug lines also reach the capture, which is searched at the end.
    Log::SetMinimumLevel(LogLevel::Debug);
    EditorAdClient c;
    c.Initialized();
    EXPECT_TRUE(c.IsRewardVideoLoaded());
    EXPECT_TRUE(c.IsInterstitialLoaded());
    std::vector<std::string> results;
    // Makes callbacks that note their name and result, "watched+" for true and "closed-" for
    // false. The name is captured by value because it is a parameter of the outer lambda, gone by
    // the time the callback runs.
    auto record = [&](const char* what) { return [&, what](bool r) { results.push_back(std::string(what) + (r ? "+" : "-")); }; };

    c.ShowRewardVideo(record("watched"));
    EXPECT_TRUE(c.Card().showing);
    EXPECT_TRUE(c.Card().rewarded);
    EXPECT_TRUE(c.Card().canClose);
    // Refused at once with false, so "while up-" is recorded before the video on screen has
    // finished.
    c.ShowInterstitial(record("while up"));  // the card on screen keeps its caller
    // Stops half a second short, where the watched video must not have reported yet.
    c.Tick(c.rewardedSeconds - 0.5);
    EXPECT_EQ(results, (std::vector<std::string>{"while up-"}));
    c.Tick(0.5);
    EXPECT_FALSE(c.Card().showing);

    c.ShowRewardVideo(record("closed"));
    c.Tick(1.0);
    // Closing early reports false to the caller. The second call finds no card and returns false
    // without another report.
    EXPECT_TRUE(c.CloseCard());
    EXPECT_FALSE(c.CloseCard());

    c.ShowInterstitial(record("interstitial"));
    EXPECT_FALSE(c.Card().rewarded);
    EXPECT_FALSE(c.CloseCard()) << "an interstitial runs its time";
    // Exactly its full length is enough to finish it, and an interstitial that runs out reports
    // true.
    c.Tick(c.interstitialSeconds);
    EXPECT_EQ(results, (std::vector<std::string>{"while up-", "watched+", "closed-", "interstitial+"}));

    // A null callback must be harmless when the card runs out, and likewise for the banner below.
    c.ShowRewardVideo(nullptr);
    c.Tick(c.rewardedSeconds);
    c.ShowBannerAd(record("banner"));
    c.ShowBannerAd(nullptr);
    c.HideBannerAd();
    EXPECT_EQ(results.back(), "banner+");
    for (const char* line : {"EditorAdClient Initialized", "EditorAdClient ShowRewardVideo", "EditorAdClient ShowBannerAd",
                             "EditorAdClient HideBannerAd"})
        EXPECT_TRUE(log.Contains(line)) << line;
}

}  // namespace
}  // namespace rb::game
