/*
 * Checks the vertices that a skeleton's renderer and its interface view put into a draw list. The
 * fixture builds one object carrying the animation component and the renderer, with a sprite
 * source that maps region names to parts of one texture. Each test draws by a direct call, without
 * running a frame, and looks at the resulting vertices.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "anim/AnimTestData.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/anim/SkeletonGraphic.h"
#include "engine/anim/SkeletonRenderer.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/DrawList.h"
#include "engine/render/Texture.h"

namespace {

// A 512x128 picture holding four 128 px regions side by side, pivots in the middle.
class SkeletonRendererTest : public ::testing::Test {
protected:
    rb::Engine engine{{.deterministic = true}};
    std::shared_ptr<rb::Texture> texture = std::make_shared<rb::Texture>("test", rb::Image(512, 128));
    rb::SkeletonAnimation* anim = nullptr;
    rb::SkeletonRenderer* renderer = nullptr;

    void SetUp() override {
        auto* go = engine.scenes().CreateEmptyActiveScene().CreateObject("ball");
        go->transform().SetLocalPosition({2, 0, 0});
        anim = go->AddComponent<rb::SkeletonAnimation>();
        anim->SetSkeletonData(rbtest::TestData());
        renderer = go->AddComponent<rb::SkeletonRenderer>();
        // A region's place in the list sets its place in the texture: "face/hurt" is number 3, so
        // x is 3 * 128 = 384 and its left edge has u = 384 / 512 = 0.75. An unknown name gives
        // null.
        renderer->SetSpriteSource([this](std::string_view name) -> rb::SpriteRef {
            const char* names[] = {"ball/body", "face/idle", "ball/skin/red", "face/hurt"};
            for (int i = 0; i < 4; ++i)
                if (name == names[i]) {
                    auto s = std::make_shared<rb::Sprite>();
                    s->name = names[i];
                    s->texture = texture;
                    s->x = i * 128;
                    s->w = s->h = 128;
                    return s;
                }
            return nullptr;
        });
    }
    rb::DrawList Drawn() {
        rb::DrawList list;
        renderer->Draw(list);
        return list;
    }
};

TEST_F(SkeletonRendererTest, OneQuadPerVisibleSlotPlacedByItsBone) {
    auto list = Drawn();
    // Each quad is two triangles with 6 vertices, so two slots give 12 and the face starts at
    // vertex 6.
    ASSERT_EQ(list.vertices().size(), 12u);
    // body on the root at the object's place; face on the arm one unit to the right
    EXPECT_FLOAT_EQ(list.vertices()[0].position.x, 2 - 0.64f);
    // 128 px are drawn 1.28 units wide, and a centred pivot leaves 0.64 on each side.
    EXPECT_FLOAT_EQ(list.vertices()[0].position.y, -0.64f);
    EXPECT_FLOAT_EQ(list.vertices()[6].position.x, 3 - 0.64f);
    EXPECT_FLOAT_EQ(list.vertices()[0].uv.x, 0.0f);
    EXPECT_FLOAT_EQ(list.vertices()[6].uv.x, 0.25f);
    auto box = renderer->WorldBounds();
    ASSERT_TRUE(box);
    EXPECT_FLOAT_EQ(box->x, 2 - 0.64f);
    // From 2 - 0.64 = 1.36 on the body's left to 3 + 0.64 = 3.64 on the face's right: 2.28 in all.
    EXPECT_FLOAT_EQ(box->width, 1 + 1.28f);
}

TEST_F(SkeletonRendererTest, SkinAnimationAndTintShowInTheDrawnQuads) {
    anim->SetInitialSkinAndRebuild("red");
    anim->SetAnimation(1, "hurt", true);
    renderer->SetColorOverride(rb::Color{1, 1, 1, 0.5f});
    auto list = Drawn();
    ASSERT_EQ(list.vertices().size(), 12u);
    EXPECT_FLOAT_EQ(list.vertices()[0].uv.x, 0.5f) << "the red skin's body";
    EXPECT_FLOAT_EQ(list.vertices()[6].uv.x, 0.75f) << "the hurt face";
    EXPECT_FLOAT_EQ(list.vertices()[0].color.a, 0.5f);
}

TEST_F(SkeletonRendererTest, RegionsMissingFromTheAtlasAreSkipped) {
    // Replaces the source from SetUp with one that finds nothing; with no quad drawn there is no
    // box either.
    renderer->SetSpriteSource([](std::string_view) { return rb::SpriteRef(); });
    EXPECT_TRUE(Drawn().vertices().empty());
    EXPECT_FALSE(renderer->WorldBounds());
}

TEST_F(SkeletonRendererTest, InterfaceViewDrawsInCanvasUnitsWithItsFinalColour) {
    auto* view = anim->gameObject()->AddComponent<rb::SkeletonGraphic>();
    view->SetSpriteSource([this](std::string_view name) -> rb::SpriteRef {
        if (name != "ball/body") return nullptr;
        auto s = std::make_shared<rb::Sprite>();
        s->texture = texture;
        s->w = s->h = 128;
        return s;
    });
    // This position replaces the (2, 0) from SetUp. At 50 canvas units per unit the half size is
    // 0.64 * 50 = 32, so the first corner lies at (608, 328).
    anim->transform().SetLocalPosition({640, 360, 0});
    view->canvasUnitsPerUnit = 50;
    rb::DrawList list;
    rb::ScreenDrawList screen(list);
    view->Paint(screen, rb::Color{1, 1, 1, 0.25f});
    ASSERT_EQ(list.vertices().size(), 6u) << "only the body has a picture here";
    EXPECT_FLOAT_EQ(list.vertices()[0].position.x, 640 - 0.64f * 50);
    EXPECT_FLOAT_EQ(list.vertices()[0].position.y, 360 - 0.64f * 50);
    EXPECT_FLOAT_EQ(list.vertices()[0].color.a, 0.25f);
}

}  // namespace
