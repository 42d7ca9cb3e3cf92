#include "game/level/ShakeScreenHelper.h"

#include <gtest/gtest.h>

#include "engine/camera/CameraShake.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "tests/game/level/GamePlayControllerFixture.h"

namespace playtest {
namespace {

// The level scene with its ball at x = 0, a wide main camera that can shake (it sees about
// +-17 units across), visibility worked out every frame, and a quake source at x from it.
struct QuakeScene {
    LevelScene level;
    RenderSystem render{level.engine, nullptr};
    CameraShake* camera = nullptr;
    GameObject* source = nullptr;
    ShakeScreenHelper* helper = nullptr;
    std::shared_ptr<Sprite> square = std::make_shared<Sprite>();

    explicit QuakeScene(float x) {
        GameObject* cam = level.scene->CreateObject("Camera");
        cam->tag = "MainCamera";
        cam->AddComponent<Camera>()->orthographicSize = 10.0f;
        camera = cam->AddComponent<CameraShake>();
        square->texture = Texture::White();
        square->w = square->h = 50;
        source = level.scene->CreateObject("Quake");
        source->transform().SetPosition({level.ballObj->transform().Position().x + x, 1, 0});
        source->AddComponent<SpriteRenderer>()->sprite = square;
        helper = source->AddComponent<ShakeScreenHelper>();
        // Coming into view on the first drawn frame allows a shake by itself; past the next
        // check only the distance speaks.
        level.Run(0.6);
    }
    static float Range() { return static_cast<float>(ShakeScreenHelper::ScreenWidthPx()) / 200.0f; }
};

TEST(ShakeScreenHelperTest, ShakesOnlyWithinAScreenWidthOverTwoHundredOfTheBall) {
    const float r = QuakeScene::Range();
    struct Case {
        float dx;
        bool shakes;
    };
    const Case cases[] = {{0, true}, {r - 0.1f, true}, {-(r - 0.1f), true}, {r + 0.1f, false}, {-(r + 0.1f), false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dx);
        QuakeScene q(c.dx);
        ASSERT_TRUE(q.source->GetComponent<SpriteRenderer>()->isVisible()) << "on screen in every case";
        q.helper->Shake();
        q.level.engine.RunFrames(1);
        EXPECT_EQ(q.camera->isShaking(), c.shakes);
    }
}

TEST(ShakeScreenHelperTest, FarOnScreenStaysStillUntilTheNextCheckSaysNear) {
    QuakeScene q(QuakeScene::Range() + 3.0f);
    q.helper->Shake();
    q.helper->ConstantShake();
    q.level.engine.RunFrames(1);
    EXPECT_FALSE(q.camera->isShaking());

    // Moved close between checks: the last check still stands.
    q.source->transform().SetPosition({q.level.ballObj->transform().Position().x + 1.0f, 1, 0});
    q.helper->Shake();
    q.level.engine.RunFrames(1);
    EXPECT_FALSE(q.camera->isShaking());

    q.level.Run(0.5);
    ASSERT_TRUE(q.helper->canShake());
    q.helper->Shake();
    q.level.engine.RunFrames(1);
    EXPECT_TRUE(q.camera->isShaking());
}

TEST(ShakeScreenHelperTest, EachShakeStopsAfterHalfASecond) {
    for (bool constant : {false, true}) {
        SCOPED_TRACE(constant ? "constant" : "one-shot");
        QuakeScene q(0.0f);
        if (constant) q.helper->ConstantShake();
        else q.helper->Shake();
        q.level.Run(0.4);
        EXPECT_TRUE(q.camera->isShaking());
        q.level.Run(0.2);
        EXPECT_FALSE(q.camera->isShaking());
    }
}

TEST(ShakeScreenHelperTest, LeavingTheViewForbidsAndComingBackAllowsUntilTheNextCheck) {
    QuakeScene q(QuakeScene::Range() + 3.0f);
    ASSERT_FALSE(q.helper->canShake());
    q.helper->OnBecameVisible();
    EXPECT_TRUE(q.helper->canShake());
    q.helper->Shake();
    q.level.engine.RunFrames(1);
    EXPECT_TRUE(q.camera->isShaking());
    q.level.Run(0.6);  // a check has run since
    EXPECT_FALSE(q.helper->canShake());

    QuakeScene near(0.0f);
    near.helper->OnBecameInvisible();
    near.helper->Shake();
    near.level.engine.RunFrames(1);
    EXPECT_FALSE(near.camera->isShaking());
}

TEST(ShakeScreenHelperTest, SwitchedOffMidQuakeItStopsItsShakeAndBackOnItChecksAgain) {
    QuakeScene q(0.0f);
    q.helper->ConstantShake();
    q.level.engine.RunFrames(1);
    ASSERT_TRUE(q.camera->isShaking());
    q.source->SetActive(false);
    q.level.Run(2.0);
    EXPECT_FALSE(q.camera->isShaking()) << "a constant shake left behind would never end";

    // Carried far from the ball while off: once back on, the checks say no again.
    q.source->transform().SetPosition({q.level.ballObj->transform().Position().x + QuakeScene::Range() + 3.0f, 1, 0});
    q.source->SetActive(true);
    q.level.Run(0.6);
    EXPECT_FALSE(q.helper->canShake());
}

}  // namespace
}  // namespace playtest
