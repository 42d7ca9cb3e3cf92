#include "game/menu/LevelPages.h"

#include <algorithm>

namespace rb::game {

namespace {
int32_t Safe(int32_t perPage) { return std::max<int32_t>(perPage, 1); }
}  // namespace

int32_t LevelPages::PageOf(int32_t level, int32_t perPage) { return (std::max<int32_t>(level, 1) - 1) / Safe(perPage); }

int32_t LevelPages::PageCount(int32_t maxLevel, int32_t perPage) {
    if (maxLevel <= 0) return 0;
    const int32_t n = Safe(perPage);
    return maxLevel / n + (maxLevel % n != 0 ? 1 : 0);
}

int32_t LevelPages::OpeningPage(int32_t currentLevel, int32_t maxLevel, int32_t perPage) {
    const int32_t pages = PageCount(maxLevel, perPage);
    return std::clamp(PageOf(currentLevel, perPage), 0, std::max<int32_t>(pages - 1, 0));
}

int32_t LevelPages::LevelOnTile(int32_t page, int32_t index, int32_t perPage) { return page * Safe(perPage) + index + 1; }

std::optional<int32_t> LevelPages::HighlightedDot(int32_t page, int32_t pages, int32_t dotCount) {
    if (dotCount <= 0) return std::nullopt;
    if (dotCount >= pages || page < dotCount) return std::clamp(page, 0, dotCount - 1);
    // More pages than dots, and a page beyond them: the last dot stands for the last page and the
    // one before it for every page in between (a single dot stands for all of them).
    if (page >= pages - 1) return dotCount - 1;
    return std::max<int32_t>(dotCount - 2, 0);
}

int32_t LevelPages::LevelToPlay(int32_t currentLevel, int32_t maxLevel) {
    return std::max<int32_t>(std::min(currentLevel, maxLevel), 1);
}

TileLook TileLook::For(int32_t level, int32_t current, int32_t star, bool isBossLevel) {
    const bool passed = level < current;
    TileLook look;
    look.pass = !isBossLevel || passed;
    look.locked = level > current;
    look.boss = isBossLevel && !passed;
    look.starRow = passed;
    look.number = level <= current;
    look.starsShown = std::max<int32_t>(star, 0);
    return look;
}

}  // namespace rb::game
