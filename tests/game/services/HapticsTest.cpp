#include "game/services/Haptics.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/platform/PlayerPrefs.h"
#include "game/level/PopupPause.h"

namespace rb::game {
namespace {

// The vibration switch of the pause and settings popups decides whether anything rumbles.
TEST(HapticsTest, TheVibrationSwitchOffMeansNoVibrationCall) {
    std::vector<HapticKind> played;
    Haptics::SetRumbleHandler([&](HapticKind kind) {
        played.push_back(kind);
        return true;
    });
    const bool before = PopupPause::IsVibrationOn();
    for (const bool on : {false, true}) {
        SCOPED_TRACE(on ? "on" : "off");
        played.clear();
        PopupPause::SetVibration(on);  // what the switch does
        Haptics::Vibrate();
        Haptics::HeavyImpact();
        Haptics::Selection();
        EXPECT_EQ(played.size(), on ? 3u : 0u);
    }
    platform::PlayerPrefs::DeleteKey(Haptics::kVibrationKey);
    EXPECT_TRUE(Haptics::IsOn()) << "on until the player turns it off";
    PopupPause::SetVibration(before);
    Haptics::SetRumbleHandler(nullptr);
}

}  // namespace
}  // namespace rb::game
