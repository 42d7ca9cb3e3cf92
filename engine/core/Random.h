#pragma once
// Seeded random numbers that give the same sequence on every platform (PCG32 with our own
// range mapping; the standard distributions differ between library versions).
#include <cstdint>

namespace rb {

class RandomGenerator {
public:
    explicit RandomGenerator(uint64_t seed = 0x853c49e6748fea9bULL) { Seed(seed); }
    void Seed(uint64_t seed);
    uint32_t NextUInt();
    // [0, 1)
    float Value01();
    // [0, 1], as game code expects of a float range
    float Value();
    // Integers in [minInclusive, maxExclusive); returns min when the range is empty.
    int Range(int minInclusive, int maxExclusive);
    // Floats in [min, max].
    float Range(float min, float max);

private:
    uint64_t state_ = 0;
    uint64_t inc_ = 0;
};

// The current engine's generator (a process-wide one when no engine exists).
namespace Random {
RandomGenerator& Generator();
inline int Range(int minInclusive, int maxExclusive) { return Generator().Range(minInclusive, maxExclusive); }
inline float Range(float min, float max) { return Generator().Range(min, max); }
inline float Value() { return Generator().Value(); }
void InitState(uint64_t seed);
}  // namespace Random

}  // namespace rb
