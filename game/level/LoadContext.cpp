/*
 * Serves prefab factories while a level is built, and wires objects together afterwards. Factories
 * read properties at once, but references and event calls are queued, because their targets may
 * not exist yet. The loader records each object with SetBuilt and then calls ResolvePending once,
 * which settles the references first and the event lists second. Queue entries hold plain pointers
 * to map objects and call lists, so both must stay in place until then. The first fault is kept in
 * `error_`, and it ends the resolving.
 */
#include "game/level/LoadContext.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/OperationRegistry.h"
#include "game/level/TiledMap.h"

namespace rb::game {
namespace {

// The result is a view into the same text, so it is valid no longer than that text. Blank input
// gives an empty view.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\n' || s.front() == '\r')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\n' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

// The number must fill the whole text: "12" and "-3" pass, "12a" and a value too large for an int
// don't. `out` may be written even when the answer is false, so use it just on true.
bool IsWholeNumber(std::string_view s, int& out) {
    if (s.empty()) return false;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}

// Splits "a.X; b.Y(\"p; q\")" at the semicolons outside quoted text; empty entries drop out.
bool SplitCalls(std::string_view text, std::vector<std::string_view>& out) {
    bool quoted = false;
    size_t start = 0;
    // The loop runs one step past the last character, so the final entry is stored without a
    // closing semicolon.
    for (size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text[i] == '"') quoted = !quoted;
        if (i == text.size() || (!quoted && text[i] == ';')) {
            std::string_view entry = Trim(text.substr(start, i - start));
            if (!entry.empty()) out.push_back(entry);
            start = i + 1;
        }
    }
    // Ending inside a quote means a semicolon may have been swallowed, so the caller must discard
    // the entries.
    return !quoted;
}

// The order of the tests decides the type: 3 becomes an int, 3.5 a float, "3" in quotes the text
// 3, and a bare word stays text. Whole numbers are tried before floats, or 3 would arrive as a
// float. Empty parentheses, or none, give a default OpArg.
OpArg ParseArgument(std::string_view text) {
    text = Trim(text);
    if (text.empty()) return {};
    if (text == "true") return true;
    if (text == "false") return false;
    if (int i; IsWholeNumber(text, i)) return i;
    float f = 0;
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), f);
    // from_chars also accepts words such as inf and nan; the finite test lets them fall through
    // and stay text.
    if (ec == std::errc() && p == text.data() + text.size() && std::isfinite(f)) return f;
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"') return std::string(text.substr(1, text.size() - 2));
    return std::string(text);
}

}  // namespace

LoadContext::LoadContext(Scene& scene, const TiledMap& map) : scene_(&scene), map_(&map) {}
LoadContext::~LoadContext() = default;

// Like the other typed reads below, this gives the fallback for a property of the wrong type as
// well as for an absent one, and reports nothing.
std::string LoadContext::GetString(const MapObject& o, std::string_view property, std::string fallback) const {
    const MapProperty* p = o.Find(property);
    return p && (p->type == PropertyType::String || p->type == PropertyType::File) ? p->text : fallback;
}

int LoadContext::GetInt(const MapObject& o, std::string_view property, int fallback) const {
    const MapProperty* p = o.Find(property);
    return p && p->type == PropertyType::Int ? static_cast<int>(p->integer) : fallback;
}

// `number` is read for an int property too, so the map has to fill that field for both types.
float LoadContext::GetFloat(const MapObject& o, std::string_view property, float fallback) const {
    const MapProperty* p = o.Find(property);
    return p && (p->type == PropertyType::Float || p->type == PropertyType::Int) ? static_cast<float>(p->number) : fallback;
}

bool LoadContext::GetBool(const MapObject& o, std::string_view property, bool fallback) const {
    const MapProperty* p = o.Find(property);
    return p && p->type == PropertyType::Bool ? p->flag : fallback;
}

Color LoadContext::GetColor(const MapObject& o, std::string_view property, Color fallback) const {
    const MapProperty* p = o.Find(property);
    return p && p->type == PropertyType::Color ? p->color : fallback;
}

// In levels/level_1.tmj, the text ../art/a.png gives art/a.png. The path is worked out from the
// text alone, without looking whether the file exists.
std::string LoadContext::GetFile(const MapObject& o, std::string_view property) const {
    const MapProperty* p = o.Find(property);
    if (!p || p->type != PropertyType::File || p->text.empty()) return {};
    return (std::filesystem::path(map_->path()).parent_path() / p->text).lexically_normal().string();
}

// Nothing is looked up yet. `bind` runs later from ResolvePending, so whatever it captures must
// still be alive then.
void LoadContext::ResolveObject(const MapObject& from, std::string property, std::function<void(GameObject*)> bind) {
    refs_.push_back({&from, std::move(property), std::move(bind)});
}

void LoadContext::BindEvent(const MapObject& from, std::string property, SceneEvent& event) {
    BindCalls(from, std::move(property), event.calls, [](const GameObject& target, std::string_view operation) {
        return OperationRegistry::Global().Has(target, operation);
    });
}

// The address of `calls` is kept, so the list must not move or be destroyed before ResolvePending.
void LoadContext::BindCalls(const MapObject& from, std::string property, std::vector<PersistentCall>& calls,
                            CallCheck accepts) {
    events_.push_back({&from, std::move(property), &calls, accepts});
}

