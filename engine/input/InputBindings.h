#pragma once
// Which key or gamepad control drives which action. The SDL feeder turns device codes into
// these device-neutral names so the table (and its tests) need no SDL.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/Action.h"

namespace rb {

// The values are stored with a player's own bindings: append new keys, never renumber.
enum class Key {
    LeftArrow, RightArrow, UpArrow, DownArrow, A, D, W, S, Space, Escape, Return, P,
    B, C, E, F, G, H, I, J, K, L, M, N, O, Q, R, T, U, V, X, Y, Z,
    Num0, Num1, Num2, Num3, Num4, Num5, Num6, Num7, Num8, Num9,
    Tab, Backspace, LeftShift, RightShift, LeftCtrl, RightCtrl, LeftAlt, RightAlt,
    Comma, Period, Slash, Semicolon, Minus, Equals,
};
inline constexpr int kKeyCount = static_cast<int>(Key::Equals) + 1;

// The name a binding file and the settings use ("LeftArrow", "K", "Num1", "LeftShift").
std::string_view KeyName(Key key);
std::optional<Key> ParseKey(std::string_view name);

enum class GamepadButton { A, B, X, Y, Back, Start, DPadLeft, DPadRight, DPadUp, DPadDown, Other };

struct InputBindings {
    struct KeyBinding {
        Key key;
        Action action;
    };
    struct ButtonBinding {
        GamepadButton button;
        Action action;
    };
    // Arrows mirror the touch buttons (up is jump); A/D/Space/W do the same; Escape is back.
    // The settings show an action's first key that is not an arrow.
    std::vector<KeyBinding> keys = {
        {Key::LeftArrow, Action::Left}, {Key::RightArrow, Action::Right}, {Key::UpArrow, Action::Jump},
        {Key::A, Action::Left},         {Key::D, Action::Right},          {Key::Space, Action::Jump},
        {Key::W, Action::Jump},         {Key::Escape, Action::Back},      {Key::P, Action::Pause},
    };
    std::vector<ButtonBinding> buttons = {
        {GamepadButton::DPadLeft, Action::Left}, {GamepadButton::DPadRight, Action::Right},
        {GamepadButton::A, Action::Jump},        {GamepadButton::Start, Action::Pause},
        {GamepadButton::B, Action::Back},
    };
    // Left stick x beyond this (of full deflection 1) holds left or right.
    float stickPressThreshold = 0.5f;
    // Back inside this it lets go; the gap keeps a stick resting near the threshold from chattering.
    float stickReleaseThreshold = 0.35f;

    std::optional<Action> ForKey(Key key) const;
    std::optional<Action> ForButton(GamepadButton button) const;

    // Reads bindings from JSON text (format in content/config/input.json). Fields left out keep
    // their defaults; anything malformed gives nullopt and an error naming the field.
    static std::optional<InputBindings> Parse(const std::string& jsonText, std::string& error);
    static std::optional<InputBindings> LoadFile(const std::string& path, std::string& error);
    // content/config/input.json, or the defaults above (with a log line) when it is
    // missing or damaged.
    static InputBindings FromContent();
};

}  // namespace rb
