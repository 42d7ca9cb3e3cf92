/*
 * Drives the loading screen frame by frame through real scene changes and checks when it shows,
 * fills, switches and hides. The fixture builds the screen in "Start", hides its container and
 * makes it persistent, so the same component can carry a test from one scene to the next.
 * LoadScene picks the look and begins the load, the bar then holds the new scene back until it is
 * full, and the screen hides a little later. The tests also cover refused requests, a paused game
 * and a screen destroyed or replaced. Scene changes take effect only as frames run, so the checks
 * step the engine first.
 */
#include <gtest/gtest.h>

#include <map>
#include <optional>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiImage.h"
#include "game/data/Loading.h"

namespace rb::game::test {
namespace {

// One step of the engine at 60 frames a second; the tests use it to turn seconds into frame counts
// and to allow slack in time limits.
constexpr float kFrame = 1.0f / 60.0f;

class LoadingTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"Start", "Target", "SquidGame"})
            engine.scenes().Register(name, [](Scene& s) { s.CreateObject("Marker"); });
        engine.scenes().CreateEmptyActiveScene("Start");
        // Sprite sizes come from this table instead of image files. Names left out of it, such as
        // "bg" and "squid_bg", report no size.
        UiImage::SetSpriteSizeLookup([](const std::string& sprite) -> std::optional<Vector2> {
            static const std::map<std::string, Vector2> sizes = {
                {"bar", {300, 20}}, {"frame", {320, 40}}, {"squid_bar", {500, 50}}, {"squid_frame", {540, 80}}};
            auto it = sizes.find(sprite);
            return it == sizes.end() ? std::nullopt : std::optional<Vector2>(it->second);
        });

        Canvas* canvas = ui::CreateCanvas(*engine.scenes().activeScene(), "Loading");
        loading = canvas->gameObject()->AddComponent<Loading>();
        GameObject* container = ui::CreateRect(canvas->gameObject(), "Container", {}, {1280, 720});
        loading->container = container;
        loading->loadingBg = ui::CreateImage(container, "Bg", {}, {1280, 720});
        // The bar and its frame start at 10 by 10, a size no listed sprite has, so a later match
        // with a native size shows that they were really resized.
        loading->loadingBarBg = ui::CreateImage(container, "Frame", {}, {10, 10});
        loading->loadingBar = ui::CreateImage(container, "Bar", {}, {10, 10});
        loading->loadingBgSprite = "bg";
        loading->loadingBarSprite = "bar";
        loading->loadingBarBgSprite = "frame";
        loading->squidLoadingBgSprite = "squid_bg";
        loading->squidLoadingBarSprite = "squid_bar";
        loading->squidLoadingBarBgSprite = "squid_frame";
        // A linear curve keeps the fill in step with elapsed time, so it can't dip or overshoot on
        // its own and upset the check that the bar only grows.
        loading->loadingCurve = Ease::Linear;
        // Only the container is switched off. The component sits on the canvas object above it,
        // which stays active and can still run.
        container->SetActive(false);
        // Without this the screen would go away with "Start" at the first switch, and the loading
        // pointer would dangle for the rest of the test.
        DontDestroyOnLoad(canvas->gameObject());
    }
    // The lookup is static and outlives the fixture, so it is cleared to keep these sizes out of
    // other tests.
    void TearDown() override { UiImage::SetSpriteSizeLookup(nullptr); }

    std::string ActiveName() { return engine.scenes().activeScene()->name(); }
    bool Shown() { return loading->container->activeSelf(); }
    UiImage& Bar() { return *loading->loadingBar; }
    // Runs until the active scene is `name`, at most `limit` seconds; the seconds it took.
    std::optional<double> RunUntilScene(const std::string& name, float limit) {
        // Unscaled time keeps counting while the time scale is zero, so the helper also works for
        // a paused game.
        double start = Time::unscaledTime();
        // The limit is cut down to whole frames. At least one frame runs before the name is
        // compared, and running out of frames gives nullopt, which tests as false in the callers'
        // expectations.
        for (int i = 0; i < static_cast<int>(limit / kFrame); ++i) {
            engine.RunFrames(1);
            if (ActiveName() == name) return Time::unscaledTime() - start;
        }
        return std::nullopt;
    }

    Engine engine{{.deterministic = true}};
    Loading* loading = nullptr;
};

TEST_F(LoadingTest, TheNewSceneWaitsForTheFullBarHoweverFastItLoaded) {
    for (float duration : {2.0f, 0.5f, 0.0f}) {
        SCOPED_TRACE(duration);
        loading->loadingDuration = duration;
        // Each pass leaves its target active, so the next has to go the other way: Start to
        // Target, back to Start, then to Target again. Loading the scene already active would make
        // the switch impossible to see.
        std::string target = ActiveName() == "Target" ? "Start" : "Target";
        ASSERT_TRUE(loading->LoadScene(target, false));
        EXPECT_TRUE(Shown());
        EXPECT_EQ(Bar().fillAmount(), 0.0f);
        EXPECT_EQ(Bar().fillMethod, FillMethod::Horizontal);

        float lastFill = 0.0f;
        double start = Time::unscaledTime();
        std::optional<double> switched;
        // 240 frames are four seconds, well over the longest duration of two, so a load that never
        // finishes fails the test instead of hanging it.
        for (int i = 0; i < 240 && !switched; ++i) {
            engine.RunFrames(1);
            EXPECT_GE(Bar().fillAmount(), lastFill) << "the bar only fills";
            lastFill = Bar().fillAmount();
            if (ActiveName() == target) switched = Time::unscaledTime() - start;
        }
        ASSERT_TRUE(switched.has_value());
        // The small tolerance absorbs rounding in the summed frame times. For the duration of 0
        // the bound is trivial, and the full-bar check below is what counts.
        EXPECT_GE(*switched, duration - 1e-4) << "never before the bar is full";
        EXPECT_LE(*switched, duration + 3 * kFrame) << "and soon after";
        EXPECT_EQ(Bar().fillAmount(), 1.0f);
        EXPECT_TRUE(Shown()) << "the screen stays over the new scene a moment";
        // The two extra frames make up for the division being cut to a whole number and for the
        // frame on which the hiding takes effect.
        engine.RunFrames(static_cast<int>(Loading::kHideDelaySeconds / kFrame) + 2);
        EXPECT_FALSE(Shown());
        EXPECT_FALSE(loading->IsLoading());
        EXPECT_EQ(Loading::Instance(), loading) << "the screen lives on across the switch";
    }
}

