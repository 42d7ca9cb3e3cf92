/*
 * Drives the skin popup through its two modes, an offer that needs a watched video and a gift
 * granted on opening, and checks save data, ad counters and buttons after each step. Open prepares
 * and shows the popup, Tap or TapBack acts on it, Answer ends a video, and Run or RunAnimation
 * lets time pass. A video has to be started by a tap before Answer can settle it, and a shown
 * popup is closed before Open is used again. The last test draws both modes and samples the
 * buttons' colours.
 */
#include "game/menu/PopupReceiveSkin.h"


#include "engine/anim/SkeletonAnimation.h"
#include "engine/anim/SkeletonData.h"
#include "engine/anim/Skeleton.h"
#include "engine/render/Atlas.h"
#include "engine/render/Image.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Text.h"
#include "tests/game/level/InGamePopupsFixture.h"
#include "tests/game/PictureSupport.h"

namespace ingame {
namespace {

class PopupReceiveSkinTest : public InGamePopupsTest {
protected:
    void SetUp() override {
        InGamePopupsTest::SetUp();
        popup = popups.receiveSkin;
        ASSERT_TRUE(popup);
        // Counts the bursts and keeps each one's place, as the game's template builds them.
        auto burst = popup->firework;
        // `burst` is captured by value: the lambda outlives SetUp, so a reference to the local
        // would dangle. The original builder still makes the object, and only the count is added.
        popup->firework = [this, burst](GameObject& parent) {
            ++bursts;
            return burst(parent);
        };
    }
    // Opens as the hubs do: prepare, activate, show.
    void Open(const std::string& skin, bool needWatchAd, std::function<void()> complete) {
        popup->Initialized(skin, needWatchAd, std::move(complete));
        popup->gameObject()->SetActive(true);
        popup->Show(*layer.controller);
    }
    std::string Title() const { return popup->title->text; }
    // A destroyed child can still be in the children list, so it is skipped here.
    int LiveBursts() const {
        int n = 0;
        for (const auto& child : popup->gameObject()->children())
            if (child->name == "Firework" && !child->IsDestroyed()) ++n;
        return n;
    }

