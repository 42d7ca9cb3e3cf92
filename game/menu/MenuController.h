#pragma once
// The menu scene's controller: the three counters with their count-up tweens and bursts, the
// result of the level just played (banners, next / double / skip / continue), skin browsing on
// the large ball with get and try through rewarded advertisements, the free life and coin
// buttons, the notification dots, the special-offer count-down and the one reward popup that
// may open by itself after a win. The newest instance wins.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/DateTime.h"
#include "engine/core/InstanceSlot.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/tween/Tween.h"
#include "game/data/UserData.h"
#include "game/menu/Fireworks.h"
#include "game/menu/PopupMenuController.h"

namespace rb {
class Button;
class GameObject;
class Text;
}  // namespace rb

namespace rb::game {

class BallMenuController;
class ParticleGold;

class MenuController final : public Component, public SingleInstance<MenuController> {
public:
    // Rewarded-advertisement placements.
    static constexpr const char* kDoubleValuePlacement = "menu_double_value";
    static constexpr const char* kSkipLevelPlacement = "menu_skip_level";
    static constexpr const char* kGetSkinPlacement = "menu_get_skin";
    static constexpr const char* kTrySkinPlacement = "menu_try_skin";
    static constexpr const char* kLifePlacement = "menu_life";
    static constexpr const char* kCoinPlacement = "menu_coin";
    static constexpr const char* kInfinityLifeText = "\xE2\x88\x9E";  // the infinity sign

    static constexpr float kCounterSeconds = 1.0f;         // count-up of a counter
    static constexpr float kContinueDelaySeconds = 2.0f;   // scaled, before continue shows
    static constexpr float kDotCheckSeconds = 1.0f;        // scaled, between notification checks
    static constexpr float kOfferTickSeconds = 1.0f;       // scaled, between count-down texts
    static constexpr int kFireworkCount = Fireworks::kCount;
    static constexpr float kFireworkMinWaitSeconds = Fireworks::kMinWaitSeconds;
    static constexpr float kFireworkMaxWaitSeconds = Fireworks::kMaxWaitSeconds;
    // Where bursts go, in view units above the screen's centre; fireworkCanvasUnitsPerUnit maps
    // them onto the menu's canvas.
    static constexpr float kFireworkMinX = Fireworks::kMinX, kFireworkMaxX = Fireworks::kMaxX;
    static constexpr float kFireworkMinY = Fireworks::kMinY, kFireworkMaxY = Fireworks::kMaxY;

    WeakRef<BallMenuController> ball;
    WeakRef<Text> coinText, lifeText, starText;
    WeakRef<Text> doubleValueText, multipleText;
    WeakRef<Text> specialOfferTimeText;
    WeakRef<Text> adLifeValueText, adCoinValueText;
    WeakRef<Button> squidGameButton, giftButton, spinButton, shopButton, specialOfferButton;
    WeakRef<Button> nextSkinButton, prevSkinButton, buySkinButton, trySkinButton;
    WeakRef<Button> adLifeButton, adCoinButton, addMoreLifeButton, addMoreCoinButton;
    WeakRef<Button> playButton, selectLevelButton, nextButton, continueButton;
    WeakRef<Button> doubleValueButton, skipLevelButton;
    WeakRef<Button> settingsButton;
    WeakRef<GameObject> levelWinBanner, levelLoseBanner;
    WeakRef<GameObject> wheelNotiObj, giftNotiObj;
    // Builds one firework under `parent` (made in canvas units); it plays once and removes itself.
    FireworkMaker firework;
    float fireworkCanvasUnitsPerUnit = 50.0f;
    WeakRef<ParticleGold> particleGold, particleHeart, particleStar;
    // The counter icons the bursts fly to: when the menu starts, each burst's target is put on
    // the world point under its icon.
    WeakRef<GameObject> coinIcon, lifeIcon, starIcon;
    WeakRef<PopupMenuController> popups;  // unset: PopupMenuController::Instance()

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void UpdateCoin(int32_t value, GameObject* from = nullptr);
    void UpdateStar(int32_t level, int32_t star, GameObject* from = nullptr);
    void UseStars(int32_t value);
    void UpdateLife(int32_t value, GameObject* from = nullptr);
    void UpdateSkin(const std::string& skin);

    void NextSkin();
    void PrevSkin();
    // The rewards of the advertisements.
    void GetSkin(const std::string& skin);
    void TrySkin(const std::string& skin);
    void DoubleReward();
    void SkipLevel();
    // Behind the screen's exit transition, the level scene of the current level.
    void StartLevel();

    // "{0:00}:{1:00}:{2:00}" of whole hours (days folded in), minutes and seconds.
    static std::string FormatOfferTime(TimeSpan remain);
    // The first rule (rating, offer, daily, lottery) that holds for a won `level`, if any.
    static std::optional<MenuPopup> AutoPopupAfterWin(int32_t level);
    // Whole calendar days from the last daily claim to today.
    static int64_t DailyGapDays();

    int32_t currentSkinIndex() const { return _currentSkinIndex; }
    const std::vector<std::string>& allSkinNames() const { return _allSkinNames; }
    const std::optional<LastLevelData>& lastLevelData() const { return _lastLevelData; }
    bool IsCounting() const;  // any counter tween running
    // The popup the level result opened (or meant to open) by itself.
    std::optional<MenuPopup> autoPopup() const { return _autoPopup; }
    bool startingLevel() const { return _startingLevel; }

private:
    void Init();
    void PlaceBurstTargets();
    void HookButtons();
    void LevelResult();
    void ShowRandomSkin();
    void RunAutoPopup(int32_t level);
    void ShowAfterReward();  // play shown; next, double, skip, continue hidden
    void StartContinueRoutine();
    void WatchRewarded(const char* placement, std::function<void(MenuController&)> reward);
    PopupMenuController* Popups() const;
    void Count(Tween& slot, const WeakRef<Text>& text, int32_t from, int32_t to);
    void Burst(ParticleGold* burst, GameObject* from, std::optional<int32_t> count);

    Routine ContinueAfterDelay();
    Routine WatchDots();
    Routine OfferCountDown();

    int32_t _currentSkinIndex = 0;
    std::vector<std::string> _allSkinNames;
    Tween _increaseCoin, _increaseLife, _increaseStar;
    std::optional<LastLevelData> _lastLevelData;
    std::optional<MenuPopup> _autoPopup;
    RoutineHandle _continueRoutine;
    bool _startingLevel = false;
};

}  // namespace rb::game
