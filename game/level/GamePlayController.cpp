/*
 * Runs one level from its start to a win or a loss and keeps counters, HUD and game state in step.
 * Start prepares ball, camera, checkpoint and HUD; after that, pick-ups and ball reports arrive as
 * calls that change a counter and then show it. Deaths, wins and losses pass the flags _reviving,
 * _winStarted and _lost, so one outcome shuts out the others. Popups, advertisements and flights
 * answer later through callbacks that hold the controller weakly, because the scene may be gone by
 * then.
 */
#include "game/level/GamePlayController.h"

#include <algorithm>
#include <charconv>
#include <utility>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/camera/CameraRig.h"
#include "engine/camera/CameraRoomSet.h"
#include "engine/camera/ScreenTransition.h"
#include "engine/core/GameObject.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/OperationRegistry.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/ball/BallAnimation.h"
#include "game/ball/BallController.h"
#include "game/ball/BallHealth.h"
#include "game/data/GameDataManager.h"
#include "game/data/SceneLoader.h"
#include "game/level/CheckPoint.h"
#include "game/level/LevelEffects.h"
#include "game/level/CinematicView.h"
#include "game/level/StartLevel.h"
#include "game/objects/Cage.h"
#include "game/services/AdManager.h"
#include "game/services/LogEventManager.h"
#include "game/services/SoundInGameManager.h"
#include "game/services/SoundManager.h"

