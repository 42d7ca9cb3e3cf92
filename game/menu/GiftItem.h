#pragma once
// One door of the gift box: a skin behind it, claimed once the box's shared advertisement
// progress reaches the door's price (more for a premium skin). A door with no skin to offer is
// hidden by its box.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"

namespace rb {
class Button;
class GameObject;
class Text;
class UiImage;
}  // namespace rb

namespace rb::game {

class BallMenuController;
class PopupGift;

class GiftItem final : public Component {
public:
    static constexpr int32_t kNormalPrice = 6;    // advertisements
    static constexpr int32_t kPremiumPrice = 12;  // advertisements
    static constexpr float kDoorOpenSeconds = 1.0f;
    static constexpr const char* kWatchPlacement = "rewarded_GiftPopup_UnlockSkin";

    WeakRef<UiImage> bg, door;
    std::string normalBg, normalDoor, specialBg, specialDoor;  // sprite names
    WeakRef<GameObject> specialEffect, claimedObj;
    WeakRef<Text> numberText;
    WeakRef<BallMenuController> blue;
    WeakRef<Button> watchAdButton, claimButton;
    int32_t unlockValue = kNormalPrice;

    void Init(const std::string& skin, PopupGift* controller, bool firstOpen);
    // The door rolls up and out of sight.
    void OpenDoor();
    void UpdateValue();
    void WatchAd();
    void Claim();

    const std::string& item() const { return _item; }
    bool doorShown() const;

private:
    void ShowDoorHeight(float height);

    WeakRef<PopupGift> _controller;
    std::string _item;
    float _doorHeight = 0;  // canvas units, the door's full height
    float _doorTopY = 0;    // canvas units, where its top edge stays while it rolls
    Tween _doorTween;
};

}  // namespace rb::game
