#pragma once
// The level select: the levels in pages (15 a page by default) with page dots, opening on the
// page of the current level, and a play button for the current level.
#include <cstdint>
#include <vector>

#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "game/menu/LevelLaunch.h"
#include "game/services/BasePopup.h"

namespace rb {
class Button;
class GameObject;
}  // namespace rb

namespace rb::game {

class LevelItem;

class PopupSelectLevel : public BasePopup {
public:
    WeakRef<GameObject> container;  // scaled in and out
    std::vector<WeakRef<LevelItem>> itemList;
    WeakRef<Button> closeButton;
    WeakRef<Button> nextButton;
    WeakRef<Button> preButton;
    WeakRef<Button> playButton;
    std::vector<WeakRef<GameObject>> pageIconList;     // background dots, one per page
    std::vector<WeakRef<GameObject>> pageIconDisplay;  // highlighted dots
    int32_t numberItemOnPage = 15;

    // Before every opening: hooks (first time), then the current level's page.
    void Initialized();
    void NextPage();
    void PrePage();
    void Play();

    int32_t currentPage() const { return _currentPage; }
    int32_t PageCount() const;
    const LevelLaunch& launch() const { return _launch; }

private:
    void BuildPage();
    void ScaleContainer(float to, bool opening);

    int32_t _currentPage = 0;
    bool _isInit = false;
    Tween _containerTween;
    LevelLaunch _launch;
};

}  // namespace rb::game
