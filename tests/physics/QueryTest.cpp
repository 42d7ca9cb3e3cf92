/*
 * Checks the spatial queries of Physics2D (rays, box and circle casts, point and circle overlaps)
 * and the bounds of colliders against small scenes whose answers can be worked out by hand.
 * Grounded combines collider bounds and a box cast into the ground check that the first tests
 * exercise. The other tests call the queries directly, many from tables of cases with a layer mask
 * and an expected object name. Objects are told apart by name, and queries that follow a move made
 * in code are preceded by a step so the colliders have caught up.
 */
#include <gtest/gtest.h>

#include <set>

#include "PhysicsTestScene.h"
#include "engine/physics/Physics2D.h"

using namespace rb;
using rbtest::PhysicsScene;

namespace {

constexpr int kGround = 8, kBallArea = 9, kBall = 10, kWall = 13;

// A mask holds one bit per layer, so masks are joined with |. Layer 8 gives 256; the layer must
// stay within 0 to 31 for the shift to be defined.
uint32_t Bit(int layer) { return 1u << layer; }

// The ball's ground check: the collider's bounds narrowed by 0.1, cast 0.1 straight down
// against the ground layers, triggers skipped; a hit counts when below the ball's centre.
bool Grounded(GameObject* ball, uint32_t groundMask) {
    Rect b = ball->GetComponent<CircleCollider2D>()->bounds();
    // For a ball of radius 0.5 the box is 0.9 wide and 1 high. With the ball at y = 0.6 the box's
    // lower side starts at 0.1 and the cast just reaches 0; at 0.8 it starts at 0.3 and stops at
    // 0.2, short of the ground.
    auto hit = Physics2D::BoxCast(b.Center(), {b.width - 0.1f, b.height}, Vector2::down(), 0.1f, groundMask,
                                  QueryTriggers::Ignore);
    // The hit is tested first because the rest dereferences it. A contact level with the centre or
    // above it does not count as ground.
    return hit && hit->point.y < ball->transform().Position().y && !hit->collider->isTrigger();
}

std::set<std::string> Names(const std::vector<Collider2D*>& found) {
    std::set<std::string> out;
    // A set drops the order of the results and merges equal names, so comparisons depend on
    // neither; objects in one scene need different names to be counted apart.
    for (auto* c : found) out.insert(c->gameObject()->name);
    return out;
}

}  // namespace

TEST(GroundCheck, RestingBallIsGroundedUnlessTheGroundIsMaskedOutOrFarBelow) {
    struct Case {
        const char* name;
        float ballY;      // where the ball is dropped from (ground top is at 0)
        uint32_t mask;
        bool expected;
    };
    const Case cases[] = {
        {"resting on ground", 0.6f, Bit(kGround), true},
        {"ground not in the mask", 0.6f, Bit(kWall), false},
        {"hovering above the cast's reach", 0.8f, Bit(kGround), false},
    };
    for (const Case& c : cases) {
        // A new scene for each case keeps the previous ball and ground out of the next query.
        PhysicsScene s;
        s.Ground("ground", 0, 0, 10, 1, kGround);
        GameObject* ball = s.Ball("ball", {0, c.ballY}, 0.5f, kBall);
        // The 0.8 case is the one above 0.7: without gravity its lower side stays at 0.3, out of
        // reach. The balls dropped from 0.6 fall and settle near 0.5 during the 60 steps.
        if (c.ballY > 0.7f) ball->GetComponent<Rigidbody2D>()->SetGravityScale(0);
        s.Steps(60);
        EXPECT_EQ(Grounded(ball, c.mask), c.expected) << c.name;
    }
}

