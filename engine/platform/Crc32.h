#pragma once
// CRC-32 (the common reflected 0xEDB88320 polynomial) for save-file checksums.
#include <cstdint>
#include <string_view>

namespace rb::platform {

uint32_t Crc32(std::string_view bytes);

}  // namespace rb::platform
