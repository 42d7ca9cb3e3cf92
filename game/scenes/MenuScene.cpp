/*
 * Assembles the menu out of three layers: a world backdrop with particle bursts, a canvas of
 * widgets, and the popups on canvases of their own. Small factories make pictures, labels and
 * buttons; the section builders place them and store the pointers in one MenuController, which
 * holds the wiring between the parts. The canvas root stays inactive while this goes on and is
 * activated last, so the controller first runs with its fields filled. The factories find some
 * children again by name, so names such as "Icon" and "Label" are part of how the code works.
 */
#include "game/scenes/MenuScene.h"

#include <cmath>
#include <string>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/anim/SkeletonGraphic.h"
#include "engine/audio/AudioSystem.h"
#include "engine/camera/ScreenTransition.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/Atlas.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiImage.h"
#include "game/data/GameDataManager.h"
#include "game/level/ParticleGold.h"
#include "game/menu/BallMenuController.h"
#include "game/menu/ButtonEffect.h"
#include "game/menu/LevelPages.h"
#include "game/menu/MenuController.h"
#include "game/data/ReviewVersionHider.h"
#include "game/menu/GiftPopupsLayout.h"
#include "game/menu/MenuPopupsLayout.h"
#include "game/menu/PopupMenuController.h"
#include "game/menu/PopupQuit.h"
#include "game/menu/PopupRate.h"
#include "game/menu/PopupReceiveSkin.h"
#include "game/menu/PopupSelectLevel.h"
#include "game/menu/PopupSettings.h"
#include "game/menu/PopupDailyGift.h"
#include "game/menu/PopupGift.h"
#include "game/menu/PopupLottery.h"
#include "game/menu/PopupLuckySpin.h"
#include "game/menu/PopupViewAdToDoubleValue.h"
#include "game/menu/RewardPopupsLayout.h"
#include "game/scenes/InGamePopups.h"
#include "game/menu/PopupShop.h"
#include "game/menu/PopupSpecialOffer.h"
#include "game/menu/ShopPopupsLayout.h"
#include "game/scenes/PopupLayer.h"
#include "game/services/PopupController.h"
#include "game/menu/Fireworks.h"
#include "game/services/SceneSound.h"

