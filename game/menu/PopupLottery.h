#pragma once
// The lottery after some won levels: a row of chests, the first one free and always coins, the
// rest opened by rewarded advertisements for the remaining prizes, one of them a skin the player
// lacks, shown on top as the best prize. With no skin left to win, the skin prize leaves the
// draw and its chest is hidden.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "game/data/ItemData.h"
#include "game/level/PopupPanelAnimation.h"
#include "game/services/BasePopup.h"

namespace rb {
class Button;
class GameObject;
class SkeletonAnimation;
}  // namespace rb

namespace rb::game {

class ChestItem;

class PopupLottery final : public BasePopup {
public:
    WeakRef<GameObject> container;
    WeakRef<SkeletonAnimation> best;
    WeakRef<GameObject> bestObj;  // the best prize's frame, hidden when there is none
    WeakRef<Button> close;
    std::vector<WeakRef<ChestItem>> chestList;
    // The prizes of one opening as the scene sets them: coin prizes and a skin prize whose name
    // is drawn at every opening.
    std::vector<ItemData> prizes;
    // What is left to draw in this opening.
    std::vector<ItemData> dataList;

    void Init();
    // The next prize, taken out of the draw: coins first, then any one left.
    std::optional<ItemData> GetItemData();
    void OnChestOpen(ChestItem& chest);

    const std::string& bestGift() const { return _bestGift; }
    int index() const { return _index; }

private:
    void HookWidgets();

    PopupPanelAnimation _panel;
    std::string _bestGift;
    int _index = 0;
    bool _isInit = false;
};

}  // namespace rb::game
