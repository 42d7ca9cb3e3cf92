/*
 * Checks transform arithmetic through parent chains, then lookups by path, sibling order and
 * component type. Expected placements are worked out by hand: a local point is scaled, turned and
 * then moved by each parent in turn. Each case builds a new World, and several tests undo a step
 * to show that it returns to where it began.
 */
#include <gtest/gtest.h>

#include "core/CoreTestSupport.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

using rbtest::World;

namespace {
// Compares each axis within 1e-4, since rotations go through floating-point arithmetic; the label
// tells which table row failed.
void ExpectNear(rb::Vector3 got, rb::Vector3 want, const std::string& label) {
    EXPECT_NEAR(got.x, want.x, 1e-4f) << label;
    EXPECT_NEAR(got.y, want.y, 1e-4f) << label;
    EXPECT_NEAR(got.z, want.z, 1e-4f) << label;
}
}  // namespace

TEST(Transform, WorldPlacementFollowsTheParentChain) {
    struct Case {
        const char* name;
        rb::Vector3 parentPos, parentEuler, parentScale;
        rb::Vector3 childLocal;
        rb::Vector3 expectedWorld;
    };
    // In the last row (1,0,0) is scaled to (2,0,0), turned 180 degrees to (-2,0,0) and moved by
    // (1,1,0) to (-1,1,0). Another order of steps would give another point.
    const Case cases[] = {
        {"translated", {10, 5, 1}, {}, {1, 1, 1}, {1, 2, 0}, {11, 7, 1}},
        {"turned a quarter", {10, 0, 0}, {0, 0, 90}, {1, 1, 1}, {1, 0, 0}, {10, 1, 0}},
        {"scaled", {0, 0, 0}, {}, {2, 3, 1}, {1, 1, 0}, {2, 3, 0}},
        {"mirrored by y rotation", {0, 0, 0}, {0, 180, 0}, {1, 1, 1}, {2, 1, 0}, {-2, 1, 0}},
        {"turned and scaled", {1, 1, 0}, {0, 0, 180}, {2, 2, 1}, {1, 0, 0}, {-1, 1, 0}},
    };
    for (const Case& c : cases) {
        World w;
        auto* parent = w.scene.CreateObject("platform");
        parent->transform().SetLocalPosition(c.parentPos);
        parent->transform().SetLocalEulerAngles(c.parentEuler);
        parent->transform().SetLocalScale(c.parentScale);
        auto* child = w.scene.CreateObject("rider", parent);
        child->transform().SetLocalPosition(c.childLocal);
        ExpectNear(child->transform().Position(), c.expectedWorld, c.name);
        // Setting the world position back must land on the same local position.
        child->transform().SetPosition(c.expectedWorld);
        ExpectNear(child->transform().LocalPosition(), c.childLocal, std::string(c.name) + " round trip");
        // The two calls must cancel out under every parent in the table, including the one that
        // flips x by turning about y.
        rb::Vector2 back = child->transform().InverseTransformPoint(child->transform().TransformPoint({0.5f, -0.5f}));
        EXPECT_NEAR(back.x, 0.5f, 1e-4f) << c.name;
        EXPECT_NEAR(back.y, -0.5f, 1e-4f) << c.name;
    }
}

TEST(Transform, GrandparentMovesReachTheGrandchild) {
    World w;
    auto* a = w.scene.CreateObject("a");
    auto* b = w.scene.CreateObject("b", a);
    auto* c = w.scene.CreateObject("c", b);
    b->transform().SetLocalPosition({0, 2, 0});
    c->transform().SetLocalPosition({1, 0, 0});
    a->transform().SetLocalEulerAngles({0, 0, 90});
    // Seen from a, c lies at (1,2,0); a quarter turn maps (x,y) to (-y,x), giving (-2,1,0).
    ExpectNear(c->transform().Position(), {-2, 1, 0}, "turned grandparent");
    EXPECT_NEAR(c->transform().EulerAngles().z, 90.0f, 1e-4f);
    // Read before the grandparent moves; c itself is not touched, so a change in the version must
    // have come down the chain.
    auto before = c->transform().ChainVersion();
    a->transform().Translate({1, 0, 0});
    EXPECT_NE(c->transform().ChainVersion(), before) << "a parent move must count as a change below it";
    // The move follows the world's x axis although a is turned: (-2,1) becomes (-1,1), where its
    // own turned axis would give (-2,2).
    ExpectNear(c->transform().Position(), {-1, 1, 0}, "after translate");
}

