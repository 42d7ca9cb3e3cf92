/*
 * Checks that a SkyBody holds its place on the screen while the camera moves, and that the shipped
 * sun and moon stay clear of the HUD. The first two tests use Sky, a bare scene with one body and
 * an optional camera, and compare positions after running frames. The last builds real levels,
 * carries the ball across each one and compares the body's rectangle with the HUD widgets' on the
 * canvas. It also loads the global physics settings, which outlive each engine, and puts the
 * defaults back at the end.
 */
#include "game/level/SkyBody.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/render/Atlas.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "game/ball/BallController.h"
#include "game/scenes/LevelScene.h"

using namespace rb;
using rb::game::SkyBody;

namespace {

// Moves the camera in LateUpdate, as the level's camera rig does.
class LateMover final : public Component {
public:
    // Large enough to expose a body that lags: a view 9.6 units high on a 720 canvas gives 75 per
    // unit, so one frame late would be off by 37.5 across and 7.5 up, against a tolerance of 0.5.
    Vector2 step{0.5f, 0.1f};
    void LateUpdate() override {
        const Vector3 p = transform().Position();
        transform().SetPosition({p.x + step.x, p.y + step.y, p.z});
    }
};

struct Sky {
    Engine engine{{.deterministic = true}};
    Scene* scene = &engine.scenes().CreateEmptyActiveScene("Sky");
    Camera* cam = nullptr;
    SkyBody* body = nullptr;
    // Without a camera cam stays null, so OnCanvas must not be called on such a scene.
    explicit Sky(bool withCamera = true) {
        if (withCamera) {
            GameObject* c = scene->CreateObject("Main Camera");
            c->tag = "MainCamera";
            c->transform().SetPosition({10, 4, -10});
            cam = c->AddComponent<Camera>();
            // This is half the height of the view, which is therefore 9.6 units high.
            cam->orthographicSize = 4.8f;
        }
        GameObject* b = scene->CreateObject("sun");
        // A depth of 2 differs from both the camera's -10 and the default 0, so a body that took
        // over either would be noticed.
        b->transform().SetPosition({0, 0, 2});
        body = b->AddComponent<SkyBody>();
    }
    Vector2 OnCanvas() const {
        const Vector3 p = body->transform().Position();
        return cam->WorldToCanvas({p.x, p.y});
    }
};

TEST(SkyBodyTest, KeepsItsScreenPlaceWhileTheCameraMovesAndKeepsItsDepth) {
    Sky s;
    // On the 1280 by 720 canvas this is 0.25 * 1280 = 320 across and 0.5 * 720 = 360 up, the
    // values expected below.
    s.body->viewportPosition = {0.25f, 0.5f};
    s.cam->gameObject()->AddComponent<LateMover>();
    for (int frame = 0; frame < 5; ++frame) {
        s.engine.RunFrames(1);
        SCOPED_TRACE(frame);
        // Placed after the camera's own move of this frame, not a frame behind it.
        EXPECT_NEAR(s.OnCanvas().x, 320.0f, 0.5f);
        EXPECT_NEAR(s.OnCanvas().y, 360.0f, 0.5f);
        EXPECT_FLOAT_EQ(s.body->transform().Position().z, 2.0f);
    }
}

TEST(SkyBodyTest, StaysPutWhenSwitchedOffOrWithoutACamera) {
    {
        Sky s;
        s.engine.RunFrames(1);
        s.body->SetEnabled(false);
        const Vector3 before = s.body->transform().Position();
        // A jump of 30 units, far more than the view is wide, so a body that still followed would
        // clearly have moved.
        s.cam->transform().SetPosition({40, 4, -10});
        s.engine.RunFrames(2);
        EXPECT_FLOAT_EQ(s.body->transform().Position().x, before.x);
        s.body->SetEnabled(true);
        // One frame is enough to catch up: the place is worked out from the present view, not from
        // the moves missed while off.
        s.engine.RunFrames(1);
        const Rect view = s.cam->GetComponent<Camera>()->ViewRect();
        EXPECT_NEAR(s.body->transform().Position().x, view.x + view.width * s.body->viewportPosition.x, 0.01f)
            << "back with the camera";
    }
    {
        Sky s(false);
        s.engine.RunFrames(2);
        EXPECT_FLOAT_EQ(s.body->transform().Position().x, 0.0f);
        EXPECT_FLOAT_EQ(s.body->transform().Position().y, 0.0f);
        // Gone with its object, it leaves no frame work behind.
        Destroy(s.body->gameObject());
        s.engine.RunFrames(2);
    }
}

// The shipped levels have a morning, a noon and a night backdrop: wherever the ball takes the
// camera, their sun or moon is never under a HUD widget.
TEST(SkyBodyTest, TheShippedBackdropsKeepTheirSunOrMoonClearOfTheHud) {
    // Loaded once for the whole process, since the atlas library is shared. It is false when the
    // folder is missing or yields nothing, and the fixed size below is used then.
    static const bool art = [] {
        const std::string atlases = std::string(RB_BUILD_ASSET_DIR) + "/atlases";
        return std::filesystem::exists(atlases) && AtlasLibrary::Get().LoadFolder(atlases) > 0;
    }();
    struct Case {
        int level;
        const char* body;
    } cases[] = {{1, "sun"}, {2, "sun"}, {3, "moon"}};
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        Engine engine{{.deterministic = true}};
        UiSystem::Get(engine);
        PhysicsSettings::Global().ResetToDefaults();
        PhysicsSettings::Global().LoadFromFile(std::string(RB_CONTENT_DIR) + "/config/physics_layers.json");
        Scene& scene = engine.scenes().CreateEmptyActiveScene("Level " + std::to_string(c.level));
        game::BuildLevelScene(scene, c.level);
        engine.RunFrames(1);
        GameObject* body = scene.Find(c.body);
        ASSERT_NE(body, nullptr);
        ASSERT_NE(body->GetComponent<SkyBody>(), nullptr);
        const auto* picture = body->GetComponent<SpriteRenderer>();
        ASSERT_NE(picture, nullptr);
        // Without the baked art, the biggest of the three pictures (2 units) stands in.
        const Vector2 size = art && picture->sprite ? picture->sprite->WorldSize() : Vector2{2, 2};

        std::vector<const RectTransform*> hud;
        GameObject* canvas = scene.Find("Hud");
        ASSERT_NE(canvas, nullptr);
        // Takes only the canvas's direct children; a widget nested deeper is not compared by
        // itself. Whether each one is showing is asked again at every stop.
        for (const auto& child : canvas->children())
            if (const auto* rect = child->GetComponent<RectTransform>()) hud.push_back(rect);
        // Guards against an empty list, with which the overlap loop would pass without comparing
        // anything.
        ASSERT_GE(hud.size(), 5u);

        game::BallController* ball = game::BallController::Instance();
        ASSERT_NE(ball, nullptr);
        // Thirteen stops, from x 2 to x 74 in steps of 6. The frames after each move give the
        // camera time to react and the body time to be placed again.
        for (float x = 2; x < 75; x += 6) {
            ball->transform().SetPosition({x, 6, 0});
            engine.RunFrames(3);
            const Camera* cam = Camera::Main();
            ASSERT_NE(cam, nullptr);
            const Vector3 at = body->transform().Position();
            // Two opposite corners of the picture are turned into canvas coordinates, so it can be
            // compared with the widgets in the same units.
            const Vector2 lo = cam->WorldToCanvas({at.x - size.x / 2, at.y - size.y / 2});
            const Vector2 hi = cam->WorldToCanvas({at.x + size.x / 2, at.y + size.y / 2});
            const Rect drawn{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
            const Rect screen{0, 0, 1280, 720};
            // A body outside the screen would overlap no widget either, so its centre must be in
            // view for the next checks to mean something.
            EXPECT_TRUE(screen.Contains(drawn.Center())) << "ball at x " << x;
            for (const RectTransform* widget : hud) {
                if (!widget->gameObject()->activeInHierarchy()) continue;
                const auto corners = widget->WorldCorners();
                // Corners 0 and 2 are opposite each other, the lowest and the highest, so their
                // difference gives width and height.
                const Rect box{corners[0].x, corners[0].y, corners[2].x - corners[0].x, corners[2].y - corners[0].y};
                EXPECT_FALSE(drawn.Overlaps(box)) << widget->gameObject()->name << ", ball at x " << x;
            }
        }
    }
    PhysicsSettings::Global().ResetToDefaults();
}

}  // namespace
