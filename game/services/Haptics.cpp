/*
 * Checks the player's stored switch, then passes the effect to one handler shared by the whole
 * program. The handler's result decides whether Play stops there or writes a debug line.
 */
#include "game/services/Haptics.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/platform/PlayerPrefs.h"

namespace rb::game {
namespace {
Haptics::RumbleHandler& Handler() {
    static Haptics::RumbleHandler handler;
    return handler;
}
}  // namespace

void Haptics::SetRumbleHandler(RumbleHandler handler) { Handler() = std::move(handler); }

const char* Haptics::Name(HapticKind kind) {
    switch (kind) {
        case HapticKind::Vibrate: return "vibrate";
        case HapticKind::HeavyImpact: return "heavy impact";
        case HapticKind::Selection: return "selection";
    }
    return "?";
}

bool Haptics::IsOn() { return platform::PlayerPrefs::GetInt(kVibrationKey, kVibrationOn) == kVibrationOn; }

void Haptics::Play(HapticKind kind) {
    if (!IsOn()) return;
    // Calling an empty std::function throws, so the handler is tested before it is called.
    if (Handler() && Handler()(kind)) return;
    Log::Debug(std::string("Haptics: ") + Name(kind) + " (no gamepad to rumble)");
}

}  // namespace rb::game
