/*
 * Renders the menu scene without a window and judges the frames by the colour of single pixels.
 * The fixture builds a save with a known frontier, registers the menu scene and carries the save
 * object into it; a test then records a result, opens the menu, lets it run for a while and
 * captures a frame. The save must be prepared before Open, because the menu is built from it.
 * Probe points are given in layout units from the bottom left and turned into image rows by At.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/render/Atlas.h"
#include "engine/render/Image.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiSystem.h"
#include "game/data/DailyGiftData.h"
#include "game/data/GameDataManager.h"
#include "game/menu/MenuController.h"
#include "game/menu/PopupMenuController.h"
#include "game/menu/PopupRate.h"
#include "game/menu/PopupSelectLevel.h"
#include "game/scenes/MenuScene.h"
#include "tests/game/PictureSupport.h"

namespace rb::game::test {
namespace {

// The menu drawn headless at 1280x720 after a win, after a loss, with the level list open and
// with the rating prompt, checked by colour at a few places. With RB_MENU_PICTURES set to a
// folder, the frames are written there.
class MenuScenePictureTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(LoadBakedAtlases()) << "the art atlases are not baked in " << RB_BUILD_ASSET_DIR;
        UiSystem::Get(engine);
        Scene& boot = engine.scenes().CreateEmptyActiveScene("Boot");
        GameObject* go = boot.CreateObject("GameDataManager");
        data = go->AddComponent<GameDataManager>();
        data->saveService = std::make_shared<platform::KeyValueStore>("");
        // The store and the start data are put in place before LoadUserData runs.
        data->startData = StartData{1, 3, "classic"};
        data->LoadUserData();
        data->maxLevel = 40;
        data->ClaimDailyReward(DailyGiftItem{}, false);
        // The manager is created in the Boot scene, so it has to be marked to survive the load of
        // "Menu".
        DontDestroyOnLoad(go);
        engine.scenes().Register("Menu", [](Scene& s) { BuildMenuScene(s); });
    }
    void WinUpTo(int32_t level) {
        // Ends only because UpdateLastLevel moves the current level on after a win; a level
        // already at or past the target plays nothing.
        while (data->GetCurrentLevel() < level) {
            data->GameResult(GameResult::Win, data->GetCurrentLevel(), 0, 0);
            data->UpdateLastLevel();
        }
        // Gives the finished levels a mix of one to three stars: level 1 gets 2, level 2 gets 3,
        // level 3 gets 1.
        for (int32_t l = 1; l < level; ++l) data->SetLevelStars(l, 1 + l % 3);
        data->UpdateCoin(1250);
    }
    MenuController& Open() {
        EXPECT_TRUE(engine.scenes().LoadScene("Menu"));
        engine.RunFrames(2);
        return *MenuController::Instance();
    }
    Image Frame(const std::string& name, double seconds) {
        // Time is counted in frames at 60 a second; adding 0.5 rounds to the nearest frame, so 0.8
        // s is 48 frames.
        engine.RunFrames(static_cast<int>(seconds * 60.0 + 0.5));
        return CaptureFrame(render, name);
    }
    // Screen pixels are counted from the top; the layout from the bottom.
    static Rgba8 At(const Image& img, int x, int yFromBottom) { return img.At(x, 720 - yFromBottom); }
    // Red must be strong and well clear of blue, so a white pixel is Bright but not Warm.
    static bool Warm(Rgba8 c) { return c.r > 200 && c.r > c.b + 80; }
    static bool Bright(Rgba8 c) { return c.r > 200; }
    static bool Sky(Rgba8 c) { return c.b > c.r + 60 && c.b > 200; }

    // Members are built in this order and destroyed in reverse, so the render system goes before
    // the device it points to, and both go before the engine.
    Engine engine{{.deterministic = true}};
    InputSystem input{engine};
    std::unique_ptr<RenderDevice> device = RenderDevice::CreateHeadless(1280, 720);
    RenderSystem render{engine, device.get()};
    GameDataManager* data = nullptr;
};

constexpr int kRibbonY = 360 + 226;  // the result ribbon's centre
constexpr int kPairLeftX = 640 - 170, kBottomY = 78;

TEST_F(MenuScenePictureTest, AfterAWinTheRibbonAndTheDoubleOffer) {
    WinUpTo(12);
    // Unlike the wins inside WinUpTo, this one is not followed by UpdateLastLevel, so it is the
    // latest result when the menu opens.
    data->GameResult(GameResult::Win, 12, 120, 3);
    Open();
    const Image won = Frame("menu_win", 2.3);
    EXPECT_TRUE(Bright(At(won, 640 - 200, kRibbonY))) << "a bright ribbon";
    // The probe is at x 350, y 108, off the middle of the button.
    EXPECT_TRUE(Warm(At(won, kPairLeftX - 120, kBottomY + 30))) << "the double-coins button";
}

TEST_F(MenuScenePictureTest, AfterALossTheGreyRibbonAndTheSkip) {
    WinUpTo(6);
    data->GameResult(GameResult::Lose, 6, 0, 0);
    Open();
    const Image lost = Frame("menu_lose", 2.3);
    EXPECT_FALSE(Bright(At(lost, 640 - 200, kRibbonY))) << "a dull ribbon";
    EXPECT_TRUE(Warm(At(lost, kPairLeftX - 120, kBottomY + 30))) << "the skip button";
}

TEST_F(MenuScenePictureTest, TheLevelListOverTheMenu) {
    WinUpTo(18);
    MenuController& menu = Open();
    // Pressed directly instead of through a pointer, as only the look of the open list matters
    // here.
    menu.selectLevelButton->Press();
    const Image list = Frame("menu_level_select", 0.8);
    EXPECT_TRUE(menu.popups->popupSelectLevel->IsShowing());
    EXPECT_FALSE(Sky(At(list, 640, 360))) << "the panel covers the middle";
    EXPECT_FALSE(Bright(At(list, 40, 360))) << "the menu beside the panel is dimmed";
}

TEST_F(MenuScenePictureTest, TheRatingPromptAfterLevelFourteen) {
    WinUpTo(14);
    data->GameResult(GameResult::Win, 14, 80, 2);
    MenuController& menu = Open();
    // Nothing is pressed first: the prompt has to come up by itself after the win on level 14.
    const Image rating = Frame("menu_rating", 0.8);
    EXPECT_TRUE(menu.popups->popupRate->IsShowing());
    EXPECT_TRUE(Warm(At(rating, 560, 360 - 110))) << "the rate button, not dimmed";
}

}  // namespace
}  // namespace rb::game::test
