// Bodies drawn between their steps: the object shows the pose part of the way through the step
// to come, while the physics runs exactly as without it.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/Rigidbody2D.h"

using namespace rb;

namespace {

// A ball thrown over a slope, the same in every world made.
struct ThrowScene {
    Engine engine;
    GameObject* ball = nullptr;
    Rigidbody2D* body = nullptr;

    explicit ThrowScene(bool interpolate) : engine({.deterministic = true, .interpolateBodies = interpolate}) {
        PhysicsSettings::Global().ResetToDefaults();
        Scene& scene = engine.scenes().CreateEmptyActiveScene("Throw");
        GameObject* slope = scene.CreateObject("slope");
        slope->transform().SetPosition({4, -2});
        slope->transform().SetEulerAngles({0, 0, -20});
        slope->AddComponent<BoxCollider2D>()->SetSize({20, 1});
        ball = scene.CreateObject("ball");
        ball->transform().SetPosition({0, 3});
        ball->AddComponent<CircleCollider2D>()->SetRadius(0.5f);
        body = ball->AddComponent<Rigidbody2D>();
        body->SetVelocity({3, 2});
    }
};

}  // namespace

TEST(Interpolation, TheBodyRunsAsWithoutItAndTheObjectShowsThePoseBetweenSteps) {
    ThrowScene stepped(false), smooth(true);
    int between = 0;
    for (int frame = 0; frame < 180; ++frame) {
        Vector2 before = smooth.body->position();
        stepped.engine.RunFrames(1);
        smooth.engine.RunFrames(1);
        // Bit for bit: the drawn pose never reaches the simulation.
        ASSERT_EQ(smooth.body->position().x, stepped.body->position().x) << "frame " << frame;
        ASSERT_EQ(smooth.body->position().y, stepped.body->position().y) << "frame " << frame;
        ASSERT_EQ(smooth.body->velocity().x, stepped.body->velocity().x) << "frame " << frame;
        // Without it the object stands where the body is; with it, somewhere on the way to there.
        const Vector3 shown = smooth.ball->transform().Position();
        const Vector2 now = smooth.body->position();
        EXPECT_EQ(stepped.ball->transform().Position().x, stepped.body->position().x);
        const double alpha = smooth.engine.time().fixedAccumulator / smooth.engine.time().fixedDeltaTime;
        if (now.x != before.x && alpha > 0.05) {
            EXPECT_LE(shown.x, now.x) << "frame " << frame << ": the object runs ahead of its body";
            if (shown.x < now.x - 1e-4f) ++between;
        }
    }
    EXPECT_GT(between, 100) << "most frames show a pose between steps";
}

TEST(Interpolation, AMoveByCodeStillCarriesTheBody) {
    ThrowScene s(true);
    s.body->SetGravityScale(0);
    s.engine.RunFrames(7);  // ends between two steps
    ASSERT_GT(s.engine.time().fixedAccumulator, 0.0);
    s.ball->transform().SetPosition({-10, 8});
    s.engine.RunFrames(3);
    EXPECT_NEAR(s.body->position().y, 8.0f + 2.0f * 0.02f * static_cast<float>(s.engine.time().fixedStepCount - 5), 0.2f);
    EXPECT_LT(s.body->position().x, -9.0f) << "the body went where the code put its object";
    EXPECT_GT(s.body->velocity().x, 2.9f) << "with its velocity kept";
}
