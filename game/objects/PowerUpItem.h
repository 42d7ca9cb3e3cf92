#pragma once
// What the level's power-up items share: they float and hum while they wait, may ask for a
// rewarded video first, and once taken hide their body and drift away. An item waits for at most
// one video at a time and pays at most once; a reward that comes after the item is gone is lost.
#include <cstdint>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"

namespace rb {
class Camera;
class Collider2D;
class SkeletonAnimation;
}  // namespace rb

namespace rb::game {

class SimpleAudio;

class PowerUpItem : public Component {
public:
    static constexpr float kBobHeight = 0.5f;     // units, up then back
    static constexpr float kBobSeconds = 1.0f;    // scaled, one way
    static constexpr float kFlyHeight = 100.0f;   // units up, out of sight
    static constexpr float kFlySpeed = 5.0f;      // units/s
    static constexpr float kFlyDelaySeconds = 1.0f;
    static constexpr float kHearingMargin = 2.0f;  // units past the view's edge an item still hums
    static constexpr const char* kAdClickEvent = "count_ad_in_game_click";
    static constexpr const char* kAdFinishEvent = "count_ad_in_game_finish";

    WeakRef<GameObject> icon;       // the floating part: bobs, then flies away
    WeakRef<GameObject> adsIcon;    // shown only when the item needs a video
    WeakRef<GameObject> container;  // the visible body, hidden once taken
    WeakRef<GameObject> effect;     // shown once taken
    WeakRef<SkeletonAnimation> skeleton;
    std::string idleAnim, triggerAnim;
    WeakRef<Collider2D> collider;   // unset: the first collider of this object
    // Only colliders on these layers take the item (the ball's own body, not its magnet's reach);
    // 0 takes any collider.
    uint32_t mask = 0;
    WeakRef<SimpleAudio> audio;
    AudioClipRef stay, move;        // stay loops while waiting; move plays when the flight starts

    void Awake() override;
    void Start() override;
    // The waiting hum sounds only while the item is on screen (or nearly): a level's items
    // would otherwise hum together from everywhere.
    void Update() override;

    bool collected() const { return _collected; }
    bool waitingForAd() const { return _waitingForAd; }
    bool humming() const { return _humming; }
    Tween flight() const { return _flight; }

protected:
    // A touch by `other` (null: the relay passed no collider): take the item, or ask for its video.
    void Touch(Collider2D* other);

    virtual bool NeedsAd() const = 0;
    virtual const char* AdLocation() const = 0;
    // The analytics "type" of its video events; null: it logs none.
    virtual const char* AdType() const = 0;
    // Whether the ball's input is cancelled before the video starts (else only once it paid).
    virtual bool CancelMoveBeforeAd() const { return true; }
    // Whether the item is offered at all when the scene starts; false switches it off.
    virtual bool Offered() { return true; }
    // The bob runs in local space after stopping the icon's tweens (else in world space).
    virtual bool BobsInLocalSpace() const { return true; }
    // Called once, after the bob is set up and before the waiting sound starts.
    virtual void OnWaiting() {}
    // The grant and its pick-up sequence; afterAd: it was paid for with a video.
    virtual void Take(bool afterAd) = 0;

    // Pieces of the pick-up sequence, in the order each item calls them.
    void HideBody();
    void PlayTriggerAnimation();
    void SwitchOffArea();  // the area off, the effect shown
    void FlyAway();        // the bob stops where it is and the icon drifts up
    // The heart's whole sequence, which the hit point shares: body hidden, the heart cue, the
    // taken animation, area off, flight.
    void PickUpSequence();
    void CancelBallMove();
    int LevelNumber() const;

private:
    void RequestAd();
    void OnReward();
    void LogAdEvent(const char* name) const;

    bool _collected = false;
    bool _waitingForAd = false;
    bool _humming = false;
    WeakRef<Camera> _view;  // found once: the lookup walks the scene
    Tween _flight;
};

}  // namespace rb::game
