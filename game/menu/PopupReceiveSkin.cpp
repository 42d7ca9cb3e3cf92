/*
 * Shows a skin on a preview ball and unlocks it, either at once or after a rewarded video.
 * Initialized prepares one offer; when the popup opens, the open action starts the fireworks or
 * the delayed continue button, and the close action later runs the caller's continuation.
 * `_granted` stops the current offer from being rewarded a second time, and `_offer` tells a late
 * reward whether its offer is still the one on display. The second half builds the widgets in
 * code.
 */
#include "game/menu/PopupReceiveSkin.h"

#include <cmath>
#include <string>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/anim/SkeletonGraphic.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiImage.h"
#include "game/data/GameDataManager.h"
#include "game/services/AdManager.h"
#include "game/services/PopupWidgets.h"
#include "game/services/SoundManager.h"
#include "game/services/WidgetHooks.h"

namespace rb::game {

namespace {

void SetShown(const WeakRef<Button>& button, bool shown) {
    if (Button* b = button.Get()) b->gameObject()->SetActive(shown);
}

// Needs no popup, so a video's reward can still be paid after the popup is gone.
void Unlock(const std::string& skin) {
    if (GameDataManager* data = GameDataManager::Instance()) data->UnlockSkin(skin);
    else Log::Warn("PopupReceiveSkin: no game data; skin '" + skin + "' is not unlocked");
}

}  // namespace

void PopupReceiveSkin::RegisterEvent() {
    // Initialized comes here for each offer, but listeners add up, so they are added only the
    // first time.
    if (_isInit) return;
    _isInit = true;
    if (Button* b = continueButton.Get()) b->onClick.AddListener([this] { Continue(); });
    if (Button* b = viewAdButton.Get()) b->onClick.AddListener([this] { ViewAd(); });
}

void PopupReceiveSkin::Initialized(const std::string& skin, bool needWatchAd, std::function<void()> complete) {
    _currentSkin = skin;
    _granted = false;
    // A video started under an earlier offer keeps the old number and no longer matches in
    // Rewarded: one started in offer 1 finds 2 here after the next call.
    ++_offer;
    // Taken out when it runs, and replaced even when none is given: an earlier offer's
    // continuation must never run again for this one.
    auto pending = std::make_shared<std::function<void()>>(std::move(complete));
    // Assigned and not added, so the previous offer's action is dropped. The shared pointer makes
    // copies of this action empty the same continuation, which keeps it to a single run.
    closeAction = [this, pending] {
        StopAllRoutines();
        _panel.Close(container.Get());
        // The continuation runs last and from a local, so nothing captured is used after it, even
        // if it calls Initialized and thereby replaces this action.
        auto run = std::move(*pending);
        *pending = nullptr;
        if (run) run();
    };
    RegisterEvent();
    if (SkeletonAnimation* view = ball.Get()) {
        view->SetInitialSkinAndRebuild(skin);
        // A rebuild clears the tracks; before its first wake the view starts its own.
        if (view->valid() && !view->startingAnimation.empty()) view->SetAnimation(0, view->startingAnimation, true);
    }
    if (Text* label = skinLabel.Get()) label->SetText(popup_ui::SkinDisplayName(skin));
    // The routines wait for the showing, since the hub calls Initialized before it activates the
    // object.
    openAction = [this, needWatchAd] {
        StopAllRoutines();  // a routine of an earlier showing must not fire into this one
        _panel.Open(container.Get());
        if (needWatchAd)
            StartRoutine(ShowContinueButton());
        else
            StartRoutine(SpawnFireWork());
    };
    if (needWatchAd) {
        if (Text* t = title.Get()) t->SetText(kOfferTitle);
        // The continue button is not touched in this branch: ShowContinueButton hides it when the
        // popup opens and brings it back after the delay.
        SetShown(viewAdButton, true);
    } else {
        SetShown(viewAdButton, false);
        SetShown(continueButton, true);
        if (Text* t = title.Get()) t->SetText(kGrantedTitle);
        // The grant happens during preparation, so the skin is unlocked however soon the player
        // closes the popup.
        _granted = true;
        Unlock(skin);
    }
    // Continue asks for the banner again.
    if (AdManager* ads = AdManager::Instance()) ads->HideBanner();
}

void PopupReceiveSkin::Continue() {
    if (AdManager* ads = AdManager::Instance()) ads->ShowBanner(nullptr);
    PlayClick();
    Close();
}

void PopupReceiveSkin::ViewAd() {
    PlayClick();
    // Once the offer is granted, another video would earn nothing, so the tap only clicks.
    if (_granted) return;
    AdManager* ads = AdManager::Instance();
    if (!ads) {
        Log::Warn("PopupReceiveSkin: no advertisement facade; the skin stays locked");
        return;
    }
    // The video can outlast the popup or the offer, so the callback holds a weak reference and its
    // own copies of the offer number and skin, not `this`.
    WeakRef<PopupReceiveSkin> self(this);
    const int offer = _offer;
    const std::string skin = _currentSkin;
    ads->ShowRewardedAd(kAdPlacement, [self, offer, skin] {
        if (PopupReceiveSkin* p = self.Get()) p->Rewarded(offer, skin);
        else Unlock(skin);
    });
}

void PopupReceiveSkin::Rewarded(int offer, const std::string& skin) {
    // A video that ends after the popup moved on to another skin still pays for the one it
    // was watched for, but leaves the popup alone.
    if (offer != _offer) {
        Unlock(skin);
        return;
    }
    // A repeated reward for the same offer stops here, before it can restart the fireworks.
    if (_granted) return;
    _granted = true;
    // Ends ShowContinueButton if it is still waiting. Its last step then never runs, which is why
    // the continue button is shown directly below.
    StopAllRoutines();
    SetShown(viewAdButton, false);
    SetShown(continueButton, true);
    if (Text* t = title.Get()) t->SetText(kGrantedTitle);
    // The popup may be inactive by the time the video ends. Then only the fireworks are left out;
    // the unlock below still happens.
    if (gameObject()->activeInHierarchy()) StartRoutine(SpawnFireWork());
    Unlock(skin);
}

Routine PopupReceiveSkin::ShowContinueButton() {
    SetShown(continueButton, false);
    co_await WaitForSeconds(kContinueDelaySeconds);
    SetShown(continueButton, true);
}

Routine PopupReceiveSkin::SpawnFireWork() {
    return PlayFireworks(WeakRef<GameObject>(gameObject()), firework, fireworkCanvasUnitsPerUnit);
}

// ---------------------------------------------------------------- layout

namespace {

using popup_ui::kOutline;
using popup_ui::TextButton;

// Positions are offsets from the panel's centre, with y upwards: the title sits at 640 / 2 - 68 =
// 252, and the continue button at -252, 84 high, reaches down to -294, inside the edge at -320.
constexpr Vector2 kPanel{640, 640};

// Real time: a popup over a paused game still celebrates.
const FireworkLook kFireworkLook{.sparks = 10, .seconds = 0.9f, .flashSize = 240, .sparkReach = 170, .sparkSize = 30,
                                 .unscaledTime = true};

// Every word on this popup is white with a dark edge.
Text* Label(GameObject* parent, const std::string& name, Vector2 at, Vector2 box, const std::string& text, int size) {
    Text* t = popup_ui::Label(parent, name, at, box, text, size);
    t->outline = kOutline;
    return t;
}

}  // namespace

PopupReceiveSkin* BuildPopupReceiveSkin(GameObject* popupRoot) {
    const popup_ui::Shell shell = popup_ui::MakeShell(popupRoot, "PopupReceiveSkin", kPanel);
    // Off before the popup arrives, so it wakes only once the caller has filled it.
    shell.root->SetActive(false);
    auto* p = shell.root->AddComponent<PopupReceiveSkin>();
    p->displayType = PopupDisplayType::FadeIn;
    p->shadowBackground = shell.touchStop;
    GameObject* panel = shell.container;
    p->container = panel;
    // The frame has its own title band.
    p->title = Label(panel, "Title", {0, kPanel.y / 2 - 68}, {480, 64}, PopupReceiveSkin::kOfferTitle, 34);

    ui::CreateImage(panel, "Glow", {0, 75}, {330, 330}, Color::FromRGBA8(255, 240, 160, 200), "fx/sparkle")
        ->raycastTarget = false;
    GameObject* view = ui::CreateRect(panel, "Ball", {0, 80}, {200, 200});  // the drawn ball is 190 across
    auto* skeleton = view->AddComponent<SkeletonAnimation>("ball", "classic");
    // Like the fireworks, the ball keeps moving while the game's time is stopped.
    skeleton->unscaledTime = true;
    skeleton->startingAnimation = "idle";
    auto* graphic = view->AddComponent<SkeletonGraphic>();
    // 190 in a view 200 wide leaves a margin of 5 on each side.
    graphic->canvasUnitsPerUnit = 190;
    graphic->raycastTarget = false;
    p->ball = skeleton;

    p->skinLabel = Label(panel, "SkinName", {0, -45}, {420, 44}, "", 32);
    p->skinLabel->color = Color::FromRGBA8(60, 45, 90);
    // Label has just given this text the dark edge; it is the one dark text here, so the edge is
    // taken off again.
    p->skinLabel->outline = std::nullopt;

    Button* ad = TextButton(panel, "ViewAdButton", {0, -128}, {340, 100}, "ui/button_orange", "    GET IT", 42);
    // The icon lies on top of the ad button, so it must not catch the taps meant for the button.
    ui::CreateImage(ad->gameObject(), "AdIcon", {-105, 4}, {60, 60}, Color::white(), "ui/icon_ads")->raycastTarget =
        false;
    p->viewAdButton = ad;
    p->continueButton = TextButton(panel, "ContinueButton", {0, -252}, {280, 84}, "ui/button_green", "CONTINUE", 36);
    p->firework = [](GameObject& parent) { return MakeFirework(parent, kFireworkLook); };
    return p;
}

}  // namespace rb::game
