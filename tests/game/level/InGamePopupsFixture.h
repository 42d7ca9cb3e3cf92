/*
 * Builds a live scene before each test, which then drives it by running frames and pressing
 * buttons. What the popups cause ends up in plain fields: analytics lines in events, requested
 * scene changes in loadedLevels and menuLoads, and a requested video as a callback that waits in
 * HeldAdClient until Answer is called. Preferences, time scale, network override and the ad client
 * factory are static state shared between tests, so they are set up before a test and put back
 * after it. The factory has to be in place before the AdManager is added.
 */
#pragma once
// A small level scene for the in-level popups: game data over an in-memory save, a level
// controller (no ball) whose scene changes are recorded, analytics and advertisements whose
// traffic is recorded and whose videos the test answers, a sound manager with empty
// preferences, and the popups as the game builds them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/Device.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiImage.h"
#include "game/data/GameDataManager.h"
#include "game/data/LuckyBonusIngame.h"
#include "game/level/GamePlayController.h"
#include "game/level/PopupInGameController.h"
#include "game/level/PopupNoInternet.h"
#include "game/level/PopupPause.h"
#include "game/level/PopupRevive.h"
#include "game/level/PopupSpinIngame.h"
#include "game/menu/SpinBonusItem.h"
#include "game/scenes/InGamePopups.h"
#include "game/scenes/PopupLayer.h"
#include "game/services/AdManager.h"
#include "game/services/IAdClient.h"
#include "game/services/ILogService.h"
#include "game/services/LogEventManager.h"
#include "game/services/PopupController.h"
#include "game/services/SoundManager.h"

namespace ingame {

using namespace rb;
using namespace rb::game;

// Videos wait for the test's answer; interstitials close at once.
struct HeldAdClient final : IAdClient {
    // These count requests, whether or not a video has been answered yet.
    int rewardShows = 0, interstitialShows = 0, bannerShows = 0, bannerHides = 0;
    // Holds one callback at a time: another ShowRewardVideo before Answer replaces it.
    Result pending;
    void Initialized() override {}
    void OnApplicationPause(bool) override {}
    bool IsRewardVideoLoaded() override { return true; }
    void ShowRewardVideo(Result cb) override {
        ++rewardShows;
        pending = std::move(cb);
    }
    bool IsInterstitialLoaded() override { return true; }
    void ShowInterstitial(Result cb) override {
        ++interstitialShows;
        // The callback runs inside the call, so the caller has its result before ShowInterstitial
        // returns.
        if (cb) cb(true);
    }
    void ShowBannerAd(Result cb) override {
        ++bannerShows;
        if (cb) cb(true);
    }
    void HideBannerAd() override { ++bannerHides; }
    // The video is watched to its end (true) or closed early (false).
    void Answer(bool watched) {
        // The callback is taken out and the field cleared before it runs, because it may ask for
        // another video, and clearing afterwards would wipe that new request. A second Answer
        // without a new video does nothing.
        Result cb = std::move(pending);
        pending = nullptr;
        if (cb) cb(watched);
    }
};

// Writes into a list it doesn't own, which must stay alive as long as events are logged.
class EventRecorder final : public ILogService {
public:
    explicit EventRecorder(std::vector<std::string>* lines) : lines_(lines) {}
    void Init() override {}
    void LogEvent(const std::string& name) override { lines_->push_back(name); }
    void LogEvent(const std::string& name, const LogParameters& p) override {
        // Name and parameters become one line in the order p yields them, so an event "x" with
        // level 8 reads "x level=8". Count needs this exact text.
        std::string line = name;
        for (const auto& [k, v] : p) line += " " + k + "=" + v.Text();
        lines_->push_back(line);
    }
    void LogUSerProperties(const std::string&, const std::string&) override {}

private:
    std::vector<std::string>* lines_;
};

// Runs before and after each test, so that a switch flipped in one doesn't reach the next. Only
// the three keys listed are deleted, so a further preference used by the popups has to be added
// here.
inline void ForgetPrefs() {
    platform::PlayerPrefs::Close();
    for (const char* key : {"bgm", "sfx", "vibration"}) platform::PlayerPrefs::DeleteKey(key);
    AudioSystem::Instance().mixer().Reset();
}

class InGamePopupsTest : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;
    static constexpr int kLevel = 8;  // a level whose caged ball the catalogue names

