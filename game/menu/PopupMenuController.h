#pragma once
// The menu's popup hub: every menu popup is prepared, activated and shown through it. It also
// knows which popups this build has: the others' Open... calls log and do nothing, and the menu
// hides the buttons that would open them.
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/InstanceSlot.h"
#include "engine/core/Object.h"

namespace rb::game {

class BasePopup;
class PopupController;
class PopupDailyGift;
class PopupGift;
class PopupLottery;
class PopupLuckySpin;
class PopupViewAdToDoubleValue;
class PopupQuit;
class PopupRate;
class PopupReceiveSkin;
class PopupSelectLevel;
class PopupShop;
class PopupSpecialOffer;
class PopupSettings;
struct ItemData;

// What a menu button or rule can open. Race is the mini-game scene, not a popup.
enum class MenuPopup {
    Gift,
    SelectLevel,
    ReceiveSkin,
    Shop,
    LuckySpin,
    SpecialOffer,
    DailyGift,
    DoubleReward,
    Lottery,
    Rate,
    Settings,
    Quit,
    Race,
};

class PopupMenuController final : public Component, public SingleInstance<PopupMenuController> {
public:
    WeakRef<PopupController> controller;  // unset: PopupController::Instance()
    WeakRef<PopupSelectLevel> popupSelectLevel;
    WeakRef<PopupReceiveSkin> popupReceiveSkin;
    WeakRef<PopupRate> popupRate;
    WeakRef<PopupSettings> popupSettings;
    WeakRef<PopupQuit> popupQuit;
    WeakRef<PopupLuckySpin> popupLuckySpin;
    WeakRef<PopupViewAdToDoubleValue> popupDoubleReward;
    WeakRef<PopupDailyGift> popupDaily;
    WeakRef<PopupGift> popupGift;
    WeakRef<PopupLottery> popupLottery;
    WeakRef<PopupShop> popupShop;
    WeakRef<PopupSpecialOffer> popupSpecialOffer;
    bool raceAvailable = true;

    void Awake() override;
    void OnDestroy() override;

    // The one place that says what can be opened: the popup is set (or the race exists).
    bool IsAvailable(MenuPopup popup) const;

    // Each returns whether a popup was shown.
    bool OpenPopupGift();
    bool OpenPopupSelectLevel();
    bool OpenPopupShop();
    bool OpenPopupSpin();
    bool OpenPopupDailyGift();
    bool OpenPopupSpecialOffer();
    bool OpenPopupReceiveSkin(const std::string& skin, bool needWatchAd, std::function<void()> complete);
    bool OpenPopupDoubleReward(const ItemData& data);
    bool OpenLottery();
    bool OpenRate();
    bool OpenSettings();
    bool OpenQuit();

private:
    PopupController* Controller() const;
    bool Present(BasePopup* popup, const char* what);
};

}  // namespace rb::game
