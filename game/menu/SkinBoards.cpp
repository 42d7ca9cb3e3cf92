/*
 * Fits the shared SkinBoard to four kinds of skin through its virtual hooks. HookButtons ties each
 * layout's buttons to the base class's buying and advertisement calls, and RefreshPrice prints the
 * cost where skins have one. The premium board feeds the subscription flag into the base, while
 * the rescue board corrects the button states after the base has set them.
 */
#include "game/menu/SkinBoards.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/data/GameDataManager.h"
#include "game/menu/SkinItem.h"

namespace rb::game {

namespace {

void Rehook(const WeakRef<Button>& button, std::function<void()> onClick) {
    if (Button* b = button.Get()) {
        // Hooking the same button again must not stack handlers, or one click would pay twice.
        b->onClick.RemoveAllListeners();
        b->onClick.AddListener(std::move(onClick));
    }
}

void SetText(const WeakRef<Text>& text, const std::string& value) {
    if (Text* t = text.Get()) t->SetText(value);
}

}  // namespace

void CoinSkinBoard::HookButtons() {
    Rehook(unlockButton, [this] { Unlock(); });
    Rehook(viewAdButton, [this] { ViewAd(); });
}

void CoinSkinBoard::RefreshPrice() { SetText(valueText, std::to_string(Price(Currency::Coin))); }

void StarSkinBoard::HookButtons() {
    Rehook(unlockButton, [this] { BuyRandomSkin(); });
    Rehook(trySkinButton, [this] { TrySkin(); });
}

void StarSkinBoard::RefreshPrice() { SetText(valueText, std::to_string(Price(Currency::Star))); }

bool PremiumSkinBoard::ForceOpenOnInit() {
    GameDataManager* data = GameDataManager::Instance();
    forceOpen = data && data->IsSubscription();
    return forceOpen;
}

void PremiumSkinBoard::HookButtons() { Rehook(trySkinButton, [this] { TrySkin(); }); }

void RescueSkinBoard::HookButtons() { Rehook(unlockButton, [this] { Unlock(); }); }

void RescueSkinBoard::OnToggleOn(SkinItem* skinItem) {
    if (!skinItem) return;
    SkinBoard::OnToggleOn(skinItem);
    // While a roll highlights items, the buttons stay as the base left them.
    if (rolling()) return;
    GameDataManager* data = GameDataManager::Instance();
    const bool owned = data && data->IsSkinUnlock(skinItem->GetSkinName());
    if (owned) {
        if (Button* b = unlockButton.Get()) b->gameObject()->SetActive(false);
        SetText(unlockText, "");
        return;
    }
    if (GameObject* g = selected.Get()) g->SetActive(false);
    if (Button* b = selectButton.Get()) b->gameObject()->SetActive(false);
    if (Button* b = unlockButton.Get()) b->gameObject()->SetActive(true);
    const int32_t level = skinItem->GetSkinInfo().unlockValue;
    // The hint stays up to and including the level itself: for an unlockValue of 12 it shows at
    // level 12 and is empty from 13.
    SetText(unlockText, data && level >= data->GetCurrentLevel() ? kUnlockAtLevel + std::to_string(level) : "");
}

}  // namespace rb::game
