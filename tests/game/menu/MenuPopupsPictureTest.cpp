#include <gtest/gtest.h>

#include <string>

#include "engine/render/Atlas.h"
#include "engine/render/Image.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSystem.h"
#include "game/menu/MenuPopupsLayout.h"
#include "game/menu/PopupRate.h"
#include "game/menu/PopupSelectLevel.h"
#include "tests/game/menu/MenuFixture.h"
#include "tests/game/PictureSupport.h"

namespace rb::game::test {
namespace {

// Draws the level select (three pages) and the rating prompt headless at 1280x720 and checks
// the tiles' faces by colour. With RB_MENU_PICTURES set to a folder, the frames are written there.
class MenuPopupsPictureTest : public MenuFixture {
protected:
    void SetUp() override {
        ASSERT_TRUE(LoadBakedAtlases()) << "the art atlases are not baked in " << RB_BUILD_ASSET_DIR;
        MenuFixture::SetUp();
        render.clearColor = Color::FromRGBA8(120, 190, 235);
    }
    Image Frame(const std::string& name) {
        engine.RunFrames(60);
        return CaptureFrame(render, name);
    }
    // Tile j of the 5x3 grid, sampled beside its number, in screen pixels.
    static Rgba8 TileFace(const Image& img, int j) {
        const int x = 640 - 340 + 170 * (j % 5) + 50;
        const int y = 360 - (30 + 80 - 130 * (j / 5));
        return img.At(x, y);
    }
    static bool Bluish(Rgba8 c) { return c.b > c.r + 40; }
    static bool Reddish(Rgba8 c) { return c.r > c.b + 40; }
    static bool Greyish(Rgba8 c) { return std::abs(c.r - c.b) < 30 && std::abs(c.g - c.b) < 30; }

    std::unique_ptr<RenderDevice> device = RenderDevice::CreateHeadless(1280, 720);
    RenderSystem render{engine, device.get()};
};

TEST_F(MenuPopupsPictureTest, LevelSelectPagesAndRatingPrompt) {
    ReachLevel(20);
    for (int32_t level = 1; level < 20; ++level) manager->SetLevelStars(level, 1 + level % 3);
    PopupSelectLevel* select = BuildPopupSelectLevel(layer.root, 3);
    select->Initialized();
    select->gameObject()->SetActive(true);
    select->Show(*layer.controller);

    const Image page2 = Frame("level_select_page2");  // opens on the page of level 20
    EXPECT_TRUE(Bluish(TileFace(page2, 0))) << "level 16, passed";
    EXPECT_TRUE(Bluish(TileFace(page2, 4))) << "level 20, current";
    EXPECT_TRUE(Greyish(TileFace(page2, 5))) << "level 21, locked";

    select->PrePage();
    const Image page1 = Frame("level_select_page1");
    EXPECT_TRUE(Bluish(TileFace(page1, 14))) << "level 15, a passed boss";

    select->NextPage();
    select->NextPage();
    const Image page3 = Frame("level_select_page3");
    EXPECT_TRUE(Greyish(TileFace(page3, 0))) << "level 31, locked";
    const Rgba8 past = TileFace(page3, 12);  // level 43 does not exist: the panel shows through
    EXPECT_FALSE(Greyish(past) && past.r < 200) << "no tile past the last level";

    select->Close();
    engine.RunFrames(60);
    PopupRate* rate = BuildPopupRate(layer.root);
    rate->gameObject()->SetActive(true);
    rate->Show(*layer.controller);
    const Image prompt = Frame("rating_prompt");
    EXPECT_TRUE(Reddish(prompt.At(640, 360 + 130))) << "the orange rate button";
}

}  // namespace
}  // namespace rb::game::test
