/*
 * Builds a curve from key points and evaluates it. The constructor leaves the keys finite, in
 * strictly rising time order and with all tangents set, and Evaluate relies on that.
 */
#include "engine/tween/EaseCurve.h"

#include <algorithm>
#include <cmath>

namespace rb {

EaseCurve::EaseCurve(std::vector<EaseKey> keys) {
    std::erase_if(keys, [](const EaseKey& k) { return !std::isfinite(k.time) || !std::isfinite(k.value); });
    // Must be stable: keys at the same time keep their given order, so the later one replaces the
    // earlier below.
    std::stable_sort(keys.begin(), keys.end(), [](const EaseKey& a, const EaseKey& b) { return a.time < b.time; });
    for (const EaseKey& k : keys) {
        if (!keys_.empty() && keys_.back().time == k.time) keys_.back() = k;
        else keys_.push_back(k);
    }
    // Unset tangents take the slope across the neighbouring keys, so the curve passes
    // through every key without a kink.
    const size_t n = keys_.size();
    // An end key uses itself as the missing neighbour. For (0,0), (0.5,0.8), (1,1) the slopes are
    // 1.6, 1 and 0.4. A single key gets 0.
    for (size_t i = 0; i < n; ++i) {
        const EaseKey& prev = keys_[i == 0 ? 0 : i - 1];
        const EaseKey& next = keys_[i + 1 < n ? i + 1 : i];
        float span = next.time - prev.time;
        float slope = span > 0 ? (next.value - prev.value) / span : 0.0f;
        if (!std::isfinite(keys_[i].inTangent)) keys_[i].inTangent = slope;
        if (!std::isfinite(keys_[i].outTangent)) keys_[i].outTangent = slope;
    }
}

float EaseCurve::Evaluate(float t) const {
    if (keys_.empty()) return t;
    if (std::isnan(t) || t <= keys_.front().time) return keys_.front().value;
    if (t >= keys_.back().time) return keys_.back().value;
    // The range checks above guarantee a key on both sides of t, so it - 1 is valid and span is
    // above 0.
    auto it = std::upper_bound(keys_.begin(), keys_.end(), t, [](float v, const EaseKey& k) { return v < k.time; });
    const EaseKey& b = *it;
    const EaseKey& a = *(it - 1);
    const float span = b.time - a.time;
    const float u = (t - a.time) / span;
    const float u2 = u * u;
    const float u3 = u2 * u;
    // Hermite basis on the piece, tangents scaled from per-unit-time to per-piece.
    const float h00 = 2 * u3 - 3 * u2 + 1;
    const float h10 = u3 - 2 * u2 + u;
    const float h01 = -2 * u3 + 3 * u2;
    const float h11 = u3 - u2;
    return h00 * a.value + h10 * span * a.outTangent + h01 * b.value + h11 * span * b.inTangent;
}

}  // namespace rb
