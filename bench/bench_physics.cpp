// links: rb_physics rb_core box2d::box2d
// Cost of one physics step in a level-sized world: 400 static tiles, 60 dynamic bodies rolling
// over them, 20 trigger areas, every contact delivered. The same world is stepped once through
// the bridge and once built straight on Box2D, in the same run; the bridge run also times its
// own Box2D step, so "overhead_pct" is what the bridge adds on top of the solver.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <chrono>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace {

// Both worlds are built from these counts and the position functions below, so a change here
// alters both alike and keeps the comparison fair. The floor tiles have their centres at x = 0 to
// 299, which must stay wide enough for the last ball at 278.
constexpr int kFloorTiles = 300, kLedgeTiles = 100, kBalls = 40, kBoxes = 20, kSensors = 20;
constexpr float kStep = 0.02f;      // s
constexpr int kKickEvery = 100;     // steps between pushes, so the bodies keep rolling
constexpr float kKickSpeed = 3.0f;  // units/s

// The three rows of positions are offset so that nothing starts inside anything else: balls stand
// at 5, 12, 19, boxes at 8, 22, 36 and sensors at 10, 24, 38, which leaves at least 2 units
// between centres.
float BallX(int i) { return 5.0f + 7.0f * static_cast<float>(i); }
float BoxX(int i) { return 8.0f + 14.0f * static_cast<float>(i); }
float SensorX(int i) { return 10.0f + 14.0f * static_cast<float>(i); }
// Tiles one unit wide at every second unit leave gaps of one unit. At y = 4 they hang well above
// the bodies, so at the start they add static shapes to the world but no contacts.
float LedgeX(int i) { return 30.0f + static_cast<float>(i) * 2.0f; }
// Turns round every kKickEvery steps: steps 0 to 99 give +1, 100 to 199 give -1, 200 to 299 give
// +1 again. A push lasts 2 s of simulated time, about 6 units at kick speed, so the balls swing to
// and fro instead of running off the end of the floor.
float KickDirection(long step) { return (step / kKickEvery) % 2 == 0 ? 1.0f : -1.0f; }

// What game code listening to every contact costs at least: a call per event.
class ContactCounter final : public rb::Component {
public:
    // Stay events count too, so this total grows with every step a contact lasts. CountingListener
    // sees only begins and ends, so the "events" figures of the two benchmarks are not meant to
    // match.
    long events = 0;
    void OnCollisionEnter2D(const rb::Collision2D&) override { ++events; }
    void OnCollisionStay2D(const rb::Collision2D&) override { ++events; }
    void OnCollisionExit2D(const rb::Collision2D&) override { ++events; }
    void OnTriggerEnter2D(rb::Collider2D*) override { ++events; }
    void OnTriggerStay2D(rb::Collider2D*) override { ++events; }
    void OnTriggerExit2D(rb::Collider2D*) override { ++events; }
};

// Member order matters: the scene pointer is initialised from the engine, so the engine has to be
// declared first. The vectors only point at components that were added to the scene's objects.
struct BridgeLevel {
    rb::Engine engine{{.deterministic = true}};
    rb::Scene* scene = &engine.scenes().CreateEmptyActiveScene("Bench");
    std::vector<rb::Rigidbody2D*> balls;
    std::vector<ContactCounter*> counters;

