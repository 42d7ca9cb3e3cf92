/*
 * Drives the real menu scene through simulated frames, finger taps and key presses, and checks
 * what it shows and where it leads. MenuRun holds the engine, the input and the registered scene
 * list, with level building replaced by a recorder, so a level start shows up as a number in its
 * list. A test first shapes the save through GameDataManager, then calls Open, then taps widgets
 * and runs frames until popups have settled. The save object outlives scene loads, so tests that
 * build several runs destroy it at the end of each pass. Network state and installed version are
 * static overrides, which the tests that set them put back.
 */
#include "game/scenes/MenuScene.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/data/DailyGiftData.h"
#include "game/data/GameDataManager.h"
#include "game/data/ReviewVersionHider.h"
#include "game/menu/PopupGift.h"
#include "game/services/AdManager.h"
#include "game/services/PopupController.h"
#include "engine/platform/Device.h"
#include "game/level/ParticleGold.h"
#include "game/menu/MenuController.h"
#include "game/menu/PopupMenuController.h"
#include "game/menu/PopupQuit.h"
#include "game/menu/PopupSelectLevel.h"
#include "game/menu/PopupSettings.h"
#include "game/scenes/GameScenes.h"
#include "game/services/Bgm.h"

namespace rb::game::test {
namespace {

// The game's scene list with level loads recorded, the interface and finger input.
struct MenuRun {
    // Declared first so that it is destroyed last, after the input system that refers to it.
    Engine engine{{.deterministic = true}};
    InputSystem input{engine};
    std::vector<int> levels;  // level scenes built, in order

