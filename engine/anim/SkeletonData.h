#pragma once
// Shared, read-only description of a skeleton as authored in content/skeletons/*.json: bones and
// their setup pose, slots in draw order, skins that pick attachments per slot, events and
// keyframed animations. Many Skeleton instances share one SkeletonData.
//
// The file (units are world units, angles degrees, times seconds, colours "#rrggbb[aa]"):
//   {"version": 1, "atlas": "ball",
//    "bones": [{"name": "root"}, {"name": "face", "parent": "root", "x": 0, "y": 0.1,
//               "rotation": 0, "scaleX": 1, "scaleY": 1}],            parents listed first
//    "slots": [{"name": "face", "bone": "face", "attachment": "face", "color": "#ffffff"}],
//    "skins": [{"name": "default", "attachments": {"face": {"face": {"region": "face/idle",
//               "x": 0, "y": 0, "rotation": 0, "width": 1.2, "height": 1.2}}}}, ...],
//    "events": [{"name": "fire"}],
//    "animations": {"hurt": {"duration": 0.4,
//        "bones": {"face": {"rotate": [{"time": 0, "angle": 0, "curve": "smooth"}],
//                           "translate": [{"time": 0, "x": 0, "y": 0}], "scale": [{"time": 0, "x": 1, "y": 1}]}},
//        "slots": {"face": {"attachment": [{"time": 0, "name": "hurt"}], "color": [{"time": 0, "color": "#ff8080"}]}},
//        "events": [{"time": 0.2, "name": "fire"}]}}}
// Bone keys are offsets from the setup pose (scale multiplies it); a key's curve says how the
// value moves to the next key (linear, stepped, smooth). A skin lists attachments by slot and
// name; a slot shows the named attachment from the current skin, else from "default".
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace rb {

struct BoneData {
    std::string name;
    int parent = -1;          // index into SkeletonData::bones; parents come before children
    float x = 0, y = 0;       // units, in the parent's space
    float rotation = 0;       // degrees, counter-clockwise
    float scaleX = 1, scaleY = 1;
    float length = 0;         // units; only for tools and debugging
};

struct SlotData {
    std::string name;
    int bone = 0;
    std::string attachment;   // shown in the setup pose; empty shows nothing
    Color color;
};

// A picture hung on a slot: an atlas region placed relative to the slot's bone.
struct Attachment {
    std::string name;         // the key animations and slots use
    std::string region;       // atlas region, "ball/body"
    float x = 0, y = 0;       // units from the bone
    float rotation = 0;       // degrees
    float scaleX = 1, scaleY = 1;
    float width = 0, height = 0;  // units; 0 keeps the region's own size
};

struct Skin {
    std::string name;
    struct Entry {
        int slot;
        Attachment attachment;
    };
    std::vector<Entry> entries;
    const Attachment* Find(int slot, std::string_view attachmentName) const;
};

struct EventData {
    std::string name;
    int intValue = 0;
    float floatValue = 0;
    std::string stringValue;
};

enum class CurveType { Linear, Stepped, Smooth };

// One keyframe; the meaning of a and b depends on the timeline (angle, x/y, or unused).
struct Keyframe {
    float time = 0;           // s
    float a = 0, b = 0;
    Color color;
    std::string name;         // attachment name for attachment keys
    CurveType curve = CurveType::Linear;  // how the value moves towards the next key
};

enum class TimelineType { Rotate, Translate, Scale, Attachment, SlotColor };

struct Timeline {
    TimelineType type = TimelineType::Rotate;
    int target = 0;           // bone index for bone timelines, slot index for slot timelines
    std::vector<Keyframe> keys;  // sorted by time
};

struct EventKey {
    float time = 0;           // s
    int event = 0;            // index into SkeletonData::events
};

struct Animation {
    std::string name;
    float duration = 0;       // s; the last key unless authored longer
    std::vector<Timeline> timelines;
    std::vector<EventKey> events;  // sorted by time
    bool HasTimeline(TimelineType type, int target) const;
};

class SkeletonData {
public:
    // Parses a skeleton document. On a fault, logs one error naming sourceName and the entry
    // and returns nothing; the caller goes on without the asset.
    static std::shared_ptr<const SkeletonData> Parse(std::string_view text, std::string_view sourceName);
    // Reads and parses a file; a missing or unreadable file is reported the same way.
    static std::shared_ptr<const SkeletonData> LoadFile(const std::string& path);

    std::string name;         // source name, for log lines
    std::string atlas;        // atlas the regions live in
    std::vector<BoneData> bones;
    std::vector<SlotData> slots;   // draw order, back to front
    std::vector<Skin> skins;       // stored order; "default" is the base skin when present
    std::vector<EventData> events;
    std::vector<Animation> animations;

    int FindBone(std::string_view boneName) const;
    int FindSlot(std::string_view slotName) const;
    int FindEvent(std::string_view eventName) const;
    const Skin* FindSkin(std::string_view skinName) const;
    const Animation* FindAnimation(std::string_view animationName) const;
    const Skin* DefaultSkin() const { return FindSkin("default"); }
    // Skin names in stored order, without "default".
    std::vector<std::string> SkinNames() const;
};

}  // namespace rb
