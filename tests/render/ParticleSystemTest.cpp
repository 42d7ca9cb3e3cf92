/*
 * Drives particle systems through whole engine frames, or by calling Emit, Simulate and Draw
 * directly, and checks how many particles live, where they are and how they are drawn. Frame-based
 * tests count 60 frames to the second and rely on the deterministic engine for repeatable counts.
 * Direct tests set the emission rate to 0 so that the particles they emit are the only ones. The
 * scene helper puts settings in place before the system starts playing; one test writes them
 * afterwards on purpose.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "RenderTestSupport.h"
#include "engine/render/ParticleSystem.h"

namespace rb {
namespace {

// The engine has to be declared before the scene pointer, which is initialised from it.
struct ParticleScene {
    Engine engine{{.deterministic = true}};
    Scene* scene = &engine.scenes().CreateEmptyActiveScene();
    ParticleSystem* Make(const ParticleSettings& settings) {
        GameObject* go = scene->CreateObject("fx");
        go->SetActive(false);  // settings first, then Awake plays
        auto* ps = go->AddComponent<ParticleSystem>();
        ps->settings = settings;
        go->SetActive(true);
        return ps;
    }
};

TEST(ParticleSystem, RateAndBurstsEmitTheRightCountsCappedByTheMaximum) {
    struct Case {
        const char* name;
        float rate;
        std::vector<ParticleBurst> bursts;
        int maxParticles;
        float seconds;
        int expected;
    };
    // The three cycles of 5 start at 0, 0.1 and 0.2 s, all inside the 0.5 s run, giving 15. At
    // rate 1000, half a second asks for 500 particles, so the limit of 30 decides.
    const Case cases[] = {
        {"rate only", 10, {}, 1000, 1.0f, 10},
        {"burst at start", 0, {{0, 25, 1, 0.01f}}, 1000, 0.1f, 25},
        {"burst waits for its time", 0, {{0.5f, 25, 1, 0.01f}}, 1000, 0.3f, 0},
        {"three cycles", 0, {{0, 5, 3, 0.1f}}, 1000, 0.5f, 15},
        {"maximum caps a burst", 0, {{0, 500, 1, 0.01f}}, 120, 0.1f, 120},
        {"maximum caps the rate", 1000, {}, 30, 0.5f, 30},
    };
    for (const Case& c : cases) {
        ParticleScene s;
        ParticleSettings st;
        st.emissionRate = c.rate;
        st.bursts = c.bursts;
        st.maxParticles = c.maxParticles;
        // Longer than any run here, so no particle dies and the live count equals the number
        // emitted.
        st.startLifetime = 10.0f;
        ParticleSystem* ps = s.Make(st);
        // Adding 0.5 rounds to the nearest frame; a product just under a whole number would
        // otherwise lose one.
        int frames = static_cast<int>(c.seconds * 60.0f + 0.5f);
        s.engine.RunFrames(frames);
        EXPECT_EQ(ps->particleCount(), c.expected) << c.name;
    }
}

TEST(ParticleSystem, BurstsAddedAfterTheSystemStartedPlayingStillFire) {
    ParticleScene s;
    GameObject* go = s.scene->CreateObject("late");
    auto* ps = go->AddComponent<ParticleSystem>();  // plays at once, with no bursts yet
    // No frame has run since AddComponent, so the default rate has had no time to emit. The burst
    // is due at 0.1 s and 12 frames reach 0.2 s.
    ps->settings.emissionRate = 0;
    ps->settings.startLifetime = 10.0f;
    ps->settings.bursts.push_back({0.1f, 7, 1, 0.01f});
    s.engine.RunFrames(12);
    EXPECT_EQ(ps->particleCount(), 7);
}

TEST(ParticleSystem, StopEndsEmissionAndStoppedFiresOnceTheLastParticleDies) {
    ParticleScene s;
    ParticleSettings st;
    st.emissionRate = 60;
    st.startLifetime = 0.5f;
    ParticleSystem* ps = s.Make(st);
    int stoppedCalls = 0;
    ps->stopped += [&] { ++stoppedCalls; };
    s.engine.RunFrames(30);
    ASSERT_GT(ps->particleCount(), 0);
    ps->Stop();
    EXPECT_FALSE(ps->isEmitting());
    EXPECT_TRUE(ps->isPlaying()) << "live particles keep the system playing";
    int before = ps->particleCount();
    // A particle may die in this frame, so the count can fall but must not rise.
    s.engine.RunFrames(1);
    EXPECT_LE(ps->particleCount(), before) << "no new particles after Stop";
    // With the frame above that makes 41 frames, about 0.68 s, longer than the 0.5 s lifetime of
    // the youngest particle.
    s.engine.RunFrames(40);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_EQ(stoppedCalls, 1);
    s.engine.RunFrames(10);
    EXPECT_EQ(stoppedCalls, 1);
    ps->Play();
    s.engine.RunFrames(10);
    EXPECT_GT(ps->particleCount(), 0) << "Play after a stop starts again";
}

TEST(ParticleSystem, NonLoopingSystemEndsByItselfAfterItsDuration) {
    ParticleScene s;
    ParticleSettings st;
    st.loop = false;
    st.duration = 0.5f;
    st.emissionRate = 20;
    st.startLifetime = 0.25f;
    ParticleSystem* ps = s.Make(st);
    bool stopped = false;
    ps->stopped += [&] { stopped = true; };
    // Emission ends at 0.5 s and the last particle dies by about 0.75 s, or frame 45, so 60 frames
    // leave room.
    s.engine.RunFrames(60);
    EXPECT_TRUE(stopped);
    EXPECT_FALSE(ps->isPlaying());
}

TEST(ParticleSystem, GravityPullsAndStartSpeedPushesAlongTheObjectsUp) {
    ParticleScene s;
    ParticleSettings st;
    st.emissionRate = 0;
    // No spread, so the particle goes straight up and x stays 0.
    st.shapeAngle = 0;
    st.startSpeed = 2.0f;
    st.startLifetime = 5.0f;
    st.gravityModifier = 0;
    ParticleSystem* rising = s.Make(st);
    st.gravityModifier = 1;
    ParticleSystem* falling = s.Make(st);
    rising->Emit(1);
    falling->Emit(1);
    for (int i = 0; i < 50; ++i) {
        rising->Simulate(0.02f);
        falling->Simulate(0.02f);
    }
    // 1 s: 2 units up; with gravity 2 - 9.81/2 (about -2.9), integrated step by step.
    EXPECT_NEAR(rising->particles()[0].position.y, 2.0f, 1e-3f);
    // Simple steps of 0.02 s miss the exact fall by 9.81 x 0.02 / 2, about 0.098, which the
    // tolerance of 0.15 allows for.
    EXPECT_NEAR(falling->particles()[0].position.y, 2.0f - 9.81f * 0.5f, 0.15f);
    EXPECT_NEAR(rising->particles()[0].position.x, 0.0f, 1e-4f);
}

TEST(ParticleSystem, LiveParticlesCanBeReadChangedAndWrittenBack) {
    ParticleScene s;
    ParticleSettings st;
    st.emissionRate = 0;
    st.startLifetime = 5.0f;
    st.maxParticles = 50;
    ParticleSystem* ps = s.Make(st);
    ps->Emit(40);
    std::vector<Particle> buffer(30);  // smaller than the live count: only the first 30 come back
    int n = ps->GetParticles(buffer);
    ASSERT_EQ(n, 30);
    for (int i = 0; i < n; ++i) buffer[static_cast<size_t>(i)].position = {7, 8, 9};
    // Replaces the live set instead of overwriting its first 30, so the other 10 of the 40 are
    // gone.
    ps->SetParticles(buffer, n);
    ASSERT_EQ(ps->particleCount(), 30);
    for (const Particle& p : ps->particles()) EXPECT_EQ(p.position, (Vector3{7, 8, 9}));
    std::vector<Particle> many(80);
    ps->SetParticles(many, 80);
    EXPECT_EQ(ps->particleCount(), 50) << "writing back never exceeds the maximum count";
    std::vector<Particle> empty;
    EXPECT_EQ(ps->GetParticles(empty), 0);
    // A negative count is taken as none and clears the system.
    ps->SetParticles(buffer, -4);
    EXPECT_EQ(ps->particleCount(), 0);
}

TEST(ParticleSystem, PerAxisStartSizeDrawsARectangleTurnedWithTheParticle) {
    struct Case {
        float rotation;
        Vector2 extent;  // drawn width and height of the bounding box
    };
    for (const Case& c : {Case{0, {4, 1}}, Case{90, {1, 4}}}) {
        ParticleScene s;
        ParticleSettings st;
        st.emissionRate = 0;
        st.startSpeed = 0.0f;
        st.startSizeXY = Vector2{4, 1};
        st.startRotation = c.rotation;
        ParticleSystem* ps = s.Make(st);
        ps->Emit(1);
        DrawList list;
        ps->Draw(list);
        ASSERT_EQ(list.vertices().size(), 4u);
        // The box is measured over all four corners, so the check does not depend on their order
        // or on where the particle is.
        float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
        for (const auto& v : list.vertices()) {
            minX = std::min(minX, v.position.x);
            maxX = std::max(maxX, v.position.x);
            minY = std::min(minY, v.position.y);
            maxY = std::max(maxY, v.position.y);
        }
        EXPECT_NEAR(maxX - minX, c.extent.x, 1e-4f) << c.rotation;
        EXPECT_NEAR(maxY - minY, c.extent.y, 1e-4f) << c.rotation;
    }
}

TEST(ParticleSystem, ColourOverLifeBlendsBetweenKeys) {
    ParticleScene s;
    ParticleSettings st;
    st.emissionRate = 0;
    st.startLifetime = 1.0f;
    st.colorOverLifetime = {{0.0f, Color(1, 1, 1, 1)}, {1.0f, Color(1, 1, 1, 0)}};
    ParticleSystem* ps = s.Make(st);
    ps->Emit(1);
    // Half of the 1 s lifetime, so alpha is midway between the keys 1 and 0.
    ps->Simulate(0.5f);
    DrawList list;
    ps->Draw(list);
    ASSERT_EQ(list.vertices().size(), 4u);
    EXPECT_NEAR(list.vertices()[0].color.a, 0.5f, 1e-4f);
}

}  // namespace
}  // namespace rb
