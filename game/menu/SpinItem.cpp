/*
 * Shows a wheel slot's prize by switching on the icon or the ball that matches its data and
 * writing the amount beside it.
 */
#include "game/menu/SpinItem.h"

#include <string>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

namespace rb::game {

void SpinItem::Init(const SpinItemData& data) {
    _spinItemData = data;
    const ItemData& item = data.itemData;
    if (GameObject* g = coinObj.Get()) g->SetActive(item.coinValue > 0);
    if (GameObject* g = lifeObj.Get()) g->SetActive(item.lifeValue > 0);
    if (SkeletonAnimation* s = skin.Get()) {
        s->gameObject()->SetActive(!item.skinName.empty());
        if (!item.skinName.empty()) s->SetInitialSkinAndRebuild(item.skinName);
    }
    // Coins take precedence for the number: 0 coins and 3 lives give 3, and a skin alone gives 0,
    // which hides the text.
    const int32_t amount = item.coinValue > 0 ? item.coinValue : item.lifeValue;
    if (Text* t = valueText.Get()) {
        t->gameObject()->SetActive(amount > 0);
        if (amount > 0) t->SetText(std::to_string(amount));
    }
}

}  // namespace rb::game
