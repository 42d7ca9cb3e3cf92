/*
 * Computes the built-in easing curves and converts between curves and their names. EvaluateEase
 * clamps the progress and picks a formula; bounce and elastic share one Out helper each, from
 * which the In form is made by mirroring, 1 - Out(1 - t), and the InOut form by joining a
 * half-size In to a half-size Out. The name table is indexed by the enum value, so the two must
 * keep the same order.
 */
#include "engine/tween/Ease.h"

#include <array>
#include <cmath>

#include "engine/core/Math.h"

namespace rb {
namespace {

// The usual overshoot of the Back curves (about 10 % past the end) and the period of the
// Elastic ones, as a fraction of the tween.
constexpr float kBackOvershoot = 1.70158f;
// About 2.595. The InOut form squeezes each swing into half the height, so it needs a larger
// constant for a visible overshoot.
constexpr float kBackOvershootInOut = kBackOvershoot * 1.525f;
constexpr float kElasticPeriod = 0.3f;
constexpr float kElasticPeriodInOut = 0.45f;

// Touches 1 at t = 1/2.75, about 0.364, then dips to 0.75, 0.9375 and 0.984375, each dip a quarter
// as deep as the one before.
float OutBounce(float t) {
    // Four parabolic hops of shrinking height; the constants make them meet at 1.
    constexpr float n = 7.5625f;
    // n is d squared, so the first hop is simply (d * t) squared.
    constexpr float d = 2.75f;
    if (t < 1.0f / d) return n * t * t;
    // Moves t to the middle of this hop, 1.5/2.75, where the parabola has its lowest value.
    if (t < 2.0f / d) { t -= 1.5f / d; return n * t * t + 0.75f; }
    if (t < 2.5f / d) { t -= 2.25f / d; return n * t * t + 0.9375f; }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

// A sine that dies away around 1. The quarter-period shift s makes the sine -1 at t = 0, so the
// curve starts at 0. At t = 1 a remainder of up to 2^-10 could be left, hence the fixed ends.
float OutElastic(float t, float period) {
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    const float s = period / 4.0f;
    return std::pow(2.0f, -10.0f * t) * std::sin((t - s) * (2.0f * kPi) / period) + 1.0f;
}

// Must follow the order of the Ease enum. A forgotten name would still compile and leave an empty
// entry at the end.
constexpr std::array<std::string_view, kEaseCount + 1> kNames = {
    "Linear",
    "InSine", "OutSine", "InOutSine",
    "InQuad", "OutQuad", "InOutQuad",
    "InCubic", "OutCubic", "InOutCubic",
    "InQuart", "OutQuart", "InOutQuart",
    "InQuint", "OutQuint", "InOutQuint",
    "InExpo", "OutExpo", "InOutExpo",
    "InCirc", "OutCirc", "InOutCirc",
    "InElastic", "OutElastic", "InOutElastic",
    "InBack", "OutBack", "InOutBack",
    "InBounce", "OutBounce", "InOutBounce",
    "Custom",
};

}  // namespace

float EvaluateEase(Ease ease, float t) {
    // Also keeps the square roots of the Circ curves from getting a negative argument.
    t = Mathf::Clamp01(t);
    switch (ease) {
        case Ease::Linear:
        case Ease::Custom: return t;
        case Ease::InSine: return 1.0f - std::cos(t * kPi / 2.0f);
        case Ease::OutSine: return std::sin(t * kPi / 2.0f);
        case Ease::InOutSine: return 0.5f * (1.0f - std::cos(kPi * t));
        case Ease::InQuad: return t * t;
        case Ease::OutQuad: return t * (2.0f - t);
        case Ease::InOutQuad: return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * (1.0f - t) * (1.0f - t);
        case Ease::InCubic: return t * t * t;
        case Ease::OutCubic: { float u = 1.0f - t; return 1.0f - u * u * u; }
        // The factor 4 makes the halves meet: at t = 0.5, 4 * 0.125 = 0.5. The quartic and quintic
        // forms use 8 and 16 for the same reason.
        case Ease::InOutCubic: {
            if (t < 0.5f) return 4.0f * t * t * t;
            float u = 1.0f - t;
            return 1.0f - 4.0f * u * u * u;
        }
        case Ease::InQuart: return t * t * t * t;
        case Ease::OutQuart: { float u = 1.0f - t; return 1.0f - u * u * u * u; }
        case Ease::InOutQuart: {
            if (t < 0.5f) return 8.0f * t * t * t * t;
            float u = 1.0f - t;
            return 1.0f - 8.0f * u * u * u * u;
        }
        case Ease::InQuint: return t * t * t * t * t;
        case Ease::OutQuint: { float u = 1.0f - t; return 1.0f - u * u * u * u * u; }
        case Ease::InOutQuint: {
            if (t < 0.5f) return 16.0f * t * t * t * t * t;
            float u = 1.0f - t;
            return 1.0f - 16.0f * u * u * u * u * u;
        }
        // The exponential curves would miss their ends by 2^-10; pin them.
        case Ease::InExpo: return t <= 0.0f ? 0.0f : std::pow(2.0f, 10.0f * (t - 1.0f));
        case Ease::OutExpo: return t >= 1.0f ? 1.0f : 1.0f - std::pow(2.0f, -10.0f * t);
        // Both halves give 0.5 at the middle, where the exponent is 0; the ends need pinning as
        // above.
        case Ease::InOutExpo: {
            if (t <= 0.0f) return 0.0f;
            if (t >= 1.0f) return 1.0f;
            return t < 0.5f ? 0.5f * std::pow(2.0f, 20.0f * t - 10.0f)
                            : 1.0f - 0.5f * std::pow(2.0f, -20.0f * t + 10.0f);
        }
        case Ease::InCirc: return 1.0f - std::sqrt(1.0f - t * t);
        case Ease::OutCirc: { float u = t - 1.0f; return std::sqrt(1.0f - u * u); }
        case Ease::InOutCirc:
            // At t = 0.5 the root is 0 in both branches, so they join at 0.5.
            return t < 0.5f ? 0.5f * (1.0f - std::sqrt(1.0f - 4.0f * t * t))
                            : 0.5f * (std::sqrt(1.0f - (2.0f * t - 2.0f) * (2.0f * t - 2.0f)) + 1.0f);
        case Ease::InElastic: return 1.0f - OutElastic(1.0f - t, kElasticPeriod);
        case Ease::OutElastic: return OutElastic(t, kElasticPeriod);
        // The first half plays the curve mirrored and at double speed, the second half plays it
        // forwards.
        case Ease::InOutElastic:
            return t < 0.5f ? 0.5f * (1.0f - OutElastic(1.0f - 2.0f * t, kElasticPeriodInOut))
                            : 0.5f * (1.0f + OutElastic(2.0f * t - 1.0f, kElasticPeriodInOut));
        // Goes below 0 first: t = 0.5 gives about -0.088.
        case Ease::InBack: return t * t * ((kBackOvershoot + 1.0f) * t - kBackOvershoot);
        case Ease::OutBack: {
            float u = t - 1.0f;
            return u * u * ((kBackOvershoot + 1.0f) * u + kBackOvershoot) + 1.0f;
        }
        // u runs from 0 to 2. At t = 0.25, u is 0.5 and the result is about -0.1.
        case Ease::InOutBack: {
            constexpr float s = kBackOvershootInOut;
            float u = 2.0f * t;
            if (u < 1.0f) return 0.5f * (u * u * ((s + 1.0f) * u - s));
            u -= 2.0f;
            return 0.5f * (u * u * ((s + 1.0f) * u + s) + 2.0f);
        }
        case Ease::InBounce: return 1.0f - OutBounce(1.0f - t);
        case Ease::OutBounce: return OutBounce(t);
        case Ease::InOutBounce:
            return t < 0.5f ? 0.5f * (1.0f - OutBounce(1.0f - 2.0f * t)) : 0.5f * (1.0f + OutBounce(2.0f * t - 1.0f));
    }
    // Reached for a value outside the enum, which is treated as linear.
    return t;
}

// Custom gives "Custom", which ParseEase does not take back.
std::string_view EaseName(Ease ease) {
    auto i = static_cast<size_t>(ease);
    return i < kNames.size() ? kNames[i] : std::string_view("Linear");
}

// The match is exact, including case: "outback" gives nullopt.
std::optional<Ease> ParseEase(std::string_view name) {
    // "Custom" names no curve by itself, so it is not accepted here.
    for (size_t i = 0; i < static_cast<size_t>(kEaseCount); ++i)
        if (kNames[i] == name) return static_cast<Ease>(i);
    return std::nullopt;
}

}  // namespace rb
