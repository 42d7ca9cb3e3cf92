#pragma once
// Small enumerations shared by tweens, sequences and their shortcuts.
#include <cstdint>

namespace rb {

// What a tween does when one loop ends and another begins.
enum class LoopType : uint8_t {
    Restart,      // jump back to the start value
    Yoyo,         // run backwards to the start, then forwards again
    Incremental,  // carry on from the end: every loop adds the change once more
};

// How a rotation tween reaches an absolute angle.
enum class RotateMode : uint8_t {
    Shortest,  // the shorter way round, never more than 180 degrees per axis
    FullTurn,  // through the whole difference, so 3600 degrees means ten turns
};

// Loop count meaning "for ever".
constexpr int kEndlessLoops = -1;

}  // namespace rb