    void SetUp() override {
        ForgetPrefs();
        Time::SetTimeScale(1.0f);
        platform::Device::SetNetworkOverride(platform::NetworkReachability::ReachableViaLocalAreaNetwork);
        GameDataManager::FirstOpen = true;
        scene = &engine.scenes().CreateEmptyActiveScene("Level " + std::to_string(kLevel));

        data = scene->CreateObject("GameData")->AddComponent<GameDataManager>();
        // The store and the start data are assigned first, so that both are in place when
        // LoadUserData runs.
        data->saveService = std::make_shared<platform::KeyValueStore>("");
        data->startData = StartData{kLevel, 3, "classic"};
        data->LoadUserData();
        data->showBannerInGame = false;

        scene->CreateObject("Analytics")->AddComponent<LogEventManager>()->SetService(
            std::make_unique<EventRecorder>(&events));
        sound = scene->CreateObject("Sound")->AddComponent<SoundManager>();

        AdManager::clientFactory = [this] {
            auto c = std::make_unique<HeldAdClient>();
            // The AdManager gets the ownership; the test keeps a plain pointer to read the
            // counters and to answer videos.
            ads = c.get();
            return c;
        };
        scene->CreateObject("Ads")->AddComponent<AdManager>();

        level = scene->CreateObject("GamePlay")->AddComponent<GamePlayController>();
        level->level = kLevel;
        // Both hooks only record the request, so the scene under test stays loaded.
        level->loadLevel = [this](int n) { loadedLevels.push_back(n); };
        level->loadMenu = [this] { ++menuLoads; };

        layer = BuildPopupLayer(*scene);
        LuckyBonusIngame bonus;
        // Eight different values, so a won value alone tells which entry it came from.
        for (int v : {2, 3, 4, 5, 6, 7, 8, 9}) bonus.spinData.push_back({v});
        popups = BuildInGamePopups(*scene, layer, bonus);
        engine.RunFrames(1);
        // Set after the first frame, so start-up work in that frame can't overwrite it. The events
        // are cleared for the same reason: tests count only what they cause themselves.
        level->gameState = GameState::Playing;
        events.clear();
    }
    void TearDown() override {
        // The factory captures this fixture, so it must not outlive it.
        AdManager::clientFactory = nullptr;
        platform::Device::SetNetworkOverride(std::nullopt);
        Time::SetTimeScale(1.0f);
        ForgetPrefs();
    }

    // Rounds up to whole frames so that no less than the asked time passes: 0.11 s is 6.6 frames
    // and runs 7.
    void Run(float seconds) { engine.RunFrames(static_cast<int>(std::ceil(seconds / kFrame))); }
    // Long enough for the opening or closing to end.
    void RunAnimation() { Run(BasePopup::DURATION + 3 * kFrame); }
    // A failed check leaves only Tap, and the test goes on after it. The button must exist, be
    // visible together with its parents, and accept the press.
    static void Tap(const WeakRef<Button>& b) {
        ASSERT_TRUE(b.Get());
        ASSERT_TRUE(b->gameObject()->activeInHierarchy()) << b->gameObject()->name << " is hidden";
        ASSERT_TRUE(b->Press());
    }
    // A button that no longer exists counts as not shown.
    static bool Shown(const WeakRef<Button>& b) { return b.Get() && b->gameObject()->activeInHierarchy(); }
    int Count(const std::string& line) const { return static_cast<int>(std::count(events.begin(), events.end(), line)); }

    // The key is held for one frame and released for the next, so a second call is a new press.
    void TapBack() {
        input.KeyDown(Key::Escape);
        engine.RunFrames(1);
        input.KeyUp(Key::Escape);
        engine.RunFrames(1);
    }

    // Declared before input, which is built from it and has to be destroyed first.
    Engine engine{{.deterministic = true}};
    InputSystem input{engine};
    Scene* scene = nullptr;
    GameDataManager* data = nullptr;
    SoundManager* sound = nullptr;
    // Stays null until the AdManager calls the factory.
    HeldAdClient* ads = nullptr;
    GamePlayController* level = nullptr;
    PopupLayer layer;
    InGamePopups popups;
    std::vector<std::string> events;
    std::vector<int> loadedLevels;
    int menuLoads = 0;
};

}  // namespace ingame
