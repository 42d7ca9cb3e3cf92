#include "game/scenes/LevelScene.h"

#include <algorithm>
#include <functional>
#include <iterator>
#include <string>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/anim/SkeletonGraphic.h"
#include "engine/audio/AudioSystem.h"
#include "engine/camera/CameraCinematics.h"
#include "engine/camera/CameraRig.h"
#include "engine/platform/Device.h"
#include "engine/camera/CameraShake.h"
#include "engine/camera/ScreenTransition.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/HideWhileGamepadInUse.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiImage.h"
#include "game/ball/BallController.h"
#include "game/data/CatalogueStore.h"
#include "game/data/GameDataManager.h"
#include "game/data/SceneLoader.h"
#include "game/level/CheckPoint.h"
#include "game/level/FallGuard.h"
#include "game/level/FocusPause.h"
#include "game/level/LevelEffects.h"
#include "game/level/GamePlayController.h"
#include "game/level/LevelLoader.h"
#include "game/level/StartLevel.h"
#include "game/menu/Fireworks.h"
#include "game/objects/Star.h"
#include "game/prefabs/BallPrefab.h"
#include "game/level/PopupPause.h"
#include "game/scenes/InGamePopups.h"
#include "game/services/PopupController.h"
#include "game/scenes/PopupLayer.h"
#include "game/services/ControlSettings.h"
#include "game/services/PlayerNotices.h"
#include "game/services/PopupWidgets.h"
#include "game/services/SceneSound.h"