std::string LoadContext::Where(const MapObject& object) const {
    std::string out = map_->path() + ": " + object.Describe();
    if (!object.className.empty()) out += " (" + object.className + ")";
    return out;
}

void LoadContext::Fail(const MapObject& object, std::string_view property, std::string_view message) {
    if (failed()) return;  // the first fault is the one the designer needs
    error_ = Where(object);
    if (!property.empty()) error_ += ": property '" + std::string(property) + "'";
    error_ += " " + std::string(message);
}

void LoadContext::SetBuilt(int mapId, GameObject* object) { built_[mapId] = object; }

// Null means that nothing has been recorded for this id so far, which during the build can just
// mean that its turn hasn't come.
GameObject* LoadContext::Built(int mapId) const {
    auto it = built_.find(mapId);
    return it == built_.end() ? nullptr : it->second;
}

GameObject* LoadContext::FindTarget(std::string_view nameOrId) const {
    // A whole number is taken as an id before names are tried, so an object named 12 can't be
    // reached by that name unless its id is also 12.
    if (int id; IsWholeNumber(nameOrId, id)) return Built(id);
    GameObject* found = nullptr;
    for (const MapObject* o : map_->AllObjects())
        if (o->name == nameOrId) {
            if (found) return nullptr;  // shared names are refused by BindOne before we get here
            found = Built(o->id);
        }
    return found;
}

bool LoadContext::BindOne(const PendingEvent& pending) {
    const MapObject& from = *pending.from;
    const MapProperty* p = from.Find(pending.property);
    if (!p) return true;  // an optional event left empty
    std::vector<std::string_view> entries;
    if (!SplitCalls(p->text, entries)) {
        Fail(from, pending.property, "has an unclosed quote");
        return false;
    }
    for (std::string_view entry : entries) {
        const std::string quoted = "'" + std::string(entry) + "'";
        std::string_view head = entry;
        std::string_view argText;
        // The first parenthesis splits the call, so later ones, such as those in quoted text,
        // belong to the argument. SplitCalls drops empty entries, which is why back() is allowed
        // here.
        if (const size_t open = entry.find('('); open != std::string_view::npos) {
            if (entry.back() != ')') {
                Fail(from, pending.property, "call " + quoted + " has no closing ')'");
                return false;
            }
            head = Trim(entry.substr(0, open));
            // In door1.Open(true) the parenthesis is at 10 and the length is 16, so 16 - 10 - 2 =
            // 4 characters remain: true.
            argText = entry.substr(open + 1, entry.size() - open - 2);
        }
        // The last dot counts, so gate.left.Open calls Open on gate.left. The search covers `head`
        // alone, which keeps the dot of an argument such as 3.5 out of it.
        const size_t dot = head.rfind('.');
        if (dot == std::string_view::npos || dot == 0 || dot + 1 == head.size()) {
            Fail(from, pending.property, "call " + quoted + " is not written as target.Operation");
            return false;
        }
        const std::string_view targetName = Trim(head.substr(0, dot));
        const std::string operation(Trim(head.substr(dot + 1)));
        int sharing = 0;
        // Shared names are counted before the lookup, because FindTarget returns null for them and
        // the message would then claim that the target isn't on the map.
        for (const MapObject* o : map_->AllObjects()) sharing += o->name == targetName ? 1 : 0;
        if (sharing > 1) {
            Fail(from, pending.property, "names '" + std::string(targetName) + "', which " + std::to_string(sharing) +
                                             " objects share; name the target by its id");
            return false;
        }
        GameObject* target = FindTarget(targetName);
        if (!target) {
            Fail(from, pending.property, "names target '" + std::string(targetName) + "', which is not an object on this map");
            return false;
        }
        // Asking the built target now makes a misspelt operation stop the load instead of
        // surfacing when the event fires.
        if (!pending.accepts(*target, operation)) {
            Fail(from, pending.property, "calls '" + operation + "' on '" + std::string(targetName) +
                                             "', which has no such operation");
            return false;
        }
        // Calls are appended one by one in written order, so those before a faulty entry stay in
        // the list; the failed load as a whole is what discards them.
        pending.calls->push_back({WeakRef<GameObject>(target), operation, ParseArgument(argText)});
    }
    return true;
}

bool LoadContext::ResolvePending() {
    if (failed()) return false;
    for (const auto& r : refs_) {
        const MapObject& from = *r.from;
        const MapProperty* p = from.Find(r.property);
        // `bind` is still called for an empty reference, so the factory's callback has to accept
        // null.
        if (!p || p->integer == 0) {
            r.bind(nullptr);
            continue;
        }
        const int id = static_cast<int>(p->integer);
        // Asked separately from Built, so that an id that isn't on the map and an object that was
        // never built give different messages.
        if (!map_->FindObject(id)) {
            Fail(from, r.property, "refers to object " + std::to_string(id) + ", which is not on this map");
            return false;
        }
        GameObject* target = Built(id);
        if (!target) {
            Fail(from, r.property, "refers to object " + std::to_string(id) + ", which builds no object");
            return false;
        }
        r.bind(target);
    }
    for (const auto& e : events_)
        if (!BindOne(e)) return false;
    return !failed();
}

}  // namespace rb::game
