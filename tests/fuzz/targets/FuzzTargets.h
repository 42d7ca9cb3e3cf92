#pragma once
// One entry per loader of outside input: it feeds the bytes to the loader the way the game would
// meet them (a stored file, a map in the levels folder, a fetched document, a content file) and
// then checks what the game relies on afterwards. The libFuzzer harnesses and the unit test that
// replays the kept crash inputs share these entries.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace rb::fuzz {

struct Target {
    const char* name;
    // Where its seeds come from, relative to the source tree (folders or files).
    std::vector<std::string> seeds;
    void (*run)(std::string_view input);
};

const std::vector<Target>& Targets();
const Target* FindTarget(std::string_view name);

// A loader broke a promise the game relies on (a record it wrote and cannot read back, ...).
// The harness aborts, so libFuzzer keeps the input; the replay test records a failure instead.
using ViolationHandler = std::function<void(const std::string& what)>;
void SetViolationHandler(ViolationHandler handler);
void Violation(const std::string& what);

// The scratch folder of this process (made on first use, emptied before each input).
const std::string& ScratchFolder();

}  // namespace rb::fuzz
