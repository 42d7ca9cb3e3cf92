/*
 * Dresses one skin entry and reports its selection to the board. Init stores the skin, joins the
 * toggle group and sets the lock and the wearing mark from the save. From then on the toggle calls
 * onToggleOn with this item.
 */
#include "game/menu/SkinItem.h"

#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Toggle.h"
#include "game/data/GameDataManager.h"

namespace rb::game {

namespace {
void Show(const WeakRef<GameObject>& go, bool shown) {
    if (GameObject* g = go.Get()) g->SetActive(shown);
}
}  // namespace

void SkinItem::Init(const SkinInfo& skinInfo, ToggleGroup* group, bool forceOpen) {
    _skinInfo = skinInfo;
    if (Toggle* t = toggle.Get()) {
        t->SetGroup(group);
        // Items can be initialised again, and a leftover listener would report one selection
        // twice.
        t->onValueChanged.Clear();
        t->onValueChanged += [this](bool on) {
            if (on && onToggleOn) onToggleOn(this);
        };
    }
    if (SkeletonAnimation* view = skinView.Get()) {
        view->SetInitialSkinAndRebuild(_skinInfo.skinName);
        // A rebuild clears the tracks; a ball on a board keeps breathing.
        if (view->valid() && !view->startingAnimation.empty()) view->SetAnimation(0, view->startingAnimation, true);
    }
    GameDataManager* data = GameDataManager::Instance();
    const bool owned = data && data->IsSkinUnlock(_skinInfo.skinName);
    // forceOpen hides the lock without making the skin owned.
    Show(locked, !(forceOpen || owned));
    Show(usingObj, data && data->GetCurrentSkin() == _skinInfo.skinName);
}

void SkinItem::SetSelected() {
    Toggle* t = toggle.Get();
    if (!t) return;
    // The listeners are invoked by hand here, because the value does not change.
    if (t->isOn()) t->onValueChanged.Invoke(true);
    else t->SetIsOn(true);
}

void SkinItem::Unlock() {
    Show(locked, false);
    Show(usingObj, true);
}

void SkinItem::SetUsing(bool value) { Show(usingObj, value); }

}  // namespace rb::game