TEST(GroundCheck, TriggerUnderTheBallIsNotGroundAndWallBesideItIsNot) {
    PhysicsScene s;
    s.Trigger("coin", {0, 0.1f}, {1, 1}, kGround);  // a ground-layer trigger the ball hangs inside
    s.Ground("wall", 1.0f, 5, 1, 10, kGround);       // its left face touches the ball's right side
    GameObject* ball = s.Ball("ball", {0, 0.6f}, 0.5f, kBall);
    ball->GetComponent<Rigidbody2D>()->SetGravityScale(0);
    s.Steps(2);
    // Two near misses are checked at once. The coin spans y from -0.4 to 0.6 and overlaps the box,
    // but is skipped as a trigger; the box's right side lies at x = 0.45, which is 0.05 short of
    // the wall's face at 0.5.
    EXPECT_FALSE(Grounded(ball, Bit(kGround)));
    // Asked to report triggers, the same cast finds the coin: the skip is the caller's choice.
    Rect b = ball->GetComponent<CircleCollider2D>()->bounds();
    auto withTriggers = Physics2D::BoxCast(b.Center(), {b.width - 0.1f, b.height}, Vector2::down(), 0.1f,
                                           Bit(kGround), QueryTriggers::Hit);
    // An assert, not an expect, because the next line dereferences the result.
    ASSERT_TRUE(withTriggers.has_value());
    EXPECT_EQ(withTriggers->collider->gameObject()->name, "coin");
}

TEST(GroundCheck, BallRollingOffALedgeStopsBeingGrounded) {
    PhysicsScene s;
    s.Ground("ledge", -2.5f, 0, 5, 1, kGround);  // ends at x = 0
    GameObject* ball = s.Ball("ball", {-2.0f, 0.5f}, 0.5f, kBall);
    s.Steps(20);
    // The ball must be resting on the ledge first, or the later change to airborne would prove
    // nothing.
    ASSERT_TRUE(Grounded(ball, Bit(kGround)));
    auto* body = ball->GetComponent<Rigidbody2D>();
    bool sawGroundedNearEdge = false, sawAirborne = false;
    // At 3 units a second a step moves the ball 0.06, so going from -2 to 1.5 takes about 59
    // steps; the limit of 200 ends the loop if the ball gets stuck.
    for (int i = 0; i < 200 && ball->transform().Position().x < 1.5f; ++i) {
        // Only the horizontal speed is forced. The vertical part is passed back unchanged, so
        // gravity can still pull the ball down after the edge.
        body->SetVelocity({3.0f, body->velocity().y});
        s.Steps(1);
        float x = ball->transform().Position().x;
        bool grounded = Grounded(ball, Bit(kGround));
        // Nothing is checked between -0.5 and 0.5, where the ball is partly over the edge and
        // either answer may come.
        if (x < -0.5f) sawGroundedNearEdge |= grounded;
        if (x > 0.5f && !grounded) sawAirborne = true;
        // Past x = 0.5 the left side of the 0.9 wide box is beyond 0.05, so no part of it is above
        // the ledge.
        if (x > 0.5f) {
            EXPECT_FALSE(grounded) << "past the edge at x=" << x;
        }
    }
    // These two flags show that both stretches were really reached; without them a ball that never
    // left the ledge would pass.
    EXPECT_TRUE(sawGroundedNearEdge);
    EXPECT_TRUE(sawAirborne);
}

