#pragma once
// Runs one level: its play state, the run's tallies (coins with the multiplier, stars), the HUD
// counters, the revive point, and the level's end (win, revive, revive offer, loss). Level
// objects keep no tallies of their own: they report here. The newest instance wins.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/InstanceSlot.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/ball/IBallLevel.h"
#include "game/data/GameEnums.h"
#include "game/services/ILogService.h"

namespace rb {
class CameraRoomSet;
class CanvasGroup;
class OperationRegistry;
class SkeletonAnimation;
class SkeletonData;
class Text;
class UiImage;
}  // namespace rb

namespace rb::game {

class BallController;
class CheckPoint;
class GameDataManager;

class GamePlayController final : public Component, public IBallLevel, public SingleInstance<GamePlayController> {
public:
    static constexpr const char* kLevelScenePrefix = "Level ";
    static constexpr const char* kInfiniteLifeText = "∞";
    static constexpr int kLevelsLeadingStraightOn = 2;  // winning these for the first time skips the menu
    static constexpr float kReviveWaitSeconds = 0.5f;   // scaled
    static constexpr float kLifeFlightSeconds = 1.0f;   // scaled
    static constexpr float kHudFlightSeconds = 0.5f;   // a pick-up's icon into the HUD, scaled
    static constexpr float kWarningFadeSeconds = 0.75f;  // one fade of the boss warning, scaled
    static constexpr int kWarningFades = 5;
    static constexpr const char* kBadgeSortingLayer = "Notification";
    static constexpr int kBadgeSortingOrder = 10;
    // The HUD's ball wears a mood for this long after a hit or a pick-up, then idles again.
    static constexpr float kBallUiMoodSeconds = 1.0f;  // scaled, as the world ball's blink
    static constexpr const char* BallUiIdle = "idle";
    static constexpr const char* BallUiSmile = "smile";
    static constexpr const char* BallUiHurt = "hurt";

    WeakRef<BallController> ball;
    WeakRef<CheckPoint> currentCheckPoint;
    bool magnetActive = false;
    int32_t totalCoin = 0;  // multiplier included
    int32_t xCoinValue = 1;
    int32_t level = 0;
    GameState gameState = GameState::Prepare;
    int32_t totalStars = 0;
    int32_t currentHp = 0;  // the HUD's counter; the ball keeps its own
    bool cageBroken = false;  // the level's caged ball was set free in this run
    std::string currentSkin;
    EventList<> onRevive;

    // HUD widgets; any of them may be missing, the numbers are kept either way.
    std::vector<WeakRef<GameObject>> starList;  // one per star of the level, in collection order
    std::vector<WeakRef<GameObject>> hpList;
    WeakRef<Text> lifeText;
    WeakRef<Text> coinText;
    WeakRef<SkeletonAnimation> ballUI;  // the ball in the HUD, wearing the current skin
    WeakRef<GameObject> lifeIcon;
    WeakRef<GameObject> magnetIcon;
    // Makes the flying hit point under the given parent; unset: nothing flies, the icon still
    // shows after the flight time.
    std::function<GameObject*(GameObject& parent)> hpTemplate;
    WeakRef<GameObject> xCoinTransform;
    WeakRef<GameObject> bossGroup;
    WeakRef<UiImage> bossHp;
    WeakRef<CanvasGroup> bossWarning;
    WeakRef<SkeletonAnimation> bossSkeleton;  // the boss's face on the bar
    WeakRef<CameraRoomSet> room;  // the boss room entered last

    // Where the level reaches the popups and the scene flow. Unset popups are treated as
    // closed at once (the revive offer as refused); unset loads go through SceneLoader.
    std::function<void(std::function<void()> onWatchAd, std::function<void()> onClose, const std::string& skin)>
        openPopupRevive;
    std::function<void(const std::string& skin, std::function<void()> onClosing)> openPopupReceiveSkin;
    std::function<void()> openPopupPause;
    std::function<void(int level)> loadLevel;
    std::function<void()> loadMenu;
    // The floating "+n" label at a collected coin; unset: no label.
    std::function<void(const std::string& label, Vector3 worldPosition)> coinValueTemplate;
    // The in-level celebration, once per win with the run's tallies. It fires when the ball
    // starts its exit, so it is seen during the win sound, or at Win itself when skipped.
    std::function<void(int stars, int coins)> showWin;

    static void DeclareOperations(OperationRegistry& registry);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // IBallLevel
    GameState GetGameState() const override { return gameState; }
    void SetGameState(GameState state) override;
    int LevelNumber() const override { return level; }
    void BallDamaged(int value) override;
    void PauseWhenBallDie() override;
    void BallDie(bool lostLife) override;
    void Win() override;

    void SetSkin(const std::string& skin);
    void SetCheckPoint(CheckPoint* checkPoint, bool playSound);

    void CollectCoin(int value, GameObject* coinTransform);
    void SetXCoin(int value);
    // The same, with the multiplier's badge flying from the wheel's slot to the HUD.
    void SetXCoin(int value, const std::string& sprite, GameObject* itemTransform);
    void CollectStar(GameObject* starTransform);
    void CollectHp(GameObject* hpTransform);
    void CollectMagnet(GameObject* magnetItem);
    bool IsMagnetActive() const { return magnetActive; }
    void CollectLife(int value, GameObject* target);
    void SetCollectingCurrency();
    // The caged ball is free: winning now offers its skin.
    void SetCageBroken() { cageBroken = true; }
    void SetCollectedCurrency();

    void Pause();
    void Resume();
    void Lose();
    void OpenPause();

    // Boss room: stops the ball, pauses the level, confines the camera to the room set's first
    // room and plays the warning; `complete` runs when the warning ends (the boss comes in).
    void ActiveRoom(CameraRoomSet* roomSet, std::function<void()> complete);
    // 0..1; at 0 or below the boss bar hides and the camera follows the ball again.
    void SetBossHealth(float percent);
    // The bar's face shows this boss: its skeleton data with the given skin, rebuilt.
    void SetBossSkin(std::shared_ptr<const SkeletonData> asset, const std::string& bossSkin);

    void TouchMoveLeft(bool release);
    void TouchMoveRight(bool release);
    void TouchJump(bool release);

    // The text the life counter shows: "∞" with unlimited lives, else the count.
    std::string LifeLabel() const;
    bool winStarted() const { return _winStarted; }
    bool lost() const { return _lost; }

private:
    void StartGame();
    void AnnounceWin();
    void ContinueWin();
    void LoadNextScene();
    void LoadMenu();
    void ShowHp(int count);
    void RefreshHud();
    bool TouchBlocked() const;
    Routine ReviveRoutine();
    Routine WarningRoutine(std::function<void()> complete);
    Routine HudFlight(std::function<void(GamePlayController&)> landed);
    // The HUD's ball shows `mood`; one that passes idles again after a while unless a newer
    // mood came first.
    void BallUiMood(const char* mood, bool passes = true);
    Routine BallUiBackToIdle(int moodNumber);
    // Puts `icon` where the player sees `from` and flies it to its local origin.
    void FlyIntoHud(GameObject& icon, const GameObject* from, std::function<void(GamePlayController&)> landed);
    void StartRevive();
    void LogEvent(const std::string& name, const LogParameters& params = {});
    GameDataManager* Data() const;

    int _ballUiMoods = 0;
    bool _winStarted = false;
    bool _winShown = false;
    bool _reviving = false;
    bool _lost = false;
};

}  // namespace rb::game
