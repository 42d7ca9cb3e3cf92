/*
 * Reads a skeleton from JSON text into a SkeletonData and answers lookups by name on the result.
 * Parse runs the section readers in a fixed order, bones, slots, skins, events, animations,
 * because later sections turn names into indices of what earlier ones have stored. The first fault
 * is thrown out of the whole parse, so the caller gets either a complete object or null and one
 * log line. Lookups are linear searches that return the first match.
 */
#include "engine/anim/SkeletonData.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/FileText.h"
#include "engine/core/Log.h"

namespace rb {

namespace {

using Json = nlohmann::json;

// Faults are raised inside this file only and end as one log line in Parse.
struct Fault {
    // Place in the document, such as bones[2] "arm"; the log line puts it before the message.
    std::string entry;
    std::string message;
};

// Being noreturn, it lets ParseCurve end without a return value, and code after a failed check can
// rely on that check.
[[noreturn]] void Fail(const std::string& entry, const std::string& message) { throw Fault{entry, message}; }

std::string Quoted(std::string_view s) { return "\"" + std::string(s) + "\""; }

// A key set to null counts as absent, so both get the default of the caller. The pointer leads
// into the document and lasts as long as that does.
const Json* Member(const Json& obj, const char* key) {
    auto it = obj.find(key);
    return it == obj.end() || it->is_null() ? nullptr : &*it;
}

// The fallback covers a missing or null key; a value of the wrong type is a fault, not a reason to
// fall back.
float Number(const Json& obj, const char* key, float fallback, const std::string& entry) {
    const Json* v = Member(obj, key);
    if (!v) return fallback;
    if (!v->is_number()) Fail(entry, std::string("\"") + key + "\" must be a number");
    float f = v->get<float>();
    // A number such as 1e39 is valid JSON but too large for a float and would arrive as infinity,
    // which would then spread through the bone matrices.
    if (!std::isfinite(f)) Fail(entry, std::string("\"") + key + "\" must be finite");
    return f;
}

// With required set, a missing or null key is a fault, but an empty text still passes. Without it,
// absent and empty look the same to the caller.
std::string Text(const Json& obj, const char* key, const std::string& entry, bool required) {
    const Json* v = Member(obj, key);
    if (!v) {
        if (required) Fail(entry, std::string("missing \"") + key + "\"");
        return {};
    }
    if (!v->is_string()) Fail(entry, std::string("\"") + key + "\" must be a string");
    return v->get<std::string>();
}

// Hands its argument back so that a check and a binding fit in one expression; ArrayAt does the
// same.
const Json& ObjectAt(const Json& v, const std::string& entry) {
    if (!v.is_object()) Fail(entry, "must be an object");
    return v;
}

const Json& ArrayAt(const Json& v, const std::string& entry) {
    if (!v.is_array()) Fail(entry, "must be an array");
    return v;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// "#RRGGBB" or "#RRGGBBAA" (the # may be left out).
Color ParseColor(const Json& obj, const char* key, const std::string& entry) {
    const Json* v = Member(obj, key);
    // White leaves the tint unchanged, as colours are multiplied.
    if (!v) return Color::white();
    if (!v->is_string()) Fail(entry, std::string("\"") + key + "\" must be a colour text like \"#ff8800\"");
    std::string s = v->get<std::string>();
    if (!s.empty() && s[0] == '#') s.erase(0, 1);
    // The length is even from here on, so the loop can read s[i + 1] without a further check.
    if (s.size() != 6 && s.size() != 8) Fail(entry, "colour " + Quoted(s) + " must have 6 or 8 hex digits");
    // Alpha starts at 255, so six digits give an opaque colour: "#ff8800" becomes 255, 136, 0,
    // 255, where 136 is 8 * 16 + 8.
    uint8_t c[4] = {255, 255, 255, 255};
    for (size_t i = 0; i < s.size(); i += 2) {
        int hi = HexDigit(s[i]), lo = HexDigit(s[i + 1]);
        if (hi < 0 || lo < 0) Fail(entry, "colour " + Quoted(s) + " has a character that is not hex");
        c[i / 2] = static_cast<uint8_t>(hi * 16 + lo);
    }
    return Color::FromRGBA8(c[0], c[1], c[2], c[3]);
}

CurveType ParseCurve(const Json& key, const std::string& entry) {
    std::string c = Text(key, "curve", entry, false);
    // A key without a curve is linear.
    if (c.empty() || c == "linear") return CurveType::Linear;
    if (c == "stepped") return CurveType::Stepped;
    if (c == "smooth") return CurveType::Smooth;
    Fail(entry, "curve " + Quoted(c) + " is not linear, stepped or smooth");
}

// Stores the bones in file order, so the index of a bone is its position in the list. Duplicate
// and parent checks look at the bones stored so far, which is why each bone is pushed only when it
// is complete.
void ParseBones(const Json& root, SkeletonData& data) {
    const Json* bones = Member(root, "bones");
    if (!bones) Fail("bones", "a skeleton needs at least one bone");
    ArrayAt(*bones, "bones");
    if (bones->empty()) Fail("bones", "a skeleton needs at least one bone");
    for (size_t i = 0; i < bones->size(); ++i) {
        std::string entry = "bones[" + std::to_string(i) + "]";
        const Json& b = ObjectAt((*bones)[i], entry);
        BoneData bone;
        bone.name = Text(b, "name", entry, true);
        // Once the name is known it joins the entry, so later faults name the bone as well as its
        // position.
        entry += " " + Quoted(bone.name);
        if (data.FindBone(bone.name) >= 0) Fail(entry, "a bone of this name exists already");
        std::string parent = Text(b, "parent", entry, false);
        if (!parent.empty()) {
            // The search sees earlier bones only, so a parent has a lower index than its child and
            // a bone cannot be its own ancestor. Skeleton::UpdateWorldTransform relies on this to
            // finish in a single pass.
            bone.parent = data.FindBone(parent);
            if (bone.parent < 0) Fail(entry, "parent " + Quoted(parent) + " is not a bone listed before it");
        } else if (i > 0) {
            // Together with the check above this gives exactly one root: bones[0] finds no parent
            // to name, and each later bone must name one.
            Fail(entry, "only the first bone may have no parent");
        }
        bone.x = Number(b, "x", 0, entry);
        bone.y = Number(b, "y", 0, entry);
        bone.rotation = Number(b, "rotation", 0, entry);
        bone.scaleX = Number(b, "scaleX", 1, entry);
        bone.scaleY = Number(b, "scaleY", 1, entry);
        bone.length = Number(b, "length", 0, entry);
        data.bones.push_back(std::move(bone));
    }
}

// Keeps the file order, which is also the draw order, since Skeleton::Quads walks the slots from
// first to last. A skeleton without slots is valid and draws nothing.
void ParseSlots(const Json& root, SkeletonData& data) {
    const Json* slots = Member(root, "slots");
    if (!slots) return;
    ArrayAt(*slots, "slots");
    for (size_t i = 0; i < slots->size(); ++i) {
        std::string entry = "slots[" + std::to_string(i) + "]";
        const Json& s = ObjectAt((*slots)[i], entry);
        SlotData slot;
        slot.name = Text(s, "name", entry, true);
        entry += " " + Quoted(slot.name);
        if (data.FindSlot(slot.name) >= 0) Fail(entry, "a slot of this name exists already");
        std::string bone = Text(s, "bone", entry, true);
        slot.bone = data.FindBone(bone);
        // Quads uses this index without checking it, so an unknown bone has to stop the load here.
        if (slot.bone < 0) Fail(entry, "bone " + Quoted(bone) + " does not exist");
        // The skins are not read yet, so whether this attachment exists is checked at the end of
        // Parse.
        slot.attachment = Text(s, "attachment", entry, false);
        slot.color = ParseColor(s, "color", entry);
        data.slots.push_back(std::move(slot));
    }
}

// Flattens the nested objects, slot name to attachment name to placement, into one list of entries
// per skin. The slot name is replaced by its index, so the slots must have been read before.
void ParseSkins(const Json& root, SkeletonData& data) {
    const Json* skins = Member(root, "skins");
    if (!skins) return;
    ArrayAt(*skins, "skins");
    for (size_t i = 0; i < skins->size(); ++i) {
        std::string entry = "skins[" + std::to_string(i) + "]";
        const Json& s = ObjectAt((*skins)[i], entry);
        Skin skin;
        skin.name = Text(s, "name", entry, true);
        entry = "skin " + Quoted(skin.name);
        // Adding a skin may move the stored ones in memory, so a pointer from FindSkin must not be
        // kept during loading; here it serves as a yes or no.
        if (data.FindSkin(skin.name)) Fail(entry, "a skin of this name exists already");
        // A skin without attachments is accepted, and lookups in it fall back to the default skin.
        if (const Json* att = Member(s, "attachments")) {
            ObjectAt(*att, entry + " attachments");
            for (auto& [slotName, perSlot] : att->items()) {
                std::string slotEntry = entry + " slot " + Quoted(slotName);
                int slot = data.FindSlot(slotName);
                if (slot < 0) Fail(slotEntry, "slot does not exist");
                ObjectAt(perSlot, slotEntry);
                for (auto& [attName, a] : perSlot.items()) {
                    std::string attEntry = slotEntry + " attachment " + Quoted(attName);
                    ObjectAt(a, attEntry);
                    Attachment at;
                    at.name = attName;
                    at.region = Text(a, "region", attEntry, false);
                    // The region may be left out when the picture has the same name as the
                    // attachment.
                    if (at.region.empty()) at.region = attName;
                    at.x = Number(a, "x", 0, attEntry);
                    at.y = Number(a, "y", 0, attEntry);
                    at.rotation = Number(a, "rotation", 0, attEntry);
                    at.scaleX = Number(a, "scaleX", 1, attEntry);
                    at.scaleY = Number(a, "scaleY", 1, attEntry);
                    at.width = Number(a, "width", 0, attEntry);
                    at.height = Number(a, "height", 0, attEntry);
                    // Zero passes, as a quad with size 0 takes the size of its region.
                    if (at.width < 0 || at.height < 0) Fail(attEntry, "width and height may not be negative");
                    skin.entries.push_back({slot, std::move(at)});
                }
            }
        }
        data.skins.push_back(std::move(skin));
    }
}

// Declares the events that animations may refer to. Event keys store an index into this list, so
// it has to be filled before ParseAnimations runs.
void ParseEvents(const Json& root, SkeletonData& data) {
    const Json* events = Member(root, "events");
    if (!events) return;
    ArrayAt(*events, "events");
    for (size_t i = 0; i < events->size(); ++i) {
        std::string entry = "events[" + std::to_string(i) + "]";
        const Json& e = ObjectAt((*events)[i], entry);
        EventData ev;
        ev.name = Text(e, "name", entry, true);
        entry += " " + Quoted(ev.name);
        if (data.FindEvent(ev.name) >= 0) Fail(entry, "an event of this name exists already");
        ev.intValue = static_cast<int>(Number(e, "int", 0, entry));
        ev.floatValue = Number(e, "float", 0, entry);
        ev.stringValue = Text(e, "string", entry, false);
        data.events.push_back(std::move(ev));
    }
}

// Reads a key list; keys must have a time of 0 or more, in rising order.
template <class ReadValue>
std::vector<Keyframe> ParseKeys(const Json& list, const std::string& entry, ReadValue read) {
    // Time, order and curve are handled here for all kinds of timeline; read fills in the values
    // that differ between them.
    ArrayAt(list, entry);
    // Callers take keys.back() right after this, which needs at least one key.
    if (list.empty()) Fail(entry, "a timeline needs at least one key");
    std::vector<Keyframe> keys;
    for (size_t k = 0; k < list.size(); ++k) {
        std::string keyEntry = entry + "[" + std::to_string(k) + "]";
        const Json& j = ObjectAt(list[k], keyEntry);
        Keyframe key;
        // A missing time means 0, so the first key can omit it. A later key can do so only while
        // the keys before it are at 0 too.
        key.time = Number(j, "time", 0, keyEntry);
        if (key.time < 0) Fail(keyEntry, "time may not be negative");
        // Equal times are allowed: 0, 0.5, 0.5 passes, while 0, 0.5, 0.4 fails at the third key.
        if (!keys.empty() && key.time < keys.back().time) Fail(keyEntry, "keys must be in time order");
        key.curve = ParseCurve(j, keyEntry);
        // Runs after the curve is set, so that a reader can override it, as the one for
        // attachments does.
        read(j, key, keyEntry);
        keys.push_back(std::move(key));
    }
    return keys;
}

// Builds one Animation per member, with bone and slot timelines in a single list and events in
// another. The JSON library keeps one value per object key and iterates in key order by default,
// so names need no duplicate check here and animations are stored by name, not in file order.
void ParseAnimations(const Json& root, SkeletonData& data) {
    const Json* anims = Member(root, "animations");
    if (!anims) return;
    ObjectAt(*anims, "animations");
    for (auto& [animName, a] : anims->items()) {
        std::string entry = "animation " + Quoted(animName);
        ObjectAt(a, entry);
        Animation anim;
        anim.name = animName;
        // Latest time of any key or event in this animation; it sets the least duration below.
        float lastKey = 0;
        if (const Json* bones = Member(a, "bones")) {
            ObjectAt(*bones, entry + " bones");
            for (auto& [boneName, tls] : bones->items()) {
                std::string boneEntry = entry + " bone " + Quoted(boneName);
                int bone = data.FindBone(boneName);
                if (bone < 0) Fail(boneEntry, "bone does not exist");
                ObjectAt(tls, boneEntry);
                for (auto& [type, list] : tls.items()) {
                    std::string tlEntry = boneEntry + " " + type;
                    Timeline tl;
                    tl.target = bone;
                    if (type == "rotate") {
                        tl.type = TimelineType::Rotate;
                        tl.keys = ParseKeys(list, tlEntry, [](const Json& j, Keyframe& k, const std::string& e) {
                            k.a = Number(j, "angle", 0, e);
                        });
                    } else if (type == "translate" || type == "scale") {
                        tl.type = type == "translate" ? TimelineType::Translate : TimelineType::Scale;
                        // An axis left out of a key takes this value: a scale key with only x 2
                        // gives (2, 1), a translate key with only x 2 gives (2, 0).
                        float def = type == "scale" ? 1.0f : 0.0f;
                        tl.keys = ParseKeys(list, tlEntry, [def](const Json& j, Keyframe& k, const std::string& e) {
                            k.a = Number(j, "x", def, e);
                            k.b = Number(j, "y", def, e);
                        });
                    } else {
                        Fail(tlEntry, "bone timelines are rotate, translate or scale");
                    }
                    // Keys are in time order, so the last one is also the latest.
                    lastKey = std::max(lastKey, tl.keys.back().time);
                    anim.timelines.push_back(std::move(tl));
                }
            }
        }
        if (const Json* slots = Member(a, "slots")) {
            ObjectAt(*slots, entry + " slots");
            for (auto& [slotName, tls] : slots->items()) {
                std::string slotEntry = entry + " slot " + Quoted(slotName);
                int slot = data.FindSlot(slotName);
                if (slot < 0) Fail(slotEntry, "slot does not exist");
                ObjectAt(tls, slotEntry);
                for (auto& [type, list] : tls.items()) {
                    std::string tlEntry = slotEntry + " " + type;
                    Timeline tl;
                    tl.target = slot;
                    if (type == "attachment") {
                        tl.type = TimelineType::Attachment;
                        tl.keys = ParseKeys(list, tlEntry, [](const Json& j, Keyframe& k, const std::string& e) {
                            // The name may be empty, and it is not checked against the skins here.
                            k.name = Text(j, "name", e, false);
                            // Names cannot be blended, so the curve given in the file is replaced.
                            // It has been parsed by then, so an unknown curve word still fails.
                            k.curve = CurveType::Stepped;
                        });
                    } else if (type == "color") {
                        tl.type = TimelineType::SlotColor;
                        tl.keys = ParseKeys(list, tlEntry, [](const Json& j, Keyframe& k, const std::string& e) {
                            // A key without a colour stands for white.
                            k.color = ParseColor(j, "color", e);
                        });
                    } else {
                        Fail(tlEntry, "slot timelines are attachment or color");
                    }
                    lastKey = std::max(lastKey, tl.keys.back().time);
                    anim.timelines.push_back(std::move(tl));
                }
            }
        }
        if (const Json* events = Member(a, "events")) {
            ArrayAt(*events, entry + " events");
            for (size_t i = 0; i < events->size(); ++i) {
                std::string evEntry = entry + " events[" + std::to_string(i) + "]";
                const Json& e = ObjectAt((*events)[i], evEntry);
                EventKey key;
                key.time = Number(e, "time", 0, evEntry);
                if (key.time < 0) Fail(evEntry, "time may not be negative");
                std::string name = Text(e, "name", evEntry, true);
                // The key stores an index, so an event has to be declared even when its values are
                // all defaults.
                key.event = data.FindEvent(name);
                if (key.event < 0) Fail(evEntry, "event " + Quoted(name) + " is not declared in \"events\"");
                lastKey = std::max(lastKey, key.time);
                anim.events.push_back(key);
            }
            // Unlike timeline keys, events may be listed in any order. The stable sort keeps file
            // order at equal times: A at 0.5, B at 0.2, C at 0.5 becomes B, A, C.
            std::stable_sort(anim.events.begin(), anim.events.end(),
                             [](const EventKey& x, const EventKey& y) { return x.time < y.time; });
        }
        // The file can lengthen an animation but not cut it: with the last key at 1.2, a duration
        // of 2 gives 2 and a duration of 1 gives 1.2. Without keys or a duration it is 0.
        anim.duration = std::max(lastKey, Number(a, "duration", 0, entry));
        data.animations.push_back(std::move(anim));
    }
}

}  // namespace

// Returns a pointer into entries, which slots go on holding, so the list must not change once
// skeletons use it. The same name may exist for several slots, hence both conditions.
const Attachment* Skin::Find(int slot, std::string_view attachmentName) const {
    for (const auto& e : entries)
        if (e.slot == slot && e.attachment.name == attachmentName) return &e.attachment;
    return nullptr;
}

// The target is a bone index or a slot index depending on the type, so bone 2 and slot 2 are told
// apart by comparing both.
bool Animation::HasTimeline(TimelineType type, int target) const {
    for (const auto& t : timelines)
        if (t.type == type && t.target == target) return true;
    return false;
}

// Returns -1 for an unknown name. The parser uses this both to refuse duplicates and to resolve
// references, so during loading it sees only what has been stored so far.
int SkeletonData::FindBone(std::string_view boneName) const {
    for (size_t i = 0; i < bones.size(); ++i)
        if (bones[i].name == boneName) return static_cast<int>(i);
    return -1;
}

int SkeletonData::FindSlot(std::string_view slotName) const {
    for (size_t i = 0; i < slots.size(); ++i)
        if (slots[i].name == slotName) return static_cast<int>(i);
    return -1;
}

int SkeletonData::FindEvent(std::string_view eventName) const {
    for (size_t i = 0; i < events.size(); ++i)
        if (events[i].name == eventName) return static_cast<int>(i);
    return -1;
}

// The pointer leads into skins and stays valid while that list is unchanged.
const Skin* SkeletonData::FindSkin(std::string_view skinName) const {
    for (const auto& s : skins)
        if (s.name == skinName) return &s;
    return nullptr;
}

const Animation* SkeletonData::FindAnimation(std::string_view animationName) const {
    for (const auto& a : animations)
        if (a.name == animationName) return &a;
    return nullptr;
}

// Leaves out "default", which serves as the fallback for the others, and keeps the rest in file
// order.
std::vector<std::string> SkeletonData::SkinNames() const {
    std::vector<std::string> out;
    for (const auto& s : skins)
        if (s.name != "default") out.push_back(s.name);
    return out;
}

std::shared_ptr<const SkeletonData> SkeletonData::Parse(std::string_view text, std::string_view sourceName) {
    auto data = std::make_shared<SkeletonData>();
    data->name = std::string(sourceName);
    // With exceptions off, malformed text gives a discarded value, which is tested next. Type
    // errors on a parsed document can still throw and are caught further down.
    Json root = Json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
    if (root.is_discarded()) {
        Log::Error("Skeleton " + Quoted(sourceName) + ": the file is not valid JSON");
        return nullptr;
    }
    try {
        ObjectAt(root, "document");
        const Json* version = Member(root, "version");
        // The tests run from left to right, so get is reached only for an integer. A version
        // written as 1.0 or as the text "1" is refused.
        if (!version || !version->is_number_integer() || version->get<int>() != 1)
            Fail("version", "must be 1");
        data->atlas = Text(root, "atlas", "atlas", false);
        ParseBones(root, *data);
        ParseSlots(root, *data);
        ParseSkins(root, *data);
        ParseEvents(root, *data);
        ParseAnimations(root, *data);
        // Waits until all skins are read. One skin having the attachment is enough, because the
        // skin can be switched later; until then GetAttachment finds nothing and the slot stays
        // empty.
        for (size_t i = 0; i < data->slots.size(); ++i) {
            const auto& s = data->slots[i];
            if (s.attachment.empty()) continue;
            bool found = false;
            for (const auto& skin : data->skins) found = found || skin.Find(static_cast<int>(i), s.attachment);
            if (!found)
                Fail("slots[" + std::to_string(i) + "] " + Quoted(s.name),
                     "setup attachment " + Quoted(s.attachment) + " is in no skin");
        }
    } catch (const Fault& f) {
        // Fault does not derive from std::exception, so it needs a handler of its own.
        Log::Error("Skeleton " + Quoted(sourceName) + ": " + f.entry + ": " + f.message);
        return nullptr;
    } catch (const std::exception& e) {
        // Catches what the JSON library or the standard library throws, so that it does not reach
        // the caller.
        Log::Error("Skeleton " + Quoted(sourceName) + ": unreadable entry: " + e.what());
        return nullptr;
    }
    return data;
}

std::shared_ptr<const SkeletonData> SkeletonData::LoadFile(const std::string& path) {
    std::string text, error;
    if (!ReadFileText(path, text, error)) {
        Log::Error("Skeleton " + Quoted(path) + ": the file cannot be opened (" + error + ")");
        return nullptr;
    }
    // The path becomes the name of the data, which later log lines show.
    return Parse(text, path);
}

}  // namespace rb
