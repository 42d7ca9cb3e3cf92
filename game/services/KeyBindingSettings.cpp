/*
 * Keeps at most one chosen key per rebindable action as an integer preference and lays those
 * choices over a table of bindings. Bind writes a choice; StoredKey reads and checks it, and both
 * Apply and ShownKey go through StoredKey, so a damaged value falls back to the table. Bind and
 * Reset change only the preferences: the input system gets a new table when ApplyToInput runs.
 */
#include "game/services/KeyBindingSettings.h"

#include <utility>
#include <vector>

#include "engine/input/InputSystem.h"
#include "engine/platform/PlayerPrefs.h"

namespace rb::game {

using platform::PlayerPrefs;

namespace {

std::optional<std::string_view> PrefFor(Action action) {
    switch (action) {
        case Action::Left: return KeyBindingSettings::kLeftKey;
        case Action::Right: return KeyBindingSettings::kRightKey;
        case Action::Jump: return KeyBindingSettings::kJumpKey;
        default: return std::nullopt;
    }
}

constexpr Action kRebindable[] = {Action::Left, Action::Right, Action::Jump};

bool IsArrow(Key key) {
    return key == Key::LeftArrow || key == Key::RightArrow || key == Key::UpArrow || key == Key::DownArrow;
}

}  // namespace

bool KeyBindingSettings::IsRebindable(Action action) { return PrefFor(action).has_value(); }

bool KeyBindingSettings::IsReserved(Key key) {
    return IsArrow(key) || key == Key::Escape || key == Key::Return || key == Key::P;
}

std::optional<Key> KeyBindingSettings::StoredKey(Action action) {
    auto pref = PrefFor(action);
    if (!pref) return std::nullopt;
    const int stored = PlayerPrefs::GetInt(*pref, 0);
    // An absent entry reads as 0, which is why keys are stored one higher: key value 5 is saved as
    // 6 and read back as 5. The range is checked before the cast.
    if (stored < 1 || stored > kKeyCount) return std::nullopt;
    const Key key = static_cast<Key>(stored - 1);
    if (IsReserved(key)) return std::nullopt;  // hand-edited: a fixed key stays fixed
    return key;
}

bool KeyBindingSettings::Bind(Action action, Key key) {
    auto pref = PrefFor(action);
    if (!pref || IsReserved(key)) return false;
    // If Jump holds K and Left is bound to K, Jump's entry is deleted and Jump returns to its
    // built-in keys. An action without a choice never compares equal to the key.
    for (Action other : kRebindable)
        if (other != action && StoredKey(other) == key) PlayerPrefs::DeleteKey(*PrefFor(other));
    PlayerPrefs::SetInt(*pref, static_cast<int>(key) + 1);
    return true;
}

void KeyBindingSettings::Reset() {
    for (Action a : kRebindable) PlayerPrefs::DeleteKey(*PrefFor(a));
}

InputBindings KeyBindingSettings::Apply(InputBindings base) {
    auto& keys = base.keys;
    for (Action action : kRebindable) {
        auto chosen = StoredKey(action);
        if (!chosen) continue;
        // With K chosen for Jump, all K entries and Jump's non-arrow entries go before K is added.
        // Arrows survive because StoredKey never returns one. If two actions somehow store the
        // same key, the later in kRebindable gets it.
        std::erase_if(keys, [&](const InputBindings::KeyBinding& b) {
            return b.key == *chosen || (b.action == action && !IsArrow(b.key));
        });
        keys.push_back({*chosen, action});
    }
    return base;
}

std::optional<Key> KeyBindingSettings::ShownKey(const InputBindings& bindings, Action action) {
    if (auto chosen = StoredKey(action)) return chosen;
    std::optional<Key> arrow;
    for (const auto& b : bindings.keys) {
        if (b.action != action) continue;
        if (!IsArrow(b.key)) return b.key;
        if (!arrow) arrow = b.key;
    }
    return arrow;
}

void KeyBindingSettings::ApplyToInput() {
    if (InputSystem* input = InputSystem::Current()) input->SetBindings(Apply(InputBindings{}));
}

std::string KeyBindingSettings::Label(Key key) {
    std::string name(KeyName(key));
    // Only a four-character name is cut, so "Num1" becomes "1" while longer names starting the
    // same way stay whole.
    if (name.size() == 4 && name.rfind("Num", 0) == 0) return name.substr(3);
    static constexpr std::pair<Key, const char*> kWords[] = {
        {Key::LeftShift, "L Shift"}, {Key::RightShift, "R Shift"}, {Key::LeftCtrl, "L Ctrl"},
        {Key::RightCtrl, "R Ctrl"},  {Key::LeftAlt, "L Alt"},       {Key::RightAlt, "R Alt"},
        {Key::Comma, ","},           {Key::Period, "."},            {Key::Slash, "/"},
        {Key::Semicolon, ";"},       {Key::Minus, "-"},             {Key::Equals, "="},
        {Key::Backspace, "Bksp"},
    };
    for (auto [k, word] : kWords)
        if (k == key) return word;
    return name;
}

}  // namespace rb::game
