/*
 * Assembles the widget trees of the gift box and the lottery and hands their parts to the
 * components that run them. Both builders follow one path: TitledShell gives the frame, the popup
 * component goes on its root, BuildDoor or BuildChest fills the container in a centred row, and
 * the finished root is switched off. Nothing here reads game data, so texts and sprites are
 * starting values that the components replace. Positions are canvas units relative to the parent,
 * and several buttons share a place on purpose.
 */
#include "game/menu/GiftPopupsLayout.h"

#include <string>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/anim/SkeletonGraphic.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiImage.h"
#include "game/menu/BallMenuController.h"
#include "game/menu/ChestItem.h"
#include "game/menu/GiftItem.h"
#include "game/menu/PopupGift.h"
#include "game/menu/PopupLottery.h"
#include "game/services/PopupWidgets.h"

namespace rb::game {

using namespace popup_ui;

namespace {

// Gift box, in canvas units.
const Vector2 kGiftPanel{1180, 620};
// A cell 200 wide on a spacing of 220 leaves 20 between neighbouring doors.
const Vector2 kDoorCell{200, 330};
constexpr float kDoorGap = 220;  // between door centres
constexpr float kDoorRowY = 15;
const Vector2 kDoor{184, 190};
constexpr float kDoorY = 80;     // in the cell
constexpr float kGiftBallSize = 140;
const Color kGlow = Color::FromRGBA8(255, 236, 150, 220);

// Lottery, in canvas units.
const Vector2 kLotteryPanel{1100, 540};
constexpr int kChestCount = 5;
// Chests are 180 wide, so 200 between centres leaves a gap of 20.
constexpr float kChestGap = 200;
constexpr float kChestRowY = -40;
constexpr float kChestViewSize = 150;
constexpr float kChestViewHeight = 110;
// Scale of the chest skeleton: at 80 canvas units to one skeleton unit, the 150-wide view holds
// 1.875 units across.
constexpr float kChestCanvasUnitsPerUnit = 80;

Text* Outlined(GameObject* parent, const std::string& name, Vector2 at, Vector2 box, const std::string& text, int size) {
    Text* t = Label(parent, name, at, box, text, size);
    t->outline = kOutline;
    return t;
}

// Builds one door cell and fills in a GiftItem's references. The column is centred by subtracting
// half of the last index: with three doors, for example, x would be -220, 0 and 220, so a changed
// door count needs no new positions.
GiftItem* BuildDoor(GameObject* container, int index) {
    const float x = (static_cast<float>(index) - (PopupGift::kDoorCount - 1) / 2.0f) * kDoorGap;
    UiImage* bg = Picture(container, "Gift" + std::to_string(index + 1), {x, kDoorRowY}, kDoorCell, "ui/gift_bg");
    GameObject* cell = bg->gameObject();
    auto* item = cell->AddComponent<GiftItem>();
    item->bg = bg;
    // Both looks are handed over by name. GiftItem::Init chooses between them once the skin is
    // known, so the normal sprites used here are a starting look.
    item->normalBg = "ui/gift_bg";
    item->specialBg = "ui/gift_bg_special";
    item->normalDoor = "ui/gift_door";
    item->specialDoor = "ui/gift_door_special";
    UiImage* glow = Picture(cell, "Glow", {0, kDoorY}, {200, 200}, "fx/sparkle");
    glow->color = kGlow;
    item->specialEffect = glow->gameObject();
    SkeletonAnimation* ball = BallView(cell, "Ball", {0, kDoorY}, kGiftBallSize);
    ball->startingAnimation = "idle";
    item->blue = ball->gameObject()->AddComponent<BallMenuController>();
    // Centred at 75 and 190 high, the door spans -20 to 170 in the cell, which covers the ball's
    // view from 10 to 150. GiftItem::Init measures this rect as the fully closed door.
    item->door = Picture(cell, "Door", {0, kDoorY - 5}, kDoor, "ui/gift_door");
    // A placeholder; UpdateValue writes the real progress and price.
    item->numberText = Label(cell, "Number", {0, -42}, {180, 40}, "0/6", 32, kDark);
    item->watchAdButton = VideoButton(cell, "WatchAdButton", {0, -110}, {184, 76}, "ui/button_orange", "+1", 32);
    // Same place and size as the watch button. GiftItem::UpdateValue shows one of the two, or
    // neither once the skin is owned.
    item->claimButton = TextButton(cell, "ClaimButton", {0, -110}, {184, 76}, "ui/button_green", "CLAIM", 32);
    GameObject* claimed = ui::CreateRect(cell, "Claimed", {0, -80}, {184, 120});
    Picture(claimed, "Tick", {0, 14}, {64, 64}, "ui/tick");
    Label(claimed, "Owned", {0, -40}, {180, 36}, "OWNED", 28, kDark);
    item->claimedObj = claimed;
    return item;
}

ChestItem* BuildChest(GameObject* container, int index) {
    // Five chests centre on index 2, so x runs -400, -200, 0, 200, 400.
    const float x = (static_cast<float>(index) - (kChestCount - 1) / 2.0f) * kChestGap;
    GameObject* go = ui::CreateRect(container, "Chest" + std::to_string(index + 1), {x, kChestRowY}, {180, 230});
    auto* chest = go->AddComponent<ChestItem>();
    UiImage* glow = Picture(go, "Glow", {0, 20}, {220, 220}, "fx/sparkle");
    glow->color = kGlow;
    chest->openedObj = glow->gameObject();
    // The chest stands on the bottom edge of its view.
    GameObject* view = ui::CreateRect(go, "View", {0, -40}, {kChestViewSize, kChestViewHeight});
    // With the pivot at the bottom centre, the view's y of -40 becomes its lower edge and its top
    // lies at 70.
    view->GetComponent<RectTransform>()->pivot = {0.5f, 0.0f};
    auto* skeleton = view->AddComponent<SkeletonAnimation>("chest");
    // Unscaled time keeps the chest moving while the game is paused.
    skeleton->unscaledTime = true;
    skeleton->startingAnimation = "idle";
    auto* graphic = view->AddComponent<SkeletonGraphic>();
    graphic->canvasUnitsPerUnit = kChestCanvasUnitsPerUnit;
    // The picture takes no pointer hits, so it cannot catch taps meant for the open buttons.
    graphic->raycastTarget = false;
    chest->chest = skeleton;
    // The prize shows in front of the open chest, within its view.
    GameObject* prize = ui::CreateRect(view, "Prize", {0, 55}, {150, 80});
    GameObject* coin = ui::CreateRect(prize, "Coins", {}, {150, 80});
    Picture(coin, "Coin", {-42, 0}, {56, 56}, "ui/icon_coin");
    Text* value = Outlined(coin, "Value", {32, 0}, {90, 50}, "0", 34);
    value->alignment = TextAnchor::MiddleLeft;
    chest->coinValue = value;
    chest->coinObj = coin;
    SkeletonAnimation* ball = BallView(prize, "Ball", {}, 80);
    ball->startingAnimation = "smile";
    chest->ball = ball;
    // The parent of both prize forms, coins and ball, so they can be shown or hidden together
    // while coinObj and ball are handled apart.
    chest->priceObj = prize;
    chest->freeOpenButton = TextButton(go, "FreeOpenButton", {0, -120}, {176, 76}, "ui/button_green", "OPEN", 32);
    chest->openByAdButton = VideoButton(go, "OpenByAdButton", {0, -120}, {176, 76}, "ui/button_orange", "OPEN", 30);
    return chest;
}

}  // namespace

// The first number is the coin amount, and the third field marks the skin prize. The length
// matches kChestCount, which is set separately, so change the two together.
std::vector<ItemData> LotteryPrizes() {
    return {ItemData{100, 0, {}}, ItemData{200, 0, {}}, ItemData{0, 0, "skin"}, ItemData{300, 0, {}},
            ItemData{500, 0, {}}};
}

PopupGift* BuildPopupGift(GameObject* popupRoot) {
    Shell s = TitledShell(popupRoot, "PopupGift", kGiftPanel, "Gift Box");
    auto* p = s.root->AddComponent<PopupGift>();
    p->container = s.container;
    p->shadowBackground = s.touchStop;
    p->displayType = PopupDisplayType::FadeIn;
    // Added in index order, so giftItems[0] is the leftmost door, named Gift1.
    for (int i = 0; i < PopupGift::kDoorCount; ++i) p->giftItems.emplace_back(BuildDoor(s.container, i));
    p->refreshButton = TextButton(s.container, "RefreshButton", {-170, -235}, {300, 84}, "ui/button_green", "NEW GIFTS", 32);
    // Lies exactly over the plain refresh button, so the two are alternatives and should not show
    // together.
    p->refreshAdButton = VideoButton(s.container, "RefreshAdButton", {-170, -235}, {300, 84}, "ui/button_orange",
                                     "NEW GIFTS", 30);
    p->timeText = Label(s.container, "TimeText", {200, -235}, {400, 44}, "", 30, kDark);
    p->backButton = CornerClose(s.container, kGiftPanel);
    // Switched off last, when the children and references are in place.
    s.root->SetActive(false);
    return p;
}

PopupLottery* BuildPopupLottery(GameObject* popupRoot) {
    Shell s = TitledShell(popupRoot, "PopupLottery", kLotteryPanel, "Lucky Chests");
    auto* p = s.root->AddComponent<PopupLottery>();
    p->container = s.container;
    p->shadowBackground = s.touchStop;
    p->displayType = PopupDisplayType::FadeIn;
    GameObject* best = ui::CreateRect(s.container, "Best", {0, 140}, {420, 110});
    Label(best, "Caption", {-80, 0}, {220, 44}, "Best prize:", 32, kDark);
    UiImage* glow = Picture(best, "Glow", {90, 0}, {150, 150}, "fx/sparkle");
    glow->color = kGlow;
    SkeletonAnimation* ball = BallView(best, "Ball", {90, 0}, 100);
    ball->startingAnimation = "idle";
    p->best = ball;
    p->bestObj = best;
    // Chests and prizes are two separate lists here; which chest yields which prize is not fixed
    // by the layout.
    for (int i = 0; i < kChestCount; ++i) p->chestList.emplace_back(BuildChest(s.container, i));
    p->prizes = LotteryPrizes();
    p->close = CornerClose(s.container, kLotteryPanel);
    s.root->SetActive(false);
    return p;
}

}  // namespace rb::game