    PopupReceiveSkin* popup = nullptr;
    // Total built since SetUp; it does not go down when a burst removes itself, unlike LiveBursts.
    int bursts = 0;
};

TEST_F(PopupReceiveSkinTest, OfferOrGiftAsItOpens) {
    struct Case {
        bool needWatchAd;
        const char* title;
        bool unlockedAtOnce, viewAdShown, continueAtOnce;
    };
    const Case cases[] = {
        {true, "NEW SKIN", false, true, false},
        {false, "YOU GOT A NEW SKIN", true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.needWatchAd ? "needWatchAd" : "gift");
        // Each case uses its own skin, since both share one save and the gift leaves its skin
        // unlocked.
        const std::string skin = c.needWatchAd ? "lime" : "ocean";
        // The ad counters run on across both cases, so each case compares against a snapshot.
        const int hides = ads->bannerHides;
        int completes = 0;
        Open(skin, c.needWatchAd, [&] { ++completes; });
        engine.RunFrames(1);
        EXPECT_EQ(Title(), c.title);
        EXPECT_EQ(data->IsSkinUnlock(skin), c.unlockedAtOnce);
        EXPECT_EQ(data->GetCurrentSkin() == skin, c.unlockedAtOnce) << "a granted skin is also worn";
        EXPECT_EQ(Shown(popup->viewAdButton), c.viewAdShown);
        EXPECT_EQ(Shown(popup->continueButton), c.continueAtOnce);
        EXPECT_EQ(ads->bannerHides - hides, 1);
        EXPECT_EQ(popup->ball->initialSkinName, skin);
        EXPECT_EQ(popup->skinLabel->text, c.needWatchAd ? "Lime" : "Ocean");
        // The skeleton is checked only when its data is loaded; the requested skin name above is
        // checked either way.
        if (popup->ball->valid()) {
            ASSERT_TRUE(popup->ball->skeleton()->skin());
            EXPECT_EQ(popup->ball->skeleton()->skin()->name, skin);
        }

        // With the 2 s delay this stops at about 1.8 s, and the next Run goes on to about 2.2 s,
        // so the button must appear between the two. A gift shows it from the start.
        Run(PopupReceiveSkin::kContinueDelaySeconds - 0.2f);
        EXPECT_EQ(Shown(popup->continueButton), c.continueAtOnce) << "before the 2 s look";
        Run(0.4f);
        ASSERT_TRUE(Shown(popup->continueButton)) << "after the 2 s look";

        const int shows = ads->bannerShows;
        // The checks right after the tap come before any closing animation has run, so `complete`
        // must not wait for the popup to disappear.
        Tap(popup->continueButton);
        EXPECT_EQ(completes, 1) << "complete runs as closing starts";
        EXPECT_EQ(ads->bannerShows - shows, 1);
        RunAnimation();
        EXPECT_FALSE(popup->gameObject()->activeSelf());
        EXPECT_EQ(data->IsSkinUnlock(skin), c.unlockedAtOnce) << "declining grants nothing";
        // Long enough for leftover timers or bursts to finish, to show that none of them runs
        // `complete` again.
        Run(6.0f);
        EXPECT_EQ(completes, 1);
        EXPECT_EQ(layer.controller->StackCount(), 0);
    }
}

TEST_F(PopupReceiveSkinTest, ContinueWaitsOnScaledTime) {
    Open("lime", true, nullptr);
    Time::SetTimeScale(0.0f);
    // Three seconds would be past the 2 s look if it counted real time. Once the scale is back at
    // 1, a further 2.1 s completes it.
    Run(3.0f);
    EXPECT_FALSE(Shown(popup->continueButton)) << "no game time has passed";
    Time::SetTimeScale(1.0f);
    Run(2.1f);
    EXPECT_TRUE(Shown(popup->continueButton));
}

TEST_F(PopupReceiveSkinTest, OnlyAWatchedVideoUnlocksTheSkin) {
    int completes = 0;
    Open("lime", true, [&] { ++completes; });
    RunAnimation();
    Tap(popup->viewAdButton);
    // The click is logged at the tap, before the outcome of the video is known.
    EXPECT_EQ(Count("ads_reward_click reward_for=ad_skin"), 1);
    // A video that was not watched to the end leaves the offer as it was, so the same button can
    // be tapped for another try.
    ads->Answer(false);
    EXPECT_FALSE(data->IsSkinUnlock("lime"));
    EXPECT_EQ(Title(), "NEW SKIN");
    EXPECT_TRUE(Shown(popup->viewAdButton));
    EXPECT_EQ(bursts, 0);

    Tap(popup->viewAdButton);
    ads->Answer(true);
    EXPECT_TRUE(data->IsSkinUnlock("lime"));
    EXPECT_EQ(data->GetCurrentSkin(), "lime");
    EXPECT_EQ(Title(), "YOU GOT A NEW SKIN");
    EXPECT_FALSE(Shown(popup->viewAdButton));
    EXPECT_TRUE(Shown(popup->continueButton)) << "at once, before the 2 s look is over";
    // Lets the original 2 s moment pass after the reward, in case the delay's timer were still
    // running and touched the button.
    Run(PopupReceiveSkin::kContinueDelaySeconds);
    EXPECT_TRUE(Shown(popup->continueButton)) << "the stopped look does not hide it again";
    EXPECT_EQ(completes, 0) << "the popup stays up until the player goes on";
    Tap(popup->continueButton);
    EXPECT_EQ(completes, 1);
}

TEST_F(PopupReceiveSkinTest, FiveBurstsAtRandomTimesInTheUpperScreenEachRemovingItself) {
    Open("ocean", false, nullptr);
    engine.RunFrames(1);
    EXPECT_EQ(bursts, 0) << "the first burst waits at least 0.2 s";
    // The position limits are constants in units, while the bursts sit in canvas space, so each
    // limit is multiplied by this factor before comparing.
    const float k = popup->fireworkCanvasUnitsPerUnit;
    int mostAtOnce = 0;
    for (int frame = 0; frame < static_cast<int>(8.0f / kFrame); ++frame) {
        engine.RunFrames(1);
        // Sampled each frame because bursts come and go; the check at the end sees none alive, so
        // this maximum is the proof that some were.
        mostAtOnce = std::max(mostAtOnce, LiveBursts());
        for (const auto& child : popup->gameObject()->children()) {
            if (child->name != "Firework") continue;
            const Vector3 at = child->transform().LocalPosition();
            EXPECT_GE(at.x, PopupReceiveSkin::kFireworkMinX * k);
            EXPECT_LE(at.x, PopupReceiveSkin::kFireworkMaxX * k);
            EXPECT_GE(at.y, PopupReceiveSkin::kFireworkMinY * k);
            EXPECT_LE(at.y, PopupReceiveSkin::kFireworkMaxY * k);
        }
    }
    EXPECT_EQ(bursts, PopupReceiveSkin::kFireworkCount);
    EXPECT_GE(mostAtOnce, 1);
    EXPECT_EQ(LiveBursts(), 0) << "every burst removed itself";
    EXPECT_TRUE(popup->IsShowing()) << "the fireworks do not close the popup";
}

TEST_F(PopupReceiveSkinTest, BackKeyIsADeclineThatStillRunsComplete) {
    int completes = 0;
    Open("lime", true, [&] { ++completes; });
    RunAnimation();
    TapBack();
    // The second key press arrives while the popup is already closing and must not run `complete`
    // again.
    TapBack();
    RunAnimation();
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(data->IsSkinUnlock("lime"));
    EXPECT_FALSE(popup->gameObject()->activeSelf());
}

TEST_F(PopupReceiveSkinTest, ReuseReplacesSkinHooksAndTitleAndHooksButtonsOnce) {
    int first = 0, second = 0;
    Open("lime", true, [&] { ++first; });
    // Waits out the 2 s look, because an offer's continue button is hidden until then.
    Run(2.1f);
    Tap(popup->continueButton);
    RunAnimation();

    Open("mint", true, [&] { ++second; });
    RunAnimation();
    EXPECT_EQ(popup->currentSkin(), "mint");
    EXPECT_EQ(popup->ball->initialSkinName, "mint");
    EXPECT_FALSE(Shown(popup->continueButton)) << "each showing gets its own 2 s look";
    Tap(popup->viewAdButton);
    // The count covers the whole test. The first showing was closed without a video, so a hook
    // added by each showing would give 2 here.
    EXPECT_EQ(ads->rewardShows, 1) << "one tap, one video: the button is hooked once";
    ads->Answer(true);
    EXPECT_TRUE(data->IsSkinUnlock("mint"));
    EXPECT_FALSE(data->IsSkinUnlock("lime"));
    Tap(popup->continueButton);
    // The second showing replaced the callback, so closing it must leave the first count at 1.
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
    RunAnimation();

    // A gift after an offer: the offer's buttons and title are gone, and with no continuation
    // given the last one does not run again.
    Open("frost", false, nullptr);
    RunAnimation();
    EXPECT_EQ(Title(), "YOU GOT A NEW SKIN");
    EXPECT_FALSE(Shown(popup->viewAdButton));
    Tap(popup->continueButton);
    RunAnimation();
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
}

// The reward belongs to the skin on offer when the video was started, not to the one the popup
// holds when the answer arrives. Here lime is paid, while mint stays locked with its title and
// watch button in place.
TEST_F(PopupReceiveSkinTest, AVideoThatEndsAfterTheOfferChangedPaysOnlyForItsOwnSkin) {
    Open("lime", true, nullptr);
    RunAnimation();
    Tap(popup->viewAdButton);
    popup->Initialized("mint", true, nullptr);  // the popup moves on while the video plays
    ads->Answer(true);
    EXPECT_TRUE(data->IsSkinUnlock("lime")) << "the watched video still pays";
    EXPECT_FALSE(data->IsSkinUnlock("mint"));
    EXPECT_EQ(Title(), "NEW SKIN") << "the new offer is untouched";
    EXPECT_TRUE(Shown(popup->viewAdButton));
}

TEST_F(PopupReceiveSkinTest, TheLevelWinOpensItAsAnOfferThroughTheHub) {
    ASSERT_TRUE(level->openPopupReceiveSkin) << "the hub wires the level to the popup";
    bool completed = false;
    // The level passes only a skin and a callback; the checks below show that the popup then opens
    // in offer mode, with the skin still locked.
    level->openPopupReceiveSkin("lime", [&] { completed = true; });
    EXPECT_TRUE(popup->IsShowing());
    EXPECT_EQ(Title(), "NEW SKIN");
    EXPECT_TRUE(Shown(popup->viewAdButton));
    EXPECT_FALSE(data->IsSkinUnlock("lime"));
    Run(2.1f);
    Tap(popup->continueButton);
    EXPECT_TRUE(completed);
}

// ---------------------------------------------------------------- pictures

// Draws both modes headless at 1280x720; with RB_MENU_PICTURES set to a folder the frames are
// written there as popup_receive_skin_*.png.
class PopupReceiveSkinPictureTest : public PopupReceiveSkinTest {
protected:
    // The atlases are loaded before the base SetUp builds the scene. A failed assertion here
    // returns early and leaves the popup unbuilt.
    void SetUp() override {
        ASSERT_TRUE(rb::game::test::LoadBakedAtlases()) << "the art atlases are not baked in " << RB_BUILD_ASSET_DIR;
        PopupReceiveSkinTest::SetUp();
        render.clearColor = Color::FromRGBA8(120, 190, 235);
    }
    Image Frame(const std::string& name) {
        return rb::game::test::CaptureFrame(render, name);
    }
    // Wide colour ranges tolerate shading on the button face, yet the blue clear colour (120, 190,
    // 235) passes neither this test nor Green.
    static bool Orange(Rgba8 c) { return c.r > 200 && c.g > 100 && c.g < 200 && c.b < 90; }
    static bool Green(Rgba8 c) { return c.g > c.r + 40 && c.g > c.b + 40; }

