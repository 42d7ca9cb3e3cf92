/*
 * Produces repeatable numbers from a 64-bit state, and maps each 32-bit draw to a float or an
 * integer range.
 */
#include "engine/core/Random.h"

#include "engine/core/Engine.h"

namespace rb {

void RandomGenerator::Seed(uint64_t seed) {
    state_ = 0;
    // The increment must be odd for the generator to reach its full period.
    inc_ = (seed << 1u) | 1u;
    NextUInt();
    state_ += seed;
    NextUInt();
}

uint32_t RandomGenerator::NextUInt() {
    uint64_t old = state_;
    state_ = old * 6364136223846793005ULL + inc_;
    auto xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
    auto rot = static_cast<uint32_t>(old >> 59u);
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

float RandomGenerator::Value01() { return static_cast<float>(NextUInt() >> 8) * (1.0f / 16777216.0f); }

// Keeps 24 bits, which a float holds exactly; dividing by 2^24 - 1 lets the largest draw give 1.
float RandomGenerator::Value() { return static_cast<float>(NextUInt() >> 8) * (1.0f / 16777215.0f); }

int RandomGenerator::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // Subtracts in 64 bits, since the distance between two ints can overflow an int.
    auto span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    // Lemire's multiply-shift keeps the bias negligible for game-sized ranges.
    auto pick = (static_cast<uint64_t>(NextUInt()) * span) >> 32;
    // Range(2, 12) with a draw of 2147483648 picks 2147483648 * 10 >> 32 = 5 and returns 7.
    return static_cast<int>(minInclusive + static_cast<int64_t>(pick));
}

float RandomGenerator::Range(float min, float max) { return min + (max - min) * Value(); }

namespace Random {
RandomGenerator& Generator() {
    if (Engine* e = Engine::Current()) return e->random();
    static RandomGenerator fallback;
    return fallback;
}
void InitState(uint64_t seed) { Generator().Seed(seed); }
}  // namespace Random

}  // namespace rb