    BridgeLevel() {
        // A tile gets a collider but no Rigidbody2D; BareLevel mirrors it with a static body.
        auto tile = [&](float x, float y) {
            rb::GameObject* g = scene->CreateObject("tile");
            g->transform().SetPosition({x, y});
            g->AddComponent<rb::BoxCollider2D>();
        };
        for (int i = 0; i < kFloorTiles; ++i) tile(static_cast<float>(i), -0.5f);
        for (int i = 0; i < kLedgeTiles; ++i) tile(LedgeX(i), 4.0f);
        for (int i = 0; i < kSensors; ++i) {
            rb::GameObject* g = scene->CreateObject("coin");
            // Centred at 0.6, the area reaches down to 0.1 above the floor's top at y = 0, so a
            // ball resting with its centre at 0.5 passes through it and sets off the trigger
            // events.
            g->transform().SetPosition({SensorX(i), 0.6f});
            auto* box = g->AddComponent<rb::BoxCollider2D>();
            box->SetTrigger(true);
            counters.push_back(g->AddComponent<ContactCounter>());
        }
        for (int i = 0; i < kBalls; ++i) {
            rb::GameObject* g = scene->CreateObject("ball");
            g->transform().SetPosition({BallX(i), 0.6f});
            g->AddComponent<rb::CircleCollider2D>();
            // Only the balls are remembered for Kick; the boxes get no push of their own and move
            // only through gravity and what hits them.
            balls.push_back(g->AddComponent<rb::Rigidbody2D>());
            counters.push_back(g->AddComponent<ContactCounter>());
        }
        for (int i = 0; i < kBoxes; ++i) {
            rb::GameObject* g = scene->CreateObject("box");
            g->transform().SetPosition({BoxX(i), 0.6f});
            g->AddComponent<rb::BoxCollider2D>()->SetSize({0.9f, 0.9f});
            g->AddComponent<rb::Rigidbody2D>();
            counters.push_back(g->AddComponent<ContactCounter>());
        }
    }
    rb::PhysicsWorld2D& world() { return scene->Service<rb::PhysicsWorld2D>(); }
    void Kick(long step) {
        float d = KickDirection(step);
        // Only the horizontal speed is replaced. Keeping the vertical one lets a ball that is
        // falling or bouncing carry on as the solver left it.
        for (auto* b : balls) b->SetVelocity({d * kKickSpeed, b->velocity().y});
    }
    long Events() const {
        long n = 0;
        for (auto* c : counters) n += c->events;
        return n;
    }
};

// Box2D calls these once when two fixtures start touching and once when they part, sensors
// included, so a ball lying still on a tile adds nothing after its first touch.
struct CountingListener final : b2ContactListener {
    long events = 0;
    void BeginContact(b2Contact*) override { ++events; }
    void EndContact(b2Contact*) override { ++events; }
};

// The same world written directly against Box2D, one body per collider as the bridge makes it.
struct BareLevel {
    b2World world{b2Vec2(0.0f, -9.81f)};
    CountingListener listener;
    std::vector<b2Body*> balls;

    BareLevel() {
        // Box2D stores the pointer, not a copy, so the listener has to stay at this address for as
        // long as the world is stepped.
        world.SetContactListener(&listener);
        auto body = [&](b2BodyType type, float x, float y) {
            b2BodyDef def;
            def.type = type;
            def.position.Set(x, y);
            def.angularDamping = 0.05f;
            return world.CreateBody(&def);
        };
        // SetAsBox takes half extents: 0.5 makes a tile of 1 x 1, and 0.45 makes the 0.9 x 0.9 box
        // that BridgeLevel sets by its full size. CreateFixture clones the shape, so the local one
        // may go out of scope.
        auto box = [&](b2Body* b, float half, bool sensor) {
            b2PolygonShape shape;
            shape.SetAsBox(half, half);
            b2FixtureDef def;
            def.shape = &shape;
            def.isSensor = sensor;
            def.density = 1.0f;
            def.friction = 0.4f;
            b->CreateFixture(&def);
        };
        for (int i = 0; i < kFloorTiles; ++i) box(body(b2_staticBody, static_cast<float>(i), -0.5f), 0.5f, false);
        for (int i = 0; i < kLedgeTiles; ++i) box(body(b2_staticBody, LedgeX(i), 4.0f), 0.5f, false);
        for (int i = 0; i < kSensors; ++i) box(body(b2_staticBody, SensorX(i), 0.6f), 0.5f, true);
        for (int i = 0; i < kBalls; ++i) {
            b2Body* b = body(b2_dynamicBody, BallX(i), 0.6f);
            b2CircleShape shape;
            shape.m_radius = 0.5f;
            b2FixtureDef def;
            def.shape = &shape;
            // Mass is density times area. With a radius of 0.5 the area is pi * 0.25, about 0.785,
            // so the density comes to about 1.273.
            def.density = 1.0f / (b2_pi * 0.25f);  // mass 1, as the bridge sets it
            def.friction = 0.4f;
            b->CreateFixture(&def);
            balls.push_back(b);
        }
        for (int i = 0; i < kBoxes; ++i) box(body(b2_dynamicBody, BoxX(i), 0.6f), 0.45f, false);
    }
    void Kick(long step) {
        float d = KickDirection(step);
        for (auto* b : balls) b->SetLinearVelocity({d * kKickSpeed, b->GetLinearVelocity().y});
    }
};