TEST(Transform, SetParentKeepsOrResetsTheWorldPlacement) {
    struct Case {
        // When true, (3,4) less (1,1) is (2,3), turned back by 90 is (3,-2), and halved is the
        // local (1.5,-1). When false, the local (3,4) is doubled to (6,8), turned to (-8,6) and
        // moved to (-7,7).
        bool worldPositionStays;
        rb::Vector3 expectedWorld, expectedLocal;
        float expectedWorldAngle;
        float expectedLossyScaleX;
    };
    // The ball at (3,4) with no rotation, then put on a platform at (1,1) turned 90 and scaled 2.
    const Case cases[] = {
        {true, {3, 4, 0}, {1.5f, -1.0f, 0}, 0.0f, 1.0f},
        {false, {-7, 7, 0}, {3, 4, 0}, 90.0f, 2.0f},
    };
    for (const Case& c : cases) {
        World w;
        auto* platform = w.scene.CreateObject("platform");
        platform->transform().SetLocalPosition({1, 1, 0});
        platform->transform().SetLocalEulerAngles({0, 0, 90});
        platform->transform().SetLocalScale({2, 2, 1});
        auto* ball = w.scene.CreateObject("ball");
        ball->transform().SetLocalPosition({3, 4, 0});
        ball->SetParent(platform, c.worldPositionStays);
        std::string label = c.worldPositionStays ? "stays" : "resets";
        EXPECT_EQ(ball->parent(), platform);
        ExpectNear(ball->transform().Position(), c.expectedWorld, label);
        ExpectNear(ball->transform().LocalPosition(), c.expectedLocal, label + " local");
        EXPECT_NEAR(ball->transform().EulerAngles().z, c.expectedWorldAngle, 1e-3f) << label;
        EXPECT_NEAR(ball->transform().LossyScale().x, c.expectedLossyScaleX, 1e-4f) << label;
        // And off again: leaving with the placement kept returns to the same world spot.
        rb::Vector3 world = ball->transform().Position();
        // Unparenting with the placement kept has to bake the platform's turn and scale into the
        // ball's own values.
        ball->SetParent(nullptr, true);
        ExpectNear(ball->transform().Position(), world, label + " unparented");
        // The ball goes back among the roots behind the platform, so its index is 1.
        EXPECT_EQ(ball->SiblingIndex(), 1);
    }
}

TEST(Transform, FindByPathAndChildOrder) {
    World w;
    auto* boss = w.scene.CreateObject("boss");
    auto* arm = w.scene.CreateObject("arm", boss);
    auto* hand = w.scene.CreateObject("hand", arm);
    // Second child of boss, after arm; hand belongs to arm and does not count in boss's order.
    w.scene.CreateObject("leg", boss);
    EXPECT_EQ(boss->Find("arm/hand"), hand);
    EXPECT_EQ(boss->Find("arm/foot"), nullptr);
    EXPECT_EQ(boss->Find("hand"), nullptr) << "a path starts at the direct children";
    EXPECT_EQ(boss->GetChild(1)->name, "leg");
    // An index past the end or below zero gives null, so callers can probe without knowing the
    // number of children.
    EXPECT_EQ(boss->GetChild(2), nullptr);
    EXPECT_EQ(boss->GetChild(-1), nullptr);
    EXPECT_EQ(arm->SiblingIndex(), 0);
}

TEST(ComponentLookup, AComponentFindsItsNeighbours) {
    World w;
    struct Body : rb::Component {};
    struct Sprite : rb::Component {};
    auto* root = w.scene.CreateObject("enemy");
    auto* body = root->AddComponent<Body>();
    auto* child = w.scene.CreateObject("art", root);
    auto* sprite = child->AddComponent<Sprite>();
    EXPECT_EQ(sprite->GetComponentInParent<Body>(), body);
    EXPECT_EQ(body->GetComponentInChildren<Sprite>(), sprite);
    EXPECT_EQ(body->GetComponent<Sprite>(), nullptr) << "only its own object";
    child->SetActive(false);
    // Inactive objects are skipped by default; passing true brings them back into the search.
    EXPECT_EQ(body->GetComponentInChildren<Sprite>(), nullptr);
    EXPECT_EQ(body->GetComponentInChildren<Sprite>(true), sprite);
}
