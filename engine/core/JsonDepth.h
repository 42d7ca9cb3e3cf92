#pragma once
// How deeply a JSON text nests, found without parsing it. The JSON library parses without
// recursion but copies, compares and prints with it, so a loader refuses a text nested deeper
// than any file of ours before anything recurses into it.
#include <cstddef>
#include <string_view>

namespace rb {

// Deeper than any document the game writes or ships (maps, skeletons and saves stay below 10).
inline constexpr int kMaxJsonDepth = 64;

// The deepest nesting of arrays and objects in `text`, counting brackets outside strings. It
// stops counting past `limit`, so a long text costs one pass and no more.
int JsonNestingDepth(std::string_view text, int limit = kMaxJsonDepth + 1);

inline bool JsonDepthWithin(std::string_view text, int maxDepth = kMaxJsonDepth) {
    return JsonNestingDepth(text, maxDepth + 1) <= maxDepth;
}

}  // namespace rb
