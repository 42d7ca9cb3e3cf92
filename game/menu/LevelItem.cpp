/*
 * Applies the look TileLook works out for a level to the parts of one tile, and sends a tap on its
 * play button to LevelLaunch.
 */
#include "game/menu/LevelItem.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/data/GameDataManager.h"
#include "game/menu/LevelPages.h"

namespace rb::game {

namespace {
void Show(const WeakRef<GameObject>& go, bool on) {
    if (go) go->SetActive(on);
}
}  // namespace

void LevelItem::Init(int32_t level, int32_t currentLevel, int32_t star, bool isBossLevel) {
    _level = level;
    const TileLook look = TileLook::For(level, currentLevel, star, isBossLevel);
    Show(levelPass, look.pass);
    Show(levelNew, look.locked);
    Show(levelBoss, look.boss);
    Show(bossObj, look.boss);
    Show(starObj, look.starRow);
    if (levelText) {
        levelText->gameObject()->SetActive(look.number);
        levelText->SetText(std::to_string(level));
    }
    // Fills from the first slot: with 2 stars, slots 0 and 1 show and the rest hide.
    for (size_t i = 0; i < stars.size(); ++i) Show(stars[i], static_cast<int32_t>(i) < look.starsShown);
    if (playButton) {
        GameDataManager* data = GameDataManager::Instance();
        playButton->interactable = level <= currentLevel || (data && data->cheated);
    }
}

void LevelItem::OnEnable() {
    // Enabling can repeat, and a second listener would start twice. With no button the flag stays
    // unset, so a later enable tries again.
    if (_hooked || !playButton) return;
    _hooked = true;
    playButton->onClick.AddListener([this] { Play(); });
}

void LevelItem::Play() {
    // Copied at the tap, since the launch asks for it after the transition and Init may have
    // changed the tile.
    const int32_t level = _level;
    _launch.Start([level] { return level; });
}

}  // namespace rb::game
