/*
 * Pins down the numeric shape of the built-in ease functions and of keyed curves, then checks that
 * tweens apply them. The early tests call the evaluation and name functions directly and need no
 * engine, and the EaseCurve tests do the same with hand-made keys. The last two use the fixture,
 * whose fixed 1/64 s frames let a tween be sampled at an exact fraction of its length.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "TweenFixture.h"
#include "engine/tween/Ease.h"
#include "engine/tween/EaseCurve.h"

namespace rb::test {
namespace {

TEST(Ease, EveryCurveStartsAtZeroAndEndsAtOne) {
    for (int i = 0; i < kEaseCount; ++i) {
        // The cast relies on the enum values running from 0 to kEaseCount - 1 without gaps.
        const Ease e = static_cast<Ease>(i);
        SCOPED_TRACE(std::string(EaseName(e)));
        EXPECT_NEAR(EvaluateEase(e, 0.0f), 0.0f, 1e-6f);
        EXPECT_NEAR(EvaluateEase(e, 1.0f), 1.0f, 1e-6f);
        // Out-of-range progress is clamped, never extrapolated.
        EXPECT_NEAR(EvaluateEase(e, -3.0f), 0.0f, 1e-6f);
        EXPECT_NEAR(EvaluateEase(e, 7.0f), 1.0f, 1e-6f);
        EXPECT_TRUE(std::isfinite(EvaluateEase(e, 0.37f)));
    }
}

TEST(Ease, MidpointsMatchTheirDefinitions) {
    const float halfPi = kPi / 2;
    struct Case { Ease ease; float t; float expected; };
    // Expected values come from the closed forms. InOutQuad at 0.25 is 2 * 0.25^2 = 0.125, and at
    // 0.75 it is 1 - 2 * 0.25^2 = 0.875. InBounce mirrors OutBounce, so its value at 0.8 is one
    // minus the OutBounce value at 0.2.
    const Case cases[] = {
        {Ease::Linear, 0.3f, 0.3f},
        {Ease::InSine, 0.5f, 1.0f - std::cos(0.5f * halfPi)},
        {Ease::OutSine, 0.5f, std::sin(0.5f * halfPi)},
        {Ease::InOutSine, 0.25f, 0.5f * (1.0f - std::cos(kPi * 0.25f))},
        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InOutQuad, 0.75f, 0.875f},
        {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InOutCubic, 0.25f, 0.0625f},
        {Ease::InQuart, 0.5f, 0.0625f},
        {Ease::InQuint, 0.5f, 0.03125f},
        {Ease::InCirc, 0.5f, 1.0f - std::sqrt(0.75f)},
        {Ease::OutCirc, 0.5f, std::sqrt(0.75f)},
        {Ease::InExpo, 0.5f, std::pow(2.0f, -5.0f)},
        // The first hop of the bounce is the parabola 7.5625 t^2, meeting 1 at t = 1/2.75.
        {Ease::OutBounce, 0.2f, 7.5625f * 0.04f},
        {Ease::OutBounce, 1.0f / 2.75f, 1.0f},
        {Ease::InBounce, 0.8f, 1.0f - 7.5625f * 0.04f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(EaseName(c.ease)) + " at " + std::to_string(c.t));
        EXPECT_NEAR(EvaluateEase(c.ease, c.t), c.expected, 1e-5f);
    }
}

TEST(Ease, InOutCurvesPassTheMiddleAtHalfTime) {
    for (Ease e : {Ease::InOutSine, Ease::InOutQuad, Ease::InOutCubic, Ease::InOutQuart, Ease::InOutQuint,
                   Ease::InOutExpo, Ease::InOutCirc, Ease::InOutBack, Ease::InOutBounce, Ease::InOutElastic}) {
        SCOPED_TRACE(std::string(EaseName(e)));
        EXPECT_NEAR(EvaluateEase(e, 0.5f), 0.5f, 1e-5f);
    }
}

TEST(Ease, BackCurvesOvershootAndBounceNeverDoes) {
    // Each extreme starts at the opposite end of the range, so the first sample replaces it. The
    // loop leaves out t = 0 and t = 1, which would only add the fixed end values.
    float minIn = 1, maxOut = 0, bounceMax = 0, bounceMin = 1;
    for (int i = 1; i < 100; ++i) {
        const float t = static_cast<float>(i) / 100.0f;
        minIn = std::min(minIn, EvaluateEase(Ease::InBack, t));
        maxOut = std::max(maxOut, EvaluateEase(Ease::OutBack, t));
        bounceMax = std::max(bounceMax, EvaluateEase(Ease::OutBounce, t));
        bounceMin = std::min(bounceMin, EvaluateEase(Ease::OutBounce, t));
    }
    // The usual overshoot of about 10 %.
    EXPECT_NEAR(maxOut, 1.1f, 0.01f);
    EXPECT_NEAR(minIn, -0.1f, 0.01f);
    EXPECT_LE(bounceMax, 1.0f + 1e-6f);
    EXPECT_GE(bounceMin, 0.0f);
}

TEST(Ease, NamesRoundTripAndUnknownNamesAreRefused) {
    for (int i = 0; i < kEaseCount; ++i) {
        const Ease e = static_cast<Ease>(i);
        auto parsed = ParseEase(EaseName(e));
        ASSERT_TRUE(parsed.has_value()) << EaseName(e);
        EXPECT_EQ(*parsed, e);
    }
    // Matching is exact: wrong case or a trailing space is enough to be refused.
    for (const char* bad : {"", "outback", "OutBack ", "Custom", "Bouncy"}) {
        EXPECT_FALSE(ParseEase(bad).has_value()) << '"' << bad << '"';
    }
}

TEST(EaseCurve, PassesThroughItsKeysAndHoldsOutsideThem) {
    EaseCurve curve({{0.0f, 0.0f}, {0.5f, 0.8f}, {1.0f, 1.0f}});
    struct Case { float t; float expected; };
    // The last two cases lie outside the keys and get the value of the nearest end key.
    for (Case c : {Case{0.0f, 0.0f}, Case{0.5f, 0.8f}, Case{1.0f, 1.0f}, Case{-1.0f, 0.0f}, Case{2.0f, 1.0f}}) {
        EXPECT_NEAR(curve.Evaluate(c.t), c.expected, 1e-6f) << "t=" << c.t;
    }
    // Between keys it moves monotonically for monotonic keys.
    float last = curve.Evaluate(0.0f);
    for (int i = 1; i <= 20; ++i) {
        float v = curve.Evaluate(static_cast<float>(i) / 20.0f);
        EXPECT_GE(v, last - 1e-6f);
        last = v;
    }
}

TEST(EaseCurve, ExplicitTangentsShapeThePiece) {
    // Flat ends make a smoothstep: 3t^2 - 2t^3.
    EaseCurve curve({{0.0f, 0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 0.0f, 0.0f}});
    // At t = 0.25 the formula gives 0.1875 - 0.03125 = 0.15625, well below the 0.25 of a straight
    // line.
    for (float t : {0.25f, 0.5f, 0.75f}) EXPECT_NEAR(curve.Evaluate(t), 3 * t * t - 2 * t * t * t, 1e-6f);
}

TEST(EaseCurve, BadKeysAreDroppedAndEmptyIsLinear) {
    EXPECT_NEAR(EaseCurve().Evaluate(0.3f), 0.3f, 1e-6f);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Unsorted, a NaN key, and two keys at 1: the later one wins.
    EaseCurve curve({{1.0f, 0.2f}, {nan, 5.0f}, {0.0f, 0.0f}, {1.0f, 1.0f}});
    ASSERT_EQ(curve.keys().size(), 2u);
    EXPECT_NEAR(curve.Evaluate(1.0f), 1.0f, 1e-6f);
    // A NaN time gives the value of the first key instead of spreading NaN into whatever is being
    // animated.
    EXPECT_NEAR(curve.Evaluate(nan), 0.0f, 1e-6f);
}

TEST_F(TweenTest, CustomCurveDrivesTheTween) {
    GameObject* go = MakeObject();
    // The curve returns to 0 at its end, so the tween peaks at 4 half way and finishes back where
    // it began. A tween that snapped to its target on completion would fail the last check.
    auto curve = std::make_shared<const EaseCurve>(std::vector<EaseKey>{{0.0f, 0.0f}, {0.5f, 1.0f}, {1.0f, 0.0f}});
    Tweens::LocalMoveX(go->transform(), 4.0f, 1.0f).SetEase(curve);
    Run(0.5f);
    EXPECT_NEAR(go->transform().LocalPosition().x, 4.0f, 1e-4f);
    Run(0.5f);
    EXPECT_NEAR(go->transform().LocalPosition().x, 0.0f, 1e-4f);
}

TEST_F(TweenTest, TweensWithoutAnEaseUseTheManagersDefault) {
    // Set before the tween is made. Half way through, InQuad gives 0.5^2 = 0.25 where a linear
    // tween would give 0.5.
    tweens.defaultEase = Ease::InQuad;
    float value = 0;
    Tweens::Value(0, 1, 1.0f, [&](float v) { value = v; });
    Run(0.5f);
    EXPECT_NEAR(value, 0.25f, 1e-5f);
}

}  // namespace
}  // namespace rb::test
