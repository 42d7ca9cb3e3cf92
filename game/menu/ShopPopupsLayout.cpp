/*
 * Assembles the shop and the special offer as trees of UI objects and gives each popup component
 * references to the parts it drives. Small builders make one tab, one skin cell, one board or one
 * shop card; the two public functions place them inside the frame that TitledPopup returns through
 * a Shell. Skin cells are not created while the shop is built: each board receives BuildSkinItem
 * as its template and calls it when it initialises. Both popups are switched off as the last step.
 */
#include "game/menu/ShopPopupsLayout.h"

#include <array>
#include <string>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiImage.h"
#include "game/data/ShopData.h"
#include "game/menu/PopupShop.h"
#include "game/menu/PopupSpecialOffer.h"
#include "game/menu/ShopBoard.h"
#include "game/menu/ShopItem.h"
#include "game/menu/ShopMenuToggle.h"
#include "game/menu/SkinBoards.h"
#include "game/menu/SkinItem.h"
#include "game/services/PopupWidgets.h"

namespace rb::game {

using namespace popup_ui;

namespace {

// The shop panel and its parts, in canvas units from the panel's centre.
constexpr Vector2 kShopPanel{1180, 660};
constexpr float kShopPanelY = -20;  // clear of the top edge with its ribbon
// The tab strip is 72 + 2 * 8 = 88 high, so it spans 116 to 204 and stays above the content, whose
// top edge is at -90 + 175 = 85. A change to one of these heights has to respect the other.
constexpr float kTabY = 160, kTabRise = 8;
constexpr Vector2 kTab{200, 72};
constexpr float kTabStep = 216;
constexpr Vector2 kContent{1040, 350};
constexpr float kContentY = -90;

// A skin board: the grid on the left, the preview and its buttons on the right (from the
// content's centre).
constexpr int kColumns = 4;
// Cells of 110 at steps of 120 leave gaps of 10. Row centres fall at 120, 0 and -120, so the outer
// edges lie at 175 and -175, exactly the content's height of 350.
constexpr float kCell = 110, kCellStep = 120;
constexpr float kGridLeft = -440, kGridTop = 120;  // three rows fit
constexpr float kPreviewX = 290;
constexpr float kPreviewBall = 170, kPreviewY = 80;
constexpr float kHintY = -20;
constexpr float kActionY = -115;
// Two buttons of this width at 290 - 118 = 172 and 290 + 118 = 408 reach from 62 to 518: clear of
// the grid, which ends at -25, and just inside the content's edge at 520.
const Vector2 kAction{220, 84};

// A shop entry card.
constexpr Vector2 kCard{236, 320};
constexpr float kCardStep = 256;

constexpr const char* kIdle = "idle";

Text* Outlined(GameObject* parent, const std::string& name, Vector2 at, Vector2 box, const std::string& text, int size) {
    Text* t = Label(parent, name, at, box, text, size);
    t->outline = kOutline;
    return t;
}

SkeletonAnimation* LiveBall(GameObject* parent, const std::string& name, Vector2 at, float size) {
    SkeletonAnimation* ball = BallView(parent, name, at, size);
    // ShowOnView in SkinBoard.cpp restarts startingAnimation after each change of skin and skips
    // that when the name is empty, so the preview depends on this being set.
    ball->startingAnimation = kIdle;
    return ball;
}

// A price button: the currency's picture on the left, the amount beside it.
Button* PriceButton(GameObject* parent, const std::string& name, Vector2 at, const std::string& icon, Text** amount) {
    Button* b = PressButton(parent, name, at, kAction, "ui/button_green");
    Picture(b->gameObject(), "Icon", {-kAction.x / 2 + 44, 4}, {52, 52}, icon);
    *amount = Outlined(b->gameObject(), "Price", {28, 4}, {kAction.x - 100, kAction.y - 10}, "0", 36);
    return b;
}

Toggle* BuildTab(GameObject* panel, ToggleGroup* group, int index, const std::string& icon, const std::string& caption) {
    const float x = (static_cast<float>(index) - 2.0f) * kTabStep;
    // A clear hit area that stays put; the face inside rises and sinks.
    GameObject* hit = ui::CreateImage(panel, caption + "Tab", {x, 0}, kTab, Color::clear())->gameObject();
    auto* toggle = hit->AddComponent<Toggle>();
    // The first tab alone starts on, matching the ShopBoard, which is the one content left active.
    // The state is set silently, before the toggle joins the group and before ShopMenuToggle
    // listens to it.
    toggle->SetIsOnWithoutNotify(index == 0);
    toggle->SetGroup(group);
    GameObject* face = ui::CreateRect(hit, "Face", {}, kTab);
    UiImage* off = Picture(face, "Off", {}, kTab, "ui/tab_off");
    UiImage* on = Picture(face, "On", {}, kTab, "ui/tab_on");
    Picture(face, "Icon", {-kTab.x / 2 + 36, 4}, {46, 46}, icon);
    Outlined(face, "Caption", {22, 4}, {kTab.x - 64, kTab.y - 16}, caption, 24);
    auto* look = hit->AddComponent<ShopMenuToggle>();
    // ShopMenuToggle::Init gives up with a warning when tab is unset, and it reads the heights
    // below to place the face, so all of these must be set before it runs.
    look->tab = toggle;
    look->target = face;
    look->yOn = kTabRise;
    look->yOff = 0;
    look->onObjects.emplace_back(on);
    look->offObjects.emplace_back(off);
    return toggle;
}

// SkinBoard::Init calls this once per skin in sorted order, so index is only a place in the grid.
// Index 6 gives column 6 % 4 = 2 and row 6 / 4 = 1, thus x = -440 + 240 = -200 and y = 120 - 120 =
// 0.
SkinItem* BuildSkinItem(GameObject& container, int index) {
    const Vector2 at{kGridLeft + static_cast<float>(index % kColumns) * kCellStep,
                     kGridTop - static_cast<float>(index / kColumns) * kCellStep};
    Toggle* toggle = ui::CreateToggle(&container, "Skin" + std::to_string(index), at, {kCell, kCell}, false);
    GameObject* go = toggle->gameObject();
    if (auto* back = go->GetComponent<UiImage>()) {
        back->spriteName = "ui/skin_slot";
        back->color = Color::white();
    }
    auto* ring = dynamic_cast<UiImage*>(toggle->graphic.Get());
    if (ring) {
        ring->spriteName = "ui/skin_slot_on";
        ring->color = Color::white();
        ring->gameObject()->GetComponent<RectTransform>()->SetSize({kCell, kCell});
    }
    auto* item = go->AddComponent<SkinItem>();
    item->toggle = toggle;
    item->selected = ring ? ring->gameObject() : nullptr;
    SkeletonAnimation* ball = LiveBall(go, "Ball", {0, 4}, kCell * 0.72f);
    item->skinView = ball;
    // The marks sit on the ball's rim, as badges of it.
    GameObject* on = ball->gameObject();
    // Offsets count from the ball's centre: the lock comes to (31, -35), lower right, and the tick
    // to (35, 31), upper right, so the two do not overlap when both show.
    item->locked = Picture(on, "Lock", {kCell / 2 - 24, -kCell / 2 + 20}, {44, 44}, "ui/icon_lock")->gameObject();
    item->usingObj = Picture(on, "InUse", {kCell / 2 - 20, kCell / 2 - 24}, {38, 38}, "ui/tick")->gameObject();
    return item;
}

// What every skin board has: the grid, the preview, the select button and the in-use mark.
template <typename Board>
Board* BuildSkinBoard(GameObject* panel, const std::string& name, PopupShop* shop) {
    GameObject* content = ui::CreateRect(panel, name, {0, kContentY}, kContent);
    content->SetActive(false);
    auto* board = content->AddComponent<Board>();
    board->shop = shop;
    board->group = content->AddComponent<ToggleGroup>();
    board->container = ui::CreateRect(content, "Items", {}, kContent);
    // The board calls this for its skins on every Init, after removing all children of container,
    // so nothing permanent may be placed under container.
    board->skinItemTemplate = BuildSkinItem;
    Picture(content, "Glow", {kPreviewX, kPreviewY}, {kPreviewBall * 1.3f, kPreviewBall * 1.3f}, "fx/sparkle",
            Color::FromRGBA8(255, 240, 160, 170));
    board->skinView = LiveBall(content, "Preview", {kPreviewX, kPreviewY}, kPreviewBall);
    // The select button, the in-use mark and the boards' own action buttons share one spot.
    // SkinBoard::SetButtons shows only one of these three groups at a time, so a button added here
    // has to belong to one of them.
    board->selectButton =
        TextButton(content, "SelectButton", {kPreviewX, kActionY}, {240, 84}, "ui/button_blue", "SELECT", 36);
    GameObject* inUse = ui::CreateRect(content, "Selected", {kPreviewX, kActionY}, {240, 84});
    Picture(inUse, "Tick", {-84, 0}, {56, 56}, "ui/tick");
    Label(inUse, "Word", {24, 0}, {170, 60}, "IN USE", 36, kDark);
    board->selected = inUse;
    return board;
}

// A board that sells a random locked skin for a currency, beside a try by video.
template <typename Board>
Board* BuildPayBoard(GameObject* panel, const std::string& name, PopupShop* shop, const std::string& currency,
                     const std::string& hint, WeakRef<Button> Board::*tryButton, const std::string& tryName) {
    // The two pay boards keep their video button under different member names, viewAdButton and
    // trySkinButton. The caller passes a pointer to the member, so one body serves both.
    auto* b = BuildSkinBoard<Board>(panel, name, shop);
    Text* price = nullptr;
    b->unlockButton = PriceButton(b->gameObject(), "UnlockButton", {kPreviewX - 118, kActionY}, currency, &price);
    b->valueText = price;
    b->*tryButton = VideoButton(b->gameObject(), tryName, {kPreviewX + 118, kActionY}, kAction, "ui/button_purple",
                                "TRY IT");
    Label(b->gameObject(), "Hint", {kPreviewX, kHintY - 26}, {440, 40}, hint, 26, kDark);
    return b;
}

ShopItem* BuildShopEntry(GameObject* board, int index, ShopId id, const std::string& title, const std::string& icon,
                         const std::string& what) {
    // Four cards are centred between indexes 1 and 2, at -384, -128, 128 and 384. With a width of
    // 236 they leave gaps of 20 and end at 502, inside the content's half width of 520.
    const float x = (static_cast<float>(index) - 1.5f) * kCardStep;
    GameObject* card = Picture(board, std::string("Entry_") + std::string(ToString(id)), {x, 12}, kCard, "ui/panel")
                           ->gameObject();
    auto* item = card->AddComponent<ShopItem>();
    item->shopId = id;
    Outlined(card, "Title", {0, 120}, {kCard.x - 30, 50}, title, 32);
    Picture(card, "Icon", {0, 45}, {100, 100}, icon);
    Label(card, "What", {0, -35}, {kCard.x - 30, 56}, what, 24, kDark);
    const Vector2 button{206, 80};
    Button* buy = VideoButton(card, "BuyButton", {0, -110}, button, "ui/button_orange", "0/0");
    // AdIcon and Label are found by name among the button's children, so these strings must match
    // the names VideoButton gives them. Label must exist, as its Text is fetched straight from the
    // result.
    item->adIcon = buy->gameObject()->Find("AdIcon");
    item->price = buy->gameObject()->Find("Label")->GetComponent<Text>();
    item->buyButton = buy;
    GameObject* owned = Picture(card, "Purchased", {0, -110}, button, "ui/button_grey")->gameObject();
    Picture(owned, "Tick", {-62, 4}, {50, 50}, "ui/tick");
    Outlined(owned, "Word", {22, 4}, {120, 60}, "OWNED", 30);
    item->purchased = owned;
    return item;
}

// Read once, while the popup is built, so a later catalogue change does not alter the card's
// caption. A missing row gives an empty string.
std::string Amount(ShopId id) {
    auto row = ShopData::Instance()->GetItemById(id);
    return row ? std::to_string(row->reward.coinValue) : std::string();
}

}  // namespace

PopupShop* BuildPopupShop(GameObject* popupRoot) {
    Shell s;
    auto* p = TitledPopup<PopupShop>(popupRoot, "PopupShop", kShopPanel, "Shop", s);
    s.container->GetComponent<RectTransform>()->SetAnchoredPosition({0, kShopPanelY});
    p->closeButton = CornerClose(s.container, kShopPanel);

    GameObject* tabs = ui::CreateRect(s.container, "Tabs", {0, kTabY}, {kTabStep * 5, kTab.y + 2 * kTabRise});
    auto* group = tabs->AddComponent<ToggleGroup>();
    p->shopToggle = BuildTab(tabs, group, 0, "ui/icon_shop", "SHOP");
    p->premiumToggle = BuildTab(tabs, group, 1, "ui/crown", "VIP");
    p->rescueToggle = BuildTab(tabs, group, 2, "ui/icon_rescue", "RESCUE");
    p->coinToggle = BuildTab(tabs, group, 3, "ui/icon_coin", "COINS");
    p->starToggle = BuildTab(tabs, group, 4, "ui/icon_star", "STARS");

    GameObject* shopContent = ui::CreateRect(s.container, "ShopBoard", {0, kContentY}, kContent);
    auto* shopBoard = shopContent->AddComponent<ShopBoard>();
    shopBoard->shop = p;
    shopBoard->shopItemList = {
        BuildShopEntry(shopContent, 0, ShopId::coin, "COINS", "ui/icon_coin", "+" + Amount(ShopId::coin) + " coins"),
        BuildShopEntry(shopContent, 1, ShopId::life, "LIVES", "ui/icon_heart", "Unlimited lives"),
        BuildShopEntry(shopContent, 2, ShopId::ad, "NO ADS", "ui/icon_noads", "No more ads"),
        BuildShopEntry(shopContent, 3, ShopId::subscription, "VIP", "ui/crown", "Every VIP skin"),
    };
    p->shopTab = shopBoard;

    // The lambda runs at once. It keeps the local b apart from the other boards' and finishes the
    // board before the popup stores it.
    p->premiumTab = [&] {
        auto* b = BuildSkinBoard<PremiumSkinBoard>(s.container, "PremiumBoard", p);
        b->trySkinButton = VideoButton(b->gameObject(), "TrySkinButton", {kPreviewX, kActionY}, {240, 84},
                                       "ui/button_purple", "TRY IT");
        Label(b->gameObject(), "Hint", {kPreviewX, kHintY - 26}, {440, 40}, "Every one is yours with VIP", 26, kDark);
        return b;
    }();
    p->rescueTab = [&] {
        auto* b = BuildSkinBoard<RescueSkinBoard>(s.container, "RescueBoard", p);
        b->unlockButton = VideoButton(b->gameObject(), "UnlockButton", {kPreviewX, kActionY}, {240, 84},
                                      "ui/button_orange", "UNLOCK");
        b->unlockText = Label(b->gameObject(), "UnlockText", {kPreviewX, kHintY - 26}, {420, 40}, "", 28, kDark);
        return b;
    }();
    p->coinTab = BuildPayBoard<CoinSkinBoard>(s.container, "CoinBoard", p, "ui/icon_coin", "A random skin for coins",
                                              &CoinSkinBoard::viewAdButton, "ViewAdButton");
    p->starTab = BuildPayBoard<StarSkinBoard>(s.container, "StarBoard", p, "ui/icon_star", "A random skin for stars",
                                              &StarSkinBoard::trySkinButton, "TrySkinButton");
    s.root->SetActive(false);
    return p;
}

PopupSpecialOffer* BuildPopupSpecialOffer(GameObject* popupRoot) {
    const Vector2 panel{760, 540};
    Shell s;
    auto* p = TitledPopup<PopupSpecialOffer>(popupRoot, "PopupSpecialOffer", panel, "Special Offer", s);
    // Everything sits on the light part of the frame, below its band.
    p->timeText = Label(s.container, "TimeText", {0, 130}, {260, 40}, "00:00:00", 34, kDark);
    // Coins and skin mirror each other at -170 and 170 with the plus between them, and each
    // caption sits 85 below its picture.
    GameObject* coin = Picture(s.container, "Coin", {-170, 40}, {120, 120}, "ui/icon_coin")->gameObject();
    p->coinFrom = coin;
    p->coinText = Outlined(s.container, "CoinValue", {-170, -45}, {220, 44}, "0", 38);
    Outlined(s.container, "Plus", {0, 40}, {60, 70}, "+", 60);
    Picture(s.container, "Glow", {170, 40}, {200, 200}, "fx/sparkle", Color::FromRGBA8(255, 240, 160, 170));
    p->skinView = LiveBall(s.container, "Skin", {170, 40}, 124);
    const auto row = ShopData::Instance()->GetItemById(ShopId::special_offer);
    Label(s.container, "SkinName", {170, -45}, {220, 44}, row ? SkinDisplayName(row->reward.skinName) : "", 30, kDark);
    p->valueAdText = Label(s.container, "Progress", {0, -88}, {240, 36}, "0/0", 30, kDark);
    p->viewAdButton = VideoButton(s.container, "ViewAdButton", {0, -150}, {300, 84}, "ui/button_orange", "GET IT");
    p->closeButton = CornerClose(s.container, panel);
    s.root->SetActive(false);
    return p;
}

}  // namespace rb::game
