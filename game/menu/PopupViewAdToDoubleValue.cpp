/*
 * Pays a coin or life prize once, singly through Decline or doubled through Watch's advertisement
 * callback; both end in Pay, where _paid shuts out the second. Init must precede the first
 * opening, because it is what assigns the open and close actions. It also hides the decline
 * button, which a routine started on opening brings back after kNoThanksDelaySeconds.
 */
#include "game/menu/PopupViewAdToDoubleValue.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/menu/RewardGrant.h"
#include "game/services/AdManager.h"
#include "game/services/SoundManager.h"

namespace rb::game {

void PopupViewAdToDoubleValue::HookWidgets() {
    if (_hooked) return;
    _hooked = true;
    if (Button* b = noThanks.Get()) b->onClick.AddListener([this] { Decline(); });
    if (Button* b = watchAd.Get()) b->onClick.AddListener([this] { Watch(); });
    openAction = [this] {
        _panel.Open(container.Get());
        // Ends a wait left from an earlier opening, which could reveal the button too soon.
        StopRoutine(_noThanks);
        _noThanks = StartRoutine(ShowNoThanksLater());
    };
    closeAction = [this] {
        StopRoutine(_noThanks);
        _panel.Close(container.Get());
    };
}

void PopupViewAdToDoubleValue::Init(const ItemData& itemData) {
    HookWidgets();
    if (AdManager* ads = AdManager::Instance()) ads->HideBanner();
    data = itemData;
    _paid = false;
    if (GameObject* g = coinObj.Get()) g->SetActive(data.coinValue > 0);
    if (GameObject* g = lifeObj.Get()) g->SetActive(data.lifeValue > 0);
    if (Button* b = noThanks.Get()) b->gameObject()->SetActive(false);
    // Coins take the text when there are any: coinValue 0 with lifeValue 3 shows 3.
    if (Text* t = valueText.Get()) t->SetText(std::to_string(data.coinValue > 0 ? data.coinValue : data.lifeValue));
}

Routine PopupViewAdToDoubleValue::ShowNoThanksLater() {
    co_await WaitForSeconds(kNoThanksDelaySeconds);
    if (Button* b = noThanks.Get()) b->gameObject()->SetActive(true);
}

// The prize is multiplied by times: 50 coins with times 2 grants 100.
void PopupViewAdToDoubleValue::Pay(int32_t times) {
    if (_paid) return;
    _paid = true;
    if (data.coinValue > 0) GrantCoins(data.coinValue * times, coinObj.Get());
    if (data.lifeValue > 0) GrantLives(data.lifeValue * times, lifeObj.Get());
    Close();
}

void PopupViewAdToDoubleValue::Decline() {
    if (_paid) return;
    if (AdManager* ads = AdManager::Instance()) ads->ShowBanner(nullptr);
    if (SoundManager* s = SoundManager::Instance()) s->PlayButtonSound();
    Pay(1);
}

void PopupViewAdToDoubleValue::Watch() {
    if (_paid) return;
    if (SoundManager* s = SoundManager::Instance()) s->PlayButtonSound();
    AdManager* ads = AdManager::Instance();
    // _paid is still false here, so the player can still decline and be paid once.
    if (!ads) return;
    WeakRef<PopupViewAdToDoubleValue> self(this);
    ads->ShowRewardedAd(kPlacement, [self] {
        if (PopupViewAdToDoubleValue* p = self.Get()) p->Pay(2);  // a no-op when "No thanks" came first
    });
}

}  // namespace rb::game
