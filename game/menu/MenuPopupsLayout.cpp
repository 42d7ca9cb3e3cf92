/*
 * Builds three popups from rectangles, pictures, labels and buttons, and hands each popup
 * component the widgets it works with. Each builder makes an inactive full-screen root, adds the
 * popup component, hangs a framed panel under it and fills the component's fields. No listener is
 * added here. The fields have to be set before the popup is first activated, because that is when
 * it hooks its buttons.
 */
#include "game/menu/MenuPopupsLayout.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiImage.h"
#include "game/menu/ButtonEffect.h"
#include "game/menu/LevelItem.h"
#include "game/menu/PopupQuit.h"
#include "game/menu/PopupRate.h"
#include "game/menu/PopupSelectLevel.h"

namespace rb::game {

namespace {

constexpr Vector2 kScreen{1280, 720};
const Color kInk = Color::FromRGBA8(70, 45, 25);
const Color kShadow = Color::FromRGBA8(40, 30, 60, 150);

// Text takes no raycasts, so a caption lying over a button leaves the tap to the button. The
// outline is set on each label; a caller that wants flat text clears it afterwards.
Text* Label(GameObject* parent, const std::string& name, Vector2 pos, Vector2 box, const std::string& text, int size,
            Color color = Color::white()) {
    Text* t = ui::CreateText(parent, name, pos, box, text, size);
    t->raycastTarget = false;
    t->color = color;
    t->outline = kShadow;
    return t;
}

UiImage* Picture(GameObject* parent, const std::string& name, Vector2 pos, Vector2 size, const std::string& sprite,
                 Color color = Color::white()) {
    UiImage* image = ui::CreateImage(parent, name, pos, size, color, sprite);
    image->raycastTarget = false;
    return image;
}

Button* PressButton(GameObject* parent, const std::string& name, Vector2 pos, Vector2 size, const std::string& sprite) {
    Button* b = ui::CreateButton(parent, name, pos, size, Color::white(), sprite);
    b->gameObject()->AddComponent<ButtonEffect>();
    return b;
}

Button* IconButton(GameObject* parent, const std::string& name, Vector2 pos, float size, const std::string& sprite,
                   const std::string& icon) {
    Button* b = PressButton(parent, name, pos, {size, size}, sprite);
    Picture(b->gameObject(), "icon", {0, 2}, {size * 0.55f, size * 0.55f}, icon);
    return b;
}

// The popup object itself: full screen, with its own canvas and group, as BasePopup needs.
GameObject* PopupObject(GameObject* root, const std::string& name) {
    GameObject* go = ui::CreateRect(root, name, {}, kScreen);
    go->AddComponent<Canvas>();
    go->AddComponent<CanvasGroup>();
    // Off before the popup component arrives: it hooks its buttons when first activated.
    go->SetActive(false);
    return go;
}

// The blue, red and grey faces share one spot and the full tile size, so whichever shows fills the
// tile. None is hidden here; the LevelItem gets a reference to each so that they can be switched.
LevelItem* BuildTile(GameObject* grid, int index, Vector2 pos) {
    constexpr Vector2 kTile{150, 116};
    // The tile's button sits on a clear hit area, so the face that shows is free to change.
    Button* button = ui::CreateButton(grid, "level" + std::to_string(index + 1), pos, kTile, Color::clear());
    GameObject* go = button->gameObject();
    go->AddComponent<ButtonEffect>();
    auto* item = go->AddComponent<LevelItem>();
    item->playButton = button;
    item->levelPass = Picture(go, "pass", {0, 0}, kTile, "ui/button_blue")->gameObject();
    item->levelBoss = Picture(go, "boss", {0, 0}, kTile, "ui/button_red")->gameObject();
    GameObject* locked = Picture(go, "locked", {0, 0}, kTile, "ui/button_grey")->gameObject();
    // The lock hangs under the grey face, so hiding the face hides the lock with it.
    Picture(locked, "lock", {0, 6}, {58, 58}, "ui/icon_lock");
    item->levelNew = locked;
    GameObject* bossMark = Picture(go, "bossMark", {0, 52}, {112, 32}, "ui/ribbon")->gameObject();
    Label(bossMark, "text", {0, 2}, {112, 32}, "BOSS", 20);
    item->bossObj = bossMark;
    item->levelText = Label(go, "number", {0, 8}, {140, 66}, "0", 48);
    GameObject* row = ui::CreateRect(go, "stars", {0, -36}, {120, 34});
    item->starObj = row;
    // Gives x of -38, 0 and 38, with the middle star 4 units lower. Only the bright star goes into
    // the list, not the dark slot at the same place, so hiding a star leaves its slot visible.
    for (int s = 0; s < 3; ++s) {
        const Vector2 at{-38.0f + 38.0f * static_cast<float>(s), s == 1 ? -4.0f : 0.0f};
        Picture(row, "slot" + std::to_string(s), at, {34, 34}, "ui/icon_star", Color::FromRGBA8(40, 40, 70, 170));
        item->stars.emplace_back(Picture(row, "star" + std::to_string(s), at, {34, 34}, "ui/icon_star")->gameObject());
    }
    return item;
}

}  // namespace

PopupSelectLevel* BuildPopupSelectLevel(GameObject* popupRoot, int32_t dotCount, int32_t tilesPerPage) {
    GameObject* go = PopupObject(popupRoot, "PopupSelectLevel");
    auto* popup = go->AddComponent<PopupSelectLevel>();
    // The same count sizes the page and the tile loop below, so itemList holds exactly one tile
    // for each place on a page.
    popup->numberItemOnPage = tilesPerPage;

    GameObject* panel = Picture(go, "container", {0, -10}, {960, 640}, "ui/popup_frame")->gameObject();
    popup->container = panel;
    // The frame has its own title band.
    Label(panel, "title", {0, 266}, {600, 80}, "SELECT LEVEL", 46);

    GameObject* grid = ui::CreateRect(panel, "grid", {0, 40}, {900, 440});
    constexpr int kColumns = 5;
    // Fills rows of five from the top left: i = 7 is column 2, row 1, at (0, -50). With 15 tiles
    // the last row's lower edge is at -198 on the panel, just clear of the dots, whose area starts
    // at -205; a fourth row would run into them.
    for (int i = 0; i < tilesPerPage; ++i) {
        const int col = i % kColumns;
        const int rowIndex = i / kColumns;
        const Vector2 pos{-340.0f + 170.0f * static_cast<float>(col), 80.0f - 130.0f * static_cast<float>(rowIndex)};
        popup->itemList.emplace_back(BuildTile(grid, i, pos));
    }

    GameObject* dots = ui::CreateRect(panel, "dots", {0, -220}, {600, 30});
    const float gap = 40.0f;
    // Centres the row for any count: 5 dots run from -80 to 80 in steps of 40, 4 dots from -60 to
    // 60. A count of 0 leaves both lists empty.
    for (int i = 0; i < dotCount; ++i) {
        const Vector2 at{(static_cast<float>(i) - static_cast<float>(dotCount - 1) * 0.5f) * gap, 0};
        popup->pageIconList.emplace_back(Picture(dots, "dot" + std::to_string(i), at, {24, 24}, "ui/dot_off", Color::FromRGBA8(150, 120, 90))->gameObject());
    }
    // Repeats the positions above, so entry i of both lists marks the same page and the 30 unit
    // lit dot lies over the 24 unit dim one.
    for (int i = 0; i < dotCount; ++i) {
        const Vector2 at{(static_cast<float>(i) - static_cast<float>(dotCount - 1) * 0.5f) * gap, 0};
        popup->pageIconDisplay.emplace_back(Picture(dots, "on" + std::to_string(i), at, {30, 30}, "ui/dot_on")->gameObject());
    }

    // The arrows lie almost wholly outside the 960 wide frame: a 92 unit button centred at 520
    // spans 474 to 566, past the frame's edge at 480 but inside the screen's at 640.
    popup->preButton = IconButton(panel, "preButton", {-520, 40}, 92, "ui/button_round_blue", "ui/icon_back");
    popup->nextButton = IconButton(panel, "nextButton", {520, 40}, 92, "ui/button_round_blue", "ui/icon_play");
    popup->closeButton = IconButton(panel, "closeButton", {450, 288}, 80, "ui/button_round_red", "ui/icon_close");
    Button* play = PressButton(panel, "playButton", {0, -290}, {280, 96}, "ui/button_green");
    Label(play->gameObject(), "text", {0, 4}, {280, 96}, "PLAY", 44);
    popup->playButton = play;

    return popup;
}

PopupRate* BuildPopupRate(GameObject* popupRoot) {
    GameObject* go = PopupObject(popupRoot, "PopupRate");
    auto* popup = go->AddComponent<PopupRate>();
    GameObject* panel = Picture(go, "container", {0, 0}, {640, 420}, "ui/popup_frame")->gameObject();
    popup->container = panel;
    Label(panel, "title", {0, 170}, {460, 70}, "RATE US", 42);
    // Takes off the outline that Label has just set, leaving plain ink-coloured text.
    Label(panel, "message", {0, 70}, {520, 110}, "Enjoying the ride? Tell us with a rating!", 32, kInk)->outline =
        std::nullopt;
    // Decoration: the pictures take no taps and no reference to them is kept, so the popup's only
    // way to rate is the button below.
    for (int s = 0; s < 5; ++s)
        Picture(panel, "star" + std::to_string(s), {-140.0f + 70.0f * static_cast<float>(s), -30}, {62, 62}, "ui/icon_star");
    Button* rate = PressButton(panel, "rateButton", {0, -130}, {260, 90}, "ui/button_orange");
    Label(rate->gameObject(), "text", {0, 4}, {260, 90}, "RATE", 42);
    popup->rateButton = rate;
    popup->closeButton = IconButton(panel, "closeButton", {290, 180}, 76, "ui/button_round_red", "ui/icon_close");
    return popup;
}

// Offers two answers and no close button. They span -240 to -20 and 20 to 240, which leaves a 40
// unit gap between opposite choices.
PopupQuit* BuildPopupQuit(GameObject* popupRoot) {
    GameObject* go = PopupObject(popupRoot, "PopupQuit");
    auto* popup = go->AddComponent<PopupQuit>();
    GameObject* panel = Picture(go, "container", {0, 0}, {600, 380}, "ui/popup_frame")->gameObject();
    popup->container = panel;
    Label(panel, "title", {0, 148}, {460, 70}, "LEAVE?", 42);
    Label(panel, "message", {0, 30}, {500, 100}, "Quit Rollbound now? Your progress is saved.", 32, kInk)->outline =
        std::nullopt;
    Button* stay = PressButton(panel, "stayButton", {-130, -100}, {220, 90}, "ui/button_green");
    Label(stay->gameObject(), "text", {0, 4}, {220, 90}, "PLAY ON", 36);
    Button* quit = PressButton(panel, "quitButton", {130, -100}, {220, 90}, "ui/button_red");
    Label(quit->gameObject(), "text", {0, 4}, {220, 90}, "QUIT", 36);
    popup->stayButton = stay;
    popup->quitButton = quit;
    return popup;
}

}  // namespace rb::game