namespace rb::game {

namespace {

const Vector2 kScreen{Canvas::kReferenceWidth, Canvas::kReferenceHeight};
constexpr float kCameraDepth = -10.0f;
const Color kOutline = Color::FromRGBA8(40, 30, 70);
const Color kPanelTint(0, 0, 0, 0.35f);
const Color kShade(0.05f, 0.04f, 0.12f, 0.55f);

// Layout, in canvas units on the reference screen.
constexpr float kTopRowY = -46;                // from the top edge
const Vector2 kCounterSize{200, 62};
constexpr float kCounterGap = 230;             // between counter centres
const Vector2 kBallAt{0, 30};                  // from the centre
constexpr float kBallBox = 280;
// One skeleton unit is drawn as 215 canvas units, so a figure about 1.3 units high fills the 280
// box (280 / 215 = 1.30). Change the two together to resize the ball.
constexpr float kBallCanvasUnitsPerUnit = 215;
constexpr float kArrowOffset = 260;            // from the ball's centre
const Vector2 kSkinButtonAt{0, -160};          // get / try, under the ball
const Vector2 kBannerAt{0, 226};               // the result ribbon
constexpr float kBottomRowY = 78;              // from the bottom edge
const Vector2 kMainButton{300, 104};
constexpr float kPairOffset = 170;             // double / skip left, continue right of the centre
const Vector2 kSideButton{150, 118};
constexpr float kSideColumnX = 110;            // from the left and right edges
const Vector2 kCornerButtonAt{-150, kBottomRowY};  // the level list, from the bottom-right corner

// The bursts: a spray of pictures that home in on a counter.
constexpr int kCoinBurst = 14;
constexpr float kBurstLifetimeSeconds = 1.4f;
constexpr float kBurstSizeUnits = 0.42f;

// Fireworks over the win banner, on scaled time like the routine that starts them.
const FireworkLook kFireworkLook{};

// Labels take no part in raycasts, so a caption lying over a button does not catch the press meant
// for the button.
Text* Label(GameObject* parent, const std::string& name, Vector2 at, Vector2 box, const std::string& text, int size) {
    Text* t = ui::CreateText(parent, name, at, box, text, size);
    t->raycastTarget = false;
    t->outline = kOutline;
    return t;
}

UiImage* Picture(GameObject* parent, const std::string& name, Vector2 at, Vector2 size, const std::string& sprite,
                 Color color = Color::white()) {
    UiImage* image = ui::CreateImage(parent, name, at, size, color, sprite);
    image->raycastTarget = false;
    return image;
}

// Setting both anchors to one point makes the position an offset from that point of the parent:
// anchor {1, 1} with {-60, -46} is 60 left of and 46 below the top-right corner. It replaces the
// position given at creation, which is why callers pass {} there. The object must already have a
// RectTransform.
void Anchor(GameObject* go, Vector2 anchor, Vector2 at) {
    auto* rect = go->GetComponent<RectTransform>();
    rect->anchorMin = rect->anchorMax = anchor;
    rect->SetAnchoredPosition(at);
}

// The other button helpers all go through here, which is how each menu button gets its
// ButtonEffect.
Button* PressButton(GameObject* parent, const std::string& name, Vector2 at, Vector2 size, const std::string& face) {
    Button* b = ui::CreateButton(parent, name, at, size, Color::white(), face);
    b->gameObject()->AddComponent<ButtonEffect>();
    return b;
}

Button* TextButton(GameObject* parent, const std::string& name, Vector2 at, Vector2 size, const std::string& face,
                   const std::string& text, int fontSize) {
    Button* b = PressButton(parent, name, at, size, face);
    Label(b->gameObject(), "Label", {0, 4}, size, text, fontSize);
    return b;
}

// The icon takes 55% of the face, so a button of 84 gets a picture of 46.2. The child must keep
// the name "Icon", since the next-skin arrow is looked up by it and mirrored.
Button* RoundButton(GameObject* parent, const std::string& name, Vector2 at, float size, const std::string& face,
                    const std::string& icon) {
    Button* b = PressButton(parent, name, at, {size, size}, face);
    Picture(b->gameObject(), "Icon", {0, 3}, {size * 0.55f, size * 0.55f}, icon);
    return b;
}

// A red dot on a button's top-right corner.
GameObject* NotificationDot(Button* button, Vector2 buttonSize) {
    // On a 150 by 118 side button the centre lands at (61, 45). With a half width of 17 the dot
    // reaches (78, 62) and sticks out 3 units past both edges.
    return Picture(button->gameObject(), "Dot", {buttonSize.x * 0.5f - 14, buttonSize.y * 0.5f - 14}, {34, 34},
                   "ui/dot_on", Color::FromRGBA8(255, 70, 70))
        ->gameObject();
}

// A tall side button: an icon over a caption.
Button* SideButton(GameObject* parent, const std::string& name, Vector2 anchor, Vector2 at, const std::string& face,
                   const std::string& icon, const std::string& caption, Text** captionOut = nullptr) {
    // The position is left at zero because Anchor sets it on the next line, relative to the chosen
    // edge.
    Button* b = PressButton(parent, name, {}, kSideButton, face);
    Anchor(b->gameObject(), anchor, at);
    Picture(b->gameObject(), "Icon", {0, 18}, {66, 66}, icon);
    Text* t = Label(b->gameObject(), "Caption", {0, -34}, {kSideButton.x - 10, 40}, caption, 28);
    if (captionOut) *captionOut = t;
    return b;
}

// Pointers to the parts of one counter that are needed after it is built: the text for the menu to
// write, the icon for the matching burst, and the root as parent of the plus button. The scene's
// objects own them; this struct does not.
struct Counter {
    Text* text = nullptr;
    GameObject* icon = nullptr;
    GameObject* root = nullptr;
};

// The x offset runs from the middle of the top edge. On the 200 wide plate the icon's centre is at
// -70 and the value's box is 130 wide around 18, from -47 to 83, so the number stays clear of the
// left end.
Counter BuildCounter(GameObject* parent, const std::string& name, float x, const std::string& icon) {
    Counter c;
    c.root = Picture(parent, name, {}, kCounterSize, "ui/counter", kPanelTint)->gameObject();
    Anchor(c.root, {0.5f, 1}, {x, kTopRowY});
    c.icon = Picture(c.root, "Icon", {-kCounterSize.x * 0.5f + 30, 0}, {54, 54}, icon)->gameObject();
    c.text = Label(c.root, "Value", {18, 0}, {kCounterSize.x - 70, kCounterSize.y - 8}, "0", 32);
    return c;
}

// A "+" on a counter's right end, for the shop.
Button* PlusButton(const Counter& counter, const std::string& name) {
    return RoundButton(counter.root, name, {kCounterSize.x * 0.5f, 0}, 50, "ui/button_round_green", "ui/icon_plus");
}

void BuildCamera(Scene& scene) {
    GameObject* cam = scene.CreateObject("Main Camera");
    cam->tag = "MainCamera";
    cam->transform().SetPosition({0, 0, kCameraDepth});
    cam->AddComponent<Camera>()->backgroundColor = Color::FromRGBA8(120, 190, 235);
}

// Depth and sorting order are set separately: at places the object in the world, while order
// decides what covers what within the Background layer. Without a size the sprite keeps its own
// dimensions and the tiled flag has no effect.
void BackgroundPart(Scene& scene, GameObject* root, const std::string& region, Vector3 at, int order,
                    std::optional<Vector2> size, bool tiled = false, Color color = Color::white()) {
    // The object is named after the last part of the region, so "bg/day/sky" becomes "sky".
    // Without a slash rfind gives npos, adding 1 wraps to 0, and the whole name is used.
    GameObject* go = scene.CreateObject(region.substr(region.rfind('/') + 1), root);
    go->transform().SetLocalPosition(at);
    auto* r = go->AddComponent<SpriteRenderer>();
    r->sprite = AtlasLibrary::Get().FindSprite(region);
    r->sortingLayerName = "Background";
    r->sortingOrder = order;
    r->color = color;
    if (size) {
        r->drawMode = tiled ? SpriteDrawMode::Tiled : SpriteDrawMode::Stretched;
        r->size = *size;
    }
}

// A bright day sky with hills, in the world so the bursts fly over it.
void BuildBackground(Scene& scene) {
    GameObject* root = scene.CreateObject("MenuBackground");
    // World size of the screen at 100 canvas units to one world unit, plus one unit of margin:
    // 1280 x 720 gives 13.8 x 8.2. The hill strips use the same width and repeat their sprite
    // along it instead of stretching.
    const float w = kScreen.x / 100.0f + 1, h = kScreen.y / 100.0f + 1;
    BackgroundPart(scene, root, "bg/day/sky", {0, 0, 3}, 0, Vector2{w, h});
    BackgroundPart(scene, root, "bg/day/sun", {4.4f, 2.2f, 2}, 1, std::nullopt);
    BackgroundPart(scene, root, "bg/day/cloud_1", {-4.3f, 2.4f, 2}, 2, std::nullopt);
    BackgroundPart(scene, root, "bg/day/cloud_2", {2.0f, 2.9f, 2}, 2, std::nullopt);
    BackgroundPart(scene, root, "bg/day/hills_far", {0, -2.3f, 2}, 3, Vector2{w, 2.56f}, true);
    BackgroundPart(scene, root, "bg/day/hills_near", {0, -3.0f, 1}, 4, Vector2{w, 2.0f}, true);
    // A nearer row covers the foot of the hills down to the screen's edge.
    BackgroundPart(scene, root, "bg/day/hills_near", {1.7f, -3.7f, 0}, 5, Vector2{w + 4, 2.0f}, true,
                   Color::FromRGBA8(215, 235, 205));
}

// Makes a one-shot spray that stays inert until it is activated: the object is switched off before
// its components are added, and playOnAwake is off as well. ParticleGold is given the target the
// pictures fly to, and the returned pointer is the menu's handle for starting the effect.
ParticleGold* BuildBurst(Scene& scene, const std::string& name, const std::string& sprite, GameObject* target) {
    GameObject* go = scene.CreateObject(name);
    go->SetActive(false);  // the menu activates it where the burst starts
    auto* effect = go->AddComponent<ParticleSystem>();
    effect->sprite = AtlasLibrary::Get().FindSprite(sprite);
    effect->settings.playOnAwake = false;
    effect->settings.loop = false;
    effect->settings.duration = 1.0f;
    effect->settings.emissionRate = 0;
    // Pictures live 1.4 seconds, longer than the 1 second duration of the system, so they are
    // still in flight after the emitting period has ended.
    effect->settings.startLifetime = FloatRange{kBurstLifetimeSeconds};
    effect->settings.startSize = FloatRange{kBurstSizeUnits * 0.8f, kBurstSizeUnits};
    effect->settings.startRotation = FloatRange{-25.0f, 25.0f};
    effect->settings.shapeAngle = 180.0f;
    effect->settings.sizeOverLifetimeEnd = 0.6f;
    // With the emission rate at 0 this burst is the only source, and all 14 pictures appear at
    // time 0. The particle limit below equals the count, so raising one without the other would
    // cut the burst short.
    effect->settings.bursts = {ParticleBurst{.time = 0, .count = kCoinBurst}};
    effect->settings.maxParticles = kCoinBurst;
    effect->sortingLayerName = "Foreground";
    auto* gold = go->AddComponent<ParticleGold>();
    gold->transformTarget = target;
    gold->minSpeed = 4.0f;
    gold->maxSpeed = 7.0f;
    return gold;
}

// Builds the ball with its glow, shadow, skin arrows and the get and try buttons. The glow and the
// shadow are created before the ball so that they come earlier in the tree and lie behind it. The
// shadow's y is 30 - 280 * 0.44 = -93.2, near the lower edge of the ball's box, and it moves along
// if kBallAt or kBallBox changes.
void BuildBall(GameObject* canvas, MenuController& menu) {
    Picture(canvas, "BallGlow", kBallAt, {kBallBox * 1.3f, kBallBox * 1.3f}, "fx/trail",
            Color::FromRGBA8(255, 250, 210, 150));
    Picture(canvas, "BallShadow", {kBallAt.x, kBallAt.y - kBallBox * 0.44f}, {kBallBox * 0.7f, 36}, "fx/dust",
            Color(0, 0, 0, 0.25f));
    GameObject* view = ui::CreateRect(canvas, "Ball", kBallAt, {kBallBox, kBallBox});
    auto* skeleton = view->AddComponent<SkeletonAnimation>("ball", "classic");
    // The ball keeps moving while game time is slowed or stopped.
    skeleton->unscaledTime = true;
    auto* graphic = view->AddComponent<SkeletonGraphic>();
    graphic->canvasUnitsPerUnit = kBallCanvasUnitsPerUnit;
    graphic->raycastTarget = false;
    auto* ball = view->AddComponent<BallMenuController>();
    // The controller drives the skeleton on its own object, so both have to be added to the view
    // before they are joined here.
    ball->ball = skeleton;
    menu.ball = ball;

    menu.prevSkinButton = RoundButton(canvas, "PrevSkinButton", {kBallAt.x - kArrowOffset, kBallAt.y}, 96,
                                      "ui/button_round_blue", "ui/icon_back");
    Button* next = RoundButton(canvas, "NextSkinButton", {kBallAt.x + kArrowOffset, kBallAt.y}, 96,
                               "ui/button_round_blue", "ui/icon_back");
    // The back arrow turned round points the other way.
    next->gameObject()->Find("Icon")->transform().SetLocalScale(Vector3{-1, 1, 1});
    menu.nextSkinButton = next;

    const Vector2 size{250, 84};
    // The advertisement mark on the left, the word beside it.
    auto adButton = [&](const char* name, const char* face, const char* text) {
        Button* b = TextButton(canvas, name, kSkinButtonAt, size, face, text, 34);
        // TextButton centres its label, so it is moved 22 to the right here to leave room for the
        // advertisement mark at -82. The lookup depends on the child's name "Label".
        b->gameObject()->Find("Label")->GetComponent<RectTransform>()->SetAnchoredPosition({22, 4});
        Picture(b->gameObject(), "AdIcon", {-82, 4}, {50, 50}, "ui/icon_ads");
        return b;
    };
    // Both buttons stand at kSkinButtonAt with the same size, so they would cover each other if
    // shown together.
    menu.buySkinButton = adButton("BuySkinButton", "ui/button_orange", "GET IT");
    menu.trySkinButton = adButton("TrySkinButton", "ui/button_purple", "TRY IT");
}

// The counters are returned through the last three parameters because their icons are needed again
// when the scene builder connects the bursts. They sit at -230, 0 and 230; at 200 wide that leaves
// 30 between the plates. Stars have no plus button, only lives and coins do.
void BuildTopBar(GameObject* canvas, MenuController& menu, Counter& life, Counter& coin, Counter& star) {
    life = BuildCounter(canvas, "LifeCounter", -kCounterGap, "ui/icon_heart");
    coin = BuildCounter(canvas, "CoinCounter", 0, "ui/icon_coin");
    star = BuildCounter(canvas, "StarCounter", kCounterGap, "ui/icon_star");
    menu.lifeText = life.text;
    menu.coinText = coin.text;
    menu.starText = star.text;
    menu.addMoreLifeButton = PlusButton(life, "AddMoreLifeButton");
    menu.addMoreCoinButton = PlusButton(coin, "AddMoreCoinButton");

    Button* settings = RoundButton(canvas, "SettingsButton", {}, 84, "ui/button_round_purple", "ui/icon_settings");
    Anchor(settings->gameObject(), {0, 1}, {60, kTopRowY});
    menu.settingsButton = settings;
    Button* shop = RoundButton(canvas, "ShopButton", {}, 84, "ui/button_round_green", "ui/icon_shop");
    Anchor(shop->gameObject(), {1, 1}, {-60, kTopRowY});
    menu.shopButton = shop;
}

// Fills the columns on the left and right edges. Rows are 140 apart (130, -10, -150) and a button
// is 118 high, which leaves 22 between them. Where a caption changes at run time its Text is
// handed to the menu along with the button.
void BuildSideButtons(GameObject* canvas, MenuController& menu) {
    Text* lifeValue = nullptr;
    Text* coinValue = nullptr;
    Button* adLife = SideButton(canvas, "AdLifeButton", {0, 0.5f}, {kSideColumnX, 130}, "ui/button_round_green",
                                "ui/icon_heart", "+0", &lifeValue);
    Picture(adLife->gameObject(), "AdIcon", {kSideButton.x * 0.5f - 18, kSideButton.y * 0.5f - 16}, {44, 44}, "ui/icon_ads");
    Button* adCoin = SideButton(canvas, "AdCoinButton", {0, 0.5f}, {kSideColumnX, -10}, "ui/button_round_green",
                                "ui/icon_coin", "+0", &coinValue);
    Picture(adCoin->gameObject(), "AdIcon", {kSideButton.x * 0.5f - 18, kSideButton.y * 0.5f - 16}, {44, 44}, "ui/icon_ads");
    menu.adLifeButton = adLife;
    menu.adCoinButton = adCoin;
    menu.adLifeValueText = lifeValue;
    menu.adCoinValueText = coinValue;
    menu.squidGameButton = SideButton(canvas, "SquidGameButton", {0, 0.5f}, {kSideColumnX, -150}, "ui/button_round_red",
                                      "ui/icon_play", "RACE");

    // The wheel's prizes come by chance: the version under store review shows no wheel.
    GameObject* reviewHidden = ui::CreateRect(canvas, "ReviewHidden", {}, kScreen);
    // The wrapper has to span the whole canvas: the spin button is anchored to the right edge of
    // its parent, and only a parent as wide as the canvas puts it in line with the gift button
    // below, which hangs on the canvas directly.
    reviewHidden->GetComponent<RectTransform>()->Stretch();
    reviewHidden->AddComponent<ReviewVersionHider>();
    Button* spin = SideButton(reviewHidden, "SpinButton", {1, 0.5f}, {-kSideColumnX, 130}, "ui/button_round_blue",
                              "ui/icon_wheel", "SPIN");
    // The dot is a child of its button, so it also disappears with the spin button when the
    // wrapper is hidden.
    menu.wheelNotiObj = NotificationDot(spin, kSideButton);
    menu.spinButton = spin;
    Button* gift = SideButton(canvas, "GiftButton", {1, 0.5f}, {-kSideColumnX, -10}, "ui/button_round_blue",
                              "ui/icon_gift", "GIFT");
    menu.giftNotiObj = NotificationDot(gift, kSideButton);
    menu.giftButton = gift;
    Text* offerTime = nullptr;
    menu.specialOfferButton = SideButton(canvas, "SpecialOfferButton", {1, 0.5f}, {-kSideColumnX, -150},
                                         "ui/button_round_orange", "ui/crown", "00:00:00", &offerTime);
    // The countdown has eight characters and the caption box is 140 wide, so it needs a smaller
    // size than the 28 of the other captions.
    offerTime->fontSize = 22;
    menu.specialOfferTimeText = offerTime;
}

// Lays out the buttons along the bottom edge, measured from its middle except for the level list,
// which hangs in the right corner. Play and next share the centre and the same size, so showing
// one means hiding the other.
void BuildBottomRow(GameObject* canvas, MenuController& menu) {
    auto bottom = [](Button* b, float x) {
        Anchor(b->gameObject(), {0.5f, 0}, {x, kBottomRowY});
        return b;
    };
    menu.playButton = bottom(TextButton(canvas, "PlayButton", {}, kMainButton, "ui/button_green", "PLAY", 46), 0);
    menu.nextButton = bottom(TextButton(canvas, "NextButton", {}, kMainButton, "ui/button_green", "NEXT", 46), 0);
    // Centred at 170 and 260 wide, this button spans 40 to 300, while play and next reach 150. It
    // therefore belongs with the double or skip button on the left, which spans -320 to -20, and
    // not with the centre ones.
    menu.continueButton =
        bottom(TextButton(canvas, "ContinueButton", {}, {260, 96}, "ui/button_blue", "CONTINUE", 36), kPairOffset);

    Button* levels = TextButton(canvas, "SelectLevelButton", {}, {220, 90}, "ui/button_yellow", "LEVELS", 36);
    Anchor(levels->gameObject(), {1, 0}, kCornerButtonAt);
    menu.selectLevelButton = levels;
}

// The root is as large as the screen although only the ribbon is visible, so that buttons added to
// it can be anchored to the bottom edge exactly like those placed directly on the canvas.
GameObject* Banner(GameObject* canvas, const std::string& name, const std::string& title, Color ribbon) {
    GameObject* banner = ui::CreateRect(canvas, name, {}, kScreen);
    GameObject* band = Picture(banner, "Ribbon", kBannerAt, {520, 104}, "ui/ribbon", ribbon)->gameObject();
    Label(band, "Title", {0, 8}, {440, 70}, title, 44)->bold = true;
    return banner;
}

// The double and skip buttons are children of their banners, so hiding a banner takes its button
// with it. Both use the same size and place, which lets either one pair with continue.
void BuildBanners(GameObject* canvas, MenuController& menu) {
    GameObject* win = Banner(canvas, "LevelWinBanner", "LEVEL CLEAR!", Color::white());
    menu.levelWinBanner = win;
    // The double button lives on the win banner, left of continue.
    Button* twice = PressButton(win, "DoubleValueButton", {}, {300, 104}, "ui/button_orange");
    Anchor(twice->gameObject(), {0.5f, 0}, {-kPairOffset, kBottomRowY});
    Picture(twice->gameObject(), "AdIcon", {-112, 6}, {54, 54}, "ui/icon_ads");
    menu.multipleText = Label(twice->gameObject(), "Multiple", {-40, 6}, {80, 60}, "x5", 38);
    Picture(twice->gameObject(), "Coin", {30, 6}, {42, 42}, "ui/icon_coin");
    Text* value = Label(twice->gameObject(), "Value", {92, 6}, {100, 60}, "0", 32);
    value->alignment = TextAnchor::MiddleLeft;
    // Left alignment makes the number grow to the right from a fixed start: the 100 wide box
    // centred at 104 begins at 54, just past the coin, whose right edge is at 51.
    value->gameObject()->GetComponent<RectTransform>()->SetAnchoredPosition({104, 6});
    menu.doubleValueText = value;
    menu.doubleValueButton = twice;

    GameObject* lose = Banner(canvas, "LevelLoseBanner", "LEVEL FAILED", Color::FromRGBA8(150, 160, 185));
    menu.levelLoseBanner = lose;
    // The leading spaces push the centred word to the right, clear of the advertisement mark on
    // the left.
    Button* skip = TextButton(lose, "SkipLevelButton", {}, {300, 104}, "ui/button_orange", "    SKIP", 42);
    Anchor(skip->gameObject(), {0.5f, 0}, {-kPairOffset, kBottomRowY});
    Picture(skip->gameObject(), "AdIcon", {-95, 6}, {56, 56}, "ui/icon_ads");
    menu.skipLevelButton = skip;
}

// Counted once, when the scene is built, so the data manager must exist by then for the pages to
// follow maxLevel. Without one a single level is assumed and the popup can still be built.
int32_t ShippedPages() {
    const GameDataManager* data = GameDataManager::Instance();
    return LevelPages::PageCount(data ? data->maxLevel : 1, 15);
}

// Creates the shared popup layer first, since every popup needs its root as parent, then the
// popups, and stores them in a hub that the menu reaches through menu.popups. The hub stands on an
// object of its own outside the popup canvas. Popups under one root follow creation order in the
// tree, so moving a call can change which one lies on top.
void BuildPopups(Scene& scene, MenuController& menu) {
    PopupLayer layer = BuildPopupLayer(scene);
    if (layer.shade) layer.shade->color = kShade;  // the menu's night-blue dim
    auto* hub = scene.CreateObject("PopupMenuController")->AddComponent<PopupMenuController>();
    hub->controller = layer.controller;
    PopupSelectLevel* select = BuildPopupSelectLevel(layer.root, ShippedPages());
    hub->popupSelectLevel = select;
    PopupRate* rate = BuildPopupRate(layer.root);
    hub->popupRate = rate;
    hub->popupReceiveSkin = BuildPopupReceiveSkin(layer.root);
    hub->popupSettings = BuildPopupSettings(layer.root);
    hub->popupQuit = BuildPopupQuit(layer.root);
    hub->popupLuckySpin = BuildPopupLuckySpin(layer.root);
    hub->popupDoubleReward = BuildPopupDoubleReward(layer.root);
    hub->popupDaily = BuildPopupDailyGift(layer.root);
    hub->popupGift = BuildPopupGift(layer.root);
    hub->popupLottery = BuildPopupLottery(layer.root);
    // Over the others: an offline tap on any of them opens it.
    BuildPopupNoInternet(layer);
    hub->popupShop = BuildPopupShop(layer.root);
    hub->popupSpecialOffer = BuildPopupSpecialOffer(layer.root);
    if (layer.controller) {
        // The callback is stored in the controller and may outlive the hub. The weak reference
        // then gives null and the back action does nothing, where a plain pointer would dangle.
        WeakRef<PopupMenuController> quitHub(hub);
        layer.controller->backAtRoot = [quitHub] {
            if (PopupMenuController* h = quitHub.Get()) h->OpenQuit();
        };
    }
    menu.popups = hub;
}

}  // namespace

// The order matters in three places: the root is switched off before the controller is added, the
// top bar comes before the bursts that use its icons, and activation is the last step. A new
// widget that the controller reads when it wakes must be built before that step.
void BuildMenuScene(Scene& scene) {
    BuildCamera(scene);
    scene.CreateObject("ScreenTransition")->AddComponent<ScreenTransition>();
    BuildBackground(scene);

    // The menu canvas is on the Default sorting layer and the popup canvases are on UI, so popups
    // are kept apart from it by layer and not by order number.
    Canvas* canvas = ui::CreateCanvas(scene, "MenuCanvas", 0, "Default");
    canvas->gameObject()->GetComponent<RectTransform>()->SetSize(kScreen);
    GameObject* root = canvas->gameObject();
    // The controller wakes after its widgets and popups are in place.
    root->SetActive(false);
    auto* menu = root->AddComponent<MenuController>();

    BuildBanners(root, *menu);
    BuildBall(root, *menu);
    Counter life, coin, star;
    BuildTopBar(root, *menu, life, coin, star);
    BuildSideButtons(root, *menu);
    BuildBottomRow(root, *menu);
    // The lambda captures nothing and reads a constant with static lifetime, so the menu can keep
    // it for as long as it likes.
    menu->firework = [](GameObject& parent) { return MakeFirework(parent, kFireworkLook); };

    // Each burst gets an empty world object as its target, because the particles move in the world
    // while the counter icons lie on the canvas. The menu receives both the burst and the icon.
    menu->particleGold = BuildBurst(scene, "ParticleGold", "ui/icon_coin", scene.CreateObject("CoinTarget"));
    menu->particleHeart = BuildBurst(scene, "ParticleHeart", "ui/icon_heart", scene.CreateObject("LifeTarget"));
    menu->particleStar = BuildBurst(scene, "ParticleStar", "ui/icon_star", scene.CreateObject("StarTarget"));
    menu->coinIcon = coin.icon;
    menu->lifeIcon = life.icon;
    menu->starIcon = star.icon;

    BuildPopups(scene, *menu);
    BuildSceneSound(scene, SceneSoundKind::Menu, AudioSystem::Instance().clips());
    root->SetActive(true);
}

}  // namespace rb::game
