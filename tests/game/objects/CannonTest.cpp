/*
 * Loads the ball into a cannon and checks the catch, the aim and the shot. The ball enters the
 * cannon's area, is seated under its container and armed as a bullet, and then a jump press fires
 * it. The shot normally waits for an event in the shooting animation, so the tests step time
 * between the press and the flight. A fired ball has to leave the area before the cannon will take
 * it again.
 */
#include "game/objects/Cannon.h"

#include <gtest/gtest.h>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/physics/CircleCollider2D.h"
#include "game/ball/BallAsBullet.h"
#include "tests/game/objects/PropSceneFixture.h"

namespace playtest {
namespace {

// A cannon centred on (6, 3) with the given barrel angle, and the ball dropped into it.
struct CannonScene : PropScene {
    // The map object is placed by its lower left corner and is 1.4 wide and high: 5.3 + 0.7 = 6
    // and 2.3 + 0.7 = 3.
    explicit CannonScene(float angle = 0, float range = 8, float bottom = 2.3f)
        : PropScene({MapObjectJson(1, "Cannon", 5.3f, bottom, 1.4f, 1.4f,
                                   {{"startAngle", "float", std::to_string(angle)},
                                    {"attackRange", "float", std::to_string(range)}})}) {}
    Cannon* cannon() { return Get<Cannon>(1); }
    BallAsBullet& bullet() { return *level.ball->bullet; }
    // The height must match the cannon's centre, so a cannon with another bottom needs another y.
    // The 0.3 s give it time to catch and seat the ball.
    void Load(float y = 3) {
        PlaceBall({6, y});
        Run(0.3);
    }
};

TEST(CannonTest, CatchesTheBallSeatsItAndFiresAlongTheBarrelOnJump) {
    CannonScene s;
    ASSERT_TRUE(s.result.ok()) << s.result.error;
    s.Load();
    ASSERT_EQ(s.cannon()->ball.Get(), s.level.ball);
    EXPECT_EQ(s.ball()->parent(), s.cannon()->ballContainer.Get());
    // The position is local to the container, so zero means that the ball sits in the seat itself.
    EXPECT_NEAR(s.ball()->transform().LocalPosition().x, 0, 1e-4);
    EXPECT_TRUE(s.bullet().bulletActive);
    EXPECT_TRUE(s.bullet().canShoot()) << "armed once seated";
    const float startX = s.ballAt().x;

    // For a seated ball the jump press is the trigger of the cannon.
    s.level.ball->Jump(false);
    s.Run(0.05);
    EXPECT_FALSE(s.bullet().flying()) << "the ball leaves at the shot animation's fire event, not at the press";
    s.Run(0.3);
    EXPECT_TRUE(s.bullet().flying());
    EXPECT_GT(s.ballAt().x, startX + 2);
    EXPECT_NEAR(s.ballAt().y, 3, 0.05) << "straight along a level barrel";
    EXPECT_FALSE(s.cannon()->ball) << "not caught again on its way out of the barrel's area";
}

TEST(CannonTest, ACannonOnTheGroundFiresAlongItsBarrelWithoutAJump) {
    CannonScene s(0, 8, -0.13f);  // the seated ball sits just over the floor: it counts as grounded
    // The centre of this lower cannon is -0.13 + 0.7 = 0.57, which leaves the ball's underside
    // 0.07 above the floor.
    s.Load(0.57f);
    ASSERT_TRUE(s.bullet().canShoot());
    const float seatY = s.ballAt().y;
    s.level.ball->Jump(false);
    s.Run(0.4);
    EXPECT_TRUE(s.bullet().flying());
    EXPECT_NEAR(s.ballAt().y, seatY, 0.05f) << "the press fired the shot and did not also jump";
}

TEST(CannonTest, OnlyColliderOnItsLayersEnter) {
    CannonScene s;
    GameObject* crate = s.level.Body("Crate", {6, 3, 0}, "Box");
    // Passed straight to the handler, so the cannon's own layer check must refuse it, whatever the
    // engine would report.
    s.cannon()->OnBallTrigger(crate->GetComponent<CircleCollider2D>());
    EXPECT_FALSE(s.cannon()->ball);
}

TEST(CannonTest, TheBallItJustFiredIsNotCaughtAgainUntilItHasLeft) {
    CannonScene s;
    s.Load();
    auto* ballCollider = s.ball()->GetComponent<CircleCollider2D>();
    s.level.ball->Jump(false);
    s.Run(0.2);
    // A trigger entry of the fired ball while it is still in the area (the engine may report one
    // as the body leaves kinematic mode) must not pull it back into the barrel.
    s.cannon()->OnBallTrigger(ballCollider);
    EXPECT_FALSE(s.cannon()->ball);
    EXPECT_EQ(s.ball()->parent(), nullptr);
    // The exit lifts the block on the fired ball. The bullet state must end as well before the
    // ball is put back for another catch.
    s.cannon()->OnBallExit(ballCollider);
    s.level.ball->bullet->SetBallAsBullet(false);
    s.PlaceBall({6, 3});
    s.cannon()->OnBallTrigger(ballCollider);
    EXPECT_EQ(s.cannon()->ball.Get(), s.level.ball) << "once out, the same ball can be caught again";
}

// The shot depends on an event that may never come. Each case takes it away in another way, and
// the cannon must then shoot without waiting.
TEST(CannonTest, WithoutAFireEventItFiresAtOnce) {
    struct Case {
        const char* name;
        bool removeSkeleton;
        const char* shootAnimation;
    } cases[] = {
        {"no skeleton", true, "shoot"},
        {"no such animation", false, "missing"},
        {"an animation without a fire event", false, "prepare"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CannonScene s;
        s.Load();
        // Changed only after loading, so that the catch runs as usual and just the shot lacks its
        // event.
        if (c.removeSkeleton) s.cannon()->animation = nullptr;
        s.cannon()->shoot = c.shootAnimation;
        s.level.ball->Jump(false);
        // A single frame, whereas the normal shot is still waiting 0.05 s after the press.
        s.level.engine.RunFrames(1);
        EXPECT_TRUE(s.bullet().flying()) << "the ball must not wait in the barrel for ever";
    }
}

TEST(CannonTest, UpdateDirectionReAimsTheLoadedBall) {
    struct Case {
        const char* name;
        bool turnWholeCannon;  // as a rotator whose target is the cannon does
    } cases[] = {{"the barrel turned", false}, {"the whole cannon turned", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CannonScene s(0);
        s.Load();
        GameObject* turned = c.turnWholeCannon ? s.cannon()->gameObject() : s.cannon()->icon.Get();
        turned->transform().SetLocalEulerAngles({0, 0, 90});
        // The aim is taken when the ball is loaded, so a later turn reaches the shot through this
        // call, made before the press.
        s.cannon()->UpdateDirection();
        // Read after the turn, because turning the whole cannon may also move the seat.
        const Vector3 before = s.ballAt();
        s.level.ball->Jump(false);
        s.Run(0.4);
        EXPECT_GT(s.ballAt().y, before.y + 2) << "fired up the turned barrel";
        EXPECT_NEAR(s.ballAt().x, before.x, 0.1);
    }
}

}  // namespace
}  // namespace playtest
