#pragma once
// Ease curves: how a tween's progress (0..1 of its time) maps to progress of its value.
// Every curve starts at 0 and ends at 1; Back and Elastic overshoot in between.
#include <cstdint>
#include <optional>
#include <string_view>

namespace rb {

enum class Ease : uint8_t {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InElastic, OutElastic, InOutElastic,
    InBack, OutBack, InOutBack,
    InBounce, OutBounce, InOutBounce,
    Custom,  // a key-point curve given as data (EaseCurve); set with Tween::SetEase(curve)
};

constexpr int kEaseCount = static_cast<int>(Ease::Custom);  // the built-in curves

// t is clamped to [0, 1]. Custom reads as Linear here; the tween evaluates its own curve.
float EvaluateEase(Ease ease, float t);

// "OutBack" <-> Ease::OutBack, for curves named in content files. Unknown names give nullopt.
std::string_view EaseName(Ease ease);
std::optional<Ease> ParseEase(std::string_view name);

}  // namespace rb