TEST(Overlap, PointAndCircleFindOnlyTheMaskedLayers) {
    PhysicsScene s;
    s.Ground("block", 0, 0.5f, 1, 1, kGround);  // spans -0.5..0.5 on both axes
    GameObject* disc = s.scene->CreateObject("disc");
    disc->SetLayer(kWall);
    // The disc is left at the origin, so block, disc and area share one centre and the mask alone
    // decides which of them a point there finds.
    disc->AddComponent<CircleCollider2D>()->SetRadius(0.5f);
    s.Trigger("area", {0, 0}, {0.4f, 0.4f}, kBallArea);

    struct Case {
        const char* name;
        bool circle;
        Vector2 at;
        float radius;
        uint32_t mask;
        QueryTriggers triggers;
        std::set<std::string> expected;
    };
    // The corner point (0.45, 0.45) is about 0.64 from the centre: outside the disc's 0.5 but
    // inside the box. From x = 1.2 a radius of 0.3 reaches back to 0.9 and misses, while 0.75
    // reaches 0.45, past the edge at 0.5 but not to the area's edge at 0.2. Touching exactly, 1.0
    // - 0.5 = 0.5, counts as an overlap. Point cases do not use the radius.
    const Case cases[] = {
        {"point, ground only", false, {0, 0}, 0, Bit(kGround), QueryTriggers::Hit, {"block"}},
        {"point, wall only", false, {0, 0}, 0, Bit(kWall), QueryTriggers::Hit, {"disc"}},
        {"point, both", false, {0, 0}, 0, Bit(kGround) | Bit(kWall), QueryTriggers::Hit, {"block", "disc"}},
        {"point, trigger layer", false, {0, 0}, 0, Bit(kBallArea), QueryTriggers::Hit, {"area"}},
        {"point, trigger skipped", false, {0, 0}, 0, Bit(kBallArea), QueryTriggers::Ignore, {}},
        {"point, an empty layer", false, {0, 0}, 0, Bit(kBall), QueryTriggers::Hit, {}},
        {"point in the box corner, outside the disc", false, {0.45f, 0.45f}, 0, Physics2D::kAllLayers,
         QueryTriggers::Hit, {"block"}},
        {"circle out of reach", true, {1.2f, 0}, 0.3f, Physics2D::kAllLayers, QueryTriggers::Hit, {}},
        {"circle reaching box and disc", true, {1.2f, 0}, 0.75f, Physics2D::kAllLayers, QueryTriggers::Hit,
         {"block", "disc"}},
        {"circle reaching, wall masked out", true, {1.2f, 0}, 0.75f, Bit(kGround), QueryTriggers::Hit, {"block"}},
        {"circle edge exactly on the box face", true, {1.0f, 0}, 0.5f, Bit(kGround), QueryTriggers::Hit, {"block"}},
    };
    for (const Case& c : cases) {
        auto found = c.circle ? Physics2D::OverlapCircleAll(c.at, c.radius, c.mask, c.triggers)
                              : Physics2D::OverlapPointAll(c.at, c.mask, c.triggers);
        EXPECT_EQ(Names(found), c.expected) << c.name;
        // The single-result form must agree with the list form: null exactly when the list is
        // empty, otherwise its first element.
        Collider2D* first = c.circle ? Physics2D::OverlapCircle(c.at, c.radius, c.mask, c.triggers)
                                     : Physics2D::OverlapPoint(c.at, c.mask, c.triggers);
        EXPECT_EQ(first != nullptr, !c.expected.empty()) << c.name;
        if (first) {
            EXPECT_EQ(first, found.front()) << c.name << ": the first is the earliest made";
        }
    }
}

TEST(Raycast, StopsAtTheFirstMaskedColliderAndAnotherMaskSeesPastIt) {
    PhysicsScene s;
    s.Ground("wall", 0, 5.5f, 2, 1, kWall);      // bottom face at y = 4.5
    GameObject* ball = s.Ball("ball", {0, 8}, 0.5f, kBall);
    ball->GetComponent<Rigidbody2D>()->SetGravityScale(0);
    struct Case {
        const char* name;
        uint32_t mask;
        float distance;
        const char* expected;  // nullptr: no hit
        float hitY;
    };
    // The ball's lowest point is 8 - 0.5 = 7.5, so a ray of length 7 ends short of it, and one
    // that skips the wall's layer reaches it.
    const Case cases[] = {
        {"beam stopped by the wall", Bit(kWall) | Bit(kGround), 100, "wall", 4.5f},
        {"damage ray sees past the wall", Bit(kBall), 100, "ball", 7.5f},
        {"both layers: the nearer wins", Bit(kWall) | Bit(kBall), 100, "wall", 4.5f},
        {"too short to reach the ball", Bit(kBall), 7.0f, nullptr, 0},
        {"nothing on the mask", Bit(kGround), 100, nullptr, 0},
    };
    for (const Case& c : cases) {
        auto hit = Physics2D::Raycast({0, 0}, Vector2::up(), c.distance, c.mask);
        ASSERT_EQ(hit.has_value(), c.expected != nullptr) << c.name;
        if (!hit) continue;
        EXPECT_EQ(hit->collider->gameObject()->name, c.expected) << c.name;
        EXPECT_NEAR(hit->point.y, c.hitY, 1e-3f) << c.name;
        // The ray starts at the origin and goes straight up, so the distance equals the height of
        // the hit.
        EXPECT_NEAR(hit->distance, c.hitY, 1e-3f) << c.name;
        // The normal faces back along the ray: down, for a ray going up.
        EXPECT_NEAR(hit->normal.y, -1.0f, 1e-3f) << c.name;
    }
    // The list form does not stop at the wall. Its results come nearest first, 4.5 before 7.5.
    auto all = Physics2D::RaycastAll({0, 0}, Vector2::up(), 100, Bit(kWall) | Bit(kBall));
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].collider->gameObject()->name, "wall");
    EXPECT_EQ(all[1].collider->gameObject()->name, "ball");
    EXPECT_EQ(all[1].rigidbody, ball->GetComponent<Rigidbody2D>());
}

