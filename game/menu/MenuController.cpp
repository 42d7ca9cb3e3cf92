/*
 * Runs the main menu: it fills the counters, wires the buttons, reacts to the last level's result
 * and lets the player browse skins. Start calls Init and then LevelResult, which shows a loss, a
 * plain menu or a win, and after a win may open one popup. Rewards from advertisements come back
 * through WatchRewarded and end in the Update methods, which change GameDataManager first and then
 * animate the label from the old total to the new one. Popups are opened through the hub, and
 * _lastLevelData holds the menu's copy of the result for the double and skip rewards.
 */
#include "game/menu/MenuController.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <utility>

#include "engine/camera/ScreenTransition.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/data/GameDataManager.h"
#include "game/data/Loading.h"
#include "game/data/SceneLoader.h"
#include "game/data/SkinData.h"
#include "game/level/ParticleGold.h"
#include "game/menu/BallMenuController.h"
#include "game/services/AdManager.h"
#include "game/services/SoundManager.h"
#include "game/services/SoundMenuManager.h"
#include "game/services/WidgetHooks.h"

namespace rb::game {

namespace {

GameDataManager* Data() { return GameDataManager::Instance(); }

// These small setters accept an unset or dead reference and do nothing, so a scene may leave out
// widgets.
void SetShown(const WeakRef<Button>& button, bool shown) {
    if (Button* b = button.Get()) b->gameObject()->SetActive(shown);
}

void SetShown(const WeakRef<GameObject>& object, bool shown) {
    if (GameObject* go = object.Get()) go->SetActive(shown);
}

void SetText(const WeakRef<Text>& text, std::string value) {
    if (Text* t = text.Get()) t->SetText(std::move(value));
}

void ShowBanner(bool shown) {
    AdManager* ads = AdManager::Instance();
    if (!ads) return;
    if (shown) ads->ShowBanner(nullptr);
    else ads->HideBanner();
}

// Where a widget (or any object) sits in the world, so a world-space burst starts on it.
Vector3 WorldPositionOf(const GameObject& object) {
    // The centre is the midpoint of two opposite corners, so the widget's pivot does not matter:
    // corners (100, 40) and (300, 120) give (200, 80). An object without a rect, or a scene
    // without a camera, falls back to its plain transform position.
    const auto* rect = object.GetComponent<RectTransform>();
    const Camera* camera = Camera::Main();
    if (!rect || !camera) return object.transform().Position();
    const auto corners = rect->WorldCorners();
    const Vector2 centre{(corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f};
    const Vector2 world = camera->CanvasToWorld(centre);
    return {world.x, world.y, 0};
}

// True at `first` and then at a fixed interval: with first 5 and every 3 it holds for 5, 8 and 11.
// The check against `first` also keeps the remainder from seeing a negative number. The interval
// passes through PerLevelDivisor before it is used as a divisor.
bool Holds(int32_t level, int32_t first, int32_t every) {
    return level >= first && (level - first) % GameDataManager::PerLevelDivisor(every) == 0;
}

}  // namespace

void MenuController::Awake() { ClaimInstance(); }

void MenuController::OnDestroy() { ReleaseInstance(); }

void MenuController::Start() {
    // Init comes first, so the labels show the stored totals and the burst targets are in place
    // before LevelResult adds coins and stars to them.
    Init();
    LevelResult();
}

PopupMenuController* MenuController::Popups() const {
    // The hub assigned to this menu wins over the shared instance. The result can still be null,
    // so callers check it.
    if (PopupMenuController* p = popups.Get()) return p;
    return PopupMenuController::Instance();
}

// ---------------------------------------------------------------- start-up

void MenuController::PlaceBurstTargets() {
    // Pairs each burst with the counter icon its particles should reach. The target is moved to
    // the icon's world position, because the icons live on the canvas and the bursts in the world.
    const std::pair<const WeakRef<ParticleGold>*, const WeakRef<GameObject>*> bursts[] = {
        {&particleGold, &coinIcon}, {&particleHeart, &lifeIcon}, {&particleStar, &starIcon}};
    for (const auto& [burst, icon] : bursts) {
        GameObject* target = *burst ? (*burst)->transformTarget.Get() : nullptr;
        if (target && icon->Get()) target->transform().SetPosition(WorldPositionOf(*icon->Get()));
    }
}

void MenuController::Init() {
    HookButtons();
    PlaceBurstTargets();
    GameDataManager* data = Data();
    if (!data) Log::Warn("MenuController: no game data; the counters stay empty");
    if (data) {
        SetText(starText, std::to_string(data->GetCurrentStars()));
        SetText(lifeText, data->IsInfinityLife() ? std::string(kInfinityLifeText) : std::to_string(data->GetCurrentLife()));
        SetText(coinText, std::to_string(data->GetCurrentCoin()));
    }
    // Must be filled before ShowRandomSkin below, which picks from this list and stores an index
    // into it.
    _allSkinNames = SkinData::Instance()->GetAllSkinName();
    if (data) {
        SetText(adLifeValueText, "+" + std::to_string(data->adLife));
        SetText(adCoinValueText, "+" + std::to_string(data->adCoin));
    }
    // HookButtons has already decided whether this button's popup is available. This branch can
    // hide the button but does not show it, so that decision stands.
    if (data && data->IsBuySpecialOfferAvailable()) StartRoutine(OfferCountDown());
    else SetShown(specialOfferButton, false);
    ShowRandomSkin();
    StartRoutine(WatchDots());
    if (SoundMenuManager* sound = SoundMenuManager::Instance()) sound->PlayBgmSound();
}

// Shows a rewarded advertisement and runs `reward` when its callback arrives. The menu may have
// been destroyed by then, so the callback holds a weak reference and hands the live menu to the
// reward, which therefore need not capture `this`. Without an AdManager the reward is not given.
void MenuController::WatchRewarded(const char* placement, std::function<void(MenuController&)> reward) {
    AdManager* ads = AdManager::Instance();
    if (!ads) {
        Log::Warn(std::string("MenuController: no advertisement facade; nothing for ") + placement);
        return;
    }
    WeakRef<MenuController> self(this);
    ads->ShowRewardedAd(placement, [self, reward = std::move(reward)] {
        if (MenuController* menu = self.Get()) reward(*menu);
    });
}

void MenuController::HookButtons() {
    // Puts the click sound in front of the action, so the actions below need not play it
    // themselves. An unset button is skipped.
    auto hook = [](const WeakRef<Button>& button, std::function<void()> action) {
        if (Button* b = button.Get()) b->onClick.AddListener([action = std::move(action)] {
            PlayClick();
            action();
        });
    };
    // Turns a hub method into a button action. The hub is looked up at the tap, not here, so one
    // that appears after Start is still found.
    auto open = [this](bool (PopupMenuController::*op)()) {
        return [this, op] {
            if (PopupMenuController* p = Popups()) (p->*op)();
        };
    };
    hook(squidGameButton, [] {
        // The banner and the menu music are stopped before the scene load is requested.
        ShowBanner(false);
        if (SoundMenuManager* sound = SoundMenuManager::Instance()) sound->StopBgmSound();
        if (Loading* loading = Loading::Instance()) loading->LoadScene(SceneLoader::kSquidScene, true);
    });
    hook(giftButton, open(&PopupMenuController::OpenPopupGift));
    hook(spinButton, open(&PopupMenuController::OpenPopupSpin));
    for (const auto* b : {&shopButton, &addMoreLifeButton, &addMoreCoinButton}) hook(*b, open(&PopupMenuController::OpenPopupShop));
    hook(specialOfferButton, open(&PopupMenuController::OpenPopupSpecialOffer));
    for (const auto* b : {&playButton, &nextButton, &continueButton, &selectLevelButton})
        hook(*b, open(&PopupMenuController::OpenPopupSelectLevel));
    hook(settingsButton, open(&PopupMenuController::OpenSettings));
    hook(doubleValueButton, [this] { WatchRewarded(kDoubleValuePlacement, [](MenuController& m) { m.DoubleReward(); }); });
    hook(skipLevelButton, [this] { WatchRewarded(kSkipLevelPlacement, [](MenuController& m) { m.SkipLevel(); }); });
    hook(nextSkinButton, [this] { NextSkin(); });
    hook(prevSkinButton, [this] { PrevSkin(); });
    // The skin is the one shown when the button was pressed: the reward pays for what was asked.
    hook(buySkinButton, [this] {
        // With no skins there is no entry for the index to point at.
        if (_allSkinNames.empty()) return;
        const std::string skin = _allSkinNames[static_cast<size_t>(_currentSkinIndex)];
        WatchRewarded(kGetSkinPlacement, [skin](MenuController& m) { m.GetSkin(skin); });
    });
    hook(trySkinButton, [this] {
        if (_allSkinNames.empty()) return;
        const std::string skin = _allSkinNames[static_cast<size_t>(_currentSkinIndex)];
        WatchRewarded(kTrySkinPlacement, [skin](MenuController& m) { m.TrySkin(skin); });
    });
    hook(adLifeButton, [this] {
        WatchRewarded(kLifePlacement, [](MenuController& m) {
            // The amount is read when the reward arrives. The button is passed as the place where
            // the burst starts, or null if it is gone, which skips the burst.
            if (GameDataManager* data = Data()) m.UpdateLife(data->adLife, m.adLifeButton ? m.adLifeButton->gameObject() : nullptr);
        });
    });
    hook(adCoinButton, [this] {
        WatchRewarded(kCoinPlacement, [](MenuController& m) {
            if (GameDataManager* data = Data()) m.UpdateCoin(data->adCoin, m.adCoinButton ? m.adCoinButton->gameObject() : nullptr);
        });
    });

    // Buttons whose popup (or the race) this build does not have yet stay out of sight.
    const PopupMenuController* hub = Popups();
    // Without a hub this answers false for each popup, so all the buttons below are hidden.
    auto available = [hub](MenuPopup p) { return hub && hub->IsAvailable(p); };
    SetShown(squidGameButton, available(MenuPopup::Race));
    SetShown(giftButton, available(MenuPopup::Gift));
    SetShown(spinButton, available(MenuPopup::LuckySpin));
    for (const auto* b : {&shopButton, &addMoreLifeButton, &addMoreCoinButton}) SetShown(*b, available(MenuPopup::Shop));
    SetShown(specialOfferButton, available(MenuPopup::SpecialOffer));
    SetShown(settingsButton, available(MenuPopup::Settings));
}

// ---------------------------------------------------------------- level result

void MenuController::LevelResult() {
    GameDataManager* data = Data();
    // Kept as a member because the double and skip rewards need the record later, after the data
    // store may have dropped its own.
    _lastLevelData = data ? data->GetLastLevelData() : std::nullopt;
    const GameResult result = _lastLevelData ? _lastLevelData->result : GameResult::None;
    // `data` needs no check here: a Lose can only come from a record that was read through it.
    if (result == GameResult::Lose) {
        // Shown once: going home from another level, or starting the game again, must not bring
        // back a loss already seen. The skip keeps the menu's own copy.
        data->ForgetLastLevel();
        // A level already won has nothing to skip.
        const bool skippable = _lastLevelData->level >= data->GetCurrentLevel();
        SetShown(levelLoseBanner, true);
        SetShown(levelWinBanner, false);
        SetShown(playButton, !skippable);
        SetShown(nextButton, false);
        SetShown(doubleValueButton, false);
        SetShown(skipLevelButton, skippable);
        SetShown(continueButton, false);
        // The continue button starts hidden and appears after a delay, which leaves the skip offer
        // alone on screen at first.
        if (skippable) StartContinueRoutine();
        if (BallMenuController* b = ball.Get()) b->PlayLose();
        ShowBanner(true);
        return;
    }
    // The plain menu: no result to show, or no game data. The daily gift can still open here, so
    // it does not depend on winning a level first.
    if (result != GameResult::Win || !data) {
        SetShown(levelLoseBanner, false);
        SetShown(levelWinBanner, false);
        SetShown(playButton, true);
        for (const auto* b : {&nextButton, &doubleValueButton, &skipLevelButton, &continueButton}) SetShown(*b, false);
        if (data && data->GetCurrentLevel() >= data->levelShowDailyReward && DailyGapDays() >= 1)
            if (PopupMenuController* p = Popups()) p->OpenPopupDailyGift();
        ShowBanner(true);
        return;
    }

    // Read before UpdateLastLevel below, so the comparison at the end uses the current level as it
    // stood when the menu opened.
    const int32_t level = data->GetCurrentLevel();
    SetShown(levelLoseBanner, false);
    SetShown(levelWinBanner, true);
    // Started on this component, with its own object as the parent, so the bursts stop with the
    // menu.
    StartRoutine(PlayFireworks(WeakRef<GameObject>(gameObject()), firework, fireworkCanvasUnitsPerUnit));
    GameObject* from = trySkinButton ? trySkinButton->gameObject() : nullptr;
    // Coins and stars are paid before UpdateLastLevel and before the choice of buttons, so the
    // counters are already running when a popup opens.
    UpdateCoin(_lastLevelData->coins, from);
    UpdateStar(_lastLevelData->level, _lastLevelData->stars, from);
    data->UpdateLastLevel();
    // Widened to 64 bits before the multiplication, because two 32-bit values can overflow.
    SetText(doubleValueText, std::to_string(static_cast<int64_t>(_lastLevelData->coins) * data->multipleCoinInMenu));
    SetText(multipleText, "x" + std::to_string(data->multipleCoinInMenu));
    SetShown(playButton, false);
    // Asked again because UpdateLastLevel has run since `level` was read. Below the threshold the
    // player gets a plain next button; from it on, the double offer comes first and continue
    // follows after the delay.
    if (data->GetCurrentLevel() < data->showContinueAfterLevel) {
        SetShown(nextButton, true);
        for (const auto* b : {&doubleValueButton, &skipLevelButton, &continueButton}) SetShown(*b, false);
    } else {
        SetShown(nextButton, false);
        SetShown(doubleValueButton, true);
        SetShown(skipLevelButton, false);
        SetShown(continueButton, false);
        StartContinueRoutine();
    }
    if (level != _lastLevelData->level) return;  // an older level was replayed
    RunAutoPopup(level);
}

// Picks at most one popup for a won level, and the order of the tests is the priority: rating,
// special offer, daily gift, lottery. When two fall on the same level the earlier one wins, but a
// special offer that is not available lets the later tests run.
std::optional<MenuPopup> MenuController::AutoPopupAfterWin(int32_t level) {
    GameDataManager* data = Data();
    if (!data) return std::nullopt;
    if (Holds(level, data->levelShowRating, data->showRatingPerLevel)) return MenuPopup::Rate;
    if (Holds(level, data->levelShowSpecialOffer, data->showOfferPerLevel) && data->IsBuySpecialOfferAvailable())
        return MenuPopup::SpecialOffer;
    if (level >= data->levelShowDailyReward && DailyGapDays() >= 1) return MenuPopup::DailyGift;
    if (Holds(level, data->levelShowLottery, data->showLotteryPerLevel)) return MenuPopup::Lottery;
    return std::nullopt;
}

void MenuController::RunAutoPopup(int32_t level) {
    // The choice is kept even when no hub can open it, and the banner below is still switched to
    // match.
    _autoPopup = AutoPopupAfterWin(level);
    if (!_autoPopup) return;
    PopupMenuController* p = Popups();
    switch (*_autoPopup) {
    case MenuPopup::Rate:
        if (p) p->OpenRate();
        ShowBanner(true);
        break;
    case MenuPopup::SpecialOffer:
        if (p) p->OpenPopupSpecialOffer();
        ShowBanner(false);
        break;
    case MenuPopup::DailyGift:
        if (p) p->OpenPopupDailyGift();
        ShowBanner(true);
        break;
    case MenuPopup::Lottery:
        if (p) p->OpenLottery();
        ShowBanner(false);
        break;
    default: break;
    }
}

// Counts calendar days, not spans of 24 hours, since both sides are cut to midnight. A claim at
// 23:50 is one day old at 00:10. A last claim dated in the future gives a negative gap, which
// fails the callers' test for at least 1.
int64_t MenuController::DailyGapDays() {
    GameDataManager* data = Data();
    if (!data) return 0;
    const TimeSpan gap = DateTime::Today() - data->GetLastClaimedTime().Date();
    return gap.Ticks() / TimeSpan::kTicksPerDay;
}

void MenuController::StartContinueRoutine() {
    // Stops an earlier wait first, so two delays do not run side by side.
    StopRoutine(_continueRoutine);
    _continueRoutine = StartRoutine(ContinueAfterDelay());
}

Routine MenuController::ContinueAfterDelay() {
    co_await WaitForSeconds(kContinueDelaySeconds);
    SetShown(continueButton, true);
}

// The state after a reward is used: play alone, with the result buttons put away. Callers stop the
// continue delay as well, or it would bring that button back.
void MenuController::ShowAfterReward() {
    SetShown(playButton, true);
    for (const auto* b : {&nextButton, &doubleValueButton, &skipLevelButton, &continueButton}) SetShown(*b, false);
}

// Pays coins times the multiplier on top of what LevelResult already gave: 50 coins at a
// multiplier of 3 add 150 more.
void MenuController::DoubleReward() {
    GameDataManager* data = Data();
    if (!_lastLevelData || !data) return;
    // The multiplier is a remote value and may be anything: the bonus saturates and never takes
    // coins away.
    const int64_t bonus = static_cast<int64_t>(_lastLevelData->coins) * data->multipleCoinInMenu;
    UpdateCoin(static_cast<int32_t>(std::clamp<int64_t>(bonus, 0, INT32_MAX)), nullptr);
    StopRoutine(_continueRoutine);
    ShowAfterReward();
}

void MenuController::SkipLevel() {
    GameDataManager* data = Data();
    if (!data) return;
    data->SetTrySkin("");
    // The lost level is the one skipped; with no lose record left there is nothing to skip.
    const std::optional<LastLevelData> lost = _lastLevelData;
    if (!lost || lost->result != GameResult::Lose) {
        Log::Warn("MenuController: no lost level to skip");
        return;
    }
    _lastLevelData.reset();  // one skip per loss
    // A skipped level is recorded with three stars and then passed.
    UpdateStar(lost->level, 3, nullptr);
    data->PassLevel(lost->level);
    // A continue still waiting would come back over the play button just shown.
    StopRoutine(_continueRoutine);
    ShowAfterReward();
}

// ---------------------------------------------------------------- counters

bool MenuController::IsCounting() const {
    return _increaseCoin.IsActive() || _increaseLife.IsActive() || _increaseStar.IsActive();
}

// Animates a label between two totals, with `slot` holding the running tween for that counter.
// Completing the old tween first keeps two tweens from writing to one label, and its label jumps
// to its final value before the new count starts. The end value is written once more on
// completion, so the label finishes exactly on `to`.
void MenuController::Count(Tween& slot, const WeakRef<Text>& text, int32_t from, int32_t to) {
    slot.Complete();
    WeakRef<Text> label = text;
    slot = Tweens::Int(from, to, kCounterSeconds,
                       [label](int value) {
                           if (Text* t = label.Get()) t->SetText(std::to_string(value));
                       })
               .SetEase(Ease::InOutSine)
               .SetTarget(*this)
               .OnComplete([label, to] {
                   if (Text* t = label.Get()) t->SetText(std::to_string(to));
               });
}

// Starts a particle burst at the widget `from`; a null burst or source means no effect. The burst
// is moved and activated before it plays. An unset count leaves the number of particles to the
// burst itself.
void MenuController::Burst(ParticleGold* burst, GameObject* from, std::optional<int32_t> count) {
    if (!burst || !from) return;
    burst->transform().SetPosition(WorldPositionOf(*from));
    burst->gameObject()->SetActive(true);
    if (count) burst->Play(*count);
    else burst->Play();
}

void MenuController::UpdateCoin(int32_t value, GameObject* from) {
    GameDataManager* data = Data();
    if (value == 0 || !data) return;
    // Read before the change. The end value is read back from the store rather than computed as
    // before plus value, so the label shows what was really saved. The star and life counters work
    // the same way.
    const int32_t before = data->GetCurrentCoin();
    data->UpdateCoin(value);
    Count(_increaseCoin, coinText, before, data->GetCurrentCoin());
    // A negative value is a payment: it counts down without a burst.
    if (value > 0) Burst(particleGold.Get(), from, std::nullopt);
}

void MenuController::UpdateStar(int32_t level, int32_t star, GameObject* from) {
    GameDataManager* data = Data();
    if (!data) return;
    const int32_t before = data->GetCurrentStars();
    data->SetLevelStars(level, star);
    const int32_t after = data->GetCurrentStars();
    Count(_increaseStar, starText, before, after);
    // The burst matches the gain in the total, not the stars passed in: a total going from 20 to
    // 22 releases two. A replay that adds nothing releases none.
    if (after - before > 0) Burst(particleStar.Get(), from, after - before);
}

void MenuController::UseStars(int32_t value) {
    GameDataManager* data = Data();
    if (!data) return;
    const int32_t before = data->GetCurrentStars();
    data->UseStar(value);
    Count(_increaseStar, starText, before, data->GetCurrentStars());
}

void MenuController::UpdateLife(int32_t value, GameObject* from) {
    GameDataManager* data = Data();
    // Unlike coins, lives can only be added here; zero or less is ignored.
    if (value <= 0 || !data) return;
    const int32_t before = data->GetCurrentLife();
    data->AddLife(value);
    Count(_increaseLife, lifeText, before, data->GetCurrentLife());
    Burst(particleHeart.Get(), from, value);
}

// ---------------------------------------------------------------- skins

void MenuController::ShowRandomSkin() {
    GameDataManager* data = Data();
    // Collects the skins the player does not own yet, so the menu tends to show something new.
    // With everything owned it shows the current skin instead.
    std::vector<std::string> locked;
    const std::vector<std::string> none;
    const std::vector<std::string>& unlocked = data ? data->GetUnlockedSkin() : none;
    for (const std::string& name : _allSkinNames)
        if (std::find(unlocked.begin(), unlocked.end(), name) == unlocked.end()) locked.push_back(name);
    // The upper bound has to be exclusive for this to be a valid index; with a list of 4 the pick
    // is 0 to 3.
    if (!locked.empty()) UpdateSkin(locked[static_cast<size_t>(Random::Range(0, static_cast<int>(locked.size())))]);
    else if (data) UpdateSkin(data->GetCurrentSkin());
}

void MenuController::UpdateSkin(const std::string& skin) {
    const auto at = std::find(_allSkinNames.begin(), _allSkinNames.end(), skin);
    // A skin missing from the list leaves the index where it was, so the arrows carry on from the
    // last listed skin while the ball wears this one.
    if (at != _allSkinNames.end()) _currentSkinIndex = static_cast<int32_t>(at - _allSkinNames.begin());
    if (BallMenuController* b = ball.Get()) {
        b->ApplySkin(skin);
        b->PlayRandomMix();
    }
    GameDataManager* data = Data();
    const bool unlocked = data && data->IsSkinUnlock(skin);
    const std::vector<std::string> direct = SkinData::Instance()->GetSkinNameCanBuyDirectly();
    const bool canBuy = std::find(direct.begin(), direct.end(), skin) != direct.end();
    // At most one of the two buttons shows: buy for a locked skin that can be bought directly, try
    // for other locked skins, and neither once it is owned.
    SetShown(buySkinButton, !unlocked && canBuy);
    SetShown(trySkinButton, !unlocked && !canBuy);
}

void MenuController::NextSkin() {
    if (_allSkinNames.empty()) return;
    const auto count = static_cast<int32_t>(_allSkinNames.size());
    // Wraps at the end: with 5 skins, index 4 goes to 0.
    _currentSkinIndex = (_currentSkinIndex + 1) % count;
    UpdateSkin(_allSkinNames[static_cast<size_t>(_currentSkinIndex)]);
}

void MenuController::PrevSkin() {
    if (_allSkinNames.empty()) return;
    const auto count = static_cast<int32_t>(_allSkinNames.size());
    _currentSkinIndex -= 1;
    // The remainder of a negative number stays negative in C++, so the wrap is added by hand: with
    // 5 skins, 0 becomes -1 and then 4.
    if (_currentSkinIndex < 0) _currentSkinIndex += count;
    _currentSkinIndex %= count;
    UpdateSkin(_allSkinNames[static_cast<size_t>(_currentSkinIndex)]);
}

void MenuController::GetSkin(const std::string& skin) {
    PopupMenuController* p = Popups();
    WeakRef<MenuController> self(this);
    // The popup is asked to open first, and its callback refreshes the menu if it still exists. A
    // missing hub or a false return leads to the direct unlock below.
    if (!p || !p->OpenPopupReceiveSkin(skin, false, [self, skin] {
            if (MenuController* m = self.Get()) m->UpdateSkin(skin);
        })) {
        // No popup to grant it: the watched advertisement still pays.
        if (GameDataManager* data = Data()) data->UnlockSkin(skin);
        UpdateSkin(skin);
    }
}

void MenuController::TrySkin(const std::string& skin) {
    // Saved before the launch begins, so the choice is already stored when the level scene loads.
    if (GameDataManager* data = Data()) data->SetTrySkin(skin);
    StartLevel();
}

void MenuController::StartLevel() {
    if (_startingLevel) return;  // the screen is already closing toward the level
    // Not cleared again in this code, so a menu object starts a level this way once.
    _startingLevel = true;
    // The level number is read when this runs, at the end of the transition, and falls back to 1
    // without game data.
    auto load = [] {
        GameDataManager* data = Data();
        SceneLoader::LoadLevel(data ? data->GetCurrentLevel() : 1);
    };
    ScreenTransition* transition = ScreenTransition::Main();
    if (!transition) {
        load();
        return;
    }
    // The step needs its own id to remove itself, but the id exists only after Add returns. The
    // shared value is captured first and filled in afterwards.
    auto id = std::make_shared<EventList<>::Id>(0);
    *id = transition->exitEnded.Add([transition, id, load] {
        transition->exitEnded.Remove(*id);
        load();
    });
    transition->StartExit();
}

// ---------------------------------------------------------------- routines

std::string MenuController::FormatOfferTime(TimeSpan remain) {
    // Whole seconds, with fractions dropped. Hours are not wrapped into days: 3725 seconds give
    // 01:02:05 and 90000 give 25:00:00.
    const int64_t seconds = remain.Ticks() / TimeSpan::kTicksPerSecond;
    char text[32];
    std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", static_cast<long long>(seconds / 3600),
                  static_cast<long long>(seconds / 60 % 60), static_cast<long long>(seconds % 60));
    return text;
}

Routine MenuController::OfferCountDown() {
    // Game data is fetched again on each pass, because it may disappear during the wait. The loop
    // ends when it does or when the offer is no longer available.
    while (GameDataManager* data = Data()) {
        if (!data->IsBuySpecialOfferAvailable()) break;
        SetText(specialOfferTimeText, FormatOfferTime(data->GetSpecialOfferRemainTime()));
        co_await WaitForSeconds(kOfferTickSeconds);
    }
}

Routine MenuController::WatchDots() {
    for (;;) {
        // The loop has no end of its own and polls for as long as the routine lives, so a spin or
        // refresh that becomes available while the menu is open lights its dot. Without game data
        // the dots stay as they were.
        if (GameDataManager* data = Data()) {
            SetShown(wheelNotiObj, data->IsSpinAvailable());
            SetShown(giftNotiObj, data->CanRefresh());
        }
        co_await WaitForSeconds(kDotCheckSeconds);
    }
}

}  // namespace rb::game