namespace rb::game {

namespace {

const Vector2 kScreen{Canvas::kReferenceWidth, Canvas::kReferenceHeight};
constexpr int kWinBannerOrder = 20;  // over the HUD and touch controls; popups sort above all
constexpr int kFallbackMaxHp = 3;  // the data manager's default, for scenes built without one
const Color kSky = Color::FromRGBA8(120, 190, 235);
// Dark enough that the white counts read over a noon sky as well as a night one.
const Color kCounterBack(0, 0, 0, 0.55f);
// An empty star slot: light enough to show on the night sky, faint enough on the day sky.
const Color kStarSlot(1, 1, 1, 0.4f);
constexpr float kCameraDepth = -10.0f;
constexpr float kIconStep = 56.0f;  // canvas units between HUD icons in a row
// The ball sits a little left of and below the view's centre: more of the way ahead and of the
// sky shows, less of the ground under it.
const Vector2 kCameraLead{2.5f, 0.8f};
// Half the view's height in units: about 17 units across, so a jump's landing and the hazard
// after it are on screen before the player commits (the default 3.6 showed ~9 units ahead).
constexpr float kViewHalfHeight = 4.8f;

// Touch buttons sit over the play field: large and rounded; the player sets their size and opacity.
const Vector2 kTouchSize{150, 150};
const Color kTouchTint(1, 1, 1, 0.55f);
// Placed for the largest size the player may pick (150 %, 225 px), so they never overlap each
// other or leave the screen.
const Vector2 kLeftButtonAt{125, 125};     // from the bottom-left corner
const Vector2 kRightButtonAt{360, 125};    // from the bottom-left corner
const Vector2 kJumpButtonAt{-125, 125};    // from the bottom-right corner

GameObject* CreateCamera(Scene& scene, Vector3 at, const Rect& mapBounds) {
    GameObject* cam = scene.CreateObject("Main Camera");
    cam->tag = "MainCamera";
    cam->transform().SetPosition({at.x + kCameraLead.x, at.y + kCameraLead.y, kCameraDepth});
    auto* view = cam->AddComponent<Camera>();
    view->backgroundColor = kSky;
    view->orthographicSize = kViewHalfHeight;
    auto* rig = cam->AddComponent<CameraRig>();
    rig->updateMode = CameraUpdateMode::LateUpdate;
    rig->offset = kCameraLead;
    // Past the map's sides and floor there is nothing drawn; above it is sky.
    rig->levelBounds = mapBounds;
    cam->AddComponent<CameraShake>();
    // The cut-scene player a map's CinematicView flies the camera with.
    cam->AddComponent<CameraCinematics>();
    return cam;
}

// The map's start marker becomes the level's first revive point.
void MakeStartPoint(GameObject* marker) {
    auto* checkPoint = marker->GetComponent<CheckPoint>();
    if (!checkPoint) checkPoint = marker->AddComponent<CheckPoint>();
    checkPoint->playSound = false;
    auto* start = marker->GetComponent<StartLevel>();
    if (!start) start = marker->AddComponent<StartLevel>();
    start->checkPoint = checkPoint;
}

int CountStars(const LevelLoadResult& level) {
    int count = 0;
    for (const auto& [id, ref] : level.objectsById)
        if (GameObject* go = ref.Get(); go && go->GetComponent<Star>()) ++count;
    return count;
}

Canvas* CreateScreenCanvas(Scene& scene, const char* name, int order) {
    Canvas* canvas = ui::CreateCanvas(scene, name, order, "Default");
    canvas->gameObject()->GetComponent<RectTransform>()->SetSize(kScreen);
    return canvas;
}

GameObject* Corner(GameObject* parent, const char* name, Vector2 anchor, Vector2 offset, Vector2 size) {
    return ui::CreateRect(parent, name, offset, size, anchor);
}

// How the ball is steered, shown at the start of the first level until the player has had time
// to read it: the touch buttons speak for themselves only to someone who has seen them work.
constexpr const char* kControlsHint =
    "Hold \u25C0 \u25B6 to roll, \u25B2 to jump\nKeys: arrows and Space  \u2022  Esc or P pauses";
constexpr float kHintSeconds = 6.0f;  // scaled: a pause keeps it up
constexpr const char* kLivesCaption = "LIVES";

Routine HideAfter(WeakRef<GameObject> target, float seconds) {
    co_await WaitForSeconds(seconds);
    if (GameObject* g = target.Get()) g->SetActive(false);
}

// The boss bar: the boss's face beside its health, top-centre under the title; and the warning
// banner that flashes in the middle of the screen as the arena closes. Both hidden until a boss
// room is entered.
constexpr const char* kBossWarningTitle = "WARNING!";
constexpr const char* kBossWarningLine = "A boss is coming";
const Vector2 kBossBarAt{20, -112};
const Vector2 kBossBarSize{420, 64};
const Vector2 kBossFillSize{370, 30};
constexpr float kBossFaceBox = 96.0f;
constexpr float kBossFaceUnitsPerUnit = 38.0f;  // canvas units per skeleton unit: the head fills the box
const Color kWarningRed = Color::FromRGBA8(255, 82, 82);

void BuildBossHud(GameObject* hud, GamePlayController& controller) {
    GameObject* group = Corner(hud, "BossBar", {0.5f, 1}, kBossBarAt, kBossBarSize);
    UiImage* back = ui::CreateImage(group, "Back", {0, 0}, kBossBarSize, Color::white(), "ui/boss_bar_bg");
    back->raycastTarget = false;
    UiImage* fill = ui::CreateImage(group, "Fill", {10, 0}, kBossFillSize, Color::white(), "ui/boss_bar_fill");
    fill->raycastTarget = false;
    fill->fillMethod = FillMethod::Horizontal;
    controller.bossHp = fill;
    GameObject* faceBack = ui::CreateImage(group, "FaceBack", {-kBossBarSize.x / 2 - 6, 0}, {kBossFaceBox, kBossFaceBox},
                                           Color(0, 0, 0, 0.55f), "ui/button_round_orange")
                               ->gameObject();
    GameObject* face = ui::CreateRect(faceBack, "Face", {0, -kBossFaceBox * 0.3f}, {kBossFaceBox, kBossFaceBox});
    auto* skeleton = face->AddComponent<SkeletonAnimation>();
    skeleton->unscaledTime = true;
    auto* graphic = face->AddComponent<SkeletonGraphic>();
    graphic->canvasUnitsPerUnit = kBossFaceUnitsPerUnit;
    graphic->raycastTarget = false;
    controller.bossSkeleton = skeleton;
    controller.bossGroup = group;
    group->SetActive(false);

    GameObject* warning = Corner(hud, "BossWarning", {0.5f, 0.5f}, {0, 90}, {560, 150});
    UiImage* panel = ui::CreateImage(warning, "Panel", {0, 0}, {560, 150}, Color::white(), "ui/panel_dark");
    panel->raycastTarget = false;
    Text* title = popup_ui::Label(warning, "Title", {0, 22}, {520, 80}, kBossWarningTitle, 64);
    title->color = kWarningRed;
    title->outline = popup_ui::kOutline;
    popup_ui::Label(warning, "Line", {0, -40}, {520, 44}, kBossWarningLine, 30)->outline = popup_ui::kOutline;
    controller.bossWarning = warning->AddComponent<CanvasGroup>();
    warning->SetActive(false);
}

// The player's ball in the corner of the HUD, in the skin it wears (the level controller's
// SetSkin dresses it), wincing at hits and smiling at pick-ups as the ball in the level does.
const Vector2 kBallViewAt{60, -72};
constexpr float kBallViewBox = 100.0f;
constexpr float kBallViewUnitsPerUnit = 88.0f;  // canvas units per skeleton unit: the ball fills its box
constexpr float kRowsLeft = 140.0f;             // the hit points and stars start right of it

void BuildBallView(GameObject* hud, GamePlayController& controller) {
    GameObject* back = ui::CreateImage(hud, "BallView", {0, 0}, {kBallViewBox, kBallViewBox}, kCounterBack,
                                       "ui/button_round_orange")
                           ->gameObject();
    auto* rect = back->GetComponent<RectTransform>();
    rect->anchorMin = rect->anchorMax = {0, 1};
    rect->SetAnchoredPosition(kBallViewAt);
    back->GetComponent<UiImage>()->raycastTarget = false;
    // The skeleton's origin is the ball's centre.
    GameObject* face = ui::CreateRect(back, "Ball", {0, 0}, {kBallViewBox, kBallViewBox});
    auto* skeleton = face->AddComponent<SkeletonAnimation>("ball");
    skeleton->startingAnimation = GamePlayController::BallUiIdle;
    auto* graphic = face->AddComponent<SkeletonGraphic>();
    graphic->canvasUnitsPerUnit = kBallViewUnitsPerUnit;
    graphic->raycastTarget = false;
    controller.ballUI = skeleton;
}

// Hit points and stars top-left, the level's title top-centre, lives and coins top-right beside
// the pause button. Returns the title.
Text* BuildHud(Scene& scene, GamePlayController& controller, int hpIcons, int starIcons, bool showControlsHint) {
    GameObject* hud = CreateScreenCanvas(scene, "Hud", 5)->gameObject();

    const Vector2 icon{44, 44};
    BuildBallView(hud, controller);
    GameObject* hpRow = Corner(hud, "HitPoints", {0, 1}, {kRowsLeft, -40}, {48, 48});
    for (int i = 0; i < hpIcons; ++i) {
        const Vector2 at{static_cast<float>(i) * kIconStep, 0};
        UiImage* hp = ui::CreateImage(hpRow, "Hp" + std::to_string(i), at, icon, Color::white(), "ui/icon_heart");
        controller.hpList.emplace_back(hp->gameObject());
    }
    controller.hpTemplate = [icon](GameObject& parent) {
        UiImage* flying = ui::CreateImage(&parent, "HpFlying", {}, icon, Color::white(), "ui/icon_heart");
        flying->raycastTarget = false;
        return flying->gameObject();
    };
    GameObject* starRow = Corner(hud, "Stars", {0, 1}, {kRowsLeft, -100}, {48, 48});
    for (int i = 0; i < starIcons; ++i) {
        // The dim slot stays; the bright icon on it shows once that star is collected.
        const Vector2 at{static_cast<float>(i) * kIconStep, 0};
        // The bright icon sits inside its slot: a collected star flies to local (0, 0), its own slot.
        UiImage* slot =
            ui::CreateImage(starRow, "Slot" + std::to_string(i), at, icon, kStarSlot, "ui/icon_star");
        UiImage* star =
            ui::CreateImage(slot->gameObject(), "Star" + std::to_string(i), {0, 0}, icon, Color::white(), "ui/icon_star");
        controller.starList.emplace_back(star->gameObject());
    }

    // The same heart as the hit points on the left, so the counter says in words what it counts.
    GameObject* lives = ui::CreateImage(hud, "Lives", {0, 0}, {210, 56}, kCounterBack, "ui/counter")
                            ->gameObject();
    lives->GetComponent<RectTransform>()->anchorMin = lives->GetComponent<RectTransform>()->anchorMax = {1, 1};
    lives->GetComponent<RectTransform>()->SetAnchoredPosition({-400, -44});
    ui::CreateText(lives, "Caption", {-52, 0}, {84, 40}, kLivesCaption, 20)->raycastTarget = false;
    UiImage* heart = ui::CreateImage(lives, "Icon", {12, 0}, {40, 40}, Color::white(), "ui/icon_heart");
    controller.lifeIcon =
        ui::CreateImage(heart->gameObject(), "Flying", {}, {40, 40}, Color::white(), "ui/icon_heart")->gameObject();
    controller.lifeIcon.Get()->SetActive(false);
    controller.lifeText = ui::CreateText(lives, "Value", {64, 0}, {64, 50}, "", 30);

    GameObject* coins = ui::CreateImage(hud, "Coins", {0, 0}, {170, 56}, kCounterBack, "ui/counter")
                            ->gameObject();
    coins->GetComponent<RectTransform>()->anchorMin = coins->GetComponent<RectTransform>()->anchorMax = {1, 1};
    coins->GetComponent<RectTransform>()->SetAnchoredPosition({-190, -44});
    ui::CreateImage(coins, "Icon", {-55, 0}, {40, 40}, Color::white(), "ui/icon_coin");
    controller.coinText = ui::CreateText(coins, "Value", {20, 0}, {110, 50}, "0", 30);
    // The multiplier badge lands beside the coin counter and stays hidden until then.
    controller.xCoinTransform = ui::CreateRect(coins, "XCoin", {0, -56}, {60, 40});
    controller.xCoinTransform.Get()->SetActive(false);

    controller.magnetIcon = ui::CreateImage(hud, "Magnet", {0, 0}, {44, 44}, Color::white(), "props/magnet")->gameObject();
    auto* magnetRect = controller.magnetIcon.Get()->GetComponent<RectTransform>();
    magnetRect->anchorMin = magnetRect->anchorMax = {0, 1};
    magnetRect->SetAnchoredPosition({40, -160});
    controller.magnetIcon.Get()->SetActive(false);

    GameObject* titleBack = ui::CreateImage(hud, "Title", {0, 0}, {220, 56}, kCounterBack, "ui/counter")->gameObject();
    auto* titleRect = titleBack->GetComponent<RectTransform>();
    titleRect->anchorMin = titleRect->anchorMax = {0.5f, 1};
    titleRect->SetAnchoredPosition({0, -44});
    Text* title = ui::CreateText(titleBack, "Value", {}, {210, 50}, "", 30);
    BuildBossHud(hud, controller);

    if (showControlsHint) {
        GameObject* hint = ui::CreateImage(hud, "ControlsHint", {0, 0}, {640, 78}, kCounterBack, "ui/counter")->gameObject();
        auto* hintRect = hint->GetComponent<RectTransform>();
        hintRect->anchorMin = hintRect->anchorMax = {0.5f, 1};
        hintRect->SetAnchoredPosition({0, -111});
        ui::CreateText(hint, "Value", {}, {620, 74}, kControlsHint, 24);
        controller.StartRoutine(HideAfter(WeakRef<GameObject>(hint), kHintSeconds));
    }
    return title;
}

// The win, said in the level: the title, the run's stars and coins, popping in over whatever
// comes next (the skin offer, the advertisement) until the scene changes. It draws above the HUD
// and below the popups, and none of it takes a touch. Unscaled: it opens whatever the time scale.
constexpr const char* kWinTitle = "LEVEL COMPLETE!";
constexpr float kWinPopSeconds = 0.45f;
constexpr float kWinBurstGapSeconds = 0.35f;
const Vector2 kWinPanelSize{440, 230};
const Vector2 kWinPanelAt{0, 20};  // a little above the centre: the ball's exit stays in view below
const Vector2 kWinBursts[] = {{-330, 170}, {330, 200}};
const Color kUnlitStar(0, 0, 0, 0.45f);

UiImage* Picture(GameObject* parent, const std::string& name, Vector2 at, Vector2 size, Color color,
                 const std::string& sprite) {
    UiImage* image = ui::CreateImage(parent, name, at, size, color, sprite);
    image->raycastTarget = false;
    return image;
}

Routine WinBursts(WeakRef<GameObject> banner) {
    for (size_t i = 0; i < std::size(kWinBursts); ++i) {
        if (i > 0) co_await WaitForSecondsRealtime(kWinBurstGapSeconds);
        GameObject* root = banner.Get();
        if (!root) co_return;
        GameObject* burst = MakeFirework(*root, FireworkLook{.unscaledTime = true});
        burst->transform().SetLocalPosition({kWinBursts[i].x, kWinBursts[i].y, 0});
    }
}

// A coin drawn by the magnet may land after the ball has gone into the gate: it still counts,
// so the banner's count follows the run's until the scene goes.
Routine FollowCoins(WeakRef<GamePlayController> level, WeakRef<Text> label) {
    for (;;) {
        co_await NextFrame{};
        GamePlayController* c = level.Get();
        Text* t = label.Get();
        if (!c || !t) co_return;
        const std::string shown = std::to_string(c->totalCoin);
        if (t->text != shown) t->SetText(shown);
    }
}

void ShowWinBanner(Scene& scene, GamePlayController& controller, int starIcons, int stars, int coins) {
    GameObject* root = CreateScreenCanvas(scene, "WinBanner", kWinBannerOrder)->gameObject();
    GameObject* panel = Picture(root, "Panel", kWinPanelAt, kWinPanelSize, Color::white(), "ui/panel_dark")->gameObject();
    const float top = kWinPanelSize.y / 2;
    Picture(panel, "Ribbon", {0, top - 6}, {560, 100}, Color::white(), "ui/ribbon");
    popup_ui::Label(panel, "Title", {0, top}, {480, 70}, kWinTitle, 40)->outline = popup_ui::kOutline;
    for (int i = 0; i < starIcons; ++i) {
        const float x = (static_cast<float>(i) - static_cast<float>(starIcons - 1) / 2.0f) * 96.0f;
        Picture(panel, "Star" + std::to_string(i), {x, -8}, {80, 80}, i < stars ? Color::white() : kUnlitStar,
                "ui/icon_star");
    }
    // The count reads on from the coin, however many digits it has.
    Picture(panel, "CoinIcon", {-50, -82}, {44, 44}, Color::white(), "ui/icon_coin");
    Text* count = popup_ui::Label(panel, "Coins", {66, -82}, {160, 50}, std::to_string(coins), 36);
    count->outline = popup_ui::kOutline;
    count->alignment = TextAnchor::MiddleLeft;

    Transform& t = panel->transform();
    t.SetLocalScale({0, 0, 1});
    Tweens::Scale(t, 1.0f, kWinPopSeconds).SetEase(Ease::OutBack).SetUpdate(true);
    controller.StartRoutine(WinBursts(WeakRef<GameObject>(root)));
    controller.StartRoutine(FollowCoins(WeakRef<GamePlayController>(&controller), WeakRef<Text>(count)));
}

// A held touch button: a press calls `operation(false)`, the release `operation(true)`. Each
// button tracks its own fingers, so left and jump can be held together.
GameObject* BuildTouchButton(GameObject* parent, const char* name, Vector2 anchor, Vector2 at, const char* sprite,
                             WeakRef<GamePlayController> level, void (GamePlayController::*operation)(bool)) {
    UiImage* image = ui::CreateImage(parent, name, {}, kTouchSize, kTouchTint, sprite);
    auto* rect = image->gameObject()->GetComponent<RectTransform>();
    rect->anchorMin = rect->anchorMax = anchor;
    rect->SetAnchoredPosition(at);
    auto* trigger = image->gameObject()->AddComponent<EventTrigger>();
    trigger->onPointerDown.AddListener([level, operation] {
        if (GamePlayController* c = level.Get()) (c->*operation)(false);
    });
    trigger->onPointerUp.AddListener([level, operation] {
        if (GamePlayController* c = level.Get()) (c->*operation)(true);
    });
    return image->gameObject();
}

void BuildTouchControls(Scene& scene, GamePlayController& controller) {
    Canvas* canvas = CreateScreenCanvas(scene, "TouchControls", 10);
    GameObject* root = canvas->gameObject();
    root->AddComponent<CanvasGroup>();
    root->AddComponent<HideWhileGamepadInUse>()->shownBeforeTouch = platform::Device::hasTouchScreen();
    WeakRef<GamePlayController> level(&controller);
    // The player's size and opacity settings, applied now and whenever they change.
    auto* settings = root->AddComponent<ControlSettings>();
    settings->buttons.emplace_back(BuildTouchButton(root, "MoveLeft", {0, 0}, kLeftButtonAt, "ui/touch_left", level,
                                                    &GamePlayController::TouchMoveLeft));
    settings->buttons.emplace_back(BuildTouchButton(root, "MoveRight", {0, 0}, kRightButtonAt, "ui/touch_right", level,
                                                    &GamePlayController::TouchMoveRight));
    settings->buttons.emplace_back(BuildTouchButton(root, "Jump", {1, 0}, kJumpButtonAt, "ui/touch_jump", level,
                                                    &GamePlayController::TouchJump));

    // The pause button is not a held control: it stays when a gamepad is in use.
    Canvas* top = CreateScreenCanvas(scene, "PauseCanvas", 10);
    Button* pause = ui::CreateButton(top->gameObject(), "PauseButton", {}, {84, 84}, Color::white(),
                                     "ui/button_round_orange");
    auto* rect = pause->gameObject()->GetComponent<RectTransform>();
    rect->anchorMin = rect->anchorMax = {1, 1};
    rect->SetAnchoredPosition({-50, -44});
    UiImage* icon = ui::CreateImage(pause->gameObject(), "Icon", {0, 2}, {44, 44}, Color::white(), "ui/icon_pause");
    icon->raycastTarget = false;
    pause->onClick.AddListener([level] {
        if (GamePlayController* c = level.Get()) c->OpenPause();
    });
}

// The keyboard and gamepad reach the ball through its own mirror of the touch buttons; the
// pause key (P, a gamepad's Start) is watched here, for as long as the level controller lives:
// it pauses the running level and resumes it from the pause popup.
Routine WatchPauseKey(WeakRef<GamePlayController> level, WeakRef<PopupPause> pause) {
    for (;;) {
        co_await NextFrame{};
        GamePlayController* c = level.Get();
        if (!c) co_return;
        if (!Input::GetAction(Action::Pause).pressed) continue;
        if (c->gameState == GameState::Playing) {
            c->OpenPause();
        } else if (PopupPause* p = pause.Get(); p && p->IsShowing()) {
            PopupController* owner = PopupController::Instance();
            if (owner && owner->Top() == p) p->Close();
        }
    }
}

}  // namespace

void BuildLevelScene(Scene& scene, int level) { BuildLevelSceneFromMap(scene, LevelLoader::LevelPath(level)); }

void BuildLevelSceneFromMap(Scene& scene, const std::string& mapPath) { BuildLevelSceneFromMap(scene, mapPath, {}); }

void BuildLevelSceneFromMap(Scene& scene, const std::string& mapPath,
                            const std::function<void(const std::string& error)>& onFail) {
    LevelLoadResult map = LevelLoader::Load(scene, mapPath);
    GameObject* startMarker = map.startLevel.Get();
    if (onFail && (!map.ok() || !startMarker)) {
        onFail(map.ok() ? mapPath + ": the start marker is gone" : map.error);
        return;
    }
    if (!map.ok() || !startMarker) {
        // The loader has logged why it failed; the menu is the only sound place to go.
        if (map.ok()) Log::Error("Level load failed: " + mapPath + ": the start marker is gone");
        PlayerNotices::Tell("level:" + mapPath, "This level could not be loaded. Your progress is safe.");
        SceneLoader::LoadMenu();
        return;
    }
    MakeStartPoint(startMarker);
    const Vector3 start = startMarker->transform().Position();

    CreateCamera(scene, start, map.bounds);
    scene.CreateObject("ScreenTransition")->AddComponent<ScreenTransition>();
    BallPrefab::Create(scene, start, map.jetpack);
    scene.CreateObject("FallGuard")->AddComponent<FallGuard>()->mapBottom = map.bounds.y;

    auto* controller = scene.CreateObject("GamePlayController")->AddComponent<GamePlayController>();
    // Every pick-up, hit and event effect of the level, made now and reused until it ends.
    auto* effects = scene.CreateObject("LevelEffects")->AddComponent<LevelEffects>();
    WeakRef<LevelEffects> pool(effects);
    controller->coinValueTemplate = [pool](const std::string& label, Vector3 at) {
        if (LevelEffects* p = pool.Get()) p->ShowValue(label, at);
    };
    const GameDataManager* data = GameDataManager::Instance();
    const int hpIcons = std::max(data ? data->maxHpInGame : kFallbackMaxHp, 0);
    const bool firstLevel = scene.name() == SceneLoader::LevelSceneName(1);
    const int starIcons = CountStars(map);
    Text* title = BuildHud(scene, *controller, hpIcons, starIcons, firstLevel);
    controller->showWin = [&scene, controller, starIcons](int stars, int coins) {
        ShowWinBanner(scene, *controller, starIcons, stars, coins);
    };
    if (auto* startLevel = startMarker->GetComponent<StartLevel>()) startLevel->levelText = title;
    BuildTouchControls(scene, *controller);
    controller->gameObject()->AddComponent<FocusPause>()->level = controller;

    // The hub hooks the pause, revive offer and bonus wheel into the level controller.
    PopupLayer layer = BuildPopupLayer(scene);
    InGamePopups popups = BuildInGamePopups(scene, layer, CatalogueStore::Default().luckyBonus());
    if (layer.controller) {
        WeakRef<GamePlayController> level(controller);
        layer.controller->backAtRoot = [level] {
            if (GamePlayController* c = level.Get(); c && c->gameState == GameState::Playing) c->OpenPause();
        };
    }
    controller->StartRoutine(WatchPauseKey(WeakRef<GamePlayController>(controller), WeakRef<PopupPause>(popups.pause)));

    BuildSceneSound(scene, SceneSoundKind::Level, AudioSystem::Instance().clips());
}

}  // namespace rb::game
