/*
 * Checks that an object is switched off when it passes from seen to unseen, not merely for being
 * out of view. View supplies the camera, the render system and Drop, which makes a small visible
 * object carrying the component. The tests place objects by hand and step two or three frames
 * after a move, so that visibility has been worked out again before activeSelf is read.
 */
#include "game/level/DestroyWhenInvisible.h"

#include <memory>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"

using namespace rb;
using rb::game::DestroyWhenInvisible;

namespace {

// A camera at the origin (about 12.8 x 7.2 units in view) and visibility worked out every frame.
struct View {
    Engine engine{{.deterministic = true}};
    Scene* scene = &engine.scenes().CreateEmptyActiveScene("View");
    // Takes the engine, so it has to be declared after it: members are built in declaration order.
    RenderSystem render{engine, nullptr};
    std::shared_ptr<Sprite> square = std::make_shared<Sprite>();

    View() {
        GameObject* cam = scene->CreateObject("Camera");
        cam->tag = "MainCamera";
        cam->AddComponent<Camera>();
        square->texture = Texture::White();
        square->w = square->h = 50;  // half a unit
    }
    GameObject* Drop(Vector3 at) {
        GameObject* g = scene->CreateObject("Drop");
        g->transform().SetPosition(at);
        g->AddComponent<SpriteRenderer>()->sprite = square;
        g->AddComponent<DestroyWhenInvisible>();
        return g;
    }
};

TEST(DestroyWhenInvisibleTest, SwitchesOffWhenItLeavesTheViewAndIsNotDestroyed) {
    View v;
    GameObject* drop = v.Drop({0, 0, 0});
    WeakRef<GameObject> ref(drop);
    v.engine.RunFrames(3);
    EXPECT_TRUE(drop->activeSelf());

    // The view reaches about 3.6 units below the centre, so at -20 the half-unit square is wholly
    // outside.
    drop->transform().SetPosition({0, -20, 0});
    v.engine.RunFrames(3);
    ASSERT_TRUE(ref) << "switched off, not destroyed";
    EXPECT_FALSE(drop->activeSelf());

    // Pooled and shown again, it lives on until it leaves the view once more.
    drop->transform().SetPosition({1, 1, 0});
    // Switched on after it was moved back, so it does not come on while still out of view.
    drop->SetActive(true);
    v.engine.RunFrames(3);
    EXPECT_TRUE(drop->activeSelf());
}

TEST(DestroyWhenInvisibleTest, AnObjectNotYetSeenStaysOn) {
    View v;
    // Half the view's width is about 6.4 units: 30 is far outside it, 2 well inside.
    GameObject* offScreen = v.Drop({30, 0, 0});
    GameObject* onScreen = v.Drop({2, 0, 0});
    v.engine.RunFrames(3);
    EXPECT_TRUE(offScreen->activeSelf()) << "made off screen: it never showed, so it is not switched off";
    EXPECT_TRUE(onScreen->activeSelf()) << "the first frame runs before anything is drawn";

    offScreen->transform().SetPosition({0, 0, 0});
    v.engine.RunFrames(2);
    // The same place that did no harm before now switches the object off, because it has been seen
    // in between.
    offScreen->transform().SetPosition({30, 0, 0});
    v.engine.RunFrames(2);
    EXPECT_FALSE(offScreen->activeSelf());
}

TEST(DestroyWhenInvisibleTest, WithoutARendererItWarnsAndStaysOn) {
    View v;
    // Set up before the component is added, so the warning is caught however early it is logged.
    ScopedLogCapture log;
    GameObject* bare = v.scene->CreateObject("Bare");
    bare->transform().SetPosition({40, 0, 0});
    bare->AddComponent<DestroyWhenInvisible>();
    v.engine.RunFrames(3);
    EXPECT_TRUE(log.Contains("has no renderer"));
    EXPECT_TRUE(bare->activeSelf());
}

}  // namespace
