/*
 * Checks how the ad client turns events from an ad service into callbacks on the main thread.
 * Loading involves a worker and real time, while callbacks arrive when the engine runs frames, so
 * the tests sleep and step frames together. Showing an ad is driven by hand: Tick moves the card's
 * clock, and the next frames deliver the outcome. The last test puts AdManager on top and checks
 * that a watched video pays once.
 */
#include "game/services/SdkAdClient.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/core/Engine.h"
#include "engine/platform/Device.h"
#include "engine/sdk/AdService.h"
#include "game/services/AdManager.h"
#include "game/data/GameDataFixture.h"

namespace rb::game {
namespace {

// A client over its own ad service with no load delay; the frames run at 60 per second.
struct ClientRig {
    // Declaration order matters: the client is built from the engine and service, and is destroyed
    // before them.
    Engine engine{{.deterministic = true}};
    sdk::AdService service{Settings()};
    SdkAdClient client{engine, service};
    std::thread::id mainThread = std::this_thread::get_id();
    std::vector<std::pair<bool, bool>> outcomes;  // (value, arrived on the main thread)

    static sdk::AdServiceSettings Settings() {
        sdk::AdServiceSettings s;
        s.loadDelaySeconds = 0.0;
        s.failChance = 0.0;
        s.rewardedSeconds = 3.0;
        s.interstitialSeconds = 1.0;
        return s;
    }
    ClientRig() {
        platform::Device::SetNetworkOverride(platform::NetworkReachability::ReachableViaLocalAreaNetwork);
        engine.scenes().CreateEmptyActiveScene();
    }
    ~ClientRig() { platform::Device::SetNetworkOverride(std::nullopt); }
    // The returned callback captures the rig by pointer, so the rig must outlive any ad it is
    // passed to. It stores the thread as well as the value, which lets one comparison check both.
    IAdClient::Result Record() {
        return [this](bool v) { outcomes.emplace_back(v, std::this_thread::get_id() == mainThread); };
    }
    // Runs frames (and lets the worker run) until the condition holds or a second of real time passes.
    template <class F>
    bool FramesUntil(F condition) {
        // At most 200 passes of 5 ms make the second of real time, and they also advance 200
        // frames, about 3.3 s of engine time. The condition is tested before each frame, so
        // nothing runs if it already holds.
        for (int i = 0; i < 200; ++i) {
            if (condition()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            engine.RunFrames(1);
        }
        return condition();
    }
    // Because of the short circuit, the interstitial is first asked about once the video has
    // loaded.
    bool Ready() {
        client.Initialized();
        return FramesUntil([&] { return client.IsRewardVideoLoaded() && client.IsInterstitialLoaded(); });
    }
};

TEST(SdkAdClient, WatchedVideoReportsTrueThenFalse400msAfterClosingAllOnTheMainThread) {
    ClientRig rig;
    ASSERT_TRUE(rig.Ready());
    rig.client.ShowRewardVideo(rig.Record());
    EXPECT_TRUE(rig.service.card().showing);
    rig.service.Tick(3.0);  // watched to the end; the card closes
    EXPECT_TRUE(rig.outcomes.empty()) << "events wait for the main thread";
    rig.engine.RunFrames(1);
    ASSERT_EQ(rig.outcomes.size(), 1u);
    EXPECT_EQ(rig.outcomes[0], std::make_pair(true, true));
    // The delay of 0.4 s is 24 frames at 60 per second. The test looks at 23 and at 25 frames
    // (0.417 s) and so does not depend on rounding at the exact boundary.
    rig.engine.RunFrames(23);  // 0.383 s
    EXPECT_EQ(rig.outcomes.size(), 1u);
    rig.engine.RunFrames(2);
    ASSERT_EQ(rig.outcomes.size(), 2u);
    EXPECT_EQ(rig.outcomes[1], std::make_pair(false, true));
    EXPECT_TRUE(rig.FramesUntil([&] { return rig.client.IsRewardVideoLoaded(); })) << "the next video loads";
}

TEST(SdkAdClient, VideoClosedEarlyReportsOnlyFalse) {
    ClientRig rig;
    ASSERT_TRUE(rig.Ready());
    rig.client.ShowRewardVideo(rig.Record());
    // 0.1 s short of the 3 s video, so no reward is due.
    rig.service.Tick(2.9);
    EXPECT_TRUE(rig.service.CloseCard());
    // 40 frames are about 0.67 s, longer than the 0.4 s close delay, so a late extra outcome would
    // also be recorded.
    rig.engine.RunFrames(40);
    EXPECT_EQ(rig.outcomes, (std::vector<std::pair<bool, bool>>{{false, true}}));
}

TEST(SdkAdClient, SecondVideoWhileOneIsUpDoesNotTakeItsCallback) {
    ClientRig rig;
    ASSERT_TRUE(rig.Ready());
    rig.client.ShowRewardVideo(rig.Record());
    std::vector<bool> second;
    rig.client.ShowRewardVideo([&](bool v) { second.push_back(v); });
    rig.service.Tick(3.0);
    rig.engine.RunFrames(30);
    // The refused request gets its own false, while the first video still delivers both of its
    // outcomes. The 30 frames, 0.5 s, cover the close delay.
    EXPECT_EQ(second, std::vector<bool>{false});
    EXPECT_EQ(rig.outcomes.size(), 2u);
}

TEST(SdkAdClient, InterstitialReportsItsCloseAndTheNextOneLoads) {
    ClientRig rig;
    ASSERT_TRUE(rig.Ready());
    rig.client.ShowInterstitial(rig.Record());
    EXPECT_FALSE(rig.client.IsInterstitialLoaded());  // asking while it is up must not lose its close
    rig.service.Tick(1.0);
    // An interstitial reports true when it closes, and one frame is enough: the 0.4 s wait applies
    // to videos.
    rig.engine.RunFrames(1);
    EXPECT_EQ(rig.outcomes, (std::vector<std::pair<bool, bool>>{{true, true}}));
    EXPECT_TRUE(rig.FramesUntil([&] { return rig.client.IsInterstitialLoaded(); }));
}

TEST(SdkAdClient, FailedLoadStartsAnotherOnTheNextCheck) {
    ClientRig rig;
    rig.service.FailNextLoads(2);  // the first interstitial and the first video
    rig.client.Initialized();
    // Initialisation has to finish first. The frames and the short sleep after it give the failing
    // loads time to end before the check.
    ASSERT_TRUE(rig.FramesUntil([&] { return rig.service.initialized(); }));
    rig.engine.RunFrames(5);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(rig.client.IsRewardVideoLoaded());
    // The polling itself asks again on each pass, which is what gets a new load going after the
    // failure.
    EXPECT_TRUE(rig.FramesUntil([&] { return rig.client.IsRewardVideoLoaded(); }));
}

TEST(SdkAdClient, AskingAgainDuringALoadKeepsThatLoad) {
    ClientRig rig;
    sdk::AdServiceSettings slow = ClientRig::Settings();
    slow.loadDelaySeconds = 0.05;
    rig.service.Configure(slow);
    // A player tapping every frame: each check used to throw the load away and start another.
    bool loaded = false;
    // Checks come about every 2 ms and the load takes 50 ms, so some 25 checks can fall inside one
    // load. If each restarted it, the load would never finish within the 200 passes.
    for (int i = 0; i < 200 && !loaded; ++i) {
        loaded = rig.client.IsRewardVideoLoaded();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        rig.engine.RunFrames(1);
    }
    EXPECT_TRUE(loaded);
}

TEST(SdkAdClient, BannerReportsWhetherItLoaded) {
    for (bool fails : {false, true}) {
        ClientRig rig;
        if (fails) rig.service.FailNextLoads(1);
        rig.client.ShowBannerAd(rig.Record());
        ASSERT_TRUE(rig.FramesUntil([&] { return !rig.outcomes.empty(); }));
        EXPECT_EQ(rig.outcomes[0], std::make_pair(!fails, true));
        // The banner object exists even when its load failed; it is just not visible. Height and
        // position are the same in both cases.
        EXPECT_EQ(rig.client.banner()->isVisible(), !fails);
        EXPECT_EQ(rig.client.banner()->height(), 40);
        EXPECT_EQ(rig.client.banner()->position(), sdk::BannerView::Position::Bottom);
        rig.client.HideBannerAd();
        EXPECT_FALSE(rig.client.banner()->isVisible());
    }
}

TEST(SdkAdClient, EventsAfterTheClientIsGoneAreDropped) {
    Engine engine({.deterministic = true});
    engine.scenes().CreateEmptyActiveScene();
    sdk::AdService service(ClientRig::Settings());
    std::vector<bool> outcomes;
    {
        // The inner scope destroys the client before any frame has run. The engine, service and
        // outcome list live on, so a callback that still got through would be seen.
        SdkAdClient client(engine, service);
        client.ShowBannerAd([&](bool v) { outcomes.push_back(v); });
    }
    // Gives the worker time to finish, and the frames afterwards would run anything left in the
    // queue.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    engine.RunFrames(3);
    EXPECT_TRUE(outcomes.empty());
}

// The facade over the service client: a rewarded video pays inside its callback, once.
class AdManagerOverServiceTest : public test::GameDataFixture {};

TEST_F(AdManagerOverServiceTest, WatchedVideoPaysOnceOnTheMainThread) {
    // With no factory set, the client kind decides which client is used. Both statics are set
    // before the component is added.
    AdManager::clientFactory = nullptr;
    AdManager::clientKind = AdClientKind::Sdk;
    sdk::AdService::Instance().Configure(ClientRig::Settings());
    auto* ads = engine.scenes().activeScene()->CreateObject("Ads")->AddComponent<AdManager>();
    std::vector<std::string> events;
    ads->logEvent = [&](const std::string& name, const AdManager::EventParams&) { events.push_back(name); };
    engine.RunFrames(1);
    auto ready = [&] { return ads->client()->IsRewardVideoLoaded(); };
    for (int i = 0; i < 200 && !ready(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        engine.RunFrames(1);
    }
    ASSERT_TRUE(ready());
    auto main = std::this_thread::get_id();
    int paid = 0;
    bool onMain = false;
    ads->ShowRewardedAd("menu_coin", [&] {
        paid++;
        onMain = std::this_thread::get_id() == main;
    });
    // 3 s of video plus the 0.4 s close delay is 3.4 s, so the closing false has arrived too, and
    // must neither pay again nor log a second event.
    engine.RunSeconds(3.5);  // the facade counts the card down in real frame time
    EXPECT_EQ(paid, 1);
    EXPECT_TRUE(onMain);
    EXPECT_EQ(events, (std::vector<std::string>{"ads_reward_click", "ads_reward_complete"})) << "one outcome a video";
    // The service instance is shared by the process, so its default settings are put back.
    sdk::AdService::Instance().Configure({});
}

}  // namespace
}  // namespace rb::game
