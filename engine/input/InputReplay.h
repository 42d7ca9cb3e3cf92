#pragma once
// An input replay: a header (seed, first scene, frame time) and frame-stamped input events,
// stored as JSON lines. Played back in deterministic mode it reproduces a run exactly.
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "engine/input/InputEvent.h"

namespace rb {

struct ReplayHeader {
    static constexpr int kVersion = 1;
    uint64_t seed = 0;
    std::string scene;
    float frameTime = 1.0f / 60.0f;  // s
    bool operator==(const ReplayHeader&) const = default;
};

struct InputReplay {
    ReplayHeader header;
    std::vector<StampedInputEvent> events;  // frames never go backwards

    // Reads a whole replay. Anything malformed gives nullopt and an error naming the line.
    static std::optional<InputReplay> Parse(std::istream& in, std::string& error);
    static std::optional<InputReplay> Load(const std::string& path, std::string& error);
    bool Save(const std::string& path, std::string& error) const;

    static std::string HeaderLine(const ReplayHeader& header);
    static std::string EventLine(const StampedInputEvent& event);
};

}  // namespace rb
