/*
 * Turns the JSON binding file into lookup tables from keys and gamepad buttons to actions, and
 * converts enum values to and from their text names. FromContent calls LoadFile, which reads the
 * text and hands it to Parse; a failure at any step travels back as nullopt plus an error text.
 * Parse starts from the default bindings and replaces the fields it finds. The name tables are
 * indexed by enum value, so their order has to follow the enums.
 */
#include "engine/input/InputBindings.h"
#include "engine/input/Pointer.h"

#include <array>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/AssetFiles.h"
#include "engine/core/FileText.h"
#include "engine/core/Log.h"

namespace rb {

std::optional<Action> InputBindings::ForKey(Key key) const {
    // The first match in list order wins, so a second binding for the same key has no effect. An
    // unbound key gives nullopt, which callers treat as no action.
    for (const auto& b : keys)
        if (b.key == key) return b.action;
    return std::nullopt;
}

std::optional<Action> InputBindings::ForButton(GamepadButton button) const {
    for (const auto& b : buttons)
        if (b.button == button) return b.action;
    return std::nullopt;
}

namespace {

// In the order of Key.
constexpr std::array<std::string_view, kKeyCount> kKeyNameList = {
    "LeftArrow", "RightArrow", "UpArrow", "DownArrow", "A", "D", "W", "S", "Space", "Escape", "Return", "P",
    "B", "C", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "Q", "R", "T", "U", "V", "X", "Y", "Z",
    "Num0", "Num1", "Num2", "Num3", "Num4", "Num5", "Num6", "Num7", "Num8", "Num9",
    "Tab", "Backspace", "LeftShift", "RightShift", "LeftCtrl", "RightCtrl", "LeftAlt", "RightAlt",
    "Comma", "Period", "Slash", "Semicolon", "Minus", "Equals",
};
// Built at compile time by pairing name i with enum value i. A name out of place in the list above
// would silently bind the wrong key.
constexpr auto kKeyNames = [] {
    std::array<std::pair<std::string_view, Key>, kKeyCount> table{};
    for (int i = 0; i < kKeyCount; ++i) table[static_cast<size_t>(i)] = {kKeyNameList[static_cast<size_t>(i)], static_cast<Key>(i)};
    return table;
}();
// GamepadButton::Other has no entry, so a binding file cannot name it.
constexpr std::array<std::pair<std::string_view, GamepadButton>, 10> kButtonNames = {{
    {"A", GamepadButton::A}, {"B", GamepadButton::B}, {"X", GamepadButton::X}, {"Y", GamepadButton::Y},
    {"Back", GamepadButton::Back}, {"Start", GamepadButton::Start}, {"DPadLeft", GamepadButton::DPadLeft},
    {"DPadRight", GamepadButton::DPadRight}, {"DPadUp", GamepadButton::DPadUp}, {"DPadDown", GamepadButton::DPadDown},
}};

// A linear search with an exact, case-sensitive comparison: "space" does not find "Space".
template <class T, size_t N>
std::optional<T> Lookup(const std::array<std::pair<std::string_view, T>, N>& table, std::string_view name) {
    for (const auto& [n, v] : table)
        if (n == name) return v;
    return std::nullopt;
}

// Reads {"name": "Action", ...} into a binding list; false with `error` on the first bad entry.
template <class T, class Binding, size_t N>
bool ReadTable(const nlohmann::json& j, const char* field, const std::array<std::pair<std::string_view, T>, N>& names,
               std::vector<Binding>& out, std::string& error) {
    auto it = j.find(field);
    // An absent field is no error and leaves the caller's list, here the defaults, as it was.
    if (it == j.end()) return true;
    if (!it->is_object()) {
        error = std::string("\"") + field + "\" must be an object of name: action";
        return false;
    }
    // Collected apart and moved into the result at the end, so a bad entry leaves the caller's
    // list untouched. The new list replaces the defaults rather than adding to them: "keys"
    // holding just "K": "Jump" leaves K as the one bound key.
    std::vector<Binding> read;
    // The default nlohmann object is sorted by name, so the bindings come out in name order, not
    // in the order of the file.
    for (auto entry = it->begin(); entry != it->end(); ++entry) {
        auto code = Lookup(names, entry.key());
        if (!code) {
            error = std::string(field) + ": unknown name '" + entry.key() + "'";
            return false;
        }
        std::optional<Action> action;
        // A value that is not a string leaves the action empty and so ends in the same error as an
        // unknown action name.
        if (entry->is_string()) action = ParseAction(entry->template get<std::string>());
        if (!action) {
            error = std::string(field) + "." + entry.key() + ": unknown action";
            return false;
        }
        read.push_back({*code, *action});
    }
    out = std::move(read);
    return true;
}

// Indexed by the value of Action and cast back from the index when parsing, so the order here must
// match the enum.
constexpr std::array<std::string_view, kActionCount> kActionNames = {"Left", "Right", "Jump", "Pause", "Back"};
constexpr std::array<std::string_view, 4> kPhaseNames = {"down", "move", "up", "cancel"};
}  // namespace

std::optional<InputBindings> InputBindings::Parse(const std::string& text, std::string& error) {
    auto j = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (j.is_discarded() || !j.is_object()) {
        error = "not a JSON object";
        return std::nullopt;
    }
    InputBindings b;
    if (!ReadTable(j, "keys", kKeyNames, b.keys, error)) return std::nullopt;
    if (!ReadTable(j, "gamepad", kButtonNames, b.buttons, error)) return std::nullopt;
    for (auto [field, target] : {std::pair{"stickPressThreshold", &b.stickPressThreshold},
                                 std::pair{"stickReleaseThreshold", &b.stickReleaseThreshold}}) {
        auto it = j.find(field);
        if (it == j.end()) continue;
        if (!it->is_number()) {
            error = std::string(field) + " must be a number";
            return std::nullopt;
        }
        *target = it->get<float>();
    }
    // Checked after both fields are read, so a file that sets one threshold is tested against the
    // default of the other. A press threshold of 0.3 alone is refused, because the default release
    // threshold of 0.35 lies above it.
    if (!(b.stickReleaseThreshold > 0 && b.stickReleaseThreshold <= b.stickPressThreshold &&
          b.stickPressThreshold <= 1)) {
        error = "stick thresholds must satisfy 0 < stickReleaseThreshold <= stickPressThreshold <= 1";
        return std::nullopt;
    }
    return b;
}

std::optional<InputBindings> InputBindings::LoadFile(const std::string& path, std::string& error) {
    std::string text, readError;
    if (!ReadFileText(path, text, readError)) {
        error = "cannot open '" + path + "' (" + readError + ")";
        return std::nullopt;
    }
    auto b = Parse(text, error);
    if (!b) error = path + ": " + error;
    return b;
}

InputBindings InputBindings::FromContent() {
    std::string error;
    // Nothing of a file that fails is kept: one unknown key name discards its valid entries and
    // thresholds too.
    if (auto b = LoadFile(AssetFiles::ContentPath("config/input.json"), error)) return *b;
    Log::Error("input: " + error + "; using the built-in bindings");
    return {};
}

std::string_view KeyName(Key key) {
    // A value outside the enum, such as a number stored elsewhere and cast to Key, gives an empty
    // name instead of an out-of-range read.
    const int i = static_cast<int>(key);
    return i >= 0 && i < kKeyCount ? kKeyNameList[static_cast<size_t>(i)] : std::string_view{};
}

std::optional<Key> ParseKey(std::string_view name) { return Lookup(kKeyNames, name); }

// The index is not checked, so the action has to be one of the kActionCount values.
std::string_view ActionName(Action action) { return kActionNames[static_cast<size_t>(action)]; }

std::optional<Action> ParseAction(std::string_view name) {
    for (size_t i = 0; i < kActionNames.size(); ++i)
        if (kActionNames[i] == name) return static_cast<Action>(i);
    return std::nullopt;
}

std::string_view PointerPhaseName(PointerPhase phase) { return kPhaseNames[static_cast<size_t>(phase)]; }

std::optional<PointerPhase> ParsePointerPhase(std::string_view name) {
    for (size_t i = 0; i < kPhaseNames.size(); ++i)
        if (kPhaseNames[i] == name) return static_cast<PointerPhase>(i);
    return std::nullopt;
}

}  // namespace rb