TEST_F(LoadingTest, TheSquidLookAndBackToTheNormalOne) {
    struct Step {
        std::string scene;
        bool squid;
        std::string bg, bar, frame;
        Vector2 barSize, frameSize;
    } steps[] = {
        {"SquidGame", true, "squid_bg", "squid_bar", "squid_frame", {500, 50}, {540, 80}},
        {"Target", false, "bg", "bar", "frame", {300, 20}, {320, 40}},
    };
    // The squid look comes first, so the second pass has to restore all three sprites and both
    // sizes rather than merely find them unchanged.
    for (const Step& s : steps) {
        SCOPED_TRACE(s.scene);
        ASSERT_TRUE(loading->LoadScene(s.scene, s.squid));
        EXPECT_EQ(loading->loadingBg->spriteName, s.bg);
        EXPECT_EQ(loading->loadingBar->spriteName, s.bar);
        EXPECT_EQ(loading->loadingBarBg->spriteName, s.frame);
        EXPECT_EQ(loading->loadingBar->rectTransform()->Size(), s.barSize) << "native size";
        EXPECT_EQ(loading->loadingBarBg->rectTransform()->Size(), s.frameSize);
        EXPECT_EQ(loading->loadingBg->rectTransform()->Size(), (Vector2{1280, 720})) << "the background keeps its size";
        ASSERT_TRUE(RunUntilScene(s.scene, 5.0f));
        engine.RunFrames(10);
    }
}

TEST_F(LoadingTest, AnUnknownSceneChangesNothing) {
    ScopedLogCapture logs;
    EXPECT_FALSE(loading->LoadScene("Level 404", false));
    EXPECT_TRUE(logs.Contains("Level 404"));
    EXPECT_FALSE(Shown());
    EXPECT_FALSE(loading->IsLoading());
    // Two seconds of frames would reveal a switch that had been started in spite of the refusal.
    engine.RunFrames(120);
    EXPECT_EQ(ActiveName(), "Start");
}

TEST_F(LoadingTest, ASecondLoadWhileLoadingIsRefusedAndTheFirstGoesOn) {
    loading->loadingDuration = 1.0f;
    ASSERT_TRUE(loading->LoadScene("Target", false));
    engine.RunFrames(10);
    ScopedLogCapture logs;
    // Asking for the squid look makes a half-refused request visible: the bar's sprite would
    // change even if the scene didn't.
    EXPECT_FALSE(loading->LoadScene("SquidGame", true));
    EXPECT_TRUE(logs.Contains("still loading"));
    EXPECT_EQ(loading->loadingBar->spriteName, "bar") << "the look is left alone";
    EXPECT_TRUE(RunUntilScene("Target", 2.0f));
    // Two more seconds show that the refused request is dropped and not queued to run after the
    // first.
    engine.RunFrames(120);
    EXPECT_EQ(ActiveName(), "Target");
    EXPECT_TRUE(loading->LoadScene("SquidGame", true)) << "free again once the switch is made";
}

TEST_F(LoadingTest, TheBarFillsAndTheScreenGoesWhileTheGameIsPaused) {
    loading->loadingDuration = 0.5f;
    // At scale zero, scaled time stands still. A bar driven by it would never fill, and the new
    // scene would be held back for good.
    Time::SetTimeScale(0.0f);
    ASSERT_TRUE(loading->LoadScene("Target", false));
    EXPECT_TRUE(RunUntilScene("Target", 1.0f));
    // Still paused (a pause opened behind the screen, say): it must not stay over the pause
    // popup, where nothing could be tapped to unpause.
    engine.RunFrames(10);
    EXPECT_FALSE(Shown());
    // The time scale is static too and is put back for whatever runs next.
    Time::SetTimeScale(1.0f);
}

TEST_F(LoadingTest, ALoadingScreenDestroyedMidLoadLetsTheSceneThrough) {
    loading->loadingDuration = 5.0f;
    ASSERT_TRUE(loading->LoadScene("Target", false));
    engine.RunFrames(5);
    Destroy(loading->gameObject());
    // The bar still had nearly all of its five seconds to go, so arriving within half a second
    // means that destroying the screen released the scene it was holding.
    EXPECT_TRUE(RunUntilScene("Target", 0.5f)) << "a held load would block every later scene change";
    engine.scenes().LoadScene("Start");
    engine.RunFrames(1);
    EXPECT_EQ(ActiveName(), "Start");
}

TEST_F(LoadingTest, TheNewestLoadingScreenWins) {
    GameObject* other = engine.scenes().activeScene()->CreateObject("OtherLoading");
    auto* newer = other->AddComponent<Loading>();
    // The frame gives the older screen's removal time to take effect. It is looked for in the
    // persistent scene, where the fixture moved it, and the fixture's loading pointer must not be
    // used after this.
    engine.RunFrames(1);
    EXPECT_EQ(Loading::Instance(), newer);
    EXPECT_EQ(engine.scenes().persistentScene().Find("Loading"), nullptr);
}

}  // namespace
}  // namespace rb::game::test
