#pragma once
// One function per atlas. Region names are the contract with the skeleton files and the game.
#include <string>
#include <string_view>

typedef struct _cairo cairo_t;

namespace art {

class Atlas;

void BakeBall(Atlas& atlas);
void BakeTerrain(Atlas& atlas);
// One time of day: "day", "noon" or "night".
void BakeBackgrounds(Atlas& atlas, std::string_view time);
void BakeProps(Atlas& atlas);
// The moving machinery's regions, drawn onto the props sheet.
void BakeMachinery(Atlas& atlas);
// The physics props' regions, drawn onto the props sheet.
void BakePhysicsProps(Atlas& atlas);
void BakeEnemies(Atlas& atlas);
void BakeEffects(Atlas& atlas);
void BakeUi(Atlas& atlas);
// The gift box's doors and cards, drawn onto the interface sheet.
void BakeGiftBox(Atlas& atlas);
// The shop's regions (skin slots, tabs, crown), drawn onto the ui sheet.
void BakeShopUi(Atlas& atlas);
void BakeDevices(Atlas& atlas);
void BakePickups(Atlas& atlas);

// The smiling ball on a 128 px square, for the desktop icon.
void DrawIconBall(cairo_t* cr);
// The desktop icon in the usual hicolor sizes: <out>/<n>x<n>/apps/<name>.png. False when a
// file cannot be written.
bool BakeIcons(const std::string& out, const std::string& name);

}  // namespace art
