#pragma once
// Pointers (the mouse and each finger) in canvas coordinates: the 1280x720 reference canvas,
// origin at the bottom left, y up.
#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/core/Math.h"

namespace rb {

// The mouse's pointer id; fingers use their own (non-negative) finger ids.
inline constexpr int64_t kMousePointerId = -1;

enum class PointerPhase { Down, Move, Up, Cancel };

std::string_view PointerPhaseName(PointerPhase phase);
std::optional<PointerPhase> ParsePointerPhase(std::string_view name);

// One thing a pointer did this frame, in the order it happened. Cancel is an up that must not
// count as a click (focus loss, a device that went away).
struct PointerEvent {
    int64_t id = kMousePointerId;
    PointerPhase phase = PointerPhase::Move;
    Vector2 position;
    bool isTouch = false;
    bool operator==(const PointerEvent&) const = default;
};

// Where a pointer is now. The mouse is always listed once it has moved; a finger only while down.
struct PointerState {
    int64_t id = kMousePointerId;
    Vector2 position;
    bool isDown = false;
    bool isTouch = false;
    bool operator==(const PointerState&) const = default;
};

}  // namespace rb
