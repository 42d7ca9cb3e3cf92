/*
 * Checks that toggles in a group keep to one choice at a time, that their change events fire in a
 * fixed order, and that a lone toggle flips and shows its mark. GroupFixture builds the toggles,
 * joins them to the group, listens to each and then runs the frame in which the group starts.
 * Tests change the toggles by tap or by code and compare both the states and the log. The log
 * already holds what the group's start did, so a test that wants later events alone has to clear
 * it.
 */
#include <gtest/gtest.h>

#include "engine/ui/Graphic.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "ui/UiFixture.h"

namespace rb {
namespace {

using test::UiFixture;
using Log = std::vector<std::string>;

struct GroupFixture : UiFixture {
    ToggleGroup* group = nullptr;
    std::vector<Toggle*> toggles;
    // Three toggles side by side, centres at x = 440, 640, 840 on y = 360.
    explicit GroupFixture(bool allowSwitchOff, std::vector<bool> initial = {false, false, false}) {
        Canvas* c = ui::CreateCanvas(scene, "c");
        group = c->gameObject()->AddComponent<ToggleGroup>();
        group->allowSwitchOff = allowSwitchOff;
        for (size_t i = 0; i < initial.size(); ++i) {
            std::string name = "t";
            name += std::to_string(i);
            Toggle* t = ui::CreateToggle(c->gameObject(), name, {-200.0f + 200.0f * i, 0}, {80, 80}, initial[i]);
            t->SetGroup(group);
            // Listening begins after the toggle has joined, so a toggle's own joining leaves no
            // line for it in the log.
            t->onValueChanged.Add([this, name](bool on) { log.push_back(name + std::string(on ? " on" : " off")); });
            toggles.push_back(t);
        }
        engine.RunFrames(1);  // the group starts
    }
    std::vector<bool> States() const {
        std::vector<bool> out;
        for (Toggle* t : toggles) out.push_back(t->isOn());
        return out;
    }
    // Taps the centre of toggle i; for i = 2 that is x = 840.
    void Click(size_t i) { Tap({440.0f + 200.0f * i, 360}); }
};

TEST(ToggleGroup, StartTurnsTheFirstOnUnlessSwitchingOffIsAllowed) {
    GroupFixture strict(false);
    EXPECT_EQ(strict.States(), (std::vector<bool>{true, false, false}));
    // The group's start switches the toggle on through the normal path, so listeners hear of it.
    EXPECT_EQ(strict.log, (Log{"t0 on"}));
    GroupFixture loose(true);
    EXPECT_EQ(loose.States(), (std::vector<bool>{false, false, false}));
}

// Both t0 and t2 are created on. Joining happens in index order, so t2 comes last and switches t0
// off.
TEST(ToggleGroup, JoiningWhileOnLeavesOnlyTheNewestOn) {
    GroupFixture f(false, {true, false, true});
    EXPECT_EQ(f.States(), (std::vector<bool>{false, false, true}));
}

TEST(ToggleGroup, OneOnAtATimeWithEventsInOrder) {
    struct Case {
        const char* name;
        bool allowSwitchOff;
        std::vector<size_t> clicks;
        std::vector<bool> want;
        Log events;
    };
    // In strict rows the log opens with "t0 on" from the group's start; rows that allow switching
    // off begin empty. On a switch the old toggle reports off before the new one reports on.
    const Case cases[] = {
        {"switching moves the one that is on", false, {1, 2}, {false, false, true},
         {"t0 on", "t0 off", "t1 on", "t1 off", "t2 on"}},
        {"clicking the one that is on keeps it on", false, {0}, {true, false, false}, {"t0 on"}},
        {"switch-off allowed: the last one can go off", true, {1, 1}, {false, false, false}, {"t1 on", "t1 off"}},
        {"switch-off allowed: still one at a time", true, {0, 2}, {false, false, true}, {"t0 on", "t0 off", "t2 on"}},
    };
    for (const auto& c : cases) {
        GroupFixture f(c.allowSwitchOff);
        for (size_t i : c.clicks) f.Click(i);
        EXPECT_EQ(f.States(), c.want) << c.name;
        EXPECT_EQ(f.log, c.events) << c.name;
    }
}

TEST(ToggleGroup, CodeChangesFollowTheSameRules) {
    GroupFixture f(false);
    f.log.clear();
    f.toggles[0]->SetIsOn(false);
    EXPECT_TRUE(f.toggles[0]->isOn()) << "the last one on stays on";
    EXPECT_TRUE(f.log.empty()) << "and nothing changed, so nothing fires";
    // Silent for the whole group: t0 goes off to make room for t2, and neither of them reports it.
    f.toggles[2]->SetIsOnWithoutNotify(true);
    EXPECT_EQ(f.States(), (std::vector<bool>{false, false, true}));
    EXPECT_TRUE(f.log.empty());
    // Overrides the strict rule for this one call, and the toggle that was on does report the
    // change.
    f.group->SetAllTogglesOff();
    EXPECT_EQ(f.States(), (std::vector<bool>{false, false, false}));
    EXPECT_EQ(f.log, (Log{"t2 off"}));
    EXPECT_FALSE(f.group->allowSwitchOff) << "the group's own rule is kept";
}

TEST(ToggleGroup, HiddenOrDestroyedTogglesLeaveTheGroup) {
    GroupFixture f(true);
    f.toggles[1]->SetIsOn(true);
    f.toggles[1]->gameObject()->SetActive(false);
    // With t1 inactive, t0 can go on without switching it off, so for now two toggles are on.
    f.toggles[0]->SetIsOn(true);
    EXPECT_TRUE(f.toggles[1]->isOn()) << "an inactive toggle is not part of the group's choice";
    // Rejoining while on counts as the newest choice, so t0 goes off.
    f.toggles[1]->gameObject()->SetActive(true);
    EXPECT_EQ(f.States(), (std::vector<bool>{false, true, false})) << "coming back on wins";
    Destroy(f.toggles[1]->gameObject());
    f.engine.RunFrames(1);
    EXPECT_EQ(f.group->toggles().size(), 2u);
    // Nothing takes the destroyed toggle's place: t0 was switched off when t1 came back, and this
    // group allows having none on.
    EXPECT_FALSE(f.group->AnyTogglesOn());
}

TEST(Toggle, StandaloneToggleFlipsAndShowsItsCheckMark) {
    UiFixture f;
    Canvas* c = ui::CreateCanvas(f.scene, "c");
    Toggle* t = ui::CreateToggle(c->gameObject(), "sfx", {0, 0}, {80, 80}, true);
    f.engine.RunFrames(1);
    Graphic* check = t->graphic.Get();
    ASSERT_NE(check, nullptr);
    EXPECT_EQ(check->crossFadeAlpha, 1.0f);
    f.Tap({640, 360});
    EXPECT_FALSE(t->isOn());
    // Read straight after the tap, so the mark has to have gone out by then and not fade over
    // later frames.
    EXPECT_EQ(check->crossFadeAlpha, 0.0f);
    t->interactable = false;
    f.Tap({640, 360});
    EXPECT_FALSE(t->isOn()) << "a locked toggle ignores clicks";
}

}  // namespace
}  // namespace rb
