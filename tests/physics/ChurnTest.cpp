/*
 * Stress test that makes random changes to a running physics scene and checks the bookkeeping of
 * contact events. For each seed a Balance component on every ledge, zone and ball counts open
 * contacts and writes mismatches to a shared fault list. Changes come from two places: the frame
 * loop, between frames, and hooks on some balls, in the middle of event delivery. The fault list
 * is read only after all objects are destroyed, so that events sent during the teardown count as
 * well.
 */
#include <gtest/gtest.h>

#include <map>
#include <random>

#include "PhysicsTestScene.h"
#include "engine/core/Log.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsWorld2D.h"

using namespace rb;
using rbtest::PhysicsScene;

namespace {

// Tracks, per other object, how many enters it has heard without the matching exit.
class Balance final : public Component {
public:
    // Keys are "t:" or "c:" plus the object's name, so names must be unique within a seed. The
    // prefix keeps trigger and collision contacts apart when a collider changes from one kind to
    // the other.
    std::map<std::string, int> open;
    std::vector<std::string>* faults = nullptr;  // outlives the component
    int* events = nullptr;
    std::function<void()> onAnyEnter;
    // A count above 1 means a second enter came before the exit of the first. The hook runs last
    // because it may deactivate this object, and OnDisable then clears the map; a count made after
    // that would stay behind and make the next enter look doubled.
    void Enter(const std::string& who) {
        ++*events;
        if (++open[who] > 1) faults->push_back(gameObject()->name + " entered " + who + " twice");
        if (onAnyEnter) onAnyEnter();
    }
    // An unknown name starts at 0 in the map, so an exit without an enter gives -1 and is
    // recorded.
    void Exit(const std::string& who) {
        ++*events;
        if (--open[who] < 0) faults->push_back(gameObject()->name + " left " + who + " without entering");
    }
    // Going inactive it hears no more exits, so it forgets what it touched.
    void OnDisable() override { open.clear(); }
    void OnTriggerEnter2D(Collider2D* c) override { Enter("t:" + c->gameObject()->name); }
    void OnTriggerExit2D(Collider2D* c) override { Exit("t:" + c->gameObject()->name); }
    void OnCollisionEnter2D(const Collision2D& c) override { Enter("c:" + c.gameObject->name); }
    void OnCollisionExit2D(const Collision2D& c) override { Exit("c:" + c.gameObject->name); }
};

}  // namespace

