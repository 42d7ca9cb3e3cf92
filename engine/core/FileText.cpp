/*
 * Clears the caller's string, then passes the capped read to the asset source currently installed.
 */
#include "engine/core/FileText.h"

#include "engine/core/AssetFiles.h"

namespace rb {

bool ReadFileText(const std::string& path, std::string& out, std::string& error, size_t maxBytes) {
    out.clear();
    return AssetFiles::CurrentSource().Read(path, out, error, maxBytes);
}

}  // namespace rb
