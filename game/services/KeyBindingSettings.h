#pragma once
// The player's own keys for the three buttons (left, right, jump), kept as integer player prefs
// on top of the built-in table. The arrow keys, Escape, Return and P are not offered: the arrows
// always mirror the touch buttons and the others open and close things, so a player can never
// bind themselves out of the game.
#include <optional>
#include <string>
#include <string_view>

#include "engine/input/Action.h"
#include "engine/input/InputBindings.h"

namespace rb::game {

class KeyBindingSettings {
public:
    static constexpr std::string_view kLeftKey = "key_left";    // Key's value + 1; 0 or absent: built-in
    static constexpr std::string_view kRightKey = "key_right";
    static constexpr std::string_view kJumpKey = "key_jump";

    // Left, Right and Jump can be rebound; Pause and Back cannot.
    static bool IsRebindable(Action action);
    // Keys that keep a fixed meaning.
    static bool IsReserved(Key key);

    // The player's key for the action, when they chose one (a damaged stored value reads as none).
    static std::optional<Key> StoredKey(Action action);
    // Stores the key for the action; a key another action held is taken from it. False (nothing
    // stored) for a reserved key or an action that cannot be rebound.
    static bool Bind(Action action, Key key);
    // Back to the built-in keys.
    static void Reset();

    // `base` with the player's keys: a rebound action keeps its arrow key and drops its other
    // built-in keys for the chosen one; the chosen key drives nothing else.
    static InputBindings Apply(InputBindings base);
    // The key to show for the action: the player's, else the first built-in key that is not an
    // arrow, else the arrow.
    static std::optional<Key> ShownKey(const InputBindings& bindings, Action action);
    // Builds the table from the built-in one and hands it to the current input system.
    static void ApplyToInput();
    // "Space", "K", "1", "Left Shift": the key as the settings write it.
    static std::string Label(Key key);
};

}  // namespace rb::game
