#pragma once
// An ease given as data: key points (time, value) joined by cubic Hermite pieces. A key's
// tangents are slopes (value per unit time); leave them unset for a smooth curve through the
// neighbours. Outside the first and last key the curve holds their values.
#include <limits>
#include <vector>

namespace rb {

struct EaseKey {
    float time = 0;   // tween progress, usually 0..1
    float value = 0;  // value progress at that time
    float inTangent = std::numeric_limits<float>::quiet_NaN();   // NaN: computed
    float outTangent = std::numeric_limits<float>::quiet_NaN();  // NaN: computed
};

class EaseCurve {
public:
    EaseCurve() = default;
    // Keys are sorted by time; keys with a non-finite time or value are dropped, and of two
    // keys at the same time the later one wins.
    explicit EaseCurve(std::vector<EaseKey> keys);

    // With no keys the curve is the straight line from (0,0) to (1,1).
    float Evaluate(float t) const;
    const std::vector<EaseKey>& keys() const { return keys_; }

private:
    std::vector<EaseKey> keys_;
};

}  // namespace rb
