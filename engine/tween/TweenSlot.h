#pragma once
// Engine-internal: the stored state of one tween. Only the tween sources include this; game
// code holds Tween handles.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenTypes.h"

namespace rb {

class EaseCurve;
class GameObject;
class Transform;

enum class TweenProperty : uint8_t {
    None,  // a sequence, or a tween of nothing but time
    Position,
    LocalPosition,
    EulerAngles,
    LocalEulerAngles,
    LocalScale,
    Custom,  // getter/setter pair in TweenExtra
};

enum class TweenMotion : uint8_t { Normal, Punch, Shake };

enum class SequenceEntryKind : uint8_t { Tween, Callback };

struct SequenceEntry {
    enum class Placement : uint8_t { Append, Join, Insert, Interval };
    SequenceEntryKind kind = SequenceEntryKind::Tween;
    Placement placement = Placement::Append;
    uint32_t index = 0;
    uint32_t generation = 0;
    float insertTime = 0;  // s, for Insert; length for Interval
    float start = 0;       // s, resolved when the sequence starts
    std::function<void()> callback;
};

// Cold data: only tweens that need it carry one, so the hot array stays small.
struct TweenExtra {
    std::function<void()> onStart, onUpdate, onComplete, onKill;
    std::function<void(float*)> get;
    std::function<void(const float*)> set;
    std::shared_ptr<const EaseCurve> curve;

    // Punch and shake.
    float strength[3] = {0, 0, 0};
    float vibrato = 10;      // oscillations per second
    float elasticity = 1;    // punch: 0 stays on the punch side, 1 swings as far back
    float randomness = 90;   // shake: degrees a new direction may stray from straight back
    bool fadeOut = true;     // shake: strength falls to 0 over the tween
    uint32_t seed = 0;

    // Sequences.
    std::vector<SequenceEntry> entries;
    bool resolved = false;
    double prevTime = -1;  // sequence time last applied in this loop; -1 before the first
    int lastLoop = -1;
};

struct TweenSlot {
    static constexpr uint32_t kNone = 0xffffffffu;

    uint32_t generation = 1;
    uint32_t bornPass = 0;       // the update pass in which it was made (skipped in that pass)
    uint32_t parent = kNone;     // owning sequence
    int32_t loops = 1;           // kEndlessLoops for ever
    int32_t id = 0;

    bool alive = false;
    bool paused = false;
    bool started = false;
    bool completed = false;
    bool unscaled = false;
    bool speedBased = false;
    bool relative = false;
    bool isSequence = false;
    bool durationLocked = false;  // speed-based duration fixed by the owning sequence's layout
    bool isInt = false;           // custom values are whole numbers

    Ease ease = Ease::OutQuad;
    LoopType loopType = LoopType::Restart;
    RotateMode rotateMode = RotateMode::Shortest;
    TweenProperty property = TweenProperty::None;
    TweenMotion motion = TweenMotion::Normal;
    uint8_t dims = 0;    // 1..4 values
    int8_t axis = -1;    // -1: the whole vector; 0/1/2: only x/y/z of it

    float delay = 0;     // s
    float duration = 0;  // s; units per second while speed-based and not yet captured
    float speed = 0;     // units per second, kept for speed-based tweens
    double elapsed = 0;  // s since the tween began, delay included

    float from[4] = {0, 0, 0, 0};
    float change[4] = {0, 0, 0, 0};
    float end[4] = {0, 0, 0, 0};  // absolute end, or the offset when relative

    Transform* transform = nullptr;          // valid while the target lives
    const GameObject* gameObject = nullptr;  // checked for pending destruction
    std::shared_ptr<LifeToken> token;        // the target's life; null: no target

    std::unique_ptr<TweenExtra> extra;

    TweenExtra& Extra() {
        if (!extra) extra = std::make_unique<TweenExtra>();
        return *extra;
    }
};

}  // namespace rb
