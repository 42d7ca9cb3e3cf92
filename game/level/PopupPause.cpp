#include "game/level/PopupPause.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"
#include "game/data/GameDataManager.h"
#include "game/data/SceneLoader.h"
#include "game/level/GamePlayController.h"
#include "game/services/AdManager.h"
#include "game/services/LogEventManager.h"
#include "game/services/SoundManager.h"
#include "game/services/WidgetHooks.h"

namespace rb::game {

using platform::PlayerPrefs;

namespace {

// Without game data there is no rule asking for it, so the banner is left alone.
bool BannerFollowsPopup() {
    GameDataManager* data = GameDataManager::Instance();
    return data && !data->showBannerInGame;
}

void ShowBanner(bool shown) {
    AdManager* ads = AdManager::Instance();
    if (!ads) return;
    if (shown)
        ads->ShowBanner(nullptr);
    else
        ads->HideBanner();
}

}  // namespace

bool PopupPause::IsVibrationOn() { return Haptics::IsOn(); }
void PopupPause::SetVibration(bool on) { PlayerPrefs::SetInt(kVibrationKey, on ? kVibrationOn : kVibrationOff); }

void PopupPause::Awake() {
    BasePopup::Awake();
    openAction = [this] { _panel.Open(container.Get()); };
    closeAction = [this] { CloseSteps(); };
}

void PopupPause::HookWidgets() {
    // Once per popup: the scene fills the widget fields after the popup is made, and a second
    // hook would click, write and skip twice.
    if (_hooked) return;
    _hooked = true;
    HookClick(closeButton, [this] {
        PlayClick();
        Close();
    });
    HookClick(replayButton, [this] { OnReplay(); });
    HookClick(homeButton, [this] { OnHome(); });
    HookClick(skipButton, [this] { OnSkip(); });
    HookToggle(sfxToggle, [](bool on) {
        PlayClick();
        SoundManager::ChangeSfx(on);
    });
    HookToggle(bgmToggle, [](bool on) {
        PlayClick();
        SoundManager::ChangeBgm(on);
    });
    HookToggle(vibrateToggle, [](bool on) {
        PlayClick();
        SetVibration(on);
    });
}

void PopupPause::Init() {
    HookWidgets();
    _leaving = false;
    _skipAsked = false;
    // Quietly: showing the stored settings must not write them back or click.
    SetToggleQuietly(sfxToggle, SoundManager::IsSfx());
    SetToggleQuietly(bgmToggle, SoundManager::IsBgm());
    SetToggleQuietly(vibrateToggle, IsVibrationOn());
    if (Button* skip = skipButton.Get()) skip->gameObject()->SetActive(!InMiniGame());
    SetPaused(true);
    if (BannerFollowsPopup()) ShowBanner(true);
}

void PopupPause::SetPaused(bool paused) {
    if (InMiniGame()) {
        miniGamePause(paused);
        return;
    }
    GamePlayController* level = GamePlayController::Instance();
    if (!level) return;
    if (paused)
        level->Pause();
    else
        level->Resume();
}

void PopupPause::CloseSteps() {
    // Replay and home have resumed already and are on their way out; a second resume would
    // only undo the win's or load's own state.
    if (!_leaving) SetPaused(false);
    if (BannerFollowsPopup()) ShowBanner(false);
    _panel.Close(container.Get());
}

void PopupPause::OnReplay() {
    PlayClick();
    if (_leaving) return;
    _leaving = true;
    WeakRef<PopupPause> self(this);
    auto go = [self] {
        PopupPause* p = self.Get();
        if (p && p->InMiniGame()) {
            if (p->reloadScene) p->reloadScene();
            else SceneLoader::ReloadScene();
            return;
        }
        GamePlayController* level = GamePlayController::Instance();
        if (!level) {
            SceneLoader::ReloadScene();
            return;
        }
        level->Resume();
        if (level->loadLevel) level->loadLevel(level->level);
        else SceneLoader::LoadLevel(level->level);
    };
    if (AdManager* ads = AdManager::Instance()) ads->ShowInterstitialAd(go);
    else go();
}

void PopupPause::OnHome() {
    PlayClick();
    if (_leaving) return;
    _leaving = true;
    GamePlayController* level = GamePlayController::Instance();
    if (InMiniGame()) miniGamePause(false);
    else if (level) level->Resume();
    auto go = [] {
        GamePlayController* l = GamePlayController::Instance();
        if (l && l->loadMenu) l->loadMenu();
        else SceneLoader::LoadMenu();
    };
    if (AdManager* ads = AdManager::Instance()) ads->ShowInterstitialAd(go);
    else go();
}

void PopupPause::OnSkip() {
    PlayClick();
    GamePlayController* level = GamePlayController::Instance();
    if (InMiniGame() || !level || _leaving || _skipAsked) return;
    const LogParameters params{{"level", "lv_" + std::to_string(level->level)}, {"type", "skip_level"}};
    if (LogEventManager* log = LogEventManager::Instance()) log->LogEvent("count_ad_in_game_click", params);
    WeakRef<PopupPause> self(this);
    auto reward = [self, params] {
        PopupPause* p = self.Get();
        GamePlayController* l = GamePlayController::Instance();
        if (!p || !l || p->_skipAsked) return;
        p->_skipAsked = true;
        if (LogEventManager* log = LogEventManager::Instance()) log->LogEvent("count_ad_in_game_finish", params);
        // The level runs again only once the skip is paid for: a video that fails or is closed
        // early leaves the player in a paused level under this popup.
        l->Resume();
        l->totalStars = 3;
        l->Win();
        p->_leaving = true;
        p->Close();
    };
    if (AdManager* ads = AdManager::Instance()) ads->ShowRewardedAd(kSkipPlacement, reward);
    else Log::Warn("PopupPause: no advertisement facade; the level is not skipped");
}

}  // namespace rb::game
