#pragma once
// Celebrates a skin on the ball wearing it. Either grants it as it opens, or offers it for one
// rewarded advertisement, with a continue button that shows up after a short look. The popup is
// reused: each Initialized replaces the skin, the hooks and the title; its buttons are hooked once.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/level/PopupPanelAnimation.h"
#include "game/menu/Fireworks.h"
#include "game/services/BasePopup.h"

namespace rb {
class Button;
class GameObject;
class SkeletonAnimation;
class Text;
}  // namespace rb

namespace rb::game {

class PopupReceiveSkin final : public BasePopup {
public:
    static constexpr const char* kAdPlacement = "ad_skin";
    static constexpr const char* kOfferTitle = "NEW SKIN";
    static constexpr const char* kGrantedTitle = "YOU GOT A NEW SKIN";
    static constexpr float kContinueDelaySeconds = 2.0f;  // scaled time
    static constexpr int kFireworkCount = Fireworks::kCount;
    static constexpr float kFireworkMinWaitSeconds = Fireworks::kMinWaitSeconds;
    static constexpr float kFireworkMaxWaitSeconds = Fireworks::kMaxWaitSeconds;
    // Where bursts go, in the units of the game's view; fireworkCanvasUnitsPerUnit maps them
    // onto the popup's canvas.
    static constexpr float kFireworkMinX = Fireworks::kMinX, kFireworkMaxX = Fireworks::kMaxX;
    static constexpr float kFireworkMinY = Fireworks::kMinY, kFireworkMaxY = Fireworks::kMaxY;

    WeakRef<GameObject> container;  // the panel that zooms
    WeakRef<SkeletonAnimation> ball;
    WeakRef<Text> title;
    WeakRef<Text> skinLabel;  // optional: the skin's name under the ball
    WeakRef<Button> continueButton;
    WeakRef<Button> viewAdButton;
    // Builds one burst under `parent`; a burst plays once and removes itself.
    FireworkMaker firework;
    float fireworkCanvasUnitsPerUnit = 50.0f;

    // complete runs once, when this showing starts closing (whether or not the skin was earned).
    void Initialized(const std::string& skin, bool needWatchAd, std::function<void()> complete);
    void Continue();
    void ViewAd();

    const std::string& currentSkin() const { return _currentSkin; }
    bool isInit() const { return _isInit; }

private:
    void RegisterEvent();
    // The reward of the advertisement for offer number `offer`.
    void Rewarded(int offer, const std::string& skin);
    Routine ShowContinueButton();
    Routine SpawnFireWork();

    PopupPanelAnimation _panel;
    std::string _currentSkin;
    bool _isInit = false;
    bool _granted = false;  // this offer's skin has been unlocked
    int _offer = 0;         // counts Initialized calls, so a late reward knows its offer
};

// Lays the popup out under a popup canvas (1280x720), inactive; the caller activates it and
// calls Show.
PopupReceiveSkin* BuildPopupReceiveSkin(GameObject* popupRoot);

}  // namespace rb::game
