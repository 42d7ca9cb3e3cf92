#pragma once
// Builds the menu's timed-reward popups under the popup canvas from the popup kit: the lucky
// wheel, the double reward and the daily gift. Each starts inactive; the hub activates it.
namespace rb {
class GameObject;
}

namespace rb::game {

class PopupDailyGift;
class PopupLuckySpin;
class PopupViewAdToDoubleValue;

PopupLuckySpin* BuildPopupLuckySpin(GameObject* popupRoot);
PopupViewAdToDoubleValue* BuildPopupDoubleReward(GameObject* popupRoot);
PopupDailyGift* BuildPopupDailyGift(GameObject* popupRoot);

}  // namespace rb::game
