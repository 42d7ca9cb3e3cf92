/*
 * Assembles the race scene in code and leaves the running of it to SquidGameController.
 * BuildSquidGameScene makes the camera and track, then the controller, and the later steps store
 * what they build in its fields: marks, racers, figures, sounds and HUD widgets. The HUD and the
 * pause popup also call back into it through TouchMove, Pause and Resume. The controller has to
 * come before the racers, whose speed derives from its ballMoveSpeed, and before BuildHud, which
 * takes it by reference. World positions come from the constants and LaneY, and LaneOrder keeps
 * the drawing depth in step with the lanes.
 */
#include "game/scenes/SquidGameScene.h"

#include <string>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/anim/SkeletonRenderer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/Atlas.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiImage.h"
#include "game/ball/BallAnimation.h"
#include "game/ball/BurstEffect.h"
#include "game/data/CatalogueStore.h"
#include "game/data/SceneLoader.h"
#include "game/level/FocusPause.h"
#include "game/level/PopupInGameController.h"
#include "game/level/PopupPause.h"
#include "game/level/PopupRevive.h"
#include "game/minigame/SquidGameController.h"
#include "game/minigame/SquidPlayer.h"
#include "game/scenes/InGamePopups.h"
#include "game/scenes/PopupLayer.h"
#include "game/services/PopupWidgets.h"
#include "game/services/SceneSound.h"

