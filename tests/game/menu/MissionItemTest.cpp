/*
 * Presses mission tiles over the in-memory save and checks which level scene, if any, gets built.
 * ReachLevel sets the frontier, Make builds a tile, Init binds it to a level, and a press followed
 * by some frames gives the load time to happen. The fixture's scene fallback records the result in
 * `loads`, so an empty list means the press was refused.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiFactory.h"
#include "game/menu/MissionItem.h"
#include "tests/game/services/SoundFixture.h"
#include "tests/game/menu/MenuFixture.h"

namespace rb::game::test {
namespace {

class MissionItemTest : public MenuFixture {
protected:
    MissionItem* Make() {
        Button* b = ui::CreateButton(layer.root, "mission", {}, {100, 100});
        auto* item = b->gameObject()->AddComponent<MissionItem>();
        item->button = b;
        return item;
    }
};

TEST_F(MissionItemTest, OnlyPassedLevelsLoadAndAtOnce) {
    // With the frontier at 5, level 4 loads while 5 and 9 do not. With `cheated` set the limit
    // becomes maxLevel, 40, so 39 loads and 40 does not.
    struct Case {
        const char* what;
        bool cheated;
        int32_t level;
        bool loads;
    } cases[] = {
        {"passed", false, 4, true},
        {"current", false, 5, false},
        {"locked", false, 9, false},
        {"tester: below the last level", true, 39, true},
        {"tester: the last level", true, 40, false},
    };
    ReachLevel(5);
    for (const auto& c : cases) {
        loads.clear();
        manager->cheated = c.cheated;
        MissionItem* item = Make();
        item->Init(c.level);
        item->button->Press();
        engine.RunFrames(1);
        EXPECT_EQ(loads.size(), c.loads ? 1u : 0u) << c.what;
        if (c.loads) {
            EXPECT_EQ(loads.front(), "Level " + std::to_string(c.level)) << c.what;
            // The level scene replaced the test scene; start a fresh one for the next case.
            engine.scenes().CreateEmptyActiveScene();
            // The new manager reads the same store, so the frontier stays at 5 without another
            // ReachLevel. maxLevel has to be set again by hand, as SetUp does.
            manager = MakeManager(store);
            manager->LoadUserData();
            manager->maxLevel = 40;
            layer = BuildPopupLayer(*engine.scenes().activeScene());
        }
    }
}

TEST_F(MissionItemTest, InitAgainDropsTheEarlierLevel) {
    ReachLevel(5);
    MissionItem* item = Make();
    item->Init(2);
    // Level 8 is beyond the frontier, so a hook left over from level 2 would show up as a load.
    item->Init(8);
    item->button->Press();
    engine.RunFrames(1);
    EXPECT_TRUE(loads.empty());
}

TEST_F(MissionItemTest, IgnoresTheOfflineRule) {
    ReachLevel(5);
    // This also wins level 5 and moves the frontier to 6; level 3 remains a passed level.
    GoOfflineWithNoAllowance();
    MissionItem* item = Make();
    item->Init(3);
    item->button->Press();
    engine.RunFrames(1);
    EXPECT_EQ(loads, std::vector<std::string>{"Level 3"});
}

TEST_F(MissionItemTest, LoadsWhenTheButtonSoundHasEnded) {
    rb::test::ForgetSoundSettings();
    Scene& s = *engine.scenes().activeScene();
    auto* sound = s.CreateObject("SoundManager")->AddComponent<SoundManager>();
    GameObject* model = s.CreateObject("SfxTemplate");
    model->AddComponent<AudioSource>();
    sound->sfxTemplate = model->AddComponent<Sfx>();
    model->SetActive(false);
    // The clip lasts 10 frames at 60 a second: after 5 frames it is still playing, after 15 it has
    // ended.
    sound->buttonSound = AudioClip::Silence("click", 10.0 / 60.0);

    ReachLevel(5);
    MissionItem* item = Make();
    item->Init(3);
    item->button->Press();
    engine.RunFrames(5);
    EXPECT_TRUE(loads.empty()) << "the click is still playing";
    engine.RunFrames(10);
    EXPECT_EQ(loads, std::vector<std::string>{"Level 3"});
    rb::test::ForgetSoundSettings();
}

}  // namespace
}  // namespace rb::game::test