    // Declared before `render`, which takes its raw pointer: members are built in order and
    // destroyed in reverse, so the device outlives its user.
    std::unique_ptr<RenderDevice> device = RenderDevice::CreateHeadless(1280, 720);
    RenderSystem render{engine, device.get()};
};

TEST_F(PopupReceiveSkinPictureTest, OfferAndGift) {
    // Screen pixels of the two buttons' faces, beside their labels.
    const int adX = 640 + 150, adY = 360 + 128, continueX = 640 + 120, continueY = 360 + 252;
    Open("tiger", true, nullptr);
    RunAnimation();
    // The 2 s look runs on game time: hurried, so fewer frames are drawn.
    Time::SetTimeScale(20.0f);
    // At 60 frames a second and 20 times speed, 8 frames are about 2.7 s of game time, enough for
    // the 2 s look.
    engine.RunFrames(8);
    Time::SetTimeScale(1.0f);
    const Image offer = Frame("popup_receive_skin_offer");
    EXPECT_TRUE(Orange(offer.At(adX, adY))) << "the watch button";
    EXPECT_TRUE(Green(offer.At(continueX, continueY))) << "continue, after the 2 s look";
    Tap(popup->continueButton);
    RunAnimation();

    Open("galaxy", false, nullptr);
    // Shorter than the 2 s look, so a green continue button in this picture was shown without
    // waiting. It also leaves time for a first burst to start.
    Run(1.3f);
    ASSERT_GE(LiveBursts(), 1) << "a burst under way for the picture";
    const Image gift = Frame("popup_receive_skin_gift");
    EXPECT_FALSE(Orange(gift.At(adX, adY))) << "no watch button for a gift";
    EXPECT_TRUE(Green(gift.At(continueX, continueY)));
}

}  // namespace
}  // namespace ingame