TEST(Raycast, DegenerateInputsFindNothing) {
    PhysicsScene s;
    s.Ground("wall", 0, 5.5f, 2, 1, kWall);
    EXPECT_FALSE(Physics2D::Raycast({0, 0}, {0, 0}, 100).has_value()) << "no direction";
    EXPECT_FALSE(Physics2D::Raycast({0, 0}, Vector2::up(), -1).has_value()) << "negative length";
    // The wall spans y from 4.5 to 5.5, so this ray begins within it and reports nothing. A box
    // cast behaves differently: starting in an overlap, it reports a hit at distance 0.
    EXPECT_FALSE(Physics2D::Raycast({0, 5}, Vector2::up(), 100, Bit(kWall)).has_value()) << "starts inside";
    EXPECT_TRUE(Physics2D::Raycast({0, 0}, Vector2::up(), Physics2D::kInfinity, Bit(kWall)).has_value())
        << "an endless ray still hits";
    EXPECT_FALSE(Physics2D::BoxCast({0, 0}, {0, 1}, Vector2::up(), 100).has_value()) << "flat box";
}

TEST(BoxCast, ReportsDistanceToTheFirstFaceAndOverlapAtZero) {
    PhysicsScene s;
    s.Ground("floor", 0, 0, 10, 1, kGround);
    auto far = Physics2D::BoxCast({0, 2}, {1, 1}, Vector2::down(), 5, Bit(kGround));
    ASSERT_TRUE(far.has_value());
    // The box's lower side starts at 2 - 0.5 = 1.5 above the floor, so it travels 1.5; the cast of
    // 1.4 below stops just short.
    EXPECT_NEAR(far->distance, 1.5f, 1e-3f);
    EXPECT_NEAR(far->point.y, 0.0f, 1e-3f);
    EXPECT_NEAR(far->normal.y, 1.0f, 1e-3f);
    EXPECT_FALSE(Physics2D::BoxCast({0, 2}, {1, 1}, Vector2::down(), 1.4f, Bit(kGround)).has_value());
    // The lower side starts at -0.3, already in the floor. The hit point still lies under the
    // box's centre, which is what Grounded relies on when a ball has sunk in slightly.
    auto inside = Physics2D::BoxCast({0, 0.2f}, {1, 1}, Vector2::down(), 1, Bit(kGround));
    ASSERT_TRUE(inside.has_value());
    EXPECT_EQ(inside->distance, 0.0f);
    EXPECT_LT(inside->point.y, 0.2f);
    EXPECT_FALSE(Physics2D::BoxCast({0, 2}, {1, 1}, Vector2::up(), 5, Bit(kGround)).has_value()) << "moving away";
}

