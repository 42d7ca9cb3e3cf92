#pragma once
// Reads a whole file of ours (a map, a catalogue, a configuration) into memory, within a size
// cap counted on the bytes actually read, so a file that reports no size (a pipe, a device, a
// file still growing) can neither hang the reader nor fill the memory.
#include <cstddef>
#include <string>

namespace rb {

// Bigger than any content file we ship (maps are about 10 kB, the largest skeleton 40 kB).
inline constexpr size_t kMaxContentFileBytes = 4u << 20;
// Pictures and fonts (a colour emoji font is about 10 MB).
inline constexpr size_t kMaxBinaryAssetBytes = 64u << 20;

// Reads through the installed asset source (engine/core/AssetFiles.h).
// False with `error` ("cannot open: ...", "not a regular file", "larger than ...") when the file
// cannot be read whole within `maxBytes`.
bool ReadFileText(const std::string& path, std::string& out, std::string& error,
                  size_t maxBytes = kMaxContentFileBytes);

}  // namespace rb
