#include <gtest/gtest.h>

#include "game/menu/LevelPages.h"

namespace rb::game::test {
namespace {

TEST(LevelPagesTest, PageOfLevelAndOpeningPage) {
    struct Case {
        int32_t current, maxLevel, page, opening;
    } cases[] = {
        {1, 40, 0, 0},  {15, 40, 0, 0},  {16, 40, 1, 1},  {30, 40, 1, 1},
        {31, 40, 2, 2}, {40, 40, 2, 2},  {41, 40, 2, 2},  // every level finished: still the last page
        {46, 45, 3, 2},  // 45 levels fill three pages; the 46th would open an empty fourth
        {0, 40, 0, 0},  {7, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "current " << c.current << " max " << c.maxLevel);
        EXPECT_EQ(LevelPages::PageOf(c.current, 15), c.page);
        EXPECT_EQ(LevelPages::OpeningPage(c.current, c.maxLevel, 15), c.opening);
    }
}

TEST(LevelPagesTest, PageCountRoundsUpAndSurvivesBadSizes) {
    struct Case {
        int32_t maxLevel, perPage, pages;
    } cases[] = {{40, 15, 3}, {45, 15, 3}, {46, 15, 4}, {1, 15, 1}, {15, 15, 1}, {0, 15, 0}, {-3, 15, 0},
                 {12, 0, 12}};  // a page size of 0 counts as 1 instead of dividing by zero
    for (const auto& c : cases)
        EXPECT_EQ(LevelPages::PageCount(c.maxLevel, c.perPage), c.pages) << c.maxLevel << "/" << c.perPage;
}

TEST(LevelPagesTest, TilesAndBossLevels) {
    EXPECT_EQ(LevelPages::LevelOnTile(0, 0, 15), 1);
    EXPECT_EQ(LevelPages::LevelOnTile(0, 14, 15), 15);
    EXPECT_EQ(LevelPages::LevelOnTile(2, 10, 15), 41);
    for (int32_t level : {15, 30, 45, 150}) EXPECT_TRUE(LevelPages::IsBossLevel(level)) << level;
    for (int32_t level : {0, 1, 14, 16, 29, 31}) EXPECT_FALSE(LevelPages::IsBossLevel(level)) << level;
}

TEST(LevelPagesTest, HighlightedDot) {
    struct Case {
        int32_t page, pages, dots;
        std::optional<int32_t> shown;
    } cases[] = {
        {0, 3, 3, 0}, {2, 3, 3, 2}, {1, 3, 5, 1},  // enough dots: the page's own
        {2, 6, 4, 2}, {3, 6, 4, 3},                // more pages, but this one has its dot
        {4, 6, 4, 2}, {5, 6, 4, 3},                // beyond the dots: second-to-last, last for the last page
        {3, 5, 1, 0}, {4, 5, 1, 0},                // a single dot stands for every page past it
        {0, 3, 0, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LevelPages::HighlightedDot(c.page, c.pages, c.dots), c.shown)
            << "page " << c.page << " of " << c.pages << " with " << c.dots << " dots";
}

TEST(LevelPagesTest, PlayLevelNeverPassesTheLastLevel) {
    EXPECT_EQ(LevelPages::LevelToPlay(7, 40), 7);
    EXPECT_EQ(LevelPages::LevelToPlay(40, 40), 40);
    EXPECT_EQ(LevelPages::LevelToPlay(41, 40), 40);
}

TEST(LevelPagesTest, TileLookByProgress) {
    struct Case {
        const char* what;
        int32_t level, current, star;
        bool boss;
        TileLook look;
    } cases[] = {
        {"passed", 3, 5, 2, false, {.pass = true, .starRow = true, .number = true, .starsShown = 2}},
        {"current", 5, 5, 0, false, {.pass = true, .number = true}},
        {"locked", 6, 5, 0, false, {.pass = true, .locked = true}},
        {"boss not reached", 30, 12, 0, true, {.locked = true, .boss = true}},
        {"boss reached", 30, 30, 0, true, {.boss = true, .number = true}},
        {"boss passed", 30, 31, 3, true, {.pass = true, .starRow = true, .number = true, .starsShown = 3}},
    };
    for (const auto& c : cases) EXPECT_EQ(TileLook::For(c.level, c.current, c.star, c.boss), c.look) << c.what;
}

}  // namespace
}  // namespace rb::game::test
