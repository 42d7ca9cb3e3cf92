#pragma once
// A way-point walker that switches drive: Active() walks it to its last point, DeActive() back to
// its first, each from wherever it stands. Its steps run on real time, so the first command can
// be shown in a camera cut-scene while the game stands still (useCinematic).
#include "game/data/GameEnums.h"
#include "game/objects/BaseMoving.h"

namespace rb {
class OperationRegistry;
}

namespace rb::game {

class TriggerMoving final : public BaseMoving {
public:
    bool useCinematic = false;
    WeakRef<SimpleAudio> simpleAudio;
    AudioClipRef movingSound;  // not played by this walker; kept for the level's own use
    AudioClipRef stopSound;
    WeakRef<GameObject> pivotGear;
    MoveDirection pivotRotateDir = MoveDirection::None;

    static void DeclareOperations(OperationRegistry& registry);

    void Start() override;
    void OnTweenUpdate(bool onMoveNext) override;

    void Active();
    void DeActive();
    void MoveOn(std::function<void()> complete);
    void MoveOff(std::function<void()> complete);

    bool increasing() const { return _increase; }

private:
    void Ended(const std::function<void()>& complete);
    void PlayCinematic(bool on);

    bool _increase = false;
};

}  // namespace rb::game