    // Without data, no GameDataManager exists until the menu scene is loaded, which is how a start
    // straight in the menu is tested.
    explicit MenuRun(bool withData = true) {
        UiSystem::Get(engine);
        Scene& boot = engine.scenes().CreateEmptyActiveScene("Boot");
        if (withData) {
            GameObject* go = boot.CreateObject("GameDataManager");
            auto* data = go->AddComponent<GameDataManager>();
            data->saveService = std::make_shared<platform::KeyValueStore>("");
            data->startData = StartData{1, 3, "classic"};
            data->LoadUserData();
            data->maxLevel = 40;
            // Keeps the save object alive when the menu replaces the Boot scene.
            DontDestroyOnLoad(go);
        }
        // The level builder captures this, so a MenuRun must stay where it was built and outlive
        // its use of the engine. It adds nothing to the scene and only notes the level number.
        RegisterGameScenes(engine, {.serviceFacades = false,
                                    .levelBuilder = [this](Scene&, int level) { levels.push_back(level); },
                                    .shippedLevels = 20});
    }
    MenuController& Open() {
        EXPECT_TRUE(engine.scenes().LoadScene("Menu"));
        // The frames let the new scene start up before its controller is fetched; the dereference
        // below relies on one being there.
        engine.RunFrames(2);
        return *MenuController::Instance();
    }
    // Counts 60 frames to the second, rounded to the nearest: 0.6 s is 36 frames and 2.5 s is 150.
    void Run(double seconds) { engine.RunFrames(static_cast<int>(seconds * 60.0 + 0.5)); }
    // A finger down and up on the centre of a widget.
    void Tap(const GameObject& widget) {
        const rb::Rect r = Rect(widget);
        const Vector2 at{r.x + r.width / 2, r.y + r.height / 2};
        // Down and up fall in separate frames, so the interface sees a press and then a release.
        // The two frames are also all the time a popup gets before the caller's next line, unless
        // the caller runs more.
        input.PointerDown(1, at, true);
        engine.RunFrames(1);
        input.PointerUp(1, at, true);
        engine.RunFrames(1);
    }
    // Inside this struct the function's name hides the type of the same name, hence the rb:: on
    // the return type. The widget must have a RectTransform.
    static rb::Rect Rect(const GameObject& widget) {
        const auto c = widget.GetComponent<RectTransform>()->WorldCorners();
        // Corners 0 and 2 are opposite ones: (10, 20) and (110, 70) give x 10, y 20, width 100,
        // height 50.
        return {c[0].x, c[0].y, c[2].x - c[0].x, c[2].y - c[0].y};
    }
};

TEST(MenuSceneTest, StartingStraightInTheMenuMakesTheLongLivedObjectsAndReadsTheSave) {
    MenuRun run(false);
    // Guards the premise: a manager left over from another test would make the checks below
    // meaningless.
    ASSERT_EQ(GameDataManager::Instance(), nullptr);
    MenuController& menu = run.Open();
    GameDataManager* data = GameDataManager::Instance();
    ASSERT_NE(data, nullptr);
    EXPECT_TRUE(data->IsLoaded());
    // MenuRun's own save sets 40, so 20 shows that the number came from the registered scene list.
    EXPECT_EQ(data->maxLevel, 20) << "the shipped levels";
    EXPECT_EQ(data->scene(), &run.engine.scenes().persistentScene());
    EXPECT_EQ(menu.coinText->text, std::to_string(data->GetCurrentCoin()));
    ASSERT_TRUE(menu.popups);
    EXPECT_EQ(menu.popups->popupSelectLevel->pageIconList.size(), 2u) << "20 levels make two pages";
    // The manager sits in the persistent scene, so it is removed by hand, with a frame run while
    // the engine still exists.
    Destroy(data->gameObject());
    run.engine.RunFrames(1);
}

TEST(MenuSceneTest, AFingerReachesTheCurrentLevelThroughTheLevelList) {
    MenuRun run;
    GameDataManager* data = GameDataManager::Instance();
    // Winning level 1 moves the frontier to level 2, which is the level the play button is
    // expected to start.
    data->GameResult(GameResult::Win, 1, 0, 0);
    data->UpdateLastLevel();
    data->ClaimDailyReward(DailyGiftItem{}, false);
    MenuController& menu = run.Open();
    PopupSelectLevel* select = menu.popups->popupSelectLevel.Get();
    ASSERT_NE(select, nullptr);
    run.Tap(*menu.selectLevelButton->gameObject());
    run.Run(0.6);
    ASSERT_TRUE(select->IsShowing());
    run.Tap(*select->playButton->gameObject());
    // Stops at the first level load and gives up after 300 frames, so a tap that leads nowhere
    // fails the check below instead of hanging.
    for (int i = 0; i < 300 && run.levels.empty(); ++i) run.engine.RunFrames(1);
    EXPECT_EQ(run.levels, (std::vector<int>{2}));
}

// The back key at the menu asks before leaving: back again (or "play on") keeps playing, "quit"
// ends the run.
TEST(MenuSceneTest, BackAtTheMenuAsksWhetherToQuit) {
    // Quitting ends a run, so the two answers each need a fresh menu.
    for (const bool quit : {false, true}) {
        SCOPED_TRACE(quit ? "quit" : "stay");
        MenuRun run;
        GameDataManager::Instance()->ClaimDailyReward(DailyGiftItem{}, false);
        MenuController& menu = run.Open();
        run.Run(2.5);
        PopupQuit* question = menu.popups->popupQuit.Get();
        ASSERT_NE(question, nullptr);
        // One full press of the back key, followed by 36 frames for the popup to finish opening or
        // closing.
        auto back = [&] {
            run.input.KeyDown(Key::Escape);
            run.engine.RunFrames(1);
            run.input.KeyUp(Key::Escape);
            run.Run(0.6);
        };
        back();
        ASSERT_TRUE(question->IsShowing());
        // Asking the question must not itself request the quit.
        EXPECT_FALSE(run.engine.quitRequested());
        if (quit) {
            run.Tap(*question->quitButton->gameObject());
            EXPECT_TRUE(run.engine.quitRequested());
        } else {
            back();
            EXPECT_FALSE(question->IsShowing());
            // Asks again after the back key closed the question, so that the stay button gets its
            // own way out tested.
            back();
            EXPECT_TRUE(question->IsShowing());
            run.Tap(*question->stayButton->gameObject());
            run.Run(0.6);
            EXPECT_FALSE(question->IsShowing());
            EXPECT_FALSE(run.engine.quitRequested());
        }
        // The next pass makes its own manager and finds it through Instance, so this one has to be
        // gone first.
        Destroy(GameDataManager::Instance()->gameObject());
        run.engine.RunFrames(1);
    }
}

TEST(MenuSceneTest, WonCoinsFlyFromTheTryButtonIntoTheCoinCounter) {
    MenuRun run;
    GameDataManager* data = GameDataManager::Instance();
    data->ClaimDailyReward(DailyGiftItem{}, false);
    // The coins of this win are what the effect shows flying.
    data->GameResult(GameResult::Win, 1, 30, 0);
    MenuController& menu = run.Open();
    auto* effect = menu.particleGold->GetComponent<ParticleSystem>();
    ASSERT_NE(effect, nullptr);
    // Particles must already be out after the two frames of Open, before the start point is
    // measured.
    ASSERT_GT(effect->particleCount(), 0);
    const Camera* camera = Camera::Main();
    ASSERT_NE(camera, nullptr);
    auto canvasCentre = [](const GameObject& widget) {
        const rb::Rect r = MenuRun::Rect(widget);
        return Vector2{r.x + r.width / 2, r.y + r.height / 2};
    };
    // The effect lives in world space and the button in canvas units, so the position goes through
    // the camera before the two are compared.
    const Vector2 start = camera->WorldToCanvas({menu.particleGold->transform().Position().x, menu.particleGold->transform().Position().y});
    const Vector2 button = canvasCentre(*menu.trySkinButton->gameObject());
    EXPECT_NEAR(start.x, button.x, 1.0f);
    EXPECT_NEAR(start.y, button.y, 1.0f);
    // After 75 frames the particles should have arrived but not yet died.
    run.Run(1.25);
    // Without a live particle the loop below would check nothing and still pass.
    ASSERT_GT(effect->particleCount(), 0);
    const Vector2 icon = canvasCentre(*menu.coinIcon.Get());
    for (const Particle& p : effect->particles()) {
        const Vector2 at = camera->WorldToCanvas({p.position.x, p.position.y});
        EXPECT_NEAR(at.x, icon.x, 2.0f);
        EXPECT_NEAR(at.y, icon.y, 2.0f);
    }
}

TEST(MenuSceneTest, OnlyButtonsWhosePopupExistsShowAndTheMusicPlays) {
    // A static initialiser loads the sounds once per process, however often the test is repeated,
    // and before the menu asks for its music.
    static const bool soundLoaded = AudioSystem::Instance().LoadContent().errors.empty();
    (void)soundLoaded;
    MenuRun run;
    GameDataManager::Instance()->ClaimDailyReward(DailyGiftItem{}, false);
    MenuController& menu = run.Open();
    struct Case {
        const char* what;
        WeakRef<Button> button;
        bool shown;
    } cases[] = {
        {"race", menu.squidGameButton, true},       {"gift box", menu.giftButton, true},
        {"wheel", menu.spinButton, true},          {"shop", menu.shopButton, true},
        {"more lives", menu.addMoreLifeButton, true}, {"more coins", menu.addMoreCoinButton, true},
        {"special offer", menu.specialOfferButton, true}, {"settings", menu.settingsButton, true},
        {"level list", menu.selectLevelButton, true},
    };
    for (const Case& c : cases) {
        // The references are weak, so each is checked before it is followed; the assertion stops
        // the test instead of dereferencing an empty one.
        ASSERT_TRUE(c.button) << c.what;
        EXPECT_EQ(c.button->gameObject()->activeInHierarchy(), c.shown) << c.what;
    }
    run.Tap(*menu.settingsButton->gameObject());
    ASSERT_TRUE(menu.popups->popupSettings);
    EXPECT_TRUE(menu.popups->popupSettings->IsShowing());
    ASSERT_NE(Bgm::Instance(), nullptr);
    EXPECT_TRUE(Bgm::Instance()->IsPlaying()) << "the menu's music";
}

// Offline, a rewarded button and a level start the offline rule refuses both say why, and the
// gift box's button opens the box.
TEST(MenuSceneTest, OfflineTheMenuSaysSoAndTheGiftButtonOpensTheBox) {
    MenuRun run;
    GameDataManager* data = GameDataManager::Instance();
    data->ClaimDailyReward(DailyGiftItem{}, false);
    GameObject* ads = run.engine.scenes().activeScene()->CreateObject("AdManager");
    ads->AddComponent<AdManager>();
    // Created before the menu is opened, so it must survive the scene change for the menu's
    // rewarded button to find it.
    DontDestroyOnLoad(ads);
    MenuController& menu = run.Open();
    run.Run(2.5);
    PopupController* popups = PopupController::Instance();
    ASSERT_NE(popups, nullptr);
    ASSERT_NE(popups->noInternet.Get(), nullptr) << "the menu has its no-internet popup";

    run.Tap(*menu.giftButton->gameObject());
    run.Run(0.6);
    ASSERT_NE(menu.popups->popupGift.Get(), nullptr);
    EXPECT_TRUE(menu.popups->popupGift->IsShowing());
    // The gift popup is closed and given time to leave, so that it neither covers the next button
    // nor stays on top of the popup stack.
    menu.popups->popupGift->Close();
    run.Run(0.6);

    const int32_t coins = data->GetCurrentCoin();
    // The override is static and would reach later tests. The checks from here to the reset are
    // EXPECTs, which do not leave the function early, so a failed one still gets to the reset.
    platform::Device::SetNetworkOverride(platform::NetworkReachability::NotReachable);
    run.Tap(*menu.adCoinButton->gameObject());
    run.Run(0.6);
    EXPECT_EQ(popups->Top(), popups->noInternet.Get()) << "an offline tap on a rewarded button";
    EXPECT_EQ(data->GetCurrentCoin(), coins);
    // Closed again so that its second appearance below can only come from the level start.
    popups->noInternet->Close();
    run.Run(0.6);

    // With checkInternetPerLevel at 0 and a level won while the network is unreachable, the play
    // button should bring up the no-internet popup and build no level.
    data->checkInternetPerLevel = 0;
    data->GameResult(GameResult::Win, data->GetCurrentLevel(), 0, 0);
    data->UpdateLastLevel();  // a level finished offline
    run.Tap(*menu.selectLevelButton->gameObject());
    run.Run(0.6);
    run.Tap(*menu.popups->popupSelectLevel->playButton->gameObject());
    run.Run(0.6);
    EXPECT_EQ(popups->Top(), popups->noInternet.Get()) << "a level start the offline rule refuses";
    EXPECT_TRUE(run.levels.empty());
    platform::Device::SetNetworkOverride(std::nullopt);
}

// The version under store review shows no wheel; any other shows it.
TEST(MenuSceneTest, TheVersionUnderReviewHidesTheWheelButton) {
    for (const bool review : {false, true}) {
        SCOPED_TRACE(review ? "under review" : "released");
        MenuRun run;
        GameDataManager* data = GameDataManager::Instance();
        data->ClaimDailyReward(DailyGiftItem{}, false);
        // Set before Open, so that the version is already in force when the menu is built.
        ReviewVersionHider::OverrideInstalledVersion(review ? data->versionReview : "9.9.9");
        MenuController& menu = run.Open();
        EXPECT_EQ(menu.spinButton->gameObject()->activeInHierarchy(), !review);
        // The gift button is the control: hiding must touch the wheel and not its neighbours.
        EXPECT_TRUE(menu.giftButton->gameObject()->activeInHierarchy());
        // Put back at the end of each pass, since the override is static and outlives the run.
        ReviewVersionHider::OverrideInstalledVersion(std::nullopt);
        Destroy(data->gameObject());
        run.engine.RunFrames(1);
    }
}

// Every widget a player reads or taps, in canvas units; a widget may hold its own parts.
std::vector<std::pair<std::string, Rect>> VisibleWidgets(const MenuController& menu) {
    std::vector<std::pair<std::string, Rect>> out;
    const GameObject* root = menu.gameObject();
    for (Button* b : root->GetComponentsInChildren<Button>()) {
        // Buttons inside a counter or a banner's ribbon belong to them.
        const std::string& group = b->gameObject()->parent()->name;
        // Keeps direct children of the menu and those of the three named groups. A button inside a
        // counter is left out, as it would otherwise be reported as overlapping the counter that
        // holds it.
        if (b->gameObject()->parent() != root && group != "LevelWinBanner" && group != "LevelLoseBanner" &&
            group != "ReviewHidden")
            continue;
        out.emplace_back(b->gameObject()->name, MenuRun::Rect(*b->gameObject()));
    }
    for (const char* path : {"LifeCounter", "CoinCounter", "StarCounter", "Ball", "LevelWinBanner/Ribbon",
                             "LevelLoseBanner/Ribbon"}) {
        const GameObject* go = root->Find(path);
        // A path that finds nothing or an inactive object is skipped, so the banner that does not
        // belong to the current result drops out.
        if (go && go->activeInHierarchy()) out.emplace_back(path, MenuRun::Rect(*go));
    }
    return out;
}

bool Overlap(const Rect& a, const Rect& b) {
    // The comparisons are strict, so widgets that only touch do not overlap: x 0 with width 100
    // beside x 100 fails on 100 < 100.
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

TEST(MenuSceneTest, NothingOverlapsAndEverythingIsOnScreenInEveryResult) {
    struct Case {
        const char* what;
        std::optional<GameResult> result;
        // The current level the save is brought to before the result is recorded.
        int32_t frontier;
    } cases[] = {
        {"no result", std::nullopt, 3},
        {"lost", GameResult::Lose, 3},
        {"won early", GameResult::Win, 3},
        {"won later", GameResult::Win, 12},
    };
    for (const Case& c : cases) {
        MenuRun run;
        GameDataManager* data = GameDataManager::Instance();
        // Plays wins up to the frontier; for 3 that is levels 1 and 2.
        while (data->GetCurrentLevel() < c.frontier) {
            data->GameResult(GameResult::Win, data->GetCurrentLevel(), 0, 0);
            data->UpdateLastLevel();
        }
        data->ClaimDailyReward(DailyGiftItem{}, false);
        if (c.result) data->GameResult(*c.result, c.frontier, 30, 2);
        MenuController& menu = run.Open();
        run.Run(2.5);  // continue buttons have come
        const auto widgets = VisibleWidgets(menu);
        // A lower bound on the list, because the geometry checks below would pass trivially on an
        // empty one.
        EXPECT_GE(widgets.size(), 8u) << c.what;
        const Rect screen{0, 0, 1280, 720};
        for (size_t i = 0; i < widgets.size(); ++i) {
            const Rect& r = widgets[i].second;
            // The right and top edges are compared with the screen's width and height alone, which
            // works because the screen starts at 0, 0.
            EXPECT_TRUE(r.x >= screen.x && r.y >= screen.y && r.x + r.width <= screen.width &&
                        r.y + r.height <= screen.height)
                << c.what << ": " << widgets[i].first << " leaves the screen";
            // Starting at i + 1 tests each pair once and never a widget against itself; 8 widgets
            // make 28 pairs.
            for (size_t j = i + 1; j < widgets.size(); ++j)
                EXPECT_FALSE(Overlap(r, widgets[j].second)) << c.what << ": " << widgets[i].first << " overlaps " << widgets[j].first;
        }
        Destroy(data->gameObject());
        run.engine.RunFrames(1);
    }
}

}  // namespace
}  // namespace rb::game::test
