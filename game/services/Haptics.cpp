#include "game/services/Haptics.h"

#include <string>

#include "engine/core/Log.h"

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

void Haptics::Play(HapticKind kind) {
    if (Handler() && Handler()(kind)) return;
    Log::Debug(std::string("Haptics: ") + Name(kind) + " (no gamepad to rumble)");
}

}  // namespace rb::game
