#pragma once
// Runs every tween of one engine, once per frame in FramePhase::AfterRoutines (after routines,
// before LateUpdate). Tweens live in one contiguous array and a frame allocates nothing.
// Made on first use by TweenManager::Of(engine) and ended with the engine.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/tween/Ease.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"

namespace rb {

class Engine;
class Object;
class Transform;
struct TweenSlot;
struct TweenExtra;

class TweenManager {
public:
    static TweenManager& Of(Engine& engine);
    // The manager of Engine::Current(); null when no engine exists.
    static TweenManager* Current();

    explicit TweenManager(Engine& engine);
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    Engine& engine() const { return *engine_; }

    // The ease of tweens that set none. OutQuad unless the game's configuration says otherwise.
    Ease defaultEase = Ease::OutQuad;

    // Advances every playing tween. The engine hook calls it with the frame's times.
    void Update(float scaledDeltaSeconds, float unscaledDeltaSeconds);

    // Target-wide calls; each returns how many tweens it touched. A Transform stands for its
    // GameObject, which is the target of the transform shortcuts.
    int KillAll(bool complete = false);
    int PauseAll();
    int PlayAll();
    int CompleteAll();
    int Kill(const Object& target, bool complete = false);
    int Kill(const Transform& target, bool complete = false);
    int Pause(const Object& target);
    int Pause(const Transform& target);
    int Play(const Object& target);
    int Play(const Transform& target);
    int TogglePause(const Object& target);
    int TogglePause(const Transform& target);
    int Complete(const Object& target);
    int Complete(const Transform& target);
    int KillById(int id, bool complete = false);
    // Tweens alive now, members of sequences included.
    int ActiveCount() const;
    int TweensOf(const Object& target) const;

    // Engine-internal: stores a built tween and hands out its handle (see Tweens.cpp).
    Tween Add(TweenSlot&& slot);
    Sequence NewSequence();

private:
    friend class Tween;
    friend class Sequence;

    static TweenManager* FromSerial(uint32_t serial);
    TweenSlot* Get(const Tween& handle);
    const TweenSlot* Get(const Tween& handle) const;
    bool IsLive(uint32_t index, uint32_t generation) const;

    bool TargetAlive(const TweenSlot& s) const;
    void Capture(uint32_t index);
    bool Start(uint32_t index);
    void Goto(uint32_t index, double time);
    void ApplyValue(TweenSlot& s, int loop, float progress);
    void Read(const TweenSlot& s, float* out) const;
    void Write(TweenSlot& s, const float* v);
    void ResolveSequence(uint32_t index);
    void SequenceGoto(uint32_t index, int loop, double localTime);
    void SequenceApply(uint32_t index, double localTime);
    void RewindChildren(uint32_t index);
    double FullDuration(const TweenSlot& s) const;
    void Fire(uint32_t index, std::function<void()> TweenExtra::*which);
    void Release(uint32_t index, bool runOnKill);
    void CompleteNow(uint32_t index);
    void RestartNow(uint32_t index);
    bool AddToSequence(const Sequence& seq, Tween tween, int placement, float time);
    void AddCallbackToSequence(const Sequence& seq, std::function<void()> fn, int placement, float time);
    template <class Pred, class Op>
    int ForEachTop(Pred pred, Op op);

    Engine* engine_;
    uint32_t serial_;
    std::vector<TweenSlot> slots_;
    std::vector<uint32_t> free_;
    std::vector<std::unique_ptr<TweenExtra>> graveyard_;  // cold data of tweens ended mid-callback
    uint32_t pass_ = 0;
    int depth_ = 0;  // > 0 while updating or inside a callback
    int alive_ = 0;
};

}  // namespace rb