namespace rb::game {

namespace {

// Stands in for the game data's maximum at the start, on healing and after a revive, so the three
// agree in a scene without data.
constexpr int kDefaultMaxHp = 3;

std::string LevelParam(int level) { return "lv_" + std::to_string(level); }

// "Level 12" → 12; nullopt for anything that is not the prefix followed by a whole number.
std::optional<int> ParseLevelNumber(const std::string& sceneName) {
    const std::string_view prefix = GamePlayController::kLevelScenePrefix;
    // Searching backwards from position 0 can match only at the very start, which makes this a
    // "starts with" test.
    if (sceneName.rfind(prefix, 0) != 0) return std::nullopt;
    const char* first = sceneName.data() + prefix.size();
    const char* last = sceneName.data() + sceneName.size();
    int value = 0;
    auto [end, ec] = std::from_chars(first, last, value);
    // The number must reach the end of the name: with "Level 12b" parsing stops at the b, so end
    // differs from last and the name is refused.
    if (ec != std::errc() || end != last || first == last) return std::nullopt;
    return value;
}

void SetShown(const WeakRef<GameObject>& ref, bool shown) {
    if (GameObject* g = ref.Get()) g->SetActive(shown);
}

// Starts with the object itself and climbs to the root, so a canvas at any height above it counts.
bool OnCanvas(const GameObject& g) {
    for (const GameObject* p = &g; p; p = p->parent())
        if (p->GetComponent<Canvas>()) return true;
    return false;
}

// A HUD icon is placed in canvas units, a pick-up or checkpoint in world units: the point goes
// through the camera that drew it, so the icon leaves from where the player saw the object.
Vector3 HudPoint(const GameObject& icon, const GameObject& worldObject) {
    const Vector3 at = worldObject.transform().Position();
    // Only a canvas icon paired with a world object needs converting; in the other cases the
    // object's position is used as it is.
    if (!OnCanvas(icon) || OnCanvas(worldObject)) return at;
    const Camera* cam = Camera::Main();
    if (!cam) return at;
    const Vector2 canvas = cam->WorldToCanvas({at.x, at.y});
    // The icon keeps its own z, since the camera gives only x and y.
    return {canvas.x, canvas.y, icon.transform().Position().z};
}

// A copy of a HUD image (its picture, tint and size) under `parent`, for a flight.
GameObject* CloneImage(const GameObject& source, GameObject& parent) {
    GameObject* clone = parent.scene()->CreateObject(source.name + " (flying)", &parent);
    auto* rect = clone->AddComponent<RectTransform>();
    if (const auto* from = source.GetComponent<RectTransform>()) rect->sizeDelta = from->Size();
    if (const auto* image = source.GetComponent<UiImage>()) {
        auto* copy = clone->AddComponent<UiImage>();
        copy->spriteName = image->spriteName;
        copy->color = image->color;
        // The flying picture must not catch touches meant for the controls it passes over.
        copy->raycastTarget = false;
    }
    return clone;
}

}  // namespace

void GamePlayController::DeclareOperations(OperationRegistry& r) {
    r.Add<GamePlayController>("Pause", &GamePlayController::Pause);
    r.Add<GamePlayController>("Resume", &GamePlayController::Resume);
    r.Add<GamePlayController>("Win", &GamePlayController::Win);
    r.Add<GamePlayController>("OpenPause", &GamePlayController::OpenPause);
    r.Add<GamePlayController>("TouchMoveLeft", &GamePlayController::TouchMoveLeft);
    r.Add<GamePlayController>("TouchMoveRight", &GamePlayController::TouchMoveRight);
    r.Add<GamePlayController>("TouchJump", &GamePlayController::TouchJump);
    // SetXCoin has two overloads; the cast picks the one that takes only a number.
    r.Add<GamePlayController>("SetXCoin", static_cast<void (GamePlayController::*)(int)>(&GamePlayController::SetXCoin));
    r.Add<GamePlayController>("SetBossHealth", &GamePlayController::SetBossHealth);
}

GameDataManager* GamePlayController::Data() const { return GameDataManager::Instance(); }

void GamePlayController::Awake() {
    ClaimInstance();
    if (Scene* s = scene()) {
        // A scene whose name does not parse leaves level at the value it already had.
        if (auto parsed = ParseLevelNumber(s->name())) level = *parsed;
    }
}

void GamePlayController::OnDestroy() { ReleaseInstance(); }

void GamePlayController::Start() {
    GameDataManager* data = Data();
    if (auto* ads = AdManager::Instance()) {
        if (data && data->showBannerInGame)
            ads->ShowBanner([](bool) {});
        else
            ads->HideBanner();
    }
    ball = BallController::Instance();
    if (BallController* b = ball.Get()) b->SetLevel(this);
    // The flag is static and outlives the controller: the Start that finds it set clears it and
    // skips the uncovering, and later levels play it.
    if (GameDataManager::FirstOpen) {
        GameDataManager::FirstOpen = false;
    } else if (auto* transition = ScreenTransition::Main()) {
        // The level already plays under the uncovering; its end is no second start, so
        // "level_start" is counted once per level.
        transition->StartEnter();
    }
    if (auto* rig = CameraRig::Main()) {
        // Old targets go first, so the camera follows the ball alone.
        rig->ClearTargets();
        if (BallController* b = ball.Get()) rig->AddTarget(b->gameObject());
    }
    if (auto* sound = SoundInGameManager::Instance()) sound->PlayBgmSound();

    const std::string title = scene() ? scene()->name() : std::string();
    if (auto* start = StartLevel::Instance()) currentCheckPoint = start->Init(title);
    if (!currentCheckPoint) Log::Error("GamePlayController: the level has no StartLevel with a checkpoint; the ball revives where it died");

    currentHp = data ? data->maxHpInGame : kDefaultMaxHp;
    for (auto& star : starList) SetShown(star, false);
    ShowHp(currentHp);
    // The count is held at 0 or more before the cast; a negative one would turn into a huge
    // unsigned number and raise the warning wrongly.
    if (hpList.size() < static_cast<size_t>(std::max(currentHp, 0)))
        Log::Warn("GamePlayController: the HUD has " + std::to_string(hpList.size()) + " hit-point icons for " +
                  std::to_string(currentHp) + " hit points");
    RefreshHud();
    StartGame();
    SetSkin(data ? data->GetCurrentSkin() : std::string());
}

void GamePlayController::StartGame() {
    gameState = GameState::Playing;
    LogEvent("level_start", {{"level", LevelParam(level)}});
}

void GamePlayController::LogEvent(const std::string& name, const LogParameters& params) {
    if (auto* log = LogEventManager::Instance()) log->LogEvent(name, params);
}

// Without game data the label reads as infinite, which matches BallDie: there a death without data
// costs nothing.
std::string GamePlayController::LifeLabel() const {
    GameDataManager* data = Data();
    if (!data || data->IsInfinityLife()) return kInfiniteLifeText;
    return std::to_string(data->GetCurrentLife());
}

void GamePlayController::RefreshHud() {
    if (Text* t = lifeText.Get()) t->SetText(LifeLabel());
    if (Text* t = coinText.Get()) t->SetText(std::to_string(totalCoin));
}

void GamePlayController::ShowHp(int count) {
    // With three icons and a count of 2, icons 0 and 1 show and icon 2 hides. A count above the
    // list shows them all, and 0 or less hides them all.
    for (size_t i = 0; i < hpList.size(); ++i) SetShown(hpList[i], static_cast<int>(i) < count);
}

void GamePlayController::SetSkin(const std::string& skin) {
    if (SkeletonAnimation* view = ballUI.Get()) {
        view->SetInitialSkinAndRebuild(skin);
        view->SetAnimation(0, BallUiIdle, true);
    }
    // Kept even when there is no HUD ball, because the revive offer is given this skin.
    currentSkin = skin;
}

void GamePlayController::BallUiMood(const char* mood, bool passes) {
    SkeletonAnimation* view = ballUI.Get();
    if (!view) return;
    view->SetAnimation(0, mood, true);
    // Each mood takes a new number, also one that stays, so a timer still waiting for an earlier
    // mood can tell that it is out of date.
    ++_ballUiMoods;
    if (passes) StartRoutine(BallUiBackToIdle(_ballUiMoods));
}

Routine GamePlayController::BallUiBackToIdle(int moodNumber) {
    co_await WaitForSeconds(kBallUiMoodSeconds);
    // If a smile takes number 1 and a wince number 2 before the wait is over, the smile's routine
    // wakes, sees 2 and leaves the wince alone.
    if (moodNumber != _ballUiMoods) co_return;
    if (SkeletonAnimation* view = ballUI.Get()) view->SetAnimation(0, BallUiIdle, true);
}

void GamePlayController::SetCheckPoint(CheckPoint* checkPoint, bool playSound) {
    // The newest checkpoint simply replaces the one before, with no comparison of how far along
    // the level they lie.
    currentCheckPoint = checkPoint;
    if (playSound)
        if (auto* sound = SoundInGameManager::Instance()) sound->PlayBallInCheckPoint();
}

// --- Collection ---

void GamePlayController::CollectCoin(int value, GameObject* coinTransform) {
    // Worked out in 64 bits, because a value of 2,000,000,000 times 3 does not fit in 32. The
    // total is then held within the 32-bit range, while the label shows the full gain.
    const int64_t gained = static_cast<int64_t>(value) * xCoinValue;
    const int64_t sum = std::clamp<int64_t>(static_cast<int64_t>(totalCoin) + gained, INT32_MIN, INT32_MAX);
    totalCoin = static_cast<int32_t>(sum);
    if (auto* sound = SoundInGameManager::Instance()) sound->PlayBallCollectCoin();
    const Vector3 at = coinTransform ? coinTransform->transform().Position() : transform().Position();
    LevelEffects::Spawn(LevelEffect::Coin, at);
    if (coinValueTemplate) coinValueTemplate("+" + std::to_string(gained), at);
    RefreshHud();
}

void GamePlayController::SetXCoin(int value, const std::string& sprite, GameObject* itemTransform) {
    // The short overload is called here just for its warning; no badge is made for a refused
    // multiplier.
    if (value < 1) {
        SetXCoin(value);
        return;
    }
    // Set before the HUD is looked at, so the multiplier counts even when there is no place to
    // show a badge.
    SetXCoin(value);
    GameObject* hudSlot = xCoinTransform.Get();
    if (!hudSlot || !scene()) return;
    GameObject* badge = scene()->CreateObject("xCoin", hudSlot);
    Transform& t = badge->transform();
    if (itemTransform) t.SetPosition(itemTransform->transform().Position());
    t.SetLocalScale({0, 0, 0});
    auto* image = badge->AddComponent<UiImage>();
    image->spriteName = sprite;
    image->SetNativeSize();
    // A badge drawn larger than the HUD's place for it shrinks to fit that place, keeping its
    // shape: the counters beside it stay readable.
    auto* rect = badge->GetComponent<RectTransform>();
    auto* slotRect = hudSlot->GetComponent<RectTransform>();
    if (rect && slotRect) {
        const Vector2 native = rect->Size(), place = slotRect->Size();
        // Sizes of zero are left out, as they would divide by zero or shrink the badge to nothing.
        if (native.x > 0 && native.y > 0 && place.x > 0 && place.y > 0) {
            // A 200 by 100 badge in a 50 by 50 place gives min(1, 0.25, 0.5) = 0.25 and becomes 50
            // by 25. The 1 keeps a small badge from being enlarged.
            const float fit = std::min({1.0f, place.x / native.x, place.y / native.y});
            rect->SetSize(native * fit);
        }
    }
    // A canvas of its own lets the badge be sorted apart from the HUD it hangs under.
    auto* canvas = badge->AddComponent<Canvas>();
    canvas->SetSortingLayer(kBadgeSortingLayer);
    canvas->SetSortingOrder(kBadgeSortingOrder);
    // The badge grows for 0.5 s, rests for 0.5 s and glides to the slot's origin in 1 s, so it
    // lands after 2 s. Coins are multiplied from the pick-up on, not from the landing.
    Tweens::NewSequence()
        .Append(Tweens::Scale(t, 1.2f, 0.5f).SetEase(Ease::OutCubic))
        .AppendInterval(0.5f)
        .Append(Tweens::LocalMove(t, {0, 0, 0}, 1.0f).SetEase(Ease::InSine));
}

void GamePlayController::SetXCoin(int value) {
    // A multiplier below 1 would take coins away or zero the rest of the run.
    if (value < 1) {
        Log::Warn("GamePlayController.SetXCoin: multiplier " + std::to_string(value) + " ignored");
        return;
    }
    SetShown(xCoinTransform, true);
    xCoinValue = value;
}

void GamePlayController::CollectStar(GameObject* starTransform) {
    BallController* b = ball.Get();
    if (b && b->animation) b->animation->PlaySmile();
    BallUiMood(BallUiSmile);
    if (starTransform) LevelEffects::Spawn(LevelEffect::Star, starTransform->transform().Position());
    // The count before this star is its icon's place: the first star lights icon 0. The total
    // rises even when no icon is left, so the result still includes the star.
    const int index = totalStars;
    ++totalStars;
    if (auto* sound = SoundInGameManager::Instance()) sound->PlayBallCollectStar();
    if (index >= static_cast<int>(starList.size())) {
        Log::Warn("GamePlayController: more stars collected than the HUD has icons for");
        return;
    }
    if (GameObject* icon = starList[static_cast<size_t>(index)].Get()) {
        icon->SetActive(true);
        // The icon itself makes the flight, from the star to its own local origin; it needs no
        // copy because Start hid it.
        FlyIntoHud(*icon, starTransform, nullptr);
    }
}

void GamePlayController::CollectHp(GameObject* hpTransform) {
    const int maxHp = Data() ? Data()->maxHpInGame : kDefaultMaxHp;
    // At full hit points the pick-up changes nothing here: with a maximum of 3, min(3 + 1, 3)
    // stays 3.
    currentHp = std::min(currentHp + 1, maxHp);
    // The ball heals with the HUD, or the next hit would take more than the HUD shows.
    if (BallController* b = ball.Get(); b && b->health) b->health->Heal(1);
    if (hpTransform) LevelEffects::Spawn(LevelEffect::Heal, hpTransform->transform().Position());
    BallUiMood(BallUiSmile);
    // Reads the counter on landing, not at the pick-up, so a hit taken during the flight is not
    // painted over.
    auto landed = [](GamePlayController& c) { c.ShowHp(c.currentHp); };
    // The copy is made under the parent of the first icon, and the flight ends at that parent's
    // local origin.
    GameObject* row = hpList.empty() || !hpList.front() ? nullptr : hpList.front().Get()->parent();
    GameObject* flying = row && hpTemplate ? hpTemplate(*row) : nullptr;
    if (!flying) {
        StartRoutine(HudFlight(landed));
        return;
    }
    // The landing callback needs the copy to remove it, but the copy may be destroyed earlier, so
    // only a weak reference is kept.
    WeakRef<GameObject> clone(flying);
    FlyIntoHud(*flying, hpTransform, [landed, clone](GamePlayController& c) {
        landed(c);
        if (GameObject* g = clone.Get()) Destroy(g);
    });
}

void GamePlayController::CollectMagnet(GameObject* magnetItem) {
    // The magnet starts to work on landing, not on touch; both paths below reach this after the
    // same flight time.
    auto landed = [](GamePlayController& c) {
        c.magnetActive = true;
        if (BallController* b = c.ball.Get()) b->ActiveMagnet(true);
    };
    GameObject* slot = magnetIcon.Get();
    if (!slot || !slot->scene()) {
        StartRoutine(HudFlight(landed));
        return;
    }
    // The slot's own picture stays hidden: the clone that lands on it is the one shown.
    slot->SetActive(true);
    if (auto* own = slot->GetComponent<UiImage>()) own->SetEnabled(false);
    // The copy takes only sprite, tint and size, so it shows although the slot's own image was
    // just switched off. It is not destroyed on landing and stays as the icon.
    FlyIntoHud(*CloneImage(*slot, *slot), magnetItem, landed);
}

// Without a flying icon the pick-up still takes effect after the flight time.
Routine GamePlayController::HudFlight(std::function<void(GamePlayController&)> landed) {
    // The callback is taken by value, so it lives in the routine through the wait, after the
    // caller's own variables are gone.
    co_await WaitForSeconds(kHudFlightSeconds);
    landed(*this);
}

void GamePlayController::FlyIntoHud(GameObject& icon, const GameObject* from,
                                    std::function<void(GamePlayController&)> landed) {
    Transform& t = icon.transform();
    // Without a source object the icon flies from wherever it stands now.
    if (from) t.SetPosition(HudPoint(icon, *from));
    // x and y are separate tweens, and y starts slowly and then speeds up, which bends the path.
    // Both last equally long, so hanging the landing on y alone runs it once, at the end.
    Tweens::LocalMoveX(t, 0.0f, kHudFlightSeconds);
    Tween y = Tweens::LocalMoveY(t, 0.0f, kHudFlightSeconds).SetEase(Ease::InCirc);
    if (!landed) return;
    WeakRef<GamePlayController> self(this);
    y.OnComplete([self, landed = std::move(landed)] {
        if (GamePlayController* c = self.Get()) landed(*c);
    });
}

void GamePlayController::CollectLife(int value, GameObject* /*target*/) {
    // The life is added before the refresh, because the HUD label reads it back from the game
    // data.
    if (GameDataManager* data = Data()) data->AddLife(value);
    RefreshHud();
    if (BallController* b = ball.Get()) {
        b->ActiveHeartEffect();
        LevelEffects::Spawn(LevelEffect::Life, b->transform().Position());
    }
    BallUiMood(BallUiSmile);
}

void GamePlayController::SetCollectingCurrency() {
    if (BallController* b = ball.Get()) b->CollectingCoin();
}

void GamePlayController::SetCollectedCurrency() {
    if (BallController* b = ball.Get()) b->Collected();
}

// --- Ball reports ---

void GamePlayController::BallDamaged(int value) {
    // The counter follows the ball, so a hit point picked up later adds to what is left.
    currentHp = std::max(value, 0);
    // The value reported is what the ball has left, not the size of the hit; one below 0 was
    // raised to 0 above, which hides all the icons.
    ShowHp(currentHp);
    // A lost life keeps the wince until the revive.
    BallUiMood(BallUiHurt, currentHp > 0);
}

// Reaching End here can show the result before Win has run; Win's own announcement is then skipped
// through _winShown.
void GamePlayController::SetGameState(GameState state) {
    gameState = state;
    // Only the ball's exit through the goal ends the level this way.
    if (state == GameState::End) AnnounceWin();
}

void GamePlayController::PauseWhenBallDie() {
    // Only the state changes: time and tweens run on, unlike in Pause, so the death and the timed
    // steps of the revive can play.
    gameState = GameState::Pause;
    // The camera stays where the ball died, so the death is seen there; the revive takes it on.
    if (auto* rig = CameraRig::Main()) rig->ClearTargets();
}

// Settles a death in one of three ways: a direct revive, an offer to the player, or a loss.
// LostLife is called only when a life is at stake and game data exists; if it answers false, the
// offer comes next. A death reported during a revive or after the level has been decided is
// ignored.
void GamePlayController::BallDie(bool lostLife) {
    if (_reviving || _lost || _winStarted) return;
    GameDataManager* data = Data();
    // No game data (a preview scene): nothing to take a life from, so the ball simply revives.
    if (!lostLife || !data || data->LostLife()) {
        StartRevive();
        return;
    }
    if (!openPopupRevive) {
        Log::Warn("GamePlayController: no revive offer to show; the level is lost");
        Lose();
        return;
    }
    WeakRef<GamePlayController> self(this);
    // Both callbacks share this one flag through the pointer; separate copies would let a revive
    // and a loss both go ahead.
    auto guard = std::make_shared<bool>(false);  // the offer settles once: revive or loss
    openPopupRevive(
        [self, guard] {
            if (*guard) return;
            *guard = true;
            if (auto* c = self.Get()) c->StartRevive();
        },
        [self, guard] {
            if (*guard) return;
            *guard = true;
            if (auto* c = self.Get()) c->Lose();
        },
        currentSkin);
}

void GamePlayController::StartRevive() {
    // Set before the routine begins, so another death report during the waits cannot start a
    // second revive.
    _reviving = true;
    StartRoutine(ReviveRoutine());
}

Routine GamePlayController::ReviveRoutine() {
    // Listeners run before the ball is moved: FallGuard uses this to switch the held ball's
    // physics body on again.
    onRevive.Invoke();
    CheckPoint* cp = currentCheckPoint.Get();
    BallController* b = ball.Get();
    // Without a checkpoint the ball is not moved and comes back to life where it died.
    if (cp && b) {
        b->transform().SetPosition(cp->transform().Position());
        // The dead ball keeps its knock-back; left alone it would roll off the checkpoint.
        b->SetForceInstant({0, 0});
    }
    // The camera glides back to the checkpoint while the life flies there.
    if (auto* rig = CameraRig::Main())
        if (BallController* followed = ball.Get()) rig->AddTarget(followed->gameObject());
    // Ball and checkpoint are fetched again after each wait, since either may have been destroyed
    // in the meantime.
    co_await WaitForSeconds(kReviveWaitSeconds);
    RefreshHud();
    if (GameObject* icon = lifeIcon.Get()) {
        // The last revive left the icon at its checkpoint, so it goes back to its HUD place before
        // it takes off again.
        icon->transform().SetLocalPosition({0, 0, 0});
        icon->SetActive(true);
        if (CheckPoint* target = currentCheckPoint.Get()) {
            const Vector3 goal = HudPoint(*icon, *target->gameObject());
            // x moves evenly while y slows towards the end, so the life travels in an arc.
            Tweens::MoveX(icon->transform(), goal.x, kLifeFlightSeconds).SetEase(Ease::Linear);
            Tweens::MoveY(icon->transform(), goal.y, kLifeFlightSeconds).SetEase(Ease::OutQuad);
        }
    }
    // Lasts as long as the flight, so the ball revives when the life lands. Without an icon the
    // wait is the same.
    co_await WaitForSeconds(kLifeFlightSeconds);
    if (CheckPoint* target = currentCheckPoint.Get()) target->ShowEffect();
    if (BallController* after = ball.Get()) after->Revive();
    BallUiMood(BallUiSmile);
    gameState = GameState::Playing;
    SetShown(lifeIcon, false);
    if (auto* sound = SoundInGameManager::Instance()) sound->PlayBallRevive();
    currentHp = Data() ? Data()->maxHpInGame : kDefaultMaxHp;
    for (auto& hp : hpList) SetShown(hp, true);
    // Cleared last: from here on a new death is handled again.
    _reviving = false;
}

// --- State ---

void GamePlayController::Pause() {
    // State, tweens and time scale are stopped together, and Resume has to undo all three.
    gameState = GameState::Pause;
    Tweens::PauseAll();
    Time::SetTimeScale(0.0f);
}

void GamePlayController::Resume() {
    gameState = GameState::Playing;
    Tweens::PlayAll();
    // Closing the pause under a cut-scene that froze the game leaves it frozen until the
    // camera is back with the ball.
    const CinematicView* cut = CinematicView::Instance();
    // If the scale stays 0 here, Thaw sets it to 1 later, because it finds the state back at
    // Playing.
    Time::SetTimeScale(cut && cut->freezing() ? 0.0f : 1.0f);
}

void GamePlayController::OpenPause() {
    if (auto* sound = SoundManager::Instance()) sound->PlayButtonSound();
    if (openPopupPause) openPopupPause();
}

void GamePlayController::Win() {
    // The goal exit and the pause popup's skip can both ask; the result is recorded once.
    if (_winStarted || _lost) return;
    _winStarted = true;
    // The pause popup's skip resumes time before it wins; the level must not play on under
    // the skin offer or the advertisement that come next.
    gameState = GameState::End;
    // Touches are ignored from now on, releases included, so a held direction has to be dropped
    // here.
    if (BallController* b = ball.Get()) b->CancelAllMove();
    GameDataManager* data = Data();
    // Without game data there is nothing to save or offer, so the level goes straight to the menu.
    if (!data) {
        Log::Warn("GamePlayController.Win: no game data; the result is not recorded");
        LoadMenu();
        return;
    }
    // True when this level is the one the game data counts as current. It is read before the
    // result is recorded and used afterwards; on other levels no progress property is sent and no
    // skin offered.
    const bool frontier = level == data->GetCurrentLevel();
    data->GameResult(GameResult::Win, level, totalCoin, totalStars);
    data->SetTrySkin("");
    AnnounceWin();
    const auto info = data->GetCurrentLevelInfo(level);
    LogEvent("level_complete", {{"count", info ? info->countGame : 0}, {"level", LevelParam(level)}});
    if (frontier) {
        if (auto* log = LogEventManager::Instance()) log->SetUserProperties("currentLevel", LevelParam(level));
        if (level == 3 || level == 5) LogEvent("level_" + std::to_string(level) + "_finish");
    }

    // Only a ball set free pays its skin: a skipped level, or a cage passed by, gives none.
    const std::string cagedSkin = cageBroken ? Cage::RescueSkin(level) : std::string();
    // The offer needs a caged skin, the current level and a popup to show it. If one is missing,
    // the win goes on at once.
    if (!cagedSkin.empty() && frontier && openPopupReceiveSkin) {
        if (auto* ads = AdManager::Instance()) ads->HideBanner();
        WeakRef<GamePlayController> self(this);
        // Closing the popup may report more than once, but the advertisement and the next load
        // must follow only once.
        auto once = std::make_shared<bool>(false);
        openPopupReceiveSkin(cagedSkin, [self, once] {
            if (*once) return;
            *once = true;
            if (auto* c = self.Get()) c->ContinueWin();
        });
        // The rest of the win waits for the popup's callback; going on here would load the next
        // scene under it.
        return;
    }
    ContinueWin();
}

void GamePlayController::AnnounceWin() {
    // Win and the change to End both lead here, and the first to arrive shows the totals as they
    // stand.
    if (_winShown || _lost) return;
    _winShown = true;
    if (showWin) showWin(totalStars, totalCoin);
}

void GamePlayController::ContinueWin() {
    if (auto* ads = AdManager::Instance()) {
        WeakRef<GamePlayController> self(this);
        // The load hangs on the advertisement's callback; only without an ad manager does it
        // follow at once.
        ads->ShowInterstitialAd([self] {
            if (auto* c = self.Get()) c->LoadNextScene();
        });
        return;
    }
    LoadNextScene();
}

void GamePlayController::LoadNextScene() {
    GameDataManager* data = Data();
    // Leads straight into the next level only from the current level and only up to
    // kLevelsLeadingStraightOn; replays, later levels and scenes without data return to the menu.
    if (data && level == data->GetCurrentLevel() && level <= kLevelsLeadingStraightOn) {
        // The stored coins and stars are credited before UpdateLastLevel moves the progress on.
        // The way to the menu does none of this here.
        if (auto last = data->GetLastLevelData()) {
            data->UpdateCoin(last->coins);
            data->SetLevelStars(last->level, last->stars);
        }
        data->UpdateLastLevel();
        // A skip from the pause popup arrives at time scale 0, which the level load keeps.
        Time::SetTimeScale(1.0f);
        // A loader that has been set replaces the standard one, as loadMenu does in LoadMenu.
        if (loadLevel)
            loadLevel(level + 1);
        else
            SceneLoader::LoadLevel(level + 1);
        return;
    }
    LoadMenu();
}

void GamePlayController::LoadMenu() {
    if (loadMenu)
        loadMenu();
    else
        SceneLoader::LoadMenu();
}

void GamePlayController::Lose() {
    // Shares its flags with Win, so whichever of the two comes first decides the level.
    if (_lost || _winStarted) return;
    _lost = true;
    // A lost level is recorded with no coins and no stars, whatever was collected in it.
    if (GameDataManager* data = Data()) data->GameResult(GameResult::Lose, level, 0, 0);
    LogEvent("level_fail", {{"level", LevelParam(level)}});
    if (auto* ads = AdManager::Instance()) {
        WeakRef<GamePlayController> self(this);
        ads->ShowInterstitialAd([self] {
            if (auto* c = self.Get()) c->LoadMenu();
        });
        return;
    }
    LoadMenu();
}

// --- Boss room ---

void GamePlayController::ActiveRoom(CameraRoomSet* roomSet, std::function<void()> complete) {
    // Must come before the state changes: while the banner shows, even the release of a held
    // direction is ignored, and the ball would keep its old command.
    if (BallController* b = ball.Get()) b->CancelAllMove();
    room = roomSet;
    // Time itself keeps running, which the banner's fades and the wait in WarningRoutine depend
    // on.
    gameState = GameState::Pause;
    if (roomSet) roomSet->EnterRoom(0);
    StartRoutine(WarningRoutine(std::move(complete)));
    if (auto* sound = SoundInGameManager::Instance()) sound->PlayBossFightSound();
}

Routine GamePlayController::WarningRoutine(std::function<void()> complete) {
    if (CanvasGroup* banner = bossWarning.Get()) {
        banner->gameObject()->SetActive(true);
        banner->alpha = 1.0f;
        WeakRef<CanvasGroup> ref(banner);
        // Each loop jumps back to full opacity and fades again, so the banner flashes
        // kWarningFades times.
        Tweens::Value(1.0f, 0.0f, kWarningFadeSeconds,
                      [ref](float a) {
                          if (CanvasGroup* g = ref.Get()) g->alpha = a;
                      })
            .SetEase(Ease::InOutSine)
            .SetLoops(kWarningFades, LoopType::Restart)
            .SetTarget(*banner);
    }
    // Covers all the fades together. It also runs without a banner, so play resumes after the same
    // delay.
    co_await WaitForSeconds(kWarningFadeSeconds * kWarningFades);
    gameState = GameState::Playing;
    if (CanvasGroup* banner = bossWarning.Get()) banner->gameObject()->SetActive(false);
    // The caller is told when play is already on again but before the boss bar appears, so it can
    // still set up the bar's contents.
    if (complete) complete();
    SetShown(bossGroup, true);
}

void GamePlayController::SetBossHealth(float percent) {
    // Despite its name percent is a share from 0 to 1: 0.25 fills a quarter of the bar, and 1.5 is
    // held at 1.
    if (UiImage* bar = bossHp.Get()) bar->SetFillAmount(std::clamp(percent, 0.0f, 1.0f));
    if (percent > 0) return;
    // At 0 or below the boss is beaten: its bar goes and the camera leaves the room.
    SetShown(bossGroup, false);
    if (CameraRoomSet* r = room.Get()) r->ExitRoom();
}

void GamePlayController::SetBossSkin(std::shared_ptr<const SkeletonData> asset, const std::string& bossSkin) {
    SkeletonAnimation* face = bossSkeleton.Get();
    if (!face || !asset) return;
    // The skin name is set first, so it is in place when the new skeleton data arrives.
    face->initialSkinName = bossSkin;
    face->SetSkeletonData(std::move(asset));
}

// --- Touch ---

bool GamePlayController::TouchBlocked() const {
    const BallController* b = ball.Get();
    // Counting a missing ball as blocked lets the touch handlers use the ball without a check of
    // their own.
    if (!b) return true;
    // In Pause a living ball gets no touches but a dead one still does, so a release made during
    // the death reaches it.
    return gameState != GameState::Playing && !b->IsDie();
}

void GamePlayController::TouchMoveLeft(bool release) {
    if (TouchBlocked()) return;
    BallController* b = ball.Get();
    // In jetpack mode the same button drives the jetpack; the mode is looked up again at each
    // touch.
    if (b->jetpackMode)
        b->JetpackLeft(release);
    else
        b->MoveLeft(release);
}

void GamePlayController::TouchMoveRight(bool release) {
    if (TouchBlocked()) return;
    BallController* b = ball.Get();
    if (b->jetpackMode)
        b->JetpackRight(release);
    else
        b->MoveRight(release);
}

void GamePlayController::TouchJump(bool release) {
    if (TouchBlocked()) return;
    // The ball is present here, since TouchBlocked has already turned away the case without one.
    ball.Get()->Jump(release);
}

}  // namespace rb::game
