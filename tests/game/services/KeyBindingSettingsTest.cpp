/*
 * Checks how a player's chosen keys are stored and laid over the built-in bindings. Bind records a
 * choice or refuses it, StoredKey reads the record back, and Apply produces the table that ForKey
 * and ShownKey are asked about. The choices live in PlayerPrefs, which the whole process shares,
 * so the fixture resets them around each test.
 */
#include "game/services/KeyBindingSettings.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/platform/KeyValueStore.h"
#include "engine/platform/PlayerPrefs.h"
#include "platform/TempFolder.h"

namespace rb::game {
namespace {

using platform::PlayerPrefs;

// Resetting on both sides keeps a choice left by another test out of this one, and this one's
// choices out of the next.
class KeyBindingSettingsTest : public ::testing::Test {
protected:
    void SetUp() override { KeyBindingSettings::Reset(); }
    void TearDown() override { KeyBindingSettings::Reset(); }
};

TEST_F(KeyBindingSettingsTest, AChosenKeyReplacesTheActionsLettersAndIsTakenFromAnyOtherAction) {
    ASSERT_TRUE(KeyBindingSettings::Bind(Action::Jump, Key::K));
    // Apply starts from default bindings and returns a new table, so it has to be called again
    // after each Bind; the old b would not show the change.
    InputBindings b = KeyBindingSettings::Apply({});
    EXPECT_EQ(b.ForKey(Key::K), Action::Jump);
    EXPECT_EQ(b.ForKey(Key::UpArrow), Action::Jump) << "the arrow always stays";
    EXPECT_EQ(b.ForKey(Key::Space), std::nullopt);
    EXPECT_EQ(b.ForKey(Key::W), std::nullopt);
    EXPECT_EQ(b.ForKey(Key::A), Action::Left) << "the other actions keep their keys";
    EXPECT_EQ(b.ForKey(Key::Escape), Action::Back);

    // Right takes K: jump has no key of its own any more and gets its built-in ones back.
    ASSERT_TRUE(KeyBindingSettings::Bind(Action::Right, Key::K));
    EXPECT_EQ(KeyBindingSettings::StoredKey(Action::Jump), std::nullopt);
    b = KeyBindingSettings::Apply({});
    EXPECT_EQ(b.ForKey(Key::K), Action::Right);
    EXPECT_EQ(b.ForKey(Key::D), std::nullopt);
    EXPECT_EQ(b.ForKey(Key::Space), Action::Jump);
    // A built-in key of another action moves to the one that chose it.
    ASSERT_TRUE(KeyBindingSettings::Bind(Action::Left, Key::Space));
    b = KeyBindingSettings::Apply({});
    EXPECT_EQ(b.ForKey(Key::Space), Action::Left);
    // Space went to Left, yet W still jumps: losing one built-in key leaves the action its others,
    // and ShownKey falls back to W.
    EXPECT_EQ(b.ForKey(Key::W), Action::Jump);
    EXPECT_EQ(KeyBindingSettings::ShownKey(b, Action::Left), Key::Space);
    EXPECT_EQ(KeyBindingSettings::ShownKey(b, Action::Jump), Key::W);
    KeyBindingSettings::Reset();
    EXPECT_EQ(KeyBindingSettings::ShownKey(KeyBindingSettings::Apply({}), Action::Left), Key::A);
}

TEST_F(KeyBindingSettingsTest, KeysWithAFixedMeaningAndActionsThatOpenThingsCannotBeBound) {
    for (Key k : {Key::Escape, Key::Return, Key::P, Key::LeftArrow, Key::UpArrow, Key::DownArrow}) {
        EXPECT_FALSE(KeyBindingSettings::Bind(Action::Jump, k)) << KeyName(k);
        // A refused Bind must also leave nothing behind in the store.
        EXPECT_EQ(KeyBindingSettings::StoredKey(Action::Jump), std::nullopt) << KeyName(k);
    }
    EXPECT_FALSE(KeyBindingSettings::Bind(Action::Pause, Key::K));
    EXPECT_FALSE(KeyBindingSettings::Bind(Action::Back, Key::K));
}

TEST_F(KeyBindingSettingsTest, DamagedStoredValuesReadAsTheBuiltInKeys) {
    // Covers a negative number, zero, values past the key count and one built from Escape, a key
    // that Bind itself refuses. Each has to act as if nothing were stored.
    for (int stored : {-5, 0, kKeyCount + 1, 1 << 30, static_cast<int>(Key::Escape) + 1}) {
        PlayerPrefs::SetInt(KeyBindingSettings::kJumpKey, stored);
        EXPECT_EQ(KeyBindingSettings::StoredKey(Action::Jump), std::nullopt) << stored;
        EXPECT_EQ(KeyBindingSettings::Apply({}).ForKey(Key::Space), Action::Jump) << stored;
    }
}

TEST_F(KeyBindingSettingsTest, ChosenKeysSurviveARestart) {
    test::TempFolder folder;
    PlayerPrefs::Open(std::make_shared<platform::KeyValueStore>(folder.path()));
    ASSERT_TRUE(KeyBindingSettings::Bind(Action::Left, Key::J));
    PlayerPrefs::Close();  // nothing left in memory
    // A second store object on the same folder can know the key only from what the first one wrote
    // to disk.
    PlayerPrefs::Open(std::make_shared<platform::KeyValueStore>(folder.path()));
    EXPECT_EQ(KeyBindingSettings::Apply({}).ForKey(Key::J), Action::Left);
    // Runs while the folder's store is still open, so it clears the record there; the fixture's
    // own reset comes after Close.
    KeyBindingSettings::Reset();
    PlayerPrefs::Close();
}

}  // namespace
}  // namespace rb::game
