/*
 * Pages through the levels on a fixed set of tiles. Initialized hooks the widgets once and picks
 * the opening page; NextPage and PrePage move `_currentPage` inside its range, and each change
 * ends in BuildPage, which redraws tiles, dots and arrows from that number. Progress is read from
 * GameDataManager at each redraw and not kept here.
 */
#include "game/menu/PopupSelectLevel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "game/data/GameDataManager.h"
#include "game/menu/LevelItem.h"
#include "game/menu/LevelPages.h"
#include "game/services/SoundManager.h"

namespace rb::game {

namespace {
int32_t CurrentLevel() {
    GameDataManager* data = GameDataManager::Instance();
    return data ? data->GetCurrentLevel() : 1;
}
int32_t MaxLevel() {
    GameDataManager* data = GameDataManager::Instance();
    // With no game data the maximum is 0, so BuildPage hides each tile whose level would be 1 or
    // more.
    return data ? data->maxLevel : 0;
}
}  // namespace

void PopupSelectLevel::ScaleContainer(float to, bool opening) {
    if (!container) return;
    // An opening tween still running would fight the closing one over the same scale, so the old
    // one is ended first.
    _containerTween.Kill();
    Transform& t = container->transform();
    if (opening) t.SetLocalScale(Vector3{0, 0, 0});
    _containerTween = Tweens::Scale(t, to, DURATION).SetEase(opening ? Ease::OutBack : Ease::InBack).SetUpdate(true);
}

void PopupSelectLevel::Initialized() {
    // The actions and listeners add up, so they are hooked once, while the page below is chosen
    // anew at each opening and browsing from the last visit is forgotten.
    if (!_isInit) {
        _isInit = true;
        openAction += [this] {
            if (SoundManager* s = SoundManager::Instance()) s->PlayPopupOpenSound();
            ScaleContainer(1.0f, true);
        };
        closeAction += [this] {
            if (SoundManager* s = SoundManager::Instance()) s->PlayPopupCloseSound();
            ScaleContainer(0.0f, false);
        };
        if (closeButton)
            closeButton->onClick.AddListener([this] {
                if (SoundManager* s = SoundManager::Instance()) s->PlayButtonSound();
                Close();
            });
        if (nextButton) nextButton->onClick.AddListener([this] { NextPage(); });
        if (preButton) preButton->onClick.AddListener([this] { PrePage(); });
        if (playButton) playButton->onClick.AddListener([this] { Play(); });
    }
    _currentPage = LevelPages::OpeningPage(CurrentLevel(), MaxLevel(), numberItemOnPage);
    BuildPage();
}

int32_t PopupSelectLevel::PageCount() const { return LevelPages::PageCount(MaxLevel(), numberItemOnPage); }

void PopupSelectLevel::BuildPage() {
    const int32_t current = CurrentLevel();
    const int32_t maxLevel = MaxLevel();
    GameDataManager* data = GameDataManager::Instance();
    for (size_t j = 0; j < itemList.size(); ++j) {
        LevelItem* item = itemList[j].Get();
        if (!item) continue;
        const int32_t level = LevelPages::LevelOnTile(_currentPage, static_cast<int32_t>(j), numberItemOnPage);
        if (level > maxLevel) {
            item->gameObject()->SetActive(false);
            continue;
        }
        // The tile may have been hidden on a shorter last page, so it has to be switched on again.
        item->gameObject()->SetActive(true);
        item->Init(level, current, data ? data->GetLevelStar(level) : 0, LevelPages::IsBossLevel(level));
    }
    const int32_t pages = PageCount();
    // With 3 pages and 5 dots, dots 0 to 2 are shown and 3 and 4 are hidden.
    for (size_t i = 0; i < pageIconList.size(); ++i)
        if (pageIconList[i]) pageIconList[i]->SetActive(static_cast<int32_t>(i) < pages);
    for (const auto& dot : pageIconDisplay)
        if (dot) dot->SetActive(false);
    // All highlights were just switched off, so the former page need not be remembered. The result
    // may be empty, and then none is lit.
    const auto shown = LevelPages::HighlightedDot(_currentPage, pages, static_cast<int32_t>(pageIconDisplay.size()));
    if (shown && pageIconDisplay[static_cast<size_t>(*shown)]) pageIconDisplay[static_cast<size_t>(*shown)]->SetActive(true);
    // An arrow that would do nothing should not invite a tap: greyed at the ends, gone with one page.
    auto arrow = [pages](const WeakRef<Button>& button, bool leads) {
        if (Button* b = button.Get()) {
            b->gameObject()->SetActive(pages > 1);
            b->interactable = leads;
        }
    };
    // With 3 pages, page 0 greys the back arrow, page 2 the forward arrow, and page 1 neither.
    arrow(preButton, _currentPage > 0);
    arrow(nextButton, _currentPage < pages - 1);
}

void PopupSelectLevel::NextPage() {
    // Pages count from 0, so with 3 pages the last step goes from 1 to 2.
    if (_currentPage >= PageCount() - 1) return;
    ++_currentPage;
    BuildPage();
}

void PopupSelectLevel::PrePage() {
    if (_currentPage <= 0) return;
    --_currentPage;
    BuildPage();
}

void PopupSelectLevel::Play() {
    // The level is given as a function, so it is worked out when `_launch` calls it.
    _launch.Start([] { return LevelPages::LevelToPlay(CurrentLevel(), MaxLevel()); });
}

}  // namespace rb::game
