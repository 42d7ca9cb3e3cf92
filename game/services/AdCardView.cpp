/*
 * Draws the advertisement card by polling: each Update asks AdManager's client for its AdCard
 * state, shows or hides the card to match, and turns the state into words with WordsFor. The view
 * keeps no ad state of its own. The only thing that flows back is the close press, which Start
 * connects to the client's CloseCard; the card then changes when the client next reports a
 * different state. Build makes the widgets and the view together and keeps them across scene
 * loads.
 */
#include "game/services/AdCardView.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiImage.h"
#include "game/services/AdManager.h"
#include "game/services/PopupWidgets.h"

namespace rb::game {

namespace {
constexpr int kCardSortingOrder = 50;  // over the loading screen of the same layer
const Color kBackdrop = Color::FromRGBA8(18, 20, 44, 245);
const Color kPanel = Color::FromRGBA8(46, 52, 104);
const Color kCountdown = Color::FromRGBA8(255, 214, 90);

// Rounds up, so 4.2 seconds reads "5 s" and the last fraction of a second still reads "1 s", not
// "0 s".
std::string Seconds(double s) { return std::to_string(static_cast<int>(std::ceil(s))) + " s"; }
}  // namespace

// A pure function of the state. Nothing showing gives three empty strings, and an empty `close` is
// the signal for Update to hide the button.
AdCardView::Words AdCardView::WordsFor(const AdCard& state) {
    Words w;
    if (!state.showing) return w;
    if (state.rewarded) {
        w.kind = "REWARDED VIDEO";
        w.countdown = state.rewardEarned || state.secondsLeft <= 0 ? "Reward earned!"
                                                                   : "Your reward in " + Seconds(state.secondsLeft);
        w.close = state.rewardEarned ? "Close" : "Close (no reward)";
    } else {
        w.kind = "ADVERTISEMENT";
        // An interstitial counts down to the skip, not to a reward. The button depends on canClose
        // alone, not on the seconds.
        w.countdown = state.secondsLeft > 0 ? "You can skip in " + Seconds(state.secondsLeft) : "";
        w.close = state.canClose ? "Skip" : "";
    }
    return w;
}

AdCardView* AdCardView::Build(Scene& scene) {
    const Vector2 screen = popup_ui::kScreen;
    Canvas* canvas = ui::CreateCanvas(scene, "AdCard", kCardSortingOrder, "Notification");
    canvas->gameObject()->GetComponent<RectTransform>()->SetSize(screen);
    GameObject* root = canvas->gameObject();
    // The view sits on the canvas root and not on the card, so hiding the card leaves the
    // component that must show it again active.
    auto* view = root->AddComponent<AdCardView>();
    GameObject* card = ui::CreateRect(root, "Card", {}, screen);
    // Opaque and full screen: it takes every touch meant for the game beneath.
    UiImage* backdrop = ui::CreateImage(card, "Backdrop", {}, screen, kBackdrop);
    backdrop->gameObject()->GetComponent<RectTransform>()->Stretch();
    backdrop->raycastTarget = true;
    // Panel and icon are no raycast targets, so touches on them are left to the backdrop behind.
    ui::CreateImage(card, "Panel", {0, 20}, {760, 380}, kPanel, "ui/panel_dark")->raycastTarget = false;
    ui::CreateImage(card, "Icon", {0, 130}, {110, 110}, Color::white(), "ui/icon_ads")->raycastTarget = false;
    Text* kind = popup_ui::Label(card, "Kind", {0, 30}, {700, 80}, "", 56);
    kind->bold = true;
    kind->outline = popup_ui::kOutline;
    Text* countdown = popup_ui::Label(card, "Countdown", {0, -60}, {700, 60}, "", 40, kCountdown);
    countdown->outline = popup_ui::kOutline;
    Button* close = popup_ui::PressButton(card, "CloseButton", {0, -250}, {420, 96}, "ui/button_grey");
    Text* closeWords = popup_ui::Label(close->gameObject(), "Label", {0, 4}, {420, 96}, "", 36);
    closeWords->outline = popup_ui::kOutline;
    view->card = card;
    view->kindTxt = kind;
    view->countdownTxt = countdown;
    view->closeButton = close;
    view->closeTxt = closeWords;
    card->SetActive(false);
    DontDestroyOnLoad(root);
    return view;
}

void AdCardView::Start() {
    // Manager and client are looked up at each press, since the client does not exist until
    // AdManager has started.
    if (Button* b = closeButton.Get())
        b->onClick.AddListener([] {
            if (AdManager* ads = AdManager::Instance(); ads && ads->client()) ads->client()->CloseCard();
        });
}

void AdCardView::Update() {
    AdManager* ads = AdManager::Instance();
    // Without a manager or client a default AdCard stands in, so the code below needs no separate
    // case.
    const AdCard state = ads && ads->client() ? ads->client()->Card() : AdCard{};
    GameObject* cardObject = card.Get();
    if (!cardObject) return;
    // Switches the card only on a change, not every frame.
    if (cardObject->activeSelf() != state.showing) cardObject->SetActive(state.showing);
    if (!state.showing) return;
    const Words w = WordsFor(state);
    if (Text* t = kindTxt.Get()) t->SetText(w.kind);
    if (Text* t = countdownTxt.Get()) t->SetText(w.countdown);
    if (Button* b = closeButton.Get()) {
        // The button comes and goes while the card is up: an interstitial has none until the
        // client allows closing.
        if (b->gameObject()->activeSelf() != !w.close.empty()) b->gameObject()->SetActive(!w.close.empty());
        if (Text* t = closeTxt.Get()) t->SetText(w.close);
    }
}

}  // namespace rb::game
