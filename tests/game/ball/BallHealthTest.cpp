/*
 * Hits the ball through the controller's Damage and follows the result through health, blink,
 * death burst, hand-over to the level and revive. The fake level records the hit points reported,
 * the pauses and the deaths, and it goes to Pause when the ball dies. Time drives most of the
 * checks: a hit or a revive is followed by about a second in which hits are ignored, and a death
 * by about a second before the burst shows. The tests therefore run to just before and just after
 * those moments.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "BallFixture.h"
#include "game/services/ILogService.h"
#include "game/services/LogEventManager.h"

using namespace balltest;

namespace {

// A bare object with no collider, so it hurts nothing by itself. It is passed to Damage as the
// source of the hit, and its x decides which way the ball is thrown.
GameObject* HazardAt(BallScene& s, float x) {
    GameObject* h = s.scene->CreateObject("Hazard");
    h->transform().SetPosition({x, 0.5f, 0});
    return h;
}

// Runs until the burst has turned itself off and the level has heard of the death.
bool RunUntilHandedOver(BallScene& s, double maxSeconds) {
    // Stops on the first frame with a death recorded, so callers can check the moment of the
    // hand-over. A death already recorded returns true without running a frame, and running out of
    // time returns false.
    for (int i = 0; i < BallScene::Frames(maxSeconds) && s.level->deaths.empty(); ++i) s.engine.RunFrames(1);
    return !s.level->deaths.empty();
}

}  // namespace

TEST(BallHealth, AHitBiggerThanWhatIsLeftKillsAndReportsBelowZero) {
    BallScene s;
    s.Floor();
    s.MakeBall();
    s.Settle();
    s.health().currentHp = 1;
    s.controller->Damage(DamageType::Object, 2, HazardAt(s, 3), true);
    // The hit points are not clamped at zero: 1 - 2 gives -1, and the level is told the same
    // number.
    EXPECT_EQ(s.health().currentHp, -1);
    EXPECT_EQ(s.level->hpReports, std::vector<int>{-1});
    EXPECT_TRUE(s.controller->IsDie());
    EXPECT_EQ(s.level->pauses, 1);
    EXPECT_FALSE(s.controller->CanControl());
    s.controller->Damage(DamageType::Object, 1, HazardAt(s, 3), true);
    EXPECT_EQ(s.health().currentHp, -1) << "a dead ball ignores hits";
}

TEST(BallHealth, ASecondHitDuringTheBlinkDoesNothing) {
    BallScene s;
    s.Floor();
    s.MakeBall();
    s.Settle();
    const int full = s.health().maxHp;
    s.controller->Damage(DamageType::Enemy, 1, HazardAt(s, 3), true);
    ASSERT_EQ(s.health().currentHp, full - 1);
    GameObject* attackArea = s.ball->Find(BallPrefab::kAttackArea);
    EXPECT_FALSE(attackArea->activeSelf()) << "no stomps while blinking";
    s.Run(0.5);
    s.controller->Damage(DamageType::Enemy, 1, HazardAt(s, 3), true);
    EXPECT_EQ(s.health().currentHp, full - 1);
    EXPECT_EQ(s.level->hpReports.size(), 1u);
    // With the 0.5 s already run this makes 1.1 s since the first hit, just past the second of
    // blinking. The ignored hit in between must not have started the blink again, or the attack
    // area would still be off.
    s.Run(0.6);
    EXPECT_TRUE(attackArea->activeSelf());
    s.controller->Damage(DamageType::Enemy, 1, HazardAt(s, 3), true);
    EXPECT_EQ(s.health().currentHp, full - 2) << "after the second of blinking hits land again";
}

TEST(BallHealth, TheBlinkFlashesTheOverlayEightTimes) {
    BallScene s;
    s.Floor();
    s.MakeBall();
    s.Settle();
    GameObject* overlay = s.ball->Find(BallPrefab::kDamageEffect);
    s.controller->Damage(DamageType::Enemy, 1, HazardAt(s, 3), true);
    int flashes = 0;
    // Read after the hit, so the count covers changes from off to on that happen in later frames.
    // The 72 frames of the loop outlast the blink, which lets the checks below also see it
    // finished.
    bool wasOn = overlay->activeSelf();
    for (int i = 0; i < BallScene::Frames(1.2); ++i) {
        s.engine.RunFrames(1);
        if (overlay->activeSelf() && !wasOn) ++flashes;
        wasOn = overlay->activeSelf();
    }
    EXPECT_EQ(flashes, 8);
    EXPECT_FALSE(overlay->activeSelf());
    EXPECT_FALSE(s.health().inviolable());
}

TEST(BallHealth, KnockBackPointsAwayFromWhatHurt) {
    struct Case {
        float hazardX;
        float expectedVx;
    };
    for (Case c : {Case{2.0f, -5.0f}, Case{-2.0f, 5.0f}}) {
        SCOPED_TRACE(testing::Message() << "hazard at x " << c.hazardX);
        // A new scene for each case, because the blink after the first hit would make the same
        // ball ignore the second.
        BallScene s;
        s.Floor();
        s.MakeBall();
        s.Settle();
        s.health().damageForce = {-5.0f, 7.0f};  // the sign of x as authored must not matter
        s.controller->Damage(DamageType::Object, 1, HazardAt(s, c.hazardX), true);
        // Read before any frame runs, so gravity and drag have not touched the speed and it can be
        // compared exactly. A hazard at x = 2 lies right of the ball at 0 and gives -5, one at -2
        // gives +5.
        EXPECT_FLOAT_EQ(s.velocity().x, c.expectedVx);
        EXPECT_FLOAT_EQ(s.velocity().y, 7.0f);
        EXPECT_TRUE(s.movement().effectByForce);
    }
}

TEST(BallHealth, TheLevelHearsOfTheDeathWhenTheBurstEnds) {
    BallScene s;
    s.Floor();
    s.MakeBall();
    s.Settle();
    GameObject* burst = s.ball->Find(BallPrefab::kDieEffect);
    GameObject* icon = s.ball->Find(BallPrefab::kIcon);
    s.health().currentHp = 1;
    // The last argument is expected to come back as the lostLife that the level receives, so false
    // here must give a recorded false below.
    s.controller->Damage(DamageType::Enemy, 1, HazardAt(s, 3), false);
    s.Run(0.9);
    EXPECT_FALSE(burst->activeSelf()) << "the death animation plays for a second first";
    EXPECT_TRUE(icon->activeSelf());
    s.Run(0.2);
    ASSERT_TRUE(burst->activeSelf());
    EXPECT_FALSE(icon->activeSelf());
    EXPECT_TRUE(s.level->deaths.empty()) << "not while the burst still plays";
    ASSERT_TRUE(RunUntilHandedOver(s, 3.0));
    EXPECT_FALSE(burst->activeSelf());
    EXPECT_EQ(s.level->deaths, std::vector<bool>{false});
    s.Run(0.5);
    EXPECT_EQ(s.level->deaths.size(), 1u) << "handed over once";
}

TEST(BallHealth, TheDeathWaitHoldsWhileTheGameIsPaused) {
    BallScene s;
    s.Floor();
    s.MakeBall();
    s.Settle();
    s.health().currentHp = 1;
    s.controller->Damage(DamageType::Fire, 1, HazardAt(s, 3), true);
    s.Run(1.1);  // the real-time second has passed: the burst is showing
    ASSERT_TRUE(s.ball->Find(BallPrefab::kDieEffect)->activeSelf());
    Time::SetTimeScale(0);
    s.Run(3.0);
    // An EXPECT rather than an ASSERT, so that a failure here still reaches the next line. The
    // time scale is global and would otherwise stay at 0 for later tests.
    EXPECT_TRUE(s.level->deaths.empty());
    Time::SetTimeScale(1);
    EXPECT_TRUE(RunUntilHandedOver(s, 3.0));
}

TEST(BallHealth, ReviveGivesASecondOfInvulnerability) {
    BallScene s;
    s.Floor();
    s.MakeBall();
    s.Settle();
    s.health().currentHp = 1;
    s.controller->Damage(DamageType::Enemy, 1, HazardAt(s, 3), true);
    ASSERT_TRUE(RunUntilHandedOver(s, 4.0));
    // The fake level went to Pause when the ball died, and it does not leave that state by itself.
    s.level->state = GameState::Playing;
    s.controller->Revive();
    EXPECT_FALSE(s.controller->IsDie());
    EXPECT_EQ(s.health().currentHp, s.health().maxHp);
    EXPECT_TRUE(s.ball->Find(BallPrefab::kIcon)->activeSelf());
    EXPECT_FALSE(s.ball->Find(BallPrefab::kDieEffect)->activeSelf());
    GameObject* attackArea = s.ball->Find(BallPrefab::kAttackArea);
    s.Run(0.5);
    s.controller->Damage(DamageType::Enemy, 1, HazardAt(s, 3), true);
    EXPECT_EQ(s.health().currentHp, s.health().maxHp) << "hits are ignored for a second after a revive";
    EXPECT_FALSE(attackArea->activeSelf()) << "and the ball cannot stomp yet";
    s.Run(0.6);
    EXPECT_TRUE(attackArea->activeSelf());
    s.controller->Damage(DamageType::Enemy, 1, HazardAt(s, 3), true);
    EXPECT_EQ(s.health().currentHp, s.health().maxHp - 1);
}

TEST(BallHealth, AReviveBeforeTheBurstEndsReportsNoDeath) {
    BallScene s;
    s.Floor();
    s.MakeBall();
    s.Settle();
    s.health().currentHp = 1;
    s.controller->Damage(DamageType::Enemy, 1, HazardAt(s, 3), true);
    s.Run(1.1);
    ASSERT_TRUE(s.ball->Find(BallPrefab::kDieEffect)->activeSelf());
    s.controller->Revive();
    // Long enough to catch a hand-over that was still pending when the ball was revived.
    s.Run(2.0);
    EXPECT_TRUE(s.level->deaths.empty());
    EXPECT_FALSE(s.controller->IsDie());
}

namespace {

class RecordingLog final : public ILogService {
public:
    // Refers to the test's own list, because the service itself is moved into the manager and the
    // test keeps no pointer to it.
    std::vector<std::string>& lines;
    explicit RecordingLog(std::vector<std::string>& out) : lines(out) {}
    void Init() override {}
    void LogEvent(const std::string& name) override { lines.push_back(name); }
    void LogEvent(const std::string& name, const LogParameters& params) override {
        std::string line = name;
        // Parameters are joined in the order they are given, so the expected text also fixes that
        // level comes before cause.
        for (const auto& [key, value] : params) line += " " + key + "=" + value.Text();
        lines.push_back(line);
    }
    void LogUSerProperties(const std::string&, const std::string&) override {}
};

}  // namespace

TEST(BallHealth, TheDeathIsLoggedWithLevelAndCause) {
    struct Case {
        DamageType type;
        int level;
        const char* expected;
    };
    for (Case c : {Case{DamageType::Water, 12, "die level=lv_12 cause=Water"},
                   Case{DamageType::Fire, 3, "die level=lv_3 cause=Fire"}}) {
        SCOPED_TRACE(c.expected);
        BallScene s;
        std::vector<std::string> lines;
        auto* log = s.scene->CreateObject("Analytics")->AddComponent<LogEventManager>();
        log->SetService(std::make_unique<RecordingLog>(lines));
        s.level->level = c.level;
        s.Floor();
        s.MakeBall();
        s.Settle();
        // Drops whatever was logged while the scene was being set up, so that a match can only
        // come from the hit.
        lines.clear();
        s.health().currentHp = 1;
        s.controller->Damage(c.type, 1, HazardAt(s, 3), true);
        s.engine.RunFrames(1);
        // Looks for the line anywhere in the list, so other events logged with the death do not
        // fail the test.
        EXPECT_NE(std::find(lines.begin(), lines.end(), c.expected), lines.end());
    }
}
