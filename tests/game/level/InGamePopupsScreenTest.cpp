// Draws each in-level popup headless over a plain scene and writes the pictures to the build's
// screenshots folder for a look by eye; checks that the shade dims the scene and the panel
// covers the middle.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "InGamePopupsFixture.h"
#include "engine/render/Atlas.h"
#include "engine/render/Image.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiFactory.h"
#include "game/PictureSupport.h"

namespace ingame {
namespace {

const Color kSky = Color::FromRGBA8(120, 190, 235);

class InGamePopupsScreenTest : public InGamePopupsTest {
protected:
    void SetUp() override {
        auto baked = rb::game::test::LoadBakedAtlases("ui.json");
        ASSERT_TRUE(baked);
        atlases = *baked;
        InGamePopupsTest::SetUp();
        render.clearColor = kSky;
        // The plain scene under the popups: a strip of ground along the bottom.
        Canvas* world = ui::CreateCanvas(*scene, "World", -10);
        ui::CreateImage(world->gameObject(), "Ground", {0, -300}, {1280, 120}, Color::FromRGBA8(90, 160, 70));
    }

    // Captures the screen, writes it as ingame_<name>.png and returns it.
    std::optional<Image> Shoot(const std::string& name) {
        rb::game::test::ExpectNoMissingPictures();
        auto frame = render.Capture();
        EXPECT_TRUE(frame);
        if (!frame) return frame;
        const auto dir = std::filesystem::path(RB_BUILD_ASSET_DIR).parent_path() / "screenshots";
        std::filesystem::create_directories(dir);
        std::string error;
        EXPECT_TRUE(frame->SavePng((dir / ("ingame_" + name + ".png")).string(), error)) << error;
        return frame;
    }
    static int Brightness(Rgba8 p) { return p.r + p.g + p.b; }
    // The shade dims the sky in the corner; the panel in the middle is not the dimmed sky.
    static void ExpectPopupOverScene(const Image& img) {
        const Rgba8 corner = img.At(20, 20);
        const Rgba8 sky = Rgba8::FromColor(kSky);
        EXPECT_LT(Brightness(corner), Brightness(sky) * 2 / 3) << "the shade dims the scene";
        const Rgba8 middle = img.At(640, 330);
        EXPECT_GT(std::abs(Brightness(middle) - Brightness(corner)), 60) << "the panel covers the middle";
    }

    std::string atlases;
    std::unique_ptr<RenderDevice> device = RenderDevice::CreateHeadless(1280, 720);
    RenderSystem render{engine, device.get()};
};

TEST_F(InGamePopupsScreenTest, Pause) {
    platform::PlayerPrefs::SetInt("bgm", -1);  // one switch off, to see both looks
    popups.hub->OpenPopupPause();
    RunAnimation();
    auto img = Shoot("pause");
    ASSERT_TRUE(img);
    ExpectPopupOverScene(*img);
}

TEST_F(InGamePopupsScreenTest, ReviveBeforeAndAfterTheDeclineShows) {
    popups.hub->OpenPopupRevive([] {}, [] {}, "classic");
    RunAnimation();
    auto early = Shoot("revive");
    ASSERT_TRUE(early);
    ExpectPopupOverScene(*early);
    Run(PopupRevive::kDeclineDelaySeconds);
    auto later = Shoot("revive_decline");
    ASSERT_TRUE(later);
    // The decline button sits at the panel's top right corner (canvas 895, 575).
    int changed = 0;
    for (int y = 100; y < 220; ++y)
        for (int x = 860; x < 960; ++x) changed += early->At(x, y) == later->At(x, y) ? 0 : 1;
    EXPECT_GT(changed, 500) << "the decline button appears";
}

TEST_F(InGamePopupsScreenTest, BonusWheelAsItComesToRest) {
    level->Pause();
    popups.hub->OpenSpinIngame();
    Run(PopupSpinIngame::kSpinSeconds - 0.05f);
    auto img = Shoot("wheel");
    ASSERT_TRUE(img);
    ExpectPopupOverScene(*img);
}

TEST_F(InGamePopupsScreenTest, NoInternet) {
    layer.controller->ShowNoInternet();
    RunAnimation();
    auto img = Shoot("no_internet");
    ASSERT_TRUE(img);
    ExpectPopupOverScene(*img);
}

}  // namespace
}  // namespace ingame
