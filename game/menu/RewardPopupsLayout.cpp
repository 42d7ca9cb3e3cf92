/*
 * Builds the widget trees of the wheel, double-reward and daily-gift popups and stores the created
 * widgets in the popup components' fields. The builders share one course: TitledPopup is given a
 * Shell, the parts are placed in its container, and its root is deactivated before the component
 * is returned. What is shown on opening is therefore left to the popup's own code and its caller.
 * The wheel and daily-gift builders also attach their data from the default catalogue.
 */
#include "game/menu/RewardPopupsLayout.h"

#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiImage.h"
#include "game/data/CatalogueStore.h"
#include "game/menu/DailyComponent.h"
#include "game/menu/PopupDailyGift.h"
#include "game/menu/PopupLuckySpin.h"
#include "game/menu/PopupViewAdToDoubleValue.h"
#include "game/menu/SpinItem.h"
#include "game/services/PopupWidgets.h"

namespace rb::game {

using namespace popup_ui;

namespace {

constexpr float kWheelSize = 400;
// The 90-unit box centred here ends at 135 + 45 = 180, inside the wheel's radius of 200.
constexpr float kRim = 135;        // canvas units from the hub to a slot's picture
// Half of a 45-degree slot, which fits a wheel of eight: 360 / 8 / 2 = 22.5.
constexpr float kFaceTurn = 22.5f;  // degrees

}  // namespace

PopupLuckySpin* BuildPopupLuckySpin(GameObject* popupRoot) {
    const Vector2 panel{640, 680};
    Shell s;
    auto* p = TitledPopup<PopupLuckySpin>(popupRoot, "PopupLuckySpin", panel, "Lucky Wheel", s);
    p->data = CatalogueStore::Default().luckySpin();

    GameObject* wheelRoot = ui::CreateRect(s.container, "Wheel", {0, 0}, {kWheelSize, kWheelSize});
    // This child alone is handed over as rollObj; the hub and pointer hang from wheelRoot, so
    // turning the roll leaves them still.
    GameObject* roll = ui::CreateRect(wheelRoot, "Roll", {}, {kWheelSize, kWheelSize});
    // The picture's segments sit half a slot round from the slots' angles.
    UiImage* face = Picture(roll, PopupLuckySpin::kFaceName, {}, {kWheelSize, kWheelSize}, "ui/wheel");
    face->transform().SetLocalEulerAngles({0, 0, kFaceTurn});
    p->rollObj = roll;
    Picture(wheelRoot, "Hub", {}, {92, 92}, "ui/wheel_hub");
    Picture(wheelRoot, "Pointer", {0, kWheelSize / 2 + 5}, {60, 76}, "ui/wheel_pointer");
    // A slot points along its local x axis: its picture and amount sit out on the rim, upright
    // at the top where it is read.
    p->spinItemTemplate = [](GameObject& wheel) {
        // Zero-sized at the wheel's centre, so turning the slot swings its rim child round the
        // hub.
        GameObject* go = ui::CreateRect(&wheel, "Slot", {}, {0, 0});
        auto* item = go->AddComponent<SpinItem>();
        GameObject* at = ui::CreateRect(go, "Rim", {kRim, 0}, {90, 90});
        // Cancels the slot's own turn at the top: a slot at 90 degrees plus this -90 stands at 0,
        // upright.
        at->transform().SetLocalEulerAngles({0, 0, -90});
        item->coinObj = Picture(at, "Coin", {0, 12}, {50, 50}, "ui/icon_coin")->gameObject();
        item->lifeObj = Picture(at, "Life", {0, 12}, {50, 50}, "ui/icon_heart")->gameObject();
        item->skin = BallView(at, "Skin", {0, 0}, 76);
        Text* value = Label(at, "Value", {0, -30}, {100, 36}, "", 28);
        value->outline = kOutline;
        item->valueText = value;
        return item;
    };
    p->timeRemain = Label(s.container, "TimeRemain", {0, -198}, {360, 40}, "08:00:00", 30, kDark);
    // Both spin buttons fill the same rectangle, so no more than one should be active at a time.
    p->freeSpinButton = TextButton(s.container, "FreeSpinButton", {0, -270}, {300, 92}, "ui/button_green", "SPIN FREE");
    p->adSpinButton = VideoButton(s.container, "AdSpinButton", {0, -270}, {300, 92}, "ui/button_orange", "SPIN");
    p->closeButton = CornerClose(s.container, panel);
    s.root->SetActive(false);
    return p;
}

PopupViewAdToDoubleValue* BuildPopupDoubleReward(GameObject* popupRoot) {
    const Vector2 panel{560, 480};
    Shell s;
    auto* p = TitledPopup<PopupViewAdToDoubleValue>(popupRoot, "PopupDoubleReward", panel, "You won!", s);
    // Coin and life share one place; Init activates the one whose value is above zero.
    p->coinObj = Picture(s.container, "Coin", {0, 80}, {120, 120}, "ui/icon_coin")->gameObject();
    p->lifeObj = Picture(s.container, "Life", {0, 80}, {120, 120}, "ui/icon_heart")->gameObject();
    Text* value = Label(s.container, "Value", {0, -10}, {300, 60}, "0", 50);
    value->outline = kOutline;
    p->valueText = value;
    p->watchAd = VideoButton(s.container, "WatchAd", {0, -100}, {320, 92}, "ui/button_orange", "Double it");
    p->noThanks = TextButton(s.container, "NoThanks", {0, -190}, {220, 70}, "ui/button_grey", "No thanks", 30);
    s.root->SetActive(false);
    return p;
}

PopupDailyGift* BuildPopupDailyGift(GameObject* popupRoot) {
    const Vector2 panel{1000, 640};
    Shell s;
    auto* p = TitledPopup<PopupDailyGift>(popupRoot, "PopupDailyGift", panel, "Daily Gift", s);
    p->_dailyGiftData = CatalogueStore::Default().dailyGift();
    // Four days on the top row, three below; day 7 is the big one.
    const Vector2 cell{200, 190};
    // The placement below has seven places, so further rows are ignored and a shorter catalogue
    // leaves out the last days.
    for (size_t i = 0; i < p->_dailyGiftData.data.size() && i < 7; ++i) {
        const bool top = i < 4;
        // Columns are 220 apart round the middle: days 1 to 4 land at x -330, -110, 110 and 330,
        // days 5 to 7 at -220, 0 and 220. Cells 200 wide leave gaps of 20.
        const float x = top ? (static_cast<float>(i) - 1.5f) * 220 : (static_cast<float>(i) - 5.0f) * 220;
        const float y = top ? 130 : -75;
        UiImage* bg = ui::CreateImage(s.container, "Day" + std::to_string(i + 1), {x, y}, cell, Color::white(), "ui/panel");
        bg->raycastTarget = false;
        GameObject* go = bg->gameObject();
        auto* day = go->AddComponent<DailyComponent>();
        day->bgImage = bg;
        day->todaySprite = "ui/panel_dark";
        day->notTodaySprite = "ui/panel";
        Label(go, "Title", {0, 72}, {180, 36}, "DAY " + std::to_string(i + 1), 28)->outline = kOutline;
        day->coinObj = Picture(go, "Coin", {-40, 15}, {64, 64}, "ui/icon_coin")->gameObject();
        day->heartObj = Picture(go, "Heart", {40, 15}, {64, 64}, "ui/icon_heart")->gameObject();
        // Shares the heart's place on the right, while the coin keeps the left to itself.
        day->ballSkel = BallView(go, "Ball", {40, 15}, 90);
        Text* value = Label(go, "Value", {0, -55}, {190, 60}, "", 22);
        value->outline = kOutline;
        day->valueText = value;
        GameObject* gray = ui::CreateImage(go, "Gray", {}, cell, Color(0.2f, 0.2f, 0.25f, 0.6f))->gameObject();
        // The overlay covers the whole cell, so it must not take the taps.
        gray->GetComponent<UiImage>()->raycastTarget = false;
        day->grayObj = gray;
        day->tickObj = Picture(go, "Tick", {60, 55}, {70, 70}, "ui/tick")->gameObject();
        // Appended in catalogue order, so index 0 in _listDay is day 1.
        p->_listDay.emplace_back(day);
    }
    p->_countText = Label(s.container, "Count", {260, -210}, {300, 50}, "", 36, kDark);
    p->_claimButton = TextButton(s.container, "ClaimButton", {-130, -230}, {240, 90}, "ui/button_green", "CLAIM");
    p->_claimX2Button = VideoButton(s.container, "ClaimX2Button", {160, -230}, {300, 90}, "ui/button_orange", "CLAIM x2");
    p->_closeButton = CornerClose(s.container, panel);
    s.root->SetActive(false);
    return p;
}

}  // namespace rb::game
