/*
 * Opens the menu's popups on request. Each Open call takes its weak reference, lets a popup that
 * needs it fill itself, and hands it to Present, which activates the object and shows it through
 * the popup owner. Filling comes before showing, because popups such as the level select and the
 * received skin set up their open actions in it. A missing popup or owner is logged and answered
 * with false.
 */
#include "game/menu/PopupMenuController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/menu/PopupDailyGift.h"
#include "game/menu/PopupGift.h"
#include "game/menu/PopupLottery.h"
#include "game/menu/PopupLuckySpin.h"
#include "game/menu/PopupQuit.h"
#include "game/menu/PopupViewAdToDoubleValue.h"
#include "game/menu/PopupRate.h"
#include "game/menu/PopupReceiveSkin.h"
#include "game/menu/PopupSelectLevel.h"
#include "game/menu/PopupSettings.h"
#include "game/menu/PopupShop.h"
#include "game/menu/PopupSpecialOffer.h"
#include "game/services/PopupController.h"

namespace rb::game {

namespace {
void Missing(const char* what) { Log::Info(std::string("PopupMenuController: no ") + what + " in this menu"); }
}  // namespace

// Paired with the release in OnDestroy, so the slot is held from waking to destruction.
void PopupMenuController::Awake() { ClaimInstance(); }

void PopupMenuController::OnDestroy() { ReleaseInstance(); }

// The owner set on this component wins and the shared instance is the fallback. Both can be
// absent, so the result may be null and Present checks it.
PopupController* PopupMenuController::Controller() const {
    if (PopupController* c = controller.Get()) return c;
    return PopupController::Instance();
}

// Each enumerator has its own case and there is no default, so a compiler that warns about
// unhandled enum values can point out a newly added one. The return after the switch catches
// values outside the enum.
bool PopupMenuController::IsAvailable(MenuPopup popup) const {
    switch (popup) {
    case MenuPopup::SelectLevel: return popupSelectLevel.Get() != nullptr;
    case MenuPopup::ReceiveSkin: return popupReceiveSkin.Get() != nullptr;
    case MenuPopup::Rate: return popupRate.Get() != nullptr;
    case MenuPopup::Settings: return popupSettings.Get() != nullptr;
    case MenuPopup::Quit: return popupQuit.Get() != nullptr;
    case MenuPopup::Race: return raceAvailable;
    case MenuPopup::LuckySpin: return popupLuckySpin.Get() != nullptr;
    case MenuPopup::DoubleReward: return popupDoubleReward.Get() != nullptr;
    case MenuPopup::DailyGift: return popupDaily.Get() != nullptr;
    case MenuPopup::Gift: return popupGift.Get() != nullptr;
    case MenuPopup::Lottery: return popupLottery.Get() != nullptr;
    case MenuPopup::Shop: return popupShop.Get() != nullptr;
    case MenuPopup::SpecialOffer: return popupSpecialOffer.Get() != nullptr;
    }
    return false;
}

bool PopupMenuController::Present(BasePopup* popup, const char* what) {
    PopupController* c = Controller();
    if (!popup || !c) {
        // Names what is absent: the popup if it is null, otherwise the owner. With both absent,
        // the popup is the one named.
        Missing(popup ? "popup owner" : what);
        return false;
    }
    // Activation comes first: the quit and rating popups add their buttons and open actions in
    // OnEnable, and those have to be in place before Show.
    popup->gameObject()->SetActive(true);
    popup->Show(*c);
    return true;
}

bool PopupMenuController::OpenPopupGift() {
    PopupGift* popup = popupGift.Get();
    // A null popup skips only the filling; it still goes to Present, which logs it and returns
    // false.
    if (popup) popup->Initialized();
    return Present(popup, "gift box");
}

bool PopupMenuController::OpenPopupSelectLevel() {
    PopupSelectLevel* popup = popupSelectLevel.Get();
    if (popup) popup->Initialized();
    return Present(popup, "level select");
}

// Returns false for a missing popup or owner, which is logged, and also for a shop already on
// screen, which is not.
bool PopupMenuController::OpenPopupShop() {
    PopupShop* popup = popupShop.Get();
    // Already up: a second tap changes nothing.
    if (popup && popup->gameObject()->activeSelf() && popup->IsShowing()) return false;
    if (popup) popup->Initialized();
    return Present(popup, "shop");
}

bool PopupMenuController::OpenPopupSpin() {
    PopupLuckySpin* popup = popupLuckySpin.Get();
    if (popup) popup->Initialized();
    return Present(popup, "lucky wheel");
}

bool PopupMenuController::OpenPopupDailyGift() {
    PopupDailyGift* popup = popupDaily.Get();
    // Built once per menu visit; a later opening shows the same calendar.
    if (popup && !popup->IsInit()) popup->Inititialized();
    return Present(popup, "daily gift");
}

bool PopupMenuController::OpenPopupSpecialOffer() {
    PopupSpecialOffer* popup = popupSpecialOffer.Get();
    if (!popup) return Present(nullptr, "special offer");
    popup->Initialized();
    // Asked only after Initialized, so the answer belongs to this opening. Having nothing to offer
    // is a normal result, hence no log line.
    if (!popup->offered()) return false;
    return Present(popup, "special offer");
}

bool PopupMenuController::OpenPopupReceiveSkin(const std::string& skin, bool needWatchAd,
                                               std::function<void()> complete) {
    // A prize with no skin in it has nothing to celebrate, and nothing to unlock or wear.
    if (skin.empty()) {
        Log::Warn("PopupMenuController: a skin reward with no skin name; nothing opens");
        // The continuation runs even though nothing opens, so a caller that waits for it before
        // going on is not left hanging.
        if (complete) complete();
        return false;
    }
    PopupReceiveSkin* popup = popupReceiveSkin.Get();
    if (skin.empty()) {
        Log::Warn("PopupMenuController: a skin reward with no skin; nothing to receive");
        return false;
    }
    if (!popup) {
        Missing("receive-skin popup");
        return false;
    }
    // This has to precede Present, because it replaces the open and close actions with ones made
    // for this skin. The continuation is moved away here and is not usable afterwards.
    popup->Initialized(skin, needWatchAd, std::move(complete));
    return Present(popup, "receive-skin popup");
}

bool PopupMenuController::OpenPopupDoubleReward(const ItemData& data) {
    PopupViewAdToDoubleValue* popup = popupDoubleReward.Get();
    if (popup) popup->Init(data);
    return Present(popup, "double-reward popup");
}

bool PopupMenuController::OpenLottery() {
    PopupLottery* popup = popupLottery.Get();
    if (popup) popup->Init();
    return Present(popup, "lottery");
}

// The rating, settings and quit popups hook themselves in OnEnable or Awake once Present activates
// them, so these three calls have nothing to prepare.
bool PopupMenuController::OpenRate() { return Present(popupRate.Get(), "rating prompt"); }

bool PopupMenuController::OpenSettings() { return Present(popupSettings.Get(), "settings popup"); }

bool PopupMenuController::OpenQuit() { return Present(popupQuit.Get(), "quit question"); }

}  // namespace rb::game
