/*
 * Builds a running engine with one empty scene and fills it with colliders, so a test can place
 * objects, step the simulation and read back contacts. ContactRecorder is added to an object and
 * logs the callbacks physics delivers to it, while PhysicsScene holds the engine and returns
 * pointers to the objects it makes. The usual order is scene, objects, Steps, then checks on
 * positions or the log. Physics settings are global, so PhysicsScene resets them both when it is
 * made and when it goes.
 */
#pragma once
// Small scenes for the physics tests: ground boxes, balls, and a component that writes down
// every contact callback it receives.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/Rigidbody2D.h"

namespace rbtest {

// Writes "enter:<other>", "stay:<other>", "exit:<other>" (triggers) and "hit:", "touch:",
// "leave:" (solid contacts); stays are counted, not written.
class ContactRecorder : public rb::Component {
public:
    std::vector<std::string> events;
    // Trigger stays and solid stays share this count, so a test with both kinds cannot tell them
    // apart here.
    int stays = 0;
    rb::Collision2D lastEnter;
    std::function<void(rb::Collider2D*)> onTriggerEnter;
    std::function<void(const rb::Collision2D&)> onCollisionEnter;

    void OnTriggerEnter2D(rb::Collider2D* other) override {
        // The event is stored before the hook runs, so a hook that reads events already finds its
        // own entry.
        events.push_back("enter:" + other->gameObject()->name);
        if (onTriggerEnter) onTriggerEnter(other);
    }
    void OnTriggerStay2D(rb::Collider2D*) override { ++stays; }
    void OnTriggerExit2D(rb::Collider2D* other) override { events.push_back("exit:" + other->gameObject()->name); }
    void OnCollisionEnter2D(const rb::Collision2D& c) override {
        events.push_back("hit:" + c.gameObject->name);
        lastEnter = c;
        if (onCollisionEnter) onCollisionEnter(c);
    }
    void OnCollisionStay2D(const rb::Collision2D&) override { ++stays; }
    void OnCollisionExit2D(const rb::Collision2D& c) override { events.push_back("leave:" + c.gameObject->name); }

    int Count(const std::string& event) const {
        int n = 0;
        // The comparison adds 0 or 1, so the whole string must match: "hit:wall" is not counted
        // for "hit:wall2".
        for (const auto& e : events) n += e == event;
        return n;
    }
};

class PhysicsScene {
public:
    PhysicsScene() : engine({.deterministic = true}) {
        rb::PhysicsSettings::Global().ResetToDefaults();
        scene = &engine.scenes().CreateEmptyActiveScene("Physics");
    }
    ~PhysicsScene() { rb::PhysicsSettings::Global().ResetToDefaults(); }

    // A static box whose top edge is at top.
    rb::GameObject* Ground(const std::string& name, float centerX, float top, float width, float height = 1.0f,
                           int layer = 0) {
        rb::GameObject* g = scene->CreateObject(name);
        g->SetLayer(layer);
        // Positions are centres: top 0 with height 1 gives a centre at -0.5. No Rigidbody2D is
        // added, which leaves the box static.
        g->transform().SetPosition({centerX, top - height / 2});
        g->AddComponent<rb::BoxCollider2D>()->SetSize({width, height});
        return g;
    }

    rb::GameObject* Ball(const std::string& name, rb::Vector2 at, float radius = 0.5f, int layer = 0) {
        rb::GameObject* b = scene->CreateObject(name);
        b->SetLayer(layer);
        b->transform().SetPosition(at);
        b->AddComponent<rb::CircleCollider2D>()->SetRadius(radius);
        // The new body is dynamic and falls, so tests that need a hovering ball set its gravity
        // scale to 0.
        b->AddComponent<rb::Rigidbody2D>();
        return b;
    }

    rb::GameObject* Trigger(const std::string& name, rb::Vector2 at, rb::Vector2 size, int layer = 0) {
        rb::GameObject* t = scene->CreateObject(name);
        t->SetLayer(layer);
        t->transform().SetPosition(at);
        auto* box = t->AddComponent<rb::BoxCollider2D>();
        box->SetSize(size);
        box->SetTrigger(true);
        return t;
    }

    void Steps(int n) {
        // 60 frames a second against 50 steps: run frames until n more fixed steps have passed.
        uint64_t target = engine.time().fixedStepCount + static_cast<uint64_t>(n);
        while (engine.time().fixedStepCount < target) engine.RunFrames(1);
    }

    rb::Engine engine;
    rb::Scene* scene = nullptr;
};

}  // namespace rbtest
