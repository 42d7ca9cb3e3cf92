/*
 * Converts replays to and from text with one JSON object per line. Load reads the file and passes
 * it to Parse, which expects the header first and then segment and event lines in play order. Save
 * writes that order back through HeaderLine, SegmentLine and EventLine, so a change to one side's
 * field names needs the same change on the other. Segments hold no events themselves: each one
 * stores the index of its first event in the shared list.
 */
#include "engine/input/InputReplay.h"

#include <algorithm>
#include <fstream>
#include <filesystem>
#include <istream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/FileText.h"

namespace rb {
namespace {

using nlohmann::json;

// Parse refuses a file whose first object does not carry this value under "replay".
constexpr const char* kMagic = "rollbound-input";

// These words are the ones ParseEvent compares against. The "?" is reached just for a value
// outside the enum, and ParseEvent would reject it.
std::string_view EventTypeName(InputEvent::Type t) {
    switch (t) {
        case InputEvent::Type::ActionDown: return "down";
        case InputEvent::Type::ActionUp: return "up";
        case InputEvent::Type::Pointer: return "pointer";
        case InputEvent::Type::FocusLost: return "focus_lost";
        case InputEvent::Type::GamepadInUse: return "gamepad";
    }
    return "?";
}

constexpr int64_t kMaxFrames = 10'000'000;  // about 46 hours at 60 frames a second

// Reads a field of the wanted JSON kind; false when it is missing or of another kind.
template <class T>
bool Read(const json& j, const char* key, T& out) {
    auto it = j.find(key);
    if (it == j.end()) return false;
    // bool has to come first: std::is_unsigned_v<bool> is true, so a flag would otherwise land in
    // the unsigned branch and be expected as a number.
    if constexpr (std::is_same_v<T, bool>) {
        if (!it->is_boolean()) return false;
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (!it->is_string()) return false;
    } else if constexpr (std::is_floating_point_v<T>) {
        if (!it->is_number()) return false;
    } else if constexpr (std::is_unsigned_v<T>) {
        // The library stores whole numbers without a minus sign as unsigned, so -1 and 1.0 are
        // both refused for a seed or a frame.
        if (!it->is_number_unsigned()) return false;
    } else {
        if (!it->is_number_integer()) return false;
    }
    out = it->get<T>();
    return true;
}

std::optional<InputEvent> ParseEvent(const json& j, std::string& why) {
    std::string type;
    if (!Read(j, "e", type)) { why = "missing event kind \"e\""; return std::nullopt; }
    if (type == "down" || type == "up") {
        std::string name;
        std::optional<Action> a;
        // The order of the two tests matters: the name is parsed after Read has filled it, and the
        // assignment inside the condition keeps the parsed action for the next line.
        if (!Read(j, "a", name) || !(a = ParseAction(name))) { why = "unknown action"; return std::nullopt; }
        return type == "down" ? InputEvent::Down(*a) : InputEvent::Up(*a);
    }
    if (type == "pointer") {
        PointerEvent p;
        std::string phase;
        std::optional<PointerPhase> ph;
        double x = 0, y = 0;
        if (!Read(j, "id", p.id) || !Read(j, "ph", phase) || !(ph = ParsePointerPhase(phase)) || !Read(j, "x", x) ||
            !Read(j, "y", y) || !Read(j, "touch", p.isTouch)) {
            why = "pointer event needs id, ph, x, y and touch";
            return std::nullopt;
        }
        p.phase = *ph;
        p.position = {static_cast<float>(x), static_cast<float>(y)};
        return InputEvent::Point(p);
    }
    if (type == "focus_lost") return InputEvent::Focus();
    if (type == "gamepad") {
        bool inUse = false;
        if (!Read(j, "in_use", inUse)) { why = "gamepad event needs in_use"; return std::nullopt; }
        return InputEvent::Gamepad(inUse);
    }
    why = "unknown event kind '" + type + "'";
    return std::nullopt;
}

}  // namespace

std::optional<size_t> InputReplay::SegmentOf(size_t eventIndex) const {
    // Finds the first segment that starts after the event; the one before it is the owner. With
    // first events 2 and 5, event 1 has no segment, events 2 to 4 belong to segment 0 and event 5
    // to segment 1. If two segments share a first event, the earlier one is empty and the later
    // one gets the event. The search relies on firstEvent never decreasing.
    auto after = std::upper_bound(segments.begin(), segments.end(), eventIndex,
                                  [](size_t i, const ReplaySegment& s) { return i < s.firstEvent; });
    if (after == segments.begin()) return std::nullopt;
    return static_cast<size_t>(after - segments.begin()) - 1;
}

bool InputReplay::IsMapPath(std::string_view map) {
    // Refuses empty and absolute paths, backslashes and ".." anywhere, even inside a name such as
    // "a..b.tmj". The size test comes before substr, which would throw on a shorter text, and also
    // refuses a bare ".tmj".
    return !map.empty() && map.front() != '/' && map.find("..") == std::string_view::npos &&
           map.find('\\') == std::string_view::npos && map.size() > 4 && map.substr(map.size() - 4) == ".tmj";
}

std::string InputReplay::HeaderLine(const ReplayHeader& header, int version) {
    json j = {{"replay", kMagic},
              {"version", version},
              {"seed", header.seed},
              {"scene", header.scene},
              {"frame_time", header.frameTime}};
    // Left out when unset, because Parse accepts neither a frame count of 0 nor an empty map path.
    if (header.frames > 0) j["frames"] = header.frames;
    if (!header.map.empty()) j["map"] = header.map;
    return j.dump();
}

std::string InputReplay::SegmentLine(const std::string& scene) { return json{{"segment", scene}}.dump(); }

std::string InputReplay::EventLine(const StampedInputEvent& s) {
    json j = {{"f", s.frame}, {"e", EventTypeName(s.event.type)}};
    switch (s.event.type) {
        case InputEvent::Type::ActionDown:
        case InputEvent::Type::ActionUp: j["a"] = ActionName(s.event.action); break;
        case InputEvent::Type::Pointer: {
            const PointerEvent& p = s.event.pointer;
            j["id"] = p.id;
            j["ph"] = PointerPhaseName(p.phase);
            // The float widens to double without loss and the library prints enough digits to
            // restore that double, so a finite position reads back exactly.
            j["x"] = p.position.x;
            j["y"] = p.position.y;
            j["touch"] = p.isTouch;
            break;
        }
        case InputEvent::Type::FocusLost: break;
        case InputEvent::Type::GamepadInUse: j["in_use"] = s.event.flag; break;
    }
    return j.dump();
}

std::optional<InputReplay> InputReplay::Parse(std::istream& in, std::string& error) {
    InputReplay replay;
    std::string line;
    int lineNo = 0;
    bool haveHeader = false;
    int version = 0;
    uint64_t lastFrame = 0;  // in the current segment
    // Sets the error and returns nullopt, so a caller can write "return fail(...)" in one step. It
    // captures lineNo by reference and thus names the line being read.
    auto fail = [&](const std::string& why) {
        error = "replay line " + std::to_string(lineNo) + ": " + why;
        return std::nullopt;
    };
    while (std::getline(in, line)) {
        // Blank lines are counted although they are skipped, so the number in an error matches
        // what an editor shows.
        ++lineNo;
        if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
        json j = json::parse(line, nullptr, /*allow_exceptions=*/false);
        if (j.is_discarded() || !j.is_object()) return fail("not a JSON object");
        if (!haveHeader) {
            std::string magic;
            if (!Read(j, "replay", magic) || magic != kMagic) return fail("not an input replay header");
            if (!Read(j, "version", version) ||
                (version != ReplayHeader::kVersion && version != ReplayHeader::kSegmentedVersion))
                return fail("unsupported replay version");
            // Read as double and checked before narrowing to float; the header's float is written
            // after the range test has passed.
            double frameTime = replay.header.frameTime;
            if (!Read(j, "seed", replay.header.seed) || !Read(j, "scene", replay.header.scene) ||
                !Read(j, "frame_time", frameTime))
                return fail("header needs seed, scene and frame_time");
            if (!(frameTime > 0 && frameTime <= 1)) return fail("frame_time must lie in (0, 1] s");
            replay.header.frameTime = static_cast<float>(frameTime);
            if (j.contains("frames")) {
                int64_t frames = 0;
                // Read as 64 bits so that an oversized count fails this test instead of being cut
                // down to an int. The upper limit fits an int, which makes the cast below
                // lossless.
                if (!Read(j, "frames", frames) || frames <= 0 || frames > kMaxFrames)
                    return fail("frames must be a whole number from 1 to " + std::to_string(kMaxFrames));
                replay.header.frames = static_cast<int>(frames);
            }
            if (j.contains("map")) {
                // Only a map beside the replay or below it: a replay is no way to read other files.
                std::string map;
                if (!Read(j, "map", map) || !IsMapPath(map)) return fail("map must name a .tmj file beside the replay or below it");
                replay.header.map = map;
            }
            haveHeader = true;
            continue;
        }
        if (j.contains("segment")) {
            std::string scene;
            // A version 1 file with segment lines is refused, so Save has to raise the version as
            // soon as there is a segment.
            if (version < ReplayHeader::kSegmentedVersion)
                return fail("segment lines need replay version " + std::to_string(ReplayHeader::kSegmentedVersion));
            if (!Read(j, "segment", scene) || scene.empty()) return fail("segment needs a scene name");
            // Stops a line from being both a segment and an event, since the event fields on it
            // would be dropped unread.
            if (j.size() != 1) return fail("a segment line carries nothing but the scene name");
            // The current event count is the index the next event will get. Stamps start again
            // from 0 in the new scene, so lastFrame is reset too; otherwise its first events would
            // seem to go backwards.
            replay.segments.push_back({scene, replay.events.size()});
            lastFrame = 0;
            continue;
        }
        StampedInputEvent s;
        if (!Read(j, "f", s.frame)) return fail("missing frame \"f\"");
        // Equal frames are allowed, as several events can fall in one frame. Playback stops at the
        // first event that is not yet due, so a lower stamp behind a higher one would be held
        // back.
        if (s.frame < lastFrame) return fail("frame goes backwards");
        lastFrame = s.frame;
        std::string why;
        auto e = ParseEvent(j, why);
        if (!e) return fail(why);
        s.event = *e;
        replay.events.push_back(s);
    }
    if (!haveHeader) {
        error = "replay is empty";
        return std::nullopt;
    }
    return replay;
}

std::optional<InputReplay> InputReplay::Load(const std::string& path, std::string& error) {
    std::string text, readError;
    if (!ReadFileText(path, text, readError, kMaxBinaryAssetBytes)) {
        error = "cannot open replay '" + path + "' (" + readError + ")";
        return std::nullopt;
    }
    std::istringstream in(text);
    auto r = Parse(in, error);
    // With a replay at "runs/a.txt", a map "maps/x.tmj" becomes "runs/maps/x.tmj". Parse has no
    // path to work from and leaves the map as written.
    if (r && !r->header.map.empty())
        r->header.map = (std::filesystem::path(path).parent_path() / r->header.map).string();
    if (!r) error = path + ": " + error;
    return r;
}

bool InputReplay::Save(const std::string& path, std::string& error) const {
    // A failed open is not tested here: the stream stays in its failed state, the writes do
    // nothing and the check at the end reports it.
    std::ofstream out(path, std::ios::trunc);
    out << HeaderLine(header, segments.empty() ? ReplayHeader::kVersion : ReplayHeader::kSegmentedVersion) << '\n';
    size_t nextSegment = 0;
    for (size_t i = 0; i < events.size(); ++i) {
        // Writes the segments that start at or before event i ahead of that event. It is a loop
        // because segments without events share a first index: with first events 0, 3 and 3, two
        // segment lines precede event 3.
        for (; nextSegment < segments.size() && segments[nextSegment].firstEvent <= i; ++nextSegment)
            out << SegmentLine(segments[nextSegment].scene) << '\n';
        out << EventLine(events[i]) << '\n';
    }
    // Segments after the last event have a firstEvent equal to the event count, which the loop
    // above does not reach.
    for (; nextSegment < segments.size(); ++nextSegment) out << SegmentLine(segments[nextSegment].scene) << '\n';
    // Pushes buffered text out before the test, so a full disk shows up as an error here.
    out.flush();
    if (!out) {
        error = "cannot write replay '" + path + "'";
        return false;
    }
    return true;
}

}  // namespace rb
