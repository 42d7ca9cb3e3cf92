#pragma once
// One function per atlas. Region names are the contract with the skeleton files and the game.
namespace art {

class Atlas;

void BakeBall(Atlas& atlas);
void BakeTerrain(Atlas& atlas);
void BakeBackgrounds(Atlas& atlas);
void BakeProps(Atlas& atlas);
// The moving machinery's regions, drawn onto the props sheet.
void BakeMachinery(Atlas& atlas);
// The physics props' regions, drawn onto the props sheet.
void BakePhysicsProps(Atlas& atlas);
void BakeEnemies(Atlas& atlas);
void BakeEffects(Atlas& atlas);
void BakeUi(Atlas& atlas);
void BakeDevices(Atlas& atlas);
void BakePickups(Atlas& atlas);

}  // namespace art