namespace rb::game {

namespace {

const Vector2 kScreen{Canvas::kReferenceWidth, Canvas::kReferenceHeight};
const Color kSky = Color::FromRGBA8(120, 190, 235);
const Color kPanel(0, 0, 0, 0.55f);

// The track, in world units: the race runs from the start marks at the right to the finish
// line at x = 0 and on to the lane ends beyond it.
constexpr int kLanes = 11;               // ten rivals and the player, nearest lane
constexpr float kLaneTop = 1.8f;         // y of the farthest lane
constexpr float kLaneStep = 0.62f;       // between lanes
constexpr float kStartX = 10.0f;
constexpr float kFinishX = 0.0f;
// Beyond the finish at x = 0, so a racer heading for its end mark crosses the line before it gets
// there.
constexpr float kEndX = -1.6f;
constexpr float kBallScale = 0.55f;      // a racer is a little over half a level ball
constexpr float kDollX = -3.6f;
// Rivals run a little faster than the player but lose time reacting to each light, so a player
// who reacts well beats most of them and a slow one does not.
constexpr float kRivalPace = 1.08f;
// Sprites lie at z = 0 and the camera looks from z = -10. With a half height of 5.8 it sees y from
// -6.7 to 4.9, which the field's bottom at -8 and the sky have to cover.
const Vector3 kCameraAt{4.2f, -0.9f, -10.0f};
constexpr float kViewHalfHeight = 5.8f;
// The bar hangs 80 units below the top edge and is 150 high, so a lift above 230 hides it
// completely. A taller or lower bar needs a larger lift.
constexpr float kBarHiddenLift = 240.0f;  // canvas units above its place before the start
constexpr float kFieldLeft = -8.0f, kFieldRight = 17.0f, kFieldTop = 2.6f, kFieldBottom = -8.0f;

// Lane 0 lies at 1.8 and lane 10, the player's, at 1.8 - 10 * 0.62 = -4.4. A higher lane number
// means lower on the screen and nearer to the viewer.
float LaneY(int lane) { return kLaneTop - kLaneStep * static_cast<float>(lane); }
// Lane 0 gets 10 and lane 10 gets 30. The step of 2 leaves the odd numbers free, so something can
// be drawn just under or just over one racer without touching the next lane.
int LaneOrder(int lane) { return 10 + 2 * lane; }  // nearer lanes draw over farther ones

// Returns null when no atlas is loaded or the region is unknown, and then the object stays without
// a renderer. A caller that goes on to change the renderer must test the result first.
SpriteRenderer* Sprite(GameObject* go, const char* region, int order, std::optional<Vector2> size = {},
                       SpriteDrawMode mode = SpriteDrawMode::Stretched) {
    if (AtlasLibrary::Get().AtlasCount() == 0) return nullptr;  // scenes built without art stay bare
    SpriteRef sprite = AtlasLibrary::Get().FindSprite(region);
    if (!sprite) return nullptr;
    auto* r = go->AddComponent<SpriteRenderer>();
    r->sprite = std::move(sprite);
    r->sortingOrder = order;
    // The draw mode takes effect only together with a size; without one the renderer keeps its own
    // defaults and `mode` is ignored.
    if (size) {
        r->drawMode = mode;
        r->size = *size;
    }
    return r;
}

// The position is local: world units for an object without a parent, an offset from the parent
// otherwise.
GameObject* At(Scene& scene, const std::string& name, Vector3 at, GameObject* parent = nullptr) {
    GameObject* go = scene.CreateObject(name, parent);
    go->transform().SetLocalPosition(at);
    return go;
}

void BuildTrack(Scene& scene) {
    // Centred on the camera, and at 13 units high it overlaps the 11.6 units in view.
    GameObject* sky = At(scene, "Sky", {kCameraAt.x, kCameraAt.y, 0});
    Sprite(sky, "bg/day/sky", -30, Vector2{32, 13});
    // Spans y from 2.1 to 5.1, so its foot dips below the track's top edge at 2.6. The track has
    // the higher order (-20 against -25) and covers that foot, which leaves no gap between the
    // two.
    GameObject* hills = At(scene, "Hills", {kCameraAt.x, kFieldTop + 1.0f, 0});
    Sprite(hills, "bg/day/hills_far", -25, Vector2{30, 3});
    const Vector2 field{kFieldRight - kFieldLeft, kFieldTop - kFieldBottom};
    GameObject* track = At(scene, "Track", {(kFieldLeft + kFieldRight) / 2, (kFieldTop + kFieldBottom) / 2, 0});
    Sprite(track, "race/track", -20, field, SpriteDrawMode::Tiled);
    // Runs one past the last lane, giving twelve stripes for eleven lanes, so the nearest lane is
    // bordered on its near side too.
    for (int lane = 0; lane <= kLanes; ++lane) {
        const float y = LaneY(lane) + kLaneStep / 2 - 0.28f;  // under each lane's balls
        GameObject* stripe = At(scene, "Stripe" + std::to_string(lane), {(kFinishX + kFieldRight) / 2, y, 0});
        Sprite(stripe, "race/lane", -18, Vector2{kFieldRight - kFinishX, 0.16f}, SpriteDrawMode::Tiled);
    }
    const float laneSpan = kLaneStep * static_cast<float>(kLanes);
    // The lanes span 11 * 0.62 = 6.82, which puts the centre at -4.4 + 3.41 - 0.6 = -1.59. With
    // the extra 0.4 the strip reaches from about -5.2 to 2.02, past the outermost racers at both
    // ends.
    GameObject* finish = At(scene, "FinishStrip", {kFinishX, LaneY(kLanes - 1) + laneSpan / 2 - 0.6f, 0});
    Sprite(finish, "race/finish", -17, Vector2{0.5f, laneSpan + 0.4f}, SpriteDrawMode::Tiled);
}

// A one-shot burst that plays each time its object is shown.
GameObject* Burst(Scene& scene, GameObject* parent, const char* name, Color color, int count, float speed, int order) {
    GameObject* go = scene.CreateObject(name, parent);
    // Switched off before the particle system is added, so nothing bursts while the scene is being
    // built.
    go->SetActive(false);
    auto* ps = go->AddComponent<ParticleSystem>();
    ParticleSettings& s = ps->settings;
    s.duration = 0.05f;
    s.loop = false;
    s.playOnAwake = false;
    // No steady stream: the particles all come from the single burst at time 0.
    s.emissionRate = 0;
    s.bursts = {{0.0f, count, 1, 0.01f}};
    s.startLifetime = {0.25f, 0.45f};
    // Each particle draws its speed from the upper half of the range, so a speed of 3 gives 1.5 to
    // 3.
    s.startSpeed = {speed * 0.5f, speed};
    s.startSize = {0.12f, 0.24f};
    s.startColor = color;
    // Fades to the same colour at zero alpha, so the particles thin out without shifting in hue.
    s.colorOverLifetime = {{0.0f, color}, {1.0f, {color.r, color.g, color.b, 0.0f}}};
    s.shapeAngle = 180.0f;
    ps->sortingOrder = order;
    go->AddComponent<BurstEffect>(BurstEffect::WhenDone::Hide);
    return go;
}

// A racer: the body every move acts on, and under it the ball's skeleton.
BallAnimation* Racer(Scene& scene, const std::string& name, Vector3 at, int order) {
    GameObject* body = At(scene, name, at);
    GameObject* icon = scene.CreateObject("Icon", body);
    icon->transform().SetLocalScale({kBallScale, kBallScale, 1});
    auto* skeleton = icon->AddComponent<SkeletonAnimation>("ball");
    icon->AddComponent<SkeletonRenderer>()->sortingOrder = order;
    auto* anim = icon->AddComponent<BallAnimation>();
    anim->skeleton = skeleton;
    anim->mix = {"mix_wink", "mix_laugh", "mix_cool", "mix_hop"};
    return anim;
}

SkeletonAnimation* Figure(Scene& scene, const char* name, const char* skeletonName, Vector3 at, float scale, int order,
                          bool flip = false) {
    GameObject* go = At(scene, name, at);
    // A negative x scale mirrors the figure and leaves its height alone.
    go->transform().SetLocalScale({flip ? -scale : scale, scale, 1});
    auto* skeleton = go->AddComponent<SkeletonAnimation>(skeletonName);
    go->AddComponent<SkeletonRenderer>()->sortingOrder = order;
    return skeleton;
}

// Pins both anchors to one point, so the rect keeps its size and `at` becomes the offset from that
// point of the parent: {1, 0} is the bottom right corner, {0.5, 1} the middle of the top edge.
GameObject* Anchored(GameObject* go, Vector2 anchor, Vector2 at) {
    auto* rect = go->GetComponent<RectTransform>();
    rect->anchorMin = rect->anchorMax = anchor;
    rect->SetAnchoredPosition(at);
    return go;
}

// Fills the controller's widget fields and connects the buttons. What the race reveals later
// (warning, top bar, hold button, hint) is built here in its hidden state.
void BuildHud(Scene& scene, SquidGameController& c) {
    Canvas* warnCanvas = ui::CreateCanvas(scene, "Warning", 4, "Default");
    warnCanvas->gameObject()->GetComponent<RectTransform>()->SetSize(kScreen);
    // Starts with zero alpha, so it is present but invisible. It covers the whole screen and
    // therefore must not be a raycast target, or it could take presses meant for other things.
    UiImage* warning = ui::CreateImage(warnCanvas->gameObject(), "WarningSprite", {}, kScreen, Color(0.9f, 0.05f, 0.05f, 0));
    warning->raycastTarget = false;
    c.warningSprite = warning;

    Canvas* canvas = ui::CreateCanvas(scene, "Hud", 5, "Default");
    GameObject* hud = canvas->gameObject();
    hud->GetComponent<RectTransform>()->SetSize(kScreen);

    // The top bar slides down into the screen when the race starts: its whole-screen container
    // waits above, at rest at local y 0.
    GameObject* slider = ui::CreateRect(hud, "Container", {}, kScreen);
    slider->GetComponent<RectTransform>()->Stretch();
    // Set after Stretch, so the lift is the last word on where the container stands.
    slider->transform().SetLocalPosition({0, kBarHiddenLift, 0});
    c.container = slider;
    GameObject* bar = Anchored(ui::CreateRect(slider, "Bar", {}, {520, 150}), {0.5f, 1}, {0, -80});
    GameObject* clock = ui::CreateImage(bar, "Clock", {0, 30}, {200, 60}, kPanel, "ui/counter")->gameObject();
    c.gameTimeCountText = popup_ui::Label(clock, "Value", {}, {190, 56}, "01:00", 40);
    ui::CreateImage(bar, "ProgressBack", {0, -22}, {420, 30}, Color::white(), "ui/progress_bg")->raycastTarget = false;
    UiImage* progress = ui::CreateImage(bar, "Progress", {0, -22}, {410, 22}, Color::FromRGBA8(80, 220, 90), "ui/progress_fill");
    // The bar is drawn as a share of its full width from a fill amount, so progress changes need
    // no resizing.
    progress->fillMethod = FillMethod::Horizontal;
    progress->raycastTarget = false;
    c.greenProgress = progress;
    Text* light = popup_ui::Label(bar, "Light", {0, -70}, {520, 50}, "", 36);
    light->outline = popup_ui::kOutline;
    c.lightText = light;

    // The hold button: a press moves the ball on, the release stops it.
    UiImage* hold = ui::CreateImage(hud, "HoldButton", {}, {170, 170}, Color::white(), "ui/button_round_green");
    Anchored(hold->gameObject(), {1, 0}, {-115, 115});
    popup_ui::Label(hold->gameObject(), "Caption", {0, 4}, {180, 60}, "HOLD", 44)->outline = popup_ui::kOutline;
    auto* trigger = hold->gameObject()->AddComponent<EventTrigger>();
    // Held weakly by both listeners: a press or release that arrives after the controller is gone
    // does nothing.
    WeakRef<SquidGameController> race(&c);
    // The argument means stop, not go: false on the press, true on the release. Swapping the two
    // would turn the button around.
    trigger->onPointerDown.AddListener([race] {
        if (SquidGameController* r = race.Get()) r->TouchMove(false);
    });
    trigger->onPointerUp.AddListener([race] {
        if (SquidGameController* r = race.Get()) r->TouchMove(true);
    });
    c.holdButton = hold->gameObject();
    hold->gameObject()->SetActive(false);  // the opening shows it once the racers stand ready

    GameObject* hint = ui::CreateImage(hud, "HoldToMove", {}, {660, 120}, kPanel, "ui/counter")->gameObject();
    Anchored(hint, {0.5f, 0.5f}, {0, 40});
    popup_ui::Label(hint, "Line1", {0, 22}, {640, 50}, "Hold to roll to the finish line", 34);
    popup_ui::Label(hint, "Line2", {0, -24}, {640, 44}, "Stop on RED LIGHT or you are out!", 28, Color::FromRGBA8(255, 120, 110));
    c.holdToMove = hint;
    hint->SetActive(false);

    Button* pause = ui::CreateButton(hud, "PauseButton", {}, {84, 84}, Color::white(), "ui/button_round_orange");
    Anchored(pause->gameObject(), {1, 1}, {-50, -44});
    ui::CreateImage(pause->gameObject(), "Icon", {0, 2}, {44, 44}, Color::white(), "ui/icon_pause")->raycastTarget = false;
    // The hub is looked up at the press and not captured, because the popups are built after the
    // HUD.
    pause->onClick.AddListener([] {
        if (PopupInGameController* hub = PopupInGameController::Instance()) hub->OpenPopupPause();
    });
    c.pauseButton = pause->gameObject();
}

}  // namespace

void BuildSquidGameScene(Scene& scene) {
    GameObject* cam = At(scene, "Main Camera", kCameraAt);
    cam->tag = "MainCamera";
    auto* view = cam->AddComponent<Camera>();
    view->backgroundColor = kSky;
    view->orthographicSize = kViewHalfHeight;

    BuildTrack(scene);

    auto* c = scene.CreateObject("SquidGameController")->AddComponent<SquidGameController>();
    // Marks: the player's lane is the nearest.
    const int playerLane = kLanes - 1;
    c->start = At(scene, "Start", {kStartX, LaneY(playerLane), 0});
    c->end = At(scene, "End", {kEndX, LaneY(playerLane), 0});
    c->finishLine = At(scene, "FinishLine", {kFinishX, 0, 0});

    // Racers are placed to the right of their start marks at x = 10: the player at 11.5, the
    // rivals at 12.
    BallAnimation* player = Racer(scene, "Ball", {kStartX + 1.5f, LaneY(playerLane), 0}, LaneOrder(playerLane));
    c->ballAnim = player;
    c->ball = player->gameObject()->parent();
    // The player's ball stands on a glowing ring, with a pointer over it.
    GameObject* ring = At(scene, "YouRing", {0, 0, 0}, c->ball.Get());
    // Order 29 lies between the rival in lane 9 (28) and the player's ball (30), so the ring shows
    // under the ball yet over every rival. The pointer takes 31.
    if (auto* r = Sprite(ring, "fx/ring", LaneOrder(playerLane) - 1, Vector2{0.95f, 0.95f})) r->color = Color::FromRGBA8(255, 235, 80);
    GameObject* marker = At(scene, "YouMarker", {0, 0.62f, 0}, c->ball.Get());
    Sprite(marker, "ui/wheel_pointer", LaneOrder(playerLane) + 1, Vector2{0.36f, 0.44f});
    // Order 40 is above every racer, so the burst is never hidden behind a nearer lane.
    c->ballBloodFx = Burst(scene, c->ball.Get(), "Blood", Color::FromRGBA8(220, 30, 40), 24, 3.0f, 40);

    // Lanes 0 to 9, far to near, which is also the order of listNPC. Each rival gets marks in its
    // own lane and so runs level.
    for (int lane = 0; lane < playerLane; ++lane) {
        const std::string n = std::to_string(lane);
        BallAnimation* anim = Racer(scene, "Rival" + n, {kStartX + 2.0f, LaneY(lane), 0}, LaneOrder(lane));
        GameObject* body = anim->gameObject()->parent();
        auto* rival = body->AddComponent<SquidPlayer>();
        rival->anim = anim;
        rival->start = At(scene, "Start" + n, {kStartX, LaneY(lane), 0});
        rival->end = At(scene, "End" + n, {kEndX, LaneY(lane), 0});
        rival->blood = Burst(scene, body, "Blood", Color::FromRGBA8(220, 30, 40), 18, 2.5f, 40);
        // Worked out once from the player's speed at this moment: a base of 2 would give 2.16. Set
        // a different ballMoveSpeed before this loop if the rivals are to follow it.
        rival->moveSpeed = c->ballMoveSpeed * kRivalPace;
        c->listNPC.emplace_back(rival);
    }

    // Orders 8 and 9 put the doll and the far guard behind all racers, which start at 10; the near
    // guard stands below the last lane and at 40 is drawn in front of them.
    c->animBoss = Figure(scene, "Doll", "race_boss", {kDollX, -1.6f, 0}, 0.9f, 8);
    c->animStaff1 = Figure(scene, "Guard1", "guard", {kDollX + 0.4f, kLaneTop + 0.3f, 0}, 0.9f, 9);
    c->animStaff2 = Figure(scene, "Guard2", "guard", {kDollX + 0.4f, LaneY(kLanes - 1) - 1.4f, 0}, 0.9f, 40);
    // The flash is a child of its guard, so it takes on the guard's position and scale; slot 0
    // belongs to animStaff1 and slot 1 to animStaff2.
    if (SkeletonAnimation* g = c->animStaff1.Get()) c->shotFx[0] = Burst(scene, g->gameObject(), "Shot", Color::FromRGBA8(255, 220, 120), 14, 4.0f, 41);
    if (SkeletonAnimation* g = c->animStaff2.Get()) c->shotFx[1] = Burst(scene, g->gameObject(), "Shot", Color::FromRGBA8(255, 220, 120), 14, 4.0f, 41);
    for (auto* g : {c->animStaff1.Get(), c->animStaff2.Get()})
        if (g) g->SetAnimation(0, "idle", true);

    // The song plays through the pitch shifter, so a faster race keeps its key.
    auto* source = c->gameObject()->AddComponent<AudioSource>();
    c->audio = source;
    c->pitchBend = AudioSystem::Instance().mixer().FindGroup("PitchBend");
    const ClipLibrary& clips = AudioSystem::Instance().clips();
    c->greenLightSound = clips.Find("greenLightSong");
    c->redLightSound = clips.Find("redLightSound");
    // Only prepares the source with the looping green-light song; nothing here starts it.
    if (AudioSource* a = c->audio.Get()) {
        a->outputAudioMixerGroup = c->pitchBend;
        a->clip = c->greenLightSound;
        a->loop = true;
    }

    BuildHud(scene, *c);

    // The layer comes first, since the in-game popups are built on it, and the win popup needs
    // both the layer and the hub.
    PopupLayer layer = BuildPopupLayer(scene);
    InGamePopups popups = BuildInGamePopups(scene, layer, CatalogueStore::Default().luckyBonus());
    BuildRaceWinPopup(layer, *popups.hub);
    // Here a revive is a fresh race, not a life kept.
    if (popups.revive)
        for (Text* t : popups.revive->gameObject()->GetComponentsInChildren<Text>(true))
            if (t->gameObject()->name == "Offer") t->SetText("Race again from the start?");
    // The pause popup knows nothing of the race: these two callbacks tell it how to halt and
    // resume this mini-game and how to restart it. The weak reference makes a late pause or resume
    // harmless once the controller is gone.
    if (PopupPause* pause = popups.pause) {
        WeakRef<SquidGameController> race(c);
        pause->miniGamePause = [race](bool paused) {
            if (SquidGameController* r = race.Get()) paused ? r->Pause() : r->Resume();
        };
        pause->reloadScene = [] { SceneLoader::ReloadScene(); };
    }
    BuildSceneSound(scene, SceneSoundKind::Race, AudioSystem::Instance().clips());
}

}  // namespace rb::game
