// A whole frame through the headless device: the baked ball atlas, the ball skeleton and its
// renderer, read back as pixels.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/anim/SkeletonRenderer.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Atlas.h"
#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSystem.h"

namespace {

struct BallFrame {
    rb::Engine engine{{.deterministic = true}};
    rb::Scene* scene = &engine.scenes().CreateEmptyActiveScene();
    std::unique_ptr<rb::RenderDevice> device = rb::RenderDevice::CreateHeadless(1280, 720);
    std::unique_ptr<rb::RenderSystem> system;
    rb::AtlasLibrary atlases;  // the ball's sheet and a sheet per skin
    rb::SkeletonAnimation* ball = nullptr;

    BallFrame() {
        rb::GameObject* cam = scene->CreateObject("Main Camera");
        cam->tag = "MainCamera";
        cam->transform().SetPosition({0, 0, -10});
        cam->AddComponent<rb::Camera>()->backgroundColor = rb::Color::black();
        system = std::make_unique<rb::RenderSystem>(engine, device.get());
        atlases.LoadFolder(std::string(RB_BUILD_ASSET_DIR) + "/atlases");
        rb::GameObject* go = scene->CreateObject("ball");
        ball = go->AddComponent<rb::SkeletonAnimation>("ball", "classic");
        go->AddComponent<rb::SkeletonRenderer>()->SetSpriteSource(
            [this](std::string_view name) { return atlases.FindSprite(name); });
    }
    // The colour a little below the centre, where the ball's body shows between eyes and mouth.
    rb::Rgba8 Body() {
        engine.RunFrames(1);
        auto img = system->Capture();
        return img ? img->At(640 - 30, 360 + 2) : rb::Rgba8{};
    }
};

TEST(SkeletonFrame, TheBallDrawsInItsSkinColourAndChangesSkinAtOnce) {
    BallFrame f;
    ASSERT_TRUE(f.atlases.FindSprite("ball/skin/ocean")) << "the art is not baked";
    ASSERT_TRUE(f.ball->valid());
    rb::Rgba8 red = f.Body();
    EXPECT_GT(red.r, 150);
    EXPECT_LT(red.b, 100);
    f.ball->SetInitialSkinAndRebuild("ocean");
    rb::Rgba8 blue = f.Body();
    EXPECT_GT(blue.b, 150);
    EXPECT_LT(blue.r, 120);
    f.ball->gameObject()->transform().SetPosition({5, 0, 0});
    rb::Rgba8 background = f.Body();
    EXPECT_EQ(background.r + background.g + background.b, 0) << "moved away: the centre shows the background";
}

}  // namespace