void BM_Box2DBare(benchmark::State& state) {
    BareLevel level;
    long step = 0;
    for (auto _ : state) {
        // True at step 0 as well, so the balls roll from the first measured step. The push falls
        // inside the timed loop, here and in BM_Bridge, but only once in a hundred steps.
        if (step % kKickEvery == 0) level.Kick(step);
        level.world.Step(kStep, 8, 3);
        ++step;
    }
    state.counters["events"] = static_cast<double>(level.listener.events);
}
BENCHMARK(BM_Box2DBare)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

void BM_Bridge(benchmark::State& state) {
    BridgeLevel level;
    rb::PhysicsWorld2D& world = level.world();
    long step = 0;
    double solver = 0.0;
    for (auto _ : state) {
        if (step % kKickEvery == 0) level.Kick(step);
        world.Step(kStep);
        // The value covers the latest step only, so it has to be added up after each one.
        solver += world.lastSolverSeconds();
        ++step;
    }
    // Average per step in microseconds: 0.5 s of solver time over 10,000 steps gives 50.
    state.counters["solver_us"] = solver / static_cast<double>(state.iterations()) * 1e6;
    state.counters["events"] = static_cast<double>(level.Events());
}
BENCHMARK(BM_Bridge)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

// Both worlds stepped in turn within one loop, so machine noise falls on both alike.
void BM_BridgeOverBare(benchmark::State& state) {
    BareLevel bare;
    BridgeLevel bridge;
    rb::PhysicsWorld2D& world = bridge.world();
    using Clock = std::chrono::steady_clock;
    double bareSeconds = 0.0, bridgeSeconds = 0.0;
    long step = 0;
    for (auto _ : state) {
        // Both worlds are pushed at the same step and before the first clock reading, so the
        // pushes enter neither sum.
        if (step % kKickEvery == 0) {
            bare.Kick(step);
            bridge.Kick(step);
        }
        auto t0 = Clock::now();
        bare.world.Step(kStep, 8, 3);
        // One reading ends the bare step and starts the bridge step, so no time between the two is
        // lost or counted twice.
        auto t1 = Clock::now();
        world.Step(kStep);
        auto t2 = Clock::now();
        bareSeconds += std::chrono::duration<double>(t1 - t0).count();
        bridgeSeconds += std::chrono::duration<double>(t2 - t1).count();
        ++step;
    }
    double n = static_cast<double>(state.iterations());
    state.counters["bare_us"] = bareSeconds / n * 1e6;
    state.counters["bridge_us"] = bridgeSeconds / n * 1e6;
    // Taken from the two totals, not from an average of per-step ratios, so one odd step weighs
    // little. 60 us against 50 us gives (1.2 - 1) * 100 = 20. The time the library itself reports
    // for this benchmark covers both steps together.
    state.counters["overhead_pct"] = (bridgeSeconds / bareSeconds - 1.0) * 100.0;
}
BENCHMARK(BM_BridgeOverBare)->Unit(benchmark::kMicrosecond)->MinTime(3.0);

}  // namespace

BENCHMARK_MAIN();
