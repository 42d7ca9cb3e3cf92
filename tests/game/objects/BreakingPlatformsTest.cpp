/*
 * Runs two kinds of collapsing platform through their whole cycle: touched, broken, gone and back
 * again. The platforms come from map objects with short delays, and each test steps time to points
 * just before or after those delays and checks the state there. Some tests drop the real ball on
 * the platform, others call the component's methods directly to reach one path alone.
 */
#include <gtest/gtest.h>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/physics/BoxCollider2D.h"
#include "game/objects/BrokenPlatform.h"
#include "game/objects/BrokenPlatform2.h"
#include "tests/game/objects/PropSceneFixture.h"

namespace playtest {
namespace {

// Counts how often its object is switched off and on.
class Watch final : public Component {
public:
    // A single check of activeSelf would miss an extra off and on between two looks; the counts
    // show it.
    int offs = 0, ons = 0;
    void OnEnable() override { ++ons; }
    void OnDisable() override { ++offs; }
};

// The plate's lower left corner is at (x, y), so its top is at y + 0.5. It breaks 0.5 s after
// being set off and returns 2 s after that.
std::string Breaking(int id, float x, float y) {
    return MapObjectJson(id, "BrokenPlatform", x, y, 2, 0.5f,
                         {{"breakDelay", "float", "0.5"}, {"respawnDelay", "float", "2"}});
}

TEST(BrokenPlatformTest, TheBallBreaksItOnceAndItGrowsBackOnceHoweverManyPartsItHas) {
    PropScene s({Breaking(1, 4, 2)});
    ASSERT_TRUE(s.result.ok()) << s.result.error;
    auto* broken = s.Get<BrokenPlatform>(1);
    GameObject* platform = broken->platform.Get();
    // The test means something only if the platform is drawn from more than one part, each of
    // which could otherwise start its own regrowth.
    ASSERT_GT(broken->sprite.Get()->ChildCount(), 1);
    auto* watch = platform->AddComponent<Watch>();
    // Attaching the watch may already have counted one enabling, so the later check uses the
    // difference from this value.
    const int onsBefore = watch->ons;

    s.PlaceBall({5, 3.2f});  // drops onto it
    s.Run(0.3);
    EXPECT_TRUE(broken->shaking) << "the landing set it shaking";
    broken->BreakPlatform();  // again during the shake: nothing new
    // Had the second call started the delay afresh, the platform would still be here, as only 0.35
    // s of the 0.5 s would have passed.
    s.Run(0.35);
    EXPECT_FALSE(platform->activeSelf());
    EXPECT_EQ(watch->offs, 1);
    broken->BreakPlatform();  // while gone: nothing
    s.Run(2.1);
    EXPECT_TRUE(platform->activeSelf());
    // The object is active again before it has its full size, so being active does not mean that
    // the regrowth is over.
    EXPECT_LT(platform->transform().LocalScale().x, 1.0f) << "growing back";
    s.Run(1.1);
    EXPECT_FLOAT_EQ(platform->transform().LocalScale().x, 1.0f);
    EXPECT_EQ(watch->offs, 1);
    // One return for one break: the calls made during the shake and while it was gone queued no
    // second one.
    EXPECT_EQ(watch->ons - onsBefore, 1);
    EXPECT_FALSE(broken->shaking);

    broken->BreakPlatform();
    s.Run(0.6);
    EXPECT_EQ(watch->offs, 2) << "once back it breaks again";
}

TEST(BrokenPlatformTest, AComponentOnThePlatformItselfStillBringsItBack) {
    PropScene s({Breaking(1, 4, 3)}, false);
    auto* broken = s.Get<BrokenPlatform>(1);
    // Makes the component switch off its own object, so the respawn timer must go on while its
    // owner is inactive.
    broken->platform = broken->gameObject();  // the object that goes away holds the timers' owner
    broken->BreakPlatform();
    s.Run(0.6);
    EXPECT_FALSE(broken->gameObject()->activeSelf());
    s.Run(2.1);
    EXPECT_TRUE(broken->gameObject()->activeSelf());
}

TEST(BrokenPlatform2Test, CrumblesUnderTheBallAndComesBackSolid) {
    PropScene s({MapObjectJson(1, "BrokenPlatform2", 4, 2, 2, 0.5f,
                               {{"stayDuration", "float", "0.5"}, {"hideDuration", "float", "1"}})});
    auto* platform = s.Get<BrokenPlatform2>(1);
    auto* box = platform->gameObject()->GetComponent<BoxCollider2D>();
    s.PlaceBall({5, 3.2f});
    s.Run(0.3);
    EXPECT_TRUE(platform->iStart);
    // The plate's top is at 2.5 and the ball's radius is 0.5, so it rests at 3.0.
    EXPECT_NEAR(s.ballAt().y, 3.0f, 0.1f) << "standing on it";
    s.Run(0.4);
    EXPECT_TRUE(platform->isBreak);
    // The platform gives way by turning its collider into a trigger, so the ball drops through
    // while the object stays in place.
    EXPECT_TRUE(box->isTrigger());
    s.Run(0.5);
    EXPECT_LT(s.ballAt().y, 1.0f) << "fell through";
    EXPECT_FALSE(platform->stay) << "the fall ended the contact";
    s.Run(1.2);
    EXPECT_FALSE(platform->isBreak);
    EXPECT_FALSE(box->isTrigger());
    EXPECT_EQ(platform->skeleton.Get()->CurrentAnimationName(), "idle");
}

TEST(BrokenPlatform2Test, AfterReappearingItIdlesOnlyWhenNothingStaysOnIt) {
    struct Case {
        const char* name;
        bool leaves;
        const char* expected;
    } cases[] = {{"body left", true, "idle"}, {"body stays", false, "appear"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PropScene s({MapObjectJson(1, "BrokenPlatform2", 4, 2, 2, 0.5f,
                                   {{"stayDuration", "float", "0.5"}, {"hideDuration", "float", "1"}})},
                    false);
        auto* platform = s.Get<BrokenPlatform2>(1);
        // Impact and exit are called by hand, so the case with a body that stays does not need one
        // to hover while the platform is gone.
        platform->OnImpact();
        s.Run(0.8);
        // At 0.8 s the platform has broken (0.5 s) and is still hidden (until 1.5 s), so the exit
        // arrives before it reappears.
        if (c.leaves) platform->OnExit();
        s.Run(1.2);
        EXPECT_FALSE(platform->isBreak);
        EXPECT_EQ(platform->skeleton.Get()->CurrentAnimationName(), c.expected);
    }
}

}  // namespace
}  // namespace playtest
