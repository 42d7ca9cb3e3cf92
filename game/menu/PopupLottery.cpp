#include "game/menu/PopupLottery.h"

#include <algorithm>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/ui/Button.h"
#include "game/data/GameDataManager.h"
#include "game/data/SkinData.h"
#include "game/menu/ChestItem.h"
#include "game/services/AdManager.h"
#include "game/services/WidgetHooks.h"

namespace rb::game {

namespace {

void ShowAdBanner(bool shown) {
    AdManager* ads = AdManager::Instance();
    if (!ads) return;
    if (shown) ads->ShowBanner(nullptr);
    else ads->HideBanner();
}

// The premium skins the player lacks; failing those the coin and star skins; failing those any.
std::vector<std::string> BestCandidates(const SkinData& skins, GameDataManager* data) {
    auto locked = [data](const std::string& name) { return !data || !data->IsSkinUnlock(name); };
    std::vector<std::string> out;
    for (const SkinInfo& s : skins.GetAllPremiumSkin())
        if (locked(s.skinName)) out.push_back(s.skinName);
    if (!out.empty()) return out;
    for (const SkinInfo& s : skins.GetNormalSkin())
        if (locked(s.skinName)) out.push_back(s.skinName);
    if (!out.empty()) return out;
    for (const std::string& name : skins.GetAllSkinName())
        if (locked(name)) out.push_back(name);
    return out;
}

}  // namespace

void PopupLottery::HookWidgets() {
    if (_isInit) return;
    _isInit = true;
    openAction = [this] { _panel.Open(container.Get()); };
    // Every way out (the button, the back key) comes through here once: a lid still lifting
    // hands its prize over, and the banner comes back.
    closeAction = [this] {
        for (const auto& c : chestList)
            if (ChestItem* chest = c.Get()) chest->Reveal();
        ShowAdBanner(true);
        _panel.Close(container.Get());
    };
    HookClick(close, [this] {
        PlayClick();
        Close();
    });
}

void PopupLottery::Init() {
    ShowAdBanner(false);
    // Hooked before anything can go wrong, so the way out always works.
    HookWidgets();
    GameDataManager* data = GameDataManager::Instance();
    const std::vector<std::string> candidates = BestCandidates(*SkinData::Instance(), data);

    dataList = prizes;
    _index = 0;
    _bestGift.clear();
    if (!candidates.empty()) {
        _bestGift = candidates[static_cast<size_t>(Random::Range(0, static_cast<int>(candidates.size())))];
        auto skinPrize = std::find_if(dataList.begin(), dataList.end(), [](const ItemData& d) { return !d.skinName.empty(); });
        if (skinPrize != dataList.end()) skinPrize->skinName = _bestGift;
    } else {
        // Every skin is owned: a skin prize would unlock nothing.
        std::erase_if(dataList, [](const ItemData& d) { return !d.skinName.empty(); });
    }
    if (SkeletonAnimation* b = best.Get(); b && !_bestGift.empty()) {
        b->SetInitialSkinAndRebuild(_bestGift);
        if (b->valid() && !b->startingAnimation.empty()) b->SetAnimation(0, b->startingAnimation, true);
    }
    if (GameObject* frame = bestObj.Get()) frame->SetActive(!_bestGift.empty());
    else if (SkeletonAnimation* b = best.Get()) b->gameObject()->SetActive(!_bestGift.empty());

    for (size_t i = 0; i < chestList.size(); ++i) {
        ChestItem* chest = chestList[i].Get();
        if (!chest) continue;
        // One chest per prize: a chest with nothing in it is not offered.
        chest->gameObject()->SetActive(i < dataList.size());
        chest->Init(this);
    }
}

std::optional<ItemData> PopupLottery::GetItemData() {
    if (dataList.empty()) return std::nullopt;
    size_t pick = 0;
    if (_index == 0) {
        auto coins = std::find_if(dataList.begin(), dataList.end(), [](const ItemData& d) { return d.skinName.empty(); });
        pick = coins != dataList.end() ? static_cast<size_t>(coins - dataList.begin()) : 0;
    } else {
        pick = static_cast<size_t>(Random::Range(0, static_cast<int>(dataList.size())));
    }
    ItemData prize = dataList[pick];
    dataList.erase(dataList.begin() + static_cast<std::ptrdiff_t>(pick));
    ++_index;
    return prize;
}

void PopupLottery::OnChestOpen(ChestItem& opened) {
    for (const auto& c : chestList)
        if (ChestItem* chest = c.Get(); chest && chest != &opened) chest->SetOpenByAd();
}

}  // namespace rb::game
