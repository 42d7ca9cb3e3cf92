/*
 * Checks when renderers count as visible and when their object is told so. The tests run an engine
 * with a render system that has no device, move objects or the camera, and run a frame so that
 * visibility is worked out again. A probe component on the same object logs the calls, which lets
 * a test compare the whole sequence and notice repeated calls as well as absent ones.
 */
#include <gtest/gtest.h>

#include "RenderTestSupport.h"

namespace rb {
namespace {

// Records what the renderer told its object.
class VisibilityProbe final : public Component {
public:
    std::vector<std::string> calls;
    void OnBecameVisible() override { calls.push_back("visible"); }
    void OnBecameInvisible() override { calls.push_back("invisible"); }
};

// The order of the members matters: scene and system are built from engine, so engine must be
// declared first. Destruction runs the other way, so the system goes before the engine it refers
// to.
struct VisibilityScene {
    Engine engine{{.deterministic = true}};
    Scene* scene = &engine.scenes().CreateEmptyActiveScene();
    RenderSystem system{engine, nullptr};  // no device: visibility only
    Camera* camera = nullptr;

    VisibilityScene() {
        GameObject* cam = scene->CreateObject("cam");
        cam->transform().SetPosition({0, 0, -10});
        camera = cam->AddComponent<Camera>();  // view: x -6.4..6.4, y -3.6..3.6
    }
};

TEST(Visibility, ObjectHearsWhenItLeavesAndReentersTheView) {
    VisibilityScene s;
    GameObject* go = s.scene->CreateObject("coin");
    auto* sr = go->AddComponent<SpriteRenderer>();
    sr->sprite = test::SolidSprite({255, 255, 255, 255});  // 1 x 1 unit
    auto* probe = go->AddComponent<VisibilityProbe>();

    s.engine.RunFrames(1);
    EXPECT_TRUE(sr->isVisible());
    EXPECT_EQ(probe->calls, (std::vector<std::string>{"visible"}));

    struct Step {
        float x;
        bool visible;
        const char* why;
    };
    // The sprite reaches half a unit to each side of its position. At 6.8 its left edge is at 6.3,
    // inside the view edge of 6.4, and at 7.0 it is at 6.5, outside.
    const Step steps[] = {
        {6.8f, true, "half a unit still overlaps the right edge"},
        {7.0f, false, "just outside the right edge"},
        {20.0f, false, "far away: no second call"},
        {-6.8f, true, "back in at the left edge"},
    };
    for (const Step& st : steps) {
        go->transform().SetPosition({st.x, 0, 0});
        s.engine.RunFrames(1);
        EXPECT_EQ(sr->isVisible(), st.visible) << st.why;
    }
    // Five frames give three calls, because the steps to 6.8 and to 20 do not change the state.
    EXPECT_EQ(probe->calls, (std::vector<std::string>{"visible", "invisible", "visible"}));
}

TEST(Visibility, MovingTheCameraCountsAsMuchAsMovingTheObject) {
    VisibilityScene s;
    GameObject* go = s.scene->CreateObject("thing");
    auto* sr = go->AddComponent<SpriteRenderer>();
    sr->sprite = test::SolidSprite({255, 255, 255, 255});
    s.engine.RunFrames(1);
    ASSERT_TRUE(sr->isVisible());
    // With the camera at y 10 the view covers 6.4 to 13.6, while the sprite ends at 0.5.
    s.camera->transform().SetPosition({0, 10, -10});
    s.engine.RunFrames(1);
    EXPECT_FALSE(sr->isVisible());
    // 3.6 / 0.3 = 12, so the view now covers y -2 to 22 and takes in the sprite at 0 again.
    s.camera->zoom = 0.3f;  // zoomed out: the view is 12 units high each way
    s.engine.RunFrames(1);
    EXPECT_TRUE(sr->isVisible());
}

TEST(Visibility, TheObjectHearsOnlyWhenItsFirstRendererEntersAndLastLeaves) {
    VisibilityScene s;
    GameObject* go = s.scene->CreateObject("two");
    auto* a = go->AddComponent<SpriteRenderer>();
    a->sprite = test::SolidSprite({255, 255, 255, 255});
    auto* b = go->AddComponent<SpriteRenderer>();
    b->sprite = test::SolidSprite({255, 255, 255, 255});
    b->drawMode = SpriteDrawMode::Stretched;
    b->size = {30, 1};  // reaches far to the right
    auto* probe = go->AddComponent<VisibilityProbe>();
    s.engine.RunFrames(1);
    // At -20 the small sprite spans -20.5 to -19.5 and is out of view. The stretched one spans -35
    // to -5 and still crosses the left edge at -6.4, so the object as a whole has not left.
    go->transform().SetPosition({-20, 0, 0});  // a leaves, b still crosses the view
    s.engine.RunFrames(1);
    EXPECT_FALSE(a->isVisible());
    EXPECT_TRUE(b->isVisible());
    EXPECT_EQ(probe->calls, (std::vector<std::string>{"visible"}));
    // Now the wide sprite ends at -45, so the last visible renderer leaves and the object gets its
    // one call.
    go->transform().SetPosition({-60, 0, 0});
    s.engine.RunFrames(1);
    EXPECT_EQ(probe->calls, (std::vector<std::string>{"visible", "invisible"}));
}

TEST(Visibility, NoCameraMeansNothingIsVisibleAndDisabledRenderersAreUnseen) {
    Engine engine({.deterministic = true});
    Scene& scene = engine.scenes().CreateEmptyActiveScene();
    RenderSystem system(engine, nullptr);
    GameObject* go = scene.CreateObject("alone");
    auto* sr = go->AddComponent<SpriteRenderer>();
    sr->sprite = test::SolidSprite({255, 255, 255, 255});
    auto* probe = go->AddComponent<VisibilityProbe>();
    engine.RunFrames(2);
    EXPECT_FALSE(sr->isVisible());
    EXPECT_TRUE(probe->calls.empty());

    scene.CreateObject("cam")->AddComponent<Camera>();
    engine.RunFrames(1);
    ASSERT_TRUE(sr->isVisible());
    // No frame runs between this and the check, so disabling must clear the visible state at once.
    // After enabling, a frame is run before the sprite is expected to be seen again.
    sr->SetEnabled(false);
    EXPECT_FALSE(sr->isVisible()) << "a renderer that does not draw is seen by no one";
    sr->SetEnabled(true);
    engine.RunFrames(1);
    EXPECT_TRUE(sr->isVisible());
}

TEST(Visibility, DestroyingTheObjectInsideTheCallIsSafe) {
    class SelfDestroyer final : public Component {
    public:
        void OnBecameVisible() override { Destroy(gameObject()); }
    };
    VisibilityScene s;
    // Several objects enter the view in the same frame, so destruction is requested while others
    // may still be waiting for their call.
    for (int i = 0; i < 3; ++i) {
        GameObject* go = s.scene->CreateObject("fx");
        go->AddComponent<SpriteRenderer>()->sprite = test::SolidSprite({255, 255, 255, 255});
        go->AddComponent<SelfDestroyer>();
    }
    s.engine.RunFrames(2);
    EXPECT_EQ(s.scene->Find("fx"), nullptr);
}

}  // namespace
}  // namespace rb
