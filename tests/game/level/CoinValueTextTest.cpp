/*
 * Exercises the floating coin label in two forms: one put together by hand, which finds or is
 * given a Text and rests until Complete is called, and one made by the spawner, which rises, fades
 * and destroys itself. Engines are deterministic and frames are stepped by hand, with a frame run
 * before destruction is checked. Weak references taken beforehand tell whether an object is gone,
 * since a raw pointer cannot.
 */
#include "game/level/CoinValueText.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/OperationRegistry.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Text.h"

using namespace rb;
using rb::game::CoinValueText;

namespace {

struct Label {
    Engine engine{{.deterministic = true}};
    Scene* scene = &engine.scenes().CreateEmptyActiveScene("Coins");
    GameObject* root = scene->CreateObject("CoinValue");
    Text* text = scene->CreateObject("Value", root)->AddComponent<Text>();
    // The child Text must exist before this line: the label has already found it when a test reads
    // coinValueText without running a frame.
    CoinValueText* label = root->AddComponent<CoinValueText>();
};

TEST(CoinValueTextTest, ShowsPlusAndTheValue) {
    const std::pair<int, const char*> cases[] = {{1, "+1"}, {3, "+3"}, {0, "+0"}, {12345, "+12345"}};
    Label l;
    for (const auto& [value, shown] : cases) {
        l.label->SetValue(value);
        EXPECT_EQ(l.text->text, shown) << value;
    }
}

TEST(CoinValueTextTest, FindsTheTextBelowItOnlyWhenNoneIsSet) {
    Label l;
    EXPECT_EQ(l.label->coinValueText.Get(), l.text);

    Text* other = l.scene->CreateObject("Other")->AddComponent<Text>();
    GameObject* second = l.scene->CreateObject("Second");
    l.scene->CreateObject("Decoy", second)->AddComponent<Text>();
    auto* wired = second->AddComponent<CoinValueText>();
    // Assigned while Decoy sits below the label. The value must go to this text and not to a child
    // found by searching.
    wired->coinValueText = other;
    wired->SetValue(7);
    EXPECT_EQ(other->text, "+7");
}

TEST(CoinValueTextTest, CompleteDestroysTheGivenObjectAndTheAnimationEventItsOwn) {
    Label l;
    GameObject* spare = l.scene->CreateObject("Spare");
    WeakRef<GameObject> spareRef(spare), rootRef(l.root);
    // A null argument destroys nothing, not even the label's own object: rootRef still holds after
    // the frame, while spare is gone.
    l.label->Complete(nullptr);
    l.label->Complete(spare);
    l.engine.RunFrames(1);
    EXPECT_FALSE(spareRef);
    ASSERT_TRUE(rootRef);

    // Called by name and without an argument, the operation destroys the label's own object.
    EXPECT_TRUE(OperationRegistry::Global().Call(*l.root, "Complete"));
    l.engine.RunFrames(1);
    EXPECT_FALSE(rootRef);
}

TEST(CoinValueTextTest, ASpawnedLabelRisesFadesAndRemovesItself) {
    Engine engine({.deterministic = true});
    Scene& scene = engine.scenes().CreateEmptyActiveScene("Level 3");
    auto spawn = CoinValueText::Spawner(scene);
    spawn("+3", {2, 1, 0});
    GameObject* g = scene.Find("CoinValue");
    ASSERT_NE(g, nullptr);
    WeakRef<GameObject> ref(g);
    auto* mesh = g->GetComponent<TextMesh>();
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->text, "+3");

    // Half the rise, counted at 60 frames a second.
    engine.RunFrames(static_cast<int>(CoinValueText::kRiseSeconds * 60 / 2));
    ASSERT_TRUE(ref);
    EXPECT_GT(g->transform().Position().y, 1.0f);
    EXPECT_LT(g->transform().Position().y, 1.0f + CoinValueText::kRiseUnits);
    EXPECT_FLOAT_EQ(mesh->style.color.a, 1.0f) << "fully readable for most of its rise";
    EXPECT_FLOAT_EQ(g->transform().Position().x, 2.0f);

    // Brings the total to about 0.85 of the rise, where the fade has begun but is not complete.
    engine.RunFrames(static_cast<int>(CoinValueText::kRiseSeconds * 60 * 0.35));
    ASSERT_TRUE(ref);
    EXPECT_GT(mesh->style.color.a, 0.0f);
    EXPECT_LT(mesh->style.color.a, 1.0f) << "fading at the end";
    ASSERT_TRUE(mesh->style.outline.has_value());
    EXPECT_FLOAT_EQ(mesh->style.outline->a, mesh->style.color.a) << "the outline fades with the text";

    // A whole further rise, so frames lost to truncation above cannot keep the label alive.
    engine.RunFrames(static_cast<int>(CoinValueText::kRiseSeconds * 60));
    EXPECT_FALSE(ref) << "gone at the end of its rise";
}

TEST(CoinValueTextTest, AnAuthoredLabelWaitsForItsAnimationEvent) {
    Label l;
    WeakRef<GameObject> rootRef(l.root);
    const float y = l.root->transform().Position().y;
    l.engine.RunFrames(120);
    EXPECT_TRUE(rootRef);
    EXPECT_FLOAT_EQ(l.root->transform().Position().y, y);
}

}  // namespace
