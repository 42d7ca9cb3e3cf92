/*
 * Offers a revive and makes sure the offer ends in one answer. Initialized stores the two
 * callbacks and sets the actions for opening and closing; the buttons then lead to CloseStep or
 * ReviveStep. _settled marks the offer as answered: it is set before Close, so closeAction can
 * tell an answered closing from an unanswered one, which it treats as a decline. Each callback is
 * moved out of its field before it runs, so it can't run twice.
 */
#include "game/level/PopupRevive.h"

#include <string>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiImage.h"
#include "game/data/GameDataManager.h"
#include "game/level/GamePlayController.h"
#include "game/services/AdManager.h"
#include "game/services/LogEventManager.h"

namespace rb::game {

namespace {

// The popup shows the banner and hides it again only where the game data keeps it off during play;
// without game data it isn't touched.
bool BannerFollowsPopup() {
    GameDataManager* data = GameDataManager::Instance();
    return data && !data->showBannerInGame;
}

void SetShown(const WeakRef<GameObject>& go, bool shown) {
    if (GameObject* g = go.Get()) g->SetActive(shown);
}

void SetShown(const WeakRef<Button>& button, bool shown) {
    if (Button* b = button.Get()) b->gameObject()->SetActive(shown);
}

}  // namespace

void PopupRevive::Awake() { BasePopup::Awake(); }

void PopupRevive::HookWidgets() {
    // Hooked once, so a later offer in the same level runs each step once, not once per offer.
    if (_hooked) return;
    _hooked = true;
    if (Button* b = closeButton.Get()) b->onClick.AddListener([this] { CloseStep(); });
    if (Button* b = watchAdButton.Get()) b->onClick.AddListener([this] { ReviveStep(); });
}

// Must run before each showing: it replaces the callbacks and reopens the offer by clearing
// _settled, without which both buttons would ignore taps.
void PopupRevive::Initialized(std::function<void()> onWatchAd, std::function<void()> onClose,
                              const std::string& skin) {
    _onWatchAd = std::move(onWatchAd);
    _onClose = std::move(onClose);
    _settled = false;
    closeCompleteAction.Clear();  // a back-key decline of the last offer left its loss here
    HookWidgets();
    openAction = [this] { OpeningStep(); };
    openCompleteAction = [this] { OpenCompleteStep(); };
    closeAction = [this] {
        // Otherwise a pending delay could reveal the close button after the popup has closed.
        StopRoutine(_declineRoutine);
        // Closed with no answer (the back key): that is a decline, or the dead ball would wait
        // for ever with nothing on screen. The loss comes once the popup is gone.
        if (!_settled) {
            _settled = true;
            if (BannerFollowsPopup())
                if (AdManager* ads = AdManager::Instance()) ads->HideBanner();
            auto declined = std::move(_onClose);
            _onClose = nullptr;
            closeCompleteAction = [declined] {
                if (declined) declined();
            };
        }
        _panel.Close(container.Get());
    };
    if (BannerFollowsPopup())
        if (AdManager* ads = AdManager::Instance()) ads->ShowBanner(nullptr);
    if (SkeletonAnimation* view = ball.Get()) view->SetInitialSkinAndRebuild(skin);
}

void PopupRevive::OpeningStep() {
    StopRoutine(_declineRoutine);
    // With an advertisement the close button starts hidden and comes later; without one, declining
    // is possible at once.
    if (isWatchAd) {
        SetShown(adIcon, true);
        SetShown(closeButton, false);
    } else {
        SetShown(adIcon, false);
        SetShown(closeButton, true);
        if (Button* b = watchAdButton.Get())
            if (UiImage* image = b->GetComponent<UiImage>(); image && !greenButtonSprite.empty())
                image->spriteName = greenButtonSprite;
    }
    _panel.Open(container.Get());
}

void PopupRevive::OpenCompleteStep() {
    // The delay counts from the end of the opening animation, and only where OpeningStep hid the
    // button.
    if (!isWatchAd) return;
    StopRoutine(_declineRoutine);
    _declineRoutine = StartRoutine(ShowDeclineLater());
}

Routine PopupRevive::ShowDeclineLater() {
    // Real time, so the button still appears while the time scale is 0.
    co_await WaitForSecondsRealtime(kDeclineDelaySeconds);
    SetShown(closeButton, true);
}

void PopupRevive::CloseStep() {
    if (_settled) return;
    _settled = true;
    if (BannerFollowsPopup())
        if (AdManager* ads = AdManager::Instance()) ads->HideBanner();
    closeCompleteAction.Clear();
    // Taken first: the loss may load another scene, and the popup must not run it twice.
    auto onClose = std::move(_onClose);
    _onClose = nullptr;
    Close();
    if (onClose) onClose();
}

// Builds the level's name for the log, such as "lv_7" for level 7, or "lv_0" with neither a level
// controller nor game data.
std::string PopupRevive::LevelParam() {
    // The mini-game has no level controller: the level then is the player's frontier level.
    int level = 0;
    if (GamePlayController* c = GamePlayController::Instance())
        level = c->level;
    else if (GameDataManager* data = GameDataManager::Instance())
        level = data->GetCurrentLevel();
    return "lv_" + std::to_string(level);
}

void PopupRevive::ReviveStep() {
    if (_settled) return;
    // Without an advertisement the revive is granted at once and neither click nor finish is
    // logged.
    if (!isWatchAd) {
        if (BannerFollowsPopup())
            if (AdManager* ads = AdManager::Instance()) ads->HideBanner();
        closeCompleteAction.Clear();
        Revive();
        return;
    }
    const LogParameters params{{"level", LevelParam()}, {"type", "revive"}};
    if (LogEventManager* log = LogEventManager::Instance()) log->LogEvent("count_ad_in_game_click", params);
    AdManager* ads = AdManager::Instance();
    if (!ads) {
        Log::Warn("PopupRevive: no advertisement facade; the offer stays open");
        return;
    }
    WeakRef<PopupRevive> self(this);
    // The popup stays open and unsettled while the video runs, so a video without a reward leaves
    // both answers available.
    ads->ShowRewardedAd(kRevivePlacement, [self, params] {
        PopupRevive* p = self.Get();
        // The reward may arrive after the popup is gone or the offer was declined; it is then
        // neither logged nor granted.
        if (!p || p->_settled) return;
        if (LogEventManager* log = LogEventManager::Instance()) log->LogEvent("count_ad_in_game_finish", params);
        if (BannerFollowsPopup())
            if (AdManager* a = AdManager::Instance()) a->HideBanner();
        p->Revive();
    });
}

void PopupRevive::Revive() {
    // Set before Close, or closeAction would take the revive for a decline and queue the loss.
    _settled = true;
    auto onWatchAd = std::move(_onWatchAd);
    _onWatchAd = nullptr;
    Close();
    if (onWatchAd) onWatchAd();
}

}  // namespace rb::game