TEST(Collider, BoundsAndClosestPointFollowTheObject) {
    PhysicsScene s;
    GameObject* g = s.scene->CreateObject("box");
    g->transform().SetPosition({3, 1});
    g->transform().SetLocalScale({2, 1, 1});
    auto* box = g->AddComponent<BoxCollider2D>();
    box->SetSize({1, 2});
    box->SetOffset({0.5f, 0});
    // The width is 1 * 2 = 2 around the centre x = 4, so the box runs from 3 to 5, and from 0 to 2
    // in y. The rectangle's x is its left edge.
    Rect b = box->bounds();
    EXPECT_NEAR(b.x, 3.0f, 1e-4f);   // offset is scaled too: centre at 3 + 0.5 * 2
    EXPECT_NEAR(b.width, 2.0f, 1e-4f);
    EXPECT_NEAR(b.height, 2.0f, 1e-4f);
    // An outside point is moved onto the nearest face, here x = 5; a point inside comes back
    // unchanged.
    Vector2 outside = box->ClosestPoint({10, 1});
    EXPECT_NEAR(outside.x, 5.0f, 1e-4f);
    EXPECT_NEAR(outside.y, 1.0f, 1e-4f);
    Vector2 inside = box->ClosestPoint({4, 1.5f});
    EXPECT_EQ(inside, (Vector2{4, 1.5f}));

    // Moved by code, the collider follows by the next step.
    g->transform().SetPosition({0, 0});
    s.Steps(1);
    // The object is at 0, and the scaled offset 0.5 * 2 puts the centre at 1.
    EXPECT_NEAR(box->bounds().Center().x, 1.0f, 1e-4f);

    auto* circle = s.scene->CreateObject("disc")->AddComponent<CircleCollider2D>();
    circle->gameObject()->transform().SetLocalScale({0.5f, 3, 1});
    s.Steps(1);
    EXPECT_NEAR(circle->bounds().width, 3.0f, 1e-4f) << "radius scales with the larger axis";
    // Disabling takes effect at once, without a step: the collider leaves the world and its bounds
    // become empty.
    circle->SetEnabled(false);
    EXPECT_FALSE(circle->isInWorld());
    EXPECT_EQ(circle->bounds().width, 0.0f);
}

TEST(CircleCast, SweepsARoundShapeUntilItFirstTouches) {
    PhysicsScene s;
    s.Ground("floor", 0, 0, 10, 1, kGround);
    s.Ground("post", 3, 2.5f, 1, 2, kWall);  // spans x 2.5..3.5, y 0.5..2.5 above the floor
    struct Case {
        const char* name;
        Vector2 from, dir;
        float distance;
        uint32_t mask;
        const char* expected;  // nullptr: no hit
        float hitDistance;
    };
    // Distances measure how far the centre travels: from y = 3 down to 0.5 is 2.5, and from x = 0
    // to 2.5 - 0.5 is 2. At height 3.1 the circle's lower side is 2.6, just above the post's top
    // at 2.5. A start at 0.3 is less than a radius from the floor, so it hits at 0.
    const Case cases[] = {
        {"straight down onto the floor", {0, 3}, Vector2::down(), 10, Bit(kGround), "floor", 2.5f},
        {"down, floor masked out", {0, 3}, Vector2::down(), 10, Bit(kWall), nullptr, 0},
        {"too short", {0, 3}, Vector2::down(), 2.4f, Bit(kGround), nullptr, 0},
        {"starting in the floor", {0, 0.3f}, Vector2::down(), 1, Bit(kGround), "floor", 0.0f},
        {"sideways into the post", {0, 2}, Vector2::right(), 10, Physics2D::kAllLayers, "post", 2.0f},
        {"passing over the post", {0, 3.1f}, Vector2::right(), 10, Bit(kWall), nullptr, 0},
        {"rising away from the floor", {0, 0.6f}, Vector2::up(), 0.3f, Bit(kGround), nullptr, 0},
    };
    for (const Case& c : cases) {
        auto hit = Physics2D::CircleCast(c.from, 0.5f, c.dir, c.distance, c.mask);
        ASSERT_EQ(hit.has_value(), c.expected != nullptr) << c.name;
        if (!hit) continue;
        EXPECT_EQ(hit->collider->gameObject()->name, c.expected) << c.name;
        EXPECT_NEAR(hit->distance, c.hitDistance, 2e-3f) << c.name;
    }
    // Rolling along the floor into the post: the floor it starts on, then the post.
    auto all = Physics2D::CircleCastAll({-2, 0.5f}, 0.5f, Vector2::right(), 10, Physics2D::kAllLayers);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].collider->gameObject()->name, "floor");
    EXPECT_EQ(all[0].distance, 0.0f);
    EXPECT_EQ(all[1].collider->gameObject()->name, "post");
    // The centre starts at -2 and touches the post when it reaches 2.5 - 0.5 = 2, a path of 4.
    EXPECT_NEAR(all[1].distance, 4.0f, 2e-3f);
}
