/*
 * Checks two static helpers on game objects: the bulk removal of an object's children and the
 * layer mask test. The removal tests build a small scene through Board, call the helper on its
 * root, and run one frame where they need to see the result, because removal is queued and takes
 * effect at the end of the frame. The mask test moves one object through a table of layers and
 * compares each answer with the expected one.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "game/services/Extended.h"

namespace {

// The members initialise in declaration order: the scene comes from the engine and the root from
// the scene. Moving one above what it depends on would read an object that is not built yet.
struct Board {
    rb::Engine engine{{.deterministic = true}};
    rb::Scene& scene = engine.scenes().CreateEmptyActiveScene();
    rb::GameObject* root = scene.CreateObject("content");
    explicit Board(int children) {
        for (int i = 0; i < children; ++i) scene.CreateObject("item " + std::to_string(i), root);
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> out;
        for (const auto& c : root->children()) out.push_back(c->name);
        return out;
    }
};

// Skips the five characters of "item ", so "item 4" gives 4. A name without a number after that
// prefix makes std::stoi throw.
int IndexOf(const rb::GameObject& g) { return std::stoi(g.name.substr(5)); }

}  // namespace

TEST(ExtendedRemoveAllChild, RemovesTheChildrenTheConditionPicks) {
    struct Case {
        const char* name;
        int children;
        std::function<bool(rb::GameObject&)> condition;
        std::vector<std::string> remaining;
    };
    // In the first row the condition holds for 1, 3 and 5, which leaves 0, 2 and 4. The second row
    // passes an empty std::function, which must not be called and counts as a match for every
    // child.
    const Case cases[] = {
        {"every second child", 6, [](rb::GameObject& g) { return IndexOf(g) % 2 == 1; },
         {"item 0", "item 2", "item 4"}},
        {"no condition takes all", 4, {}, {}},
        {"condition never holds", 3, [](rb::GameObject&) { return false; }, {"item 0", "item 1", "item 2"}},
        {"only the last", 3, [](rb::GameObject& g) { return IndexOf(g) == 2; }, {"item 0", "item 1"}},
        {"only child", 1, [](rb::GameObject&) { return true; }, {}},
    };
    for (const Case& c : cases) {
        Board b(c.children);
        rb::game::Extended::RemoveAllChild(b.root, c.condition);
        EXPECT_EQ(b.root->ChildCount(), c.children) << c.name << ": removal waits for the end of the frame";
        b.engine.RunFrames(1);
        EXPECT_EQ(b.Names(), c.remaining) << c.name;
    }
}

TEST(ExtendedRemoveAllChild, VisitsFromTheLastChildToTheFirst) {
    Board b(5);
    std::vector<std::string> visited;
    // Returning true picks every child during the walk, so the recorded order also shows that no
    // child is skipped or visited twice while removals are being queued.
    rb::game::Extended::RemoveAllChild(b.root, [&](rb::GameObject& g) {
        visited.push_back(g.name);
        return true;
    });
    EXPECT_EQ(visited, (std::vector<std::string>{"item 4", "item 3", "item 2", "item 1", "item 0"}));
}

TEST(ExtendedRemoveAllChild, MissingOrEmptyRootAndGrandchildren) {
    rb::game::Extended::RemoveAllChild(nullptr, [](rb::GameObject&) { return true; });  // nothing to do
    Board empty(0);
    rb::game::Extended::RemoveAllChild(empty.root);
    empty.engine.RunFrames(1);
    EXPECT_FALSE(empty.root->IsDestroyed()) << "the root itself is never removed";

    Board b(2);
    auto* grandchild = b.scene.CreateObject("icon", b.root->GetChild(0));
    // The weak reference turns false once the object is gone, where the raw pointer would dangle.
    rb::WeakRef<rb::GameObject> ref = grandchild;
    rb::game::Extended::RemoveAllChild(b.root, [](rb::GameObject& g) { return g.name == "item 0"; });
    b.engine.RunFrames(1);
    EXPECT_FALSE(ref) << "a removed child takes its own children";
    EXPECT_EQ(b.Names(), (std::vector<std::string>{"item 1"}));
}

TEST(ExtendedRemoveAllChild, ChildrenAlreadyGoingAreNotAskedAbout) {
    Board b(3);
    // No frame runs after this call, so item 1 is still on its way out when the removal walks the
    // list.
    rb::Destroy(b.root->GetChild(1));
    std::vector<std::string> asked;
    rb::game::Extended::RemoveAllChild(b.root, [&](rb::GameObject& g) {
        asked.push_back(g.name);
        return false;
    });
    EXPECT_EQ(asked, (std::vector<std::string>{"item 2", "item 0"}));
}

TEST(ExtendedIsInLayerMask, BitOfTheLayerDecides) {
    struct Case {
        int layer;
        uint32_t mask;
        bool expected;
    };
    // The layer is reduced to its low five bits before the shift: 33 becomes 1 and -1 becomes 31.
    const Case cases[] = {
        {0, 0x1, true},
        {0, 0x2, false},
        {8, 1u << 8, true},
        {8, ~(1u << 8), false},
        {3, 0, false},
        {30, 1u << 30, true},
        // Layer 31 is the sign bit of a signed mask; its bit set still means "in the mask".
        {31, 1u << 31, true},
        {31, 0xFFFFFFFFu, true},
        {31, 0x7FFFFFFFu, false},
        {5, 0xFFFFFFFFu, true},
        // Layers outside 0..31 count modulo 32.
        {33, 1u << 1, true},
        {-1, 1u << 31, true},
    };
    rb::Engine engine({.deterministic = true});
    rb::Scene& scene = engine.scenes().CreateEmptyActiveScene();
    auto* go = scene.CreateObject("probe");
    for (const Case& c : cases) {
        go->SetLayer(c.layer);
        EXPECT_EQ(rb::game::Extended::IsInLayerMask(go, c.mask), c.expected)
            << "layer " << c.layer << " mask 0x" << std::hex << c.mask;
    }
    // The mask has every bit set, so a false answer can come only from the null object.
    EXPECT_FALSE(rb::game::Extended::IsInLayerMask(nullptr, 0xFFFFFFFFu));
}
