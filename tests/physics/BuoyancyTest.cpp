/*
 * Puts bodies into a water area, runs a set number of physics steps and then checks where they
 * rest or how fast they fall. Water builds the area from a trigger box, which gives the volume,
 * and a buoyancy effector, which gives surface, density and drag. Step counts and limits belong
 * together, since a step is 0.02 s.
 */
#include <gtest/gtest.h>

#include "PhysicsTestScene.h"
#include "engine/physics/BuoyancyEffector2D.h"

using namespace rb;
using rbtest::PhysicsScene;

namespace {

// Water 10 wide and 4 deep whose object sits at y = 0; its surface is at surfaceY.
GameObject* Water(PhysicsScene& s, float scaleY, float surfaceLevel) {
    GameObject* w = s.scene->CreateObject("water");
    w->transform().SetLocalScale({1, scaleY, 1});
    auto* area = w->AddComponent<BoxCollider2D>();
    // Dividing by the scale keeps the world depth at 4: with scaleY 4 the local height is 1.
    area->SetSize({10, 4.0f / scaleY});
    area->SetTrigger(true);
    auto* fluid = w->AddComponent<BuoyancyEffector2D>();
    fluid->surfaceLevel = surfaceLevel;
    fluid->density = 2.0f;
    fluid->linearDrag = 8.0f;
    fluid->angularDrag = 3.0f;
    return w;
}

}  // namespace

TEST(Buoyancy, BoxFloatsAtTheSurfaceBySinkingAsDeepAsItsWeightAsks) {
    struct Case {
        const char* name;
        float mass;     // the box is 1 x 1, so this is its density
        float waterScaleY;
        float surfaceLevel;  // local; world surface = scale * level
        float expectedY;     // centre of the box at rest
    };
    // At rest the submerged share is mass / 2, the fluid's density. With mass 0.5 a quarter is
    // under, so the centre lies 0.25 above the surface: 1 + 0.25 = 1.25.
    const Case cases[] = {
        {"half as dense as water: half under", 1.0f, 1.0f, 1.0f, 1.0f},
        {"a quarter as dense: a quarter under", 0.5f, 1.0f, 1.0f, 1.25f},
        {"three quarters as dense", 1.5f, 1.0f, 1.0f, 0.75f},
        {"scaled water object: the level scales too", 1.0f, 4.0f, 0.3125f, 1.25f},
    };
    for (const Case& c : cases) {
        PhysicsScene s;
        GameObject* water = Water(s, c.waterScaleY, c.surfaceLevel);
        GameObject* box = s.scene->CreateObject("box");
        box->transform().SetPosition({0, 3});
        box->AddComponent<BoxCollider2D>();
        box->AddComponent<Rigidbody2D>()->SetMass(c.mass);
        s.Steps(400);
        EXPECT_NEAR(water->GetComponent<BuoyancyEffector2D>()->SurfaceWorldY(), c.waterScaleY * c.surfaceLevel, 1e-4f)
            << c.name;
        EXPECT_NEAR(box->transform().Position().y, c.expectedY, 0.03f) << c.name;
        // A box still bobbing could pass the height check by chance, so its speed must be near
        // zero too.
        EXPECT_NEAR(box->GetComponent<Rigidbody2D>()->velocity().y, 0.0f, 0.02f) << c.name << ": settled";
    }
}

TEST(Buoyancy, BodyAboveTheSurfaceOrOutsideTheAreaIsNotLifted) {
    PhysicsScene s;
    Water(s, 1.0f, -5.0f);  // the surface lies below the whole area: nothing is ever submerged
    GameObject* ball = s.Ball("ball", {0, 0});
    s.Steps(50);
    EXPECT_NEAR(ball->GetComponent<Rigidbody2D>()->velocity().y, -9.81f, 0.05f) << "falls freely";
}

TEST(Buoyancy, DisabledEffectorStopsPushing) {
    PhysicsScene s;
    GameObject* water = Water(s, 1.0f, 1.0f);
    GameObject* box = s.scene->CreateObject("box");
    box->transform().SetPosition({0, 1});
    box->AddComponent<BoxCollider2D>();
    box->AddComponent<Rigidbody2D>();
    s.Steps(100);
    water->GetComponent<BuoyancyEffector2D>()->SetEnabled(false);
    // Half a second of free fall covers about 1.2 units, enough to take a box floating near 1
    // below 0.
    s.Steps(25);
    EXPECT_LT(box->transform().Position().y, 0.0f) << "sinks once the water stops holding it";
}
