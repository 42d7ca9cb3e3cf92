/*
 * Wires the shop popup's tab toggles to its boards so that one board is visible and freshly
 * initialised at a time. Initialized can run repeatedly: hiding the banner is repeated, while
 * _isInit lets the actions and hooks be added once. Opening selects the shop tab, whose toggle
 * event reaches OnTab, which hides the other boards and rebuilds its own. The tab number links the
 * toggle list in Initialized to the switch in Content.
 */
#include "game/menu/PopupShop.h"

#include <array>
#include <functional>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"
#include "game/menu/ShopBoard.h"
#include "game/menu/SkinBoard.h"
#include "game/services/AdManager.h"
#include "game/services/WidgetHooks.h"

namespace rb::game {

void PopupShop::Initialized() {
    if (AdManager* ads = AdManager::Instance()) ads->HideBanner();
    if (_isInit) return;
    _isInit = true;
    openAction += [this] {
        _panel.Open(container.Get());
        ActiveClose(true);
        // A toggle that is already on gets its event invoked by hand, so the shop board is rebuilt
        // on a reopening too.
        if (Toggle* t = shopToggle.Get()) {
            if (t->isOn()) t->onValueChanged.Invoke(true);
            else t->SetIsOn(true);
        }
    };
    closeAction += [this] { _panel.Close(container.Get()); };
    HookClick(closeButton, [this] {
        if (AdManager* ads = AdManager::Instance()) ads->ShowBanner(nullptr);
        PlayClick();
        Close();
    });
    const std::array<std::pair<WeakRef<Toggle>, std::function<void()>>, 5> tabs{{
        {shopToggle, [this] { if (ShopBoard* b = shopTab.Get()) b->Init(); }},
        {premiumToggle, [this] { if (SkinBoard* b = premiumTab.Get()) b->Init(); }},
        {rescueToggle, [this] { if (SkinBoard* b = rescueTab.Get()) b->Init(); }},
        {coinToggle, [this] { if (SkinBoard* b = coinTab.Get()) b->Init(); }},
        {starToggle, [this] { if (SkinBoard* b = starTab.Get()) b->Init(); }},
    }};
    for (int i = 0; i < 5; ++i) {
        // The index must mean the same tab here as in Content: entry 3 is coinToggle, and
        // Content(3) is coinTab's object.
        GameObject* content = Content(i);
        WeakRef<GameObject> own(content);
        // Copied, because tabs is a local array that is gone by the time a toggle fires.
        auto rebuild = tabs[static_cast<size_t>(i)].second;
        HookToggle(tabs[static_cast<size_t>(i)].first, [this, own, rebuild](bool on) { OnTab(on, own.Get(), rebuild); });
    }
}

GameObject* PopupShop::Content(int tab) const {
    switch (tab) {
    case 0: return shopTab ? shopTab->gameObject() : nullptr;
    case 1: return premiumTab ? premiumTab->gameObject() : nullptr;
    case 2: return rescueTab ? rescueTab->gameObject() : nullptr;
    case 3: return coinTab ? coinTab->gameObject() : nullptr;
    case 4: return starTab ? starTab->gameObject() : nullptr;
    }
    return nullptr;
}

void PopupShop::OnTab(bool on, GameObject* content, const std::function<void()>& rebuild) {
    if (!content) return;
    if (!on) {
        content->SetActive(false);
        return;
    }
    for (int i = 0; i < 5; ++i)
        if (GameObject* other = Content(i); other && other != content) other->SetActive(false);
    content->SetActive(true);
    rebuild();
}

void PopupShop::ActiveClose(bool active) {
    if (Button* b = closeButton.Get()) b->interactable = active;
    for (const auto* t : {&shopToggle, &premiumToggle, &rescueToggle, &coinToggle, &starToggle})
        if (Toggle* toggle = t->Get()) toggle->interactable = active;
}

void PopupShop::PurchaseSuccessCallback(const ShopItemData& item) {
    if (ShopBoard* b = shopTab.Get()) b->PurchaseSuccessCallback(item);
}

}  // namespace rb::game
