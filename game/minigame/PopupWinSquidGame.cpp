/*
 * Presents a race result and lets the player leave it once. Initialized stores the callbacks,
 * fills the texts and sets the actions that run as the popup opens and closes: opening starts the
 * rank countdown, and the completed opening starts the delay before the exit buttons. OnClose and
 * the advertisement's reward both set _settled, so only the first of them runs its callback.
 */
#include "game/minigame/PopupWinSquidGame.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/data/GameDataManager.h"
#include "game/level/GamePlayController.h"
#include "game/services/AdManager.h"
#include "game/services/LogEventManager.h"

namespace rb::game {

namespace {

// The popup shows and hides the banner itself only when the save does not already keep one up
// during play.
bool BannerFollowsPopup() {
    GameDataManager* data = GameDataManager::Instance();
    return data && !data->showBannerInGame;
}

void SetShown(const WeakRef<Button>& b, bool shown) {
    if (Button* button = b.Get()) button->gameObject()->SetActive(shown);
}

std::string RankText(int shown) { return std::to_string(shown) + "/" + std::to_string(PopupWinSquidGame::kRacers); }

}  // namespace

void PopupWinSquidGame::HookWidgets() {
    // Initialized may run for several results on one popup; hooking each time would stack
    // listeners.
    if (_hooked) return;
    _hooked = true;
    if (Button* b = closeButton.Get()) b->onClick.AddListener([this] { OnClose(); });
    if (Button* b = backButton.Get()) b->onClick.AddListener([this] { OnClose(); });
    if (Button* b = watchAdButton.Get()) b->onClick.AddListener([this] { OnWatchAd(); });
}

void PopupWinSquidGame::Initialized(int rank, int coin, int level, std::function<void()> onWatchAd,
                                    std::function<void()> onClose) {
    _onWatchAd = std::move(onWatchAd);
    _onClose = std::move(onClose);
    _settled = false;
    // Keeps the countdown within the field: a rank of 0 is shown as 1 and 15 as 11.
    _rank = std::clamp(rank, 1, kRacers);
    HookWidgets();
    if (Text* t = levelText.Get()) t->SetText("LEVEL " + std::to_string(level));
    if (Text* t = coinText.Get()) t->SetText("+ " + std::to_string(coin));
    if (Text* t = rankText.Get()) t->SetText(RankText(kRacers));
    openAction = [this] {
        SetShown(closeButton, false);
        SetShown(backButton, false);
        // A count left from an earlier opening would write to the same text.
        StopRoutine(_count);
        _panel.Open(container.Get());
        _count = StartRoutine(CountRank());
    };
    openCompleteAction = [this] {
        StopRoutine(_buttons);
        _buttons = StartRoutine(ShowButtonsLater());
    };
    closeAction = [this] { _panel.Close(container.Get()); };
    if (BannerFollowsPopup())
        if (AdManager* ads = AdManager::Instance()) ads->ShowBanner(nullptr);
}

Routine PopupWinSquidGame::ShowButtonsLater() {
    co_await WaitForSecondsRealtime(kButtonsDelaySeconds);
    SetShown(closeButton, true);
    SetShown(backButton, true);
}

Routine PopupWinSquidGame::CountRank() {
    // The panel's 0.5 s zoom, then a second, then one place a tenth of a second down to the rank.
    co_await WaitForSecondsRealtime(PopupPanelAnimation::kSeconds);
    co_await WaitForSeconds(kRankStartSeconds);
    // For rank 9 this shows 10/11, then 9/11 with no wait after it. For rank 11 the loop does not
    // run and the initial 11/11 stands.
    for (int shown = kRacers - 1; shown >= _rank; --shown) {
        if (Text* t = rankText.Get()) t->SetText(RankText(shown));
        if (shown > _rank) co_await WaitForSeconds(kRankStepSeconds);
    }
}

void PopupWinSquidGame::OnClose() {
    if (_settled) return;
    _settled = true;
    if (BannerFollowsPopup())
        if (AdManager* ads = AdManager::Instance()) ads->HideBanner();
    closeCompleteAction.Clear();
    // The callbacks are moved out and the members cleared before Close, so the chosen one runs
    // last, from a local copy that does not depend on the popup's state.
    auto onClose = std::move(_onClose);
    _onClose = nullptr;
    _onWatchAd = nullptr;
    Close();
    if (onClose) onClose();
}

void PopupWinSquidGame::OnWatchAd() {
    if (_settled) return;
    AdManager* ads = AdManager::Instance();
    if (!ads) return;  // no advertisements here: the close button still leads out
    WeakRef<PopupWinSquidGame> self(this);
    // Only the reward settles the popup. If the advertisement ends without one, the close button
    // still works.
    ads->ShowRewardedAd(kDoublePlacement, [self] {
        PopupWinSquidGame* p = self.Get();
        if (!p || p->_settled) return;  // closed meanwhile: the plain coins were already paid
        p->_settled = true;
        const GamePlayController* level = GamePlayController::Instance();
        const std::string param = "lv_" + std::to_string(level ? level->level : 0);
        if (LogEventManager* log = LogEventManager::Instance())
            log->LogEvent("count_ad_in_game_finish", {{"level", param}, {"type", "revive"}});
        if (BannerFollowsPopup())
            if (AdManager* a = AdManager::Instance()) a->HideBanner();
        auto onWatchAd = std::move(p->_onWatchAd);
        p->_onWatchAd = nullptr;
        p->_onClose = nullptr;
        p->Close();
        if (onWatchAd) onWatchAd();
    });
}

}  // namespace rb::game
