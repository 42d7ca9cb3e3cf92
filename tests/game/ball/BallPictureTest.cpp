#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "BallFixture.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/render/Atlas.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSystem.h"
#include "game/PictureSupport.h"

using namespace balltest;

namespace {

struct Pose {
    const char* skin;
    const char* mood;  // "idle", "smile", "hurt" or "jetpack"
};

// Mean colour of a square of pixels around a point of the 1280x720 frame.
Color MeanAround(const Image& frame, int cx, int cy, int half) {
    double r = 0, g = 0, b = 0;
    int n = 0;
    for (int y = cy - half; y <= cy + half; ++y)
        for (int x = cx - half; x <= cx + half; ++x) {
            Rgba8 p = frame.At(x, y);
            r += p.r, g += p.g, b += p.b, ++n;
        }
    return {static_cast<float>(r / n / 255), static_cast<float>(g / n / 255), static_cast<float>(b / n / 255), 1};
}

float Distance(Color a, Color b) { return std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b); }

}  // namespace

// Draws the ball in several skins and moods with the headless renderer, one scene each (a level
// holds one ball), and checks that each is drawn where it stands, in its own colours. With
// RB_BALL_PICTURE set, the pictures side by side are written there as a PNG for a look by eye.
TEST(BallPicture, SkinsAndMoodsDrawWhereTheBallStands) {
    ASSERT_TRUE(rb::game::test::LoadBakedAtlases("ball.json"));

    const Pose poses[] = {{"classic", "idle"}, {"panda", "smile"}, {"mint", "hurt"}, {"galaxy", "jetpack"}};
    constexpr int kCrop = 360;  // px
    Image sheet(kCrop * 4, kCrop);
    std::vector<Color> centres;
    int column = 0;
    for (const Pose& p : poses) {
        SCOPED_TRACE(p.skin);
        BallScene s;
        auto* camera = s.scene->CreateObject("Camera")->AddComponent<Camera>();
        camera->transform().SetPosition({0, 0, -10});
        camera->orthographicSize = 2.4f;  // 150 px per unit
        const Color background = camera->backgroundColor;
        auto device = RenderDevice::CreateHeadless(1280, 720);
        RenderSystem system(s.engine, device.get());
        const std::string mood = p.mood;
        s.MakeBall({0, 0}, BallScene::ContentTuning(), mood == "jetpack");
        s.body->SetSimulated(false);  // pictures only: nothing falls
        s.engine.RunFrames(1);
        s.controller->animation->SetSkin(p.skin);
        if (mood == "smile") s.controller->animation->PlaySmile();
        else if (mood == "hurt") s.controller->Damage(DamageType::Enemy, 1, nullptr, true);
        else if (mood == "jetpack") s.controller->Jump(false);
        else s.controller->animation->PlayIdle();
        s.Run(mood == "hurt" ? 1.0 / 16 : 0.3);  // the hurt picture on its first flash
        rb::game::test::ExpectNoMissingPictures();
        auto frame = system.Capture();
        ASSERT_TRUE(frame);
        for (int y = 0; y < kCrop; ++y)
            for (int x = 0; x < kCrop; ++x) sheet.Set(column * kCrop + x, y, frame->At(640 - kCrop / 2 + x, 360 - kCrop / 2 + y));
        ++column;

        const Color centre = MeanAround(*frame, 640, 360, 15);
        EXPECT_GT(Distance(centre, background), 0.3f) << "the ball is drawn at its place";
        EXPECT_LT(Distance(MeanAround(*frame, 100, 100, 10), background), 0.02f) << "and nowhere far from it";
        centres.push_back(centre);
    }
    if (const char* out = std::getenv("RB_BALL_PICTURE")) {
        std::string error;
        EXPECT_TRUE(sheet.SavePng(out, error)) << error;
    }
    EXPECT_GT(Distance(centres[0], centres[1]), 0.2f) << "classic and panda differ";
    EXPECT_GT(Distance(centres[0], centres[3]), 0.2f) << "classic and galaxy differ";
}
