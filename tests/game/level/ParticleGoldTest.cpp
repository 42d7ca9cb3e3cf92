/*
 * Checks how ParticleGold throws a burst of coins and then steers them to a counter. Burst builds
 * the effect, its target and the relay; a test calls Play, runs through the wait in which coins
 * fly freely, and then looks at the homing phase. Some tests read particle positions and
 * velocities, others the count of clinks or the moment at which coins appear. Time runs in whole
 * frames of a sixtieth of a second, and a delayed Play follows the time scale.
 */
#include "game/level/ParticleGold.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"

using namespace rb;
using rb::game::ParticleGold;

namespace {

// A one-shot burst of `burst` long-lived coins at the origin, flying to a counter at (5, 3).
struct Burst {
    // Members are initialised in the order of declaration, so the engine must stay before the
    // scene and the scene before the counter created in it.
    Engine engine{{.deterministic = true}};
    Scene* scene = &engine.scenes().CreateEmptyActiveScene("Menu");
    GameObject* counter = scene->CreateObject("CoinCounter");
    ParticleSystem* effect = nullptr;
    ParticleGold* gold = nullptr;

    explicit Burst(int burst) {
        counter->transform().SetPosition({5, 3, 0});
        GameObject* g = scene->CreateObject("Gold");
        effect = g->AddComponent<ParticleSystem>();
        effect->settings.playOnAwake = false;
        effect->settings.loop = false;
        effect->settings.emissionRate = 0;
        // Thirty seconds outlast every run in these tests, so no coin dies of age and the particle
        // counts stay exact.
        effect->settings.startLifetime = FloatRange{30.0f};
        effect->settings.shapeAngle = 180.0f;
        effect->settings.bursts = {ParticleBurst{.time = 0, .count = burst}};
        effect->Stop(true);  // it began on waking, before it was set up
        gold = g->AddComponent<ParticleGold>();
        gold->transformTarget = counter;
        gold->minSpeed = 2.0f;
        gold->maxSpeed = 3.0f;
    }
    // Adding 0.5 rounds to the nearest frame: 0.4 s gives 24.5, cut to 24, even if the product
    // comes out slightly under 24.
    void Run(double seconds) { engine.RunFrames(static_cast<int>(seconds * 60.0 + 0.5)); }
    // Call Play first: the loop ends when waitTime has run out, and runs no frame if it is already
    // used up. Game time must be moving, or the wait would not shrink.
    void RunUntilHoming() {
        while (gold->waitTime > 0) engine.RunFrames(1);
    }
};

float Length(Vector3 v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

TEST(ParticleGoldTest, SteersAtMostTheSharedBufferAndKeepsTheRest) {
    for (int burst : {10, ParticleGold::kBufferSize, 1500}) {
        SCOPED_TRACE(burst);
        Burst b(burst);
        b.gold->Play(burst);
        b.RunUntilHoming();
        // This has to be a copy, because the homing step below changes the effect's own particles,
        // which after refers to directly.
        const std::vector<Particle> before = b.effect->particles();
        ASSERT_EQ(static_cast<int>(before.size()), burst);

        b.gold->Update();  // one homing step on its own, without the effect's own motion
        const std::vector<Particle>& after = b.effect->particles();
        ASSERT_EQ(after.size(), before.size()) << "no coin is lost past the buffer";
        const float step = ParticleGold::kHomingSpeed * Time::deltaTime();
        const int steered = std::min(burst, ParticleGold::kBufferSize);
        for (int i = 0; i < burst; ++i) {
            const Vector3 p0 = before[static_cast<size_t>(i)].position;
            const Vector3 p1 = after[static_cast<size_t>(i)].position;
            // The goal takes the coin's own z, so homing works in the x-y plane and leaves depth
            // alone.
            const Vector3 goal{5, 3, p0.z};
            if (i < steered) {
                // A coin gets closer by one full step, or by the whole distance left if that is
                // shorter. With a step of 0.2 and 0.05 to go, it gains 0.05 and lands on the goal
                // without overshooting.
                ASSERT_NEAR(Length(goal - p0) - Length(goal - p1), std::min(step, Length(goal - p0)), 1e-4f) << i;
                ASSERT_FLOAT_EQ(p1.z, p0.z) << i;
            } else {
                ASSERT_EQ(p1.x, p0.x) << i;
                ASSERT_EQ(p1.y, p0.y) << i;
            }
        }
    }
}

TEST(ParticleGoldTest, BurstsAtAStartSpeedWithinTheRangeThenStopsEmittingAndFalling) {
    Burst b(40);
    b.effect->settings.gravityModifier = 1.0f;
    b.gold->Play(40);
    b.engine.RunFrames(1);
    ASSERT_EQ(b.effect->particleCount(), 40);
    for (const Particle& p : b.effect->particles()) {
        EXPECT_GE(Length(p.velocity), 2.0f - 1e-3f);
        EXPECT_LE(Length(p.velocity), 3.0f + 1e-3f);
    }
    b.RunUntilHoming();
    EXPECT_FALSE(b.effect->isEmitting());
    // Gravity was set to 1 before Play, so the zero here shows that the homing phase turned it
    // off.
    EXPECT_EQ(b.effect->settings.gravityModifier, 0.0f);
    EXPECT_EQ(b.effect->settings.startSpeed.max, 0.0f);
    b.Run(3.0);
    for (const Particle& p : b.effect->particles()) {
        EXPECT_NEAR(p.position.x, 5.0f, 0.5f);
        EXPECT_NEAR(p.position.y, 3.0f, 0.5f);
    }
}

TEST(ParticleGoldTest, FourClinksPerBurstAndNoneBeforeTheFirst) {
    Burst b(20);
    b.Run(2.0);
    EXPECT_EQ(b.gold->clinksPlayed(), 0) << "nothing flew, so nothing clinks";
    EXPECT_EQ(b.effect->particleCount(), 0);

    b.gold->Play();
    b.Run(0.4);
    EXPECT_EQ(b.gold->clinksPlayed(), 0) << "the clinks start 0.1 s into the homing";
    b.Run(1.6);
    EXPECT_EQ(b.gold->clinksPlayed(), ParticleGold::kClinks);
    b.Run(2.0);
    EXPECT_EQ(b.gold->clinksPlayed(), ParticleGold::kClinks);

    b.gold->Play();
    b.Run(2.0);
    EXPECT_EQ(b.gold->clinksPlayed(), 2 * ParticleGold::kClinks);
}

TEST(ParticleGoldTest, ADelayedPlayWaitsItsDelayOfGameTime) {
    Burst b(15);
    // The argument's type selects the meaning: a float such as 0.5f is a delay in seconds, while
    // an int, as in Play(40), is a burst size.
    b.gold->Play(0.5f);
    b.Run(0.4);
    EXPECT_EQ(b.effect->particleCount(), 0);
    // The delay has used 0.4 s of its 0.5 s. The next second runs at scale zero and adds nothing;
    // the last 0.2 s bring it to 0.6 s and the coins appear.
    Time::SetTimeScale(0.0f);
    b.Run(1.0);
    EXPECT_EQ(b.effect->particleCount(), 0) << "paused game time holds the delay";
    Time::SetTimeScale(1.0f);
    b.Run(0.2);
    EXPECT_EQ(b.effect->particleCount(), 15);
}

}  // namespace
