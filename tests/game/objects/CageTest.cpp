/*
 * Checks when a cage with a captive skin is shown and what opens it. The cage compares the level
 * being played with the player's frontier and the skin list during the first frame, then either
 * hides itself or dresses the prisoner. Touching it with the ball plays the rescue and sets a flag
 * on the level's controller.
 */
#include "game/objects/Cage.h"

#include <gtest/gtest.h>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/physics/BoxCollider2D.h"
#include "game/data/SkinData.h"
#include "tests/game/level/GamePlayControllerFixture.h"

namespace playtest {
namespace {

struct CageParts {
    Cage* cage = nullptr;
    BoxCollider2D* area = nullptr;
    SkeletonAnimation* prisoner = nullptr;
    SkeletonAnimation* bars = nullptr;
};

// The cage reads these fields when frames run, so they are all set before the caller steps the
// engine.
CageParts MakeCage(LevelScene& s) {
    CageParts c;
    GameObject* go = s.scene->CreateObject("Cage");
    go->transform().SetPosition({4, 1, 0});
    c.area = go->AddComponent<BoxCollider2D>();
    c.area->SetTrigger(true);
    c.prisoner = s.scene->CreateObject("Prisoner", go)->AddComponent<SkeletonAnimation>("ball");
    c.bars = s.scene->CreateObject("Bars", go)->AddComponent<SkeletonAnimation>("cage");
    c.cage = go->AddComponent<Cage>();
    c.cage->ballImprisoned = c.prisoner;
    c.cage->startAnimation = "hurt";
    c.cage->rescueAnimation = "smile";
    c.cage->cageSkeleton = c.bars;
    c.cage->cageBreakAnim = "break";
    // NameToLayer gives a layer's index, so it is shifted into a one-bit mask.
    c.cage->triggerLayer = 1u << Physics2D::NameToLayer("Ball");
    return c;
}

// The cage needs both conditions: the level is the frontier itself, and a skin of type Level names
// that level. Level 2 with frontier 3 is a replay, and level 3 has no entry between the skins for
// 2 and 4.
TEST(CageTest, ShownOnlyOnTheFirstPlayOfALevelWithARescueSkin) {
    SkinData skins;
    skins.skinList = {{"classic", UnlockType::None, 0}, {"ninja", UnlockType::Level, 2}, {"pirate", UnlockType::Level, 4}};
    struct Case {
        const char* name;
        int level, frontier;
        const char* shows;  // null: no cage
    } cases[] = {
        {"first play", 2, 2, "ninja"},
        {"replayed", 2, 3, nullptr},
        {"no rescue skin", 3, 3, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LevelScene s({.level = c.level, .frontier = c.frontier, .withBall = false});
        // Only a pointer is stored, so the list is declared outside the loop and outlives every
        // scene. It must be in place before the first frame.
        s.data->skinData = &skins;
        CageParts cage = MakeCage(s);
        s.engine.RunFrames(1);
        EXPECT_EQ(cage.cage->gameObject()->activeSelf(), c.shows != nullptr);
        if (!c.shows) continue;
        EXPECT_EQ(cage.cage->trySkinName, c.shows);
        EXPECT_EQ(cage.prisoner->initialSkinName, c.shows);
        EXPECT_EQ(cage.prisoner->CurrentAnimationName(), "hurt");
    }
}

TEST(CageTest, OnlyTheBallBreaksItAndBreakingIsWhatLetsTheWinOfferTheSkin) {
    LevelScene s({.level = 2, .frontier = 2, .withBall = false});
    CageParts cage = MakeCage(s);
    s.engine.RunFrames(1);
    ASSERT_TRUE(cage.cage->gameObject()->activeSelf()) << "the shipped catalogue rescues a skin in level 2";
    // The box goes first, while the cage is whole; after the ball has broken it, a refusal would
    // prove nothing.
    cage.cage->TriggerEnter(s.Body("Box", {4, 1, 0}, "Box")->GetComponent<Collider2D>());
    EXPECT_FALSE(cage.cage->broken());
    EXPECT_FALSE(s.controller->cageBroken);
    cage.cage->TriggerEnter(s.Body("Ball", {4, 1, 0}, "Ball")->GetComponent<Collider2D>());
    EXPECT_TRUE(cage.cage->broken());
    EXPECT_TRUE(s.controller->cageBroken);
    // With the area off, later contacts no longer reach the broken cage.
    EXPECT_FALSE(cage.area->enabled());
    EXPECT_EQ(cage.bars->CurrentAnimationName(), "break");
    EXPECT_EQ(cage.prisoner->CurrentAnimationName(), "smile");
}

}  // namespace
}  // namespace playtest
