/*
 * Binds one button to a level, dropping earlier listeners first so that an item used again neither
 * loads its old level nor loads twice.
 */
#include "game/menu/MissionItem.h"

#include "engine/ui/Button.h"
#include "game/data/GameDataManager.h"
#include "game/data/SceneLoader.h"
#include "game/services/SoundManager.h"

namespace rb::game {

void MissionItem::Init(int32_t level) {
    _level = level;
    GameDataManager* data = GameDataManager::Instance();
    const int32_t current = !data ? 0 : data->cheated ? data->maxLevel : data->GetCurrentLevel();
    if (!button) return;
    button->onClick.RemoveAllListeners();
    // With a current level of 8, level 7 loads and level 8 is left without a listener.
    if (level >= current) return;
    button->onClick.AddListener([level] {
        auto load = [level] { SceneLoader::LoadLevel(level); };
        if (SoundManager* s = SoundManager::Instance())
            s->PlayButtonSound(load);
        else
            load();
    });
}

}  // namespace rb::game
