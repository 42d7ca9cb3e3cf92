/*
 * Checks that a follower keeps a fixed world offset from another object without taking on its
 * rotation, and that it rests where it was once that object is destroyed. Roller moves the
 * followed object inside the frame loop, so the follower is compared with a target that changes
 * every frame.
 */
#include "game/level/FollowCharacter.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"

using namespace rb;
using rb::game::FollowCharacter;

namespace {

struct FollowCase {
    const char* name;
    Vector3 followedAt;
    float followedSpinDegrees;
    Vector2 offset;
};

// Moves and spins the followed object every frame, as a rolling ball does.
class Roller final : public Component {
public:
    Vector3 step{0.1f, 0.05f, 0};
    // The follower must place itself after this has run. Lagging one frame behind would leave it
    // 0.1 off in x, far beyond the 1e-4 allowed.
    void Update() override {
        transform().Translate(step);
        transform().Rotate(-12.0f);
    }
};

TEST(FollowCharacterTest, KeepsItsOffsetAndNeverTurns) {
    const FollowCase cases[] = {
        {"beside", {2, 1, 0}, 0, {0.5f, -0.25f}},
        {"spinning", {-3, 4, 0}, 135, {0, 1.2f}},
        {"no offset", {0, 0, 0}, -90, {0, 0}},
    };
    for (const FollowCase& c : cases) {
        SCOPED_TRACE(c.name);
        Engine engine({.deterministic = true});
        Scene& scene = engine.scenes().CreateEmptyActiveScene("Follow");
        GameObject* ball = scene.CreateObject("Ball");
        ball->transform().SetPosition(c.followedAt);
        ball->transform().SetEulerAngles({0, 0, c.followedSpinDegrees});
        ball->AddComponent<Roller>();
        // Under a turned parent, so a merely local reset of the rotation would show.
        GameObject* holder = scene.CreateObject("Holder");
        holder->transform().SetEulerAngles({0, 0, 40});
        GameObject* shadow = scene.CreateObject("Shadow", holder);
        auto* follow = shadow->AddComponent<FollowCharacter>();
        follow->followTransform = ball;
        // The offset counts along world axes: with the ball turned by 135 degrees, {0, 1.2} still
        // means straight above it.
        follow->offset = c.offset;

        for (int frame = 0; frame < 5; ++frame) {
            engine.RunFrames(1);
            const Vector3 b = ball->transform().Position();
            const Vector3 p = shadow->transform().Position();
            EXPECT_NEAR(p.x, b.x + c.offset.x, 1e-4f);
            EXPECT_NEAR(p.y, b.y + c.offset.y, 1e-4f);
            EXPECT_NEAR(p.z, b.z, 1e-4f);
            // An angle just under a full turn counts as zero too: the remainder of 359.9999 by 360
            // is -0.0001.
            EXPECT_NEAR(std::remainder(shadow->transform().EulerAngles().z, 360.0f), 0.0f, 1e-3f);
        }
    }
}

TEST(FollowCharacterTest, StaysPutOnceTheFollowedObjectIsGone) {
    Engine engine({.deterministic = true});
    Scene& scene = engine.scenes().CreateEmptyActiveScene("Follow");
    GameObject* ball = scene.CreateObject("Ball");
    ball->transform().SetPosition({4, 2, 0});
    GameObject* shadow = scene.CreateObject("Shadow");
    auto* follow = shadow->AddComponent<FollowCharacter>();
    follow->followTransform = ball;
    follow->offset = {1, 0};
    // One frame lets the shadow take its place; without it there would be no followed position to
    // keep.
    engine.RunFrames(1);
    Destroy(ball);
    engine.RunFrames(2);
    // The last followed place: 4 + 1 in x and 2 + 0 in y.
    EXPECT_NEAR(shadow->transform().Position().x, 5.0f, 1e-4f);
    EXPECT_NEAR(shadow->transform().Position().y, 2.0f, 1e-4f);
}

}  // namespace
