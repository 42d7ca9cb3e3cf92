/*
 * Creates popup widget trees in code and stores pointers to the widgets in the popup components,
 * which carry the behaviour. The builders share one pattern: make a titled shell under the layer's
 * root, add the popup component to it, place the widgets in its container, then switch the root
 * off. BuildInGamePopups runs them first and wires the hub last, because the hub is given the
 * finished popups. BuildRaceWinPopup takes an existing hub, so it has to run after one has been
 * made. The hub opens the skin offer and the race result through callbacks that hold weak
 * references, so a destroyed popup ends the step instead of being touched.
 */
#include "game/scenes/InGamePopups.h"

#include <functional>
#include <string>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/anim/SkeletonGraphic.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiImage.h"
#include "engine/render/Atlas.h"
#include "game/data/LuckyBonusIngame.h"
#include "game/level/GamePlayController.h"
#include "game/level/PopupInGameController.h"
#include "game/level/PopupNoInternet.h"
#include "game/level/PopupPause.h"
#include "game/level/PopupRevive.h"
#include "game/level/PopupSpinIngame.h"
#include "game/minigame/PopupWinSquidGame.h"
#include "game/menu/SpinBonusItem.h"
#include "game/menu/PopupReceiveSkin.h"
#include "game/scenes/PopupLayer.h"
#include "game/services/PopupController.h"
#include "game/services/PopupWidgets.h"

