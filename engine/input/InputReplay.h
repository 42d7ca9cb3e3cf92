#pragma once
// An input replay: a header (seed, first scene, frame time, optional frame limit) and frame-stamped input events,
// stored as JSON lines. Played back in deterministic mode it reproduces a run exactly.
// Segment lines ({"segment":"Level 2"}) tie the events after them to a scene: they are stamped
// from the first frame in which that scene is active, so a run that spans several scenes does
// not depend on how many frames each load takes.
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/InputEvent.h"

namespace rb {

struct ReplayHeader {
    static constexpr int kVersion = 1;           // written when a replay has no segments
    static constexpr int kSegmentedVersion = 2;  // segment lines need it
    uint64_t seed = 0;
    std::string scene;
    float frameTime = 1.0f / 60.0f;  // s
    // Frames a run of this replay may take to reach its end (a level's win); 0: not said.
    int frames = 0;
    // A Tiled map the replay plays instead of a scene (as --map does): a .tmj path below the
    // replay's own folder; Load makes it a path from where the game runs. Empty: none.
    std::string map = {};
    bool operator==(const ReplayHeader&) const = default;
};

// Events from firstEvent up to the next segment's first belong to the scene `scene`.
struct ReplaySegment {
    std::string scene;
    size_t firstEvent = 0;
    bool operator==(const ReplaySegment&) const = default;
};

struct InputReplay {
    ReplayHeader header;
    // Frames never go backwards within a segment (or before the first one, where they count
    // from the start of the run).
    std::vector<StampedInputEvent> events;
    std::vector<ReplaySegment> segments;  // in file order; firstEvent never decreases

    // The segment an event belongs to; nullopt before the first segment.
    std::optional<size_t> SegmentOf(size_t eventIndex) const;

    // Reads a whole replay. Anything malformed gives nullopt and an error naming the line.
    static std::optional<InputReplay> Parse(std::istream& in, std::string& error);
    // What a header's "map" may be: a .tmj path beside the replay or below it.
    static bool IsMapPath(std::string_view map);
    static std::optional<InputReplay> Load(const std::string& path, std::string& error);
    bool Save(const std::string& path, std::string& error) const;

    static std::string HeaderLine(const ReplayHeader& header, int version = ReplayHeader::kVersion);
    static std::string SegmentLine(const std::string& scene);
    static std::string EventLine(const StampedInputEvent& event);
};

}  // namespace rb
