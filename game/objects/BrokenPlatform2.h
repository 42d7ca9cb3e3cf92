#pragma once
// A crumbling platform: a body landing on it starts a count-down, after which it crumbles and
// lets everything fall through; a while later it reappears and is solid again.
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace rb {
class Collider2D;
class OperationRegistry;
class SkeletonAnimation;
}

namespace rb::game {

class SimpleAudio;

class BrokenPlatform2 final : public Component {
public:
    WeakRef<SkeletonAnimation> skeleton;
    std::string idleAnim = "idle", impactAnim = "impact", stayInAnim = "stay_in", appearAnim = "appear",
                disappearAnim = "disappear";
    float stayDuration = 1.0f;  // s from the first landing until it crumbles
    float hideDuration = 2.0f;  // s it stays gone
    WeakRef<Collider2D> collider2D;
    bool stay = false;     // a body is on it
    bool isBreak = false;  // crumbled: bodies fall through
    bool iStart = false;   // a break cycle runs
    WeakRef<SimpleAudio> audio;  // plays the three clips below; none: silent
    AudioClipRef impactSound, disappearSound, appearSound;

    static void DeclareOperations(OperationRegistry& registry);

    void Awake() override;
    void Start() override;
    void OnImpact();
    void OnStay();
    void OnExit();

private:
    Routine BreakCycle();
    void Reappeared();
    void PlayClip(const AudioClipRef& clip);

    RoutineHandle _cycle;
};

}  // namespace rb::game
