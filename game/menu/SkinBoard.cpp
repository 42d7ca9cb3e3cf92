/*
 * Runs one tab of skins. Init rebuilds the grid from the catalogue; after that a toggled cell goes
 * through OnToggleOn, which records it in skinSelected, previews it and picks the buttons to show.
 * A skin can be equipped, drawn at random for coins or stars, or tried and unlocked through a
 * rewarded video. Ownership and the worn skin are asked from GameDataManager each time instead of
 * being cached here. While _rolling is set, selecting, buying and videos are refused. Video and
 * popup callbacks hold weak references, as the board may be gone when they fire.
 */
#include "game/menu/SkinBoard.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"
#include "game/data/GameDataManager.h"
#include "game/data/SkinData.h"
#include "game/menu/MenuController.h"
#include "game/menu/PopupMenuController.h"
#include "game/menu/PopupShop.h"
#include "game/menu/RewardGrant.h"
#include "game/menu/SkinItem.h"
#include "game/services/AdManager.h"
#include "game/services/Extended.h"
#include "game/services/PopupController.h"
#include "game/services/WidgetHooks.h"

namespace rb::game {

namespace {

void Show(const WeakRef<Button>& b, bool shown) {
    if (Button* button = b.Get()) button->gameObject()->SetActive(shown);
}

void TellPlayer(const std::string& text) {
    if (PopupController* c = PopupController::Instance()) c->ShowToast(text);
    else Log::Info("SkinBoard: " + text);
}

// The manager's own table wins; the shared instance serves while there is no manager or it has no
// table.
const SkinData& Catalogue() {
    const GameDataManager* data = GameDataManager::Instance();
    return data && data->skinData ? *data->skinData : *SkinData::Instance();
}

void ShowOnView(SkeletonAnimation* view, const std::string& skin) {
    if (!view) return;
    view->SetInitialSkinAndRebuild(skin);
    if (view->valid() && !view->startingAnimation.empty()) view->SetAnimation(0, view->startingAnimation, true);
}

}  // namespace

void SkinBoard::Init() {
    if (Button* b = selectButton.Get()) {
        b->onClick.RemoveAllListeners();
        b->onClick.AddListener([this] { OnSelectClick(); });
    }
    _forceOpen = ForceOpenOnInit();
    _roll.Kill();
    _rolling = false;

    // The old items leave the group now; their objects go at the end of the frame.
    for (const auto& old : skinItemList)
        if (SkinItem* item = old.Get())
            if (Toggle* t = item->toggle.Get()) {
                // The old toggles live on until the end of the frame. Left wired, they could still
                // report changes to this board or take part in the group while the new items are
                // being selected.
                t->onValueChanged.Clear();
                t->SetGroup(nullptr);
            }
    if (GameObject* c = container.Get()) Extended::RemoveAllChild(c);
    skinItemList.clear();
    skinSelected = nullptr;
    HideAllButtons();

    std::vector<SkinInfo> skins = Catalogue().GetSkinByLocation(location);
    // The lowest unlock value comes first, and equal values keep their catalogue order, so the
    // grid does not reshuffle between visits.
    std::stable_sort(skins.begin(), skins.end(),
                     [](const SkinInfo& a, const SkinInfo& b) { return a.unlockValue < b.unlockValue; });
    GameDataManager* data = GameDataManager::Instance();
    GameObject* parent = container.Get();
    bool selectedOne = false;
    for (size_t i = 0; i < skins.size() && parent && skinItemTemplate; ++i) {
        SkinItem* item = skinItemTemplate(*parent, static_cast<int>(i));
        if (!item) continue;
        item->Init(skins[i], group.Get(), _forceOpen);
        // Set before SetSelected below, so that the first selection already reaches OnToggleOn and
        // fills the preview and the buttons.
        item->onToggleOn = [this](SkinItem* on) { OnToggleOn(on); };
        // Opens on the first skin not yet owned. This asks the save and ignores _forceOpen, so a
        // board that is forced open still starts there.
        if (!selectedOne && data && !data->IsSkinUnlock(skins[i].skinName)) {
            selectedOne = true;
            item->SetSelected();
        }
        skinItemList.emplace_back(item);
    }
    // Every skin owned: the board opens on the worn one (or its first), so it can be equipped.
    if (!selectedOne && !skinItemList.empty()) {
        SkinItem* show = skinItemList.front().Get();
        for (const auto& ref : skinItemList)
            if (SkinItem* item = ref.Get(); item && IsCurrent(*item)) show = item;
        if (show) show->SetSelected();
    }
    HookButtons();
    RefreshPrice();
}

void SkinBoard::OnToggleOn(SkinItem* skinItem) {
    if (!skinItem) return;
    skinSelected = skinItem;
    ShowOnView(skinView.Get(), skinItem->GetSkinName());
    SetButtons(IsOpen(*skinItem), IsCurrent(*skinItem));
}

bool SkinBoard::IsOpen(const SkinItem& item) const {
    GameDataManager* data = GameDataManager::Instance();
    return _forceOpen || (data && data->IsSkinUnlock(item.GetSkinName()));
}

bool SkinBoard::IsCurrent(const SkinItem& item) const {
    GameDataManager* data = GameDataManager::Instance();
    return data && data->GetCurrentSkin() == item.GetSkinName();
}

void SkinBoard::HideAllButtons() {
    if (GameObject* g = selected.Get()) g->SetActive(false);
    Show(selectButton, false);
    for (const auto& b : ActionButtons()) Show(b, false);
}

// Outside a roll there are three outcomes: a worn skin shows the in-use mark, an open one that is
// not worn shows select, and a locked one shows the action buttons. A worn skin counts as current
// even when it is not open.
void SkinBoard::SetButtons(bool open, bool current) {
    // A roll in progress offers nothing: the highlight is not a choice.
    if (_rolling) {
        HideAllButtons();
        return;
    }
    if (GameObject* g = selected.Get()) g->SetActive(current);
    Show(selectButton, open && !current);
    for (const auto& b : ActionButtons()) Show(b, !open && !current);
}

void SkinBoard::OnSelectClick() {
    PlayClick();
    SkinItem* item = skinSelected.Get();
    GameDataManager* data = GameDataManager::Instance();
    if (!item || !data || _rolling) return;
    // Saved first: SelectCurrentSkin goes through OnToggleOn, which compares with the saved skin
    // to choose between the select button and the in-use mark.
    data->SetSkin(item->GetSkinName());
    SelectCurrentSkin();
}

void SkinBoard::SelectCurrentSkin() {
    for (const auto& ref : skinItemList)
        if (SkinItem* item = ref.Get()) item->SetUsing(false);
    SkinItem* item = skinSelected.Get();
    if (!item) return;
    OnToggleOn(item);
    item->SetUsing(true);
    if (MenuController* menu = MenuController::Instance()) menu->UpdateSkin(item->GetSkinName());
}

// The price follows from how many skins were already bought with that currency, not from the skin
// highlighted. Without a save it is 0.
int32_t SkinBoard::Price(Currency currency) const {
    GameDataManager* data = GameDataManager::Instance();
    if (!data) return 0;
    const SkinData& skins = Catalogue();
    return currency == Currency::Coin ? skins.NextCoinSkinPrice(data->GetCountSkinBuyByCoin())
                                      : skins.NextStarSkinPrice(data->GetCountSkinBuyByStar());
}

// Asks the save and not IsOpen, so skins that are merely forced open still count as locked and can
// be drawn.
std::vector<SkinItem*> SkinBoard::LockedItems() const {
    std::vector<SkinItem*> out;
    GameDataManager* data = GameDataManager::Instance();
    for (const auto& ref : skinItemList)
        if (SkinItem* item = ref.Get(); item && data && !data->IsSkinUnlock(item->GetSkinName())) out.push_back(item);
    return out;
}

void SkinBoard::BuyRandom(Currency currency) {
    PlayClick();
    GameDataManager* data = GameDataManager::Instance();
    if (!data || _rolling) return;
    const std::vector<SkinItem*> locked = LockedItems();
    // Taken before the purchase is recorded, because Price depends on the purchase count that
    // BuySkinByCoin and BuySkinByStar stand for.
    const int32_t price = Price(currency);
    if (locked.empty()) {
        TellPlayer(kAllOwned);
    } else if ((currency == Currency::Coin ? data->GetCurrentCoin() : data->GetCurrentStars()) < price) {
        TellPlayer(currency == Currency::Coin ? "Not enough Coin" : "Not enough Star");
    } else {
        const int pick = Random::Range(0, static_cast<int>(locked.size()));
        // Paid and owned before anything moves, each step saved.
        if (currency == Currency::Coin) {
            data->BuySkinByCoin();
            SpendCoins(price);
        } else {
            data->BuySkinByStar();
            SpendStars(price);
        }
        data->UnlockSkin(locked[static_cast<size_t>(pick)]->GetSkinName());
        // Weak references, since the roll runs over many frames and Init may replace the items
        // meanwhile.
        std::vector<WeakRef<SkinItem>> hops(locked.begin(), locked.end());
        Roll(std::move(hops), pick);
    }
    RefreshPrice();
}

// Needs at least one entry, as n is a divisor below; BuyRandom returns no empty list to it. A
// single locked skin is chosen at once, without a roll.
void SkinBoard::Roll(std::vector<WeakRef<SkinItem>> locked, int pick) {
    const int n = static_cast<int>(locked.size());
    ActiveClose(false);
    if (n == 1) {
        if (SkinItem* item = locked.front().Get()) item->SetSelected();
        SelectCurrentSkin();
        ActiveClose(true);
        return;
    }
    _rolling = true;
    HideAllButtons();
    // Whole rounds over the locked skins, then on to the one drawn.
    const int last = n * std::max(1, kRollHops / n) + pick;
    // Shared by all copies of the callback. Starting at -1 makes step 0 count as a change, so the
    // first skin lights up too.
    auto at = std::make_shared<int>(-1);
    _roll = Tweens::Value(0, static_cast<float>(last), kRollSeconds,
                          [this, locked, at, n](float v) {
                              const int step = static_cast<int>(std::floor(v));
                              if (step == *at) return;
                              *at = step;
                              if (SkinItem* item = locked[static_cast<size_t>(step % n)].Get()) item->SetSelected();
                          })
                .SetEase(Ease::InOutQuad)
                .SetUpdate(true)
                .SetTarget(*gameObject())
                .OnComplete([this, locked, pick] {
                    // Cleared before the final selection, as SetButtons hides everything while it
                    // is set. UnlockSkin comes last because it works on skinSelected, which has to
                    // be the drawn skin by then.
                    _rolling = false;
                    if (SkinItem* item = locked[static_cast<size_t>(pick)].Get()) item->SetSelected();
                    ActiveClose(true);
                    UnlockSkin();
                });
}

void SkinBoard::ActiveClose(bool active) {
    if (PopupShop* s = shop.Get()) s->ActiveClose(active);
}

void SkinBoard::TryByAd() {
    PlayClick();
    SkinItem* item = skinSelected.Get();
    AdManager* ads = AdManager::Instance();
    if (!item || !ads || _rolling) return;
    WeakRef<SkinBoard> self(this);
    const std::string skin = item->GetSkinName();
    // The try is stored even if the board has closed. The view is refreshed only if the same skin
    // is still chosen, so a player who moved on keeps the new highlight.
    ads->ShowRewardedAd(kTryPlacement, [self, skin] {
        if (GameDataManager* data = GameDataManager::Instance()) data->SetTrySkin(skin);
        SkinBoard* board = self.Get();
        if (board && board->skinSelected && board->skinSelected->GetSkinName() == skin) board->SelectCurrentSkin();
    });
}

void SkinBoard::UnlockByAd() {
    PlayClick();
    SkinItem* item = skinSelected.Get();
    AdManager* ads = AdManager::Instance();
    if (!item || !ads || _rolling) return;
    WeakRef<SkinBoard> self(this);
    WeakRef<SkinItem> watched(item);
    const std::string skin = item->GetSkinName();
    ads->ShowRewardedAd(kUnlockPlacement, [self, watched, skin] {
        SkinBoard* board = self.Get();
        SkinItem* still = watched.Get();
        // The video pays for the skin it was watched for, whatever the board shows now.
        if (!board || !still) {
            if (GameDataManager* data = GameDataManager::Instance()) data->UnlockSkin(skin);
            return;
        }
        board->skinSelected = still;
        board->UnlockSkin();
    });
}

// Shows the skin in skinSelected as won. The popup receives complete to run later; if there is no
// hub or it declines, the skin is saved here and complete runs at once.
void SkinBoard::UnlockSkin() {
    SkinItem* item = skinSelected.Get();
    if (!item) return;
    const std::string skin = item->GetSkinName();
    WeakRef<SkinBoard> self(this);
    WeakRef<SkinItem> won(item);
    auto complete = [self, won] {
        SkinBoard* board = self.Get();
        SkinItem* it = won.Get();
        if (!board || !it) return;
        // The choice may have changed while the popup was open, so the won item is put back before
        // SelectCurrentSkin reads it.
        board->skinSelected = it;
        it->Unlock();
        it->SetSelected();
        board->SelectCurrentSkin();
    };
    PopupMenuController* hub = PopupMenuController::Instance();
    if (hub && hub->OpenPopupReceiveSkin(skin, false, complete)) return;
    // No popup to celebrate with: the skin is still the player's.
    if (GameDataManager* data = GameDataManager::Instance()) data->UnlockSkin(skin);
    complete();
}

}  // namespace rb::game
