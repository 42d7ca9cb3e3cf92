#pragma once
// Builds the shop (its tabs, the shop board and the four skin boards) and the special offer
// under the popup canvas from the popup kit. Each starts inactive; the hub activates it.
namespace rb {
class GameObject;
}

namespace rb::game {

class PopupShop;
class PopupSpecialOffer;

PopupShop* BuildPopupShop(GameObject* popupRoot);
PopupSpecialOffer* BuildPopupSpecialOffer(GameObject* popupRoot);

}  // namespace rb::game