namespace rb::game {

namespace {

using namespace popup_ui;

// The three parts of the returned shell have separate jobs: root carries the popup component and
// is switched on and off, container is the parent of the widgets, and touchStop becomes the
// popup's shadowBackground.
Shell MakeShell(const PopupLayer& layer, const std::string& name, Vector2 panelSize, const std::string& title) {
    return TitledShell(layer.root, name, panelSize, title);
}

PopupPause* BuildPause(const PopupLayer& layer) {
    Shell s = MakeShell(layer, "PopupPause", {680, 540}, "Paused");
    auto* p = s.root->AddComponent<PopupPause>();
    p->container = s.container;
    p->shadowBackground = s.touchStop;
    p->displayType = PopupDisplayType::FadeIn;
    // Smaller icons, so the row stays on the panel's light face under the ribbon.
    SwitchLook look;
    look.iconSize = 64;
    look.iconY = 43;
    p->sfxToggle = Switch(s.container, "SfxToggle", {-190, 80}, "ui/icon_sound", "Sound", look);
    p->bgmToggle = Switch(s.container, "BgmToggle", {0, 80}, "ui/icon_music", "Music", look);
    p->vibrateToggle = Switch(s.container, "VibrateToggle", {190, 80}, "ui/icon_vibration", "Vibration", look);
    // The lower row is spaced by hand around button centres: home covers x -255 to -145, replay
    // -125 to -15 and skip 10 to 240. Widening one button means moving its neighbours.
    p->homeButton = IconButton(s.container, "HomeButton", {-200, -70}, 110, "ui/button_round_blue", "ui/icon_home");
    p->replayButton = IconButton(s.container, "ReplayButton", {-70, -70}, 110, "ui/button_round_orange", "ui/icon_retry");
    // The spaces in front of the caption push it to the right, leaving the left part of the button
    // for the ad icon; changing the font size or the text shifts that balance.
    Button* skip = TextButton(s.container, "SkipButton", {125, -70}, {230, 100}, "ui/button_purple", "   Skip", 36);
    // Decorative images give up raycasts so that they don't come between a touch and the button
    // beneath them.
    ui::CreateImage(skip->gameObject(), "AdIcon", {-70, 4}, {52, 52}, Color::white(), "ui/icon_ads")->raycastTarget = false;
    p->skipButton = skip;
    p->closeButton = TextButton(s.container, "CloseButton", {0, -180}, {300, 90}, "ui/button_green", "Continue");
    s.root->SetActive(false);
    return p;
}

PopupRevive* BuildRevive(const PopupLayer& layer) {
    Shell s = MakeShell(layer, "PopupRevive", {600, 520}, "Revive?");
    auto* p = s.root->AddComponent<PopupRevive>();
    p->container = s.container;
    p->shadowBackground = s.touchStop;
    p->displayType = PopupDisplayType::FadeIn;
    // Only the sprite's name is stored here; the watch button itself is built with the orange
    // sprite below.
    p->greenButtonSprite = "ui/button_green";

    GameObject* view = ui::CreateRect(s.container, "Ball", {0, 62}, {180, 180});
    auto* skeleton = view->AddComponent<SkeletonAnimation>("ball", "classic");
    // Unscaled time keeps the ball animating even when the time scale is zero.
    skeleton->unscaledTime = true;
    auto* graphic = view->AddComponent<SkeletonGraphic>();
    // Canvas units per skeleton unit: the 180-unit box holds 180 / 150 = 1.2 skeleton units, so
    // resizing the box calls for changing this value in proportion.
    graphic->canvasUnitsPerUnit = 150;
    graphic->raycastTarget = false;
    p->ball = skeleton;
    Label(s.container, "Offer", {0, -55}, {520, 40}, "Keep your last life?", 30, kDark);

    Button* watch = TextButton(s.container, "WatchAdButton", {0, -145}, {320, 96}, "ui/button_orange", "   Revive");
    GameObject* ad = ui::CreateImage(watch->gameObject(), "AdIcon", {-95, 4}, {56, 56}, Color::white(), "ui/icon_ads")
                         ->gameObject();
    p->watchAdButton = watch;
    p->adIcon = ad;
    p->closeButton = IconButton(s.container, "CloseButton", {255, 215}, 84, "ui/button_round_red", "ui/icon_close");
    s.root->SetActive(false);
    return p;
}

// The scene is needed beyond this call: slotTemplate keeps a reference to it and creates objects
// in it whenever the wheel asks for a slot, so the scene must outlive the popup's use of that
// callback.
PopupSpinIngame* BuildSpin(Scene& scene, const PopupLayer& layer, const LuckyBonusIngame& bonus) {
    Shell s = MakeShell(layer, "PopupSpinIngame", {600, 600}, "Bonus");
    auto* p = s.root->AddComponent<PopupSpinIngame>();
    p->container = s.container;
    p->shadowBackground = s.touchStop;
    p->displayType = PopupDisplayType::FadeIn;
    p->bonusData = bonus;
    GameObject* wheelRoot = ui::CreateRect(s.container, "Wheel", {0, -25}, {440, 440});
    // The face turns with the slots; the slots are its children and are rebuilt at each opening.
    UiImage* face = ui::CreateImage(wheelRoot, "Roll", {}, {440, 440}, Color::white(), "ui/wheel");
    face->raycastTarget = false;
    p->rollObj = face->gameObject();
    // Hub and pointer are siblings of the face, not children, so they stay still while the face
    // turns. They are created after it so that they draw on top.
    ui::CreateImage(wheelRoot, "Hub", {}, {92, 92}, Color::white(), "ui/wheel_hub")->raycastTarget = false;
    // The face has a radius of 220, so a pointer 76 high and centred at 225 spans 187 to 263 and
    // overlaps the rim by 33 units.
    ui::CreateImage(wheelRoot, "Pointer", {0, 225}, {60, 76}, Color::white(), "ui/wheel_pointer")->raycastTarget = false;
    // A slot points along its local x axis: its label sits out on the rim.
    p->slotTemplate = [&scene](GameObject& parent) {
        GameObject* go = scene.CreateObject("Slot", &parent);
        // The slot has no size of its own and acts as a pivot: turning it swings the icon, 150
        // units out, and the value, 100 units out, around the same centre.
        go->AddComponent<RectTransform>()->SetSize({0, 0});
        auto* slot = go->AddComponent<SpinBonusItem>();
        UiImage* icon = ui::CreateImage(go, "Icon", {150, 0}, {52, 52}, Color::white(), "ui/icon_coin");
        icon->raycastTarget = false;
        // A slot at the top is turned by 90 degrees, and 90 - 90 = 0 leaves the icon level there.
        icon->transform().SetLocalEulerAngles({0, 0, -90});  // upright when its slot is at the top
        // The value gets no counter-turn, so it reads outwards along the slot's axis. Its text
        // starts empty and is reached later through valueText.
        Text* t = Label(go, "Value", {100, 0}, {90, 44}, "", 32);
        t->outline = kOutline;
        slot->img = icon;
        slot->sprites = {"props/x2", "props/x3", "props/x4", "props/x5"};
        slot->valueText = t;
        return slot;
    };
    // The payout's badge flies from the landed slot to the coin counter.
    p->onPay = [](int value, SpinBonusItem& slot) {
        // The level controller is looked up at payout time instead of being captured, so the wheel
        // can be built before a controller exists. Without one, the callback does nothing.
        GamePlayController* level = GamePlayController::Instance();
        if (!level) return;
        level->SetXCoin(value, slot.ItemSprite(), slot.gameObject());
    };
    s.root->SetActive(false);
    return p;
}

}  // namespace

// Does not look for an earlier notice: a scene that calls BuildInGamePopups already gets one from
// it, and calling this again on the same layer would build a second.
PopupNoInternet* BuildPopupNoInternet(const PopupLayer& layer) {
    Shell s = MakeShell(layer, "PopupNoInternet", {600, 400}, "Oops!");
    auto* p = s.root->AddComponent<PopupNoInternet>();
    p->container = s.container;
    p->shadowBackground = s.touchStop;
    p->displayType = PopupDisplayType::FadeIn;
    Label(s.container, "Message", {0, 20}, {520, 120}, "No internet connection.\nPlease check your network.", 32, kDark);
    p->closeButton = TextButton(s.container, "CloseButton", {0, -90}, {260, 90}, "ui/button_green", "OK");
    s.root->SetActive(false);
    // Registration needs a popup controller; on a layer without one the notice is still built and
    // returned, just not registered.
    if (layer.controller) p->Register(*layer.controller);
    return p;
}

// The returned pointers are plain references to objects in the scene, not owners. The
// no-connection notice is returned but not passed to the hub. A second call on the same layer
// would build another set of popups and point the existing hub at them.
InGamePopups BuildInGamePopups(Scene& scene, const PopupLayer& layer, const LuckyBonusIngame& bonus) {
    InGamePopups out;
    out.pause = BuildPause(layer);
    out.revive = BuildRevive(layer);
    out.spin = BuildSpin(scene, layer, bonus);
    out.noInternet = BuildPopupNoInternet(layer);
    out.receiveSkin = BuildPopupReceiveSkin(layer.root);
    // On the popup canvas, and the one already there if the scene made it: a second hub would
    // take the first one's object, the whole popup layer, with it.
    out.hub = layer.root->GetComponent<PopupInGameController>();
    if (!out.hub) out.hub = layer.root->AddComponent<PopupInGameController>();
    // These fields are set on a hub that was already there as well as on a new one, replacing
    // whatever it held.
    out.hub->controller = layer.controller;
    out.hub->popupPause = out.pause;
    out.hub->popupRevive = out.revive;
    out.hub->popupSpinIngame = out.spin;
    out.hub->popupReceiveSkin = out.receiveSkin;
    WeakRef<PopupReceiveSkin> receive(out.receiveSkin);
    // If the popup is gone, the completion callback runs at once, so a caller waiting on the offer
    // still moves on. An empty callback is skipped, since calling an empty std::function throws.
    out.hub->receiveSkinInit = [receive](const std::string& skin, bool needWatchAd, std::function<void()> complete) {
        if (PopupReceiveSkin* p = receive.Get()) p->Initialized(skin, needWatchAd, std::move(complete));
        else if (complete) complete();
    };
    return out;
}

// The level, rank and coin texts are built with placeholder content and handed to the popup,
// because their values only arrive with winInit. The "Your place" caption is fixed, so no pointer
// to it is kept.
PopupWinSquidGame* BuildRaceWinPopup(const PopupLayer& layer, PopupInGameController& hub) {
    Shell s = MakeShell(layer, "PopupWinSquidGame", {620, 620}, "You made it!");
    auto* p = s.root->AddComponent<PopupWinSquidGame>();
    p->container = s.container;
    p->shadowBackground = s.touchStop;
    p->displayType = PopupDisplayType::FadeIn;
    p->levelText = Label(s.container, "Level", {0, 165}, {500, 50}, "LEVEL 1", 34, kDark);
    Label(s.container, "RankCaption", {0, 118}, {500, 40}, "Your place", 28, kDark);
    Text* place = Label(s.container, "Rank", {0, 62}, {500, 80}, "11/11", 64);
    place->outline = kOutline;
    p->rankText = place;
    ui::CreateImage(s.container, "CoinIcon", {-90, -14}, {56, 56}, Color::white(), "ui/icon_coin")->raycastTarget = false;
    Text* coins = Label(s.container, "Coins", {40, -14}, {220, 60}, "+ 0", 44);
    coins->outline = kOutline;
    p->coinText = coins;
    Button* watch = TextButton(s.container, "WatchAdButton", {0, -112}, {340, 96}, "ui/button_orange", "   Coins x2");
    ui::CreateImage(watch->gameObject(), "AdIcon", {-115, 4}, {56, 56}, Color::white(), "ui/icon_ads")->raycastTarget = false;
    p->watchAdButton = watch;
    // Sits just below the watch button, which ends at y -160 while this one starts at -174. Making
    // either taller by more than a few units closes the 14-unit gap.
    p->closeButton = TextButton(s.container, "CloseButton", {0, -212}, {220, 76}, "ui/button_green", "Collect", 32);
    p->backButton = IconButton(s.container, "BackButton", {265, 270}, 84, "ui/button_round_red", "ui/icon_close");
    s.root->SetActive(false);
    hub.popupWin = p;
    WeakRef<PopupWinSquidGame> win(p);
    // With the popup gone, the result counts as closed: onClose runs directly and onWatchAd is
    // dropped, so the race can still end but no ad is offered.
    hub.winInit = [win](int rank, int coin, int level, std::function<void()> onWatchAd, std::function<void()> onClose) {
        if (PopupWinSquidGame* w = win.Get()) w->Initialized(rank, coin, level, std::move(onWatchAd), std::move(onClose));
        else if (onClose) onClose();
    };
    return p;
}

}  // namespace rb::game
