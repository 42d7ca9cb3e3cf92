#pragma once
// One of the second boss's floor spikes: a warning blinks where it will burst out, then the
// spike rises, stays for a while and sinks back.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"

namespace rb {
class SpriteRenderer;
}

namespace rb::game {

class Boss2Weapon final : public Component {
public:
    static constexpr float kBlinkAlphaPerSecond = 4.0f;  // 0.25 s each way
    static constexpr float kRise = 2.5f;                 // units
    static constexpr float kRiseSeconds = 0.15f;
    static constexpr float kSinkSeconds = 0.3f;

    WeakRef<SpriteRenderer> warning;  // blinks until the spike comes
    WeakRef<GameObject> spike;        // rises out of the floor

    void Prepare(Vector3 position);
    void Attack(float duration);
    // Back under the floor at once, hidden (the boss died or its fight starts over).
    void Stow();
    bool spikeOut() const { return _out; }

    void OnDestroy() override;

private:
    void SetWarningAlpha(float alpha);
    Tween _blink;
    Tween _spikeTween;
    float _spikeRestY = 0;  // the spike's local y under the floor
    bool _restKnown = false;
    bool _out = false;
};

}  // namespace rb::game