// Bodies dropped into a pit of triggers and ledges while random code switches colliders,
// objects, body types and parents, teleports things and destroys them, partly from inside the
// callbacks. Every enter must be answered by exactly one exit, and nothing may crash.
TEST(PhysicsChurn, RandomChangesKeepEnterAndExitBalanced) {
  int totalEvents = 0;
  for (unsigned seed = 1; seed <= 30; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    ScopedLogCapture quiet;  // refused reparentings are expected here
    PhysicsScene s;
    std::mt19937 rng(seed);
    // The mt19937 sequence is fixed by the standard, and a plain remainder keeps the picks the
    // same with every library, which uniform_int_distribution does not promise. The traced seed
    // therefore repeats the same picks as long as the code asks for them in the same order.
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    // Weak, because the churn destroys objects while the list still names them.
    std::vector<WeakRef<GameObject>> things;
    std::vector<std::string> faults;
    int events = 0;
    auto watch = [&](GameObject* g) {
        auto* b = g->AddComponent<Balance>();
        b->faults = &faults;
        b->events = &events;
        return b;
    };
    s.Ground("floor", 0, -4, 30);
    for (int i = 0; i < 12; ++i) {
        // Numbers 0, 3, 6 and 9 become tall zones at x = -6, -3, 0 and 3; the other eight become
        // thin ledges.
        GameObject* g = i % 3 == 0 ? s.Trigger("zone" + std::to_string(i), {static_cast<float>(i - 6), 0}, {1.5f, 6})
                                   : s.Ground("ledge" + std::to_string(i), static_cast<float>(i - 6), -1.0f, 1, 0.3f);
        watch(g);
        things.emplace_back(g);
    }
    for (int i = 0; i < 20; ++i) {
        // Start heights rise by 1 per ball, more than the 0.6 diameter, so no two balls overlap at
        // the start and they arrive one after another.
        GameObject* b = s.Ball("ball" + std::to_string(i), {static_cast<float>(pick(12) - 6), 3.0f + static_cast<float>(i)},
                               0.3f);
        auto* bal = watch(b);
        things.emplace_back(b);
        if (i % 5 == 0) {
            // b is copied because the loop variable is gone when the hook runs; what is captured
            // by reference lives until the seed ends. Half of the twelve picks change nothing, so
            // many contacts run their normal course.
            bal->onAnyEnter = [&, b] {
                switch (pick(12)) {
                    case 0: b->GetComponent<CircleCollider2D>()->SetEnabled(false); break;
                    case 1: Destroy(b); break;
                    case 2: b->SetActive(false); break;
                    case 3: b->GetComponent<Rigidbody2D>()->SetKinematic(!b->GetComponent<Rigidbody2D>()->isKinematic()); break;
                    case 4: b->GetComponent<CircleCollider2D>()->SetTrigger(!b->GetComponent<CircleCollider2D>()->isTrigger()); break;
                    case 5: b->GetComponent<Rigidbody2D>()->SetSimulated(false); break;
                    default: break;
                }
            };
        }
    }
    for (int frame = 0; frame < 400; ++frame) {
        GameObject* g = things[static_cast<size_t>(pick(static_cast<int>(things.size())))].Get();
        // An empty ref or an object already marked destroyed means no change this frame, but the
        // frame still runs.
        if (g && !g->IsDestroyed()) {
            switch (pick(8)) {
                case 0: g->SetActive(!g->activeSelf()); break;
                case 1:
                    if (auto* c = g->GetComponent<Collider2D>()) c->SetEnabled(!c->enabled());
                    break;
                case 2:
                    if (auto* c = g->GetComponent<Collider2D>()) c->SetTrigger(!c->isTrigger());
                    break;
                case 3:
                    if (auto* rb = g->GetComponent<Rigidbody2D>())
                        rb->SetBodyType(rb->isKinematic() ? RigidbodyType2D::Dynamic : RigidbodyType2D::Kinematic);
                    break;
                case 4: g->transform().SetPosition({static_cast<float>(pick(12) - 6), static_cast<float>(pick(6))}); break;
                case 5: {
                    // Balls only: a body with two colliders hears the same neighbour twice, by right.
                    GameObject* other = things[static_cast<size_t>(pick(static_cast<int>(things.size())))].Get();
                    if (other && other != g && !other->IsDestroyed() && g->GetComponent<Rigidbody2D>())
                        g->SetParent(pick(2) ? other : nullptr);
                    break;
                }
                case 6:
                    // Reached with a chance of 1/8 * 1/6 = 1/48 per frame, so about 8 times in 400
                    // frames, which leaves most of the 32 objects to the churn.
                    if (pick(6) == 0) Destroy(g);
                    break;
                default:
                    if (auto* rb = g->GetComponent<Rigidbody2D>()) rb->SetSimulated(!rb->simulated());
                    break;
            }
        }
        s.engine.RunFrames(1);
    }
    // Switching the survivors on again lets contacts form once more, so the destruction below has
    // open pairs to end.
    for (auto& ref : things)
        if (GameObject* g = ref.Get()) g->SetActive(true);
    s.engine.RunFrames(2);
    for (auto& ref : things)
        if (GameObject* g = ref.Get()) Destroy(g);
    s.engine.RunFrames(2);
    EXPECT_EQ(Physics2D::ActiveWorld()->ContactPairCount(), 0u) << "nothing left touching";
    totalEvents += events;
    EXPECT_TRUE(faults.empty()) << faults.size() << " faults, first: " << (faults.empty() ? "" : faults.front());
  }
  // Without this the test would also pass if nothing had ever touched.
  EXPECT_GT(totalEvents, 1000) << "the churn did make contacts";
}
